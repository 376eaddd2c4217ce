#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class QWidget;

// Files kept in database rows (pictures and drawings of products) on their way to and from the disk.

// No file is read into memory past this many KB, whatever a size setting allows (0 or less in a
// setting means "no limit of its own").
constexpr qint64 AttachmentCeilingKB = 64 * 1024;

// The limit in KB that applies under a size setting: the setting when it is above 0 and below the
// ceiling, otherwise the ceiling.
qint64 AttachmentLimitKB(double settingKB);

// A folder of this process only (readable by its user alone), made on first use and removed when
// the program ends; stored files are written out here, never beside the user's own files.
QString PrivateTempFolder();

// Reads the whole file into *field as binary data. False with the reason when the file does not
// exist ("文件不存在!", before the field is touched), is larger than maxBytes, or cannot be read.
bool LoadFileToField(const QString& path, QVariant* field, qint64 maxBytes, QString* error);

// Writes stored contents to the target file: the bytes themselves, or, when compressed, the file
// that the zip archive in them holds under storedName (its only file when the name is not found).
// Nothing else of the archive is unpacked, and no member name chooses a path. False with the
// reason (a refused member, a ceiling of the unzip limits, a file that could not be written).
bool WriteAttachment(const QByteArray& contents, bool compressed, const QString& storedName, const QString& target,
                     QString* error);

// A name from a row or an archive as a plain file name in the private folder; empty when the name
// leaves nothing usable.
QString PrivateCopyPath(const QString& storedName);

// The last failure of ShellOpenFile: its number, text and source.
struct ShellOpenError
{
    int number = 0;
    QString text;
    QString source;
};

// Opens a file for the user: pictures in the program's own viewer, documents and drawings of the
// allowed types through the desktop. Nothing is ever run: a program, a script or any other type is
// refused (false, with the last error set), whatever the verb, parameters and folder say.
bool ShellOpenFile(const QString& file, int showCommand = 1, const QString& parameters = QString(),
                   const QString& folder = QString(), const QString& verb = QStringLiteral("open"),
                   QWidget* owner = nullptr);
ShellOpenError ShellOpenLastError();
// Whether ShellOpenFile hands a file of this extension to the desktop.
bool IsAllowedDocumentType(const QString& extension);
