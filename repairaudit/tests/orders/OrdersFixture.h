#pragma once

#include "AccountSetFixture.h"
#include "AuditRun.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

constexpr int RepairOrderProgram = 500005;
constexpr int SettlementProgram = 500013;
constexpr int QuotationProgram = 500052;

// A document's state columns as a test compares them.
struct DocState
{
    QString smark;
    qint64 sign = 0;
    QString status;

    bool operator==(const DocState&) const = default;
};

inline void PrintTo(const DocState& s, std::ostream* os)
{
    *os << "{" << s.smark.toStdString() << ", " << s.sign << ", " << s.status.toStdString() << "}";
}

// An account set with the library's auditors registered as the standard rows name them, the
// administrator signed in, and dialogs scripted. Audits go through the editor's audit run, as a
// list's 审核 does.
class OrdersTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        garagedesk_register_classes(&ClassRegistry::instance());
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        leaveOutAuditorsNotBuilt();
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE IF NOT EXISTS qxspmx (单据明细ID integer PRIMARY KEY,"
                                        " 单据ID integer NOT NULL DEFAULT 0, 前置单据ID integer NOT NULL DEFAULT 0)")));
    }

    // A standard row whose class this build cannot create would stop every run of its program;
    // such rows are taken out, so that each family is tested with the auditors it has.
    void leaveOutAuditorsNotBuilt()
    {
        ::Recordset rows = db().Command(QStringLiteral("SELECT DISTINCT progclsid FROM xt_objectsWorkCzID")).Recordset();
        QStringList missing;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const QString classId = rows.Fields(0).toString();
            std::unique_ptr<QObject> probe(ClassRegistry::instance().create(classId));
            if (!probe)
                missing << classId;
        }
        for (const QString& classId : missing)
            ASSERT_GE(db().Command(QStringLiteral("DELETE FROM xt_objectsWorkCzID WHERE progclsid = :cls"))
                          .bind(QStringLiteral(":cls"), classId)
                          .Execute(),
                      0);
    }

    bool audit(int progId, int id, int action)
    {
        AuditRun run(&system());
        return run.run(progId, id, action);
    }

    DocState state(const QString& table, int id)
    {
        ::Recordset rs = db().Command(QStringLiteral("SELECT smark, sign, status FROM %1 WHERE 单据ID = :id").arg(table))
                             .bind(QStringLiteral(":id"), id)
                             .Recordset();
        if (!rs.isValid() || rs.Eof())
            return {};
        return {rs.Fields(QStringLiteral("smark")).toString(), rs.Fields(QStringLiteral("sign")).toLongLong(),
                rs.Fields(QStringLiteral("status")).toString()};
    }

    QString auditor(const QString& table, int id)
    {
        return value(QStringLiteral("SELECT 审核人 FROM %1 WHERE 单据ID = %2").arg(table).arg(id)).toString();
    }

    QDate auditDate(const QString& table, int id)
    {
        return value(QStringLiteral("SELECT 审核日期 FROM %1 WHERE 单据ID = %2").arg(table).arg(id)).toDateTime().date();
    }

    QVariant value(const QString& sql) { return db().Command(sql).Scalar(); }

    ScriptedDialogs dialogs;
};
