/*
 * Describes the quotation list to DocumentListForm and starts the conversion of a quotation into a
 * repair order. Nearly everything is data in model(): the grid, its queries, the buttons, the
 * reactions to other programs and the three line pages. Only the zqx button has code of its own,
 * which reads the quotation's sign, asks when it was converted before, and opens the repair-order
 * program with the quotation's id.
 */
#include "BJ_S.h"

#include "BjPrint.h"
#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "LineProduct.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "QxLines.h"
#include "QxPrint.h"
#include "RepairFormsClasses.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

REPAIRFORMS_CLASS(BJ_S);

namespace {

using Reaction = DocumentListModel::Reaction;

// From this state bit on a quotation has been turned into a repair order.
constexpr qint64 ConvertedSign = 8;

// The state code as the list shows it: anything but filled in counts as audited.
const QString StateText = QStringLiteral("CASE WHEN qxbj.smark = '01' THEN '填单' ELSE '已审核' END");

// Builds the query for one line page; kind selects the rows by 类型: 0 for 维修项目, 1 for 配件原料, 2 for
// 其它费用. The arg calls run one after another, so columns must not contain a marker such as %2, or
// the next call would replace it. The id stays a bound parameter.
QString linesOfKind(const QString& columns, int kind)
{
    return (QStringLiteral("SELECT %1 FROM qxbjmx") + LineProduct::join(QStringLiteral("qxbjmx"))
            + QStringLiteral(" WHERE qxbjmx.单据ID = :id AND qxbjmx.类型 = %2 ORDER BY %3"))
        .arg(columns)
        .arg(kind)
        .arg(RepairPrint::lineOrder(QxLines::Quotation));
}

} // namespace

DocumentListModel BJ_S::model()
{
    DocumentListModel m;
    m.formName = QStringLiteral("BJ_S");
    m.caption = QStringLiteral("预约报价单");
    m.dateCaption = QStringLiteral("预约日期");
    m.linesCaption = QStringLiteral("单据的详细信息：");
    m.idProperty = QStringLiteral("BJID");

    // 行号 is column 0 and has no field, so the first selected field lands in column 1 and 单据ID in
    // column 17, which is ColId. The titles, the SELECT list below and the Column enum have to
    // keep this order together.
    m.gridFormat = QStringLiteral(
        "行号 |预约单号     |预约日期     |车牌号    |车主     |车名    |车型    |系统   |单据状态 |单据性质|维修类型   "
        "|费用合计   |预约人     |手机号码         |行驶里程 |车架号    |制单人    |单据ID");
    // Besides the id these are 车型 and 单据性质; they are still selected, so the columns after them
    // keep their numbers.
    m.hiddenColumns = {6, 9, ColId};
    m.idColumn = ColId;
    m.statusColumn = ColState;
    // 系统 is worked out from smark, while 单据状态 is the stored status column; the two are separate
    // values.
    m.select = QStringLiteral(
                   "SELECT qxbj.维修单号, qxbj.送修日期, pdmcar.车牌号, pdmwldw.公司名称, pdmcar.车名, pdmcar.车型, %1 AS 系统,"
                   " qxbj.status AS 单据状态, qxbj.性质, qxbj.维修类型, qxbj.费用合计, qxbj.送修人, qxbj.联系电话,"
                   " qxbj.公里数, pdmcar.车架号, qxbj.制单人, qxbj.单据ID"
                   " FROM qxbj LEFT JOIN pdmcar ON qxbj.车牌ID = pdmcar.ID"
                   " LEFT JOIN pdmwldw ON qxbj.客户ID = pdmwldw.往来ID")
                   .arg(StateText);
    m.programColumn = QStringLiteral("qxbj.progid");
    m.keyColumn = QStringLiteral("qxbj.单据ID");
    m.dateColumn = QStringLiteral("qxbj.送修日期");
    // Uses the same CASE as the list, so a state read for a single quotation has the same wording.
    // The expression names qxbj.smark, so the table must not be given an alias here.
    m.statusStatement = QStringLiteral("SELECT %1 FROM qxbj WHERE 单据ID = :id").arg(StateText);
    m.markStatement = QStringLiteral("SELECT smark FROM qxbj WHERE 单据ID = :id");

    const QString separator = QStringLiteral("-");
    // The second text is the key that buttonClicked compares, so zqx must be spelled the same in
    // both places.
    m.buttons = {
        {QStringLiteral("新建"), QStringLiteral("new")},
        {QStringLiteral("审核"), QStringLiteral("check")},
        {separator, QString()},
        {QStringLiteral("转为委托单"), QStringLiteral("zqx")},
        {separator, QString()},
    };
    m.buttons += closingButtons();
    m.filters = vehicleFilters(QStringLiteral("qxbj"));
    m.displayOptions = stateDisplayOptions(QStringLiteral("qxbj"));

    // These keys are looked up again by name: bjprogid in the reactions below, wxprogid in
    // convert.
    m.sisters = {
        {QStringLiteral("bjprogid"), ProgramNumber::Quotation},
        {QStringLiteral("wxprogid"), ProgramNumber::RepairOrder},
    };

    // New and changed quotations show after the next refresh.
    const QString quotation = QStringLiteral("bjprogid");
    // The two status texts repeat the words of StateText; if they differed, a row changed by a
    // reaction would read differently from the same row after a refresh.
    m.reactions = {
        {quotation, {DocumentActionDeleted}, Reaction::RemoveRow},
        {quotation, {DocumentActionAudited}, Reaction::ShowStatus, QStringLiteral("已审核")},
        {quotation, {DocumentActionAuditCancelled}, Reaction::ShowStatus, QStringLiteral("填单")},
    };

    // On each page the query's fields follow the titles from column 1 on, and the line id is the
    // last column: 9, 12 and 7. Some fields appear under another title: 规格 is shown as 工艺 on the
    // first page, and 备注 as 服务描述 on the third.
    m.lines = {
        {QStringLiteral("xm"), QStringLiteral("  维修项目  "),
         QStringLiteral("行号|项目编码           |项目名称                |工艺       |修理费       |折扣%  |实际金额      "
                        "|性质          |备注                              |单据明细ID"),
         {3, 9}, {0, 5}, {4, 6},
         linesOfKind(LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, qxbjmx.金额, qxbjmx.折扣率,"
                                    " qxbjmx.实际金额, qxbjmx.性质, qxbjmx.备注, qxbjmx.单据明细ID"),
                     0)},
        {QStringLiteral("pj"), QStringLiteral("  配件原料  "),
         QStringLiteral("行号|配件编码        |配件名称            |配件规格             |单位     |数量      |单价       "
                        "|金额        |折扣%  |实收金额            |性质      |备注                                |单据明细ID"),
         {12}, {0, 8}, {5, 6, 7, 9},
         linesOfKind(LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位, qxbjmx.数量,"
                                    " qxbjmx.单价, qxbjmx.金额, qxbjmx.折扣率, qxbjmx.实际金额, qxbjmx.性质,"
                                    " qxbjmx.备注, qxbjmx.单据明细ID"),
                     1)},
        {QStringLiteral("qt"), QStringLiteral("  其它费用  "),
         QStringLiteral("行号|项目编码          |服务项目                             |服务描述                         "
                        "|费用                 |折扣%  |实收金额                 |单据明细ID"),
         {7}, {0, 5}, {4, 6},
         linesOfKind(LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, qxbjmx.备注, qxbjmx.金额, qxbjmx.折扣率,"
                                    " qxbjmx.实际金额, qxbjmx.单据明细ID"),
                     2)},
    };
    m.linesOpenDocument = true;
    // A quotation prints from its own tables: the repair order's writer would print whichever
    // repair order happens to have the quotation's id.
    m.printWriter = &sfSetToPrintFileBj;
    return m;
}

BJ_S::BJ_S(QWidget* parent) : DocumentListForm(model(), parent)
{
    setObjectName(QStringLiteral("BJ_S"));
}

// Keys other than zqx do nothing here.
void BJ_S::buttonClicked(const QString& key)
{
    if (key == QLatin1String("zqx"))
        convert();
}

// The repair-order entry form fills the new order from the quotation and marks the quotation
// converted when the order is saved; a quotation converted before is converted again only when
// the user says so.
void BJ_S::convert()
{
    // Without a current quotation or a database there is nothing to convert, and the click ends
    // silently.
    const qint64 id = currentId();
    Database* db = database();
    if (id <= 0 || !db)
        return;
    const qint64 sign = ValueConverter::ToId(
        db->Command(QStringLiteral("SELECT sign FROM qxbj WHERE 单据ID = :id")).bind(QStringLiteral(":id"), id).Scalar());
    // A quotation whose mark could not be read is not taken for one never converted.
    const QString error = db->Errors().Description();
    // The error text is copied first, then the connection is released before either message box
    // can open, so none is held while the user decides.
    db->ReleaseConnection();
    if (!error.isEmpty()) {
        DialogService::MsgBox(error, DialogService::Exclamation, QStringLiteral("操作问询"));
        return;
    }
    // The comparison comes first, so the question appears only for a sign of 8 or more: 0 goes
    // straight on, 8 or 9 asks. Any answer but Yes leaves without opening the form.
    if (sign >= ConvertedSign
        && DialogService::MsgBox(QStringLiteral("该[预约报价单]已经有过转为[维修委托单]的记录，还要再次转为委托单吗？"),
                                 DialogService::YesNo + DialogService::Information, QStringLiteral("操作问询"))
               != DialogService::Yes)
        return;
    // A local passed by address: the pointer is valid only until convert returns.
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("BJID"), id);
    parameters.Add(QStringLiteral("BJCZID"), entryProgram());
    openNew(sisterProgram(QStringLiteral("wxprogid")), &parameters);
}

#include "moc_BJ_S.cpp"
