/*
 * Checks the auditor classes from the outside: the rows that register them per program, the texts
 * they report, and their answer to whether a document may be audited or cancelled. The
 * registration test compares the database with a fixed list after an upgrade, while the other two
 * create each class by its id through the class registry and talk to it only as ICheckUI.
 */
#include "OrdersFixture.h"

#include "ICheckUI.h"
#include "SchemaBuilder.h"

// The auditors the standard rows register, what each says of itself, and IsCanCheck: the
// document test of the four classes and a hook that is always ready.

namespace {

class RegistrationTest : public OrdersTest
{
protected:
    QStringList registered()
    {
        // Each row becomes one text such as "500005 1 repairaudit.clsQX". The query's sort order
        // makes the result comparable with standardRows() position by position.
        QStringList rows;
        ::Recordset rs = db().Command(QStringLiteral("SELECT progid, lNumber, progclsid FROM xt_objectsWorkCzID"
                                                     " WHERE progclsid LIKE 'repairaudit.%' ORDER BY progid, lNumber"))
                             .Recordset();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            rows << QStringLiteral("%1 %2 %3").arg(rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString());
        return rows;
    }

    // The entries must stay sorted by program and then by number, as registered() returns them; a
    // newly registered auditor of this library needs its line here.
    static QStringList standardRows()
    {
        return {"500005 1 repairaudit.clsQX",  "500005 2 repairaudit.clsQxToBy", "500013 1 repairaudit.clsJS",
                "500013 2 repairaudit.clsJSToQx", "500013 3 repairaudit.clsJSToHF", "500032 1 repairaudit.clsHF",
                "500052 1 repairaudit.clsBJ",  "500058 1 repairaudit.clsSP"};
    }
};

// An account set made before the auditors came gets them with its upgrade.
TEST_P(RegistrationTest, AnUpgradedAccountSetRegistersEveryAuditorInOrder)
{
    // SetUp has already taken out the rows of classes that cannot be created, so the table is
    // emptied and filled again by the upgrade. Version 049 must lose its xt_upgrade row too, or
    // the builder would take it as done and add nothing.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_objectsWorkCzID")));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '049'")));
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();
    EXPECT_EQ(registered(), standardRows());
    // A second upgrade adds nothing twice.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '049'")));
    // This time only the version's mark was removed and the eight rows are still there, so the
    // step runs over its own result.
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();
    EXPECT_EQ(registered(), standardRows());
}

TEST_P(RegistrationTest, EachClassIsAnAuditorThatDescribesItself)
{
    const struct {
        const char* id;
        const char* description;
    } classes[] = {
        {"repairaudit.clsQX", "维修委托单审核"},
        {"repairaudit.clsBJ", "预约报价单审核"},
        {"repairaudit.clsJS", "车辆结算单审核"},
        {"repairaudit.clsJSToQx", "结算单审核修改维修单状态"},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(QString::fromLatin1(c.id)));
        // The unique_ptr keeps ownership and the cast pointer only borrows the object. It is null
        // when the id is not registered or the class does not offer ICheckUI, and the assertion
        // then ends the test before it is used.
        auto* auditor = qobject_cast<ICheckUI*>(object.get());
        ASSERT_NE(auditor, nullptr);
        // The description is also seen by the user: the quotation's refusal message begins with
        // 预约报价单审核.
        EXPECT_EQ(auditor->Description(), QString::fromUtf8(c.description));
        EXPECT_EQ(auditor->Version(), QStringLiteral("0.0.0.1"));
        EXPECT_EQ(auditor->FriendlyName(), QString());
        EXPECT_EQ(auditor->Author(), QStringLiteral("Quillonsoft"));
    }
}

TEST_P(RegistrationTest, IsCanCheckFollowsTheDocumentsMark)
{
    // Each table has its own documents 1 and 2, so one number means the same state for every
    // class. Only qxdj gets a document 3, and 9 is in none of them.
    for (const char* sql : {
             "INSERT INTO qxdj (单据ID, smark) VALUES (1, '01')", "INSERT INTO qxdj (单据ID, smark) VALUES (2, '02')",
             "INSERT INTO qxdj (单据ID, smark) VALUES (3, '20')", "INSERT INTO qxbj (单据ID, smark) VALUES (1, '01')",
             "INSERT INTO qxbj (单据ID, smark) VALUES (2, '02')", "INSERT INTO qxjs (单据ID, smark) VALUES (1, '01')",
             "INSERT INTO qxjs (单据ID, smark) VALUES (2, '02')",
         })
        ASSERT_TRUE(exec(QString::fromUtf8(sql)));
    const struct {
        const char* id;
        int document;  // 1 filled, 2 audited, 3 voided, 9 no row
        bool audit;
        bool cancel;
        // Action 5 is expected to give the same answer as 1 in every case, so a cancellation is
        // not tied to the value 1.
        bool cancelAs5;
    } cases[] = {
        {"repairaudit.clsQX", 1, true, false, false},    {"repairaudit.clsQX", 2, false, true, true},
        {"repairaudit.clsQX", 3, false, false, false},   {"repairaudit.clsQX", 9, false, false, false},
        {"repairaudit.clsBJ", 1, true, false, false},    {"repairaudit.clsBJ", 2, false, true, true},
        {"repairaudit.clsBJ", 9, false, false, false},   {"repairaudit.clsJS", 1, true, false, false},
        {"repairaudit.clsJS", 2, false, true, true},     {"repairaudit.clsJS", 9, false, false, false},
        {"repairaudit.clsJSToQx", 9, true, true, true},  {"repairaudit.clsJSToQx", 2, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(QString::fromLatin1(c.id)).arg(c.document).toStdString());
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(QString::fromLatin1(c.id)));
        auto* auditor = qobject_cast<ICheckUI*>(object.get());
        ASSERT_NE(auditor, nullptr);
        auditor->Init(&system(), nullptr, false);
        // The program id is passed as 0, so the expected answers must come from the document and
        // the action alone. For clsJSToQx even the missing document 9 gives true.
        EXPECT_EQ(auditor->IsCanCheck(0, c.document, 0), c.audit);
        EXPECT_EQ(auditor->IsCanCheck(0, c.document, 1), c.cancel);
        EXPECT_EQ(auditor->IsCanCheck(0, c.document, 5), c.cancelAs5);
    }
    // IsCanCheck only answers; even for a missing or voided document it must not open a dialog
    // itself.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace

GD_INSTANTIATE_DB_TEST(RegistrationTest);
