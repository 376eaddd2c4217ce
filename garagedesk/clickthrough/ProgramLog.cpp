/*
 * Connects the program's log sources to one log writer and reads that writer's file back in
 * portions. A successful install hooks everything up and the destructor takes it down again. In
 * between, newWarnings continues from m_offset, and its "level:text" records are what shownIn
 * splits and matches against box texts.
 */
#include "ProgramLog.h"

#include "LogBoxes.h"
#include "Logging.h"
#include "StartupHooks.h"

#include <QFile>

namespace {

// The log writer keeps a record on one line; a box text is compared in the same form.
QString flat(QString text)
{
    // The pair goes first: after the single replacements, "a\r\nb" would hold two "\\n" marks
    // instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text.trimmed();
}

int levelOf(const QString& name)
{
    if (name == QLatin1String("WARNING"))
        return LogLevelWarning;
    if (name == QLatin1String("ERROR"))
        return LogLevelError;
    // A numeric name such as "8" becomes its own level; another word, "NOTICE" for instance, gives
    // 0 and so counts as neither warning nor error.
    return name.toInt();
}

} // namespace

ProgramLog::~ProgramLog()
{
    if (!m_installed)
        return;
    // Both handlers call into Logging, so they are cleared before Logging is uninstalled; m_writer
    // is destroyed only after this body ends.
    StartupHooks::setLogHandler({});
    StartupHooks::setActionHandler({});
    LogBoxes::uninstall();
    Logging::uninstall();
}

bool ProgramLog::install(const QString& programFolder, SecurityObject* security)
{
    if (!m_writer.Init(programFolder, m_settings))
        return false;
    m_settings.setFileBaseName(QStringLiteral("garagedesk"));
    Logging::install(&m_writer, security);
    LogBoxes::install();
    StartupHooks::setLogHandler(
        [](const QString& text, int level, const QString& title) { Logging::Log(text, level, title); });
    StartupHooks::setActionHandler(
        [](const QString& message, int progId, const QString& title) { Logging::LogAction(message, progId, title); });
    m_installed = true;
    return true;
}

QStringList ProgramLog::newWarnings(QStringList* notices)
{
    QStringList records;
    QFile file(m_writer.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return records;
    if (file.size() < m_offset)
        m_offset = 0;  // rotated
    file.seek(m_offset);
    const QByteArray bytes = file.readAll();
    m_offset += bytes.size();
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 5)
            continue;
        const int level = levelOf(fields[1]);
        if (level == LogLevelWarning || level == LogLevelError)
            records << QStringLiteral("%1:%2").arg(level).arg(fields[4]);
        else if (notices && fields[1] == QLatin1String("NOTICE"))
            *notices << fields[4];
    }
    return records;
}

bool ProgramLog::shownIn(const QString& record, const QStringList& boxes)
{
    // Only the first colon separates the level, so "8:Disk: full" yields "Disk: full".
    const QString message = flat(record.section(QLatin1Char(':'), 1));
    for (const QString& box : boxes) {
        const QString text = flat(box);
        // An empty box text is skipped because every message contains the empty string.
        if (!text.isEmpty() && (text.contains(message) || message.contains(text)))
            return true;
    }
    return false;
}
