/*
 * Forwards logging, action records, plug-in runs and path expansion to functions installed at run
 * time. Each setter replaces what was installed before, and each call looks up the current
 * function, so a change takes effect at the next call.
 */
#include "StartupHooks.h"

namespace {

// The function-local static is constructed on first use, so a handler can be installed even during
// static initialisation.
StartupHooks::LogHandler& logHandler()
{
    static StartupHooks::LogHandler handler;
    return handler;
}

StartupHooks::ActionHandler& actionHandler()
{
    static StartupHooks::ActionHandler handler;
    return handler;
}

StartupHooks::PluginRunner& pluginRunner()
{
    static StartupHooks::PluginRunner runner;
    return runner;
}

StartupHooks::PathExpander& pathExpander()
{
    static StartupHooks::PathExpander expander;
    return expander;
}

} // namespace

// Passing an empty function uninstalls the handler and brings back the fallback behaviour.
void StartupHooks::setLogHandler(LogHandler handler) { logHandler() = std::move(handler); }
void StartupHooks::setActionHandler(ActionHandler handler) { actionHandler() = std::move(handler); }
void StartupHooks::setPluginRunner(PluginRunner runner) { pluginRunner() = std::move(runner); }
void StartupHooks::setPathExpander(PathExpander expander) { pathExpander() = std::move(expander); }

void StartupHooks::Log(const QString& text, int level, const QString& title)
{
    if (logHandler())
        logHandler()(text, level, title);
}

void StartupHooks::LogAction(const QString& message, int progId, const QString& title)
{
    if (actionHandler())
        actionHandler()(message, progId, title);
}

QString StartupHooks::sfDoPlugUI(int runPoint)
{
    return pluginRunner() ? pluginRunner()(runPoint) : QString();
}

QString StartupHooks::ExpandPath(const QString& path, bool keepRelative)
{
    return pathExpander() ? pathExpander()(path, keepRelative) : path;
}
