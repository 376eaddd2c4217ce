/*
 * Holds one toolbar widget, insets it by the border and reports the toolbar's size hint plus that
 * border as its own. A resize from outside and a LayoutRequest sent up by the toolbar both end in
 * placeToolbar, which fills the host's inner area with the toolbar.
 */
#include "cToolbarHost.h"

#include "FrameLines.h"

#include <QEvent>
#include <QPainter>

cToolbarHost::cToolbarHost(QWidget* parent)
    : MainWinControl(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void cToolbarHost::setBorderStyle(int style)
{
    m_borderStyle = style;
    fitToToolbar();
    placeToolbar();
    update();
}

void cToolbarHost::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToToolbar();
}

void cToolbarHost::SetToolbar(QWidget* Toolbar)
{
    if (m_toolbar == Toolbar)
        return;
    Release();
    m_toolbar = Toolbar;
    if (!m_toolbar)
        return;
    // setParent hides the widget, so it has to be shown again.
    m_toolbar->setParent(this);
    m_toolbar->show();
    fitToToolbar();
    placeToolbar();
    updateGeometry();
}

void cToolbarHost::Release()
{
    if (!m_toolbar)
        return;
    m_toolbar->hide();
    m_toolbar = nullptr;
    updateGeometry();
}

int cToolbarHost::ToolbarWidth() const
{
    // A hint of 120 with a border gives 122; without a toolbar only the border's 2 remain.
    return (m_toolbar ? m_toolbar->sizeHint().width() : 0) + 2 * border();
}

int cToolbarHost::ToolbarHeight() const
{
    return (m_toolbar ? m_toolbar->sizeHint().height() : 0) + 2 * border();
}

QSize cToolbarHost::sizeHint() const
{
    return QSize(ToolbarWidth(), ToolbarHeight());
}

QSize cToolbarHost::minimumSizeHint() const
{
    return QSize(0, ToolbarHeight());
}

void cToolbarHost::fitToToolbar()
{
    if (!m_autoSize || !m_toolbar)
        return;
    resize(ToolbarWidth(), ToolbarHeight());
    // resize sends no resize event when the size stays the same, so the toolbar is placed here as
    // well.
    placeToolbar();
}

void cToolbarHost::placeToolbar()
{
    if (m_toolbar)
        m_toolbar->setGeometry(rect().adjusted(border(), border(), -border(), -border()));
}

bool cToolbarHost::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The toolbar's needs changed (buttons added, shown or renamed): whoever lays the host
        // out, a rebar band in particular, must hear of it.
        fitToToolbar();
        placeToolbar();
        updateGeometry();
    }
    return MainWinControl::event(event);
}

void cToolbarHost::resizeEvent(QResizeEvent* event)
{
    MainWinControl::resizeEvent(event);
    placeToolbar();
}

void cToolbarHost::paintEvent(QPaintEvent*)
{
    if (!border())
        return;
    QPainter painter(this);
    // The outline reaches one pixel beyond the given width and height, as with drawRect, hence the
    // -1 to keep the right and bottom lines inside.
    FrameLines::rect(painter, rect().adjusted(0, 0, -1, -1), palette().color(QPalette::Mid));
}

#include "moc_cToolbarHost.cpp"
