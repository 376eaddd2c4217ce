#pragma once

#include "AccountSetFixture.h"
#include "AuditRun.h"
#include "ClassRegistrar.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

#include <QStringList>

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

// An account set on which the hooks of this library run as the editor runs them: through the audit
// run, registered for their programs in xt_objectsWorkCzID. The stock auditor that sets a
// requisition's or a return's smark runs before them in the shop; the tests set smark themselves.
class ScheduleFixture : public AccountSetFixture
{
public:
    static constexpr int OrderProgram = 500005;
    static constexpr int RequisitionProgram = 500012;
    static constexpr int ReturnProgram = 500014;

protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        garagedesk_register_classes(&ClassRegistry::instance());
        // Only the hooks under test run: the standard registrations of these programs give way.
        ASSERT_GE(db().Command(QStringLiteral("DELETE FROM xt_objectsWorkCzID WHERE progid IN (:a, :b, :c)"))
                      .bind(QStringLiteral(":a"), RequisitionProgram)
                      .bind(QStringLiteral(":b"), ReturnProgram)
                      .bind(QStringLiteral(":c"), OrderProgram)
                      .Execute(),
                  0);
        addAuditor(RequisitionProgram, QStringLiteral("repairaudit.clsLlToQx"));
        addAuditor(ReturnProgram, QStringLiteral("repairaudit.clsLlTToQx"));
        addAuditor(OrderProgram, QStringLiteral("repairaudit.clsQxToBy"));
    }

    void addAuditor(int progId, const QString& classId)
    {
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid)"
                                              " VALUES (:prog, '1', 2, :cls)"))
                      .bind(QStringLiteral(":prog"), progId)
                      .bind(QStringLiteral(":cls"), classId)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    void execAll(const QStringList& statements)
    {
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    // One audit run (action 0) or cancellation (1) of a document of the program.
    bool run(int progId, qint64 documentId, int action)
    {
        AuditRun audit(&system());
        if (progId == OrderProgram)
            audit.setHeader(QStringLiteral("qxdj"), QStringLiteral("单据ID"));
        else
            audit.setHeader(QStringLiteral("jxcdj"), QStringLiteral("单据ID"));
        return audit.run(progId, int(documentId), action);
    }

    // The rows of a query, each row's values as text joined by "|", in the query's order.
    QStringList rows(const QString& sql)
    {
        Recordset rs = db().Command(sql).Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QStringList result;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs.FieldCount(); ++i)
                values << ValueConverter::ToText(rs.Fields(i));
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }

    QString scalar(const QString& sql) { return ValueConverter::ToText(db().Command(sql).Scalar()); }

    ScriptedDialogs dialogs;
};
