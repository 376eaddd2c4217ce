#pragma once

#include "LogSettings.h"
#include "LogWriter.h"

#include <QStringList>

class SecurityObject;

// The program's log as the start-up installs it: the windows' hooks and the libraries' records go
// to the real log writer, under <program folder>/log. The suite reads back the warnings and errors
// a click wrote, to hold them against the boxes the person saw.
class ProgramLog
{
public:
    ProgramLog() = default;
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;
    ~ProgramLog();

    bool install(const QString& programFolder, SecurityObject* security);
    // "level:text" of every record at level 4 or 8 written since the last call; the texts of the
    // notices (level 2) written meanwhile go to *notices where it is given.
    QStringList newWarnings(QStringList* notices = nullptr);
    // Whether a record was shown: one of the box texts holds it (or it the text).
    static bool shownIn(const QString& record, const QStringList& boxes);

private:
    LogSettings m_settings;
    LogWriter m_writer;
    qint64 m_offset = 0;
    bool m_installed = false;
};
