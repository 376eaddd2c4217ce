/*
 * Fills the navigation pane with a column of buttons and opens a menu entry when one is clicked.
 * Both builders work the same way: a hidden template gives the look and the starting place, each
 * new button is hung under the highest one, and a final Click opens an entry, so building a column
 * also opens a page. Buttons are found again by object name, and m_count says which number is the
 * last. BuildGroupButtons empties the column itself, whereas BuildFromMenuTable adds to what is
 * there, so ClearPilot has to run before it for a fresh column.
 */
#include "GroupButtons.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "Logging.h"
#include "MainWinControl.h"
#include "MenuIcons.h"
#include "MenuRows.h"
#include "NavContainer.h"
#include "NavFailure.h"
#include "NavHelpers.h"
#include "NavGroup.h"
#include "NavPanel.h"
#include "NavigationHost.h"
#include "SystemObject.h"
#include "UserSettings.h"
#include "XmlHelper.h"
#include "bCommon.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString TreeFailure = QStringLiteral("加载菜单树时出错，原因：");

int toPixels(double twips)
{
    return MainWinControl::toPixels(twips);
}
double toTwips(int pixels)
{
    return MainWinControl::toTwips(pixels);
}
}  // namespace

GroupButtons::GroupButtons(NavigationHost& host, SystemObject& system, QObject* parent)
    : QObject(parent), m_host(host), m_system(system)
{
}

// Made on first use and kept. The QPointer turns null when the pane takes the button down with it,
// and the next call then makes a new one.
Button2* GroupButtons::templateButton()
{
    if (m_template)
        return m_template;
    m_template = new Button2(m_host.navContainer());
    m_template->setObjectName(QStringLiteral("But(0)"));
    m_template->setStyle(1);
    m_template->setBackColor(0xFFFFFF);
    m_template->setBlendColor(0xF0D8C8);
    m_template->hide();
    placeTemplate();
    return m_template;
}

void GroupButtons::placeTemplate()
{
    // The main window may set the template's place from the system settings after the navigation
    // was made, so every build takes it afresh.
    const QRect twips = m_host.buttonTemplate();
    m_template->setGeometry(toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()),
                            toPixels(twips.height()));
}

// Buttons are not held in a list: any number but 0 is looked up by object name among the pane's
// direct children. The result is null for a number that was not built, and for 0 as long as
// templateButton has not run.
Button2* GroupButtons::button(int index) const
{
    if (index == 0)
        return m_template;
    QWidget* pane = m_host.navContainer();
    return pane ? pane->findChild<Button2*>(QStringLiteral("But(%1)").arg(index), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// With m_count at 0 this is the template itself, which is how the first button of a column gets
// its place and look.
Button2* GroupButtons::highest() const
{
    Button2* top = button(m_count);
    return top ? top : m_template.data();
}

void GroupButtons::ClearPilot()
{
    QWidget* pane = templateButton()->parentWidget();
    placeTemplate();
    if (pane) {
        // findChildren hands back a list of its own, so deleting buttons does not upset the loop.
        // The Index test spares the template, which bears the same kind of name.
        for (Button2* b : pane->findChildren<Button2*>(Qt::FindDirectChildrenOnly)) {
            if (b->objectName().startsWith(QLatin1String("But(")) && b->Index() > 0)
                delete b;
        }
    }
    // The next button becomes But(1) again and sits directly under the template.
    m_count = 0;
}

QString GroupButtons::activeGroup() const
{
    NavPanel* panel = m_host.navPanel();
    return panel && panel->ActiveItem() ? panel->ActiveItem()->Caption() : QString();
}

Button2* GroupButtons::addButton(const QString& caption, const QString& tag, int gap)
{
    Button2* previous = highest();
    auto* b = new Button2(m_host.navContainer());
    b->setObjectName(QStringLiteral("But(%1)").arg(m_count + 1));
    b->hide();
    // The two blanks are part of the stored caption, so code that remembers or compares a caption
    // trims it first.
    b->setCaption(QStringLiteral("  ") + caption);
    // The sum is made in twips and turned into pixels once. A previous button at 300 twips and 400
    // high, with a gap of 60 and a buttonSep of 30, puts the new one at 790.
    const double top = toTwips(previous->y()) + toTwips(previous->height()) + gap + m_host.buttonSep();
    b->setGeometry(previous->x(), toPixels(top), previous->width(), previous->height());
    b->raise();
    b->setStyle(previous->Style());
    b->setBackColor(previous->BackColor());
    b->setBlendColor(previous->BlendColor());
    b->setForeColor(previous->ForeColor());
    b->setTag(tag);
    connect(b, &Button2::Click, this, &GroupButtons::Click);
    ++m_count;
    return b;
}

void GroupButtons::drawSeparator(int lineSep)
{
    Button2* b = highest();
    NavContainer* pane = m_host.navContainer();
    // The next button starts at the same bottom edge plus the same gap plus buttonSep, so the line
    // lies buttonSep above it. Two separator rows in a row draw at the same height, since no
    // button came between them.
    const double y = (toTwips(b->y()) + toTwips(b->height()) + lineSep) / MainWinControl::TwipsPerPixel;
    pane->AddLine(0, -1, float(y), float(pane->width() - 20), 0);
}

void GroupButtons::BuildFromMenuTable(const QString& group)
{
    templateButton();
    Database* db = m_system.Database();
    if (!db)
        return;
    Recordset rows = MenuRows(*db, QString()).groupButtonRows(group);
    if (!rows.isValid()) {
        Log(db->Errors().Description(), LogLevelError);
        db->ReleaseConnection();
        return;
    }
    const QString appName = UserSettings::applicationName(&m_system);
    // Click saves under the caption of the active side-bar item, while this reads with the group
    // argument. The choice is found again only when both are the same text.
    const QString remembered = UserSettings::GetSetting(appName, QStringLiteral("main"), group + QStringLiteral("_ButTag"));
    // Button numbers start at 1, so 0 can stand for "nothing remembered".
    int rememberedIndex = 0;
    m_host.navContainer()->ClearLines(QStringLiteral("clear"));
    int gap = 0;
    const QString tempPath = m_system.AppInfo() ? m_system.AppInfo()->TempPath() : QString();
    try {
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const QString name = rows.Fields(QStringLiteral("menuname")).toString();
            if (name == QLatin1String("-")) {
                gap = m_host.buttonLineSep();
                drawSeparator(gap);
                continue;
            }
            const QString code = rows.Fields(QStringLiteral("menucode")).toString();
            Button2* b = addButton(name, code, gap);
            b->setPictureNormal(MenuIcons::fetch(*db, tempPath, code.trimmed(), 1));
            gap = 0;
            b->raise();
            b->show();
            // When two rows share the remembered caption, the later one wins.
            if (!remembered.isEmpty() && remembered == b->Caption().trimmed())
                rememberedIndex = m_count;
        }
    } catch (const NavFailure& failure) {
        // Buttons made before the failure stay in the pane, but none of them is clicked.
        Log(TreeFailure + failure.description, LogLevelError);
        return;
    }
    if (rememberedIndex != 0)
        Click(rememberedIndex);
    else if (m_count > 0)
        Click(1);
}

void GroupButtons::BuildGroupButtons(const QString& groupCaption)
{
    // The column is emptied before the layout is looked at, so a missing or unreadable layout file
    // leaves no buttons.
    ClearPilot();
    const QString layout = layoutFile(m_system);
    XmlHelper xml;
    xml.Initialize(99);
    if (layout.isEmpty() || !xml.OpenFromFile(layout))
        return;
    // Positions in the paths count from 1 for parser versions above 3 and from 0 otherwise: the
    // first group is group[1] with version 4 and group[0] with version 3. Both loops below start
    // from this number.
    const int first = xml.ParserVersion() > 3 ? 1 : 0;
    // The group is found by comparing captions rather than by putting the caption into the path,
    // so that a caption with a quote in it still finds its group.
    QString groupPath;
    for (int g = first;; ++g) {
        const QString path = QStringLiteral("/site/menus/group[%1]").arg(g);
        const QVariant caption = xml.ReadAttribute(path, QStringLiteral("caption"));
        // A group without a caption is passed over. The search ends only where the path matches no
        // node at all.
        if (caption.isNull() && xml.NodeCount(path) == 0)
            break;
        if (!caption.isNull() && caption.toString() == groupCaption) {
            groupPath = path;
            break;
        }
    }
    // Lines of the group shown before would otherwise stay between the new buttons.
    m_host.navContainer()->ClearLines(QStringLiteral("clear"));
    if (groupPath.isEmpty())
        return;
    templateButton();
    int gap = 0;
    try {
        for (int p = first;; ++p) {
            const QString at = QStringLiteral("%1/menu[%2]").arg(groupPath).arg(p);
            const QVariant caption = xml.ReadAttribute(at, QStringLiteral("caption"));
            // Unlike the group search, this loop stops at the first entry without a caption, so
            // entries after it are not read.
            if (caption.isNull())
                break;
            if (caption.toString() == QLatin1String("-")) {
                gap = m_host.buttonLineSep();
                drawSeparator(gap);
                continue;
            }
            Button2* b = addButton(caption.toString(), QString(), gap);
            gap = 0;
            const QVariant key = xml.ReadAttribute(at, QStringLiteral("key"));
            if (key.isNull())
                navFail(QStringLiteral("菜单“%1”没有 key 属性").arg(caption.toString()));
            b->setTag(key.toString());
            const QString icon = ExpandPath(xml.ReadAttribute(at, QStringLiteral("icon")).toString(), false);
            // An icon that is not named or not on disk just leaves the button without a picture,
            // but a file that is there and cannot be loaded ends the build.
            if (!icon.isEmpty() && QFileInfo(icon).isFile()) {
                const QPixmap picture = NavHelpers::FilePicture(icon);
                if (picture.isNull())
                    navFail(QStringLiteral("无法加载图片 %1").arg(icon));
                b->setPictureNormal(picture);
            }
            b->show();
        }
    } catch (const NavFailure& failure) {
        DialogService::MsgBox(TreeFailure + failure.description, DialogService::Critical, QStringLiteral("提示："));
        return;
    }
    if (m_count > 0)
        Click(1);
}

QString GroupButtons::layoutFile(const SystemObject& system)
{
    const AppSettings* settings = system.AppSettings();
    const QString layout = settings ? settings->Item(QStringLiteral("settings.layout")).toString() : QString();
    if (layout.isEmpty() || !system.AppInfo())
        return {};
    // The name is taken inside the program folder; "\\" of older files reads as a separator.
    QString relative = layout;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir(system.AppInfo()->AppPath()).filePath(relative);
    // A name that leads to no file gives the same empty text as no setting, so a caller needs just
    // one test.
    return QFileInfo(path).isFile() ? path : QString();
}

// Reached both from a button's signal and directly from the builders. A number without a button is
// ignored.
void GroupButtons::Click(int index)
{
    Button2* b = button(index);
    if (!b)
        return;
    // The host reports through this flag; left false, the caption is saved as the group's last
    // choice.
    bool inWindow = false;
    m_host.OpenMenu(b->Tag(), inWindow, true);
    if (!inWindow) {
        UserSettings::SaveSetting(UserSettings::applicationName(&m_system), QStringLiteral("main"),
                                  activeGroup() + QStringLiteral("_ButTag"), b->Caption().trimmed());
    }
}

#include "moc_GroupButtons.cpp"
