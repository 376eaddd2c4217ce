/*
 * Fits the main window's controls to its size and lets the user drag the two splitters, reckoning
 * in twips. Form_Resize stacks the bands from top to bottom, then hands the splitter's position to
 * ArrangePanes, which divides the width between side bar and work panel. The mouse handlers, fed
 * by eventFilter, move a grey bar during a drag and change the panes when the button goes up. The
 * active holder is asked for on each layout pass and must not be null.
 */
#include "PaneLayout.h"

#include "Button2.h"
#include "MainControls.h"
#include "NavContainer.h"
#include "NavPanel.h"
#include "Panel.h"
#include "ShadowLabel.h"
#include "Twips.h"
#include "dLinkLabel.h"
#include "jqVSTabCtl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

using namespace Twips;

PaneLayout::PaneLayout(QWidget* window, MainControls& controls, HolderProvider activeHolder)
    : QObject(window), m_window(window), c(controls), m_activeHolder(std::move(activeHolder))
{
    c.imgSplitter->installEventFilter(this);
    c.imgSplitter_c->installEventFilter(this);
}

// A positive m_screenWidth goes before the real screen; 24000 is used when there is no screen at
// all.
double PaneLayout::screenWidth() const
{
    if (m_screenWidth > 0)
        return m_screenWidth;
    const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    return screen ? tw(screen->geometry().width()) : 24000;
}

double PaneLayout::scaleWidth() const { return tw(m_window->width()); }
double PaneLayout::scaleHeight() const { return tw(m_window->height()); }

// For a hidden side bar this gives the X that puts the work panel at the side bar's left edge:
// with that edge at 30 and a splitter of 50 it is -20, and ArrangePanes adds the 50 again.
double PaneLayout::currentSplitterX() const
{
    return c.navPanel->isVisibleTo(m_window) ? left(c.imgSplitter) : left(c.navPanel) - width(c.imgSplitter);
}

void PaneLayout::Form_Resize()
{
    QWidget* holder = m_activeHolder();
    // Painting stops until the end, so the steps in between are not seen one by one. A return
    // added on the way would have to switch both back on.
    m_window->setUpdatesEnabled(false);
    c.pnlMain->setRedraw(false);

    const double menuHeight = c.picMenuHolder->isVisibleTo(m_window) ? height(c.picMenuHolder) : 0;
    c.picMenuHolder->setGeometry(0, 0, m_window->width(), c.picMenuHolder->height());
    Panel* header = c.panel[0];
    Panel* info = c.panel[1];
    Panel* status = c.panel[2];
    setGeometry(header, 0, menuHeight, scaleWidth(), height(header));
    setGeometry(info, 0, top(header) + height(header), scaleWidth(), height(info));
    const double middleTop = top(info) + height(info);
    setTop(c.navPanel, middleTop);
    setTop(c.imgSplitter, middleTop);
    setTop(c.pnlMain, middleTop);
    setWidth(status, scaleWidth());
    setTop(status, scaleHeight() - height(status));

    // Placed from right to left, as each button hangs on the one before. In a header of 12000 with
    // buttons of 1335 the left edges are 9985, 8365 and 6745.
    setLeft(c.ImgBtn[2], width(header) - width(c.ImgBtn[2]) - 680);
    setLeft(c.ImgBtn[1], left(c.ImgBtn[2]) - width(c.ImgBtn[1]) - 285);
    setLeft(c.ImgBtn[0], left(c.ImgBtn[1]) - width(c.ImgBtn[0]) - 285);

    move(c.lnklbl[4], width(info) - width(c.lnklbl[4]) - 680, 105);
    move(c.lnklbl[3], left(c.lnklbl[4]) - width(c.lnklbl[3]) - 200, 105);
    // Without the alert button its link goes too, and lbl(0) closes up to lnklbl(3). lbl(2) hangs
    // on lbl(0) and so is placed after both cases.
    if (c.ImgBtn[5]->isVisibleTo(m_window)) {
        c.lnklbl[5]->show();
        move(c.lnklbl[5], left(c.lnklbl[3]) - width(c.lnklbl[5]) - 200, 105);
        move(c.ImgBtn[5], left(c.lnklbl[5]) - width(c.ImgBtn[5]) - 50, 105);
        move(c.lbl[0], left(c.ImgBtn[5]) - width(c.lbl[0]) - 200, 90);
    } else {
        c.lnklbl[5]->hide();
        move(c.lbl[0], left(c.lnklbl[3]) - width(c.lbl[0]) - 200, 90);
    }
    move(c.lbl[2], left(c.lbl[0]) - width(c.lbl[2]) - 200, 90);

    move(c.picTable, 15, 15);
    move(holder, 15, 15);
    setLeft(c.jqVSTab, 15);

    const double middle = top(status) - top(c.navPanel);
    // In a window too low for the bands the old heights stay, since there is no room to share out.
    // With 7275 in the middle, holder and picTable get 7275 - 30 - 330 = 6915, and the tabs start
    // at 6930.
    if (middle > 0) {
        setHeight(c.navPanel, middle);
        setHeight(c.pnlMain, middle);
        setHeight(c.picTable, height(c.pnlMain) - 2 * top(c.picTable) - height(c.jqVSTab));
        setHeight(holder, height(c.pnlMain) - 2 * top(holder) - height(c.jqVSTab));
        setTop(c.jqVSTab, top(holder) + height(holder));
        c.waitPos.setY(px((height(c.pnlMain) - tw(px(MainControls::WaitHeight))) / 2));
    }
    const bool navVisible = c.navPanel->isVisibleTo(m_window);
    setLeft(c.pnlMain, navVisible ? left(c.navPanel) + width(c.navPanel) + 60 : left(c.navPanel));
    if (scaleWidth() - left(c.pnlMain) > 0) {
        setWidth(c.pnlMain, scaleWidth() - left(c.pnlMain));
        c.waitPos.setX(px((width(c.pnlMain) - tw(px(MainControls::WaitWidth))) / 2));
    }
    c.placeWaitPanel();
    setHeight(c.imgSplitter, height(c.navPanel));
    // Has to come before currentSplitterX reads it. ArrangePanes does the sum backwards, so a
    // split within its limits survives a resize: 30 + 3300 + 15 = 3345 here, 3345 - 30 - 15 = 3300
    // there.
    setLeft(c.imgSplitter, left(c.navPanel) + width(c.navPanel) + 15);
    setGeometry(c.PicRpt, left(c.PicRpt), 0, width(c.PicRpt), height(c.picTable));
    setGeometry(c.imgSplitter_c, left(c.imgSplitter_c), 0, width(c.imgSplitter_c), height(c.picTable));

    ArrangePanes(currentSplitterX());

    const double statusWidth = scaleWidth();
    move(c.lnklbl[2], statusWidth - width(c.lnklbl[2]) - 300, 60);
    // The icons do not follow the order of the links: img(4) goes with lnklbl(2), img(5) with
    // lnklbl(1) and img(3) with lnklbl(0).
    move(c.img[4], left(c.lnklbl[2]) - width(c.img[4]) - 100, 60);
    move(c.lnklbl[1], left(c.img[4]) - width(c.lnklbl[1]) - 500, 60);
    move(c.img[5], left(c.lnklbl[1]) - width(c.img[5]) - 100, 60);
    move(c.lnklbl[0], left(c.img[5]) - width(c.lnklbl[0]) - 500, 60);
    move(c.img[3], left(c.lnklbl[0]) - width(c.img[3]) - 100, 60);
    move(c.lnkMessage, 30, 60);

    c.pnlMain->setRedraw(true);
    m_window->setUpdatesEnabled(true);
}

void PaneLayout::ArrangePanes(double X)
{
    QWidget* holder = m_activeHolder();
    const bool navVisible = c.navPanel->isVisibleTo(m_window);
    // The lower limit is an eighth of the screen, 3000 for a width of 24000; a hidden side bar is
    // exempt, as its X may be negative. The limit of 5120 is tested last and so wins on very wide
    // screens.
    if (navVisible && X < screenWidth() / 8)
        X = screenWidth() / 8;
    if (X > 5120)
        X = 5120;
    c.navPanel->setRedraw(false);
    if (navVisible) {
        setLeft(c.imgSplitter, X);
        setWidth(c.navPanel, X - left(c.navPanel) - 15);
    }
    setLeft(c.pnlMain, X + width(c.imgSplitter));
    if (scaleWidth() - left(c.pnlMain) - 2 * left(c.navPanel) + 15 > 0) {
        setWidth(c.pnlMain, scaleWidth() - left(c.pnlMain) - 30);
        c.pnlMain->setMode(Panel::Framed);
    }
    setWidth(c.jqVSTab, width(c.pnlMain) - 2 * left(c.jqVSTab));
    setWidth(c.picTable, width(c.pnlMain) - 2 * left(c.picTable));
    setWidth(holder, width(c.pnlMain) - 2 * left(holder));

    // The report pane keeps its width and stays at the right; the pilot area gets what is left.
    setLeft(c.PicRpt, width(c.picTable) - width(c.PicRpt));
    setLeft(c.imgSplitter_c, left(c.PicRpt) - width(c.imgSplitter_c));
    if (c.picSplitter_c)
        setLeft(c.picSplitter_c, left(c.imgSplitter_c));
    setGeometry(c.picPilot, 0, 0, left(c.imgSplitter_c), height(c.picTable));

    // The group buttons, the template among them, stay centred in the side bar.
    for (Button2* button : c.navContainer->findChildren<Button2*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->objectName().startsWith(QLatin1String("But(")))
            setLeft(button, (width(c.navPanel) - width(button)) / 2);
    }

    // Every holder shares the active holder's rectangle; the one in front is raised.
    for (QWidget* other : c.pnlMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != holder && other->objectName().startsWith(QLatin1String("picHolder(")))
            other->setGeometry(holder->geometry());
    }
    holder->raise();
    // Has to follow the holder's raise, or the holder would cover the wait panel.
    if (c.picWait)
        c.picWait->raise();
    c.navPanel->setRedraw(true);
}

void PaneLayout::imgSplitter_MouseDown()
{
    c.buildSplitterBars();
    // The bar is half as wide as the handle but at least 15: a handle of 50 gives 25.
    setGeometry(c.picSplitter, left(c.imgSplitter), top(c.imgSplitter), std::max(15.0, double(int(width(c.imgSplitter)) / 2)),
                height(c.imgSplitter) - 20);
    c.picSplitter->show();
    c.picSplitter->raise();
    m_dragging = true;
}

void PaneLayout::imgSplitter_MouseMove(double X)
{
    if (!m_dragging)
        return;
    // X counts from the handle, which stays put during the drag, so the sum is a position in the
    // window. The limits of 800 hold the bar only; ArrangePanes applies its own on release.
    const double position = left(c.imgSplitter) + X;
    if (position < 800)
        setLeft(c.picSplitter, 800);
    else if (position > scaleWidth() - 800)
        setLeft(c.picSplitter, scaleWidth() - 800);
    else
        setLeft(c.picSplitter, position);
}

void PaneLayout::imgSplitter_MouseUp()
{
    c.buildSplitterBars();
    c.picSplitter->hide();
    m_dragging = false;
    ArrangePanes(left(c.picSplitter));
    m_window->setFocus();
}

void PaneLayout::imgSplitter_c_MouseDown()
{
    c.buildSplitterBars();
    setGeometry(c.picSplitter_c, left(c.imgSplitter_c), top(c.imgSplitter_c),
                std::max(15.0, double(int(width(c.imgSplitter_c)) / 2)), height(c.imgSplitter_c) - 20);
    c.picSplitter_c->show();
    c.picSplitter_c->raise();
    m_dragging = true;
}

void PaneLayout::imgSplitter_c_MouseMove(double X)
{
    if (!m_dragging)
        return;
    // The same sum as for the side bar, but the position is one inside picTable, the parent of
    // handle and bar.
    const double position = left(c.imgSplitter_c) + X;
    if (position < 1000)
        setLeft(c.picSplitter_c, 1000);
    else if (position > width(c.pnlMain) - 1000)
        setLeft(c.picSplitter_c, width(c.pnlMain) - 1000);
    else
        setLeft(c.picSplitter_c, position);
}

void PaneLayout::imgSplitter_c_MouseUp()
{
    c.buildSplitterBars();
    // The bar can be dragged as far left as 1000, but a release there puts the split at 2000.
    if (left(c.picSplitter_c) < 2000)
        setLeft(c.picSplitter_c, 2000);
    if (left(c.picSplitter_c) > scaleWidth() - 1400)
        setLeft(c.picSplitter_c, left(c.picTable) + scaleWidth() - 1400);
    // Each step reads the one before: with picTable 8000 wide and the bar at 5000, the report pane
    // starts at 5090 and gets 2910, the pilot area 5000. ArrangePanes keeps that report width in
    // later resizes.
    setLeft(c.imgSplitter_c, left(c.picSplitter_c));
    setLeft(c.PicRpt, left(c.imgSplitter_c) + width(c.imgSplitter_c));
    setWidth(c.PicRpt, width(c.picTable) - left(c.PicRpt));
    setGeometry(c.picPilot, 0, 0, left(c.imgSplitter_c), height(c.picTable));
    c.picSplitter_c->hide();
    m_dragging = false;
}

bool PaneLayout::eventFilter(QObject* watched, QEvent* event)
{
    const bool navHandle = watched == c.imgSplitter;
    if (!navHandle && watched != c.imgSplitter_c)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        navHandle ? imgSplitter_MouseDown() : imgSplitter_c_MouseDown();
        return true;
    case QEvent::MouseMove: {
        // The position is in pixels relative to the handle and can be negative, as Qt keeps
        // sending moves to the pressed widget when the pointer leaves it.
        const double X = tw(int(static_cast<QMouseEvent*>(event)->position().x()));
        navHandle ? imgSplitter_MouseMove(X) : imgSplitter_c_MouseMove(X);
        return true;
    }
    case QEvent::MouseButtonRelease:
        navHandle ? imgSplitter_MouseUp() : imgSplitter_c_MouseUp();
        return true;
    default:
        return false;
    }
}

#include "moc_PaneLayout.cpp"
