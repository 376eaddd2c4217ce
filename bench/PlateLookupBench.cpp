// The look-up of a plate typed into the repair order's plate box (SelCar::Validate) among 60 000
// vehicles of 50 000 customers: a plate typed as it is stored ("exact"), typed another way of the
// same key ("bykey"), and one whose key 40 stored plates share, none spelt as typed ("twins").
// Each case three ways in one run, over one database holding both indexes:
//   f4480719  the baseline: the look-up of the build that brought step 087, spelt as that build
//             spelt it (its statement, its key of the typed plate), answered by step 087's index;
//   today     the statement today's SelCar::Validate runs, captured from it and run the same way;
//   SelCar    SelCar::Validate itself, as the order's box calls it (among twins it shows the
//             choice of the vehicles, which the benchmark's dialog script closes at once).
// The baseline and today's statement are each prepared once and run bare (QSqlQuery, every cell
// read as text). Rows "TypedPlate/<case>/<side>/<backend>"; the ratio today/f4480719 is the
// figure to read. Instructions of each row (the file database's all, the server's on the client),
// timed<side, case> in the profile (sides f4480719, today, SelCar; cases exact, bykey, twins):
//   GD_BENCH_ITERATIONS=1000 valgrind --tool=callgrind --toggle-collect='*timed<*'
//       gd_bench_platelookup --benchmark_filter=/sqlite
// SQLite always; PostgreSQL as well when GARAGEDESK_PG names a server.

#include "BenchAccountSet.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "EarlierPlateIndex.h"
#include "PartnerFilter.h"
#include "PlateKeyIndex.h"
#include "SelCar.h"
#include "StatementReplay.h"
#include "TransactionGuard.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <iterator>
#include <map>
#include <memory>
#include <tuple>

namespace {

constexpr int Customers = 50000;
constexpr int Vehicles = 60000;
constexpr int Twins = 40;
constexpr int OrderProgram = 500005;

struct Case
{
    const char* name;
    const char* typed;
    int vehicles;  // the rows the look-up finds
};
const Case Cases[] = {{"exact", "浙A101234", 1}, {"bykey", "浙a101235", 1}, {"twins", "浙BA7C7D", Twins}};

// Forty spellings of 浙BA7C7D's key that earlier builds and other programs stored, none of them
// spelt so: each case of its four letters, without a blank and with a plain or a full-width blank
// after 浙 (blanks f4480719's key took out too, so that both look-ups find the same 40).
QStringList twinPlates()
{
    QStringList plates;
    for (const QString& blank : {QString(), QStringLiteral(" "), QStringLiteral("\u3000")}) {
        for (int cases = 0; cases < 16 && plates.size() < Twins; ++cases) {
            QString plate = QStringLiteral("浙") + blank + QStringLiteral("BA7C7D");
            int letter = 0;
            for (QChar& c : plate) {
                if (c.isLetter() && c.unicode() < 0x80 && (cases >> letter++) & 1)
                    c = c.toLower();
            }
            if (plate != QString::fromUtf8(Cases[2].typed))
                plates << plate;
        }
    }
    return plates;
}

// f4480719's key of a stored plate (VehiclePlate::keyExpression then), and step 087's index on it.
const QString BaselineKeyExpression =
    EarlierPlateIndex::keyExpression(EarlierPlateIndex::Build::Step087, QStringLiteral("车牌号"));

// One contact type of customers, 50 000 of them, and 60 000 vehicles among them (plates 浙A100001
// on), the twins after them; then step 087's index, which the baseline reads, beside today's, and
// the planner's statistics of every table.
void fill(Database& db)
{
    const Dialect& d = db.dialect();
    TransactionGuard transaction(db);
    benchRun(db, QStringLiteral("INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性) VALUES (11, '散客', '0101', 1, 2, 2)"));
    benchRun(db, QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)");
    benchRun(db, QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 电话号码, 是否停用) %1"
                                " SELECT i, 11, %2, %3, '0571-88000000', 0 FROM n")
                     .arg(numbers.arg(Customers),
                          d.concat({QStringLiteral("'W'"), d.toText(QStringLiteral("100000 + i"))}),
                          d.concat({QStringLiteral("'客户'"), d.toText(QStringLiteral("i"))})));
    benchRun(db, QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名, 车架号) %1"
                                " SELECT i, 1 + i % %2, %3, '桑塔纳', %4 FROM n")
                     .arg(numbers.arg(Vehicles))
                     .arg(Customers)
                     .arg(d.concat({QStringLiteral("'浙A'"), d.toText(QStringLiteral("100000 + i"))}),
                          d.concat({QStringLiteral("'LVIN'"), d.toText(QStringLiteral("1000000000 + i"))})));
    const QStringList twins = twinPlates();
    for (int i = 0; i < twins.size(); ++i) {
        db.Command(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名) VALUES (:id, :owner, :plate, '捷达')"))
            .bind(QStringLiteral("id"), Vehicles + 1 + i)
            .bind(QStringLiteral("owner"), 1 + i)
            .bind(QStringLiteral("plate"), twins.at(i))
            .Execute();
        if (!db.Errors().isEmpty())
            qFatal("twin %s: %s", qPrintable(twins.at(i)), qPrintable(db.Errors().Description()));
    }
    benchRun(db, QStringLiteral("CREATE INDEX %1 ON pdmcar (%2)").arg(PlateKeyIndex::Earlier, BaselineKeyExpression));
    if (!transaction.commit())
        qFatal("fill: %s", qPrintable(db.Errors().Description()));
    benchRun(db, QStringLiteral("ANALYZE"));
}

BenchAccountSet& environment(const QString& backend)
{
    return benchAccountSet(backend, fill);
}

// f4480719's SelCar::Validate: its columns and owner conditions, and its key of the typed plate
// (VehiclePlate::key then: without what QChar::isSpace calls white space, a-z as A-Z).
const QString VehicleColumns = QStringLiteral(
    "select B.ID,车牌号,车名,车型,颜色,车架号,发动机号,行驶里程,公司编号,公司名称,地址,联系人,电话号码,联系类型,"
    "A.往来ID,A.联系类型ID from pdmcar B inner join vtpdmwldw A on A.往来ID=B.往来ID");

QString baselineKey(const QString& typed)
{
    QString key;
    for (const QChar c : typed) {
        if (!c.isSpace())
            key.append(c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c);
    }
    return key;
}

std::unique_ptr<SelCar> openPicker(BenchAccountSet& e)
{
    auto picker = std::make_unique<SelCar>();
    picker->setDesignParameters(nullptr);
    picker->Init(e.system.get(), OrderProgram, QString());
    return picker;
}

int validate(SelCar& picker, const QString& typed)
{
    QString code;
    QString name;
    picker.Validate(QString(), QString(), QString(), typed, code, name);
    return code.toLongLong() > 0 ? 1 : 0;
}

// The sides of each case: f4480719's look-up; today's SelCar::Validate's statement; SelCar::Validate
// itself.
enum Side { Baseline, Today, Validate };
const char* const SideNames[] = {"f4480719", "today", "SelCar"};

// The baseline's statement with the owner conditions
// SelCar gives the vehicles of the order's picker, run once through the program's connection to
// take it in the drivers' terms.
ReplayStatement ownLookUp(BenchAccountSet& e, const QString& condition, const QString& typed, const QString& key)
{
    Database& db = e.database->db();
    CapturedRun run;
    captureRun(db, &run, [&] {
        QVariantMap values;
        const QString sql = VehicleColumns
                            + PartnerFilter::conditions(db, PartnerFilter::visibleStaff(e.system.get()), QString(), QString(), values)
                            + QStringLiteral(" and ") + condition;
        values.insert(QStringLiteral("plate"), key);
        values.insert(QStringLiteral("typed"), typed);
        SqlCommand command = db.Command(sql);
        PartnerFilter::bindAll(command, values);
        command.Recordset();
    });
    // The owner conditions read the shop's settings first.
    if (run.statements.isEmpty())
        qFatal("a look-up was not captured: %s", qPrintable(condition));
    return run.statements.constLast();
}

// The plan the database makes for a statement with its values, on standard error. The server
// explains no prepared statement: its values are written in, as the driver quotes them.
void showPlan(Database& db, const char* what, const ReplayStatement& statement)
{
    QSqlQuery plan(db.connection());
    if (db.driver() == QLatin1String("pgsql")) {
        QString text = statement.text;
        for (const QVariant& value : statement.values) {
            QSqlField field(QString(), value.metaType());
            field.setValue(value);
            text.replace(text.indexOf(QLatin1Char('?')), 1, db.connection().driver()->formatValue(field));
        }
        plan.exec(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") + text);
    } else {
        plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text);
        for (int i = 0; i < statement.values.size(); ++i)
            plan.bindValue(i, statement.values.at(i));
        plan.exec();
    }
    if (!plan.isActive())
        fprintf(stderr, "%s: no plan: %s\n", what, qPrintable(plan.lastError().text()));
    while (plan.next())
        fprintf(stderr, "%s: %s\n", what, qPrintable(plan.value(plan.record().count() - 1).toString()));
}

// The statement of each side of a case, in the drivers' terms, captured once per backend.
const ReplayStatement& lookUp(BenchAccountSet& e, const QString& backend, const Case& c, Side side)
{
    static std::map<std::tuple<QString, std::string, int>, ReplayStatement> all;
    ReplayStatement& slot = all[{backend, c.name, side}];
    if (!slot.text.isEmpty())
        return slot;
    Database& db = e.database->db();
    const QString typed = QString::fromUtf8(c.typed);
    if (side == Baseline) {
        slot = ownLookUp(e, QStringLiteral("(%1=:plate or 车架号=:typed)").arg(BaselineKeyExpression), typed, baselineKey(typed));
    } else {
        CapturedRun today;
        std::unique_ptr<SelCar> picker = openPicker(e);
        captureRun(db, &today, [&] { validate(*picker, typed); });
        if (today.statements.isEmpty())
            qFatal("%s: SelCar::Validate ran no statement", c.name);
        slot = today.statements.constFirst();
    }
    if (qEnvironmentVariableIsSet("GD_BENCH_SHOW_STATEMENTS")) {
        const QString what = QStringLiteral("%1/%2").arg(QString::fromLatin1(c.name), QString::fromLatin1(SideNames[side]));
        fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(slot.text));
        showPlan(db, qPrintable(what), slot);
    }
    return slot;
}

// One run of a look-up: its rows read to their end, each cell as text.
int readAll(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        return -1;
    const int columns = query.record().count();
    int rows = 0;
    qint64 characters = 0;
    while (query.next()) {
        ++rows;
        for (int col = 0; col < columns; ++col)
            characters += query.value(col).toString().size();
    }
    benchmark::DoNotOptimize(characters);
    return rows;
}

// The timed work of each row under a name of its own (timed<side, case>), so that a profiler run
// over all the rows of a backend counts each apart.
template <int S, int C>
[[gnu::noipa]] int timed(QSqlQuery* query, const QVariantList* values, SelCar* picker, const QString* typed)
{
    return S == Validate ? validate(*picker, *typed) : readAll(*query, *values);
}

using Timed = int (*)(QSqlQuery*, const QVariantList*, SelCar*, const QString*);
Timed timedOf(Side side, int c)
{
    static const Timed table[3][3] = {{timed<0, 0>, timed<0, 1>, timed<0, 2>},
                                      {timed<1, 0>, timed<1, 1>, timed<1, 2>},
                                      {timed<2, 0>, timed<2, 1>, timed<2, 2>}};
    return table[side][c];
}

// GD_BENCH_OWN_CONNECTION: each statement row runs on a connection of its own, whose server
// process it names on standard error (to count the server's instructions of one row apart).
void runRow(benchmark::State& state, const std::string& row, const QString& backend, int caseIndex, Side side)
{
    const Case& c = Cases[caseIndex];
    BenchAccountSet& e = environment(backend);
    std::unique_ptr<Database> own;
    if (side != Validate && qEnvironmentVariableIsSet("GD_BENCH_OWN_CONNECTION")) {
        own = e.database->openAnother();
        if (backend != QLatin1String("sqlite"))
            fprintf(stderr, "%s: server process %s\n", row.c_str(),
                    qPrintable(own->Command(QStringLiteral("SELECT pg_backend_pid()")).Scalar().toString()));
    }
    const ReplayStatement& statement = lookUp(e, backend, c, side == Validate ? Today : side);
    QSqlQuery query(own ? own->connection() : e.database->db().connection());
    query.setForwardOnly(true);
    if (side != Validate && !query.prepare(statement.text)) {
        state.SkipWithError(query.lastError().text().toStdString().c_str());
        return;
    }
    std::unique_ptr<SelCar> picker = openPicker(e);
    const QString typed = QString::fromUtf8(c.typed);
    const Timed run = timedOf(side, caseIndex);
    int found = 0;
    for (auto _ : state)
        found = run(&query, &statement.values, picker.get(), &typed);
    // SelCar takes the one vehicle found; among twins it shows the choice, closed unanswered.
    const int expected = side != Validate ? c.vehicles : c.vehicles == 1 ? 1 : 0;
    if (found != expected)
        state.SkipWithError(QStringLiteral("%1 found, %2 expected").arg(found).arg(expected).toStdString().c_str());
}

void registerFor(const QString& backend)
{
    for (int c = 0; c < int(std::size(Cases)); ++c) {
        for (const Side side : {Baseline, Today, Validate}) {
            const std::string name = std::string("TypedPlate/") + Cases[c].name + "/" + SideNames[side] + "/"
                                     + backend.toStdString();
            paceRuns(benchmark::RegisterBenchmark(
                         name.c_str(), [name, backend, c, side](benchmark::State& s) { runRow(s, name, backend, c, side); }),
                     benchmark::kMicrosecond, 2);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runAccountSetBenchmarks(
        argc, argv,
        [](const QString& backend) {
            DialogService::script().setEnabled(true);
            environment(backend);
        },
        registerFor);
}
