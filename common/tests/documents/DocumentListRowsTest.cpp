#include "DocumentListModel.h"
#include "DocumentListRows.h"
#include "VSFlexGrid.h"

#include <gtest/gtest.h>

// The grand-total row a saved layout adds is told by its caption, so that no document message
// rewrites or removes it.
TEST(DocumentListRows, TheTotalRowIsToldByItsCaption)
{
    VSFlexGrid grid;
    grid.setCols(3);
    grid.setRows(4);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    DocumentListModel model;
    model.idColumn = 2;
    grid.setTextMatrix(1, 1, QStringLiteral("WX0001"));
    grid.setTextMatrix(1, 2, QStringLiteral("7"));
    grid.setTextMatrix(2, 1, QStringLiteral("合计"));
    grid.setTextMatrix(2, 2, QStringLiteral("7"));
    const DocumentListRows rows(model, &grid);
    EXPECT_FALSE(rows.isTotalRow(1));
    EXPECT_TRUE(rows.isTotalRow(2));
    EXPECT_EQ(rows.rowsOf(7), QList<int>{1});
}
