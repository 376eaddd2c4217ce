#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include "ConnectionSettings.h"
#include "Database.h"
#include "ValueConverter.h"

// The account-set tool's exit code (-1 when it crashed or was still running after `waitMs`, and
// then ended); what it wrote to its error output goes to *output, and to its standard output to
// *standardOutput when given.
inline int runTool(const QStringList& arguments, const QByteArray& input, QString* output,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   QString* standardOutput = nullptr, int waitMs = 60000)
{
    QProcess tool;
    tool.setProgram(QStringLiteral(GARAGEDESK_NEWACCOUNT_TOOL));
    tool.setArguments(arguments);
    tool.setProcessEnvironment(environment);
    tool.start();
    tool.write(input);
    tool.closeWriteChannel();
    const bool finished = tool.waitForFinished(waitMs);
    EXPECT_TRUE(finished) << "still running after " << waitMs << " ms";
    if (!finished) {
        tool.kill();
        tool.waitForFinished();
    }
    *output = QString::fromUtf8(tool.readAllStandardError());
    if (standardOutput)
        *standardOutput = QString::fromUtf8(tool.readAllStandardOutput());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// The environment in which the tool reaches the database of `settings`: the configuration file
// never holds a password, so the server's, if any, goes as libpq reads it.
inline QProcessEnvironment toolEnvironment(const ConnectionSettings& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!settings.password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), settings.password);
    return environment;
}

// Every line the tool writes for a user is in its own (Chinese) words, its detail too: a driver's
// text (libpq's "ERROR: …", "FATAL: …") goes to the tool's log, never to the console.
inline void expectOwnWords(const QString& output)
{
    static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
    static const QRegularExpression driver(QStringLiteral("\\b(ERROR|FATAL|DETAIL|HINT|error|failed)\\b"));
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        const QString words = line.startsWith(QStringLiteral("详情：")) ? line.mid(3) : line;
        EXPECT_TRUE(words.contains(chinese)) << line.toStdString();
        EXPECT_FALSE(words.contains(driver)) << line.toStdString();
    }
}

// What the tool's log (beside the configuration file `config`) holds.
inline QString toolLog(const QString& config)
{
    QFile file(QFileInfo(config).absolutePath() + QStringLiteral("/log/garagedesk-newaccount.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A call that the tool refuses: the exit code it ends with and words of what it says.
struct RefusedCall
{
    const char* what;
    QStringList arguments;
    int code;
    const char* said;
};

// Each call through `run` (the tool's exit code; its error output then in `output`) ends with its
// code and says its words, every line the tool's own.
template <typename Run>
void expectRefusals(const QList<RefusedCall>& calls, Run run, const QString& output)
{
    for (const RefusedCall& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.arguments), c.code) << output.toStdString();
        expectOwnWords(output);
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.said))) << output.toStdString();
    }
}

// Every row of a table, each column as "name=value", in the order of its key; `where` narrows them.
inline QList<QStringList> everyRow(Database& db, const QString& table, const QString& key, const QString& where = QString())
{
    QList<QStringList> rows;
    Recordset rs = db.Command(QStringLiteral("SELECT * FROM %1 %2 ORDER BY %3").arg(table, where, key)).Recordset();
    EXPECT_TRUE(rs.isValid()) << db.Errors().Description().toStdString();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int c = 0; c < rs.FieldCount(); ++c)
            row << rs.FieldName(c).toLower() + QLatin1Char('=') + ValueConverter::ToText(rs.Fields(c));
        rows << row;
    }
    return rows;
}
