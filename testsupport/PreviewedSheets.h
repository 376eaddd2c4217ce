#pragma once

#include "PrintedSheets.h"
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

// The document's totals under its lines, each a text of its own, where a document's totals stand:
// under the tables (whose title rows start with "行号") and over the lines to sign on, none of
// them on a table's "小计" line.
inline void expectDocumentTotals(const QStringList& shown, const QStringList& totals, const QStringList& signatures)
{
    const qsizetype tableTitles = shown.lastIndexOf(QStringLiteral("行号"));
    const qsizetype firstSignature = signatures.isEmpty() ? shown.size() : shown.indexOf(signatures.first());
    EXPECT_GE(firstSignature, 0) << signatures.first().toStdString();
    for (const QString& total : totals) {
        const qsizetype at = shown.indexOf(total);
        EXPECT_GT(at, tableTitles) << total.toStdString() << " in " << shown.join('|').toStdString();
        EXPECT_LT(at, firstSignature) << total.toStdString() << " in " << shown.join('|').toStdString();
    }
    for (const QString& text : shown)
        EXPECT_FALSE(text.startsWith(QStringLiteral("小计"))) << text.toStdString();
    for (const QString& signature : signatures)
        EXPECT_TRUE(shown.contains(signature)) << signature.toStdString();
}

// The texts are printed whole on the paper the printer gets: none of them, nor anything else,
// cut short with "…".
inline void expectPrintedWhole(PrintPreview& preview, const QStringList& texts)
{
    QTemporaryDir dir;
    PrintedPages printer(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(preview.paintTo(&printer)) << preview.errorString().toStdString();
    const QString printed = printer.pages().join(QString());
    EXPECT_FALSE(printed.contains(QChar(0x2026))) << printed.toStdString();
    for (QString text : texts) {
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << " in " << printed.toStdString();
    }
}
