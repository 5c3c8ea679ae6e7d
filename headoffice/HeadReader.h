#pragma once
// Connections waiting for their first request's head (request line and
// headers), all read by one thread with poll: a client that trickles its head
// or sends nothing holds a socket and a small buffer, never a connection
// thread. A known terminal's request body is read here too (BodyPlan), so a
// body that trickles holds no thread either, and is cut below a floor rate.
// A connection is handed on once its head (and body) is whole; it is closed when
// its head does not come within the limits, and, the oldest waiting first,
// when its address or the server has more than its share open (a connection
// still waiting has shown no key yet, so the newest is the one spared).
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
    // A body read here (BodyPlan) comes within bodyGrace and its length at
    // bodyFloorRate bytes a second, or the connection is closed.
    std::chrono::milliseconds bodyGrace{2000};
    size_t bodyFloorRate = 8 * 1024;
    size_t maxBodiesPerOwner = 32;               // bodies of one terminal read at once; beyond, the oldest is closed
};

// What to read after a whole head before the connection is handed on: the
// body of length bytes, for the owner (a terminal) the head names. A length
// of 0 hands the head on at once (no body, or one never to be read).
struct BodyPlan {
    std::string owner;
    size_t length = 0;
};

// Counts open connections by the client's address; a connection is counted
// from Add until Closed.
class HeadReader {
public:
    // ready: a connection whose head came, with the bytes read so far (the
    // whole head, maybe more); it belongs to the callee, who calls Closed.
    using Ready = std::function<void(socket_t sock, std::string received, const std::string& address)>;
    // Called on the reader's thread with a whole head: it must not wait.
    using Plan = std::function<BodyPlan(const std::string& head)>;

    HeadReader(HeadLimits limits, Ready ready, Plan plan = {});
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
        size_t wanted = 0;     // head and body, once the head is whole and a body is to be read
        std::string owner;     // whose body it is
        std::chrono::steady_clock::time_point bodyUntil;
    };

    void Run();
    // Reads what came; true when the connection is handed on or closed.
    bool Read(Waiting& w);
    // Hands w on when what it waits for is whole (true), or starts its body.
    bool Advance(Waiting& w);
    // Closes a waiting connection (its body counted no more).
    void Drop(Waiting& w);
    void EndBody(Waiting& w);
    void Close(socket_t sock, const std::string& address);
    // Closes the oldest waiting connections of each address beyond its share.
    void MakeRoomPerAddress();
    void ShareBodiesPerOwner();
    void Wake();

    HeadLimits limits_;
    Ready ready_;
    Plan plan_;
    std::map<std::string, size_t> bodies_;      // the reader thread's: bodies being read by owner
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> crowded_{false};          // an address is beyond its share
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
