#pragma once

#include <QString>

// Opens the program's help file (gHelpFile, from the configuration) with the desktop's viewer,
// or says why it cannot.
void ShowHelp();

// The error ShellOpen recorded last: its number, source and message; number 0 when none.
struct ShellOpenError
{
    int number = 0;
    QString source;
    QString description;
};
const ShellOpenError& LastShellOpenError();

// Hands a file or an address to the desktop; a program file with parameters is started with them
// in the given folder. The failure message, or empty text on success. The show command and the
// owner are kept for the callers' sake; the desktop decides how the window appears.
QString ShellOpen(const QString& file, int show, const QString& parameters, const QString& folder,
                  QString& operation, qintptr& owner);

// The message and error number of a shell failure code (0 to 32).
QString ShellOpenMessage(int code);
int ShellOpenErrorNumber(int code);
