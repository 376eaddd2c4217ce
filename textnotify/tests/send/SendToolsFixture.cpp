/*
 * Prepares each send test: the base fixture builds the account set, then the tools and two
 * recording channels are registered and the administrator signs in. The helpers write the channel
 * list, create tools through the registry and flatten shown message boxes into strings that
 * compare easily. The recorder is reached through static calls, so it is reset both before and
 * after a test.
 */
#include "SendToolsFixture.h"

#include "AccountSet.h"
#include "ClassRegistry.h"
#include "XmlHelper.h"

#include <gtest/gtest.h>

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

void SendToolsFixture::SetUp()
{
    AccountSetFixture::SetUp();
    // A fatal failure or skip in the base SetUp returns only from that function, so it has to be
    // asked for here before going on.
    if (HasFatalFailure() || IsSkipped())
        return;
    garagedesk_register_classes(&ClassRegistry::instance());
    RecordingSmsChannel::registerAs(QStringLiteral("testsms.First"));
    RecordingSmsChannel::registerAs(QStringLiteral("testsms.Second"));
    RecordingSmsChannel::reset();
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
}

void SendToolsFixture::TearDown()
{
    RecordingSmsChannel::reset();
    AccountSetFixture::TearDown();
}

void SendToolsFixture::writeChannels(const QList<QPair<QString, QString>>& entries)
{
    XmlHelper xml;
    ASSERT_TRUE(xml.OpenFromFile(programFolder().configFile())) << xml.lastError().toStdString();
    // The old list goes first, so that the entries written below are the whole list and message[1]
    // is the first of them.
    xml.DeleteNode(QStringLiteral("/configuration/system/messages"));
    ASSERT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system"), QStringLiteral("messages")));
    int n = 0;
    for (const auto& [active, classId] : entries) {
        ASSERT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system/messages"), QStringLiteral("message"), QVariant(),
                                   QStringLiteral("active"), active));
        // XPath counts from 1, hence the increment before use. The path finds the element just
        // inserted as long as new ones are added after the existing ones.
        const QString entry = QStringLiteral("/configuration/system/messages/message[%1]").arg(++n);
        ASSERT_TRUE(xml.InsertNode(entry, QStringLiteral("friendlyname"), classId));
        ASSERT_TRUE(xml.InsertNode(entry, QStringLiteral("style"), QStringLiteral("sms")));
        ASSERT_TRUE(xml.InsertNode(entry, QStringLiteral("classname"), classId));
    }
    ASSERT_TRUE(xml.Save()) << xml.lastError().toStdString();
}

QObject* SendToolsFixture::createTool(const QString& classId)
{
    QString error;
    QObject* tool = ClassRegistry::instance().create(classId, nullptr, &error);
    EXPECT_TRUE(tool) << error.toStdString();
    return tool;
}

QString SendToolsFixture::companyName()
{
    return system().AccountSet() ? system().AccountSet()->CompanyName() : QString();
}

QStringList SendToolsFixture::boxes(const ScriptedDialogs& dialogs)
{
    QStringList shown;
    for (const ShownDialog& dialog : dialogs.shown())
        if (dialog.kind == ShownDialog::MessageBox)
            shown << QStringLiteral("%1|%2|%3").arg(dialog.title).arg(dialog.icon).arg(dialog.text);
    return shown;
}
