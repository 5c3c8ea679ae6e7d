/*
 * Runs RpcClient against a real HTTP server on loopback and checks both directions: the JSON
 * request and headers the client sends, and the rows or RpcError it makes of the answer. A test
 * sets the answer on FakeHeadOffice first, then calls the client; the handler records the request
 * on a server thread, and the test reads it back under the same mutex. Failures are turned into
 * Failure values by failureOf, so message and status can be compared. Query serves as the
 * reference for QueryRows, which hands the rows out in batches.
 */
#include "platform/RpcClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

// Several tests search error messages for this text, so it must be distinctive enough not to turn
// up in one by chance.
const QString kKey = QStringLiteral("k3y-Secret-0123456789");
const QString kAgent = QStringLiteral("KV_9999_9999_99");

// A head office of one handler on a free loopback port: it records what it
// received and answers with the status and body the test sets.
class FakeHeadOffice {
public:
    // Returns only once the server is listening, so a test can connect right after construction.
    FakeHeadOffice()
    {
        // Runs on a thread of the server, while the test thread sets answers and reads the
        // records; hence the mutex around the shared members.
        server_.Post("/BIN", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The request is recorded before any holding back, so it can be read while its
                // answer is still pending.
                std::lock_guard lock(mutex_);
                ++requests_;
                lastBody_ = QByteArray::fromStdString(req.body);
                lastHeaders_ = req.headers;
                lastPath_ = req.path;
            }
            if (hold_) {
                std::unique_lock lock(mutex_);
                // The wait gives the mutex up while it sleeps; otherwise Release and the reading
                // methods would block on it.
                released_.wait(lock, [this] { return !hold_; });
            }
            // Status and body are read only now, after a possible hold, so an answer set during
            // the hold is the one sent.
            std::lock_guard lock(mutex_);
            res.status = status_;
            if (!chunked_) {
                res.set_content(body_, "application/json");
                return;
            }
            // Without a length announced: the body in pieces of 1,000 bytes.
            res.set_chunked_content_provider("application/json", [body = body_](size_t offset, httplib::DataSink& sink) {
                // The server calls this again with a growing offset: a body of 2,500 bytes goes
                // out as 1000, 1000 and 500, and the call at offset 2500 ends the answer. The
                // lambda owns a copy of the body because it runs after the handler has returned
                // and let go of the mutex.
                if (offset < body.size())
                    sink.write(body.data() + offset, std::min<size_t>(1000, body.size() - offset));
                else
                    sink.done();
                // Returning false would abort the answer instead of continuing it.
                return true;
            });
        });
        // Binding comes before the thread starts, so the port is known here and no other thread
        // writes port_.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits for the accept loop, which also makes sure that a stop in the destructor finds a
        // running server.
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~FakeHeadOffice()
    {
        // A handler still held back would keep the server from finishing, and join would then wait
        // forever.
        Release();
        server_.stop();
        thread_.join();
    }

    QString Port() const { return QString::number(port_); }
    void Answer(int status, const std::string& body)
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = body;
    }
    // Answers sent in chunks, without their length.
    void Chunked(bool on) { chunked_ = on; }
    // Holds every answer back until Release.
    void Hold() { hold_ = true; }
    void Release()
    {
        {
            // The flag changes under the mutex so that a handler between testing it and falling
            // asleep cannot miss the notification.
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        released_.notify_all();
    }
    int Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    QJsonObject LastRequest() const
    {
        std::lock_guard lock(mutex_);
        // A body that is not a JSON object gives an empty object, so the expectations on its
        // members fail rather than crash.
        return QJsonDocument::fromJson(lastBody_).object();
    }
    std::string Header(const std::string& name) const
    {
        std::lock_guard lock(mutex_);
        const auto it = lastHeaders_.find(name);
        // The marker tells a header that was not sent from one sent with an empty value.
        return it == lastHeaders_.end() ? std::string("<none>") : it->second;
    }
    std::string Path() const
    {
        std::lock_guard lock(mutex_);
        return lastPath_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Mutable so that the const reading methods can lock it.
    mutable std::mutex mutex_;
    std::condition_variable released_;
    // Atomic because the handler tests it before taking the mutex; the same goes for chunked_,
    // which is set without the mutex.
    std::atomic<bool> hold_{false};
    std::atomic<bool> chunked_{false};
    int requests_ = 0;
    int status_ = 200;
    std::string body_ = R"({"columns":[],"rows":[]})";
    QByteArray lastBody_;
    httplib::Headers lastHeaders_;
    std::string lastPath_;
};

// A loopback port that nobody listens on.
QString closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port; once the probe is closed, a connection to it is
    // refused.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QString::number(port);
}

// Status -1 stands for a call that threw no RpcError. It differs from 0, the status of an RpcError
// without an HTTP answer.
struct Failure {
    std::string message = "<no RpcError>";
    int status = -1;
};

// Only RpcError is caught; an exception of another type passes through and fails the test.
Failure failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RpcError& e) {
        return {e.what(), e.HttpStatus()};
    }
    return {};
}

std::string errorOf(const std::function<void()>& call)
{
    return failureOf(call).message;
}

class RpcClientTest : public testing::Test {
protected:
    // Must stay declared before client: members are built in this order, and the client needs the
    // port of a running server. The client is also destroyed first.
    FakeHeadOffice server;
    RpcClient client{QStringLiteral("127.0.0.1"), server.Port(), kAgent, kKey};
};

TEST_F(RpcClientTest, ProcedureCallCarriesNameTypedParametersAndIdentity)
{
    // The values do not all have the C++ type their parameter names: a currency comes as Currency,
    // as text and as null, and a smallint as qint64, so the client has to convert by the declared
    // type.
    const TProcParams params{
        {QStringLiteral("@A_CMCD"), TParamType::String, QStringLiteral("9999")},
        {QStringLiteral("@A_NAME"), TParamType::String, QStringLiteral("김치찌개")},
        {QStringLiteral("@A_QTY"), TParamType::Integer, 3},
        {QStringLiteral("@A_SEQ"), TParamType::SmallInt, qint64(-2)},
        {QStringLiteral("@PLYAMT"), TParamType::Currency, QVariant::fromValue(*Currency::fromText("1234.5678"))},
        {QStringLiteral("@A_BIG"), TParamType::Currency, QVariant::fromValue(Currency::fromRaw(922337203685477580LL))},
        {QStringLiteral("@A_TEXTAMT"), TParamType::Currency, QStringLiteral("-12.5")},
        {QStringLiteral("@A_RATE"), TParamType::Float, 0.25},
        {QStringLiteral("@A_YN"), TParamType::Boolean, true},
        {QStringLiteral("@A_AT"), TParamType::DateTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6))},
        {QStringLiteral("@A_NONE"), TParamType::Currency, QVariant()},
    };
    client.Call(QStringLiteral("[GP_SELECT_F4600_ISOPEN_new]"), params);

    EXPECT_EQ(server.Path(), "/BIN");
    EXPECT_EQ(server.Header("User-Agent"), kAgent.toStdString());
    EXPECT_EQ(server.Header("Authorization"), "Bearer " + kKey.toStdString());
    EXPECT_EQ(server.Header("Content-Type"), "application/json");

    const QJsonObject request = server.LastRequest();
    EXPECT_EQ(request.value("proc").toString(), QStringLiteral("[GP_SELECT_F4600_ISOPEN_new]"));
    // A request names either a procedure or an SQL text, and the other member is left out
    // altogether.
    EXPECT_FALSE(request.contains("sql"));
    const QJsonArray sent = request.value("params").toArray();
    // The loop below indexes params and expected with the positions of sent, so the counts have to
    // agree first.
    ASSERT_EQ(sent.size(), params.size());

    struct Expected {
        const char* type;
        QJsonValue value;
    };
    // Money travels as text with exactly four decimals: -12.5 becomes -12.5000, and the raw value
    // 922337203685477580 becomes 92233720368547.7580 with every digit kept. A null keeps its
    // declared type and carries a JSON null.
    const Expected expected[] = {
        {"string", QStringLiteral("9999")},
        {"string", QStringLiteral("김치찌개")},
        {"integer", qint64(3)},
        {"smallint", qint64(-2)},
        {"currency", QStringLiteral("1234.5678")},
        {"currency", QStringLiteral("92233720368547.7580")},
        {"currency", QStringLiteral("-12.5000")},
        {"float", 0.25},
        {"boolean", true},
        {"datetime", QStringLiteral("2024-01-02T03:04:05.006")},
        {"currency", QJsonValue(QJsonValue::Null)},
    };
    for (int i = 0; i < sent.size(); ++i) {
        const QJsonObject p = sent[i].toObject();
        SCOPED_TRACE(params[i].name.toStdString());
        EXPECT_EQ(p.value("name").toString(), params[i].name);
        EXPECT_EQ(p.value("type").toString(), QLatin1String(expected[i].type));
        // Comparing QJsonValue checks the JSON type too, so 0.25 sent as a string would fail here.
        EXPECT_EQ(p.value("value"), expected[i].value);
    }
}

TEST_F(RpcClientTest, FreeQuerySendsTheSqlText)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) AS Cnt FROM F0000 WHERE SCCMCD = :A_CMCD");
    // The quote in the value needs no doubling, because the value goes in params and the SQL text
    // is sent unchanged with its :A_CMCD.
    client.Query(sql, {{QStringLiteral("A_CMCD"), TParamType::String, QStringLiteral("O'Neil")}});
    const QJsonObject request = server.LastRequest();
    EXPECT_EQ(request.value("sql").toString(), sql);
    EXPECT_FALSE(request.contains("proc"));
    EXPECT_EQ(request.value("params").toArray()[0].toObject().value("value").toString(), QStringLiteral("O'Neil"));
}

TEST_F(RpcClientTest, AnswerBecomesRowsReadByColumnName)
{
    // The raw literals join into one body of two rows. The second row gives other content to the
    // same columns, such as text where the first row has null.
    server.Answer(200, R"({"columns":["Cnt","PLYAMT","NAME","RATE","YN","GONE","BIG"],)"
                       R"("rows":[[2,"1234.5678","김밥",0.5,true,null,9007199254740993],)"
                       R"([0,"-0.0001","",1.25,false,"x",-1]]})");
    TRowSet rows = client.Call(QStringLiteral("GP_X"), {});
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Columns(), QStringList({"Cnt", "PLYAMT", "NAME", "RATE", "YN", "GONE", "BIG"}));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("cnt")).AsInteger(), 2);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("plyamt")).AsCurrency(), *Currency::fromText("1234.5678"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("김밥"));
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("RATE")).AsFloat(), 0.5);
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("YN")).AsBoolean());
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("GONE")).IsNull());
    // Whole numbers stay exact beyond a double's 53 bits.
    EXPECT_EQ(rows.Value(0, QStringLiteral("BIG")).toLongLong(), 9007199254740993LL);
    rows.Next();
    // -0.0001 is the smallest step below zero, one ten-thousandth, hence the raw value -1.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("PLYAMT")).AsCurrency(), Currency::fromRaw(-1));
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("YN")).AsBoolean());
    EXPECT_EQ(rows.FieldByName(QStringLiteral("GONE")).AsString(), QStringLiteral("x"));
}

TEST_F(RpcClientTest, EmptyAnswerIsAnEmptyRowSet)
{
    server.Answer(200, R"({"columns":["A"],"rows":[]})");
    const TRowSet rows = client.Call(QStringLiteral("GP_UPSERT_X"), {});
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_TRUE(rows.Eof());
}

// The server's own error text wins if the body has one, even with status 200. Without it, an HTTP
// error is reported by its number, and a 200 that is no row set counts as malformed.
TEST_F(RpcClientTest, FailedAnswersThrowWithAClearMessage)
{
    struct Case {
        int status;
        std::string body;
        std::string messagePart;
    };
    const Case cases[] = {
        {401, R"({"error":"unknown terminal or key"})", "unknown terminal or key (HTTP 401)"},
        {500, R"({"error":"procedure not found: GP_NOPE"})", "procedure not found: GP_NOPE"},
        {502, "<html>Bad Gateway</html>", "the head office answered HTTP 502"},
        {404, "", "HTTP 404"},
        {200, R"({"error":"write refused"})", "write refused"},
        {200, "not json at all", "malformed answer"},
        {200, R"([1,2])", "malformed answer"},
        {200, R"({"rows":[]})", "malformed answer"},
        {200, R"({"columns":["A","B"],"rows":[[1]]})", "malformed answer"},
        {200, R"({"columns":["A"],"rows":[1]})", "malformed answer"},
        {200, R"({"columns":[1],"rows":[]})", "malformed answer"},
        {200, R"({"columns":["A"],"rows":[[{"x":1}]]})", "malformed answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.Answer(c.status, c.body);
        const Failure failure = failureOf([&] { client.Call(QStringLiteral("GP_X"), {}); });
        EXPECT_NE(failure.message.find(c.messagePart), std::string::npos) << failure.message;
        // The key goes out with each of these requests, yet must not show up in an error text.
        EXPECT_EQ(failure.message.find(kKey.toStdString()), std::string::npos);
        // The status is that of the HTTP answer, so a malformed body sent with 200 still reports
        // 200.
        EXPECT_EQ(failure.status, c.status);
    }
}

// An answer of many rows, plain to the end of its rows but for what fault gives.
std::string manyRows(int rows, const std::string& fault = {}, int faultRow = -1)
{
    std::string json = R"({"columns":["N","NAME","GONE"],"rows":[)";
    for (int r = 0; r < rows; ++r) {
        json += r > 0 ? "," : "";
        // The row at faultRow is replaced whole by fault; the default -1 matches no row. Integer
        // division gives three rows in turn the same name, so rows 3, 4 and 5 all carry number 1.
        json += r == faultRow ? fault : "[" + std::to_string(r) + R"(,"메뉴 )" + std::to_string(r / 3) + R"(",null])";
    }
    return json + "]}";
}

// Taken a batch at a time, the rows are those Query gives, and every answer
// Query refuses is refused too, also when the fault comes after many rows.
TEST_F(RpcClientTest, RowsTakenInBatchesAreThoseOfTheWholeAnswer)
{
    // Enough rows to need more than one batch, which the check on batches below relies on.
    const std::string whole = manyRows(3000);
    // The faults sit at rows 1600 to 2900, so they come up only after many good rows. Other
    // entries cut the answer in half, add text after its end or swap the order of its members.
    const std::pair<int, std::string> answers[] = {
        {200, whole},
        {200, manyRows(0)},
        {200, R"({"columns":[],"rows":[]})"},
        {200, manyRows(2800, R"(["[x]","\ud800",null])", 2500)},         // only the general reader takes it
        {200, manyRows(3000, R"([1,"short"])", 2900)},
        {200, manyRows(3000, R"([1,"x",{"a":1}])", 1600)},
        {200, whole.substr(0, whole.size() / 2)},
        {200, whole + " x"},
        {200, R"({"rows":[[1]],"columns":["A"]})"},
        {200, R"({"error":"write refused"})"},
        {403, R"({"error":"the query is refused: the answer has more than 500000 rows"})"},
        {500, "<html>oops</html>"},
    };
    for (const auto& [status, body] : answers) {
        SCOPED_TRACE(body.substr(0, 120));
        server.Answer(status, body);
        TRowSet expected;
        // Query reads the same answer in one go and sets the expectation, be it rows or a failure.
        const Failure expectedFailure = failureOf([&] { expected = client.Query(QStringLiteral("SELECT N"), {}); });
        QVector<QVariantList> taken;
        QStringList columns;
        int counted = -1;
        int batches = 0;
        // Both the opening and the taking are inside the call, since the comparison does not care
        // which of them throws.
        const Failure failure = failureOf([&] {
            RpcRows rows = client.QueryRows(QStringLiteral("SELECT N"), {});
            // The count and the columns are asked for before the first Next, so they must be known
            // without taking any rows.
            counted = rows.RowCount();
            columns = rows.Columns();
            // One batch object is filled again and again; its cursor has to be back at 0 after
            // each Next.
            for (TRowSet batch; rows.Next(batch); ++batches) {
                EXPECT_EQ(batch.CurrentRow(), 0);
                taken += batch.Rows();
            }
        });
        EXPECT_EQ(failure.message, expectedFailure.message);
        EXPECT_EQ(failure.status, expectedFailure.status);
        // A status below 0 means that Query did not throw. After a failure the rows taken so far
        // are not compared, because Query has none to compare them with.
        if (expectedFailure.status < 0) {
            EXPECT_EQ(columns, expected.Columns());
            EXPECT_EQ(taken, expected.Rows());
            EXPECT_EQ(counted, expected.RowCount());
        }
        if (body == whole) {
            // Without this, handing out all rows in a single batch would pass as well.
            EXPECT_GT(batches, 1);
        }
    }
}

// An answer whose length is not announced arrives whole all the same.
TEST_F(RpcClientTest, AnswersWithoutAnnouncedLengthAreReadWhole)
{
    const std::pair<int, std::string> answers[] = {
        {200, manyRows(3000)},
        {200, manyRows(0)},
        {500, R"({"error":"the database is gone"})"},
    };
    for (const auto& [status, body] : answers) {
        SCOPED_TRACE(body.substr(0, 120));
        // The expectation is fetched with the length announced; only then is the server switched
        // to chunks for the same body.
        server.Chunked(false);
        server.Answer(status, body);
        TRowSet expected;
        const Failure expectedFailure = failureOf([&] { expected = client.Query(QStringLiteral("SELECT N"), {}); });
        server.Chunked(true);
        TRowSet whole;
        QVector<QVariantList> taken;
        // Assigning inside the call leaves whole empty if Query throws, which matches the equally
        // empty expected.
        EXPECT_EQ(failureOf([&] { whole = client.Query(QStringLiteral("SELECT N"), {}); }).message,
                  expectedFailure.message);
        const Failure failure = failureOf([&] {
            RpcRows rows = client.QueryRows(QStringLiteral("SELECT N"), {});
            for (TRowSet batch; rows.Next(batch);)
                taken += batch.Rows();
        });
        EXPECT_EQ(failure.message, expectedFailure.message);
        EXPECT_EQ(failure.status, expectedFailure.status);
        EXPECT_EQ(whole.Rows(), expected.Rows());
        EXPECT_EQ(taken, expected.Rows());
    }
}

TEST_F(RpcClientTest, RowsLeftUntakenEndWithTheirAnswer)
{
    server.Answer(200, manyRows(5000));
    // Drops the rows object before any batch, after one and after three. The same client then asks
    // again, so an answer left half read must not disturb the next query.
    for (int take : {0, 1, 3}) {
        RpcRows rows = client.QueryRows(QStringLiteral("SELECT N"), {});
        TRowSet batch;
        for (int i = 0; i < take; ++i)
            ASSERT_TRUE(rows.Next(batch));
    }
}

// With no HTTP answer at all the status is 0. The message names the URL, which helps to find a
// wrong setting, but not the key.
TEST(RpcClient, RefusedConnectionThrowsWithoutTheKey)
{
    const RpcClient client(QStringLiteral("127.0.0.1"), closedPort(), kAgent, kKey);
    const Failure failure = failureOf([&] { client.Call(QStringLiteral("GP_X"), {}); });
    EXPECT_EQ(failure.status, 0);
    const std::string& message = failure.message;
    EXPECT_NE(message.find("could not connect to the head office"), std::string::npos) << message;
    EXPECT_NE(message.find(client.Url().toStdString()), std::string::npos) << message;
    EXPECT_EQ(message.find(kKey.toStdString()), std::string::npos);
}

TEST(RpcClient, SilentServerTimesOut)
{
    FakeHeadOffice server;
    // The request arrives and is recorded, but the answer stays back until the server is
    // destroyed, so only the client's own limit, the last constructor argument, can end the call.
    server.Hold();
    const RpcClient client(QStringLiteral("127.0.0.1"), server.Port(), kAgent, kKey, 200);
    const std::string message = errorOf([&] { client.Call(QStringLiteral("GP_X"), {}); });
    EXPECT_NE(message.find("no answer from the head office"), std::string::npos) << message;
}

TEST(RpcClient, HttpsIsUsedOnlyWhenAsked)
{
    FakeHeadOffice server;   // plain HTTP: a TLS hello gets no TLS answer
    // The scheme in the address decides on TLS. An https client must fail here rather than fall
    // back to plain HTTP.
    const RpcClient secure(QStringLiteral("https://127.0.0.1"), server.Port(), kAgent, kKey, 2000);
    EXPECT_EQ(secure.Url(), "https://127.0.0.1:" + server.Port() + "/BIN");
    const std::string message = errorOf([&] { secure.Call(QStringLiteral("GP_X"), {}); });
    EXPECT_NE(message.find("secure connection"), std::string::npos) << message;
    // The handler never ran, so no request reached it in readable form.
    EXPECT_EQ(server.Requests(), 0);

    // The slash after the host is dropped, so the URL does not end up with two before BIN.
    const RpcClient plain(QStringLiteral("http://127.0.0.1/"), server.Port(), kAgent, kKey);
    EXPECT_EQ(plain.Url(), "http://127.0.0.1:" + server.Port() + "/BIN");
    EXPECT_NO_THROW(plain.Call(QStringLiteral("GP_X"), {}));
    EXPECT_EQ(server.Requests(), 1);
}

TEST(RpcClient, WithoutKeyNoAuthorizationIsSent)
{
    FakeHeadOffice server;
    // An empty key means no header at all, not a Bearer with nothing behind it.
    const RpcClient client(QStringLiteral("127.0.0.1"), server.Port(), kAgent, QString());
    client.Call(QStringLiteral("GP_X"), {});
    EXPECT_EQ(server.Header("Authorization"), "<none>");
}

TEST(RpcClient, AddressesAndPorts)
{
    struct Case {
        const char* address;
        const char* port;
        const char* url;   // nullptr: refused
    };
    // Blanks around address and port are trimmed, the scheme is put in lower case, and a bare IPv6
    // address gets its brackets. An address with its own port, path or user is refused, as is a
    // port outside 1 to 65535.
    const Case cases[] = {
        {"192.168.0.100", "9999", "http://192.168.0.100:9999/BIN"},
        {" ho.example.test ", " 8080 ", "http://ho.example.test:8080/BIN"},
        {"HTTPS://ho.example.test", "443", "https://ho.example.test:443/BIN"},
        {"::1", "9999", "http://[::1]:9999/BIN"},
        {"[::1]", "9999", "http://[::1]:9999/BIN"},
        {"", "9999", nullptr},
        {"http://", "9999", nullptr},
        {"ho.example.test:80", "9999", nullptr},
        {"ho.example.test/BIN", "9999", nullptr},
        {"user@ho.example.test", "9999", nullptr},
        {"ho.example.test", "", nullptr},
        {"ho.example.test", "port", nullptr},
        {"ho.example.test", "0", nullptr},
        {"ho.example.test", "65536", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.port);
        if (c.url) {
            const RpcClient client(QString::fromUtf8(c.address), QString::fromUtf8(c.port), kAgent, kKey);
            EXPECT_EQ(client.Url(), QString::fromUtf8(c.url));
            EXPECT_EQ(client.UserAgent(), kAgent);
        } else {
            // The constructor itself throws, so a client that exists has a usable URL.
            EXPECT_THROW(RpcClient(QString::fromUtf8(c.address), QString::fromUtf8(c.port), kAgent, kKey), RpcError);
        }
    }
}

TEST(RpcClient, HeaderValuesThatCouldForgeAHeaderAreRefused)
{
    // A line break inside a value would end the header and start a new one, here X-Admin, so key
    // and agent are both refused.
    const QString forged = QStringLiteral("abc\r\nX-Admin: 1");
    const std::string keyMessage =
        errorOf([&] { RpcClient(QStringLiteral("127.0.0.1"), QStringLiteral("9999"), kAgent, forged); });
    EXPECT_NE(keyMessage.find("terminal key"), std::string::npos);
    // The message says which value is wrong without repeating any of it.
    EXPECT_EQ(keyMessage.find("abc"), std::string::npos);
    EXPECT_THROW(RpcClient(QStringLiteral("127.0.0.1"), QStringLiteral("9999"), forged, kKey), RpcError);
}

TEST_F(RpcClientTest, ValueThatDoesNotFitItsTypeIsRefusedBeforeSending)
{
    const TProcParams cases[] = {
        {{QStringLiteral("@PLYAMT"), TParamType::Currency, QStringLiteral("12,000")}},
        {{QStringLiteral("@A_QTY"), TParamType::Integer, QStringLiteral("three")}},
        {{QStringLiteral("@A_AT"), TParamType::DateTime, QStringLiteral("tomorrow")}},
    };
    for (const TProcParams& params : cases) {
        const std::string message = errorOf([&] { client.Call(QStringLiteral("GP_X"), params); });
        // The message has to name the parameter, as a call can carry many of them.
        EXPECT_NE(message.find(params[0].name.toStdString()), std::string::npos) << message;
    }
    // The values are converted before anything is sent, so a call with one bad value has no effect
    // on the server.
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(RpcClientTest, CallsFromSeveralThreadsAllComplete)
{
    server.Answer(200, R"({"columns":["Cnt"],"rows":[[1]]})");
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // All threads share one client without a lock of their own, so Call must bear being run
        // concurrently: 4 threads with 5 calls each make 20.
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                if (client.Call(QStringLiteral("GP_X"), {}).RowCount() == 1)
                    ++answered;
            }
        });
    }
    // Joining comes first; before that the counts could still change.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(answered.load(), 20);
    EXPECT_EQ(server.Requests(), 20);
}

} // namespace
