/*
 * Holds the queued answers, the callback and the record that let dialogs run unattended. Calls
 * such as answer and onModal fill three first-in, first-out queues and return the object for
 * chaining. DialogService takes from the queue that fits the dialog's kind and hands the finished
 * ShownDialog to record.
 */
#include "DialogScript.h"

#include "DialogService.h"

void DialogScript::setEnabled(bool on)
{
    // The script is cleared even when the mode stays the same, so switch first and queue answers
    // afterwards.
    m_enabled = on;
    clear();
}

DialogScript& DialogScript::answer(int result)
{
    m_answers.enqueue(result);
    return *this;
}

DialogScript& DialogScript::answerInput(const QString& text)
{
    m_inputs.enqueue({text, true});
    return *this;
}

DialogScript& DialogScript::cancelInput()
{
    m_inputs.enqueue({QString(), false});
    return *this;
}

DialogScript& DialogScript::onModal(ModalHandler handler)
{
    m_modals.enqueue(std::move(handler));
    return *this;
}

DialogScript& DialogScript::whileShown(WhileShown handler)
{
    m_whileShown = std::move(handler);
    return *this;
}

void DialogScript::up(const ShownDialog& box) const
{
    if (m_whileShown)
        m_whileShown(box);
}

int DialogScript::pendingAnswers() const
{
    return int(m_answers.size() + m_inputs.size() + m_modals.size());
}

void DialogScript::clear()
{
    m_answers.clear();
    m_inputs.clear();
    m_modals.clear();
    m_whileShown = {};
    m_shown.clear();
    m_last = ShownDialog();
    m_problems.clear();
}

int DialogScript::takeMessageAnswer(const ShownDialog& box)
{
    up(box);
    // YesNo with DefaultButton2 is 4 | 256: index 1 of {Yes, No}, so the fallback is No (7).
    const int fallback = DialogService::defaultResultOf(box.buttons | box.defaultButton);
    if (m_answers.isEmpty())
        return fallback;
    const int given = m_answers.dequeue();
    // A misfit has already left the queue, so the next box gets the answer queued after it.
    if (!DialogService::resultsOf(box.buttons).contains(given)) {
        m_problems << QStringLiteral("answer %1 does not fit the buttons (%2) of the message box \"%3\"")
                          .arg(given)
                          .arg(box.buttons)
                          .arg(box.text);
        return fallback;
    }
    return given;
}

DialogScript::InputAnswer DialogScript::takeInputAnswer(const QString& defaultText)
{
    if (m_inputs.isEmpty())
        return {defaultText, true};
    return m_inputs.dequeue();
}

DialogScript::ModalHandler DialogScript::takeModalHandler()
{
    // With an empty handler showModal goes straight to closing the window.
    if (m_modals.isEmpty())
        return {};
    return m_modals.dequeue();
}

void DialogScript::record(const ShownDialog& dialog)
{
    m_last = dialog;
    if (m_enabled)
        m_shown << dialog;
}
