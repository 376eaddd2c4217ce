/*
 * Checks the settings text and the table row that holds it. The plain tests need no database: they
 * write an account as text, parse it back and feed the parser broken input. The parameterised ones
 * run on the fixture's database and check that a save inserts once and then updates, that ids come
 * from the shared counter, and that rows of different providers and programs stay apart.
 */
#include "AccountSetFixture.h"
#include "ChannelAccount.h"
#include "ChannelProvider.h"
#include "ChannelSettingsRow.h"
#include "JsonReader.h"
#include "ProgramNumbers.h"
#include "RecordHelper.h"
#include "Recordset.h"

#include <gtest/gtest.h>

namespace {

// The two variants differ in key as well as in hasChannel, so both can have a row under one
// program without meeting.
ChannelProvider settingsTestProvider(bool hasChannel)
{
    ChannelProvider provider;
    provider.key = hasChannel ? QStringLiteral("relay.test") : QStringLiteral("gateway.test");
    provider.configName = QStringLiteral("test");
    provider.hasChannel = hasChannel;
    return provider;
}

TEST(ChannelSettingsText, IsWrittenInTheChannelsOwnForm)
{
    ChannelAccount account{QStringLiteral("10086"), QStringLiteral("pw"), QStringLiteral("01"), QStringLiteral("车行"),
                           QStringLiteral("7")};
    // The account holds channel '7' in both checks, but the text names it only for a provider that
    // has channels. The strings are compared exactly, including the blank after the opening brace
    // and none before the closing one.
    EXPECT_EQ(account.settingsText(settingsTestProvider(false)),
              QStringLiteral("{ name:'10086', password:'pw', service:'01', sign:'车行'}"));
    EXPECT_EQ(account.settingsText(settingsTestProvider(true)),
              QStringLiteral("{ name:'10086', password:'pw', service:'01', sign:'车行', channel:'7'}"));
}

TEST(ChannelSettingsText, ValuesWithQuotesAndBackslashesReadBackAsTyped)
{
    const QString values[] = {
        QStringLiteral("O'Brien"), QStringLiteral("a\\b"), QStringLiteral("end\\"), QStringLiteral("\\'"),
        QStringLiteral("'"), QStringLiteral("  blanks kept  "), QStringLiteral("x\"y"), QStringLiteral("\\u0041"),
        QStringLiteral("/* not a comment */"), QStringLiteral("}, name:'other'"),
    };
    for (const QString& value : values) {
        const ChannelProvider provider = settingsTestProvider(true);
        // The added digits make the five fields differ, so a value read into the wrong field is
        // noticed. The name stays bare, so that "end\" has its backslash right before the closing
        // quote.
        const ChannelAccount written{value, value + QLatin1Char('1'), value + QLatin1Char('2'), value + QLatin1Char('3'),
                                     value + QLatin1Char('4')};
        ChannelAccount read;
        QString error;
        ASSERT_TRUE(read.readSettingsText(written.settingsText(provider), provider, &error)) << value.toStdString();
        // Parsing may succeed and still leave a complaint in the reader's error text; that has to
        // be empty too.
        EXPECT_EQ(JsonErrors(), QString()) << value.toStdString();
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.password, written.password);
        EXPECT_EQ(read.service, written.service);
        EXPECT_EQ(read.sign, written.sign);
        EXPECT_EQ(read.channel, written.channel);
    }
}

TEST(ChannelSettingsText, ATextWithoutChannelReadsItEmptyAndNoObjectIsAFailure)
{
    const ChannelProvider provider = settingsTestProvider(true);
    ChannelAccount account;
    // The old value shows that a text lacking the key clears the field rather than leaving it.
    account.channel = QStringLiteral("old");
    QString error;
    ASSERT_TRUE(account.readSettingsText(QStringLiteral("{ name:'a', password:'b', service:'c', sign:'d'}"), provider,
                                         &error));
    EXPECT_EQ(account.channel, QString());
    EXPECT_FALSE(account.readSettingsText(QStringLiteral("name=a"), provider, &error));
    EXPECT_FALSE(error.isEmpty());
    // The refused text changes nothing: the name is still the one from the successful read before
    // it.
    EXPECT_EQ(account.name, QStringLiteral("a"));
}

TEST(ChannelSettingsText, AMalformedOrTooDeepTextIsRefusedInOneShortLine)
{
    const ChannelProvider provider = settingsTestProvider(true);
    // Positions in the reasons count from one: in the second row the f of [f] is the 19th
    // character, and in the third the t of tru is the 22nd. The 20000 brackets check that nesting
    // is cut off by a limit instead of using up the stack, and the 3000 x's that a long bad token
    // does not get into the message whole.
    const struct
    {
        QString text;
        const char* reason;
    } rows[] = {
        {QStringLiteral("{ name:'b', password:'c'"), "Missing '}'"},
        {QStringLiteral("{ name:'b', sign:[f]}"), "Invalid Boolean at position 19"},
        {QStringLiteral("{ name:'b', password:tru, sign:'s'}"), "Invalid Boolean at position 22"},
        {QStringLiteral("{ name:'b', name:'c'}"), "Key already present: name"},
        {QStringLiteral("[1, 2.5nn"), "Invalid null value"},
        {QString(20000, QLatin1Char('[')), "Too deeply nested"},
        {QStringLiteral("{ name:'b', password:tru") + QString(3000, QLatin1Char('x')), "Invalid Boolean"},
    };
    for (const auto& row : rows) {
        ChannelAccount account;
        // A name set beforehand shows whether a refused text altered the account, even where the
        // text itself has a valid name ahead of the mistake.
        account.name = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(account.readSettingsText(row.text, provider, &error)) << row.reason;
        EXPECT_TRUE(error.startsWith(QStringLiteral("短信发送参数不是有效的设置："))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.reason))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1Char('\n'))) << error.toStdString();
        // The reason has to fit a message box or hint, so its length must not grow with the input;
        // the limit holds for the 20000 character row as well.
        EXPECT_LE(error.size(), 120) << row.reason;
        EXPECT_EQ(account.name, QStringLiteral("kept")) << row.reason;
    }
}

class ChannelSettingsRowTest : public AccountSetFixture
{
protected:
    qint64 maxAutoid() { return db().Command(QStringLiteral("SELECT MAX(autoid) FROM xt_billattribute")).Scalar().toLongLong(); }
    // Counts the key's rows under all programs, so a stray row saved under another program number
    // would be noticed too.
    int rowsOf(const QString& key)
    {
        return db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_billattribute WHERE attribute = :a"))
            .bind(QStringLiteral(":a"), key)
            .Scalar()
            .toInt();
    }
};

TEST_P(ChannelSettingsRowTest, FirstSaveInsertsTheRowAndASecondChangesOnlyItsText)
{
    const QString key = QStringLiteral("gateway.test");
    // Taken before the save, so the expected id does not depend on what rows the fixture starts
    // with.
    const qint64 before = maxAutoid();
    QString error;
    ASSERT_TRUE(ChannelSettingsRow::write(db(), ProgramNumber::TextChannels, key,
                                          QStringLiteral("{ name:'a'}"), &error))
        << error.toStdString();
    const QString select = QStringLiteral(
        "SELECT autoid, ProgID, code, caption, text, comments, isEdit, data_type, data_source FROM xt_billattribute "
        "WHERE attribute = :a");
    Recordset first = db().Command(select).bind(QStringLiteral(":a"), key).Recordset();
    ASSERT_EQ(first.RecordCount(), 1);
    EXPECT_EQ(first.Fields(QStringLiteral("autoid")).toLongLong(), before + 1);
    // The literal pins the number behind ProgramNumber::TextChannels: rows already saved would no
    // longer be found if the constant changed.
    EXPECT_EQ(first.Fields(QStringLiteral("ProgID")).toInt(), 100048);
    EXPECT_EQ(first.Fields(QStringLiteral("code")).toString(), QStringLiteral("01"));
    EXPECT_EQ(first.Fields(QStringLiteral("caption")).toString(), QString());
    EXPECT_EQ(first.Fields(QStringLiteral("isEdit")).toInt(), 0);
    EXPECT_EQ(first.Fields(QStringLiteral("data_type")).toInt(), 0);

    // The caption is changed behind the writer's back to tell an update from a delete and insert:
    // the latter would bring the caption back to empty and, with an id from the counter, give the
    // row a new autoid.
    db().Command(QStringLiteral("UPDATE xt_billattribute SET caption = :c WHERE attribute = :a"))
        .bind(QStringLiteral(":c"), QStringLiteral("kept"))
        .bind(QStringLiteral(":a"), key)
        .Execute();
    // The second save is given the number itself and must still find the row saved with the
    // constant.
    ASSERT_TRUE(ChannelSettingsRow::write(db(), 100048, key, QStringLiteral("{ name:'b'}"), &error));
    Recordset second = db().Command(select).bind(QStringLiteral(":a"), key).Recordset();
    ASSERT_EQ(second.RecordCount(), 1);
    EXPECT_EQ(second.Fields(QStringLiteral("autoid")).toLongLong(), before + 1);
    EXPECT_EQ(second.Fields(QStringLiteral("caption")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(second.Fields(QStringLiteral("data_source")).toString(), QStringLiteral("{ name:'b'}"));
}

// A channel's row takes its id where the print schemes and the account-set tool take theirs, so that
// a row one of them adds next does not meet it, where one above the largest id was the id the
// counter gave next and that row's insert was refused.
TEST_P(ChannelSettingsRowTest, ARowTakesItsIdWhereTheOtherWritersOfTheTableDo)
{
    RecordHelper ids(&db());
    // Stands in for another writer of the table, taking its id from the same counter. It returns
    // the number of rows inserted, so the caller can check for 1; the id check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    auto addNature = [&] {
        qint64 id = 0;
        EXPECT_EQ(ids.NewID(QStringLiteral("xt_billattribute"), QStringLiteral("autoid"), id), QString());
        return db().Command(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption)"
                                           " VALUES (:id, 500005, '单据性质', :code, :code)"))
                   .bind(QStringLiteral(":id"), id)
                   .bind(QStringLiteral(":code"), QString::number(id))
                   .Execute();
    };
    ASSERT_EQ(addNature(), 1) << db().Errors().Description().toStdString();
    QString error;
    ASSERT_TRUE(ChannelSettingsRow::write(db(), ProgramNumber::TextChannels, QStringLiteral("gateway.test"),
                                          QStringLiteral("{ name:'a'}"), &error))
        << error.toStdString();
    // If the first row got id 41, the channel's row takes 42 from the counter and this one 43. Had
    // the channel used the largest id plus one without telling the counter, the counter would give
    // 42 again here and the insert would fail.
    EXPECT_EQ(addNature(), 1) << db().Errors().Description().toStdString();
}

TEST_P(ChannelSettingsRowTest, TwoProvidersKeepTheirRowsSideBySide)
{
    const ChannelProvider gateway = settingsTestProvider(false);
    const ChannelProvider relay = settingsTestProvider(true);
    QString error;
    ASSERT_TRUE(ChannelSettingsRow::write(db(), 100048, gateway.key,
                                          ChannelAccount{QStringLiteral("g"), {}, {}, {}, {}}.settingsText(gateway), &error));
    // The quote in the name has to survive two layers, the escaping in the settings text and the
    // binding in the statement.
    ASSERT_TRUE(ChannelSettingsRow::write(db(), 100048, relay.key,
                                          ChannelAccount{QStringLiteral("r'1"), {}, {}, {}, {}}.settingsText(relay), &error));
    EXPECT_EQ(rowsOf(gateway.key), 1);
    EXPECT_EQ(rowsOf(relay.key), 1);

    // Both rows are read only after both saves, so a second save that overwrote the first
    // provider's row would show in g.
    ChannelAccount g, r;
    ASSERT_TRUE(ChannelSettingsRow::readAccount(db(), 100048, gateway, &g, &error));
    ASSERT_TRUE(ChannelSettingsRow::readAccount(db(), 100048, relay, &r, &error));
    EXPECT_EQ(g.name, QStringLiteral("g"));
    EXPECT_EQ(r.name, QStringLiteral("r'1"));

    // Another program's row of the same provider is its own.
    ChannelAccount none;
    // Nothing is saved under program 0, so the read succeeds and leaves the fresh account's name
    // empty.
    ASSERT_TRUE(ChannelSettingsRow::readAccount(db(), 0, gateway, &none, &error));
    EXPECT_EQ(none.name, QString());
}

TEST_P(ChannelSettingsRowTest, AProviderKeyIsBoundNotPastedIntoTheStatement)
{
    // Pasted into the SQL, the first quote would end the literal and the OR would widen the
    // condition to other providers' rows. The UPDATE could then match those and no row would be
    // inserted under this key.
    const QString key = QStringLiteral("x' OR attribute <> '");
    QString error;
    ASSERT_TRUE(ChannelSettingsRow::write(db(), 100048, key, QStringLiteral("{ name:'k'}"), &error)) << error.toStdString();
    // One row found under the exact text shows that the quotes were stored as part of the key.
    EXPECT_EQ(rowsOf(key), 1);
    QString text;
    // A key that was never saved reads as success with an empty text, not as the row saved above.
    ASSERT_TRUE(ChannelSettingsRow::read(db(), 100048, QStringLiteral("other"), &text, &error));
    EXPECT_EQ(text, QString());
}

// gtest runs TEST_P cases only for a suite that has been instantiated; the plain TEST cases above
// do not depend on this.
GD_INSTANTIATE_DB_TEST(ChannelSettingsRowTest);

} // namespace
