#pragma once
// Which terminal is calling, and whether the key it sent is its key.
//
// A terminal names itself in the user agent, "KV_" + company + "_" + store +
// "_" + terminal, and sends its key as "Authorization: Bearer <key>". The head
// office keeps per terminal only a keyed hash of the key (BLAKE2b keyed with
// the server's secret, which lives outside the database), so neither the
// database nor a free query reading it gives a key away. Keys are random, so a
// fast keyed hash is enough; hashes are compared in constant time.
#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

struct TerminalId {
    QString company;
    QString store;
    QString terminal;
};

// nullopt unless the agent is exactly "KV_<company>_<store>_<terminal>" with
// three non-empty codes of letters and digits.
std::optional<TerminalId> TerminalFromUserAgent(const QString& userAgent);
// The key of an "Authorization: Bearer <key>" header; empty when there is none.
QByteArray BearerKey(const std::string& authorization);

// The look-up of stored key hashes on one connection, its statement prepared
// once, so that checking a request costs one execution. Used on the
// connection's thread; ends before its connection is closed.
class TerminalKeyLookup {
public:
    explicit TerminalKeyLookup(const QSqlDatabase& db);

    // The terminal's stored hash; empty when the terminal is not known.
    // Throws std::runtime_error.
    QByteArray StoredHash(const TerminalId& id);

private:
    QSqlQuery query_;
    bool prepared_ = false;
};

class TerminalKeys {
public:
    static constexpr int SecretBytes = 32;
    // secret: SecretBytes bytes; throws std::invalid_argument otherwise.
    explicit TerminalKeys(QByteArray secret);

    // Hex text of the keyed hash, as stored.
    QByteArray Hash(const QByteArray& key) const;
    // Whether key hashes to storedHash; the time taken does not depend on
    // where they differ.
    bool Matches(const QByteArray& storedHash, const QByteArray& key) const;

    // Stores (or replaces) the terminal's key hash. Throws std::runtime_error.
    void Register(QSqlDatabase& db, const TerminalId& id, const QByteArray& key) const;
    // Removes the terminal's key hash, so that it can no longer sign in.
    // Throws std::runtime_error.
    void Forget(QSqlDatabase& db, const TerminalId& id) const;
    // Whether the terminal is known and key is its key. A database failure
    // counts as a refusal and throws std::runtime_error.
    bool Verify(QSqlDatabase& db, const TerminalId& id, const QByteArray& key) const;
    bool Verify(TerminalKeyLookup& lookup, const TerminalId& id, const QByteArray& key) const;
    // Whether key is the key of a terminal whose stored hash is storedHash
    // (empty: the terminal is not known).
    bool Verify(const QByteArray& storedHash, const QByteArray& key) const;

private:
    QByteArray secret_;
};
