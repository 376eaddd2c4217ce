#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>

class DialogScript;
class QWidget;

// Every message box, input box and modal window of the program goes through here, so that tests
// can answer them (see DialogScript) and nothing else in the code base ever runs a dialog's
// event loop of its own.
class DialogService
{
public:
    // Style flags of a message box, added together: buttons + icon + default button. One enum, so
    // that callers can add them up as they always have.
    enum Style {
        OKOnly = 0,
        OKCancel = 1,
        AbortRetryIgnore = 2,
        YesNoCancel = 3,
        YesNo = 4,
        RetryCancel = 5,

        NoIcon = 0,
        Critical = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64,

        DefaultButton1 = 0,
        DefaultButton2 = 256,
        DefaultButton3 = 512,
    };
    enum Result {
        OK = 1,
        Cancel = 2,
        Abort = 3,
        Retry = 4,
        Ignore = 5,
        Yes = 6,
        No = 7,
    };

    // Shows a message box and returns the Result of the button pressed. An empty title, or one of
    // letters, digits and signs alone (a code name such as "Qx_Add"), shows the application title.
    static int MsgBox(const QString& text, int buttonsAndIcon = 0, const QString& title = {});
    // How many message boxes came up so far: a control that let its form judge what was typed
    // adds no box of its own when the form has told the clerk something meanwhile.
    static quint64 messageBoxesShown();

    // An OK-only message about the work of a transaction: shown at once when this thread holds no
    // write transaction, or else as soon as the last one has ended, so that nobody reading it keeps
    // the rows locked (see HeldLocks). The buttons of the style are left out.
    static void tellAfterTransactions(const QString& text, int icon = 0, const QString& title = {});

    // Asks for one line of text. Cancelling gives empty text and *ok false.
    static QString InputBox(const QString& prompt, const QString& title = {},
                            const QString& defaultText = {}, bool* ok = nullptr);

    // Shows a window modally and returns when it has been hidden or destroyed; a window without a
    // title, or with a code name for one, takes the application title. With an owner,
    // only the owner is blocked (and disabled) while the window is up; every other window of the
    // program keeps working. Without an owner the whole application is blocked. The result is
    // the window's QDialog result, or 0 for a window that is no QDialog.
    static int showModal(QWidget* window, QWidget* owner = nullptr);

    // The title used where a caller gives none, or a code name. Until it is set, the program's own
    // Chinese name.
    static void setApplicationTitle(const QString& title);
    static QString applicationTitle();

    // Splits the style flags of MsgBox.
    static int buttonsOf(int buttonsAndIcon) { return buttonsAndIcon & 0x7; }
    static int iconOf(int buttonsAndIcon) { return buttonsAndIcon & 0x70; }
    static int defaultButtonOf(int buttonsAndIcon) { return buttonsAndIcon & 0x300; }

    // The buttons a message box of that style shows, as Results, in their order on the box.
    static QList<int> resultsOf(int buttons);
    // The Result of the default button of that style; the first button when the style names a
    // default button that the box does not have.
    static int defaultResultOf(int buttonsAndIcon);

    // Test answers and the record of what was shown.
    static DialogScript& script();
};
