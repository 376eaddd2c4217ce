/*
 * Builds a summary of the tools held by employees between two dates, from the period balances in
 * EQGoodsZzTz and the movements in EQGoodsMx. initReport lays out the grid, loadRows turns the
 * dates into accounting periods, runs one query and works out opening and closing quantities, and
 * openRow hands a chosen row on to the detail ledger. The Column enum, the heading text and the
 * field order of the SELECT must stay in step, since cells are filled by arithmetic on those
 * positions.
 */
#include "RPT_EQ_SUM.h"

#include "Database.h"
#include "DocumentPeriod.h"
#include "EquipFormsClasses.h"
#include "ParameterCollection.h"
#include "Quantity.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ToolReportPrograms.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

EQUIPFORMS_CLASS(RPT_EQ_SUM);

RPT_EQ_SUM::RPT_EQ_SUM(QWidget* parent)
    : ToolReport(QStringLiteral("RPT_EQ_SUM"), QStringLiteral("员工工具汇总表"),
                 {{BoxStart, "起始日期", Filter::Date}, {BoxEnd, "结束日期", Filter::Date}}, parent)
{
    // With this set, printReport answers false and prints nothing whenever hostPrintsIt() holds.
    leavePrintingToTheHost();
}

bool RPT_EQ_SUM::initReport()
{
    // The headings stand in the order of the Column enum. The two id columns are hidden but still
    // filled, because openRow reads them back.
    setUpGrid(QStringLiteral("行号   |物品编码     |物品名称        |规格       |单位    |员工     |上期数  |期初调整数|借用数   "
                             "|归还数   |报损数  |结存数   |产品ID|员工ID"),
              {ColProduct, ColEmployeeId}, {ColOpening, ColAdjust, ColLent, ColReturned, ColScrapped, ColBalance});
    grid()->setFixedCols(1);
    return true;
}

bool RPT_EQ_SUM::loadRows(Database* db, QString* error)
{
    int earliest = 0;
    int latest = 0;
    if (!ledgerPeriods(db, &earliest, &latest, error))
        return false;
    // An empty ledger is a success without rows, not an error.
    if (latest == 0)
        return true;
    const QDate startDay = boxDate(BoxStart);
    const QDate endDay = boxDate(BoxEnd);
    const int startKj = startPeriod(startDay, earliest, latest);
    // The end is only capped at the latest period, not raised to the earliest, so an end period
    // before the ledger begins matches no row.
    const int endKj = endDay.isValid() ? qMin(dfGetDayKJ(endDay, closingDay()), latest) : latest;
    // Without a start date the movements count from 1900-01-01, and the opening rests on what was
    // carried into the earliest period.
    const QDateTime start(startDay.isValid() ? startDay : QDate(1900, 1, 1), QTime(0, 0));
    const QString endCondition = endDay.isValid() ? QStringLiteral(" AND 操作日期<=:end") : QString();
    // One row per ledger row of the end period; the sums belong to its tool and employee.
    SqlCommand read = db->Command(
        QStringLiteral("SELECT pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,pdmgy.姓名,t2.期初数,t3.月调整数,t3.月借用数,"
                       "t3.月归还数,t3.月报损数,t1.上月数,a.产品ID,a.员工ID FROM ((((EQGoodsZzTz a INNER JOIN pdmcpml ON "
                       "a.产品ID=pdmcpml.产品ID) INNER JOIN pdmgy ON a.员工ID=pdmgy.雇员ID) LEFT JOIN (SELECT 产品ID,员工ID,"
                       "SUM(上月数量) AS 上月数 FROM EQGoodsZzTz WHERE 会计期间=:a GROUP BY 产品ID,员工ID) t1 ON t1.产品ID=a.产品ID "
                       "AND t1.员工ID=a.员工ID) LEFT JOIN (SELECT 产品ID,员工ID,SUM(调整数+借用数-归还数-报损数) AS 期初数 FROM "
                       "EQGoodsMx WHERE 会计期间=:a2 AND 操作日期<:s GROUP BY 产品ID,员工ID) t2 ON t2.产品ID=a.产品ID AND "
                       "t2.员工ID=a.员工ID) LEFT JOIN (SELECT 产品ID,员工ID,SUM(调整数) AS 月调整数,SUM(借用数) AS 月借用数,"
                       "SUM(归还数) AS 月归还数,SUM(报损数) AS 月报损数 FROM EQGoodsMx WHERE 操作日期>=:s2%1 GROUP BY 产品ID,员工ID) t3 "
                       "ON t3.产品ID=a.产品ID AND t3.员工ID=a.员工ID WHERE a.会计期间=:b ORDER BY pdmcpml.物品编码,pdmgy.姓名,a.产品批次")
            .arg(endCondition));
    // The end period :b chooses which rows appear; the start values choose the sums. t1 is the
    // quantity carried into the start period, t2 that period's movements before the start day, and
    // t3 the movements from the start day on.
    read.bind(QStringLiteral(":a"), startKj)
        .bind(QStringLiteral(":a2"), startKj)
        .bind(QStringLiteral(":s"), start)
        .bind(QStringLiteral(":s2"), start)
        .bind(QStringLiteral(":b"), endKj);
    // The :end placeholder is in the SQL only when there is an end date, so it is bound under the
    // same condition. 23:59:59 takes in the whole last day.
    if (endDay.isValid())
        read.bind(QStringLiteral(":end"), QDateTime(endDay, QTime(23, 59, 59)));
    const Recordset rs = read.Recordset();
    if (!rs.isValid() || !db->Errors().isEmpty()) {
        *error = db->Errors().Description();
        return false;
    }
    VSFlexGrid* g = grid();
    const int first = g->FixedRows();
    g->setRows(first + rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int row = first + i;
        auto units = [&](int field) { return Quantity::fromVariant(rs.value(i, field)).units(); };
        g->setTextMatrix(row, ColRow, QString::number(row));
        for (int col = ColCode; col <= ColEmployee; ++col)
            g->setTextMatrix(row, col, ValueConverter::ToText(rs.value(i, col - ColCode)));
        // Carried 10 (field 10) plus 2 moved earlier in the start period (field 5) opens at 12.
        const qint64 opening = units(5) + units(10);
        g->setTextMatrix(row, ColOpening, quantityText(Quantity::fromUnits(opening).text()));
        // Fields 6 to 9 fill the four movement columns, blank for zero; the opening and the
        // balance do show a zero.
        for (int col = ColAdjust; col <= ColScrapped; ++col)
            g->setTextMatrix(row, col, quantityText(rs.value(i, 6 + col - ColAdjust), true));
        // Opening 12, adjusted 1, lent 5, returned 3 and scrapped 1 leave 14.
        const qint64 balance = opening + units(6) + units(7) - units(8) - units(9);
        g->setTextMatrix(row, ColBalance, quantityText(Quantity::fromUnits(balance).text()));
        g->setTextMatrix(row, ColProduct, QString::number(ValueConverter::ToId(rs.value(i, 11))));
        g->setTextMatrix(row, ColEmployeeId, QString::number(ValueConverter::ToId(rs.value(i, 12))));
    }
    return true;
}

void RPT_EQ_SUM::openRow(int row)
{
    // The values come from the grid row itself, so they fit the row whatever order the user sorted
    // the grid into.
    const VSFlexGrid* g = grid();
    auto* parameters = new ParameterCollection(this);
    // Passed for a date box that is empty or holds no date, so both date parameters carry a valid
    // date.
    const QDate none(1900, 1, 1);
    parameters->Add(QStringLiteral("起始日期"), boxDate(BoxStart).isValid() ? boxDate(BoxStart) : none, ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("结束日期"), boxDate(BoxEnd).isValid() ? boxDate(BoxEnd) : none, ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("产品信息"),
                    g->TextMatrix(row, ColCode) + QLatin1Char(' ') + g->TextMatrix(row, ColName) + QLatin1Char(' ')
                        + g->TextMatrix(row, ColSpec),
                    ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("产品ID"), ValueConverter::ToId(g->TextMatrix(row, ColProduct)), ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("员工"), g->TextMatrix(row, ColEmployee), ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("员工ID"), ValueConverter::ToId(g->TextMatrix(row, ColEmployeeId)), ProgIdToolDetailReport);
    emit Detaile(ProgIdToolDetailReport, 0, parameters);
}

QString RPT_EQ_SUM::printSubtitle() const
{
    return periodSubtitle(boxText(BoxStart), boxText(BoxEnd));
}

#include "moc_RPT_EQ_SUM.cpp"
