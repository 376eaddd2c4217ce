/*
 * Paints a picture above a wrapped caption and turns mouse input into MouseDown, Click and drags.
 * The setters store their value and ask for a repaint; the picture's size and place are worked out
 * from the current widget size while painting. A press records its button, time and place. The
 * release reads that record to decide whether it completes a click and, if so, hands it to
 * SecondClickGuard before Click is raised. Drag clears the pressed state and stays in a nested
 * event loop until the drop.
 */
#include "Pilot_S.h"

#include "ControlMimeData.h"
#include "SecondClickGuard.h"

#include <QDrag>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextOption>

namespace {
// Pixels kept free along the widget's edges, and also the gap between picture and caption.
constexpr int Margin = 2;
}

Pilot_S::Pilot_S(QWidget* parent)
    : MainWinControl(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void Pilot_S::setCaption(const QString& caption)
{
    m_caption = caption;
    setToolTip(caption);
    update();
}

void Pilot_S::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void Pilot_S::setIconSize(int size)
{
    // A negative size becomes 0, which pictureSize takes as "do not scale".
    m_iconSize = qMax(0, size);
    update();
}

void Pilot_S::setRightToLeft(bool rightToLeft)
{
    m_rightToLeft = rightToLeft;
    update();
}

bool Pilot_S::setRightToLeftValue(const QVariant& value)
{
    if (value.isNull()) {
        setRightToLeft(false);
        return true;
    }
    if (value.typeId() == QMetaType::Bool) {
        setRightToLeft(value.toBool());
        return true;
    }
    // Numbers have no branch of their own: an integer -1 becomes the text "-1", parses as -1.0 and
    // switches the setting on, while "0" and "0.0" switch it off.
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        setRightToLeft(false);
        return true;
    }
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        setRightToLeft(true);
        return true;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return false;
    setRightToLeft(number != 0);
    return true;
}

void Pilot_S::setTextAlign(int align)
{
    m_textAlign = align;
    update();
}

QSize Pilot_S::pictureSize() const
{
    if (m_picture.isNull())
        return QSize(0, 0);
    // Counts a high-resolution pixmap in layout pixels: 64 pixels at a device pixel ratio of 2 are
    // 32 here.
    QSize size = m_picture.deviceIndependentSize().toSize();
    // This step enlarges as well as shrinks, while the fit to the widget below only shrinks. A 64
    // by 32 picture with icon size 32 becomes 32 by 16; in a widget 30 wide and 80 high the room
    // is 26 by 76, so it ends as 26 by 13.
    if (m_iconSize > 0)
        size.scale(m_iconSize, m_iconSize, Qt::KeepAspectRatio);
    const QSize room(qMax(0, width() - 2 * Margin), qMax(0, height() - 2 * Margin));
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    return size;
}

QRect Pilot_S::pictureRect() const
{
    const QSize size = pictureSize();
    if (size.isEmpty())
        return QRect();
    // A 32 by 32 picture in an 80 by 60 widget sits at x 24, and at y 14 without a caption or y 2
    // with one.
    const int top = m_caption.isEmpty() ? (height() - size.height()) / 2 : Margin;
    return QRect(QPoint((width() - size.width()) / 2, top), size);
}

Qt::Alignment Pilot_S::captionAlignment() const
{
    switch (m_textAlign) {
    case AlignLeft: return Qt::AlignLeft;
    case AlignRight: return Qt::AlignRight;
    default: return Qt::AlignHCenter;
    }
}

void Pilot_S::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPalette& pal = palette();
    if (m_hover || m_pressed) {
        QColor frame = pal.color(QPalette::Highlight);
        QColor fill = frame;
        fill.setAlpha(m_pressed ? 90 : 45);
        painter.setPen(frame);
        painter.setBrush(fill);
        // The half-pixel inset keeps the outline inside the widget, where its right and bottom
        // lines would otherwise fall outside.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

    const QRect picture = pictureRect();
    if (!picture.isEmpty()) {
        if (isEnabled())
            painter.drawPixmap(picture, m_picture);
        else
            painter.drawPixmap(picture, QIcon(m_picture).pixmap(picture.size(), QIcon::Disabled));
    }
    if (m_caption.isEmpty())
        return;

    // QRect::bottom() is the last row inside the picture, hence the + 1: a picture 32 high at y 2
    // ends at 33 and the caption starts at 36.
    const int top = picture.isEmpty() ? Margin : picture.bottom() + 1 + Margin;
    const QRect text(Margin, top, width() - 2 * Margin, height() - top - Margin);
    // With the right-to-left reading order "left" means the leading edge, which is the right one.
    QTextOption option(captionAlignment() | Qt::AlignTop);
    option.setTextDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, m_caption, option);
}

void Pilot_S::mousePressEvent(QMouseEvent* event)
{
    // Set before MouseDown is raised, because a slot may call Drag, which clears it again. Another
    // button pressed while the left one is held also clears it, so that left press no longer ends
    // in a click.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressTime = event->timestamp();
    m_pressAt = event->globalPosition();
    update();
    const QPointF at = event->position();
    emit MouseDown(Index(), buttonCode(event->button()), shiftState(event->modifiers()),
                   float(toTwips(qRound(at.x()))), float(toTwips(qRound(at.y()))));
}

void Pilot_S::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the position is tested too.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    if (!click)
        return;
    // What the click opens comes up under the pointer: the rest of a double click is not its.
    SecondClickGuard::afterClick(m_pressTime, m_pressAt);
    emit Click(Index());
}

void Pilot_S::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    MainWinControl::enterEvent(event);
}

void Pilot_S::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    MainWinControl::leaveEvent(event);
}

void Pilot_S::Drag(int Action)
{
    if (Action == 0) {
        // Reached from inside the exec call below, which handles events while it waits. The cancel
        // ends that call, and the code after it resets the flag.
        if (m_dragging)
            QDrag::cancel();
        return;
    }
    if (Action != 1 || m_dragging)
        return;
    // The press that started the drag ends in the drop, never in a click.
    m_pressed = false;
    m_dragging = true;
    auto* drag = new QDrag(this);
    drag->setMimeData(new ControlMimeData(this));
    drag->setPixmap(grab());
    // The drop target may unload the pilot while the drag runs (a new page replaces it).
    const QPointer<Pilot_S> self(this);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // The drag is a child of this widget and was deleted with it, so neither may be touched here.
    if (!self)
        return;
    drag->deleteLater();
    m_dragging = false;
    update();
}

#include "moc_Pilot_S.cpp"
