/*
 * Sets up each test with account storage and a local gateway that answers with result 1, so a
 * channel can send without a real provider. A test typically saves an account, starts a channel,
 * then drives its windows through typed handlers and button clicks.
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
#include "ProgramNumbers.h"
#include "RelayProvider.h"
#include "ScriptedDialogs.h"
#include "clsServic_Qvarn.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <memory>

// The second provider's channel on a fresh account set, its address pointed at a fake gateway.
class RelayFixture : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal failure or skip in the base only returns from the base, so it is checked here
        // before system() is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(gateway.isListening());
        gateway.pointAt(system().AppSettings(), QStringLiteral("textrelay"));
        gateway.setAnswer("<xml><result>1</result></xml>");
    }

    // A failed write ends only this helper; the calling test continues unless it checks
    // HasFatalFailure().
    void saveAccount(const ChannelAccount& account)
    {
        QString error;
        ASSERT_TRUE(ChannelSettingsRow::write(db(), ProgramNumber::TextChannels,
                                              textrelay::relayProvider().key,
                                              account.settingsText(textrelay::relayProvider()), &error))
            << error.toStdString();
    }

    std::unique_ptr<clsServic_Qvarn> startedChannel(int progId = ProgramNumber::TextChannels)
    {
        auto channel = std::make_unique<clsServic_Qvarn>();
        channel->Init(&system(), progId);
        return channel;
    }

    template <class Window>
    static std::function<void(QWidget*)> handler(const std::function<void(Window&)>& work)
    {
        // Captures work by copy, so the handler can outlive the argument.
        return [work](QWidget* window) {
            // A window of another type gives null, which fails the test before work runs.
            auto* typed = qobject_cast<Window*>(window);
            ASSERT_NE(typed, nullptr);
            work(*typed);
        };
    }

    static void click(QWidget& window, const char* name)
    {
        // Matches objectName at any depth; a disabled button ignores click().
        window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    FakeGateway gateway;
};
