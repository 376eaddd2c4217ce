/*
 * Runs a real LogWriter against a temporary directory and reads the log files back, checking which
 * records are written, how files rotate and which records reach the user notice. A test usually
 * writes a small configuration, passes it to Open, then calls Init with the directory and a
 * LogSettings, and only after that expects Write to succeed. The settings object stays connected
 * to the writer, so tests change it after Init and look at the next record. The notice is one
 * static hook shared by all writers, so the fixture installs it before each test and removes it
 * afterwards.
 */
#include "LogWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture object for each test, so the directory, settings and collected
// notices start fresh; only the static notice has to be reset by hand.
class LogWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings.setFileBaseName(QStringLiteral("garagedesk"));
        // The callback captures this, so it must not stay installed once the fixture is gone;
        // TearDown replaces it with an empty function.
        LogWriter::setUserNotice([this](const LogRecord& record) { noticed.append(record); });
    }
    void TearDown() override { LogWriter::setUserNotice({}); }

    void writeConfig(const char* logElement)
    {
        // The file is flushed and closed when f goes out of scope, so the text is on disk before
        // the caller hands the path to Open.
        QFile f(configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<configuration><system>") + logElement + "</system></configuration>");
    }

    QString configFile() const { return dir.filePath(QStringLiteral("garagedesk.exe.Config")); }

    QStringList lines(const QString& file) const
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the piece after the final newline, so the list size can be
        // read as the number of records.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    // Declared before writer and therefore destroyed after it, since the writer still consults
    // this object after Init.
    LogSettings settings;
    LogWriter writer;
    QList<LogRecord> noticed;  // what the user was told, through the installed notice
};

TEST_F(LogWriterTest, WritesOnlyTheLevelsSwitchedOn)
{
    writeConfig(R"(<log levels="12"/>)");  // warnings and errors
    ASSERT_TRUE(writer.Open(configFile()));
    ASSERT_TRUE(writer.Init(dir.path(), settings));
    EXPECT_EQ(writer.fileName(), dir.filePath(QStringLiteral("log/garagedesk.log")));

    struct Row
    {
        int level;
        bool written;
    } const rows[] = {{LogLevelInformation, false}, {LogLevelNotice, false}, {LogLevelWarning, true},
                      {LogLevelError, true},        {LogLevelAction, false}};
    // The configured value 12 is 4 + 8, the bits of warning and error; Write returns false for a
    // record whose level is not among them.
    for (const Row& r : rows) {
        LogRecord rec;
        rec.Source = QStringLiteral("登录检查");
        rec.Level = r.level;
        rec.Message = QStringLiteral("level %1").arg(r.level);
        EXPECT_EQ(writer.Write(rec), r.written) << r.level;
    }
    const QStringList written = lines(writer.fileName());
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written.at(0).contains(QStringLiteral("\tWARNING\t")));
    EXPECT_TRUE(written.at(1).endsWith(QStringLiteral("\t登录检查\tlevel 8")));

    // The settings object stays live: switching actions on later takes effect at once.
    settings.setLevels(LogSettings::allLevels);
    settings.setApplication(QStringLiteral("汽修管理"));
    LogRecord action;
    action.Source = QStringLiteral("Veltrasoft");
    action.Level = LogLevelAction;
    action.Message = QStringLiteral("<log><progid>0</progid>\n<user>system</user></log>");
    action.ErrorSource = QStringLiteral("DataAccess");
    ASSERT_TRUE(writer.Write(action));
    const QString last = lines(writer.fileName()).last();
    // The line break inside the message is stored as a backslash and an n, which keeps one record
    // on one line and lets lines() count records. The application fills the column between level
    // and source, and a non-empty ErrorSource follows the message as the last column.
    EXPECT_TRUE(last.contains(QStringLiteral("\tACTION\t汽修管理\tVeltrasoft\t<log><progid>0</progid>\\n<user>")))
        << qPrintable(last);
    EXPECT_TRUE(last.endsWith(QStringLiteral("\tDataAccess")));
}

TEST_F(LogWriterTest, RotatesBySizeAndKeepsTheNewestFiles)
{
    writeConfig(R"(<log maxsize="200" files="3"/>)");
    ASSERT_TRUE(writer.Open(configFile()));
    ASSERT_TRUE(writer.Init(dir.path(), settings));
    EXPECT_EQ(settings.maxFiles(), 3);
    EXPECT_EQ(settings.maxFileSize(), 200);

    // Each message alone is 30 characters, so a 200-byte file holds at most six records and three
    // files at most 18. Writing 20 therefore forces the oldest ones to be dropped.
    for (int i = 1; i <= 20; ++i) {
        LogRecord rec;
        rec.Source = QStringLiteral("rotation");
        rec.Message = QStringLiteral("record %1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(QString(20, QLatin1Char('x')));
        ASSERT_TRUE(writer.Write(rec));
    }
    const QDir logDir(dir.filePath(QStringLiteral("log")));
    EXPECT_EQ(logDir.entryList(QDir::Files, QDir::Name), (QStringList{"garagedesk.1.log", "garagedesk.2.log", "garagedesk.log"}));
    for (const QString& name : logDir.entryList(QDir::Files))
        EXPECT_LE(QFileInfo(logDir.filePath(name)).size(), 200) << qPrintable(name);

    // Nothing lost between the files that are kept: the newest records run on without a gap.
    QStringList all = lines(logDir.filePath(QStringLiteral("garagedesk.2.log")));
    // The higher the number in the name, the older the file, so joining 2, then 1, then the
    // unnumbered one gives the records in writing order.
    all += lines(logDir.filePath(QStringLiteral("garagedesk.1.log")));
    all += lines(logDir.filePath(QStringLiteral("garagedesk.log")));
    ASSERT_FALSE(all.isEmpty());
    EXPECT_TRUE(all.last().contains(QStringLiteral("record 20")));
    // Takes the two digits after "record " in the oldest kept line. If that were record 09, first
    // would be 9 and index 3 would have to hold record 12.
    const int first = all.first().section(QStringLiteral("record "), 1).left(2).toInt();
    for (int i = 0; i < all.size(); ++i)
        EXPECT_TRUE(all.at(i).contains(QStringLiteral("record %1").arg(first + i, 2, 10, QLatin1Char('0')))) << i;
}

TEST_F(LogWriterTest, MissingConfigurationKeepsDefaults)
{
    // A failed Open does not block Init: the writer then works with the defaults of LogSettings.
    EXPECT_FALSE(writer.Open(dir.filePath(QStringLiteral("missing.Config"))));
    LogRecord rec;
    EXPECT_FALSE(writer.Write(rec)) << "nothing is written before Init";
    ASSERT_TRUE(writer.Init(dir.path(), settings));
    EXPECT_EQ(settings.levels(), LogSettings::allLevels);
    EXPECT_EQ(settings.maxFiles(), LogSettings::defaultMaxFiles);
    EXPECT_TRUE(writer.Write(rec));
}

TEST_F(LogWriterTest, HandsWarningsAndErrorsToTheUserNoticeUnlessSwitchedOff)
{
    struct Row
    {
        const char* logElement;
        bool shown;
    } const rows[] = {
        {R"(<log levels="255"/>)", true},
        {R"(<log levels="1"/>)", true},  // the notice does not follow the file's levels
        {R"(<log show="1"/>)", true},
        {R"(<log show="true"/>)", true},
        {R"(<log show=""/>)", true},
        {R"(<log show="0"/>)", false},
        {R"(<log show="false"/>)", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logElement);
        writeConfig(row.logElement);
        // A new writer and settings object for each row, so a show value from one row cannot carry
        // over into the next.
        LogWriter fresh;
        LogSettings freshSettings;
        ASSERT_TRUE(fresh.Open(configFile()));
        ASSERT_TRUE(fresh.Init(dir.path(), freshSettings));
        noticed.clear();
        for (int level : {int(LogLevelInformation), int(LogLevelNotice), int(LogLevelWarning), int(LogLevelError),
                          int(LogLevelAction)}) {
            LogRecord rec;
            rec.Source = QStringLiteral("登录检查");
            rec.Level = level;
            rec.Message = QStringLiteral("level %1").arg(level);
            rec.ErrorSource = QStringLiteral("DataAccess");
            // The result follows the levels of the file rather than the notice, so it is not
            // checked here; only the collected notices count.
            fresh.Write(rec);
        }
        if (!row.shown) {
            EXPECT_TRUE(noticed.isEmpty());
            continue;
        }
        // Of the five levels written, only warning and error may arrive, in the order they were
        // written.
        ASSERT_EQ(noticed.size(), 2);
        EXPECT_EQ(noticed.at(0).Message, QStringLiteral("level 4"));
        EXPECT_EQ(noticed.at(0).Source, QStringLiteral("登录检查"));
        EXPECT_EQ(noticed.at(0).Level, int(LogLevelWarning));
        EXPECT_EQ(noticed.at(1).Message, QStringLiteral("level 8"));
        EXPECT_EQ(noticed.at(1).Level, int(LogLevelError));
        EXPECT_EQ(noticed.at(1).ErrorSource, QStringLiteral("DataAccess"));
    }

    // Switched off on the live settings, the next error is written but not shown.
    writeConfig("<log/>");
    ASSERT_TRUE(writer.Open(configFile()));
    ASSERT_TRUE(writer.Init(dir.path(), settings));
    // A log element without a show attribute leaves the notice switched on.
    EXPECT_TRUE(settings.showToUser());
    settings.setShowToUser(false);
    noticed.clear();
    LogRecord rec;
    rec.Level = LogLevelError;
    rec.Message = QStringLiteral("quiet");
    EXPECT_TRUE(writer.Write(rec));
    EXPECT_TRUE(noticed.isEmpty());
    EXPECT_TRUE(lines(writer.fileName()).last().endsWith(QStringLiteral("\tquiet")));

    // Without a notice installed (a console tool) an error is only written.
    settings.setShowToUser(true);
    LogWriter::setUserNotice({});
    rec.Message = QStringLiteral("unattended");
    EXPECT_TRUE(writer.Write(rec));
    EXPECT_TRUE(noticed.isEmpty());
    EXPECT_TRUE(lines(writer.fileName()).last().endsWith(QStringLiteral("\tunattended")));
}

}  // namespace
