#include "DialogService.h"

#include "DialogScript.h"
#include "HeldLocks.h"
#include "ModalSession.h"
#include "WrappedText.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>

namespace {

QString g_applicationTitle;
quint64 g_messageBoxes = 0;

QMessageBox::StandardButton standardButtonOf(int result)
{
    switch (result) {
    case DialogService::OK: return QMessageBox::Ok;
    case DialogService::Cancel: return QMessageBox::Cancel;
    case DialogService::Abort: return QMessageBox::Abort;
    case DialogService::Retry: return QMessageBox::Retry;
    case DialogService::Ignore: return QMessageBox::Ignore;
    case DialogService::Yes: return QMessageBox::Yes;
    case DialogService::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

int resultOf(QAbstractButton* clicked, QMessageBox& box, int fallback)
{
    const QMessageBox::StandardButton button = box.standardButton(clicked);
    for (int result = DialogService::OK; result <= DialogService::No; ++result) {
        if (standardButtonOf(result) == button)
            return result;
    }
    return fallback;
}

QMessageBox::Icon messageIconOf(int icon)
{
    switch (icon) {
    case DialogService::Critical: return QMessageBox::Critical;
    case DialogService::Question: return QMessageBox::Question;
    case DialogService::Exclamation: return QMessageBox::Warning;
    case DialogService::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The result a box gives when the user closes it without a button: Cancel where the box has it,
// the only button of an OK box; 0 when neither applies.
int escapeResultOf(int buttons)
{
    const QList<int> results = DialogService::resultsOf(buttons);
    if (results.contains(DialogService::Cancel))
        return DialogService::Cancel;
    if (results.size() == 1)
        return results.first();
    return 0;
}

int runMessageBox(const ShownDialog& shown)
{
    QString text = shown.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A message that names a tool's option ("--import-lists") keeps it on one line.
    QMessageBox box(messageIconOf(shown.icon), shown.title, WrappedText::keepWordsWhole(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Messages often carry a database's or another component's error text: shown as it stands,
    // never interpreted as markup.
    box.setTextFormat(Qt::PlainText);
    const QList<int> results = DialogService::resultsOf(shown.buttons);
    for (int result : results)
        box.addButton(standardButtonOf(result));
    const int defaultResult = DialogService::defaultResultOf(shown.buttons | shown.defaultButton);
    box.setDefaultButton(standardButtonOf(defaultResult));
    const int escapeResult = escapeResultOf(shown.buttons);
    if (escapeResult)
        box.setEscapeButton(standardButtonOf(escapeResult));
    box.exec();
    return resultOf(box.clickedButton(), box, escapeResult ? escapeResult : defaultResult);
}

// The title a clerk reads over a box or a window. The program's pieces name themselves in their
// reports (a library, a form's class, "CPMLAdd_S"), which the log keeps; a title of such a name,
// or none, gives way to the program's title.
QString titleOrDefault(const QString& title)
{
    const bool readable = std::any_of(title.cbegin(), title.cend(), [](QChar c) { return c.unicode() > 0x7F; });
    return readable ? title : DialogService::applicationTitle();
}

// A box about to come up while this thread's transaction holds its locks is told of (the tests
// fail on it) and marked; it still comes up, so that nobody misses what it says.
void noteHeldLocks(ShownDialog& shown)
{
    if (!HeldLocks::boxWouldHoldLocks())
        return;
    shown.heldLocks = true;
    HeldLocks::report(shown.kind == ShownDialog::ModalWindow ? shown.windowName : shown.text);
}

} // namespace

int DialogService::MsgBox(const QString& text, int buttonsAndIcon, const QString& title)
{
    ShownDialog shown;
    shown.kind = ShownDialog::MessageBox;
    shown.text = text;
    shown.title = titleOrDefault(title);
    shown.icon = iconOf(buttonsAndIcon);
    shown.buttons = buttonsOf(buttonsAndIcon);
    if (shown.buttons > RetryCancel)
        shown.buttons = OKOnly;
    shown.defaultButton = defaultButtonOf(buttonsAndIcon);
    noteHeldLocks(shown);
    ++g_messageBoxes;

    DialogScript& scripted = script();
    shown.result = scripted.isEnabled() ? scripted.takeMessageAnswer(shown) : runMessageBox(shown);
    scripted.record(shown);
    return shown.result;
}

quint64 DialogService::messageBoxesShown()
{
    return g_messageBoxes;
}

void DialogService::tellAfterTransactions(const QString& text, int icon, const QString& title)
{
    HeldLocks::afterTransactions([text, style = iconOf(icon), title] { MsgBox(text, style, title); });
}

QString DialogService::InputBox(const QString& prompt, const QString& title,
                                const QString& defaultText, bool* ok)
{
    ShownDialog shown;
    shown.kind = ShownDialog::InputBox;
    shown.text = prompt;
    shown.title = titleOrDefault(title);
    shown.buttons = OKCancel;
    noteHeldLocks(shown);

    DialogScript& scripted = script();
    if (scripted.isEnabled()) {
        scripted.up(shown);
        const DialogScript::InputAnswer answer = scripted.takeInputAnswer(defaultText);
        shown.input = answer.text;
        shown.accepted = answer.accepted;
    } else {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(shown.title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        shown.accepted = dialog.exec() == QDialog::Accepted;
        shown.input = shown.accepted ? dialog.textValue() : QString();
    }
    shown.result = shown.accepted ? OK : Cancel;
    scripted.record(shown);
    if (ok)
        *ok = shown.accepted;
    return shown.input;
}

int DialogService::showModal(QWidget* window, QWidget* owner)
{
    if (!window)
        return 0;
    ShownDialog shown;
    shown.kind = ShownDialog::ModalWindow;
    // A window without a title of its own would read the program file's name.
    const QString title = titleOrDefault(window->windowTitle());
    if (window->windowTitle() != title)
        window->setWindowTitle(title);
    shown.title = title;
    shown.windowName = window->objectName().isEmpty()
        ? QString::fromLatin1(window->metaObject()->className())
        : window->objectName();
    noteHeldLocks(shown);

    DialogScript& scripted = script();
    ModalSession session(window, owner);
    if (session.start()) {
        if (scripted.isEnabled()) {
            if (DialogScript::ModalHandler handler = scripted.takeModalHandler())
                handler(window);
            session.closeIfOpen();
        } else {
            session.wait();
        }
    }
    session.finish();
    shown.result = session.result();
    scripted.record(shown);
    return shown.result;
}

void DialogService::setApplicationTitle(const QString& title)
{
    g_applicationTitle = title;
}

QString DialogService::applicationTitle()
{
    // Before the configuration names the program, it goes by its own name.
    return g_applicationTitle.isEmpty() ? QStringLiteral("汽修管理系统") : g_applicationTitle;
}

QList<int> DialogService::resultsOf(int buttons)
{
    switch (buttons) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    }
    return {OK};
}

int DialogService::defaultResultOf(int buttonsAndIcon)
{
    const QList<int> results = resultsOf(buttonsOf(buttonsAndIcon));
    const int index = defaultButtonOf(buttonsAndIcon) >> 8;
    return index < results.size() ? results.at(index) : results.first();
}

DialogScript& DialogService::script()
{
    static DialogScript instance;
    return instance;
}
