/*
 * Expands file patterns into source paths and member names and writes them into a zip through
 * libzip, or deletes the members that match. Zip() and Delete() both run build(), which checks the
 * input, then opens the archive and queues changes in it. libzip writes the file in zip_close, so
 * leaving through zip_discard keeps the archive on disk as it was. Questions to the user are
 * signals answered through pointers, so a receiver must have answered by the time emit returns.
 */
#include "clsZip.h"

#include "AttachmentFiles.h"
#include "ColumnText.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <list>

namespace {

// The result codes of the old archiver, which the callers and the log know.
enum ZipResult {
    ZipOk = 0,
    ZipAborted = 9,
    ZipNothingToDo = 12,
    ZipCannotWrite = 15,
    ZipBadParameters = 16,
    ZipCannotRead = 18,
};

// The old archiver's table held 1,024 names, two of them taken by its terminators.
constexpr int MaxSpecs = 1022;

// Brackets do not count, so a file named "a[1].txt" is taken as a plain name.
bool isPattern(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

QString separatorsToSlash(QString path)
{
    return path.replace(u'\\', u'/');
}

QByteArray converted(QByteArray bytes, bool crlfToLf, bool lfToCrlf)
{
    // Existing CR LF pairs are reduced first, or the second step would turn them into CR CR LF:
    // "a\r\nb\n" becomes "a\nb\n", then "a\r\nb\r\n". With both switches on, the result has CR LF.
    if (crlfToLf || lfToCrlf)
        bytes.replace("\r\n", "\n");
    if (lfToCrlf)
        bytes.replace("\n", "\r\n");
    return bytes;
}

} // namespace

clsZip::clsZip(QObject* parent) : QObject(parent) {}

int clsZip::MessageLevel() const
{
    return m_verbose ? ezpAllMessages : m_quiet ? ezpPartialMessages : ezpNoMessages;
}

void clsZip::setMessageLevel(int level)
{
    switch (level) {
    case ezpAllMessages:
        m_verbose = true;
        m_quiet = false;
        break;
    case ezpPartialMessages:
        m_verbose = false;
        m_quiet = true;
        break;
    case ezpNoMessages:
        m_verbose = false;
        m_quiet = false;
        break;
    default:
        break;
    }
}

int clsZip::AddFileSpec(const QString& sSpec)
{
    m_specs << sSpec;
    // The new count is also the number under which FileSpec() finds this entry, since that counts
    // from 1.
    return int(m_specs.size());
}

QVariant clsZip::FileSpec(int nIndex) const
{
    return nIndex >= 1 && nIndex <= m_specs.size() ? QVariant(m_specs.at(nIndex - 1)) : QVariant();
}

void clsZip::Zip()
{
    m_result = build(false);
}

void clsZip::Delete()
{
    // The code is dropped, so a failed delete shows only in LastError().
    build(true);
}

// A member name made only of plain folder and file names.
QString clsZip::memberName(const QString& absolutePath, const QString& root) const
{
    if (!m_folderNames)
        return QFileInfo(absolutePath).fileName();
    // An absolute pattern comes with an empty root, so its members keep the whole path less the
    // drive: "C:/data/a.txt" is stored as "data/a.txt". A file above the root, "../x/a.txt",
    // becomes "x/a.txt".
    QString name = root.isEmpty() ? absolutePath : QDir(root).relativeFilePath(absolutePath);
    QStringList parts;
    for (const QString& part : separatorsToSlash(name).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String("..") || (part.size() == 2 && part.at(1) == u':'))
            continue;
        parts << part;
    }
    return parts.join(u'/');
}

QList<clsZip::Source> clsZip::expand(QString* error) const
{
    const QString base = m_basePath.trimmed();
    QDir::Filters filters = QDir::Files;
    if (m_hidden)
        filters |= QDir::Hidden | QDir::System;
    QList<Source> sources;
    for (const QString& spec : m_specs) {
        const QString path = separatorsToSlash(spec.trimmed());
        if (path.isEmpty())
            continue;
        const bool relative = QDir::isRelativePath(path);
        const QString absolute = relative && !base.isEmpty() ? QDir(separatorsToSlash(base)).filePath(path) : path;
        // Names inside the archive are counted from the base, or from the pattern's own folder.
        const QString root = relative ? (base.isEmpty() ? QDir::currentPath() : separatorsToSlash(base)) : QString();
        const QFileInfo info(absolute);
        // A file named outright is taken even when hidden; the filters apply only to folder scans.
        if (!isPattern(info.fileName()) && info.isFile()) {
            sources.append({info.absoluteFilePath(), memberName(info.absoluteFilePath(), root)});
            continue;
        }
        const bool pattern = isPattern(info.fileName());
        // A folder without RecurseSubDirs, or a name that does not exist, is passed over silently;
        // an error arises only when no pattern yields a file.
        if (!pattern && !(info.isDir() && m_recurse))
            continue;
        const QString folder = pattern ? info.path() : info.absoluteFilePath();
        const QStringList names = pattern ? QStringList{info.fileName()} : QStringList{QStringLiteral("*")};
        // When recursing, the name filter is applied in every sub-folder, so "*.txt" also finds
        // the text files further down.
        QDirIterator it(folder, names, filters,
                        m_recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            const QString file = QFileInfo(it.next()).absoluteFilePath();
            sources.append({file, memberName(file, root)});
        }
    }
    if (sources.isEmpty() && error)
        *error = QStringLiteral("没有找到要压缩的文件");
    return sources;
}

bool clsZip::askPassword(QString* password)
{
    // In the second round *password still holds the first answer to compare with. Both are
    // trimmed, so blanks around a password never become part of it, and an empty answer counts as
    // a cancel.
    for (bool confirm : {false, true}) {
        QString answer;
        bool cancel = false;
        emit PasswordRequest(&answer, 255, confirm, &cancel);
        answer = answer.trimmed();
        if (cancel || answer.isEmpty() || (confirm && answer != *password))
            return false;
        *password = answer;
    }
    return true;
}

bool clsZip::askComment(QString* comment)
{
    bool cancel = false;
    emit CommentRequest(comment, &cancel);
    // The archive keeps whole characters of it: a cut between the halves of one would write bytes
    // that are no text.
    *comment = ColumnText::fitted(comment->trimmed(), 255);
    return !cancel && !comment->isEmpty();
}

int clsZip::build(bool deleting)
{
    m_error.clear();
    if (m_specs.size() > MaxSpecs) {
        m_error = QStringLiteral("压缩文件列表超过 %1 项").arg(MaxSpecs);
        return ZipBadParameters;
    }
    if (m_zipFile.trimmed().isEmpty()) {
        m_error = QStringLiteral("没有指定压缩文件");
        return ZipBadParameters;
    }
    // When nothing is found, expand() has already put the reason into m_error.
    const QList<Source> sources = deleting ? QList<Source>() : expand(&m_error);
    if (!deleting && sources.isEmpty())
        return ZipNothingToDo;
    QString password;
    // Asked before the archive is opened, so a cancel here has nothing to discard.
    if (!deleting && m_encrypt && !askPassword(&password)) {
        m_error = QStringLiteral("没有给出密码，压缩已取消");
        return ZipAborted;
    }

    int error = 0;
    // Deleting needs an existing archive. Zipping creates a missing one or opens the one there,
    // whose other members stay.
    zip_t* archive = zip_open(QFile::encodeName(m_zipFile).constData(), deleting ? 0 : ZIP_CREATE, &error);
    if (!archive) {
        m_error = QStringLiteral("无法打开压缩文件 %1").arg(m_zipFile);
        return deleting ? ZipCannotRead : ZipCannotWrite;
    }

    int result = ZipOk;
    if (deleting) {
        // zip_delete only marks a member, so the indexes and this count hold through all patterns.
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (const QString& spec : std::as_const(m_specs)) {
            // The expression must match the whole member name, and "*" does not cross a slash:
            // "*.txt" matches "a.txt" but not "sub/a.txt".
            const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
                separatorsToSlash(spec.trimmed())));
            for (zip_int64_t i = 0; i < count; ++i) {
                // The name is null for a member an earlier pattern has already marked as deleted.
                const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
                if (name && match.match(QString::fromUtf8(name)).hasMatch())
                    zip_delete(archive, zip_uint64_t(i));
            }
        }
    } else {
        std::list<QByteArray> buffers;  // converted contents, alive until the archive is written
        QStringList folders;
        for (const Source& source : sources) {
            bool cancel = false;
            emit Cancel(source.member, &cancel);
            if (cancel) {
                result = ZipAborted;
                break;
            }
            const QFileInfo info(source.path);
            const QByteArray member = source.member.toUtf8();
            const zip_int64_t existing = zip_name_locate(archive, member.constData(), 0);
            // Freshening only replaces members the archive already has; it never adds new ones.
            if ((m_freshen && existing < 0))
                continue;
            // Equal times count as up to date and skip the file. A member whose time cannot be
            // read is replaced.
            if ((m_update || m_freshen) && existing >= 0) {
                zip_stat_t stat;
                if (zip_stat_index(archive, zip_uint64_t(existing), 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME)
                    && stat.mtime >= info.lastModified().toSecsSinceEpoch())
                    continue;
            }
            zip_source_t* data = nullptr;
            if (m_crlfToLf || m_lfToCrlf) {
                QFile file(source.path);
                // Conversion needs the whole file in memory, so one above the ceiling ends the run
                // as unreadable. The branch without conversion has no such limit.
                if (file.size() > AttachmentCeilingKB * 1024 || !file.open(QIODevice::ReadOnly)) {
                    result = ZipCannotRead;
                    m_error = QStringLiteral("无法读取文件 %1").arg(source.path);
                    break;
                }
                buffers.push_back(converted(file.readAll(), m_crlfToLf, m_lfToCrlf));
                data = zip_source_buffer(archive, buffers.back().constData(), zip_uint64_t(buffers.back().size()), 0);
            } else {
                // libzip reads the contents only in zip_close, so the file must stay in place
                // until then, and a read error there is reported as ZipCannotWrite.
                data = zip_source_file(archive, QFile::encodeName(source.path).constData(), 0, -1);
            }
            // A member of the same name is replaced, so with bare names the later of two equally
            // named files wins.
            const zip_int64_t index =
                data ? zip_file_add(archive, member.constData(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
            // libzip owns the source only once the add has succeeded; after a failure it is still
            // ours to free.
            if (index < 0) {
                if (data)
                    zip_source_free(data);
                result = ZipCannotRead;
                m_error = QStringLiteral("无法读取文件 %1").arg(source.path);
                break;
            }
            // Stores the file's own time, which the update and freshen test of a later run
            // compares with.
            zip_file_set_mtime(archive, zip_uint64_t(index), time_t(info.lastModified().toSecsSinceEpoch()), 0);
            if (m_encrypt)
                zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, password.toUtf8().constData());
            // Only the direct folder is noted: "a/b/c.txt" gives "a/b", not "a". Bare names have
            // no slash and give none.
            const qsizetype slash = source.member.lastIndexOf(u'/');
            if (m_directories && slash > 0 && !folders.contains(source.member.left(slash)))
                folders << source.member.left(slash);
            if (MessageLevel() != ezpNoMessages)
                emit Progress(1, QStringLiteral("  adding: ") + source.member);
        }
        // Folder entries are stored with a final slash, which zip_dir_add appends itself; the
        // look-up has to include it.
        for (const QString& folder : std::as_const(folders)) {
            const QByteArray name = (folder + u'/').toUtf8();
            if (zip_name_locate(archive, name.constData(), 0) < 0)
                zip_dir_add(archive, folder.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        }
        QString comment;
        if (result == ZipOk && m_comment) {
            // A cancelled or empty comment gives up the whole archive, although all files are
            // queued by now.
            if (!askComment(&comment)) {
                result = ZipAborted;
            } else {
                const QByteArray text = comment.toUtf8();
                zip_set_archive_comment(archive, text.constData(), zip_uint16_t(text.size()));
            }
        }
    }

    // An error text still empty here means a cancel, since the read failures have set theirs.
    if (result != ZipOk) {
        zip_discard(archive);
        if (m_error.isEmpty())
            m_error = QStringLiteral("压缩已取消");
        return result;
    }
    // A failed close leaves the archive open, so its error text is read before zip_discard frees
    // it. When no member is left, libzip removes the file.
    if (zip_close(archive) != 0) {
        m_error = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return ZipCannotWrite;
    }
    return ZipOk;
}

#include "moc_clsZip.cpp"
