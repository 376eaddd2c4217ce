/*
 * Sends records through the Logging functions to a real LogWriter in a temporary folder and reads
 * the log file back, one record per line. The fixture initialises the writer before installing it
 * and uninstalls it while it still exists, because the Logging functions reach it through the
 * installed pointer. User names in action records come from a SecurityObject that is set
 * separately.
 */
#include "Logging.h"

#include "LogSettings.h"
#include "LogWriter.h"
#include "ScriptedDialogs.h"
#include "SecurityObject.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class LoggingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.setApplication(QStringLiteral("app"));
        ASSERT_TRUE(writer.Init(dir.path(), settings));
        Logging::install(&writer);
    }
    void TearDown() override { Logging::uninstall(); }

    QStringList lines() const
    {
        QFile f(writer.fileName());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // An empty part, as a line break at the end would leave, is not counted as a record.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    LogSettings settings;
    LogWriter writer;
    ScriptedDialogs dialogs;  // the writer shows warnings and errors
};

}  // namespace

TEST_F(LoggingTest, TitleDefaultsToMakerName)
{
    Log(QStringLiteral("plain"), LogLevelError);
    Logging::Log(QStringLiteral("titled"), LogLevelWarning, QStringLiteral("登录检查"));
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written.at(0).contains(QLatin1String("Veltrasoft")));
    EXPECT_TRUE(written.at(0).contains(QLatin1String("plain")));
    EXPECT_TRUE(written.at(1).contains(QStringLiteral("登录检查")));
    EXPECT_FALSE(written.at(1).contains(QLatin1String("Veltrasoft")));
}

TEST_F(LoggingTest, ActionRecordNamesTheUser)
{
    // Without a security object the user is written as system; with one whose name is empty the
    // element stays empty, so the two cases can be told apart in the log.
    Logging::LogAction(QStringLiteral("start"), 0, QString());
    SecurityObject security;
    Logging::setSecurity(&security);
    Logging::LogAction(QStringLiteral("empty user"), 3, QString());
    security.setUserName(QStringLiteral("张三"));
    Logging::LogAction(QStringLiteral("opened"), 12, QString());

    const QStringList written = lines();
    ASSERT_EQ(written.size(), 3);
    EXPECT_TRUE(written.at(0).contains(
        QLatin1String("<log><progid>0</progid><user>system</user><message>start</message></log>")));
    EXPECT_TRUE(written.at(1).contains(QLatin1String("<user></user>")));
    EXPECT_TRUE(written.at(2).contains(QStringLiteral("<progid>12</progid><user>张三</user>")));

    Logging::uninstall();
    Logging::LogAction(QStringLiteral("dropped"), 1);  // no writer: dropped, no crash
    Log(QStringLiteral("dropped"), LogLevelInformation);
    // Still the three records from before the uninstall.
    EXPECT_EQ(lines().size(), 3);
}

TEST(Logging, ActionTextEscapesUserAndMessage)
{
    // Unescaped, this user name would close its element and open a second one.
    EXPECT_EQ(Logging::actionText(5, QStringLiteral("a</user><user>root"), QStringLiteral("x < y & z")),
              QStringLiteral("<log><progid>5</progid><user>a&lt;/user&gt;&lt;user&gt;root</user>"
                             "<message>x &lt; y &amp; z</message></log>"));
}
