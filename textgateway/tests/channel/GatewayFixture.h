/*
 * Gives the channel tests a saved account, a started channel and its two windows, with a fake
 * gateway in the provider's place. SetUp directs the address setting to the fake; a test then
 * saves an account, starts a channel and reads the requests that the fake received. The window
 * helpers register their work with ScriptedDialogs first and open the window afterwards.
 */
#pragma once

#include "AccountSetFixture.h"
#include "AppSettings.h"
#include "ChannelAccount.h"
#include "ChannelConfigWindow.h"
#include "ChannelSendWindow.h"
#include "ChannelSettingsRow.h"
#include "FakeGateway.h"
#include "IError.h"
#include "GatewayProvider.h"
#include "ProgramNumbers.h"
#include "ScriptedDialogs.h"
#include "clsSMSService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <memory>

// The first provider's channel on a fresh account set, its address pointed at a fake gateway.
class GatewayFixture : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so this one
        // has to stop by itself.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(gateway.isListening());
        gateway.pointAt(system().AppSettings(), QStringLiteral("textgateway"));
        // A valid receipt number, so sends succeed until a test sets another answer.
        gateway.setAnswer("20261215001");
    }

    void saveAccount(const ChannelAccount& account, int progId = ProgramNumber::TextChannels)
    {
        QString error;
        ASSERT_TRUE(ChannelSettingsRow::write(db(), progId, textgateway::gatewayProvider().key,
                                              account.settingsText(textgateway::gatewayProvider()), &error))
            << error.toStdString();
    }

    // Init runs here, so save the account before calling this.
    std::unique_ptr<clsSMSService> startedChannel(int progId = ProgramNumber::TextChannels)
    {
        auto channel = std::make_unique<clsSMSService>();
        channel->Init(&system(), progId);
        return channel;
    }

    // Runs the settings window of a started channel with `work` while it is shown.
    void withConfigWindow(ScriptedDialogs& dialogs, const std::function<void(ChannelConfigWindow&)>& work)
    {
        auto channel = startedChannel();
        // Registered before Setting() is called, because the modal window holds that call until it
        // closes. A failed ASSERT inside leaves only this handler.
        dialogs.onModal([&](QWidget* window) {
            auto* config = qobject_cast<ChannelConfigWindow*>(window);
            ASSERT_NE(config, nullptr);
            work(*config);
        });
        // The settings window is expected to end with false, whatever `work` did in it.
        EXPECT_FALSE(channel->Setting());
    }

    // Runs the attended send window with `work` while it is shown.
    void withSendWindow(ScriptedDialogs& dialogs, const QString& mobiles, const QString& content,
                        const std::function<void(ChannelSendWindow&)>& work)
    {
        auto channel = startedChannel();
        dialogs.onModal([&](QWidget* window) {
            auto* send = qobject_cast<ChannelSendWindow*>(window);
            ASSERT_NE(send, nullptr);
            work(*send);
        });
        EXPECT_TRUE(channel->Send(mobiles, content, QStringLiteral("测试汽修厂"), true, nullptr));
    }

    // The name must be that of a button in the window, as the lookup is used without a check.
    static void click(QWidget& window, const char* name)
    {
        window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    FakeGateway gateway;
};
