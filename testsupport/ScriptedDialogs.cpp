/*
 * Each call here goes to the one script that the dialog service hands out, so this class keeps no
 * state of its own. The constructor switches that script on, the queueing methods return the
 * object itself so that calls can be chained, and the destructor turns what is left over into test
 * failures and switches it off again. Two objects alive at once would share one queue, and the
 * first to go would end scripted mode for both.
 */
#include "ScriptedDialogs.h"

#include "DialogService.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs()
{
    DialogService::script().setEnabled(true);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // ADD_FAILURE records a failure without throwing or returning, so the script is switched off
    // below even after problems were reported.
    DialogScript& script = DialogService::script();
    for (const QString& problem : script.problems())
        ADD_FAILURE() << "scripted dialogs: " << problem.toStdString();
    if (script.pendingAnswers() > 0)
        ADD_FAILURE() << "scripted dialogs: " << script.pendingAnswers()
                      << " queued answer(s) were never asked for";
    script.setEnabled(false);
}

ScriptedDialogs& ScriptedDialogs::answer(int result)
{
    DialogService::script().answer(result);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerInput(const QString& text)
{
    DialogService::script().answerInput(text);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelInput()
{
    DialogService::script().cancelInput();
    return *this;
}

ScriptedDialogs& ScriptedDialogs::onModal(DialogScript::ModalHandler handler)
{
    DialogService::script().onModal(std::move(handler));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::whileShown(DialogScript::WhileShown handler)
{
    DialogService::script().whileShown(std::move(handler));
    return *this;
}

const QList<ShownDialog>& ScriptedDialogs::shown() const
{
    return DialogService::script().shown();
}

const ShownDialog& ScriptedDialogs::last() const
{
    return DialogService::script().lastShown();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList texts;
    for (const ShownDialog& dialog : shown())
        texts << dialog.text;
    return texts;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const ShownDialog& dialog : shown()) {
        if (dialog.kind == ShownDialog::MessageBox)
            texts << dialog.text;
    }
    return texts;
}
