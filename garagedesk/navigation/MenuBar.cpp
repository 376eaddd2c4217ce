/*
 * Builds the main window's menu bar from the menu rows of the database plus a fixed set of Window
 * and Help entries, and takes it down again. BuildMenuBar drives it: the top entries come first,
 * then their children, then entries with nothing to show are hidden, and only then is the toolbar
 * made from the finished menu. The bracketed list of top codes links the first step with the
 * hiding step, and menu codes serve as item keys throughout. Clicks on the menu and on the picture
 * toolbar go on to the NavigationHost. ReleaseMenuBar belongs before another build, because each
 * build makes new objects and overwrites the members.
 */
#include "MenuBar.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "Database.h"
#include "DialogService.h"
#include "Logging.h"
#include "MainWinControl.h"
#include "MenuRows.h"
#include "NavHelpers.h"
#include "Navigation.h"
#include "NavigationHost.h"
#include "PopupMenu.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "cReBar.h"
#include "cToolbar.h"
#include "cToolbarHost.h"
#include "cVBALImageList.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <vector>

using NavHelpers::NumberValue;

namespace {
// The current row's fields as text, each name looked up once per recordset rather than once per
// row (a menu bar reads ten fields of every one of its rows). The names are the callers' literals,
// known again by their address: a handful, so a short list beats comparing the texts.
class RowText
{
public:
    // Keeps a reference, so the recordset has to outlive this object. Values are read from
    // whatever row the recordset stands on, which lets one RowText serve several passes over the
    // rows.
    explicit RowText(const Recordset& rows) : m_rows(rows) {}

    QString operator()(const char* name) const
    {
        // Addresses are compared, not texts. The same name at a second address merely adds another
        // entry with the same index.
        for (const Column& column : m_columns) {
            if (column.name == name)
                return m_rows.Fields(column.index).toString();
        }
        const int index = m_rows.fieldIndex(QString::fromLatin1(name));
        m_columns.push_back(Column{name, index});
        return m_rows.Fields(index).toString();
    }

private:
    struct Column
    {
        // Not copied, so the text has to live as long as the RowText; string literals do.
        const char* name;
        int index;
    };
    const Recordset& m_rows;
    // Mutable because the const call operator fills it on the first use of each name.
    mutable std::vector<Column> m_columns;
};

// The leading number of a text, fraction included, so that "1.5" is not taken for 1.
double leadingNumber(const QString& text)
{
    return ValueConverter::leadingNumber(text);
}

// A flag's leading number written back as plain decimal digits.
QString numberText(const QString& text)
{
    // Digits without a leading zero are their own plain form: the flags of nearly every row.
    const qsizetype size = text.size();
    // "0", "7" and "10" come back unchanged. "01", "1.5", an empty text and anything over nine
    // digits go through the number conversion below.
    if (size > 0 && size <= 9 && (size == 1 || text.at(0) != QLatin1Char('0'))
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return text;
    return ValueConverter::NumberText(leadingNumber(text));
}

// Joins three fields with bars, such as "A|1|0" for menutype A, menuIsMajor 1 and menuIsmx 0.
// hideEmptyEntries reads the part after the last bar, so menuIsmx has to stay last.
QString flagsText(const RowText& text)
{
    return text("menutype") + QLatin1Char('|') + numberText(text("menuIsMajor")) + QLatin1Char('|')
           + numberText(text("menuIsmx"));
}
}  // namespace

MenuBar::MenuBar(NavigationHost& host, SystemObject& system, QObject* parent)
    : QObject(parent), m_host(host), m_system(system)
{
}

// Defined here, where cVBALImageList is a complete type, as the smart pointer needs in order to
// delete the image list.
MenuBar::~MenuBar() = default;

PopupMenu* MenuBar::menu() const
{
    return m_menu;
}

// Made only by a build with the flag set, so users of the bar have to expect null.
cReBar* MenuBar::reBar() const
{
    return m_reBar;
}

cToolbar* MenuBar::toolbar() const
{
    return m_toolbar;
}

cToolbar* MenuBar::menuToolbar() const
{
    return m_menuToolbar;
}

// A looked-up text of nothing but blanks counts as missing, so the entry falls back to its
// database name.
QString MenuBar::caption(const QString& key, const QString& name) const
{
    const QString shown = m_system.GetText(key, name);
    return shown.trimmed().isEmpty() ? name : shown;
}

// Works in two passes: the first settles the order of the codes in topCodes, the second adds the
// items in that order. No rows at all still counts as success; false means there is no database or
// menu, or the query failed.
bool MenuBar::LoadTopMenus(const QString& module, QString& topCodes)
{
    Database* db = m_system.Database();
    if (!db || !m_menu)
        return false;
    QString scheme = m_system.Setting(QStringLiteral("menubm"), QStringLiteral("system")).Value();
    if (scheme.isEmpty())
        scheme = QStringLiteral("22222");
    // Only the first digit of the scheme matters here: the default "22222" gives a topLength of 2.
    const int topLength = NumberValue(scheme.left(1));
    const QString userId = m_system.AppInfo() ? m_system.AppInfo()->UserID() : QString();
    Recordset rows = MenuRows(*db, userId).topMenuRows(module, topLength);
    if (!rows.isValid()) {
        Log(db->Errors().Description(), LogLevelError);
        db->ReleaseConnection();
        return false;
    }
    const RowText text(rows);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        // The brackets make the text searches match whole codes: "[01]" is not found inside
        // "[0101]", where a bare "01" would be.
        const QString code = QLatin1Char('[') + text("menuCode") + QLatin1Char(']');
        if (topCodes.contains(code))
            continue;
        const QString before = text("menuBefore");
        const qsizetype at = before.isEmpty() ? -1 : topCodes.indexOf(QLatin1Char('[') + before + QLatin1Char(']'));
        // With "[01][02]" collected, a row 03 whose menuBefore is 02 gives "[01][03][02]". The
        // code named in menuBefore must already be in the list, otherwise the row goes to the end.
        if (at >= 0)
            topCodes.insert(at, code);
        else
            topCodes += code;
    }
    const QStringList codes = NavHelpers::ParseBracketCodes(topCodes);
    // Element 0 of the parsed list is passed over, here as in hideEmptyEntries.
    for (qsizetype i = 1; i < codes.size(); ++i) {
        // The rows keep the order of the query, so each code is searched for from the top, and the
        // first row that carries it is used.
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (text("menuCode") != codes[i])
                continue;
            const QVariant name = rows.Fields(QStringLiteral("menuName"));
            // A top row without a name, or one named "-", gets no item though its code stays in
            // topCodes. hideEmptyEntries allows for that by skipping codes it finds no item for.
            if (!name.isNull() && name.toString() != QLatin1String("-")) {
                // The code becomes the item's key, by which LoadChildMenus finds the parent of its
                // rows. Parent 0 puts the item on the bar itself.
                m_menu->AddItem(caption(QStringLiteral("/menu/") + codes[i], name.toString()),
                                text("menuHelpIndex"), 0, 0, -1, false, true, codes[i], text("menuText"),
                                text("systemcode"), flagsText(text));
            }
            break;
        }
    }
    return true;
}

void MenuBar::LoadChildMenus(const QString& module)
{
    if (!module.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("模块名称不能为空，系统内部出错！"), DialogService::Critical,
                              QStringLiteral("错误"));
        return;
    }
    Database* db = m_system.Database();
    if (!db || !m_menu)
        return;
    const QString userId = m_system.AppInfo() ? m_system.AppInfo()->UserID() : QString();
    Recordset rows = MenuRows(*db, userId).childMenuRows();
    if (!rows.isValid()) {
        Log(db->Errors().Description(), LogLevelError);
        db->ReleaseConnection();
        return;
    }
    const RowText text(rows);
    // Rows are added in query order, so a parent has to come before its children to be found by
    // its key.
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString code = text("menucode");
        const QString shown = caption(QStringLiteral("/menu/") + code.toLower(), text("menuname"));
        const QString tag = text("menuhelpindex");
        // Database rows never carry the item data of the fixed entries (80, 90, 200), whatever
        // program type a row names: the click handler opens them by their menu code only.
        const int data = Navigation::DatabaseItemData + NumberValue(text("progtype"));
        const int icon = NumberValue(text("menuiconindex"));
        const QString progId = text("progID");
        const QString module = text("systemcode");
        const QString flags = flagsText(text);
        const QString before = text("menubefore");
        const int parent = m_menu->IndexForKey(text("parent"));
        // A row with menubefore takes its place from that entry alone, and its parent is not
        // checked.
        if (!before.isEmpty()) {
            m_menu->InsertItem(shown, before, tag, data, icon, false, true, code, progId, module, flags);
        } else if (parent == 0) {
            // Index 0 means the parent is not in the menu. Adding the row under 0 would put it on
            // the bar as a top entry, so it is dropped.
            continue;
        } else {
            const QString menuParent = text("menuparent");
            // menuparent overrides where the entry hangs, but the plain parent must still have
            // been found to get this far.
            const int under = menuParent.isEmpty() ? parent : m_menu->IndexForKey(menuParent);
            m_menu->AddItem(shown, tag, data, under, icon, false, true, code, progId, module, flags);
        }
    }
    // Added after the database rows so that Window and Help come last on the bar. They appear even
    // when the query gave no rows, but not when it failed.
    addFixedMenus();
    // LoadTopMenus releases the connection only when its query fails; after a success the release
    // is left to this call.
    db->ReleaseConnection();
}

// Needs m_menu to exist already. These entries carry no flags text, so the menuIsmx test in
// hideEmptyEntries leaves them alone.
void MenuBar::addFixedMenus()
{
    PopupMenu& m = *m_menu;
    auto t = [this](const char* key, const char* fallback) {
        return m_system.GetText(QString::fromUtf8(key), QString::fromUtf8(fallback));
    };
    const QString none;
    const int window = m.AddItem(t("/mdimain/menu/mnuwindow", "窗口(&W)"), none, 0, 0, -1, false, true,
                                 QStringLiteral("mnuWindow"));
    m.AddItem(t("/mdimain/menu/window/calc", "计算器(&C)"), QStringLiteral("Calc.Exe"), 200, window, -1, false, true,
              QStringLiteral("mnuWindowsCalc"));
    m.AddItem(t("/mdimain/menu/window/chgpwd", "修改口令(&P)"), none, 80, window, -1, false, true,
              QStringLiteral("mnuWindowsChgPassword"));
    m.AddItem(QStringLiteral("-"), none, 80, window);
    // The entry below is added whatever the setting says, and the setting only feeds its last
    // argument. The value must be exactly 1, so "1.5" does not switch it on.
    const bool sms =
        leadingNumber(m_system.Setting(QStringLiteral("smsactive"), QStringLiteral("msg")).Value()) == 1;
    m.AddItem(t("/mdimain/menu/window/smsmanager", "短信服务管理..."), none, 80, window, -1, false, true,
              QStringLiteral("mnuWindowsSmsManager"), none, none, none, sms);
    m.AddItem(t("/mdimain/menu/window/plugin", "插件管理..."), none, 80, window, -1, false, true,
              QStringLiteral("mnuWindowsPluginManager"));
    m.AddItem(QStringLiteral("-"), none, 80, window);
    m.AddItem(t("/mdimain/menu/window/option", "选项(&O)..."), none, 80, window, -1, false, true,
              QStringLiteral("mnuWindowsOptional"));
    m.AddItem(QStringLiteral("-"), none, 80, window);
    m.AddItem(t("/mdimain/menu/windows/Alert", "显示预警窗体"), none, 80, window, -1, false, true,
              QStringLiteral("mnuWindowsAlert"), none, QStringLiteral("toolbar"));
    // Starts out checked; a build with the toolbar sets the check again at its end from the
    // toolbar's real state.
    m.AddItem(t("/mdimain/menu/window/toolbar", "工具栏"), none, 80, window, -1, true, true,
              QStringLiteral("mnuWindowsToolbar"));
    m.AddItem(t("/mdimain/menu/window/statusbar", "状态栏"), none, 80, window, -1, true, true,
              QStringLiteral("mnuWindowsStatus"));

    const QString programFolder = m_system.AppInfo() ? m_system.AppInfo()->AppPath() : m_system.programFolder();
    // A missing folder lists as empty: no separate look whether it is there.
    const QStringList themes = QDir(QDir(programFolder).filePath(QStringLiteral("themes")))
                                   .entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // With no themes found the sub-menu is still added, but disabled.
    const int themeMenu = m.AddItem(t("/mdimain/menu/window/theme", "外观与主题"), none, 80, window, -1, false,
                                    !themes.isEmpty(), QStringLiteral("mnuWindowsTheme"));
    const QString current = m_system.AppSettings()
                                ? m_system.AppSettings()->Item(QStringLiteral("settings.theme")).toString()
                                : QString();
    // Items are numbered by their place in the name-sorted list, so the numbers can shift. With
    // blue and green, green is item 2; adding classic makes it 3, and its key and text path change
    // with it.
    for (qsizetype i = 0; i < themes.size(); ++i) {
        const QString n = QString::number(i + 1);
        // The check compares the names exactly, so a setting that differs from the folder name
        // only in case checks nothing.
        m.AddItem(m_system.GetText(QStringLiteral("/mdimain/menu/window/mnuwindowstheme/mnuwindowsthemeitem") + n,
                                   themes[i]),
                  none, 80, themeMenu, -1, themes[i] == current, true, QStringLiteral("mnuWindowsThemeItem") + n);
    }

    const int help = m.AddItem(t("/mdimain/menu/mnuhelp", "帮助(&H)"), none, 0, 0, -1, false, true,
                               QStringLiteral("mnuHelp"));
    const QString toolbar = QStringLiteral("toolbar");
    m.AddItem(QStringLiteral("使用说明(&C)"), none, 90, help, -1, false, true, QStringLiteral("mnuHelpContent"), none,
              toolbar);
    m.AddItem(QStringLiteral("日积月累"), none, 90, help, -1, false, true, QStringLiteral("mnuhelptips"), none, toolbar);
    m.AddItem(QStringLiteral("-"), none, 0, help, -1, false, true, QString(), none, toolbar);
    m.AddItem(QStringLiteral("关于系统..."), none, 90, help, -1, false, true, QStringLiteral("mnuhelpabout"), none,
              toolbar);
}

void MenuBar::hideEmptyEntries(const QString& topCodes)
{
    PopupMenu& m = *m_menu;
    // Items are numbered from 1, so the lists below have one slot more than there are items. Slot
    // 0 gathers the entries of the bar itself, whose parent is 0.
    const int count = m.Count();
    const QString separator = QStringLiteral("-");
    // Parents, children and separators of every item in one pass, rather than a pass over the
    // whole menu for each item (the menu bar of a large menu spent most of its time here).
    QList<int> parentOf(count + 1, 0);
    QList<int> children(count + 1, 0);
    QList<int> separators(count + 1, 0);
    for (int j = 1; j <= count; ++j) {
        const int parent = m.ItemParent(j);
        parentOf[j] = parent;
        ++children[parent];
        if (m.ItemCaption(j) == separator)
            ++separators[parent];
    }
    for (int i = 1; i <= count; ++i) {
        if (children[i] > 0) {
            // Two children that are both separators give 2 of 2 and hide the parent; three
            // children with two separators leave it visible.
            if (separators[i] == children[i])
                m.setItemVisible(i, false);
        } else {
            // Only entries without children are judged by their flags: "A|1|0" ends in 0 and is
            // hidden, "A|1|1" stays, and a text without a bar is left as it is.
            const QString flags = m.ItemInfo3(i);
            if (flags.contains(QLatin1Char('|')) && leadingNumber(flags.section(QLatin1Char('|'), -1)) == 0)
                m.setItemVisible(i, false);
        }
    }
    // Children that show nothing: separators and hidden items, as they stand now.
    QList<int> empty(count + 1, 0);
    // Has to follow the loop above, since it counts the items which that loop has just hidden.
    for (int j = 1; j <= count; ++j) {
        if (m.ItemCaption(j) == separator || !m.ItemVisible(j))
            ++empty[parentOf[j]];
    }
    // Keeps the parent's count true as entries go. Separators and items already hidden were
    // counted before, so the test must come ahead of the change of visibility.
    auto hide = [&](int index) {
        if (m.ItemCaption(index) != separator && m.ItemVisible(index))
            ++empty[parentOf[index]];
        m.setItemVisible(index, false);
    };
    const QStringList codes = NavHelpers::ParseBracketCodes(topCodes);
    for (qsizetype c = 1; c < codes.size(); ++c) {
        const int top = m.IndexForKey(codes[c]);
        if (top == 0)
            continue;
        // Three children, one a separator and two hidden, give 3 of 3 and the top entry goes. Only
        // codes from topCodes are tested, so the fixed Window and Help menus are not touched here.
        if (children[top] == 0 || empty[top] == children[top])
            hide(top);
    }
}

// The flag decides whether the picture toolbar and the rebar are made as well as the menu's own
// toolbar. A false result comes from LoadTopMenus only; trouble with the child rows does not stop
// the build.
bool MenuBar::BuildMenuBar(const QString& module, bool flag)
{
    QWidget* owner = m_host.hostWindow();
    m_menu = new PopupMenu(this);
    m_menu->setObjectName(QStringLiteral("m_cMenu"));
    m_menu->setOwnerWindow(owner);
    connect(m_menu, &PopupMenu::Click, this, [this](int item) { m_host.menuItemClicked(item); });
    const AppSettings* settings = m_system.AppSettings();
    auto on = [settings](const char* key) {
        // An option is on only when its number is exactly 1; without settings every option asked
        // for here is off.
        return settings && leadingNumber(settings->Item(QString::fromLatin1(key)).toString()) == 1;
    };
    // Known before the first item, so that each item is set up once as it is added.
    m_menu->setHideInfrequentlyUsed(on("settings.hideinfrequentlyused"));

    QString topCodes;
    if (!LoadTopMenus(module, topCodes))
        return false;
    LoadChildMenus(module);
    // The style sheet goes on once the menus exist: one pass re-styles them all, where a sheet in
    // place before would style every sub-menu through the sheet as it is created (and a sheet
    // set and then taken away again, for the setting off, styled them twice for nothing).
    m_menu->setOfficeXPStyle(on("settings.menuofficexpstyle"));
    // Needs the complete tree, so it follows both loads, and it precedes CreateFromMenu so that
    // the toolbar is made from a menu already cleared of empty entries.
    hideEmptyEntries(topCodes);

    QWidget* holder = m_host.picMenuHolder();
    m_menuToolbar = new cToolbar(holder);
    m_menuToolbar->setObjectName(QStringLiteral("tbrMenu"));
    m_menuToolbar->CreateFromMenu(m_menu->menu());
    m_menuHost = new cToolbarHost(holder);
    m_menuHost->setObjectName(QStringLiteral("tbhMenu"));
    m_menuHost->setAutoSize(true);
    m_menuHost->SetToolbar(m_menuToolbar);

    if (flag) {
        // Held as a member so that the list lives on after this method, because the toolbar is
        // given only its hIml.
        m_images = std::make_unique<cVBALImageList>();
        m_images->setColourDepth(4);
        m_images->setIconSizeX(16);
        m_images->setIconSizeY(16);
        m_images->Create();
        const QString strip =
            QDir(m_system.AppInfo() ? m_system.AppInfo()->AppPath() : QString()).filePath(QStringLiteral("explorer.bmp"));
        // Without the strip file the image list stays empty and the toolbar is made all the same.
        if (QFileInfo(strip).isFile())
            m_images->AddFromFile(strip, cVBALImageList::ImageBitmap, QString(), true);

        m_toolbar = new cToolbar(holder);
        m_toolbar->setObjectName(QStringLiteral("cToolbar1"));
        m_toolbar->SetImageList(m_images->hIml());
        m_toolbar->CreateToolbar(16, true, true, true);
        m_toolbar->setDrawStyle(cToolbar::StyleFlat);
        m_toolbar->AddButton(QStringLiteral("TBAlert"), QStringLiteral("预警窗体"), 20,
                             m_system.GetText(QStringLiteral("/mdimain/menu/toolbar/tbnew"), QStringLiteral("预警")));
        m_toolbar->AddButton(QStringLiteral("Sep1"), QString(), -1, QString(), cToolbar::ButtonSeparator);
        m_toolbar->AddButton(QStringLiteral("TBExit"), QStringLiteral("退出"), 12,
                             m_system.GetText(QStringLiteral("/mdimain/menu/toolbar/tbdelete"), QStringLiteral("退出")));
        connect(m_toolbar, &cToolbar::ButtonClick, this, [this](int index) { m_host.toolbarButtonClicked(index); });

        m_reBar = new cReBar(holder);
        m_reBar->setObjectName(QStringLiteral("cReBar1"));
        m_reBar->CreateRebar(holder);
        // chevronPushed tells the bands apart by these two keys, so they have to be changed in
        // both places.
        m_reBar->AddBand(m_menuHost, QStringLiteral("MenuBar"), QString(), cReBar::BandChevron);
        m_reBar->AddBand(m_toolbar, QStringLiteral("Toolbar1"), QString(), cReBar::BandChevron);
        // isHidden gives the toolbar's own state. isVisible would also be false while a parent
        // window is not shown yet, and the band would then be switched off.
        const bool toolbarShown = !m_toolbar->isHidden();
        m_reBar->SetBandVisible(m_reBar->BandIndex(QStringLiteral("Toolbar1")), toolbarShown);
        m_menu->setItemChecked(m_menu->IndexForKey(QStringLiteral("mnuWindowsToolbar")), toolbarShown);
        connect(m_reBar, &cReBar::SizeChanged, this, &MenuBar::picMenuHolder_Resize);
        connect(m_reBar, &cReBar::ChevronPushed, this, &MenuBar::chevronPushed);
        // The resize signal was connected only after the bands were added, so the first layout has
        // to be asked for directly.
        picMenuHolder_Resize();
    }
    return true;
}

// The bands are laid out before the size is read, since the holder takes its fixed height from the
// result. Without a rebar the holder keeps the height it has.
void MenuBar::picMenuHolder_Resize()
{
    if (!m_reBar)
        return;
    m_reBar->LayoutBands();
    if (QWidget* holder = m_host.picMenuHolder())
        holder->setFixedHeight(m_reBar->RebarSize());
}

void MenuBar::chevronPushed(int bandId, float, float top, float right, float)
{
    const QString key = m_reBar ? m_reBar->BandKey(bandId) : QString();
    // The signal gives twips and the toolbars want pixels, with x one pixel past the right edge.
    // At 15 twips per pixel, a right of 3000 and a top of 450 give 201 and 30.
    const int x = int(right) / MainWinControl::TwipsPerPixel + 1;
    const int y = int(top) / MainWinControl::TwipsPerPixel;
    if (key == QLatin1String("MenuBar") && m_menuToolbar)
        m_menuToolbar->ShowHiddenItems(x, y);
    else if (key == QLatin1String("Toolbar1") && m_toolbar)
        m_toolbar->ShowHiddenItems(x, y);
}

// Each part is tested on its own, because a build without the flag, or one that stopped at the top
// menus, made only some of them.
void MenuBar::ReleaseMenuBar()
{
    if (m_images)
        m_images->Clear();
    m_images.reset();
    if (m_menu) {
        m_menu->Clear();
        delete m_menu;
    }
    if (m_menuToolbar)
        m_menuToolbar->DestroyToolbar();
    if (m_menuHost)
        m_menuHost->Release();
    if (m_toolbar)
        m_toolbar->DestroyToolbar();
    if (m_reBar) {
        // The bands are taken out while the rebar still stands, and only then is it destroyed.
        m_reBar->RemoveAllBands();
        m_reBar->DestroyRebar();
    }
}

#include "moc_MenuBar.cpp"
