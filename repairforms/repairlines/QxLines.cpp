/*
 * Ties the line values of repair orders, quotations and settlements to the columns of their jqGrid
 * grids. A Family picks a column table, and cells are found through it, with -1 for a value the
 * kind does not have. setUp gives a grid its columns and has to run before load fills the rows
 * from one statement. During editing, editedOf names what changed, lineAt turns the row into a
 * QxLineMath::Line, and setLine puts the worked-out values back. savedLinesOf describes the same
 * cells for saving. The lines themselves live in the grids; the state kept here is constant
 * tables.
 */
#include "QxLines.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include "CardFormSave.h"
#include "Database.h"
#include "GridColumnSetup.h"
#include "LineProduct.h"
#include "NumberSettings.h"
#include "Money.h"
#include "PickedLines.h"
#include "Quantity.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "jqGrid.h"

namespace {

// count code name variant unit qty price amount pct payable nature remark maintain date plan lineId
// dispatch drawn store sourceLine
const QxLines::Columns ColumnsOfKind[QxLines::KindCount] = {
    {15, 1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, -1, -1},
    {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -1, -1, 12, -1, -1, -1, -1},
    {10, 1, 2, -1, -1, 4, 5, 6, 7, 8, -1, 3, -1, -1, -1, 9, -1, -1, -1, -1},
};

// A settlement's lines: the repair order's without the maintenance, with the dispatched
// employees, the warehouse's quantity and the repair-order line each came from.
const QxLines::Columns SettlementColumns[QxLines::KindCount] = {
    {14, 1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 11, -1, -1, -1, 12, 10, -1, -1, 13},
    {16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, -1, -1, -1, 13, -1, 11, 15, 14},
    {11, 1, 2, -1, -1, 4, 5, 6, 7, 8, -1, 3, -1, -1, -1, 9, -1, -1, -1, 10},
};

// Indexed by the kind itself, so the texts stand in the order of Kind: items, parts, fees.
const char* const CodeErrors[QxLines::KindCount] = {
    "输入的项目编码或项目名称有误，请重试?",
    "输入的配件编码或配件名称有误，请重试?",
    "输入的编码有误，请重试?",
};

constexpr int BooleanType = 11;

// What a line's numbers mean: the work, parts and services sold, at their prices, are nothing or
// more; the percentage payable is a discount, 0 to 100, at the two decimals "##0.##" works it
// back to. A quantity or amount takes the decimals of its setting.
constexpr NumberDomain LineQuantity = NumberDomains::NotNegative;
constexpr NumberDomain LineAmount = NumberDomains::NotNegative;
constexpr NumberDomain LinePercent = NumberDomains::Percent.withDecimals(2);

// A quantity or a percentage as its cell and the statements hold it: plain decimal text.
QString lineNumberText(const QVariant& value)
{
    return Quantity::fromVariant(value).text();
}

// yyyy-MM-dd, written digit by digit: the date formatting of the locale costs more than the
// rest of a line. A year beyond four digits is left to it.
QString dayText(QDate day)
{
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    // The digits below have room for four places: 10000 / 1000 is 10, and u'0' + 10 would be a
    // colon. An invalid date has year 0 and also goes this way, giving an empty string.
    if (year < 1 || year > 9999)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    // For 2024-03-07 the year gives 2024 / 1000 = 2, 2024 / 100 % 10 = 0, 2024 / 10 % 10 = 2 and
    // 2024 % 10 = 4; month 3 gives 0 and 3, so a single digit is padded.
    const char16_t text[] = {char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
                             char16_t(u'0' + year % 10),   u'-',
                             char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),
                             u'-',                         char16_t(u'0' + dayOfMonth / 10),
                             char16_t(u'0' + dayOfMonth % 10)};
    // The array has no closing zero, so the length 10 must be given and must match the digits
    // above. QString copies the characters, so the local array may go.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString idText(const QVariant& value)
{
    return QString::number(ValueConverter::ToId(value));
}

// A flag as its cell holds it: "1" or "0".
QString flagText(const QVariant& value)
{
    return ValueConverter::ToLong(value) != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

QString cell(const jqGrid* grid, int row, int col)
{
    // A column the kind does not have reads as empty text, so callers need not ask first; lineAt
    // relies on this for the nature of a fee.
    return col < 0 ? QString() : grid->CellValue(row, col).toString();
}

void put(jqGrid* grid, int row, int col, const QString& text)
{
    if (col >= 0)
        grid->SetCell(row, col, text);
}

} // namespace

namespace QxLines {

// The titles between the bars are columns by position, so their number and order must agree with
// ColumnsOfKind: 备注 is the eleventh title of the items and their remark column is 10. For the fees
// 服务描述 stands at 3, which is their remark column.
const Family RepairOrder{
    "qxdj",
    "qxdjmx",
    "qxdjMx",
    {"行号|项目编码              |项目名称            |工艺     |工时       |单价     |修理费   |折扣% |实际金额     |性质      |备注        |保养  |保养日期  |保养ID|单据明细ID",
     "行号|配件编码        |配件名称            |配件规格              |单位      |数量       |单价     |金额       |折扣%   |应收金额   |性质   |备注        |单据明细ID",
     "行号|项目编码          |服务项目                    |服务描述               |数量      |单价        |费用         |折扣%   |应收金额           |单据明细ID"},
    {"  维修项目  ", "  维修配件  ", "  其它费用  "},
    true,
    ColumnsOfKind,
};

// Shares ColumnsOfKind with the repair order, so a changed column there changes both and needs
// both sets of titles changed. With warrantyRule false, a warranty or claim nature does not make a
// quoted line free.
const Family Quotation{
    "qxbj",
    "qxbjmx",
    "qxbjMx",
    {"行号|项目编码              |项目名称            |工艺     |工时       |单价     |修理费   |折扣% |实际金额     |性质      |备注        |保养  |保养日期  |保养ID|单据明细ID",
     "行号|配件编码        |配件名称            |配件规格              |单位      |数量       |单价     |金额       |折扣%   |实收金额   |性质   |备注        |单据明细ID",
     "行号|项目编码         |服务项目                    |服务描述                 |数量      |单价        |费用         |折扣%   |实收金额           |单据明细ID"},
    {"  维修项目  ", "  配件原料  ", "  其它费用  "},
    false,
    ColumnsOfKind,
};

// Has a column table of its own, and shownOrder recognises a settlement by the address of that
// table.
const Family Settlement{
    "qxjs",
    "qxjsmx",
    "qxjsMx",
    {"行号|项目编码       |项目名称             |工艺       |工时   |单价   |修理费      |折扣% |应收金额        |性质   |派工         |备注                    |单据明细ID|汽修明细ID",
     "行号|配件编码        |配件名称            |配件规格               |单位     |数量   |单价    |金额            |折扣%|应收金额       |性质   |出库数量|备注                    |单据明细ID|汽修明细ID|是否仓库",
     "行号|项目编码           |服务项目                |服务描述                          |数量      |单价       |费用              |折扣%|应收金额              |单据明细ID|汽修明细ID"},
    {"  维修项目  ", "  维修配件  ", "  其它费用  "},
    true,
    SettlementColumns,
};

// The cells of a kind and the line table's columns they are written to; a kind writes only the
// columns its grid has.
SavedLines savedLinesOf(const Family& family, int kind)
{
    const QxLines::Columns& c = QxLines::columnsOf(family, kind);
    // Name, variant and unit are not saved, because load reads them from the product table again;
    // the dispatch is only shown. The line's own key is named in SavedLines below, not among these
    // cells.
    const struct { int col; const char* column; SavedColumn::Kind saved; } cells[] = {
        {c.code, "产品ID", SavedColumn::Value},        {c.quantity, "数量", SavedColumn::Money},
        {c.price, "单价", SavedColumn::Money},         {c.percent, "折扣率", SavedColumn::Money},
        {c.amount, "金额", SavedColumn::Money},        {c.payable, "实际金额", SavedColumn::Money},
        {c.nature, "性质", SavedColumn::Text},         {c.remark, "备注", SavedColumn::Text},
        {c.maintain, "是否保养", SavedColumn::Flag},   {c.maintainDate, "保养日期", SavedColumn::Date},
        {c.plan, "保养ID", SavedColumn::WholeNumber},  {c.sourceLine, "汽修明细ID", SavedColumn::WholeNumber},
        {c.store, "是否仓库", SavedColumn::Flag},      {c.drawn, "出库数量", SavedColumn::Money},
    };
    SavedLines lines{QString::fromUtf8(family.lineTable), QStringLiteral("单据明细ID"), QStringLiteral("单据ID"), 1, {}};
    for (const auto& cell : cells) {
        if (cell.col >= 0)
            lines.cells.append({cell.col, {QString::fromUtf8(cell.column), cell.saved}});
    }
    lines.idSeries = QString::fromUtf8(family.lineKeySeries);
    lines.nameColumn = c.name;
    // Captures by value, because the function is kept in the result and runs after this call has
    // ended. 类型 is set for a new line only, so a line already stored keeps its kind. Fees are the
    // kind without a nature in both column tables, so theirs is written as empty text.
    lines.lineValues = [kind, noNature = c.nature < 0](RowValues& values, int, bool isNew) {
        if (noNature)
            values.set(QStringLiteral("性质"), QStringLiteral(""));
        if (isNew)
            values.set(QStringLiteral("类型"), kind);
    };
    return lines;
}

} // namespace QxLines

namespace {

// The overload for money cells: the grid keeps the Money itself, which amountAt reads back without
// going through text. Blanking such a cell takes the text overload with an empty QString.
void put(jqGrid* grid, int row, int col, Money amount)
{
    if (col >= 0)
        grid->SetAmount(row, col, amount);
}

Money amountAt(const jqGrid* grid, int row, int col)
{
    return col < 0 ? Money() : grid->Amount(row, col);
}

} // namespace

namespace QxLines {

// A colour setting; -1 (the grid's own colour) when there is none.
qint64 colorSetting(const SystemObject* system, const char* setting)
{
    // Without a system object, or with a setting of nothing but spaces, the text is empty and the
    // result is -1.
    const QString text = system ? ValueConverter::ToText(system->Setting(QString::fromLatin1(setting),
                                                                         QStringLiteral("system")).Value()).trimmed()
                                : QString();
    return text.isEmpty() ? -1 : ValueConverter::ToId(text);
}

const Columns& columnsOf(const Family& family, int kind)
{
    // A kind out of range is moved to the nearest one, -1 to the items and 7 to the fees, so the
    // table is never read outside its three entries.
    return family.columns[qBound(0, kind, KindCount - 1)];
}

const Columns& columnsOf(int kind)
{
    return columnsOf(RepairOrder, kind);
}

QString formatString(const Family& family, int kind)
{
    return QString::fromUtf8(family.formatStrings[qBound(0, kind, KindCount - 1)]);
}

int productKind(int kind)
{
    static const int kinds[KindCount] = {5001, 5051, 5301};
    return kinds[qBound(0, kind, KindCount - 1)];
}

void setUp(jqGrid* grid, const Family& family, int kind, const SystemObject* system)
{
    const Columns& c = columnsOf(family, kind);
    grid->setRedraw(false);
    // The titles come first, then the number of columns, and only then the set-up of each column
    // up to that count.
    grid->setFormatString(formatString(family, kind));
    grid->setCols(c.count);
    const qint64 readOnlyFore = colorSetting(system, "readonlyforecolor");
    const qint64 readOnlyBack = colorSetting(system, "readonlybackcolor");
    for (int col = 0; col < c.count; ++col) {
        GridColumnSetup* setup = grid->ColumnSetupOf(col);
        // The branches state only what differs from a reset column. A -1 in the table matches no
        // branch, as col starts at 0. The remark and the key columns match none either and stay as
        // Reset leaves them.
        setup->Reset();
        if (col == 0) {
            setup->setEditable(false);
            setup->setAlignment(GridColumnSetup::AlignCenter);
        } else if (col == c.code) {
            setup->setLookup(true);
            setup->setMustMatch(true);
            setup->setErrorMessage(QString::fromUtf8(CodeErrors[kind]));
        } else if (col == c.name || col == c.variant || col == c.unit || col == c.dispatch) {
            setup->setEditable(false);
            setup->setForeColor(readOnlyFore);
            setup->setBackColor(readOnlyBack);
        } else if (col == c.quantity) {
            NumberSettings::setUpColumn(setup, system, "xsnumber", LineQuantity);
            // Hours and part quantities get a total; the quantities of fees do not.
            setup->setShowTotal(kind != Fees);
        } else if (col == c.price || col == c.amount || col == c.payable) {
            NumberSettings::setUpColumn(setup, system, "xswbje", LineAmount);
        } else if (col == c.drawn) {
            // Takes the decimals setting of the quantity but the domain Any, so it is not held to
            // zero or more as the line's quantity is.
            NumberSettings::setUpColumn(setup, system, "xsnumber", NumberDomains::Any);
            setup->setEditable(false);
            setup->setForeColor(readOnlyFore);
            setup->setBackColor(readOnlyBack);
        } else if (col == c.percent) {
            setup->setAlignment(GridColumnSetup::AlignCenter);
            setup->setDomain(LinePercent);
        } else if (col == c.maintain) {
            setup->setAlignment(GridColumnSetup::AlignCenter);
            setup->setDataType(BooleanType);
        } else if (col == c.nature) {
            // Unlike the code column, the nature does not call setMustMatch.
            setup->setLookup(true);
            setup->setErrorMessage(QStringLiteral("性质输入有误，请重新输入！"));
        }
    }
    // Hidden, not left out: load writes keys, dates and flags into these cells, and saving takes
    // them from there.
    for (int col : {c.maintainDate, c.plan, c.lineId, c.sourceLine, c.store})
        if (col >= 0)
            grid->setColHidden(col, true);
    // The third column of the items, 工艺, is hidden in each family, though load still fills it.
    if (kind == Items)
        grid->setColHidden(c.variant, true);
    grid->setRedraw(true);
}

// The columns of the statement that reads the lines, in its order.
enum LineColumn { LineKey, LineKind, Product, Quantity, Price, Amount, Percent, Payable, Nature, Remark, Maintain,
                  // The names are positions in the select list of load: LineKey is 0, Maintain 10,
                  // Code 13 and Drawn 19. A column added to or moved in the statement has to be
                  // added or moved here too, or cells get their neighbour's values.
                  MaintainDay, Plan, Code, Name, Variant, Unit, SourceLine, Store, Drawn };

LineOrder shownOrder(const Family& family)
{
    // Compares the addresses of the column tables, not their contents, so a new family that uses
    // SettlementColumns would be ordered by key as well.
    return family.columns == Settlement.columns ? LineOrder::ByKey : LineOrder::ByCode;
}

QString orderTerms(LineOrder order, const QString& lineTable)
{
    const QString key = lineTable + QStringLiteral(".单据明细ID");
    // The key after the code breaks ties: two lines with the same product code come in the order
    // of their keys, the same on each reading.
    return order == LineOrder::ByCode ? LineProduct::codeColumn() + QLatin1Char(',') + key : key;
}

bool load(Database& db, const Family& family, jqGrid* const grids[KindCount], const Family& source,
          qint64 documentId, bool withKeys, QString* error, LineOrder order)
{
    // The tables and columns are the families' own, named in the code; the document is bound.
    // A family without maintenance or settlement columns reads them as nothing.
    const bool maintenance = columnsOf(source, Items).plan >= 0;
    // Both flags ask the source, since its table is the one read; which cells are filled is
    // decided later by the columns of the target family.
    const bool settled = columnsOf(source, Items).sourceLine >= 0;
    // The constants 0 and NULL take the places of the columns a source lacks, so the positions in
    // LineColumn hold for every source.
    const QString sql =
        QStringLiteral("select %1.单据明细ID,%1.类型,%1.产品ID,%1.数量,%1.单价,%1.金额,%1.折扣率,%1.实际金额,%1.性质,%1.备注,")
        + (maintenance ? QStringLiteral("%1.是否保养,%1.保养日期,%1.保养ID,") : QStringLiteral("0,NULL,0,"))
        + LineProduct::codeColumn() + QStringLiteral(",pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,")
        + (settled ? QStringLiteral("%1.汽修明细ID,%1.是否仓库,%1.出库数量") : QStringLiteral("0,0,0"))
        + QStringLiteral(" from %1") + LineProduct::join(QStringLiteral("%1"))
        + QStringLiteral(" where %1.单据ID=:id order by %1.类型,") + orderTerms(order, QStringLiteral("%1"));
    // One arg replaces each %1, including those that LineProduct::join and orderTerms were handed
    // as a table name.
    const Recordset rs = db.Command(sql.arg(QString::fromUtf8(source.lineTable)))
                             .bind(QStringLiteral("id"), documentId)
                             .Recordset();
    // Leaves before any grid is cleared, so after a failed reading the grids still show their
    // former lines.
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    const int count = rs.RecordCount();
    int lines[KindCount] = {};
    for (int i = 0; i < count; ++i) {
        // Counts the lines of each kind so that the grids get their rows at once. A line of
        // another kind is left out here and in the filling loop; the two tests must stay alike, or
        // rows and lines no longer match.
        const int kind = int(ValueConverter::ToLong(rs.value(i, LineKind)));
        if (kind >= 0 && kind < KindCount)
            ++lines[kind];
    }
    int next[KindCount];
    for (int kind = 0; kind < KindCount; ++kind) {
        jqGrid* grid = grids[kind];
        grid->setRedraw(false);
        grid->Clear();
        // With first data row 1 and three parts, the parts grid gets 4 rows, and its lines go to
        // rows 1 to 3.
        grid->setRows(grid->FirstDataRow() + lines[kind]);
        next[kind] = grid->FirstDataRow();
    }
    for (int i = 0; i < count; ++i) {
        const int kind = int(ValueConverter::ToLong(rs.value(i, LineKind)));
        if (kind < 0 || kind >= KindCount)
            continue;
        jqGrid* grid = grids[kind];
        const Columns& c = columnsOf(family, kind);
        // Each kind counts its own rows, so the filling does not depend on the kinds coming one
        // after the other.
        const int row = next[kind]++;
        // Each cell is read only when the family's grid has its column.
        auto read = [&](int col, LineColumn column, QString (*convert)(const QVariant&)) {
            if (col >= 0)
                grid->SetCell(row, col, convert(rs.value(i, column)));
        };
        auto money = [&](int col, LineColumn column) {
            if (col >= 0)
                grid->SetAmount(row, col, Money::fromVariant(rs.value(i, column)));
        };
        const auto text = ValueConverter::ToText;
        // The cell shows the product code and holds the product id as its value; the id is what
        // savedLinesOf sends to 产品ID.
        grid->SetCell(row, c.code, ValueConverter::ToText(rs.value(i, Code)), ValueConverter::ToId(rs.value(i, Product)));
        read(c.name, Name, text);
        read(c.variant, Variant, text);
        read(c.unit, Unit, text);
        read(c.quantity, Quantity, lineNumberText);
        money(c.price, Price);
        money(c.amount, Amount);
        read(c.percent, Percent, lineNumberText);
        money(c.payable, Payable);
        read(c.nature, Nature, text);
        read(c.remark, Remark, text);
        if (kind == Items) {
            read(c.maintain, Maintain, flagText);
            if (c.maintainDate >= 0) {
                // Without a valid date the cell is made blank, as for a source that has no
                // maintenance columns.
                const QDateTime day = ValueConverter::toDateTime(rs.value(i, MaintainDay));
                grid->SetCell(row, c.maintainDate, day.isValid() ? dayText(day.date()) : QString());
            }
            read(c.plan, Plan, idText);
        }
        if (withKeys)
            read(c.lineId, LineKey, idText);
        else if (c.lineId >= 0)
            grid->SetCell(row, c.lineId, QString());
        // For a source without settlement columns these three read the constant 0 of the
        // statement, and they are written only where the target grid has such columns.
        read(c.sourceLine, SourceLine, idText);
        read(c.store, Store, flagText);
        read(c.drawn, Drawn, lineNumberText);
    }
    for (int kind = 0; kind < KindCount; ++kind)
        grids[kind]->setRedraw(true);
    return true;
}

bool isLine(const jqGrid* grid, int row)
{
    // Column 1 is the code column in all six column tables, so neither family nor kind is needed.
    // A code of spaces counts as empty.
    return !grid->CellValue(row, 1).toString().trimmed().isEmpty();
}

Money payableTotal(const Family& family, const jqGrid* grid, int kind)
{
    const int col = columnsOf(family, kind).payable;
    Money total;
    // Adds each data row without asking isLine; a row emptied by clearProduct has a blank payable.
    // A grid without data rows gives Money().
    for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row)
        total += amountAt(grid, row, col);
    return total;
}

QxLineMath::Line lineAt(const Family& family, const jqGrid* grid, int kind, int row)
{
    const Columns& c = columnsOf(family, kind);
    QxLineMath::Line line;
    // Before :: the name Quantity means the class, as the lookup there passes over the LineColumn
    // enumerator of the same name.
    line.quantity = Quantity::leadingNumber(cell(grid, row, c.quantity));
    line.price = amountAt(grid, row, c.price);
    line.amount = amountAt(grid, row, c.amount);
    line.percent = Quantity::leadingNumber(cell(grid, row, c.percent));
    line.payable = amountAt(grid, row, c.payable);
    line.nature = cell(grid, row, c.nature);
    return line;
}

void setLine(const Family& family, jqGrid* grid, int kind, int row, const QxLineMath::Line& line)
{
    using E = QxLineMath::Edited;
    const Columns& c = columnsOf(family, kind);
    // A line straight from lineAt has nothing marked, so only values marked by markWritten reach
    // their cells, and a blank cell does not turn into 0.
    if (line.wrote(E::Quantity))
        put(grid, row, c.quantity, line.quantity.text());
    if (line.wrote(E::Price))
        put(grid, row, c.price, line.price);
    if (line.wrote(E::Amount))
        put(grid, row, c.amount, line.amount);
    if (line.wrote(E::Percent))
        put(grid, row, c.percent, line.percent.text());
    if (line.wrote(E::Payable))
        put(grid, row, c.payable, line.payable);
    // Written without a mark, so the line must carry the row's nature, as lineAt gives it; for
    // fees put does nothing.
    put(grid, row, c.nature, line.nature);
}

bool editedOf(const Family& family, int kind, int col, QxLineMath::Edited* edited)
{
    using E = QxLineMath::Edited;
    const Columns& c = columnsOf(family, kind);
    const QList<std::pair<int, E>> map{{c.quantity, E::Quantity}, {c.price, E::Price},     {c.amount, E::Amount},
                                       {c.percent, E::Percent},   {c.payable, E::Payable}, {c.nature, E::Nature}};
    for (const auto& [column, meaning] : map) {
        // The test for column >= 0 keeps a col of -1 from matching the nature that fees do not
        // have. For a column such as the remark, *edited is left as it was.
        if (column >= 0 && column == col) {
            *edited = meaning;
            return true;
        }
    }
    return false;
}

void clearProduct(const Family& family, jqGrid* grid, int kind, int row)
{
    const Columns& c = columnsOf(family, kind);
    // The id is set to "0" along with the empty text, so the former product does not stay behind
    // as the cell's value; from here on isLine is false for the row.
    grid->SetCell(row, c.code, QString(), QStringLiteral("0"));
    // The empty QString makes the money cells blank, not 0. Percentage, nature, remark and line
    // key are not touched.
    for (int col : {c.name, c.variant, c.unit, c.quantity, c.price, c.amount, c.payable})
        put(grid, row, col, QString());
}

void fillProduct(const Family& family, jqGrid* grid, int kind, int row, const QObject* product)
{
    const Columns& c = columnsOf(family, kind);
    // Properties are found by name at run time: a misspelt name still compiles and gives an empty
    // cell.
    auto text = [product](const char* name) { return product->property(name).toString(); };
    // Fills only what identifies the product; quantity, price and amounts are left to the caller,
    // with QxLineMath::fillFromPrice for the arithmetic.
    grid->SetCell(row, c.code, text("s物品编码"), product->property("l产品ID"));
    put(grid, row, c.name, text("s物品名称"));
    put(grid, row, c.variant, text("s规格"));
    put(grid, row, c.unit, text("n_s库存单位"));
}

int emptyRow(jqGrid* grid, int from)
{
    // A row counts as empty by its code cell alone, even if other cells still hold something.
    return PickedLines::emptyRow(grid, from, [grid](int row) { return isLine(grid, row); });
}

}
