/*
 * Writes changed fields into one row by optimistic checking: a single UPDATE carries both the new
 * values and, in its WHERE, the values once read. If it hits no row, changedSince reads the row
 * again and lists the fields that differ, and storedAs turns each current value into the text a
 * clerk knows. Table and column names are spliced into the SQL and so must pass
 * RowWriter::isPlainName, while values are bound. Everything runs on the caller's Database, and
 * nothing here commits or rolls back.
 */
#include "FieldWriteBack.h"

#include "Database.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

namespace {

// The value the check compares with: a text read from a Null column is the empty text, never a
// Null bound (which would match nothing, and refuse a field nobody changed).
QVariant checkedValue(const FieldWriteBack::Field& field)
{
    if (field.number)
        return ValueConverter::ToId(field.stored);
    const QString text = ValueConverter::ToText(field.stored);
    return text.isNull() ? QStringLiteral("") : text;
}

// Compares in the same terms as the UPDATE's check, after conversion to a number or a text. Null
// and empty text count as equal here without extra care, since Qt treats a null QString as equal
// to an empty one.
bool sameAsStored(const FieldWriteBack::Field& field, const QVariant& current)
{
    if (field.number)
        return ValueConverter::ToId(current) == ValueConverter::ToId(field.stored);
    return ValueConverter::ToText(current) == ValueConverter::ToText(field.stored);
}

// The fields that changed since they were read, each with what it holds now, with *found false
// when the row is gone.
bool changedSince(Database& db, const QString& table, const QString& keyColumn, qint64 id,
                  const QList<FieldWriteBack::Field>& fields, bool* found, QList<FieldWriteBack::Change>* changed,
                  QString* error)
{
    QStringList columns;
    for (const FieldWriteBack::Field& field : fields)
        columns << field.column;
    // The columns are selected in the order of the fields, so that rs.Fields(i) belongs to
    // fields.at(i).
    const Recordset rs = db.Command(QStringLiteral("select %1 from %2 where %3=:id")
                                        .arg(columns.join(QLatin1Char(',')), table, keyColumn))
                             .bind(QStringLiteral("id"), id)
                             .Recordset();
    // Errors are looked at before the row, or a failed query would pass for a deleted row.
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    *found = rs.isValid() && !rs.Eof();
    if (!*found)
        return true;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldWriteBack::Field& field = fields.at(i);
        if (sameAsStored(field, rs.Fields(i)))
            continue;
        FieldWriteBack::Change change{field.caption, QString()};
        if (!FieldWriteBack::storedAs(db, field, rs.Fields(i), &change.storedNow, error))
            return false;
        *changed << change;
    }
    return true;
}

} // namespace

namespace FieldWriteBack {

// True means only that the database raised no error. A refused write also returns true, so the
// caller must look at conflict->stale before taking the row as written.
bool write(Database& db, const QString& table, const QString& keyColumn, qint64 id, const QList<Field>& fields,
           const QString& versionColumn, Conflict* conflict, QString* error)
{
    *conflict = Conflict();
    if (fields.isEmpty())
        return true;
    QStringList names{table, keyColumn};
    if (!versionColumn.isEmpty())
        names << versionColumn;
    for (const Field& field : fields)
        names << field.column;
    // The names cannot be bound as parameters, so all of them are checked before any SQL is put
    // together. Those in namedBy are checked later by storedAs, when a conflict needs them.
    for (const QString& name : std::as_const(names)) {
        if (!RowWriter::isPlainName(name)) {
            *error = QStringLiteral("不是表或列的名称：") + name;
            return false;
        }
    }
    QStringList sets;
    QStringList checks;
    bool versioned = false;
    for (int i = 0; i < fields.size(); ++i) {
        const Field& field = fields.at(i);
        sets << QStringLiteral("%1=:v%2").arg(field.column).arg(i);
        checks << QStringLiteral("coalesce(%1,%2)=:w%3")
                      .arg(field.column, field.number ? QStringLiteral("0") : QStringLiteral("''"))
                      .arg(i);
        versioned = versioned || field.versioned;
    }
    // The version is raised once, however many versioned fields there are, and from the row's
    // current value, so the caller need not have read it. It is not part of the check.
    if (versioned && !versionColumn.isEmpty())
        sets << QStringLiteral("%1=%1+1").arg(versionColumn);
    // For a number column a read as 5 and now 7, and a versioned row, this gives "update t set
    // a=:v0,ver=ver+1 where id=:id and coalesce(a,0)=:w0", with v0=7 and w0=5. One statement
    // checks and writes, so no other change can slip in between.
    SqlCommand update = db.Command(QStringLiteral("update %1 set %2 where %3=:id and %4")
                                       .arg(table, sets.join(QLatin1Char(',')), keyColumn,
                                            checks.join(QStringLiteral(" and "))));
    for (int i = 0; i < fields.size(); ++i)
        update.bind(QStringLiteral("v%1").arg(i), fields.at(i).now).bind(QStringLiteral("w%1").arg(i), checkedValue(fields.at(i)));
    const qint64 count = update.bind(QStringLiteral("id"), id).Execute();
    if (count < 0) {
        *error = db.Errors().Description();
        return false;
    }
    if (count > 0)
        return true;
    // No row matched: it is gone or some field differs. The reread is a separate query, so if the
    // values match again by then, stale is set with no field listed and gone false.
    conflict->stale = true;
    bool found = false;
    if (!changedSince(db, table, keyColumn, id, fields, &found, &conflict->fields, error))
        return false;
    conflict->gone = !found;
    return true;
}

bool storedAs(Database& db, const Field& field, const QVariant& value, QString* text, QString* error)
{
    const KeyOf& key = field.namedBy;
    if (key.table.isEmpty()) {
        *text = ValueConverter::ToText(value).trimmed();
        return true;
    }
    for (const QString& name : {key.table, key.keyColumn, key.nameColumn}) {
        if (!RowWriter::isPlainName(name)) {
            *error = QStringLiteral("不是表或列的名称：") + name;
            return false;
        }
    }
    // A key that no row has gives no value and ends as an empty text, which is not a failure; only
    // the error list below tells the two apart.
    const QVariant name = db.Command(QStringLiteral("select %1 from %2 where %3=:key").arg(key.nameColumn, key.table, key.keyColumn))
                              .bind(QStringLiteral("key"), ValueConverter::ToId(value))
                              .Scalar();
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    *text = ValueConverter::ToText(name).trimmed();
    return true;
}

} // namespace FieldWriteBack
