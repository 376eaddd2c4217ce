#include "BalanceRows.h"

#include <algorithm>
#include <map>

#include "Database.h"
#include "Dialect.h"
#include "Recordset.h"
#include "SqlCommand.h"

namespace {

QString failureOf(const Database& db, const QString& fallback)
{
    return db.Errors().isEmpty() ? fallback : db.Errors().Description();
}

} // namespace

bool BalanceRows::locksRows() const
{
    return !m_db.dialect().forUpdate().isEmpty();
}

QString BalanceRows::take(std::vector<Key> keys, bool makeMissing)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (auto first = keys.cbegin(); first != keys.cend();) {
        const auto last = std::find_if(first, keys.cend(), [&](const Key& key) {
            return key.ccode != first->ccode || key.customer != first->customer;
        });
        const QString error = takeAccount(first, last, makeMissing);
        if (!error.isEmpty())
            return error;
        first = last;
    }
    return QString();
}

// The pair's key row, made if absent and then locked. Every posting of the pair meets here before
// it reads a period row, so a second one waits until the first has committed, and reads then
// (its statements see what was committed before each began) every period row the first made.
// Without it a posting into a period that has no row yet would lock nothing, and one that waited
// on an older row would still not see the rows made beside it.
bool BalanceRows::lockPair(const QString& ccode, qint64 customer)
{
    const QStringList key{QStringLiteral("ccode"), QStringLiteral("icus_id")};
    if (m_db.Command(QStringLiteral("INSERT INTO gl_accass_key (ccode, icus_id) VALUES (:c, :u)")
                     + m_db.dialect().upsertTail(key, {}))
            .bind(QStringLiteral("c"), ccode)
            .bind(QStringLiteral("u"), customer)
            .Execute()
        < 0)
        return false;
    const Recordset rs = m_db.Command(QStringLiteral("SELECT ccode FROM gl_accass_key WHERE ccode = :c AND icus_id = :u")
                                      + m_db.dialect().forUpdate())
                             .bind(QStringLiteral("c"), ccode)
                             .bind(QStringLiteral("u"), customer)
                             .Recordset();
    return rs.isValid() && rs.RecordCount() == 1;
}

// One account of one customer; the keys are its periods, ascending.
QString BalanceRows::takeAccount(std::vector<Key>::const_iterator first, std::vector<Key>::const_iterator last,
                                 bool makeMissing)
{
    const Dialect& dialect = m_db.dialect();
    if (locksRows() && !lockPair(first->ccode, first->customer))
        return failureOf(m_db, QStringLiteral("不能锁定科目余额：%1").arg(first->ccode));
    // The row brought forward into the first period is held as well: a posting into the period
    // before adds to it and carries into the rows from there on.
    const QString read =
        QStringLiteral("SELECT iperiod, me FROM gl_accass WHERE ccode = :c AND icus_id = :u AND iperiod >= ")
        + dialect.coalesce(QStringLiteral("(SELECT MAX(iperiod) FROM gl_accass WHERE ccode = :c AND icus_id = :u "
                                          "AND iperiod < :p)"),
                           QStringLiteral(":p"))
        + QStringLiteral(" ORDER BY iperiod") + dialect.forUpdate();
    std::map<qint32, Money> rows;
    auto load = [&] {
        rows.clear();
        const Recordset rs = m_db.Command(read)
                                 .bind(QStringLiteral("c"), first->ccode)
                                 .bind(QStringLiteral("u"), first->customer)
                                 .bind(QStringLiteral("p"), first->period)
                                 .Recordset();
        if (!rs.isValid())
            return false;
        for (int i = 0; i < rs.RecordCount(); ++i)
            rows[rs.value(i, 0).toInt()] = rs.money(i, 1);
        return true;
    };
    if (!load())
        return failureOf(m_db, QStringLiteral("不能读取科目余额：%1").arg(first->ccode));

    QVariant side;
    for (auto key = first; key != last; ++key) {
        if (rows.count(key->period) != 0 || !makeMissing)
            continue;
        if (side.isNull()) {
            side = m_db.Command(QStringLiteral("SELECT cbal FROM gl_code WHERE ccode = :c"))
                       .bind(QStringLiteral("c"), key->ccode)
                       .Scalar();
            if (!m_db.Errors().isEmpty())
                return m_db.Errors().Description();
            if (side.toString().isEmpty())
                side = QStringLiteral("借");
        }
        const auto before = rows.lower_bound(key->period);
        const Money opening = before == rows.begin() ? Money() : std::prev(before)->second;
        const QString insert = QStringLiteral("INSERT INTO gl_accass (iperiod, ccode, icus_id, cendd_c, mb, md, mc, me) "
                                              "VALUES (:p, :c, :u, :b, :mb, 0, 0, :me)")
                               + dialect.upsertTail({QStringLiteral("iperiod"), QStringLiteral("ccode"), QStringLiteral("icus_id")}, {});
        const qint64 made = m_db.Command(insert)
                                .bind(QStringLiteral("p"), key->period)
                                .bind(QStringLiteral("c"), key->ccode)
                                .bind(QStringLiteral("u"), key->customer)
                                .bind(QStringLiteral("b"), side)
                                .bind(QStringLiteral("mb"), opening)
                                .bind(QStringLiteral("me"), opening)
                                .Execute();
        if (made < 0)
            return m_db.Errors().Description();
        if (made == 1) {
            rows[key->period] = opening;
            continue;
        }
        // Made by another posting meanwhile, whose commit the insert waited for: read (and hold)
        // the rows again as that posting left them.
        if (!load())
            return failureOf(m_db, QStringLiteral("不能读取科目余额：%1").arg(key->ccode));
        if (rows.count(key->period) == 0)
            return QStringLiteral("不能记入科目余额：%1").arg(key->ccode);
    }
    return QString();
}

bool BalanceRows::keysOfPosting(qint64 id, std::vector<Key>* keys, bool* found)
{
    // The row's own first, then the rows of its document (through the source index), or of its
    // voucher when it names no document; a row of neither stands alone.
    const Recordset rs =
        m_db.Command(QStringLiteral(
                         "SELECT 0, ccode, icus_id, iperiod FROM gl_accvouch WHERE i_id = :id "
                         "UNION SELECT 1, g.ccode, g.icus_id, g.iperiod FROM gl_accvouch r JOIN gl_accvouch g "
                         "ON g.ioutprogid = r.ioutprogid AND g.iouti_id = r.iouti_id "
                         "WHERE r.i_id = :id AND (r.ioutprogid <> 0 OR r.iouti_id <> 0) "
                         "UNION SELECT 1, g.ccode, g.icus_id, g.iperiod FROM gl_accvouch r JOIN gl_accvouch g "
                         "ON g.progid = r.progid AND g.ino_id = r.ino_id "
                         "WHERE r.i_id = :id AND r.ioutprogid = 0 AND r.iouti_id = 0 AND r.ino_id <> 0"))
            .bind(QStringLiteral("id"), id)
            .Recordset();
    if (!rs.isValid())
        return false;
    *found = false;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        *found = *found || rs.value(i, 0).toInt() == 0;
        keys->push_back({rs.value(i, 1).toString(), rs.value(i, 2).toLongLong(), rs.value(i, 3).toInt()});
    }
    return true;
}

// The sums are rounded to the four decimals of an amount as they are written: the file database
// adds floating-point numbers, and a balance that had drifted off its decimals would no longer
// compare equal to zero or to the amount it stands for.
bool BalanceRows::post(const Key& key, Money md, Money mc, int sign)
{
    const Money debit = md * sign;
    const Money credit = mc * sign;
    const Money change = debit - credit;
    if (m_db.Command(QStringLiteral("UPDATE gl_accass SET md = ROUND(md + :d, 4), mc = ROUND(mc + :k, 4), "
                                    "me = ROUND(me + :m, 4) WHERE iperiod = :p AND ccode = :c AND icus_id = :u"))
            .bind(QStringLiteral("d"), debit)
            .bind(QStringLiteral("k"), credit)
            .bind(QStringLiteral("m"), change)
            .bind(QStringLiteral("p"), key.period)
            .bind(QStringLiteral("c"), key.ccode)
            .bind(QStringLiteral("u"), key.customer)
            .Execute()
        != 1)
        return false;
    return m_db.Command(QStringLiteral("UPDATE gl_accass SET mb = ROUND(mb + :m, 4), me = ROUND(me + :m, 4) "
                                       "WHERE ccode = :c AND icus_id = :u AND iperiod > :p"))
               .bind(QStringLiteral("m"), change)
               .bind(QStringLiteral("c"), key.ccode)
               .bind(QStringLiteral("u"), key.customer)
               .bind(QStringLiteral("p"), key.period)
               .Execute()
           >= 0;
}
