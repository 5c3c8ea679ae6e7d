#pragma once
// The stand-in's HTTP side, made so that slow or idle clients cannot starve
// the others:
// - every open connection has a thread of its own (up to a bound), so a client
//   that trickles its request holds only that thread, never a database worker;
// - a connection reads each request against a deadline and a byte budget, and
//   every single read or write against a time-out, so a trickling client is
//   cut off and a flooding one cannot grow the server.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

struct ConnectionLimits {
    std::chrono::milliseconds ioTimeout{5000};         // one read or one write
    std::chrono::milliseconds requestDeadline{15000};  // reading one request, from its first byte
    std::chrono::milliseconds keepAlive{5000};         // waiting for the next request
    size_t requestsPerConnection = 100;
    size_t maxRequestBytes = 8 * 1024 * 1024;           // request line, headers and body
    size_t maxConnections = 1024;                       // more wait for a thread to come free
};

// httplib's task queue with one thread per task, started on demand up to a
// bound; a thread idle for a while ends.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(size_t maxThreads);
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> task) override;
    // Runs what is queued, then waits for every thread to end.
    void shutdown() override;

private:
    void Work();

    size_t maxThreads_;
    size_t threads_ = 0;
    size_t idle_ = 0;
    bool stopping_ = false;
    std::deque<std::function<void()>> tasks_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
};

// Ends the connection of the request this thread answers once the answer is
// sent (a handler that leaves the body unread calls it).
void CloseAfterAnswer();

// An httplib server whose connections keep the limits above.
class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(ConnectionLimits limits);

private:
    bool process_and_close_socket(socket_t sock) override;
    bool WaitForRequest(socket_t sock) const;

    ConnectionLimits limits_;
};
