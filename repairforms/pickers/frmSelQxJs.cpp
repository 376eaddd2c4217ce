/*
 * Lists repair orders one per row and returns the chosen one as a clsQxJs. The entry point notes
 * what the order is wanted for, and the base class then loads through statement(), which narrows
 * the list for a dispatch. returnSelected() reads the row back by column position, so the format
 * string, the select list and those positions must change together.
 */
#include "frmSelQxJs.h"

#include "PickedItems.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"

namespace {

frmSelQx::Shape shape()
{
    frmSelQx::Shape s;
    s.name = QStringLiteral("frmSelQxJs");
    s.caption = QStringLiteral("选择维修单");
    s.source = QStringLiteral("车辆维修单");
    s.format = QStringLiteral("序号|维修单号    |送修日期    |车牌号码   |车主    |维修类型 |送修人    |联系电话    |备注   |ProgID|单据ID");
    s.frozenCols = 1;
    s.rowNumbers = true;
    s.hidden = {9, 10};
    return s;
}

} // namespace

frmSelQxJs::frmSelQxJs(QWidget* parent) : frmSelQx(shape(), parent) {}

void frmSelQxJs::ux_SubProgram(SystemObject* poSystem, int plCzID, int plItem)
{
    // Must be set before open(), which loads at once through statement() and emptyText().
    m_item = plItem;
    open(poSystem, plCzID, nullptr);
}

QString frmSelQxJs::statement(int, QVariantMap* values) const
{
    // The first selected field lands in grid column 1, since column 0 holds the row number; progid
    // and 单据ID thus fall into the hidden columns 9 and 10.
    QString sql = QStringLiteral(
        "SELECT qxdj.维修单号, qxdj.送修日期, pdmcar.车牌号, pdmwldw.公司名称, qxdj.维修类型, qxdj.送修人,"
        " qxdj.联系电话, qxdj.备注, qxdj.progid, qxdj.单据ID"
        " FROM qxdj") + OrderJoins + QStringLiteral(" WHERE qxdj.smark = '02' AND qxdj.sign < 16");
    if (m_item == ForDispatch)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM qxdjmxpg WHERE qxdjmxpg.汽修ID = qxdj.单据ID)");
    return sql + filters(QString(), values) + QStringLiteral(" ORDER BY qxdj.维修单号 DESC, qxdj.单据ID");
}

QString frmSelQxJs::emptyText() const
{
    if (m_item != ForDispatch)
        return QString();
    return QStringLiteral("没有等待派工的维修单：只有已审核、未结算且尚未派工的维修单才能派工。");
}

void frmSelQxJs::returnSelected()
{
    VSFlexGrid* g = grid();
    // An empty list adds nothing, so the caller finds no new item.
    if (g->Rows() <= g->FixedRows())
        return;
    const int row = g->Row() < g->FixedRows() ? g->FixedRows() : g->Row();
    clsQxJs order;
    order.i维修单号 = cellText(row, 1);
    order.i车牌号码 = cellText(row, 3);
    order.i车主 = cellText(row, 4);
    order.iProgID = cellId(row, 9);
    order.i单据ID = cellId(row, 10);
    PickedItems().Add(order);
}

#include "moc_frmSelQxJs.cpp"
