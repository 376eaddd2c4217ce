#include "ToolPeriod.h"

#include "Database.h"
#include "DialogService.h"
#include "DocumentPeriod.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "SystemSettings.h"
#include "ValueConverter.h"

namespace {

int toolSetting(const SystemObject* system, const char* key)
{
    return SystemSettings::leadingNumber(system->Setting(QString::fromLatin1(key), QStringLiteral("system")).Value());
}

} // namespace

bool IsCheck(SystemObject* system, qint64 documentId)
{
    Database* db = system ? system->Database() : nullptr;
    if (!db)
        return false;
    const QString mark = ValueConverter::ToText(
        db->Command(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=:id")).bind(QStringLiteral(":id"), documentId).Scalar());
    if (!db->Errors().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("IsCheck::") + db->Errors().Description());
        return false;
    }
    return mark.trimmed() == QLatin1String("02");
}

bool IsCanCheck(SystemObject* system, const QString& dateText, qint64, int* period)
{
    const QDate date = ValueConverter::toDateTime(dateText.trimmed()).date();
    if (!system || !date.isValid()) {
        DialogService::MsgBox(QStringLiteral("IsCanCheck::") + QStringLiteral("日期无效：") + dateText);
        return false;
    }
    const int current = toolSetting(system, "period");
    const int closed = toolSetting(system, "Jzperiod");
    const int p = dfGetDayKJ(date, toolSetting(system, "jzdate"));
    *period = p;
    const QString title = QStringLiteral("操作提示");
    if (p > current) {
        DialogService::MsgBox(QStringLiteral("当前操作日期所在的会计期间为[%1],大于当前会计期间[%2],不能进行审核，请检查！")
                                  .arg(p)
                                  .arg(current),
                              DialogService::Information, title);
        return false;
    }
    if (p <= closed) {
        DialogService::MsgBox(QStringLiteral("当前操作日期所在的会计期间为[%1]该会计期间已经进行结帐，不能进行审核，请检查！").arg(p),
                              DialogService::Information, title);
        return false;
    }
    return p >= current
           || DialogService::MsgBox(QStringLiteral("当前操作日期所在的会计期间为[%1],而当前会计期间为[%2],确认审核？？")
                                        .arg(p)
                                        .arg(current),
                                    DialogService::YesNo + DialogService::Information, title)
                  == DialogService::Yes;
}

void GetDateKj(int period, int closingDay, QDate* firstDate, QDate* lastDate)
{
    const int year = period / 100;
    const int month = period % 100;
    const QDate monthStart(year, month, 1);
    if (!monthStart.isValid()) {
        DialogService::MsgBox(QStringLiteral("GetDateKj::") + QStringLiteral("会计期间无效：%1").arg(period));
        return;
    }
    QDate last(year, month, closingDay);
    if (closingDay <= 0 || !last.isValid())
        last = monthStart.addMonths(1).addDays(-1);
    *lastDate = last;
    *firstDate = last.addMonths(-1).addDays(1);
}
