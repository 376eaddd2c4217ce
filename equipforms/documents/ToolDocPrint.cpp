#include "ToolDocPrint.h"

#include "PrintData.h"
#include "ToolDocForm.h"
#include "UiHelper.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// The order in which the print file lists the header boxes; a document leaves out those it lacks.
constexpr int ToolPrintBoxOrder[] = {ToolBox::Nature,   ToolBox::Remark,  ToolBox::Currency, ToolBox::Warehouse,
                                     ToolBox::Number,   ToolBox::Department, ToolBox::Date,  ToolBox::Handler,
                                     ToolBox::MakeDate, ToolBox::Maker,   ToolBox::AuditDate, ToolBox::Auditor};

} // namespace

bool writeToolPrintFile(const ToolDocForm& form, const QString& path)
{
    PrintData data;
    PrintPage* page = data.Page(1);
    const bool amounts = form.amountsVisible();
    const Money total = form.amountTotal();
    page->Field(QStringLiteral("金额大写"), amounts ? UiHelper::AmountInWords(total) : QString());
    page->Field(QStringLiteral("金额小写"), amounts ? total.text(2) : QString());
    page->Field(QStringLiteral("数量合计"), form.quantityTotalText());
    for (int index : ToolPrintBoxOrder) {
        if (const auto* box = form.findChild<const jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)))
            page->Field(box->Caption().trimmed(), box->Text());
    }

    // Every column of the grid, hidden ones included, from the title row down to the last line
    // before the first one without a tool. Without the amount right the price and amount
    // columns stay in place, empty, heading included.
    const jqGrid* grid = form.grid();
    const ToolColumns& c = form.kind().columns;
    int rows = grid->FirstDataRow();
    while (rows < grid->Rows() && !grid->CellValue(rows, c.product).toString().isEmpty())
        ++rows;
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid"), c.count, rows);
    if (!table)
        return false;
    for (int col = 0; col < c.count; ++col) {
        const bool hiddenAmount = !amounts && (col == c.price || col == c.amount);
        for (int row = 0; row < rows; ++row)
            table->Cell(col, row, hiddenAmount ? QString() : grid->CellValue(row, col).toString());
    }
    return data.SaveToFile(path);
}
