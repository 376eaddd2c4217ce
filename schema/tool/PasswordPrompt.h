#pragma once

#include <QByteArray>
#include <QString>

#include "SecurityObject.h"

// Reads a password without showing it: from the terminal with echo off, or one line of a file
// or of standard input for scripts.
class PasswordPrompt
{
public:
    // The most bytes of a password's line read from the terminal or standard input, and the
    // largest password file: no character takes more than three bytes in UTF-8 for each one the
    // sign-in window's box counts, so a line longer than this is past the box whatever it holds.
    static constexpr qint64 LongestLine = 128 * 1024;
    static_assert(LongestLine > 3 * qint64(SecurityObject::LongestPassword) + 2);

    // Asks for `what` ("用户[boss]的新密码") twice on the terminal; false when there is no terminal,
    // the input ends, a line is past LongestLine or the two entries differ (the reason in *error).
    static bool fromTerminal(const QString& what, QByteArray* password, QString* error);
    // The first line, without its line end. A path that is no plain file (a FIFO, a device, a
    // folder) is refused before it is read.
    static bool fromFile(const QString& path, QByteArray* password, QString* error);
    // The first line, without its line end; false for one past LongestLine.
    static bool fromStdin(const QString& what, QByteArray* password, QString* error);
    // The password from the file `file` names, else from standard input (`stdinLine`), else asked
    // on the terminal as `what` ("用户[boss]的新密码"); false with the reason in *error, also for
    // one the sign-in window could never take: empty, not UTF-8, longer than its box, with a
    // control character (a tab, a carriage return, a NUL) or another no keyboard types (a zero-width
    // space, a direction mark, U+2028, a private-use character, U+FFFF, U+FFFD), or with a space at
    // either end, which the window drops from what is typed.
    static bool read(const QString& file, bool stdinLine, const QString& what, QString* password, QString* error);
};
