#include "AccountSetFixture.h"
#include "ProgramLog.h"
#include "ScriptedDialogs.h"

#include "AppSettings.h"
#include "Button2.h"
#include "Registry.h"
#include "XPCombo.h"
#include "frmLogin.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The sign-in window before the main window: a refusal the program logs as a warning reaches the
// person who typed the password, not only the log file.
class SignInClickThroughTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_oldHive = Registry::userFolder();
        Registry::setUserFolder(m_hive.path());
        system().AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk"));
        ASSERT_TRUE(m_log.install(programFolder().path(), &security()));
    }
    void TearDown() override
    {
        if (!m_oldHive.isNull())
            Registry::setUserFolder(m_oldHive);
        AccountSetFixture::TearDown();
    }

    ProgramLog m_log;

private:
    QTemporaryDir m_hive;
    QString m_oldHive;
};

TEST_P(SignInClickThroughTest, EveryRefusalIsShown)
{
    const struct
    {
        QString user;
        QString password;
    } attempts[] = {{adminName(), QStringLiteral("wrong")}, {QStringLiteral("nobody"), adminPassword()}, {{}, adminPassword()}};
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.user.toStdString() + "/" + attempt.password.toStdString());
        ScriptedDialogs dialogs;
        frmLogin window(&system(), &security());
        window.show();
        window.findChild<XPCombo*>(QStringLiteral("CobUser"))->setText(attempt.user);
        QLineEdit* password = window.findChild<QLineEdit*>(QStringLiteral("Txt(2)"));
        password->clear();
        QTest::keyClicks(password, attempt.password);
        m_log.newWarnings();
        QTest::mouseClick(window.findChild<Button2*>(QStringLiteral("XPCmdOk")), Qt::LeftButton);
        EXPECT_FALSE(security().LoggedIn());
        const QStringList logged = m_log.newWarnings();
        EXPECT_FALSE(logged.isEmpty()) << "the refusal was not logged";
        for (const QString& record : logged)
            EXPECT_TRUE(ProgramLog::shownIn(record, dialogs.texts()))
                << "logged but never shown to the user: " << record.toStdString();
    }
}

GD_INSTANTIATE_DB_TEST(SignInClickThroughTest);

} // namespace
