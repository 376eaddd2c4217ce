#pragma once

#include "AccountSetOptions.h"
#include "AppInfo.h"
#include "Database.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"
#include "UserAccounts.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include "WidgetBenchMain.h"

#include <initializer_list>
#include <map>
#include <memory>

// The account sets of the benchmarks that drive forms: the schema with its standard rows and the
// administrator "admin", the benchmark's own data, a program folder and a SystemObject on it with
// the administrator signed in. Built once per backend, outside every timing, and kept for the run.
struct BenchAccountSet
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
};

inline QString benchAdminName()
{
    return QStringLiteral("admin");
}

// The schema and the standard rows in an empty database; a failure ends the run.
inline void createBenchAccountSet(Database& db)
{
    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.adminName = benchAdminName();
    options.adminPassword = QStringLiteral("Admin-Pa55");
    QString error;
    if (!SchemaBuilder::createAccountSet(db, options, &error))
        qFatal("account set: %s", qPrintable(error));
}

// Runs a statement of the benchmark's data; a failure ends the run.
inline void benchRun(Database& db, const QString& sql)
{
    db.Command(sql).Execute();
    if (!db.Errors().isEmpty())
        qFatal("%s: %s", qPrintable(sql), qPrintable(db.Errors().Description()));
}

// The sets go while the application still exists: a server's test database is dropped over a new
// connection, whose driver only loads with an application object.
inline std::map<QString, BenchAccountSet>& benchAccountSets()
{
    static std::map<QString, BenchAccountSet>* sets = [] {
        qAddPostRoutine([] { benchAccountSets().clear(); });
        return new std::map<QString, BenchAccountSet>;
    }();
    return *sets;
}

template <typename Fill>
BenchAccountSet& benchAccountSet(const QString& backend, Fill fill)
{
    BenchAccountSet& set = benchAccountSets()[backend];
    if (set.system)
        return set;
    set.database = std::make_unique<TestDatabase>(backend);
    if (!set.database->isReady())
        qFatal("%s: %s", qPrintable(backend), qPrintable(set.database->error()));
    Database& db = set.database->db();
    createBenchAccountSet(db);
    fill(db);
    set.folder = std::make_unique<TempProgramFolder>(set.database->settings());
    set.system = std::make_unique<SystemObject>();
    if (!set.system->Init(&db, set.folder->configFile(), set.folder->path()))
        qFatal("system object did not start");
    set.system->AppInfo()->setUserID(QString::number(UserAccounts::userId(db, benchAdminName())));
    return set;
}

// A statement run forward-only with its values bound by position, as a bare side runs it.
inline QSqlQuery benchQuery(const QSqlDatabase& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    query.exec();
    return query;
}

// The bare side of a comparison: a statement read to its end with a plain QSqlQuery loop, every
// cell taken as text. Answers the characters read, so that nothing can be left out unseen;
// `firstRowLast` receives the last column of the first row (a list's id).
inline qint64 benchReadAll(const QSqlDatabase& connection, const QString& sql, const QVariantList& values = {},
                           QVariant* firstRowLast = nullptr)
{
    QSqlQuery query = benchQuery(connection, sql, values);
    const int n = query.record().count();  // asked once: the record is built anew at each call
    qint64 cells = 0;
    while (query.next()) {
        if (firstRowLast && firstRowLast->isNull() && n > 0)
            *firstRowLast = query.value(n - 1);
        for (int c = 0; c < n; ++c)
            cells += query.value(c).toString().size();
    }
    return cells;
}

// The rows of a statement as texts, the smallest model a QTableView shows: a bare side's list.
class BenchRows : public QAbstractTableModel
{
public:
    // Reads the statement to its end, every cell taken as text; answers the rows read, and the last
    // column of the first row through firstRowLast when given.
    int load(const QSqlDatabase& connection, const QString& sql, const QVariantList& values,
             QVariant* firstRowLast = nullptr)
    {
        QSqlQuery query = benchQuery(connection, sql, values);
        beginResetModel();
        m_cells.clear();
        m_rows = 0;
        m_cols = query.record().count();
        while (query.next()) {
            for (int c = 0; c < m_cols; ++c)
                m_cells.append(query.value(c).toString());
            if (m_rows++ == 0 && m_cols > 0 && firstRowLast)
                *firstRowLast = query.value(m_cols - 1);
        }
        endResetModel();
        return m_rows;
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return m_cells.at(qsizetype(index.row()) * m_cols + index.column());
    }

private:
    QList<QString> m_cells;
    int m_rows = 0;
    int m_cols = 0;
};

// Registers each benchmark for the backend as "name/backend", timed in milliseconds over two
// seconds at least.
struct BackendBenchmark
{
    const char* name;
    void (*run)(benchmark::State&, const QString&);
};
inline void registerForBackend(const QString& backend, std::initializer_list<BackendBenchmark> benchmarks)
{
    const std::string suffix = "/" + backend.toStdString();
    for (const BackendBenchmark& b : benchmarks)
        benchmark::RegisterBenchmark((b.name + suffix).c_str(), b.run, backend)->Unit(benchmark::kMillisecond)->MinTime(2);
}

// The main() of a benchmark over account sets: each backend's set built before any timing, then
// the benchmarks that registerFor(backend) names.
template <typename Environment, typename Register>
int runAccountSetBenchmarks(int argc, char** argv, Environment environment, Register registerFor)
{
    return runWidgetBenchmarks(argc, argv, [&] {
        for (const QString& backend : TestDatabase::backends()) {
            environment(backend);
            registerFor(backend);
        }
    });
}
