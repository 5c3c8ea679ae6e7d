#pragma once
// The stand-in's HTTP side, made so that slow, idle or many clients cannot
// starve the terminals:
// - a connection waits for its first request's head without a thread
//   (HeadReader.h), within limits per address and in total;
// - then it has a thread of its own (up to a bound), so a client that trickles
//   its body holds only that thread, never a database worker; a request of a
//   terminal known by its key goes first, and requests without one share only
//   a part of the threads and wait for their next request without one;
// - a connection reads each request against a deadline and a byte budget, and
//   every single read or write against a time-out, so a trickling client is
//   cut off and a flooding one cannot grow the server.
#include "ConnectionLimits.h"
#include "HeadReader.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// One thread per task, started on demand up to a bound; a thread idle for a
// while ends. Keyed tasks go first; at most maxUnkeyed others run at once.
class ConnectionThreads {
public:
    ConnectionThreads(size_t maxThreads, size_t maxUnkeyed);
    ~ConnectionThreads();

    void Enqueue(bool keyed, std::function<void()> task);
    // Runs what is queued, then waits for every thread to end.
    void Shutdown();

private:
    void Work();
    bool Runnable() const;

    size_t maxThreads_;
    size_t maxUnkeyed_;
    size_t threads_ = 0;
    size_t idle_ = 0;
    size_t unkeyedRunning_ = 0;
    bool stopping_ = false;
    std::deque<std::function<void()>> keyed_;
    std::deque<std::function<void()>> unkeyed_;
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
    // keyed: whether a request head (request line and headers) comes from a
    // known terminal; called on the connection reader's thread, so it must
    // not wait.
    GuardedHttpServer(ConnectionLimits limits, std::function<bool(const std::string& head)> keyed);

private:
    class Connections;

    // On the accepting thread: the connection waits for its head.
    bool process_and_close_socket(socket_t sock) override;
    // True when the connection is to wait for its next request without a
    // thread, pending holding what was received of it.
    bool Serve(socket_t sock, std::string received, bool keyed, std::string& pending);
    bool WaitForRequest(socket_t sock) const;

    ConnectionLimits limits_;
    std::function<bool(const std::string&)> keyed_;
    Connections* connections_ = nullptr;   // the running server's, owned by the library as its task queue
};
