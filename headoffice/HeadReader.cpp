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

bool HeadComplete(const std::string& received)
{
    return received.find("\r\n\r\n") != std::string::npos || received.find("\n\n") != std::string::npos;
}

}  // namespace

HeadReader::HeadReader(HeadLimits limits, Ready ready) : limits_(limits), ready_(std::move(ready))
{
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
        std::lock_guard lock(mutex_);
        size_t& mine = perAddress_[address];
        if (!stopping_ && mine < limits_.maxOpenPerAddress) {
            ++mine;
            ++open_;
            const auto now = Clock::now();
            incoming_.push_back({sock, address, now, {}, {}});
            Wake();
            return;
        }
        if (mine == 0)
            perAddress_.erase(address);
    }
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
            incoming_.push_back({sock, address, now, received.empty() ? Clock::time_point() : now, std::move(received)});
            Wake();
            return;
        }
    }
    Close(sock, address);
}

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
    if (stopping_.exchange(true))
        return;
    Wake();
    if (thread_.joinable())
        thread_.join();
}

bool HeadReader::Read(Waiting& w)
{
    char buffer[4096];
    const size_t room = limits_.maxBytes - w.received.size();
    ssize_t n = 0;
    do {
        n = ::recv(w.sock, buffer, std::min(sizeof buffer, room), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return false;
    if (n <= 0) {
        Close(w.sock, w.address);
        return true;
    }
    if (w.received.empty())
        w.firstByte = Clock::now();
    w.received.append(buffer, size_t(n));
    if (HeadComplete(w.received)) {
        ready_(w.sock, std::move(w.received), w.address);
        return true;
    }
    if (w.received.size() >= limits_.maxBytes) {
        Close(w.sock, w.address);
        return true;
    }
    return false;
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
        // A returned connection may hold its next head already.
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (!HeadComplete(it->received)) {
                ++it;
                continue;
            }
            ready_(it->sock, std::move(it->received), it->address);
            it = waiting_.erase(it);
        }
        // Beyond the server's share the oldest waiting make room.
        for (;;) {
            size_t open = 0;
            {
                std::lock_guard lock(mutex_);
                open = open_;
            }
            if (open <= limits_.maxOpen || waiting_.empty())
                break;
            Close(waiting_.front().sock, waiting_.front().address);
            waiting_.pop_front();
        }
        const auto now = Clock::now();
        auto next = now + std::chrono::milliseconds(500);
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            const auto until = it->received.empty() ? it->opened + limits_.firstByte : it->firstByte + limits_.whole;
            if (until <= now) {
                Close(it->sock, it->address);
                it = waiting_.erase(it);
                continue;
            }
            next = std::min(next, until);
            ++it;
        }
        polled.assign(1, pollfd{wake_, POLLIN, 0});
        for (const Waiting& w : waiting_)
            polled.push_back(pollfd{w.sock, POLLIN, 0});
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        if (::poll(polled.data(), polled.size(), int(wait)) <= 0)
            continue;
        if (polled[0].revents) {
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
    for (const Waiting& w : waiting_)
        CloseSocket(w.sock);
    open_ -= waiting_.size();
    waiting_.clear();
}

std::string HeadValue(const std::string& head, const std::string& name)
{
    size_t at = head.find('\n');
    while (at != std::string::npos && at + 1 < head.size()) {
        const size_t begin = at + 1;
        const size_t end = head.find('\n', begin);
        const std::string line = head.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (line.empty() || line == "\r")
            break;
        const size_t colon = line.find(':');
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
