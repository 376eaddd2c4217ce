/*
 * Checks what the channel puts on the wire and what it makes of the answers, by reading the
 * requests back from the fake gateway. Most tests save an account, start a channel and send
 * unattended, then compare the decoded query values or the error text; the balance test calls its
 * request function directly. The cases cover escaping, the choice of the settings row, a channel
 * without an account and the ways a send can fail.
 */
#include "GatewayFixture.h"
#include "Md5Hex.h"
#include "codepublic.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class GatewayRequestsTest : public GatewayFixture
{
};

// An unattended send with the saved account: the provider reads back each value as it was.
TEST_P(GatewayRequestsTest, AnUnattendedSendPostsEveryValueAsItWasInTheProvidersOrder)
{
    // The rows hold what is easily lost on the way: a comma list, an empty signature, characters
    // with a meaning in a query (& = % + #), blanks around the account, Chinese text and an empty
    // number list.
    const struct
    {
        const char* name;
        const char* password;
        const char* sign;
        const char* mobiles;
        const char* content;
    } rows[] = {
        {"10086", "pw", "S", "13800000001,13800000002", "ABC"},
        {"10086", "pw", "", "13800000001", "ABC"},
        {"10086", "p&w=1", "车行", "13800000001", "a&mobile=13999999999&x=%41 #1"},
        {" 10086 ", "密码 1", "张记汽修", "13800000001", "您好 张三：车已修好，请来取车。"},
        {"10086", "pw", "S", "", "100% + tax = 5#"},
    };
    for (const auto& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        const QString password = QString::fromUtf8(row.password);
        const QString sign = QString::fromUtf8(row.sign);
        saveAccount({name, password, QStringLiteral("01"), sign, QString()});
        // The gateway outlives the round, so its list is emptied to let the count of 1 below stand
        // for this row alone.
        gateway.clearRequests();
        auto channel = startedChannel();
        ASSERT_TRUE(channel->Send(QString::fromUtf8(row.mobiles), QString::fromUtf8(row.content), QString(), false, nullptr))
            << channel->Error()->Description().toStdString();
        ASSERT_EQ(gateway.requests().size(), 1);
        const FakeGateway::Request request = gateway.lastRequest();
        EXPECT_EQ(request.method, QByteArray("POST"));
        EXPECT_EQ(request.path, QByteArray("/z_mdsmssend.aspx"));
        // Compared as an ordered list, so an unescaped "&mobile=" in the third row's content would
        // show up here as an extra key.
        EXPECT_EQ(request.queryKeys(), (QStringList{"sn", "pwd", "mobile", "content", "ext", "rrid", "stime"}))
            << request.rawQuery.toStdString();
        EXPECT_EQ(request.value(QStringLiteral("sn")), name);
        EXPECT_EQ(request.value(QStringLiteral("pwd")), Md5Hex(name + password));
        // Md5Hex stands on both sides of the comparison above, so the form is pinned separately:
        // 32 hexadecimal digits in upper case.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(request.value(QStringLiteral("pwd"))).hasMatch());
        // The password itself must not go out under any key, only its digest.
        for (const auto& item : request.queryItems())
            EXPECT_NE(item.second, password) << item.first.toStdString();
        EXPECT_EQ(request.value(QStringLiteral("mobile")), QString::fromUtf8(row.mobiles));
        EXPECT_EQ(request.value(QStringLiteral("content")),
                  QString::fromUtf8(row.content) + QStringLiteral("【") + sign + QStringLiteral("】"));
        for (const char* empty : {"ext", "rrid", "stime"})
            EXPECT_EQ(request.value(QString::fromLatin1(empty)), QStringLiteral(""));
    }
}

TEST_P(GatewayRequestsTest, InitReadsTheChannelsRowWhateverProgramItIsGiven)
{
    saveAccount({QStringLiteral("shared"), QStringLiteral("pw"), QString(), QStringLiteral("S"), QString()});
    saveAccount({QStringLiteral("other"), QStringLiteral("pw"), QString(), QStringLiteral("S"), QString()}, 500004);
    // 500004 has a row of its own with the account "other", while 0 and 100048 were given none;
    // all three must send as "shared".
    for (int progId : {0, 100048, 500004}) {
        gateway.clearRequests();
        auto channel = startedChannel(progId);
        ASSERT_TRUE(channel->Send(QStringLiteral("13800000001"), QStringLiteral("x"), QString(), false, nullptr));
        EXPECT_EQ(gateway.lastRequest().value(QStringLiteral("sn")), QStringLiteral("shared")) << progId;
    }
}

TEST_P(GatewayRequestsTest, WithoutASettingsRowInitSaysNothingAndASendGoesWithEmptyFields)
{
    // Made before the channel, so that a box shown by Init would be recorded.
    ScriptedDialogs dialogs;
    auto channel = startedChannel();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // A missing account does not stop the send: the request goes out and the provider's answer
    // decides.
    ASSERT_TRUE(channel->Send(QStringLiteral("13800000001"), QStringLiteral("x"), QString(), false, nullptr));
    const FakeGateway::Request request = gateway.lastRequest();
    EXPECT_EQ(request.value(QStringLiteral("sn")), QStringLiteral(""));
    EXPECT_EQ(request.value(QStringLiteral("pwd")), Md5Hex(QString()));
    EXPECT_EQ(request.value(QStringLiteral("content")), QStringLiteral("x【】"));
}

TEST_P(GatewayRequestsTest, AnUnattendedSendThatFailsReturnsFalseWithTheReason)
{
    saveAccount({QStringLiteral("10086"), QStringLiteral("pw"), QString(), QStringLiteral("S"), QString()});
    // A status-200 answer that is no receipt number is a message the provider did not send.
    const struct
    {
        QByteArray body;
        int status;
        bool silent;
        bool closes;
        // nullptr where the test asks only for some reason and leaves its wording open.
        const char* reason;
    } failures[] = {
        {"-1", 500, false, false, nullptr},
        {"-1", 404, false, false, nullptr},
        {"-1", 200, true, false, nullptr},
        {"-1", 200, false, true, "短信服务商关闭了连接;2"},
        {"-1", 200, false, false, "未发送，短信服务商应答:-1"},
        {"<html><body>\n维护中\n</body></html>", 200, false, false, "未发送，短信服务商应答:<html><body> 维护中 </body></html>"},
    };
    for (const auto& failure : failures) {
        // All three settings are given anew in each round, so that a silent or closing gateway
        // does not carry over into the next row.
        gateway.setAnswer(failure.body, failure.status);
        gateway.setSilent(failure.silent);
        gateway.setClosesWithoutAnswer(failure.closes);
        gateway.clearRequests();
        auto channel = startedChannel();
        EXPECT_FALSE(channel->Send(QStringLiteral("13800000001"), QStringLiteral("x"), QString(), false, nullptr))
            << failure.body.toStdString();
        // Exactly one request even on failure: a repeated send could deliver the same message
        // twice.
        EXPECT_EQ(gateway.requests().size(), 1) << failure.body.toStdString();
        const QString reason = channel->Error()->Description();
        EXPECT_FALSE(reason.isEmpty());
        if (failure.reason) {
            // In the last row the two line breaks of the page have become blanks, which keeps the
            // reason on one line.
            EXPECT_EQ(reason, QString::fromUtf8(failure.reason));
        }
        // Neither the password nor the gateway's address may reach the reason. "pw" also matches
        // the key "pwd", so a reason that quotes the query is caught too.
        EXPECT_FALSE(reason.contains(QStringLiteral("pw")));
        EXPECT_FALSE(reason.contains(QStringLiteral("127.0.0.1")));
    }
}

TEST_P(GatewayRequestsTest, TheBalanceRequestCarriesThePasswordAsTyped)
{
    // Calls the request function without a channel or a saved account; only the address comes from
    // the settings.
    const ProviderAnswer answer = textgateway::QueryBalance(
        ProviderEndpoint::fromSettings(system().AppSettings(), QStringLiteral("textgateway")), QStringLiteral("10086"),
        QStringLiteral("p&w"));
    ASSERT_TRUE(answer.ok);
    const FakeGateway::Request request = gateway.lastRequest();
    EXPECT_EQ(request.path, QByteArray("/z_balance.aspx"));
    EXPECT_EQ(request.queryKeys(), (QStringList{"sn", "pwd"}));
    // Unescaped, the & would split the value: pwd would arrive as "p", with a further key "w".
    EXPECT_EQ(request.value(QStringLiteral("pwd")), QStringLiteral("p&w"));
}

GD_INSTANTIATE_DB_TEST(GatewayRequestsTest);

} // namespace
