// The list tool 手机短信 gathering the phone numbers of a repair-order list of 100 000 rows, every
// row (no selection), against a bare loop over the same cells of the same grid in the same run.
// Counters: tool_ms, bare_ms and their ratio (the goal is under 2), and the numbers gathered.

#include "PhoneNumbers.h"
#include "SMSSend.h"
#include "ToolParameters.h"
#include "VSFlexGrid.h"

#include "WidgetBenchMain.h"

#include <QElapsedTimer>
#include <QVariant>
#include <QVector>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int PhoneRows = 100000;
constexpr int PhoneColumn = 6;

// The titles and cells of the repair-order list's leading columns; every seventh customer left
// no phone number.
std::unique_ptr<VSFlexGrid> orderList()
{
    auto grid = std::make_unique<VSFlexGrid>();
    grid->setFormatString(QStringLiteral("行号|维修单号|送修日期|车牌号|车主|送修人|手机号码|行驶里程|单据ID"));
    QVector<QVector<QVariant>> fields(grid->Cols() - 1);
    for (auto& field : fields)
        field.reserve(PhoneRows);
    for (int r = 0; r < PhoneRows; ++r) {
        fields[0] << QStringLiteral("WX%1").arg(202400000000LL + r);
        fields[1] << QStringLiteral("2024-03-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
        fields[2] << QStringLiteral("粤B%1").arg(10000 + r % 90000);
        fields[3] << QStringLiteral("张三");
        fields[4] << QStringLiteral("李四");
        fields[5] << (r % 7 ? QStringLiteral("1380013%1").arg(r % 10000, 4, 10, QLatin1Char('0')) : QString());
        fields[6] << QString::number(10000 + r * 7);
        fields[7] << QString::number(r + 1);
    }
    grid->LoadArray(fields);
    // No row chosen: list-box mode with the row it marks on entry unmarked again.
    grid->setSelectionMode(VSFlexGrid::SelectionListBox);
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        grid->setIsSelected(row, false);
    return grid;
}

QString bareNumbers(const VSFlexGrid& grid)
{
    QString numbers;
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const QString cell = grid.TextMatrix(row, PhoneColumn);
        if (cell.isEmpty())
            continue;
        if (!numbers.isEmpty())
            numbers += QLatin1Char(',');
        numbers += cell;
    }
    return numbers;
}

void BM_GatherPhoneNumbers(benchmark::State& state)
{
    const std::unique_ptr<VSFlexGrid> grid = orderList();
    SMSSend tool;
    tool.Parameters()->Add(QStringLiteral("vs"), QVariant::fromValue<QObject*>(grid.get()));
    qint64 toolNs = 0;
    qint64 bareNs = 0;
    QString gathered;
    QString bare;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        gathered = PhoneNumbers::fromParameters(tool.Parameters(), false);
        toolNs += clock.nsecsElapsed();
        clock.restart();
        bare = bareNumbers(*grid);
        bareNs += clock.nsecsElapsed();
        benchmark::DoNotOptimize(gathered.constData());
        benchmark::DoNotOptimize(bare.constData());
    }
    const double runs = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["tool_ms"] = double(toolNs) / 1e6 / runs;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / runs;
    state.counters["ratio"] = bareNs > 0 ? double(toolNs) / double(bareNs) : 0.0;
    state.counters["numbers"] = double(gathered.count(QLatin1Char(',')) + (gathered.isEmpty() ? 0 : 1));
    if (gathered.isEmpty() || gathered != bare)
        state.SkipWithError("the tool and the bare loop gathered different numbers");
}
BENCHMARK(BM_GatherPhoneNumbers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] {});
}
