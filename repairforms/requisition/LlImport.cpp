/*
 * Fills the line grid from sources other than direct editing: the stored lines of a document,
 * lines chosen in a picker, the part lines of a whole repair order, and scanned codes. The pickers
 * hand over their choice through the shared PickedItems collection, which is emptied before a
 * picker runs and read once it returns. A row's product is written before its warehouse or stock
 * is looked up, because those routines take their input from the grid cells and not from
 * arguments. Totals are brought up to date through SumJe.
 */
#include "LlForm.h"

#include <QStringList>

#include "Database.h"
#include "LineProduct.h"
#include "DialogService.h"
#include "PickedItems.h"
#include "PickerObjects.h"
#include "PickerService.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "frmSelQxLl.h"
#include "frmSelQxLlT.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// Only the shown text of the source-kind cell. The value behind it is the order's program id, and
// that value is what takePickedLines compares.
const QString OrderKind = QStringLiteral("车辆维修单");

} // namespace

// --- showing the lines --------------------------------------------------------------------------

void LlForm::showLines()
{
    // Both joins are left joins, so a line whose product or warehouse has no record still gets its
    // row. Name and specification come from the line's own 名称 and 规格, not from the product table,
    // so the document keeps showing what was saved with it.
    const LlColumns& c = m_family.columns;
    Database& db = *database();
    // The product's own columns come from the table: SQLite copies the whole product view (with
    // its joins) for every statement that left-joins it, at every save and open of the document.
    const Recordset rs =
        db.Command(QStringLiteral("SELECT ") + LineProduct::codeColumn()
                   + QStringLiteral(" AS 物品编码, pdmcpml.物品名称, pdmcpml.规格 AS 物品规格, pdmcpml.库存单位,"
                                  " PDMBM_2.部门名称 AS 仓库名称, pdmcpml.缺省货位, pdmcpml.是否需批次管理, pdmcpml.颜色,"
                                  " pdmcpml.特性, pdmcpml.尺寸, pdmcpml.图号, JXCDJMX.*"
                                  " FROM (JXCDJMX LEFT JOIN PDMBM PDMBM_2 ON JXCDJMX.仓库ID = PDMBM_2.部门ID)"
                                  " LEFT JOIN pdmcpml ON JXCDJMX.产品ID = pdmcpml.产品ID"
                                  " WHERE JXCDJMX.单据ID=:id ORDER BY JXCDJMX.单据明细ID"))
            .bind(QStringLiteral("id"), currentId())
            .Recordset();
    // Emptied before the result is tested, so a failed read does not leave the previous document's
    // lines standing. The failure return also comes before redrawing is switched off, so the grid
    // cannot stay frozen.
    m_grid->Clear();
    if (!rs.isValid()) {
        readFailed(db.Errors().Description(), m_family.errorTitle);
        return;
    }
    // Decides which stock figure the rows show: the one looked up now, or the one stored with the
    // line.
    const bool currentStock =
        ValueConverter::ToLong(system()->Setting(QStringLiteral("displaycurrentst"), QStringLiteral("st")).Value()) != 0;
    m_grid->setRedraw(false);
    const int count = rs.RecordCount();
    m_grid->setRows(m_grid->FirstDataRow() + count);
    for (int i = 0; i < count; ++i) {
        const int row = m_grid->FirstDataRow() + i;
        // A column that the result does not have reads as a null value instead of being fetched
        // with index -1.
        auto field = [&](const char* name) {
            const int index = rs.fieldIndex(QString::fromUtf8(name));
            return index < 0 ? QVariant() : rs.value(i, index);
        };
        auto text = [&](const char* name) { return ValueConverter::ToText(field(name)); };
        auto number = [&](const char* name) { return Money::fromVariant(field(name)).text(); };
        m_grid->SetCell(row, c.warehouse, text("仓库名称"), ValueConverter::ToId(field("仓库ID")));
        m_grid->SetCell(row, c.code, text("物品编码"), ValueConverter::ToId(field("产品ID")));
        const QPair<int, const char*> texts[] = {{c.name, "名称"},    {c.spec, "规格"},    {c.unit, "库存单位"},
                                                 {c.batch, "产品批次"}, {c.note, "备注"},    {c.location, "缺省货位"},
                                                 {c.color, "颜色"},    {c.feature, "特性"}, {c.size, "尺寸"},
                                                 {c.drawing, "图号"}};
        for (const auto& [col, name] : texts)
            m_grid->SetCell(row, col, text(name));
        m_grid->SetCell(row, c.batchFlag, QString::number(ValueConverter::ToInteger(field("是否需批次管理"))));
        m_grid->SetCell(row, c.quantity, number("数量"));
        m_grid->SetCell(row, c.auxQuantity, number("重量"));
        m_grid->SetAmount(row, c.price, Money::fromVariant(field("单价")));
        m_grid->SetAmount(row, c.amount, Money::fromVariant(field("金额")));
        m_grid->SetCell(row, c.lineId, text("单据明细ID"));
        // The spare columns lie side by side, so 空余1 goes to spare1 and 空余4 to spare1 + 3. A
        // negative spare1 means the family has none, and the loop does not start.
        for (int s = 0; c.spare1 >= 0 && s < 4; ++s)
            m_grid->SetCell(row, c.spare1 + s, text(QStringLiteral("空余%1").arg(s + 1).toUtf8().constData()));
        // This has to follow the product, batch, batch flag and warehouse cells, since
        // RefreshLineStock reads all four from the row.
        if (currentStock) {
            RefreshLineStock(row);
        } else {
            m_grid->SetCell(row, c.stock, number("库存数量"));
            m_grid->SetCell(row, c.auxStock, number("库存重量"));
        }
        // A line without a source keeps its source cells empty and needs no further query.
        const qint64 source = ValueConverter::ToId(field("前置单据ID"));
        if (source <= 0)
            continue;
        if (m_family.isRequisition()) {
            m_grid->SetCell(row, c.sourceKind, OrderKind, ValueConverter::ToId(field("前置单据")));
            // The stored source is the id of an order line, not of the order, so the order number
            // is reached through qxdjmx.
            const QString order = ValueConverter::ToText(
                db.Command(QStringLiteral("select qxdj.维修单号 from qxdj inner join qxdjmx on qxdj.单据ID=qxdjmx.单据ID"
                                          " where qxdjmx.单据明细ID=:line"))
                    .bind(QStringLiteral("line"), source)
                    .Scalar());
            m_grid->SetCell(row, c.sourceLine, order, source);
        } else {
            // A return line points at a requisition line, and the head of that requisition points
            // at the repair order. The left join keeps the requisition's number even when no
            // repair order is found.
            const Recordset link = db.Command(QStringLiteral("select jxcdj.单据编号,qxdj.维修单号"
                                                             " from (jxcdj inner join jxcdjmx on jxcdj.单据ID=jxcdjmx.单据ID)"
                                                             " left join qxdj on jxcdj.前置单据ID=qxdj.单据ID"
                                                             " where jxcdjmx.单据明细ID=:line"))
                                       .bind(QStringLiteral("line"), source)
                                       .Recordset();
            if (link.isValid() && !link.Eof()) {
                m_grid->SetCell(row, c.sourceLine, ValueConverter::ToText(link.Fields(0)), source);
                m_grid->SetCell(row, c.orderNumber, ValueConverter::ToText(link.Fields(1)));
            }
        }
    }
    m_grid->setRedraw(true);
    SumJe();
    // Announces the product of the current row after the refill, as the CurrentCellChanged handler
    // does when the user moves.
    emit Property(QStringLiteral("产品ID"), cellId(m_grid->Row(), c.code), true);
}

// --- imports ------------------------------------------------------------------------------------

// An imported line's amount, warehouse and stock, as the price column's edit and a new line give them.
void LlForm::placeImported(int row)
{
    // Quantity and price must already be in the row: the price edit multiplies them, so 3 at 12.50
    // gives an amount of 37.50. The warehouse is settled before the stock, which may be counted
    // for that warehouse alone.
    cellEdited(row, m_family.columns.price);
    defaultWarehouse(row);
    RefreshLineStock(row);
}

void LlForm::importLines()
{
    // A document that is only being viewed takes no lines.
    if (!system() || state() == State::Viewing)
        return;
    if (m_family.isRequisition())
        importOrderLines();
    else
        importRequisitionLines();
    SumJe();
}

void LlForm::importOrderLines()
{
    // Emptied first, so that lines left from an earlier pick are not taken a second time.
    ResetPickedItems();
    frmSelQxLl picker(this);
    picker.ux_SubProgram(system(), box(LlBox::Order)->Text(), progId());
    takePickedLines();
}

void LlForm::takePickedLines()
{
    // The two families identify their source differently, so a return goes to its own routine and
    // leaves the order boxes alone.
    if (!m_family.isRequisition()) {
        takePickedRequisitionLines();
        return;
    }
    const LlColumns& c = m_family.columns;
    const PickedCollection& picked = PickedItems();
    // The collection counts from 1. An entry that yields no clsQxLl is passed over.
    for (int i = 1; i <= picked.Count(); ++i) {
        const clsQxLl* item = picked.QxLl(i);
        if (!item)
            continue;
        // The comparison is made for each item, so a change of order in the middle of a pick also
        // clears the lines taken just before. With items of orders 5, 5 and 8, the first two are
        // placed and then dropped, and only the line of order 8 remains.
        if (item->i单据ID != ValueConverter::ToId(box(LlBox::Order)->Value())) {
            // Another repair order: the requisition is for it alone from now on.
            box(LlBox::Order)->setValue(item->i单据ID);
            box(LlBox::Order)->setText(item->i维修单号);
            box(LlBox::Plate)->setText(item->i车牌号码);
            box(LlBox::Owner)->setText(item->i车主);
            for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
                // Stored lines have to be reported as removed before the rows go, because their
                // ids exist only in the grid. New lines have id 0 and need no report.
                const qint64 id = lineIdAt(row);
                if (!cell(row, c.code).isEmpty() && id > 0)
                    lineRemoved(id);
            }
            m_grid->setRows(m_grid->FirstDataRow());
            sourceReplaced();
        }
        // An item without a line id stands for the order alone: it has already set the header
        // above and adds no row.
        if (item->i单据明细ID <= 0)
            continue;
        // A source line gets one row at most. Picking it again finds that row by program id and
        // line id together and overwrites it, so a row with quantity 3 picked again with 2 reads
        // 2, not 5.
        int row = -1;
        for (int r = m_grid->FirstDataRow(); r < m_grid->Rows() && row < 0; ++r) {
            if (cellId(r, c.sourceKind) == item->iProgID && cellId(r, c.sourceLine) == item->i单据明细ID)
                row = r;
        }
        if (row < 0)
            row = emptyRow(m_grid->FirstDataRow());
        m_grid->SetCell(row, c.code, item->i配件编码, item->i产品ID);
        m_grid->SetCell(row, c.name, item->i配件名称);
        m_grid->SetCell(row, c.spec, item->i配件规格);
        m_grid->SetCell(row, c.unit, item->i单位);
        m_grid->SetCell(row, c.quantity, item->i未领用数.text());
        m_grid->SetAmount(row, c.price, item->i单价);
        m_grid->SetCell(row, c.note, item->i说明);
        m_grid->SetCell(row, c.sourceKind, OrderKind, item->iProgID);
        m_grid->SetCell(row, c.sourceLine, item->i维修单号, item->i单据明细ID);
        // Comes after quantity and price, from which the amount is computed. A warehouse already
        // in a reused row is kept.
        placeImported(row);
        takenAsTheyStand(m_grid, row);
    }
    markDirty();
}

void LlForm::importRequisitionLines()
{
    // As for the order lines, the shared collection starts empty for this pick.
    ResetPickedItems();
    frmSelQxLlT picker(this);
    picker.ux_SubProgram(system(), QString(), progId());
    takePickedRequisitionLines();
}

void LlForm::takePickedRequisitionLines()
{
    const LlColumns& c = m_family.columns;
    const PickedCollection& picked = PickedItems();
    for (int i = 1; i <= picked.Count(); ++i) {
        const clsQxLl* item = picked.QxLl(i);
        if (!item)
            continue;
        // Here the requisition line's id alone identifies the source, as a return fills no
        // source-kind cell. A line picked again overwrites its row.
        int row = -1;
        for (int r = m_grid->FirstDataRow(); r < m_grid->Rows() && row < 0; ++r) {
            if (cellId(r, c.sourceLine) == item->i单据明细ID)
                row = r;
        }
        if (row < 0)
            row = emptyRow(m_grid->FirstDataRow());
        m_grid->SetCell(row, c.code, item->i配件编码, item->i产品ID);
        m_grid->SetCell(row, c.name, item->i配件名称);
        m_grid->SetCell(row, c.spec, item->i配件规格);
        m_grid->SetCell(row, c.unit, item->i单位);
        m_grid->SetCell(row, c.quantity, item->i未领用数.text());
        m_grid->SetAmount(row, c.price, item->i单价);
        m_grid->SetCell(row, c.note, item->i说明);
        m_grid->SetCell(row, c.sourceLine, item->i领料单号, item->i单据明细ID);
        m_grid->SetCell(row, c.orderNumber, item->i维修单号);
        placeImported(row);
        takenAsTheyStand(m_grid, row);
    }
    markDirty();
}

bool LlForm::LoadDataQx(qint64 orderId)
{
    const LlColumns& c = m_family.columns;
    Database& db = *database();
    const Recordset head = db.Command(QStringLiteral("select qxdj.progid, qxdj.维修单号, pdmcar.车牌号, pdmwldw.公司名称"
                                                     " from (qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID)"
                                                     " left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID where qxdj.单据ID=:id"))
                               .bind(QStringLiteral("id"), orderId)
                               .Recordset();
    // Stays 0 when the order is not found; the header boxes then keep what they had, and the lines
    // are still read.
    qint64 orderProgram = 0;
    if (head.isValid() && !head.Eof()) {
        orderProgram = ValueConverter::ToId(head.Fields(0));
        box(LlBox::Order)->setValue(orderId);
        box(LlBox::Order)->setText(ValueConverter::ToText(head.Fields(1)));
        box(LlBox::Plate)->setText(ValueConverter::ToText(head.Fields(2)));
        box(LlBox::Owner)->setText(ValueConverter::ToText(head.Fields(3)));
    }
    // What is offered is the quantity still undrawn: 5 ordered with 2 drawn gives 3. A fully drawn
    // line is not filtered out and arrives with quantity 0, hence amount 0. The columns are read
    // by position below, so a change to this list must be carried into the indexes 0 to 8.
    const Recordset lines = db.Command(QStringLiteral("select ") + LineProduct::codeColumn()
                                       + QStringLiteral(" AS 物品编码, pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位,"
                                                      " qxdjmx.数量 - qxdjmx.已领用数 AS 未领用数, qxdjmx.单价, qxdjmx.备注,"
                                                      " qxdjmx.产品ID, qxdjmx.单据明细ID"
                                                      " from qxdjmx left join pdmcpml on qxdjmx.产品ID=pdmcpml.产品ID"
                                                      " where qxdjmx.单据ID=:id and qxdjmx.类型=1 and qxdjmx.sign<16"
                                                      " order by ")
                                           + LineProduct::codeColumn())
                                .bind(QStringLiteral("id"), orderId)
                                .Recordset();
    // On this refusal the header boxes may already show the order, while the grid is still
    // untouched.
    if (!lines.isValid()) {
        DialogService::MsgBox(db.Errors().Description() + QStringLiteral("LoadDataQx::"), DialogService::OKOnly,
                              QStringLiteral("错误:"));
        return false;
    }
    m_grid->setRedraw(false);
    const int count = lines.RecordCount();
    // The row count is set outright, not added to: the order's lines take the grid over from the
    // first data row. An order without lines leaves no data rows and still returns true.
    m_grid->setRows(m_grid->FirstDataRow() + count);
    const QString orderNumber = box(LlBox::Order)->Text();
    for (int i = 0; i < count; ++i) {
        const int row = m_grid->FirstDataRow() + i;
        m_grid->SetCell(row, c.code, ValueConverter::ToText(lines.value(i, 0)), ValueConverter::ToId(lines.value(i, 7)));
        m_grid->SetCell(row, c.name, ValueConverter::ToText(lines.value(i, 1)));
        m_grid->SetCell(row, c.spec, ValueConverter::ToText(lines.value(i, 2)));
        m_grid->SetCell(row, c.unit, ValueConverter::ToText(lines.value(i, 3)));
        m_grid->SetCell(row, c.quantity, Money::fromVariant(lines.value(i, 4)).text());
        m_grid->SetAmount(row, c.price, Money::fromVariant(lines.value(i, 5)));
        m_grid->SetCell(row, c.note, ValueConverter::ToText(lines.value(i, 6)));
        m_grid->SetCell(row, c.sourceKind, OrderKind, orderProgram);
        m_grid->SetCell(row, c.sourceLine, orderNumber, ValueConverter::ToId(lines.value(i, 8)));
        // Runs last for the row, since it reads back the product, quantity and price just written.
        placeImported(row);
    }
    m_grid->setRedraw(true);
    takenAsTheyStand();
    db.ReleaseConnection();
    SumJe();
    return true;
}

// --- barcode scan -------------------------------------------------------------------------------

void LlForm::scanned(const QString& text)
{
    const LlColumns& c = m_family.columns;
    SystemObject* run = system();
    if (!run)
        return;
    // One scan text may carry several codes, one to a line. A closing line break yields an empty
    // last piece, which the empty-code test drops.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        Quantity quantity = Quantity::whole(1);
        QString code = line;
        // The code ends at the first space and the quantity starts after the last one: "A100 3"
        // means three of A100, and "A100" alone means one.
        if (line.contains(QLatin1Char(' '))) {
            quantity = Quantity::leadingNumber(line.mid(line.lastIndexOf(QLatin1Char(' ')) + 1));
            code = line.left(line.indexOf(QLatin1Char(' ')));
        }
        if (code.isEmpty())
            continue;
        PickerService* picker = run->Picker(QStringLiteral("pdmcpml"));
        if (!picker->Prepare(progId()))
            continue;
        QString id;
        QString shown;
        picker->ValidateText(QString(), QString(), QString(), code, id, shown);
        const QList<QObject*> products = PickerObjects::items(picker->Selection());
        if (products.isEmpty())
            continue;
        // Rows are matched by product id, not by the scanned text, so different codes that lead to
        // the same product add up on one row.
        const qint64 product = ValueConverter::ToId(products.first()->property("l产品ID"));
        int row = -1;
        for (int r = m_grid->FirstDataRow(); r < m_grid->Rows() && row < 0; ++r) {
            if (cellId(r, c.code) == product)
                row = r;
        }
        if (row >= 0) {
            // Adds to the row, unlike the imports: 2 on the row and 3 scanned give 5. The sum is
            // made in whole units, and the quantity edit then renews amount and totals.
            const Quantity now = Quantity::leadingNumber(cell(row, c.quantity));
            m_grid->SetCell(row, c.quantity, Quantity::fromUnits(now.units() + quantity.units()).text());
            cellEdited(row, c.quantity);
            continue;
        }
        row = emptyRow(m_grid->FirstDataRow());
        // The order matters: the product gives the batch flag and the default warehouse, and the
        // single batch is looked up for that product in that warehouse.
        fillProduct(row, products.first());
        defaultWarehouse(row);
        if (!m_grid->ColHidden(c.batch) && cell(row, c.batchFlag) == QLatin1String("1"))
            FillSingleBatch(row, product, cellId(row, c.warehouse));
        // Set before the cost price is fetched, because RecalcLineAmount leaves the amount alone
        // while the quantity is zero.
        m_grid->SetCell(row, c.quantity, quantity.text());
        RefreshLineStock(row);
        FetchCostPrice(row);
    }
    // Needed even though pricing also totals: when no cost price is found, FetchCostPrice returns
    // early and the new quantity would be missing from the total.
    SumJe();
}
