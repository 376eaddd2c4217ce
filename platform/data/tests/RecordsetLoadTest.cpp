/*
 * Loads statements into a Recordset and compares the result with a second, direct read of the same
 * statement through QSqlQuery. SetUp creates the table mix, insert and plain commands fill it,
 * driverRows builds the expected rows and expectSameAsDriver compares them cell by cell. Some
 * tests also check fixed values, so that an error common to both reads would show. The last test
 * covers a statement that breaks off midway and the state of the connection's errors afterwards.
 */
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Database.h"
#include "IsoDateText.h"
#include "TestDatabase.h"

namespace {

// A snapshot keeps each value in storage of its type; what comes out must be what the driver gives,
// with the file database's timestamps and whole amounts turned into dates and amounts.
class RecordsetLoadTest : public DbTest
{
protected:
    // The base class is set up before db() is used. Column types come from the dialect, so the
    // same table definition serves each backend.
    void SetUp() override
    {
        DbTest::SetUp();
        const Dialect& d = db().dialect();
        exec(QStringLiteral("CREATE TABLE mix (id INTEGER, name %1, amount %2, ratio DOUBLE PRECISION, big BIGINT, "
                            "posted %3, note %4, data %5)")
                 .arg(d.textType(100), d.numericType(), d.timestampType(), d.textType(30000), d.blobType()));
    }

    // The values are added in the order of the column list, which must stay in step with the
    // placeholders. A failed ASSERT leaves only this helper, so the calling test goes on with the
    // row missing.
    void insert(int id, const QVariant& name, const QVariant& amount, const QVariant& ratio, const QVariant& big,
                const QVariant& posted, const QVariant& note, const QVariant& data)
    {
        const qint64 done = db().Command(QStringLiteral("INSERT INTO mix (id, name, amount, ratio, big, posted, note, data) "
                                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
                                .addValue(id).addValue(name).addValue(amount).addValue(ratio).addValue(big)
                                .addValue(posted).addValue(note).addValue(data)
                                .Execute();
        ASSERT_EQ(done, 1) << db().Errors().Description().toStdString();
    }

    // What the driver gives for the same statement, in the form the snapshot promises.
    QVector<QVector<QVariant>> driverRows(const QString& sql)
    {
        QSqlQuery q(db().connection());
        q.setForwardOnly(true);
        // Numeric columns must arrive as doubles; as high-precision text they would fail the
        // strict type comparison in expectSameAsDriver.
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns rows.
        EXPECT_TRUE(q.exec(sql));
        const QSqlRecord record = q.record();
        QVector<QVector<QVariant>> rows;
        while (q.next()) {
            QVector<QVariant> row;
            for (int c = 0; c < record.count(); ++c) {
                QVariant v = q.value(c);
                const QString name = record.fieldName(c);
                // The conversion goes by column name, so a query that renames "posted" is compared
                // with the raw text. Text that does not parse as a date stays as it is.
                if (!isPg() && !v.isNull() && name == QLatin1String("posted") && v.metaType().id() == QMetaType::QString) {
                    const QDateTime when = IsoDateText::parse(v.toString());
                    if (when.isValid())
                        v = when;
                }
                // A whole amount can come from the file database as an integer: 12 becomes 12.0
                // here, while 1.25 is a double already and is left alone.
                if (!isPg() && !v.isNull() && name == QLatin1String("amount") && v.metaType().id() == QMetaType::LongLong)
                    v = v.toDouble();
                row << v;
            }
            rows << row;
        }
        return rows;
    }

    // The statement runs twice, once for each side, so one that gives several rows needs an ORDER
    // BY that fixes their order; otherwise equal data could be reported as different.
    void expectSameAsDriver(const QString& sql)
    {
        const QVector<QVector<QVariant>> expected = driverRows(sql);
        Recordset rs = db().Command(sql).Recordset();
        ASSERT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        ASSERT_EQ(rs.RecordCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < expected[r].size(); ++c) {
                const QVariant want = expected[r][c];
                const QVariant have = rs.value(r, c);
                SCOPED_TRACE(QStringLiteral("row %1 %2: %3").arg(r).arg(rs.FieldName(c), want.toString()).toStdString());
                // Nulls are settled first: both sides must agree, and the type carried by a null
                // is not compared.
                ASSERT_EQ(have.isNull(), want.isNull());
                if (want.isNull())
                    continue;
                ASSERT_EQ(have.metaType(), want.metaType());
                // QDateTime equality compares moments, so two values with different time specs can
                // be equal. Comparing spec, date and time separately catches a shift between local
                // time and UTC.
                if (want.metaType().id() == QMetaType::QDateTime) {
                    EXPECT_EQ(have.toDateTime().timeSpec(), want.toDateTime().timeSpec());
                    EXPECT_EQ(have.toDateTime().date(), want.toDateTime().date());
                    EXPECT_EQ(have.toDateTime().time(), want.toDateTime().time());
                } else if (want.metaType().id() == QMetaType::Double && qIsNaN(want.toDouble())) {
                    // NaN is not equal to itself, so the plain comparison below would fail even
                    // for a correct value.
                    EXPECT_TRUE(qIsNaN(have.toDouble()));
                } else {
                    EXPECT_EQ(have, want);
                }
            }
        }
    }
};

TEST_P(RecordsetLoadTest, EveryKindOfValueComesBackAsTheDriverGivesIt)
{
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58));
    const QString longText(20000, QChar(u'长'));  // more than one text block of the snapshot
    // 5000000000 does not fit 32 bits, and the empty note must stay distinct from a null. The byte
    // array needs its explicit length of 3, since its first byte is zero and would otherwise end
    // it.
    insert(1, QStringLiteral("机油滤清器-1"), 12, 0.5, qlonglong(5000000000), when, QStringLiteral(""), QByteArray("\0\1\xff", 3));
    insert(2, QStringLiteral("\uFEFFstarts with a byte order mark"), 1.25, -1e300, -1, QDate(2024, 3, 1),
           QStringLiteral("line1\nline2 'quoted' ✓"), QByteArray());
    // All columns but the id are null, which covers a null in a column of each type.
    insert(3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
    insert(4, QStringLiteral("ascii"), -0.0001, 3.0, 0, QDateTime(QDate(1900, 1, 1), QTime(0, 0)), longText, QByteArray("x"));
    // Fractions of a second the way each backend keeps them; past milliseconds the driver rounds.
    for (const char* text : {"2024-03-01 10:00:00.5", "2024-03-01 10:00:00.123", "2024-03-01 10:00:00.123456"}) {
        // The time is bound as text because QDateTime holds only milliseconds and would lose the
        // last digits of .123456 before they reached the database.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO mix (id, posted) VALUES (5, :t)"))
                      .bind(QStringLiteral("t"), QString::fromLatin1(text))
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }
    // Three rows share id 5, so posted is needed to order them: .123, then .123456, then .5.
    const QString all = QStringLiteral("SELECT id, name, amount, ratio, big, posted, note, data FROM mix ORDER BY id, posted");
    expectSameAsDriver(all);

    Recordset rs = db().Command(all).Recordset();
    // Four rows come from insert and three from the loop over the fractions.
    ASSERT_EQ(rs.RecordCount(), 7);
    // The upper-case name must find the column "posted", and a newly loaded recordset must stand
    // on its first row, the one with id 1.
    EXPECT_EQ(rs.Fields(QStringLiteral("POSTED")).toDateTime(), when);
    // The amount in this row was inserted as the integer 12 and must still come out as a double.
    EXPECT_EQ(rs.Fields(QStringLiteral("amount")).metaType().id(), QMetaType::Double);
    EXPECT_EQ(rs.value(3, 6).toString(), longText);
    // Row 4 is the first of those with id 5, so exactly 123 milliseconds are expected.
    EXPECT_EQ(rs.value(4, 5).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 123)));
    EXPECT_TRUE(rs.value(2, 1).isNull());
}

// A byte order mark at the start of a text is kept or dropped as each driver does, and kept elsewhere;
// a text of more than a megabyte takes the way of very long texts.
TEST_P(RecordsetLoadTest, TextsComeBackAsTheDriverGivesThem)
{
    // 65279 is U+FEFF. Building the character in the database puts it into the result without
    // having it in the statement's own text.
    const QString mark = isPg() ? QStringLiteral("chr(65279)") : QStringLiteral("char(65279)");
    const Dialect& d = db().dialect();
    expectSameAsDriver(QStringLiteral("SELECT %1 AS leading, %2 AS inner, %3 AS chinese")
                           .arg(d.concat({mark, QStringLiteral("'x'")}), d.concat({QStringLiteral("'x'"), mark}),
                                d.concat({mark, QStringLiteral("'机油'")})));

    // Each of these characters takes three bytes in UTF-8, so the text has 1,200,003 bytes. The
    // "end" shows a cut tail, and the short row inserted next shows whether reading goes on
    // correctly after a very long text.
    const QString huge = QString(400000, QChar(u'长')) + QStringLiteral("end");
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE doc (body TEXT)")));
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO doc (body) VALUES (?)")).addValue(huge).Execute(), 1);
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO doc (body) VALUES ('after')")).Execute(), 1);
    const Recordset rs = db().Command(QStringLiteral("SELECT body FROM doc")).Recordset();
    ASSERT_EQ(rs.RecordCount(), 2) << db().Errors().Description().toStdString();
    EXPECT_EQ(rs.value(0, 0).toString(), huge);
    EXPECT_EQ(rs.value(1, 0).toString(), QStringLiteral("after"));
}

// Thousands of rows cross the storage blocks; none may be skipped, repeated or shifted.
TEST_P(RecordsetLoadTest, ManyRowsComeBackInOrderWithNothingLost)
{
    const Dialect& d = db().dialect();
    // The recursion stops once i reaches 20000. Each row follows from its number: i = 3 gives
    // '件-3', 1.5 and 2024-01-04 08:30.
    const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                        "INSERT INTO mix (id, name, amount, posted) SELECT i, %1, i * 0.5, %2 FROM n")
                             .arg(d.concat({QStringLiteral("'件-'"), d.toText(QStringLiteral("i"))}),
                                  d.addDays(d.dateLiteral(QDateTime(QDate(2024, 1, 1), QTime(8, 30))), QStringLiteral("i")));
    ASSERT_EQ(db().Command(fill).Execute(), 20000) << db().Errors().Description().toStdString();
    const QString sql = QStringLiteral("SELECT id, name, amount, posted FROM mix ORDER BY id");
    expectSameAsDriver(sql);

    Recordset rs = db().Command(sql).Recordset();
    ASSERT_EQ(rs.RecordCount(), 20000);
    int row = 0;
    // This pass goes through the cursor instead of value(row, column) and computes what it expects
    // from the row number, independently of the driver's read. Halves are exact in binary, so the
    // amounts can be compared with plain equality.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++row) {
        const int i = row + 1;
        ASSERT_EQ(rs.Fields(0).toInt(), i);
        ASSERT_EQ(rs.Fields(1).toString(), QStringLiteral("件-%1").arg(i));
        ASSERT_EQ(rs.Fields(2).toDouble(), i * 0.5);
        ASSERT_EQ(rs.Fields(3).toDateTime(), QDateTime(QDate(2024, 1, 1).addDays(i), QTime(8, 30)));
    }
}

// A statement that fails after some rows have come must fail as a whole, not look like a shorter result.
TEST_P(RecordsetLoadTest, FailureAfterTheFirstRowsFailsTheWholeRecordset)
{
    // Row 3000 divides by zero on the server; on the file database abs() of the smallest integer overflows.
    const QString sql = isPg() ? QStringLiteral("SELECT i, 1 / (3000 - i) AS x FROM generate_series(1, 5000) AS g(i)")
                               : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                                "SELECT i, abs(-9223372036854775807 + 2999 - i) AS x FROM n");
    // On the file database row 2999 gives abs(-9223372036854775807), which still fits 64 bits; row
    // 3000 gives -9223372036854775808, whose positive counterpart does not. So 2999 good rows
    // precede the error.
    const Recordset rs = db().Command(sql).Recordset();
    EXPECT_FALSE(rs.isValid());
    // The rows read before the error must not remain visible.
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_FALSE(db().Errors().Description().isEmpty());

    // The failure must not linger: the next statement on the same database has to succeed and
    // leave the error description empty.
    const Recordset next = db().Command(QStringLiteral("SELECT 1 AS one")).Recordset();
    ASSERT_TRUE(next.isValid()) << db().Errors().Description().toStdString();
    EXPECT_EQ(next.Fields(0).toInt(), 1);
    EXPECT_TRUE(db().Errors().Description().isEmpty());
}

// The TEST_P bodies above run only through an instantiation, once for each parameter it supplies.
GD_INSTANTIATE_DB_TEST(RecordsetLoadTest);

} // namespace
