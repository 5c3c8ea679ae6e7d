// The string cipher library (dll/EnTavro.Dll).
//
// Entries, both with the same C calling form:
//   int EncryptString(unsigned char* out, const unsigned char* key, const unsigned char* text);
//   int DecryptString(unsigned char* out, const unsigned char* key, const unsigned char* text);
// Every argument is a length-prefixed byte string: one length byte, then that
// many bytes. `out` must have room for 256 bytes. The result is 1 when `out`
// holds the answer, 0 when the request can't be served (`out` then holds the
// empty string).
//
// EncryptString seals the text with crypto_secretbox under a key hashed from the
// key text, with a random nonce, and writes nonce + box as URL-safe base64
// without padding. That costs 40 bytes plus a third, so a text of at most
// kMaxPlainBytes (151) bytes fits the 255-byte output; a longer text gives 0.
// DecryptString of anything that is not such an output under the same key gives
// the empty string (and 1): a wrong key or a damaged text is not an error of the
// call.
#include <sodium.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kMaxStringBytes = 255;
constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
// The largest sealed size whose base64 form still fits in 255 characters.
constexpr std::size_t kMaxSealedBytes = kMaxStringBytes * 3 / 4;
constexpr std::size_t kMaxPlainBytes = kMaxSealedBytes - kOverhead;
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

static_assert(kMaxPlainBytes == 151);

// Separates these keys from any other use of the same key text.
constexpr unsigned char kKeyContext[] = "EnTavro string cipher v1";

struct DerivedKey {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    explicit DerivedKey(const unsigned char* keyString)
    {
        crypto_generichash(bytes, sizeof bytes, keyString + 1, keyString[0],
                           kKeyContext, sizeof kKeyContext - 1);
    }
    ~DerivedKey() { sodium_memzero(bytes, sizeof bytes); }
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;
};

void setOutput(unsigned char* out, const void* data, std::size_t len)
{
    out[0] = static_cast<unsigned char>(len);
    if (len > 0)
        std::memcpy(out + 1, data, len);
}

bool ready(unsigned char* out, const unsigned char* key, const unsigned char* text)
{
    if (out == nullptr)
        return false;
    out[0] = 0;
    return key != nullptr && text != nullptr && sodium_init() >= 0;
}

} // namespace

extern "C" __attribute__((visibility("default")))
int EncryptString(unsigned char* out, const unsigned char* key, const unsigned char* text)
{
    if (!ready(out, key, text))
        return 0;
    const std::size_t plainLen = text[0];
    if (plainLen > kMaxPlainBytes)
        return 0;

    unsigned char sealed[kMaxSealedBytes];
    unsigned char* nonce = sealed;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    const DerivedKey derived(key);
    crypto_secretbox_easy(sealed + crypto_secretbox_NONCEBYTES, text + 1, plainLen, nonce,
                          derived.bytes);

    const std::size_t sealedLen = kOverhead + plainLen;
    char encoded[kMaxStringBytes + 1]; // sodium_bin2base64 adds a terminating zero
    static_assert(sizeof encoded >= sodium_base64_ENCODED_LEN(kMaxSealedBytes, kVariant));
    sodium_bin2base64(encoded, sizeof encoded, sealed, sealedLen, kVariant);
    setOutput(out, encoded, std::strlen(encoded));
    return 1;
}

extern "C" __attribute__((visibility("default")))
int DecryptString(unsigned char* out, const unsigned char* key, const unsigned char* text)
{
    if (!ready(out, key, text))
        return 0;

    unsigned char sealed[kMaxStringBytes]; // base64 never decodes to more bytes than it has
    std::size_t sealedLen = 0;
    const char* end = nullptr;
    const char* encoded = reinterpret_cast<const char*>(text + 1);
    if (sodium_base642bin(sealed, sizeof sealed, encoded, text[0], nullptr, &sealedLen, &end,
                          kVariant) != 0
        || end != encoded + text[0] || sealedLen < kOverhead || sealedLen > kMaxSealedBytes)
        return 1;

    unsigned char plain[kMaxPlainBytes];
    const std::size_t plainLen = sealedLen - kOverhead;
    const DerivedKey derived(key);
    if (crypto_secretbox_open_easy(plain, sealed + crypto_secretbox_NONCEBYTES,
                                   sealedLen - crypto_secretbox_NONCEBYTES, sealed,
                                   derived.bytes) != 0)
        return 1;
    setOutput(out, plain, plainLen);
    sodium_memzero(plain, sizeof plain);
    return 1;
}
