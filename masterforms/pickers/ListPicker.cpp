#include "ListPicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "ListGridFetcher.h"
#include "ListGridQuerySource.h"
#include "PartnerFilter.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "WrappedText.h"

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
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->setWordWrap(true);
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
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { queueFetchNearEnd(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { queueFetchNearEnd(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit DoCancel(); });
}

ListPicker::~ListPicker() = default;

bool ListPicker::Refresh()
{
    m_list->clear();
    m_fetcher.reset();
    if (!m_system)
        return false;
    QVariantMap values;
    const QString sql = listQuery(values);
    bool loaded = true;
    if (!sql.isEmpty()) {
        Database* db = m_system->Database();
        Recordset first;
        QString error;
        if (readFirst(sql, values, &first, &error)) {
            showColumns(first);
            addRows(first);
            for (int col = 0; col < m_shown.size(); ++col)
                m_list->resizeColumnToContents(col);
        } else {
            loaded = false;
            m_fetcher.reset();
            DialogService::MsgBox(error, DialogService::Critical, QStringLiteral("错误："));
        }
        db->ReleaseConnection();
    }
    // Nothing to offer is said, not shown as an empty window the user must guess about.
    const bool empty = m_list->topLevelItemCount() == 0;
    m_empty->setText(empty ? WrappedText::keepWordsWhole(emptyNotice()) : QString());
    m_empty->setVisible(empty);
    if (empty && m_system)
        m_system->Database()->ReleaseConnection();
    m_search->setEnabled(m_list->topLevelItemCount() > 0);
    markText();
    // The rows are read again, the text in the search box still narrows them.
    applySearch();
    queueFetchNearEnd();
    return loaded;
}

// The first block, or every record when the statement cannot be read in blocks. A list with no
// record is read once as a whole too, so that its columns are known by their names.
bool ListPicker::readFirst(const QString& sql, const QVariantMap& values, Recordset* first, QString* error)
{
    Database* db = m_system->Database();
    if (readsInBlocks()) {
        m_fetcher = std::make_unique<ListGridFetcher>(std::make_unique<ListGridQuerySource>(db, sql, values));
        if (!m_fetcher->start(error) || !m_fetcher->next(false, first, error))
            return false;
        if (first->FieldCount() > 0 || !columns().isEmpty())
            return true;
        m_fetcher.reset();
    }
    SqlCommand command = db->Command(sql);
    PartnerFilter::bindAll(command, values);
    *first = command.Recordset();
    *error = db->Errors().Description();
    return first->isValid();
}

void ListPicker::showColumns(const Recordset& first)
{
    m_fields = fieldNames(first);
    m_shown = columns();
    if (m_shown.isEmpty()) {
        for (const QString& field : std::as_const(m_fields))
            m_shown.append({field, field});
    }
    QStringList captions;
    for (const Column& column : std::as_const(m_shown))
        captions.append(column.caption);
    m_list->setColumnCount(captions.size());
    m_list->setHeaderLabels(captions);
}

void ListPicker::addRows(const Recordset& rows)
{
    // By name, ignoring case as a Recordset does (PostgreSQL gives folded names back).
    QList<int> fieldOf;
    for (const Column& column : std::as_const(m_shown)) {
        int at = -1;
        for (int i = 0; i < m_fields.size() && at < 0; ++i) {
            if (m_fields.at(i).compare(column.field, Qt::CaseInsensitive) == 0)
                at = i;
        }
        fieldOf.append(at);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.RecordCount());
    for (int record = 0; record < rows.RecordCount(); ++record) {
        auto* item = new QTreeWidgetItem;
        QVariantList values;
        values.reserve(rows.FieldCount());
        for (int field = 0; field < rows.FieldCount(); ++field)
            values.append(rows.value(record, field));
        for (int col = 0; col < m_shown.size(); ++col)
            item->setText(col, ValueConverter::ToText(values.value(fieldOf.at(col))).trimmed());
        item->setData(0, RecordRole, values);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
}

bool ListPicker::canFetchMore() const
{
    return m_fetcher && m_fetcher->canFetchMore();
}

bool ListPicker::fetchMore()
{
    if (!canFetchMore())
        return true;
    Recordset block;
    QString error;
    const bool read = m_fetcher->next(false, &block, &error);
    if (m_system)
        m_system->Database()->ReleaseConnection();
    if (!read) {
        DialogService::MsgBox(error, DialogService::Critical, QStringLiteral("错误："));
        return false;
    }
    addRows(block);
    return true;
}

bool ListPicker::fetchAll()
{
    while (canFetchMore()) {
        if (!fetchMore())
            return false;
    }
    return true;
}

// The next block is read once the user comes within two screens of the last row read; after the
// scroll has settled, never from inside a layout pass.
void ListPicker::queueFetchNearEnd()
{
    // A list not shown yet has no screen to fill: its scroll bar tells nothing.
    if (m_fetchQueued || !canFetchMore() || !m_list->isVisible())
        return;
    const QScrollBar* bar = m_list->verticalScrollBar();
    if (bar->value() + 2 * bar->pageStep() < bar->maximum())
        return;
    m_fetchQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_fetchQueued = false;
        if (canFetchMore())
            fetchMore();
    });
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
    // The row may come in a block not read yet: blocks are read until it is found.
    for (int i = 0; !wanted.isEmpty() && !found; ++i) {
        if (i == m_list->topLevelItemCount() && !(canFetchMore() && fetchMore() && i < m_list->topLevelItemCount()))
            break;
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
    // The text may be in a row not read yet.
    if (!text.isEmpty() && !fetchAll())
        return;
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
    noteLookUp(values.value(QStringLiteral("typed")).toString(), !record.isEmpty());
    if (m_system && !sql.isEmpty())
        m_system->Database()->ReleaseConnection();
    take(record);
    code = ValueConverter::ToText(m_value);
    name = m_text;
}

// A shop's first day: its warehouses, departments, employees and the like are not written by any
// window of the program but imported by the administrator, and a clerk facing an empty list must
// learn whom to ask rather than type in vain. A list whose entries are all set aside (stopped) is
// not empty: importing it again is how they come back, and the clerk reads that.
QString ListPicker::emptyNotice() const
{
    const QString list = importedList();
    if (list.isEmpty())
        return QStringLiteral("没有可供选择的数据");
    QVariantMap values;
    const QString setAside = setAsideQuery(values);
    if (!setAside.isEmpty() && !firstRecord(setAside, values).isEmpty())
        return list + QStringLiteral("都已停用：要再用的，请系统管理员用帐套工具导入（--import-lists）时把“停用”填为“否”。");
    return list + QStringLiteral("列表为空，请系统管理员用帐套工具导入（--import-lists）。");
}

// Text an imported list lacks may be an entry the administrator has not imported yet: the clerk
// learns whom to ask, and the box looks the text up again at its next check.
void ListPicker::noteLookUp(const QString& typed, bool found)
{
    m_notFoundNote.clear();
    m_typedRefused = false;
    const QString list = importedList();
    if (found || list.isEmpty())
        return;
    const QString missing = QStringLiteral("“%1”不在%2列表中").arg(typed.trimmed(), list);
    QVariantMap values;
    const QString sql = listQuery(values);
    if (firstRecord(sql, values).isEmpty())
        m_notFoundNote = missing + QStringLiteral("。\n") + emptyNotice();
    else
        m_notFoundNote = missing + QStringLiteral("：请从列表中选择，或请系统管理员用帐套工具导入（--import-lists）。");
}

void ListPicker::noteSetAside(const QString& note)
{
    m_notFoundNote = note;
    m_typedRefused = true;
}

ListPicker::Record ListPicker::recordOf(const QTreeWidgetItem* item) const
{
    return {m_fields, item->data(0, RecordRole).toList()};
}

#include "moc_ListPicker.cpp"
