#pragma once

#include "ShownDialog.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

class QWidget;

// Scripted mode of the dialog service: while it is on, no dialog is really shown. Message boxes
// and input boxes take the next queued answer, modal windows the next queued handler, and every
// one of them is recorded. With nothing queued a box takes its default button (an input box its
// default text) and a modal window is closed again at once, so that a test never blocks.
class DialogScript
{
public:
    // Receives the window while it is up (its owner blocked); may fill it in, accept or reject
    // it. A window still open when the handler returns is closed as if cancelled.
    using ModalHandler = std::function<void(QWidget* window)>;
    // Sees each message box and input box while it is up, before it takes its answer: what another
    // workstation can do meanwhile is what a clerk's reading time allows it.
    using WhileShown = std::function<void(const ShownDialog& box)>;

    // Switching clears the queues, the record and the problems.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    DialogScript& answer(int result);
    DialogScript& answerInput(const QString& text);
    DialogScript& cancelInput();
    DialogScript& onModal(ModalHandler handler);
    // Kept until the script is switched or cleared; empty: none.
    DialogScript& whileShown(WhileShown handler);

    // Everything shown while scripted mode was on, oldest first.
    const QList<ShownDialog>& shown() const { return m_shown; }
    // The last dialog shown in either mode; a default ShownDialog when there was none.
    const ShownDialog& lastShown() const { return m_last; }

    // Answers still queued: a test that queued them expected dialogs that never came.
    int pendingAnswers() const;
    // Answers that did not fit the message box they were given to (a Yes for an OK-only box);
    // such a box took its default button instead.
    const QStringList& problems() const { return m_problems; }

    void clear();

private:
    friend class DialogService;

    struct InputAnswer {
        QString text;
        bool accepted = true;
    };

    int takeMessageAnswer(const ShownDialog& box);
    InputAnswer takeInputAnswer(const QString& defaultText);
    ModalHandler takeModalHandler();
    void up(const ShownDialog& box) const;
    void record(const ShownDialog& dialog);

    bool m_enabled = false;
    QQueue<int> m_answers;
    QQueue<InputAnswer> m_inputs;
    QQueue<ModalHandler> m_modals;
    WhileShown m_whileShown;
    QList<ShownDialog> m_shown;
    ShownDialog m_last;
    QStringList m_problems;
};
