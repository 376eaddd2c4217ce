/*
 * Lists settlements with the receipts of the current one below, and works out the amount owed,
 * which the query leaves blank. model() describes the query, columns, buttons and reactions to the
 * base form, and rowsLoaded then fills the owed cell of the rows that arrive. The collect buttons
 * open the payment window for the current row and afterwards read its sums again through
 * readAmounts, the read LoadSK also uses. showOwing takes its figures from the grid's cells, so
 * the cells must be written before it is called.
 */
#include "Js_S.h"

#include "ClsChgJz.h"
#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "JsPrint.h"
#include "Money.h"
#include "ProgramNumbers.h"
#include "Recordset.h"
#include "RepairFormsClasses.h"
#include "SettlementOwing.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

REPAIRFORMS_CLASS(Js_S);

DocumentListModel Js_S::model()
{
    using Reaction = DocumentListModel::Reaction;
    DocumentListModel m;
    m.formName = QStringLiteral("Js_S");
    m.caption = QStringLiteral("维修结算单");
    m.dateCaption = QStringLiteral("结算日期");
    m.linesCaption = QStringLiteral("收款的详细信息：");
    m.idProperty = QStringLiteral("JSID");
    m.auditNeedsDocument = true;
    m.linesOpenDocument = true;

    // Column 0 is the row number, so the first selected field lands in column 1 and the last,
    // smark, in column 24. The titles, the select list and the Column enum have to keep this one
    // order; moving a field in one of them alone puts amounts under the wrong heading.
    m.gridFormat = QStringLiteral(
        "行号 |结算单号      |结算日期      |维修单号        |送修日期     |车牌号    |车主     |车名    |车型    |单据状态   "
        "|单据性质|维修类型   |应收金额   |折后金额   |代金券     |实收金额   |优惠金额   |欠款金额   |送修人  |手机号码     "
        "|行驶里程   |车架号    |制单人   |单据ID|smark");
    // The id and the mark are hidden but needed: the id column identifies the row's settlement and
    // showOwing reads the mark.
    m.hiddenColumns = {8, 10, ColId, ColMark};
    m.idColumn = ColId;
    m.statusColumn = ColStatus;
    // The empty 欠款金额 only holds the place of column 17 until showOwing writes it. 折后金额 already
    // contains the voucher: 180 discounted with a voucher of 20 shows 200. The outer joins keep a
    // settlement in the list when its vehicle or customer row is gone.
    m.select = QStringLiteral(
        "SELECT qxjs.结算单号, qxjs.结算日期, qxjs.维修单号, qxjs.送修日期, pdmcar.车牌号, pdmwldw.公司名称, pdmcar.车名,"
        " pdmcar.车型, qxjs.status AS 单据状态, qxjs.性质, qxjs.维修类型, qxjs.费用合计, qxjs.折后费用 + qxjs.代金券 AS 折后金额,"
        " qxjs.代金券, qxjs.收款合计, qxjs.扣款合计, '' AS 欠款金额, qxjs.送修人, qxjs.联系电话, qxjs.公里数, pdmcar.车架号,"
        " qxjs.制单人, qxjs.单据ID, qxjs.smark"
        " FROM qxjs LEFT JOIN pdmcar ON qxjs.车牌ID = pdmcar.ID"
        " LEFT JOIN pdmwldw ON qxjs.客户ID = pdmwldw.往来ID");
    m.programColumn = QStringLiteral("qxjs.progID");
    m.keyColumn = QStringLiteral("qxjs.单据ID");
    m.dateColumn = QStringLiteral("qxjs.结算日期");
    m.statusStatement = QStringLiteral("SELECT status FROM qxjs WHERE 单据ID = :id");
    m.markStatement = QStringLiteral("SELECT smark FROM qxjs WHERE 单据ID = :id");

    const QString separator = QStringLiteral("-");
    m.buttons = {
        {QStringLiteral("新建"), QStringLiteral("new")},
        {QStringLiteral("审核"), QStringLiteral("check")},
        {separator, QString()},
        {QStringLiteral("收款"), QStringLiteral("sk")},
        {QStringLiteral("取消收款"), QStringLiteral("unsk")},
        {separator, QString()},
    };
    m.buttons += closingButtons();
    m.filters = vehicleFilters(QStringLiteral("qxjs"));
    m.displayOptions = stateDisplayOptions(QStringLiteral("qxjs"));

    m.sisters = {{QStringLiteral("mxprogid"), ProgramNumber::Settlement}};

    // A collection from the settlement's own form reads like a save (6), and so does 7.
    const QString settlement = QStringLiteral("mxprogid");
    m.reactions = {
        {settlement, {DocumentActionNew}, Reaction::AddRow},
        {settlement, {DocumentActionSaved, DocumentActionChangedByTool, DocumentActionUnvoided}, Reaction::RewriteRow},
        {settlement, {DocumentActionDeleted}, Reaction::RemoveRow},
        {settlement, {DocumentActionAudited}, Reaction::ShowStatus, QStringLiteral("已审核")},
        {settlement, {DocumentActionAuditCancelled}, Reaction::ShowStatus, QStringLiteral("填单")},
    };

    // The receipts: one kind of line, no tabs, in Vs(1).
    DocumentListModel::LineKind receipts{
        QString(), QStringLiteral("收款"),
        QStringLiteral("行号|收款日期  |收款人    |结算方式   |收款科目   |实收金额  |优惠金额  |制单人 |制单日期 |单据状态"
                       "|审核人|审核日期|单据明细ID"),
        {12}, {}, {5, 6},
        QStringLiteral("SELECT qxjssk.收款日期, qxjssk.收款人, qxjssk.结算方式, pdmkjkm.科目名称, qxjssk.收款金额,"
                       " qxjssk.扣款金额, qxjssk.制单人, qxjssk.制单日期, qxjssk.status, qxjssk.审核人, qxjssk.审核日期"
                       " FROM qxjssk LEFT JOIN pdmkjkm ON qxjssk.收款科目ID = pdmkjkm.科目ID"
                       " WHERE qxjssk.单据ID = :id ORDER BY qxjssk.单据明细ID")};
    receipts.gridIndex = 1;
    // The dates of the receipt, of its entry and of its audit, counted with the row number as
    // column 0.
    receipts.dateTimes = {1, 8, 11};
    m.lines = {receipts};
    m.printWriter = &sfSetToPrintFileJs;
    return m;
}

Js_S::Js_S(QWidget* parent) : DocumentListForm(model(), parent)
{
    setObjectName(QStringLiteral("Js_S"));
}

// What is still owed, as a plain number ("##0.00" read back: 12.5, 0).
void Js_S::showOwing(int row)
{
    VSFlexGrid* list = grid();
    // The audit is judged by the mark, not by the status text beside it, because the amount owed
    // is reckoned differently before and after it.
    const bool audited = list->TextMatrix(row, ColMark).trimmed() == QLatin1String("02");
    const SettlementAmounts amounts = settlementAmountsShown(
        *list, row, {ColReceivable, ColDiscounted, ColVoucher, ColReceived, ColAllowed}, audited);
    list->setTextMatrix(row, ColOwing, settlementOwing(amounts).text());
}

void Js_S::rowsLoaded(int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row)
        showOwing(row);
}

void Js_S::buttonClicked(const QString& key)
{
    if (key == QLatin1String("sk"))
        collect(true);
    else if (key == QLatin1String("unsk"))
        collect(false);
}

void Js_S::collect(bool collecting)
{
    VSFlexGrid* list = grid();
    // A grid with nothing below its headings has no settlement to collect for.
    if (list->Rows() <= list->FixedRows() || !system())
        return;
    // With no current row the first data row is taken, so that currentId has a settlement to give
    // to the payment window.
    if (currentRow() < 0)
        list->setRow(list->FixedRows());
    ClsChgJz().Ux_Init(system(), currentId(), collecting);
    // What the collection or its cancellation changed shows at once: the state with its colours,
    // the amounts and the receipts. A read of them that fails is told once; the next try reads
    // them again.
    readCurrentAgain([this](QString* error) { return readAmounts(error); });
}

bool Js_S::LoadSK()
{
    QString error;
    if (readAmounts(&error))
        return true;
    // A failure without a text shows no box, but the caller still gets false.
    if (!error.isEmpty())
        DialogService::MsgBox(QStringLiteral("LoadSK::") + error);
    return false;
}

bool Js_S::readAmounts(QString* error)
{
    Database* db = database();
    const int row = currentRow();
    // Having no row to refresh counts as success and leaves the reason untouched.
    if (!db || row < 0)
        return true;
    const Recordset rs = db->Command(QStringLiteral("select 收款合计,扣款合计,折后费用,代金券 from qxjs where 单据ID=:id"))
                             .bind(QStringLiteral(":id"), currentId())
                             .Recordset();
    if (!rs.isValid()) {
        *error = db->Errors().Description();
        db->ReleaseConnection();
        return false;
    }
    // When the settlement's record is no longer found, the row keeps its old figures and the
    // result is still true.
    if (!rs.Eof()) {
        VSFlexGrid* list = grid();
        const Money voucher = Money::fromVariant(rs.Fields(QStringLiteral("代金券")));
        list->setTextMatrix(row, ColReceived, ValueConverter::ToText(rs.Fields(QStringLiteral("收款合计"))));
        list->setTextMatrix(row, ColAllowed, ValueConverter::ToText(rs.Fields(QStringLiteral("扣款合计"))));
        // The same sum as in the list's query, so a row read again agrees with one freshly loaded.
        list->setTextMatrix(row, ColDiscounted, (Money::fromVariant(rs.Fields(QStringLiteral("折后费用"))) + voucher).text());
        list->setTextMatrix(row, ColVoucher, voucher.text());
        // Comes after the four cells above, since it reckons from what they now show.
        showOwing(row);
    }
    db->ReleaseConnection();
    return true;
}

#include "moc_Js_S.cpp"
