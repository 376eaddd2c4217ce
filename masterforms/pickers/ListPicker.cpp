#include "ListPicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "PartnerFilter.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

namespace {

QVariantList currentValues(const Recordset& rs)
{
    QVariantList values;
    for (int i = 0; i < rs.FieldCount(); ++i)
        values.append(rs.Fields(i));
    return values;
}

QStringList fieldNames(const Recordset& rs)
{
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i)
        names.append(rs.FieldName(i));
    return names;
}

} // namespace

QVariant ListPicker::Record::field(const QString& name) const
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return values.value(i);
    }
    return QVariant();
}

QString ListPicker::Record::text(const QString& name) const
{
    return ValueConverter::ToText(field(name)).trimmed();
}

ListPicker::ListPicker(const QString& name, const QString& title, QWidget* parent) : PickerBase(name, title, parent)
{
    resize(480, 420);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("查询(&B):"), this);
    searchLabel->setObjectName(QStringLiteral("lblSearch"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setToolTip(QStringLiteral("提示：按回车键选择完毕！"));
    searchLabel->setBuddy(m_search);
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    layout->addLayout(top);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstRows"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setToolTip(QStringLiteral("提示：双击或按回车键选择完毕！"));
    layout->addWidget(m_list, 1);
    m_empty = new QLabel(QStringLiteral("没有可供选择的数据"), this);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->hide();
    layout->addWidget(m_empty);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消(&U)"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, [this] { applySearch(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { confirm(); });
    m_search->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { confirm(); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit DoCancel(); });
}

ListPicker::~ListPicker() = default;

bool ListPicker::Refresh()
{
    m_list->clear();
    if (!m_system)
        return false;
    QVariantMap values;
    const QString sql = listQuery(values);
    bool loaded = true;
    if (!sql.isEmpty()) {
        Database* db = m_system->Database();
        SqlCommand command = db->Command(sql);
        PartnerFilter::bindAll(command, values);
        Recordset rs = command.Recordset();
        if (rs.isValid()) {
            m_fields = fieldNames(rs);
            QList<Column> shown = columns();
            if (shown.isEmpty()) {
                for (int i = 0; i < rs.FieldCount(); ++i)
                    shown.append({rs.FieldName(i), rs.FieldName(i)});
            }
            QStringList captions;
            for (const Column& column : std::as_const(shown))
                captions.append(column.caption);
            m_list->setColumnCount(captions.size());
            m_list->setHeaderLabels(captions);
            for (; !rs.Eof(); rs.MoveNext()) {
                auto* item = new QTreeWidgetItem(m_list);
                for (int col = 0; col < shown.size(); ++col)
                    item->setText(col, ValueConverter::ToText(rs.Fields(shown.at(col).field)).trimmed());
                item->setData(0, RecordRole, currentValues(rs));
            }
            for (int col = 0; col < shown.size(); ++col)
                m_list->resizeColumnToContents(col);
        } else {
            loaded = false;
            DialogService::MsgBox(db->Errors().Description(), DialogService::Critical, QStringLiteral("错误："));
        }
        db->ReleaseConnection();
    }
    // Nothing to offer is said, not shown as an empty window the user must guess about.
    m_empty->setVisible(m_list->topLevelItemCount() == 0);
    m_search->setEnabled(m_list->topLevelItemCount() > 0);
    markText();
    // The rows are read again, the text in the search box still narrows them.
    applySearch();
    return loaded;
}

void ListPicker::setText(const QString& RHS)
{
    m_text = RHS;
    markText();
}

// The row of the present text becomes current, the whole list staying in view.
void ListPicker::markText()
{
    const QString wanted = m_text.trimmed();
    const QString field = textField().isEmpty() ? m_fields.value(0) : textField();
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount() && !wanted.isEmpty() && !found; ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (recordOf(item).text(field) == wanted)
            found = item;
    }
    if (!found && m_list->topLevelItemCount() > 0)
        found = m_list->topLevelItem(0);
    m_list->setCurrentItem(found);
    if (found)
        m_list->scrollToItem(found);
    updateButtons();
}

// Rows holding the typed text in any shown cell stay; the first of them becomes current.
void ListPicker::applySearch()
{
    const QString text = m_search->text().trimmed();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        bool visible = text.isEmpty();
        for (int col = 0; col < m_list->columnCount() && !visible; ++col)
            visible = item->text(col).contains(text, Qt::CaseInsensitive);
        item->setHidden(!visible);
        if (visible && !first)
            first = item;
    }
    QTreeWidgetItem* current = m_list->currentItem();
    if (!current || current->isHidden())
        m_list->setCurrentItem(first);
    updateButtons();
}

// Down from the search box goes into the list, onto the row the search left current.
bool ListPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_list->topLevelItemCount() > 0) {
        QTreeWidgetItem* current = m_list->currentItem();
        if (!current || current->isHidden())
            applySearch();
        m_list->setFocus(Qt::TabFocusReason);
        return true;
    }
    return PickerBase::eventFilter(watched, event);
}

void ListPicker::updateButtons()
{
    QTreeWidgetItem* current = m_list->currentItem();
    m_ok->setEnabled(current && !current->isHidden());
}

QStringList ListPicker::visibleRows() const
{
    QStringList rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->isHidden())
            continue;
        QStringList cells;
        for (int col = 0; col < m_list->columnCount(); ++col)
            cells.append(item->text(col));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

void ListPicker::confirm()
{
    QTreeWidgetItem* current = m_list->currentItem();
    // Nothing chosen leaves the caller's box as it is: only 取消 closes an empty list.
    if (!current || current->isHidden())
        return;
    QList<Record> chosen;
    if (m_list->selectionMode() == QAbstractItemView::ExtendedSelection) {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = m_list->topLevelItem(i);
            if (item->isSelected() && !item->isHidden())
                chosen.append(recordOf(item));
        }
    }
    if (chosen.isEmpty())
        chosen.append(recordOf(current));
    takeAll(chosen);
    emit DoSelect();
}

ListPicker::Record ListPicker::firstRecord(const QString& sql, const QVariantMap& values) const
{
    Record record;
    if (m_system && !sql.isEmpty()) {
        SqlCommand command = m_system->Database()->Command(sql);
        PartnerFilter::bindAll(command, values);
        Recordset rs = command.Recordset();
        if (rs.isValid() && !rs.Eof())
            record = {fieldNames(rs), currentValues(rs)};
    }
    return record;
}

void ListPicker::lookUp(const QString& sql, const QVariantMap& values, QString& code, QString& name)
{
    const Record record = firstRecord(sql, values);
    if (m_system && !sql.isEmpty())
        m_system->Database()->ReleaseConnection();
    take(record);
    code = ValueConverter::ToText(m_value);
    name = m_text;
}

ListPicker::Record ListPicker::recordOf(const QTreeWidgetItem* item) const
{
    return {m_fields, item->data(0, RecordRole).toList()};
}
