#include "jqTxt_S.h"

#include "BoxLineEdit.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "Money.h"
#include "TextBoxSetup.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace EditTextRules;

namespace {
constexpr int TxtTwipsPerPixel = 15;
}

jqTxt_S::jqTxt_S(QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
    , m_edit(new BoxLineEdit(this))
    , m_setup(new TextBoxSetup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_edit, 1);

    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->hide();
    m_edit->setObjectName(QStringLiteral("text"));
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());

    connect(m_edit, &QLineEdit::textChanged, this, [this] { emit TextChanged(Index()); });
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    // A key the box has no room for is simply not taken; a paste or a drop cut at the limit is told.
    connect(m_edit, &BoxLineEdit::insertionCut, this, &jqTxt_S::tellCut);
    connect(m_edit, &QLineEdit::customContextMenuRequested, this, [this] {
        emit PopupRequest(Index(), m_value, m_setup->HelpKey(), m_setup->HelpQuery(), m_edit->text());
    });
    connect(m_setup, &TextBoxSetup::changed, this, &jqTxt_S::applySetup);
    applySetup();
}

jqTxt_S::~jqTxt_S() = default;

// Made when the box first offers help: most boxes never do, and a window builds many boxes.
QToolButton* jqTxt_S::helpButton()
{
    if (m_button)
        return m_button;
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("helpButton"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setEnabled(!m_locked);
    layout()->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (!m_locked)
            openHelp();
    });
    return m_button;
}

QString jqTxt_S::Text() const
{
    return m_edit->text();
}

void jqTxt_S::setText(const QString& text)
{
    ++m_setCount;
    showWhole(text);
    m_judgedText = text;
    m_typed = false;
    m_invalid = false;
}

void jqTxt_S::showWhole(const QString& text)
{
    // A record shown again (after its save, say) writes most boxes with the text they hold; laying
    // it out again would change nothing on screen.
    if (m_edit->text() != text)
        m_edit->showWhole(text);
}

void jqTxt_S::setColumnLength(int length)
{
    m_columnLength = std::max(length, 0);
    applySetup();
}

int jqTxt_S::typingLimit() const
{
    const int own = m_setup->MaxLength();
    return own > 0 && m_columnLength > 0 ? std::min(own, m_columnLength) : std::max(own, m_columnLength);
}

void jqTxt_S::tellCut(int kept, int room)
{
    const BoxLineEdit::Insertion insertion = m_edit->insertion();
    if (insertion == BoxLineEdit::Insertion::Typed || std::exchange(m_lengthTold, true))
        return;
    const QString what = insertion == BoxLineEdit::Insertion::Pasted    ? QStringLiteral("粘贴的内容")
                         : insertion == BoxLineEdit::Insertion::Dropped ? QStringLiteral("拖入的内容")
                                                                        : QStringLiteral("放入的内容");
    const QString limit = QStringLiteral("%1最多%2个字符，").arg(Name()).arg(typingLimit());
    // What was kept is counted as the clerk sees it; the room left as the column counts it, where
    // even the first character of what came (a letter and its mark, a joined emoji) needed more.
    const QString text = kept > 0   ? limit + QStringLiteral("%1只保留了前%2个字符。").arg(what).arg(kept)
                         : room > 0 ? limit + QStringLiteral("只剩%1个字符的位置，%2没有放入。").arg(room).arg(what)
                                    : limit + QStringLiteral("已经满了，%1没有放入。").arg(what);
    // Told once the edit under way is over: a box now would come in the middle of it.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            m_lengthTold = false;
            DialogService::MsgBox(text, DialogService::OKOnly + DialogService::Exclamation);
            if (isVisible())
                m_edit->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void jqTxt_S::setValue(const QVariant& value)
{
    ++m_setCount;
    m_value = value;
}

QString jqTxt_S::Caption() const
{
    return m_caption->text();
}

QString jqTxt_S::Name() const
{
    // The key that reaches the box ("类别编码(Q)", "名称(&N)") is no part of what the clerk calls it.
    static const QRegularExpression key(QStringLiteral("[(\\x{FF08}]&?[A-Za-z0-9][)\\x{FF09}]$"));
    QString name = Caption().trimmed();
    for (qsizetype before = -1; before != name.size();) {
        before = name.size();
        while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
            name.chop(1);
        name = name.trimmed().remove(key).trimmed();
    }
    return name.simplified().remove(QLatin1Char(' '));
}

void jqTxt_S::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    applySetup();
}

void jqTxt_S::setLocked(bool locked)
{
    // Forms lock their locked boxes again at every change of state: the colours are set only when
    // the lock changes, as setting a palette lays out and shapes the box's text anew.
    const bool changed = locked != m_locked;
    m_locked = locked;
    m_edit->setReadOnly(locked);
    if (m_button)
        m_button->setEnabled(!locked);
    if (changed)
        applyColors();
}

void jqTxt_S::setAlignment(int alignment)
{
    m_alignment = alignment;
    m_edit->setAlignment(alignment == 1   ? Qt::AlignRight | Qt::AlignVCenter
                         : alignment == 2 ? Qt::AlignHCenter | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
}

void jqTxt_S::setForeColor(qint64 color)
{
    m_foreColor = color;
    applyColors();
}

void jqTxt_S::setBackColor(qint64 color)
{
    m_backColor = color;
    applyColors();
}

void jqTxt_S::applyColors()
{
    QPalette palette = this->palette();
    const QColor fore = oleColor(m_foreColor);
    const QColor back = oleColor(m_backColor);
    if (fore.isValid())
        palette.setColor(QPalette::Text, fore);
    // A box that takes no typing looks so, unless its back colour is set: the clerk is not left to
    // type into a box that ignores it.
    if (back.isValid())
        palette.setColor(QPalette::Base, back);
    else if (m_locked)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_edit->setPalette(palette);
}

bool jqTxt_S::IsActive() const
{
    return isEnabled() && !m_locked;
}

bool jqTxt_S::IsValid()
{
    // Text the look-up did not find is looked up again: the list may hold it by now (an entry the
    // administrator imported since), and a box that kept its first answer refused it for good.
    if ((m_typed || m_invalid) && !judgeTyped())
        return false;  // the judgement has shown its message already
    if (!withinDomain()) {
        showError(errorText());
        return false;
    }
    if (m_setup->Required() && m_edit->text().trimmed().isEmpty()) {
        showError(m_setup->ErrorMessage().isEmpty()
                      ? m_caption->text().trimmed() + QStringLiteral("不能为空，请修改后重试！")
                      : m_setup->ErrorMessage());
        return false;
    }
    return true;
}

void jqTxt_S::showWrongInput()
{
    showError(errorText());
}

bool jqTxt_S::withinDomain() const
{
    // A number the form or a copy put into the box was not typed, so not judged when it came: it
    // is held to the box's least and most before the form saves it. Text that is no number is the
    // form's own (an empty box, a caption-like hint).
    return !isNumberType(m_setup->DataType()) || !liesOutside(m_edit->text(), m_setup->Domain());
}

int jqTxt_S::Index() const
{
    return controlIndex(objectName());
}

void jqTxt_S::applySetup()
{
    const TextBoxSetup& s = *m_setup;
    m_edit->setLimit(typingLimit());
    if (s.HelpFlag() || m_button) {
        helpButton()->setVisible(s.HelpFlag());
        m_button->setText(s.HelpType() == TextBoxSetup::DateHelp || s.HelpType() == TextBoxSetup::ListHelp
                              ? QStringLiteral("▼")
                              : QStringLiteral("…"));
    }
    m_caption->setVisible(!m_caption->text().isEmpty() || s.CaptionWidth() > 0);
    if (s.CaptionWidth() > 0) {
        m_caption->setFixedWidth(s.CaptionWidth() / TxtTwipsPerPixel);
    } else {
        m_caption->setMinimumWidth(0);
        m_caption->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

QString jqTxt_S::errorText() const
{
    return m_setup->ErrorMessage().isEmpty() ? m_caption->text().trimmed() + QStringLiteral("输入有误，请重新输入！")
                                             : m_setup->ErrorMessage();
}

QString jqTxt_S::notFoundText() const
{
    return m_notFoundNote.isEmpty() ? errorText() : errorText() + QLatin1Char('\n') + m_notFoundNote;
}

void jqTxt_S::showError(const QString& message)
{
    DialogService::MsgBox(message, DialogService::OKOnly + DialogService::Exclamation);
    if (isVisible()) {
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
    }
}

bool jqTxt_S::refuse(const QString& message)
{
    // A refused text is never kept: the box shows the last accepted text again.
    ++m_setCount;
    showWhole(m_judgedText);
    m_typed = false;
    showError(message);
    return false;
}

bool jqTxt_S::judgeTyped()
{
    if (m_judging)
        return !m_invalid;
    QScopedValueRollback<bool> guard(m_judging, true);
    m_typed = false;

    const QString typed = m_edit->text();
    if (typed == m_judgedText && !m_invalid)
        return true;
    if (typed.trimmed().isEmpty()) {
        // Emptying a box clears what it stood for; there is nothing to look up.
        m_judgedText = typed;
        m_value = QVariant();
        m_invalid = false;
        return true;
    }

    const TextBoxSetup& s = *m_setup;
    QString text = typed;
    QVariant listValue;
    const bool listBox = s.HelpType() == TextBoxSetup::ListHelp;
    if (s.DataType() == TypeDate || s.HelpType() == TextBoxSetup::DateHelp) {
        const QDateTime date = parseDate(typed, s.ShowTime());
        if (!date.isValid())
            return refuse(errorText());
        text = s.Format().isEmpty() ? dateText(date, s.ShowTime()) : formatDate(date, s.Format());
    } else if (isNumberType(s.DataType())) {
        QString plain;
        if (!acceptsNumber(typed, s.DataType(), s.Domain(), &plain))
            return refuse(errorText());
        text = s.Format().isEmpty() ? plain : formatNumber(parseNumber(plain, nullptr), s.Format());
    } else if (listBox) {
        const QString wanted = typed.trimmed();
        const QList<ListItem> items = parseList(s.ListText());
        auto found = std::find_if(items.begin(), items.end(), [&](const ListItem& i) { return i.caption == wanted; });
        if (found == items.end())
            found = std::find_if(items.begin(), items.end(), [&](const ListItem& i) { return i.value == wanted; });
        if (found == items.end())
            return refuse(errorText());
        text = found->caption;
        listValue = found->value;
    }
    if (text != typed)
        showWhole(text);

    QVariant value = listValue;
    QString display = listBox ? text : QString();
    const int setsBefore = m_setCount;
    const quint64 toldBefore = DialogService::messageBoxesShown();
    m_notFoundNote.clear();
    emit ValidateText(Index(), text, s.HelpKey(), s.HelpQuery(), &value, &display);

    if (!display.isEmpty()) {
        setText(display);
        setValue(value);
        return true;
    }
    if (m_setCount != setsBefore) {
        // The handler filled the box itself.
        m_typed = false;
        m_invalid = false;
        m_judgedText = m_edit->text();
        return true;
    }
    m_judgedText = text;
    if (s.JudgeType() == TextBoxSetup::JudgeByEvent && !listBox) {
        m_value = QVariant();
        m_invalid = true;
        // A form that told why nothing was found (the database could not be read) has said it all.
        if (DialogService::messageBoxesShown() == toldBefore)
            showError(notFoundText());
        return false;
    }
    m_value = listBox ? listValue : QVariant(text);
    m_invalid = false;
    return true;
}

void jqTxt_S::openHelp()
{
    switch (m_setup->HelpType()) {
    case TextBoxSetup::DateHelp:
        showCalendar();
        break;
    case TextBoxSetup::ListHelp:
        showList();
        break;
    default:
        raiseHelpRequest();
        break;
    }
}

void jqTxt_S::raiseHelpRequest()
{
    QString text = m_edit->text();
    QVariant value = m_value;
    const QString textBefore = text;
    const QVariant valueBefore = value;
    emit HelpRequest(Index(), m_setup->HelpKey(), m_setup->HelpQuery(), &text, &value);
    if (text != textBefore || value != valueBefore) {
        setText(text);
        setValue(value);
    }
}

void jqTxt_S::showCalendar()
{
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("datePicker"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    const QDateTime current = parseDate(m_edit->text(), m_setup->ShowTime());
    calendar->setSelectedDate(current.isValid() ? current.date() : QDate::currentDate());
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar, current](QDate date) {
        calendar->close();
        const QDateTime chosen(date, current.isValid() ? current.time() : QTime(0, 0));
        const QString format = m_setup->Format();
        takeChoice(format.isEmpty() ? dateText(chosen, m_setup->ShowTime()) : formatDate(chosen, format));
    });
    connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
    calendar->move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    calendar->show();
}

void jqTxt_S::showList()
{
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("listPicker"));
    list->setWindowFlags(Qt::Popup);
    list->setAttribute(Qt::WA_DeleteOnClose);
    for (const ListItem& item : parseList(m_setup->ListText())) {
        list->addItem(item.caption);
        if (item.caption == m_edit->text().trimmed())
            list->setCurrentRow(list->count() - 1);
    }
    connect(list, &QListWidget::itemActivated, this, [this, list](QListWidgetItem* item) {
        const QString caption = item->text();
        list->close();
        takeChoice(caption);
    });
    connect(list, &QListWidget::itemClicked, list, &QListWidget::itemActivated);
    list->setMinimumWidth(m_edit->width());
    list->move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    list->show();
}

void jqTxt_S::takeChoice(const QString& text)
{
    showWhole(text);
    m_typed = true;
    judgeTyped();
}

void jqTxt_S::moveFocusOn()
{
    for (QWidget* w = m_edit->nextInFocusChain(); w && w != m_edit; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool jqTxt_S::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if ((!m_typed && !m_invalid) || judgeTyped())
                moveFocusOn();
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            if (!m_locked && m_setup->HelpMenuFlag())
                openHelp();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Focus taken by the box's own popup or by a message box of its judgement is no leaving.
        if (m_judging || static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return QWidget::eventFilter(watched, event);
        if (m_typed)
            judgeTyped();
        emit LostFocus(Index());
    }
    return QWidget::eventFilter(watched, event);
}

void jqTxt_S::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && m_button)
        m_button->setEnabled(isEnabled() && !m_locked);
    QWidget::changeEvent(event);
}

#include "moc_jqTxt_S.cpp"
