#include "AuditRun.h"

#include "CheckParameters.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "DialogService.h"
#include "ICheckUI.h"
#include "RecordHelper.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"

#include <QObject>
#include <QVariant>

namespace {

const QString ProgramError = QStringLiteral("程序错误,原因:");

} // namespace

// One registered auditor for the length of a run, with the parameters it was handed when it has
// none of its own.
struct AuditRun::Auditor
{
    // Declared first, so that it outlives the auditor that may hold it.
    std::unique_ptr<CheckParameters> ownParameters;
    std::unique_ptr<QObject> object;
    ICheckUI* check = nullptr;
    int modeNumber = 0;

    QString property(const char* name) const { return object->property(name).toString().trimmed(); }
};

AuditRun::AuditRun(SystemObject* system) : m_system(system) {}

AuditRun::~AuditRun() = default;

bool AuditRun::run(int progId, int documentId, int action, bool formChangedState)
{
    m_error.clear();
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return stop(ProgramError + QStringLiteral("没有数据库连接"));

    std::vector<Auditor> auditors;
    if (!createAuditors(progId, &auditors))
        return false;
    // Nothing registered means nothing but the form itself could change the document's state;
    // unless it did, calling that a successful audit would show a state the database does not hold.
    if (auditors.empty() && !formChangedState)
        return stop(QStringLiteral("审核数据失败：没有登记审核类"));

    // Any step that fails ends the run and the run's rollback takes back every step before it, so
    // the run's level fails together: no step needs a savepoint of its own, nor (on the server) a
    // savepoint around each of its statements. A component that must undo part of its work and go
    // on opens a level of its own for it.
    TransactionGuard transaction(*db, Database::Level::FailsTogether);
    if (!transaction.active())
        return stopOnDatabase(db->Errors().Description());
    if (!lockHeader(auditors, documentId))
        return false;
    for (Auditor& auditor : auditors) {
        auditor.check->Init(m_system, nullptr, false);
        if (!auditor.check->cParameter()) {
            auditor.ownParameters = std::make_unique<CheckParameters>();
            auditor.check->setCParameter(auditor.ownParameters.get());
        }
        auditor.check->cParameter()->setModeNumber(auditor.modeNumber);
    }
    // Every auditor agrees before the first one writes: a document already audited (or not
    // audited, for a cancellation) is refused with nothing touched.
    if (!allMayCheck(auditors, progId, documentId, action))
        return false;
    for (Auditor& auditor : auditors) {
        const bool passed = auditor.check->Check(progId, documentId, action);
        if (auditor.ownParameters)
            auditor.check->setCParameter(nullptr);
        if (!passed) {
            QString text = QStringLiteral("审核数据") + auditor.check->Description() + QStringLiteral("ver:")
                           + auditor.check->Version() + QStringLiteral("失败");
            // The auditor's own reason, when a component it called gave one, tells the clerk why.
            const QString reason = auditor.property("failureReason");
            if (!reason.isEmpty())
                text += QStringLiteral(",原因:") + reason;
            return stop(text);
        }
    }
    if (!transaction.commit())
        return stopOnDatabase(db->Errors().Description());
    return true;
}

bool AuditRun::createAuditors(int progId, std::vector<Auditor>* auditors)
{
    Database* db = m_system->Database();
    ::Recordset rows = db->Command(QStringLiteral(
                                       "SELECT xt_objectsWorkCzID.sModeNumber, xt_objectsWorkCzID.lNumber,"
                                       " xt_objectsWorkCzID.progclsid FROM xt_objectsWorkCzID"
                                       " WHERE xt_objectsWorkCzID.progid = :prog"
                                       " ORDER BY xt_objectsWorkCzID.lNumber, xt_objectsWorkCzID.autoid"))
                           .bind(QStringLiteral(":prog"), progId)
                           .Recordset();
    if (!rows.isValid())
        return stopOnDatabase(db->Errors().Description());
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString classId = rows.Fields(QStringLiteral("progclsid")).toString().trimmed();
        if (classId.isEmpty())
            continue;
        QString error;
        Auditor auditor;
        auditor.object.reset(ClassRegistry::instance().create(classId, nullptr, &error));
        auditor.check = qobject_cast<ICheckUI*>(auditor.object.get());
        if (!auditor.check)
            return stop(ProgramError + (error.isEmpty() ? QStringLiteral("类[%1]不是审核类").arg(classId) : error));
        auditor.modeNumber = int(ValueConverter::leadingNumber(rows.Fields(QStringLiteral("sModeNumber")).toString()));
        auditors->push_back(std::move(auditor));
    }
    return true;
}

bool AuditRun::lockHeader(const std::vector<Auditor>& auditors, int documentId)
{
    QString table = m_headerTable;
    QString key = m_headerKey;
    // A list hands no header; the program's document auditor names the row it audits.
    for (auto it = auditors.begin(); table.isEmpty() && it != auditors.end(); ++it) {
        table = it->property("headerTable");
        key = it->property("headerKey");
    }
    if (table.isEmpty())
        return true;
    RecordHelper records(m_system->Database());
    qint64 version = 0;
    switch (records.LockRow(table, key, documentId, QString(), &version)) {
    case RecordHelper::RowLock::Locked:
        return true;
    case RecordHelper::RowLock::Missing:
        return stop(QStringLiteral("该单据已经不存在，请刷新单据"));
    case RecordHelper::RowLock::Failed:
        break;
    }
    return stopOnDatabase(records.lastError());
}

bool AuditRun::allMayCheck(const std::vector<Auditor>& auditors, int progId, int documentId, int action)
{
    for (const Auditor& auditor : auditors) {
        if (auditor.check->IsCanCheck(progId, documentId, action))
            continue;
        return stop(auditor.check->Description()
                    + (action == 0 ? QStringLiteral("：单据当前的状态不能审核，请刷新单据")
                                   : QStringLiteral("：单据当前的状态不能取消审核，请刷新单据")));
    }
    return true;
}

// Most refusals are found inside the run's transaction: they are told once it is rolled back.
bool AuditRun::stop(const QString& text)
{
    m_error = text;
    DialogService::tellAfterTransactions(text);
    return false;
}

// A trouble of the database itself (another workstation's lock waited out, the server gone) is
// no fault of the program's: the clerk reads the database's own words, which say what became of
// the audit and what to do.
bool AuditRun::stopOnDatabase(const QString& reason)
{
    Database* db = m_system ? m_system->Database() : nullptr;
    if (db && db->Errors().hasOwnWords())
        return stop(db->Errors().Description());
    return stop(ProgramError + reason);
}
