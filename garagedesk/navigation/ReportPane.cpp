/*
 * Builds the column of report buttons under a heading in the host's report pane and opens a report
 * when its button is clicked. FillReportPane makes sure the heading exists, removes the old
 * column, reads the report rows and stacks one button per row, each copying its look and place
 * from the one above. The buttons are not kept in a list: their object names ImgRpt(n) are how
 * clear, clicked and the resize handling find them again.
 */
#include "ReportPane.h"

#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "MainWinControl.h"
#include "MenuRows.h"
#include "NavFailure.h"
#include "NavHelpers.h"
#include "NavigationHost.h"
#include "SystemObject.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>

namespace {
constexpr int HeadingHeight = 24;  // pixels
}

ReportPane::ReportPane(NavigationHost& host, SystemObject& system, QObject* parent)
    : QObject(parent), m_host(host), m_system(system)
{
}

// Made on first use and returned from then on. The pointer is a QPointer, so if the pane deletes
// the button it turns null and the next call makes a new one.
Button2* ReportPane::heading()
{
    if (m_heading)
        return m_heading;
    QWidget* pane = m_host.reportHolder();
    m_heading = new Button2(QStringLiteral("报表"), pane);
    m_heading->setObjectName(QStringLiteral("ImgRpt(0)"));
    m_heading->setStyle(13);
    m_heading->setBackColor(0xF9F3EE);
    m_heading->setBlendColor(0xE0E0E0);
    m_heading->setCursor(Qt::PointingHandCursor);
    m_heading->setPictureNormal(NavHelpers::StyleIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    // Without a pane there is no width to follow, so a fixed one stands in.
    m_heading->setGeometry(0, 0, pane ? pane->width() : 120, HeadingHeight);
    connect(m_heading, &Button2::Click, this, &ReportPane::clicked);
    // The filter is what lets eventFilter see the pane's resizes.
    if (pane)
        pane->installEventFilter(this);
    m_heading->show();
    return m_heading;
}

// Only widths change, so the vertical stacking holds. The event is passed on and not swallowed,
// which leaves the pane's own handling in place.
bool ReportPane::eventFilter(QObject* watched, QEvent* event)
{
    // The pane's width belongs to the main window's arrangement; the column follows it.
    if (event->type() == QEvent::Resize && watched == m_host.reportHolder()) {
        const int width = m_host.reportHolder()->width();
        for (Button2* button : m_host.reportHolder()->findChildren<Button2*>(Qt::FindDirectChildrenOnly)) {
            if (button->objectName().startsWith(QLatin1String("ImgRpt(")))
                button->resize(width, button->height());
        }
    }
    return QObject::eventFilter(watched, event);
}

// Index 0 is the heading and survives. The others are deleted at once and not later, so that their
// names are free again when the next column is numbered from 1 and clicked looks a button up by
// name.
void ReportPane::clear()
{
    QWidget* pane = heading()->parentWidget();
    if (!pane)
        return;
    for (Button2* button : pane->findChildren<Button2*>(Qt::FindDirectChildrenOnly)) {
        if (button->objectName().startsWith(QLatin1String("ImgRpt(")) && button->Index() > 0)
            delete button;
    }
}

// The old column is cleared before anything can fail, so a failure or an empty result leaves the
// heading alone and never the reports of another group.
bool ReportPane::FillReportPane(const QString& menuCode)
{
    Button2* previous = heading();
    clear();
    Database* db = m_system.Database();
    try {
        // navFail throws, so a lost connection and a failed query both end in the message box
        // below; a group without reports returns false silently.
        if (!db)
            navFail(QStringLiteral("没有数据库连接"));
        Recordset rows = MenuRows(*db, QString()).reportRows(menuCode);
        if (!rows.isValid())
            navFail(db->Errors().Description());
        if (rows.IsEmpty())
            return false;
        int index = 0;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            // Parented to the heading's parent, the pane, which owns the button and deletes it at
            // the latest with itself.
            auto* button = new Button2(previous->parentWidget());
            button->setObjectName(QStringLiteral("ImgRpt(%1)").arg(++index));
            button->setCaption(QStringLiteral("  ") + rows.Fields(QStringLiteral("menuname")).toString());
            // The sum is made in twips because the gap is given in twips. Under the heading, at 0
            // and 24 pixels high, that is 0 + 360 + 50 = 410 twips at 15 to the pixel, turned back
            // into pixels for setGeometry.
            const double top = MainWinControl::toTwips(previous->y()) + MainWinControl::toTwips(previous->height())
                               + ButtonGap;
            button->setGeometry(previous->x(), MainWinControl::toPixels(top), previous->width(), previous->height());
            button->raise();
            button->setStyle(previous->Style());
            button->setBackColor(previous->BackColor());
            button->setBlendColor(previous->BlendColor());
            button->setForeColor(previous->ForeColor());
            button->setCursor(previous->cursor());
            button->setPictureNormal(previous->PictureNormal());
            button->setTag(rows.Fields(QStringLiteral("menucode")).toString());
            connect(button, &Button2::Click, this, &ReportPane::clicked);
            button->show();
            // The next button hangs below this one; without this step all of them would lie on the
            // first place.
            previous = button;
        }
        return true;
    } catch (const NavFailure& failure) {
        DialogService::MsgBox(QStringLiteral("加载报表菜单，原因：") + failure.description, DialogService::Critical,
                              QStringLiteral("错误"));
        return false;
    }
}

// The index is turned back into a button through its object name, and its Tag gives the menu code.
// The final true asks the host to refresh the recent list; inWindow is not read afterwards.
void ReportPane::clicked(int index)
{
    QWidget* pane = heading()->parentWidget();
    auto* button = pane ? pane->findChild<Button2*>(QStringLiteral("ImgRpt(%1)").arg(index)) : nullptr;
    if (!button)
        return;
    bool inWindow = false;
    m_host.OpenMenu(button->Tag(), inWindow, true);
}

#include "moc_ReportPane.cpp"
