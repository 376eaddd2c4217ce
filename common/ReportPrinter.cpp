/*
 * Writes the visible part of a grid as print data and passes the file to the preview or the print
 * dialog. Preview and Print both go through writeFile first and open nothing when it fails. The
 * company name and phone are kept between calls and go into each file written, so SetCompany has
 * to come before the first report that should show them.
 */
#include "ReportPrinter.h"

#include <QList>

#include "PrintData.h"
#include "PrintPreview.h"
#include "VSFlexGrid.h"

void ReportPrinter::SetCompany(const QString& name, const QString& phone)
{
    m_company = name;
    m_phone = phone;
}

bool ReportPrinter::writeFile(const QString& printFile, const QString& title, const QString& subtitle,
                              const VSFlexGrid* grid) const
{
    if (!grid)
        return false;
    // Both lists hold grid indexes, and the position in the list becomes the table index: with
    // grid columns 0 and 2 shown, column 2 lands in table column 1. A column of width 0 counts as
    // hidden.
    QList<int> columns;
    for (int col = 0; col < grid->Cols(); ++col) {
        if (!grid->ColHidden(col) && grid->ColWidth(col) != 0)
            columns.append(col);
    }
    QList<int> rows;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (!grid->RowHidden(row))
            rows.append(row);
    }
    PrintData data;
    PrintPage* page = data.Page(1);
    page->Field(QStringLiteral("单位名称"), m_company);
    page->Field(QStringLiteral("单位电话"), m_phone);
    page->Field(QStringLiteral("标题"), title);
    page->Field(QStringLiteral("副标题"), subtitle.trimmed());
    // One row more than the data, since table row 0 takes the headings.
    PrintTable* table = page->AddTable(QStringLiteral("Vs"), int(columns.size()), int(rows.size()) + 1);
    if (!table)
        return false;
    for (int c = 0; c < columns.size(); ++c) {
        // The headings come from grid row 0 alone; further fixed rows are not printed, as the row
        // list starts after them.
        table->Cell(c, 0, grid->TextMatrix(0, columns.at(c)).trimmed());
        for (int r = 0; r < rows.size(); ++r)
            table->Cell(c, r + 1, grid->TextMatrix(rows.at(r), columns.at(c)));
    }
    return data.SaveToFile(printFile);
}

bool ReportPrinter::Preview(const QString& printFile, const QString& title, const QString& subtitle, const VSFlexGrid* grid,
                            int, bool, bool* shown, const QString&, QWidget* owner)
{
    // The file must be written before the preview reads it, and && keeps that order. The style,
    // modal and layout arguments have no effect here.
    const bool opened = writeFile(printFile, title, subtitle, grid) && PrintPreview::showFile(printFile, title, owner);
    if (shown)
        *shown = opened;
    return opened;
}

bool ReportPrinter::Print(const QString& printFile, const QString& title, const QString& subtitle, const VSFlexGrid* grid,
                          int style, bool realPrint, const QString& layoutFile, bool* printed, QWidget* owner)
{
    // The caller's `printed` pointer goes along as `shown`, so it then tells whether the preview
    // opened.
    if (!realPrint)
        return Preview(printFile, title, subtitle, grid, style, true, printed, layoutFile, owner);
    const bool done = writeFile(printFile, title, subtitle, grid) && PrintPreview::printFile(printFile, title, owner);
    if (printed)
        *printed = done;
    return done;
}
