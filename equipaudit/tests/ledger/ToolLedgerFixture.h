#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

#include "AuditedLibraryFixture.h"
#include "CheckAction.h"
#include "ICheckUI.h"
#include "Money.h"
#include "Recordset.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "Quantity.h"
#include "ValueConverter.h"

// Tool documents audited through the audit run as the tool forms start it, with the auditors the
// account set registers for each tool program. The current period is 202601, 202509 the last
// closed one, closing day 31; two employees and two tools.
class ToolLedgerFixture : public AuditedLibraryFixture
{
protected:
    ToolLedgerFixture() : AuditedLibraryFixture("eqdj") {}

    static constexpr int Lending = 320020;
    static constexpr int Return = 320021;
    static constexpr int Scrap = 320022;
    static constexpr int Opening = 320024;
    static constexpr qint64 Wang = 1;
    static constexpr qint64 Li = 2;
    static constexpr qint64 Wrench = 41;
    static constexpr qint64 Jack = 42;

    void SetUp() override
    {
        AuditedLibraryFixture::SetUp();
        if (HasFatalFailure())
            return;
        setSetting("period", "202601");
        setSetting("jzperiod", "202509");
        setSetting("jzdate", "31");
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, 'G01', '王工'), (2, 'G02', '李工')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称) VALUES (7, '工具库'), (8, '机修车间')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 库存单位) VALUES "
                                        "(41, 'T001', '扳手', '把'), (42, 'T002', '千斤顶', '台')")));
    }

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

    // The rows of a statement, each row's values as text joined by "|", numbers without trailing zeros.
    QStringList rows(const QString& sql)
    {
        const Recordset rs = db().Command(sql).Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList values;
            for (int f = 0; f < rs.FieldCount(); ++f) {
                const QVariant v = rs.value(i, f);
                // Texts stay as they are ("01"); numbers of either backend lose their trailing zeros.
                const bool isNumber = v.typeId() != QMetaType::QString && !v.isNull();
                values << (isNumber ? Money::fromVariant(v).text() : ValueConverter::ToText(v));
            }
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // period|employee|product|batch|上月|期初|借用|归还|报损|库存, in key order.
    QStringList ledger()
    {
        return rows(QStringLiteral("SELECT 会计期间,员工ID,产品ID,产品批次,上月数量,期初数量,本月借用数,本月归还数,本月报损数,库存数量 "
                                   "FROM EQGoodsZzTz ORDER BY 员工ID,产品ID,产品批次,会计期间"));
    }

    qint64 number(const QString& sql) { return db().Command(sql).Scalar().toLongLong(); }

    // An auditor of the library created by its class identifier and given the signed-in system.
    std::unique_ptr<QObject> auditor(const QString& className)
    {
        QString error;
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(QStringLiteral("equipaudit.") + className, nullptr, &error));
        auto* check = qobject_cast<ICheckUI*>(object.get());
        EXPECT_TRUE(check) << error.toStdString();
        if (check)
            check->Init(&system(), nullptr, false);
        return object;
    }

};
