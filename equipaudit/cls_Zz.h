#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <tuple>

class RecordHelper;
#include "clsError.h"

class Database;
class SqlCommand;
class SystemObject;

// The employee tool ledger (EQGoodsZzTz): one row per period, employee, tool and batch that sums
// the period's journal (EQGoodsMx) and takes the closing quantity of the period before as its
// 上月数量. The posting auditors recompute a key's row after they changed its journal, then roll
// the closing quantity forward up to the current period. Nothing here opens a transaction: the
// audit run that calls it holds one, and every ledger row is locked in it before it is read. New
// rows take their ids from the id counter, so that ids given here and by every other writer never
// meet.
class cls_Zz : public QObject
{
    Q_OBJECT

public:
    explicit cls_Zz(QObject* parent = nullptr);
    ~cls_Zz() override;

    Q_INVOKABLE bool Init(SystemObject* poSystem);
    // Recomputes (creating it when missing) the row of the key in period plKj from the journal.
    Q_INVOKABLE bool SumGoodsZzTz(int plKj, qint64 plGyID, qint64 plCpID, const QString& psCpPc);
    // Carries the key's closing quantity from lDjKj into every later period up to lCurKj.
    Q_INVOKABLE bool CalcNextMonth(int lDjKj, int lCurKj, qint64 plGyID, qint64 plCpID, const QString& psCpPc);
    Q_INVOKABLE int dfGetNewKj(int plOldKj) const;

    // The rows a posting recomputes, made and locked before its first line is posted: for each key
    // (employee, tool, batch) the rows from the earliest period a line posts it in up to lCurKj.
    // The ids of the rows still to make are taken first and the keys are locked in this map's
    // order, so that two postings never wait on each other through the ledger or its id counter.
    using KeyPeriods = std::map<std::tuple<qint64, qint64, QString>, int>;
    bool LockKeys(const KeyPeriods& keys, int lCurKj);

    IError* Error() { return &moError; }

private:
    struct Key
    {
        int period;
        qint64 employee;
        qint64 product;
        QString batch;
    };
    SqlCommand keyed(const QString& sql, const Key& key) const;
    // The id of the key's row, made (with its key alone, every number 0) when missing, and locked
    // until the posting's transaction ends; 0 after a failure, which has been reported.
    qint64 rowOf(const Key& key, bool* failed);
    // 期初数量, the movements and 库存数量 of the row from 上月数量 and the period's journal.
    bool recompute(qint64 id, const Key& key);
    // The periods of the key from plKj up to lCurKj (plKj alone when it is later).
    static QList<int> periodsFrom(int plKj, int lCurKj);
    bool failed(const QString& text, int level, const QString& title);

    SystemObject* moSystem = nullptr;
    Database* moDatabase = nullptr;
    std::unique_ptr<RecordHelper> moRecordHelper;
    clsError moError;
    // Ids LockKeys took for the rows it makes: the next one and how many are left.
    qint64 m_reserved = 0;
    int m_reservedLeft = 0;
};
