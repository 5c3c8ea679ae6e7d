#pragma once
// A plain HTTP(S) GET of one file of the update site, kept in memory.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class HttpGetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called as bytes arrive: the count so far and the expected size (0 when the
// server did not say). Returning false stops the transfer, which then throws.
using THttpProgress = std::function<bool(qint64 received, qint64 total)>;

// Header names and values sent with the request.
using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Fetches url ("http://host:port/path"; https checks the server's certificate
// against the system's trusted ones). Throws HttpGetError for an unusable
// address, a failed or stopped transfer or a status other than 200.
QByteArray HttpGet(const QString& url, int timeoutMs, const THttpProgress& progress = {},
                   const THttpHeaders& headers = {});

// Fetches of many files of one site, one after the other, over one kept-alive
// connection: a run of small files spares a connection set-up for each. A
// fetch on a kept connection that the server has closed meanwhile is sent
// once more on a new one. Same addresses, checks and errors as HttpGet.
class THttpSession {
public:
    explicit THttpSession(int timeoutMs);
    ~THttpSession();
    THttpSession(const THttpSession&) = delete;
    THttpSession& operator=(const THttpSession&) = delete;

    QByteArray Get(const QString& url, const THttpProgress& progress = {}, const THttpHeaders& headers = {});

private:
    struct Connection;
    int timeoutMs_;
    std::unique_ptr<Connection> connection_;
};
