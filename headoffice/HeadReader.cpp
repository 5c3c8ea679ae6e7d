/*
 * One thread polls every connection that has no whole request yet, and other threads reach it
 * through a queue and an event. Add and Return put a connection in incoming_; Run moves it to
 * waiting_, enforces shares and deadlines, then polls and reads. Read collects bytes and Advance
 * decides when the head, and any planned body, is whole and calls ready_. A connection handed on
 * stays counted until Closed, or comes back through Return. waiting_ and bodies_ belong to the
 * reader thread and need no lock.
 */
#include "HeadReader.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Gives an empty string when the peer cannot be named; such connections then share one count under
// the empty address.
std::string PeerAddress(socket_t sock)
{
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    char text[INET6_ADDRSTRLEN] = {};
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        return {};
    if (addr.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&addr)->sin_addr, text, sizeof text);
    else if (addr.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&addr)->sin6_addr, text, sizeof text);
    return text;
}

void CloseSocket(socket_t sock)
{
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// The length of the head (up to its blank line); 0 while it is not whole.
size_t HeadLength(const std::string& received)
{
    const size_t crlf = received.find("\r\n\r\n");
    const size_t lf = received.find("\n\n");
    if (crlf == std::string::npos && lf == std::string::npos)
        return 0;
    // npos is the largest size_t, so min picks whichever blank line was found, or the earlier of
    // two. "GET / HTTP/1.1" with CRLF CRLF has it at 14 and gives 18.
    return std::min(crlf == std::string::npos ? std::string::npos : crlf + 4,
                    lf == std::string::npos ? std::string::npos : lf + 2);
}

}  // namespace

HeadReader::HeadReader(HeadLimits limits, Ready ready, Plan plan)
    : limits_(limits), ready_(std::move(ready)), plan_(std::move(plan))
{
    // Nonblocking, so neither Wake nor the reader's own read of the event can hang. Several wakes
    // before a read add up to one.
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0)
        throw std::runtime_error("the connection reader cannot make its event");
    thread_ = std::thread([this] { Run(); });
}

HeadReader::~HeadReader()
{
    Stop();
    ::close(wake_);
}

void HeadReader::Add(socket_t sock)
{
    const std::string address = PeerAddress(sock);
    {
        // The flag is tested under the lock that Run's last sweep also takes: a connection queued
        // here is either taken up or closed by that sweep, never left behind.
        std::lock_guard lock(mutex_);
        // Beyond the address's share the reader closes the oldest of its
        // connections still waiting, not this one: a new connection may be a
        // terminal's behind the same router.
        if (!stopping_) {
            if (++perAddress_[address] > limits_.maxOpenPerAddress)
                crowded_ = true;
            ++open_;
            incoming_.push_back({sock, address, Clock::now(), {}, {}});
            Wake();
            return;
        }
    }
    // Not counted yet, so only the socket is closed; Close would lower counts that were never
    // raised.
    CloseSocket(sock);
}

void HeadReader::Closed(socket_t sock, const std::string& address)
{
    Close(sock, address);
}

void HeadReader::Return(socket_t sock, const std::string& address, std::string received)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            const auto now = Clock::now();
            // The counts still hold this connection from Add. Bytes already in hand start the
            // whole-head deadline now, because Read sets firstByte only while received is empty.
            incoming_.push_back({sock, address, now, received.empty() ? Clock::time_point() : now, std::move(received)});
            Wake();
            return;
        }
    }
    Close(sock, address);
}

// Takes mutex_, so no caller may hold it. Addresses that reach zero are erased, which keeps the
// map to those with open connections.
void HeadReader::Close(socket_t sock, const std::string& address)
{
    CloseSocket(sock);
    std::lock_guard lock(mutex_);
    --open_;
    const auto at = perAddress_.find(address);
    if (at != perAddress_.end() && --at->second == 0)
        perAddress_.erase(at);
}

void HeadReader::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
}

void HeadReader::Stop()
{
    // The destructor may call this again after an explicit Stop. It joins the reader, so ready_
    // and plan_, which run on that thread, must not call it.
    if (stopping_.exchange(true))
        return;
    Wake();
    if (thread_.joinable())
        thread_.join();
}

bool HeadReader::Read(Waiting& w)
{
    char buffer[16 * 1024];
    // With 1300 wanted and 500 received, at most 800 are read, so bytes of a following request
    // stay in the socket.
    const size_t room = w.wanted > 0 ? w.wanted - w.received.size() : limits_.maxBytes - w.received.size();
    ssize_t n = 0;
    do {
        n = ::recv(w.sock, buffer, std::min(sizeof buffer, room), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return false;
    // Zero means the peer closed its side; anything negative left here is a real error.
    if (n <= 0) {
        Drop(w);
        return true;
    }
    if (w.received.empty())
        w.firstByte = Clock::now();
    w.received.append(buffer, size_t(n));
    // Tried before the size check, so a head that ends exactly at maxBytes is still accepted.
    if (Advance(w))
        return true;
    if (w.wanted == 0 && w.received.size() >= limits_.maxBytes) {
        Drop(w);
        return true;
    }
    return false;
}

bool HeadReader::Advance(Waiting& w)
{
    if (w.wanted == 0) {
        const size_t head = HeadLength(w.received);
        if (head == 0)
            return false;
        const BodyPlan plan = plan_ ? plan_(w.received.substr(0, head)) : BodyPlan{};
        if (plan.length > 0 && w.received.size() < head + plan.length) {
            w.wanted = head + plan.length;
            w.owner = plan.owner;
            const auto floor =
                std::chrono::milliseconds(plan.length * 1000 / std::max<size_t>(1, limits_.bodyFloorRate));
            w.bodyUntil = Clock::now() + limits_.bodyGrace + floor;
            ++bodies_[w.owner];
            return false;
        }
    } else if (w.received.size() < w.wanted) {
        return false;
    }
    EndBody(w);
    // Called without mutex_, so the callee may use Closed or Return at once. The entry is hollow
    // afterwards: on true the caller erases it and leaves the socket alone.
    ready_(w.sock, std::move(w.received), w.address);
    return true;
}

void HeadReader::EndBody(Waiting& w)
{
    // wanted marks whether this connection is counted in bodies_; clearing it below keeps a body
    // from being subtracted twice.
    if (w.wanted == 0)
        return;
    const auto at = bodies_.find(w.owner);
    if (at != bodies_.end() && --at->second == 0)
        bodies_.erase(at);
    w.wanted = 0;
}

void HeadReader::Drop(Waiting& w)
{
    EndBody(w);
    Close(w.sock, w.address);
}

void HeadReader::MakeRoomPerAddress()
{
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // A body is read only for a known terminal: those stay.
        if (it->wanted > 0) {
            ++it;
            continue;
        }
        bool over = false;
        {
            // Locked for the lookup only, since Drop locks again. The count is read afresh per
            // connection: with 258 open and a share of 256, two are dropped and the rest stay.
            std::lock_guard lock(mutex_);
            const auto at = perAddress_.find(it->address);
            over = at != perAddress_.end() && at->second > limits_.maxOpenPerAddress;
        }
        if (!over) {
            ++it;
            continue;
        }
        Drop(*it);
        it = waiting_.erase(it);
    }
}

// One terminal reads at most its share of bodies at once: beyond it, its
// oldest waiting body makes room.
void HeadReader::ShareBodiesPerOwner()
{
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // Each Drop lowers the owner's count, so the walk from the front stops closing once the
        // share is met.
        const auto at = it->wanted > 0 ? bodies_.find(it->owner) : bodies_.end();
        if (at == bodies_.end() || at->second <= limits_.maxBodiesPerOwner) {
            ++it;
            continue;
        }
        Drop(*it);
        it = waiting_.erase(it);
    }
}

void HeadReader::Run()
{
    std::vector<pollfd> polled;
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            for (Waiting& w : incoming_)
                waiting_.push_back(std::move(w));
            incoming_.clear();
        }
        // A returned connection may hold its next request already.
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->wanted == 0 && Advance(*it))
                it = waiting_.erase(it);
            else
                ++it;
        }
        ShareBodiesPerOwner();
        // Cleared before the walk, so an Add during it sets the flag again for the next round.
        if (crowded_.exchange(false))
            MakeRoomPerAddress();
        // Beyond the server's share the oldest waiting make room.
        for (;;) {
            size_t open = 0;
            {
                std::lock_guard lock(mutex_);
                open = open_;
            }
            // open_ also counts connections being answered, which cannot be closed here; an empty
            // waiting_ therefore ends the loop.
            if (open <= limits_.maxOpen || waiting_.empty())
                break;
            Drop(waiting_.front());
            waiting_.pop_front();
        }
        const auto now = Clock::now();
        auto next = now + std::chrono::milliseconds(500);
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            // Three deadlines by stage: body, first byte, whole head. With the defaults, a first
            // byte 4 s after opening allows the head until 19 s.
            const auto until = it->wanted > 0       ? it->bodyUntil
                               : it->received.empty() ? it->opened + limits_.firstByte
                                                      : it->firstByte + limits_.whole;
            if (until <= now) {
                Drop(*it);
                it = waiting_.erase(it);
                continue;
            }
            next = std::min(next, until);
            ++it;
        }
        polled.assign(1, pollfd{wake_, POLLIN, 0});
        for (const Waiting& w : waiting_)
            polled.push_back(pollfd{w.sock, POLLIN, 0});
        // The cast rounds down; without the added 1, a deadline 0.4 ms away would poll with 0 and
        // spin until it passed.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        if (::poll(polled.data(), polled.size(), int(wait)) <= 0)
            continue;
        if (polled[0].revents) {
            // Reading resets the event's counter; left unread, it would make every later poll
            // return at once.
            std::uint64_t count = 0;
            [[maybe_unused]] const auto n = ::read(wake_, &count, sizeof count);
        }
        // polled[i + 1] is waiting_[i] until the first erase; walk both from the back.
        for (size_t i = waiting_.size(); i-- > 0;) {
            if (!polled[i + 1].revents)
                continue;
            if (Read(waiting_[i]))
                waiting_.erase(waiting_.begin() + std::ptrdiff_t(i));
        }
    }
    std::lock_guard lock(mutex_);
    for (Waiting& w : incoming_)
        waiting_.push_back(std::move(w));
    incoming_.clear();
    // CloseSocket, not Close, because mutex_ is already held. Connections handed on are not
    // touched and still end through Closed.
    for (const Waiting& w : waiting_)
        CloseSocket(w.sock);
    open_ -= waiting_.size();
    waiting_.clear();
}

std::string HeadValue(const std::string& head, const std::string& name)
{
    // Starts after the first newline, which skips the request line. The first matching header
    // wins, and the blank line ends the search before any body bytes.
    size_t at = head.find('\n');
    while (at != std::string::npos && at + 1 < head.size()) {
        const size_t begin = at + 1;
        const size_t end = head.find('\n', begin);
        const std::string line = head.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (line.empty() || line == "\r")
            break;
        const size_t colon = line.find(':');
        // The length test comes first: it rejects longer names with the same beginning and
        // guarantees the line has enough characters to compare.
        if (colon == name.size()
            && std::equal(name.begin(), name.end(), line.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); })) {
            size_t v = colon + 1;
            while (v < line.size() && (line[v] == ' ' || line[v] == '\t'))
                ++v;
            size_t e = line.size();
            while (e > v && (line[e - 1] == '\r' || line[e - 1] == ' ' || line[e - 1] == '\t'))
                --e;
            return line.substr(v, e - v);
        }
        at = end;
    }
    return {};
}
