#pragma once

#include "PaintedTexts.h"
#include "print/PrintPreview.h"
#include "print/PrintRenderer.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// What the print preview shows and what it hands the printer, for the tests that compare them.

// A PDF writer that keeps, page by page, the texts painted on it instead of writing them: a sheet
// as the printer is handed it, at the printer's resolution.
class PrintedPages : public QPdfWriter
{
public:
    explicit PrintedPages(const QString& path, int dpi = 300) : QPdfWriter(path) { setResolution(dpi); }

    bool newPage() override
    {
        m_engine.pages.append(QStringList());
        return true;
    }
    // Page by page, the painted texts run into one, without white space.
    QStringList pages() const
    {
        QStringList pages;
        for (const QStringList& texts : m_engine.pages)
            pages << texts.join(QString()).remove(QRegularExpression(QStringLiteral("\\s")));
        return pages;
    }

protected:
    QPaintEngine* paintEngine() const override { return &m_engine; }

private:
    mutable TextRecordingEngine m_engine;
};

// Every line of every table cell of the preview's sheet `sheet`, in order, without white space.
inline QStringList shownCellLines(const PrintRenderer& layout, int sheet)
{
    QStringList lines;
    for (const auto& row : layout.sheetTableRows(sheet)) {
        for (const PrintRenderer::ShownCell& cell : row) {
            for (QString line : cell.lines) {
                line.remove(QRegularExpression(QStringLiteral("\\s")));
                if (!line.isEmpty())
                    lines << line;
            }
        }
    }
    return lines;
}

// The preview's sheets are the pages the printer gets: as many, each with the table cells the
// screen shows on it, in the same order.
inline void expectPrintedAsShown(PrintPreview& preview)
{
    const PrintRenderer* shown = preview.screenLayout();
    ASSERT_NE(shown, nullptr);
    QTemporaryDir dir;
    PrintedPages printer(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(preview.paintTo(&printer)) << preview.errorString().toStdString();
    const QStringList pages = printer.pages();
    ASSERT_EQ(pages.size(), shown->sheetCount()) << "the printer gets other sheets than the screen shows";
    for (int sheet = 0; sheet < shown->sheetCount(); ++sheet) {
        qsizetype at = 0;
        for (const QString& line : shownCellLines(*shown, sheet)) {
            const qsizetype found = pages[sheet].indexOf(line, at);
            ASSERT_GE(found, 0) << "sheet " << sheet + 1 << " printed without \"" << line.toStdString()
                                << "\" that the screen shows there";
            at = found + line.size();
        }
    }
}

// No sheet but the last ends with a table's heading: its caption or its title row (whose first
// cell is `firstTitle`) with none of its lines under it.
inline void expectNoHeadingAtAFoot(const PrintRenderer& layout, const QStringList& captions,
                                   const QString& firstTitle = QStringLiteral("行号"))
{
    for (int sheet = 0; sheet + 1 < layout.sheetCount(); ++sheet) {
        const QStringList texts = layout.sheetTexts(sheet);
        ASSERT_FALSE(texts.isEmpty()) << "sheet " << sheet + 1 << " is blank";
        EXPECT_FALSE(captions.contains(texts.last())) << "sheet " << sheet + 1 << " ends with the caption "
                                                      << texts.last().toStdString();
        const auto rows = layout.sheetTableRows(sheet);
        if (!rows.isEmpty()) {
            EXPECT_NE(rows.last().value(0).lines, QStringList{firstTitle})
                << "sheet " << sheet + 1 << " ends with a title row";
        }
    }
}
