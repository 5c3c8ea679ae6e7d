#include "platform/HttpGet.h"

#include <QElapsedTimer>
#include <QUrl>

#include <httplib.h>

namespace {

struct TTarget {
    std::string origin;
    std::string path;
};

TTarget targetOf(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw HttpGetError(("the address cannot be used: " + url).toStdString());
    const int port = u.port(scheme == QLatin1String("https") ? 443 : 80);
    TTarget t;
    t.origin = (scheme + QStringLiteral("://") + u.host(QUrl::FullyEncoded) + ':' + QString::number(port)).toStdString();
    t.path = u.path(QUrl::FullyEncoded).isEmpty() ? std::string("/") : u.path(QUrl::FullyEncoded).toStdString();
    if (u.hasQuery())
        t.path += '?' + u.query(QUrl::FullyEncoded).toStdString();
    return t;
}

} // namespace

struct THttpSession::Connection {
    std::string origin;
    httplib::Client client;
    bool used = false;   // a request went over it: the server may have closed it since

    Connection(const std::string& o, int timeoutMs) : origin(o), client(o)
    {
        const auto timeout = std::chrono::milliseconds(timeoutMs);
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
    }
};

THttpSession::THttpSession(int timeoutMs) : timeoutMs_(timeoutMs) {}

THttpSession::~THttpSession() = default;

QByteArray THttpSession::Get(const QString& url, const THttpProgress& progress, const THttpHeaders& headers)
{
    const TTarget target = targetOf(url);
    if (!connection_ || connection_->origin != target.origin)
        connection_ = std::make_unique<Connection>(target.origin, timeoutMs_);
    if (!connection_->client.is_valid()) {
        connection_.reset();
        throw HttpGetError(("the address cannot be used: " + url).toStdString());
    }
    httplib::Progress onProgress = [&progress](uint64_t received, uint64_t total) {
        return !progress || progress(qint64(received), qint64(total));
    };
    httplib::Headers sent;
    for (const auto& [name, value] : headers)
        sent.emplace(name.toStdString(), value.toStdString());
    const bool reused = connection_->used;
    connection_->used = true;
    QElapsedTimer waited;
    waited.start();
    httplib::Result result = connection_->client.Get(target.path, sent, onProgress);
    // A kept connection the server closed fails at once; a server that did
    // not answer in time is not asked again.
    if (!result && reused && result.error() != httplib::Error::Canceled && waited.elapsed() < timeoutMs_) {
        connection_ = std::make_unique<Connection>(target.origin, timeoutMs_);
        connection_->used = true;
        result = connection_->client.Get(target.path, sent, onProgress);
    }
    if (!result) {
        connection_.reset();
        throw HttpGetError((httplib::to_string(result.error()) + " (" + url.toStdString() + ")"));
    }
    if (result->status != 200)
        throw HttpGetError("status " + std::to_string(result->status) + " (" + url.toStdString() + ")");
    return QByteArray::fromStdString(result->body);
}

QByteArray HttpGet(const QString& url, int timeoutMs, const THttpProgress& progress, const THttpHeaders& headers)
{
    return THttpSession(timeoutMs).Get(url, progress, headers);
}
