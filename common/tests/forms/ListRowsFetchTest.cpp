/*
 * Puts 1500 rows into a table, loads them into a grid through a query source that fetches just a
 * part at first, and checks that counting and searching still cover the whole result. SetUp fails
 * unless rows are left unread, since the tests would otherwise prove nothing.
 */
#include "GridHelper.h"
#include "ListFormSearch.h"
#include "ListGridQuerySource.h"
#include "ListRows.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// What the lists do with their rows while most of them are not read yet: the count, the search
// box and the grid search see every row that matches.
class ListRowsFetch : public DbTest
{
protected:
    static constexpr int Items = 1500;

    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE items (id integer PRIMARY KEY, code varchar(20), name varchar(20))")));
        // Adding 100000 gives all codes the same length, so ordering by code as text follows the
        // ids and item 1500 comes last.
        ASSERT_TRUE(exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                        " INSERT INTO items (id, code, name) SELECT i, 'C' || (100000 + i), '配件' || i FROM n")
                             .arg(Items)));
        grid.setFormatString(QStringLiteral("行号|单据ID|编码|名称"));
        grid.setRows(1);
        QString error;
        ASSERT_TRUE(grid.LoadSource(std::make_unique<ListGridQuerySource>(
                                        &db(), QStringLiteral("SELECT id, code, name FROM items ORDER BY code"), QVariantMap{}),
                                    &error))
            << error.toStdString();
        ASSERT_LT(grid.Rows() - 1, Items);
    }

    VSFlexGrid grid;
};

TEST_P(ListRowsFetch, TheCountTellsEveryMatchingRowAndTheSearchReachesRowsNotRead)
{
    QLabel count;
    ListRows::showCount(&count, &grid);
    EXPECT_EQ(count.text(), QStringLiteral("共%1条记录").arg(Items));

    const QString last = QStringLiteral("配件%1").arg(Items);
    // Column 3 holds the name. One row matches, and afterwards the count speaks of the narrowed
    // list.
    const int found = ListFormSearch::apply(&grid, {3}, last, true);
    ASSERT_GT(found, 0);
    EXPECT_EQ(grid.TextMatrix(found, 3), last);
    EXPECT_EQ(grid.Row(), found);
    ListRows::showCount(&count, &grid);
    EXPECT_EQ(count.text(), QStringLiteral("共1条记录"));
}

TEST_P(ListRowsFetch, TheGridSearchOfTheEditorReachesRowsNotRead)
{
    int position = 0;
    // Gives C101500, the code of the last row (100000 + 1500). This spelling needs Items to have
    // four digits.
    QString text = QStringLiteral("C10%1").arg(Items);
    GridHelper helper;
    ASSERT_TRUE(helper.FindNext(&grid, 2, text, position));
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 2), text);
}

GD_INSTANTIATE_DB_TEST(ListRowsFetch);

} // namespace
