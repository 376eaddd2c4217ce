#include "clsJSToQx.h"

#include "AuditRows.h"
#include "RepairAuditClasses.h"
#include "mPub.h"

#include <cmath>

namespace {

constexpr qint64 SettledBit = 16;
constexpr qint64 ReleasedBit = 128;

} // namespace

clsJSToQx::clsJSToQx(QObject* parent) : AuditorBase(QStringLiteral("结算单审核修改维修单状态"), QString(), QString(), parent)
{
}

bool clsJSToQx::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), QStringLiteral("ST"), pemCheckAction);
}

bool clsJSToQx::FHDj(int pID, int /*plProgID*/, const QString& /*psName*/, const QString& /*sMod*/, int pemCheckAction)
{
    return frame([&] {
        const qint64 order =
            scalarId(command(QStringLiteral("SELECT 汽修ID from qxjs where 单据ID=:id")).bind(QStringLiteral(":id"), pID));
        // The repair order is shared by all its settlements: its row is locked before its sign is
        // read, so a settlement audited on another workstation meanwhile is seen settled here and
        // the sign is never changed from a value that is no longer there.
        qint64 sign = scalarId(command(locking(QStringLiteral("select sign from qxdj where 单据ID=:order"), database()))
                                   .bind(QStringLiteral(":order"), order));
        if (pemCheckAction == 0) {
            if (sign & SettledBit)
                return refuse(QStringLiteral("选中的维修委托单已经结算，不能再次结算，请检查!"));
            // Under the lock the row holds the sign read, without the settled bit: the addition sets
            // that bit and no other.
            return execute(command(QStringLiteral("update qxdj set sign=sign + 16, status=:status where 单据ID=:order"))
                               .bind(QStringLiteral(":status"), StatusTextOfSign(sign + SettledBit))
                               .bind(QStringLiteral(":order"), order));
        }
        if (sign & ReleasedBit)
            sign -= ReleasedBit;
        if (sign & SettledBit)
            sign -= SettledBit;
        return execute(command(QStringLiteral("update qxdj set sign=:sign, status=:status where 单据ID=:order"))
                           .bind(QStringLiteral(":sign"), sign)
                           .bind(QStringLiteral(":status"), StatusTextOfSign(sign))
                           .bind(QStringLiteral(":order"), order));
    });
}

REPAIRAUDIT_CLASS(clsJSToQx);

#include "moc_clsJSToQx.cpp"
