/*
 * Turns log records into tab-separated lines of a file that is rotated by size, and passes
 * warnings and errors on to a user notice. Open() reads the limits from the configuration, Init()
 * copies them into the settings object, and each Write() reads them from there, so Open() has to
 * come before Init() to have an effect. Without settings, nothing is written or shown. The file
 * lock and the notice are shared by all writers of the process.
 */
#include "LogWriter.h"

#include "ValueConverter.h"
#include "XmlHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& fileMutex()
{
    static QMutex mutex;
    return mutex;
}

QMutex& noticeMutex()
{
    static QMutex mutex;
    return mutex;
}

LogWriter::UserNotice& userNotice()
{
    static LogWriter::UserNotice notice;
    return notice;
}

QString levelName(int level)
{
    switch (level) {
    case LogLevelInformation: return QStringLiteral("INFO");
    case LogLevelNotice: return QStringLiteral("NOTICE");
    case LogLevelWarning: return QStringLiteral("WARNING");
    case LogLevelError: return QStringLiteral("ERROR");
    case LogLevelAction: return QStringLiteral("ACTION");
    default: return QString::number(level);
    }
}

// One record stays one line whatever its texts hold.
QString flat(QString text)
{
    // CRLF goes first, so that it leaves one mark, not two. Tabs become blanks because a tab parts
    // the columns.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QString numbered(const QString& folder, const QString& base, int n)
{
    return n == 0 ? QStringLiteral("%1/%2.log").arg(folder, base) : QStringLiteral("%1/%2.%3.log").arg(folder, base).arg(n);
}

}  // namespace

void LogWriter::setUserNotice(UserNotice notice)
{
    QMutexLocker lock(&noticeMutex());
    userNotice() = std::move(notice);
}

bool LogWriter::Open(const QString& configFile)
{
    XmlHelper xml;
    if (!xml.OpenFromFile(configFile))
        return false;
    const QString path = QStringLiteral("/configuration/system/log");
    const QVariant levels = xml.ReadAttribute(path, QStringLiteral("levels"));
    const QVariant maxSize = xml.ReadAttribute(path, QStringLiteral("maxsize"));
    const QVariant files = xml.ReadAttribute(path, QStringLiteral("files"));
    const QVariant show = xml.ReadAttribute(path, QStringLiteral("show"));
    // An absent attribute keeps the value already held. The mask may be 0, which lets no record
    // through, while size and count must be positive.
    if (!levels.isNull())
        m_levels = ValueConverter::ToLong(levels);
    if (!maxSize.isNull() && ValueConverter::ToDouble(maxSize) > 0)
        m_maxFileSize = qint64(ValueConverter::ToDouble(maxSize));
    if (!files.isNull() && ValueConverter::ToLong(files) > 0)
        m_maxFiles = ValueConverter::ToLong(files);
    if (!show.isNull() && !show.toString().trimmed().isEmpty())
        m_show = ValueConverter::ToBoolean(show);
    return true;
}

bool LogWriter::Init(const QString& programFolder, LogSettings& settings)
{
    settings.setLevels(m_levels);
    settings.setMaxFileSize(m_maxFileSize);
    settings.setMaxFiles(m_maxFiles);
    settings.setShowToUser(m_show);
    settings.setFolder(QDir(programFolder).filePath(QStringLiteral("log")));
    // Pointed to, not copied: the object must live as long as records are written.
    m_settings = &settings;
    return QDir().mkpath(settings.folder());
}

QString LogWriter::fileName() const
{
    if (!m_settings)
        return QString();
    return numbered(m_settings->folder(), m_settings->fileBaseName(), 0);
}

void LogWriter::rotate(const LogSettings& s) const
{
    const int keep = qMax(1, s.maxFiles());
    // Oldest first, so that no rename meets an existing file. With 5 kept, .4 is removed, .3
    // becomes .4 and so on until the current file becomes .1; with 1 kept, the current file is
    // simply removed.
    QFile::remove(numbered(s.folder(), s.fileBaseName(), keep - 1));
    for (int n = keep - 2; n >= 0; --n)
        QFile::rename(numbered(s.folder(), s.fileBaseName(), n), numbered(s.folder(), s.fileBaseName(), n + 1));
}

bool LogWriter::Write(const LogRecord& record)
{
    const bool written = writeLine(record);
    // Shown even when the mask or a file error kept the record out of the log, and only after
    // writeLine() has released the file lock.
    show(record);
    return written;
}

void LogWriter::show(const LogRecord& record) const
{
    if (!m_settings || !m_settings->showToUser())
        return;
    if (record.Level != LogLevelWarning && record.Level != LogLevelError)
        return;
    UserNotice notice;
    {
        QMutexLocker lock(&noticeMutex());
        notice = userNotice();
    }
    // Called outside the lock: a box runs an event loop, in which another record may be written.
    if (notice)
        notice(record);
}

bool LogWriter::writeLine(const LogRecord& record)
{
    if (!m_settings || (record.Level & m_settings->levels()) == 0)
        return false;
    const LogSettings& s = *m_settings;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    line += QLatin1Char('\t') + levelName(record.Level) + QLatin1Char('\t') + flat(s.Application())
            + QLatin1Char('\t') + flat(record.Source) + QLatin1Char('\t') + flat(record.Message);
    if (!record.ErrorSource.isEmpty())
        line += QLatin1Char('\t') + flat(record.ErrorSource);
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();

    // Size check, rotation and append form one step; otherwise two threads could both rotate.
    QMutexLocker lock(&fileMutex());
    const QString path = fileName();
    const qint64 size = QFileInfo(path).size();
    // A record larger than the limit still goes into an empty file. With a limit of 1000, a file
    // of 950 bytes is rotated before a record of 60 is written.
    if (size > 0 && size + bytes.size() > s.maxFileSize())
        rotate(s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return f.write(bytes) == bytes.size();
}
