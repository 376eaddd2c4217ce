/*
 * Shows repair orders as a list with their lines, joins in the amounts of their audited
 * settlements, and starts the follow-up work on the selected order. model() gives the base form
 * the statements, columns, buttons and reactions; the base form fills the grid from them, and
 * rowsLoaded() then works out what the statement leaves blank. A click goes through
 * buttonClicked() to dispatch(), requisition(), settle() or release(), which read the order's
 * state from the database before they act. The first three open the existing follow-up document or
 * start a new one, while release() hands over to a menu command. Changes made in those other
 * programs come back through the model's reactions, which rewrite or relabel the row concerned.
 */
#include "Qx_S.h"

#include "AmountText.h"
#include "Database.h"
#include "QxLines.h"
#include "QxPrint.h"
#include "FormMessage.h"
#include "LineProduct.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "ProgramAttributes.h"
#include "Quantity.h"
#include "RepairFormsClasses.h"
#include "SettlementOwing.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

REPAIRFORMS_CLASS(Qx_S);

namespace {

using Button = DocumentListModel::Button;
using Reaction = DocumentListModel::Reaction;

// These marks are compared as text with documentMark(), so the leading zero of "01" counts.
const QString VoidedMark = QStringLiteral("20");
const QString FilledMark = QStringLiteral("01");
// Key of the release tool in xt_objectstool: setUpButtons() looks for its row to show the button,
// and release() takes the menu code from the same row.
const QString ReleaseTool = QStringLiteral("repairtools.cQx_CC");
// A repair order counts as settled from this state bit on (a released one too).
constexpr qint64 SettledSign = 16;

// Builds the statement for one lines grid; kind 0 is repair items, 1 parts, 2 other fees. The
// result still holds :id, to be bound to the order shown.
QString qxLinesOfKind(const QString& columns, int kind)
{
    // Each arg() call searches the whole text again, including what the previous one put in.
    // Neither the column list nor the join may therefore contain a marker such as %2, or the kind
    // would land there.
    return (QStringLiteral("SELECT %1 FROM qxdjmx") + LineProduct::join(QStringLiteral("qxdjmx"))
            + QStringLiteral(" WHERE qxdjmx.单据ID = :id AND qxdjmx.类型 = %2 ORDER BY %3"))
        .arg(columns)
        .arg(kind)
        .arg(RepairPrint::lineOrder(QxLines::RepairOrder));
}

// 出库状态 of a parts line: nothing drawn, all of it, or a part (more than ordered included).
void partsDrawn(VSFlexGrid* grid, int row)
{
    // Positions in the "pj" grid of model(), counted from 0 with 行号 as column 0. Inserting a
    // column there means moving these too.
    constexpr int quantityCol = 5;
    constexpr int drawnCol = 11;
    constexpr int stateCol = 12;
    const qint64 quantity = AmountText::unitsOf(grid->TextMatrix(row, quantityCol));
    const qint64 drawn = AmountText::unitsOf(grid->TextMatrix(row, drawnCol));
    QString state = QStringLiteral("部分领用");
    // Zero is tested first, so a line with quantity 0 and nothing drawn reads 未领用 and not 已领用.
    // With quantity 4, drawn 4 gives 已领用, while 3 or 5 keep 部分领用.
    if (drawn == 0)
        state = QStringLiteral("未领用");
    else if (drawn == quantity)
        state = QStringLiteral("已领用");
    grid->setTextMatrix(row, stateCol, state);
}

} // namespace

DocumentListModel Qx_S::model()
{
    DocumentListModel m;
    m.formName = QStringLiteral("Qx_S");
    m.caption = QStringLiteral("维修委托单");
    m.dateCaption = QStringLiteral("送修日期");
    m.linesCaption = QStringLiteral("单据的详细信息：");
    m.idProperty = QStringLiteral("QXID");

    // Column 0 is the row number, which the statement does not supply; the headings from 维修单号 on
    // follow the order of the selected columns. The Col constants and the hidden columns 6 (车型)
    // and 8 (单据性质) count in this same order.
    m.gridFormat = QStringLiteral(
        "行号 |维修单号     |送修日期     |车牌号    |车主     |车名    |车型    |单据状态 |单据性质|结算状态 |维修类型   "
        "|应收金额   |折后金额  |代金券  |实收金额   |优惠金额   |欠款金额   |送修人     |手机号码         |行驶里程 "
        "|车架号    |制单人    |结算人   |单据ID");
    m.hiddenColumns = {6, 8, ColId};
    m.idColumn = ColId;
    m.statusColumn = ColStatus;
    // The left joins keep orders that lack a vehicle, an owner or an audited settlement. The
    // settlement's smark = '02' test sits inside the subquery, because in an outer WHERE it would
    // drop the orders without one. 欠款金额 is selected empty and filled by rowsLoaded(). 折后金额 adds
    // the voucher back: 900 after discount with a voucher of 100 shows 1000.
    m.select = QStringLiteral(
        "SELECT qxdj.维修单号, qxdj.送修日期, pdmcar.车牌号, pdmwldw.公司名称, pdmcar.车名, pdmcar.车型,"
        " qxdj.status AS 单据状态, qxdj.性质, t.status AS 结算状态, qxdj.维修类型, t.费用合计 AS 应收金额,"
        " t.折后费用 + t.代金券 AS 折后金额, t.代金券, t.收款合计 AS 实收金额, t.扣款合计 AS 优惠金额,"
        " '' AS 欠款金额, qxdj.送修人, qxdj.联系电话, qxdj.公里数, pdmcar.车架号, qxdj.制单人, t.制单人 AS 结算人,"
        " qxdj.单据ID"
        " FROM qxdj LEFT JOIN pdmcar ON qxdj.车牌ID = pdmcar.ID"
        " LEFT JOIN pdmwldw ON qxdj.客户ID = pdmwldw.往来ID"
        " LEFT JOIN (SELECT 汽修ID, status, 费用合计, 收款合计, 扣款合计, 折后费用, 代金券, 制单人 FROM qxjs"
        " WHERE smark = '02') t ON qxdj.单据ID = t.汽修ID");
    m.programColumn = QStringLiteral("qxdj.progid");
    m.keyColumn = QStringLiteral("qxdj.单据ID");
    m.dateColumn = QStringLiteral("qxdj.送修日期");
    m.statusStatement = QStringLiteral("SELECT status FROM qxdj WHERE 单据ID = :id");
    m.markStatement = QStringLiteral("SELECT smark FROM qxdj WHERE 单据ID = :id");

    const QString separator = QStringLiteral("-");
    m.buttons = {
        {QStringLiteral("新单"), QStringLiteral("new"), false, UserRights::Add},
        {QStringLiteral("审核"), QStringLiteral("check")},
        {separator, QString()},
        {QStringLiteral("派工"), QStringLiteral("pg")},
        {QStringLiteral("领料"), QStringLiteral("ll")},
        {separator, QString()},
        {QStringLiteral("结算"), QStringLiteral("js"), false, UserRights::Edit},
        {separator, QString()},
        {QStringLiteral("出厂"), QStringLiteral("cc")},
        {separator, QString()},
    };
    m.buttons += closingButtons();

    // The prefix must be the name the order table has in the statement above, since the conditions
    // are added to that statement.
    m.filters = vehicleFilters(QStringLiteral("qxdj"));
    // The NULL test is needed: an order without an audited settlement has no t.status, and a
    // comparison with NULL is not true, so <> alone would hide exactly the orders that are still
    // unsettled.
    m.displayOptions = {
        {5, QStringLiteral("display05"), QStringLiteral("只显示未结算记录"),
         QStringLiteral("(t.status IS NULL OR t.status <> '已收款')"), QStringLiteral("不包括已结算单据  ")},
    };
    m.displayOptions += stateDisplayOptions(QStringLiteral("qxdj"));

    // These keys are what sisterProgram() is asked for in the button methods and what the
    // reactions name as the sender, so a key changed here must change there too.
    m.sisters = {
        {QStringLiteral("qxprogid"), ProgramNumber::RepairOrder},
        {QStringLiteral("jsprogid"), ProgramNumber::Settlement},
        {QStringLiteral("pgprogid"), ProgramNumber::Dispatch},
        {QStringLiteral("llprogid"), ProgramNumber::Requisition},
    };

    const QString order = QStringLiteral("qxprogid");
    // A reaction tells which row to touch when another program reports a change. For the order
    // program the reported id is the row's own. A settlement reports its own id, so the last entry
    // carries a statement that turns it into the order's 汽修ID before the row is rewritten.
    m.reactions = {
        {QString(), {DocumentActionChangedByTool}, Reaction::ShowStatus, QStringLiteral("作废")},
        {QString(), {DocumentActionUnvoided}, Reaction::ShowStatus, QStringLiteral("填单")},
        {order, {DocumentActionNew}, Reaction::AddRow},
        {order, {DocumentActionSaved}, Reaction::RewriteRow},
        {order, {DocumentActionDeleted}, Reaction::RemoveRow},
        {order, {DocumentActionAudited}, Reaction::ShowStatus, QStringLiteral("已审核")},
        {order, {DocumentActionAuditCancelled}, Reaction::ShowStatus, QStringLiteral("填单")},
        {order, {DocumentActionVehicleReleased}, Reaction::ShowStatus, QStringLiteral("已出厂")},
        {QStringLiteral("jsprogid"),
         {DocumentActionChangedByTool, DocumentActionUnvoided, DocumentActionAudited, DocumentActionAuditCancelled},
         Reaction::RewriteRow,
         QString(),
         QStringLiteral("SELECT 汽修ID FROM qxjs WHERE 单据ID = :id")},
    };

    // In each entry the headings after 行号 match the selected columns one by one, and the number
    // lists count with 行号 as 0. In "xm", for instance, 9 is the line id, 5 the discount and 4 and
    // 6 the amounts. Only the parts entry has a row function, which fills its empty 出库状态 column.
    m.lines = {
        {QStringLiteral("xm"), QStringLiteral("  维修项目  "),
         QStringLiteral("行号|项目编码           |项目名称                |工艺       |金额       |折扣%  |应收金额  |性质      "
                        "    |备注                              |单据明细ID"),
         {3, 9}, {5}, {4, 6},
         qxLinesOfKind(LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, qxdjmx.金额, qxdjmx.折扣率,"
                                    " qxdjmx.实际金额, qxdjmx.性质, qxdjmx.备注, qxdjmx.单据明细ID"),
                     0)},
        {QStringLiteral("pj"), QStringLiteral("  维修配件  "),
         QStringLiteral("行号|配件编码        |配件名称            |配件规格             |单位     |数量      |单价       |金额"
                        "        |折扣%  |应收金额 |性质      |出库数量 |出库状态  |备注                                |单据明细ID"),
         {14}, {8}, {5, 6, 7, 9, 11},
         qxLinesOfKind(LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位, qxdjmx.数量,"
                                    " qxdjmx.单价, qxdjmx.金额, qxdjmx.折扣率, qxdjmx.实际金额, qxdjmx.性质,"
                                    " qxdjmx.已领用数, '' AS 出库情况, qxdjmx.备注, qxdjmx.单据明细ID"),
                     1),
         &partsDrawn},
        {QStringLiteral("qt"), QStringLiteral("  其它费用  "),
         QStringLiteral("行号|项目编码            |服务项目                             |服务描述                            "
                        "|费用        |折扣%  |应收金额   |单据明细ID"),
         {7}, {5}, {4, 6},
         qxLinesOfKind(LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, qxdjmx.备注, qxdjmx.金额, qxdjmx.折扣率,"
                                    " qxdjmx.实际金额, qxdjmx.单据明细ID"),
                     2)},
    };
    m.printWriter = &sfSetToPrintFileQx;
    return m;
}

// model() is static, so it can be called here before the base class is constructed.
Qx_S::Qx_S(QWidget* parent) : DocumentListForm(model(), parent)
{
    setObjectName(QStringLiteral("Qx_S"));
}

// --- the rows -------------------------------------------------------------------------------------

// The settlement's amounts as the list shows them: zero amounts blank, and what is still owed
// ("##0.##"), blank for an order without an audited settlement (the only ones joined).
void Qx_S::rowsLoaded(int firstRow, int lastRow)
{
    // The bounds are inclusive, and only the rows from firstRow to lastRow are worked on.
    VSFlexGrid* list = grid();
    for (int row = firstRow; row <= lastRow; ++row) {
        auto amount = [&](int col) { return Money::leadingNumber(list->TextMatrix(row, col)); };
        // The amounts are taken before any cell is blanked below, so the owing is worked out from
        // the figures as loaded.
        const SettlementAmounts amounts = settlementAmountsShown(
            *list, row, {ColReceivable, ColDiscounted, ColVoucher, ColReceived, ColAllowed}, true);
        const Money owing = settlementOwing(amounts);
        for (int col : {ColReceivable, ColReceived, ColAllowed}) {
            if (amount(col).isZero())
                list->setTextMatrix(row, col, QString());
        }
        // Blank needs both to be zero. A settlement of 500 paid in full owes 0 but has a total, so
        // its zero is written out; an order with no settlement has neither and stays blank.
        const bool nothingOwed = owing.isZero() && amounts.total.isZero();
        list->setTextMatrix(row, ColOwing, nothingOwed ? QString() : owing.text());
    }
}

// --- buttons --------------------------------------------------------------------------------------

// The whole number a statement gives; a missing row, a null or a failed read count 0.
qint64 Qx_S::scalarOf(const QString& sql, const QVariantMap& values) const
{
    Database* db = database();
    if (!db)
        return 0;
    // The keys of the map are the placeholders with their colon, such as ":id".
    SqlCommand command = db->Command(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
    return ValueConverter::ToId(command.Scalar());
}

// Shorthand for statements whose single placeholder is :id.
qint64 Qx_S::ofOrder(const QString& sql, qint64 id) const
{
    return scalarOf(sql, {{QStringLiteral(":id"), id}});
}

// Sets which of the optional buttons can be seen: dispatch by a program attribute, release by
// whether the tool is entered for this program.
void Qx_S::setUpButtons()
{
    Database* db = database();
    const QString hidden =
        db ? ProgramAttributes(*db, progId()).text(QStringLiteral("PG"), QStringLiteral("派工不显示")) : QString();
    // A flag: any number but 0 hides the dispatch button.
    const bool dispatchShown = Quantity::leadingNumber(hidden).isZero();
    if (NavToolbarButton* button = toolbar()->Button(QStringLiteral("pg")))
        button->setVisible(dispatchShown);

    const bool releaseTool = scalarOf(QStringLiteral("SELECT progid FROM xt_objectstool WHERE progid = :prog"
                                                     " AND progClsID = :tool"),
                                      {{QStringLiteral(":prog"), progId()}, {QStringLiteral(":tool"), ReleaseTool}})
                             > 0;
    NavToolbarButton* release = toolbar()->Button(QStringLiteral("cc"));
    if (!release)
        return;
    release->setVisible(releaseTool);
    // indexOf() counts from 0 while Button(int) counts from 1, so +2 gives the button after this
    // one: index 8 is the ninth button, and 10 is the next.
    const int position = int(toolbar()->Buttons().indexOf(release)) + 2;
    // The separator goes with the button, or two separators would stand side by side. The
    // isSeparator() test keeps a real button in that place from being hidden.
    if (NavToolbarButton* after = toolbar()->Button(position); after && after->isSeparator())
        after->setVisible(releaseTool);
}

// Handles the four keys that lead to follow-up work; any other key passes through here without
// effect.
void Qx_S::buttonClicked(const QString& key)
{
    if (key == QLatin1String("pg"))
        dispatch();
    else if (key == QLatin1String("ll"))
        requisition();
    else if (key == QLatin1String("js"))
        settle();
    else if (key == QLatin1String("cc"))
        release();
}

// A voided order is neither audited nor has its audit cancelled.
bool Qx_S::refusesAudit(const QString& mark)
{
    // True means the audit was refused and the user has been told; false leaves the decision to
    // the caller.
    if (mark != VoidedMark)
        return false;
    refuse(QStringLiteral("维修委托单已经作废，不能操作!"));
    return true;
}

// Shared gate of dispatch, requisition and settlement: voided and not yet audited orders are
// refused with a message naming the work, and any other mark passes. The caller only has to return
// on false.
bool Qx_S::mayWorkOn(qint64 id, const QString& work)
{
    const QString mark = documentMark(id);
    if (mark == VoidedMark) {
        refuse(QStringLiteral("维修委托单已经作废，不能进行%1!").arg(work));
        return false;
    }
    if (mark == FilledMark) {
        refuse(QStringLiteral("维修委托单须在审核之后，才能进行%1!").arg(work));
        return false;
    }
    return true;
}

// Compares instead of testing the bit, so higher state bits count as settled as well: 15 is not
// settled, 16 and 32 are. An order that cannot be read gives 0 and counts as not settled.
bool Qx_S::settled(qint64 id) const
{
    return ofOrder(QStringLiteral("SELECT sign FROM qxdj WHERE 单据ID = :id"), id) >= SettledSign;
}

// An existing dispatch is looked for before the settled test, so a settled order can still have
// its dispatch opened; only starting a new one is refused.
void Qx_S::dispatch()
{
    const qint64 id = currentId();
    if (id <= 0 || !mayWorkOn(id, QStringLiteral("派工")))
        return;
    const int program = sisterProgram(QStringLiteral("pgprogid"));
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lProgID"), progId());
    parameters.Add(QStringLiteral("lQxID"), id);
    // A dispatch is keyed by its repair order: its lines name the order.
    const qint64 dispatched =
        ofOrder(QStringLiteral("SELECT 汽修ID FROM qxdjmxpg WHERE 汽修ID = :id"), id);
    if (dispatched > 0) {
        openDocument(program, dispatched, &parameters);
        return;
    }
    if (settled(id)) {
        refuse(QStringLiteral("没有派工单，该委托单已经结算，不能补填派工单!"));
        return;
    }
    openNew(program, &parameters);
}

// Follows the same order as dispatch(): an existing requisition opens even for a settled order,
// and only a new one is refused.
void Qx_S::requisition()
{
    const qint64 id = currentId();
    if (id <= 0 || !mayWorkOn(id, QStringLiteral("领料")))
        return;
    const int program = sisterProgram(QStringLiteral("llprogid"));
    // Unlike a dispatch, a requisition has its own id and points to the order through 前置单据ID. The
    // program number limits the search to requisitions, as other documents can be stored in the
    // same table.
    const qint64 existing =
        scalarOf(QStringLiteral("SELECT 单据ID FROM jxcdj WHERE progID = :program AND 前置单据ID = :id"),
                 {{QStringLiteral(":program"), program}, {QStringLiteral(":id"), id}});
    ParameterCollection parameters;
    if (existing < 1) {
        if (settled(id)) {
            refuse(QStringLiteral("没有领料单，该委托单已经结算，不能补填领料单!"));
            return;
        }
        parameters.Add(QStringLiteral("QXID"), id);
        openNew(program, &parameters);
        return;
    }
    // PL is passed only when an existing requisition is opened; a new one gets the order's id
    // alone.
    parameters.Add(QStringLiteral("PL"), 1);
    parameters.Add(QStringLiteral("QXID"), id);
    openDocument(program, existing, &parameters);
}

void Qx_S::settle()
{
    const qint64 id = currentId();
    if (id <= 0 || !mayWorkOn(id, QStringLiteral("结算")))
        return;
    const int program = sisterProgram(QStringLiteral("jsprogid"));
    // The mark is not tested here, unlike in the list's join, so a settlement that is not yet
    // audited is found and reopened instead of a second one being started.
    const qint64 existing = ofOrder(QStringLiteral("SELECT 单据ID FROM qxjs WHERE 汽修ID = :id"), id);
    if (existing < 1) {
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("QXID"), id);
        openNew(program, &parameters);
        return;
    }
    openDocument(program, existing, nullptr);
}

void Qx_S::release()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    // SUM over no rows is NULL, which scalarOf() turns into 0, so an order without a settlement is
    // refused just like one whose settlements all have sign 0.
    if (ofOrder(QStringLiteral("SELECT SUM(sign) FROM qxjs WHERE 汽修ID = :id"), id) == 0) {
        refuse(QStringLiteral("此工单还未进行结算，不能进行出厂设置!"));
        return;
    }
    // This uses database() without a test and depends on the check above: without a database
    // scalarOf() gives 0, and the method has already returned.
    const QString menuCode =
        ValueConverter::ToText(database()
                                   ->Command(QStringLiteral("SELECT menuCode FROM xt_objectstool WHERE progid = :prog"
                                                            " AND progClsID = :tool"))
                                   .bind(QStringLiteral(":prog"), progId())
                                   .bind(QStringLiteral(":tool"), ReleaseTool)
                                   .Scalar())
            .trimmed();
    // The order is not changed here; the command is raised with the tool's menu code. Without a
    // code nothing happens. The row's 已出厂 comes later, through the DocumentActionVehicleReleased
    // reaction.
    if (!menuCode.isEmpty())
        raiseCommand(QStringLiteral("onpopuptool"), menuCode, progId(), true);
}

#include "moc_Qx_S.cpp"
