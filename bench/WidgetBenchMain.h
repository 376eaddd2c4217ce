#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The display the flags choose (--benchmark_format), counting the rows that failed
// (State::SkipWithError): the program then ends with status 1, so that a script running the
// benchmarks sees a failed row as it sees a failed test, not only a reader of its lines.
class FailedRowsReporter : public benchmark::BenchmarkReporter
{
public:
    FailedRowsReporter() : m_display(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_failed += run.error_occurred ? 1 : 0;
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }
    int failed() const { return m_failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
    int m_failed = 0;
};

// Each run of a benchmark timed in `unit` for `minTime` seconds at least, or, with
// GD_BENCH_ITERATIONS=n, exactly n times, once: under a profiler the count of what one run does is
// then the total divided by n.
inline void paceRuns(benchmark::internal::Benchmark* b, benchmark::TimeUnit unit, double minTime)
{
    b->Unit(unit);
    const int iterations = qEnvironmentVariableIntValue("GD_BENCH_ITERATIONS");
    if (iterations > 0)
        b->Iterations(iterations);
    else
        b->MinTime(minTime);
}

// The offscreen platform with one screen of the given size (its own default is 800 x 800, smaller
// than any desktop a shop would use).
inline void useOffscreenScreen(const QSize& size)
{
    const QString file = QDir::temp().filePath(QStringLiteral("gd-bench-screen-%1x%2.json").arg(size.width()).arg(size.height()));
    QFile config(file);
    if (config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        config.write(QStringLiteral("{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2,"
                                    " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                         .arg(size.width())
                         .arg(size.height())
                         .toUtf8());
        config.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
    }
}

// The main() of a benchmark that shows widgets: the offscreen platform unless another is asked
// for (with a screen of `screen`'s size when one is given, also when the offscreen platform is asked
// for without options), a QApplication, the caller's data built once outside every timing, then
// the benchmarks; status 1 when a row failed.
template <typename Prepare>
int runWidgetBenchmarks(int argc, char** argv, Prepare prepare, const QSize& screen = QSize())
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        if (screen.isValid())
            useOffscreenScreen(screen);
        else
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The offscreen platform says so each time a window is shown; it would bury the results.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            qt_message_output(type, context, message);
    });
    QApplication app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FailedRowsReporter display;
    benchmark::RunSpecifiedBenchmarks(&display);
    benchmark::Shutdown();
    return display.failed() > 0 ? 1 : 0;
}
