// One text message sent through the first channel's send request (the digest, the encoded query,
// the request and its wait) to a fake provider on 127.0.0.1, against a bare QNetworkAccessManager
// POST of the same address to it, in the same run: send_ms, bare_ms and their ratio.

#include "FakeGateway.h"
#include "ProviderRequest.h"
#include "codepublic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

const QString BenchAccount = QStringLiteral("10086");
const QString BenchPassword = QStringLiteral("secret");
const QString BenchNumbers = QStringLiteral("13800000001,13800000002");
const QString BenchText = QStringLiteral("您好，您的车已修好，请来取车。【测试汽修厂】");

// Posts an empty body to the url and waits for the reply in a local event loop, so the call
// returns only once the request is over. Answers true when there was no network error and the body
// was not empty.
bool bareRequest(QNetworkAccessManager& manager, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = manager.post(request, QByteArray());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit finished again, and the loop would then wait
    // forever.
    if (!reply->isFinished())
        loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
    delete reply;
    return ok;
}

void BM_SendAndBareRequest(benchmark::State& state)
{
    FakeGateway gateway;
    gateway.setAnswer("20261215001");
    ProviderEndpoint endpoint;
    endpoint.base = QUrl(gateway.baseAddress());
    endpoint.configName = QStringLiteral("bench");
    // The bare request posts the same address the channel builds.
    textgateway::SendTextMessage(endpoint, BenchAccount, BenchPassword, BenchNumbers, BenchText);
    // The send above left its path and raw query in lastRequest(), so this address can only be put
    // together after it.
    QUrl bareUrl(gateway.baseAddress());
    bareUrl.setPath(QString::fromLatin1(gateway.lastRequest().path));
    bareUrl.setQuery(QString::fromLatin1(gateway.lastRequest().rawQuery));
    // One manager serves every iteration, so its own setup stays outside the timed part.
    QNetworkAccessManager manager;

    qint64 sendNs = 0;
    qint64 bareNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const ProviderAnswer answer =
            textgateway::SendTextMessage(endpoint, BenchAccount, BenchPassword, BenchNumbers, BenchText);
        sendNs += clock.nsecsElapsed();
        clock.restart();
        const bool bare = bareRequest(manager, bareUrl);
        bareNs += clock.nsecsElapsed();
        // A failure on either side ends the run as an error, since a ratio over a failed request
        // would compare unlike work.
        if (!answer.ok || !bare) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    // At least 1, so that leaving the loop early never divides by zero. The sums are nanoseconds:
    // 30,000,000 ns over 10 runs gives 3 ms.
    const double runs = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["send_ms"] = double(sendNs) / 1e6 / runs;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / runs;
    state.counters["ratio"] = bareNs > 0 ? double(sendNs) / double(bareNs) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Registered by hand before RunSpecifiedBenchmarks(), with a minimum of two seconds of
    // measuring.
    benchmark::RegisterBenchmark("SendAndBareRequest", BM_SendAndBareRequest)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
