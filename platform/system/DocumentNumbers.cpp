/*
 * Gives out and takes back document numbers built from a rule, a date and a counter row in the
 * database. next and release both clear m_error, read the program's rule and format the date with
 * it; that text, together with the program, is the key of the counter row. Each database step is
 * followed by a check that ends the call through fail, so lastError holds the reason whenever one
 * of them returns false.
 */
#include "DocumentNumbers.h"

#include "Database.h"

// Returns false so that callers can end with "return fail(...)"; the general text keeps lastError
// from being empty after a failure.
bool DocumentNumbers::fail(const QString& description)
{
    m_error = description.isEmpty() ? QStringLiteral("单据编号出错") : description;
    return false;
}

// A failed query also returns the default rule, so callers must look at the database's error
// before using the result, as next and release do.
DocumentNumbers::Rule DocumentNumbers::rule(int progId)
{
    Rule rule;
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT prefix, dateformat, serialwidth FROM xt_numberrule"
                                                  " WHERE progid = :prog"))
                         .bind(QStringLiteral(":prog"), progId)
                         .Recordset();
    if (rs.isValid() && !rs.Eof()) {
        rule.prefix = rs.Fields(0).toString().trimmed();
        const QString dateFormat = rs.Fields(1).toString().trimmed();
        if (!dateFormat.isEmpty())
            rule.dateFormat = dateFormat;
        // Holds the width between 1 and 12: a null reads as 0 and becomes 1, and 20 becomes 12.
        rule.serialWidth = qBound(1, rs.Fields(2).toInt(), 12);
    }
    return rule;
}

// The width is a minimum: with width 4, serial 3 becomes "0003", but 12345 keeps its five digits
// and the number grows longer.
QString DocumentNumbers::format(const Rule& rule, const QDate& date, qint64 serial)
{
    return rule.prefix + date.toString(rule.dateFormat)
        + QString::number(serial).rightJustified(rule.serialWidth, QLatin1Char('0'));
}

bool DocumentNumbers::next(int progId, const QDate& date, QString& number, bool preview)
{
    m_error.clear();
    if (!m_db)
        return fail(QStringLiteral("单据编号没有数据库连接"));
    if (!date.isValid())
        return fail(QStringLiteral("单据日期无效，不能生成单据编号"));
    const Rule r = rule(progId);
    if (!m_db->Errors().Description().isEmpty())
        return fail(m_db->Errors().Description());
    // The date format also decides how long a serial runs: 2024-05-17 under "yyyyMM" is "202405",
    // so the whole month shares one counter, while "yyyyMMdd" starts again each day.
    const QString day = date.toString(r.dateFormat);

    QVariant serial;
    if (preview) {
        const QVariant last = m_db->Command(QStringLiteral("SELECT lastserial FROM xt_numbercounter"
                                                           " WHERE progid = :prog AND numberdate = :day"))
                                  .bind(QStringLiteral(":prog"), progId)
                                  .bind(QStringLiteral(":day"), day)
                                  .Scalar();
        if (!m_db->Errors().Description().isEmpty())
            return fail(m_db->Errors().Description());
        // No counter row yet gives a null, which reads as 0, so the preview shows 1. Nothing is
        // reserved, and a later call may return another number.
        serial = last.toLongLong() + 1;
    } else {
        // One statement both creates the day's counter and raises it: atomic on both backends.
        serial = m_db->Command(QStringLiteral("INSERT INTO xt_numbercounter (progid, numberdate, lastserial)"
                                              " VALUES (:prog, :day, 1)"
                                              " ON CONFLICT (progid, numberdate)"
                                              " DO UPDATE SET lastserial = xt_numbercounter.lastserial + 1"
                                              " RETURNING lastserial"))
                     .bind(QStringLiteral(":prog"), progId)
                     .bind(QStringLiteral(":day"), day)
                     .Scalar();
        if (serial.isNull()) {
            // Past the wait for the day's counter, another workstation's save of the program holds it.
            m_db->Errors().tellAsNumberingWait(DatabaseError::Numbering::Documents);
            return fail(m_db->Errors().Description());
        }
    }
    number = format(r, date, serial.toLongLong());
    return true;
}

// True means that no error occurred, not that the counter went down.
bool DocumentNumbers::release(int progId, const QDate& date, const QString& number)
{
    m_error.clear();
    if (!m_db)
        return fail(QStringLiteral("单据编号没有数据库连接"));
    if (!date.isValid())
        return true;  // a number without a date was never counted
    const Rule r = rule(progId);
    if (!m_db->Errors().Description().isEmpty())
        return fail(m_db->Errors().Description());
    const QString day = date.toString(r.dateFormat);
    const QVariant last = m_db->Command(QStringLiteral("SELECT lastserial FROM xt_numbercounter"
                                                       " WHERE progid = :prog AND numberdate = :day"))
                              .bind(QStringLiteral(":prog"), progId)
                              .bind(QStringLiteral(":day"), day)
                              .Scalar();
    if (!m_db->Errors().Description().isEmpty())
        return fail(m_db->Errors().Description());
    const qint64 lastSerial = last.toLongLong();
    // With the counter at 7 only the number formatted from 7 is taken back; the one from 6 stays
    // used. The comparison uses today's rule, so a number made under another prefix or width does
    // not match either. A missing counter row reads as 0 and ends here too.
    if (lastSerial < 1 || format(r, date, lastSerial) != number.trimmed())
        return true;
    // Lowered only while it is still the last number: another writer may have taken one since.
    if (m_db->Command(QStringLiteral("UPDATE xt_numbercounter SET lastserial = lastserial - 1"
                                     " WHERE progid = :prog AND numberdate = :day AND lastserial = :last"))
            .bind(QStringLiteral(":prog"), progId)
            .bind(QStringLiteral(":day"), day)
            .bind(QStringLiteral(":last"), lastSerial)
            .Execute()
        < 0)
        return fail(m_db->Errors().Description());
    // Also reached when the UPDATE matched no row because the counter had moved on.
    return true;
}
