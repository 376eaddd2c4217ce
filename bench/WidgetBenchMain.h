#pragma once

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

// The main() of a benchmark that shows widgets: the offscreen platform unless another is asked
// for, a QApplication, the caller's data built once outside every timing, then the benchmarks.
template <typename Prepare>
int runWidgetBenchmarks(int argc, char** argv, Prepare prepare)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
