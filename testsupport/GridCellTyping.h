#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QString>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "jqGrid.h"

// Types into a cell of a line grid as a person does: the cell made current, its editor opened, the
// text committed the way an input method commits it (Chinese and digits alike), then Enter. An
// empty text empties the cell: what it held is selected and deleted.
inline void typeIntoCell(jqGrid& grid, int row, int col, const QString& text)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.Grid()->edit(grid.Grid()->currentIndex());
    QLineEdit* editor = nullptr;
    for (QLineEdit* candidate : grid.findChildren<QLineEdit*>(QStringLiteral("cellEditor"))) {
        if (!candidate->isHidden())
            editor = candidate;
    }
    ASSERT_TRUE(editor) << "no editor on " << row << "," << col;
    editor->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Delete);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
    }
    QTest::keyClick(editor, Qt::Key_Return);
}
