/*
 * Builds a pilot page from its database row: the old controls are cleared, the row is stored as a
 * file under the temp folder and parsed, then arrows and pilots are created and the scrolled page
 * is sized to them. Controls carry numbered object names, by which mouse events find their pilot
 * again; number 0 is a hidden template that survives clearing. A NavFailure on the way ends the
 * load with a message box and false. A click sends the pilot's tag, its menu code, to the host.
 */
#include "PilotPage.h"

#include "AppInfo.h"
#include "Arrow.h"
#include "Base64.h"
#include "Database.h"
#include "DialogService.h"
#include "FileUtilities.h"
#include "MenuFileCache.h"
#include "MenuRows.h"
#include "NavFailure.h"
#include "NavHelpers.h"
#include "NavigationHost.h"
#include "PageValue.h"
#include "Pilot_S.h"
#include "SystemObject.h"
#include "XmlHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QString arrowPath(int n)
{
    return QStringLiteral("/print/page/blocks/arrows/arrow[%1]").arg(n);
}
QString pilotPath(int n)
{
    return QStringLiteral("/print/page/blocks/pilots/pilot[%1]").arg(n);
}
// The start matters because the loaders stop at the first position without an element: starting at
// 0 where counting begins at 1 would load nothing, and starting at 1 where it begins at 0 would
// lose the first element.
int firstPosition(const XmlHelper& xml)
{
    return xml.ParserVersion() > 3 ? 1 : 0;
}
}  // namespace

PilotPage::PilotPage(NavigationHost& host, SystemObject& system, QObject* parent)
    : QObject(parent), m_host(host), m_system(system)
{
}

QString PilotPage::tempPath() const
{
    return m_system.AppInfo() ? m_system.AppInfo()->TempPath() : QString();
}

QWidget* PilotPage::pageWidget()
{
    // Built once on the first call; the other methods reach the page through here, so it does not
    // matter which of them runs first.
    if (m_table)
        return m_table;
    QWidget* holder = m_host.pilotHolder();
    // A page may be larger than the area: the area scrolls over it.
    auto* scroll = new QScrollArea(holder);
    scroll->setObjectName(QStringLiteral("picPilotScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    m_table = new QWidget;
    m_table->setObjectName(QStringLiteral("picPilotPage"));
    // Without this a child widget does not paint its own background, and the white set below would
    // not show.
    m_table->setAutoFillBackground(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_table->setPalette(palette);
    if (holder) {
        // A widget can have only one layout, so one already on the holder is reused.
        if (!holder->layout()) {
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        holder->layout()->addWidget(scroll);
    }
    scroll->setWidget(m_table);
    // The design-time templates of the two arrays.
    auto* arrow = new Arrow(m_table);
    arrow->setObjectName(QStringLiteral("jqArrow(0)"));
    arrow->hide();
    auto* pilot = new Pilot_S(m_table);
    pilot->setObjectName(QStringLiteral("jqPilot(0)"));
    pilot->hide();
    return m_table;
}

void PilotPage::fitTable()
{
    // The scroll area stretches the page to its viewport, and the minimum size set here brings the
    // scroll bars when the controls need more. A rightmost control at x 100 with width 50 has
    // right() 149, which gives a minimum width of 169.
    QRect used;
    for (const QWidget* child : m_table->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden rather than isVisible: shown controls count even while the pilot area itself is
        // not on screen, and the templates do not.
        if (!child->isHidden())
            used |= child->geometry();
    }
    m_table->setMinimumSize(used.right() + 20, used.bottom() + 20);
}

void PilotPage::ClearPilot()
{
    QWidget* table = pageWidget();
    // The list is a copy, so controls can be deleted while it is walked. They go at once, which
    // frees their names for the next load.
    const QList<MainWinControl*> controls = table->findChildren<MainWinControl*>(Qt::FindDirectChildrenOnly);
    for (MainWinControl* control : controls) {
        const QString name = control->objectName();
        if ((name.startsWith(QLatin1String("jqPilot(")) || name.startsWith(QLatin1String("jqArrow(")))
            && control->Index() > 0)
            delete control;
    }
    // Otherwise the size of the last page would keep the scroll range large.
    table->setMinimumSize(0, 0);
}

bool PilotPage::LoadPilotPage(const QString& menuCode)
{
    // Cleared before anything can fail, so the pilots of the previous group do not stay beside the
    // new one.
    ClearPilot();
    Database* db = m_system.Database();
    try {
        if (!db)
            navFail(QStringLiteral("没有数据库连接"));
        Recordset row = MenuRows(*db, QString()).pilotRow(menuCode, 0);
        if (!row.isValid())
            navFail(db->Errors().Description());
        // A menu code without a page is no error: the caller gets false and no message appears.
        if (row.IsEmpty())
            return false;
        row.MoveFirst();
        const QString folder = QDir(tempPath()).filePath(QStringLiteral("menu"));
        const QString path = MenuFileCache::store(row, folder, menuCode + QStringLiteral(".mnu"));
        // Closed only after store has taken the page out of the row.
        row.Close();

        XmlHelper page;
        page.Initialize(99);
        if (!page.OpenFromFile(path)) {
            DialogService::MsgBox(QStringLiteral("读取导航窗口文件时格式错误！"), DialogService::Critical,
                                  QStringLiteral("错误"));
            return false;
        }
        // Each control is raised as it is made, so loading the pilots second puts them above the
        // arrows.
        loadArrows(page);
        loadPilots(page);
        fitTable();
        return true;
    } catch (const NavFailure& failure) {
        DialogService::MsgBox(QStringLiteral("加载导航窗口文件，原因：") + failure.description,
                              DialogService::Critical, QStringLiteral("错误"));
        return false;
    }
}

void PilotPage::loadArrows(const XmlHelper& page)
{
    QWidget* table = pageWidget();
    int index = 0;
    // The first position without a "left" attribute ends the loop. Names are numbered apart from
    // positions: even when n starts at 0, the first arrow is jqArrow(1), since 0 is the template.
    for (int n = firstPosition(page);; ++n) {
        const QString at = arrowPath(n);
        const QVariant left = page.ReadAttribute(at, QStringLiteral("left"));
        if (left.isNull())
            break;
        auto* arrow = new Arrow(table);
        arrow->setObjectName(QStringLiteral("jqArrow(%1)").arg(++index));
        // Hidden until its attributes have been read, so an arrow whose reading throws is not
        // shown half set.
        arrow->hide();
        PageValue v(page, at);
        // "left" was already fetched as the end test and is only converted here. The height is
        // read leniently and may have text after the number; the other three must be numbers
        // throughout.
        arrow->Move(PageValue::number(left, QStringLiteral("left")) * PageUnit,
                    v.number(QStringLiteral("top")) * PageUnit + TopOffset, v.number(QStringLiteral("width")) * PageUnit,
                    v.leadingNumber(QStringLiteral("height")) * PageUnit);
        arrow->raise();
        arrow->setForeColor(v.leadingLong(QStringLiteral("forecolor")));
        arrow->setArrowDirection(v.wholeLong(QStringLiteral("arrowdirection")));
        arrow->setAppearance(v.wholeLong(QStringLiteral("appearance")));
        arrow->setBackColor(v.leadingLong(QStringLiteral("backcolor")));
        arrow->setConstantAlpha(v.wholeLong(QStringLiteral("constantalpha")));
        arrow->setBorderStyle(v.wholeInt(QStringLiteral("borderstyle")));
        arrow->setShadowLength(v.wholeLong(QStringLiteral("shadowlength")));
        arrow->setShadowStep(v.wholeLong(QStringLiteral("shadowstep")));
        arrow->show();
    }
}

void PilotPage::loadPilots(const XmlHelper& page)
{
    QWidget* table = pageWidget();
    const QString images = QDir(tempPath()).filePath(QStringLiteral("images"));
    int index = 0;
    for (int n = firstPosition(page);; ++n) {
        const QString at = pilotPath(n);
        // The caption is the end marker here, as "left" is for arrows.
        const QVariant caption = page.ReadAttribute(at, QStringLiteral("caption"));
        if (caption.isNull())
            break;
        auto* pilot = new Pilot_S(table);
        pilot->setObjectName(QStringLiteral("jqPilot(%1)").arg(++index));
        pilot->hide();
        pilot->setCaption(DecodeMimeWord(caption.toString()));
        PageValue v(page, at);
        pilot->Move(v.number(QStringLiteral("left")) * PageUnit, v.number(QStringLiteral("top")) * PageUnit + TopOffset,
                    v.number(QStringLiteral("width")) * PageUnit, v.leadingNumber(QStringLiteral("height")) * PageUnit);
        pilot->setIconSize(v.leadingInt(QStringLiteral("iconsize")));
        pilot->setRightToLeftValue(page.ReadAttribute(at, QStringLiteral("righttoleft")));
        pilot->setTextAlign(v.wholeLong(QStringLiteral("textalign")));
        // A pilot without a menu code gets an empty tag and still loads, whereas a missing icon
        // file name stops the page.
        pilot->setTag(page.ReadAttribute(at + QStringLiteral("/menu"), QStringLiteral("code")).toString());

        const QVariant iconName = page.ReadAttribute(at + QStringLiteral("/icon"), QStringLiteral("filename"));
        if (iconName.isNull())
            navFail(QStringLiteral("第 %1 个导航按钮没有图标文件名").arg(index));
        const QString iconPath =
            MenuFileCache::pathIn(images, FileTitle(DecodeMimeWord(iconName.toString()), false));
        // The picture is decoded only when no file of that name exists yet, so two pilots naming
        // the same icon share the file written first.
        if (!QFileInfo::exists(iconPath)) {
            if (!QFileInfo(images).isDir())
                MakeDirs(images);
            Base64ToFile(iconPath, page.ReadNode(at + QStringLiteral("/icon")).toString());
        }
        const QPixmap picture = NavHelpers::FilePicture(iconPath);
        if (picture.isNull())
            navFail(QStringLiteral("无法加载图片 %1").arg(iconPath));
        pilot->setPicture(picture);
        connect(pilot, &Pilot_S::Click, this, &PilotPage::pilotClicked);
        // With this as context the connection ends when the PilotPage goes. The lambda drops the
        // two coordinates, which the handler does not need.
        connect(pilot, &Pilot_S::MouseDown, this,
                [this](int i, int button, int shift, float, float) { pilotMouseDown(i, button, shift); });
        pilot->raise();
        pilot->show();
    }
}

void PilotPage::pilotClicked(int index)
{
    auto* pilot = pageWidget()->findChild<Pilot_S*>(QStringLiteral("jqPilot(%1)").arg(index));
    if (!pilot)
        return;
    bool inWindow = false;
    // OpenMenu needs a variable for inWindow, but its value is not used here.
    m_host.OpenMenu(pilot->Tag(), inWindow, true);
}

void PilotPage::pilotMouseDown(int index, int button, int shift)
{
    // shift is compared whole, not bit by bit: 2 starts the drag, 3 does not.
    if (button != 1 || shift != 2)
        return;
    if (auto* pilot = pageWidget()->findChild<Pilot_S*>(QStringLiteral("jqPilot(%1)").arg(index)))
        pilot->Drag(1);
}

#include "moc_PilotPage.cpp"
