/*
 * Moves attachments between database fields and disk, and opens files for the user. Loading checks
 * a byte limit before and after the read; writing goes through AtomicFile, after an in-memory
 * unzip when the contents are compressed. Paths for private copies come from one temporary folder
 * shared by the whole process. Opening tries the built-in picture viewer first and hands only
 * listed extensions to the desktop; its outcome stays in a shared error record, while loading and
 * writing report through their error argument.
 */
#include "AttachmentFiles.h"

#include "AtomicFile.h"
#include "PathParts.h"
#include "Shell.h"
#include "TempFiles.h"
#include "UnzipFile.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

ShellOpenError g_lastOpenError;

void setOpenError(int number, const QString& text)
{
    g_lastOpenError = {number, text, QStringLiteral("masterforms.GShell")};
}

// The function-local static puts off creating the folder until the first call, and its destructor
// removes it at exit. Files meant to outlast the program must not be put here.
QTemporaryDir& privateFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/garagedesk-XXXXXX"));
    return folder;
}

// Pictures stay inside the program: a viewer of its own shows them.
void showPicture(const QString& file, QWidget* owner)
{
    // Heap-allocated because show() returns at once and the window outlives this call. With a null
    // owner, WA_DeleteOnClose is what frees it.
    auto* viewer = new QDialog(owner);
    viewer->setObjectName(QStringLiteral("frmPictureViewer"));
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(QFileInfo(file).fileName());
    auto* layout = new QVBoxLayout(viewer);
    auto* area = new QScrollArea(viewer);
    auto* picture = new QLabel(area);
    picture->setObjectName(QStringLiteral("imgView"));
    picture->setPixmap(QPixmap::fromImage(QImageReader(file).read()));
    // The pixmap has to be set before this: the scroll area sizes the label from its size hint as
    // it takes it over.
    area->setWidget(picture);
    layout->addWidget(area);
    viewer->resize(800, 600);
    viewer->show();
}

} // namespace

qint64 AttachmentLimitKB(double settingKB)
{
    // Compared as doubles before the cast, since converting a huge double to qint64 is undefined.
    // With a ceiling of 65536, 1500.7 gives 1500 and 70000 gives 65536.
    return settingKB > 0 && settingKB < double(AttachmentCeilingKB) ? qint64(settingKB) : AttachmentCeilingKB;
}

QString PrivateTempFolder()
{
    QTemporaryDir& folder = privateFolder();
    return folder.isValid() ? folder.path() : QString();
}

QString PrivateCopyPath(const QString& storedName)
{
    const QString plain = TempFiles::PlainFileName(storedName);
    const QString folder = PrivateTempFolder();
    // An empty folder must not reach the concatenation, or the path would point at the root
    // directory. Stored names that reduce to the same plain name share one path.
    return plain.isEmpty() || folder.isEmpty() ? QString() : folder + u'/' + plain;
}

bool LoadFileToField(const QString& path, QVariant* field, qint64 maxBytes, QString* error)
{
    if (!PathExists(path, 0)) {
        *error = QStringLiteral("文件不存在!");
        return false;
    }
    auto tooLong = [&] {
        *error = QStringLiteral("文件%1的长度超过了允许的上限(%2K)").arg(FileNameFromPath(path)).arg(maxBytes / 1024);
        return false;
    };
    QFile file(path);
    if (file.size() > maxBytes)
        return tooLong();
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Read no further than the limit, should the file have grown since its size was asked.
    const QByteArray bytes = file.read(maxBytes + 1);
    // A file of exactly maxBytes passes; the one extra byte requested above is what reveals a
    // longer one. The field is assigned only after this check, so a failure leaves its old value.
    if (bytes.size() > maxBytes)
        return tooLong();
    *field = bytes;
    return true;
}

bool WriteAttachment(const QByteArray& contents, bool compressed, const QString& storedName, const QString& target,
                     QString* error)
{
    if (!compressed)
        return AtomicFile::write(target, contents, error);
    // Only the stored file's own member is unpacked, in memory (bounded by the unzip limits); the
    // file in place gives way only once the whole new one is written.
    QByteArray file;
    QString problem;
    if (UnzipStoredFile(contents, storedName, &file, &problem) != 0) {
        *error = problem;
        return false;
    }
    return AtomicFile::write(target, file, error);
}

bool IsAllowedDocumentType(const QString& extension)
{
    static const QSet<QString> allowed{
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("bmp"),
        QStringLiteral("png"),  QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("wmf"),
        QStringLiteral("emf"),  QStringLiteral("pdf"),  QStringLiteral("txt"),  QStringLiteral("doc"),
        QStringLiteral("docx"), QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),
        QStringLiteral("pptx"), QStringLiteral("odt"),  QStringLiteral("ods"),  QStringLiteral("rtf"),
        QStringLiteral("csv"),  QStringLiteral("dwg"),  QStringLiteral("dxf"),
    };
    // Expects the extension without its dot, as QFileInfo::suffix gives it: "PDF" passes, while
    // ".pdf" and an empty extension do not.
    return allowed.contains(extension.toLower());
}

bool ShellOpenFile(const QString& file, int, const QString&, const QString&, const QString&, QWidget* owner)
{
    // Cleared first, so that after a successful call the last error reads number 0 rather than an
    // earlier failure.
    g_lastOpenError = {};
    if (!QFileInfo(file).isFile()) {
        setOpenError(53, QStringLiteral("File not found"));
        return false;
    }
    // Tested before the extension, so a readable picture is shown even when its suffix is not on
    // the list. A listed picture type that Qt cannot read goes on to the desktop.
    if (QImageReader(file).canRead()) {
        showPicture(file, owner);
        return true;
    }
    const QString extension = QFileInfo(file).suffix();
    // The order matters: the short circuit keeps Shell::open from being reached for an extension
    // that is not listed.
    if (!IsAllowedDocumentType(extension) || !Shell::open(file)) {
        setOpenError(-2147220456 + 31, QStringLiteral("No application is associated with this file type."));
        return false;
    }
    return true;
}

ShellOpenError ShellOpenLastError()
{
    return g_lastOpenError;
}
