#pragma once

#include <QString>

class Database;

// The state of one repair order (qxdj) as the tools test it, read inside the tool's transaction
// with the row locked, so that no other workstation changes it between the test and the write.
struct RepairOrderRow
{
    static constexpr char VoidedMark[] = "20";
    static constexpr qint64 ReleasedBit = 128;

    bool found = false;
    QString mark;
    qint64 sign = 0;
    int progId = 0;

    bool voided() const { return mark == QLatin1String(VoidedMark); }
    bool released() const { return (sign & ReleasedBit) != 0; }

    // An order that is not there reads as not found; a failed read leaves the reason in
    // db.Errors().
    static RepairOrderRow lock(Database& db, qint64 id);

    // Why the vehicle of the order may not leave the shop, or empty text when it may: the order is
    // gone, voided, or has no audited settlement (the list's 出厂 button tests the same).
    QString releaseRefusal(Database& db, qint64 id) const;

    // Whether a statement over the order (bound as :id) gives a row.
    static bool hasRow(Database& db, const QString& sql, qint64 id);
};

// The texts of the tools' refusals that several tools show.
namespace RepairOrderTexts {
inline QString notSelected() { return QStringLiteral("维修委托单不存在,请先选择!"); }
}
