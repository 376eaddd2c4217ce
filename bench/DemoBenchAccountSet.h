#pragma once

#include "AccountSetOptions.h"
#include "AppInfo.h"
#include "Database.h"
#include "SchemaBuilder.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"
#include "UserAccounts.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <map>
#include <memory>
#include <utility>

// The demonstration account set of the benchmarks that save repair documents through their entry
// forms: one per backend, built before any timing and kept for the run, with a program folder and
// a SystemObject on which the administrator works today.
struct DemoBenchEnvironment
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
    qint64 lastBareId = 100000000;  // the bare statements' own keys, unique over every run of the benchmark
};

inline std::map<QString, DemoBenchEnvironment>& demoBenchEnvironments()
{
    static std::map<QString, DemoBenchEnvironment> all;
    return all;
}

inline DemoBenchEnvironment* demoBenchEnvironment(const QString& backend)
{
    auto it = demoBenchEnvironments().find(backend);
    return it == demoBenchEnvironments().end() ? nullptr : &it->second;
}

// The environment of a run, or none when its backend has no server (the run is skipped).
inline DemoBenchEnvironment* demoBenchEnvironment(benchmark::State& state, const QString& backend)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(backend);
    if (!e)
        state.SkipWithError("no server (GARAGEDESK_PG)");
    return e;
}

// Saving a document through its entry form, one form of the program kept open: every run starts a
// new document and fills it in (untimed), saves it (timed: `save`, which may read the document in
// first), then removes the saved rows again (untimed, `forget` with the saved id), so that every
// run sees one account set.
template <typename Form>
void saveThroughTheForm(benchmark::State& state, const QString& backend, int program,
                        const std::function<void(Form&)>& fill, const std::function<bool(Form&)>& save,
                        const std::function<bool(QSqlDatabase, qint64)>& forget)
{
    DemoBenchEnvironment* e = demoBenchEnvironment(state, backend);
    if (!e)
        return;
    Form form;
    form.setDesignParameters(nullptr);
    if (!form.Init(e->system.get(), program, 0))
        state.SkipWithError("form did not start");
    for (auto _ : state) {
        state.PauseTiming();
        form.FileNew();
        if (fill)
            fill(form);
        state.ResumeTiming();
        if (!save(form)) {
            state.SkipWithError("not saved");
            break;
        }
        state.PauseTiming();
        if (!forget(e->database->db().connection(), form.GetID()))
            state.SkipWithError("the saved document could not be removed");
        state.ResumeTiming();
    }
}

// The bare side's end of a run at a failed statement: the run skipped with the statement's error and
// the transaction rolled back (a statement that fails writes nothing, and on the server fails every one
// after it: a bare run that did not land its rows measures nothing). Always true, for
// `if (!q.exec() && failed(q.lastError())) break;`.
class BareFailure
{
public:
    BareFailure(benchmark::State& state, QSqlDatabase db) : m_state(state), m_db(std::move(db)) {}
    bool operator()(const QSqlError& error) const
    {
        m_state.SkipWithError(qPrintable(QStringLiteral("bare statement failed: ") + error.text()));
        m_db.rollback();
        return true;
    }

private:
    benchmark::State& m_state;
    mutable QSqlDatabase m_db;
};

// The bare side removes what a run wrote, untimed; false (the run ended) when that failed.
inline bool forgetUntimed(benchmark::State& state, const BareFailure& failed, const std::function<bool()>& forget)
{
    state.PauseTiming();
    const bool removed = forget();
    state.ResumeTiming();
    return removed || !failed(QSqlError());
}

// One account set of a benchmark: the database, a program folder and a SystemObject on which the
// administrator works today. `beforeStart` may change the set before the SystemObject reads it. A
// failure ends the run.
struct BenchAccountSet
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<SystemObject> system;
};

inline BenchAccountSet makeBenchAccountSet(const QString& backend, bool demo,
                                           const std::function<void(Database&)>& beforeStart = {})
{
    BenchAccountSet e;
    e.database = std::make_unique<TestDatabase>(backend);
    if (!e.database->isReady())
        qFatal("%s: %s", qPrintable(backend), qPrintable(e.database->error()));
    Database& db = e.database->db();
    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("Admin-Pa55");
    options.demo = demo;
    QString error;
    if (!SchemaBuilder::createAccountSet(db, options, &error))
        qFatal("account set: %s", qPrintable(error));
    if (beforeStart)
        beforeStart(db);
    e.folder = std::make_unique<TempProgramFolder>(e.database->settings());
    e.system = std::make_unique<SystemObject>();
    if (!e.system->Init(&db, e.folder->configFile(), e.folder->path()))
        qFatal("system object did not start");
    e.system->AppInfo()->setUserID(QString::number(UserAccounts::userId(db, options.adminName)));
    e.system->AppInfo()->setUserName(options.adminName);
    e.system->AppInfo()->setLoginDate(QDate::currentDate());
    return e;
}

inline void prepareDemoBenchEnvironment(const QString& backend)
{
    BenchAccountSet set = makeBenchAccountSet(backend, true);
    DemoBenchEnvironment e;
    e.database = std::move(set.database);
    e.folder = std::move(set.folder);
    e.system = std::move(set.system);
    demoBenchEnvironments().emplace(backend, std::move(e));
}

// Every run sees the same account set: the repair order saved is removed again, untimed (the
// record position a save shows counts the orders of the program, which would otherwise grow with
// the number of runs the benchmark library chooses).
// Removes a saved document's lines and header again, untimed, so that every run sees one account set.
inline bool forgetDocument(QSqlDatabase db, const char* lineTable, const char* headerTable, qint64 document)
{
    QSqlQuery remove(db);
    for (const char* table : {lineTable, headerTable}) {
        remove.prepare(QStringLiteral("delete from %1 where 单据ID=?").arg(QLatin1String(table)));
        remove.addBindValue(document);
        if (!remove.exec())
            return false;
    }
    return true;
}

inline bool forgetRepairOrder(QSqlDatabase db, qint64 document)
{
    return forgetDocument(db, "qxdjmx", "qxdj", document);
}

// Every value of every row, as a bare reader takes them.
inline bool readAllRows(QSqlQuery& query)
{
    if (!query.exec())
        return false;
    const int count = query.record().count();
    while (query.next())
        for (int col = 0; col < count; ++col)
            benchmark::DoNotOptimize(query.value(col));
    return true;
}

// What a document form's save runs beside the rows of the document, done bare in the caller's
// transaction: the program's numbering rule read, the day's number counter raised, new ids taken
// for the header and for the lines as one block, and the number tested against the program's
// other documents. The counters are rows of the bare side's own, so the form's numbers and ids go
// on as they would. Prepared once, as the form's connection keeps its statements prepared.
struct BareSaveSteps
{
    BareSaveSteps(QSqlDatabase db, const QString& headerTable, const QString& programColumn, const QString& numberColumn)
        : rule(db), number(db), ids(db), duplicate(db)
    {
        QSqlQuery start(db);
        for (const char* name : {"bench_bare", "bench_bare_lines"}) {
            start.prepare(QStringLiteral("insert into xt_ids (tablename,keycolumn,lastid) values (?,'id',0)"
                                         " on conflict (tablename,keycolumn) do nothing"));
            start.addBindValue(QString::fromLatin1(name));
            start.exec();
        }
        for (QSqlQuery* q : {&rule, &number, &ids, &duplicate})
            q->setForwardOnly(true);
        rule.prepare(QStringLiteral("select prefix,dateformat,serialwidth from xt_numberrule where progid=?"));
        number.prepare(QStringLiteral("insert into xt_numbercounter (progid,numberdate,lastserial) values (?,?,1)"
                                      " on conflict (progid,numberdate) do update set lastserial=xt_numbercounter.lastserial+1"
                                      " returning lastserial"));
        ids.prepare(QStringLiteral("update xt_ids set lastid=lastid+? where tablename=? and keycolumn='id' returning lastid"));
        duplicate.prepare(QStringLiteral("select count(*) from %1 where 单据ID<>? and %2=? and %3=?")
                              .arg(headerTable, programColumn, numberColumn));
    }

    // False with the reason in error().
    bool run(int program, qint64 document, const QString& documentNumber, int lines)
    {
        rule.addBindValue(program);
        number.addBindValue(program + 900000);
        number.addBindValue(QDate::currentDate().toString(QStringLiteral("yyMMdd")));
        if (!readAllRows(rule) || !readAllRows(number) || !bump("bench_bare", 1) || !bump("bench_bare_lines", lines))
            return false;
        duplicate.addBindValue(document);
        duplicate.addBindValue(program);
        duplicate.addBindValue(documentNumber);
        return readAllRows(duplicate);
    }
    QSqlError error() const
    {
        for (const QSqlQuery* q : {&rule, &number, &ids, &duplicate}) {
            if (q->lastError().isValid())
                return q->lastError();
        }
        return QSqlError();
    }

private:
    bool bump(const char* counter, int count)
    {
        ids.addBindValue(count);
        ids.addBindValue(QString::fromLatin1(counter));
        return readAllRows(ids);
    }
    QSqlQuery rule, number, ids, duplicate;
};
