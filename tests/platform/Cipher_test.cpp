/*
 * Checks that text sealed by the cipher library opens again only under its key, and how loading
 * that library can fail. Encrypt and Decrypt go through process-wide entry pointers, which a
 * TCipherTestHome clears at the start and puts back at the end. The CipherTest fixture installs
 * and loads the built library first; the CipherLibrary tests start with a bare home, so each
 * decides what lies in dll/ before LoadDlls runs.
 */
#include "CipherTestHome.h"

#include "platform/CodePage.h"
#include "platform/Cipher.h"

#include <QRegularExpression>

#include <dlfcn.h>
#include <sodium.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kKey = QStringLiteral("Ab3dE6gH9jK2");

class CipherTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no CipherTest body runs with null
    // entries.
    void SetUp() override { ASSERT_TRUE(home.installAndLoad()) << home.logText().toStdString(); }
    TCipherTestHome home;
};

TEST_F(CipherTest, LoadDllsTakesBothEntries)
{
    EXPECT_NE(gHandleEn, nullptr);
    EXPECT_NE(EncryptStr, nullptr);
    EXPECT_NE(DecryptStr, nullptr);
    EXPECT_EQ(home.logText(), QString());
}

// The limit counts code page bytes: 75 syllables of two bytes each make 150.
TEST_F(CipherTest, RoundTrip)
{
    const QString hangul150 = QString(75, QChar(u'가'));
    ASSERT_EQ(CodePage::byteLength(hangul150), 150);
    const QString texts[] = {
        "",
        "1234",
        "2512101123456789",
        "한글 테스트 Mixed 123",
        "CnLocalPW=secret;with=signs?",
        QString(kCipherMaxPlainBytes, 'x'),
        hangul150,
    };
    for (const QString& text : texts) {
        const QString sealed = Encrypt(kKey, text);
        EXPECT_NE(sealed, text);
        EXPECT_EQ(Decrypt(kKey, sealed), text) << text.toStdString();
    }
}

// The output is unpadded base64 of 40 bytes more than the text: no text gives 54 characters, 16
// bytes give (4 * 56 + 2) / 3 = 75. At most 255 characters leave room for 191 bytes, so for 151 of
// text.
TEST_F(CipherTest, OutputIsUrlSafeTextOfKnownLengthAndNewEveryCall)
{
    static const QRegularExpression kBase64(QStringLiteral("^[A-Za-z0-9_-]+$"));
    for (const int length : {0, 1, 2, 3, 16, 100, kCipherMaxPlainBytes}) {
        const QString text(length, '7');
        const QString first = Encrypt(kKey, text);
        const QString second = Encrypt(kKey, text);
        EXPECT_TRUE(kBase64.match(first).hasMatch()) << first.toStdString();
        EXPECT_EQ(first.size(), (4 * (40 + length) + 2) / 3) << "length " << length;
        EXPECT_LE(first.size(), 255);
        EXPECT_NE(first, second);
        EXPECT_EQ(Decrypt(kKey, second), text);
    }
}

TEST_F(CipherTest, AnythingButAnOutputUnderTheSameKeyGivesEmpty)
{
    const QString sealed = Encrypt(kKey, "2512101123");
    QString tampered = sealed;
    // Swaps in whichever of 'A' and 'B' is not there already, so the character changes whatever
    // this call's output was.
    tampered[30] = tampered[30] == 'A' ? 'B' : 'A';
    // The ten-byte text seals to 67 characters. Cutting to 53 leaves one less than the shortest
    // possible output, and even the "=" that regular base64 padding would add here is refused.
    const QString cases[] = {
        "",
        "2512101123",
        "not base64 !!!",
        sealed.left(sealed.size() - 1),
        sealed.left(53),
        sealed + "A",
        sealed + "=",
        tampered,
        "한글",
    };
    for (const QString& text : cases)
        EXPECT_EQ(Decrypt(kKey, text), QString()) << text.toStdString();
    EXPECT_EQ(Decrypt("Ab3dE6gH9jK3", sealed), QString());
    EXPECT_EQ(Decrypt("", sealed), QString());
}

TEST_F(CipherTest, KeysAreCp949TextCutTo255Bytes)
{
    // Only the first 255 of the 300 bytes count, so the 255-byte key opens the text and the
    // 254-byte one does not.
    const QString longKey = QString(300, 'k');
    EXPECT_EQ(Decrypt(QString(255, 'k'), Encrypt(longKey, "abc")), "abc");
    EXPECT_EQ(Decrypt(QString(254, 'k'), Encrypt(longKey, "abc")), QString());

    const QString hangulKey = QStringLiteral("열쇠글자");
    EXPECT_EQ(Decrypt(hangulKey, Encrypt(hangulKey, "abc")), "abc");
    EXPECT_EQ(Decrypt(QStringLiteral("열쇠글"), Encrypt(hangulKey, "abc")), QString());
}

TEST_F(CipherTest, TooLongTextRaises)
{
    // Only 76 characters but 152 bytes: a limit that counted characters would let this through.
    const QString hangul152 = QString(76, QChar(u'가'));
    for (const QString& text : {QString(kCipherMaxPlainBytes + 1, 'x'), hangul152, QString(400, 'x')})
        EXPECT_THROW(Encrypt(kKey, text), std::runtime_error) << text.size();
}

// Uses no fixture, because CipherTest would load the library and set the entries.
TEST(CipherLibrary, NotLoadedRaises)
{
    TCipherTestHome home;
    EXPECT_THROW(Encrypt(kKey, "1"), std::runtime_error);
    EXPECT_THROW(Decrypt(kKey, "1"), std::runtime_error);
}

TEST(CipherLibrary, MissingLibraryIsLoggedAndLeavesEntriesUnset)
{
    TCipherTestHome home;
    EXPECT_FALSE(TCM().LoadDlls());
    EXPECT_EQ(gHandleEn, nullptr);
    EXPECT_EQ(EncryptStr, nullptr);
    EXPECT_EQ(DecryptStr, nullptr);
    EXPECT_TRUE(home.logText().endsWith("]  EnTavro.Dll모듈 로드 실패\n"))
        << home.logText().toStdString();
    EXPECT_THROW(Encrypt(kKey, "1"), std::runtime_error);
}

TEST(CipherLibrary, FileThatIsNoLibraryIsLoggedWithTheReason)
{
    TCipherTestHome home;
    QFile f(home.libraryPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no shared object");
    f.close();
    EXPECT_FALSE(TCM().LoadDlls());
    EXPECT_EQ(EncryptStr, nullptr);
    EXPECT_TRUE(home.logText().contains("EnTavro.Dll모듈 로드 실패 : ")) << home.logText().toStdString();
}

TEST(CipherLibrary, LibraryWithoutTheEntriesIsNotLoaded)
{
    TCipherTestHome home;
    // Any other shared object will do: the one that holds libsodium.
    Dl_info info{};
    // dladdr finds the file that holds sodium_init. It loads as a shared object but lacks the
    // cipher entries, so LoadDlls must fail after opening it and still leave the handle null.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&sodium_init), &info), 0);
    ASSERT_TRUE(QFile::copy(QFile::decodeName(info.dli_fname), home.libraryPath()));
    EXPECT_FALSE(TCM().LoadDlls());
    EXPECT_EQ(gHandleEn, nullptr);
    EXPECT_EQ(EncryptStr, nullptr);
    EXPECT_EQ(DecryptStr, nullptr);
    EXPECT_TRUE(home.logText().contains("EnTavro.Dll모듈 로드 실패 : ")) << home.logText().toStdString();
}

} // namespace
