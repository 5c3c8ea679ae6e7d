// The cipher library's entries called directly, as any program loading it would.
#include <QByteArray>
#include "support/TestPaths.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Entry = int (*)(unsigned char*, const unsigned char*, const unsigned char*);
using LenString = std::array<unsigned char, 256>;

// The library's strings are a length byte followed by the text: "abc" becomes 3, 'a', 'b', 'c' and
// zeros to the end. bytes may hold 255 at most, which is both what the length byte can state and
// the room behind it.
LenString lenString(const QByteArray& bytes)
{
    LenString s{};
    s[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(s.data() + 1, bytes.constData(), bytes.size());
    return s;
}

QByteArray content(const LenString& s)
{
    // The length comes from s[0], not from a closing zero, so a text with zero bytes in it comes
    // back whole.
    return QByteArray(reinterpret_cast<const char*>(s.data() + 1), s[0]);
}

class EnTavroTest : public ::testing::Test {
protected:
    // Runs once for the suite; the tests share the loaded library through the static members.
    static void SetUpTestSuite()
    {
        handle = dlopen(BuildPath("/dll/EnTavro.Dll").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        encrypt = reinterpret_cast<Entry>(dlsym(handle, "EncryptString"));
        decrypt = reinterpret_cast<Entry>(dlsym(handle, "DecryptString"));
    }
    // dlsym gives null for a name the library does not export. Checking here ends a test before it
    // would call through a null pointer.
    void SetUp() override
    {
        ASSERT_NE(encrypt, nullptr);
        ASSERT_NE(decrypt, nullptr);
    }

    // Returns the entry's result; out gets its output.
    static int call(Entry entry, LenString& out, const QByteArray& key, const QByteArray& text)
    {
        // A length byte the entry left unwritten would read as 170, so a forgotten output is not
        // taken for an empty one.
        out.fill(0xAA);
        const LenString k = lenString(key);
        const LenString t = lenString(text);
        return entry(out.data(), k.data(), t.data());
    }
    static QByteArray seal(const QByteArray& key, const QByteArray& text)
    {
        LenString out;
        EXPECT_EQ(call(encrypt, out, key, text), 1);
        return content(out);
    }
    // Expects result 1 for a wrong key or damaged text too: decryption reports those by an empty
    // output, not by its result.
    static QByteArray open(const QByteArray& key, const QByteArray& text)
    {
        LenString out;
        EXPECT_EQ(call(decrypt, out, key, text), 1);
        return content(out);
    }

    static inline void* handle = nullptr;
    static inline Entry encrypt = nullptr;
    static inline Entry decrypt = nullptr;
};

TEST_F(EnTavroTest, RoundTripOfAnyBytes)
{
    QByteArray allBytes;
    // 151 is the longest text that can be sealed. 7 shares no factor with 256, so the 151 values
    // all differ; b = 37 gives 259 % 256 = 3.
    for (int b = 0; b < 151; ++b)
        allBytes += static_cast<char>(b * 7 % 256);
    const QByteArray texts[] = {
        QByteArray(),
        QByteArray("1", 1),
        QByteArray("\0\0\0", 3),
        QByteArray("\xc7\xd1\xb1\xdb", 4), // CP949 Hangul
        allBytes,
    };
    for (const QByteArray& text : texts)
        EXPECT_EQ(open("key", seal("key", text)), text) << text.toHex().toStdString();
}

TEST_F(EnTavroTest, LongestTextFillsTheOutputExactly)
{
    const QByteArray sealed = seal("key", QByteArray(151, 'x'));
    EXPECT_EQ(sealed.size(), 255);
    EXPECT_EQ(open("key", sealed), QByteArray(151, 'x'));
}

TEST_F(EnTavroTest, LongerTextIsRefusedWithEmptyOutput)
{
    // 152 is the first length past the limit, 255 the longest a length byte can state.
    for (const int length : {152, 200, 255}) {
        LenString out;
        EXPECT_EQ(call(encrypt, out, "key", QByteArray(length, 'x')), 0) << length;
        EXPECT_EQ(out[0], 0) << length;
    }
}

TEST_F(EnTavroTest, WrongKeyOrDamagedTextGivesEmpty)
{
    const QByteArray sealed = seal("key", "secret");
    QByteArray flipped = sealed;
    // The new byte must differ from the old one: an 'a' turns into 'b', anything else into 'a'.
    flipped[10] = flipped[10] == 'a' ? 'b' : 'a';
    EXPECT_EQ(open("kez", sealed), QByteArray());
    EXPECT_EQ(open("", sealed), QByteArray());
    EXPECT_EQ(open("key", flipped), QByteArray());
    EXPECT_EQ(open("key", sealed.left(54)), QByteArray());
    EXPECT_EQ(open("key", QByteArray(255, '\xff')), QByteArray());
    EXPECT_EQ(open("key", QByteArray(255, 'A')), QByteArray());
    EXPECT_EQ(open("key", QByteArray()), QByteArray());
}

TEST_F(EnTavroTest, NullArgumentsAreRefused)
{
    LenString out{};
    const LenString key = lenString("key");
    const LenString text = lenString("abc");
    for (const Entry entry : {encrypt, decrypt}) {
        // One null at a time, so each of the three pointers is seen to be checked by itself.
        EXPECT_EQ(entry(nullptr, key.data(), text.data()), 0);
        EXPECT_EQ(entry(out.data(), nullptr, text.data()), 0);
        EXPECT_EQ(entry(out.data(), key.data(), nullptr), 0);
    }
}

} // namespace
