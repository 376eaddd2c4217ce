/*
 * Works out the accounting period of a date and decides whether an audit may go ahead in it. The
 * test turns the document's date into a period under the closing day setting, then holds that
 * against the closed period and the current period its caller passes in. It stops at the first
 * refusal and asks the clerk only about an earlier period that is still open.
 */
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

int settingPeriodOf(const SystemObject* system)
{
    if (!system)
        return 0;
    return ValueConverter::ToLong(system->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
}

bool auditPeriodAllowed(const SystemObject* system, const QVariant& date, int currentPeriod, int* period)
{
    const int found = dfGetDayKJ(date, closingDayOf(system));
    // Handed out before any refusal, so the caller gets the period even when the answer is no, and
    // 0 for an invalid date.
    if (period)
        *period = found;
    // An invalid date has already been reported by dfGetDayKJ, so no second box follows.
    if (found <= 0 || !system)
        return false;
    const int closed =
        ValueConverter::ToLong(system->Setting(QStringLiteral("Jzperiod"), QStringLiteral("system")).Value());
    const QString title = QStringLiteral("操作提示");
    if (found > currentPeriod) {
        DialogService::MsgBox(QStringLiteral("当前操作日期所在的会计期间为[%1],大于当前会计期间[%2],不能进行审核，请检查！")
                                  .arg(found)
                                  .arg(currentPeriod),
                              DialogService::Information, title);
        return false;
    }
    if (found <= closed) {
        DialogService::MsgBox(
            QStringLiteral("当前操作日期所在的会计期间为[%1]该会计期间已经进行结帐，不能进行审核，请检查！").arg(found),
            DialogService::Information, title);
        return false;
    }
    // The current period passes without a box. With current period 202501 and 202411 closed, a
    // document in 202412 brings up the question.
    return found >= currentPeriod
           || DialogService::MsgBox(QStringLiteral("当前操作日期所在的会计期间为[%1],而当前会计期间为[%2],确认审核？？")
                                        .arg(found)
                                        .arg(currentPeriod),
                                    DialogService::YesNo | DialogService::Information, title)
                  == DialogService::Yes;
}
