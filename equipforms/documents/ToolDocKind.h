#pragma once

#include "NumberDomain.h"

// The header boxes of every tool document (the control array jqTxt by index); a document leaves
// out the boxes it has no caption for.
namespace ToolBox {
enum {
    Warehouse = 0,
    Nature = 1,
    Number = 2,
    Department = 3,
    Currency = 4,
    Date = 5,
    MakeDate = 6,
    Maker = 7,
    Handler = 8,
    Remark = 9,
    AuditDate = 10,
    Auditor = 11,
    Count = 12
};
}

// Where a tool document's line grid keeps what: a column number, -1 where the document has none.
struct ToolColumns
{
    int count;
    int employee;
    int warehouse;
    int location;
    int product;
    int name;
    int spec;
    int unit;
    int batch;
    int stock;     // 库存数 (lending, return), 原期初数 (opening balances): eqdjmx.库存数量
    int plan;      // 现期初数 (opening balances): eqdjmx.计划数量
    int quantity;  // 数量, 调整数 on the opening balances
    int price;
    int amount;
    int remark;
    int lineId;
};

// The 15 columns of the lending and return documents, and the 12 of the scrap document and of
// the opening balances.
constexpr ToolColumns LendingColumns{15, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 10, 11, 12, 13, 14};
constexpr ToolColumns ScrapColumns{12, 1, -1, -1, 2, 3, 4, 5, 6, -1, -1, 7, 8, 9, 10, 11};
constexpr ToolColumns OpeningColumns{12, 1, -1, -1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, 10, 11};

// Where the current period that a save stamps comes from.
enum class ToolPeriodSource {
    Setting,  // the setting "period" as the save reads it
    Module,   // the current period of module "system"
    AtInit,   // the setting "period" as Init read it
};

// What sets one tool document apart from the others: its control name and title, the captions of
// its boxes, its grid, the period its save stamps and the buttons it has.
struct ToolDocKind
{
    const char* name;        // GJJY_S: names its failures and its layout and settings files
    const char* title;       // until Init shows the program's menu name
    const char* captions[ToolBox::Count];  // nullptr: the document has no such box
    bool natureShown;
    const char* format;      // the grid's heading row
    ToolColumns columns;
    bool warehouseColumnShown;  // the return document shows each line's own warehouse
    ToolPeriodSource headerPeriod;
    ToolPeriodSource linePeriod;
    bool picksHoldings;      // the button "选单(&S)" fills lines from an employee's tools
    bool amountsShown;       // the amount labels of the totals bar
    // What a line's 数量 means: tools lent, given back or scrapped are counted from zero up; the
    // opening balances' 调整数 corrects a holding either way.
    NumberDomain quantityDomain = NumberDomains::NotNegative;
};
