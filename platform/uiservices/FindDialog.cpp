/*
 * Asks for a search text in one of two modes, settled by the constructor: text alone, or text with
 * a field and a comparison. In the first mode m_field and m_op both stay null; they are created
 * together, so a test of m_field covers both. accept and criterion convert the text through
 * FilterDialog::readValue, so a value is judged here just as in a filter row.
 */
#include "FindDialog.h"

#include "DialogService.h"
#include "FilterDialog.h"
#include "ValueConverter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent), m_text(new QLineEdit(this)) { build(); }

FindDialog::FindDialog(const QList<FilterField>& fields, QWidget* parent)
    : QDialog(parent), m_fields(fields), m_text(new QLineEdit(this))
{
    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("cboField"));
    for (const FilterField& field : m_fields)
        m_field->addItem(field.caption);
    m_op = new QComboBox(this);
    m_op->setObjectName(QStringLiteral("cboOperator"));
    m_op->addItems(FilterCriterion::operatorCaptions());
    // build comes last because it lays out the field row only when m_field already exists.
    build();
}

void FindDialog::build()
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    m_text->setObjectName(QStringLiteral("txtFind"));

    auto* label = new QLabel(QStringLiteral("查找内容(&N):"), this);
    label->setBuddy(m_text);
    auto* find = new QPushButton(QStringLiteral("查找(&F)"), this);
    find->setObjectName(QStringLiteral("cmdFind"));
    find->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&U)"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(find, &QPushButton::clicked, this, &FindDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* rows = new QGridLayout;
    if (m_field) {
        auto* fieldLabel = new QLabel(QStringLiteral("查找字段(&D):"), this);
        fieldLabel->setBuddy(m_field);
        auto* choice = new QHBoxLayout;
        choice->addWidget(m_field, 1);
        choice->addWidget(m_op);
        rows->addWidget(fieldLabel, 0, 0);
        rows->addLayout(choice, 0, 1);
    }
    rows->addWidget(label, 1, 0);
    rows->addWidget(m_text, 1, 1);
    rows->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(find);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

QString FindDialog::text() const { return m_text->text(); }

void FindDialog::setText(const QString& text)
{
    m_text->setText(text);
    // Selected so that typing replaces the earlier text.
    m_text->selectAll();
}

FilterCriterion FindDialog::criterion() const
{
    // Without a chosen field the criterion keeps its defaults; with blank text it names field and
    // comparison but gets no value.
    FilterCriterion result;
    const int field = m_field ? m_field->currentIndex() : -1;
    if (field < 0)
        return result;
    result.fieldIndex = field;
    result.field = m_fields[field].expression;
    result.op = FilterCriterion::Operator(m_op->currentIndex());
    if (m_text->text().trimmed().isEmpty())
        return result;
    QString problem;
    // The problem is dropped here: accept has already refused text that does not convert.
    FilterDialog::readValue(m_fields[field], result.op, m_text->text(), &result.value, &problem);
    return result;
}

void FindDialog::setCriterion(const FilterCriterion& criterion)
{
    // In text-only mode nothing is set, not even the text; setText serves that mode.
    if (!m_field)
        return;
    // An index within range wins, else the first field with the same expression. An empty
    // expression is not looked up.
    int field = criterion.fieldIndex;
    if (field < 0 || field >= m_fields.size()) {
        field = -1;
        for (int f = 0; f < m_fields.size() && field < 0 && !criterion.field.isEmpty(); ++f) {
            if (m_fields[f].expression == criterion.field)
                field = f;
        }
    }
    if (field >= 0)
        m_field->setCurrentIndex(field);
    m_op->setCurrentIndex(int(criterion.op));
    setText(ValueConverter::ToText(criterion.value));
}

void FindDialog::accept()
{
    // A text-only dialog gives -1 and skips the check, and so does blank text. Either way the
    // dialog closes, so the caller has to deal with an empty text itself.
    const int field = m_field ? m_field->currentIndex() : -1;
    if (field >= 0 && !m_text->text().trimmed().isEmpty()) {
        QVariant value;
        QString problem;
        // On a number field "abc" is refused, except under Contains, where readValue takes any
        // text.
        if (!FilterDialog::readValue(m_fields[field], FilterCriterion::Operator(m_op->currentIndex()), m_text->text(),
                                     &value, &problem)) {
            DialogService::MsgBox(problem, DialogService::Exclamation, windowTitle());
            m_text->setFocus();
            m_text->selectAll();
            return;
        }
    }
    QDialog::accept();
}

#include "moc_FindDialog.cpp"
