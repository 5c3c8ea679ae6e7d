// Only loopback names and addresses are used here: no look-up or echo leaves the machine.
#include "platform/Ping.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// True when this process may make an ICMP socket of either kind.
bool IcmpAllowed()
{
    // Either kind is enough. On Linux the datagram socket depends on the process's group, the raw
    // one on a capability.
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in and
// must leave the test body itself.
#define REQUIRE_ICMP()                                                                                   \
    if (!IcmpAllowed())                                                                                  \
    GTEST_SKIP() << "no ICMP socket here: the group is outside net.ipv4.ping_group_range and there is " \
                    "no CAP_NET_RAW"

TEST(PingHost, LocalhostAnswers)
{
    REQUIRE_ICMP();
    EXPECT_EQ(PingHost(QStringLiteral("localhost"), 2000, 128), TPingResult::Reply);
}

TEST(PingHost, LoopbackAnswersEveryPayloadSize)
{
    REQUIRE_ICMP();
    // 65507 is the largest payload: with 8 bytes of ICMP header and 20 of IPv4 header it makes
    // 65535, the limit of an IPv4 packet. 1473 is one byte more than fits a 1500-byte frame.
    for (int payload : {0, 1, 128, 1473, 65507}) {
        SCOPED_TRACE(payload);
        EXPECT_EQ(PingHost(QStringLiteral("127.0.0.1"), 2000, payload), TPingResult::Reply);
    }
}

TEST(PingHost, RepeatedEchoesEachFindTheirReply)
{
    REQUIRE_ICMP();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PingHost(QStringLiteral(" 127.0.0.1 "), 2000, 32), TPingResult::Reply) << i;
}

TEST(PingHost, RefusesWhatCannotBeSent)
{
    struct Case {
        const char* host;
        int payload;
    };
    // Blank hosts, and the payloads just outside 0 to 65507. No ICMP permission is required here,
    // as nothing is to be sent.
    for (const Case& c : {Case{"", 128}, Case{"   ", 128}, Case{"127.0.0.1", -1}, Case{"127.0.0.1", 65508}}) {
        SCOPED_TRACE(std::string(c.host) + " / " + std::to_string(c.payload));
        EXPECT_EQ(PingHost(QString::fromLatin1(c.host), 100, c.payload), TPingResult::Error);
    }
}

TEST(PingHost, AnInstalledEchoStandsInUntilRemoved)
{
    QString asked;
    InstallPing([&](const QString& host, int, int) {
        asked = host;
        return TPingResult::NoReply;
    });
    EXPECT_EQ(PingHost(QStringLiteral("localhost"), 100, 8), TPingResult::NoReply);
    EXPECT_EQ(asked, "localhost");
    // Removed before the test ends, since the installed function refers to the local variable
    // asked.
    InstallPing({});
    EXPECT_EQ(PingHost(QString(), 100, 8), TPingResult::Error);   // the real one again
}

}  // namespace
