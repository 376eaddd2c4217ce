#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class AppSettings;

// Where a provider's web requests go: the scheme, host and port of the configuration key
// "<name>.address", and how long a request may take ("<name>.timeout", milliseconds). Nothing is
// built in: without the key every request fails.
struct ProviderEndpoint
{
    static constexpr int DefaultTimeoutMs = 30000;

    QUrl base;                          // invalid when the address is not configured
    QString configName;
    int timeoutMs = DefaultTimeoutMs;

    static ProviderEndpoint fromSettings(const AppSettings* settings, const QString& configName);
    bool isConfigured() const { return base.isValid() && !base.host().isEmpty(); }
};

// The outcome of one request: the provider's answer, or why there was none. A failure's text
// never holds the request's address, which may carry an account's password or key.
struct ProviderAnswer
{
    bool ok = false;
    QString text;          // the answer's body
    QString description;   // the failure
    int number = 0;        // the failure's number: the HTTP status, or the network error's code

    // "description;number", the form in which a failed send is shown in a hint line; the
    // description alone for a failure without a number (an answer the provider refused with).
    QString failureText() const
    {
        return number == 0 ? description : description + QLatin1Char(';') + QString::number(number);
    }
    // What a hint line says of a failure beside the box that tells its description: "Error" for a
    // request that failed on its way (one with a number); a failure of no request (no provider
    // address) or an answer refused is told in its own words.
    QString failureHint() const { return number == 0 ? description : QStringLiteral("Error"); }
};

// The most of an answer that is read: a provider answers a send or a balance in a few bytes, so
// an answer longer than this is no answer of theirs, and the request ends there.
constexpr qint64 ProviderAnswerCap = 64 * 1024;

// An answer as a window shows it: one line, control characters dropped, runs of blanks and line
// ends as one blank, and past `shown` characters cut with "…".
QString readableAnswer(const QString& text, qsizetype shown = 80);

using QueryItems = QList<QPair<QString, QString>>;

// The query in the order given, every key and value percent-encoded as UTF-8 ("&", "=", "%",
// "+", "#" and blanks included), so that no value can add or change a key.
QByteArray encodeQueryItems(const QueryItems& items);

// POSTs to the endpoint's path with the query (and a form body, when one is given), waiting in a
// local event loop (which keeps the windows painted) for the answer or the endpoint's time-out.
// Clicks and keys made during the wait are dropped, never delivered after it.
// Any network error, a status outside 200–299, a time-out and an answer longer than
// ProviderAnswerCap are failures. The request goes out once: a connection that closes before
// the answer is a failure, never a second request.
ProviderAnswer postProviderRequest(const ProviderEndpoint& endpoint, const QString& path, const QueryItems& query,
                                   const QueryItems& form = {});

// A send request's answer judged by the provider's success form: an answer that came back in any
// other form is a message not sent, a failure whose description is "未发送，短信服务商应答:" and
// the answer as one short line. A failed request stays as it was.
ProviderAnswer judgeSendAnswer(const ProviderAnswer& answer, bool (*inSuccessForm)(const QString& text));
