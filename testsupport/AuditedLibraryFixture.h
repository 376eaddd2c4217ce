#pragma once

#include <QString>

#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "AuditRun.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

// The entry point of the component library the test program links.
extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

// An account set with the administrator signed in and the classes of the library under test
// registered (once per test program), whose documents are audited through the audit run as their
// forms start it: the header table named, keyed by 单据ID.
class AuditedLibraryFixture : public AccountSetFixture
{
protected:
    explicit AuditedLibraryFixture(const char* headerTable) : m_headerTable(QString::fromLatin1(headerTable)) {}

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        static const bool registered = [] {
            garagedesk_register_classes(&ClassRegistry::instance());
            return true;
        }();
        Q_UNUSED(registered)
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
    }

    // A setting of the account set (section system) that the schema's rows hold.
    void setSetting(const char* key, const char* value)
    {
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value=:v WHERE system_code='system' AND item_code=:k"))
                      .bind(QStringLiteral(":v"), QString::fromLatin1(value))
                      .bind(QStringLiteral(":k"), QString::fromLatin1(key))
                      .Execute(),
                  1)
            << key;
    }

    // The audit run of the program on the document (0 audits, 1 cancels).
    bool run(int program, qint64 documentId, int action)
    {
        AuditRun audit(&system());
        audit.setHeader(m_headerTable, QStringLiteral("单据ID"));
        return audit.run(program, int(documentId), action);
    }

    QString text(const QString& sql) { return ValueConverter::ToText(db().Command(sql).Scalar()); }

    ScriptedDialogs dialogs;

private:
    QString m_headerTable;
};
