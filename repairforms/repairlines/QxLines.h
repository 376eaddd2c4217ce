#pragma once

#include <QString>

#include "CardFormSave.h"
#include "QxLineMath.h"

class Database;
class QObject;
class SystemObject;
class jqGrid;

// The three line grids of a repair document, one per line kind (类型): 0 repair items, 1 parts,
// 2 other fees. Each kind has its own columns for the same line values; row 0 holds the titles
// and a row whose code cell is empty is no line. The code cell shows the product code and holds
// the product id as its value.
namespace QxLines {

enum Kind { Items = 0, Parts = 1, Fees = 2 };
constexpr int KindCount = 3;

// The column of each line value in the grid of a kind; -1 where the kind has none.
struct Columns
{
    int count;
    int code;
    int name;
    int variant;       // 规格
    int unit;
    int quantity;
    int price;
    int amount;
    int percent;
    int payable;
    int nature;
    int remark;
    int maintain;      // 是否保养
    int maintainDate;  // 保养日期
    int plan;          // 保养ID
    int lineId;
    int dispatch;      // 派工: the employees dispatched to the repair-order line (shown only)
    int drawn;         // 出库数量: the quantity drawn from the warehouse
    int store;         // 是否仓库: the part came through the warehouse
    int sourceLine;    // 汽修明细ID: the repair-order line the line was settled from
};

// What one family of repair documents (repair orders, quotations, settlements) does differently
// with the same grids: where its lines and headers are kept (the earlier prices come from its own
// audited documents), the key series of its lines, the grids' columns, titles and tabs, and
// whether a warranty or claim nature (三包, 索赔) makes a line free.
struct Family
{
    const char* headerTable;
    const char* lineTable;
    const char* lineKeySeries;  // RecordHelper's table name for the lines' keys
    const char* formatStrings[KindCount];
    const char* tabCaptions[KindCount];
    bool warrantyRule;
    const Columns* columns;     // one per kind
};
extern const Family RepairOrder;
extern const Family Quotation;
extern const Family Settlement;

const Columns& columnsOf(const Family& family, int kind);
// The repair order's (and the quotation's) columns.
const Columns& columnsOf(int kind);

// The kind's titles and starting widths ("行号|项目编码              |…").
QString formatString(const Family& family, int kind);

// A colour setting of section "system"; -1 (the grid's own colour) when there is none.
qint64 colorSetting(const SystemObject* system, const char* setting);
// 对应科目编号 of the products a kind's lines take: 5001, 5051, 5301.
int productKind(int kind);

// The columns' set-up: lookups, read-only columns in the read-only colours, number formats from
// the settings, hidden columns.
void setUp(jqGrid* grid, const Family& family, int kind, const SystemObject* system);

// The order of a document's lines within each kind: by product code (a line whose product is
// gone by the code it shows, LineProduct::missingCode()), or by line key, the order they were
// made in.
enum class LineOrder { ByCode, ByKey };
// The order the grids of a family show the lines in: a settlement's as its repair order gave them,
// the others' by code. The print of a document shows them in that order too, so that a line's 行号
// names the same line on screen and on paper.
LineOrder shownOrder(const Family& family);
// The ORDER BY terms of an order over the lines of `lineTable` joined to pdmcpml.
QString orderTerms(LineOrder order, const QString& lineTable);

// Fills the grids of `family`, one per kind, with the lines of a document of `source` (the same
// family, or a quotation's lines for a repair order), in the order `order` names; withKeys false
// leaves the line keys empty, so that every line is saved as a new one.
bool load(Database& db, const Family& family, jqGrid* const grids[KindCount], const Family& source,
          qint64 documentId, bool withKeys, QString* error, LineOrder order = LineOrder::ByCode);
// Where the lines of a kind are kept and which cells go to which column: a row with a code is a
// line; a kind without a nature column keeps its lines' nature empty, and a new line is written
// with its kind. The three kinds share one table, so their new lines take one block of keys.
SavedLines savedLinesOf(const Family& family, int kind);

bool isLine(const jqGrid* grid, int row);
// The sum of the payable column over the lines: the amounts the cells hold, added exactly.
Money payableTotal(const Family& family, const jqGrid* grid, int kind);

// The line's values from its cells: the money cells' amounts, the quantity and percentage by
// the numbers their texts start with (a blank cell is 0).
QxLineMath::Line lineAt(const Family& family, const jqGrid* grid, int kind, int row);
// Writes the values the line says were worked out (money cells keep their Money), and the nature.
void setLine(const Family& family, jqGrid* grid, int kind, int row, const QxLineMath::Line& line);
// What an edited column means for the amounts; false for a column that changes none.
bool editedOf(const Family& family, int kind, int col, QxLineMath::Edited* edited);
// A code cell emptied: the product and its amounts leave the row.
void clearProduct(const Family& family, jqGrid* grid, int kind, int row);
// The product record (read by name) into a row: code with its id, name, variant (规格), unit.
void fillProduct(const Family& family, jqGrid* grid, int kind, int row, const QObject* product);
// The first row from `from` on whose code cell is empty; a row is added at the end when there is none.
int emptyRow(jqGrid* grid, int from);

}
