#pragma once

#include "DialogScript.h"
#include "ShownDialog.h"

#include <QList>
#include <QStringList>

// Puts the dialog service into scripted mode for the life of the object: queue the answers, run
// the code under test, then read back what was shown. When it goes, the test fails for answers
// that did not fit their message box and for answers that were never asked for.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // DialogService::Result of the next message box.
    ScriptedDialogs& answer(int result);
    ScriptedDialogs& answerInput(const QString& text);
    ScriptedDialogs& cancelInput();
    ScriptedDialogs& onModal(DialogScript::ModalHandler handler);
    ScriptedDialogs& whileShown(DialogScript::WhileShown handler);

    const QList<ShownDialog>& shown() const;
    // The last dialog shown; a default ShownDialog when there was none.
    const ShownDialog& last() const;
    // The texts of everything shown, oldest first.
    QStringList texts() const;
    // The texts of the message boxes alone, oldest first.
    QStringList messageTexts() const;
};
