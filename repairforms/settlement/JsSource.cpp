/*
 * Gathers what a settlement takes over from a repair order and puts it into the settlement's
 * grids. read() collects the lines into one list: the order's items, its parts, the parts
 * requisitioned outside its lines, then its fees; fill() spreads that list over one grid per kind.
 * takePart() and requisitioned() settle the quantities and amounts of parts without touching the
 * database. The dispatched functions look up the employees assigned to order lines. Database
 * functions return false and set the error text on failure.
 */
#include "JsSource.h"

#include <QStringList>

#include <span>

#include "Database.h"
#include "LineProduct.h"
#include "ProgramNumbers.h"
#include "QxLineMath.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "jqGrid.h"

namespace {

QString sourceText(const Recordset& rs, const char* column)
{
    return ValueConverter::ToText(rs.Fields(QString::fromUtf8(column)));
}

// A statement counts as failed when its recordset is invalid or the connection reports an error;
// the error text is written only then.
bool sourceFailed(Database& db, const Recordset& rs, QString* error)
{
    if (rs.isValid() && db.Errors().isEmpty())
        return false;
    *error = db.Errors().Description();
    return true;
}

// The columns of the statement that reads the order's lines, in its order.
enum class OrderLine { SourceLine, Product, Quantity, Price, Amount, Percent, Payable, Nature, Remark, Drawn, Code, Name,
                       Variant, Unit };

// The order's lines of one kind, in the order they were made. The columns are named, not taken
// with '*': a line reads only these, and they are read by place.
bool readKind(Database& db, qint64 orderId, int kind, bool drawnOnly, QList<JsSource::Line>* lines, QString* error)
{
    // The select list and OrderLine must stay in step: 单据明细ID is column 0, 已领用数 column 9, the
    // product code column 10 and 库存单位 column 13. A column added to one without the other shifts
    // every value after it.
    QString sql = QStringLiteral("select qxdjmx.单据明细ID,qxdjmx.产品ID,qxdjmx.数量,qxdjmx.单价,qxdjmx.金额,qxdjmx.折扣率,"
                                 "qxdjmx.实际金额,qxdjmx.性质,qxdjmx.备注,qxdjmx.已领用数,")
                  + LineProduct::codeColumn()
                  + QStringLiteral(",pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 from qxdjmx")
                  + LineProduct::join(QStringLiteral("qxdjmx"))
                  + QStringLiteral(" where qxdjmx.单据ID=:id and qxdjmx.类型=:kind");
    // With drawnOnly, lines of which nothing has been drawn are left out altogether, so takePart()
    // never sees them.
    if (drawnOnly)
        sql += QStringLiteral(" and qxdjmx.已领用数<>0");
    sql += QStringLiteral(" order by qxdjmx.单据明细ID");
    const Recordset rs = db.Command(sql).bind(QStringLiteral("id"), orderId).bind(QStringLiteral("kind"), kind).Recordset();
    if (sourceFailed(db, rs, error))
        return false;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        auto cell = [&](OrderLine column) { return rs.value(row, int(column)); };
        auto text = [&](OrderLine column) { return ValueConverter::ToText(cell(column)); };
        JsSource::Line line;
        line.kind = kind;
        line.product = ValueConverter::ToId(cell(OrderLine::Product));
        line.code = text(OrderLine::Code);
        line.name = text(OrderLine::Name);
        line.variant = text(OrderLine::Variant);
        line.unit = text(OrderLine::Unit);
        line.quantity = Quantity::fromVariant(cell(OrderLine::Quantity));
        line.price = Money::fromVariant(cell(OrderLine::Price));
        line.amount = Money::fromVariant(cell(OrderLine::Amount));
        line.percent = Quantity::fromVariant(cell(OrderLine::Percent));
        line.payable = Money::fromVariant(cell(OrderLine::Payable));
        line.nature = text(OrderLine::Nature);
        line.remark = text(OrderLine::Remark);
        line.sourceLine = ValueConverter::ToId(cell(OrderLine::SourceLine));
        // Only parts have their drawn quantity and store mark set here; items and fees keep the
        // defaults of the line.
        if (kind == QxLines::Parts)
            JsSource::takePart(line, drawnOnly, Quantity::fromVariant(cell(OrderLine::Drawn)));
        lines->append(line);
    }
    return true;
}

// Adds one line per product from the order's requisitions with status "02", counting only
// requisition lines that name no preceding document (前置单据ID=0). Several requisitions of a product
// are summed before requisitioned() sees them. The left join keeps a product that has no pdmcpml
// record, with its descriptive columns null.
bool readRequisitioned(Database& db, qint64 orderId, QList<JsSource::Line>* lines, QString* error)
{
    Recordset rs = db.Command(QStringLiteral("select jxcdjmx.产品ID,") + LineProduct::codeColumn()
                              + QStringLiteral(" AS 物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,"
                                             "sum(jxcdjmx.数量) as sum数量,sum(jxcdjmx.计划数量) as sum计划数量,"
                                             "sum(jxcdjmx.实际金额) as sum金额 from (jxcdjmx inner join jxcdj on"
                                             " jxcdjmx.单据ID=jxcdj.单据ID) left join pdmcpml on jxcdjmx.产品ID=pdmcpml.产品ID"
                                             " where jxcdj.smark='02' and jxcdj.前置单据ID=:id and jxcdj.progid=:prog"
                                             " and jxcdjmx.前置单据ID=0 group by jxcdjmx.产品ID,pdmcpml.物品编码,"
                                             "pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 order by ")
                                  + LineProduct::codeColumn())
                       .bind(QStringLiteral("id"), orderId)
                       .bind(QStringLiteral("prog"), ProgramNumber::Requisition)
                       .Recordset();
    if (sourceFailed(db, rs, error))
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        JsSource::Line line = JsSource::requisitioned(ValueConverter::ToId(rs.Fields(QStringLiteral("产品ID"))),
                                                      Quantity::fromVariant(rs.Fields(QStringLiteral("sum数量"))),
                                                      Quantity::fromVariant(rs.Fields(QStringLiteral("sum计划数量"))),
                                                      Money::fromVariant(rs.Fields(QStringLiteral("sum金额"))));
        line.code = sourceText(rs, "物品编码");
        line.name = sourceText(rs, "物品名称");
        line.variant = sourceText(rs, "规格");
        line.unit = sourceText(rs, "库存单位");
        lines->append(line);
    }
    return true;
}

} // namespace

namespace JsSource {

// Records the drawn quantity and, when only drawn parts are wanted, cuts the line down to it. A
// part is marked as a store part if anything was drawn, or in any case with drawnOnly.
void takePart(Line& line, bool drawnOnly, Quantity drawn)
{
    line.drawn = drawn;
    line.store = drawnOnly || !drawn.isZero();
    // The order's own amounts are kept when the line is taken whole. With 4 ordered and 4 drawn
    // nothing is recalculated, so an amount entered by hand is not replaced by quantity times
    // price.
    if (!drawnOnly || drawn == line.quantity)
        return;
    // Drawn in part: the drawn quantity at the line's price and percentage.
    QxLineMath::Line math{drawn, line.price, line.amount, line.percent, line.payable, line.nature};
    // The calculation runs on a copy, so when it fails the line keeps its ordered quantity
    // together with the matching amounts.
    if (!QxLineMath::recompute(math, QxLineMath::Edited::Quantity, false))
        return;
    line.quantity = drawn;
    line.amount = math.amount;
    line.payable = math.payable;
}

// Builds a parts line for what was drawn beyond the plan. Example: 10 drawn, 4 planned, amount 200
// gives quantity 6; each unit costs 20, the share is 120 and the price 120 / 6 = 20. Without a
// planned quantity, the whole drawn quantity and amount are taken.
Line requisitioned(qint64 product, Quantity drawn, Quantity planned, Money amount)
{
    Line line;
    line.kind = QxLines::Parts;
    line.product = product;
    // The difference may be zero or negative: 3 drawn against 5 planned gives -2, and the line is
    // still returned.
    line.quantity = planned.isZero() ? drawn : Quantity::fromUnits(drawn.units() - planned.units());
    if (planned.isZero()) {
        line.amount = amount;
    } else if (!drawn.isZero()) {
        // The drawn amount's share of the quantity not planned.
        const std::optional<Money> each = amount.per(drawn, Money::decimals);
        // If either the division or the multiplication yields no value, the line is marked as
        // having no amount instead of showing a false zero.
        const std::optional<Money> share = each ? each->times(line.quantity) : std::nullopt;
        line.hasAmount = share.has_value();
        line.amount = share.value_or(Money());
    } else {
        // Nothing drawn against a plan leaves no unit cost to divide out, so no amount can be
        // given.
        line.hasAmount = false;
    }
    // The price is derived back from the amount, which needs a quantity other than zero; drawn
    // equal to planned leaves the price unset.
    if (line.hasAmount && !line.quantity.isZero())
        line.price = line.amount.per(line.quantity, Money::decimals).value_or(Money());
    line.percent = Quantity::whole(100);
    // At 100 percent the payable equals the amount, so this has to follow the amount's
    // calculation.
    line.payable = line.amount;
    line.store = true;
    line.drawn = drawn;
    line.nature = QStringLiteral("维修");
    return line;
}

// Reads the order's lines in the sequence in which fill() will number them within each grid. New
// lines are appended to the caller's list, which is not cleared first.
bool read(Database& db, int progId, qint64 orderId, QList<Line>* lines, QString* error)
{
    // The PJLy setting of the program decides whether parts are limited to what was drawn; any
    // value other than 1 takes them as ordered. Items and fees ignore it.
    const bool drawnOnly = ValueConverter::ToLong(db.Command(QStringLiteral("select text from xt_billattribute where"
                                                                            " progid=:prog and attribute='PJLy'"))
                                                      .bind(QStringLiteral("prog"), progId)
                                                      .Scalar())
                           == 1;
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    // The first failing step stops the rest, but lines appended by earlier steps remain in the
    // list. Callers should use it only when true is returned.
    return readKind(db, orderId, QxLines::Items, false, lines, error)
           && readKind(db, orderId, QxLines::Parts, drawnOnly, lines, error)
           && readRequisitioned(db, orderId, lines, error)
           && readKind(db, orderId, QxLines::Fees, false, lines, error);
}

// Replaces the contents of the grids in two passes: the lines are counted per kind so that each
// grid gets its final size at once, then written in list order. A line's kind is used directly as
// an index, so it must lie between 0 and KindCount - 1.
void fill(jqGrid* const grids[QxLines::KindCount], const QList<Line>& lines)
{
    int count[QxLines::KindCount] = {};
    for (const Line& line : lines)
        ++count[line.kind];
    int next[QxLines::KindCount];
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        grids[kind]->setRedraw(false);
        grids[kind]->Clear();
        // With FirstDataRow() at 1 and two items, the items grid gets 3 rows and the lines go into
        // rows 1 and 2.
        grids[kind]->setRows(grids[kind]->FirstDataRow() + count[kind]);
        next[kind] = grids[kind]->FirstDataRow();
    }
    // A negative column number means the grid of this kind has no such column, and the value is
    // skipped.
    auto put = [](jqGrid* grid, int row, int col, const QString& value) {
        if (col >= 0)
            grid->SetCell(row, col, value);
    };
    auto amount = [](jqGrid* grid, int row, int col, Money value) {
        if (col >= 0)
            grid->SetAmount(row, col, value);
    };
    for (const Line& line : lines) {
        jqGrid* grid = grids[line.kind];
        const QxLines::Columns& c = QxLines::columnsOf(QxLines::Settlement, line.kind);
        const int row = next[line.kind]++;
        // The code cell also takes the product id. Its column is not checked like the others, so
        // every kind needs a code column.
        grid->SetCell(row, c.code, line.code, line.product);
        put(grid, row, c.name, line.name);
        put(grid, row, c.variant, line.variant);
        put(grid, row, c.unit, line.unit);
        put(grid, row, c.quantity, line.quantity.text());
        // Without a known amount, price, amount and payable stay as Clear() and setRows() left
        // them, so they are not shown as zero.
        if (line.hasAmount) {
            amount(grid, row, c.price, line.price);
            amount(grid, row, c.amount, line.amount);
            amount(grid, row, c.payable, line.payable);
        }
        put(grid, row, c.percent, line.percent.text());
        put(grid, row, c.nature, line.nature);
        put(grid, row, c.remark, line.remark);
        put(grid, row, c.sourceLine, QString::number(line.sourceLine));
        put(grid, row, c.drawn, line.drawn.text());
        put(grid, row, c.store, line.store ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Redrawing was switched off for every grid above and has to be switched on again for each,
    // including those that received no lines.
    for (jqGrid* grid : std::span(grids, QxLines::KindCount))
        grid->setRedraw(true);
}

bool dispatched(Database& db, qint64 sourceLine, QString* names, QString* error)
{
    // Cleared before anything else, so a failed query does not leave the names of another line
    // behind.
    names->clear();
    // An id of zero or less refers to no order line; that is a success with no names.
    if (sourceLine <= 0)
        return true;
    Recordset rs = db.Command(QStringLiteral("select pdmgy.姓名 from pdmgy inner join qxdjmxpg on pdmgy.雇员ID=qxdjmxpg.员工ID"
                                             " where qxdjmxpg.汽修明细ID=:line order by qxdjmxpg.派工ID"))
                       .bind(QStringLiteral("line"), sourceLine)
                       .Recordset();
    if (sourceFailed(db, rs, error))
        return false;
    QStringList list;
    for (; !rs.Eof(); rs.MoveNext())
        list << ValueConverter::ToText(rs.Fields(0));
    *names = list.join(QLatin1Char(';'));
    return true;
}

// Does for a whole document what dispatched() does for one line, with a single query. The keys are
// order line ids for both sources, since a settlement line refers to its order line through
// 汽修明细ID. Lines with nobody assigned have no entry.
bool dispatchedByLine(Database& db, SourceLinesOf source, qint64 documentId, QHash<qint64, QString>* names,
                      QString* error)
{
    names->clear();
    // The items rows are the lines of kind 0, in either table.
    const QString lines = source == SourceLinesOf::Settlement
                              ? QStringLiteral("select 汽修明细ID from qxjsmx where 单据ID=:id and 类型=0")
                              : QStringLiteral("select 单据明细ID from qxdjmx where 单据ID=:id and 类型=0");
    const Recordset rs = db.Command(QStringLiteral("select qxdjmxpg.汽修明细ID,pdmgy.姓名 from pdmgy inner join qxdjmxpg on"
                                                   " pdmgy.雇员ID=qxdjmxpg.员工ID where qxdjmxpg.汽修明细ID in (")
                                    + lines + QStringLiteral(") order by qxdjmxpg.汽修明细ID,qxdjmxpg.派工ID"))
                             .bind(QStringLiteral("id"), documentId)
                             .Recordset();
    if (sourceFailed(db, rs, error))
        return false;
    // The rows come line by line: a line's names are joined as dispatched() joins them.
    QString* shown = nullptr;
    // The pointer into the hash is reused only while the line stays the same, so no insertion
    // comes between. This relies on the ordering by line: rows 7, 7, 9 give two names joined by
    // ';' under 7 and one under 9.
    qint64 previous = 0;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        const qint64 line = ValueConverter::ToId(rs.value(row, 0));
        if (shown && line == previous) {
            *shown += QLatin1Char(';');
        } else {
            shown = &(*names)[line];
            previous = line;
        }
        *shown += ValueConverter::ToText(rs.value(row, 1));
    }
    return true;
}

}
