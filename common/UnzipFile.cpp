#include "UnzipFile.h"

#include "AtomicFile.h"
#include "DialogService.h"
#include "LegacyText.h"
#include "Logging.h"
#include "TempFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>

namespace {

enum UnzipResult {
    UnzipOk = 0,
    UnzipWarning = 1,
    UnzipBadArchive = 3,
    UnzipNoArchive = 9,
    UnzipNotFound = 11,
    UnzipTooLarge = 12,
    UnzipDiskFull = 50,
    UnzipUnsupported = 81,
    UnzipBadPassword = 82,
};

const QString logTitle = QStringLiteral("解压文件");

QString sizeText(qint64 bytes)
{
    if (bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    return QStringLiteral("%1 B").arg(bytes);
}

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

// A link is stored as its target's text; written out it would be a file that is no link, and a
// later member under its name would fail, so links are refused.
bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys != ZIP_OPSYS_UNIX && opsys != ZIP_OPSYS_OS_X)
        return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

QString leavesFolderText(const QString& name)
{
    return QStringLiteral("压缩文件成员 %1 的名称会写到目标文件夹之外，没有解压").arg(name);
}

QString linkText(const QString& name)
{
    return QStringLiteral("压缩文件成员 %1 是符号链接，没有解压").arg(name);
}

// Archives made on the older installations name their members in the Chinese code page without
// saying so; the guess of the zip library would read them as DOS text.
QString memberName(zip_t* archive, zip_uint64_t index)
{
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    return raw ? LegacyText::decode(QByteArray(raw)) : QString();
}

// Counted before anything is unpacked: every member would become a file.
bool tooManyMembers(zip_t* archive, const UnzipLimits& limits, QString* text)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count <= limits.members)
        return false;
    *text = QStringLiteral("压缩文件有 %1 个成员，超过 %2 个的上限，没有解压").arg(count).arg(limits.members);
    return true;
}

// Why a member could not be unpacked, for a result other than done.
QString memberProblem(int code, const QString& name, const QString& target, const UnzipLimits& limits, bool memberCaps)
{
    switch (code) {
    case UnzipTooLarge:
        return memberCaps ? QStringLiteral("压缩文件成员 %1 解压后超过 %2 的上限，解压已停止").arg(name, sizeText(limits.memberBytes))
                          : QStringLiteral("压缩文件解压后超过 %1 的总量上限，解压已停止").arg(sizeText(limits.archiveBytes));
    case UnzipDiskFull:
        return QStringLiteral("无法写入文件 %1").arg(target);
    case UnzipUnsupported:
        return QStringLiteral("压缩文件成员 %1 的压缩方式无法读取").arg(name);
    case UnzipBadPassword:
        return QStringLiteral("压缩文件成员 %1 没有密码或者密码不对").arg(name);
    default:
        return QStringLiteral("压缩文件成员 %1 已损坏").arg(name);
    }
}

// Unpacks one member into `out`, no more than `cap` bytes of it, whatever size it declares (a
// declared size past the cap is refused before anything is read; a size that lies is caught
// while the member is read). *size receives what was written.
int readMember(zip_t* archive, zip_uint64_t index, QIODevice& out, qint64 cap, qint64* size)
{
    *size = 0;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > zip_uint64_t(std::max<qint64>(cap, 0)))
        return UnzipTooLarge;
    zip_file_t* member = zip_fopen_index(archive, index, 0);
    if (!member) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            return UnzipBadPassword;
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP)
            return UnzipUnsupported;
        return UnzipBadArchive;
    }
    int result = UnzipOk;
    char buffer[65536];
    zip_int64_t n = 0;
    while (result == UnzipOk && (n = zip_fread(member, buffer, sizeof buffer)) > 0) {
        *size += n;
        if (*size > cap)
            result = UnzipTooLarge;
        else if (out.write(buffer, n) != n)
            result = UnzipDiskFull;
    }
    if (result == UnzipOk && n < 0)
        result = zip_error_code_zip(zip_file_get_error(member)) == ZIP_ER_WRONGPASSWD ? UnzipBadPassword : UnzipBadArchive;
    zip_fclose(member);
    return result;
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

// One call's extraction: its result so far and the failure behind it.
class Extraction
{
public:
    Extraction(zip_t* archive, const QString& zipFile, const UnzipLimits& limits)
        : m_archive(archive), m_zipFile(zipFile), m_limits(limits)
    {
    }

    void run(const QString& extractDir, bool overwrite, bool useFolderNames);
    int result() const { return m_result; }
    QString problem() const { return m_problem; }

private:
    // Keeps the gravest result, and the first text given for it.
    void note(int code, const QString& text)
    {
        if (code > m_result || (code == m_result && m_problem.isEmpty())) {
            m_result = code;
            m_problem = text;
        }
    }
    void refuse(const QString& text)
    {
        Logging::Log(text + QStringLiteral(" (") + m_zipFile + u')', LogLevelWarning, logTitle);
        note(UnzipWarning, text);
    }
    // False when extraction has to stop.
    bool extract(zip_uint64_t index, const QString& name, const QString& target);
    int writeMember(zip_uint64_t index, const QString& target, qint64 cap);

    zip_t* m_archive;
    QString m_zipFile;
    UnzipLimits m_limits;
    qint64 m_written = 0;
    int m_result = UnzipOk;
    QString m_problem;
};

void Extraction::run(const QString& extractDir, bool overwrite, bool useFolderNames)
{
    const QDir root(extractDir);
    bool skipAll = false;
    QString tooMany;
    if (tooManyMembers(m_archive, m_limits, &tooMany)) {
        note(UnzipTooLarge, tooMany);
        return;
    }
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const QString name = memberName(m_archive, index);
        const QStringList parts = safeParts(name);
        if (parts.isEmpty()) {
            refuse(leavesFolderText(name));
            continue;
        }
        if (isSymbolicLink(m_archive, index)) {
            refuse(linkText(name));
            continue;
        }
        const bool isFolder = name.endsWith(u'/');
        if (!useFolderNames && isFolder)
            continue;
        const QString relative = useFolderNames ? parts.join(u'/') : parts.constLast();
        const QString target = root.filePath(relative);
        if (isFolder) {
            if (!QDir().mkpath(target))
                note(UnzipDiskFull, QStringLiteral("无法建立文件夹 %1").arg(target));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            note(UnzipDiskFull, QStringLiteral("无法建立文件夹 %1").arg(QFileInfo(target).absolutePath()));
            continue;
        }
        if (QFileInfo::exists(target) && !overwrite && !askReplace(relative, skipAll)) {
            note(UnzipWarning, QStringLiteral("已有的文件 %1 没有被替换").arg(relative));
            continue;
        }
        if (!extract(index, name, target))
            break;
    }
}

bool Extraction::extract(zip_uint64_t index, const QString& name, const QString& target)
{
    const qint64 left = m_limits.archiveBytes - m_written;
    const bool memberCaps = m_limits.memberBytes <= left;
    const int code = writeMember(index, target, memberCaps ? m_limits.memberBytes : left);
    if (code == UnzipOk)
        return true;
    note(code, memberProblem(code, name, target, m_limits, memberCaps));
    return code != UnzipTooLarge;
}

int Extraction::writeMember(zip_uint64_t index, const QString& target, qint64 cap)
{
    // Written beside the target and renamed over it, so a broken or capped member leaves no half
    // file.
    int result = UnzipOk;
    qint64 size = 0;
    const bool written = AtomicFile::write(target, [&](QIODevice& out) {
        result = readMember(m_archive, index, out, cap, &size);
        return result == UnzipOk;
    });
    if (!written && result == UnzipOk)
        result = UnzipDiskFull;
    if (result == UnzipOk)
        m_written += size;
    return result;
}

// An archive read from memory, which must outlive it; nullptr when it cannot be read.
zip_t* openInMemory(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    // The archive owns its source once it is open.
    if (!archive && source)
        zip_source_free(source);
    return archive;
}

// The member a stored file is: the one under its plain name, or else the only one; -1 when neither.
zip_int64_t storedMember(zip_t* archive, const QString& storedName)
{
    const QString wanted = TempFiles::PlainFileName(storedName);
    zip_int64_t only = -1;
    int files = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = memberName(archive, zip_uint64_t(i));
        if (name.endsWith(u'/'))
            continue;
        if (!wanted.isEmpty() && TempFiles::PlainFileName(name) == wanted)
            return i;
        only = i;
        ++files;
    }
    return files == 1 ? only : -1;
}

}  // namespace

int UnzipFile(const QString& zipFile, const QString& extractDir, const QString& password, bool overwrite,
              bool useFolderNames, QString* problem, const UnzipLimits& limits)
{
    auto finish = [problem](int result, const QString& text) {
        if (problem)
            *problem = text;
        return result;
    };
    if (!QFileInfo(zipFile).isFile())
        return finish(UnzipNoArchive, QStringLiteral("找不到压缩文件 %1").arg(zipFile));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return finish(UnzipBadArchive, QStringLiteral("%1 不是可以读取的压缩文件").arg(zipFile));
    if (!password.isEmpty())
        zip_set_default_password(archive, password.toUtf8().constData());

    Extraction extraction(archive, zipFile, limits);
    if (!extractDir.isEmpty())
        extraction.run(extractDir, overwrite, useFolderNames);
    zip_discard(archive);
    return finish(extraction.result(), extraction.problem());
}

int UnzipFile(const QString& zipFile, const QString& extractDir, const QString& password, bool overwrite,
              bool useFolderNames)
{
    QString problem;
    const int result = UnzipFile(zipFile, extractDir, password, overwrite, useFolderNames, &problem);
    // A ceiling is no fault of the old library, whose number would tell the user nothing.
    if (result == UnzipTooLarge)
        DialogService::MsgBox(problem, DialogService::OKOnly | DialogService::Exclamation);
    else if (result > 9)
        DialogService::MsgBox(QStringLiteral("UnZip DLL call returned error code #%1").arg(result),
                              DialogService::OKOnly | DialogService::Exclamation);
    return result;
}

int UnzipStoredFile(const QByteArray& bytes, const QString& storedName, QByteArray* contents, QString* problem,
                    const UnzipLimits& limits)
{
    contents->clear();
    auto finish = [problem](int result, const QString& text) {
        if (problem)
            *problem = text;
        return result;
    };
    zip_t* archive = openInMemory(bytes);
    if (!archive)
        return finish(UnzipBadArchive, QStringLiteral("保存的文件不是可以读取的压缩文件"));
    auto done = [&](int result, const QString& text) {
        zip_discard(archive);
        if (result != UnzipOk)
            contents->clear();
        return finish(result, text);
    };
    QString tooMany;
    if (tooManyMembers(archive, limits, &tooMany))
        return done(UnzipTooLarge, tooMany);
    const zip_int64_t found = storedMember(archive, storedName);
    if (found < 0)
        return done(UnzipNotFound, QStringLiteral("压缩文件中没有找到文件") + storedName);
    const auto index = zip_uint64_t(found);
    const QString name = memberName(archive, index);
    if (safeParts(name).isEmpty())
        return done(UnzipWarning, leavesFolderText(name));
    if (isSymbolicLink(archive, index))
        return done(UnzipWarning, linkText(name));
    const bool memberCaps = limits.memberBytes <= limits.archiveBytes;
    QBuffer out(contents);
    out.open(QIODevice::WriteOnly);
    qint64 size = 0;
    const int code = readMember(archive, index, out, memberCaps ? limits.memberBytes : limits.archiveBytes, &size);
    return done(code, code == UnzipOk ? QString() : memberProblem(code, name, QString(), limits, memberCaps));
}

QStringList RefusedMembers(const QByteArray& bytes, const UnzipLimits& limits)
{
    zip_t* archive = openInMemory(bytes);
    if (!archive)
        return {};
    QStringList refused;
    QString tooMany;
    if (!tooManyMembers(archive, limits, &tooMany)) {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const QString name = memberName(archive, zip_uint64_t(i));
            if (safeParts(name).isEmpty())
                refused << leavesFolderText(name);
            else if (isSymbolicLink(archive, zip_uint64_t(i)))
                refused << linkText(name);
        }
    }
    zip_discard(archive);
    return refused;
}
