#include "TerminalAuth.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

#include <stdexcept>

namespace {

void Bind(QSqlQuery& q, const TerminalId& id)
{
    q.bindValue(QStringLiteral(":CMCD"), id.company);
    q.bindValue(QStringLiteral(":BUUT"), id.store);
    q.bindValue(QStringLiteral(":POID"), id.terminal);
}

[[noreturn]] void Fail(const QSqlQuery& q)
{
    throw std::runtime_error(q.lastError().text().toStdString());
}

}  // namespace

std::optional<TerminalId> TerminalFromUserAgent(const QString& userAgent)
{
    static const QRegularExpression agent(QStringLiteral("^KV_([A-Za-z0-9]+)_([A-Za-z0-9]+)_([A-Za-z0-9]+)$"));
    const auto m = agent.match(userAgent);
    if (!m.hasMatch())
        return std::nullopt;
    return TerminalId{m.captured(1), m.captured(2), m.captured(3)};
}

QByteArray BearerKey(const std::string& authorization)
{
    static const std::string scheme = "Bearer ";
    if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0)
        return {};
    return QByteArray::fromStdString(authorization.substr(scheme.size())).trimmed();
}

TerminalKeys::TerminalKeys(QByteArray secret) : secret_(std::move(secret))
{
    if (secret_.size() != SecretBytes)
        throw std::invalid_argument("the server secret has the wrong length");
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

QByteArray TerminalKeys::Hash(const QByteArray& key) const
{
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()),
                       reinterpret_cast<const unsigned char*>(secret_.constData()), size_t(secret_.size()));
    return QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex();
}

bool TerminalKeys::Matches(const QByteArray& storedHash, const QByteArray& key) const
{
    const QByteArray computed = Hash(key);
    return storedHash.size() == computed.size()
        && sodium_memcmp(storedHash.constData(), computed.constData(), size_t(computed.size())) == 0;
}

void TerminalKeys::Register(QSqlDatabase& db, const TerminalId& id, const QByteArray& key) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO HO_TERMINAL_KEY (TKCMCD, TKBUUT, TKPOID, TKHASH) VALUES (:CMCD, :BUUT, :POID, :HASH) "
        "ON CONFLICT (TKCMCD, TKBUUT, TKPOID) DO UPDATE SET TKHASH = excluded.TKHASH"));
    Bind(q, id);
    q.bindValue(QStringLiteral(":HASH"), QString::fromLatin1(Hash(key)));
    if (!q.exec())
        Fail(q);
}

void TerminalKeys::Forget(QSqlDatabase& db, const TerminalId& id) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "DELETE FROM HO_TERMINAL_KEY WHERE TKCMCD = :CMCD AND TKBUUT = :BUUT AND TKPOID = :POID"));
    Bind(q, id);
    if (!q.exec())
        Fail(q);
}

bool TerminalKeys::Verify(QSqlDatabase& db, const TerminalId& id, const QByteArray& key) const
{
    TerminalKeyLookup lookup(db);
    return Verify(lookup, id, key);
}

bool TerminalKeys::Verify(TerminalKeyLookup& lookup, const TerminalId& id, const QByteArray& key) const
{
    return Verify(lookup.StoredHash(id), key);
}

bool TerminalKeys::Verify(const QByteArray& storedHash, const QByteArray& key) const
{
    // An unknown terminal costs the same hash as a known one.
    const bool matches = Matches(storedHash, key);
    return !storedHash.isEmpty() && !key.isEmpty() && matches;
}

TerminalKeyLookup::TerminalKeyLookup(const QSqlDatabase& db) : query_(db)
{
    query_.setForwardOnly(true);
}

QByteArray TerminalKeyLookup::StoredHash(const TerminalId& id)
{
    if (!prepared_) {
        prepared_ = query_.prepare(QStringLiteral(
            "SELECT TKHASH FROM HO_TERMINAL_KEY WHERE TKCMCD = :CMCD AND TKBUUT = :BUUT AND TKPOID = :POID"));
        if (!prepared_)
            Fail(query_);
    }
    Bind(query_, id);
    if (!query_.exec()) {
        prepared_ = false; // prepared again next time: the connection may have been renewed
        Fail(query_);
    }
    const QByteArray stored = query_.next() ? query_.value(0).toString().toLatin1() : QByteArray();
    query_.finish(); // no read left open on the table between requests
    return stored;
}
