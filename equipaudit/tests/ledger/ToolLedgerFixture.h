/*
 * Stores tool documents and their lines directly in the database, runs nothing itself, and reads
 * the ledger back as text rows for comparison. A test calls document() and line() first, starts
 * the audit, then compares ledger() with the rows it expects. Headers and lines are stored with
 * period 202601 whatever the date, so a document dated in another month shows whether the audit
 * stamped the period itself. A failed ASSERT in these helpers ends only the helper, not the test
 * that called it.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

#include "CheckAction.h"
#include "ICheckUI.h"
#include "Money.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "Quantity.h"
#include "ToolShopFixture.h"

// Tool documents audited through the audit run as the tool forms start it, with the auditors the
// account set registers for each tool program, on the tools of the shared shop.
class ToolLedgerFixture : public ToolShopFixture
{
protected:
    // Deletes before inserting, so a key set several times in one test keeps a single row with the
    // last value. The key goes into the DELETE as plain text and must not contain a quote.
    void setSystemValue(const char* key, const char* value)
    {
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code='system' AND item_code='%1'")
                             .arg(QLatin1String(key))));
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value) "
                                              "VALUES ('system', :k, :v)"))
                      .bind(QStringLiteral(":k"), QString::fromLatin1(key))
                      .bind(QStringLiteral(":v"), QString::fromLatin1(value))
                      .Execute(),
                  1);
    }

    // A saved document of the program, made by 张三, handled by 赵六, stamped 202601 as a save does.
    void document(qint64 id, int program, const QDate& date, const QString& number = QString())
    {
        // Execute must report exactly one row. Without a number, document 1 is stored as GJ1.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO eqdj (单据ID, progID, 单据编号, 本方经手人, 仓库ID, 部门ID, 仓库填单, "
                                              "操作日期, 填单日期, 系统, smark, 会计期间) VALUES (:id, :prog, :no, '赵六', 7, 8, "
                                              "'张三', :date, :date2, '填单', '01', 202601)"))
                      .bind(QStringLiteral(":id"), id)
                      .bind(QStringLiteral(":prog"), program)
                      .bind(QStringLiteral(":no"), number.isEmpty() ? QStringLiteral("GJ%1").arg(id) : number)
                      .bind(QStringLiteral(":date"), QDateTime(date, QTime(0, 0)))
                      .bind(QStringLiteral(":date2"), QDateTime(date, QTime(0, 0)))
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    void line(qint64 lineId, qint64 documentId, qint64 employee, qint64 product, const QString& batch, const char* quantity,
              const char* price = "0")
    {
        const Money qty = Money::parse(QString::fromLatin1(quantity)).value();
        const Money unit = Money::parse(QString::fromLatin1(price)).value();
        // The amount is derived, not passed: quantity "2" at price "12.5" stores 25, and the
        // default price stores 0.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO eqdjmx (单据明细ID, 单据ID, 员工ID, 仓库ID, 产品ID, 产品批次, 数量, 单价, "
                                              "金额, 会计期间, 备注) VALUES (:l, :d, :e, 7, :p, :b, :q, :u, :a, 202601, '')"))
                      .bind(QStringLiteral(":l"), lineId)
                      .bind(QStringLiteral(":d"), documentId)
                      .bind(QStringLiteral(":e"), employee)
                      .bind(QStringLiteral(":p"), product)
                      .bind(QStringLiteral(":b"), batch)
                      .bind(QStringLiteral(":q"), qty)
                      .bind(QStringLiteral(":u"), unit)
                      .bind(QStringLiteral(":a"), unit.times(Quantity::leadingNumber(QString::fromLatin1(quantity))).value())
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // period|employee|product|batch|上月|期初|借用|归还|报损|库存, in key order.
    QStringList ledger()
    {
        // Period sorts last, so a key's periods stand together and each 上月 can be checked against
        // the 库存 one row above. In "202601|1|41||2|2|0|0|1|1" the batch is empty, and 2 at the
        // start less 1 scrapped leaves 1.
        return rows(QStringLiteral("SELECT 会计期间,员工ID,产品ID,产品批次,上月数量,期初数量,本月借用数,本月归还数,本月报损数,库存数量 "
                                   "FROM EQGoodsZzTz ORDER BY 员工ID,产品ID,产品批次,会计期间"));
    }

    // An auditor of the library created by its class identifier and given the signed-in system.
    std::unique_ptr<QObject> auditor(const QString& className)
    {
        QString error;
        // Created without a parent, so the returned pointer is the only owner.
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(QStringLiteral("equipaudit.") + className, nullptr, &error));
        auto* check = qobject_cast<ICheckUI*>(object.get());
        // EXPECT, because ASSERT can't be used in a function that returns a value; the caller has
        // to check its own cast.
        EXPECT_TRUE(check) << error.toStdString();
        if (check)
            check->Init(&system(), nullptr, false);
        // Pointers cast from this object are valid only while the caller keeps it.
        return object;
    }
};
