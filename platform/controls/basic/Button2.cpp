/*
 * A QPushButton that answers to the forms' property names, paints itself when Style is not 0 and
 * passes clicked on as Click with its index. Both constructors go through init, which makes that
 * connection. Input meets event first, where a locked button swallows presses, and only then
 * keyPressEvent, which turns Enter into a click. Style and the two gradient colours are only
 * stored by their setters, and paintEvent reads them at the next repaint.
 */
#include "Button2.h"

#include "EditTextRules.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Takes the fallback whenever oleColor yields an invalid colour, so callers need no test of their
// own for an unset one.
QColor orDefault(qint64 ole, const QColor& fallback)
{
    const QColor c = EditTextRules::oleColor(ole);
    return c.isValid() ? c : fallback;
}

bool isActivationKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

Button2::Button2(QWidget* parent)
    : QPushButton(parent)
{
    init();
}

Button2::Button2(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    init();
}

void Button2::init()
{
    // Buttons in a QDialog are otherwise auto-default and can become the one that Enter presses.
    setAutoDefault(false);
    // Repaints the button when the mouse enters or leaves; the lighter gradient in paintEvent
    // relies on it.
    setAttribute(Qt::WA_Hover);
    // The index is worked out at each click, so the object name may be set after construction.
    connect(this, &QPushButton::clicked, this, [this] { emit Click(Index()); });
}

void Button2::setCaption(const QString& caption)
{
    setText(caption);
    updateGeometry();
}

void Button2::setStyle(int style)
{
    m_style = style;
    update();
}

void Button2::setBackColor(qint64 color)
{
    m_backColor = color;
    update();
}

void Button2::setBlendColor(qint64 color)
{
    m_blendColor = color;
    update();
}

void Button2::setForeColor(qint64 color)
{
    m_foreColor = color;
    QPalette p = palette();
    const QColor fore = EditTextRules::oleColor(color);
    // An invalid colour puts the default palette's text colour back, so going from a colour to -1
    // undoes the earlier one.
    p.setColor(QPalette::ButtonText, fore.isValid() ? fore : QPalette().color(QPalette::ButtonText));
    setPalette(p);
}

void Button2::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    if (on)
        update();
}

void Button2::setPictureNormal(const QPixmap& picture)
{
    m_picture = picture;
    // The icon serves Style 0, where QPushButton paints it; the other styles draw m_picture
    // themselves. Sizes are logical: a picture 32 pixels wide with a device pixel ratio of 2 is
    // shown 16 wide.
    setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    if (!picture.isNull())
        setIconSize(picture.deviceIndependentSize().toSize());
    updateGeometry();
}

int Button2::Index() const
{
    return EditTextRules::controlIndex(objectName());
}


bool Button2::event(QEvent* event)
{
    // A locked button stays as it looks but ignores every way of being pressed.
    if (m_locked) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
            // Accepted and reported as handled, the event does not travel on to the parent widget.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (isActivationKey(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            // Other keys, Tab for instance, still work on a locked button.
            break;
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

void Button2::keyPressEvent(QKeyEvent* event)
{
    // Outside dialogs a push button ignores Enter; the forms' users expect it to press the button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button2::paintEvent(QPaintEvent* event)
{
    if (m_style == 0) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    // The one-pixel pen of drawRect paints one pixel beyond the right and bottom edges. A 100 × 24
    // button therefore uses a 99 × 23 box, whose border fills the widget exactly.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QColor top = orDefault(m_backColor, palette().color(QPalette::Button));
    // Derived from top before any swap, so a BackColor set alone shades into its own darker tone.
    QColor bottom = orDefault(m_blendColor, top.darker(110));
    if (isDown()) {
        std::swap(top, bottom);
    } else if (underMouse() && isEnabled()) {
        top = top.lighter(106);
        bottom = bottom.lighter(106);
    }
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(r, fill);
    p.setPen(bottom.darker(140));
    p.drawRect(r);

    QRect content = r.adjusted(4, 2, -4, -2);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!m_picture.isNull()) {
        const QSize size = m_picture.deviceIndependentSize().toSize();
        const QRect pic(QPoint(content.left(), content.top() + (content.height() - size.height()) / 2), size);
        style()->drawItemPixmap(&p, pic, Qt::AlignCenter, m_picture);
        // A picture 16 wide starting at x 4 ends at x 19, so the text begins at x 23.
        content.setLeft(pic.right() + 4);
        flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    }
    style()->drawItemText(&p, content, flags, palette(), isEnabled(), text(), QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

#include "moc_Button2.cpp"
