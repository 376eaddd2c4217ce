// Loading a long document list into the list grid and showing its first screen, against a plain
// QTableView over the smallest table model that holds the same texts. Both start from the same
// Recordset; both end when the first screen has been painted. The grid's counters give the heap
// its rows take against the size of their text.
//
// BM_ListFromDatabase/<backend> is the whole way a list of 100 000 documents takes: the query read
// into a Recordset, the grid loaded from it, the first screen painted (the goal is under 0.2 s);
// BM_ListQueryFloor/<backend> reads the same query through a bare QSqlQuery. The PostgreSQL cases
// run when GARAGEDESK_PG names a server.

#include "BenchDatabases.h"
#include "Database.h"
#include "Recordset.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QtGlobal>
#include <QPixmap>
#include <QTableView>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QElapsedTimer>
#include <QSqlQuery>

#include <map>

namespace {

constexpr int Records = 100000;
// This must agree with the 20 values streamed per row in documents() and with the 20 types and 20
// values in fillDocuments, which are matched to the columns by position.
constexpr int Fields = 20;

// The index wraps around the pool: with five owners, row 7 takes entry 2. The pool must not be
// empty, as its size is the divisor.
QString pick(const QStringList& pool, int i)
{
    return pool.at(i % pool.size());
}

// Texts shaped like the repair order list's: numbers, dates, plates, names, amounts, some empty.
const Recordset& documents()
{
    // The static is filled once, on the first call, and everyone shares the same records by
    // reference. Main makes that first call before the benchmarks run.
    static const Recordset records = [] {
        const QStringList owners{QStringLiteral("张三"), QStringLiteral("李四汽车服务有限公司"), QStringLiteral("王五"),
                                 QStringLiteral("赵六运输队"), QStringLiteral("钱七")};
        const QStringList cars{QStringLiteral("丰田卡罗拉"), QStringLiteral("大众帕萨特"), QStringLiteral("本田雅阁"),
                               QStringLiteral("五菱宏光")};
        const QStringList states{QStringLiteral("填单"), QStringLiteral("已审核")};
        const QStringList kinds{QStringLiteral("普通维修"), QStringLiteral("保养"), QStringLiteral("事故车")};
        const QStringList people{QStringLiteral("刘师傅"), QStringLiteral("陈工"), QStringLiteral("admin")};
        QStringList names;
        for (int f = 0; f < Fields; ++f)
            names << QStringLiteral("f%1").arg(f);
        QVector<QVariant> cells;
        cells.reserve(qsizetype(Records) * Fields);
        for (int r = 0; r < Records; ++r) {
            // Row 0 gives 100.50 and row 250 gives 350.50, since 250 * 37 = 9250 leaves 250 after
            // the modulo. The result stays between 100.50 and 9099.50.
            const QString amount = QString::number(100 + (r * 37) % 9000) + QStringLiteral(".50");
            // The cells go in row after row, so a value left out would shift everything behind it
            // by one column. The number needs LL because it does not fit 32 bits, and the day
            // stays within 28 so that it exists in every month.
            cells << QStringLiteral("QX%1").arg(202400000000LL + r) << QStringLiteral("2024-%1-%2 10:%3:00")
                         .arg(1 + r % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + r % 28, 2, 10, QLatin1Char('0'))
                         .arg(r % 60, 2, 10, QLatin1Char('0'))
                  << QStringLiteral("粤B%1").arg(10000 + r % 90000) << pick(owners, r) << pick(cars, r)
                  << pick(cars, r + 1) << pick(states, r) << (r % 3 ? QString() : QStringLiteral("保修"))
                  << pick(states, r + 1) << pick(kinds, r) << amount << amount << (r % 5 ? QString() : QStringLiteral("50"))
                  << amount << (r % 4 ? QString() : QStringLiteral("10.00")) << QString() << pick(people, r)
                  << QStringLiteral("1380013%1").arg(r % 10000, 4, 10, QLatin1Char('0'))
                  << QString::number(10000 + r * 7) << QString::number(r + 1);
        }
        return Recordset(names, cells);
    }();
    return records;
}

struct TextSize
{
    // Both sizes are in bytes, not characters.
    qint64 utf16 = 0;
    qint64 utf8 = 0;
};

TextSize rawTextSize()
{
    TextSize size;
    const Recordset& rs = documents();
    for (int r = 0; r < rs.RecordCount(); ++r) {
        for (int f = 0; f < rs.FieldCount(); ++f) {
            // The two encodings weigh the texts differently: "admin" takes 10 bytes in UTF-16 and
            // 5 in UTF-8, 张三 takes 4 and 6. This is why BM_ListGrid gives a ratio against each.
            const QString text = rs.value(r, f).toString();
            size.utf16 += text.size() * qint64(sizeof(QChar));
            size.utf8 += text.toUtf8().size();
        }
    }
    return size;
}

// The figure comes from glibc's allocator and covers the whole process, so callers use the
// difference of two readings. It is made signed because that difference can be negative when more
// was freed than taken in between.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

// The cells sit in one vector, row after row, and data() finds a text at row * m_cols + column.
// This layout is the whole contract between load and data.
class PlainModel : public QAbstractTableModel
{
public:
    void load(const Recordset& rs)
    {
        // The reset brackets the change of cells and counts, so an attached view does not ask for
        // rows of the old size while the vector is being refilled.
        beginResetModel();
        m_cols = rs.FieldCount();
        m_cells.clear();
        m_cells.reserve(qsizetype(rs.RecordCount()) * m_cols);
        for (int r = 0; r < rs.RecordCount(); ++r) {
            for (int f = 0; f < m_cols; ++f)
                m_cells.append(rs.value(r, f).toString());
        }
        m_rows = rs.RecordCount();
        endResetModel();
    }
    // In a table the cells have no children, so a valid parent gets 0; the same holds for
    // columnCount.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // For fonts, colours, alignment and the other roles an invalid QVariant makes the view
        // fall back on its defaults.
        if (role != Qt::DisplayRole)
            return QVariant();
        return m_cells.at(qsizetype(index.row()) * m_cols + index.column());
    }

private:
    QVector<QString> m_cells;
    int m_rows = 0;
    int m_cols = 0;
};

void BM_PlainTableView(benchmark::State& state)
{
    const Recordset& rs = documents();
    for (auto _ : state) {
        auto* model = new PlainModel;
        auto* view = new QTableView;
        view->resize(1024, 768);
        model->load(rs);
        view->setModel(model);
        view->show();
        // grab() renders the widget into a pixmap at once, without waiting for the event loop, so
        // the painting falls inside the measured time.
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        // setModel does not take ownership, so both objects are deleted here, the view first while
        // its model still exists. The clock is stopped for this.
        delete view;
        delete model;
        state.ResumeTiming();
    }
}

// A grid of a list's size with its column titles, not drawing until it is loaded.
VSFlexGrid* emptyListGrid()
{
    // There are Fields + 1 titles, the row number's first and then one per field, separated by
    // bars. The caller owns the grid and has to switch redrawing on again after loading.
    QString titles = QStringLiteral("行号 ");
    for (int f = 0; f < Fields; ++f)
        titles += QStringLiteral("|字段%1     ").arg(f);
    auto* grid = new VSFlexGrid;
    grid->resize(1024, 768);
    grid->setRedraw(VSFlexGrid::RedrawNone);
    grid->setFormatString(titles);
    grid->setRows(1);
    return grid;
}

void BM_ListGrid(benchmark::State& state)
{
    const Recordset& rs = documents();
    const TextSize raw = rawTextSize();
    qint64 heap = 0;
    qint64 cells = 0;
    for (auto _ : state) {
        VSFlexGrid* grid = emptyListGrid();
        // The reading is taken once the empty grid stands, so its titles and the widget itself are
        // not counted. The second reading comes before showing and painting, which allocate memory
        // of their own.
        const qint64 before = heapInUse();
        grid->LoadArray(rs);
        heap = heapInUse() - before;
        cells = grid->cellMemoryUsage();
        grid->setRedraw(VSFlexGrid::RedrawBuffered);
        grid->show();
        benchmark::DoNotOptimize(grid->grab());
        state.PauseTiming();
        delete grid;
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = double(heap) / (1024 * 1024);
    state.counters["cells_MB"] = double(cells) / (1024 * 1024);
    state.counters["raw_utf16_MB"] = double(raw.utf16) / (1024 * 1024);
    state.counters["heap_per_utf16"] = double(heap) / double(raw.utf16);
    state.counters["heap_per_utf8"] = double(heap) / double(raw.utf8);
}

// The document list as a table: texts, a timestamp, amounts (some empty) and whole numbers, the
// same shapes as documents() gives.
bool fillDocuments(Database& db)
{
    const Dialect& d = db.dialect();
    const QString text = d.textType(50);
    const QString amount = d.numericType();
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY")};
    const QStringList types{text,   d.timestampType(), text,   text,   text,   text,   text,
                            text,   text,              text,   amount, amount, amount, amount,
                            amount, text,              text,   text,   d.integerType(), d.integerType()};
    for (int f = 0; f < Fields; ++f)
        columns << QStringLiteral("f%1 %2").arg(f).arg(types.at(f));
    // For two states and "i" this gives CASE i % 2 WHEN 0 THEN '填单' WHEN 1 THEN '已审核' END. The
    // remainders cover the whole pool, so no ELSE is needed. A sum has to come in brackets, as in
    // "(i + 1)", because % binds tighter than +.
    auto pickText = [&](const QStringList& pool, const QString& i) {
        QString cases = QStringLiteral("CASE ") + i + QStringLiteral(" % ") + QString::number(pool.size());
        for (int k = 0; k < pool.size(); ++k)
            cases += QStringLiteral(" WHEN %1 THEN '%2'").arg(k).arg(pool.at(k));
        return cases + QStringLiteral(" END");
    };
    const QString i = QStringLiteral("i");
    const QString money = QStringLiteral("(100 + (i * 37) % 9000) + 0.5");
    // The order follows types and the column names. Here i starts at 1, while r in documents()
    // starts at 0, and the empty texts there become NULL: a CASE without ELSE gives NULL where its
    // condition fails.
    const QStringList values{
        d.concat({QStringLiteral("'QX'"), d.toText(QStringLiteral("202400000000 + i"))}),
        d.addDays(d.dateLiteral(QDateTime(QDate(2024, 1, 1), QTime(10, 0))), QStringLiteral("i % 365")),
        d.concat({QStringLiteral("'粤B'"), d.toText(QStringLiteral("10000 + i % 90000"))}),
        pickText({QStringLiteral("张三"), QStringLiteral("李四汽车服务有限公司"), QStringLiteral("王五"),
                  QStringLiteral("赵六运输队"), QStringLiteral("钱七")}, i),
        pickText({QStringLiteral("丰田卡罗拉"), QStringLiteral("大众帕萨特"), QStringLiteral("本田雅阁"), QStringLiteral("五菱宏光")}, i),
        pickText({QStringLiteral("丰田卡罗拉"), QStringLiteral("大众帕萨特"), QStringLiteral("本田雅阁"), QStringLiteral("五菱宏光")},
                 QStringLiteral("(i + 1)")),
        pickText({QStringLiteral("填单"), QStringLiteral("已审核")}, i),
        QStringLiteral("CASE WHEN i % 3 = 0 THEN '保修' END"),
        pickText({QStringLiteral("填单"), QStringLiteral("已审核")}, QStringLiteral("(i + 1)")),
        pickText({QStringLiteral("普通维修"), QStringLiteral("保养"), QStringLiteral("事故车")}, i),
        money, money, QStringLiteral("CASE WHEN i % 5 = 0 THEN 50 END"), money,
        QStringLiteral("CASE WHEN i % 4 = 0 THEN 10 END"), QStringLiteral("NULL"),
        pickText({QStringLiteral("刘师傅"), QStringLiteral("陈工"), QStringLiteral("admin")}, i),
        d.concat({QStringLiteral("'1380013'"), d.toText(QStringLiteral("1000 + i % 9000"))}),
        QStringLiteral("10000 + i * 7"), QStringLiteral("i + 1")};
    const QString create = QStringLiteral("CREATE TABLE bench_docs (%1)").arg(columns.join(QStringLiteral(", ")));
    QStringList names{QStringLiteral("id")};
    for (int f = 0; f < Fields; ++f)
        names << QStringLiteral("f%1").arg(f);
    // The two-string arg() fills %2 and %3 in a single pass, so the percent signs inside the
    // inserted expressions are not searched for markers.
    const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO bench_docs (%2) SELECT i, %3 FROM n")
                             .arg(Records)
                             .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // Counted, not loaded: the first Recordset of the run shows the heap its storage takes.
    return db.Command(create).Execute() >= 0 && db.Command(fill).Execute() == Records
           && db.Command(QStringLiteral("SELECT COUNT(*) FROM bench_docs")).Scalar().toInt() == Records;
}

BenchDatabases databases(fillDocuments);

QString documentSelect()
{
    QStringList names;
    for (int f = 0; f < Fields; ++f)
        names << QStringLiteral("f%1").arg(f);
    // The id sorts the rows but is not selected, so the result has exactly the Fields columns the
    // grid has titles for.
    return QStringLiteral("SELECT %1 FROM bench_docs ORDER BY id").arg(names.join(QStringLiteral(", ")));
}

void BM_ListFromDatabase(benchmark::State& state, const QString& backend)
{
    TestDatabase* test = databases.get(backend);
    if (!test) {
        state.SkipWithError("database not available");
        return;
    }
    const QString select = documentSelect();
    double loadMs = 0;
    double gridMs = 0;
    // The blocks of a dropped Recordset serve the next one, so only the first load of the run
    // (the benchmark runs this function more than once) shows what the storage takes.
    static std::map<QString, qint64> firstLoadHeap;
    // The reference points into the static map and so outlasts the call. With qMax a later,
    // smaller difference cannot replace the larger first one.
    qint64& heap = firstLoadHeap[backend];
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const qint64 before = heapInUse();
        const Recordset rs = test->db().Command(select).Recordset();
        loadMs += double(timer.nsecsElapsed()) / 1e6;
        heap = qMax(heap, heapInUse() - before);
        if (rs.RecordCount() != Records)
            state.SkipWithError("wrong row count");
        // The second clock covers building the grid, loading it and painting. The Recordset is
        // dropped at the end of the loop body, after timing has resumed, so that cost is in the
        // benchmark's total but in neither recordset_ms nor grid_ms.
        timer.restart();
        VSFlexGrid* grid = emptyListGrid();
        grid->LoadArray(rs);
        grid->setRedraw(VSFlexGrid::RedrawBuffered);
        grid->show();
        benchmark::DoNotOptimize(grid->grab());
        gridMs += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        delete grid;
        state.ResumeTiming();
    }
    state.counters["recordset_ms"] = loadMs / double(state.iterations());
    state.counters["grid_ms"] = gridMs / double(state.iterations());
    state.counters["recordset_MB"] = double(heap) / (1024 * 1024);
}

// The same query through a bare forward-only QSqlQuery, every value taken once and dropped: what
// reading the list costs before anything keeps a value.
void BM_ListQueryFloor(benchmark::State& state, const QString& backend)
{
    TestDatabase* test = databases.get(backend);
    if (!test) {
        state.SkipWithError("database not available");
        return;
    }
    for (auto _ : state) {
        QSqlQuery q(test->db().connection());
        // Both settings have to be made before exec. Forward-only spares the driver from keeping
        // rows for going back, and the precision policy has numeric columns fetched as doubles.
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        q.exec(documentSelect());
        int rows = 0;
        for (; q.next(); ++rows) {
            for (int f = 0; f < Fields; ++f)
                benchmark::DoNotOptimize(q.value(f));
        }
        // This also catches a query that failed: exec's result is not looked at, but next() then
        // gives false at once and the count stays 0.
        if (rows != Records)
            state.SkipWithError("wrong row count");
    }
}

// These two need no database and are registered statically; the database cases depend on the list
// of backends and are registered in main.
BENCHMARK(BM_PlainTableView)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ListGrid)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv)
{
    for (const QString& backend : TestDatabase::backends()) {
        benchmark::RegisterBenchmark(("BM_ListFromDatabase/" + backend).toStdString().c_str(), BM_ListFromDatabase, backend)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3);
        benchmark::RegisterBenchmark(("BM_ListQueryFloor/" + backend).toStdString().c_str(), BM_ListQueryFloor, backend)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3);
    }
    return runWidgetBenchmarks(argc, argv, [] {
        // Called for its effect alone: it builds the shared records now, so that the first
        // benchmark to use them does not pay for it.
        documents();
        // The databases go before the application object does.
        qAddPostRoutine([] { databases.clear(); });
    });
}
