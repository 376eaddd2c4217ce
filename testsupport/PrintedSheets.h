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

// The preview's sheets are the pages the printer gets at `dpi`: as many, each with the table cells
// the screen shows on it, in the same order, and the foot it shows last.
inline void expectPrintedAsShown(PrintPreview& preview, int dpi = 300)
{
    const PrintRenderer* shown = preview.screenLayout();
    ASSERT_NE(shown, nullptr);
    QTemporaryDir dir;
    PrintedPages printer(dir.filePath(QStringLiteral("printed.pdf")), dpi);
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
        const QString foot = shown->sheetFoot(sheet).join(QString()).remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(pages[sheet].endsWith(foot)) << "sheet " << sheet + 1 << " printed without its foot " << foot.toStdString();
    }
}

// Every sheet of a document that takes several shows at its foot the document's number as
// `number` reads ("维修单号：WX…") and which of its sheets it is, "第n页/共m页".
inline void expectNumberedSheets(const PrintRenderer& layout, const QString& number)
{
    ASSERT_GT(layout.sheetCount(), 1);
    for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
        const QStringList foot{number, QStringLiteral("第%1页/共%2页").arg(sheet + 1).arg(layout.sheetCount())};
        EXPECT_EQ(layout.sheetFoot(sheet), foot) << "sheet " << sheet + 1;
        EXPECT_EQ(layout.sheetTexts(sheet).mid(layout.sheetTexts(sheet).size() - 2), foot) << "sheet " << sheet + 1;
    }
}

// No sheet but the last ends with a table's heading: its caption or its title row (whose first
// cell is `firstTitle`) with none of its lines under it.
inline void expectNoHeadingAtAFoot(const PrintRenderer& layout, const QStringList& captions,
                                   const QString& firstTitle = QStringLiteral("行号"))
{
    for (int sheet = 0; sheet + 1 < layout.sheetCount(); ++sheet) {
        // What the sheet's lines show, its foot left out.
        QStringList texts = layout.sheetTexts(sheet);
        texts.resize(texts.size() - layout.sheetFoot(sheet).size());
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

// No table's 小计 line opens a sheet, nor stands on one under the table's title row alone: the
// table's last line, or the last lines of its text, stand over it on its sheet.
inline void expectSubtotalsUnderTheirLines(const PrintRenderer& layout, const QString& firstTitle = QStringLiteral("行号"))
{
    for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
        const QStringList texts = layout.sheetTexts(sheet);
        QStringList titles;
        for (const auto& row : layout.sheetTableRows(sheet)) {
            if (row.value(0).lines == QStringList{firstTitle}) {
                for (const PrintRenderer::ShownCell& cell : row)
                    titles << cell.lines.join(QString());
            }
        }
        for (qsizetype at = 0; at < texts.size(); ++at) {
            if (!texts[at].startsWith(QStringLiteral("小计")))
                continue;
            EXPECT_GT(at, 0) << "sheet " << sheet + 1 << " opens with " << texts[at].toStdString();
            if (at > 0) {
                EXPECT_FALSE(titles.contains(texts[at - 1]))
                    << "sheet " << sheet + 1 << ": " << texts[at].toStdString() << " under a title row alone";
            }
        }
    }
}
