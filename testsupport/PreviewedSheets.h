#pragma once

#include "print/PrintPreview.h"
#include "print/PrintRenderer.h"

#include <QList>
#include <QStringList>

// What a print preview shows on its screen sheets, for tests that read a printout as a clerk does.

// Every text of every sheet, in the order read.
inline QStringList previewTexts(const PrintPreview& preview)
{
    QStringList all;
    for (int sheet = 0; preview.screenLayout() && sheet < preview.sheetCount(); ++sheet)
        all << preview.screenLayout()->sheetTexts(sheet);
    return all;
}

// The rows of the tables on every sheet, title rows included, each cell's lines joined again.
inline QList<QStringList> previewTableRows(const PrintPreview& preview)
{
    QList<QStringList> rows;
    for (int sheet = 0; preview.screenLayout() && sheet < preview.sheetCount(); ++sheet) {
        for (const auto& row : preview.screenLayout()->sheetTableRows(sheet)) {
            QStringList cells;
            for (const auto& cell : row)
                cells << cell.lines.join(QString());
            rows << cells;
        }
    }
    return rows;
}
