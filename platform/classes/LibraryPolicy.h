#pragma once

#include <QString>
#include <QStringList>

// Decides which library files may be loaded: files directly in the program folder (the component
// libraries), files directly in its plugin folder, and single files that the configuration names.
// Paths are judged after symbolic links and ".." have been resolved, so a link in the plugin folder
// that points elsewhere is judged by where it points.
class LibraryPolicy
{
public:
    static QString pluginFolderName() { return QStringLiteral("plugin"); }

    // Empty means the folder of the running program.
    void setProgramFolder(const QString& path);
    QString programFolder() const;
    QString pluginFolder() const;
    QStringList allowedFolders() const;

    void allowFile(const QString& path);

    // A relative path is taken relative to the program folder.
    QString absolutePath(const QString& path) const;

    // The canonical path of an existing, allowed file; empty with the reason in *error otherwise.
    QString resolve(const QString& path, QString* error = nullptr) const;

    // The canonical path when the file exists, else the cleaned absolute path; for comparing paths.
    QString identity(const QString& path) const;

    // How the registration store names a library: relative to the program folder when inside it.
    QString storedForm(const QString& canonicalPath) const;

private:
    QString m_programFolder;
    QStringList m_allowedFiles;
};
