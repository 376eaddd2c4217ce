/*
 * Runs RunAuditors on a database where the fixture supplies the registry rows, the document and
 * the auditor class. A registry row names a class id, the class registry turns it into a
 * MarkingAuditor, and that auditor writes to document 5 and notes its call. The tests then compare
 * the traces of a run: the shared call list, the smark column and the dialogs shown. The class ids
 * must be registered before RunAuditors is called, which SetUp sees to.
 */
#include "RunAuditors.h"

#include "AccountSetFixture.h"
#include "CheckParameters.h"
#include "ClassRegistry.h"
#include "ICheckUI.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"

#include <gtest/gtest.h>

namespace {

// An auditor that marks the order audited and says whether it passes; every call is noted.
class MarkingAuditor : public QObject, public ICheckUI
{
    Q_OBJECT
    Q_INTERFACES(ICheckUI)

public:
    MarkingAuditor(bool passes, QObject* parent) : QObject(parent), m_passes(passes) {}

    // The factories create the auditors, so a test holds no pointer to them and reads this shared
    // list instead. It outlives a single test, hence the clear() in SetUp.
    static QStringList& calls()
    {
        static QStringList list;
        return list;
    }

    bool Init(SystemObject* poSystem, CheckParameters*, bool) override
    {
        m_system = poSystem;
        return true;
    }
    bool Clear() override { return true; }
    bool IsCanCheck(int, int, int) override { return true; }
    bool Check(int plProgID, int plID, int pemCheckAction) override
    {
        // Init and setCParameter must both have run, as the two pointers start out null. Program
        // 990001, document 5, action 0 and mode 1 are noted as "990001 5 0 mode 1".
        calls() << QStringLiteral("%1 %2 %3 mode %4").arg(plProgID).arg(plID).arg(pemCheckAction).arg(m_parameters->ModeNumber());
        // Written whatever the verdict will be, so a refusing auditor also leaves a change that a
        // rollback has to take away.
        m_system->Database()
            ->Command(QStringLiteral("UPDATE qxdj SET smark = '02' WHERE 单据ID = :id"))
            .bind(QStringLiteral(":id"), plID)
            .Execute();
        return m_passes;
    }
    CheckParameters* cParameter() override { return m_parameters; }
    void setCParameter(CheckParameters* RHS) override { m_parameters = RHS; }
    QString Author() override { return {}; }
    QString Version() override { return QStringLiteral("0.0.0.1"); }
    QString FriendlyName() override { return {}; }
    QString Description() override { return m_passes ? QStringLiteral("维修委托单审核") : QStringLiteral("拒绝审核"); }
    IError* Error() override { return nullptr; }

private:
    bool m_passes;
    SystemObject* m_system = nullptr;
    CheckParameters* m_parameters = nullptr;
};

class RunAuditorsTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed base SetUp has to
        // be asked about before the database is used.
        if (HasFatalFailure())
            return;
        ClassRegistry::instance().add(QStringLiteral("doctest.Pass"),
                                      [](QObject* parent) -> QObject* { return new MarkingAuditor(true, parent); });
        ClassRegistry::instance().add(QStringLiteral("doctest.Refuse"),
                                      [](QObject* parent) -> QObject* { return new MarkingAuditor(false, parent); });
        MarkingAuditor::calls().clear();
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid) VALUES (5, 500005)")));
    }

    void registerAuditor(int progId, int order, const QString& classId, const QString& mode)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid)"
                                        " VALUES (%1, '%2', %3, '%4')")
                             .arg(progId)
                             .arg(mode)
                             .arg(order)
                             .arg(classId)));
    }

    QString smark() { return db().Command(QStringLiteral("SELECT smark FROM qxdj WHERE 单据ID = 5")).Scalar().toString(); }
};

} // namespace

TEST_P(RunAuditorsTest, TheAuditorsOfTheProgramRunInOrderOnTheDocument)
{
    const int program = 990001;
    // Entered as 2, 1, 3, so insertion order would give mode 3 first; lNumber has to decide. The
    // padded class id must still find doctest.Pass, the empty one is passed over, and the refusing
    // auditor belongs to another program, which leaves two calls.
    registerAuditor(program, 2, QStringLiteral("doctest.Pass"), QStringLiteral("3"));
    registerAuditor(program, 1, QStringLiteral(" doctest.Pass "), QStringLiteral("1"));
    registerAuditor(program, 3, QStringLiteral(""), QStringLiteral("9"));
    registerAuditor(program + 1, 1, QStringLiteral("doctest.Refuse"), QStringLiteral("1"));
    ScriptedDialogs dialogs;
    EXPECT_TRUE(RunAuditors(&system(), program, 5, 0));
    EXPECT_EQ(MarkingAuditor::calls(), (QStringList{"990001 5 0 mode 1", "990001 5 0 mode 3"}));
    EXPECT_EQ(smark(), QStringLiteral("02"));
    EXPECT_TRUE(RunAuditors(&system(), program, 5, 1));
    EXPECT_EQ(MarkingAuditor::calls().last(), QStringLiteral("990001 5 1 mode 3")) << "the cancel is handed on";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The platform's audit run mends two things of the audit registry: one transaction over all
// auditors, and no silent failure for a program without any.
TEST_P(RunAuditorsTest, ARefusalUndoesTheAuditorsBeforeItAndNoAuditorIsSaid)
{
    const int program = 990001;
    registerAuditor(program, 1, QStringLiteral("doctest.Pass"), QStringLiteral("1"));
    registerAuditor(program, 2, QStringLiteral("doctest.Refuse"), QStringLiteral("1"));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(RunAuditors(&system(), program, 5, 0));
    EXPECT_EQ(MarkingAuditor::calls().size(), 2);
    // Both auditors had set smark to 02 by then; 01 is what the row held before the run.
    EXPECT_EQ(smark(), QStringLiteral("01")) << "nothing of the run is left";
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据拒绝审核ver:0.0.0.1失败"));

    EXPECT_FALSE(RunAuditors(&system(), 990009, 5, 0));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_FALSE(dialogs.last().text.isEmpty());
}

// TEST_P cases run only once their suite is instantiated. The moc include after it is needed
// because a Q_OBJECT class is defined in this source file.
GD_INSTANTIATE_DB_TEST(RunAuditorsTest);

#include "RunAuditorsTest.moc"
