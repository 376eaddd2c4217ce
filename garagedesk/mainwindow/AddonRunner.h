#pragma once

#include "SecurityObject.h"
#include "SystemObject.h"

#include <QPointer>
#include <QString>

#include <functional>

class IExtPluginUI;

// Runs the add-ons behind menu items: the class named in the program's record, created by its
// class identifier and used through IExtPluginUI. Type 230 items give the add-on four parameters
// first; type 210 items give none. Progress shows in the status prompt and goes to the log; no
// message box is shown.
class AddonRunner
{
public:
    using Prompt = std::function<void(const QString& text, int mode)>;

    AddonRunner(SystemObject* system, SecurityObject* security);

    // The status prompt of the main window by default; tests record it instead.
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }

    void RunPluginMenu(int ProgID, const QString& ModeCode, const QString& Caption);
    void RunPluginMenuEx(const QString& ProgID);

private:
    // Both: the user's right and a valid sign-in are tested before the add-on is created. A
    // refused right is logged and ends with the default prompt; an invalid sign-in is logged and
    // ends at once.
    bool hasRight(int progId);
    bool loginValid();
    bool mayRun(int progId, bool* endQuietly);
    void prompt(const QString& text);
    void run(IExtPluginUI* addon, const QString& startPrompt);

    QPointer<SystemObject> m_system;
    QPointer<SecurityObject> m_security;
    Prompt m_prompt;
};
