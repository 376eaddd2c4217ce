#include "HfPrint.h"

#include "Database.h"
#include "JsPrint.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

bool sfSetToPrintFileHf(SystemObject* pcSystem, int plID, const QString& psFileName)
{
    Database* db = pcSystem ? pcSystem->Database() : nullptr;
    if (!db || plID <= 0)
        return false;
    const qint64 settlement = ValueConverter::ToId(
        db->Command(QStringLiteral("SELECT 结算ID FROM qxhf WHERE 回访ID = :id")).bind(QStringLiteral(":id"), plID).Scalar());
    db->ReleaseConnection();
    return settlement > 0 && sfSetToPrintFileJs(pcSystem, int(settlement), psFileName);
}
