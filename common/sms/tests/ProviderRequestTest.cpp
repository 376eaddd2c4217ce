/*
 * Posts requests through postProviderRequest to a local FakeGateway and checks both ends: what the
 * gateway recorded and what the ProviderAnswer reports. A test first sets how the gateway behaves
 * (an answer, silence, a dropped connection, a stream) and then posts to an endpoint built by
 * requestTestEndpoint; the last test takes its endpoints from AppSettings instead. The gateway
 * keeps adding to its request list, so a test that counts requests either clears the list first or
 * includes the earlier ones in its number.
 */
#include "AppSettings.h"
#include "FakeGateway.h"
#include "ProviderRequest.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The default time-out suits tests that expect a prompt outcome. Tests that wait for the time-out
// pass 200 or 300 ms to stay quick, and the streaming test passes 10000 so that the time-out is
// not what ends it.
ProviderEndpoint requestTestEndpoint(const FakeGateway& gateway, int timeoutMs = 1500)
{
    ProviderEndpoint endpoint;
    endpoint.base = QUrl(gateway.baseAddress());
    endpoint.configName = QStringLiteral("test");
    endpoint.timeoutMs = timeoutMs;
    return endpoint;
}

TEST(ProviderRequest, EveryValueReachesTheServerAsItWasAndAddsNoKey)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    // Each value would be damaged by careless encoding: "&" and "=" can split off a new key, "#"
    // starts a fragment, "+" may be read as a space, and "%E8%BD" must arrive as those six
    // characters, not as two bytes. The empty value must still arrive with its key.
    const QString values[] = {
        QStringLiteral("a&m=13900000000"), QStringLiteral("x=y"), QStringLiteral("100%"), QStringLiteral("#1"),
        QStringLiteral("a b  c"), QStringLiteral("1+1"), QStringLiteral("您好，车已修好"), QStringLiteral("%E8%BD"),
        QStringLiteral("😀"), QStringLiteral(""),
    };
    for (const QString& value : values) {
        // Without this the second pass would count two requests and the size check would stop the
        // test.
        gateway.clearRequests();
        // The value stands under two keys with a fixed "last" behind them, so a value that spills
        // over or cuts the query short shows up in the key list.
        const ProviderAnswer answer = postProviderRequest(
            requestTestEndpoint(gateway), QStringLiteral("/send"),
            {{QStringLiteral("first"), value}, {QStringLiteral("c"), value}, {QStringLiteral("last"), QStringLiteral("z")}});
        ASSERT_TRUE(answer.ok) << value.toStdString() << answer.description.toStdString();
        ASSERT_EQ(gateway.requests().size(), 1);
        const FakeGateway::Request request = gateway.lastRequest();
        EXPECT_EQ(request.method, QByteArray("POST"));
        EXPECT_EQ(request.path, QByteArray("/send"));
        // Unescaped, "a&m=13900000000" would give the keys first, m, c, m, last.
        EXPECT_EQ(request.queryKeys(), (QStringList{"first", "c", "last"})) << request.rawQuery.toStdString();
        EXPECT_EQ(request.value(QStringLiteral("c")), value);
        EXPECT_EQ(QString::fromLatin1(request.rawQuery).count(QLatin1Char('#')), 0);
    }
}

TEST(ProviderRequest, EncodesUtf8BytesInUpperCaseHex)
{
    // 车 is three bytes in UTF-8 and so becomes three escapes. The space becomes %20 and not "+",
    // and the literal "%" and "+" are escaped as %25 and %2B.
    EXPECT_EQ(encodeQueryItems({{QStringLiteral("c"), QStringLiteral("车 &=%#+")}}),
              QByteArray("c=%E8%BD%A6%20%26%3D%25%23%2B"));
}

TEST(ProviderRequest, TheAnswerIsTheBodyDecodedFromUtf8OrTheOldCodePage)
{
    FakeGateway gateway;
    gateway.setAnswer(QStringLiteral("余额:100").toUtf8());
    EXPECT_EQ(postProviderRequest(requestTestEndpoint(gateway), QStringLiteral("/b"), {}).text, QStringLiteral("余额:100"));
    // These two bytes are not valid UTF-8, since 0xB3 can only continue a character, so the text
    // has to come from the fallback decoding.
    gateway.setAnswer(QByteArray("\xB3\xB5", 2), 200, "text/plain");
    EXPECT_EQ(postProviderRequest(requestTestEndpoint(gateway), QStringLiteral("/b"), {}).text, QStringLiteral("车"));
}

TEST(ProviderRequest, FailuresAreFailuresAndNeverShowTheAddress)
{
    FakeGateway gateway;
    const QueryItems secret{{QStringLiteral("pwd"), QStringLiteral("s3cret")}};

    // The three kinds of failure are collected here so that the loop at the end can check every
    // failure text for the password and the address.
    QList<ProviderAnswer> failures;
    gateway.setAnswer("oops", 500);
    ProviderAnswer answer = postProviderRequest(requestTestEndpoint(gateway), QStringLiteral("/send"), secret);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.number, 500);
    failures.append(answer);

    gateway.setSilent(true);
    answer = postProviderRequest(requestTestEndpoint(gateway, 200), QStringLiteral("/send"), secret);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.description, QStringLiteral("短信服务商应答超时"));
    // The list was not cleared: one request from the 500 answer and one from this call. The
    // request that timed out did arrive, and it arrived once.
    EXPECT_EQ(gateway.requests().size(), 2);
    failures.append(answer);

    // Takes the port of a second gateway that is destroyed at the end of the block, so nothing
    // listens there when the request is posted. The first gateway is still alive and holds its own
    // port.
    ProviderEndpoint closed = requestTestEndpoint(gateway);
    {
        FakeGateway gone;
        closed.base.setPort(gone.port());
    }
    answer = postProviderRequest(closed, QStringLiteral("/send"), secret);
    EXPECT_FALSE(answer.ok);
    EXPECT_FALSE(answer.failureText().isEmpty());
    failures.append(answer);

    for (const ProviderAnswer& failed : failures) {
        EXPECT_FALSE(failed.failureText().contains(QStringLiteral("s3cret")));
        EXPECT_FALSE(failed.failureText().contains(QStringLiteral("127.0.0.1")));
    }
}

// A connection closed before the answer may have carried the message already: the request is
// not sent again, and the send is a failure.
TEST(ProviderRequest, AProviderThatClosesWithoutAnsweringGetsTheRequestOnceAndItFails)
{
    FakeGateway gateway;
    gateway.setClosesWithoutAnswer(true);
    // One pass without form fields and one with two, so the single attempt is checked for both
    // shapes of request.
    const QueryItems forms[] = {{}, {{QStringLiteral("ac"), QStringLiteral("ac")}, {QStringLiteral("pwd"), QStringLiteral("pw")}}};
    for (const QueryItems& form : forms) {
        gateway.clearRequests();
        const ProviderAnswer answer = postProviderRequest(requestTestEndpoint(gateway), QStringLiteral("/send"),
                                                          {{QStringLiteral("c"), QStringLiteral("x")}}, form);
        EXPECT_EQ(gateway.requests().size(), 1) << form.size();
        EXPECT_FALSE(answer.ok);
        // failureText() is the description, a semicolon and the number.
        EXPECT_EQ(answer.failureText(), QStringLiteral("短信服务商关闭了连接;2"));
    }
}

TEST(ProviderRequest, AnAnswerPastTheCapEndsTheRequestWithItsOwnReason)
{
    FakeGateway gateway;
    // A body of exactly ProviderAnswerCap bytes is still accepted; the first byte beyond it makes
    // the answer a failure.
    const QByteArray whole(ProviderAnswerCap, 'a');
    gateway.setAnswer(whole);
    const ProviderAnswer atCap = postProviderRequest(requestTestEndpoint(gateway), QStringLiteral("/b"), {});
    ASSERT_TRUE(atCap.ok) << atCap.description.toStdString();
    EXPECT_EQ(atCap.text.size(), ProviderAnswerCap);

    // Announced too long; and a body with no length that never ends (it stops coming at 8 MiB and
    // the connection stays open, which without the cap would end only at the time-out).
    gateway.setAnswer(whole + 'a');
    const ProviderAnswer announced = postProviderRequest(requestTestEndpoint(gateway), QStringLiteral("/b"), {});
    gateway.setStreamedAnswer(8 * 1024 * 1024);
    const ProviderAnswer streamed = postProviderRequest(requestTestEndpoint(gateway, 10000), QStringLiteral("/b"), {});
    for (const ProviderAnswer& answer : {announced, streamed}) {
        EXPECT_FALSE(answer.ok);
        // The part already received is dropped, not handed on as a shortened answer. The number
        // stays 200 although the request failed, so callers must go by ok and not by the status.
        EXPECT_TRUE(answer.text.isEmpty());
        EXPECT_EQ(answer.failureText(), QStringLiteral("短信服务商的应答过长，已停止接收;200"));
    }
    // Fewer bytes sent than the stream holds shows that receiving stopped while the body was still
    // coming.
    EXPECT_LT(gateway.streamedBytes(), 8 * 1024 * 1024);
}

TEST(ProviderRequest, TheWaitKeepsTheEventLoopRunningAndTheTimeOutStillEndsIt)
{
    FakeGateway gateway;
    gateway.setSilent(true);
    // At 20 ms a tick, the 300 ms wait has room for about 15. One is enough to show that timers
    // ran during the call, so a slow machine does not fail the test.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    const ProviderAnswer answer = postProviderRequest(requestTestEndpoint(gateway, 300), QStringLiteral("/b"), {});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.description, QStringLiteral("短信服务商应答超时"));
    EXPECT_GT(ticks, 0);
}

TEST(ProviderRequest, AnAnswerIsShownAsOneShortLine)
{
    // Spaces and line breaks at the ends go, inner runs of white space become one space, and
    // control characters vanish without leaving a gap. A text of 3062 characters is cut to 80 plus
    // an ellipsis, and an empty one stays empty.
    const struct
    {
        QString answer;
        QString shown;
    } rows[] = {
        {QStringLiteral("  余额:100\r\n"), QStringLiteral("余额:100")},
        {QStringLiteral("<html>\n  <body>\tError\x01\x7f</body>\n</html>"), QStringLiteral("<html> <body> Error</body> </html>")},
        {QString(3062, QLatin1Char('z')), QString(80, QLatin1Char('z')) + QStringLiteral("…")},
        {QString(), QString()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(readableAnswer(row.answer), row.shown) << row.answer.left(20).toStdString();
}

TEST(ProviderRequest, AnAddressThatIsNotConfiguredSendsNothing)
{
    AppSettings settings;
    // No address has been set yet, so the endpoint is not configured and the post must fail by
    // itself, with no gateway involved.
    const ProviderEndpoint endpoint = ProviderEndpoint::fromSettings(&settings, QStringLiteral("textgateway"));
    EXPECT_FALSE(endpoint.isConfigured());
    const ProviderAnswer answer = postProviderRequest(endpoint, QStringLiteral("/send"), {});
    EXPECT_FALSE(answer.ok);
    // Said in the clerk's words: no configuration key, no number.
    EXPECT_EQ(answer.description, QStringLiteral("未配置短信服务商地址，请在程序配置文件中设置"));
    // With no number to append, the text shown is the bare description.
    EXPECT_EQ(answer.failureText(), answer.description);
    EXPECT_EQ(answer.failureHint(), answer.description);

    settings.setItem(QStringLiteral("textgateway.address"), QStringLiteral("http://127.0.0.1:8060/some/path?x=1"));
    settings.setItem(QStringLiteral("textgateway.timeout"), QStringLiteral("250"));
    const ProviderEndpoint configured = ProviderEndpoint::fromSettings(&settings, QStringLiteral("textgateway"));
    // Only scheme, host and port survive from the configured address. The path and query are
    // dropped, because each request brings its own path.
    EXPECT_EQ(configured.base.toString(), QStringLiteral("http://127.0.0.1:8060"));
    EXPECT_EQ(configured.timeoutMs, 250);
}

} // namespace
