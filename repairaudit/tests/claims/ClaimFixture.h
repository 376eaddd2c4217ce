/*
 * Prepares an account set in which warranty claims can be audited, and offers helpers to create
 * claims, run the audit and read back its traces. SetUp registers the program's classes, signs in
 * as administrator and makes sure that the claim program has its auditor row. Tests then add
 * settlement lines, a claim and its lines, and call run, or reasonOfRefusal to reach the auditor
 * without the run around it. The remaining helpers query the same database, and dialogs records
 * the message boxes.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

#include "AccountSetFixture.h"
#include "AuditRun.h"
#include "CheckAction.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "ICheckUI.h"
#include "Money.h"
#include "ScriptedDialogs.h"
#include "Voucher.h"

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

// Warranty claims on settlement lines, audited and cancelled through the audit run as the claim
// form starts it. The claim program's auditor row is written here, unless the account set
// already registers it.
class ClaimFixture : public AccountSetFixture
{
protected:
    // The SQL texts below repeat this number as a literal, so a change has to be made there too.
    static constexpr int ClaimProgram = 500058;
    static constexpr int Supplier = 31;
    static constexpr int Product = 41;

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function; without this check the
        // setup would go on with a half-prepared account set.
        if (HasFatalFailure())
            return;
        // The class registry is shared by the whole process while SetUp runs for each test, so a
        // static initialiser registers the classes just once.
        static const bool registered = [] {
            garagedesk_register_classes(&ClassRegistry::instance());
            return true;
        }();
        Q_UNUSED(registered)
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        if (number(QStringLiteral("SELECT COUNT(*) FROM xt_objectsWorkCzID WHERE progid = 500058 "
                                  "AND progclsid = 'repairaudit.clsSP'"))
            == 0) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) "
                                            "VALUES (500058, '1', 1, 'repairaudit.clsSP')")));
        }
    }

    // All lines belong to settlement 900, for which no header is created here. settlementLine(71)
    // inserts (71, 900, 41, 1, 100, '索赔', 0). As in the other helpers, a failed assertion marks
    // the test failed but leaves only the helper.
    void settlementLine(qint64 id, int claimed = 0)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjsmx (单据明细ID, 单据ID, 产品ID, 数量, 金额, 性质, 是否索赔) "
                                        "VALUES (%1, 900, %2, 1, 100, '索赔', %3)")
                             .arg(id)
                             .arg(Product)
                             .arg(claimed)));
    }

    // A saved claim, dated 2024-03-15, made by 张三.
    void claim(qint64 id, const QString& documentNumber = QStringLiteral("SP202403150001"))
    {
        // Status 填单 with smark 01 is the state before an audit, and the one that a cancel has to
        // restore.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO qxsp (单据ID, progid, sign, status, smark, 单据编号, 单据日期, "
                                              "供应商ID, 制单人, 会计期间) VALUES (:id, 500058, 0, '填单', '01', :number, "
                                              ":date, :supplier, '张三', 202403)"))
                      .bind(QStringLiteral(":id"), id)
                      .bind(QStringLiteral(":number"), documentNumber)
                      .bind(QStringLiteral(":date"), QDate(2024, 3, 15))
                      .bind(QStringLiteral(":supplier"), Supplier)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // The settlement argument is the id of a settlement line, not of a settlement, although it is
    // stored in 前置单据ID. Amounts are passed as text and parsed into Money, which avoids a detour
    // through floating point.
    void claimLine(qint64 lineId, qint64 claimId, qint64 settlement, const QString& quantity, const QString& amount,
                   int period = 202403, const QString& remark = QString())
    {
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO qxspmx (单据明细ID, 单据ID, 产品ID, 数量, 金额, 前置单据ID, 会计期间, 备注) "
                                              "VALUES (:line, :claim, :product, :qty, :amount, :settlement, :period, :remark)"))
                      .bind(QStringLiteral(":line"), lineId)
                      .bind(QStringLiteral(":claim"), claimId)
                      .bind(QStringLiteral(":product"), Product)
                      .bind(QStringLiteral(":qty"), Money::parse(quantity).value())
                      .bind(QStringLiteral(":amount"), Money::parse(amount).value())
                      .bind(QStringLiteral(":settlement"), settlement)
                      .bind(QStringLiteral(":period"), period)
                      .bind(QStringLiteral(":remark"), remark)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // The audit run of the claim form: action 0 audits, 1 cancels.
    bool run(qint64 claimId, int action)
    {
        AuditRun audit(&system());
        audit.setHeader(QStringLiteral("qxsp"), QStringLiteral("单据ID"));
        // The run takes an int, so claim ids in tests must fit into one.
        return audit.run(ClaimProgram, int(claimId), action);
    }

    // The claim auditor on its own, in a transaction that is rolled back afterwards: the reason it
    // gives for a Check that says False (the test fails when it says True).
    QString reasonOfRefusal(qint64 claimId, int action)
    {
        QString error;
        std::unique_ptr<QObject> object(
            ClassRegistry::instance().create(QStringLiteral("repairaudit.clsSP"), nullptr, &error));
        // auditor is a second view of the object that the unique_ptr owns and must not be deleted.
        // The cast gives null for a failed creation as well as for a class without the interface,
        // so one check covers both.
        auto* auditor = qobject_cast<ICheckUI*>(object.get());
        if (!auditor) {
            ADD_FAILURE() << error.toStdString();
            return QString();
        }
        auditor->Init(&system(), nullptr, false);
        // No run surrounds the auditor here, so the transaction is opened by hand and rolled back
        // whatever Check answers.
        EXPECT_TRUE(db().BeginTrans());
        EXPECT_FALSE(auditor->Check(ClaimProgram, int(claimId), action));
        EXPECT_TRUE(db().RollbackTrans());
        // Read while the object is still alive. A missing property also gives an empty text, so
        // callers should test for a non-empty one.
        return object->property("failureReason").toString();
    }

    // Null and text that is not a number both become 0, so an expected 0 does not prove that a row
    // exists.
    qint64 number(const QString& sql)
    {
        return db().Command(sql).Scalar().toLongLong();
    }

    QVariant value(const QString& sql)
    {
        return db().Command(sql).Scalar();
    }

    QString smark(qint64 claimId)
    {
        return value(QStringLiteral("SELECT smark FROM qxsp WHERE 单据ID = %1").arg(claimId)).toString();
    }

    // A settlement line that does not exist reads as 0, the same as one that is not claimed.
    int claimed(qint64 settlement)
    {
        return int(number(QStringLiteral("SELECT 是否索赔 FROM qxjsmx WHERE 单据明细ID = %1").arg(settlement)));
    }

    qint64 vouchersOf(qint64 claimId)
    {
        return number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500058 AND iouti_id = %1")
                          .arg(claimId));
    }

    // The run's own box after an auditor said False.
    static QString runFailed() { return QStringLiteral("审核数据索赔单审核ver:0.0.0.1失败"); }

    // Every test gets a new fixture object, so the record of boxes starts empty and then grows
    // over all runs of that test.
    ScriptedDialogs dialogs;
};
