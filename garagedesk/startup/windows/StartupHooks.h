#pragma once

#include <QString>

#include "LogLevel.h"

#include <functional>

// The start-up's services that its windows call: the log, the action record, the run-point
// plug-ins and the path macros. The start-up installs them once; until then a log line or an
// action record goes nowhere, no plug-in runs and a path stays as written.
class StartupHooks
{
public:
    using LogHandler = std::function<void(const QString& text, int level, const QString& title)>;
    using ActionHandler = std::function<void(const QString& message, int progId, const QString& title)>;
    // Runs the plug-ins of a run point and returns their failures, one a line; empty when none.
    using PluginRunner = std::function<QString(int runPoint)>;
    using PathExpander = std::function<QString(const QString& path, bool keepRelative)>;

    static void setLogHandler(LogHandler handler);
    static void setActionHandler(ActionHandler handler);
    static void setPluginRunner(PluginRunner runner);
    static void setPathExpander(PathExpander expander);

    static void Log(const QString& text, int level, const QString& title = QString());
    static void LogAction(const QString& message, int progId, const QString& title = QString());
    static QString sfDoPlugUI(int runPoint);
    static QString ExpandPath(const QString& path, bool keepRelative);
};
