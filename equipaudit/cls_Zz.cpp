#include "cls_Zz.h"

#include <algorithm>

#include "AuditLogger.h"
#include "Database.h"
#include "Dialect.h"
#include "DialogService.h"
#include "EquipAuditClasses.h"
#include "RecordHelper.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "basCheckEQ.h"

namespace {

// The journal sums of one key in one period, for the ledger row's columns.
const char* const RecomputeSql =
    "UPDATE EQGoodsZzTz SET "
    "期初数量=上月数量+(SELECT COALESCE(SUM(M.调整数),0) FROM EQGoodsMx M WHERE %1),"
    "本月借用数=(SELECT COALESCE(SUM(M.借用数),0) FROM EQGoodsMx M WHERE %1),"
    "本月归还数=(SELECT COALESCE(SUM(M.归还数),0) FROM EQGoodsMx M WHERE %1),"
    "本月报损数=(SELECT COALESCE(SUM(M.报损数),0) FROM EQGoodsMx M WHERE %1) WHERE AutoID=:id";
const char* const JournalKey =
    "M.会计期间=:kj AND M.员工ID=:gy AND M.产品ID=:cp AND M.产品批次=:pc";
const char* const LedgerKey = "会计期间=:kj AND 员工ID=:gy AND 产品ID=:cp AND 产品批次=:pc";

} // namespace

cls_Zz::cls_Zz(QObject* parent) : QObject(parent) {}

cls_Zz::~cls_Zz() = default;

bool cls_Zz::Init(SystemObject* poSystem)
{
    moSystem = poSystem;
    moDatabase = poSystem ? poSystem->Database() : nullptr;
    moRecordHelper = std::make_unique<RecordHelper>(moDatabase);
    if (!moDatabase) {
        DialogService::MsgBox(QStringLiteral("Init::没有数据库连接"));
        return false;
    }
    return true;
}

int cls_Zz::dfGetNewKj(int plOldKj) const
{
    return ::dfGetNewKj(plOldKj);
}

SqlCommand cls_Zz::keyed(const QString& sql, const Key& key) const
{
    SqlCommand command = moDatabase->Command(sql, 1);
    command.bind(QStringLiteral(":kj"), key.period)
        .bind(QStringLiteral(":gy"), key.employee)
        .bind(QStringLiteral(":cp"), key.product)
        .bind(QStringLiteral(":pc"), key.batch);
    return command;
}

bool cls_Zz::failed(const QString& text, int level, const QString& title)
{
    ReportError(&moError, text, level, title);
    return false;
}

qint64 cls_Zz::rowOf(const Key& key, bool* failedRead)
{
    *failedRead = false;
    // The row is shared by every document of the key: it is locked before anything of it, or of
    // the journal it sums, is read, so that a posting of the same key on another workstation
    // commits first and its journal rows are counted here.
    const QString lockRow = QStringLiteral("SELECT AutoID FROM EQGoodsZzTz WHERE %1").arg(QString::fromUtf8(LedgerKey))
                            + moDatabase->dialect().forUpdate();
    qint64 found = ValueConverter::ToId(keyed(lockRow, key).Scalar());
    if (!moDatabase->Errors().isEmpty()) {
        *failedRead = true;
        return failed(moDatabase->Errors().Description(), 8, QStringLiteral("错误：")), 0;
    }
    if (found > 0)
        return found;
    qint64 id = 0;
    if (m_reservedLeft > 0) {
        id = m_reserved++;
        --m_reservedLeft;
    } else {
        const QString error = moRecordHelper->NewID(QStringLiteral("EQGoodsZzTz"), QStringLiteral("AutoID"), id);
        if (!error.isEmpty()) {
            *failedRead = true;
            return failed(error, 4, QStringLiteral("审核")), 0;
        }
    }
    // A row of the key that another workstation is making meanwhile makes this statement wait for
    // it and then leaves it alone; either way the key has one row, read and locked again below.
    keyed(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 产品ID, 会计期间, 员工ID, 产品批次) VALUES (:id, :cp, :kj, :gy, :pc)")
              + moDatabase->dialect().upsertTail({QStringLiteral("会计期间"), QStringLiteral("员工ID"), QStringLiteral("产品ID"),
                                                  QStringLiteral("产品批次")},
                                                 {}),
          key)
        .bind(QStringLiteral(":id"), id)
        .Execute();
    if (moDatabase->Errors().isEmpty())
        found = ValueConverter::ToId(keyed(lockRow, key).Scalar());
    if (!moDatabase->Errors().isEmpty() || found <= 0) {
        *failedRead = true;
        return failed(moDatabase->Errors().Description(), 8, QStringLiteral("错误：")), 0;
    }
    return found;
}

QList<int> cls_Zz::periodsFrom(int plKj, int lCurKj)
{
    QList<int> periods{plKj};
    for (int next = ::dfGetNewKj(plKj); next <= lCurKj; next = ::dfGetNewKj(next))
        periods << next;
    return periods;
}

bool cls_Zz::LockKeys(const KeyPeriods& keys, int lCurKj)
{
    if (!moDatabase)
        return failed(QStringLiteral("-->SumGoodsZzTz::没有数据库连接"), 8, QStringLiteral("审核"));
    // Rows missing now, counted without a lock: a row made meanwhile by another posting only
    // leaves an id unused, and one missing beyond the count takes its id on its own.
    int missing = 0;
    for (const auto& [key, from] : keys) {
        const QList<int> periods = periodsFrom(from, lCurKj);
        const qint64 there = ValueConverter::ToId(
            moDatabase
                ->Command(QStringLiteral("SELECT COUNT(*) FROM EQGoodsZzTz WHERE 员工ID=:gy AND 产品ID=:cp AND 产品批次=:pc"
                                         " AND 会计期间>=:first AND 会计期间<=:last"),
                          1)
                .bind(QStringLiteral(":gy"), std::get<0>(key))
                .bind(QStringLiteral(":cp"), std::get<1>(key))
                .bind(QStringLiteral(":pc"), std::get<2>(key))
                .bind(QStringLiteral(":first"), periods.first())
                .bind(QStringLiteral(":last"), periods.last())
                .Scalar());
        // On the server a failed read ends the run's transaction, and what failed next would be
        // reported in place of it.
        if (!moDatabase->Errors().isEmpty())
            return failed(moDatabase->Errors().Description(), 8, QStringLiteral("错误："));
        missing += std::max(0, int(periods.size() - there));
    }
    m_reservedLeft = 0;
    if (missing > 0) {
        const QString error = moRecordHelper->NewIDs(QStringLiteral("EQGoodsZzTz"), QStringLiteral("AutoID"), missing, m_reserved);
        if (!error.isEmpty())
            return failed(error, 4, QStringLiteral("审核"));
        m_reservedLeft = missing;
    }
    for (const auto& [key, from] : keys) {
        for (int period : periodsFrom(from, lCurKj)) {
            bool readFailed = false;
            rowOf(Key{period, std::get<0>(key), std::get<1>(key), std::get<2>(key)}, &readFailed);
            if (readFailed)
                return false;
        }
    }
    return true;
}

bool cls_Zz::recompute(qint64 id, const Key& key)
{
    keyed(QString::fromUtf8(RecomputeSql).arg(QString::fromUtf8(JournalKey)), key).bind(QStringLiteral(":id"), id).Execute();
    if (!moDatabase->Errors().isEmpty())
        return failed(moDatabase->Errors().Description(), 8, QStringLiteral("错误："));
    moDatabase
        ->Command(QStringLiteral("UPDATE EQGoodsZzTz SET 库存数量=期初数量+本月借用数-本月归还数-本月报损数 WHERE AutoID=:id"), 1)
        .bind(QStringLiteral(":id"), id)
        .Execute();
    if (!moDatabase->Errors().isEmpty())
        return failed(moDatabase->Errors().Description(), 8, QStringLiteral("错误："));
    return true;
}

bool cls_Zz::SumGoodsZzTz(int plKj, qint64 plGyID, qint64 plCpID, const QString& psCpPc)
{
    if (!moDatabase)
        return failed(QStringLiteral("-->SumGoodsZzTz::没有数据库连接"), 8, QStringLiteral("审核"));
    const Key key{plKj, plGyID, plCpID, psCpPc};
    bool readFailed = false;
    const qint64 id = rowOf(key, &readFailed);
    return !readFailed && recompute(id, key);
}

bool cls_Zz::CalcNextMonth(int lDjKj, int lCurKj, qint64 plGyID, qint64 plCpID, const QString& psCpPc)
{
    if (!moDatabase) {
        DialogService::MsgBox(QStringLiteral("CalcNextMonth::没有数据库连接"));
        return false;
    }
    for (int period = lDjKj, next = ::dfGetNewKj(lDjKj); next <= lCurKj; period = next, next = ::dfGetNewKj(next)) {
        const Key key{next, plGyID, plCpID, psCpPc};
        bool readFailed = false;
        const qint64 id = rowOf(key, &readFailed);
        bool carried = !readFailed;
        if (carried) {
            // The closing quantity of the period before; a key without a row there carries 0.
            keyed(QStringLiteral("UPDATE EQGoodsZzTz SET 上月数量=COALESCE((SELECT P.库存数量 FROM EQGoodsZzTz P WHERE "
                                 "P.会计期间=:prev AND P.员工ID=:gy AND P.产品ID=:cp AND P.产品批次=:pc),0) WHERE AutoID=:id"),
                  key)
                .bind(QStringLiteral(":prev"), period)
                .bind(QStringLiteral(":id"), id)
                .Execute();
            carried = moDatabase->Errors().isEmpty() && recompute(id, key);
        }
        if (!carried) {
            const QString why = moDatabase->Errors().Description();
            // Found while an audit or a carry-forward holds its rows: told once it is rolled back.
            DialogService::tellAfterTransactions(QStringLiteral("EQGoodsZzTz::") + why);
            return false;
        }
    }
    return true;
}

EQUIPAUDIT_CLASS(cls_Zz);

#include "moc_cls_Zz.cpp"
