/*
 * Answers two questions for tool documents: whether a header row in eqdj carries the audit mark,
 * and which dates an accounting period spans.
 */
#include "ToolPeriod.h"

#include "Database.h"
#include "DialogService.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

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

void GetDateKj(int period, int closingDay, QDate* firstDate, QDate* lastDate)
{
    const int year = period / 100;
    const int month = period % 100;
    const QDate monthStart(year, month, 1);
    if (!monthStart.isValid()) {
        DialogService::MsgBox(QStringLiteral("GetDateKj::") + QStringLiteral("会计期间无效：%1").arg(period));
        return;
    }
    // Period 202402 with closing day 25 ends on 2024-02-25 and starts on 2024-01-26. A period that
    // holds no valid month returns above with a message, and both output dates keep what the
    // caller put in them.
    QDate last(year, month, closingDay);
    if (closingDay <= 0 || !last.isValid())
        last = monthStart.addMonths(1).addDays(-1);
    *lastDate = last;
    *firstDate = last.addMonths(-1).addDays(1);
}
