/*
 * Lists the audited repair orders that have been dispatched, with the dispatch rows of an order
 * shown beneath. A dispatch has no record of its own, so each list row is a repair order and its
 * id is the order's 单据ID. The static model describes columns, statements, filters and buttons, and
 * goes to the base form before this object's own controls exist. After that the class adds only a
 * settlement check box, its own conditions on the query, blank cells for zero commissions, and the
 * opening of a new dispatch.
 */
#include "PGD_S.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include "AmountText.h"
#include "DocumentLinesPane.h"
#include "LineProduct.h"
#include "QxPrint.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "RepairFormsClasses.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "jqVSTabCtl.h"

REPAIRFORMS_CLASS(PGD_S);

namespace {

using FilterBox = DocumentListModel::FilterBox;
using Reaction = DocumentListModel::Reaction;

// One key for the sister entry, the open key, the reload reaction and the lookup in buttonClicked;
// the four must agree for a new dispatch to find its program.
const QString DispatchKey = QStringLiteral("pgprogid");

} // namespace

DocumentListModel PGD_S::model()
{
    DocumentListModel m;
    m.formName = QStringLiteral("PGD_S");
    m.caption = QStringLiteral("维修派工");
    m.dateCaption = QStringLiteral("送修日期");
    m.linesCaption = QStringLiteral("单据的详细信息：");
    m.idProperty = QStringLiteral("QXID");

    // Captions run in the order of the select below, after 行号 at column 0: 维修单号 is column 1 and
    // 提成金额 column 11, fed by the eleventh field, 提成合计. A field added to one must be added to the
    // other at the same place, and the column numbers moved with it.
    m.gridFormat = QStringLiteral(
        "行号 |维修单号     |送修日期     |车牌号    |车主     |车名    |车型    |单据状态 |单据性质|结算状态 |维修类型   "
        "|提成金额   |送修人     |手机号码         |行驶里程 |车架号    |制单人    |单据ID|结算ID");
    m.hiddenColumns = {6, 8, ColId, ColSettlementId};
    m.idColumn = ColId;
    m.statusColumn = ColStatus;
    // Only audited settlements (smark '02') are joined, so an order with none keeps its row, with
    // 结算状态 and 结算ID null.
    m.select = QStringLiteral(
        "SELECT qxdj.维修单号, qxdj.送修日期, pdmcar.车牌号, pdmwldw.公司名称, pdmcar.车名, pdmcar.车型,"
        " qxdj.status AS 单据状态, qxdj.性质, t.status AS 结算状态, qxdj.维修类型, qxdj.提成合计, qxdj.送修人,"
        " qxdj.联系电话, qxdj.公里数, pdmcar.车架号, qxdj.制单人, qxdj.单据ID, t.单据ID AS 结算ID"
        " FROM qxdj LEFT JOIN pdmcar ON qxdj.车牌ID = pdmcar.ID"
        " LEFT JOIN pdmwldw ON qxdj.客户ID = pdmwldw.往来ID"
        " LEFT JOIN (SELECT 汽修ID, 单据ID, status FROM qxjs WHERE smark = '02') t ON qxdj.单据ID = t.汽修ID");
    m.programColumn = QStringLiteral("qxdj.progid");
    m.keyColumn = QStringLiteral("qxdj.单据ID");
    m.dateColumn = QStringLiteral("qxdj.送修日期");
    m.statusStatement = QStringLiteral("SELECT status FROM qxdj WHERE 单据ID = :id");
    m.markStatement = QStringLiteral("SELECT smark FROM qxdj WHERE 单据ID = :id");

    m.buttons = {
        {QStringLiteral("新建"), QStringLiteral("pg"), false, UserRights::Add},
        {QStringLiteral("-"), QString()},
    };
    m.buttons += closingButtons();

    m.filters = {
        {1, QStringLiteral("从"), FilterBox::DateFrom},
        {2, QStringLiteral("至"), FilterBox::DateTo},
        {12, QStringLiteral("维修类型"), FilterBox::Lookup, QStringLiteral("qxdj.维修类型"), QStringLiteral("sel_sjzd"),
         QStringLiteral("Lx"), QStringLiteral("维修类型")},
        {11, QStringLiteral("记录数:"), FilterBox::RowCount},
    };

    m.sisters = {
        {QStringLiteral("qxprogid"), ProgramNumber::RepairOrder},
        {DispatchKey, ProgramNumber::Dispatch},
    };
    m.openKey = DispatchKey;
    m.reactions = {{DispatchKey, {}, Reaction::Reload}};

    // One row per item line and employee. The inner join drops a dispatch row whose order line no
    // longer exists, while the left joins keep one whose product or employee is missing, with
    // those cells empty.
    m.lines = {
        {QStringLiteral("pg"), QString(),
         QStringLiteral("行号 |项目编码     |项目名称   |工艺    |数量   |单价   |折扣率(%)|金额     |性质   |员工      "
                        "|提成比例(%)|提成金额   |备注     |派工ID"),
         {3, 13}, {6, 10}, {11},
         QStringLiteral("SELECT ") + LineProduct::codeColumn()
             + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, qxdjmxpg.数量, qxdjmxpg.单价,"
                        " qxdjmxpg.折扣率, qxdjmxpg.金额, qxdjmx.性质, pdmgy.姓名, qxdjmxpg.提成比例, qxdjmxpg.提成金额,"
                        " qxdjmxpg.备注, qxdjmxpg.派工ID"
                        " FROM ((qxdjmxpg INNER JOIN qxdjmx ON qxdjmxpg.汽修明细ID = qxdjmx.单据明细ID)"
                        " LEFT JOIN pdmcpml ON qxdjmxpg.产品ID = pdmcpml.产品ID)"
                        " LEFT JOIN pdmgy ON qxdjmxpg.员工ID = pdmgy.雇员ID"
                        " WHERE qxdjmxpg.汽修ID = :id ORDER BY ")
             + LineProduct::codeColumn() + QStringLiteral(", qxdjmxpg.员工ID")},
    };
    m.printWriter = &sfSetToPrintFileQx;
    return m;
}

PGD_S::PGD_S(QWidget* parent) : DocumentListForm(model(), parent)
{
    setObjectName(QStringLiteral("PGD_S"));
    m_chk = new QCheckBox(QStringLiteral("显示已结算"), this);
    m_chk->setObjectName(QStringLiteral("chk"));
    filterRow()->addWidget(m_chk);
    // Reloads only once system() is set; a toggle before that just changes the state that
    // ownConditions reads at the next load.
    connect(m_chk, &QCheckBox::toggled, this, [this] {
        if (system())
            LoadData();
    });
    // One kind of line: no tabs over it.
    lines()->tabs()->hide();
}

bool PGD_S::initList(const CommandLine& options)
{
    if (!DocumentListForm::initList(options))
        return false;
    if (VSFlexGrid* rows = lines()->grid(0))
        rows->setSelectionMode(VSFlexGrid::SelectionListBox);
    grid()->setSelectionMode(VSFlexGrid::SelectionByRow);
    return true;
}

// Audited orders with at least one dispatch row; ticked, only those with an audited settlement.
// The dispatch rows are probed through their index for each order read: a list of every order
// ever dispatched, built first, cost the file database tens of milliseconds per statement.
QString PGD_S::ownConditions() const
{
    // Starts with AND because it is a fragment that has to follow an existing WHERE clause.
    QString sql = QStringLiteral(" AND qxdj.smark = '02' AND EXISTS (SELECT 1 FROM qxdjmxpg WHERE qxdjmxpg.汽修ID = qxdj.单据ID)");
    // t comes from the left join in the model's select; for an order without an audited settlement
    // its id is null, the comparison is not true, and the row drops out.
    if (m_chk->isChecked())
        sql += QStringLiteral(" AND t.单据ID > 0");
    return sql;
}

// Blanks zero commissions in the rows just loaded, both ends of the range included: 5 to 7 covers
// three rows. The test is on the amount, not the text, so a zero is caught however many decimals
// it shows.
void PGD_S::rowsLoaded(int firstRow, int lastRow)
{
    VSFlexGrid* list = grid();
    for (int row = firstRow; row <= lastRow; ++row) {
        if (AmountText::unitsOf(list->TextMatrix(row, ColCommission)) == 0)
            list->setTextMatrix(row, ColCommission, QString());
    }
}

void PGD_S::buttonClicked(const QString& key)
{
    if (key != QLatin1String("pg"))
        return;
    ParameterCollection parameters;
    // Passes this list's program number but no lQxID, so the dispatch opens without an order and
    // the user picks one there.
    parameters.Add(QStringLiteral("lProgID"), progId());
    openNew(sisterProgram(DispatchKey), &parameters);
}

#include "moc_PGD_S.cpp"
