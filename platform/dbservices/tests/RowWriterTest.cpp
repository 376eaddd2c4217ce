#include "RowWriter.h"

#include "Database.h"
#include "RecordHelper.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"

#include <QDate>
#include <QDateTime>

namespace {

// A document header and its lines, as small as the writers need: a line's item may not be Null,
// so that a Null item makes that one statement fail.
class RowWriterDb : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A failed ASSERT returns only from the function it stands in, so a failure in the base
        // set-up has to be asked for here before its database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE gd_doc (单据ID integer PRIMARY KEY, 单号 varchar(40),"
                                        " 合计 numeric(18,4), 日期 timestamp, 备注 varchar(40))")));
        // No foreign key ties a line to its header: document 8 has a line but no row in gd_doc,
        // and lines can be written for it.
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE gd_doc_line (明细ID integer PRIMARY KEY, 单据ID integer NOT NULL,"
                                        " 项目 varchar(20) NOT NULL, 金额 numeric(18,4) NOT NULL)")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO gd_doc (单据ID, 单号, 合计) VALUES (7, 'D7', 30)")));
        // Ids 1 to 3 are taken here, which is why the tests expect the first new line to get 4.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO gd_doc_line (明细ID, 单据ID, 项目, 金额) VALUES"
                                        " (1, 7, 'a', 10), (2, 7, 'b', 20), (3, 8, 'other', 5)")));
        ids.Init(&db());
    }

    QString scalar(const QString& sql) { return ValueConverter::ToText(db().Command(sql).Scalar()); }
    // Puts a document's lines into one text in id order, such as "1:a:10 2:b:20", so that a single
    // comparison shows a missing, extra or changed line.
    QString lines(qint64 doc)
    {
        Recordset rs = db().Command(QStringLiteral("SELECT 明细ID, 项目, 金额 FROM gd_doc_line WHERE 单据ID=:d ORDER BY 明细ID"))
                           .bind(QStringLiteral("d"), doc)
                           .Recordset();
        QStringList shown;
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext()) {
            shown << QStringLiteral("%1:%2:%3")
                         .arg(ValueConverter::ToText(rs.Fields(QStringLiteral("明细ID"))),
                              ValueConverter::ToText(rs.Fields(QStringLiteral("项目"))),
                              Money::fromVariant(rs.Fields(QStringLiteral("金额"))).text());
        }
        return shown.join(u' ');
    }
    // The item is a QVariant so that a test can hand in Null. The amount must be a text
    // Money::parse accepts, because its result is dereferenced at once.
    RowValues line(const QVariant& item, const QString& amount)
    {
        RowValues values;
        values.set(QStringLiteral("项目"), item).set(QStringLiteral("金额"), *Money::parse(amount));
        return values;
    }

    RecordHelper ids;
};

TEST_P(RowWriterDb, AHeaderIsInsertedAndUpdatedFromItsValuesBound)
{
    RowWriter header(db(), QStringLiteral("gd_doc"), QStringLiteral("单据ID"));
    RowValues values;
    // The quote would end a literal and the rest would run as a statement if the value were pasted
    // into the SQL; bound, it comes back letter for letter.
    values.set(QStringLiteral("单号"), QStringLiteral("O'Neil; DROP TABLE gd_doc"))
        .set(QStringLiteral("合计"), *Money::parse(QStringLiteral("99999999999.9999")))
        .set(QStringLiteral("日期"), QDate(1900, 1, 1))
        .set(QStringLiteral("备注"), QString(""));
    ASSERT_TRUE(header.insert(9, values)) << header.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT 单号 FROM gd_doc WHERE 单据ID=9")), QStringLiteral("O'Neil; DROP TABLE gd_doc"));
    EXPECT_EQ(Money::fromVariant(db().Command(QStringLiteral("SELECT 合计 FROM gd_doc WHERE 单据ID=9")).Scalar()).text(),
              QStringLiteral("99999999999.9999"));
    // A QDate carries no time of day, so the timestamp column is expected to hold midnight of that
    // day.
    EXPECT_EQ(ValueConverter::toDateTime(db().Command(QStringLiteral("SELECT 日期 FROM gd_doc WHERE 单据ID=9")).Scalar()),
              QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // QString("") is empty but not null, unlike QString(). The database itself counts the row, so
    // Null and an empty text cannot be mistaken for each other.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM gd_doc WHERE 单据ID=9 AND 备注 IS NOT NULL")), QStringLiteral("1"))
        << "an empty text is stored empty, not Null";

    // A later value of a column replaces the earlier one.
    RowValues change;
    change.set(QStringLiteral("单号"), QStringLiteral("D9")).set(QStringLiteral("单号"), QStringLiteral("D10"));
    ASSERT_TRUE(header.update(9, change));
    EXPECT_EQ(header.affected(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 单号 FROM gd_doc WHERE 单据ID=9")), QStringLiteral("D10"));
    // Document 7 is read again to show that the update was held to the key it was given.
    EXPECT_EQ(scalar(QStringLiteral("SELECT 单号 FROM gd_doc WHERE 单据ID=7")), QStringLiteral("D7"));
}

// A column is named once however its name is spelled: names that differ only in case are one
// column, names that differ otherwise (also in their first letter) are two.
TEST(RowValues, ColumnNamesAreMatchedWithoutCase)
{
    // "Note" and "Mote" differ only in their first letter, while "Ωx" and "ωy" share theirs apart
    // from case. The Greek pairs need case matching beyond ASCII.
    const struct
    {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {{"Note", "note", true},    {"NOTE", "nOtE", true},   {"Σύνολο", "σύνολο", true}, {"单号", "单号", true},
                 {"单号", "合计", false},   {"单号", "单价", false},  {"Note", "Nota", false},     {"Note", "Mote", false},
                 {"_id", "_ID", true},      {"a1", "A1", true},       {"Ωx", "ωy", false}};
    for (const auto& c : cases) {
        RowValues values;
        values.set(QString::fromUtf8(c.first), 1).set(QString::fromUtf8(c.second), 2);
        // Both names are set in the same RowValues, so its size gives the verdict: 1 when the
        // second value replaced the first, 2 when they stand side by side.
        EXPECT_EQ(values.size(), c.same ? 1 : 2) << c.first << " / " << c.second;
        EXPECT_TRUE(values.has(QString::fromUtf8(c.first).toUpper())) << c.first;
    }
}

TEST_P(RowWriterDb, NamesThatAreNoPlainNamesRunNothing)
{
    const struct
    {
        // The bad name is the table in some rows and the column in others: an added statement, an
        // added assignment, a leading digit, an empty name, a trailing line break and an inner
        // space.
        const char* table;
        const char* column;
    } cases[] = {{"gd_doc; DELETE FROM gd_doc_line", "单号"}, {"gd_doc", "单号=单号,合计"}, {"gd_doc", "1单号"}, {"", "单号"}, {"gd_doc", "单号\n"}, {"gd_doc", "单 号"}};
    for (const auto& c : cases) {
        RowWriter header(db(), QString::fromUtf8(c.table), QStringLiteral("单据ID"));
        RowValues values;
        values.set(QString::fromUtf8(c.column), 1);
        EXPECT_FALSE(header.update(7, values)) << c.table << " / " << c.column;
        EXPECT_FALSE(header.lastError().isEmpty());
    }
    // Both lines still being there shows that the DELETE carried in the first table name did not
    // run.
    EXPECT_EQ(lines(7), QStringLiteral("1:a:10 2:b:20"));
    // A digit is fine after the first character, and so is a leading underscore. U+20000 takes two
    // UTF-16 units in a QString, so a check of single units would not see it as a letter.
    for (const char* plain : {"单号", "_合计2", "\U00020000列"})
        EXPECT_TRUE(RowWriter::isPlainName(QString::fromUtf8(plain))) << plain;
}

// New lines take ids in the order written, stored lines are updated only in their own document,
// and a removed line of another document stays.
TEST_P(RowWriterDb, LinesAreInsertedUpdatedAndRemovedWithinTheirDocument)
{
    LineWriter writer(db(), ids, QStringLiteral("gd_doc_line"), QStringLiteral("明细ID"), QStringLiteral("单据ID"));
    ASSERT_TRUE(writer.remove(7, {2, 3})) << writer.lastError().toStdString();
    ASSERT_TRUE(writer.reserve(2));
    // A key of 0 marks a new line, and the writer puts the id it took into the variable. Any other
    // key names a stored line and stays as it is.
    qint64 stored = 1;
    qint64 first = 0;
    qint64 second = 0;
    qint64 otherDocs = 3;
    ASSERT_TRUE(writer.write(7, &stored, line(QStringLiteral("a2"), QStringLiteral("10.5"))));
    ASSERT_TRUE(writer.write(7, &first, line(QStringLiteral("c"), QStringLiteral("0.0001"))));
    ASSERT_TRUE(writer.write(7, &second, line(QStringLiteral("d"), QStringLiteral("-3"))));
    ASSERT_TRUE(writer.write(7, &otherDocs, line(QStringLiteral("stolen"), QStringLiteral("1"))));
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(lines(7), QStringLiteral("1:a2:10.5 4:c:0.0001 5:d:-3"));
    EXPECT_EQ(lines(8), QStringLiteral("3:other:5"));
    // The reserved block of two was used up by 4 and 5, so this line must fetch another id.
    qint64 beyondBlock = 0;
    ASSERT_TRUE(writer.write(8, &beyondBlock, line(QStringLiteral("e"), QStringLiteral("1"))));
    EXPECT_EQ(beyondBlock, 6) << "a line past the reserved block takes an id of its own";
}

// The header and its lines in one transaction: a line the database refuses takes the header,
// the lines before it and the removals back with it (and, on the file database, the ids it took;
// on the server they were taken apart and are a gap).
TEST_P(RowWriterDb, ALineThatFailsLeavesNothingOfTheSave)
{
    for (bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "new document" : "stored document");
        const qint64 doc = isNew ? 9 : 7;
        {
            // The guard is left without a commit at the end of this block, and that rolls
            // everything back. The queries come after it, since PostgreSQL refuses further
            // statements in a transaction once one has failed.
            TransactionGuard transaction(db(), Database::Level::FailsTogether);
            ASSERT_TRUE(transaction.active());
            RowWriter header(db(), QStringLiteral("gd_doc"), QStringLiteral("单据ID"));
            RowValues values;
            values.set(QStringLiteral("单号"), QStringLiteral("D-new"));
            ASSERT_TRUE(isNew ? header.insert(doc, values) : header.update(doc, values));
            LineWriter writer(db(), ids, QStringLiteral("gd_doc_line"), QStringLiteral("明细ID"), QStringLiteral("单据ID"));
            ASSERT_TRUE(writer.remove(doc, {2}));
            ASSERT_TRUE(writer.reserve(3));
            qint64 keys[3] = {isNew ? 0 : 1, 0, 0};
            ASSERT_TRUE(writer.write(doc, &keys[0], line(QStringLiteral("x"), QStringLiteral("1"))));
            ASSERT_TRUE(writer.write(doc, &keys[1], line(QStringLiteral("y"), QStringLiteral("2"))));
            // The Null item breaks the NOT NULL rule of the column, so this statement fails after
            // the header and two lines went through.
            EXPECT_FALSE(writer.write(doc, &keys[2], line(QVariant(), QStringLiteral("3"))));
            EXPECT_FALSE(writer.lastError().isEmpty());
            EXPECT_EQ(keys[2], 0) << "a line not written gets no id";
        }
        EXPECT_FALSE(db().InTransaction());
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM gd_doc WHERE 单号='D-new'")), QStringLiteral("0"));
        EXPECT_EQ(lines(7), QStringLiteral("1:a:10 2:b:20"));
        EXPECT_EQ(lines(9), QString());
        // The block of three was 4 to 6. The server keeps it taken, so 7 follows; in the file
        // database the rollback gave it back, so 4 is next.
        EXPECT_EQ(ids.NewID(QStringLiteral("gd_doc_line"), QStringLiteral("明细ID")), isPg() ? 7 : 4);
        // Clears the ids taken in this round, including the one just asked for, so that the second
        // round can expect the same numbers.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_ids")));
    }
}

} // namespace

// One writer makes the statement of a row once for rows naming the same columns: rows that name
// other columns, or the same ones in another order, still land each value in its own column, and
// a name that is no plain name is refused whatever was written before it.
TEST_P(RowWriterDb, EachRowOfOneWriterKeepsItsOwnColumns)
{
    RowWriter header(db(), QStringLiteral("gd_doc"), QStringLiteral("单据ID"));
    auto row = [](std::initializer_list<std::pair<const char*, const char*>> cells) {
        RowValues values;
        for (const auto& [column, text] : cells)
            values.set(QString::fromUtf8(column), QString::fromUtf8(text));
        return values;
    };
    ASSERT_TRUE(header.insert(20, row({{"单号", "A"}, {"合计", "1"}})));
    // Same columns as row 20 but in the other order: a statement reused without regard to order
    // would put "2" into 单号.
    ASSERT_TRUE(header.insert(21, row({{"合计", "2"}, {"单号", "B"}})));
    ASSERT_TRUE(header.insert(22, row({{"单号", "C"}, {"备注", "c"}})));
    ASSERT_TRUE(header.update(20, row({{"单号", "A2"}})));
    ASSERT_TRUE(header.update(21, row({{"合计", "5"}})));
    // Returns to the columns of the first insert after other inserts and updates have used the
    // same writer.
    ASSERT_TRUE(header.insert(23, row({{"单号", "D"}, {"合计", "4"}})));
    // The first column is good and already known to the writer, yet the second name refuses the
    // whole row, so 24 is absent from the result below.
    EXPECT_FALSE(header.insert(24, row({{"单号", "E"}, {"合计; DROP TABLE gd_doc", "4"}})));
    Recordset rs = db().Command(QStringLiteral("SELECT 单据ID, 单号, 合计, 备注 FROM gd_doc WHERE 单据ID>=20 ORDER BY 单据ID"))
                       .Recordset();
    QStringList shown;
    for (; rs.isValid() && !rs.Eof(); rs.MoveNext()) {
        // Null is shown as "-", so a column the row did not name can be told from one that holds a
        // value.
        shown << QStringLiteral("%1:%2:%3:%4")
                     .arg(ValueConverter::ToText(rs.Fields(0)), ValueConverter::ToText(rs.Fields(1)),
                          rs.Fields(2).isNull() ? QStringLiteral("-") : Money::fromVariant(rs.Fields(2)).text(),
                          rs.Fields(3).isNull() ? QStringLiteral("-") : ValueConverter::ToText(rs.Fields(3)));
    }
    // Row 20 was inserted as A with 1 and then given only a new 单号, so its 合计 stays 1; row 21 had
    // only its 合计 changed, from 2 to 5.
    EXPECT_EQ(shown.join(u' '), QStringLiteral("20:A2:1:- 21:B:5:- 22:C:-:c 23:D:4:-"));
}

// The TEST_P bodies run once for each parameter given here, and not at all without it.
GD_INSTANTIATE_DB_TEST(RowWriterDb);
