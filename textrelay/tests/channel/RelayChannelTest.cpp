/*
 * Drives the provider's channel from the outside against a fake gateway that records requests and
 * plays back chosen answers. Tests store an account or fill in the settings window, start a
 * channel and then call Send or Setting. ScriptedDialogs collects the message boxes and runs a
 * handler on a modal window, where the test fills boxes, clicks and reads the hint line. Results
 * are checked on both sides: what reached the gateway and what the user was shown.
 */
#include "ClassRegistry.h"
#include "DialogService.h"
#include "RelayFixture.h"
#include "bPub.h"

#include <gtest/gtest.h>

// Declares the registration function that the channel's own source defines, so that the first test
// can call it by hand.
GARAGEDESK_REGISTER_CLASSES(registrar);

namespace {

TEST(RelayChannel, RegistersUnderTheFirstChannelsProjectName)
{
    garagedesk_register_classes(&ClassRegistry::instance());
    // The registry hands back a plain QObject, owned here. The cast gives null if the class does
    // not offer the ISmsUI interface, which is why it is asserted before use.
    std::unique_ptr<QObject> object(ClassRegistry::instance().create(QStringLiteral("textgateway.clsServic_Qvarn")));
    ISmsUI* channel = qobject_cast<ISmsUI*>(object.get());
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->FriendlyName().endsWith(QStringLiteral("（中继信息技术有限公司）")));
    EXPECT_FALSE(channel->Receive(QString(), false, nullptr));
    EXPECT_TRUE(channel->Help(QString()));
}

TEST(RelayEncoder, WritesEveryCharacterFromU0080AsItsUtf8Bytes)
{
    // U+07FF and U+0800 sit on either side of the step from two bytes to three. The row of ASCII
    // signs shows that '&', '%' and '#' are left alone.
    const struct
    {
        QString input;
        const char* encoded;
    } rows[] = {
        {QString(), ""},
        {QStringLiteral("abc"), "abc"},
        {QStringLiteral("车"), "%E8%BD%A6"},
        {QStringLiteral("é"), "%C3%A9"},
        {QString(QChar(0x07FF)), "%DF%BF"},
        {QString(QChar(0x0800)), "%E0%A0%80"},
        {QStringLiteral("a&b c=%+#"), "a&b c=%+#"},
        // A surrogate pair is one character of four bytes; a lone half keeps three bytes of its own.
        {QStringLiteral("😀"), "%F0%9F%98%80"},
        {QString(QChar(0xD83D)) + QLatin1Char('x'), "%ED%A0%BDx"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(textrelay::toUTF8(row.input), QString::fromLatin1(row.encoded)) << row.encoded;
}

// Adds nothing to the fixture; it gives the parameterised tests a suite name of their own, which
// the instantiation at the end refers to.
class RelayChannelTest : public RelayFixture
{
};

TEST_P(RelayChannelTest, AnUnattendedSendPostsTheKeysInTheProvidersOrderAndShowsTheAnswer)
{
    // The second text would smuggle in another m parameter if '&' and '=' were not escaped; the
    // exact key list and the value of m would both reveal it. The third does the same for '%', '#'
    // and '+'. The last row shows that empty values are still sent, with their keys in place.
    const struct
    {
        const char* content;
        const char* mobiles;
    } rows[] = {
        {"您的车已修好", "13800000001,13800000002"},
        {"a&m=13999999999", "13800000001"},
        {"x=1 % #2 +3", "13800000001"},
        {"", ""},
    };
    // The values are name, password, service, sign and channel. The blanks around the name must
    // arrive as stored, unlike in the settings window's test send, which trims. Neither the
    // password nor the signature appears among the keys sent.
    saveAccount({QStringLiteral(" ac 1 "), QStringLiteral("pw"), QStringLiteral("key&1"), QStringLiteral("S"),
                 QStringLiteral("7")});
    for (const auto& row : rows) {
        // Forgetting the earlier rows' requests is what lets the count of exactly 1 hold for this
        // row.
        gateway.clearRequests();
        ScriptedDialogs dialogs;
        auto channel = startedChannel(0);
        ASSERT_TRUE(channel->Send(QString::fromUtf8(row.mobiles), QString::fromUtf8(row.content), QString(), false,
                                  nullptr));
        ASSERT_EQ(gateway.requests().size(), 1);
        const FakeGateway::Request request = gateway.lastRequest();
        EXPECT_EQ(request.path, QByteArray("/OpenPlatform/OpenApi"));
        EXPECT_EQ(request.queryKeys(), (QStringList{"action", "ac", "authkey", "cgid", "csid", "c", "m"}))
            << request.rawQuery.toStdString();
        EXPECT_EQ(request.value(QStringLiteral("action")), QStringLiteral("sendOnce"));
        EXPECT_EQ(request.value(QStringLiteral("ac")), QStringLiteral(" ac 1 "));
        EXPECT_EQ(request.value(QStringLiteral("authkey")), QStringLiteral("key&1"));
        EXPECT_EQ(request.value(QStringLiteral("cgid")), QStringLiteral("7"));
        EXPECT_EQ(request.value(QStringLiteral("csid")), QStringLiteral("101"));
        EXPECT_EQ(request.value(QStringLiteral("c")), QString::fromUtf8(row.content));
        EXPECT_EQ(request.value(QStringLiteral("m")), QString::fromUtf8(row.mobiles));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("已发送")});
        EXPECT_EQ(dialogs.shown().first().icon, 0);
    }
}

TEST_P(RelayChannelTest, AnUnattendedSendThatFailsReturnsFalseAndShowsNothing)
{
    saveAccount({QStringLiteral("ac"), QStringLiteral("pw"), QStringLiteral("secret-key"), QStringLiteral("S"),
                 QStringLiteral("7")});
    // A silent gateway leaves the request to time out, so the failure comes from the transport and
    // not from an answer.
    gateway.setSilent(true);
    ScriptedDialogs dialogs;
    auto channel = startedChannel();
    EXPECT_FALSE(channel->Send(QStringLiteral("13800000001"), QStringLiteral("x"), QString(), false, nullptr));
    EXPECT_EQ(channel->Error()->Description(), QStringLiteral("短信服务商应答超时"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Only an answer whose result is 1 is a message sent; any other is told as not sent, in one
// short line, and an unattended send then fails with that reason and shows nothing.
TEST_P(RelayChannelTest, OnlyTheSuccessAnswerIsSentAndAnyOtherIsToldAsNotSent)
{
    saveAccount({QStringLiteral("ac"), QStringLiteral("pw"), QStringLiteral("key"), QStringLiteral("S"),
                 QStringLiteral("7")});
    // Repeatable noise with no random source. The literal has 11 characters, so index 11 is its
    // terminating zero; as 31 and 12 share no factor, the steps 0, 7, 2, 9, 4, 11 and so on reach
    // all 12 positions, and zero bytes and line breaks are mixed in.
    QByteArray noise;
    for (int i = 0; i < 3062; ++i)
        noise += "ab<>/ \n\r=x9"[(i * 31) % 12];
    // The fourth body holds a result of 1 but never closes its root, and the fifth is a bare 1
    // without XML; both must count as not sent. The blanks around the 1 in the second body are
    // allowed. An empty answer has a wording of its own.
    const struct
    {
        QByteArray body;
        bool sent;
        QString reason;
    } rows[] = {
        {"<xml><result>1</result></xml>", true, {}},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<xml>\r\n <result> 1 </result>\r\n <msg>ok</msg></xml>", true, {}},
        {"<xml><result>-2</result></xml>", false, QStringLiteral("未发送，短信服务商应答:<xml><result>-2</result></xml>")},
        {"<xml><result>1</result>", false, QStringLiteral("未发送，短信服务商应答:<xml><result>1</result>")},
        {"1", false, QStringLiteral("未发送，短信服务商应答:1")},
        {"", false, QStringLiteral("未发送，短信服务商应答为空")},
        {noise, false, {}},
    };
    for (const auto& row : rows) {
        gateway.setAnswer(row.body);
        // Cut to 40 bytes so that a failing row can be recognised without printing the whole
        // noise.
        const std::string body = row.body.left(40).toStdString();
        ScriptedDialogs unattended;
        auto channel = startedChannel();
        EXPECT_EQ(channel->Send(QStringLiteral("13800000001"), QStringLiteral("x"), QString(), false, nullptr), row.sent)
            << body;
        const QString reason = channel->Error()->Description();
        if (row.sent) {
            EXPECT_EQ(unattended.messageTexts(), QStringList{QStringLiteral("已发送")}) << body;
            continue;
        }
        EXPECT_TRUE(unattended.shown().isEmpty()) << body;
        EXPECT_TRUE(reason.startsWith(QStringLiteral("未发送，短信服务商应答"))) << reason.toStdString();
        // These limits hold for the noise as well, although it contains line breaks and is 3062
        // bytes long.
        EXPECT_FALSE(reason.contains(QLatin1Char('\n')));
        EXPECT_LE(reason.size(), 120);
        // The noise row gives no expected text, so only the prefix, the single line and the length
        // are checked for it.
        if (!row.reason.isEmpty()) {
            EXPECT_EQ(reason, row.reason);
        }

        ScriptedDialogs attended;
        QString hint;
        // The hint is copied out inside the handler, while the window is still there to be read.
        attended.onModal(handler<ChannelSendWindow>([&](ChannelSendWindow& window) {
            click(window, "cmd");
            hint = window.hintLine()->text();
        }));
        // With the window shown, Send returns true even though the message was refused; the
        // refusal is told in the window and its box. This differs from the unattended call above,
        // which returns false.
        EXPECT_TRUE(startedChannel()->Send(QStringLiteral("13800000001"), QString(), QString(), true, nullptr));
        // An answer is no failure of the request: the hint line tells what it was, in Chinese.
        EXPECT_EQ(hint, reason) << body;
        EXPECT_EQ(attended.messageTexts(), QStringList{QStringLiteral("错误:") + reason}) << body;
        EXPECT_EQ(attended.shown().first().title, QStringLiteral("错误:"));
    }
}

TEST_P(RelayChannelTest, TheTestSendRefusesInItsOrderAndSendsTheAccountTrimmed)
{
    // Of the first five rows, the fourth leaves both the message and the numbers blank and still
    // expects the message's hint, which fixes the order of those two checks. Blanks count as empty
    // there and in the account. The last row passes the checks, and its account must arrive as
    // "ac".
    const struct
    {
        const char* account;
        const char* password;
        const char* sign;
        const char* message;
        const char* numbers;
        const char* hint;
    } rows[] = {
        {" ", "pw", "S", "m", "1", "发送帐户名为空，不能测试!"},
        {"ac", "", "S", "m", "1", "发送密码为空，不能测试!"},
        {"ac", "pw", "", "m", "1", "发送签名不能为空!"},
        {"ac", "pw", "S", " ", "", "测试短信内容不能为空!"},
        {"ac", "pw", "S", "m", " ", "测试接收号码不能为空!"},
        {"  ac  ", "pw", "S", "m", "13800000001", ""},
    };
    for (const auto& row : rows) {
        gateway.clearRequests();
        ScriptedDialogs dialogs;
        dialogs.onModal(handler<ChannelConfigWindow>([&](ChannelConfigWindow& window) {
            // Nothing is saved beforehand or here: the test send has to work from what is typed
            // into the boxes.
            window.txt(0)->setText(QString::fromUtf8(row.account));
            window.txt(1)->setText(QString::fromUtf8(row.password));
            window.txt(2)->setText(QStringLiteral("key"));
            window.txt(3)->setText(QString::fromUtf8(row.sign));
            window.txt(4)->setText(QStringLiteral("9"));
            window.messageTextBox()->setPlainText(QString::fromUtf8(row.message));
            window.numbersBox()->setPlainText(QString::fromUtf8(row.numbers));
            click(window, "cmd");
            EXPECT_EQ(window.hintLine()->text(), QString::fromUtf8(row.hint));
        }));
        auto channel = startedChannel();
        channel->Setting();
        // A non-empty hint marks a row that must be refused, and a refusal may neither reach the
        // gateway nor open a box.
        if (*row.hint) {
            EXPECT_TRUE(gateway.requests().isEmpty()) << row.hint;
            EXPECT_TRUE(dialogs.messageTexts().isEmpty());
        } else {
            ASSERT_EQ(gateway.requests().size(), 1);
            EXPECT_EQ(gateway.lastRequest().value(QStringLiteral("ac")), QStringLiteral("ac"));
            EXPECT_EQ(gateway.lastRequest().value(QStringLiteral("cgid")), QStringLiteral("9"));
            EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("已发送")});
        }
    }
}

// The answer, or why there is none: "Error" beside the reason for a request that failed on its way,
// the reason itself when no provider address is configured.
TEST_P(RelayChannelTest, TheSendWindowShowsTheAnswerOrTheFailure)
{
    saveAccount({QStringLiteral("ac"), QStringLiteral("pw"), QStringLiteral("key"), QStringLiteral("签名"),
                 QStringLiteral("7")});
    const QString unset = QStringLiteral("未配置短信服务商地址，请在程序配置文件中设置");
    // The silent row fails on the way, so the hint is the plain word and the box has the reason.
    // Without an address no request is made, and the hint and the box both give the reason.
    const struct
    {
        bool silent;
        bool configured;
        QString hint;
        QString message;
    } rows[] = {
        {false, true, QString(), QStringLiteral("已发送")},
        {true, true, QStringLiteral("Error"), QStringLiteral("错误:短信服务商应答超时")},
        {false, false, unset, QStringLiteral("错误:") + unset},
    };
    for (const auto& row : rows) {
        gateway.setSilent(row.silent);
        gateway.clearRequests();
        // Nothing in the loop sets the address back, so the unconfigured row has to come last.
        if (!row.configured)
            system().AppSettings()->setItem(QStringLiteral("textrelay.address"), QString());
        ScriptedDialogs dialogs;
        QString hint;
        dialogs.onModal(handler<ChannelSendWindow>([&](ChannelSendWindow& window) {
            EXPECT_EQ(window.signBox()->text(), QStringLiteral("签名"));
            click(window, "cmd");
            hint = window.hintLine()->text();
        }));
        auto channel = startedChannel();
        // True again for all three rows, failed ones included, since the window was shown.
        EXPECT_TRUE(channel->Send(QStringLiteral("13800000001"), QString(), QString(), true, nullptr));
        EXPECT_EQ(hint, row.hint);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{row.message});
        if (row.configured) {
            // The message box was left empty, and c is still sent. This also holds for the silent
            // row: the gateway records the request it does not answer.
            EXPECT_EQ(gateway.lastRequest().value(QStringLiteral("c")), QStringLiteral(""));
        } else {
            EXPECT_TRUE(gateway.requests().isEmpty());
        }
        if (!row.hint.isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("错误:"));
        }
    }
}

TEST_P(RelayChannelTest, SavingWritesTheChannelMemberAndKeysStayMasked)
{
    ScriptedDialogs dialogs;
    dialogs.onModal(handler<ChannelConfigWindow>([&](ChannelConfigWindow& window) {
        EXPECT_EQ(window.txt(0)->echoMode(), QLineEdit::Normal);
        // Password, key and channel are masked, while the account and the signature are not in
        // this list.
        for (int masked : {1, 2, 4})
            EXPECT_EQ(window.txt(masked)->echoMode(), QLineEdit::Password) << masked;
        window.txt(0)->setText(QStringLiteral("ac"));
        window.txt(1)->setText(QStringLiteral("pw"));
        // The quote inside the key tests the escaping, because the stored text puts its values
        // between single quotes.
        window.txt(2)->setText(QStringLiteral("k'ey"));
        window.txt(3)->setText(QStringLiteral("S"));
        window.txt(4)->setText(QStringLiteral("7"));
        click(window, "cmdSave");
    }));
    startedChannel()->Setting();
    QString text;
    QString error;
    // Reads the stored row directly, so the exact text is checked and not just what a channel
    // makes of it. The key is saved as k\'ey, and a newly started channel must turn it back into
    // k'ey.
    ASSERT_TRUE(ChannelSettingsRow::read(db(), 100048, textrelay::relayProvider().key, &text, &error));
    EXPECT_EQ(text, QStringLiteral("{ name:'ac', password:'pw', service:'k\\'ey', sign:'S', channel:'7'}"));
    EXPECT_EQ(startedChannel()->account().service, QStringLiteral("k'ey"));
}

TEST_P(RelayChannelTest, TheBalanceKeepsThePasswordOutOfTheAddress)
{
    gateway.setAnswer("100");
    ScriptedDialogs dialogs;
    dialogs.onModal(handler<ChannelConfigWindow>([&](ChannelConfigWindow& window) {
        window.txt(0)->setText(QStringLiteral("ac"));
        window.txt(1)->setText(QStringLiteral("p&w"));
        click(window, "cmdBalance");
        EXPECT_EQ(window.hintLine()->text(), QStringLiteral("当前的余额:100"));
        // The answer is exchanged between two clicks in the same window. The line break becomes a
        // blank, and the text is cut at 80 characters: the 7 of "<html> " plus 73 of the 3000 x,
        // followed by an ellipsis.
        gateway.setAnswer("<html>\n" + QByteArray(3000, 'x') + "</html>");
        click(window, "cmdBalance");
        EXPECT_EQ(window.hintLine()->text(),
                  QStringLiteral("当前的余额:<html> ") + QString(73, QLatin1Char('x')) + QStringLiteral("…"));
    }));
    startedChannel()->Setting();
    // This is the second of the two balance requests. Its address carries the action alone;
    // account and password travel in the form, where the '&' in the password must survive.
    const FakeGateway::Request request = gateway.lastRequest();
    EXPECT_EQ(request.queryKeys(), QStringList{QStringLiteral("action")});
    EXPECT_EQ(request.formItems(), (QList<QPair<QString, QString>>{{"ac", "ac"}, {"pwd", "p&w"}}));
    // Both clicks also opened a box, with the same shortened text as the hint line but a longer
    // lead-in.
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{QStringLiteral("当前的帐户发送余额:100"),
                           QStringLiteral("当前的帐户发送余额:<html> ") + QString(73, QLatin1Char('x')) + QStringLiteral("…")}));
}

// Parameterised tests run only when their suite is instantiated, so without this line the TEST_P
// cases above would not be executed.
GD_INSTANTIATE_DB_TEST(RelayChannelTest);

} // namespace
