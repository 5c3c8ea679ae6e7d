/*
 * Passes a key and a text to a run-time library through function pointers and converts the answer
 * back to QString. Encrypt and Decrypt share callEntry and differ only in the entry, its name and
 * the hint added to a refusal. The three globals start null and must be set before the first call,
 * or it throws.
 */
#include "platform/Cipher.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <sodium.h>

void* gHandleEn = nullptr;
TCipherEntry EncryptStr = nullptr;
TCipherEntry DecryptStr = nullptr;

namespace {

// A length-prefixed string for the entries. Key and text may be secret, so the
// bytes are wiped when it goes.
struct TLenString {
    std::array<unsigned char, 256> bytes{};
    TLenString() = default;
    explicit TLenString(const QString& text)
    {
        // The length has to fit the one byte in front; cutting by whole characters can leave 254
        // bytes when a two-byte one would straddle the limit.
        const QByteArray cp949 = CodePage::cutBytes(CodePage::toCp949(text), 255);
        bytes[0] = static_cast<unsigned char>(cp949.size());
        std::copy(cp949.cbegin(), cp949.cend(), bytes.begin() + 1);
    }
    ~TLenString() { sodium_memzero(bytes.data(), bytes.size()); }
    // Not copyable, so the bytes exist in one object, which its destructor wipes.
    TLenString(const TLenString&) = delete;
    TLenString& operator=(const TLenString&) = delete;

    int length() const { return bytes[0]; }
    QByteArray content() const
    {
        return QByteArray(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]);
    }
};

QString callEntry(TCipherEntry entry, const std::string& entryName, const std::string& refusalHint,
                  const QString& key, const QString& text)
{
    if (gHandleEn == nullptr || entry == nullptr)
        throw std::runtime_error("String cipher library EnTavro.Dll is not loaded (" + entryName
                                 + ")");
    const TLenString keyString(key);
    const TLenString textString(text);
    TLenString out;
    // The message gives the length of the text, not its content, since that may be secret.
    if (entry(out.bytes.data(), keyString.bytes.data(), textString.bytes.data()) != 1)
        throw std::runtime_error(entryName + " refused a text of "
                                 + std::to_string(textString.length()) + " bytes" + refusalHint);
    return CodePage::fromCp949(out.content());
}

} // namespace

QString Encrypt(const QString& AsKey, const QString& AsStr)
{
    return callEntry(EncryptStr, "EncryptString",
                     " (at most " + std::to_string(kCipherMaxPlainBytes) + " can be enciphered)",
                     AsKey, AsStr);
}

QString Decrypt(const QString& AsKey, const QString& AsStr)
{
    return callEntry(DecryptStr, "DecryptString", "", AsKey, AsStr);
}
