#pragma once
// The head-office channel: a call is an HTTP(S) POST to /BIN carrying the
// procedure (or free query) and its parameters as JSON; the answer is a row
// set. A call blocks until answered, refused or timed out.
//
// Wire form. Request: {"proc": name, "params": [{"name", "type", "value"}]}
// or {"sql": text, "params": [...]}; types "string", "integer", "smallint",
// "currency", "float", "boolean", "datetime"; money as decimal text with four
// places ("1234.5000"), dates as "yyyy-MM-ddThh:mm:ss.zzz", null as null.
// Answer: 200 with {"columns": [...], "rows": [[...], ...]}, or another status
// with {"error": text}. Row values arrive as JSON gives them: text, whole
// numbers as qint64, other numbers as double, true/false, null as an invalid
// QVariant; TRowSet's readers convert (money and dates come as text).
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

// A call that did not complete: the server refused the connection or did not
// answer in time, answered with a status other than 200 (the message is the
// server's "error" text when it sent one), or sent something that is no row
// set. Also thrown for settings that cannot make a request (an invalid port, a
// parameter value that does not fit its type). Never carries the terminal key.
class RpcError : public std::runtime_error {
public:
    explicit RpcError(const std::string& message, int httpStatus = 0)
        : std::runtime_error(message), httpStatus_(httpStatus)
    {
    }
    // The status of the head office's answer; 0 when no answer came.
    int HttpStatus() const { return httpStatus_; }

private:
    int httpStatus_;
};

// An answer read the general way, as every call reads what is not in the
// plain form (RowSetAnswer.h): the rows, else RpcError naming the fault.
TRowSet ReadAnswer(int httpStatus, const std::string& body);

// The rows of an answer handed over a batch at a time while the rest is read
// (see RowSetAnswer.h's PlainRowBatches).
class RpcRows {
public:
    RpcRows(RpcRows&&) noexcept;
    ~RpcRows();

    const QStringList& Columns() const;
    int RowCount() const;
    // The next rows, in order, on the first of them; false after the last.
    // Throws RpcError as Query would for an answer found malformed on the way.
    bool Next(TRowSet& batch);

private:
    friend class RpcClient;
    struct Impl;
    explicit RpcRows(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class RpcClient {
public:
    // How long one call may take by default: 20 minutes.
    static constexpr int DefaultTimeoutMs = 1200000;

    // serverAddress: a host name or address, optionally with "http://" or
    // "https://" (https is used only when asked for so, and checks the head
    // office's certificate against the system's trusted ones); port: 1..65535 as
    // text; userAgent: "KV_" + company + "_" + store + "_" + terminal;
    // terminalKey: sent as "Authorization: Bearer <key>" in every request
    // (none when empty); timeoutMs: how long connecting, sending and each wait
    // for the answer may take. Throws RpcError when the address or port is
    // unusable or the user agent or key hold characters a header cannot carry.
    // Nothing is sent before the first call.
    RpcClient(const QString& serverAddress, const QString& port, const QString& userAgent,
              const QString& terminalKey, int timeoutMs = DefaultTimeoutMs);
    ~RpcClient();
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    QString Url() const;   // "http://host:port/BIN"
    QString UserAgent() const;

    // A page of the web site at url (HttpGet.h), asked as this terminal (its
    // user agent and key) when url is on the head office's own origin, and
    // plainly elsewhere: the key goes to the head office only. Throws
    // HttpGetError.
    QByteArray GetPage(const QString& url, int timeoutMs) const;

    // Each call makes its own connection, so calls from several threads do not
    // disturb each other. Both throw RpcError.
    TRowSet Call(const QString& procedure, const TProcParams& params) const;
    TRowSet Query(const QString& sql, const TProcParams& params) const;
    // A free query with many rows: the same rows as Query's, read while the
    // caller takes them. Throws RpcError as Query would.
    RpcRows QueryRows(const QString& sql, const TProcParams& params) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
