/*
 * Reads program settings from xt_billattribute. Single values go through column(), which takes the
 * first matching row, while items() returns the whole code list of an attribute. Each of these
 * reads leaves the database's error text in m_error. The two static functions only build SQL and
 * run nothing.
 */
#include "ProgramAttributes.h"

#include "Database.h"

ProgramAttributes::ProgramAttributes(Database& db, qint64 progId) : ProgramAttributes(db, progId, false) {}

ProgramAttributes::ProgramAttributes(Database& db, qint64 progId, bool anyProgram)
    : m_db(db), m_progId(progId), m_anyProgram(anyProgram)
{
}

ProgramAttributes ProgramAttributes::anyProgram(Database& db)
{
    return ProgramAttributes(db, 0, true);
}

QString ProgramAttributes::text(const QString& attribute, const QString& caption)
{
    return column(QStringLiteral("text"), attribute, caption);
}

QString ProgramAttributes::dataSource(const QString& attribute)
{
    return column(QStringLiteral("data_source"), attribute, QString());
}

// The column name goes into the SQL text because a name cannot be bound; the callers here pass
// fixed names.
QString ProgramAttributes::column(const QString& name, const QString& attribute, const QString& caption)
{
    QString sql = QStringLiteral("SELECT %1 FROM xt_billattribute%2 WHERE attribute = :attribute")
                      .arg(name, m_db.dialect().noLock());
    if (!m_anyProgram)
        sql += QStringLiteral(" AND ProgID = :prog");
    // Null and empty differ: a null caption drops the condition, an empty one looks for rows whose
    // caption is empty.
    if (!caption.isNull())
        sql += QStringLiteral(" AND caption = :caption");
    // Among duplicates the lowest autoid wins: of rows 7 and 12, row 7 is read.
    sql += QStringLiteral(" ORDER BY autoid") + m_db.dialect().limit(1);
    SqlCommand command = m_db.Command(sql);
    command.bind(QStringLiteral(":attribute"), attribute);
    // The binds repeat the conditions above, so that each placeholder in the text gets its value.
    if (!m_anyProgram)
        command.bind(QStringLiteral(":prog"), m_progId);
    if (!caption.isNull())
        command.bind(QStringLiteral(":caption"), caption);
    const QVariant value = command.Scalar();
    m_error = m_db.Errors().Description();
    // A missing row reads as an empty text, as a failed read may; m_error tells them apart.
    return value.toString();
}

Recordset ProgramAttributes::items(const QString& attribute)
{
    QVariantMap values;
    SqlCommand command = m_db.Command(itemsQuery(m_progId, attribute, values) + QStringLiteral(" ORDER BY code, autoid"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
    Recordset rows = command.Recordset();
    m_error = m_db.Errors().Description();
    return rows;
}

QString ProgramAttributes::itemsQuery(qint64 progId, const QString& attribute, QVariantMap& values)
{
    // Replaces whatever the caller's map held. The statement has no ORDER BY, so a caller can
    // append its own, as items() does.
    values = {{QStringLiteral("prog"), progId}, {QStringLiteral("attribute"), attribute}};
    return QStringLiteral("select code,caption from xt_billattribute where ProgID=:prog and attribute=:attribute");
}

QString ProgramAttributes::itemsStatement(qint64 progId, const QString& attribute)
{
    QString quoted = attribute;
    // Doubles quotes for the SQL literal: O'Neil becomes O''Neil.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The attribute is filled in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("select caption,code from xt_billattribute where ProgID=%1 and attribute ='%2'")
        .arg(progId)
        .arg(quoted);
}
