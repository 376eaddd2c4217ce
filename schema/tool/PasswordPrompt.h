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
};
