/*
 * Reads the catalog of each backend into a common map of objects and columns, reduces the declared
 * types to a few kinds, and lists where the two maps disagree. sqliteShape and pgShape fill the
 * maps, classifying types with sqliteKind and pgKind; differences then walks both maps and asks
 * compatible about each shared column. The first two tests feed these helpers hand-written values
 * and need no database. The last one needs both backends, and has to create the account sets
 * before it reads the shapes.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QStringList>

#include "ColumnLengths.h"
#include "Database.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "TestDatabase.h"

// The two backends' schema files are kept by hand; this test builds an account set on each and
// compares what came out: the same tables and views, the same columns in each, column types of
// the same kind, and the same declared length of a text (the program holds texts to it on both).

namespace {

// Unknown comes only from an empty declared type on SQLite. Other is a type that neither
// classifier recognises, and compatible() rejects it on either side, so a new type in a schema has
// to be given a kind before the comparison can pass.
enum class Kind { Unknown, Whole, Amount, Text, Date, Binary, Other };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Unknown: return "untyped";
    case Kind::Whole: return "whole number";
    case Kind::Amount: return "amount";
    case Kind::Text: return "text";
    case Kind::Date: return "date";
    case Kind::Binary: return "binary";
    case Kind::Other: return "other";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a kind added without its word.
    return "?";
}

struct Column
{
    // Spelled as the catalog gives it, for the messages; lookups use the lower-case map key
    // instead.
    QString name;
    // On SQLite the type as written in the schema, length included, as in varchar(100). On
    // PostgreSQL it is data_type, which leaves the length out, so length is filled from a column
    // of its own.
    QString declared;
    Kind kind = Kind::Other;
    int length = 0;  // a text's declared length; 0: none
};

// Table or view name (lower case) -> column name (lower case) -> column.
using Shape = QMap<QString, QMap<QString, Column>>;

// SQLite keeps a declared type as free text, so most tests look for a prefix or a part:
// numeric(12,2) becomes Amount, bigint Whole and varchar(100) Text.
Kind sqliteKind(const QString& declared)
{
    const QString t = declared.trimmed().toLower();
    // A view's computed column has no declared type on SQLite; its kind cannot be compared.
    if (t.isEmpty())
        return Kind::Unknown;
    if (t.startsWith(QLatin1String("timestamp")) || t.startsWith(QLatin1String("date")))
        return Kind::Date;
    if (t.contains(QLatin1String("int")))
        return Kind::Whole;
    if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"))
        || t.startsWith(QLatin1String("real")) || t.startsWith(QLatin1String("double"))
        || t.startsWith(QLatin1String("float")))
        return Kind::Amount;
    if (t.contains(QLatin1String("text")) || t.contains(QLatin1String("char")) || t.contains(QLatin1String("clob")))
        return Kind::Text;
    // Matches the whole word, so a blob declared with a size would end up as Other.
    if (t == QLatin1String("blob"))
        return Kind::Binary;
    return Kind::Other;
}

// information_schema spells type names out and without lengths, so whole names are compared.
// Timestamps go by prefix because the name continues with or without time zone. Types not listed,
// such as boolean, become Other.
Kind pgKind(const QString& dataType)
{
    const QString t = dataType.trimmed().toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("bigint") || t == QLatin1String("smallint"))
        return Kind::Whole;
    if (t == QLatin1String("numeric") || t == QLatin1String("double precision") || t == QLatin1String("real"))
        return Kind::Amount;
    if (t == QLatin1String("text") || t == QLatin1String("character varying") || t == QLatin1String("character"))
        return Kind::Text;
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date"))
        return Kind::Date;
    if (t == QLatin1String("bytea"))
        return Kind::Binary;
    return Kind::Other;
}

// The order of the arguments matters: text on SQLite may stand for a date on PostgreSQL, but a
// SQLite timestamp against PostgreSQL text is a difference.
bool compatible(Kind onSqlite, Kind onPg)
{
    // An untyped SQLite column goes with any recognised PostgreSQL kind. Equal kinds pass too,
    // except Other with Other: two unrecognised types are no proof of a match.
    if (onSqlite == Kind::Unknown || onSqlite == onPg)
        return onPg != Kind::Other;
    // The file database keeps dates as ISO text.
    return onSqlite == Kind::Text && onPg == Kind::Date;
}

// On failure sets *error and returns what it has read so far. On success it leaves *error alone,
// so the caller must pass an empty string and test it before using the shape.
Shape sqliteShape(Database& db, QString* error)
{
    Shape shape;
    // The underscore is a wildcard in LIKE. Escaped, it excludes only SQLite's own sqlite_
    // objects, and not a table whose name merely begins with sqlite.
    Recordset objects = db.Command(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
                            .Recordset();
    if (!objects.isValid()) {
        *error = db.Errors().Description();
        return shape;
    }
    for (int row = 0; row < objects.RecordCount(); ++row) {
        const QString table = objects.value(row, 0).toString();
        Recordset columns = db.Command(QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"))
                                .bind(QStringLiteral("t"), table)
                                .Recordset();
        if (!columns.isValid()) {
            *error = db.Errors().Description();
            return shape;
        }
        // The index creates the entry at once, so an object counts as present even before a column
        // is added.
        QMap<QString, Column>& into = shape[table.toLower()];
        for (int c = 0; c < columns.RecordCount(); ++c) {
            Column column{columns.value(c, 0).toString(), columns.value(c, 1).toString(), Kind::Other};
            column.kind = sqliteKind(column.declared);
            column.length = ColumnLengths::lengthOf(column.declared);
            into.insert(column.name.toLower(), column);
        }
    }
    return shape;
}

// Reports errors the same way as sqliteShape. One query covers tables and views, and
// current_schema() keeps the system catalogs and other schemas out of the comparison.
Shape pgShape(Database& db, QString* error)
{
    Shape shape;
    Recordset columns = db.Command(QStringLiteral("SELECT table_name, column_name, data_type, character_maximum_length "
                                                  "FROM information_schema.columns "
                                                  "WHERE table_schema = current_schema()"))
                            .Recordset();
    if (!columns.isValid()) {
        *error = db.Errors().Description();
        return shape;
    }
    for (int row = 0; row < columns.RecordCount(); ++row) {
        Column column{columns.value(row, 1).toString(), columns.value(row, 2).toString(), Kind::Other};
        column.kind = pgKind(column.declared);
        // character_maximum_length is NULL where no length is declared; the comparison relies on
        // toInt() turning that into 0, the value for none.
        column.length = columns.value(row, 3).toInt();
        // Rows of one table need not be adjacent, since the index finds or creates its entry each
        // time. Lower-casing both keys keeps a difference in case from counting.
        shape[columns.value(row, 0).toString().toLower()].insert(column.name.toLower(), column);
    }
    return shape;
}

// Objects that exist on one backend only, on purpose.
const QSet<QString>& onlyOnPg()
{
    // The row shape that the server's menu procedures return; the file database runs the same
    // query written in the program and needs no view for it.
    static const QSet<QString> names{QStringLiteral("v_xt_menuprog")};
    return names;
}

// Returns one line per difference, and an empty list when the shapes agree. It goes on after a
// mismatch, so one run shows everything that has to be brought into line.
QStringList differences(const Shape& sqlite, const Shape& pg)
{
    QStringList found;
    QSet<QString> names;
    for (auto it = sqlite.cbegin(); it != sqlite.cend(); ++it)
        names.insert(it.key());
    for (auto it = pg.cbegin(); it != pg.cend(); ++it)
        names.insert(it.key());
    // A QSet has no fixed iteration order; sorting keeps the report grouped by object and the same
    // from run to run.
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    for (const QString& table : sorted) {
        // The exemption is looked up only when SQLite lacks the object. Were v_xt_menuprog on both
        // backends, its columns would be compared like the others.
        if (!sqlite.contains(table)) {
            if (!onlyOnPg().contains(table))
                found << QStringLiteral("%1: only on PostgreSQL").arg(table);
            continue;
        }
        if (!pg.contains(table)) {
            found << QStringLiteral("%1: only on SQLite").arg(table);
            continue;
        }
        // On a const QMap the index operator returns a copy; binding it to a const reference keeps
        // that copy alive for the rest of the loop body.
        const QMap<QString, Column>& a = sqlite[table];
        const QMap<QString, Column>& b = pg[table];
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            if (!b.contains(it.key())) {
                found << QStringLiteral("%1.%2: only on SQLite").arg(table, it->name);
                continue;
            }
            const Column& other = b[it.key()];
            // Lengths are compared only once the kinds agree, so a column gives at most one line:
            // NUMERIC against a text of 40 characters is reported for its kind alone.
            if (!compatible(it->kind, other.kind))
                found << QStringLiteral("%1.%2: %3 (%4) on SQLite, %5 (%6) on PostgreSQL")
                             .arg(table, it->name, QString::fromLatin1(kindName(it->kind)), it->declared,
                                  QString::fromLatin1(kindName(other.kind)), other.declared);
            else if (it->length != other.length)
                found << QStringLiteral("%1.%2: %3 characters on SQLite, %4 on PostgreSQL")
                             .arg(table, it->name)
                             .arg(it->length)
                             .arg(other.length);
        }
        // Shared columns were dealt with in the first pass; this one only adds those SQLite lacks.
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            if (!a.contains(it.key()))
                found << QStringLiteral("%1.%2: only on PostgreSQL").arg(table, it->name);
    }
    return found;
}

// Both account sets are created from these same values, so a difference between the schemas cannot
// come from the options.
AccountSetOptions options()
{
    AccountSetOptions o;
    o.companyName = QStringLiteral("测试汽修厂");
    o.adminName = QStringLiteral("admin");
    o.adminPassword = QStringLiteral("Admin-Pa55");
    return o;
}

} // namespace

TEST(SchemaParityTest, ClassifiesDeclaredTypesIntoKinds)
{
    struct Case
    {
        const char* sqlite;
        const char* pg;
        // The answer expected of compatible(), not whether the kinds are equal: TEXT with a
        // timestamp is true although the kinds are Text and Date.
        bool same;
    };
    const Case cases[] = {
        {"INTEGER", "integer", true},
        {"integer", "bigint", true},
        {"NUMERIC", "numeric", true},
        {"REAL", "double precision", true},
        {"TEXT", "character varying", true},
        {"TEXT", "timestamp without time zone", true},
        {"timestamp", "timestamp without time zone", true},
        {"BLOB", "bytea", true},
        {"", "integer", true},
        {"INTEGER", "numeric", false},
        {"NUMERIC", "text", false},
        {"TEXT", "integer", false},
        {"timestamp", "text", false},
        {"BLOB", "text", false},
        {"INTEGER", "boolean", false},
        {"", "USER-DEFINED", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compatible(sqliteKind(QString::fromLatin1(c.sqlite)), pgKind(QString::fromLatin1(c.pg))), c.same)
            << c.sqlite << " / " << c.pg;
}

TEST(SchemaParityTest, ListsEveryDifferenceAtOnce)
{
    // The kind is given by hand, so this test depends on differences() and compatible() but not on
    // the type classifiers.
    auto column = [](const char* name, const char* declared, Kind kind, int length = 0) {
        return Column{QString::fromUtf8(name), QString::fromLatin1(declared), kind, length};
    };
    Shape sqlite;
    sqlite[QStringLiteral("both")].insert(QStringLiteral("id"), column("id", "INTEGER", Kind::Whole));
    sqlite[QStringLiteral("both")].insert(QStringLiteral("金额"), column("金额", "NUMERIC", Kind::Amount));
    sqlite[QStringLiteral("both")].insert(QStringLiteral("memo"), column("memo", "TEXT", Kind::Text));
    sqlite[QStringLiteral("both")].insert(QStringLiteral("code"), column("code", "TEXT", Kind::Text));
    sqlite[QStringLiteral("both")].insert(QStringLiteral("name"), column("name", "varchar(100)", Kind::Text, 100));
    sqlite[QStringLiteral("filetable")].insert(QStringLiteral("x"), column("x", "TEXT", Kind::Text));
    Shape pg;
    // The name is ID here and id on SQLite under the same key, and no line is expected for it.
    pg[QStringLiteral("both")].insert(QStringLiteral("id"), column("ID", "integer", Kind::Whole));
    pg[QStringLiteral("both")].insert(QStringLiteral("金额"), column("金额", "text", Kind::Text));
    pg[QStringLiteral("both")].insert(QStringLiteral("created"), column("created", "timestamp", Kind::Date));
    pg[QStringLiteral("both")].insert(QStringLiteral("code"), column("code", "character varying", Kind::Text, 40));
    pg[QStringLiteral("both")].insert(QStringLiteral("name"), column("name", "character varying", Kind::Text, 100));
    pg[QStringLiteral("servertable")].insert(QStringLiteral("y"), column("y", "text", Kind::Text));
    // Exempt through onlyOnPg(), so it is missing from the expected lines, unlike servertable.
    pg[QStringLiteral("v_xt_menuprog")].insert(QStringLiteral("progtype"), column("progtype", "integer", Kind::Whole));

    const QStringList expected{
        QStringLiteral("both.金额: amount (NUMERIC) on SQLite, text (text) on PostgreSQL"),
        QStringLiteral("both.memo: only on SQLite"),
        QStringLiteral("both.created: only on PostgreSQL"),
        QStringLiteral("both.code: 0 characters on SQLite, 40 on PostgreSQL"),
        QStringLiteral("filetable: only on SQLite"),
        QStringLiteral("servertable: only on PostgreSQL"),
    };
    QStringList found = differences(sqlite, pg);
    // List equality depends on order. Sorting both sides leaves the order out of the test, while a
    // missing, extra or reworded line still fails it.
    found.sort();
    QStringList wanted = expected;
    wanted.sort();
    EXPECT_EQ(found, wanted);
}

TEST(SchemaParityTest, BothBackendsBuildTheSameTablesAndColumns)
{
    if (TestDatabase::pgKeyValues().isEmpty())
        GTEST_SKIP() << "PostgreSQL tests skipped: GARAGEDESK_PG not set";

    TestDatabase sqliteDb(QStringLiteral("sqlite"));
    ASSERT_TRUE(sqliteDb.isReady()) << sqliteDb.error().toStdString();
    TestDatabase pgDb(QStringLiteral("pgsql"));
    ASSERT_TRUE(pgDb.isReady()) << pgDb.error().toStdString();

    // Shared by all four calls below. The shape readers report failure only through this string,
    // so it must still be empty when they start.
    QString error;
    ASSERT_TRUE(SchemaBuilder::createAccountSet(sqliteDb.db(), options(), &error)) << error.toStdString();
    ASSERT_TRUE(SchemaBuilder::createAccountSet(pgDb.db(), options(), &error)) << error.toStdString();

    const Shape onSqlite = sqliteShape(sqliteDb.db(), &error);
    // Stops here on a failed read; otherwise a partly filled shape would show up as a long list of
    // missing tables.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const Shape onPg = pgShape(pgDb.db(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // A listing that came back empty would make every comparison pass.
    ASSERT_TRUE(onSqlite.contains(QStringLiteral("su_user")));
    ASSERT_TRUE(onPg.contains(QStringLiteral("su_user")));

    const QStringList found = differences(onSqlite, onPg);
    EXPECT_TRUE(found.isEmpty()) << "the schemas of the two backends differ:\n  "
                                 << found.join(QStringLiteral("\n  ")).toStdString();
}
