/*
 * Sends a procedure call or an SQL text as one JSON POST and turns the answer into rows, or into
 * an RpcError that says what went wrong. Call and Query go through Impl::Post, which tries the
 * plain reader on a 200 answer and leaves the rest to ReadAnswer. QueryRows keeps the body and
 * lets RpcRows::Next hand the rows out in batches, changing to ReadAnswer when the plain reading
 * stops short. The constructor checks and composes the address once; the calls only read that
 * state, and each Send opens a client of its own.
 */
#include "platform/RpcClient.h"

#include "platform/HttpGet.h"

#include "platform/RowSetAnswer.h"

#include <QHostAddress>
#include <QUrl>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>

#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

const char* const kPath = "/BIN";
// The most an answer's announced length reserves at once; a longer one grows as it comes.
constexpr uint64_t kMostReserved = uint64_t(256) << 20;

// A value outside the enumeration is named "string", matching encodeValue, which falls back to the
// value's text.
QString typeName(TParamType type)
{
    switch (type) {
    case TParamType::String: return QStringLiteral("string");
    case TParamType::Integer: return QStringLiteral("integer");
    case TParamType::SmallInt: return QStringLiteral("smallint");
    case TParamType::Currency: return QStringLiteral("currency");
    case TParamType::Float: return QStringLiteral("float");
    case TParamType::Boolean: return QStringLiteral("boolean");
    case TParamType::DateTime: return QStringLiteral("datetime");
    }
    return QStringLiteral("string");
}

// The message names the parameter but not the value it held.
[[noreturn]] void badValue(const TProcParam& p, const char* what)
{
    throw RpcError(QStringLiteral("parameter %1 is not %2").arg(p.name, QLatin1String(what)).toStdString());
}

// Whole numbers and doubles are converted directly; every other type, unsigned numbers included,
// goes through its text, and text that is no amount throws.
Currency moneyOf(const TProcParam& p)
{
    const QVariant& v = p.value;
    // Currency is not a built-in Qt type with a constant id, so it cannot be a case of the switch
    // below.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Currency(v.toLongLong());
    case QMetaType::Double:
        return Currency::fromDouble(v.toDouble());
    default:
        if (const auto c = Currency::fromText(v.toString()))
            return *c;
        badValue(p, "an amount of money");
    }
}

QJsonValue encodeValue(const TProcParam& p)
{
    const QVariant& v = p.value;
    // Comes before the type is looked at, so a null of any declared type is sent as JSON null and
    // not as 0 or "".
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    bool ok = true;
    switch (p.type) {
    case TParamType::String:
        return v.toString();
    case TParamType::Integer:
    case TParamType::SmallInt: {
        const qint64 n = v.toLongLong(&ok);
        if (!ok)
            badValue(p, "a whole number");
        return QJsonValue(n);
    }
    case TParamType::Currency:
        // Sent as text because a JSON number is commonly read as a double, which cannot hold an
        // amount such as 0.1 exactly.
        return moneyOf(p).toText();
    case TParamType::Float: {
        const double d = v.toDouble(&ok);
        if (!ok)
            badValue(p, "a number");
        return d;
    }
    case TParamType::Boolean:
        return v.toBool();
    case TParamType::DateTime: {
        const QDateTime t = v.toDateTime();
        if (!t.isValid())
            badValue(p, "a date and time");
        // No time zone is written: the receiver gets the clock reading the value holds, to the
        // millisecond.
        return t.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
    }
    }
    return v.toString();
}

QJsonArray encodeParams(const TProcParams& params)
{
    QJsonArray list;
    for (const TProcParam& p : params) {
        list.append(QJsonObject{{QStringLiteral("name"), p.name},
                                {QStringLiteral("type"), typeName(p.type)},
                                {QStringLiteral("value"), encodeValue(p)}});
    }
    return list;
}

[[noreturn]] void malformed(const QString& why, int status)
{
    throw RpcError(("malformed answer from the head office: " + why).toStdString(), status);
}

// Must give the same types as the plain reader, since RpcRows::Next can join rows from both in one
// result.
QVariant decodeValue(const QJsonValue& v, int status)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QVariant();
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        // Whole numbers are counts and codes: keep them exact.
        const double d = v.toDouble();
        // 3.0 gives n = 3 and is kept whole; 2.5 gives 0, which differs from 2.5, and stays a
        // double. For 9007199254740993 d is already rounded, but double(n) rounds the same way, so
        // the exact n is returned.
        const qint64 n = v.toInteger();   // 0 when not whole
        if (double(n) == d)
            return n;
        return d;
    }
    default:
        malformed(QStringLiteral("a value that is neither text, number, true/false nor null"), status);
    }
}

// More lenient than the plain reader: the two keys may come in either order, and other keys are
// ignored.
TRowSet decodeRows(const QJsonObject& answer, int status)
{
    const QJsonValue columnsValue = answer.value(QStringLiteral("columns"));
    const QJsonValue rowsValue = answer.value(QStringLiteral("rows"));
    if (!columnsValue.isArray() || !rowsValue.isArray())
        malformed(QStringLiteral("no \"columns\" and \"rows\""), status);

    QStringList columns;
    for (const QJsonValue& c : columnsValue.toArray()) {
        if (!c.isString())
            malformed(QStringLiteral("a column name that is not text"), status);
        columns << c.toString();
    }
    QVector<QVariantList> rows;
    for (const QJsonValue& r : rowsValue.toArray()) {
        const QJsonArray cells = r.toArray();   // empty when r is no array
        // The size alone is not enough: with no columns, a row that is no array would also count 0
        // cells and pass.
        if (!r.isArray() || cells.size() != columns.size())
            malformed(QStringLiteral("a row whose values do not match the columns"), status);
        QVariantList row;
        row.reserve(cells.size());
        for (const QJsonValue& cell : cells)
            row << decodeValue(cell, status);
        rows << row;
    }
    return TRowSet(columns, rows);
}

QString transportError(httplib::Error e)
{
    switch (e) {
    case httplib::Error::Connection: return QStringLiteral("could not connect to the head office");
    case httplib::Error::ConnectionTimeout: return QStringLiteral("connecting to the head office timed out");
    case httplib::Error::Read: return QStringLiteral("no answer from the head office (connection closed or timed out)");
    case httplib::Error::Write: return QStringLiteral("the request could not be sent to the head office");
    case httplib::Error::SSLConnection: return QStringLiteral("the secure connection to the head office failed");
    case httplib::Error::SSLLoadingCerts: return QStringLiteral("the trusted certificates could not be loaded");
    case httplib::Error::SSLServerVerification: return QStringLiteral("the head office's certificate was not accepted");
    case httplib::Error::Canceled: return QStringLiteral("the call to the head office was cancelled");
    default: return QStringLiteral("the call to the head office failed (%1)").arg(QString::fromStdString(httplib::to_string(e)));
    }
}

// A header value must not be able to end its line or start another.
bool headerSafe(const QString& text)
{
    // Tabs are refused too, as they lie below 0x20; characters above 0x7F pass.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}


} // namespace

// Returns rows only for status 200 with a well-formed object that carries no error text; every
// other answer throws with the status attached.
TRowSet ReadAnswer(int status, const std::string& body)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &parseError);
    const QJsonObject answer = doc.object();
    const QJsonValue error = answer.value(QStringLiteral("error"));
    // The status is judged before the parse result, because a failed request may carry a page that
    // is not JSON. The document is then empty, error is no string, and the message falls back to
    // the HTTP number.
    if (status != 200) {
        QString message = QStringLiteral("the head office answered HTTP %1").arg(status);
        if (error.isString())
            message = error.toString() + QStringLiteral(" (HTTP %1)").arg(status);
        throw RpcError(message.toStdString(), status);
    }
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        malformed(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                               : QStringLiteral("not an object"),
                  status);
    // An error can also arrive under status 200, so it is looked for before the rows.
    if (error.isString())
        throw RpcError(error.toString().toStdString(), status);
    return decodeRows(answer, status);
}

// Either batches or whole is set while rows remain, and neither once they are used up. body must
// stay declared before batches: members are destroyed in reverse, so the reading thread is joined
// before its text goes.
struct RpcRows::Impl {
    std::string body;
    std::unique_ptr<PlainRowBatches> batches;   // while the answer is read plain
    QVector<QVariantList> current;              // the rows of the last batch handed over
    QStringList columns;
    int rowCount = 0;
    // Rows handed over so far, the place where the general reading picks up after a plain one
    // stops.
    int taken = 0;
    std::optional<TRowSet> whole;               // read the general way, not yet taken
};

RpcRows::RpcRows(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Moves only the pointer. body keeps its address, which the reading thread depends on.
RpcRows::RpcRows(RpcRows&&) noexcept = default;
RpcRows::~RpcRows() = default;

const QStringList& RpcRows::Columns() const
{
    return impl_->columns;
}

int RpcRows::RowCount() const
{
    return impl_->rowCount;
}

// Returns false when no rows are left, and goes on doing so if called again. A fault in the text
// surfaces here as an RpcError, possibly after earlier batches were delivered.
bool RpcRows::Next(TRowSet& batch)
{
    Impl& d = *impl_;
    if (d.batches) {
        // Drops the caller's share of the previous rows, so that d.current, handed back in Take,
        // can be their last holder and they are freed on the reading thread.
        batch = TRowSet();   // the batch before is left to the batches alone
        switch (d.batches->Take(d.current)) {
        case PlainRowBatches::Next::Rows:
            d.taken += int(d.current.size());
            batch = TRowSet(d.columns, d.current);
            // Swapping with an empty string gives the memory back, which clear() need not do. The
            // test on body keeps this to one time.
            if (!d.body.empty() && d.batches->ReadToEnd())
                std::string().swap(d.body);   // read whole: the text goes before its last rows are used
            return true;
        case PlainRowBatches::Next::End:
            d.batches.reset();
            std::string().swap(d.body);
            return false;
        case PlainRowBatches::Next::NotPlain:
            // Joins the reading thread first. The body is still whole here, since it is released
            // only after a complete plain reading.
            d.batches.reset();
            // Status 200 is certain, as batches are opened for no other. If this throws, batches
            // and whole are both unset and the next call returns false.
            d.whole = ReadAnswer(200, d.body);
            break;
        }
    }
    if (!d.whole)
        return false;
    // After a fault found on the way, the general reader's rows go on where the plain ones stopped.
    const QVector<QVariantList>& rows = d.whole->Rows();
    // With 256 rows taken and 300 in the answer, mid(256) leaves the last 44, all in one batch.
    batch = TRowSet(d.whole->Columns(), d.taken == 0 ? rows : rows.mid(d.taken));
    d.taken = int(rows.size());
    d.whole.reset();
    return !batch.IsEmpty();
}

// Filled by the constructor and only read afterwards.
struct RpcClient::Impl {
    std::string origin;   // "http://host:port", what httplib::Client takes
    QString url;
    QString userAgent;
    std::string authorization;
    std::chrono::milliseconds timeout;

    // The answer's status and body.
    std::pair<int, std::string> Send(const QJsonObject& request) const
    {
        httplib::Client client(origin);
        if (!client.is_valid())
            throw RpcError(("the head-office address cannot be used: " + url).toStdString());
        // Each limit covers its own phase, so a call as a whole may take longer than timeout.
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        // The client ends with this function, so there is no later request to keep the connection
        // for.
        client.set_keep_alive(false);

        httplib::Headers headers{{"User-Agent", userAgent.toStdString()}};
        if (!authorization.empty())
            headers.emplace("Authorization", authorization);
        httplib::Request post;
        post.method = "POST";
        post.path = kPath;
        post.headers = std::move(headers);
        post.headers.emplace("Content-Type", "application/json");
        post.body = QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString();
        // The answer goes into one buffer of the length it announces: grown
        // step by step, an item master's answer would be copied and held
        // twice on the way.
        std::string answer;
        post.content_receiver = [&answer](const char* data, size_t size, uint64_t offset, uint64_t length) {
            // Only the first piece reserves. An announced length of 0 or above 256 MiB reserves
            // nothing, so a wrong figure cannot claim more than that; append then grows the buffer
            // as needed.
            if (offset == 0 && length > answer.capacity() && length <= kMostReserved)
                answer.reserve(size_t(length));
            answer.append(data, size);
            return true;
        };
        httplib::Result result = client.send(post);
        // Reached only when no answer came. An HTTP error status counts as a result and is
        // returned for the caller to judge.
        if (!result)
            throw RpcError((transportError(result.error()) + " (" + url + ")").toStdString());
        return {result->status, std::move(answer)};
    }

    // A status other than 200 goes directly to ReadAnswer, which throws. A 200 answer that is not
    // plain is parsed a second time there from the start.
    TRowSet Post(const QJsonObject& request) const
    {
        const auto [status, body] = Send(request);
        if (status == 200) {
            if (std::optional<TRowSet> rows = ReadPlainRowSet(body))
                return std::move(*rows);
        }
        return ReadAnswer(status, body);
    }
};

RpcClient::RpcClient(const QString& serverAddress, const QString& port, const QString& userAgent,
                     const QString& terminalKey, int timeoutMs)
{
    QString host = serverAddress.trimmed();
    QString scheme = QStringLiteral("http");
    for (const QString& s : {QStringLiteral("https"), QStringLiteral("http")}) {
        if (host.startsWith(s + "://", Qt::CaseInsensitive)) {
            scheme = s;
            // The 3 is for "://": with https, 5 + 3 = 8 characters go. An address without a scheme
            // is taken as http.
            host = host.mid(s.size() + 3);
            break;
        }
    }
    // Slashes go before the brackets, so [::1]/ is reduced to ::1 as well.
    while (host.endsWith('/'))
        host.chop(1);
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);

    QHostAddress literal;
    const bool ipv6 = literal.setAddress(host) && literal.protocol() == QAbstractSocket::IPv6Protocol;
    // A colon is allowed only inside an IPv6 address, so shop:8080 is refused: the port has its
    // own argument. A '/' or '@' would change which part of the URL is the host.
    if (host.isEmpty() || host.contains('/') || host.contains(' ') || host.contains('@')
        || (host.contains(':') && !ipv6))
        throw RpcError(("the head-office address is not a host name or address: " + serverAddress).toStdString());
    bool ok = false;
    const int portNumber = port.trimmed().toInt(&ok);
    if (!ok || portNumber < 1 || portNumber > 65535)
        throw RpcError(("the head-office port is not a port number: " + port).toStdString());
    if (!headerSafe(userAgent))
        throw RpcError("the user agent holds control characters");
    if (!headerSafe(terminalKey))
        throw RpcError("the terminal key holds control characters");
    if (timeoutMs <= 0)
        throw RpcError("the time-out must be positive");

    impl_ = std::make_unique<Impl>();
    // IPv6 gets its brackets back, so that the port's colon stands apart: ::1 with port 8080
    // becomes [::1]:8080.
    const QString authority = (ipv6 ? "[" + host + "]" : host) + ":" + QString::number(portNumber);
    impl_->origin = (scheme + "://" + authority).toStdString();
    impl_->url = scheme + "://" + authority + kPath;
    impl_->userAgent = userAgent;
    // Without a key no Authorization header is sent at all, rather than an empty one.
    if (!terminalKey.isEmpty())
        impl_->authorization = "Bearer " + terminalKey.toStdString();
    impl_->timeout = std::chrono::milliseconds(timeoutMs);
}

RpcClient::~RpcClient() = default;

QString RpcClient::Url() const
{
    return impl_->url;
}

QString RpcClient::UserAgent() const
{
    return impl_->userAgent;
}

QByteArray RpcClient::GetPage(const QString& url, int timeoutMs) const
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    const QString host = u.host(QUrl::FullyEncoded);
    const QString origin = scheme + QStringLiteral("://") + (host.contains(u':') ? u'[' + host + u']' : host) + u':'
                         + QString::number(u.port(scheme == QLatin1String("https") ? 443 : 80));
    THttpHeaders headers;
    // The user agent and the key go along only when scheme, host and port all equal the head
    // office's; any other page is fetched without them.
    if (u.isValid() && origin.toStdString() == impl_->origin) {
        headers.append(qMakePair(QByteArray("User-Agent"), impl_->userAgent.toUtf8()));
        if (!impl_->authorization.empty())
            headers.append(qMakePair(QByteArray("Authorization"), QByteArray::fromStdString(impl_->authorization)));
    }
    return HttpGet(url, timeoutMs, {}, headers);
}

TRowSet RpcClient::Call(const QString& procedure, const TProcParams& params) const
{
    // The key "proc" or "sql" tells the two kinds of request apart. Parameters are encoded first,
    // so a bad value throws before anything is sent.
    return impl_->Post(QJsonObject{{QStringLiteral("proc"), procedure},
                                   {QStringLiteral("params"), encodeParams(params)}});
}

TRowSet RpcClient::Query(const QString& sql, const TProcParams& params) const
{
    return impl_->Post(QJsonObject{{QStringLiteral("sql"), sql},
                                   {QStringLiteral("params"), encodeParams(params)}});
}

RpcRows RpcClient::QueryRows(const QString& sql, const TProcParams& params) const
{
    auto rows = std::make_unique<RpcRows::Impl>();
    auto [status, body] = impl_->Send(QJsonObject{{QStringLiteral("sql"), sql},
                                                  {QStringLiteral("params"), encodeParams(params)}});
    // The body must be in its final place before Open, because the batches point into it.
    rows->body = std::move(body);
    if (status == 200)
        rows->batches = PlainRowBatches::Open(rows->body);
    if (rows->batches) {
        rows->columns = rows->batches->Columns();
        rows->rowCount = rows->batches->RowCount();
    } else {
        // With another status or an answer that does not begin plainly, everything is read now, so
        // those errors are thrown from here and not from Next.
        rows->whole = ReadAnswer(status, rows->body);
        rows->columns = rows->whole->Columns();
        rows->rowCount = rows->whole->RowCount();
    }
    return RpcRows(std::move(rows));
}
