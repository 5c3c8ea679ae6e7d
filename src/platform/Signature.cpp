#include "platform/Signature.h"

#include <sodium.h>

#include <optional>
#include <stdexcept>

namespace {

std::optional<QByteArray> base64Bytes(const QByteArray& text, int size)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::Base64Encoding
                                                                           | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

struct KeyPair {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    ~KeyPair() { sodium_memzero(sk, sizeof sk); }
};

void fromSeed(const QString& secretSeed, KeyPair& keys)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    auto seed = base64Bytes(secretSeed.toLatin1(), crypto_sign_SEEDBYTES);
    if (!seed)
        throw std::invalid_argument("the signing key is not 32 bytes of base64");
    crypto_sign_seed_keypair(keys.pk, keys.sk, reinterpret_cast<const unsigned char*>(seed->constData()));
    sodium_memzero(seed->data(), size_t(seed->size()));
}

} // namespace

bool VerifySignature(const QByteArray& data, const QByteArray& signatureText, const QString& publicKey)
{
    if (sodium_init() < 0)
        return false;
    const auto key = base64Bytes(publicKey.toLatin1(), crypto_sign_PUBLICKEYBYTES);
    const auto signature = base64Bytes(signatureText, crypto_sign_BYTES);
    if (!key || !signature)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       quint64(data.size()),
                                       reinterpret_cast<const unsigned char*>(key->constData()))
        == 0;
}

QByteArray SignData(const QByteArray& data, const QString& secretSeed)
{
    KeyPair keys;
    fromSeed(secretSeed, keys);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                         quint64(data.size()), keys.sk);
    return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64();
}

QString PublicKeyOf(const QString& secretSeed)
{
    KeyPair keys;
    fromSeed(secretSeed, keys);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(keys.pk), sizeof keys.pk).toBase64());
}
