// Slow or idle clients hold only their own connection: others are answered
// meanwhile, a trickling request is cut off, and a body is read only for a
// known terminal and within its bound.
#include "HeadOfficeFixture.h"
#include "RequestLimits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class SlowClientsTest : public HeadOfficeTest {
protected:
    // A raw connection to the server; -1 when it cannot be made.
    int Open() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(server->Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    static bool Send(int fd, const std::string& text)
    {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }

    // What the server sends until it closes, or until timeout.
    static std::string Receive(int fd, std::chrono::milliseconds timeout)
    {
        std::string text;
        const auto until = Clock::now() + timeout;
        char buffer[4096];
        while (Clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            text.append(buffer, size_t(n));
        }
        return text;
    }

    static std::string Headers(const std::string& agent, const std::string& key, size_t length)
    {
        return "POST /BIN HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + agent + "\r\nAuthorization: Bearer " + key
            + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    }
};

TEST_P(SlowClientsTest, TwoHundredSlowConnectionsDoNotHoldUpOthers)
{
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int fd = Open();
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
        // Half send a part of their headers, half a whole request but part of its body.
        if (i % 2 == 0)
            ASSERT_TRUE(Send(fd, "POST /BIN HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: KV_99"));
        else
            ASSERT_TRUE(Send(fd, Headers(kDemoAgent, kDemoKey, 1000) + "{\"proc\": "));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const auto result = Post(Sql("SELECT COUNT(*) AS N FROM F0000"));
        const auto took = Clock::now() - start;
        EXPECT_EQ(Status(result), 200);
        EXPECT_LT(took, std::chrono::seconds(3));
    }
    for (int fd : slow)
        ::close(fd);
}

// Clients that send nothing or trickle their request heads wait without a
// thread, and requests without a known key share only a part of the threads:
// a known terminal is answered meanwhile.
TEST_P(SlowClientsTest, ClientsWithoutAKeyCannotHoldUpTheTerminals)
{
    HeadOfficeOptions options = Options();
    options.connections.maxConnections = 6;
    options.connections.maxUnkeyed = 2;
    options.connections.requestDeadline = std::chrono::seconds(120);
    options.connections.keepAlive = std::chrono::seconds(120);
    server = std::make_unique<HeadOfficeServer>(options);
    ASSERT_NO_THROW(server->Start());
    ASSERT_EQ(Status(Post(Sql("SELECT 1 AS X"))), 200);   // the terminal is known from here on

    std::vector<int> slow;
    for (int i = 0; i < 30; ++i) {
        const int fd = Open();
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
        if (i % 3 == 0)
            ASSERT_TRUE(Send(fd, "POST /BIN HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: KV_99"));
        else if (i % 3 == 1)
            ASSERT_TRUE(Send(fd, "POST /notes HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n{"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 3; ++i) {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_read_timeout(10, 0);
        const QByteArray body = QJsonDocument(Sql("SELECT COUNT(*) AS N FROM F0000")).toJson(QJsonDocument::Compact);
        const auto answer = client.Post("/BIN", {{"User-Agent", kDemoAgent}, {"Authorization", std::string("Bearer ") + kDemoKey}},
                                        body.constData(), size_t(body.size()), "application/json");
        EXPECT_EQ(Status(answer), 200) << i;
    }
    for (int fd : slow)
        ::close(fd);
}

// Beyond the share of an address, or of the server, the oldest connection
// still waiting for its request is closed.
TEST_P(SlowClientsTest, OpenConnectionsAreBoundedPerAddressAndInAll)
{
    struct Case {
        size_t perAddress;
        size_t inAll;
        std::vector<bool> closed;   // of 6 idle connections opened one after another
    };
    const Case cases[] = {
        {4, 100, {true, true, false, false, false, false}},
        {100, 4, {true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        HeadOfficeOptions options = Options();
        options.connections.maxOpenPerAddress = c.perAddress;
        options.connections.maxOpen = c.inAll;
        server.reset();
        server = std::make_unique<HeadOfficeServer>(options);
        ASSERT_NO_THROW(server->Start());
        std::vector<int> idle;
        for (size_t i = 0; i < c.closed.size(); ++i) {
            idle.push_back(Open());
            ASSERT_GE(idle.back(), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));   // in this order
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (size_t i = 0; i < idle.size(); ++i) {
            pollfd p{idle[i], POLLIN, 0};
            const bool closed = ::poll(&p, 1, 0) > 0 && Receive(idle[i], std::chrono::milliseconds(50)).empty();
            EXPECT_EQ(closed, c.closed[i]) << c.perAddress << "/" << c.inAll << " connection " << i;
        }
        for (int fd : idle)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(Status(Post(Sql("SELECT 1 AS X"))), 200);
    }
}

// Idle clients without a key filling the share of the address a terminal
// shares with them (behind one router) do not shut the terminal out.
TEST_P(SlowClientsTest, ATerminalIsAnsweredBesideIdleClientsFillingItsAddress)
{
    HeadOfficeOptions options = Options();
    options.connections.maxOpenPerAddress = 8;
    options.connections.keepAlive = std::chrono::seconds(60);
    server = std::make_unique<HeadOfficeServer>(options);
    ASSERT_NO_THROW(server->Start());
    std::vector<int> idle;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 8; ++i) {
            idle.push_back(Open());
            ASSERT_GE(idle.back(), 0);
            if (i % 2)
                ASSERT_TRUE(Send(idle.back(), "POST /BIN HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: KV_99"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(Status(Post(Sql("SELECT 1 AS X"))), 200) << round;
    }
    for (int fd : idle)
        ::close(fd);
}

// A terminal's key in the wrong hands: request heads with the key whose
// bodies trickle hold no thread, and are cut below the floor rate; another
// terminal is answered meanwhile.
TEST_P(SlowClientsTest, SlowBodiesWithAKeyHoldUpNoOtherTerminal)
{
    HeadOfficeOptions options = Options();
    options.connections.maxConnections = 8;
    options.connections.maxPerTerminal = 2;
    options.connections.requestDeadline = std::chrono::seconds(120);
    options.connections.keepAlive = std::chrono::seconds(120);
    server = std::make_unique<HeadOfficeServer>(options);
    ASSERT_NO_THROW(server->Start());
    ASSERT_EQ(Status(Post(Sql("SELECT 1 AS X"))), 200);   // both terminals are known from here on
    ASSERT_EQ(Status(Post(Sql("SELECT 1 AS X"), "KV_9999_9999_11")), 200);

    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(Open());
        ASSERT_GE(slow.back(), 0);
        ASSERT_TRUE(Send(slow.back(), Headers(kDemoAgent, kDemoKey, 4000) + "{"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 3; ++i) {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_read_timeout(10, 0);
        const QByteArray body = QJsonDocument(Sql("SELECT 1 AS X")).toJson(QJsonDocument::Compact);
        const httplib::Headers headers{{"User-Agent", "KV_9999_9999_11"},
                                       {"Authorization", std::string("Bearer ") + kDemoKey}};
        const auto answer =
            client.Post("/BIN", headers, body.constData(), size_t(body.size()), "application/json");
        EXPECT_EQ(Status(answer), 200) << i;
    }
    // Each slow body is cut long before its request's deadline.
    const auto start = Clock::now();
    size_t cut = 0;
    while (cut < slow.size() && Clock::now() - start < std::chrono::seconds(20)) {
        cut = 0;
        for (int fd : slow) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0)
                ++cut;
            else
                Send(fd, "x");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(cut, slow.size());
    for (int fd : slow)
        ::close(fd);
    EXPECT_EQ(Status(Post(Sql("SELECT 1 AS X"))), 200);
}

// A terminal keeping the free-query slots busy holds only its share: another
// terminal's query is answered before any of the first one's ends.
TEST_P(SlowClientsTest, OneTerminalsFreeQueriesLeaveSlotsForTheOthers)
{
    // Each runs until the time limit stops it.
    const QString endless = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c%1) "
                                           "SELECT x FROM c WHERE x < 0")
                                .arg(IsPostgres() ? "" : " LIMIT 100000000000");
    std::mutex mutex;
    std::vector<std::string> ended;
    std::vector<std::thread> busy;
    for (int i = 0; i < 3; ++i)
        busy.emplace_back([&] {
            Post(Sql(endless));
            std::lock_guard lock(mutex);
            ended.push_back("busy");
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Status(Post(Sql("SELECT 1 AS X"), "KV_9999_9999_11")), 200);
    {
        std::lock_guard lock(mutex);
        ended.push_back("other");
    }
    for (std::thread& t : busy)
        t.join();
    EXPECT_EQ(ended.front(), "other");
}

TEST_P(SlowClientsTest, ARequestTricklingPastItsDeadlineIsCutOff)
{
    HeadOfficeOptions options = Options();
    options.connections.requestDeadline = std::chrono::milliseconds(800);
    server = std::make_unique<HeadOfficeServer>(options);
    ASSERT_NO_THROW(server->Start());

    const int fd = Open();
    ASSERT_GE(fd, 0);
    const std::string request = "POST /BIN HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: KV_9999_9999_99\r\n";
    const auto start = Clock::now();
    bool cut = false;
    for (char c : request) {
        if (!Send(fd, std::string(1, c))) {
            cut = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {   // the server answered or closed
            cut = true;
            break;
        }
    }
    EXPECT_TRUE(cut);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    ::close(fd);
    EXPECT_EQ(Status(Post(Sql("SELECT 1 AS X"))), 200);
}

TEST_P(SlowClientsTest, TheKeyIsCheckedBeforeTheBodyIsRead)
{
    struct Case {
        std::string headers;
        const char* status;
    };
    const Case cases[] = {
        {Headers(kDemoAgent, "wrong", 1000), " 401 "},
        {Headers("KV_8888_8888_01", kDemoKey, 1000), " 401 "},
        {Headers(kDemoAgent, kDemoKey, kMaxBinBody + 1), " 413 "},
        {"POST /BIN HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: KV_9999_9999_99\r\nAuthorization: Bearer "
             + std::string(kDemoKey) + "\r\nTransfer-Encoding: chunked\r\n\r\n",
         " 411 "},
    };
    for (const Case& c : cases) {
        const int fd = Open();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(Send(fd, c.headers));   // and no body at all
        const std::string answer = Receive(fd, std::chrono::seconds(3));
        EXPECT_NE(answer.find(c.status), std::string::npos) << c.headers << "\n" << answer;
        ::close(fd);
    }
}

TEST_P(SlowClientsTest, BodiesAndSalesAreBounded)
{
    const QString big(int(kMaxCallBody), u'x');
    const auto call = Post(Call("GP_SELECT_T_NOTE", {P("A_GRP", "string", "0001"), P("A_TEXT", "string", big)}));
    EXPECT_EQ(Status(call), 413);
    const auto query = Post(Sql("SELECT 1 AS X WHERE 'a' <> :A_TEXT", {P("A_TEXT", "string", QString(int(kMaxQueryBody), u'x'))}));
    EXPECT_EQ(Status(query), 413);

    QString batch = QStringLiteral("MS|$1");
    for (int i = 0; i < kMaxSaleRecords; ++i)
        batch += QStringLiteral("|:DT|$1");
    const auto sale = Post(Call("GP_INSERT_SALES_DATA_new1",
                                {P("@CMCD", "string", "9999"), P("@BUUT", "string", "9999"), P("@POID", "string", "99"),
                                 P("@DATE", "string", "20261216"), P("@SQL", "string", batch)}));
    EXPECT_EQ(Status(sale), 413);
    EXPECT_TRUE(Answer(sale).value("error").toString().contains("records"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F4100"), 0);
}

// Requests sent back to back on one connection are each answered, the second
// one from what the server received with the first.
TEST_P(SlowClientsTest, RequestsSentAtOnceOnOneConnectionAreAllAnswered)
{
    const int fd = Open();
    ASSERT_GE(fd, 0);
    const std::string get = "GET /no-such-file HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_TRUE(Send(fd, get + get + "GET /no-such-file HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    const std::string answers = Receive(fd, std::chrono::seconds(5));
    ::close(fd);
    size_t count = 0;
    for (size_t at = answers.find("HTTP/1.1 404"); at != std::string::npos; at = answers.find("HTTP/1.1 404", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << answers;
}

KV_DATABASE_TEST_SUITE(SlowClientsTest);

}  // namespace
