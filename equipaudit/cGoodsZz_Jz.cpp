#include "cGoodsZz_Jz.h"

#include "Database.h"
#include "Dialect.h"
#include "EquipAuditClasses.h"
#include "ModuleInfo.h"
#include "RecordHelper.h"
#include "SystemObject.h"
#include "basCheckEQ.h"

cGoodsZz_Jz::cGoodsZz_Jz(QObject* parent)
    : AuditorBase(QStringLiteral("结转员工工具总帐(将上月期末数复制到下个月期初数)"), QString(), QString(), parent)
{
}

bool cGoodsZz_Jz::runCheck(int, int, int pemCheckAction)
{
    if (pemCheckAction != 0)
        return false;
    const int current = systemObject()->ModuleInfo(QStringLiteral("system")).CurrentPeriod();
    return CarryForward(current, dfGetNewKj(current));
}

bool cGoodsZz_Jz::CarryForward(int lOldKj, int lNewKj)
{
    return frame([&] {
        if (!execute(command(QStringLiteral("DELETE FROM EQGoodsZzTz WHERE 会计期间>=:new")).bind(QStringLiteral(":new"), lNewKj)))
            return false;
        // The closed period's rows are locked, in the order the postings lock them, before they are
        // read: a posting of that period still open on another workstation commits first, and its
        // holding is the one carried.
        command(QStringLiteral("SELECT AutoID FROM EQGoodsZzTz WHERE 会计期间=:old ORDER BY 员工ID,产品ID,产品批次")
                + database()->dialect().forUpdate())
            .bind(QStringLiteral(":old"), lOldKj)
            .Execute();
        if (!database()->Errors().isEmpty())
            return fail(database()->Errors().Description(), 8);
        const qint64 count = scalarId(command(QStringLiteral("SELECT COUNT(*) FROM EQGoodsZzTz WHERE 会计期间=:old AND 库存数量<>0"))
                                          .bind(QStringLiteral(":old"), lOldKj));
        if (count == 0)
            return true;
        qint64 first = 0;
        const QString error = recordHelper()->NewIDs(QStringLiteral("EQGoodsZzTz"), QStringLiteral("AutoID"), int(count), first);
        if (!error.isEmpty())
            return fail(error, 4);
        // The copies are numbered in the order of their source ids within the block just taken. A
        // year carry fills the 上月 columns as a month carry does: the postings of the new year
        // recompute a row from its 上月数量, and a row carried without it would lose the holding.
        return execute(
            command(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID,产品ID,仓库ID,员工ID,产品批次,会计期间,期初数量,期初重量,期初单价,"
                                   "期初金额,库存数量,库存重量,库存单价,库存金额,上月数量,上月重量,上月单价,上月金额) SELECT "
                                   ":first+(SELECT COUNT(*) FROM EQGoodsZzTz B WHERE B.会计期间=:old2 AND B.库存数量<>0 AND "
                                   "B.AutoID<A.AutoID),A.产品ID,A.仓库ID,A.员工ID,A.产品批次,:new,A.库存数量,A.库存重量,A.库存单价,"
                                   "A.库存金额,A.库存数量,A.库存重量,A.库存单价,A.库存金额,A.库存数量,A.库存重量,A.库存单价,A.库存金额 "
                                   "FROM EQGoodsZzTz A WHERE A.会计期间=:old AND A.库存数量<>0"))
                .bind(QStringLiteral(":first"), first)
                .bind(QStringLiteral(":old2"), lOldKj)
                .bind(QStringLiteral(":new"), lNewKj)
                .bind(QStringLiteral(":old"), lOldKj));
    });
}

EQUIPAUDIT_CLASS(cGoodsZz_Jz);

#include "moc_cGoodsZz_Jz.cpp"
