/*
 * Covers the program's visible windows with dimmed pictures of themselves and switches their
 * controls off until the typed password is accepted. lock() builds its own controls on first use,
 * covers the main window and then the others, and cover() records in m_covered what it switched
 * off. unlock() works from that list, so a control missing from it would stay disabled. The lock
 * state has no flag of its own: isLocked() reads it from the main cover's visibility.
 */
#include "ScreenLock.h"

#include "Button2.h"
#include "DialogService.h"
#include "SecurityObject.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor coverColor(0x20, 0x28, 0x30);

} // namespace

ScreenLock::ScreenLock(QWidget* mainWindow, SecurityObject* security, std::function<void()> leave)
    : QObject(mainWindow), m_main(mainWindow), m_security(security), m_leave(std::move(leave))
{
}

void ScreenLock::build()
{
    // m_cover marks the whole set as built, so lock() and the accessors can call this in any order
    // and get the same widgets.
    if (m_cover)
        return;
    QWidget* mainWindow = m_main;
    m_copy = new QLabel(mainWindow);
    m_copy->setObjectName(QStringLiteral("pic(2)"));
    m_copy->hide();
    m_cover = new QLabel(mainWindow);
    m_cover->setObjectName(QStringLiteral("pic(0)"));
    m_cover->setAutoFillBackground(true);
    m_cover->hide();
    buildPanel();
}

void ScreenLock::buildPanel()
{
    m_panel = new QLabel(m_cover);
    m_panel->setObjectName(QStringLiteral("pic(1)"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(palette);
    m_panel->setScaledContents(true);
    Twips::setGeometry(m_panel, 0, 0, 5400, 2700);
    auto* caption = new QLabel(QStringLiteral("登录密码:"), m_panel);
    caption->setObjectName(QStringLiteral("lbls"));
    Twips::setGeometry(caption, 600, 900, 1200, 330);
    m_password = new QLineEdit(m_panel);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    Twips::setGeometry(m_password, 1800, 870, 3000, 360);
    const char* captions[] = {" 返回系统", " 退出系统"};
    for (int i = 3; i <= 4; ++i) {
        auto* button = new Button2(QString::fromUtf8(captions[i - 3]), m_panel);
        button->setObjectName(QStringLiteral("ImgBtn(%1)").arg(i));
        // Button 3 starts at 1200 twips and button 4 at 1200 + 1700 = 2900; with a width of 1335
        // that leaves 365 twips between them.
        Twips::setGeometry(button, 1200 + (i - 3) * 1700, 1800, 1335, 525);
        m_buttons.insert(i, button);
    }
    connect(m_buttons[3], &Button2::Click, this, [this] { unlock(); });
    connect(m_buttons[4], &Button2::Click, this, [this] {
        if (m_leave)
            m_leave();
    });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { unlock(); });
    m_panel->installEventFilter(this);
}

QLineEdit* ScreenLock::txtPassword()
{
    build();
    return m_password;
}

QWidget* ScreenLock::pic(int index)
{
    build();
    switch (index) {
    case 0:
        return m_cover;
    case 1:
        return m_panel;
    case 2:
        return m_copy;
    default:
        return nullptr;
    }
}

Button2* ScreenLock::ImgBtn(int index)
{
    build();
    // An index other than 3 or 4 gives a null pointer.
    return m_buttons.value(index);
}

bool ScreenLock::isLocked() const
{
    // isVisibleTo ignores whether the main window itself is shown, so minimizing or hiding that
    // window does not count as an unlock.
    return m_cover && m_cover->isVisibleTo(m_main);
}

QPixmap ScreenLock::coverPicture(QWidget* window)
{
    const QPixmap copy = window->grab();
    // An empty window still gets a 1 by 1 picture, because a painter cannot work on a pixmap
    // without size.
    QPixmap picture(window->size().isEmpty() ? QSize(1, 1) : window->size());
    picture.fill(coverColor);
    QPainter painter(&picture);
    // The copy counts for about a tenth: white over the cover colour (32, 40, 48) gives about (54,
    // 61, 68).
    painter.setOpacity(25.0 / 255.0);
    painter.drawPixmap(picture.rect(), copy);
    return picture;
}

void ScreenLock::cover(QWidget* window, QLabel* coverLabel)
{
    Covered covered;
    covered.window = window;
    covered.cover = coverLabel;
    // Controls under the cover take no keys either: they are switched off until the unlock.
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Controls that are already disabled stay out of the list, or unlock() would enable what
        // was off before. Child windows are skipped too; lock() meets them as top-level widgets.
        if (child == coverLabel || child->isWindow() || !child->isEnabled())
            continue;
        child->setEnabled(false);
        covered.disabled.append(child);
    }
    coverLabel->setPixmap(coverPicture(window));
    coverLabel->setEnabled(true);
    coverLabel->show();
    coverLabel->raise();
    m_covered.append(covered);
}

void ScreenLock::lock()
{
    if (isLocked())
        return;
    build();
    m_copy->setGeometry(m_main->rect());
    // Taken before cover(), or the picture would show the cover instead of the window.
    m_copy->setPixmap(m_main->grab());
    m_cover->setGeometry(-2, -2, m_main->width(), m_main->height());
    cover(m_main, m_cover);
    // Every other window of the program (separate host windows, the alert window) is covered too.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == m_main || !window->isVisible() || window->windowType() == Qt::Popup
            || window->windowType() == Qt::ToolTip)
            continue;
        auto* label = new QLabel(window);
        label->setObjectName(QStringLiteral("lockCover"));
        label->setGeometry(window->rect());
        cover(window, label);
    }
    // unlock() hides the panel explicitly, so showing the cover alone would not bring it back on a
    // second lock.
    m_panel->show();
    m_panel->raise();
    m_panel->move((m_cover->width() - m_panel->width()) / 2, (m_cover->height() - m_panel->height()) / 2);
    m_password->setFocus();
}

bool ScreenLock::unlock()
{
    if (!isLocked())
        return true;
    // Checking the password must not sign the user out when it is wrong.
    if (!m_security || !m_security->VerifyPassword(m_password->text())) {
        // A security object that is missing or already destroyed ends here as well, and the lock
        // stays.
        DialogService::MsgBox(QStringLiteral("请录入正确的用户密码! "), DialogService::Exclamation, QStringLiteral("提示："));
        m_password->setFocus();
        return false;
    }
    m_password->clear();
    m_copy->clear();
    m_cover->clear();
    m_panel->hide();
    m_cover->hide();
    for (const Covered& covered : m_covered) {
        for (const QPointer<QWidget>& child : covered.disabled) {
            if (child)
                child->setEnabled(true);
        }
        // The main cover is kept for the next lock; the labels lock() made for other windows are
        // thrown away. The QPointers read null for widgets destroyed during the lock.
        if (covered.cover && covered.cover != m_cover)
            covered.cover->deleteLater();
    }
    m_covered.clear();
    return true;
}

bool ScreenLock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_panel)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = mouse->button() == Qt::LeftButton;
        m_dragStart = mouse->position().toPoint();
        return m_dragging;
    case QEvent::MouseMove:
        // Positions are relative to the panel, which moves along: a panel at x 100, pressed at 10
        // and now at 15, goes to 105.
        if (m_dragging)
            m_panel->move(m_panel->pos() + mouse->position().toPoint() - m_dragStart);
        return m_dragging;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return false;
    default:
        return false;
    }
}

#include "moc_ScreenLock.cpp"
