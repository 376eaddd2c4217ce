/*
 * Opens the help file, and opens files, addresses or programs for callers that expect numeric
 * shell codes. ShellOpen picks one of two routes, each of which answers with a code; above 32
 * means success, and anything else is translated into a message and an error number. These are
 * kept in one shared record that LastShellOpenError exposes.
 */
#include "HelpShell.h"

#include "DialogService.h"
#include "Shell.h"
#include "bMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

// One record serves the whole program. A successful ShellOpen leaves it untouched, so it describes
// the last call only if that call returned a message.
ShellOpenError& lastError()
{
    static ShellOpenError error;
    return error;
}

// The shell's answers that callers have always told apart.
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;
// Has to stay above 32, the limit ShellOpen tests against.
constexpr int kSuccess = 42;

// An empty address means the shell cannot open the text, and the file's existence then decides
// between the two failure codes.
int openWithDesktop(const QString& file)
{
    if (Shell::urlFor(file).isEmpty())
        return QFileInfo::exists(file) ? kNoAssociation : kFileNotFound;
    return Shell::open(file) ? kSuccess : kNoAssociation;
}

int startProgram(const QString& file, const QString& parameters, const QString& folder)
{
    const QFileInfo info(file);
    if (!info.exists())
        return kFileNotFound;
    // A document or folder cannot be run, so it goes to the desktop, and the parameters and folder
    // are dropped.
    if (!info.isExecutable() || info.isDir())
        return openWithDesktop(file);
    return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters), folder) ? kSuccess
                                                                                                        : kAccessDenied;
}

} // namespace

void ShowHelp()
{
    const QString path = gHelpFile;
    const QString title = QStringLiteral("提示:");
    // Tested before the file check, which an empty path would fail too, giving the wrong message.
    if (path.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("无法显示帮助目录，该工程没有相关联的帮助。"), DialogService::Information, title);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        DialogService::MsgBox(QStringLiteral("无法显示帮助目录，没有找到该工程相关联的帮助文件。"), DialogService::Information,
                              title);
        return;
    }
    Shell::open(path);
}

const ShellOpenError& LastShellOpenError() { return lastError(); }

QString ShellOpenMessage(int code)
{
    switch (code) {
    case 0:
    case 8:
        return QStringLiteral("Out of memory");
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Path not found");
    case 5:
        return QStringLiteral("Path/file access error");
    case 11:
        return QStringLiteral("The executable file is invalid or corrupt");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("This file type does not have a valid file association.");
    case 28:
        return QStringLiteral("The file could not be opened due to time out.  Please try again in a moment.");
    case 29:
        return QStringLiteral("The file could not be opened because the DDE transaction failed.  Please try again in a moment.");
    case 30:
        return QStringLiteral("The file could not be opened because the target application is busy.  Please try again in a moment.");
    case 31:
        return QStringLiteral("No application is associated with this file type.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("An error occurred occurred whilst trying to open or print the selected file.");
    }
}

int ShellOpenErrorNumber(int code)
{
    switch (code) {
    case 0:
    case 8:
        return 7;
    case 2:
        return 53;
    case 3:
        return 76;
    case 5:
    case 26:
        return 75;
    case 28:
        return 286;
    case 29:
    case 30:
        return 285;
    case 32:
        return 48;
    default:
        // Codes without a number of their own keep their distinction through an offset: 31 becomes
        // -2147220425.
        return code - 2147220456;
    }
}

// A parameter or a folder selects the program route; with neither, even a program file goes to the
// desktop. A missing file without them yields code 2, then number 53 and "File not found".
QString ShellOpen(const QString& file, int, const QString& parameters, const QString& folder, QString&, qintptr&)
{
    const int code = !parameters.isEmpty() || !folder.isEmpty() ? startProgram(file, parameters, folder)
                                                                 : openWithDesktop(file);
    if (code > 32)
        return QString();
    ShellOpenError& error = lastError();
    error.number = ShellOpenErrorNumber(code);
    error.source = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".GShell");
    error.description = ShellOpenMessage(code);
    return error.description;
}
