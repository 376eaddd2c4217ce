#include "dLinkLabel.h"

#include "EditTextRules.h"
#include "Shell.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace {

// QLabel gives the text of any focusable label a rich-text editing control of its own when the
// text is set and when the label is polished. The caption is plain and this label measures and
// draws it itself, so those steps run while the label takes no focus and the control is never
// built (it still is on a real focus-in, where QLabel wants it for the keys).
class NoTextControl
{
public:
    explicit NoTextControl(QWidget* label) : m_label(label), m_policy(label->focusPolicy())
    {
        m_label->setFocusPolicy(Qt::NoFocus);
    }
    ~NoTextControl() { m_label->setFocusPolicy(m_policy); }
    NoTextControl(const NoTextControl&) = delete;
    NoTextControl& operator=(const NoTextControl&) = delete;

private:
    QWidget* m_label;
    Qt::FocusPolicy m_policy;
};

}  // namespace

dLinkLabel::dLinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    applyLook();
}

void dLinkLabel::setCaption(const QString& caption)
{
    {
        NoTextControl plain(this);
        setText(caption);
    }
    adjustSize();
}

bool dLinkLabel::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        NoTextControl plain(this);
        return QLabel::event(event);
    }
    return QLabel::event(event);
}

// A focusable label lays its text out as a rich-text document even when the text is plain, for
// every size query and paint. The caption is always plain, so it is measured and drawn as such.
QSize dLinkLabel::sizeHint() const
{
    if (m_textSize.isEmpty() || m_measured != text()) {
        const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
        m_measured = text();
        m_textSize = m_layout.boundingSize(font(), QSize(2000, 2000), flags, m_measured);
    }
    const QMargins frame = contentsMargins();
    const int m = 2 * margin();
    return QSize(m_textSize.width() + m + frame.left() + frame.right(),
                 m_textSize.height() + m + frame.top() + frame.bottom())
        .expandedTo(minimumSize());
}

QSize dLinkLabel::minimumSizeHint() const
{
    return sizeHint();
}

void dLinkLabel::paintEvent(QPaintEvent* event)
{
    // Without a frame there is nothing for the frame's own painter to draw.
    if (frameShape() != QFrame::NoFrame)
        QFrame::paintEvent(event);
    QPainter painter(this);
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()))
                      | (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    // The style's own text drawing, except where it is known to be the plain one (an enabled text in
    // the role's colour, as drawText draws it): there the measured layout is drawn.
    static const QByteArray plainStyle = QByteArrayLiteral("QFusionStyle");
    if (!isEnabled() || style()->metaObject()->className() != plainStyle) {
        style()->drawItemText(&painter, area, flags, palette(), isEnabled(), text(), foregroundRole());
        return;
    }
    if (text().isEmpty())
        return;
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    m_layout.draw(&painter, area, flags, text());
}

int dLinkLabel::Index() const
{
    return EditTextRules::controlIndex(objectName());
}

void dLinkLabel::activate()
{
    if (!isEnabled())
        return;
    // The Click handler may close the window that holds the label.
    QPointer<dLinkLabel> self(this);
    const QString url = m_url.trimmed();
    emit Click(Index());
    if (self && !url.isEmpty())
        Shell::open(url);
}

void dLinkLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void dLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        activate();
}

void dLinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void dLinkLabel::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    applyLook();
    QLabel::enterEvent(event);
}

void dLinkLabel::leaveEvent(QEvent* event)
{
    m_hovered = false;
    applyLook();
    QLabel::leaveEvent(event);
}

void dLinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_textSize = QSize();
    if (event->type() == QEvent::EnabledChange)
        applyLook();
}

void dLinkLabel::applyLook()
{
    QFont f = font();
    if (f.underline() != (m_hovered && isEnabled())) {
        f.setUnderline(m_hovered && isEnabled());
        setFont(f);
    }
    QPalette p = palette();
    p.setColor(QPalette::WindowText, isEnabled() ? QPalette().color(QPalette::Link) : QPalette().color(QPalette::Disabled, QPalette::WindowText));
    setPalette(p);
}

#include "moc_dLinkLabel.cpp"
