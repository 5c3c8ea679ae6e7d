#include "staff/StaffUsersPassword.h"

#include <QByteArray>

#include <stdexcept>

#include <sodium.h>

namespace {

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Argon2id at 7 MiB and five passes: as hard to guess as 64 MiB and two
// passes, without a 64 MiB peak in the till at every staff login.
constexpr unsigned long long kPasses = 5;
constexpr size_t kMemoryBytes = 7u * 1024 * 1024;

}  // namespace

QString HashPassword(const QString& password)
{
    if (!SodiumReady())
        throw std::runtime_error("libsodium cannot start");
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), kPasses, kMemoryBytes) != 0)
        throw std::runtime_error("no password verifier can be made (out of memory)");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& verifier) noexcept
{
    try {
        if (verifier.isEmpty() || !SodiumReady())
            return false;
        const QByteArray stored = verifier.toLatin1();
        if (stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
            return false;
        const QByteArray utf8 = password.toUtf8();
        return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), quint64(utf8.size())) == 0;
    } catch (...) {
        return false;
    }
}
