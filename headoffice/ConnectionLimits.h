#pragma once
// The bounds of the stand-in's HTTP connections (see HttpConnections.h), apart
// so that the server's options are known without the HTTP library.
#include <chrono>
#include <cstddef>

struct ConnectionLimits {
    std::chrono::milliseconds ioTimeout{5000};         // one read or one write
    std::chrono::milliseconds requestDeadline{15000};  // reading one request, from its first byte
    std::chrono::milliseconds keepAlive{5000};         // waiting for the next request
    size_t maxRequestBytes = 8 * 1024 * 1024;           // request line, headers and body
    size_t maxConnections = 1024;                       // more wait for a thread to come free
    size_t maxUnkeyed = 128;                            // of them, answering requests without a known key
    size_t maxPerTerminal = 64;                         // of them, answering one terminal's requests
    size_t maxOpen = 4096;                              // connections open, waiting or answered
    size_t maxOpenPerAddress = 256;
    size_t maxBodiesPerTerminal = 32;                   // bodies read at once for one terminal
    std::chrono::milliseconds bodyGrace{2000};          // a body comes within this
    size_t bodyFloorRate = 8 * 1024;                    // and its length at this many bytes a second
};
