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
