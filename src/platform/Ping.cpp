/*
 * Sends one ICMP echo request and waits for the matching reply, unless a replacement function is
 * installed, which PingHost then calls instead. Echo checks its arguments, resolves the name,
 * opens a socket, sends, and reads packets until one matches or the time is up. Packets that do
 * not match are dropped without ending the wait. Failures are sorted into NoReply for the network
 * and Error for the rest. The installed function is shared state without a lock.
 */
#include "platform/Ping.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kMaxPayload = 65507;   // an IPv4 datagram's room less the ICMP header
constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;

// Owns a descriptor and closes it on whichever path leaves the scope; a negative one means no
// socket was opened. Copying is disabled because two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The result of the look-up: Reply when address holds the host's address.
TPingResult Resolve(const QString& hostName, sockaddr_in& address)
{
    addrinfo hints{};
    // Limiting the look-up to IPv4 is what makes the copy into a sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(hostName.toUtf8().constData(), nullptr, &hints, &found);
    if (error != 0 || found == nullptr)   // no name server to ask is the network's failure
        return error == EAI_AGAIN ? TPingResult::NoReply : TPingResult::Error;
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return TPingResult::Reply;
}

// The Internet checksum: the ones' complement of the sum of big-endian byte pairs, with an odd
// last byte taken as a high half. Bytes 08 00 12 34 sum to 0x1A34 and give 0xE5CB.
quint16 Checksum(const QByteArray& bytes)
{
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    qsizetype n = bytes.size();
    for (; n > 1; p += 2, n -= 2)
        sum += quint32(p[0]) << 8 | p[1];
    if (n == 1)
        sum += quint32(p[0]) << 8;
    // Adding the carry back can produce another one, so it repeats: 0x1FFFF becomes 0x10000 and
    // then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

QByteArray EchoRequest(quint16 id, quint16 sequence, int payloadBytes)
{
    QByteArray packet(int(sizeof(icmphdr)) + payloadBytes, '\0');
    auto* header = reinterpret_cast<icmphdr*>(packet.data());
    header->type = kEchoRequest;
    header->code = 0;
    header->un.echo.id = htons(id);
    header->un.echo.sequence = htons(sequence);
    // The data runs from 'a' to 'w' and starts over: byte 22 is 'w', byte 23 is 'a' again.
    for (int i = 0; i < payloadBytes; ++i)
        packet[int(sizeof(icmphdr)) + i] = char('a' + i % 23);
    // Computed last, over the finished payload and with the checksum field still zero, as ICMP
    // requires.
    const quint16 sum = Checksum(packet);
    header->checksum = htons(sum);
    return packet;
}

// The errors of sendto and recv that mean the network, not this program, failed.
bool NetworkUnreachable(int error)
{
    return error == ENETUNREACH || error == EHOSTUNREACH || error == ENETDOWN || error == EHOSTDOWN
        || error == ECONNREFUSED;
}

TPingFunction& InstalledPing()
{
    static TPingFunction ping;
    return ping;
}

TPingResult Echo(const QString& hostName, int timeoutMs, int payloadBytes)
{
    if (hostName.trimmed().isEmpty() || payloadBytes < 0 || payloadBytes > kMaxPayload)
        return TPingResult::Error;
    sockaddr_in target{};
    if (const TPingResult looked = Resolve(hostName.trimmed(), target); looked != TPingResult::Reply)
        return looked;

    // The datagram socket keeps the IP header out of what it receives and lets
    // the kernel choose the identifier; the raw one shows both.
    Socket datagram(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    Socket rawSocket(datagram.fd() < 0 ? ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP) : -1);
    const int fd = datagram.fd() >= 0 ? datagram.fd() : rawSocket.fd();
    if (fd < 0)
        return TPingResult::Error;
    // When the datagram socket was opened, rawSocket holds -1, so this comes out false.
    const bool raw = fd == rawSocket.fd();

    // The upper bound is exclusive, so both numbers lie in 1 to 65535.
    const quint16 id = quint16(QRandomGenerator::global()->bounded(1, 0x10000));
    const quint16 sequence = quint16(QRandomGenerator::global()->bounded(1, 0x10000));
    const QByteArray request = EchoRequest(id, sequence, payloadBytes);
    if (::sendto(fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) < 0)
        return NetworkUnreachable(errno) ? TPingResult::NoReply : TPingResult::Error;

    QByteArray reply(int(sizeof(iphdr)) + 60 + request.size(), '\0');   // room for IP options
    // A negative timeout is raised to 0, because QDeadlineTimer takes -1 as never expiring and
    // poll would then wait without limit.
    QDeadlineTimer deadline(qMax(timeoutMs, 0));
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Polls only for the time still left, so an unrelated packet does not restart the timeout.
        const int ready = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), INT_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? TPingResult::NoReply : TPingResult::Error;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd, reply.data(), size_t(reply.size()), 0, reinterpret_cast<sockaddr*>(&from),
                                     &fromLength);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return NetworkUnreachable(errno) ? TPingResult::NoReply : TPingResult::Error;
        }
        qsizetype offset = 0;
        if (raw) {   // every ICMP packet of the host arrives here: skip its IP header, match our identifier
            if (n < qsizetype(sizeof(iphdr)))
                continue;
            // ihl counts 32-bit words: 5 means a 20-byte header, 15 the longest one of 60 bytes.
            offset = reinterpret_cast<const iphdr*>(reply.constData())->ihl * 4;
        }
        // The length test comes first so that the header and payload read below lie within the
        // received bytes.
        if (n - offset < request.size() || from.sin_addr.s_addr != target.sin_addr.s_addr)
            continue;
        const auto* header = reinterpret_cast<const icmphdr*>(reply.constData() + offset);
        // When this machine pings itself, a raw socket also receives the outgoing request; the
        // type test drops it. The identifier is compared only for the raw socket, as the kernel
        // replaces it on the datagram one.
        if (header->type != kEchoReply || ntohs(header->un.echo.sequence) != sequence
            || (raw && ntohs(header->un.echo.id) != id))
            continue;
        // An echo reply returns the request's data unchanged, so different data means another
        // sender's exchange.
        if (std::memcmp(reply.constData() + offset + sizeof(icmphdr), request.constData() + sizeof(icmphdr),
                        size_t(payloadBytes)) != 0)
            continue;
        return TPingResult::Reply;
    }
}

}  // namespace

TPingResult PingHost(const QString& hostName, int timeoutMs, int payloadBytes)
{
    const TPingFunction& ping = InstalledPing();
    return ping ? ping(hostName, timeoutMs, payloadBytes) : Echo(hostName, timeoutMs, payloadBytes);
}

void InstallPing(TPingFunction ping)
{
    InstalledPing() = std::move(ping);
}
