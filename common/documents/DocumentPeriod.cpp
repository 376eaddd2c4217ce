#include "DocumentPeriod.h"

#include "Database.h"
#include "DialogService.h"
#include "RecordHelper.h"
#include "SystemObject.h"
#include "ValueConverter.h"

int dfGetDayKJ(const QVariant& date, int closingDay)
{
    const QDateTime day = ValueConverter::toDateTime(date);
    if (!day.isValid()) {
        DialogService::MsgBox(QStringLiteral("dfGetDayKJ::日期无效：") + ValueConverter::ToText(date),
                              DialogService::OKOnly);
        return 0;
    }
    return RecordHelper::accountingPeriod(day.date(), closingDay);
}

int closingDayOf(const SystemObject* system)
{
    if (!system)
        return 0;
    return ValueConverter::ToLong(system->Setting(QStringLiteral("jzdate"), QStringLiteral("system")).Value());
}
