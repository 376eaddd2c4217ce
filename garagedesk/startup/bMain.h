#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;
class LogSettings;
class LogWriter;
class QWidget;
class SecurityObject;
class SystemObject;
class clsConfig;

// The process-wide objects of a run, created by Main and released by ShutDown. Every window of
// the program reaches the signed-in run through them.
extern QString gConfigFile;
extern clsConfig* gConfig;
extern LogSettings* gLogSettings;
extern LogWriter* gLogWriter;
extern Database* gDatabase;
extern SecurityObject* gSecurity;
extern SystemObject* gSystem;
// The help file of the configuration ("help", path macros expanded), for the help commands.
extern QString gHelpFile;

// The windows that the start-up opens but that live in other parts of the program. Each has a
// default; tests and the parts that provide a window replace them.
struct StartupWindows
{
    // Shows the sign-in window modally; the outcome is read from gSecurity afterwards.
    std::function<void()> signIn;
    // Shows the splash window without blocking; closeSplash(delay) closes it after the
    // configured delay in milliseconds (at once below 1); closeSplash(-1) drops it at once
    // whatever happened.
    std::function<void()> showSplash;
    std::function<void(int delay)> closeSplash;
    // Loads and shows the main window; nullptr when there is none. The window then owns the
    // rest of the run and calls ShutDown when it unloads.
    std::function<QWidget*()> openMainWindow;
    // Opens the alert window over the main window when the user's setting asks for it.
    std::function<void(QWidget* mainWindow)> openAlertWindow;
};
StartupWindows& startupWindows();

// Takes the process from its command line (arguments[0] is the program file) to a signed-in
// user in front of the main window. True when the run goes on in the windows it loaded; false
// when it has ended (everything released) and the process should exit.
bool Main(const QStringList& arguments);
// Releases the objects of the run; safe in any state and more than once.
void ShutDown();
// Shows a text in the main window's status prompt, framed by the application caption. Only
// mode 0 shows anything.
void SetStatusPrompt(const QString& Text, int Mode = 0);
// The lock file that keeps a second instance of the same program out when the configuration
// asks for a single instance.
QString InstanceLockPath(const QString& programFolder, const QString& programName);
