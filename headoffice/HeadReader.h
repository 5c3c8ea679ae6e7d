#pragma once
// Connections waiting for their first request's head (request line and
// headers), all read by one thread with poll: a client that trickles its head
// or sends nothing holds a socket and a small buffer, never a connection
// thread. A connection is handed on once its head is whole; it is closed when
// its head does not come within the limits, when its address already has its
// share of open connections, and, the oldest waiting first, when the server
// has its whole share open.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HeadLimits {
    std::chrono::milliseconds firstByte{5000};   // from the connection to its first byte
    std::chrono::milliseconds whole{15000};      // from the first byte to the end of the head
    size_t maxBytes = 64 * 1024;
    size_t maxOpen = 4096;                       // open connections, waiting or being answered
    size_t maxOpenPerAddress = 256;
};

// Counts open connections by the client's address; a connection is counted
// from Add until Closed.
class HeadReader {
public:
    // ready: a connection whose head came, with the bytes read so far (the
    // whole head, maybe more); it belongs to the callee, who calls Closed.
    using Ready = std::function<void(socket_t sock, std::string received, const std::string& address)>;

    HeadReader(HeadLimits limits, Ready ready);
    ~HeadReader();
    HeadReader(const HeadReader&) = delete;
    HeadReader& operator=(const HeadReader&) = delete;

    // A new connection (the accepting thread).
    void Add(socket_t sock);
    // Closes a connection handed on by Ready.
    void Closed(socket_t sock, const std::string& address);
    // A connection handed on by Ready waits for its next request's head
    // again, with what was received of it already.
    void Return(socket_t sock, const std::string& address, std::string received);
    // Closes what waits and ends the thread.
    void Stop();

private:
    struct Waiting {
        socket_t sock;
        std::string address;
        std::chrono::steady_clock::time_point opened;
        std::chrono::steady_clock::time_point firstByte;
        std::string received;
    };

    void Run();
    // Reads what came; true when the connection is handed on or closed.
    bool Read(Waiting& w);
    void Close(socket_t sock, const std::string& address);
    void Wake();

    HeadLimits limits_;
    Ready ready_;
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;                          // incoming_, perAddress_, open_
    std::vector<Waiting> incoming_;
    std::map<std::string, size_t> perAddress_;
    size_t open_ = 0;
    std::deque<Waiting> waiting_;               // the reader thread's, oldest first
    std::thread thread_;
};

// The value of a header in a request head ("Name: value" lines, the name in
// any letter case); empty when absent.
std::string HeadValue(const std::string& head, const std::string& name);
