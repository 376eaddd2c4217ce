// The line grid of the tool documents: its set-up, the lines of a shown document, editing,
// totals and the save of header values and lines.
#include "ToolDocForm.h"

#include <QLabel>

#include "UiHelper.h"
#include "Database.h"
#include "LineProduct.h"
#include "DialogService.h"
#include "GridColumnSetup.h"
#include "LogLevel.h"
#include "PickedLines.h"
#include "PickerField.h"
#include "PickerObjects.h"
#include "PickerService.h"
#include "Quantity.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "SystemObject.h"
#include "StockHelper.h"
#include "SystemSettings.h"
#include "ValueConverter.h"
#include "FrmJY.h"
#include "clsJY.h"
#include "NumberSettings.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// Reads a colour number from the "system" settings. An empty setting gives -1 and not 0, because 0
// is itself a colour number (black).
qint64 toolColor(const SystemObject* system, const char* setting)
{
    const QString text = system->Setting(QString::fromLatin1(setting), QStringLiteral("system")).Value().trimmed();
    return text.isEmpty() ? -1 : ValueConverter::ToId(text);
}

// An "st" switch is on when its leading number is exactly 1; a 2 counts as off. The
// displaycurrentst test in showDocument differs: there, a number other than 0 turns it on.
bool stSetting(const SystemObject* system, const char* key)
{
    return SystemSettings::leadingNumber(system->Setting(QString::fromLatin1(key), QStringLiteral("st")).Value()) == 1;
}

// The shown text of a cell. A column of -1 gives empty text, so callers can pass a column from
// ToolColumns without first asking whether the document has it.
QString cellOf(const jqGrid* grid, int row, int col)
{
    return col < 0 ? QString() : grid->CellValue(row, col).toString();
}

// Reads the number at the start of the cell's text; a column of -1 counts as zero, as in cellOf.
Quantity quantityOf(const jqGrid* grid, int row, int col)
{
    return col < 0 ? Quantity() : Quantity::leadingNumber(cellOf(grid, row, col));
}

// Carries the unit count over unchanged, so the number stays the same only while Quantity and
// Money count the same units to one. SumJe uses it to format a quantity with Money's fixed().
Money asMoney(Quantity q)
{
    return Money::fromUnits(q.units());
}

} // namespace

// Builds the columns from the document's ToolColumns, then hides those that the kind, the settings
// or the user's rights leave out. Hiding is more than looks: other methods ask ColHidden to decide
// whose warehouse counts and whether batches are managed.
void ToolDocForm::setUpGrid()
{
    const SystemObject* run = system();
    const ToolColumns& c = m_kind.columns;
    m_grid->setRedraw(false);
    m_grid->setFormatString(QString::fromUtf8(m_kind.format));
    m_grid->setCols(c.count);
    const qint64 fore = toolColor(run, "readonlyforecolor");
    const qint64 back = toolColor(run, "readonlybackcolor");
    const bool namesEditable = stSetting(run, "goodsmsggageedit");
    // Locks a column and gives it the read-only colours, so a filled-in cell can be told from one
    // to type in.
    auto readOnly = [&](GridColumnSetup* setup) {
        setup->setEditable(false);
        setup->setForeColor(fore);
        setup->setBackColor(back);
    };
    // A column the document lacks is -1 and never equals col, which starts at 0, so the
    // comparisons below need no extra guard. The first chain settles how a column is edited, the
    // later block its number format; the stock column passes through both.
    for (int col = 0; col < c.count; ++col) {
        GridColumnSetup* setup = m_grid->ColumnSetupOf(col);
        setup->Reset();
        if (col == 0) {
            setup->setEditable(false);
            setup->setAlignment(GridColumnSetup::AlignCenter);
        } else if (col == c.employee || col == c.warehouse || col == c.product) {
            // Employee, warehouse and tool are chosen from a lookup, and the entry must match one,
            // because the line is saved by the ID behind the shown text.
            setup->setLookup(true);
            setup->setMustMatch(true);
            setup->setErrorMessage(col == c.employee    ? QStringLiteral("员工编码或姓名输入有误，请重新输入！")
                                   : col == c.warehouse ? QStringLiteral("仓库编码或名称输入有误，请重新输入！")
                                                        : QStringLiteral("输入的物品编码或物品名称有误，请重试?"));
        } else if (col == c.location || col == c.unit || col == c.stock) {
            readOnly(setup);
        } else if ((col == c.name || col == c.spec) && !namesEditable) {
            readOnly(setup);
        }
        // The price takes its format from "xsprice", the amount from "xswbje" and the three
        // quantities from "xsnumber". SumJe reads the last two settings as well, so the totals bar
        // follows the columns.
        if (col == c.stock || col == c.quantity || col == c.plan || col == c.price || col == c.amount) {
            // The stock on hand is shown as the ledger holds it; the rest is typed.
            const NumberDomain domain = col == c.quantity ? m_kind.quantityDomain
                                        : col == c.stock  ? NumberDomains::Any
                                                          : NumberDomains::NotNegative;
            NumberSettings::setUpColumn(setup, run, col == c.price ? "xsprice" : col == c.amount ? "xswbje" : "xsnumber",
                                        domain);
            setup->setShowTotal(col == c.quantity || col == c.amount);
        }
    }
    // This column carries the 单据明细ID that showDocument puts into each line.
    m_grid->setColHidden(c.lineId, true);
    // While the batch column is hidden, FetchCostPrice and FetchStock pass the tool on as not
    // batch managed. Showing the column changes those results too.
    m_grid->setColHidden(c.batch, true);
    // Hiding this column makes the header's warehouse the one that counts: canSave then demands it
    // there, FetchStock asks for its stock, and savedLines writes it to the lines.
    if (c.warehouse >= 0 && !m_kind.warehouseColumnShown)
        m_grid->setColHidden(c.warehouse, true);
    if (c.location >= 0 && !stSetting(run, "warehouse"))
        m_grid->setColHidden(c.location, true);
    hideAmounts();
    m_grid->setRedraw(true);
    // The bar needs both the kind's consent and the user's right; either one missing hides it.
    m_amountBar->setVisible(m_kind.amountsShown && m_amountsVisible);
}

// Without the amount right the price and amount columns stay hidden, also when a saved layout
// gives them a width.
void ToolDocForm::hideAmounts()
{
    if (m_amountsVisible)
        return;
    // The opening balances have neither column, hence the test for -1.
    for (int col : {m_kind.columns.price, m_kind.columns.amount}) {
        if (col >= 0)
            m_grid->setColHidden(col, true);
    }
}

void ToolDocForm::DoGetFormStatus()
{
    // Hiding comes after the base class's work, so whatever that did to the columns, price and
    // amount end up hidden for a user without the right.
    DocumentForm::DoGetFormStatus();
    hideAmounts();
}

// --- a shown document ---------------------------------------------------------------------------

bool ToolDocForm::showDocument(const Recordset&)
{
    Database& db = *database();
    // The LEFT JOINs keep a line whose employee, warehouse or tool has no master record. 名称 and 规格
    // come from the line itself as it was saved, while unit and location come from the tool's
    // present record in pdmcpml. Ordering by 单据明细ID gives the lines a fixed order.
    const Recordset rs =
        db.Command(QStringLiteral("SELECT eqdjmx.*,pdmgy.姓名 AS 员工名,pdmbm.部门名称 AS 仓库名,") + LineProduct::codeColumn()
                   + QStringLiteral(" AS 编码,"
                                  "pdmcpml.库存单位 AS 单位名,pdmcpml.缺省货位 AS 货位名 FROM ((eqdjmx LEFT JOIN pdmgy ON eqdjmx.员工ID=pdmgy.雇员ID) "
                                  "LEFT JOIN pdmbm ON eqdjmx.仓库ID=pdmbm.部门ID) LEFT JOIN pdmcpml ON "
                                  "eqdjmx.产品ID=pdmcpml.产品ID WHERE eqdjmx.单据ID=:id ORDER BY eqdjmx.单据明细ID"))
            .bind(QStringLiteral(":id"), currentId())
            .Recordset();
    // The error text is taken before the connection is released. The grid has not been touched
    // yet, so a failed read leaves its former lines in place.
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        readFailed(db.Errors().Description(), document().formTitle);
        db.ReleaseConnection();
        return false;
    }
    const ToolColumns& c = m_kind.columns;
    m_grid->setRedraw(false);
    m_grid->Clear();
    // With the first data row at 1 and three lines read, the grid gets 4 rows and the lines stand
    // in rows 1 to 3. A document without lines keeps just the rows above the first data row.
    m_grid->setRows(m_grid->FirstDataRow() + rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int row = m_grid->FirstDataRow() + i;
        auto field = [&](const char* name) { return rs.value(i, rs.fieldIndex(QString::fromUtf8(name))); };
        auto text = [&](const char* name) { return ValueConverter::ToText(field(name)); };
        // Writes a cell unless the document lacks the column, so one loop serves every kind.
        auto put = [&](int col, const QString& shown) {
            if (col >= 0)
                m_grid->SetCell(row, col, shown);
        };
        // A lookup cell holds two things: the text shown and the ID behind it. CellValue(row, col)
        // reads the text, CellValue(row, col, false) the ID. The warehouse and tool cells below
        // work the same way.
        m_grid->SetCell(row, c.employee, text("员工名"), ValueConverter::ToId(field("员工ID")));
        if (c.warehouse >= 0)
            m_grid->SetCell(row, c.warehouse, text("仓库名"), ValueConverter::ToId(field("仓库ID")));
        m_grid->SetCell(row, c.product, text("编码"), ValueConverter::ToId(field("产品ID")));
        put(c.name, text("名称"));
        put(c.spec, text("规格"));
        put(c.unit, text("单位名"));
        put(c.location, text("货位名").trimmed());
        put(c.batch, text("产品批次"));
        put(c.stock, Quantity::fromVariant(field("库存数量")).text());
        put(c.plan, Quantity::fromVariant(field("计划数量")).text());
        put(c.quantity, Quantity::fromVariant(field("数量")).text());
        if (c.price >= 0)
            m_grid->SetAmount(row, c.price, Money::fromVariant(field("单价")));
        if (c.amount >= 0)
            m_grid->SetAmount(row, c.amount, Money::fromVariant(field("金额")));
        put(c.remark, text("备注"));
        put(c.lineId, QString::number(ValueConverter::ToId(field("单据明细ID"))));
    }
    m_grid->setRedraw(true);
    db.ReleaseConnection();
    // With the setting on, the stock saved with the lines gives way to the present stock, and the
    // location is read afresh. The opening balances keep their saved figure, since FetchStock
    // stops where there is no warehouse column. The loop comes after the release because
    // FetchStock runs and releases queries of its own.
    if (SystemSettings::leadingNumber(system()->Setting(QStringLiteral("displaycurrentst"), QStringLiteral("st")).Value()) != 0) {
        for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row)
            FetchStock(row, false);
    }
    // Totals are worked out from the grid's cells, so they come after the lines are filled.
    SumJe();
    return true;
}

// --- editing ------------------------------------------------------------------------------------

bool ToolDocForm::lineHasTool(int row) const
{
    // Judges by the shown code, not by the ID behind it. A code typed but not yet looked up
    // therefore counts here, while canSave goes by the ID.
    return !cellOf(m_grid, row, m_kind.columns.product).trimmed().isEmpty();
}

int ToolDocForm::emptyLine(int from)
{
    // Passes lineHasTool as the test for a taken row, so a line holding only an employee or a
    // remark still counts as free.
    return PickedLines::emptyRow(m_grid, from, [this](int row) { return lineHasTool(row); });
}

// The help of the tool column picks several tools at once: each fills its line as a typed tool
// does (default warehouse and location, cost price).
void ToolDocForm::pickTools(const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    const ToolColumns& c = m_kind.columns;
    const int row = m_grid->Row();
    // The parameter single = 0 asks the help for several tools at once.
    const PickerField tools{.name = QStringLiteral("pdmcpml"), .parameters = {{QStringLiteral("single"), 0}},
                            .freshParameters = true};
    PickerService* picker = tools.prepare(system(), progId());
    // No picker, or a help closed without a choice, ends here before a line is changed.
    if (!picker || !picker->Show(a, b, *text, *value))
        return;
    const QList<QObject*> products = PickerObjects::items(picker->Selection());
    const QList<int> filled = PickedLines::spread(
        m_grid, row, products, [this](int at) { return lineHasTool(at); },
        [this, &c](int at, QObject* product) {
            // Code and ID must be in the cell before productChanged runs, as it reads the ID from
            // there. It then overwrites name, specification and unit from the database; the values
            // set here stay when the database returns no row.
            m_grid->SetCell(at, c.product, product->property("s物品编码").toString(), product->property("l产品ID"));
            m_grid->SetCell(at, c.name, product->property("s物品名称").toString());
            m_grid->SetCell(at, c.spec, product->property("s规格").toString());
            m_grid->SetCell(at, c.unit, product->property("n_s库存单位").toString());
            productChanged(at);
            return true;
        });
    if (filled.isEmpty())
        return;
    // The row asked from shows its tool as the help's answer.
    *text = cellOf(m_grid, row, c.product);
    *value = m_grid->CellValue(row, c.product, false);
    markDirty();
    SumJe();
}

// Carries an edit on to the cells that depend on it: the tool fills its line, plan and adjustment
// work each other out, and price, quantity and amount follow one another. The totals are renewed
// after each edit of a data row.
void ToolDocForm::cellEdited(int row, int col)
{
    const ToolColumns& c = m_kind.columns;
    // Headings and rows outside the grid have nothing to work out.
    if (row < m_grid->FirstDataRow() || row >= m_grid->Rows())
        return;
    const Quantity quantity = quantityOf(m_grid, row, c.quantity);
    if (col == c.product) {
        productChanged(row);
    } else if (col == c.employee) {
        fillOpeningQuantity(row);
    } else if (col == c.warehouse || col == c.batch) {
        // The price is fetched only if the line has none yet, and the location is kept, since
        // neither warehouse nor batch changes the tool's default location.
        FetchCostPrice(row);
        FetchStock(row, true);
    } else if (col == c.plan) {
        // The adjustment is the new opening quantity less the old one: with 10 in stock, a plan of
        // 12 gives 2 and a plan of 7 gives -3.
        const Quantity plan = quantityOf(m_grid, row, c.plan);
        m_grid->SetCell(row, c.plan, plan.text());
        m_grid->SetCell(row, c.quantity, Quantity::fromUnits(plan.units() - quantityOf(m_grid, row, c.stock).units()).text());
    } else if (col == c.quantity) {
        // Writing the quantity back replaces what was typed by the number read from it. On the
        // opening balances the plan follows: stock 10 and adjustment -3 give 7.
        m_grid->SetCell(row, c.quantity, quantity.text());
        if (c.plan >= 0)
            m_grid->SetCell(row, c.plan, Quantity::fromUnits(quantityOf(m_grid, row, c.stock).units() + quantity.units()).text());
    }
    if (c.price >= 0 && (col == c.quantity || col == c.price)) {
        if (col == c.price)
            m_grid->SetAmount(row, c.price, Money::leadingNumber(cellOf(m_grid, row, c.price)));
        // 3 pieces at 2.50 give 7.50. When the product is too large, times() gives no value and
        // the old amount stays; lineAmountFits makes the same calculation to refuse such an entry.
        if (const std::optional<Money> amount = m_grid->Amount(row, c.price).times(quantity))
            m_grid->SetAmount(row, c.amount, *amount);
    } else if (c.amount >= 0 && col == c.amount) {
        const Money amount = Money::leadingNumber(cellOf(m_grid, row, c.amount));
        m_grid->SetAmount(row, c.amount, amount);
        // A typed amount is kept and the price is worked back to 4 decimals: 10 for 3 pieces gives
        // 3.3333, so price times quantity may miss the amount slightly. With quantity zero there
        // is nothing to divide by and the price stays.
        if (!quantity.isZero()) {
            if (const std::optional<Money> price = amount.per(quantity, 4))
                m_grid->SetAmount(row, c.price, *price);
        }
    }
    SumJe();
}

// A quantity, price or amount typed into a line must leave a price and an amount the line can
// hold: a quantity times a price beyond the largest amount is refused rather than leaving the
// line's old amount beside the new numbers.
bool ToolDocForm::lineAmountFits(int row, int col, const QString& typed) const
{
    // Tries the sums of cellEdited with the typed text in place of the cell's content. The two
    // must stay in step: a formula changed in one has to change in the other. Documents without a
    // price column accept every entry here.
    const ToolColumns& c = m_kind.columns;
    if (c.price < 0 || row < m_grid->FirstDataRow() || row >= m_grid->Rows())
        return true;
    const Quantity quantity = col == c.quantity ? Quantity::leadingNumber(typed) : quantityOf(m_grid, row, c.quantity);
    // With quantity zero an amount passes, because cellEdited then leaves the price alone.
    if (col == c.amount)
        return quantity.isZero() || Money::leadingNumber(typed).per(quantity, 4).has_value();
    if (col != c.quantity && col != c.price)
        return true;
    const Money price = col == c.price ? Money::leadingNumber(typed) : m_grid->Amount(row, c.price);
    return price.times(quantity).has_value();
}

// Brings a line into step with its tool. The ID must already be in the tool cell, so callers set
// it first. Without a tool, the cells describing it are emptied, while employee, remark and price
// stay.
void ToolDocForm::productChanged(int row)
{
    const ToolColumns& c = m_kind.columns;
    const qint64 product = ValueConverter::ToId(m_grid->CellValue(row, c.product, false));
    // Both ID and text are needed: deleting the code empties the line even if an ID is still
    // behind the cell, and so does a code without an ID.
    if (product <= 0 || !lineHasTool(row)) {
        for (int col : {c.product, c.name, c.spec, c.unit, c.stock, c.plan}) {
            if (col >= 0)
                m_grid->SetCell(row, col, QString(), QVariant());
        }
        // The opening balances' difference is worked out from the two quantities just emptied.
        if (c.plan >= 0)
            m_grid->SetCell(row, c.quantity, QString(), QVariant());
    } else {
        Database& db = *database();
        const Recordset rs = db.Command(QStringLiteral("SELECT 物品名称,规格,库存单位 FROM pdmcpml WHERE 产品ID=:id"))
                                 .bind(QStringLiteral(":id"), product)
                                 .Recordset();
        // A tool the table does not return leaves name, specification and unit as they were.
        if (rs.isValid() && rs.RecordCount() > 0) {
            m_grid->SetCell(row, c.name, ValueConverter::ToText(rs.value(0, 0)));
            m_grid->SetCell(row, c.spec, ValueConverter::ToText(rs.value(0, 1)));
            m_grid->SetCell(row, c.unit, ValueConverter::ToText(rs.value(0, 2)));
        }
        db.ReleaseConnection();
        // The order matters: the warehouse is filled before the stock is fetched, because
        // FetchStock reads the line's warehouse while that column is shown.
        fillOpeningQuantity(row);
        giveDefaultWarehouse(row);
        FetchCostPrice(row);
        FetchStock(row, false);
    }
    emit Property(QStringLiteral("产品ID"), product, true);
}

// The opening balances: the ledger's opening quantity of the line's employee and tool in the
// period the form started with (any batch), 0 when the pair has none.
void ToolDocForm::fillOpeningQuantity(int row)
{
    const ToolColumns& c = m_kind.columns;
    // A plan column marks the opening balances; the other documents leave here without a query.
    if (c.plan < 0)
        return;
    Database& db = *database();
    // When the pair has several rows, ordering by AutoID settles which one supplies the quantity;
    // they are not added up.
    const QVariant opening =
        db.Command(QStringLiteral("SELECT 期初数量 FROM EQGoodsZzTz WHERE 会计期间=:kj AND 员工ID=:gy AND 产品ID=:cp ORDER BY AutoID"))
            .bind(QStringLiteral(":kj"), m_periodAtInit)
            .bind(QStringLiteral(":gy"), ValueConverter::ToId(m_grid->CellValue(row, c.employee, false)))
            .bind(QStringLiteral(":cp"), ValueConverter::ToId(m_grid->CellValue(row, c.product, false)))
            .Scalar();
    db.ReleaseConnection();
    const Quantity stock = Quantity::fromVariant(opening);
    m_grid->SetCell(row, c.stock, stock.text());
    // An empty plan is left alone. Taken as 0, it would turn an opening quantity of 5 into an
    // adjustment of -5 that nobody entered.
    if (!cellOf(m_grid, row, c.plan).trimmed().isEmpty())
        m_grid->SetCell(row, c.quantity, Quantity::fromUnits(quantityOf(m_grid, row, c.plan).units() - stock.units()).text());
}

// The tool's cost price into a line that has no price yet, and the amount with it.
void ToolDocForm::FetchCostPrice(int row)
{
    const ToolColumns& c = m_kind.columns;
    // A price other than zero is kept, so changing the warehouse or batch does not overwrite what
    // the clerk typed.
    if (c.price < 0 || !m_grid->Amount(row, c.price).isZero())
        return;
    StockHelper stock(database());
    Money price;
    const bool batchManaged = !m_grid->ColHidden(c.batch);
    // When no cost price is found, the line keeps its zero price and its amount.
    if (!stock.CostPrice(price, progId(), ValueConverter::ToId(m_grid->CellValue(row, c.product, false)), batchManaged,
                         cellOf(m_grid, row, c.batch).trimmed(), periodOf(ToolPeriodSource::Module), false, 0,
                         QStringLiteral("eqdjmx"), 0))
        return;
    m_grid->SetAmount(row, c.price, price);
    if (const std::optional<Money> amount = price.times(quantityOf(m_grid, row, c.quantity)))
        m_grid->SetAmount(row, c.amount, *amount);
}

// A line that gets a tool and has no warehouse takes the tool's default warehouse while the lines
// show their own, and the header's while they do not.
void ToolDocForm::giveDefaultWarehouse(int row)
{
    const ToolColumns& c = m_kind.columns;
    // A warehouse already on the line is kept, so a change of tool does not move the line
    // elsewhere.
    if (c.warehouse < 0 || ValueConverter::ToId(m_grid->CellValue(row, c.warehouse, false)) > 0)
        return;
    if (m_grid->ColHidden(c.warehouse)) {
        if (jqTxt_S* header = box(ToolBox::Warehouse); header && ValueConverter::ToId(header->Value()) > 0)
            m_grid->SetCell(row, c.warehouse, header->Text(), ValueConverter::ToId(header->Value()));
        return;
    }
    QString name;
    qint64 id = 0;
    if (StockHelper(database()).DefaultWarehouse(name, id, ValueConverter::ToId(m_grid->CellValue(row, c.product, false))))
        m_grid->SetCell(row, c.warehouse, name, id);
}

// The header's warehouse chosen: lines without a warehouse take it while the lines show their
// own, every line while they do not; a changed line with a tool shows that warehouse's stock.
void ToolDocForm::headerWarehouseChosen(const QString& text, const QVariant& value)
{
    const ToolColumns& c = m_kind.columns;
    // While a document is viewed or being loaded, the header box can change without a choice by
    // the clerk; the lines must then keep the warehouses they were saved with.
    if (c.warehouse < 0 || state() == State::Viewing || loading())
        return;
    const qint64 id = ValueConverter::ToId(value);
    if (id <= 0)
        return;
    const bool linesShown = !m_grid->ColHidden(c.warehouse);
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        // With the column shown, only blank cells are filled, so a warehouse chosen for a single
        // line survives. With it hidden, lines already carrying this ID are skipped, which spares
        // their stock query.
        const bool change = linesShown ? cellOf(m_grid, row, c.warehouse).isEmpty()
                                       : ValueConverter::ToId(m_grid->CellValue(row, c.warehouse, false)) != id;
        if (!change)
            continue;
        m_grid->SetCell(row, c.warehouse, text, id);
        if (lineHasTool(row))
            FetchStock(row, true);
    }
}

// The stock on hand of the line's warehouse (the header's while the lines show none) and, unless
// the line keeps its location, the tool's default location.
void ToolDocForm::FetchStock(int row, bool keepLocation)
{
    const ToolColumns& c = m_kind.columns;
    // The location is handled ahead of the stock test below, so it is filled whether or not a
    // stock figure follows.
    if (!keepLocation && c.location >= 0) {
        Database& db = *database();
        const QString location = ValueConverter::ToText(db.Command(QStringLiteral("SELECT 缺省货位 FROM pdmcpml WHERE 产品ID=:id"))
                                                            .bind(QStringLiteral(":id"),
                                                                  ValueConverter::ToId(m_grid->CellValue(row, c.product, false)))
                                                            .Scalar());
        db.ReleaseConnection();
        m_grid->SetCell(row, c.location, location.trimmed());
    }
    // Scrap and opening balances end here. On the opening balances the stock column holds the
    // ledger's opening quantity from fillOpeningQuantity, which the stock on hand must not
    // replace.
    if (c.stock < 0 || c.warehouse < 0)
        return;
    const bool ownWarehouse = !m_grid->ColHidden(c.warehouse);
    // A kind that hides the warehouse column must have the header's warehouse box, because its
    // value is read here without a test for null.
    const qint64 warehouse = ownWarehouse ? ValueConverter::ToId(m_grid->CellValue(row, c.warehouse, false))
                                          : ValueConverter::ToId(box(ToolBox::Warehouse)->Value());
    StockHelper stock(database());
    Quantity held;
    stock.StockQuantity(held, ValueConverter::ToId(m_grid->CellValue(row, c.product, false)), !m_grid->ColHidden(c.batch),
                        cellOf(m_grid, row, c.batch).trimmed(), periodOf(ToolPeriodSource::Module), ownWarehouse, warehouse);
    m_grid->SetCell(row, c.stock, held.text());
}

Money ToolDocForm::amountTotal() const
{
    // Without an amount column or amount labels the total is zero, and addRecordValues saves that
    // zero as 总金额. Lines without a tool are left out, as in quantityTotal.
    Money total;
    if (m_kind.columns.amount < 0 || !m_kind.amountsShown)
        return total;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        if (lineHasTool(row))
            total += m_grid->Amount(row, m_kind.columns.amount);
    }
    return total;
}

Quantity ToolDocForm::quantityTotal() const
{
    // Adding whole units avoids rounding along the way. Adjustments of either sign offset one
    // another: 5 and -3 give 2.
    qint64 units = 0;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        if (lineHasTool(row))
            units += quantityOf(m_grid, row, m_kind.columns.quantity).units();
    }
    return Quantity::fromUnits(units);
}

QString ToolDocForm::quantityTotalText() const
{
    // Returns the label's text, so it is as current as the last SumJe; code that changes lines
    // must call that first.
    return m_quantityText->text();
}

// The figures with the decimals of the amount and quantity settings, every one of them shown.
void ToolDocForm::SumJe()
{
    const SystemObject* run = system();
    auto decimals = [run](const char* setting) {
        // The decimals are held between 0 and 4: a setting of 6 gives 4, one of -1 gives 0.
        // Without a system object, 2 are used.
        return run ? qBound(0, SystemSettings::leadingNumber(run->Setting(QString::fromLatin1(setting), QStringLiteral("system")).Value()), 4)
                   : 2;
    };
    // The words and the figures come from one total, so they cannot disagree.
    const Money total = amountTotal();
    m_amountWords->setText(UiHelper::AmountInWords(total));
    m_amountText->setText(total.fixed(decimals("xswbje")));
    m_quantityText->setText(asMoney(quantityTotal()).fixed(decimals("xsnumber")));
}

// --- picking an employee's tools ----------------------------------------------------------------

void ToolDocForm::addPickedLines(const QList<clsJY>& items)
{
    const ToolColumns& c = m_kind.columns;
    // The search for a free line goes on from the row after the last one filled, so the picked
    // tools keep their order and no row is tried twice.
    int row = m_grid->FirstDataRow();
    for (const clsJY& item : items) {
        row = emptyLine(row);
        m_grid->SetCell(row, c.product, item.s物品编码, item.l产品ID);
        m_grid->SetCell(row, c.name, item.s物品名称);
        m_grid->SetCell(row, c.spec, item.s规格);
        m_grid->SetCell(row, c.unit, item.s单位);
        // The line returns the batch the employee holds the tool under.
        m_grid->SetCell(row, c.batch, item.s批次);
        m_grid->SetCell(row, c.quantity, item.d工具存量.text());
        m_grid->SetCell(row, c.employee, item.s员工, item.l员工ID);
        ++row;
    }
    markDirty();
    SumJe();
}

void ToolDocForm::pickHoldings()
{
    // The picked items live outside the picker object. Emptying them first means that a picker
    // closed without a choice adds nothing, instead of the previous choice again.
    ResetPickedItems();
    FrmJY picker(this);
    picker.ux_SubProgram(system(), progId());
    if (!PickedItems().isEmpty())
        addPickedLines(PickedItems());
}

// --- saving -------------------------------------------------------------------------------------

// A name or code typed into a line and not looked up yet (the cell was never left) is looked up
// now, as leaving the cell would have; a stopped employee is no longer taken, as the picker takes
// none.
void ToolDocForm::resolveTypedCells()
{
    const ToolColumns& c = m_kind.columns;
    // The order of the entries matters. Employee and warehouse are settled before the tool,
    // because productChanged reads the employee for the opening quantity and gives a default
    // warehouse only to a line that has none. Where several records match a text, ordering by ID
    // settles which is taken.
    const struct {
        int col;
        const char* sql;
    } lookups[] = {{c.employee, "SELECT 雇员ID FROM pdmgy WHERE (姓名=:t OR 雇员编号=:t2) AND 是否停用=0 ORDER BY 雇员ID"},
                   {c.warehouse, "SELECT 部门ID FROM pdmbm WHERE 部门名称=:t OR 部门名称=:t2 ORDER BY 部门ID"},
                   {c.product, "SELECT 产品ID FROM pdmcpml WHERE 物品编码=:t OR 物品名称=:t2 ORDER BY 产品ID"}};
    Database& db = *database();
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        for (const auto& lookup : lookups) {
            // An absent column gives empty text here, and the test for -1 below comes first, so
            // CellValue is not asked for column -1. An ID above 0 means the cell was already
            // looked up.
            const QString typed = cellOf(m_grid, row, lookup.col).trimmed();
            if (lookup.col < 0 || typed.isEmpty() || ValueConverter::ToId(m_grid->CellValue(row, lookup.col, false)) > 0)
                continue;
            const qint64 id = ValueConverter::ToId(db.Command(QString::fromUtf8(lookup.sql))
                                                       .bind(QStringLiteral(":t"), typed)
                                                       .bind(QStringLiteral(":t2"), typed)
                                                       .Scalar());
            // Text without a match stays as typed and without an ID; for a line with a tool,
            // canSave then reports the missing employee or warehouse.
            if (id <= 0)
                continue;
            // The ID goes in before productChanged, which would otherwise empty the line as having
            // no tool.
            m_grid->SetCell(row, lookup.col, typed, id);
            if (lookup.col == c.product)
                productChanged(row);
        }
    }
    db.ReleaseConnection();
}

// Looks up typed text first, because the checks after it go by ID. The first failure is reported
// and ends the test; nothing is written here.
bool ToolDocForm::canSave()
{
    resolveTypedCells();
    const ToolColumns& c = m_kind.columns;
    // A refusal is the clerk's to read: it goes under the application's title, not the form's name.
    const QString title = DialogService::applicationTitle();
    const bool linesHaveWarehouse = c.warehouse >= 0 && !m_grid->ColHidden(c.warehouse);
    jqTxt_S* warehouse = box(ToolBox::Warehouse);
    // The header's warehouse is required only if the document has that box and the lines do not
    // show their own.
    if (warehouse && !linesHaveWarehouse && ValueConverter::ToId(warehouse->Value()) <= 0) {
        emit ErrMessage(warehouse->Caption().trimmed() + QStringLiteral("为空，不能保存！"), LogLevelNotice, title);
        return false;
    }
    bool anyTool = false;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        // Lines without a tool ID are passed over, so blank rows neither block a save nor count as
        // content.
        if (ValueConverter::ToId(m_grid->CellValue(row, c.product, false)) <= 0)
            continue;
        anyTool = true;
        // Counts from 1 at the first data row, blank lines included, so the number in the message
        // is the line's position in the grid.
        const int n = row - m_grid->FirstDataRow() + 1;
        int missing = -1;
        QString text;
        if (linesHaveWarehouse && ValueConverter::ToId(m_grid->CellValue(row, c.warehouse, false)) <= 0) {
            missing = c.warehouse;
            text = QStringLiteral("第%1行仓库名称为空，不能保存！").arg(n);
        } else if (ValueConverter::ToId(m_grid->CellValue(row, c.employee, false)) <= 0) {
            missing = c.employee;
            text = QStringLiteral("第%1行员工为空，不能保存！").arg(n);
        }
        if (missing >= 0) {
            emit ErrMessage(text, LogLevelNotice, title);
            // Puts the cursor on the cell that has to be filled.
            m_grid->setRow(row);
            m_grid->setCol(missing);
            m_grid->setFocus();
            return false;
        }
    }
    if (!anyTool) {
        emit ErrMessage(QStringLiteral("表体内无记录，不能保存！"), LogLevelNotice, title);
        m_grid->setFocus();
    }
    return anyTool;
}

void ToolDocForm::addRecordValues(RowValues& values, qint64, bool)
{
    // A header without a chosen currency falls back to the currency ID in the setting "bz", so the
    // record does not get an empty one. The box itself is read without a test for null, so each
    // kind must have it.
    qint64 currency = ValueConverter::ToId(box(ToolBox::Currency)->Value());
    if (currency <= 0)
        currency = SystemSettings::leadingNumber(system()->Setting(QStringLiteral("bz"), QStringLiteral("system")).Value());
    // The amount is added up from the grid at this moment, and the period comes from the source
    // the kind names, which can differ from the one stamped on its lines.
    values.set(QStringLiteral("系统"), QStringLiteral("填单"))
        .set(QStringLiteral("总金额"), amountTotal())
        .set(QStringLiteral("会计期间"), periodOf(m_kind.headerPeriod))
        .set(QStringLiteral("币种ID"), currency);
}

// What every line takes from the header is read once, before the declared save writes them.
bool ToolDocForm::writeDocumentLines(qint64 id, QString* error)
{
    // Both members must be set before the base class writes, as the functions declared in
    // savedLines read them while the lines are saved. A document without the warehouse box uses 0.
    m_lineHeaderWarehouse = box(ToolBox::Warehouse) ? ValueConverter::ToId(box(ToolBox::Warehouse)->Value()) : 0;
    m_linePeriod = periodOf(m_kind.linePeriod);
    return DocumentForm::writeDocumentLines(id, error);
}

// Declares which grid column goes into which field of eqdjmx, and in what form. Price and amount
// each feed several fields, so 含税单价 equals 单价, and 含税金额 and 实际金额 equal 金额.
SavedLines ToolDocForm::savedLines()
{
    const ToolColumns& c = m_kind.columns;
    auto cell = [](int col, const char* column, SavedColumn::Kind kind) {
        return SavedCell{col, {QString::fromUtf8(column), kind}};
    };
    SavedLines lines{.table = QStringLiteral("eqdjmx"),
                     .keyColumn = QStringLiteral("单据明细ID"),
                     .parentColumn = QStringLiteral("单据ID"),
                     .lineColumn = c.product,
                     .cells = {cell(c.employee, "员工ID", SavedColumn::Value),
                               cell(c.product, "产品ID", SavedColumn::Value),
                               cell(c.batch, "产品批次", SavedColumn::TrimmedText),
                               cell(c.quantity, "数量", SavedColumn::Quantity),
                               cell(c.name, "名称", SavedColumn::Text),
                               cell(c.spec, "规格", SavedColumn::Text),
                               cell(c.remark, "备注", SavedColumn::TrimmedText),
                               cell(c.stock, "库存数量", SavedColumn::Quantity),
                               cell(c.plan, "计划数量", SavedColumn::Quantity),
                               cell(c.price, "单价", SavedColumn::Money),
                               cell(c.price, "含税单价", SavedColumn::Money),
                               cell(c.amount, "金额", SavedColumn::Money),
                               cell(c.amount, "含税金额", SavedColumn::Money),
                               cell(c.amount, "实际金额", SavedColumn::Money)}};
    lines.nameColumn = c.name;
    // A line of a document whose lines show their warehouse column is kept in its own; where they
    // hide it, in the header's.
    if (c.warehouse >= 0)
        lines.cells.append({c.warehouse, {QStringLiteral("仓库ID"), SavedColumn::Value},
                            [this] { return !m_grid->ColHidden(m_kind.columns.warehouse); },
                            [this] { return m_lineHeaderWarehouse; }});
    // The period is read when a line is written, not when this declaration is built, so each save
    // stamps the value writeDocumentLines has just set. The function holds the form's pointer and
    // must not outlive it.
    lines.lineValues = [this](RowValues& values, int, bool) { values.set(QStringLiteral("会计期间"), m_linePeriod); };
    return lines;
}
