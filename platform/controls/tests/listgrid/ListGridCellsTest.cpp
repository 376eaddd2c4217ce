#include "ListGridCells.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Texts that take each path of the store: empty, one byte per character, UTF-16, and lengths
// whose length prefix needs more than one byte.
const QStringList samples{
    QString(),
    QStringLiteral("QX202400001"),
    QStringLiteral("café crème"),
    QStringLiteral("粤B12345 张三"),
    QString(200, QLatin1Char('x')),
    QString(20000, QChar(0x4E2D)),
};

}  // namespace

TEST(ListGridCells, KeepsEveryKindOfTextThroughRowMoves)
{
    ListGridCells cells;
    cells.setColumnCount(2);
    cells.setRowCount(int(samples.size()));
    for (int r = 0; r < samples.size(); ++r) {
        cells.setText(r, 0, samples[r]);
        cells.setText(r, 1, QString::number(r));
    }
    for (int r = 0; r < samples.size(); ++r)
        EXPECT_EQ(cells.text(r, 0), samples[r]) << "row " << r;

    // Reverse, insert an empty row on top, drop the old row 2.
    QVector<int> source{-1};
    for (int r = int(samples.size()) - 1; r >= 0; --r) {
        if (r != 2)
            source << r;
    }
    cells.reorderRows(source);
    ASSERT_EQ(cells.rowCount(), source.size());
    EXPECT_TRUE(cells.isEmpty(0, 0));
    for (int i = 1; i < source.size(); ++i) {
        EXPECT_EQ(cells.text(i, 0), samples[source[i]]);
        EXPECT_EQ(cells.text(i, 1), QString::number(source[i]));
    }

    cells.removeRows(1, 2);
    cells.insertRows(1, 1);
    EXPECT_TRUE(cells.isEmpty(1, 1));
    EXPECT_EQ(cells.text(2, 1), QString::number(source[3]));
}

TEST(ListGridCells, RewritingCellsReclaimsTheSpaceWithoutLosingTexts)
{
    ListGridCells cells;
    cells.setColumnCount(1);
    cells.setRowCount(100);
    for (int round = 0; round < 200; ++round) {
        for (int r = 0; r < 100; ++r)
            cells.setText(r, 0, QStringLiteral("第%1轮第%2行").arg(round).arg(r) + QString(r % 7 * 10, QLatin1Char('-')));
    }
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(cells.text(r, 0), QStringLiteral("第199轮第%1行").arg(r) + QString(r % 7 * 10, QLatin1Char('-')));
    // 200 rounds of about 50 characters a cell would leave ~2 MB behind without compaction.
    EXPECT_LT(cells.memoryUsage(), 300 * 1024);

    cells.setRowCount(1);
    EXPECT_EQ(cells.text(0, 0), QStringLiteral("第199轮第0行"));
}
