#pragma once
// One ICMP echo to a host, as the internet check needs it.
//
// The echo goes out on a Linux ICMP datagram socket
// (socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)), which needs no privilege but
// only that the process's group lies in net.ipv4.ping_group_range. Where the
// system refuses that socket, a raw ICMP socket is tried, which needs
// CAP_NET_RAW (root, or the program given it with setcap). When neither can be
// made the result is Error, never NoReply: a refusal of the system says
// nothing about the network.
#include <QString>

#include <functional>

enum class TPingResult {
    Reply,   // the echo reply to our request arrived in time
    NoReply, // no reply in time, or the network is down (unreachable, no name server answers)
    Error    // empty or unknown name, bad payload size, no ICMP socket
};

// Resolves hostName (getaddrinfo, IPv4; a dotted address needs no look-up; the
// look-up's own time is not part of timeoutMs), sends one echo request carrying
// payloadBytes bytes of data (0..65507), then waits at most timeoutMs
// milliseconds for its reply. Blocks the calling thread; safe to call from any
// thread; never throws.
TPingResult PingHost(const QString& hostName, int timeoutMs, int payloadBytes);

// Tests stand in for the echo: while a function is installed, PingHost returns
// what it answers and sends nothing. An empty function restores the real echo.
// Install before the calls that use it, not while another thread pings.
using TPingFunction = std::function<TPingResult(const QString& hostName, int timeoutMs, int payloadBytes)>;
void InstallPing(TPingFunction ping);
