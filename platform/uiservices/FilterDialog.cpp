/*
 * Turns rows of field, comparison and text widgets into typed conditions and back. readRow
 * collects one row and readValue converts its text; accept and criteria both go through readRow,
 * so the check on OK and the list handed out follow the same rules. accept stops at the first row
 * whose text does not convert, while criteria silently leaves such a row out, so criteria is meant
 * to be read once the dialog has been accepted. Combo box positions serve directly as indexes into
 * m_fields and as operator numbers.
 */
#include "FilterDialog.h"

#include "DialogService.h"
#include "ValueConverter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// Gives "cboField(0)" for the first row. The name is read as Latin-1, so only plain literals
// belong here.
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }
}  // namespace

FilterDialog::FilterDialog(const QList<FilterField>& fields, QWidget* parent) : QDialog(parent), m_fields(fields)
{
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(QStringLiteral("过滤"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字段"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("比较"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("值"), this), 0, 2);
    for (int i = 0; i < kRows; ++i) {
        Row row{new QComboBox(this), new QComboBox(this), new QLineEdit(this)};
        row.field->setObjectName(indexed("cboField", i));
        row.op->setObjectName(indexed("cboOperator", i));
        row.value->setObjectName(indexed("txtValue", i));
        for (const FilterField& field : m_fields)
            row.field->addItem(field.caption);
        // The rows start on successive fields: with two fields the four rows show fields 0, 1, 1
        // and 1. Without fields the index is -1, which readRow treats as a row to skip.
        row.field->setCurrentIndex(m_fields.isEmpty() ? -1 : qMin(i, int(m_fields.size()) - 1));
        // The captions must come in the order of the Operator enum, because readRow casts the
        // position back to it and setCriteria sets the position from it.
        row.op->addItems(FilterCriterion::operatorCaptions());
        grid->addWidget(row.field, i + 1, 0);
        grid->addWidget(row.op, i + 1, 1);
        grid->addWidget(row.value, i + 1, 2);
        m_rows.append(row);
    }
    grid->setColumnStretch(2, 1);

    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* clear = new QPushButton(QStringLiteral("清除(&C)"), this);
    clear->setObjectName(QStringLiteral("cmdClear"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&U)"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &FilterDialog::accept);
    connect(clear, &QPushButton::clicked, this, &FilterDialog::clearValues);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(480);
}

void FilterDialog::setCriteria(const QList<FilterCriterion>& criteria)
{
    // Rows beyond the given criteria would otherwise keep their old text and still count as
    // conditions.
    clearValues();
    for (int i = 0; i < qMin(int(criteria.size()), kRows); ++i) {
        const FilterCriterion& c = criteria[i];
        // An index within range wins; otherwise the field is looked up by its expression. An empty
        // expression is not searched for, since it would match every field that has none.
        int field = c.fieldIndex;
        if (field < 0 || field >= m_fields.size()) {
            field = -1;
            for (int f = 0; f < m_fields.size() && !c.field.isEmpty(); ++f) {
                if (m_fields[f].expression == c.field)
                    field = f;
            }
        }
        if (field >= 0)
            m_rows[i].field->setCurrentIndex(field);
        m_rows[i].op->setCurrentIndex(int(c.op));
        m_rows[i].value->setText(ValueConverter::ToText(c.value));
    }
}

void FilterDialog::clearValues()
{
    // Field and comparison stay as chosen; an empty value alone is enough to take a row out of the
    // result.
    for (const Row& row : std::as_const(m_rows))
        row.value->clear();
}

// False means the row is no condition: its text is blank or no field is chosen. Text that does not
// convert still returns true, with the reason in *problem, so callers must test both.
bool FilterDialog::readRow(const Row& row, FilterCriterion* out, QString* problem) const
{
    const int field = row.field->currentIndex();
    const QString typed = row.value->text();
    if (typed.trimmed().isEmpty() || field < 0)
        return false;
    out->fieldIndex = field;
    out->field = m_fields[field].expression;
    out->op = FilterCriterion::Operator(row.op->currentIndex());
    // The result can be ignored because readValue fills *problem whenever it returns false.
    readValue(m_fields[field], out->op, typed, &out->value, problem);
    return true;
}

bool FilterDialog::readValue(const FilterField& field, FilterCriterion::Operator op, const QString& typed,
                             QVariant* value, QString* problem)
{
    *value = typed;
    // This has to come before the switch on the type: a search for "12" within a number or date
    // column needs the text as typed, not a converted value.
    if (op == FilterCriterion::Contains)
        return true;
    switch (field.type) {
    case FilterField::Text:
        return true;
    case FilterField::Number:
    case FilterField::WholeNumber: {
        // Plain decimals only: a looser reading takes "nan", "inf" and exponents, which reach
        // the server as text it cannot read as a number, while the file database just finds
        // nothing.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
        QString plain = typed.trimmed();
        // Thousands separators are dropped wherever they stand, so "1,250.5" reads as 1250.5 and
        // "1,2" as 12.
        plain.remove(QLatin1Char(','));
        bool ok = false;
        if (field.type == FilterField::WholeNumber) {
            // ok stays false when the pattern does not match, as with "12.5", and toLongLong
            // clears it for a number beyond 64 bits; both end in the same message.
            const qlonglong number = whole.match(plain).hasMatch() ? plain.toLongLong(&ok) : 0;
            *value = number;
            if (!ok)
                *problem = QStringLiteral("“%1”应填写整数！").arg(field.caption);
        } else {
            const double number = decimal.match(plain).hasMatch() ? plain.toDouble(&ok) : 0.0;
            *value = number;
            if (!ok)
                *problem = QStringLiteral("“%1”应填写数字！").arg(field.caption);
        }
        return ok;
    }
    case FilterField::Date: {
        // An invalid date is stored in *value as well, so the return value decides whether it may
        // be used.
        const QDateTime date = ValueConverter::toDateTime(typed.trimmed());
        *value = date;
        if (!date.isValid())
            *problem = QStringLiteral("“%1”应填写日期！").arg(field.caption);
        return date.isValid();
    }
    }
    return true;
}

QList<FilterCriterion> FilterDialog::criteria() const
{
    QList<FilterCriterion> result;
    for (const Row& row : m_rows) {
        FilterCriterion c;
        QString problem;
        if (readRow(row, &c, &problem) && problem.isEmpty())
            result.append(c);
    }
    return result;
}

void FilterDialog::accept()
{
    // Blank rows pass, so OK with nothing typed closes the dialog and criteria then gives an empty
    // list. The first refused row gets the focus with its text selected, ready to be typed over.
    for (const Row& row : std::as_const(m_rows)) {
        FilterCriterion c;
        QString problem;
        if (readRow(row, &c, &problem) && !problem.isEmpty()) {
            DialogService::MsgBox(problem, DialogService::Exclamation, windowTitle());
            row.value->setFocus();
            row.value->selectAll();
            return;
        }
    }
    QDialog::accept();
}

#include "moc_FilterDialog.cpp"
