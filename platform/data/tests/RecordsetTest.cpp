/*
 * Checks the in-memory Recordset: its criteria search, cursor movement, field lookup, bulk row
 * export and fidelity of stored values. Each test builds its own set from column names plus one
 * flat list of cells laid out row after row, so no cursor state passes between tests. The search
 * and navigation tests depend on call order, because a search or a move starts from wherever the
 * previous call left the cursor. Positions are 1-based, with 0 reported both before the first row
 * and after the last, so Bof and Eof tell those two apart.
 */
#include <QDateTime>

#include <gtest/gtest.h>

#include "Recordset.h"

namespace {

// Four rows of four cells. Row 3 has a NULL posted value, which the date search and the GetRows
// test rely on.
Recordset menuRows()
{
    const QDateTime jan(QDate(2024, 1, 1), QTime(0, 0));
    return Recordset({QStringLiteral("menuCode"), QStringLiteral("menuName"), QStringLiteral("qty"), QStringLiteral("posted")},
                     {QStringLiteral("01"), QStringLiteral("系统"), 5, jan,
                      QStringLiteral("02"), QStringLiteral("维修"), 10, jan.addMonths(1),
                      QStringLiteral("0201"), QStringLiteral("维修单"), 15, QVariant(),
                      QStringLiteral("03"), QStringLiteral("O'Brien"), 20, jan.addMonths(2)});
}

struct FindCase
{
    int startPosition;  // 1-based; 0 = before the first row
    const char* criteria;
    int skip;
    bool forward;
    int found;          // 1-based; 0 = no match
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FindCase; without it a failing case is printed as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.criteria << " from " << c.startPosition;
}

class RecordsetFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(RecordsetFind, StopsOnTheMatchOrAtTheEnd)
{
    const FindCase& c = GetParam();
    Recordset rs = menuRows();
    rs.setAbsolutePosition(c.startPosition);
    const bool found = rs.Find(QString::fromUtf8(c.criteria), c.skip, c.forward);
    EXPECT_EQ(found, c.found > 0);
    EXPECT_EQ(rs.AbsolutePosition(), c.found);
    // AbsolutePosition is 0 at both ends, so this checks that a failed search ran off the end it
    // was heading for.
    if (c.found == 0) {
        EXPECT_TRUE(c.forward ? rs.Eof() : rs.Bof());
    }
}

// A backward example: from row 4, "qty < 15" rejects 20 and 15 and stops at row 2, where qty is
// 10. An unknown field name counts as no match.
INSTANTIATE_TEST_SUITE_P(Criteria, RecordsetFind, ::testing::Values(
    FindCase{1, "menuCode='02'", 0, true, 2},
    FindCase{0, "MENUCODE = '0201'", 0, true, 3},
    FindCase{2, "menuCode='02'", 0, true, 2},            // the current row counts
    FindCase{2, "menuCode='02'", 1, true, 0},            // ... unless skipped
    FindCase{1, "menuName like '维修*'", 0, true, 2},
    FindCase{3, "menuName like '维修*'", 1, true, 0},
    FindCase{1, "menuName LIKE '%单'", 0, true, 3},
    FindCase{1, "menuName = 'o''brien'", 0, true, 4},    // text compares without case, doubled quotes
    FindCase{1, "qty > 12", 0, true, 3},
    FindCase{1, "qty >= 10", 0, true, 2},
    FindCase{1, "qty <> 5", 0, true, 2},
    FindCase{1, "qty <= 4", 0, true, 0},
    FindCase{1, "posted > #2024-01-15#", 0, true, 2},    // NULL never matches
    FindCase{4, "qty < 15", 0, false, 2},
    FindCase{4, "menuCode = '01'", 1, false, 1},
    FindCase{4, "qty > 100", 0, false, 0},
    FindCase{1, "nosuchfield = 1", 0, true, 0}));

TEST(Recordset, NavigationStaysWithinBofAndEof)
{
    Recordset rs = menuRows();
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Fields(0).isNull());
    // A second step back from Bof goes no further, so the single MoveNext below lands on row 1.
    rs.MovePrevious();
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(QStringLiteral("menucode")).toString(), QStringLiteral("01"));
    rs.Move(10);
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields(QStringLiteral("menuName")).toString(), QStringLiteral("O'Brien"));

    Recordset copy = rs;  // copies share the rows but not the position
    copy.MoveFirst();
    EXPECT_EQ(rs.AbsolutePosition(), 4);

    Recordset empty({QStringLiteral("a")}, {});
    EXPECT_TRUE(empty.isValid());
    EXPECT_TRUE(empty.Eof() && empty.Bof() && empty.IsEmpty());
    // Closing one copy must leave the rows of the other intact, hence the count of 4 on copy
    // below.
    rs.Close();
    EXPECT_FALSE(rs.isValid());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(copy.RecordCount(), 4);
}

// A field is found by its name in any case; where two columns share a name in different cases
// (a join of tables with alike columns), the first of them answers, however the name is spelt.
TEST(Recordset, FindsAFieldByItsNameInAnyCaseAndTheFirstOfSameNames)
{
    const Recordset rs({QStringLiteral("单据ID"), QStringLiteral("Code"), QStringLiteral("code"), QStringLiteral("名称")},
                       {1, QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("名")});
    // Spaces around a name are ignored, but part of a name does not match: "名" finds nothing and
    // reads as empty text.
    const struct
    {
        const char* name;
        const char* value;
    } cases[] = {{"单据ID", "1"}, {"单据id", "1"}, {" 单据ID ", "1"}, {"Code", "upper"}, {"code", "upper"},
                 {"CODE", "upper"}, {"名称", "名"}, {"名", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(rs.Fields(QString::fromUtf8(c.name)).toString(), QString::fromUtf8(c.value)) << c.name;
}

TEST(Recordset, GetRowsIsFieldByRowFromTheCurrentRow)
{
    Recordset rs = menuRows();
    rs.setAbsolutePosition(3);
    // The outer index is the field and the inner one the row. Starting at row 3 of 4 leaves two
    // rows, so rows[1][1] is the menuName of row 4.
    const QVector<QVector<QVariant>> rows = rs.GetRows();
    ASSERT_EQ(rows.size(), 4);
    for (const auto& field : rows)
        EXPECT_EQ(field.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("0201"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("O'Brien"));
    EXPECT_TRUE(rows[3][0].isNull());
    rs.MoveNext();
    rs.MoveNext();
    // value(0) gives an empty vector when there is no field 0, so the check holds whether GetRows
    // returns no fields or fields without rows.
    EXPECT_EQ(rs.GetRows().value(0).size(), 0);
}

// Each column keeps its values by type; whatever mix of types and NULLs arrives must come back as it went in.
TEST(Recordset, EveryValueComesBackWithItsType)
{
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    const QString longText(70000, QChar(u'长'));
    // Indexed column first; every column needs as many entries as the row count below. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // byte array gets an explicit length because its first byte is NUL.
    const QVector<QVector<QVariant>> columns = {
        {QVariant(), QVariant(), 7, QVariant(), -2147483647 - 1},                      // NULLs first, then whole numbers
        {qlonglong(1) << 40, QVariant(), qlonglong(-3), qlonglong(0), QVariant()},
        {1.5, QVariant(), -0.25, 1e300, 0.0},
        {when, QVariant(), QDateTime(), when.addDays(-1), when},                      // an invalid QDateTime stays one
        {QStringLiteral("机油"), QString(QLatin1String("")), QVariant(), longText, QStringLiteral("x")},
        {1, QStringLiteral("text"), 2.5, QVariant(), QByteArray("\0bin", 4)},       // types change: kept as given
        {QStringLiteral("a"), 5, QVariant(), QStringLiteral("b"), QStringLiteral("")},
    };
    const int rows = 5;
    QStringList names;
    QVector<QVariant> cells;
    for (int c = 0; c < columns.size(); ++c)
        names << QStringLiteral("c%1").arg(c);
    // Turns the columns into the row-by-row order the constructor takes: with seven columns, row 1
    // column 2 becomes cell 9.
    for (int r = 0; r < rows; ++r) {
        for (const auto& column : columns)
            cells << column[r];
    }
    const Recordset rs(names, cells);
    ASSERT_EQ(rs.RecordCount(), rows);
    for (int c = 0; c < columns.size(); ++c) {
        for (int r = 0; r < rows; ++r) {
            const QVariant in = columns[c][r];
            const QVariant out = rs.value(r, c);
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
            EXPECT_EQ(out.isNull(), in.isNull());
            if (!in.isNull()) {
                // Compared separately because QVariant equality converts between numeric types, so
                // an int 7 returned as a qlonglong 7 would still pass the value check.
                EXPECT_EQ(out.metaType(), in.metaType());
                EXPECT_EQ(out, in);
            }
        }
    }
}

} // namespace
