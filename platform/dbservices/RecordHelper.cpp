#include "RecordHelper.h"

#include "Database.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"

#include <QRegularExpression>

namespace {

// Table and column names are written into the statements, so only plain names pass (letters of
// any script, digits, "_", one optional qualifier).
bool isIdentifier(const QString& name)
{
    static const QRegularExpression rx(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*(\\.[\\p{L}_][\\p{L}\\p{N}_]*)?$"));
    return rx.match(name).hasMatch();
}

// Rows of a table, a view or a query, as one derived table whose columns the conditions name.
QString rowsOf(const QString& source)
{
    const QString s = source.trimmed();
    const QString select = isIdentifier(s) ? QStringLiteral("SELECT * FROM ") + s : s;
    return QStringLiteral("(") + select + QStringLiteral(") gd_rows");
}

QString whereOf(const QString& condition, const QString& more = QString())
{
    QString where = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : QStringLiteral("(") + condition + QStringLiteral(")");
    if (!more.trimmed().isEmpty())
        where += QStringLiteral(" AND (") + more + QStringLiteral(")");
    return where;
}

// Binds every value; a statement takes those whose placeholders it holds and passes over the rest.
void bindAll(SqlCommand& command, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
}

qint64 wholeNumber(const QVariant& value)
{
    return ValueConverter::ToId(value);
}

}  // namespace

QVariant RecordHelper::failure(const QString& text)
{
    m_error = text.isEmpty() ? QStringLiteral("数据库操作失败") : text;
    return m_error;
}

bool RecordHelper::ensureCounterTable()
{
    const Dialect& d = m_db->dialect();
    const QString create = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tablename %2 NOT NULL, keycolumn %2 NOT NULL, "
                                          "lastid %3 NOT NULL, PRIMARY KEY (tablename, keycolumn))")
                               .arg(counterTable(), d.textType(128), d.bigintType());
    if (m_db->Command(create).Execute() >= 0)
        return true;
    // Two first writers may race to create it on the server; the loser finds it made.
    const QString createError = m_db->Errors().Description();
    if (m_db->Command(QStringLiteral("SELECT COUNT(*) FROM ") + counterTable()).Scalar().isValid())
        return true;
    m_error = createError;
    return false;
}

// Whether the usual way to a counter failed for want of its row or its table, which the second
// way makes. Any other failure (the connection lost, the file busy or failing) failed the caller's
// work with it: tried again in a level of its own, the server would begin a transaction on a new
// session in the middle of the caller's, and what follows would be saved alone.
bool RecordHelper::counterMissing() const
{
    return !m_db->Errors().hasOwnWords();
}

QVariant RecordHelper::bumpCounter(const QString& table, const QString& keyColumn, int count)
{
    return bumpCounter(*m_db, table, keyColumn, count);
}

QVariant RecordHelper::bumpCounter(Database& db, const QString& table, const QString& keyColumn, int count)
{
    const QString sql = QStringLiteral("UPDATE %1 SET lastid = lastid + :n WHERE tablename = :t AND keycolumn = :k RETURNING lastid")
                            .arg(counterTable());
    return db.Command(sql)
        .bind(QStringLiteral("n"), count)
        .bind(QStringLiteral("t"), table.toLower())
        .bind(QStringLiteral("k"), keyColumn.toLower())
        .Scalar();
}

QString RecordHelper::NewID(const QString& table, const QString& keyColumn, qint64& id)
{
    return NewIDs(table, keyColumn, 1, id);
}

QString RecordHelper::NewIDs(const QString& table, const QString& keyColumn, int count, qint64& first)
{
    first = 0;
    if (!m_db)
        return failure(QStringLiteral("没有数据库连接")).toString();
    if (!isIdentifier(table) || !isIdentifier(keyColumn))
        return failure(QStringLiteral("无效的表名或字段名：%1.%2").arg(table, keyColumn)).toString();
    if (count < 1)
        return failure(QStringLiteral("无效的编号个数：%1").arg(count)).toString();
    if (m_db->InTransaction()) {
        if (Database* keys = m_db->keySession(); keys && m_db->takesKeysApart()) {
            QString error;
            if (takeApart(*keys, table, keyColumn, count, &first, &error))
                return error;
        }
    }

    {
        // The usual case, a counter row that is there, in a level that fails together: on the
        // server the update needs no savepoint of its own. Without the row (or the table) the level
        // is rolled back and the one below makes what is missing.
        TransactionGuard usual(*m_db, Database::Level::FailsTogether);
        if (!usual.active())
            return keysRefused();
        const QVariant last = bumpCounter(table, keyColumn, count);
        if (!last.isNull()) {
            if (!usual.commit())
                return keysRefused();
            first = wholeNumber(last) - count + 1;
            m_error.clear();
            return QString();
        }
    }
    if (!counterMissing())
        return keysRefused();
    TransactionGuard transaction(*m_db);
    if (!transaction.active())
        return keysRefused();
    QVariant next = bumpCounter(table, keyColumn, count);
    if (next.isNull() && !m_db->Errors().isEmpty()) {
        // A database that the schema did not make lacks the counter table: make it and try again.
        if (!ensureCounterTable())
            return failure(m_error).toString();
        next = bumpCounter(table, keyColumn, count);
    }
    if (next.isNull()) {
        if (!m_db->Errors().isEmpty())
            return keysRefused();
        // The first id of this table follows the ids it already holds.
        const QVariant largest = m_db->Command(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table)).Scalar();
        if (!m_db->Errors().isEmpty())
            return keysRefused();
        const QString start = QStringLiteral("INSERT INTO %1 (tablename, keycolumn, lastid) VALUES (:t, :k, :n)").arg(counterTable())
                              + m_db->dialect().upsertTail({QStringLiteral("tablename"), QStringLiteral("keycolumn")}, {});
        if (m_db->Command(start)
                .bind(QStringLiteral("t"), table.toLower())
                .bind(QStringLiteral("k"), keyColumn.toLower())
                .bind(QStringLiteral("n"), largest.isNull() ? qint64(0) : wholeNumber(largest))
                .Execute() < 0)
            return keysRefused();
        next = bumpCounter(table, keyColumn, count);
        if (next.isNull())
            return keysRefused();
    }
    if (!transaction.commit())
        return keysRefused();
    first = wholeNumber(next) - count + 1;
    m_error.clear();
    return QString();
}

bool RecordHelper::takeApart(Database& keys, const QString& table, const QString& keyColumn, int count, qint64* first,
                             QString* error)
{
    const QVariant last = bumpCounter(keys, table, keyColumn, count);
    bool taken = !last.isNull();
    if (taken) {
        *first = wholeNumber(last) - count + 1;
    } else if (!keys.Errors().hasOwnWords()) {
        // No counter row (or table) yet: made there too, in a short transaction of its own.
        RecordHelper made(&keys);
        taken = made.NewIDs(table, keyColumn, count, *first).isEmpty();
        // What the key session can't see (a table the caller's own transaction made) is counted
        // inside that transaction, as on the file database.
        if (!taken && !keys.Errors().hasOwnWords())
            return false;
    }
    if (taken) {
        m_error.clear();
        error->clear();
        return true;
    }
    // A key session the server never let in, ended (a restart, an idle bound of the server's, an
    // administrator) or lets in no more (its connection limit, a pool of one session per
    // workstation), or one behind a cut link, leaves the keys of the rest of the save to the save's
    // own transaction, as on the file database: the save goes on where its own session works and
    // is told its own session's trouble where it doesn't, without waiting for a new key session.
    // A key it may have taken before it went is a gap, which harms nothing; the next save's first
    // key makes the session again.
    if (keys.Errors().isConnectionLost() || keys.Errors().isCannotOpen()) {
        m_db->keepKeysInside();
        return false;
    }
    DatabaseError cause = keys.Errors();
    cause.tellAsNumberingWait(DatabaseError::Numbering::Keys);
    m_db->failTransaction(cause);
    *first = 0;
    *error = failure(m_db->Errors().Description()).toString();
    return true;
}

// Past the wait for a counter row, another workstation's save holds it: one that takes its keys
// inside its own transaction, its server having let no key session in.
QString RecordHelper::keysRefused()
{
    m_db->Errors().tellAsNumberingWait(DatabaseError::Numbering::Keys);
    return failure(m_db->Errors().Description()).toString();
}

qint64 RecordHelper::NewID(const QString& table, const QString& keyColumn)
{
    qint64 id = 0;
    NewID(table, keyColumn, id);
    return id;
}

qint64 RecordHelper::takeCounter(const QString& table, const QString& keyColumn)
{
    return m_db->Command(QStringLiteral("UPDATE %1 SET lastid = lastid WHERE tablename = :t AND keycolumn = :k").arg(counterTable()))
        .bind(QStringLiteral("t"), table)
        .bind(QStringLiteral("k"), keyColumn)
        .Execute();
}

bool RecordHelper::lockCounter(const QString& table, const QString& keyColumn)
{
    qint64 locked = takeCounter(table, keyColumn);
    if (locked < 0) {
        if (!ensureCounterTable())
            return false;
        locked = takeCounter(table, keyColumn);
    }
    if (locked == 0) {
        // A writer that makes the row at the same moment wins; this insert then waits for its
        // commit and leaves the row to it.
        const QString make = QStringLiteral("INSERT INTO %1 (tablename, keycolumn, lastid) VALUES (:t, :k, 0)").arg(counterTable())
                             + m_db->dialect().upsertTail({QStringLiteral("tablename"), QStringLiteral("keycolumn")}, {});
        if (m_db->Command(make).bind(QStringLiteral("t"), table).bind(QStringLiteral("k"), keyColumn).Execute() < 0)
            return false;
        locked = takeCounter(table, keyColumn);
    }
    if (locked != 1) {
        if (m_db->Errors().isEmpty())
            m_error = QStringLiteral("不能锁定编号计数：%1.%2").arg(table, keyColumn);
        else
            m_error = m_db->Errors().Description();
        return false;
    }
    return true;
}

bool RecordHelper::numberUnderLock(const QString& table, const QString& numberColumn, const QString& groupColumn,
                                   qint64 group, const QString& counterKey, qint64* next)
{
    // Read only now: the rows of a writer that held the lock before are committed and counted.
    const QVariant largest = m_db->Command(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = :g").arg(numberColumn, table, groupColumn))
                                 .bind(QStringLiteral("g"), group)
                                 .Scalar();
    if (!m_db->Errors().isEmpty())
        return false;
    *next = (largest.isNull() ? 0 : wholeNumber(largest)) + 1;
    return m_db->Command(QStringLiteral("UPDATE %1 SET lastid = :n WHERE tablename = :t AND keycolumn = :k").arg(counterTable()))
               .bind(QStringLiteral("n"), *next)
               .bind(QStringLiteral("t"), table.toLower())
               .bind(QStringLiteral("k"), counterKey)
               .Execute()
           == 1;
}

QString RecordHelper::NewNumber(const QString& table, const QString& numberColumn, const QString& groupColumn,
                                qint64 group, qint64& number)
{
    number = 0;
    if (!m_db)
        return failure(QStringLiteral("没有数据库连接")).toString();
    if (!isIdentifier(table) || !isIdentifier(numberColumn) || !isIdentifier(groupColumn))
        return failure(QStringLiteral("无效的表名或字段名：%1.%2").arg(table, numberColumn)).toString();

    // One counter row per group, named after the numbered column and the group it counts.
    const QString counterKey = QStringLiteral("%1@%2=%3").arg(numberColumn.toLower(), groupColumn.toLower()).arg(group);
    qint64 next = 0;
    {
        // The usual case, a counter row that is there, in a level that fails together: on the
        // server its statements need no savepoint each. Without the row (or the table) the level
        // is rolled back and the one below makes what is missing.
        TransactionGuard usual(*m_db, Database::Level::FailsTogether);
        if (!usual.active())
            return failure(m_db->Errors().Description()).toString();
        if (takeCounter(table.toLower(), counterKey) == 1) {
            if (!numberUnderLock(table, numberColumn, groupColumn, group, counterKey, &next) || !usual.commit())
                return failure(m_db->Errors().Description()).toString();
            number = next;
            m_error.clear();
            return QString();
        }
    }
    if (!counterMissing())
        return failure(m_db->Errors().Description()).toString();
    TransactionGuard transaction(*m_db);
    if (!transaction.active())
        return failure(m_db->Errors().Description()).toString();
    m_error.clear();
    if (!lockCounter(table.toLower(), counterKey))
        return failure(m_error.isEmpty() ? m_db->Errors().Description() : m_error).toString();
    if (!numberUnderLock(table, numberColumn, groupColumn, group, counterKey, &next))
        return failure(m_db->Errors().Description()).toString();
    if (!transaction.commit())
        return failure(m_db->Errors().Description()).toString();
    number = next;
    m_error.clear();
    return QString();
}

RecordHelper::RowLock RecordHelper::LockRow(const QString& table, const QString& keyColumn, qint64 id,
                                            const QString& versionColumn, qint64* version)
{
    *version = 0;
    if (!m_db) {
        failure(QStringLiteral("没有数据库连接"));
        return RowLock::Failed;
    }
    if (!isIdentifier(table) || !isIdentifier(keyColumn) || (!versionColumn.isEmpty() && !isIdentifier(versionColumn))) {
        failure(QStringLiteral("不能锁定记录：%1.%2").arg(table, keyColumn));
        return RowLock::Failed;
    }
    const QString read = versionColumn.isEmpty() ? keyColumn : versionColumn;
    Recordset rs = m_db->Command(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id").arg(read, table, keyColumn)
                                 + m_db->dialect().forUpdate())
                       .bind(QStringLiteral("id"), id)
                       .Recordset();
    if (!rs.isValid() || !m_db->Errors().isEmpty()) {
        failure(m_db->Errors().Description());
        return RowLock::Failed;
    }
    m_error.clear();
    if (rs.Eof())
        return RowLock::Missing;
    if (!versionColumn.isEmpty())
        *version = wholeNumber(rs.Fields(0));
    return RowLock::Locked;
}

bool RecordHelper::RaiseVersion(const QString& table, const QString& keyColumn, qint64 id, const QString& versionColumn)
{
    if (!m_db || !isIdentifier(table) || !isIdentifier(keyColumn) || !isIdentifier(versionColumn)) {
        failure(QString());
        return false;
    }
    const qint64 raised = m_db->Command(QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 = :id").arg(table, versionColumn, keyColumn))
                              .bind(QStringLiteral("id"), id)
                              .Execute();
    if (raised != 1) {
        failure(raised < 0 ? m_db->Errors().Description() : QStringLiteral("记录已经不存在：%1.%2=%3").arg(table, keyColumn).arg(id));
        return false;
    }
    m_error.clear();
    return true;
}

QVariant RecordHelper::locate(QString& position, Recordset& rs, const QString& from, const QString& where,
                              const QVariantMap& values, const QVariant& key, const QString& keyColumn,
                              bool withPosition)
{
    QVariantMap bound = values;
    bound.insert(QStringLiteral("gd_key"), key);
    const QString rowSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :gd_key").arg(from, keyColumn);
    SqlCommand row = m_db->Command(rowSql);
    bindAll(row, bound);
    rs = row.Recordset();
    if (!rs.isValid())
        return failure(m_db->Errors().Description());
    if (rs.IsEmpty()) {  // deleted by someone else in between
        rs = Recordset();
        return QVariant();
    }
    if (withPosition && m_counting && !countPosition(position, from, where, values, key, keyColumn))
        return failure(m_db->Errors().Description());
    m_error.clear();
    return QStringLiteral("");
}

bool RecordHelper::countPosition(QString& position, const QString& from, const QString& where, const QVariantMap& values,
                                 const QVariant& key, const QString& keyColumn)
{
    QVariantMap bound = values;
    bound.insert(QStringLiteral("gd_key"), key);
    const QString counted = isIdentifier(m_countTable) ? m_countTable : from;
    // Two plain counts read the key's index alone, without a test on every row; the second reads
    // only the keys after the record's, few for the recent records a user mostly opens.
    const QString countSql = QStringLiteral("SELECT (SELECT COUNT(*) FROM %2 WHERE %3), (SELECT COUNT(*) FROM %2 WHERE %3 AND %1 > :gd_key)")
                                 .arg(keyColumn, counted, where);
    SqlCommand count = m_db->Command(countSql);
    bindAll(count, bound);
    const Recordset counts = count.Recordset();
    if (!counts.isValid())
        return false;
    const qint64 total = wholeNumber(counts.value(0, 0));
    position = QStringLiteral("%1/%2").arg(total - wholeNumber(counts.value(0, 1))).arg(total);
    return true;
}

QString RecordHelper::startLocating(QString& position, Recordset& rs, const QString& keyColumn) const
{
    position.clear();
    rs = Recordset();
    if (!m_db)
        return QStringLiteral("没有数据库连接");
    if (!isIdentifier(keyColumn))
        return QStringLiteral("无效的字段名：%1").arg(keyColumn);
    return QString();
}

QVariant RecordHelper::MoveRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                                  int direction, qint64 currentId, const QString& keyColumn, int withPosition)
{
    return MoveRecord(position, rs, source, condition, QVariantMap(), direction, currentId, keyColumn, withPosition);
}

QVariant RecordHelper::MoveRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                                  const QVariantMap& values, int direction, qint64 currentId,
                                  const QString& keyColumn, int withPosition)
{
    if (const QString refusal = startLocating(position, rs, keyColumn); !refusal.isEmpty())
        return failure(refusal);
    const QString from = rowsOf(source);
    const QString where = whereOf(condition);
    QVariantMap bound = values;
    bound.insert(QStringLiteral("gd_current"), currentId);
    // The count table holds the source's keys under the same conditions, and its key's index
    // finds the next one without the source's joins.
    const QString keys = isIdentifier(m_countTable) ? m_countTable : from;
    auto keyWhere = [&](const char* aggregate, const QString& beyond) {
        const QString sql = QStringLiteral("SELECT %1(%2) FROM %3 WHERE %4")
                                .arg(QLatin1String(aggregate), keyColumn, keys, whereOf(condition, beyond));
        SqlCommand command = m_db->Command(sql);
        bindAll(command, bound);
        return command.Scalar();
    };

    QVariant key;
    switch (direction) {
    case First: key = keyWhere("MIN", QString()); break;
    case Last: key = keyWhere("MAX", QString()); break;
    case Next: key = keyWhere("MIN", keyColumn + QStringLiteral(" > :gd_current")); break;
    case Previous: key = keyWhere("MAX", keyColumn + QStringLiteral(" < :gd_current")); break;
    default: return failure(QStringLiteral("无效的记录移动方向：%1").arg(direction));
    }
    if (!m_db->Errors().isEmpty())
        return failure(m_db->Errors().Description());
    if (key.isNull() && direction == Next)
        key = keyWhere("MAX", QString());  // past the last row: stay on the last
    else if (key.isNull() && direction == Previous)
        key = keyWhere("MIN", QString());  // before the first row: stay on the first
    if (!m_db->Errors().isEmpty())
        return failure(m_db->Errors().Description());
    if (key.isNull()) {
        m_error.clear();
        return QVariant();
    }
    return locate(position, rs, from, where, values, key, keyColumn, withPosition != 0);
}

QVariant RecordHelper::FindRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                                  const QString& findCondition, const QString& keyColumn)
{
    return FindRecord(position, rs, source, condition, findCondition, QVariantMap(), keyColumn);
}

QVariant RecordHelper::FindRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                                  const QString& findCondition, const QVariantMap& findValues, const QString& keyColumn)
{
    if (const QString refusal = startLocating(position, rs, keyColumn); !refusal.isEmpty())
        return failure(refusal);
    const QString from = rowsOf(source);
    // The first row by key that meets both conditions, read with the statement that finds it.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3").arg(from, whereOf(condition, findCondition), keyColumn)
                        + m_db->dialect().limit(1);
    SqlCommand command = m_db->Command(sql);
    bindAll(command, findValues);
    rs = command.Recordset();
    if (!rs.isValid())
        return failure(m_db->Errors().Description());
    if (rs.IsEmpty()) {
        rs = Recordset();
        m_error.clear();
        return QVariant();
    }
    if (m_counting && !countPosition(position, from, whereOf(condition), findValues, rs.Fields(keyColumn), keyColumn))
        return failure(m_db->Errors().Description());
    m_error.clear();
    return QStringLiteral("");
}

QString RecordHelper::DateText(const QVariant& date)
{
    const QDateTime dt = ValueConverter::toDateTime(date);
    if (!dt.isValid() || dt.date() <= QDate(1900, 1, 1))
        return QString();
    return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
}

int RecordHelper::accountingPeriod(const QDate& day, int closingDay)
{
    int year = day.year();
    int month = day.month();
    if (day.day() > closingDay && ++month == 13) {
        month = 1;
        ++year;
    }
    return year * 100 + month;
}

QString RecordHelper::CheckPeriod(const QVariant& date, int period, int closingDay)
{
    const QDateTime dt = ValueConverter::toDateTime(date);
    if (!dt.isValid())
        return QStringLiteral("单据日期无效：%1").arg(ValueConverter::ToText(date));
    const int actual = accountingPeriod(dt.date(), closingDay);
    if (actual == period)
        return QString();
    return QStringLiteral("单据日期%1属于会计期间%2，不属于会计期间%3！")
        .arg(dt.date().toString(QStringLiteral("yyyy-MM-dd")))
        .arg(actual)
        .arg(period);
}
