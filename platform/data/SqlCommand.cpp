/*
 * Collects a statement's values and hands the command to its Database, which runs it and calls
 * back with the query; the ways of running differ mainly in what that callback takes from it.
 * Bound values stay in the command after a run, so it can run again with some of them replaced.
 * m_db is a QPointer, which turns null once the Database is destroyed; a run then returns its
 * failure value without reporting an error.
 */
#include "SqlCommand.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include "Database.h"
#include "Money.h"
#include "PlaceholderText.h"
#include "RecordsetLoader.h"

namespace {

// Procedure and column names are concatenated into the statement, so only plain identifiers pass.
bool isIdentifier(const QString& name)
{
    // One dot is allowed, for a qualified name: "app.total" passes, while "a.b.c", "1st",
    // "total()" and an empty name do not.
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return rx.match(name).hasMatch();
}

} // namespace

SqlCommand::SqlCommand(Database* db, const QString& sql, int kind)
    : m_db(db), m_sql(sql), m_kind(kind)
{
}

SqlCommand& SqlCommand::bind(const QString& name, const QVariant& value)
{
    // Names are kept as given, with or without their ':'.
    const QStringView key = PlaceholderText::bareName(name);
    // Binding a name again replaces its value in place: after ":id", a bind of "id" finds the same
    // bare name, and the first spelling stays.
    for (auto& pair : m_named) {
        if (PlaceholderText::bareName(pair.first) == key) {
            pair.second = value;
            return *this;
        }
    }
    m_named.append({name, value});
    return *this;
}

SqlCommand& SqlCommand::bind(const QString& name, const Money& value)
{
    // The server's numeric columns take the decimal text digit for digit. The file database keeps
    // amounts as floating-point numbers, whose fifteen digits hold every amount below 1e11; the
    // decimal text would be read there as a text wherever no column gives it its type.
    return bind(name, m_db && m_db->isSqlite() ? QVariant(value.toDouble()) : QVariant(value.toString()));
}

SqlCommand& SqlCommand::addValue(const QVariant& value)
{
    m_positional.append(value);
    return *this;
}

bool SqlCommand::bindFile(const QString& name, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (m_db)
            m_db->fail(QStringLiteral("cannot read file %1: %2").arg(path, file.errorString()), m_sql);
        return false;
    }
    bind(name, file.readAll());
    return true;
}

qint64 SqlCommand::Execute()
{
    if (!m_db)
        return -1;
    qint64 affected = -1;
    const bool ok = m_db->run(*this, m_sql, [&](QSqlQuery& q, QSqlError*) {
        affected = m_db->rowsAffected(q);
        return true;
    });
    return ok ? affected : -1;
}

QVariant SqlCommand::Scalar()
{
    if (!m_db)
        return QVariant();
    QVariant value;
    const bool ok = m_db->run(*this, m_sql, [&](QSqlQuery& q, QSqlError*) {
        value = RecordsetLoader::firstValue(q);
        return true;
    });
    return ok ? value : QVariant();
}

::Recordset SqlCommand::Recordset()
{
    if (!m_db)
        return {};
    ::Recordset rs;
    // A failure returns a fresh Recordset, so whatever the loader had put into rs by then does not
    // reach the caller.
    const bool ok = m_db->run(*this, m_sql, [&](QSqlQuery& q, QSqlError* error) { return RecordsetLoader::load(q, &rs, error); });
    return ok ? rs : ::Recordset();
}

::Recordset SqlCommand::Recordset(const QVariant& parameterText)
{
    // The value takes the last "?" for this run only; removing it afterwards lets the next call
    // pass another one behind the same earlier values.
    addValue(parameterText);
    ::Recordset rs = Recordset();
    m_positional.removeLast();
    return rs;
}

QVariant SqlCommand::ExecuteInsert(const QString& idColumn)
{
    if (!m_db)
        return QVariant();
    if (!isIdentifier(idColumn)) {
        m_db->fail(QStringLiteral("invalid id column name: %1").arg(idColumn), m_sql);
        return QVariant();
    }
    QString sql = m_sql.trimmed();
    // A closing semicolon would end the statement before the added clause: "INSERT INTO t(a)
    // VALUES(1);" becomes "INSERT INTO t(a) VALUES(1) RETURNING id".
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    sql += QLatin1String(" RETURNING ") + idColumn;
    QVariant id;
    const bool ok = m_db->run(*this, sql, [&](QSqlQuery& q, QSqlError*) {
        id = RecordsetLoader::firstValue(q);
        return true;
    });
    return ok ? id : QVariant();
}

QString SqlCommand::statementText(QString* error) const
{
    if (m_kind != Database::StoredProcedure)
        return m_sql;
    if (m_db && m_db->driver() == QLatin1String("sqlite")) {
        *error = QStringLiteral("stored procedures are not available on the file database");
        return QString();
    }
    const QString name = m_sql.trimmed();
    if (!isIdentifier(name)) {
        *error = QStringLiteral("invalid stored procedure name: %1").arg(name);
        return QString();
    }
    // Named values add no mark here, so a procedure's arguments come from addValue(): two of them
    // for "f" give "SELECT * FROM f(?, ?)", none gives "SELECT * FROM f()".
    QStringList marks;
    for (int i = 0; i < m_positional.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("SELECT * FROM %1(%2)").arg(name, marks.join(QLatin1String(", ")));
}
