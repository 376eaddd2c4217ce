/*
 * Shows one tool's movements over a date range between an opening and a closing balance, with a
 * running balance on each row. Handed-over parameters have to be set before DoGetFormStatus, which
 * alone copies them into the filter boxes; Refresh then asks for a tool before the base class
 * refreshes, and loadRows reads those boxes. loadRows computes only the opening figure itself;
 * every later balance comes from recomputeBalances, which adds up the grid's cells and runs again
 * after each sort.
 */
#include "RPT_EQ_DZD.h"

#include "Database.h"
#include "DialogService.h"
#include "EquipFormsClasses.h"
#include "ParameterCollection.h"
#include "Quantity.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "UiHelper.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

EQUIPFORMS_CLASS(RPT_EQ_DZD);

namespace {

// The two balance rows are recognised by these texts in the number column, so loadRows and
// markBalanceRows have to share them.
const QString OpeningRow = QStringLiteral("期初结存");
const QString ClosingRow = QStringLiteral("期末结存");
// Stands for no start date: loadRows compares against it when the start box is empty, so nothing
// dated later is cut off.
const QDateTime NoDate(QDate(1900, 1, 1), QTime(0, 0));

} // namespace

RPT_EQ_DZD::RPT_EQ_DZD(QWidget* parent)
    : ToolReport(QStringLiteral("RPT_EQ_DZD"), QStringLiteral("员工工具明细表"),
                 {{BoxEmployee, "  员  工", Filter::Employee},
                  {BoxStart, "起始日期", Filter::Date},
                  {BoxEnd, "结束日期", Filter::Date},
                  {BoxProduct, "物品信息", Filter::Product}},
                 parent),
      m_ownParameters(new ParameterCollection)
{
    m_parameters = m_ownParameters;
    // A sort leaves subtotal rows where they are, so the balance rows carry that flag only while
    // one runs. Afterwards the running balances belong to the old row order and are worked out
    // anew.
    connect(grid(), &VSFlexGrid::BeforeSort, this, [this](int, int*) { markBalanceRows(true); });
    connect(grid(), &VSFlexGrid::AfterSort, this, [this](int, int) {
        markBalanceRows(false);
        recomputeBalances();
    });
}

RPT_EQ_DZD::~RPT_EQ_DZD()
{
    // Only the collection made in the constructor belongs to the report; one passed to
    // setParameters is left to its giver.
    delete m_ownParameters;
}

bool RPT_EQ_DZD::initReport()
{
    setUpGrid(QStringLiteral("操作日期    |单据编号          |员工        |摘要             |期初调整数|借用数     |归还数    |报损数    "
                             "|结存数    |说明      |操作ID|单据ID"),
              {ColProgram, ColDocument}, {ColAdjust, ColLent, ColReturned, ColScrapped, ColBalance}, 0);
    return true;
}

void RPT_EQ_DZD::setParameters(ParameterCollection* RHS)
{
    // Null goes back to the report's own collection, so Parameters() has something to return at
    // all times.
    m_parameters = RHS ? RHS : m_ownParameters;
}

void RPT_EQ_DZD::DoGetFormStatus(const QString& psFile)
{
    ToolReport::DoGetFormStatus(psFile);
    if (m_parameters) {
        // What the opening report handed over wins over what was saved.
        auto dateText = [](const QVariant& value) {
            const QDate day = ValueConverter::toDateTime(value).date();
            return day.isValid() && day > QDate(1900, 1, 1) ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        };
        if (m_parameters->Exists(QStringLiteral("起始日期")))
            filterBox(BoxStart)->setText(dateText(m_parameters->value(QStringLiteral("起始日期"))));
        if (m_parameters->Exists(QStringLiteral("结束日期")))
            filterBox(BoxEnd)->setText(dateText(m_parameters->value(QStringLiteral("结束日期"))));
        // The id is looked up only when its text was handed over, so an opener has to pass both.
        // An empty employee text with id 0 clears the box and means all employees.
        if (m_parameters->Exists(QStringLiteral("产品信息"))) {
            filterBox(BoxProduct)->setValue(ValueConverter::ToId(m_parameters->value(QStringLiteral("产品ID"))));
            filterBox(BoxProduct)->setText(ValueConverter::ToText(m_parameters->value(QStringLiteral("产品信息"))).trimmed());
        }
        if (m_parameters->Exists(QStringLiteral("员工"))) {
            filterBox(BoxEmployee)->setValue(ValueConverter::ToId(m_parameters->value(QStringLiteral("员工ID"))));
            filterBox(BoxEmployee)->setText(ValueConverter::ToText(m_parameters->value(QStringLiteral("员工"))).trimmed());
        }
    }
}

bool RPT_EQ_DZD::Refresh()
{
    // Opened without a tool, the report waits for the user rather than greeting with a refusal;
    // opened on a tool handed over by another report, it shows it at once.
    if (!m_armed) {
        m_armed = true;
        if (boxId(BoxProduct) <= 0)
            return false;
    }
    if (boxId(BoxProduct) <= 0) {
        DialogService::MsgBox(QStringLiteral("请选择产品名称！员工工具明细帐用来查询指定物品的明细情况。"), DialogService::Information,
                              QStringLiteral("操作提示"));
        UiHelper::FocusNext(filterBox(BoxProduct));
        return false;
    }
    return ToolReport::Refresh();
}

bool RPT_EQ_DZD::loadRows(Database* db, QString* error)
{
    int earliest = 0;
    int latest = 0;
    if (!ledgerPeriods(db, &earliest, &latest, error))
        return false;
    if (latest == 0)
        return true;
    const qint64 product = boxId(BoxProduct);
    const qint64 employee = boxId(BoxEmployee);
    const QDate startDay = boxDate(BoxStart);
    const QDate endDay = boxDate(BoxEnd);
    const int period = startPeriod(startDay, earliest, latest);
    const QDateTime start = startDay.isValid() ? QDateTime(startDay, QTime(0, 0)) : NoDate;
    const QString byEmployee = employee > 0 ? QStringLiteral(" AND 员工ID=:gy") : QString();
    // The employee placeholder enters the text through byEmployee under the same test, employee >
    // 0, as its binding here; the two have to change together.
    auto keyed = [&](const QString& sql) {
        SqlCommand command = db->Command(sql);
        command.bind(QStringLiteral(":kj"), period).bind(QStringLiteral(":cp"), product);
        if (employee > 0)
            command.bind(QStringLiteral(":gy"), employee);
        return command;
    };
    // The opening balance has two parts: the quantity carried into the start period, then that
    // period's movements before the start day. With 10 carried, 4 lent and 1 returned earlier in
    // the period, the report opens at 13.
    const QVariant carried =
        keyed(QStringLiteral("SELECT SUM(上月数量) FROM EQGoodsZzTz WHERE 会计期间=:kj AND 产品ID=:cp") + byEmployee).Scalar();
    const QVariant before = keyed(QStringLiteral("SELECT SUM(调整数+借用数-归还数-报损数) FROM EQGoodsMx WHERE 会计期间=:kj AND "
                                                 "操作日期<:rq AND 产品ID=:cp") + byEmployee)
                                .bind(QStringLiteral(":rq"), start)
                                .Scalar();
    QString sql = QStringLiteral("SELECT M.操作日期,M.单据编号,pdmgy.姓名,M.摘要,M.调整数,M.借用数,M.归还数,M.报损数,M.备注,M.progid,"
                                 "M.原单据ID FROM EQGoodsMx M LEFT JOIN pdmgy ON M.员工ID=pdmgy.雇员ID WHERE M.产品ID=:cp AND "
                                 "M.操作日期>=:rq");
    if (endDay.isValid() && endDay > QDate(1900, 1, 1))
        sql += QStringLiteral(" AND M.操作日期<=:end");
    if (employee > 0)
        sql += QStringLiteral(" AND M.员工ID=:gy");
    // A day's movements in the order they were posted: by number, a return could come before
    // the lending it gives back and run the balance below zero.
    SqlCommand read = db->Command(sql + QStringLiteral(" ORDER BY M.操作日期,M.AutoID"));
    read.bind(QStringLiteral(":cp"), product).bind(QStringLiteral(":rq"), start);
    // The end day runs to its last second; a bound at midnight would drop movements timed later
    // that day.
    if (endDay.isValid())
        read.bind(QStringLiteral(":end"), QDateTime(endDay, QTime(23, 59, 59)));
    if (employee > 0)
        read.bind(QStringLiteral(":gy"), employee);
    const Recordset rs = read.Recordset();
    if (!rs.isValid() || !db->Errors().isEmpty()) {
        *error = db->Errors().Description();
        return false;
    }
    VSFlexGrid* g = grid();
    const int first = g->FixedRows();
    g->setRows(first + rs.RecordCount() + 2);
    g->setTextMatrix(first, ColNumber, OpeningRow);
    g->setTextMatrix(first, ColBalance,
                     quantityText(QVariant(Quantity::fromUnits(Quantity::fromVariant(carried).units()
                                                               + Quantity::fromVariant(before).units())
                                               .text())));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int row = first + 1 + i;
        g->setTextMatrix(row, ColDate, ValueConverter::toDateTime(rs.value(i, 0)).date().toString(QStringLiteral("yyyy-MM-dd")));
        g->setTextMatrix(row, ColNumber, ValueConverter::ToText(rs.value(i, 1)));
        g->setTextMatrix(row, ColEmployee, ValueConverter::ToText(rs.value(i, 2)));
        g->setTextMatrix(row, ColSummary, ValueConverter::ToText(rs.value(i, 3)));
        // Result columns 4 to 7 match the grid. ColBalance has no result column, so after it the
        // grid is one ahead: the remark is 8 in the result and 9 in the grid.
        for (int col = ColAdjust; col <= ColScrapped; ++col)
            g->setTextMatrix(row, col, quantityText(rs.value(i, 4 + col - ColAdjust), true));
        g->setTextMatrix(row, ColRemark, ValueConverter::ToText(rs.value(i, 8)));
        g->setTextMatrix(row, ColProgram, QString::number(ValueConverter::ToId(rs.value(i, 9))));
        g->setTextMatrix(row, ColDocument, QString::number(ValueConverter::ToId(rs.value(i, 10))));
    }
    // The closing row has no movements, so recomputeBalances carries the last balance down into
    // it.
    g->setTextMatrix(g->Rows() - 1, ColNumber, ClosingRow);
    recomputeBalances();
    return true;
}

void RPT_EQ_DZD::markBalanceRows(bool mark)
{
    VSFlexGrid* g = grid();
    // Searching from the top for the opening and from the bottom for the closing finds the real
    // balance rows even if a document number reads the same.
    for (int row = g->FixedRows(); row < g->Rows(); ++row) {
        if (g->TextMatrix(row, ColNumber) == OpeningRow) {
            g->setIsSubtotal(row, mark);
            break;
        }
    }
    for (int row = g->Rows() - 1; row >= g->FixedRows(); --row) {
        if (g->TextMatrix(row, ColNumber) == ClosingRow) {
            g->setIsSubtotal(row, mark);
            break;
        }
    }
}

void RPT_EQ_DZD::recomputeBalances()
{
    VSFlexGrid* g = grid();
    const int first = g->FixedRows();
    if (g->Rows() <= first)
        return;
    // Starts from the opening row, which has to be the first, and works on the shown text rather
    // than the database. Opening at 13, a row lending 2 gives 15 and one returning 5 gives 10.
    // Sorting changes the balances in between but not the closing one, as the sum is the same in
    // any order.
    qint64 units = Quantity::leadingNumber(g->TextMatrix(first, ColBalance)).units();
    for (int row = first + 1; row < g->Rows(); ++row) {
        auto cell = [&](int col) { return Quantity::leadingNumber(g->TextMatrix(row, col)).units(); };
        units += cell(ColAdjust) + cell(ColLent) - cell(ColReturned) - cell(ColScrapped);
        g->setTextMatrix(row, ColBalance, quantityText(QVariant(Quantity::fromUnits(units).text())));
    }
}

void RPT_EQ_DZD::openRow(int row)
{
    const qint64 program = ValueConverter::ToId(grid()->TextMatrix(row, ColProgram));
    const qint64 document = ValueConverter::ToId(grid()->TextMatrix(row, ColDocument));
    // The balance rows have no ids and open nothing.
    if (program > 0 && document > 0)
        emit Detaile(int(program), int(document), nullptr);
}

QString RPT_EQ_DZD::printSubtitle() const
{
    QString subtitle = periodSubtitle(boxText(BoxStart), boxText(BoxEnd));
    if (!subtitle.isEmpty())
        subtitle += QLatin1Char('\r');
    if (!boxText(BoxProduct).isEmpty())
        subtitle += QStringLiteral("\t物品信息：") + boxText(BoxProduct);
    if (!boxText(BoxEmployee).isEmpty())
        subtitle += QStringLiteral("\t员工：") + boxText(BoxEmployee);
    return subtitle;
}

#include "moc_RPT_EQ_DZD.cpp"
