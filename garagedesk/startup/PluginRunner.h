#pragma once

#include <QString>
#include <QStringList>

class _IPlugUI;
class QObject;

// Run-point plug-ins. 100 (before the database) and 101 (before the main window) run the active
// entries of the configuration file's plug-in list; 301 (the sign-in window opens) and 302 (the
// password was accepted) run every _IPlugUI class found in the program's plugin folder.

// The plug-in files of the program's plugin folder in name order: every shared library there.
// The sign-in run points and the plug-in, channel and add-on lists all scan these.
QStringList PluginFiles();
// Runs the configured plug-ins of run point 100 or 101. Failures only reach the log.
void RunPlugins(int Style);
// Runs the plug-in folder's classes of run point 301 or 302 and gives the failure texts, each
// followed by CR LF; empty when all succeeded. At 302 a non-empty text is a veto: a plug-in that
// faults (cannot be created, throws) vetoes with its fault's text; a file that cannot be loaded as a
// library is logged and skipped.
QString sfDoPlugUI(int Style);
// The plug-in object by class identifier when it is registered, else from the file; nullptr
// when neither gives one. The caller owns `*owner` (the object to delete) when it is set.
_IPlugUI* CreatePluginObject(const QString& DllPath, const QString& ProgID, const QString& ClassName,
                             QObject** owner, QString* error = nullptr);
