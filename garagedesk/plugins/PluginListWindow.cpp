/*
 * Shows the plug-ins found by a scan in a list, lets the user switch each one on or off, and
 * writes the result to the configuration file. The rows are the only working copy: the scan fills
 * them, readLoadTexts lays the configured load texts over them, the check box edits them and
 * rewriteList turns them back into XML. The constructor only builds controls, so Form_Load has to
 * run before the list means anything. The scan result is kept in m_scan, because CmdOK_Click
 * refuses to save after a scan that did not complete.
 */
#include "PluginListWindow.h"

#include "AppInfo.h"
#include "Button2.h"
#include "DialogService.h"
#include "LogLevel.h"
#include "PluginObjects.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "XmlHelper.h"
#include "bMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

struct PluginListColumn
{
    // Decoded as UTF-8 in setUpColumns, while key is decoded as Latin-1 and so has to stay within
    // that set.
    const char* header;
    const char* key;
    double width;  // of the list's width; 0 hides the column
};

// The position in this table is the column number, so the order has to agree with the Col
// constants used on the rows. Hidden columns still matter: rewriteList reads file name, class,
// style and interface from them.
const PluginListColumn pluginListColumns[PluginListWindow::ColumnCount] = {
    {"可用的插件", "description", 0.6}, {"类型名称", "stylename", 0.15}, {"加载行为", "load", 0.2},
    {"文件名", "filename", 0},          {"类名", "classname", 0},        {"类型", "style", 0},
    {"功能", "interface", 0},
};

const QString configurationSystem = QStringLiteral("/configuration/system");

} // namespace

PluginListWindow::PluginListWindow(SystemObject* system, const QString& objectName, const QString& title,
                                   const QString& checkText, QWidget* parent)
    : QDialog(parent), m_system(system), m_prompt([](const QString& text, int mode) { SetStatusPrompt(text, mode); })
{
    setObjectName(objectName);
    setWindowTitle(title);
    buildControls(checkText);
    resize(560, 420);
}

void PluginListWindow::buildControls(const QString& checkText)
{
    auto* outer = new QVBoxLayout(this);
    lvPlugin = new QTreeWidget(this);
    lvPlugin->setObjectName(QStringLiteral("lvPlugin"));
    outer->addWidget(lvPlugin, 1);

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    fView = new QGroupBox(QStringLiteral("加载行为"), this);
    fView->setObjectName(QStringLiteral("fView"));
    auto* frame = new QHBoxLayout(fView);
    Chk = new QCheckBox(checkText, fView);
    Chk->setObjectName(QStringLiteral("Chk"));
    frame->addWidget(Chk);
    left->addWidget(fView);
    lbl = new QLabel(QStringLiteral("描述(&D)"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    TxtDescription = new QPlainTextEdit(this);
    TxtDescription->setObjectName(QStringLiteral("TxtDescription"));
    TxtDescription->setReadOnly(true);
    TxtDescription->setMaximumHeight(90);
    // Makes Alt+D on the label move the focus to the description box.
    lbl->setBuddy(TxtDescription);
    left->addWidget(lbl);
    left->addWidget(TxtDescription);
    lower->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    // Takes the member pointer by reference, so one call both creates the button and fills the
    // member that the connections below use.
    auto button = [&](Button2*& target, const char* name, const QString& caption) {
        target = new Button2(caption, this);
        target->setObjectName(QLatin1String(name));
        buttons->addWidget(target);
    };
    button(CmdConfig, "CmdConfig", QStringLiteral("配置(&C)"));
    button(CmdOK, "CmdOK", QStringLiteral("保存(&S)"));
    button(CmdCancel, "CmdCancel", QStringLiteral("关闭(&X)"));
    buttons->addStretch();
    lower->addLayout(buttons);
    outer->addLayout(lower);

    // Only a click of the user switches a row: the window setting the box emits no clicked().
    connect(Chk, &QCheckBox::clicked, this, [this] { Chk_Click(); });
    connect(lvPlugin, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (QTreeWidgetItem* row = selectedRow())
            ShowPluginDetails(row);
    });
    // A click on the row already selected changes no selection, so this connection is what
    // refreshes the details then.
    connect(lvPlugin, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { ShowPluginDetails(row); });
    connect(CmdConfig, &Button2::Click, this, [this] { CmdConfig_Click(); });
    connect(CmdOK, &Button2::Click, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &Button2::Click, this, [this] { reject(); });
}

// Clears the rows as well, so a repeated Form_Load starts from an empty list instead of adding
// every plug-in again.
void PluginListWindow::setUpColumns()
{
    lvPlugin->setRootIsDecorated(false);
    lvPlugin->setSelectionMode(QAbstractItemView::SingleSelection);
    lvPlugin->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPlugin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPlugin->clear();
    lvPlugin->setColumnCount(ColumnCount);
    auto* header = new QTreeWidgetItem;
    for (int i = 0; i < ColumnCount; ++i) {
        header->setText(i, QString::fromUtf8(pluginListColumns[i].header));
        header->setData(i, Qt::UserRole, QString::fromLatin1(pluginListColumns[i].key));
    }
    lvPlugin->setHeaderItem(header);
    for (int i = 0; i < ColumnCount; ++i)
        lvPlugin->setColumnHidden(i, pluginListColumns[i].width == 0);
}

void PluginListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_columnsSized)
        return;
    m_columnsSized = true;
    // The shares are taken once, at the first show, when the layout has given the list its size;
    // later shows keep widths the user has dragged. A viewport of 500 gives 300, 75 and 100
    // pixels.
    const int width = lvPlugin->viewport()->width();
    for (int i = 0; i < ColumnCount; ++i) {
        if (pluginListColumns[i].width > 0)
            lvPlugin->setColumnWidth(i, int(width * pluginListColumns[i].width));
    }
}

void PluginListWindow::Form_Load()
{
    // The columns have to exist before the rows are added. Only what escapes LoadPluginList
    // reaches the message box below; a failure to read the scan or the load texts is logged there
    // and leaves the window usable.
    const QString failure = PluginObjects::guarded([this] {
        setUpColumns();
        LoadPluginList();
        if (QTreeWidgetItem* row = selectedRow())
            ShowPluginDetails(row);
        if (m_system && m_system->Theme())
            m_system->Theme()->ApplyToForm(this);
    });
    if (!failure.isEmpty())
        DialogService::MsgBox(QStringLiteral("加载过程中错误:") + failure, DialogService::Exclamation, QStringLiteral("提示:"));
}

void PluginListWindow::LoadPluginList()
{
    // Rows are added while the scan runs, so those found before a failure stay visible. Load texts
    // are read only after a complete scan, and their failure then takes the place of the scan's
    // error text.
    m_scan = PluginScan::run(interfaceNames(), [this](const PluginMatch& match) { addRow(match); });
    QString failure = m_scan.error;
    QString file = m_scan.file;
    if (m_scan.complete)
        failure = PluginObjects::guarded([this] { readLoadTexts(); });
    if (!failure.isEmpty())
        StartupHooks::Log(QStringLiteral("LoadPlugin") + file + QStringLiteral("文件") + failure, LogLevelError);
    // Selecting the first row gives the check box and the configure button something to act on;
    // without a selection both do nothing.
    if (lvPlugin->topLevelItemCount() > 0)
        lvPlugin->setCurrentItem(lvPlugin->topLevelItem(0));
}

// Entries are matched by friendly name alone, the first row of that text taking the entry's
// load text; a later entry of the same name decides.
void PluginListWindow::readLoadTexts()
{
    XmlHelper xml;
    xml.Initialize(99);
    const QString path = m_system ? m_system->AppInfo()->ConfigFileName() : QString();
    if (!xml.OpenFromFile(path))
        PluginObjects::fail(xml.lastError());
    for (const ConfigList& list : configLists()) {
        const QString entries = configurationSystem + QLatin1Char('/') + list.listName + QLatin1Char('/') + list.entryName;
        // Positions in the path count from 1, so two entries are read as [1] and [2].
        const int count = xml.NodeCount(entries);
        for (int i = 1; i <= count; ++i) {
            const QString entry = entries + QStringLiteral("[%1]").arg(i);
            const QVariant name = xml.ReadNode(entry + QStringLiteral("/friendlyname"));
            // An entry without a friendly name can match no row and is passed over.
            if (name.isNull())
                continue;
            for (int r = 0; r < lvPlugin->topLevelItemCount(); ++r) {
                QTreeWidgetItem* row = lvPlugin->topLevelItem(r);
                if (row->text(ColText) == name.toString()) {
                    row->setText(ColLoad, xml.ReadAttribute(entry, QStringLiteral("active")).toString());
                    break;
                }
            }
        }
    }
}

QTreeWidgetItem* PluginListWindow::appendRow(const QString& text, const QString& description)
{
    auto* row = new QTreeWidgetItem(lvPlugin);
    row->setText(ColText, text);
    // The description sits under the user role of the text column, so it needs no column of its
    // own.
    row->setData(ColText, Qt::UserRole, description);
    return row;
}

QString PluginListWindow::description(QTreeWidgetItem* row) const
{
    return row ? row->data(ColText, Qt::UserRole).toString() : QString();
}

QTreeWidgetItem* PluginListWindow::selectedRow() const
{
    const QList<QTreeWidgetItem*> rows = lvPlugin->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

// Accepts both spellings of "on": 加载 exactly, or true in any case. "TRUE" counts as loaded, an
// empty text or "1" does not.
bool PluginListWindow::isLoaded(const QString& loadText)
{
    return loadText == QStringLiteral("加载") || loadText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void PluginListWindow::ShowPluginDetails(QTreeWidgetItem* row)
{
    if (!row)
        return;
    TxtDescription->setPlainText(description(row));
    Chk->setChecked(isLoaded(row->text(ColLoad)));
}

// Gives the same text for every interface here, and it has to be one that isLoaded recognises, or
// the box would clear itself right after the click.
QString PluginListWindow::switchedOnText(const QString&) const
{
    return QStringLiteral("加载");
}

// The load text goes to the file as the row shows it.
QString PluginListWindow::savedLoadText(QTreeWidgetItem* row) const
{
    return row->text(ColLoad);
}

void PluginListWindow::Chk_Click()
{
    QTreeWidgetItem* row = selectedRow();
    if (!row)
        return;
    // The row's text decides the new state, not the box: "true" becomes empty, and empty becomes
    // 加载. ShowPluginDetails then sets the box from the row, so the two cannot drift apart. Nothing
    // reaches the file until CmdOK_Click.
    row->setText(ColLoad, isLoaded(row->text(ColLoad)) ? QString() : switchedOnText(row->text(ColInterface)));
    ShowPluginDetails(row);
}

void PluginListWindow::CmdConfig_Click()
{
    if (QTreeWidgetItem* row = selectedRow())
        configure(row);
}

void PluginListWindow::refuseSave(const QString& text, int icon)
{
    DialogService::MsgBox(text, icon, QStringLiteral("提示:"));
}

// The window is modal over the main window: a save it refuses is said in the window itself, not in
// the main window's status line behind it.
void PluginListWindow::CmdOK_Click()
{
    // Checked first: a list that stopped at its first file is empty without the folder being so.
    if (!m_scan.complete) {
        refuseSave(QStringLiteral("读取插件文件%1时出错，列表不完整，保存会丢掉其后的插件，未保存！\n原因：%2")
                       .arg(m_scan.file, m_scan.error));
        return;
    }
    if (lvPlugin->topLevelItemCount() == 0) {
        refuseSave(QStringLiteral("无可以保存的插件信息！"), DialogService::Information);
        return;
    }
    XmlHelper xml;
    xml.Initialize(99);
    const QString path = m_system ? m_system->AppInfo()->ConfigFileName() : QString();
    // The first step that fails keeps written false, which skips the remaining lists and the Save,
    // so a half-rebuilt document is never saved. When the helper gives no error text, the path is
    // shown as the reason.
    bool written = xml.OpenFromFile(path);
    for (const ConfigList& list : configLists()) {
        if (written)
            written = rewriteList(xml, list);
    }
    if (!written || !xml.Save(path)) {
        const QString reason = xml.lastError().isEmpty() ? path : xml.lastError();
        refuseSave(QStringLiteral("配置文件保存失败：") + reason);
        return;
    }
    prompt(QStringLiteral("保存成功！"));
}

// Replaces the whole list node rather than editing it, so entries for plug-ins no longer among the
// rows disappear. A false return tells CmdOK_Click to give up the save.
bool PluginListWindow::rewriteList(XmlHelper& xml, const ConfigList& list)
{
    const QString listPath = configurationSystem + QLatin1Char('/') + list.listName;
    xml.RemoveNode(listPath + QStringLiteral("[1]"));
    if (!xml.InsertNode(configurationSystem, list.listName))
        return false;
    int n = 1;
    for (int r = 0; r < lvPlugin->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = lvPlugin->topLevelItem(r);
        // Each list takes only the rows of its own interface; a row whose interface belongs to no
        // list is not written at all.
        if (row->text(ColInterface) != list.interfaceName)
            continue;
        if (!xml.InsertNode(listPath, list.entryName, QVariant(), QStringLiteral("active"), savedLoadText(row)))
            return false;
        // Addresses the entry just added, so n counts written entries, not rows: if rows 0 and 2
        // belong to this list and row 1 does not, row 2 is entry [2]. Hence n grows only after an
        // entry has all its children.
        const QString entry = listPath + QLatin1Char('/') + list.entryName + QStringLiteral("[%1]").arg(n);
        const std::pair<const char*, int> children[] = {
            {"friendlyname", ColText}, {"style", ColStyle}, {"filename", ColFileName}, {"classname", ColClassName}};
        for (const auto& [child, column] : children) {
            if (!xml.InsertNode(entry, QString::fromLatin1(child), row->text(column)))
                return false;
        }
        ++n;
    }
    return true;
}

void PluginListWindow::prompt(const QString& text)
{
    if (m_prompt)
        m_prompt(text, 0);
}

// The first text that is not empty wins: a failure is logged as a warning, otherwise a notice is
// logged, and only when both are empty does the status line report completion.
void PluginListWindow::reportConfigured(const QString& rowText, const QString& failure, const QString& notice)
{
    if (!failure.isEmpty()) {
        StartupHooks::Log(QStringLiteral("配置") + rowText + QStringLiteral("时发生错误，") + failure, LogLevelWarning);
        return;
    }
    if (!notice.isEmpty()) {
        StartupHooks::Log(notice, LogLevelNotice);
        return;
    }
    prompt(rowText + QStringLiteral("配置完成"));
}

// Accepting, rejecting and the title bar's close button all pass through here, so a message such
// as 保存成功！ does not outlive the window in the status line.
void PluginListWindow::done(int result)
{
    prompt(QString());
    QDialog::done(result);
}

#include "moc_PluginListWindow.cpp"
