/*
 * Plays an HTTP server on a local port for tests, recording complete requests and answering them
 * as the setters have arranged. A new connection is wired to readFrom(), which gathers bytes until
 * head and body are there, stores the request, signals it and then chooses how to reply. answer()
 * sends a whole response, or a head followed by chunks from stream(). All of it runs on socket
 * signals, so the event loop must be turning, and an answer should be set before its request
 * arrives.
 */
#include "FakeGateway.h"

#include "AppSettings.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QString fakeGatewayDecode(QByteArray text)
{
    // Plus signs are turned into blanks before percent decoding, so an encoded plus survives:
    // "a+b%2Bc" becomes "a b+c".
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QByteArray fakeGatewayReason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Splits the head of a request; false when it is no HTTP request line.
bool fakeGatewayParseHead(const QByteArray& head, FakeGateway::Request* request)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() < 3)
        return false;
    request->method = first.at(0);
    request->target = first.at(1);
    // The target is cut at the first question mark: "/send?a=1&b=2" gives the path "/send" and the
    // raw query "a=1&b=2", still encoded.
    const int mark = request->target.indexOf('?');
    request->path = mark < 0 ? request->target : request->target.left(mark);
    request->rawQuery = mark < 0 ? QByteArray() : request->target.mid(mark + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Lines without a name before the colon are skipped, the blank one included. Names are
        // stored in lower case, which is how readFrom() looks up content-length.
        if (colon > 0)
            request->headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return true;
}

} // namespace

QList<QPair<QString, QString>> FakeGateway::decodePairs(const QByteArray& text)
{
    QList<QPair<QString, QString>> pairs;
    if (text.isEmpty())
        return pairs;
    for (const QByteArray& piece : text.split('&')) {
        // Only the first equals sign divides, so "a=b=c" is the key "a" with the value "b=c".
        // Pieces are split before decoding, so an encoded "&" or "=" stays inside its value.
        const int eq = piece.indexOf('=');
        if (eq < 0)
            pairs.append({fakeGatewayDecode(piece), QString()});
        else
            pairs.append({fakeGatewayDecode(piece.left(eq)), fakeGatewayDecode(piece.mid(eq + 1))});
    }
    return pairs;
}

QList<QPair<QString, QString>> FakeGateway::Request::queryItems() const
{
    return decodePairs(rawQuery);
}

QStringList FakeGateway::Request::queryKeys() const
{
    QStringList keys;
    for (const auto& pair : queryItems())
        keys.append(pair.first);
    return keys;
}

QString FakeGateway::Request::value(const QString& key) const
{
    for (const auto& pair : queryItems()) {
        // The first of several equal keys wins. A key without "=" has a null value, returned here
        // as an empty one, so that a null result means the key is absent.
        if (pair.first == key)
            return pair.second.isNull() ? QStringLiteral("") : pair.second;
    }
    return QString();
}

QList<QPair<QString, QString>> FakeGateway::Request::formItems() const
{
    return decodePairs(body);
}

FakeGateway::FakeGateway(QObject* parent)
    : QObject(parent),
      m_server(new QTcpServer(this)),
      m_body("0"),
      m_contentType("text/plain; charset=utf-8")
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeGateway::accept);
    // Port 0 lets the system pick a free port, so several gateways can run side by side; port()
    // tells which it was.
    m_server->listen(QHostAddress::LocalHost, 0);
}

FakeGateway::~FakeGateway() = default;

bool FakeGateway::isListening() const
{
    return m_server->isListening();
}

quint16 FakeGateway::port() const
{
    return m_server->serverPort();
}

QString FakeGateway::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FakeGateway::pointAt(AppSettings* settings, const QString& configName, int timeoutMs) const
{
    settings->setItem(configName + QStringLiteral(".address"), baseAddress());
    settings->setItem(configName + QStringLiteral(".timeout"), QString::number(timeoutMs));
}

void FakeGateway::setAnswer(const QByteArray& body, int status, const QByteArray& contentType)
{
    m_body = body;
    m_status = status;
    m_contentType = contentType;
}

void FakeGateway::setSilent(bool silent)
{
    m_silent = silent;
}

void FakeGateway::setClosesWithoutAnswer(bool closes)
{
    m_closesWithoutAnswer = closes;
}

void FakeGateway::setAnswerDelay(int ms)
{
    m_answerDelayMs = ms;
}

void FakeGateway::setStreamedAnswer(qint64 bytes)
{
    m_streamLimit = bytes;
}

FakeGateway::Request FakeGateway::lastRequest() const
{
    return m_requests.isEmpty() ? Request() : m_requests.last();
}

void FakeGateway::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            m_streamLeft.remove(socket);
            socket->deleteLater();
        });
        // Fires for ordinary answers too; stream() finds no entry for those sockets and does
        // nothing.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { stream(socket); });
    }
}

void FakeGateway::readFrom(QTcpSocket* socket)
{
    QByteArray& buffer = m_pending[socket];
    buffer += socket->readAll();
    const int headEnd = buffer.indexOf("\r\n\r\n");
    // TCP may deliver a request in pieces: what has come stays in the buffer until the next
    // readyRead.
    if (headEnd < 0)
        return;
    Request request;
    if (!fakeGatewayParseHead(buffer.left(headEnd), &request)) {
        socket->abort();
        return;
    }
    // Without the header this is 0, and the request is complete as soon as its head is.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (buffer.size() - headEnd - 4 < length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    // Recorded before the signal, so a slot already finds it in lastRequest().
    m_requests.append(request);
    emit requestArrived();
    // Closing wins over silence, and silence over the delay. The delayed answer is bound to the
    // socket, so it is dropped if the socket is deleted first.
    if (m_closesWithoutAnswer)
        socket->disconnectFromHost();
    else if (m_silent)
        return;
    else if (m_answerDelayMs > 0)
        QTimer::singleShot(m_answerDelayMs, socket, [this, socket] { answer(socket); });
    else
        answer(socket);
}

void FakeGateway::answer(QTcpSocket* socket)
{
    if (m_streamLimit > 0) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        // The entry must exist before stream() is called, which sends nothing without it. The
        // body, status and content type of setAnswer() play no part here.
        m_streamLeft.insert(socket, m_streamLimit);
        stream(socket);
        return;
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + fakeGatewayReason(m_status) + "\r\n";
    response += "Content-Type: " + m_contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += m_body;
    socket->write(response);
    // The socket closes only after the written bytes have gone out.
    socket->disconnectFromHost();
}

void FakeGateway::stream(QTcpSocket* socket)
{
    // One chunk at a time, the next when the last has left: the body comes as fast as the client
    // reads it, and the gateway never holds more than a chunk of it.
    constexpr qint64 Chunk = 16 * 1024;
    const auto left = m_streamLeft.find(socket);
    if (left == m_streamLeft.end() || *left <= 0 || socket->bytesToWrite() > 0)
        return;
    // The last chunk is whatever remains: 40000 bytes leave as 16384, 16384 and 7232.
    const qint64 size = qMin(Chunk, *left);
    *left -= size;
    m_streamed += size;
    socket->write(QByteArray(size, 'x'));
}

#include "moc_FakeGateway.cpp"
