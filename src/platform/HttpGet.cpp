#include "platform/HttpGet.h"

#include <QUrl>

#include <httplib.h>

QByteArray HttpGet(const QString& url, int timeoutMs, const THttpProgress& progress, const THttpHeaders& headers)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw HttpGetError(("the address cannot be used: " + url).toStdString());
    const int port = u.port(scheme == QLatin1String("https") ? 443 : 80);
    const std::string origin = (scheme + QStringLiteral("://") + u.host(QUrl::FullyEncoded) + ':'
                                + QString::number(port)).toStdString();
    httplib::Client client(origin);
    if (!client.is_valid())
        throw HttpGetError(("the address cannot be used: " + url).toStdString());
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    std::string path = u.path(QUrl::FullyEncoded).isEmpty() ? std::string("/")
                                                            : u.path(QUrl::FullyEncoded).toStdString();
    if (u.hasQuery())
        path += '?' + u.query(QUrl::FullyEncoded).toStdString();
    httplib::Progress onProgress = [&progress](uint64_t received, uint64_t total) {
        return !progress || progress(qint64(received), qint64(total));
    };
    httplib::Headers sent;
    for (const auto& [name, value] : headers)
        sent.emplace(name.toStdString(), value.toStdString());
    const httplib::Result result = client.Get(path, sent, onProgress);
    if (!result)
        throw HttpGetError((httplib::to_string(result.error()) + " (" + url.toStdString() + ")"));
    if (result->status != 200)
        throw HttpGetError("status " + std::to_string(result->status) + " (" + url.toStdString() + ")");
    return QByteArray::fromStdString(result->body);
}
