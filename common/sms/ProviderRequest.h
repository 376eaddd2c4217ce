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

    // "description;number", the form in which a failed send is shown in a hint line.
    QString failureText() const { return description + QLatin1Char(';') + QString::number(number); }
};

using QueryItems = QList<QPair<QString, QString>>;

// The query in the order given, every key and value percent-encoded as UTF-8 ("&", "=", "%",
// "+", "#" and blanks included), so that no value can add or change a key.
QByteArray encodeQueryItems(const QueryItems& items);

// POSTs to the endpoint's path with the query (and a form body, when one is given), waiting in a
// local event loop for the answer or the endpoint's time-out. Any network error, a status outside
// 200–299 and a time-out are failures.
ProviderAnswer postProviderRequest(const ProviderEndpoint& endpoint, const QString& path, const QueryItems& query,
                                   const QueryItems& form = {});
