#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One class of the plug-in folder that offers one of the interfaces a scan looks for. A class
// offering two of them is met twice, once for each.
struct PluginMatch
{
    QString filePath;       // the library's full path
    QString relativePath;   // the library's path relative to the program folder ("plugin/<file>")
    QString classId;        // "<library>.<class>", as the library registers it
    QString className;      // the class's bare name
    QString interfaceName;  // the name the scan asked for ("_IPlugUI", "_ISmsUI" …)
};

// The class scan that the plug-in manager, the channel manager and the add-on runner share: every
// shared library of the program's plugin folder, in name order, is asked for its classes, and each
// class for the interfaces sought by their names (InterfaceIds.h).
//
// A scan is all or nothing from the point where it stops: a file that cannot be read as a
// component library, or a step that fails, ends it there, and the files after it are never
// looked at. The outcome says where, so that a caller never mistakes a partial list for the
// folder's contents.
class PluginScan
{
public:
    // Handles one match; a failure is thrown (std::exception) and ends the scan.
    using Step = std::function<void(const PluginMatch& match)>;

    struct Outcome
    {
        bool complete = true;
        QString file;   // the name of the file being scanned when it stopped
        QString error;  // why it stopped
    };

    static Outcome run(const QStringList& interfaceNames, const Step& step);

    // The interface id of a name of InterfaceIds.h; empty for an unknown name.
    static QString iidOf(const QString& interfaceName);
};
