/*
 * Drives the settings window and the send window of the text-message channel against a fake
 * gateway, then the channel object through its own interface. A round sets how the gateway
 * answers, opens a window through a fixture helper and types and clicks inside the callback. The
 * hint line, the message boxes caught by ScriptedDialogs and the requests recorded by the gateway
 * are then compared with what is expected. Both windows' send tests walk the same answer table.
 * The gateway's settings and its recorded requests last from one round to the next, so those two
 * loops reset them before each window opens.
 */
#include "ClassRegistry.h"
#include "DialogService.h"
#include "GatewayFixture.h"
#include "JsonReader.h"
#include "QueuedInput.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

GARAGEDESK_REGISTER_CLASSES(registrar);

namespace {

class GatewayWindowsTest : public GatewayFixture
{
protected:
    // How the provider answers, and what each window then shows: only a receipt number is a
    // message sent; any other answer says it was not, in one short line.
    enum Behaviour { Answers, Silent, ClosesWithoutAnswer };
    // One row of the table: what the gateway does and the hint each window must then show. An
    // empty expected hint is a marker, not a value: it sends expectHint to its looser checks, so a
    // row with a known hint must never leave it empty.
    struct Answer
    {
        QByteArray body;
        int status;
        // Only Answers lets the body and status decide the hint; the rows for the other two expect
        // a time-out or a closed connection although their status reads 200.
        Behaviour behaviour;
        QString configHint;   // the settings window's test send
        QString sendHint;     // the send window
    };
    // The rows mark the border between a receipt and a refusal: digits alone are a receipt, also
    // with white space around them, while "-4", "0" and "12 34" are refused and quoted back. An
    // empty body has its own wording with status 200, and with status 500 the HTTP error is
    // reported instead.
    static QList<Answer> answers()
    {
        const QString refused = QStringLiteral("未发送，短信服务商应答:");
        return {
            {"20261215001", 200, Answers, QStringLiteral("20261215001"), QStringLiteral("已发送，回执号:20261215001")},
            {" 20261215001\r\n", 200, Answers, QStringLiteral("20261215001"), QStringLiteral("已发送，回执号:20261215001")},
            {"-4", 200, Answers, refused + QStringLiteral("-4"), refused + QStringLiteral("-4")},
            {"0", 200, Answers, refused + QStringLiteral("0"), refused + QStringLiteral("0")},
            {"12 34", 200, Answers, refused + QStringLiteral("12 34"), refused + QStringLiteral("12 34")},
            {"", 200, Answers, QStringLiteral("未发送，短信服务商应答为空"), QStringLiteral("未发送，短信服务商应答为空")},
            {noiseBody(), 200, Answers, QString(), QString()},
            {"", 500, Answers, QStringLiteral("短信服务商应答错误(HTTP 500);500"),
             QStringLiteral("短信服务商应答错误(HTTP 500);500")},
            {"", 200, Silent, QStringLiteral("短信服务商应答超时;4"), QStringLiteral("短信服务商应答超时;4")},
            {"", 200, ClosesWithoutAnswer, QStringLiteral("短信服务商关闭了连接;2"),
             QStringLiteral("短信服务商关闭了连接;2")},
        };
    }
    // 3 062 characters of noise over several lines, as a misbehaving server may send.
    static QByteArray noiseBody()
    {
        // The alphabet has 25 characters and 7919 leaves 19 when divided by 25. As 19 and 25 share
        // no factor, 25 steps in a row visit each character once: the indexes run 0, 19, 13, 7, so
        // the body starts "a60<". The first line break comes at i = 19, and the text is the same
        // on each run.
        const QByteArray alphabet = "abcXYZ <>/=\n\t0123456789&%";
        QByteArray body;
        for (int i = 0; i < 3062; ++i)
            body += alphabet.at((i * 7919) % alphabet.size());
        return body;
    }
    // The hint an answer gives; for the noise, that it was not sent, in one line that fits.
    static void expectHint(const QString& hint, const QString& expected)
    {
        if (!expected.isEmpty()) {
            EXPECT_EQ(hint, expected);
            return;
        }
        // The exact cut of the noise is left open. What counts is the refusal wording at the
        // front, no line break although the body holds over a hundred, and at most 120 characters
        // out of 3 062.
        EXPECT_TRUE(hint.startsWith(QStringLiteral("未发送，短信服务商应答:"))) << hint.toStdString();
        EXPECT_FALSE(hint.contains(QLatin1Char('\n')));
        EXPECT_LE(hint.size(), 120);
    }
    // Sets all three properties on every call, also the flags that are off. Otherwise the Silent
    // row would keep the gateway silent for the row after it, which expects a closed connection.
    void answerWith(const Answer& a)
    {
        gateway.setAnswer(a.body, a.status);
        gateway.setSilent(a.behaviour == Silent);
        gateway.setClosesWithoutAnswer(a.behaviour == ClosesWithoutAnswer);
    }
};

TEST_P(GatewayWindowsTest, TheTestSendShowsTheReceiptOrTheFailureInTheHintLine)
{
    for (const Answer& a : answers()) {
        answerWith(a);
        // Forgets the requests of the row before, so that the count of 1 below belongs to this
        // click alone.
        gateway.clearRequests();
        ScriptedDialogs dialogs;
        QString hint;
        withConfigWindow(dialogs, [&](ChannelConfigWindow& window) {
            window.txt(0)->setText(QStringLiteral("10086"));
            window.txt(1)->setText(QStringLiteral("pw"));
            window.txt(3)->setText(QStringLiteral("车行"));
            // An empty numbers box does not stop the test send: the request goes out with an empty
            // "mobile".
            window.numbersBox()->setPlainText(QString());
            window.messageTextBox()->setPlainText(QStringLiteral("测试"));
            click(window, "cmd");
            // Read straight after the click, which works because the click returns only when the
            // wait for the answer is over.
            hint = window.hintLine()->text();
        });
        expectHint(hint, a.configHint);
        // The test send reports through the hint line alone, for failures as well as receipts; a
        // message box here would be a change of behaviour.
        EXPECT_TRUE(dialogs.messageTexts().isEmpty());
        ASSERT_EQ(gateway.requests().size(), 1);
        EXPECT_EQ(gateway.lastRequest().value(QStringLiteral("mobile")), QStringLiteral(""));
        // The sign typed in the settings is put in 【】 and added behind the message, so "测试" with
        // the sign "车行" leaves as "测试【车行】".
        EXPECT_EQ(gateway.lastRequest().value(QStringLiteral("content")), QStringLiteral("测试【车行】"));
    }
}

TEST_P(GatewayWindowsTest, TheSendWindowWritesTheReceiptOnlyAfterASend)
{
    // Saved once for all rows: the send window takes its account from the saved settings, and
    // nothing in the loop changes them.
    saveAccount({QStringLiteral("10086"), QStringLiteral("pw"), QString(), QStringLiteral("车行"), QString()});
    for (const Answer& a : answers()) {
        answerWith(a);
        gateway.clearRequests();
        ScriptedDialogs dialogs;
        QString hint;
        withSendWindow(dialogs, QStringLiteral("13800000001,13800000002"), QString(), [&](ChannelSendWindow& window) {
            EXPECT_EQ(window.signBox()->text(), QStringLiteral("车行"));
            // The sign belongs to the saved account, so the clerk sees it here but cannot edit it.
            EXPECT_TRUE(window.signBox()->isReadOnly());
            EXPECT_EQ(window.numbersBox()->toPlainText(), QStringLiteral("13800000001,13800000002"));
            window.messageTextBox()->setPlainText(QStringLiteral("您的车已修好"));
            click(window, "cmd");
            hint = window.hintLine()->text();
            // The button has to be usable again after every outcome, including the time-out and
            // the closed connection, or the clerk could not try again in the same window.
            EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("cmd"))->isEnabled());
        });
        expectHint(hint, a.sendHint);
        ASSERT_EQ(gateway.requests().size(), 1);
        EXPECT_EQ(gateway.lastRequest().value(QStringLiteral("content")), QStringLiteral("您的车已修好【车行】"));
    }
}

// Without the provider's address nothing is sent, and each window's hint line says so in the
// clerk's words: no configuration key, no number, no English word.
TEST_P(GatewayWindowsTest, WithoutTheProvidersAddressEveryHintLineSaysItIsNotConfigured)
{
    const QString unset = QStringLiteral("未配置短信服务商地址，请在程序配置文件中设置");
    // The address is emptied before either window opens, while the account is complete, so that
    // the missing address is the one reason left for a refusal.
    system().AppSettings()->setItem(QStringLiteral("textgateway.address"), QString());
    saveAccount({QStringLiteral("10086"), QStringLiteral("pw"), QString(), QStringLiteral("车行"), QString()});
    ScriptedDialogs dialogs;
    QStringList hints;
    withConfigWindow(dialogs, [&](ChannelConfigWindow& window) {
        // Nothing is typed first: the window has filled its fields from the account saved above,
        // which gets the click past the checks for empty fields.
        click(window, "cmd");
        hints << window.hintLine()->text();
        click(window, "cmdBalance");
        hints << window.hintLine()->text();
    });
    withSendWindow(dialogs, QStringLiteral("13800000001"), QStringLiteral("您的车已修好"), [&](ChannelSendWindow& window) {
        click(window, "cmd");
        hints << window.hintLine()->text();
    });
    EXPECT_EQ(hints, (QStringList{unset, unset, unset}));
    // Three clicks but one box: it comes from the balance query, which reports a failure in a box
    // as well as in the hint line.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("错误,原因:") + unset});
    EXPECT_TRUE(gateway.requests().isEmpty());
}

// A send waits in a local event loop: the window is still painted, its buttons are held, and the
// time-out ends the wait.
TEST_P(GatewayWindowsTest, WhileASendWaitsTheWindowIsPaintedWithItsButtonsHeldUntilTheTimeOut)
{
    saveAccount({QStringLiteral("10086"), QStringLiteral("pw"), QString(), QStringLiteral("车行"), QString()});
    gateway.setSilent(true);
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Adds 1 for a paint event and 0 for any other. Returning false passes the event on,
            // so the window still paints itself while it is being watched.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    ScriptedDialogs dialogs;
    QString hint;
    bool heldDuringWait = false;
    // Stays at -1 if the timer below never runs; the check for at least 0 then fails, instead of
    // the paint comparison passing on a count that was never taken.
    int paintsBeforeUpdate = -1;
    withSendWindow(dialogs, QStringLiteral("13800000001"), QStringLiteral("x"), [&](ChannelSendWindow& window) {
        window.installEventFilter(&counter);
        // Set before the click, because the click does not return until the time-out. The timer
        // can fire at 100 ms only because the send runs an event loop, and the time-out must be
        // longer than that for the buttons to be found held.
        QTimer::singleShot(100, &window, [&] {
            heldDuringWait = !window.findChild<QPushButton*>(QStringLiteral("cmd"))->isEnabled() &&
                             !window.findChild<QPushButton*>(QStringLiteral("cmdClose"))->isEnabled();
            paintsBeforeUpdate = counter.paints;
            // Asks for a repaint in the middle of the wait. Paints from opening the window are
            // already in paintsBeforeUpdate, so a higher count at the end means that painting went
            // on after this point.
            window.update();
        });
        click(window, "cmd");
        hint = window.hintLine()->text();
        // The counter belongs to the test and the window to the helper, so the filter is taken off
        // while both still exist.
        window.removeEventFilter(&counter);
    });
    EXPECT_TRUE(heldDuringWait);
    ASSERT_GE(paintsBeforeUpdate, 0);
    EXPECT_GT(counter.paints, paintsBeforeUpdate);
    EXPECT_EQ(hint, QStringLiteral("短信服务商应答超时;4"));
}

// Three quick clicks on 发送 while the provider is slow: the two made during the wait are dropped,
// not sent once the answer is in and the button is enabled again.
TEST_P(GatewayWindowsTest, ClicksMadeWhileASendWaitsAreDroppedNotSentAfterTheAnswer)
{
    saveAccount({QStringLiteral("10086"), QStringLiteral("pw"), QString(), QStringLiteral("车行"), QString()});
    // The delay leaves time for the two further clicks to arrive while the first request is still
    // unanswered.
    gateway.setAnswerDelay(300);
    ScriptedDialogs dialogs;
    QString hint;
    withSendWindow(dialogs, QStringLiteral("13800000001"), QStringLiteral("x"), [&](ChannelSendWindow& window) {
        auto* send = window.findChild<QPushButton*>(QStringLiteral("cmd"));
        // The provider holds the first request: the window waits for its answer.
        QObject::connect(&gateway, &FakeGateway::requestArrived, &window, [send] {
            QueuedInput::click(send);
            QueuedInput::click(send);
        }, Qt::SingleShotConnection);
        QueuedInput::click(send);
        // Keeps the event loop running a little longer. A click that had only been put off would
        // now reach the enabled button and show up as a second request.
        QTest::qWait(100);
        hint = window.hintLine()->text();
        EXPECT_TRUE(send->isEnabled());
    });
    EXPECT_EQ(gateway.requests().size(), 1);
    EXPECT_EQ(hint, QStringLiteral("已发送，回执号:20261215001"));
}

TEST_P(GatewayWindowsTest, TheSendWindowRefusesWhileTheSavedAccountLacksAValue)
{
    // Each row lacks exactly one value and has the others filled, so the refusal can only come
    // from that one. A name of blanks counts as missing.
    const struct
    {
        ChannelAccount saved;
        const char* hint;
        const char* message;
    } rows[] = {
        {{QStringLiteral(" "), QStringLiteral("pw"), QString(), QStringLiteral("S"), QString()}, "未配置发送管理员名称！",
         "未配置发送管理员帐号，请在短信发送管理工具中配置"},
        {{QStringLiteral("10086"), QString(), QString(), QStringLiteral("S"), QString()}, "发送密码为空，不能测试!",
         "未配置发送密码，请在短信发送管理工具中配置"},
        {{QStringLiteral("10086"), QStringLiteral("pw"), QString(), QString(), QString()}, "发送签名不能为空!",
         "未配置发送签名，请在短信发送管理工具中配置"},
    };
    for (const auto& row : rows) {
        saveAccount(row.saved);
        ScriptedDialogs dialogs;
        QString hint;
        withSendWindow(dialogs, QStringLiteral("13800000001"), QStringLiteral("x"), [&](ChannelSendWindow& window) {
            click(window, "cmd");
            hint = window.hintLine()->text();
        });
        // The hint and the box differ in wording: the hint names the empty value, and the box adds
        // where the clerk can configure it.
        EXPECT_EQ(hint, QString::fromUtf8(row.hint));
        ASSERT_EQ(dialogs.messageTexts(), QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("提示:"));
        EXPECT_TRUE(gateway.requests().isEmpty());
    }
}

TEST_P(GatewayWindowsTest, SavingRefusesEmptyFieldsThenInsertsAndLaterRewritesTheRow)
{
    // One bad field per row again. Blanks alone count as empty for the name and the sign; the
    // password is tried with a text that is really empty.
    const struct
    {
        const char* name;
        const char* password;
        const char* sign;
        const char* refusal;
    } refusals[] = {
        {"  ", "pw", "S", "发送帐户名为空，不能保存!"},
        {"10086", "", "S", "发送密码为空，不能保存!"},
        {"10086", "pw", " ", "发送签名不能为空!"},
    };
    for (const auto& r : refusals) {
        ScriptedDialogs dialogs;
        QString hint;
        withConfigWindow(dialogs, [&](ChannelConfigWindow& window) {
            window.txt(0)->setText(QString::fromUtf8(r.name));
            window.txt(1)->setText(QString::fromUtf8(r.password));
            window.txt(3)->setText(QString::fromUtf8(r.sign));
            click(window, "cmdSave");
            hint = window.hintLine()->text();
        });
        EXPECT_EQ(hint, QString::fromUtf8(r.refusal));
        ASSERT_EQ(dialogs.messageTexts(), QStringList{QString::fromUtf8(r.refusal)});
        EXPECT_EQ(dialogs.shown().first().icon, int(DialogService::Information));
    }
    QString text;
    QString error;
    // None of the three refusals may have written anything: the read succeeds and gives an empty
    // text. The first save below therefore has to insert the row, and the second finds it there.
    ASSERT_TRUE(ChannelSettingsRow::read(db(), 100048, textgateway::gatewayProvider().key, &text, &error));
    EXPECT_EQ(text, QString());

    // A password with a quote and a backslash, the service left empty: saved, and shown again as typed.
    for (const QString& password : {QStringLiteral("it's\\mine"), QStringLiteral("second")}) {
        ScriptedDialogs dialogs;
        withConfigWindow(dialogs, [&](ChannelConfigWindow& window) {
            window.txt(0)->setText(QStringLiteral(" 10086 "));
            // The settings text can hold its values in single quotes, as the malformed samples
            // further down do, so a quote or backslash stored unescaped would end or change the
            // value when it is read back.
            window.txt(1)->setText(password);
            window.txt(2)->setText(QString());
            window.txt(3)->setText(QStringLiteral("车行"));
            click(window, "cmdSave");
            EXPECT_EQ(window.hintLine()->text(), QStringLiteral("保存参数成功！"));
        });
        ASSERT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("保存参数成功！")});
        EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("提示"));

        ScriptedDialogs reopened;
        withConfigWindow(reopened, [&](ChannelConfigWindow& window) {
            // The blanks around the name come back too: they are ignored when testing for an empty
            // name but not stripped from what is saved.
            EXPECT_EQ(window.txt(0)->text(), QStringLiteral(" 10086 "));
            EXPECT_EQ(window.txt(1)->text(), password);
            EXPECT_EQ(window.txt(1)->echoMode(), QLineEdit::Password);
            EXPECT_EQ(window.txt(3)->text(), QStringLiteral("车行"));
        });
        EXPECT_TRUE(reopened.messageTexts().isEmpty());
    }
    // Two saves, one row: a second insert for the same attribute would make the count 2.
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_billattribute WHERE attribute = :a"))
                  .bind(QStringLiteral(":a"), textgateway::gatewayProvider().key)
                  .Scalar()
                  .toInt(),
              1);
}

// A text of the settings is kept whole however long, as its row keeps it: the line edit's own
// limit (32 767) would cut a longer one without a word, when it is typed and when it is shown again.
TEST_P(GatewayWindowsTest, ASettingLongerThanALineEditsOwnLimitIsSavedAndShownWhole)
{
    // 40 000 characters are 7 233 more than the 32 767 a line edit accepts unless its limit is
    // raised, so a cut on either way would show.
    const QString sign(40000, QChar(0x7b7e));
    ScriptedDialogs dialogs;
    withConfigWindow(dialogs, [&](ChannelConfigWindow& window) {
        window.txt(0)->setText(QStringLiteral("10086"));
        window.txt(1)->setText(QStringLiteral("pw"));
        window.txt(3)->setText(sign);
        click(window, "cmdSave");
    });
    ASSERT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("保存参数成功！")});
    ScriptedDialogs reopened;
    withConfigWindow(reopened, [&](ChannelConfigWindow& window) {
        // Compared inside EXPECT_TRUE so that a failure prints the length shown and not two texts
        // of 40 000 characters.
        EXPECT_TRUE(window.txt(3)->text() == sign) << window.txt(3)->text().size() << " characters shown";
    });
}

TEST_P(GatewayWindowsTest, TheBalanceUsesWhatIsTypedAndShowsTheAnswerOrTheFailure)
{
    // Saved and typed values differ on purpose: the request then tells which of them the balance
    // query used.
    saveAccount({QStringLiteral("saved"), QStringLiteral("saved"), QString(), QStringLiteral("S"), QString()});
    gateway.setAnswer("88");
    ScriptedDialogs dialogs;
    withConfigWindow(dialogs, [&](ChannelConfigWindow& window) {
        window.txt(0)->setText(QStringLiteral("typed"));
        window.txt(1)->setText(QStringLiteral("typed pw"));
        click(window, "cmdBalance");
        EXPECT_EQ(window.hintLine()->text(), QStringLiteral("当前的余额:88"));
        // A long answer is shortened to its first 80 characters and "…", in the hint and in the
        // box alike, and the line end is gone.
        gateway.setAnswer(QByteArray(3000, '9') + "\r\n");
        click(window, "cmdBalance");
        EXPECT_EQ(window.hintLine()->text(), QStringLiteral("当前的余额:") + QString(80, QLatin1Char('9')) + QStringLiteral("…"));
        gateway.setSilent(true);
        click(window, "cmdBalance");
        // On failure the hint says only "Error"; the reason stands in the third box checked below.
        EXPECT_EQ(window.hintLine()->text(), QStringLiteral("Error"));
    });
    EXPECT_EQ(gateway.requests().first().value(QStringLiteral("sn")), QStringLiteral("typed"));
    EXPECT_EQ(gateway.requests().first().value(QStringLiteral("pwd")), QStringLiteral("typed pw"));
    ASSERT_EQ(dialogs.messageTexts(),
              (QStringList{QStringLiteral("当前的帐户发送余额:88"),
                           QStringLiteral("当前的帐户发送余额:") + QString(80, QLatin1Char('9')) + QStringLiteral("…"),
                           QStringLiteral("错误,原因:短信服务商应答超时")}));
    EXPECT_EQ(dialogs.shown().at(0).icon, 0);
    EXPECT_EQ(dialogs.shown().at(2).title, QStringLiteral("错误:"));
    EXPECT_EQ(dialogs.shown().at(2).icon, int(DialogService::Exclamation));
}

TEST_P(GatewayWindowsTest, TheContractsResultsAndAnEmptyErrorAfterEach)
{
    ScriptedDialogs dialogs;
    // Registered first, because the object is then created by its class name in text, the way a
    // host program gets it.
    garagedesk_register_classes(&ClassRegistry::instance());
    std::unique_ptr<QObject> object(ClassRegistry::instance().create(QStringLiteral("textgateway.clsSMSService")));
    // A second view of the object that the unique_ptr owns, so it is not deleted on its own.
    ISmsUI* channel = qobject_cast<ISmsUI*>(object.get());
    ASSERT_NE(channel, nullptr);
    channel->Init(&system(), 100048);
    EXPECT_FALSE(channel->Receive(QStringLiteral("1"), false, nullptr));
    EXPECT_TRUE(channel->Help(QString()));
    // False is no sign of failure here: the error stays empty, as the next check shows.
    EXPECT_FALSE(channel->Setting());
    EXPECT_TRUE(channel->Error()->Description().isEmpty());
    EXPECT_NE(channel->parameters(), nullptr);
    // No account has been saved, yet the attended send returns true. Missing settings are refused
    // by the window when its button is clicked, unlike unreadable ones, which make Send itself
    // fail.
    EXPECT_TRUE(channel->Send(QStringLiteral("1"), QString(), QString(), true, nullptr));
    EXPECT_TRUE(channel->Error()->Description().isEmpty());
    EXPECT_FALSE(channel->Clear());
    // Clear lets go of the parameters, which were there before it; the names below must still be
    // available afterwards.
    EXPECT_EQ(channel->parameters(), nullptr);
    EXPECT_FALSE(channel->FriendlyName().isEmpty());
    EXPECT_FALSE(channel->Description().isEmpty());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_P(GatewayWindowsTest, ASettingsTextThatIsNoObjectOrMalformedIsReportedAndOpensNoWindow)
{
    // In order: no object at all, an array holding a bare word, an object that is never closed,
    // and 20 000 nested arrays. The last would exhaust the stack of a reader that recurses without
    // a limit, so it has to end as an ordinary error.
    const QString texts[] = {
        QStringLiteral("name=10086"),
        QStringLiteral("{ name:'10086', password:'pw', sign:[f]}"),
        QStringLiteral("{ name:'10086', password:'pw'"),
        QString(20000, QLatin1Char('[')),
    };
    for (const QString& text : texts) {
        // Takes away the row of the round before, so that Init finds this text and no other under
        // the attribute.
        db().Command(QStringLiteral("DELETE FROM xt_billattribute WHERE attribute = :a"))
            .bind(QStringLiteral(":a"), textgateway::gatewayProvider().key)
            .Execute();
        db().Command(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, data_source) "
                                    "VALUES (900001, 100048, :a, '01', :text)"))
            .bind(QStringLiteral(":a"), textgateway::gatewayProvider().key)
            .bind(QStringLiteral(":text"), text)
            .Execute();
        // Names the failing text in the test output; 40 characters keep the 20 000 brackets out of
        // it.
        const std::string shown = text.left(40).toStdString();
        ScriptedDialogs dialogs;
        auto channel = std::make_unique<clsSMSService>();
        channel->Init(&system(), 100048);
        ASSERT_EQ(dialogs.shown().size(), 1) << shown;
        EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(QStringLiteral("程序错误:"))) << shown;
        EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("提示:"));
        // Two of the texts hold a readable name before the place where they break. It must not be
        // kept: an account is taken over whole or not at all.
        EXPECT_EQ(channel->account().name, QString()) << shown;

        EXPECT_FALSE(channel->Setting());
        ASSERT_EQ(dialogs.shown().size(), 2) << shown;
        EXPECT_TRUE(dialogs.shown().at(1).text.startsWith(QStringLiteral("加载错误:"))) << shown;
        EXPECT_EQ(dialogs.shown().at(1).title, QStringLiteral("错误:"));

        EXPECT_FALSE(channel->Send(QStringLiteral("1"), QString(), QString(), true, nullptr)) << shown;
        EXPECT_FALSE(channel->Error()->Description().isEmpty());
        // Still two boxes: the refused attended send leaves its reason in Error. A caller such as
        // SendTool::sendThrough shows that text itself, so a box from the channel would tell the
        // user twice.
        EXPECT_EQ(dialogs.shown().size(), 2);

        // Nor does an unattended send go out with an account that was never read: it fails with
        // the reason Init showed.
        EXPECT_FALSE(channel->Send(QStringLiteral("13800000001"), QStringLiteral("x"), QString(), false, nullptr))
            << shown;
        EXPECT_EQ(QStringLiteral("程序错误:") + channel->Error()->Description(), dialogs.shown().at(0).text) << shown;
        EXPECT_TRUE(channel->Error()->Description().startsWith(QStringLiteral("短信发送参数不是有效的设置："))) << shown;
        EXPECT_TRUE(gateway.requests().isEmpty()) << shown;
        // Keeps the boxes short even for the text of 20 000 characters, which must not be quoted
        // whole.
        for (const ShownDialog& box : dialogs.shown())
            EXPECT_LE(box.text.size(), 130) << box.text.toStdString();
    }
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, so this
// line must stay.
GD_INSTANTIATE_DB_TEST(GatewayWindowsTest);

} // namespace
