#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class AppSettings;
class QTcpServer;
class QTcpSocket;

// A text-message provider on 127.0.0.1 for the channel tests: a QTcpServer on a free port that
// reads each HTTP request, keeps it, and answers as the provider would (a status and a body), or
// never answers, so that a channel's time-out can be seen. It runs on the caller's thread: the
// synchronous requests of the channels spin a local event loop, which serves it too.
class FakeGateway : public QObject
{
    Q_OBJECT

public:
    // One request as it arrived.
    struct Request
    {
        QByteArray method;
        QByteArray target;                          // path and query, exactly as sent
        QByteArray path;
        QByteArray rawQuery;                        // the query as sent, without "?"
        QHash<QByteArray, QByteArray> headers;      // names lower-cased
        QByteArray body;

        // The query's pairs in their order, each key and value percent-decoded as UTF-8 the way
        // the provider's server reads them ("+" counts as a blank there).
        QList<QPair<QString, QString>> queryItems() const;
        QStringList queryKeys() const;
        // The decoded value of a key; a null text when the query has none.
        QString value(const QString& key) const;
        // The body's pairs when it is a form (same decoding as the query).
        QList<QPair<QString, QString>> formItems() const;
    };

    explicit FakeGateway(QObject* parent = nullptr);
    ~FakeGateway() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>": what a test writes as the provider's base address.
    QString baseAddress() const;

    // Points a provider's configuration keys at this gateway for the running program:
    // "<configName>.address" and a short "<configName>.timeout" (milliseconds).
    void pointAt(AppSettings* settings, const QString& configName, int timeoutMs = 1500) const;

    // The answer of every request from now on.
    void setAnswer(const QByteArray& body, int status = 200,
                   const QByteArray& contentType = "text/plain; charset=utf-8");
    // Requests are read and kept, but no answer ever comes.
    void setSilent(bool silent);
    // Requests are read and kept, and the connection is closed without a word of answer.
    void setClosesWithoutAnswer(bool closes);
    // Each answer leaves this many milliseconds after its request arrived: a slow provider.
    void setAnswerDelay(int ms);
    // From now on every answer is status 200 with no length, whose body (of "x") keeps coming
    // as fast as the client takes it until `bytes` have gone; then the connection stays open
    // and silent, so to the client the body never ends. 0 switches back to setAnswer's answer.
    void setStreamedAnswer(qint64 bytes);
    // Bytes of streamed body written so far, over all requests.
    qint64 streamedBytes() const { return m_streamed; }

    const QList<Request>& requests() const { return m_requests; }
    Request lastRequest() const;
    void clearRequests() { m_requests.clear(); }

    // Decodes one query or form text as the provider's server does.
    static QList<QPair<QString, QString>> decodePairs(const QByteArray& text);

signals:
    // A request has been read whole, before any answer to it leaves.
    void requestArrived();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket);
    void stream(QTcpSocket* socket);

    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<Request> m_requests;
    QByteArray m_body;
    QByteArray m_contentType;
    int m_status = 200;
    bool m_silent = false;
    bool m_closesWithoutAnswer = false;
    int m_answerDelayMs = 0;
    qint64 m_streamLimit = 0;
    qint64 m_streamed = 0;
    QHash<QTcpSocket*, qint64> m_streamLeft;
};
