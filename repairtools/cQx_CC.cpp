#include "cQx_CC.h"

#include "Database.h"
#include "DialogService.h"
#include "RepairOrderRow.h"
#include "RepairToolsClasses.h"
#include "frmCC.h"

#include <memory>

REPAIRTOOLS_CLASS(cQx_CC);

cQx_CC::cQx_CC(QObject* parent) : OrderTool(parent) {}

bool cQx_CC::Action(const QString&)
{
    if (documentId() <= 0) {
        DialogService::MsgBox(RepairOrderTexts::notSelected(), DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    Database* db = database();
    if (!db)
        return failUnexpectedly(QStringLiteral("没有数据库连接"));
    // The same tests as the list's 出厂 button, so that the tools menu cannot release what the
    // button refuses (a voided order would have lost its voided state to '已出厂').
    const QString refusal = RepairOrderRow::lock(*db, documentId()).releaseRefusal(*db, documentId());
    db->ReleaseConnection();
    if (!refusal.isEmpty()) {
        DialogService::MsgBox(refusal, DialogService::Information, QStringLiteral("操作提示"));
        return false;
    }
    auto mcForm = std::make_unique<frmCC>();
    connect(mcForm.get(), &frmCC::SendMessage, this, &cQx_CC::SendMessage, Qt::DirectConnection);
    mcForm->Ux_Init(system(), progId(), documentId());
    return true;
}

#include "moc_cQx_CC.cpp"
