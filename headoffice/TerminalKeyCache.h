#pragma once
// The stored key hashes of the terminals that have called, kept in memory on
// PostgreSQL so that checking a request needs no look-up in the database.
//
// A trigger on HO_TERMINAL_KEY sends a notice on every change (see Prepare);
// a thread of the cache listens for it on a connection of its own and forgets
// every kept hash at each notice. A hash is kept only from a look-up that began
// after the last notice, so a change committed while a look-up ran is never
// kept beyond its notice. While the thread is not listening (before its first
// connection, after a lost one, until it has listened again) nothing is kept
// and every request is looked up as before.
#include "TerminalAuth.h"

#include "platform/LocalDatabase.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

class TerminalKeyCache {
public:
    // Installs the trigger that sends the notice (owner's connection,
    // PostgreSQL). Throws std::runtime_error.
    static void Prepare(QSqlDatabase& owner);

    // Starts listening on a connection of its own, named connectionName.
    TerminalKeyCache(TDbSettings settings, QString connectionName);
    // Stops listening and closes the connection.
    ~TerminalKeyCache();
    TerminalKeyCache(const TerminalKeyCache&) = delete;
    TerminalKeyCache& operator=(const TerminalKeyCache&) = delete;

    // The kept hash of a known terminal; nullopt when it must be looked up.
    std::optional<QByteArray> Find(const TerminalId& id) const;
    // Taken before a look-up and handed to Keep with its result; nullopt when
    // nothing may be kept.
    std::optional<std::uint64_t> Ticket() const;
    // Keeps a looked-up hash unless a notice came after ticket was taken. An
    // unknown terminal (empty hash) is not kept.
    void Keep(const TerminalId& id, const QByteArray& storedHash, std::optional<std::uint64_t> ticket);
    // Whether the thread listens now (for tests).
    bool Listening() const;

private:
    void Listen();
    void ListenOn(const QString& connection);
    void Forget(bool listening);
    bool WaitForStop(int timeoutMs) const;

    const TDbSettings settings_;
    const QString connectionName_;
    mutable std::mutex lock_;
    std::map<QString, QByteArray> kept_;
    std::uint64_t generation_ = 0;
    bool listening_ = false;
    int stopEvent_ = -1;
    std::thread thread_;
};
