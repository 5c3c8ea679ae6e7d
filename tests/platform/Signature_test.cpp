/*
 * Checks signing and verifying as a pair: SignData signs with a seed, and VerifySignature accepts
 * the result only for the same data and the public key that PublicKeyOf derives from that seed.
 */
#include "platform/Signature.h"

#include <gtest/gtest.h>

namespace {

const QString kSeed = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");   // bytes 0..31
const QString kOtherSeed = QStringLiteral("HxweHRwbGhkYFxYVFBMSERAPDg0MCwoJCAcGBQQDAgE=");

} // namespace

TEST(Signature, ASignedFileChecksWithItsPublicKeyOnly)
{
    const QByteArray data("SELECT 1 AS ONE;\n");
    const QByteArray signature = SignData(data, kSeed);
    EXPECT_TRUE(VerifySignature(data, signature, PublicKeyOf(kSeed)));
    EXPECT_TRUE(VerifySignature(data, signature + "\n", PublicKeyOf(kSeed))) << "a line end after it is no change";
    // A single added byte in the data must be enough to fail.
    EXPECT_FALSE(VerifySignature(data + ' ', signature, PublicKeyOf(kSeed)));
    EXPECT_FALSE(VerifySignature(data, signature, PublicKeyOf(kOtherSeed)));
}

// VerifySignature answers false to input it cannot read, so callers need no exception handling
// there; SignData throws on an unusable seed instead.
TEST(Signature, UnreadableKeysAndSignaturesNeverCheck)
{
    const QByteArray data("x");
    const QByteArray signature = SignData(data, kSeed);
    EXPECT_FALSE(VerifySignature(data, signature, QString()));
    EXPECT_FALSE(VerifySignature(data, signature, QStringLiteral("not base64 !")));
    EXPECT_FALSE(VerifySignature(data, QByteArray(), PublicKeyOf(kSeed)));
    EXPECT_FALSE(VerifySignature(data, signature.left(40), PublicKeyOf(kSeed)));
    EXPECT_THROW(SignData(data, QStringLiteral("c2hvcnQ=")), std::invalid_argument);
}
