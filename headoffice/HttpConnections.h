#pragma once
// The stand-in's HTTP side, made so that slow, idle or many clients cannot
// starve the terminals:
// - a connection waits for its first request's head without a thread
//   (HeadReader.h), within limits per address and in total;
// - a known terminal's body is read there too, and cut below a floor rate, so
//   a trickling body holds no thread;
// - then it has a thread (up to a bound) for one request, never a database
//   worker while it reads or writes; a request of a terminal known by its key
//   goes first, one terminal holds at most a share of the threads, and
//   requests without a key share only a part of them; after each request the
//   connection waits for its next one without a thread;
// - a connection reads each request against a deadline and a byte budget, and
//   every single read or write against a time-out, so a trickling client is
//   cut off and a flooding one cannot grow the server.
#include "ConnectionLimits.h"
#include "HeadReader.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// One thread per task, started on demand up to a bound; a thread idle for a
// while ends. Keyed tasks go first, at most maxPerOwner of one owner (a
// terminal) queued or running at once (the rest wait their turn behind
// them); at most maxUnkeyed others run at once.
class ConnectionThreads {
public:
    ConnectionThreads(size_t maxThreads, size_t maxUnkeyed, size_t maxPerOwner = SIZE_MAX);
    ~ConnectionThreads();

    void Enqueue(bool keyed, std::function<void()> task) { Enqueue(keyed, {}, std::move(task)); }
    void Enqueue(bool keyed, const std::string& owner, std::function<void()> task);
    // Runs what is queued, then waits for every thread to end.
    void Shutdown();

private:
    void Work();
    bool Runnable() const;

    struct Task {
        std::string owner;
        std::function<void()> run;
    };
    // A task of owner ended: the next of its held tasks takes its place.
    void Ended(const std::string& owner);

    size_t maxThreads_;
    size_t maxUnkeyed_;
    size_t maxPerOwner_;
    std::map<std::string, size_t> admitted_;   // queued or running, by owner
    std::map<std::string, std::deque<std::function<void()>>> held_;
    size_t threads_ = 0;
    size_t idle_ = 0;
    size_t unkeyedRunning_ = 0;
    bool stopping_ = false;
    std::deque<Task> keyed_;
    std::deque<Task> unkeyed_;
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
    // Answers one request; true when the connection is to wait for its next
    // request without a thread, pending holding what was received of it.
    bool Serve(socket_t sock, std::string received, std::string& pending);

    ConnectionLimits limits_;
    std::function<bool(const std::string&)> keyed_;
    Connections* connections_ = nullptr;   // the running server's, owned by the library as its task queue
};
