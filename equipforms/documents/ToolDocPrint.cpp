#include "ToolDocPrint.h"

#include <QList>

#include "PrintData.h"
#include "ToolDocForm.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

bool writeToolPrintFile(const ToolDocForm& form, const QString& path)
{
    PrintData data;
    PrintPage* page = data.Page(1);
    for (int i = 0; i < ToolBox::Count; ++i) {
        if (const auto* box = form.findChild<const jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(i)))
            page->Field(box->Caption().trimmed(), box->Text());
    }
    if (form.amountsVisible())
        page->Field(QStringLiteral("合计金额"), form.amountTotal().text(2));
    page->Field(QStringLiteral("数量合计"), form.quantityTotalText());

    const jqGrid* grid = form.grid();
    const ToolColumns& c = form.kind().columns;
    QList<int> columns;
    for (int col = 0; col < c.count; ++col) {
        const bool amount = col == c.price || col == c.amount;
        if (col == c.lineId || (amount && !form.amountsVisible()))
            continue;
        columns.append(col);
    }
    QList<int> rows;
    for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
        if (!grid->CellValue(row, c.product).toString().trimmed().isEmpty())
            rows.append(row);
    }
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid"), int(columns.size()), int(rows.size()) + 1);
    for (int i = 0; i < columns.size(); ++i) {
        table->Cell(i, 0, grid->CellValue(0, columns.at(i)).toString().trimmed());
        for (int r = 0; r < rows.size(); ++r)
            table->Cell(i, r + 1, grid->CellValue(rows.at(r), columns.at(i)).toString());
    }
    return data.SaveToFile(path);
}
