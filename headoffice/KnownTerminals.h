#pragma once
// The agents and keys of requests whose key held lately, so that the
// connection reader can tell a terminal's request head from its headers
// alone, without waiting for the database (HttpConnections.h). It only gives
// a request its turn: each request is still checked in full.
#include <QByteArray>
#include <QSet>

#include <mutex>
#include <string>

class KnownTerminals {
public:
    // After a request's key held.
    void Verified(const std::string& agent, const std::string& authorization);
    // Whether the head's User-Agent and Authorization held lately.
    bool Known(const std::string& head) const;

private:
    static QByteArray Entry(const std::string& agent, const std::string& authorization);

    mutable std::mutex mutex_;
    QSet<QByteArray> known_;   // hashes, never the keys
};
