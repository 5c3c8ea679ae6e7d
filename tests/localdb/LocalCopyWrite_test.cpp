// The local copy of a master table written row by row: the received columns
// are found once and found again when the rows' columns change.
#include "support/LocalTerminalTest.h"

#include "localdb/MasterLoadersLocalCopy.h"

#include <stdexcept>

namespace {

class LocalCopyWriteTest : public LocalTerminalTest {};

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
    TLocalCopyWriter copy(db, QStringLiteral("F0060"),
                    {{"GKCMCD", nullptr}, {"GKBUUT", "KIND"}, {"GKITTY", "KIND"}, {"GKDJGU", "KIND"},
                     {"GKGKID", "GKGKID"}, {"GKNAME", "GKNAME"}, {"GKSEQ", "GKSEQ"}},
                    {{"GKCMCD", nullptr}, {"GKGKID", "GKGKID"}});
    TRowSet first({QStringLiteral("KIND"), QStringLiteral("GKGKID"), QStringLiteral("GKNAME"), QStringLiteral("GKSEQ")},
                  {{QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("밥"), qlonglong(1)},
                   {QStringLiteral("1"), QStringLiteral("002"), QStringLiteral("면"), qlonglong(2)}});
    for (; !first.Eof(); first.Next())
        copy.Write(first);
    EXPECT_EQ(copy.Columns(), QStringList({"GKCMCD", "GKBUUT", "GKITTY", "GKDJGU", "GKGKID", "GKNAME", "GKSEQ"}));
    EXPECT_EQ(copy.Written(), QVariantList({gConfig.CompanyCode, "1", "1", "1", "002", "면", qlonglong(2)}));

    // Other columns, in another order: the second group is found and updated.
    TRowSet second({QStringLiteral("gkseq"), QStringLiteral("EXTRA"), QStringLiteral("gkname"), QStringLiteral("gkgkid"),
                    QStringLiteral("kind")},
                   {{qlonglong(7), QStringLiteral("x"), QStringLiteral("국수"), QStringLiteral("002"), QStringLiteral("1")}});
    copy.Write(second);
    EXPECT_EQ(StoredGroups(db), QStringList({"001|밥|1", "002|국수|7"}));

    const TRowSet missing({QStringLiteral("KIND"), QStringLiteral("GKGKID"), QStringLiteral("GKSEQ")},
                          {{QStringLiteral("1"), QStringLiteral("003"), qlonglong(3)}});
    try {
        copy.Write(missing);
        FAIL() << "a missing column was not noticed";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "no column GKNAME");
    }
    EXPECT_EQ(StoredGroups(db).size(), 2);
}

KV_DATABASE_TEST_SUITE(LocalCopyWriteTest);

} // namespace
