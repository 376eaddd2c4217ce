#include "UnzipFile.h"

#include "DialogService.h"
#include "LegacyText.h"
#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

namespace {

enum UnzipResult {
    UnzipOk = 0,
    UnzipWarning = 1,
    UnzipBadArchive = 3,
    UnzipNoArchive = 9,
    UnzipDiskFull = 50,
    UnzipUnsupported = 81,
    UnzipBadPassword = 82,
};

const QString logTitle = QStringLiteral("UnzipFile");

// Splits a member name into plain folder and file names; empty when the name could leave the
// target folder or means nothing on this file system.
QStringList safeParts(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    if (name.size() >= 2 && name.at(1) == u':')
        return {};
    QStringList parts = name.split(u'/');
    if (parts.constLast().isEmpty())
        parts.removeLast();  // a folder member
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    }
    return parts;
}

bool askReplace(const QString& name, bool& skipAll)
{
    if (skipAll)
        return false;
    const int answer = DialogService::MsgBox(QStringLiteral("Overwrite \"%1\" ?").arg(name),
                                             DialogService::YesNoCancel | DialogService::Exclamation,
                                             QStringLiteral("File already exists"));
    if (answer == DialogService::Cancel)
        skipAll = true;
    return answer == DialogService::Yes;
}

int writeMember(zip_t* archive, zip_uint64_t index, const QString& target)
{
    zip_file_t* member = zip_fopen_index(archive, index, 0);
    if (!member) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            return UnzipBadPassword;
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP)
            return UnzipUnsupported;
        return UnzipBadArchive;
    }
    // Written beside the target and renamed over it, so a broken member leaves no half file.
    QSaveFile out(target);
    int result = UnzipOk;
    if (!out.open(QIODevice::WriteOnly)) {
        result = UnzipDiskFull;
    } else {
        char buffer[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(member, buffer, sizeof buffer)) > 0) {
            if (out.write(buffer, n) != n) {
                result = UnzipDiskFull;
                break;
            }
        }
        if (result == UnzipOk && n < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(member));
            result = code == ZIP_ER_WRONGPASSWD ? UnzipBadPassword : UnzipBadArchive;
        }
        if (result == UnzipOk && !out.commit())
            result = UnzipDiskFull;
        if (result != UnzipOk)
            out.cancelWriting();
    }
    zip_fclose(member);
    return result;
}

}  // namespace

int UnzipFile(const QString& zipFile, const QString& extractDir, const QString& password, bool overwrite,
              bool useFolderNames)
{
    if (!QFileInfo(zipFile).isFile())
        return UnzipNoArchive;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return UnzipBadArchive;
    if (!password.isEmpty())
        zip_set_default_password(archive, password.toUtf8().constData());

    int result = UnzipOk;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (!extractDir.isEmpty()) {
        const QDir root(extractDir);
        bool skipAll = false;
        for (zip_int64_t i = 0; i < count; ++i) {
            // Archives made on the older installations name their members in the Chinese code
            // page without saying so; the guess of the zip library would read them as DOS text.
            const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
            const QString name = raw ? LegacyText::decode(QByteArray(raw)) : QString();
            const QStringList parts = safeParts(name);
            if (parts.isEmpty()) {
                Logging::Log(QStringLiteral("Refused archive member \"%1\" of %2").arg(name, zipFile), 4, logTitle);
                result = std::max<int>(result, UnzipWarning);
                continue;
            }
            const bool isFolder = name.endsWith(u'/');
            if (!useFolderNames && isFolder)
                continue;
            const QString relative = useFolderNames ? parts.join(u'/') : parts.constLast();
            const QString target = root.filePath(relative);
            if (isFolder) {
                if (!QDir().mkpath(target))
                    result = std::max<int>(result, UnzipDiskFull);
                continue;
            }
            if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
                result = std::max<int>(result, UnzipDiskFull);
                continue;
            }
            if (QFileInfo::exists(target) && !overwrite && !askReplace(relative, skipAll)) {
                result = std::max<int>(result, UnzipWarning);
                continue;
            }
            result = std::max(result, writeMember(archive, zip_uint64_t(i), target));
        }
    }
    zip_discard(archive);

    if (result > 9)
        DialogService::MsgBox(QStringLiteral("UnZip DLL call returned error code #%1").arg(result),
                              DialogService::OKOnly | DialogService::Exclamation);
    return result;
}
