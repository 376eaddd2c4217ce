#include "AuditRun.h"

#include "CheckParameters.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "DialogService.h"
#include "RecordHelper.h"
#include "ICheckUI.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"

#include <QObject>

#include <memory>

bool AuditRun::run(int progId, int documentId, int action, bool formChangedState)
{
    m_error.clear();
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return stop(QStringLiteral("程序错误,原因:没有数据库连接"));

    ::Recordset rows = db->Command(QStringLiteral(
                                       "SELECT xt_objectsWorkCzID.sModeNumber, xt_objectsWorkCzID.lNumber,"
                                       " xt_objectsWorkCzID.progclsid FROM xt_objectsWorkCzID"
                                       " WHERE xt_objectsWorkCzID.progid = :prog"
                                       " ORDER BY xt_objectsWorkCzID.lNumber, xt_objectsWorkCzID.autoid"))
                           .bind(QStringLiteral(":prog"), progId)
                           .Recordset();
    if (!rows.isValid())
        return stop(QStringLiteral("程序错误,原因:") + db->Errors().Description());

    TransactionGuard transaction(*db);
    if (!transaction.active())
        return stop(QStringLiteral("程序错误,原因:") + db->Errors().Description());
    if (!m_headerTable.isEmpty()) {
        RecordHelper records(db);
        qint64 version = 0;
        switch (records.LockRow(m_headerTable, m_headerKey, documentId, QString(), &version)) {
        case RecordHelper::RowLock::Locked:
            break;
        case RecordHelper::RowLock::Missing:
            return stop(QStringLiteral("该单据已经不存在，请刷新单据"));
        case RecordHelper::RowLock::Failed:
            return stop(QStringLiteral("程序错误,原因:") + records.lastError());
        }
    }

    int ran = 0;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString classId = rows.Fields(QStringLiteral("progclsid")).toString().trimmed();
        if (classId.isEmpty())
            continue;
        QString error;
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(classId, nullptr, &error));
        auto* auditor = qobject_cast<ICheckUI*>(object.get());
        if (!auditor)
            return stop(QStringLiteral("程序错误,原因:")
                        + (error.isEmpty() ? QStringLiteral("类[%1]不是审核类").arg(classId) : error));
        auditor->Init(m_system, nullptr, false);
        CheckParameters ownParameters;
        if (!auditor->cParameter())
            auditor->setCParameter(&ownParameters);
        auditor->cParameter()->setModeNumber(
            int(ValueConverter::leadingNumber(rows.Fields(QStringLiteral("sModeNumber")).toString())));
        const bool passed = auditor->Check(progId, documentId, action);
        if (auditor->cParameter() == &ownParameters)
            auditor->setCParameter(nullptr);
        if (!passed)
            return stop(QStringLiteral("审核数据") + auditor->Description() + QStringLiteral("ver:")
                        + auditor->Version() + QStringLiteral("失败"));
        ++ran;
    }
    // Nothing registered means nothing but the form itself could change the document's state;
    // unless it did, calling that a successful audit would show a state the database does not hold.
    if (ran == 0 && !formChangedState)
        return stop(QStringLiteral("审核数据失败：没有登记审核类"));
    if (!transaction.commit())
        return stop(QStringLiteral("程序错误,原因:") + db->Errors().Description());
    return true;
}

bool AuditRun::stop(const QString& text)
{
    m_error = text;
    DialogService::MsgBox(text, DialogService::OKOnly);
    return false;
}
