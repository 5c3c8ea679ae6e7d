#include "HttpConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

thread_local bool tCloseAfterAnswer = false;

// An idle connection thread ends after this long.
constexpr auto kIdleThreadLife = std::chrono::seconds(30);
// How often a wait looks whether the server is stopping.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

const std::atomic<socket_t> kAlwaysListening{0};

// Waits in short slices, so that a stopping server is not held up.
bool WaitFor(socket_t sock, short events, std::chrono::milliseconds timeout, const std::atomic<socket_t>& listening)
{
    const auto until = Clock::now() + timeout;
    while (listening != INVALID_SOCKET) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{sock, events, 0};
        const int n = ::poll(&p, 1, int(std::min(left, std::chrono::milliseconds(kStopCheck)).count()));
        if (n > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n < 0 && errno != EINTR)
            return false;
    }
    return false;
}

void Address(const sockaddr_storage& addr, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

// One connection's socket as httplib reads and writes it: each request may
// take up to requestDeadline and maxRequestBytes to arrive.
class GuardedStream : public httplib::Stream {
public:
    // received: what came before (the head the connection reader read).
    GuardedStream(socket_t sock, const ConnectionLimits& limits, const std::atomic<socket_t>& listening,
                  std::string received)
        : sock_(sock), limits_(limits), listening_(listening), received_(std::move(received))
    {
    }

    void StartRequest()
    {
        deadline_ = Clock::now() + limits_.requestDeadline;
        budget_ = limits_.maxRequestBytes;
    }

    bool is_readable() const override { return Pending() || WaitFor(sock_, POLLIN, ReadTimeout(), listening_); }
    // An answer is written out also while the server stops.
    bool is_writable() const override { return WaitFor(sock_, POLLOUT, limits_.ioTimeout, kAlwaysListening); }

    // Through a buffer: the library reads the request line and headers a
    // byte at a time, which would otherwise cost a poll and a recv each.
    ssize_t read(char* ptr, size_t size) override
    {
        if (budget_ == 0)
            return -1;
        if (taken_ < received_.size()) {
            const size_t n = std::min({size, received_.size() - taken_, budget_});
            std::memcpy(ptr, received_.data() + taken_, n);
            taken_ += n;
            budget_ -= n;
            return ssize_t(n);
        }
        if (!Pending()) {
            if (!is_readable())
                return -1;
            ssize_t n = 0;
            do {
                n = ::recv(sock_, buffer_, std::min(sizeof buffer_, budget_), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            begin_ = 0;
            end_ = size_t(n);
        }
        const size_t n = std::min({size, end_ - begin_, budget_});
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        budget_ -= n;
        return ssize_t(n);
    }

    // Bytes received and not yet read (the start of a next request).
    bool Pending() const { return taken_ < received_.size() || begin_ < end_; }
    std::string TakePending()
    {
        std::string pending = received_.substr(taken_) + std::string(buffer_ + begin_, end_ - begin_);
        received_.clear();
        taken_ = 0;
        begin_ = end_ = 0;
        return pending;
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n = 0;
        do {
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            Address(addr, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            Address(addr, ip, port);
    }

    socket_t socket() const override { return sock_; }

private:
    std::chrono::milliseconds ReadTimeout() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        return std::min(left, limits_.ioTimeout);
    }

    socket_t sock_;
    const ConnectionLimits& limits_;
    const std::atomic<socket_t>& listening_;
    Clock::time_point deadline_;
    size_t budget_ = 0;
    std::string received_;
    size_t taken_ = 0;
    char buffer_[4096];
    size_t begin_ = 0;
    size_t end_ = 0;
};

}  // namespace

ConnectionThreads::ConnectionThreads(size_t maxThreads, size_t maxUnkeyed, size_t maxPerOwner)
    : maxThreads_(std::max<size_t>(1, maxThreads)), maxUnkeyed_(std::max<size_t>(1, maxUnkeyed)),
      maxPerOwner_(std::max<size_t>(1, maxPerOwner))
{
}

ConnectionThreads::~ConnectionThreads()
{
    Shutdown();
}

bool ConnectionThreads::Runnable() const
{
    return !keyed_.empty() || (!unkeyed_.empty() && (unkeyedRunning_ < maxUnkeyed_ || stopping_));
}

void ConnectionThreads::Enqueue(bool keyed, const std::string& owner, std::function<void()> task)
{
    std::lock_guard lock(mutex_);
    if (keyed && !owner.empty()) {
        size_t& mine = admitted_[owner];
        if (mine >= maxPerOwner_) {
            held_[owner].push_back(std::move(task));
            return;
        }
        ++mine;
    }
    (keyed ? keyed_ : unkeyed_).push_back(Task{keyed ? owner : std::string(), std::move(task)});
    if (idle_ == 0 && threads_ < maxThreads_ && Runnable()) {
        ++threads_;
        ++idle_;
        std::thread([this] { Work(); }).detach();
    }
    wake_.notify_all();
}

void ConnectionThreads::Shutdown()
{
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    ended_.wait(lock, [this] { return threads_ == 0; });
}

void ConnectionThreads::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool woken = wake_.wait_for(lock, kIdleThreadLife, [this] { return stopping_ || Runnable(); });
        if (!woken || !Runnable())
            break;
        const bool keyed = !keyed_.empty();
        auto& queue = keyed ? keyed_ : unkeyed_;
        Task task = std::move(queue.front());
        queue.pop_front();
        --idle_;
        if (!keyed)
            ++unkeyedRunning_;
        // Another thread for what is still waiting.
        if (idle_ == 0 && threads_ < maxThreads_ && Runnable()) {
            ++threads_;
            ++idle_;
            std::thread([this] { Work(); }).detach();
        }
        lock.unlock();
        task.run();
        lock.lock();
        ++idle_;
        if (!task.owner.empty())
            Ended(task.owner);
        if (!keyed) {
            --unkeyedRunning_;
            wake_.notify_all();
        }
    }
    --idle_;
    --threads_;
    // Notified under the lock: Shutdown() may destroy this object once it sees 0.
    ended_.notify_all();
}

void ConnectionThreads::Ended(const std::string& owner)
{
    const auto held = held_.find(owner);
    if (held == held_.end()) {
        const auto at = admitted_.find(owner);
        if (at != admitted_.end() && --at->second == 0)
            admitted_.erase(at);
        return;
    }
    keyed_.push_back(Task{owner, std::move(held->second.front())});
    held->second.pop_front();
    if (held->second.empty())
        held_.erase(held);
}

// The library's task queue of a running server: it runs each accepted
// connection's task at once on the accepting thread, which hands the
// connection to the head reader; whole heads go to the connection threads.
class GuardedHttpServer::Connections : public httplib::TaskQueue {
public:
    Connections(GuardedHttpServer& server, const ConnectionLimits& limits)
        : threads(limits.maxConnections, limits.maxUnkeyed, limits.maxPerTerminal),
          heads(HeadLimits{limits.keepAlive, limits.requestDeadline, std::min<size_t>(limits.maxRequestBytes, 64 * 1024),
                           limits.maxOpen, limits.maxOpenPerAddress, limits.bodyGrace, limits.bodyFloorRate,
                           limits.maxBodiesPerTerminal},
                [this, &server](socket_t sock, std::string received, const std::string& address) {
                    const bool keyed = server.keyed_ && server.keyed_(received);
                    const std::string owner = keyed ? HeadValue(received, "User-Agent") : std::string();
                    threads.Enqueue(keyed, owner, [this, &server, sock, received = std::move(received), address] {
                        std::string pending;
                        if (server.Serve(sock, received, pending))
                            heads.Return(sock, address, std::move(pending));
                        else
                            heads.Closed(sock, address);
                    });
                },
                [&server, &limits](const std::string& head) { return BodyToRead(server, limits, head); })
    {
    }

    // A known terminal's body is read before a thread takes the request;
    // other bodies are answered (refused) unread.
    static BodyPlan BodyToRead(const GuardedHttpServer& server, const ConnectionLimits& limits, const std::string& head)
    {
        if (!server.keyed_ || !server.keyed_(head))
            return {};
        const std::string length = HeadValue(head, "Content-Length");
        if (length.empty() || length.size() > 12 || !std::all_of(length.begin(), length.end(), ::isdigit))
            return {};
        const size_t bytes = std::stoull(length);
        if (bytes == 0 || bytes + head.size() > limits.maxRequestBytes)
            return {};
        return {HeadValue(head, "User-Agent"), bytes};
    }
    ~Connections() override { shutdown(); }

    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override
    {
        heads.Stop();
        threads.Shutdown();
    }

    ConnectionThreads threads;
    HeadReader heads;
};

void CloseAfterAnswer()
{
    tCloseAfterAnswer = true;
}

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits, std::function<bool(const std::string&)> keyed)
    : limits_(limits), keyed_(std::move(keyed))
{
    // An answer's head and body go out at once: held back until the head's
    // acknowledgement, each answer on a kept connection waited for a client's
    // delayed acknowledgement (some 40 ms).
    set_tcp_nodelay(true);
    set_payload_max_length(limits_.maxRequestBytes);
    const auto io = std::chrono::duration_cast<std::chrono::seconds>(limits_.ioTimeout).count();
    set_read_timeout(io, 0);
    set_write_timeout(io, 0);
    new_task_queue = [this] {
        auto* connections = new Connections(*this, limits_);
        connections_ = connections;
        return connections;
    };
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock)
{
    connections_->heads.Add(sock);
    return true;
}

// After each request the connection waits for its next one without a thread
// again.
bool GuardedHttpServer::Serve(socket_t sock, std::string received, std::string& pending)
{
    GuardedStream stream(sock, limits_, svr_sock_, std::move(received));
    stream.StartRequest();
    tCloseAfterAnswer = false;
    bool closed = false;
    const bool answered = process_request(stream, false, closed, nullptr);
    if (!answered || closed || tCloseAfterAnswer)
        return false;
    pending = stream.TakePending();
    return true;
}
