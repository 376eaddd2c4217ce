/*
 * Sends values through the database layer and back: awkward texts, typed values, dates, prefixes,
 * column names and binary files. The fixture builds an item table from the dialect's own column
 * types, so one test body can serve backends whose SQL differs. The tests write their rows first,
 * read them back as a Scalar or a Recordset and compare them with values known on the C++ side.
 * Row counts and reads without a WHERE rely on the tables holding nothing but the test's own rows.
 */
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "Database.h"
#include "TestDatabase.h"

namespace {

class ValuesTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since db() and exec() are used right after it.
        DbTest::SetUp();
        const Dialect& d = db().dialect();
        // No column but the id gets a constraint here, so a test may insert 名称 alone and leave the
        // rest Null.
        exec(QStringLiteral("CREATE TABLE item (id %1, 名称 %2, amount %3, posted %4, flag INTEGER, data %5)")
                 .arg(d.autoIdColumn(), d.textType(200), d.numericType(), d.timestampType(), d.blobType()));
    }
};

TEST_P(ValuesTest, AwkwardTextsRoundTripAndAreFoundByEscapedLike)
{
    const QStringList texts = {
        QStringLiteral("O'Brien"),   QStringLiteral("100%"),      QStringLiteral("a_b"),
        QStringLiteral("C:\\temp\\"), QStringLiteral("\"quoted\""), QStringLiteral("机油滤清器（大号）"),
        QStringLiteral("'; DROP TABLE item; --"), QStringLiteral(""), QStringLiteral("line1\nline2"),
        // what the texts above would match if their %, _ and \ acted as wildcards
        QStringLiteral("axb"), QStringLiteral("100 units"), QStringLiteral("C:temp%"),
    };
    // All rows go in before the first lookup, because the LIKE counts below are taken over the
    // whole list.
    for (const QString& t : texts)
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO item (名称) VALUES (:t)")).bind(QStringLiteral(":t"), t).Execute(), 1)
            << db().Errors().Description().toStdString();

    for (const QString& t : texts) {
        // The placeholder is bound as "t" here and as ":t" in the insert above; both spellings
        // must reach the same parameter.
        const QVariant back =
            db().Command(QStringLiteral("SELECT 名称 FROM item WHERE 名称 = :t")).bind(QStringLiteral("t"), t).Scalar();
        EXPECT_EQ(back.toString(), t);

        // Only the rows containing the text itself: %, _ and \ in it must not act as wildcards.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM item WHERE 名称 LIKE :p") + db().dialect().likeEscape();
        // The outer % signs are added after escaping, so they alone stay wildcards. Unescaped,
        // "a_b" would also count "axb", giving 2 instead of 1, and "100%" would also count "100
        // units". With a backslash taken as an escape sign, "C:\temp\" would find "C:temp%".
        const QVariant count = db().Command(sql)
                                   .bind(QStringLiteral(":p"), QLatin1Char('%') + Dialect::escapeLike(t) + QLatin1Char('%'))
                                   .Scalar();
        // The expected count is worked out by plain substring search over the same list. The empty
        // text gives the pattern "%%", which matches all 12 rows, as none of them holds a Null.
        const int expected = t.isEmpty() ? int(texts.size()) : int(std::count_if(texts.begin(), texts.end(), [&](const QString& o) {
            return o.contains(t);
        }));
        EXPECT_EQ(count.toInt(), expected) << t.toStdString();
    }
}

TEST_P(ValuesTest, TypedValuesComeBackAsTheSameTypesOnBothBackends)
{
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58));
    // The length is given because the literal starts with a zero byte; without it the array would
    // end there and be empty.
    const QByteArray bytes("\x00\x01\xff\x7fzip", 7);
    // The ? values are taken in the order of the column list, so the addValue calls must keep that
    // order. ExecuteInsert hands back the new row's id, which the next query uses to find the row.
    const QVariant id = db().Command(QStringLiteral("INSERT INTO item (名称, amount, posted, flag, data) VALUES (?, ?, ?, ?, ?)"))
                            .addValue(QString())
                            .addValue(12)
                            .addValue(when)
                            .addValue(true)
                            .addValue(bytes)
                            .ExecuteInsert(QStringLiteral("id"));
    ASSERT_TRUE(id.isValid()) << db().Errors().Description().toStdString();

    Recordset rs = db().Command(QStringLiteral("SELECT * FROM item WHERE id = :id")).bind(QStringLiteral("id"), id).Recordset();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_FALSE(rs.Fields(QStringLiteral("名称")).isNull()) << "a null QString is bound as empty text";
    // The amount was bound as the integer 12 but must come back as a double: the column decides
    // the type, not the value that was bound.
    EXPECT_EQ(rs.Fields(QStringLiteral("amount")).metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs.Fields(QStringLiteral("amount")).toDouble(), 12.0);
    EXPECT_EQ(rs.Fields(QStringLiteral("posted")).metaType().id(), QMetaType::QDateTime);
    EXPECT_EQ(rs.Fields(QStringLiteral("posted")).toDateTime(), when);
    EXPECT_EQ(rs.Fields(QStringLiteral("flag")).toInt(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("data")).toByteArray(), bytes);

    // A bound QDate matches the stored timestamp of that midnight, and the dialect's date pieces agree.
    const Dialect& d = db().dialect();
    // No WHERE is needed, as the table holds the single row inserted above.
    db().Command(QStringLiteral("UPDATE item SET posted = :d")).bind(QStringLiteral("d"), QDate(2024, 3, 1)).Execute();
    // All six fragments go into one arg call, which replaces the markers in a single pass, so a %
    // inside a fragment is not taken for a marker. Expected values: 2024-03-01 less 2 days is
    // February 28, since that February has 29 days; from there to March 11 at 8:00 is 10 days, the
    // hours adding none.
    Recordset dates = db().Command(QStringLiteral("SELECT %1 AS plus, %2 AS diff, %3 AS y, %4 AS m, %5 AS dd, %6 AS txt FROM item "
                                                  "WHERE posted = :d")
                                       .arg(d.addDays(QStringLiteral("posted"), QStringLiteral("-2")),
                                            d.daysBetween(QStringLiteral("posted"), d.dateLiteral(QDateTime(QDate(2024, 3, 11), QTime(8, 0)))),
                                            d.year(QStringLiteral("posted")), d.month(QStringLiteral("posted")),
                                            d.day(QStringLiteral("posted")), d.dateText(QStringLiteral("posted"))))
                          .bind(QStringLiteral("d"), QDate(2024, 3, 1))
                          .Recordset();
    ASSERT_EQ(dates.RecordCount(), 1) << db().Errors().Description().toStdString();
    EXPECT_EQ(dates.Fields(QStringLiteral("plus")).toDateTime(), QDateTime(QDate(2024, 2, 28), QTime(0, 0)));
    EXPECT_EQ(dates.Fields(QStringLiteral("diff")).toInt(), 10);
    EXPECT_EQ(dates.Fields(QStringLiteral("y")).toInt(), 2024);
    EXPECT_EQ(dates.Fields(QStringLiteral("m")).toInt(), 3);
    EXPECT_EQ(dates.Fields(QStringLiteral("dd")).toInt(), 1);
    EXPECT_EQ(dates.Fields(QStringLiteral("txt")).toString(), QStringLiteral("2024-03-01"));
}

// A prefix is matched exactly whichever way the dialect reads it: no wildcard, no neighbour.
TEST_P(ValuesTest, StartsWithKeepsTheTextsThatBeginWithThePrefix)
{
    // The NOT NULL matters: the list below contains a null QString, and its insert succeeds only
    // if it is bound as empty text.
    exec(QStringLiteral("CREATE TABLE code (c TEXT NOT NULL)"));
    exec(QStringLiteral("CREATE INDEX code_c ON code (c)"));
    const QStringList codes{QStringLiteral("0"),    QStringLiteral("01"),     QStringLiteral("0101"), QStringLiteral("010199"),
                            QStringLiteral("011"),  QStringLiteral("01%"),    QStringLiteral("01_x"), QStringLiteral("02"),
                            QStringLiteral("1"),    QString(),                QStringLiteral("配件"),  QStringLiteral("配件01"),
                            QStringLiteral("配件01A"), QStringLiteral("配"),   QStringLiteral("01\\")};
    for (const QString& code : codes)
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO code (c) VALUES (:c)")).bind(QStringLiteral("c"), code).Execute(), 1);
    // "01" must find seven texts but not "0", "02" or "1"; "010" must leave out "01" and "011". If
    // the % of "01%" were a wildcard, that case would find the same seven rows instead of one. "配"
    // is shorter than the prefix "配件" and must stay out.
    const struct
    {
        QString prefix;
        QStringList found;
    } cases[] = {
        {QStringLiteral("01"), {QStringLiteral("01"), QStringLiteral("01%"), QStringLiteral("010199"), QStringLiteral("0101"),
                                QStringLiteral("011"), QStringLiteral("01\\"), QStringLiteral("01_x")}},
        {QStringLiteral("010"), {QStringLiteral("010199"), QStringLiteral("0101")}},
        {QStringLiteral("01%"), {QStringLiteral("01%")}},
        {QStringLiteral("配件"), {QStringLiteral("配件"), QStringLiteral("配件01"), QStringLiteral("配件01A")}},
        {QStringLiteral("9"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString());
        const Recordset rs = db().Command(QStringLiteral("SELECT c FROM code WHERE ")
                                          + db().dialect().startsWith(QStringLiteral("c"), QStringLiteral(":p"), int(c.prefix.size())))
                                 .bind(QStringLiteral("p"), c.prefix)
                                 .Recordset();
        // The prefix "9" rightly finds nothing, so a failed query has to be told from an empty
        // result before the lists are compared.
        ASSERT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QStringList found;
        for (int i = 0; i < rs.RecordCount(); ++i)
            found << rs.value(i, 0).toString();
        // The query has no ORDER BY, so both lists are sorted in C++ to make the comparison
        // independent of row order.
        found.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(found, expected);
    }
}

TEST_P(ValuesTest, FieldNamesAreFoundWhateverTheirCase)
{
    // The column name is unquoted, and databases differ in the case they report for such names;
    // the lookup must work with whichever comes back.
    exec(QStringLiteral("CREATE TABLE part (PartCode TEXT, 数量 INTEGER)"));
    exec(QStringLiteral("INSERT INTO part (PartCode, 数量) VALUES ('A1', 3)"));
    Recordset rs = db().Command(QStringLiteral("SELECT PartCode, 数量 FROM part")).Recordset();
    for (const QString& name : {QStringLiteral("partcode"), QStringLiteral("PARTCODE"), QStringLiteral("PartCode")})
        EXPECT_EQ(rs.Fields(name).toString(), QStringLiteral("A1")) << name.toStdString();
    EXPECT_EQ(rs.Fields(QStringLiteral("数量")).toInt(), 3);
    // An unknown name is no error: the value reads as Null, and fieldIndex tells it from a real
    // Null by returning -1.
    EXPECT_TRUE(rs.Fields(QStringLiteral("missing")).isNull());
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("missing")), -1);
}

TEST_P(ValuesTest, BinaryFieldGoesFromFileToFileUnchanged)
{
    QTemporaryDir dir;
    QByteArray content;
    // 7 and 256 share no factor, so the bytes run through all 256 values, zero included, before
    // repeating. The length is above 65535, so a size cut to 16 bits would show.
    for (int i = 0; i < 70000; ++i)
        content.append(char(i * 7));
    const QString source = dir.filePath(QStringLiteral("drawing.zip"));
    {
        // The inner block closes the file, which flushes its buffer, before bindFile reads it.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    SqlCommand insert = db().Command(QStringLiteral("INSERT INTO item (名称, data) VALUES ('图纸', :data)"));
    ASSERT_TRUE(insert.bindFile(QStringLiteral("data"), source));
    ASSERT_EQ(insert.Execute(), 1) << db().Errors().Description().toStdString();
    // A file that does not exist is reported by bindFile itself, without executing the command.
    EXPECT_FALSE(db().Command(QStringLiteral("SELECT 1")).bindFile(QStringLiteral("x"), dir.filePath(QStringLiteral("none"))));

    Recordset rs = db().Command(QStringLiteral("SELECT data, 名称 FROM item")).Recordset();
    const QString target = dir.filePath(QStringLiteral("out.zip"));
    // The field name is given in capitals on purpose: saving must ignore case as Fields does.
    ASSERT_TRUE(rs.SaveFieldToFile(QStringLiteral("DATA"), target));
    QFile back(target);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), content);
    EXPECT_FALSE(rs.SaveFieldToFile(QStringLiteral("data"), target, false)) << "an existing file is kept without overwrite";
    // Moving past the only row leaves no current record, and saving must then return false.
    rs.MoveNext();
    EXPECT_FALSE(rs.SaveFieldToFile(QStringLiteral("data"), dir.filePath(QStringLiteral("eof.bin"))));
}

// TEST_P bodies run only for an instantiated suite, and the fixture is visible only inside this
// unnamed namespace, so this line has to stay within it.
GD_INSTANTIATE_DB_TEST(ValuesTest);

} // namespace
