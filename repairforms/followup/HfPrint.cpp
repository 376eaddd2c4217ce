#include "HfPrint.h"

#include "Database.h"
#include "DocumentPrint.h"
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
    // A visit whose settlement could not be read is told as a failed write, not passed over as
    // a visit without one.
    const QString failure = db->Errors().Description();
    db->ReleaseConnection();
    if (!failure.isEmpty()) {
        tellPrintFailure(failure);
        return false;
    }
    return settlement > 0 && sfSetToPrintFileJs(pcSystem, int(settlement), psFileName);
}
