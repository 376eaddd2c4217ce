/*
 * Turns typing into Search and Reset signals. Each edit restarts a single-shot timer; its timeout,
 * Enter or a pause of 0 leads to raiseSearch, while an empty text stops the timer and raises
 * Reset. Keys of the line edit pass through eventFilter, which asks the form's handlers first,
 * then handleKey, then the edit. Which fields are checked is stored only in the binding's
 * SearchField objects, and the menu, SearchFields, SaveStatus and GetStatus all work on those.
 */
#include "SearchBox.h"

#include "SearchBinding.h"
#include "SearchField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kDefaultPause = 500;
const QLatin1String kFieldsTag("Fields=");

}  // namespace

SearchBox::SearchBox(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_fieldsButton(new QToolButton(this))
    , m_menu(new QMenu(this))
    , m_pause(new QTimer(this))
    , m_binding(new SearchBinding(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_fieldsButton);
    layout->addWidget(m_edit, 1);
    m_fieldsButton->setText(QStringLiteral("▼"));
    // A click on the button leaves the focus in the line edit.
    m_fieldsButton->setFocusPolicy(Qt::NoFocus);
    m_edit->setClearButtonEnabled(true);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);

    m_pause->setSingleShot(true);
    m_pause->setInterval(kDefaultPause);
    connect(m_pause, &QTimer::timeout, this, &SearchBox::raiseSearch);
    // The textChanged signal also fires for setText and clear, not just for typing; setText and
    // Escape rely on this.
    connect(m_edit, &QLineEdit::textChanged, this, &SearchBox::textChanged);
    connect(m_fieldsButton, &QToolButton::clicked, this, &SearchBox::showFieldMenu);
}

QString SearchBox::Text() const
{
    return m_edit->text();
}

void SearchBox::setText(const QString& text)
{
    m_edit->setText(text);
}

QList<SearchField*> SearchBox::SearchFields() const
{
    QList<SearchField*> checked;
    for (SearchField* f : m_binding->Fields()) {
        if (f->Checked())
            checked.append(f);
    }
    return checked;
}

bool SearchBox::setSettings(int index, const QString& value)
{
    if (index != 1)
        return false;
    bool ok = false;
    const int pause = value.trimmed().toInt(&ok);
    // "750" is taken; "-1", "1.5" and an empty text are refused and the old pause stays.
    if (!ok || pause < 0)
        return false;
    m_pause->setInterval(pause);
    return true;
}

QString SearchBox::Settings(int index) const
{
    return index == 1 ? QString::number(m_pause->interval()) : QString();
}

QString SearchBox::SaveStatus() const
{
    QStringList numbers;
    const QList<SearchField*> fields = m_binding->Fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i)->Checked())
            numbers << QString::number(i + 1);
    }
    // Fields 1 and 3 checked give "Fields=1,3". None checked gives just the tag, which GetStatus
    // reads back as unchecking every field.
    return kFieldsTag + numbers.join(QLatin1Char(','));
}

void SearchBox::GetStatus(const QString& status)
{
    const QString text = status.trimmed();
    if (!text.startsWith(kFieldsTag, Qt::CaseInsensitive))
        return;
    // All numbers are parsed before a field is touched, so one bad part, as in "Fields=1,x",
    // leaves the checks as they were.
    QList<int> numbers;
    for (const QString& part : text.mid(kFieldsTag.size()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            return;
        numbers << n;
    }
    const QList<SearchField*> fields = m_binding->Fields();
    // Fields that are not listed are unchecked: with three fields, "Fields=1,9" checks field 1,
    // clears 2 and 3, and the 9 matches nothing.
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setChecked(numbers.contains(i + 1));
}

void SearchBox::showFieldMenu()
{
    m_menu->clear();
    const QList<SearchField*> fields = m_binding->Fields();
    if (fields.isEmpty())
        return;
    for (int i = 0; i < fields.size(); ++i) {
        SearchField* field = fields.at(i);
        const QString caption = field->Caption().isEmpty() ? QString::number(i + 1) : field->Caption();
        QAction* action = m_menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(field->Checked());
        // The actions stay in the menu until it is next built, while a new Bind deletes the
        // fields. The guard turns a late toggle into a no-op.
        QPointer<SearchField> guarded(field);
        connect(action, &QAction::toggled, this, [guarded](bool on) {
            if (guarded)
                guarded->setChecked(on);
        });
    }
    m_menu->popup(m_fieldsButton->mapToGlobal(QPoint(0, m_fieldsButton->height())));
}

void SearchBox::textChanged(const QString& text)
{
    if (text.isEmpty()) {
        m_pause->stop();
        emit Reset();
        return;
    }
    if (m_pause->interval() == 0)
        raiseSearch();
    else
        m_pause->start();
}

void SearchBox::raiseSearch()
{
    // Enter can come while the pause still runs; stopping it prevents a second Search for the same
    // text.
    m_pause->stop();
    const QString text = m_edit->text();
    if (!text.isEmpty())
        emit Search(text, m_filter);
}

bool SearchBox::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_edit->text().isEmpty()) {
            m_pause->stop();
            emit Reset();
        } else {
            raiseSearch();
        }
        return true;
    case Qt::Key_Escape:
        if (m_edit->text().isEmpty())
            return false;  // left to the window (a dialog closes)
        // No Reset is emitted here, because clearing the text raises it through textChanged.
        m_edit->clear();
        return true;
    case Qt::Key_F4:
        showFieldMenu();
        return true;
    case Qt::Key_Down:
        if (modifiers.testFlag(Qt::AltModifier)) {
            showFieldMenu();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool SearchBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Handlers write to this copy. A changed code steers handleKey only; the event that goes
        // on to the edit keeps its own key.
        int code = key->key();
        const int shift = int(key->modifiers());
        // The form may close or rebuild the box in its handler.
        QPointer<SearchBox> self(this);
        if (event->type() == QEvent::KeyPress)
            emit KeyDown(&code, shift);
        else
            emit KeyUp(&code, shift);
        // The box may be gone after the signal, so no member is touched before this check.
        if (!self)
            return true;
        if (code == 0)
            return true;
        if (event->type() == QEvent::KeyPress && handleKey(code, key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_SearchBox.cpp"

#include "moc_SearchField.cpp"
