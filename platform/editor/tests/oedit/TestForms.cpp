#include "TestForms.h"

#include "ClassRegistry.h"
#include "DialogService.h"
#include "Database.h"
#include "ErrorInfo.h"
#include "HeldLocks.h"
#include "FindCriteria.h"
#include "PanelParameter.h"
#include "PanelParameters.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ToolMenu.h"

#include <QDialog>
#include <QFile>

QStringList& TestJournal::calls()
{
    static QStringList journal;
    return journal;
}

TestForm::Script& TestForm::script()
{
    static Script current;
    return current;
}

// Returns true so that an override can journal its call and answer success in one expression.
bool TestForm::log(const QString& call)
{
    TestJournal::calls().append(call);
    return true;
}

bool TestForm::Init(SystemObject* system, int plCzID, int plID)
{
    m_system = system;
    m_progId = plCzID;
    // Only remembered here: GetID keeps its old value, 0 for a new form, until Refresh copies this
    // id across.
    m_toLoad = plID;
    return log(QStringLiteral("Init:%1:%2").arg(plCzID).arg(plID));
}

bool TestForm::Find(const QVariant& pvData)
{
    m_received = pvData;
    log("Find");
    searchPlates(pvData, FindCriteria::FindKind);
    return true;
}

bool TestForm::Filter(const QVariant& pvData)
{
    m_received = pvData;
    log("Filter");
    searchPlates(pvData, FindCriteria::FilterKind);
    return true;
}

void TestForm::searchPlates(const QVariant& pvData, int kind)
{
    if (!script().searchPlates || !m_system)
        return;
    Database* db = m_system->Database();
    const SqlCondition condition =
        FindCriteria::condition(pvData, FindCriteria::Kind(kind), db->dialect(), QStringLiteral("p"));
    // An invalid condition ends the search before any SQL is built. An empty but valid one goes on
    // without a WHERE and selects every plate.
    if (!condition.isValid()) {
        log("refused:" + condition.error);
        return;
    }
    SqlCommand command = db->Command(QStringLiteral("SELECT id FROM edtest_plates")
                                     + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.text)
                                     + QStringLiteral(" ORDER BY id"));
    condition.bindTo(command);
    Recordset rows = command.Recordset();
    QStringList ids;
    // A failed query gives an invalid recordset, so validity is tested before Eof.
    for (; rows.isValid() && !rows.Eof(); rows.MoveNext())
        ids << rows.Fields(0).toString();
    // Ids 3 and 8 give "found:3,8", no match gives a bare "found:", and a failed query gives the
    // database's error text after the prefix.
    log(QStringLiteral("found:") + (rows.isValid() ? ids.join(',') : db->Errors().Description()));
}

bool TestForm::Refresh()
{
    m_shownId = m_toLoad;
    return log("Refresh");
}

// The preview flag changes only the journal text; name, statement, file and answer come from the
// script in both cases.
bool TestForm::DoPrint(bool pbRealPrint)
{
    log(pbRealPrint ? QStringLiteral("DoPrint") : QStringLiteral("DoPrint(preview)"));
    if (!script().printName.isEmpty())
        m_printName = script().printName;
    if (!script().printReads.isEmpty() && m_system) {
        // The value read is dropped. Success is judged by the error list, and the return comes
        // before the file is opened.
        m_system->Database()->Command(script().printReads).Scalar();
        if (!m_system->Database()->Errors().isEmpty())
            return false;
    }
    if (script().printWrites) {
        QFile file(m_printName);
        if (file.open(QIODevice::WriteOnly))
            file.write("print data");
    }
    return script().printAnswer;
}

bool TestForm::FileSave()
{
    log("FileSave");
    return script().saveSucceeds;
}

bool TestForm::DoSetStatus(const QString& psStatusName, bool pbStatus)
{
    // The status name is only journaled. CheckStatus ignores its name too, so one flag answers for
    // all statuses.
    m_audited = pbStatus;
    return log(QStringLiteral("DoSetStatus:%1:%2").arg(psStatusName, pbStatus ? "true" : "false"));
}

int TestForm::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    // The two strings go into one arg call, so a "%4" inside wParam stays as text and is not taken
    // for a placeholder.
    log(QStringLiteral("PostMessage:%1:%2:%3:%4").arg(hWnd).arg(wMsg).arg(wParam, lParam.toString()));
    return 0;
}

ToolMenu* TestForm::Tools()
{
    auto* menu = new ToolMenu;
    menu->AddItem(QStringLiteral("显示全部记录"), QStringLiteral("displayall"));
    return menu;
}

bool TestAuditor::Init(SystemObject* poSystem, CheckParameters*, bool)
{
    m_system = poSystem;
    return true;
}

bool TestForm::Check(CheckParameters*)
{
    if (script().auditsItself)
        m_audited = true;
    return log("Check");
}

bool TestForm::UnCheck(CheckParameters*)
{
    if (script().auditsItself)
        m_audited = false;
    return log("UnCheck");
}

// Recorded in steps() and not in calls(), so calls() shows only the audits that really ran.
bool TestAuditor::IsCanCheck(int plProgID, int plID, int pemCheckAction)
{
    steps().append(QStringLiteral("%1.IsCanCheck:%2:%3:%4").arg(m_name).arg(plProgID).arg(plID).arg(pemCheckAction));
    return m_traits.ready;
}

bool TestAuditor::Check(int plProgID, int plID, int pemCheckAction)
{
    // Journaled before any work, so a failing run leaves its entry too. The last number is -1 when
    // no parameters were set.
    TestJournal::calls().append(QStringLiteral("%1:%2:%3:%4:%5")
                                    .arg(m_name)
                                    .arg(plProgID)
                                    .arg(plID)
                                    .arg(pemCheckAction)
                                    .arg(m_parameters ? m_parameters->ModeNumber() : -1));
    // Needs Init first, for the database. The mark is written before the verdict, and nothing here
    // undoes it if the audit then fails.
    if (m_writes) {
        m_system->Database()
            ->Command(QStringLiteral("UPDATE xt_objects SET crc32 = :mark WHERE ProgID = :prog"))
            .bind(QStringLiteral(":mark"), m_name)
            .bind(QStringLiteral(":prog"), plProgID)
            .Execute();
    }
    steps().append(m_name + QStringLiteral(".Check"));
    // A negative Execute result means the statement was refused. The return skips the question and
    // the failure reason below.
    if (m_traits.refusedStatement
        && m_system->Database()->Command(QStringLiteral("UPDATE xt_objects SET no_such_column = 1 WHERE ProgID = :prog"))
                   .bind(QStringLiteral(":prog"), plProgID)
                   .Execute()
               < 0)
        return false;
    if (m_traits.asks) {
        // As an auditor asks on purpose in its run, with the run's rows held.
        HeldLocks::AuditQuestion asked;
        QDialog question;
        question.setObjectName(QStringLiteral("auditQuestion"));
        DialogService::showModal(&question);
    }
    if (!m_traits.reason.isEmpty())
        setProperty("failureReason", m_traits.reason);
    return m_passes;
}

bool TestTool::Init(SystemObject*, int plCzID, int plAutoID)
{
    m_progId = plCzID;
    m_id = plAutoID;
    TestJournal::calls().append(QStringLiteral("Tool.Init:%1:%2").arg(plCzID).arg(plAutoID));
    return true;
}

TestTool::Outcome& TestTool::outcome()
{
    static Outcome value = Done;
    return value;
}

bool TestTool::Action(const QString&)
{
    if (outcome() == Refused) {
        DialogService::MsgBox(QStringLiteral("不能作废"), DialogService::Exclamation);
        return false;
    }
    if (outcome() == Failed) {
        // Parented to the tool, so it lives as long as the tool does and Error() can hand it out
        // without giving up ownership.
        auto* error = new ErrorInfo(this);
        error->Add(0, QStringLiteral("数据库连接已断开"), QString(), QString(), QString());
        m_error = error;
        return false;
    }
    // After Init with 5 and 7 this emits 5, 1025, "7", 6; the id goes as text because wParam is a
    // string.
    emit SendMessage(m_progId, 1025, QString::number(m_id), 6);
    return true;
}

IError* TestTool::Error()
{
    return qobject_cast<ErrorInfo*>(m_error);
}

TestPanel::TestPanel(QWidget* parent) : QWidget(parent), m_parameters(new PanelParameters(this))
{
    // Refresh looks this entry up and uses it unchecked, so a collection passed to setParameters
    // must hold QXID as well.
    m_parameters->Add(0, QStringLiteral("QXID"), QStringLiteral("QXID"), QString(), 0, 0, 0);
}

bool TestPanel::Init(SystemObject*, int plProgID, const QString&)
{
    TestJournal::calls().append(QStringLiteral("Panel.Init:%1").arg(plProgID));
    return true;
}

void TestPanel::Refresh()
{
    TestJournal::calls().append(
        QStringLiteral("Panel.Refresh:%1").arg(m_parameters->Item(QStringLiteral("QXID"))->Value().toInt()));
}

void registerTestClasses()
{
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<TestForm>(QStringLiteral("edtest.Form"));
    registry.add<TestBrowseList>(QStringLiteral("edtest.BrowseList"));
    registry.add<TestTool>(QStringLiteral("edtest.Tool"));
    registry.add<TestPanel>(QStringLiteral("edtest.Panel"));
    const struct {
        const char* id;
        const char* name;
        bool passes;
        bool writes;
    } auditors[] = {
        {"edtest.AuditWrite", "写入审核", true, true},
        {"edtest.AuditPass", "通过审核", true, false},
        {"edtest.AuditFail", "拒绝审核", false, false},
    };
    for (const auto& a : auditors) {
        const QString name = QString::fromUtf8(a.name);
        // Copied into locals and captured by value, because the factory runs after this array is
        // gone.
        const bool passes = a.passes;
        const bool writes = a.writes;
        registry.add(QString::fromLatin1(a.id),
                     [name, passes, writes](QObject* parent) -> QObject* { return new TestAuditor(name, passes, writes, parent); });
    }
    // The braces fill Traits in order: ready, reason, asks, refusedStatement. Only IsCanCheck
    // refuses here; Check would pass and write its mark, which exposes a caller that ignores the
    // first answer.
    registry.add(QStringLiteral("edtest.AuditNotReady"), [](QObject* parent) -> QObject* {
        return new TestAuditor(QStringLiteral("状态审核"), true, true, {false, QString(), false}, parent);
    });
    registry.add(QStringLiteral("edtest.AuditFailWithReason"), [](QObject* parent) -> QObject* {
        return new TestAuditor(QStringLiteral("凭证审核"), false, false, {true, QStringLiteral("凭证已被其他单据核销"), false}, parent);
    });
    // Writes as well as asks, so its update has already run when the dialog opens.
    registry.add(QStringLiteral("edtest.AuditAsks"), [](QObject* parent) -> QObject* {
        return new TestAuditor(QStringLiteral("询问审核"), true, true, {true, QString(), true}, parent);
    });
    // Built to pass, yet Check answers false, because the refused statement returns before that
    // verdict is reached.
    registry.add(QStringLiteral("edtest.AuditBadStatement"), [](QObject* parent) -> QObject* {
        return new TestAuditor(QStringLiteral("语句审核"), true, false, {true, QString(), false, true}, parent);
    });
}
