/*
 * Checks how a terminal is recognised: its codes are read from the user agent, its key from the
 * bearer text, and the key is compared by a hash that depends on the server's secret. The secret
 * is made on the first call for a path and read back on later ones. The look-up tests run against
 * a database, where keys are registered or forgotten and one long-lived look-up has to answer by
 * the table's present content. That look-up belongs to a connection, while the hashing object
 * holds the secret and is passed the look-up or the connection on each call.
 */
#include "ServerSecret.h"
#include "TerminalAuth.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TerminalAuth, ReadsTheTerminalFromTheUserAgent)
{
    const auto id = TerminalFromUserAgent(QStringLiteral("KV_9999_0001_99"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->company, "9999");
    EXPECT_EQ(id->store, "0001");
    EXPECT_EQ(id->terminal, "99");

    // Missing, empty and surplus parts are refused, and so are another case, anything before or
    // after the pattern, and a quote or line feed inside a code.
    const char* refused[] = {"", "KV_", "KV_9999_0001", "KV_9999_0001_", "KV__0001_99", "KV_9999_0001_99_1",
                             "kv_9999_0001_99", "XKV_9999_0001_99", "KV_9999_0001_99 ", "KV_99'9_0001_99",
                             "Mozilla/5.0", "KV_9999_0001_9\n9"};
    for (const char* agent : refused)
        EXPECT_FALSE(TerminalFromUserAgent(QString::fromUtf8(agent))) << agent;
}

TEST(TerminalAuth, ReadsTheBearerKey)
{
    // Blanks around the key are dropped, but the scheme must be spelt exactly so; any other text
    // gives an empty key, which Matches refuses.
    EXPECT_EQ(BearerKey("Bearer abc123"), "abc123");
    EXPECT_EQ(BearerKey("Bearer  abc123 "), "abc123");
    EXPECT_EQ(BearerKey("Bearer "), "");
    EXPECT_EQ(BearerKey("Basic abc123"), "");
    EXPECT_EQ(BearerKey("bearer abc123"), "");
    EXPECT_EQ(BearerKey(""), "");
}

TEST(TerminalAuth, HashesKeysWithTheSecret)
{
    const TerminalKeys keys(QByteArray(TerminalKeys::SecretBytes, 'a'));
    const TerminalKeys other(QByteArray(TerminalKeys::SecretBytes, 'b'));
    const QByteArray hash = keys.Hash("key-1");
    // As long as the TKHASH column of the key table below is wide.
    EXPECT_EQ(hash.size(), 64);
    EXPECT_FALSE(hash.contains("key-1"));
    EXPECT_EQ(keys.Hash("key-1"), hash);
    EXPECT_NE(keys.Hash("key-2"), hash);
    EXPECT_NE(other.Hash("key-1"), hash);

    EXPECT_TRUE(keys.Matches(hash, "key-1"));
    EXPECT_FALSE(keys.Matches(hash, "key-2"));
    EXPECT_FALSE(keys.Matches(hash, ""));
    // A stored hash cut by one character must not match, so a comparison over the shorter length
    // would be wrong; the empty hash below is the extreme case.
    EXPECT_FALSE(keys.Matches(hash.left(63), "key-1"));
    EXPECT_FALSE(keys.Matches(QByteArray(), "key-1"));
    EXPECT_FALSE(other.Matches(hash, "key-1"));

    // A secret of another length is refused when the object is made, before anything can be hashed
    // with it.
    EXPECT_THROW(TerminalKeys(QByteArray(16, 'a')), std::invalid_argument);
}

TEST(ServerSecret, IsMadeOnceAndKeptForTheOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("server.secret");
    const QByteArray secret = LoadOrCreateSecret(path);
    EXPECT_EQ(secret.size(), TerminalKeys::SecretBytes);
    // The mask keeps the group's and others' bits, and all of them must be off; the owner's bits
    // are not looked at.
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                           | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(LoadOrCreateSecret(path), secret);
    // Missing folders are created on the way, and a new path gets a secret of its own.
    EXPECT_NE(LoadOrCreateSecret(dir.filePath("new/folder/another.secret")), secret);
}

TEST(ServerSecret, RefusesAFileThatHoldsNoSecret)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("server.secret");
    // Three characters, 64 times a z, and 66 digits: a wrong length or a wrong alphabet throws,
    // and such a file is not treated as if it were missing.
    for (const QByteArray& text : {QByteArray("abc"), QByteArray(64, 'z'), QByteArray(66, '0')}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closing writes the buffered text out; the next line opens the same path by itself.
        file.close();
        EXPECT_THROW(LoadOrCreateSecret(path), std::runtime_error) << text.constData();
    }
    // The path runs through the regular file left by the loop, so its folder cannot be made.
    EXPECT_THROW(LoadOrCreateSecret(path + "/inside-a-file.secret"), std::runtime_error);
}

// A request's check runs on a look-up kept by the connection; keys registered,
// replaced or forgotten on another connection count at the next check.
class TerminalKeyLookupTest : public DatabaseTest {};

// The primary key allows one hash per terminal, so registering a terminal again has to replace its
// row. The result is returned for the caller to assert.
bool CreateKeyTable(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec("CREATE TABLE HO_TERMINAL_KEY (TKCMCD VARCHAR(4) NOT NULL, TKBUUT VARCHAR(4) NOT NULL, "
                  "TKPOID VARCHAR(2) NOT NULL, TKHASH VARCHAR(64) NOT NULL, PRIMARY KEY (TKCMCD, TKBUUT, TKPOID))");
}

TEST_P(TerminalKeyLookupTest, SeesEveryChangeOfTheKeyTable)
{
    QSqlDatabase db = Connection();
    ASSERT_TRUE(CreateKeyTable(db));
    // A second connection to the same database, so the look-up cannot learn of a change from its
    // own connection.
    QSqlDatabase writer = Db().Open();
    const TerminalKeys keys(QByteArray(TerminalKeys::SecretBytes, 'a'));
    const TerminalId till{"9999", "0001", "01"};
    const TerminalId other{"9999", "0001", "02"};
    TerminalKeyLookup lookup(db);

    // Asked before any key exists on purpose: the "no row" found now must not be remembered, as
    // the same question succeeds after Register.
    EXPECT_FALSE(keys.Verify(lookup, till, "key-1"));
    keys.Register(writer, till, "key-1");
    keys.Register(writer, other, "key-2");
    EXPECT_TRUE(keys.Verify(lookup, till, "key-1"));
    EXPECT_FALSE(keys.Verify(lookup, till, "key-2"));
    EXPECT_TRUE(keys.Verify(lookup, other, "key-2"));
    EXPECT_FALSE(keys.Verify(lookup, till, ""));
    // Replaces the key, so key-1 has to stop working at the very next check, not just key-3 start.
    keys.Register(writer, till, "key-3");
    EXPECT_FALSE(keys.Verify(lookup, till, "key-1"));
    EXPECT_TRUE(keys.Verify(lookup, till, "key-3"));
    keys.Forget(writer, till);
    EXPECT_FALSE(keys.Verify(lookup, till, "key-3"));
    EXPECT_TRUE(keys.Verify(lookup, other, "key-2"));
    EXPECT_TRUE(keys.Verify(db, other, "key-2")); // the one-off check agrees
}

TEST_P(TerminalKeyLookupTest, AFailedLookUpThrowsAndTheNextOneWorks)
{
    QSqlDatabase db = Connection();
    const TerminalKeys keys(QByteArray(TerminalKeys::SecretBytes, 'a'));
    TerminalKeyLookup lookup(db);
    // A look-up that cannot run throws instead of answering false, which would read as a wrong
    // key.
    EXPECT_THROW(keys.Verify(lookup, {"9999", "0001", "01"}, "key-1"), std::runtime_error); // no table yet
    ASSERT_TRUE(CreateKeyTable(db));
    keys.Register(db, {"9999", "0001", "01"}, "key-1");
    // The same look-up object again: its first failure must not leave it unusable.
    EXPECT_TRUE(keys.Verify(lookup, {"9999", "0001", "01"}, "key-1"));
}

KV_DATABASE_TEST_SUITE(TerminalKeyLookupTest);

}  // namespace
