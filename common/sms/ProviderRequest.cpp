#include "ProviderRequest.h"

#include "AppSettings.h"
#include "LegacyText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QPointer>
#include <QThread>
#include <QUrlQuery>

#include <cstring>

namespace {

// A failure in the clerk's words; Qt's own error texts name the address, with its query.
QString providerFailureDescription(QNetworkReply::NetworkError error, int status)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("短信服务商拒绝连接");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("短信服务商关闭了连接");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到短信服务商的服务器");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("短信服务商应答超时");
    default:
        break;
    }
    if (status > 0)
        return QStringLiteral("短信服务商应答错误(HTTP %1)").arg(status);
    return QStringLiteral("短信请求失败");
}

// One manager per thread for the life of the program: a manager starts its own worker on first
// use, which would otherwise be paid again by every message sent.
QNetworkAccessManager& providerNetwork()
{
    static thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        QCoreApplication* app = QCoreApplication::instance();
        manager = new QNetworkAccessManager(app && app->thread() == QThread::currentThread() ? app : nullptr);
    }
    return *manager;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The wait for an answer takes no user input, and the window system keeps what comes meanwhile
// for later: clicks on 发送 made while the provider was slow would reach the button once it is
// enabled again, each sending the message once more. So that input is taken as soon as the wait
// ends, before the caller enables anything, and dropped.
void dropInputMadeDuringTheWait()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread())
        return;
    struct InputDrop : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override { return isUserInput(event->type()); }
    } drop;
    app->installEventFilter(&drop);
    QCoreApplication::processEvents();
    app->removeEventFilter(&drop);
}

// A request's body that can be read once only. Qt sends a request again when its connection
// closes before the answer; a provider may have taken the message by then, so a message is never
// sent twice: a body that cannot be read again makes Qt give the request up instead
// (ContentReSendError), and the send is told as failed.
class OnceReadBody : public QIODevice
{
public:
    explicit OnceReadBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_read == m_bytes.size())
            return -1;
        const qint64 count = qMin(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

} // namespace

ProviderEndpoint ProviderEndpoint::fromSettings(const AppSettings* settings, const QString& configName)
{
    ProviderEndpoint endpoint;
    endpoint.configName = configName;
    if (!settings)
        return endpoint;
    const QString address = settings->Item(configName + QStringLiteral(".address")).toString().trimmed();
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))) {
        endpoint.base.setScheme(url.scheme());
        endpoint.base.setHost(url.host());
        endpoint.base.setPort(url.port());
    }
    bool ok = false;
    const int timeout = settings->Item(configName + QStringLiteral(".timeout")).toString().toInt(&ok);
    if (ok && timeout > 0)
        endpoint.timeoutMs = timeout;
    return endpoint;
}

QString readableAnswer(const QString& text, qsizetype shown)
{
    QString line;
    line.reserve(qMin(text.size(), shown * 2));
    for (const QChar c : text) {
        if (line.size() > shown * 2)
            break;
        if (c.isSpace())
            line += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control)
            line += c;
    }
    line = line.simplified();
    return line.size() > shown ? line.left(shown) + QStringLiteral("…") : line;
}

QByteArray encodeQueryItems(const QueryItems& items)
{
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return query;
}

ProviderAnswer postProviderRequest(const ProviderEndpoint& endpoint, const QString& path, const QueryItems& query,
                                   const QueryItems& form)
{
    ProviderAnswer answer;
    if (!endpoint.isConfigured()) {
        answer.description = QStringLiteral("未配置短信服务商地址，请在程序配置文件中设置");
        return answer;
    }
    QUrl url = endpoint.base;
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(QUrlQuery(QString::fromLatin1(encodeQueryItems(query))));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    auto* body = new OnceReadBody(encodeQueryItems(form));
    // Buffered, the body could be read again; unbuffered, Qt needs its length beforehand.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->bytesAvailable());

    QNetworkReply* reply = providerNetwork().post(request, body);
    body->setParent(reply);
    // The answer is taken as it comes and no further than the cap: a body that never ends would
    // otherwise be held whole until the time-out.
    reply->setReadBufferSize(ProviderAnswerCap);
    QByteArray received;
    bool tooLong = false;
    const auto stopTooLong = [&] {
        tooLong = true;
        received.clear();
        reply->abort();
    };
    const auto take = [&] {
        if (tooLong)
            return;
        received += reply->read(ProviderAnswerCap + 1 - received.size());
        if (received.size() > ProviderAnswerCap)
            stopTooLong();
    };
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > ProviderAnswerCap)
            stopTooLong();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(endpoint.timeoutMs);
    const bool waits = !reply->isFinished();
    if (waits)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (waits)
        dropInputMadeDuringTheWait();
    take();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QNetworkReply::NetworkError error = timedOut ? QNetworkReply::TimeoutError : reply->error();
    // Qt gives up a request it would have sent again (OnceReadBody) only when its connection
    // closed before the answer.
    if (error == QNetworkReply::ContentReSendError)
        error = QNetworkReply::RemoteHostClosedError;
    if (tooLong) {
        answer.description = QStringLiteral("短信服务商的应答过长，已停止接收");
        answer.number = status;
    } else if (error == QNetworkReply::NoError && status >= 200 && status < 300) {
        answer.ok = true;
        answer.text = LegacyText::decode(received);
    } else {
        answer.description = providerFailureDescription(error, status);
        answer.number = status > 0 && !timedOut ? status : int(error);
    }
    delete reply;
    return answer;
}

ProviderAnswer judgeSendAnswer(const ProviderAnswer& answer, bool (*inSuccessForm)(const QString& text))
{
    if (!answer.ok || inSuccessForm(answer.text))
        return answer;
    ProviderAnswer refused;
    const QString shown = readableAnswer(answer.text);
    refused.description = shown.isEmpty() ? QStringLiteral("未发送，短信服务商应答为空")
                                          : QStringLiteral("未发送，短信服务商应答:") + shown;
    return refused;
}
