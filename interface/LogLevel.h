#pragma once

// Levels of ErrMessage events and of log records. Action (48) marks the action log of the
// program (sign-in, menu commands, plug-in runs) rather than a fault.
enum LogLevel : int {
    LogLevelInformation = 1,
    LogLevelNotice = 2,
    LogLevelWarning = 4,
    LogLevelError = 8,
    LogLevelAction = 48,
};
