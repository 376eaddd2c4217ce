/*
 * Checks the condition SearchFilter::forText builds from typed text by running it over a fixed
 * list of names. The filter hands back SQL with ? placeholders and the values for them; the
 * fixture appends that SQL to a query over a VALUES list, binds the names and then the filter's
 * values, and compares the names found. A separate test covers which column names are accepted and
 * needs the database only for its dialect.
 */
#include "SearchFilter.h"

#include "ConnectionSettings.h"
#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// The condition of a search box's text, run on each backend.
namespace {

// SQLite is always tested, PostgreSQL only when GARAGEDESK_PG is set and not empty. The list is
// read when the tests are registered, so the variable has to be set before that.
QStringList backends()
{
    QStringList list{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("GARAGEDESK_PG"))
        list << QStringLiteral("pgsql");
    return list;
}

// Some names are there to be found by mistake: "axb" would match a typed "a_b" if the underscore
// stayed a wildcard.
const QStringList kNames{QStringLiteral("100%纯"), QStringLiteral("a_b"),   QStringLiteral("axb"),
                         QStringLiteral("it's"),  QStringLiteral("维修项目"), QStringLiteral("ABC"),
                         QStringLiteral("a\\b"),  QStringLiteral("plain")};

}  // namespace

class SearchFilterOnDb : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        ConnectionSettings s;
        if (GetParam() == QLatin1String("sqlite")) {
            ASSERT_TRUE(dir.isValid());
            s.driver = QStringLiteral("sqlite");
            s.file = dir.filePath(QStringLiteral("search.db"));
            s.createIfMissing = true;
        } else {
            // Only reads: no table is made, so the server's own database serves.
            s = ConnectionSettings::fromPgEnv(qEnvironmentVariable("GARAGEDESK_PG"), QString());
        }
        ASSERT_TRUE(db.openWith(s)) << db.Errors().Description().toStdString();
    }

    // The names of kNames that the condition of the typed text selects.
    QStringList matching(const QString& typed)
    {
        // Both SQLite and PostgreSQL call the first column of a VALUES list column1, so one query
        // serves both.
        const SearchFilter filter = SearchFilter::forText(db.dialect(), {QStringLiteral("column1")}, typed);
        EXPECT_TRUE(filter.ok);
        QStringList rows;
        for (int i = 0; i < kNames.size(); ++i)
            rows << QStringLiteral("(?)");
        QString sql = QStringLiteral("SELECT column1 FROM (VALUES %1) AS t").arg(rows.join(QLatin1Char(',')));
        // An empty filter selects everything; a WHERE with nothing after it would be a syntax
        // error.
        if (!filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter.sql;
        SqlCommand cmd = db.Command(sql);
        // Values are bound by position. The names' placeholders stand before the condition in the
        // text, so the names must be added first.
        for (const QString& name : kNames)
            cmd.addValue(name);
        for (const QVariant& v : filter.values)
            cmd.addValue(v);
        Recordset rs = cmd.Recordset();
        EXPECT_TRUE(rs.isValid()) << db.Errors().Description().toStdString();
        QStringList found;
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext())
            found << rs.Fields(0).toString();
        // The query has no ORDER BY, so the rows are sorted here, and an expected list must be
        // sorted the same way.
        found.sort();
        return found;
    }

    // Declared before db, so it is destroyed after it: the folder is removed only once the
    // Database using a file in it is gone.
    QTemporaryDir dir;
    Database db;
};

TEST_P(SearchFilterOnDb, TypedTextIsMatchedLiterallyIgnoringCase)
{
    struct Case
    {
        QString typed;
        QStringList expected;
    };
    // Left as a wildcard, "%" would select every name instead of one. The text with OR would do
    // the same if it were pasted into the SQL; as a value it finds nothing.
    const std::vector<Case> cases{
        {QStringLiteral("%"), {QStringLiteral("100%纯")}},
        {QStringLiteral("_"), {QStringLiteral("a_b")}},
        {QStringLiteral("a_b"), {QStringLiteral("a_b")}},
        {QStringLiteral("'"), {QStringLiteral("it's")}},
        {QStringLiteral("\\"), {QStringLiteral("a\\b")}},
        {QStringLiteral("修项"), {QStringLiteral("维修项目")}},
        {QStringLiteral("abc"), {QStringLiteral("ABC")}},
        {QStringLiteral("x' OR '1'='1"), {}},
        {QString(), [] { QStringList all = kNames; all.sort(); return all; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(matching(c.typed), c.expected);
    }
}

// The parameter becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Db, SearchFilterOnDb, ::testing::ValuesIn(backends()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(SearchFilter, RefusesColumnsThatAreNoPlainNames)
{
    Database db;
    QTemporaryDir dir;
    ConnectionSettings s;
    s.driver = QStringLiteral("sqlite");
    s.file = dir.filePath(QStringLiteral("f.db"));
    s.createIfMissing = true;
    ASSERT_TRUE(db.openWith(s));
    const QString typed = QStringLiteral("x");
    // The last list has a good column before a bad one: a single bad name refuses the whole
    // filter.
    for (const QStringList& columns : std::vector<QStringList>{
             {}, {QString()}, {QStringLiteral("a b")}, {QStringLiteral("name; DROP TABLE t")},
             {QStringLiteral("a.b.c")}, {QStringLiteral("物品编码"), QStringLiteral("1x")}}) {
        SCOPED_TRACE(columns.join(QLatin1Char('|')).toStdString());
        const SearchFilter f = SearchFilter::forText(db.dialect(), columns, typed);
        EXPECT_FALSE(f.ok);
        EXPECT_TRUE(f.sql.isEmpty());
    }
    // One qualifier before the column is allowed, while "a.b.c" above is not. The typed text is
    // bound once for each column, so two columns need two placeholders and two values.
    const SearchFilter f = SearchFilter::forText(db.dialect(), {QStringLiteral("A.物品编码"), QStringLiteral("物品名称")}, typed);
    EXPECT_TRUE(f.ok);
    EXPECT_EQ(f.values.size(), 2);
    EXPECT_EQ(f.sql.count(QLatin1Char('?')), 2);
}
