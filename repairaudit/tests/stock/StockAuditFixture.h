/*
 * Fills the database with stock documents before each test and reads back, as comparable text,
 * what an audit made of them. SetUp writes the settings first, then the repair order, then the
 * requisition whose lines name the order's lines as their source. A test may add further documents
 * with stockDocument followed by stockLine, and compares snapshot and journal around a run. The
 * helpers share no fields of their own: everything they write and read lies in the database behind
 * db().
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "AppInfo.h"
#include "AuditedLibraryFixture.h"
#include "Money.h"
#include "Quantity.h"
#include "Recordset.h"

// A repair order (900) with two part lines (9001: 5 wanted, 9002: 2 wanted), a requisition (700,
// program 500012) drawing 3 and 2 for them, dated in the open period 202611 while the current
// period is 202612, and a return program 500016. The audit runs as the stock forms start it.
class StockAuditFixture : public AuditedLibraryFixture
{
protected:
    StockAuditFixture() : AuditedLibraryFixture("jxcdj") {}

    // Stored as progID by stockDocument and matched by journal, so a document and its journal rows
    // are found under the same number.
    static constexpr int Requisition = 500012;
    static constexpr int Return = 500016;

    void SetUp() override
    {
        AuditedLibraryFixture::SetUp();
        // An ASSERT that fails in the base's SetUp returns from that function only, so its failure
        // has to be looked for before anything is written here.
        if (HasFatalFailure())
            return;
        // stockDocument stores 202612 as the period but dates the document 2026-11-20, so a test
        // can see the audit move it to 202611.
        setSetting("period", "202612");
        setSetting("jzdate", "31");
        // 已领用数 and sign are left to the columns' defaults, which the tests expect snapshot to show
        // as 0:0.
        for (const char* sql : {
                 "INSERT INTO qxdj (单据ID, progid, sign, smark, 维修单号) VALUES (900, 500005, 2, '02', 'WX900')",
                 "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量) VALUES (9001, 900, 1, 41, 5), (9002, 900, 1, 42, 2)",
             })
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
        stockDocument(700, Requisition, QStringLiteral("LL700"), 900);
        // Draws 3 of the 5 wanted, while the next line draws all 2: the audit then leaves one
        // order line open and one fully drawn.
        stockLine(7001, 700, 41, QStringLiteral("3"), QStringLiteral("12.5"), 500005, 9001);
        stockLine(7002, 700, 42, QStringLiteral("2"), QStringLiteral("40"), 500005, 9002);
    }

    // Writes a header in the state before an audit: smark 01 and 系统 填单, with no auditor or audit
    // date given. An order of 0 makes a document without a preceding order. The function returns
    // void because ASSERT macros need that.
    void stockDocument(qint64 id, int program, const QString& number, qint64 order)
    {
        // One row must be reported as inserted; otherwise the database's own error text is shown
        // with the failure.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 部门ID, 本方经手人, 操作日期, 仓库填单,"
                                              " 填单日期, 币种ID, 会计期间, 系统, smark, 前置单据ID) VALUES (:id, :prog,"
                                              " :number, 73, '李四', :date, '张三', :date, 1, 202612, '填单', '01', :order)"))
                      .bind(QStringLiteral(":id"), id)
                      .bind(QStringLiteral(":prog"), program)
                      .bind(QStringLiteral(":number"), number)
                      .bind(QStringLiteral(":date"), QDateTime(QDate(2026, 11, 20), QTime(0, 0)))
                      .bind(QStringLiteral(":order"), order)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // sourceProgram and source say which line this one draws on: 500005 with 9001 for a
    // requisition's line, Requisition with 7002 for a return's.
    void stockLine(qint64 line, qint64 doc, qint64 product, const QString& quantity, const QString& price,
                   int sourceProgram, qint64 source)
    {
        const Money qty = Money::parse(quantity).value();
        const Money unit = Money::parse(price).value();
        // The parsed quantity is carried into Quantity unit for unit, which needs both types to
        // count in the same units. 3 times 12.5 gives 37.5, and 2 times 40 gives 80.
        const Money amount = unit.times(Quantity::fromUnits(qty.units())).value();
        // Batch and remark are stored with blanks around them, while the tests expect A1 and 左前
        // without blanks in the journal's text. The prices and amounts with tax equal those
        // without.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO jxcdjmx (单据明细ID, 单据ID, 仓库ID, 产品ID, 产品批次, 数量, 单价, 金额,"
                                              " 含税单价, 含税金额, 实际金额, 备注, 会计期间, 前置单据, 前置单据ID) VALUES"
                                              " (:line, :doc, 71, :product, ' A1 ', :qty, :price, :amount, :price, :amount,"
                                              " :amount, ' 左前 ', 202612, :sprog, :source)"))
                      .bind(QStringLiteral(":line"), line)
                      .bind(QStringLiteral(":doc"), doc)
                      .bind(QStringLiteral(":product"), product)
                      .bind(QStringLiteral(":qty"), qty)
                      .bind(QStringLiteral(":price"), unit)
                      .bind(QStringLiteral(":amount"), amount)
                      .bind(QStringLiteral(":sprog"), sourceProgram)
                      .bind(QStringLiteral(":source"), source)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // Passing through Money gives one spelling of a number, whatever type or scale the driver
    // returns it in.
    QString amount(const QString& sql) { return Money::fromVariant(db().Command(sql).Scalar()).text(); }

    // The document's state, its periods and the repair-order lines' drawn quantities and signs, in one text.
    QString snapshot(qint64 doc)
    {
        // The first arg call fills %1 to %9, and the second takes the one marker left, %10. The
        // audit date is cut to its day. MIN and MAX of the lines' periods show a line left behind
        // in another period. The last two pairs belong to 9001 and 9002 whichever document is
        // asked for, as in 3:0 2:16.
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7:%8 %9:%10")
            .arg(text(QStringLiteral("SELECT smark FROM jxcdj WHERE 单据ID=%1").arg(doc)),
                 text(QStringLiteral("SELECT 系统 FROM jxcdj WHERE 单据ID=%1").arg(doc)),
                 text(QStringLiteral("SELECT 仓库审核 FROM jxcdj WHERE 单据ID=%1").arg(doc)),
                 text(QStringLiteral("SELECT 审核日期 FROM jxcdj WHERE 单据ID=%1").arg(doc)).left(10),
                 text(QStringLiteral("SELECT 会计期间 FROM jxcdj WHERE 单据ID=%1").arg(doc)),
                 text(QStringLiteral("SELECT MIN(会计期间) FROM jxcdjmx WHERE 单据ID=%1").arg(doc))
                     + u'-' + text(QStringLiteral("SELECT MAX(会计期间) FROM jxcdjmx WHERE 单据ID=%1").arg(doc)),
                 amount(QStringLiteral("SELECT 已领用数 FROM qxdjmx WHERE 单据明细ID=9001")),
                 text(QStringLiteral("SELECT sign FROM qxdjmx WHERE 单据明细ID=9001")),
                 amount(QStringLiteral("SELECT 已领用数 FROM qxdjmx WHERE 单据明细ID=9002")))
            .arg(text(QStringLiteral("SELECT sign FROM qxdjmx WHERE 单据明细ID=9002")));
    }

    // The journal rows of a document, one text each, in line order.
    QStringList journal(int program, qint64 doc)
    {
        Recordset rs = db().Command(QStringLiteral("SELECT 单据明细ID, 单据编号, 仓库填单, 仓库审核, 部门ID, 业务员ID, 仓库ID, 产品ID,"
                                                   " 产品批次, 数量, 单价, 金额, 实际金额, 会计期间, sFunNumber, 备注, 摘要,"
                                                   " 币种ID, 经手人 FROM jxcgoodslist WHERE progid=:p AND 单据ID=:d"
                                                   " ORDER BY 单据明细ID"))
                             .bind(QStringLiteral(":p"), program)
                             .bind(QStringLiteral(":d"), doc)
                             .Recordset();
        QStringList rows;
        // A query that failed yields an empty list, just as a document without journal rows does.
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i);
                const QString name = rs.FieldName(i);
                // Quantities, prices and amounts are recognised by column name and spelled through
                // Money; ids, periods and texts are taken as they come.
                const bool number = name == QStringLiteral("数量") || name == QStringLiteral("单价")
                                    || name == QStringLiteral("金额") || name == QStringLiteral("实际金额");
                cells << (number ? Money::fromVariant(v).text() : ValueConverter::ToText(v));
            }
            rows << cells.join(u',');
        }
        return rows;
    }

};
