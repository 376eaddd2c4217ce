/*
 * Moves unaudited tool documents into the next period when a period is closed. IsCanCheck decides
 * whether the close may go on, by setting and, if need be, by asking; runCheck then works out the
 * two periods and JzData changes headers and lines. Both entry points turn down any action but 0.
 */
#include "clsDj_Jz.h"

#include "DialogService.h"
#include "EquipAuditClasses.h"
#include "HeldLocks.h"
#include "ModuleInfo.h"
#include "Setting.h"
#include "SystemObject.h"
#include "basCheckEQ.h"

namespace {

int currentPeriodOf(const SystemObject* system)
{
    return system ? system->ModuleInfo(QStringLiteral("system")).CurrentPeriod() : 0;
}

} // namespace

clsDj_Jz::clsDj_Jz(QObject* parent) : AuditorBase(QStringLiteral("表单结转"), QString(), QString(), parent) {}

bool clsDj_Jz::IsCanCheck(int, int, int pemCheckAction)
{
    if (pemCheckAction != 0)
        return false;
    const QString rule = systemObject()->Setting(QStringLiteral("haveuncheckisjz"), QStringLiteral("system")).Value().trimmed();
    // With any other value, or none, unaudited documents are not looked for and the close moves
    // them without a word.
    if (rule != QLatin1String("1") && rule != QLatin1String("2"))
        return true;
    // A read that fails is reported, and the close may not run on the guess that nothing is unaudited.
    bool unaudited = false;
    const auto countUnaudited = [&] {
        // MIN over no rows gives null, so only an id above 0 means that a document was found.
        unaudited = scalarId(command(QStringLiteral("SELECT MIN(单据ID) FROM eqdj WHERE 会计期间=:kj AND smark='01'"))
                                 .bind(QStringLiteral(":kj"), currentPeriodOf(systemObject())))
                    > 0;
        // True even when nothing was found: the answer travels in unaudited, and the frame's
        // result is left to tell of failure.
        return true;
    };
    if (!frame(countUnaudited))
        return false;
    if (!unaudited)
        return true;
    if (rule == QLatin1String("1")) {
        DialogService::tellAfterTransactions(QStringLiteral("有未审核工具设备单，请先全部审核后再结转！"),
                                             DialogService::Information, QStringLiteral("提示："));
        return false;
    }
    // Whether to carry forward regardless is the clerk's to decide, in the run.
    HeldLocks::AuditQuestion asked;
    // The variable asked stays in scope until the question is answered.
    return DialogService::MsgBox(QStringLiteral("有未审核工具设备单，是否结转？"), DialogService::YesNo + DialogService::Information,
                                 QStringLiteral("提示："))
           == DialogService::Yes;
}

bool clsDj_Jz::runCheck(int, int, int pemCheckAction)
{
    if (pemCheckAction != 0)
        return false;
    const int current = currentPeriodOf(systemObject());
    return JzData(current, dfGetNewKj(current));
}

bool clsDj_Jz::JzData(int lOldKj, int lNewKj)
{
    return frame([&] {
        // Headers must move first, because the second update finds the lines through the new
        // period. Closing 202512 sets both to 202601; lines of documents already in 202601 are
        // just given the same period again.
        return execute(command(QStringLiteral("UPDATE eqdj SET 会计期间=:new WHERE 会计期间=:old AND smark='01'"))
                           .bind(QStringLiteral(":new"), lNewKj)
                           .bind(QStringLiteral(":old"), lOldKj))
               && execute(command(QStringLiteral("UPDATE eqdjmx SET 会计期间=:new WHERE 单据ID IN "
                                                 "(SELECT 单据ID FROM eqdj WHERE 会计期间=:new2)"))
                              .bind(QStringLiteral(":new"), lNewKj)
                              .bind(QStringLiteral(":new2"), lNewKj));
    });
}

EQUIPAUDIT_CLASS(clsDj_Jz);

#include "moc_clsDj_Jz.cpp"
