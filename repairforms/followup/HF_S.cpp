/*
 * Lists the follow-up visits in two views, pending and done, and opens the chosen one. model()
 * gives the base list its columns, statements, buttons and filter boxes, while the two options on
 * the filter row decide the rest: view() reads them, and ownConditions, listOrder, showViewBoxes
 * and openVisit follow its answer. A click on an option reloads the list, and rowsLoaded turns the
 * stored values of loaded rows into what the grid shows.
 */
#include "HF_S.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "Button2.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "HfPrint.h"
#include "ListFilterBoxes.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "RecordHelper.h"
#include "RepairFormsClasses.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

REPAIRFORMS_CLASS(HF_S);

namespace {

using VisitFilter = DocumentListModel::FilterBox;

// From this sign on a visit is done: 32 visited, 64 refused.
constexpr int VisitDoneSign = 32;

// The columns stand in the order of the grid, whose column 0 is the row number: qxhf.status is
// second here and belongs to ColStatus = 2, the id is twenty-ninth and belongs to ColId = 29. A
// column put in between moves the enum values and the format string with it.
const QString VisitListSelect = QStringLiteral(
    "SELECT qxhf.回访编号,qxhf.status,qxhf.计划回访日期,qxhf.联系状态,qxhf.拜访主题,pdmbm.部门名称 AS 回访部门,"
    "pdmwldw.公司名称,pdmcar.车牌号,qxdj.维修单号,qxdj.维修类型,qxdj.送修日期,qxhf.结算日期,qxdj.送修人,qxdj.联系电话,"
    "qxhf.上次回访日期,qxhf.回访完成日期,qxhf.回访人,qxhf.回访方式,qxhf.回访结果,qxhf.意见分类,qxhf.服务评分,"
    "qxhf.综合评价,qxhf.联系次数,qxhf.联系情况,qxhf.是否需下次回访,qxhf.下次回访日期,pdmbm2.部门名称 AS 下次回访部门,"
    "pdmcar.车架号,qxhf.回访ID"
    " FROM ((((qxhf LEFT JOIN pdmbm ON qxhf.部门ID=pdmbm.部门ID)"
    " LEFT JOIN qxdj ON qxhf.汽修ID=qxdj.单据ID)"
    " LEFT JOIN pdmwldw ON qxdj.客户ID=pdmwldw.往来ID)"
    " LEFT JOIN pdmcar ON qxdj.车牌ID=pdmcar.ID)"
    " LEFT JOIN pdmbm pdmbm2 ON qxhf.下次回访部门ID=pdmbm2.部门ID");

} // namespace

DocumentListModel HF_S::model()
{
    DocumentListModel m;
    m.formName = QStringLiteral("HF_S");
    m.caption = QStringLiteral("客户回访");
    m.idProperty = QStringLiteral("HFID");
    m.gridFormat = QStringLiteral(
        "行号  |回访编号     |回访状态 |计划回访日期|联系状态  |拜访主题                |回访部门   |车主           |车牌号      "
        "|维修单号    |维修类型 |送修日期 |结算日期 |送修人     |手机号码      |上回访日期 |回访完成日期|回访人   |回访方式   "
        "|回访结果 |意见分类     |服务评分   |综合评价    |联系次数|联系情况 |需下次回访|下次回访日期 |下次回访部门    |车架号    "
        "|回访ID");
    // Hidden from the user, yet it must stay in the grid, as it is also named as the id column.
    m.hiddenColumns = {ColId};
    m.idColumn = ColId;
    m.statusColumn = ColStatus;
    m.select = VisitListSelect;
    m.programColumn = QStringLiteral("qxhf.progid");
    m.keyColumn = QStringLiteral("qxhf.回访ID");
    m.dateColumn = QStringLiteral("qxhf.回访完成日期");
    m.statusStatement = QStringLiteral("SELECT status FROM qxhf WHERE 回访ID = :id");
    m.markStatement = QStringLiteral("SELECT smark FROM qxhf WHERE 回访ID = :id");

    const QString separator = QStringLiteral("-");
    m.buttons = {
        {QStringLiteral("回访"), QStringLiteral("hf"), false, UserRights::Add},
        {QStringLiteral("审核"), QStringLiteral("check"), false, UserRights::Check},
        {separator, QString()},
        {QStringLiteral("查找"), QStringLiteral("find")},
        {QStringLiteral("过滤"), QStringLiteral("filter")},
        {separator, QString()},
        {QStringLiteral("预览"), QStringLiteral("preview")},
        {QStringLiteral("打印"), QStringLiteral("print")},
        {separator, QString()},
        {QStringLiteral("刷新"), QStringLiteral("refresh")},
        {separator, QString()},
        {QStringLiteral("工具"), QStringLiteral("tool")},
        {separator, QString()},
        {QStringLiteral("退出"), QStringLiteral("close")},
    };
    // The completion dates and the row count of the done visits.
    m.filters = {
        {3, QStringLiteral("日期从:"), VisitFilter::DateFrom},
        {1, QStringLiteral("至:"), VisitFilter::DateTo},
        {0, QStringLiteral("最大记录数:"), VisitFilter::RowCount},
    };
    m.sisters = {{QStringLiteral("mxprogid"), ProgramNumber::FollowUpVisit}};
    // A visit form the list opened tells it, once closed after a change, to read the visits again.
    m.reactions = {
        {QString(), {DocumentActionRefresh}, DocumentListModel::Reaction::Reload},
    };
    m.printWriter = &sfSetToPrintFileHf;
    return m;
}

HF_S::HF_S(QWidget* parent) : DocumentListForm(model(), parent)
{
    setObjectName(QStringLiteral("HF_S"));
    const char* captions[] = {"未完成回访", "已完成回访"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), this);
        option->setObjectName(QStringLiteral("OptPlan(%1)").arg(i));
        filterRow()->insertWidget(i, option);
        m_views.append(option);
        // A restored form state sets the view without a load of its own; the user's choice loads.
        connect(option, &QRadioButton::toggled, this, [this] { showViewBoxes(); });
        connect(option, &QRadioButton::clicked, this, [this] { LoadData(); });
    }
    // setChecked fires toggled but not clicked, so the start view is set without a load from here.
    m_views.at(Pending)->setChecked(true);
    // The visits have no lines to show under them.
    lines()->hide();
    showViewBoxes();
}

int HF_S::view() const
{
    return m_views.value(Done) && m_views.at(Done)->isChecked() ? Done : Pending;
}

void HF_S::showViewBoxes()
{
    const bool shown = view() == Done;
    // The indexes are those given to the filters in model(): start date, end date and row count.
    for (int index : {3, 1, 0}) {
        if (jqTxt_S* box = filters()->box(index))
            box->setVisible(shown);
    }
    if (Button2* menu = filters()->dateMenuButton())
        menu->setVisible(shown);
}

QString HF_S::ownConditions() const
{
    // Both texts begin with AND, so they can only extend an existing WHERE clause. Sign 64 passes
    // the test for done just as 32 does, so refused visits show there too. A NULL sign meets
    // neither comparison, and such a visit shows in neither view.
    return view() == Done ? QStringLiteral(" AND qxhf.sign >= %1").arg(VisitDoneSign)
                          : QStringLiteral(" AND qxhf.sign < %1").arg(VisitDoneSign);
}

QString HF_S::listOrder() const
{
    // The id settles the order between visits with equal or missing numbers, so it stays the same
    // from load to load.
    return view() == Done ? QStringLiteral(" ORDER BY qxhf.回访编号 DESC, qxhf.回访ID DESC")
                          : QStringLiteral(" ORDER BY qxhf.回访编号, qxhf.回访ID");
}

void HF_S::rowsLoaded(int firstRow, int lastRow)
{
    VSFlexGrid* list = grid();
    for (int row = firstRow; row <= lastRow; ++row) {
        // The visit dates show empty for no date; the planned and the order's dates as stored.
        for (int col : {int(ColLastVisit), int(ColDoneDate), int(ColNextDate)})
            list->setTextMatrix(row, col, RecordHelper::DateText(list->TextMatrix(row, col)));
        // The stored flag is replaced by a word in the same cell, so the rows passed in must be
        // freshly loaded ones; the number is gone afterwards.
        const bool wanted = ValueConverter::ToLong(list->TextMatrix(row, ColNextWanted)) == 1;
        list->setTextMatrix(row, ColNextWanted, wanted ? QStringLiteral("是") : QStringLiteral("否"));
    }
}

bool HF_S::DoSetStatus(const QString& psStatusName, bool)
{
    // An audit moves the visit into the other view, and may have planned the next one.
    if (psStatusName.compare(QLatin1String("change"), Qt::CaseInsensitive) == 0)
        LoadData();
    return false;
}

void HF_S::buttonClicked(const QString& key)
{
    if (key == QLatin1String("hf"))
        openVisit();
}

// A pending visit opens for editing, a done one for viewing.
void HF_S::openVisit()
{
    const qint64 id = currentId();
    // No current visit means there is nothing to open.
    if (id <= 0)
        return;
    const int program = entryProgram();
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lProgID"), progId());
    if (view() == Done) {
        openDocument(program, id, &parameters);
        return;
    }
    // This branch raises fileedit itself instead of going through openDocument, so it checks first
    // that the program is available.
    if (!programAvailable(program)) {
        DialogService::MsgBox(QStringLiteral("该菜单功能未完成！"), DialogService::Exclamation, QStringLiteral("提示："));
        return;
    }
    // The parameters live on the stack, so whoever receives the signal must be done with them when
    // the emit returns.
    emit fileedit(program, int(id), &parameters);
}

#include "moc_HF_S.cpp"
