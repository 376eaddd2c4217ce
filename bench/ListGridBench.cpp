// Loading a long document list into the list grid and showing its first screen, against a plain
// QTableView over the smallest table model that holds the same texts. Both start from the same
// Recordset; both end when the first screen has been painted. The grid's counters give the heap
// its rows take against the size of their text.

#include "Recordset.h"
#include "VSFlexGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QtGlobal>
#include <QPixmap>
#include <QTableView>

#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int Records = 100000;
constexpr int Fields = 20;

QString pick(const QStringList& pool, int i)
{
    return pool.at(i % pool.size());
}

// Texts shaped like the repair order list's: numbers, dates, plates, names, amounts, some empty.
const Recordset& documents()
{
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
            const QString amount = QString::number(100 + (r * 37) % 9000) + QStringLiteral(".50");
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
    qint64 utf16 = 0;
    qint64 utf8 = 0;
};

TextSize rawTextSize()
{
    TextSize size;
    const Recordset& rs = documents();
    for (int r = 0; r < rs.RecordCount(); ++r) {
        for (int f = 0; f < rs.FieldCount(); ++f) {
            const QString text = rs.value(r, f).toString();
            size.utf16 += text.size() * qint64(sizeof(QChar));
            size.utf8 += text.toUtf8().size();
        }
    }
    return size;
}

qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

class PlainModel : public QAbstractTableModel
{
public:
    void load(const Recordset& rs)
    {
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
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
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
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        delete view;
        delete model;
        state.ResumeTiming();
    }
}

void BM_ListGrid(benchmark::State& state)
{
    const Recordset& rs = documents();
    QString titles = QStringLiteral("行号 ");
    for (int f = 0; f < Fields; ++f)
        titles += QStringLiteral("|字段%1     ").arg(f);
    const TextSize raw = rawTextSize();
    qint64 heap = 0;
    qint64 cells = 0;
    for (auto _ : state) {
        auto* grid = new VSFlexGrid;
        grid->resize(1024, 768);
        grid->setRedraw(VSFlexGrid::RedrawNone);
        grid->setFormatString(titles);
        grid->setRows(1);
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

BENCHMARK(BM_PlainTableView)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ListGrid)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { documents(); });
}
