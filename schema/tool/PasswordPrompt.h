#pragma once

#include <QString>

// Reads a password without showing it: from the terminal with echo off, or one line of a file
// or of standard input for scripts.
class PasswordPrompt
{
public:
    // Asks twice on the terminal; false when there is no terminal, the input ends or the two
    // entries differ (the reason in *error).
    static bool fromTerminal(const QString& prompt, QString* password, QString* error);
    // The first line, without its line end.
    static bool fromFile(const QString& path, QString* password, QString* error);
    static bool fromStdin(QString* password, QString* error);
    // The password from the file `file` names, else from standard input (`stdinLine`), else asked
    // on the terminal as `what` ("用户[boss]的新密码"); false with the reason in *error, also for
    // one the sign-in window could never take: empty, or with a space at either end, which the
    // window drops from what is typed.
    static bool read(const QString& file, bool stdinLine, const QString& what, QString* password, QString* error);
};
