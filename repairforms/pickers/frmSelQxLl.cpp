/*
 * Lists the part lines of repair orders together with the orders that have no part line, and
 * returns the marked rows as clsQxLl records. statement() unites the two groups and sorts them by
 * order, and toggleMark() relies on that sorting when it marks a whole order. The column positions
 * in the format string, the select lists and SelQxLlColumns describe the same grid and must be
 * changed together.
 */
#include "frmSelQxLl.h"

#include "Database.h"
#include "LineProduct.h"
#include "PickedItems.h"
#include "SystemObject.h"
#include "frmSelQxLlColumns.h"
#include "VSFlexGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace {

frmSelQx::Shape llShape()
{
    frmSelQx::Shape s;
    s.name = QStringLiteral("frmSelQxLl");
    s.caption = QStringLiteral("选择维修单");
    s.source = QStringLiteral("车辆维修单");
    s.format = QStringLiteral(
        "序号|选择  |维修单号    |送修日期    |车牌号码   |车主    |维修类型 |配件编码 |配件名称 |配件规格 |单位 |需领用数 "
        "|已领用数 |未领用数 |单价 |说明 |产品ID|单据明细ID|ProgID|单据ID");
    s.frozenCols = 2;
    s.marks = true;
    s.resizable = true;
    s.ownLimit = true;
    s.hidden = {16, 17, 18, 19};
    s.centredCols = {1, 10};
    s.numberCols = {11, 12, 13, 14};
    return s;
}

// The grid's columns as the format above lays them out.
const frmSelQxLlColumns SelQxLlColumns{.维修单号 = 2,
                                       .车牌号码 = 4,
                                       .车主 = 5,
                                       .配件编码 = 7,
                                       .配件名称 = 8,
                                       .配件规格 = 9,
                                       .单位 = 10,
                                       .未领用数 = 13,
                                       .单价 = 14,
                                       .说明 = 15,
                                       .产品ID = 16,
                                       .单据明细ID = 17,
                                       .ProgID = 18,
                                       .单据ID = 19};

} // namespace

frmSelQxLl::frmSelQxLl(QWidget* parent) : frmSelQx(llShape(), parent)
{
    // The base constructor has finished without loading, so these boxes exist before statement()
    // first reads chkY. No signal is connected to them: chkY takes effect with the next load, chkZ
    // with the next double-click.
    m_chkZ = new QCheckBox(QStringLiteral("整单选中"), this);
    m_chkZ->setObjectName(QStringLiteral("chkZ"));
    m_chkY = new QCheckBox(QStringLiteral("显示已领料"), this);
    m_chkY->setObjectName(QStringLiteral("chkY"));
    bottomLeft()->addWidget(m_chkZ);
    bottomLeft()->addWidget(m_chkY);
}

void frmSelQxLl::ux_SubProgram(SystemObject* poSystem, const QString& psDH, int plCzID)
{
    // The address is never null, so the number box is always set, and an empty psDH clears it.
    open(poSystem, plCzID, &psDH);
}

// The orders without part lines are all listed; the row limit cuts the part lines only.
QString frmSelQxLl::statement(int limit, QVariantMap* values) const
{
    // The empty texts and zeros stand in for the part columns: UNION ALL needs the same 19 columns
    // in the same order in both halves. The filter suffixes 0 and 1 keep the bound names of the
    // halves apart.
    const QString orders = QStringLiteral(
        "SELECT '' AS 选择, qxdj.维修单号, qxdj.送修日期, pdmcar.车牌号, pdmwldw.公司名称, qxdj.维修类型,"
        " '' AS 物品编码, '' AS 物品名称, '' AS 规格, '' AS 库存单位, 0 AS 数量, 0 AS 已领用数, 0 AS 未领用数, 0 AS 单价,"
        " '' AS 备注, 0 AS 产品ID, 0 AS 单据明细ID, qxdj.progid, qxdj.单据ID"
        " FROM qxdj") + OrderJoins + QStringLiteral(
        " WHERE qxdj.smark = '02' AND qxdj.sign < 16"
        " AND qxdj.单据ID NOT IN (SELECT 单据ID FROM qxdjmx WHERE 类型 = 1)") + filters(QStringLiteral("0"), values);
    // The open quantity is computed by the query: 5 needed and 2 issued give 3.
    QString lines = QStringLiteral(
        "SELECT '' AS 选择, qxdj.维修单号, qxdj.送修日期, pdmcar.车牌号, pdmwldw.公司名称, qxdj.维修类型, ")
        + LineProduct::codeColumn() + QStringLiteral(" AS 物品编码, pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位, qxdjmx.数量, qxdjmx.已领用数,"
        " qxdjmx.数量 - qxdjmx.已领用数 AS 未领用数, qxdjmx.单价, qxdjmx.备注, qxdjmx.产品ID, qxdjmx.单据明细ID,"
        " qxdj.progid, qxdj.单据ID"
        " FROM qxdj INNER JOIN qxdjmx ON qxdj.单据ID = qxdjmx.单据ID") + OrderJoins + QStringLiteral(
        " LEFT JOIN pdmcpml ON qxdjmx.产品ID = pdmcpml.产品ID"
        " WHERE qxdj.smark = '02' AND qxdjmx.类型 = 1 AND qxdj.sign < 16");
    if (!m_chkY->isChecked())
        lines += QStringLiteral(" AND qxdjmx.sign < 16");
    lines += filters(QStringLiteral("1"), values);
    // The inner sort decides which lines survive the cut: a limit of 100 keeps the 100 lines with
    // the highest order numbers. The sort and the limit are wrapped in a subquery so that they
    // apply to this half of the union alone.
    if (limit > 0) {
        lines = QStringLiteral("SELECT * FROM (") + lines
                + QStringLiteral(" ORDER BY qxdj.维修单号 DESC, qxdjmx.单据明细ID")
                + system()->Database()->dialect().limit(limit) + QStringLiteral(") limited");
    }
    return QStringLiteral("SELECT * FROM (") + orders + QStringLiteral(" UNION ALL ") + lines
           + QStringLiteral(") picked ORDER BY 维修单号 DESC, 单据明细ID");
}

void frmSelQxLl::toggleMark(int row)
{
    if (!m_chkZ->isChecked()) {
        frmSelQx::toggleMark(row);
        return;
    }
    VSFlexGrid* g = grid();
    // Read before the loop, which changes the marks. An unmarked row marks its whole order and
    // clears the others; a marked one clears every row read so far.
    const bool marked = isMarked(row);
    const QString order = orderOf(row);
    // The order's rows follow one another; those not read yet are read before they are marked.
    while (g->canFetchMore() && orderOf(g->Rows() - 1) == order && g->fetchMore()) {
    }
    for (int other = g->FixedRows(); other < g->Rows(); ++other)
        setMark(other, !marked && orderOf(other) == order);
}

void frmSelQxLl::returnSelected()
{
    // Add's result is ignored, so a row whose key is already collected is passed over silently.
    for (int row : markedRows())
        PickedItems().Add(SelQxLlColumns.line([&](int column) { return cellText(row, column); }));
}

#include "moc_frmSelQxLl.cpp"
