/*
 * Checks a grid that reads a long query result in blocks, against the test database the fixture is
 * run with. The fixture fills a table with consecutive ids, and load() hands the grid a query
 * source sorted by id downwards. The tests then make the grid read on by scrolling, FetchAll,
 * sorting, totalling or typing, or cut the reading short by giving it other rows. As the order is
 * fixed, the row of an item can be computed, which is how lost, repeated or misplaced rows show
 * up.
 */
#include "ListGridFetcher.h"
#include "ListGridQuerySource.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QAbstractScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace {

// A list of more rows than its first block, read from the database the way the lists read theirs.
class ListGridFetch : public DbTest
{
protected:
    // Well over one block and no multiple of it, so the reading has to end in a partly filled
    // block. With the block of 256 rows that the count cases below rely on, this is 785.
    static constexpr int Items = ListGridFetcher::FirstBlock * 3 + 17;

    void SetUp() override
    {
        // The base class comes first, since exec() and db() need the database it prepares.
        DbTest::SetUp();
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE items (id integer PRIMARY KEY, code varchar(20), amount integer)")));
        // Item i gets id i, code C(100000 + i) and amount i. The grid's column 0 holds the row
        // number, so id, code and amount land in columns 1, 2 and 3.
        ASSERT_TRUE(exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                        " INSERT INTO items (id, code, amount) SELECT i, 'C' || (100000 + i), i FROM n")
                             .arg(Items)));
        grid.setFormatString(QStringLiteral("行号|单据ID|编码|金额"));
        grid.setRows(1);
    }

    // The condition is pasted between the table name and ORDER BY, so it must bring its own
    // leading blank and WHERE. A cap of 0 sets no limit. With ids descending and one title row,
    // row r holds item Items + 1 - r.
    bool load(const QString& where = QString(), int cap = 0)
    {
        QString error;
        const bool loaded = grid.LoadSource(
            std::make_unique<ListGridQuerySource>(&db(), QStringLiteral("SELECT id, code, amount FROM items") + where
                                                              + QStringLiteral(" ORDER BY id DESC"),
                                                  QVariantMap{}, cap),
            &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return loaded;
    }

    int dataRows() const { return grid.Rows() - grid.FixedRows(); }
    QString code(int item) const { return QStringLiteral("C%1").arg(100000 + item); }

    VSFlexGrid grid;
};

TEST_P(ListGridFetch, ReadsTheFirstBlockAndCountsEveryMatchingRow)
{
    QSignalSpy fetched(&grid, &VSFlexGrid::RowsFetched);
    ASSERT_TRUE(load());
    EXPECT_EQ(dataRows(), ListGridFetcher::FirstBlock);
    EXPECT_EQ(grid.MatchedRows(), Items);
    EXPECT_TRUE(grid.canFetchMore());
    EXPECT_EQ(grid.TextMatrix(1, 2), code(Items));
    ASSERT_EQ(fetched.size(), 1);
    EXPECT_EQ(fetched.at(0), (QVariantList{1, ListGridFetcher::FirstBlock}));

    // The row limit the user chose caps the count and the reading alike; so does a condition.
    ASSERT_TRUE(load(QString(), 300));
    EXPECT_EQ(grid.MatchedRows(), 300);
    // 300 rows are more than the first block, so the rest has to be fetched before the rows on the
    // grid can be checked against the cap.
    ASSERT_TRUE(grid.FetchAll());
    EXPECT_EQ(dataRows(), 300);
    ASSERT_TRUE(load(QStringLiteral(" WHERE amount <= 5")));
    EXPECT_EQ(dataRows(), 5);
    EXPECT_FALSE(grid.canFetchMore());
}

// The rows are counted only when the first block cannot hold them all: a search inside the texts
// then passes over every row once, not a second time for the count.
TEST_P(ListGridFetch, AFirstBlockThatHoldsEveryMatchingRowIsNotCountedAgain)
{
    struct CountingSource : ListGridQuerySource
    {
        using ListGridQuerySource::ListGridQuerySource;
        int count(QString* error) override
        {
            ++*counts;
            return ListGridQuerySource::count(error);
        }
        // Points to a variable of the test, because the source itself is moved into the grid and
        // cannot be asked afterwards. It must be set before LoadSource, as count() writes through
        // it.
        int* counts = nullptr;
    };
    // The LIKE case matches C100005 and C100050 to C100059, which makes 11. The last case fills
    // the block exactly: 256 rows read cannot tell whether more follow, so one count is expected
    // although nothing is left to fetch.
    const struct
    {
        const char* where;
        int rows;
        int counts;
    } cases[] = {{"", Items, 1}, {" WHERE code LIKE '%0005%'", 11, 0}, {" WHERE amount > 9999", 0, 0},
                 {" WHERE amount <= 256", ListGridFetcher::FirstBlock, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        int counts = 0;
        auto source = std::make_unique<CountingSource>(
            &db(), QStringLiteral("SELECT id, code, amount FROM items") + QString::fromLatin1(c.where) + QStringLiteral(" ORDER BY id DESC"),
            QVariantMap{});
        source->counts = &counts;
        QString error;
        ASSERT_TRUE(grid.LoadSource(std::move(source), &error)) << error.toStdString();
        EXPECT_EQ(grid.MatchedRows(), c.rows);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(grid.canFetchMore(), c.rows > ListGridFetcher::FirstBlock);
    }
}

TEST_P(ListGridFetch, ScrollingNearTheLastRowReadShowsTheNextRowsInOrder)
{
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(load());
    QSet<QString> seen;
    // Each pass jumps to the last row read and lets the events run that fetch more. The guard ends
    // the loop if nothing arrives, so a failure shows in the assertion below and does not hang.
    for (int guard = 0; guard < 20 && grid.canFetchMore(); ++guard) {
        grid.setTopRow(grid.Rows() - 1);
        QApplication::processEvents();
    }
    ASSERT_FALSE(grid.canFetchMore());
    ASSERT_EQ(dataRows(), Items);
    for (int row = 1; row < grid.Rows(); ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 2), code(Items + 1 - row)) << row;
        seen.insert(grid.TextMatrix(row, 1));
    }
    EXPECT_EQ(seen.size(), Items);
}

TEST_P(ListGridFetch, SortingAndTotalsTakeEveryRowNotOnlyThoseRead)
{
    ASSERT_TRUE(load());
    grid.Select(1, 2);
    grid.setSort(VSFlexGrid::SortStringAscending);
    ASSERT_EQ(dataRows(), Items);
    // All codes have the same length, so text order equals number order: C100001 comes first
    // although it was last in the query.
    EXPECT_EQ(grid.TextMatrix(1, 2), code(1));
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 2), code(Items));

    ASSERT_TRUE(load());
    grid.Subtotal(VSFlexGrid::SubtotalSum, -1, 3, QString(), -1, -1, false, QStringLiteral("合计"));
    ASSERT_EQ(dataRows(), Items + 1);
    // 785 * 786 / 2 = 308505, a sum that comes out only if the rows beyond the first block are
    // included. The total row itself makes the extra data row.
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 3).toLongLong(), qint64(Items) * (Items + 1) / 2);

    // Typing in the grid finds a row the list had not read yet.
    ASSERT_TRUE(load());
    grid.setAutoSearch(VSFlexGrid::AutoSearchFromTop);
    grid.Select(1, 2);
    grid.show();
    // C100003 belongs in row 783, far behind the first block, so the search has to read on to find
    // it.
    QTest::keyClicks(grid.findChild<QAbstractScrollArea*>(), code(3));
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 2), code(3));
}

TEST_P(ListGridFetch, RowsTheListAddsOrRemovesItselfDoNotShiftTheRowsReadLater)
{
    ASSERT_TRUE(load());
    // A new document comes first in the list's order; one read is deleted.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO items (id, code, amount) VALUES (%1, 'NEW', 0)").arg(Items + 1)));
    grid.AddItem(QStringLiteral("*\t%1\tNEW\t0").arg(Items + 1), 1);
    // The first block holds ids 785 down to 530. The new row pushes 530 from place 256 to 257, so
    // reading on from an unmoved offset would deliver it again. A deleted row pulls the later ones
    // forward, hence the -1 below.
    grid.shiftFetchOffset(1);
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM items WHERE id = %1").arg(Items - 2)));
    grid.RemoveItem(4);  // the rows read are the newest first: row 4 holds Items - 2 now
    grid.shiftFetchOffset(-1);
    ASSERT_TRUE(grid.FetchAll());

    QSet<QString> ids;
    for (int row = 1; row < grid.Rows(); ++row)
        ids.insert(grid.TextMatrix(row, 1));
    EXPECT_EQ(ids.size(), dataRows()) << "a row was read twice";
    EXPECT_EQ(dataRows(), Items);
    EXPECT_FALSE(ids.contains(QString::number(Items - 2)));
}

TEST_P(ListGridFetch, ALoadOfOtherRowsEndsTheReadingOfTheFormerOnes)
{
    ASSERT_TRUE(load());
    Recordset rows({QStringLiteral("id")}, {QVariant(1)});
    grid.LoadArray(rows);
    EXPECT_FALSE(grid.canFetchMore());
    EXPECT_EQ(grid.MatchedRows(), 1);
    ASSERT_TRUE(load());
    // Cutting the grid down to its fixed rows also drops the pending query; otherwise later
    // scrolling could bring the old rows back.
    grid.setRows(grid.FixedRows());
    EXPECT_FALSE(grid.canFetchMore());
    EXPECT_EQ(grid.MatchedRows(), 0);
}

GD_INSTANTIATE_DB_TEST(ListGridFetch);

} // namespace
