// The local copy of a master table written row by row: the received columns
// are found once and found again when the rows' columns change.
#include "support/LocalTerminalTest.h"

#include "localdb/MasterLoadersLocalCopy.h"

#include <stdexcept>

namespace {

// These tests drive TLocalCopyWriter directly with row sets built by hand, so neither a head
// office nor a master loader takes part. They look at what ends up in F0060 and, on SQLite, at
// whether a row was updated at all.
class LocalCopyWriteTest : public LocalTerminalTest {};

// Gives each stored group as "id|name|sequence", sorted by id, so that a whole table can be
// compared with a list of texts whatever order the rows were written in.
QStringList StoredGroups(QSqlDatabase db)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT GKGKID, GKNAME, GKSEQ FROM F0060 ORDER BY GKGKID")));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return rows;
}

TEST_P(LocalCopyWriteTest, RowsOfAnotherColumnOrderAreReadByName)
{
    QSqlDatabase db = DM->LocalConnection();
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM F0060"));
    // Each pair names a local column and the received column that fills it; nullptr stands for the
    // company code from gConfig. One received column may fill several, as KIND does here. The
    // second list is the key that decides between update and insert: company and group id.
    TLocalCopyWriter copy(db, QStringLiteral("F0060"),
                    {{"GKCMCD", nullptr}, {"GKBUUT", "KIND"}, {"GKITTY", "KIND"}, {"GKDJGU", "KIND"},
                     {"GKGKID", "GKGKID"}, {"GKNAME", "GKNAME"}, {"GKSEQ", "GKSEQ"}},
                    {{"GKCMCD", nullptr}, {"GKGKID", "GKGKID"}});
    TRowSet first({QStringLiteral("KIND"), QStringLiteral("GKGKID"), QStringLiteral("GKNAME"), QStringLiteral("GKSEQ")},
                  {{QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("밥"), qlonglong(1)},
                   {QStringLiteral("1"), QStringLiteral("002"), QStringLiteral("면"), qlonglong(2)}});
    // Write takes the row the set stands on and does not move it, so the loop does the stepping.
    for (; !first.Eof(); first.Next())
        copy.Write(first);
    EXPECT_EQ(copy.Columns(), QStringList({"GKCMCD", "GKBUUT", "GKITTY", "GKDJGU", "GKGKID", "GKNAME", "GKSEQ"}));
    // Written holds the values of the last row only, group 002, in the order of the column list
    // and not of the received row.
    EXPECT_EQ(copy.Written(), QVariantList({gConfig.CompanyCode, "1", "1", "1", "002", "면", qlonglong(2)}));

    // Other columns, in another order: the second group is found and updated.
    TRowSet second({QStringLiteral("gkseq"), QStringLiteral("EXTRA"), QStringLiteral("gkname"), QStringLiteral("gkgkid"),
                    QStringLiteral("kind")},
                   {{qlonglong(7), QStringLiteral("x"), QStringLiteral("국수"), QStringLiteral("002"), QStringLiteral("1")}});
    // Names are matched without regard to case, and EXTRA is ignored. Positions kept from the
    // first set would go wrong here: the group id was at index 1, where this set has 'x'. Read by
    // name, the id is 002, so (면, 2) becomes (국수, 7) and no third row appears.
    copy.Write(second);
    EXPECT_EQ(StoredGroups(db), QStringList({"001|밥|1", "002|국수|7"}));

    const TRowSet missing({QStringLiteral("KIND"), QStringLiteral("GKGKID"), QStringLiteral("GKSEQ")},
                          {{QStringLiteral("1"), QStringLiteral("003"), qlonglong(3)}});
    // GKNAME is wanted but not received. Write must throw and name the column rather than store
    // group 003 without a name; the count after it shows that nothing was added.
    try {
        copy.Write(missing);
        FAIL() << "a missing column was not noticed";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "no column GKNAME");
    }
    EXPECT_EQ(StoredGroups(db).size(), 2);
}

// A received group over the stored one (001, 밥, 1, in use, 2026-03-05 10:00).
struct TOverCase {
    const char* what;
    // In the order of the received columns GKNAME, GKSEQ, GKUSFL and GKLADT; the group id is 001
    // in every case.
    QVariant name, seq, unused, changed;
    bool written;   // whether the stored row had to change
};

// A row already holding every value as it would be stored is left alone (on
// SQLite, where an update trigger counts the writes); any difference, however
// small, is written; either way the row ends as a fresh insert of the same
// received values would leave it.
TEST_P(LocalCopyWriteTest, ARowHoldingTheReceivedValuesIsLeftAloneAndAnyDifferenceIsWritten)
{
    QSqlDatabase db = DM->LocalConnection();
    // The trigger fires for each row an UPDATE touches, even when the new values equal the old, so
    // a needless write shows up too. On PostgreSQL there is no such counter and only the final row
    // is checked.
    if (!IsPostgres()) {
        Local(QStringLiteral("CREATE TABLE WRITES (N INTEGER)"));
        Local(QStringLiteral("CREATE TRIGGER F0060_WRITES AFTER UPDATE ON F0060 BEGIN INSERT INTO WRITES VALUES (1); END"));
    }
    const QVariant name = QStringLiteral("밥"), seq = qlonglong(1), unused = qlonglong(0);
    const QVariant changed = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    // What counts is the value as the column would store it, not the type it came in: 1.0 and "1"
    // both become the stored 1 and need no write. An empty name and no name are separate cases,
    // and a time of 10:00:00.001 already differs from 10:00.
    const TOverCase cases[] = {
        {"the same values", name, seq, unused, changed, false},
        {"a whole number given as a real", name, 1.0, 0.0, changed, false},
        {"a whole number given as text", name, QStringLiteral("1"), unused, changed, false},
        {"a blank after the name", QStringLiteral("밥 "), seq, unused, changed, true},
        {"an empty name", QStringLiteral(""), seq, unused, changed, true},
        {"no name", QVariant(), seq, unused, changed, true},
        {"another letter case", QStringLiteral("BAB"), seq, unused, changed, true},
        {"another number", name, qlonglong(2), unused, changed, true},
        {"out of use", name, seq, qlonglong(1), changed, true},
        {"a millisecond later", name, seq, unused, QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0, 1)), true},
        {"no time", name, seq, unused, QVariant(), true},
    };
    const QStringList columns{QStringLiteral("GKGKID"), QStringLiteral("GKNAME"), QStringLiteral("GKSEQ"),
                              QStringLiteral("GKUSFL"), QStringLiteral("GKLADT")};
    // A new writer for each call, so nothing remembered from an earlier row can influence whether
    // this one is written.
    const auto write = [&](const QVariant& n, const QVariant& s, const QVariant& u, const QVariant& c) {
        TLocalCopyWriter copy(db, QStringLiteral("F0060"),
                              {{"GKCMCD", nullptr}, {"GKBUUT", "GKGKID"}, {"GKITTY", "GKGKID"}, {"GKDJGU", "GKGKID"},
                               {"GKGKID", "GKGKID"}, {"GKNAME", "GKNAME"}, {"GKSEQ", "GKSEQ"}, {"GKUSFL", "GKUSFL"},
                               {"GKLADT", "GKLADT"}},
                              {{"GKCMCD", nullptr}, {"GKGKID", "GKGKID"}});
        copy.Write(TRowSet(columns, {{QStringLiteral("001"), n, s, u, c}}));
    };
    const auto stored = [&] {
        return LocalRows(QStringLiteral("SELECT * FROM F0060")).Rows();
    };
    for (const TOverCase& c : cases) {
        SCOPED_TRACE(c.what);
        Local(QStringLiteral("DELETE FROM F0060"));
        // Written into the empty table first, to learn how a plain insert stores these values;
        // that row is the yardstick for the overwritten one.
        write(c.name, c.seq, c.unused, c.changed);
        const QVector<QVariantList> fresh = stored();
        Local(QStringLiteral("DELETE FROM F0060"));
        // Now the base row goes in, and the counter is cleared after it, so that only the write
        // under test is counted.
        write(name, seq, unused, changed);
        if (!IsPostgres())
            Local(QStringLiteral("DELETE FROM WRITES"));

        write(c.name, c.seq, c.unused, c.changed);

        // Whole rows are compared, so a skipped write is right only if the old row already equals
        // a fresh insert. For the name with a blank, skipping would leave the name without it and
        // fail here on either engine.
        EXPECT_EQ(stored(), fresh);
        // A changed row must take exactly one update, however many of its values differ.
        if (!IsPostgres())
            EXPECT_EQ(LocalScalar(QStringLiteral("SELECT COUNT(*) FROM WRITES")).toInt(), c.written ? 1 : 0);
    }
}

KV_DATABASE_TEST_SUITE(LocalCopyWriteTest);

} // namespace
