/*
 * Lists what employees hold in one accounting period as a two-level outline, one total per tool
 * over its ledger rows. initReport fixes the period that loadRows queries and openRow turns into
 * dates, so it has to run before both. The ids loadRows writes into the last two columns are what
 * openRow reads back when it hands a row to the detail report.
 */
#include "RPT_EQ_CL.h"

#include "Database.h"
#include "EquipFormsClasses.h"
#include "ParameterCollection.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "SystemSettings.h"
#include "ToolPeriod.h"
#include "ToolReportPrograms.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

EQUIPFORMS_CLASS(RPT_EQ_CL);

RPT_EQ_CL::RPT_EQ_CL(QWidget* parent) : ToolReport(QStringLiteral("RPT_EQ_CL"), QStringLiteral("员工工具存量"), {}, parent) {}

bool RPT_EQ_CL::initReport()
{
    m_period = SystemSettings::leadingNumber(system()->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
    setUpGrid(QStringLiteral("级次      |物品编码      |物品名称             |规格          |单位     |员工          |存量数       "
                             "|产品ID|员工ID"),
              {ColProduct, ColEmployeeId}, {ColHeld}, 0);
    setOutlineColumn(ColLevel);
    return true;
}

bool RPT_EQ_CL::loadRows(Database* db, QString* error)
{
    // The union is sorted by position: tool code, level, employee name, batch. Level before
    // employee puts each total above its details: holdings of 3 by A and 2 by B give a level 1 row
    // of 5, then A with 3 and B with 2. UNION ALL keeps ledger rows that look alike, which UNION
    // would merge. The batch column serves the sort only and never reaches the grid.
    const Recordset rs =
        db->Command(QStringLiteral("SELECT 1 AS 级次,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,'' AS 姓名,"
                                   "SUM(z.库存数量) AS 存量数,z.产品ID,0 AS 员工ID,'' AS 产品批次 FROM EQGoodsZzTz z INNER JOIN pdmcpml "
                                   "ON z.产品ID=pdmcpml.产品ID WHERE z.会计期间=:kj GROUP BY pdmcpml.物品编码,pdmcpml.物品名称,"
                                   "pdmcpml.规格,pdmcpml.库存单位,z.产品ID UNION ALL SELECT 2 AS 级次,pdmcpml.物品编码,"
                                   "pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,pdmgy.姓名,z.库存数量 AS 存量数,z.产品ID,z.员工ID,"
                                   "z.产品批次 FROM (EQGoodsZzTz z INNER JOIN pdmcpml ON z.产品ID=pdmcpml.产品ID) INNER JOIN pdmgy ON "
                                   "z.员工ID=pdmgy.雇员ID WHERE z.会计期间=:kj2 ORDER BY 2,1,6,10"))
            .bind(QStringLiteral(":kj"), m_period)
            .bind(QStringLiteral(":kj2"), m_period)
            .Recordset();
    if (!rs.isValid() || !db->Errors().isEmpty()) {
        *error = db->Errors().Description();
        return false;
    }
    VSFlexGrid* g = grid();
    const int first = g->FixedRows();
    g->setRows(first + rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int row = first + i;
        // The select list follows the Column enum, 0 for ColLevel to 8 for ColEmployeeId, so one
        // index serves both the result and the grid; a change to either needs the other.
        for (int col = ColLevel; col <= ColEmployee; ++col)
            g->setTextMatrix(row, col, ValueConverter::ToText(rs.value(i, col)));
        g->setTextMatrix(row, ColHeld, quantityText(rs.value(i, ColHeld)));
        g->setTextMatrix(row, ColProduct, QString::number(ValueConverter::ToId(rs.value(i, ColProduct))));
        g->setTextMatrix(row, ColEmployeeId, QString::number(ValueConverter::ToId(rs.value(i, ColEmployeeId))));
        // Details are flagged as subtotals too, because the outline level counts only on subtotal
        // rows.
        g->setIsSubtotal(row, true);
        g->setRowOutlineLevel(row, int(ValueConverter::ToLong(rs.value(i, ColLevel))));
    }
    return true;
}

void RPT_EQ_CL::openRow(int row)
{
    const VSFlexGrid* g = grid();
    QDate first;
    QDate last;
    GetDateKj(m_period, closingDay(), &first, &last);
    auto* parameters = new ParameterCollection(this);
    parameters->Add(QStringLiteral("起始日期"), first, ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("结束日期"), last, ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("产品信息"),
                    g->TextMatrix(row, ColCode) + QLatin1Char(' ') + g->TextMatrix(row, ColName) + QLatin1Char(' ')
                        + g->TextMatrix(row, ColSpec),
                    ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("产品ID"), ValueConverter::ToId(g->TextMatrix(row, ColProduct)), ProgIdToolDetailReport);
    // Set even when empty: a total row gives no name and id 0, which clears a saved employee in
    // RPT_EQ_DZD::DoGetFormStatus and so shows the tool for everyone.
    parameters->Add(QStringLiteral("员工"), g->TextMatrix(row, ColEmployee), ProgIdToolDetailReport);
    parameters->Add(QStringLiteral("员工ID"), ValueConverter::ToId(g->TextMatrix(row, ColEmployeeId)), ProgIdToolDetailReport);
    emit Detaile(ProgIdToolDetailReport, 0, parameters);
}

#include "moc_RPT_EQ_CL.cpp"
