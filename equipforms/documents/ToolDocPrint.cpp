#include "ToolDocPrint.h"

#include "DocumentPrint.h"
#include "PrintData.h"
#include "ToolDocForm.h"
#include "UiHelper.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <cstring>

namespace {

// The order in which the print file lists the header boxes; a document leaves out those it lacks.
constexpr int ToolPrintBoxOrder[] = {ToolBox::Nature,   ToolBox::Remark,  ToolBox::Currency, ToolBox::Warehouse,
                                     ToolBox::Number,   ToolBox::Department, ToolBox::Date,  ToolBox::Handler,
                                     ToolBox::MakeDate, ToolBox::Maker,   ToolBox::AuditDate, ToolBox::Auditor};

// The order in which the printed page shows them to a clerk.
constexpr int ToolPageBoxOrder[] = {ToolBox::Number,   ToolBox::Date,     ToolBox::Warehouse, ToolBox::Department,
                                    ToolBox::Handler,  ToolBox::Nature,   ToolBox::Currency,  ToolBox::Maker,
                                    ToolBox::MakeDate, ToolBox::Auditor,  ToolBox::AuditDate, ToolBox::Remark};

// What each document's page carries of its own: who signs, and whether the line's stock column is
// part of the document (the opening balances' 原期初数) or only the stock on hand when it was
// written (lending, return).
struct ToolPage
{
    const char* kind;
    QStringList signatures;
    bool stockPrinted;
};

const ToolPage& toolPage(const char* kind)
{
    static const ToolPage pages[] = {
        {"GJJY_S", {QStringLiteral("借用人签字"), QStringLiteral("经手人签字")}, false},
        {"GJGH_S", {QStringLiteral("归还人签字"), QStringLiteral("经手人签字")}, false},
        {"GJBS_S", {QStringLiteral("报损人签字"), QStringLiteral("经手人签字"), QStringLiteral("审批人签字")}, false},
        {"Init_S", {QStringLiteral("经手人签字"), QStringLiteral("审核人签字")}, true},
    };
    for (const ToolPage& page : pages) {
        if (std::strcmp(page.kind, kind) == 0)
            return page;
    }
    return pages[0];
}

bool isDateBox(int index)
{
    return index == ToolBox::Date || index == ToolBox::MakeDate || index == ToolBox::AuditDate;
}

GridPrintLayout printedPage(const ToolDocForm& form)
{
    const ToolDocKind& kind = form.kind();
    const ToolColumns& c = kind.columns;
    const ToolPage& own = toolPage(kind.name);
    GridPrintLayout page;
    page.title = shownDocumentTitle(form);
    page.linesCaption = QStringLiteral("工具明细");
    for (int index : ToolPageBoxOrder) {
        if (kind.captions[index] && (index != ToolBox::Nature || kind.natureShown))
            page.fields << printedBox(QString::fromUtf8(kind.captions[index]).trimmed(),
                                      isDateBox(index) ? PrintValueKind::Date : PrintValueKind::Text);
    }
    page.number = printedBox(QString::fromUtf8(kind.captions[ToolBox::Number]).trimmed());
    const int stock = own.stockPrinted ? c.stock : -1;
    page.columns = {0, c.employee, c.warehouse, c.location, c.product, c.name, c.spec, c.unit, c.batch,
                    stock, c.plan, c.quantity, c.price, c.amount, c.remark};
    page.numericColumns = {0, stock, c.plan, c.quantity};
    page.amountColumns = {c.price, c.amount};
    page.totals = {{QStringLiteral("数量合计"), QStringLiteral("数量合计")}};
    if (kind.amountsShown) {
        const PrintValueKind amount = form.amountsVisible() ? PrintValueKind::Amount : PrintValueKind::Text;
        page.totals << PrintLayoutItem{QStringLiteral("金额小写"), QStringLiteral("金额合计"), false, amount}
                    << PrintLayoutItem{QStringLiteral("金额大写"), QStringLiteral("金额大写")};
    }
    page.signatures = own.signatures;
    return page;
}

} // namespace

bool writeToolPrintFile(const SystemObject& system, const ToolDocForm& form, const QString& path)
{
    PrintData data;
    PrintPage* page = data.Page(1);
    const bool amounts = form.amountsVisible();
    const Money total = form.amountTotal();
    const QString withheld = QStringLiteral("***");
    page->Field(QStringLiteral("金额大写"), amounts ? UiHelper::AmountInWords(total) : withheld);
    page->Field(QStringLiteral("金额小写"), amounts ? total.text(2) : withheld);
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
    describeGridPrintPage(system, page, *grid, printedPage(form));
    return data.SaveToFile(path);
}
