// On PostgreSQL the stand-in keeps the terminals' key hashes in memory; a
// change to the stored keys must still take effect for the next requests.
#include "HeadOfficeFixture.h"
#include "TerminalKeyCache.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Notice of a change reaches the cache some time after the write, so the condition is tried again
// each 5 milliseconds for up to 10 seconds. It is called at least once, and may have effects of
// its own, such as sending a request.
bool Eventually(const std::function<bool()>& holds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class TerminalKeyCacheTest : public HeadOfficeTest {
protected:
    void SetUp() override
    {
        HeadOfficeTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && !IsPostgres())
            GTEST_SKIP() << "only a PostgreSQL stand-in keeps the key hashes";
    }

    void Write(const QString& sql)
    {
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    // Sends a whole request and gives its status: 200 when the terminal's key is accepted, 401
    // when it is not.
    int Answered() { return Status(Post(Call("GP_SELECT_T_NOTE", {P("A_GRP", "string", "0001")}))); }

    const TerminalId demo{QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("99")};
};

TEST_P(TerminalKeyCacheTest, AKeyChangedOrRemovedInTheDatabaseIsRefusedFromThenOn)
{
    ASSERT_EQ(Answered(), 200);
    ASSERT_EQ(Answered(), 200);   // from the kept hash
    // Changing the letters' case makes the stored hash differ from the computed one and can be
    // undone exactly with LOWER, so the test need not know the hash.
    Write("UPDATE HO_TERMINAL_KEY SET TKHASH = UPPER(TKHASH) WHERE TKPOID = '99'");
    EXPECT_TRUE(Eventually([&] { return Answered() == 401; })) << "the changed key is refused";
    // Once refused, it must stay refused; an old hash still kept somewhere would let one of these
    // through.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Answered(), 401);

    Write("UPDATE HO_TERMINAL_KEY SET TKHASH = LOWER(TKHASH) WHERE TKPOID = '99'");
    EXPECT_TRUE(Eventually([&] { return Answered() == 200; })) << "the key given back is taken again";

    Write("DELETE FROM HO_TERMINAL_KEY WHERE TKPOID = '99'");
    EXPECT_TRUE(Eventually([&] { return Answered() == 401; })) << "the removed terminal is refused";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Answered(), 401);
}

TEST_P(TerminalKeyCacheTest, KeepsOnlyWhatNoChangeCameAfterAndNothingWhileNotListening)
{
    // A cache of the test's own, apart from the one the requests above go through, so its steps
    // can be driven one by one.
    TerminalKeyCache cache(Db().Settings(), QStringLiteral("key-cache-test"));
    EXPECT_FALSE(cache.Find(demo));
    ASSERT_TRUE(Eventually([&] { return cache.Listening(); }));

    // The ticket stands for the moment a look-up began. Keep stores the hash only if no change has
    // come in since the ticket was drawn.
    cache.Keep(demo, "hash-1", cache.Ticket());
    EXPECT_EQ(cache.Find(demo).value_or("none"), "hash-1");
    cache.Keep(TerminalId{"9999", "9999", "98"}, QByteArray(), cache.Ticket());
    EXPECT_FALSE(cache.Find(TerminalId{"9999", "9999", "98"})) << "an unknown terminal is never kept";

    // A look-up that began before a change keeps nothing.
    const std::optional<std::uint64_t> before = cache.Ticket();
    // Writes the same values back: an UPDATE counts as a change even when no hash differs.
    Write("UPDATE HO_TERMINAL_KEY SET TKHASH = TKHASH");
    EXPECT_TRUE(Eventually([&] { return !cache.Find(demo); })) << "a change forgets what was kept";
    // This ticket was drawn before the update, so hash-2 may be what the table held earlier and is
    // dropped.
    cache.Keep(demo, "hash-2", before);
    EXPECT_FALSE(cache.Find(demo));

    // Its connection ended: nothing is kept until it listens again.
    cache.Keep(demo, "hash-3", cache.Ticket());
    ASSERT_TRUE(cache.Find(demo));
    // Ends the connections to this database whose latest statement was a LISTEN. A change made
    // while none listens would go unnoticed, so the kept hash has to go as well.
    Write("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
          "WHERE datname = current_database() AND query LIKE 'LISTEN%'");
    EXPECT_TRUE(Eventually([&] { return !cache.Find(demo); }));
    EXPECT_TRUE(Eventually([&] { return cache.Listening(); })) << "it listens again";
    // A ticket drawn after the reconnection works again, which shows that the loss was not final.
    cache.Keep(demo, "hash-4", cache.Ticket());
    EXPECT_EQ(cache.Find(demo).value_or("none"), "hash-4");
}

KV_DATABASE_TEST_SUITE(TerminalKeyCacheTest);

}  // namespace
