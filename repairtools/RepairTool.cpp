/*
 * Holds what the tools share between Init and Clear, and how order tools report failure.
 */
#include "RepairTool.h"

#include "Database.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "SystemObject.h"
#include "TransactionGuard.h"

RepairTool::RepairTool(QObject* parent) : QObject(parent) {}

bool RepairTool::Init(SystemObject* pcSystem, int plCzID, int plAutoID)
{
    m_system = pcSystem;
    m_progId = plCzID;
    m_documentId = plAutoID;
    return true;
}

bool RepairTool::Clear()
{
    // Only the system object is dropped; the program number and document id keep their values.
    // From here on database() gives null.
    m_system = nullptr;
    return clearResult();
}

SystemObject* RepairTool::system() const
{
    return m_system.data();
}

Database* RepairTool::database() const
{
    return m_system ? m_system->Database() : nullptr;
}

OrderTool::OrderTool(QObject* parent) : RepairTool(parent), m_error(new ErrorInfo(this)) {}

OrderTool::~OrderTool() = default;

IError* OrderTool::Error()
{
    return m_error;
}

bool OrderTool::failUnexpectedly(const QString& description)
{
    // The result is false each time, so a caller can return this call directly.
    m_error->Add(0, description, QString(), QString(), QString());
    return false;
}

bool OrderTool::commitOrShow(TransactionGuard& transaction, Database& db, bool statementRan)
{
    if (statementRan && transaction.commit())
        return true;
    // The reason is copied before the rollback, which could otherwise change the errors it is read
    // from.
    const QString reason = db.Errors().Description();
    transaction.rollback();
    DialogService::MsgBox(reason, DialogService::Critical, QStringLiteral("提示："));
    return false;
}

#include "moc_RepairTool.cpp"
