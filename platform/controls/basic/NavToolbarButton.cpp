#include "NavToolbarButton.h"

#include <QPainter>

#include <algorithm>

NavToolbarButton::NavToolbarButton(const QString& caption, const QString& key, int style, QWidget* parent)
    : QToolButton(parent)
    , m_key(key)
    , m_style(style)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (isSeparator())
        setEnabled(false);
    else
        setText(caption);
}

void NavToolbarButton::setCaption(const QString& caption)
{
    if (isSeparator())
        return;
    setText(caption);
    updateGeometry();
}

QSize NavToolbarButton::sizeHint() const
{
    if (isSeparator())
        return {SeparatorWidth, DefaultHeight};
    const QSize own = QToolButton::sizeHint();
    return {std::max(int(DefaultWidth), own.width()), std::max(int(DefaultHeight), own.height())};
}

void NavToolbarButton::paintEvent(QPaintEvent* event)
{
    if (!isSeparator()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    const int mid = width() / 2;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(mid - 1, 3, mid - 1, height() - 4);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(mid, 3, mid, height() - 4);
}

#include "moc_NavToolbarButton.cpp"
