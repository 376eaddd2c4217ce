/*
 * Switches a tool document's header between its audited and unaudited state. runCheck passes the
 * current user to FHDj, which first looks for the target mark on the header, refuses if it is
 * there, and otherwise writes mark, user, date and state text in one update.
 */
#include "clsDj.h"

#include <QDate>

#include "AppInfo.h"
#include "AuditLogger.h"
#include "EquipAuditClasses.h"
#include "SystemObject.h"

clsDj::clsDj(QObject* parent) : AuditorBase(QStringLiteral("工具单复核数据"), QString(), QString(), parent) {}

bool clsDj::runCheck(int plProgID, int plID, int pemCheckAction)
{
    // The document id comes first here, the reverse of runCheck's own order; both are ints, so the
    // compiler won't catch a swap.
    return FHDj(plID, plProgID, userName(), QStringLiteral("EQ"), pemCheckAction);
}

bool clsDj::FHDj(int pID, int /*plProgID*/, const QString& psName, const QString& /*sMod*/, int pemCheckAction)
{
    return frame([&] {
        const bool audit = pemCheckAction == 0;
        const QString target = audit ? QStringLiteral("02") : QStringLiteral("01");
        // Returns text only if the header already carries the target mark, so an empty result lets
        // the change go on.
        const QString already =
            scalarText(command(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=:id AND smark=:mark"))
                           .bind(QStringLiteral(":id"), pID)
                           .bind(QStringLiteral(":mark"), target));
        if (!already.isEmpty()) {
            ReportError(&moError,
                        audit ? QStringLiteral("不能再次审核已审核的单据.请按[刷新]按钮,重新载入数据!")
                              : QStringLiteral("不能再次反审核已反审核的单据.请按[刷新]按钮,重新载入数据!"),
                        4, QStringLiteral("审核"));
            return false;
        }
        const AppInfo* info = systemObject() ? systemObject()->AppInfo() : nullptr;
        const QDate workDate = info && info->LoginDate().isValid() ? info->LoginDate() : QDate::currentDate();
        // A cancel overwrites the auditor's name and date with those of the user cancelling.
        return execute(command(QStringLiteral("UPDATE eqdj SET smark=:mark, 仓库审核=:name, 审核日期=:date, 系统=:state WHERE 单据ID=:id"))
                           .bind(QStringLiteral(":mark"), target)
                           .bind(QStringLiteral(":name"), psName)
                           .bind(QStringLiteral(":date"), QDateTime(workDate, QTime(0, 0)))
                           .bind(QStringLiteral(":state"), audit ? QStringLiteral("审核") : QStringLiteral("填单"))
                           .bind(QStringLiteral(":id"), pID));
    });
}

EQUIPAUDIT_CLASS(clsDj);

#include "moc_clsDj.cpp"
