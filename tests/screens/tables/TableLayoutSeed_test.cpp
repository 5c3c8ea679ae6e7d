// A new terminal takes its store's table layout from the head office once.
#include "support/LocalTerminalTest.h"

#include "screens/tables/TableLayoutSeed.h"

namespace {

class TableLayoutSeed : public LocalTerminalTest {};

TEST_P(TableLayoutSeed, AnEmptyLayoutTakesTheStoresTwelveTables)
{
    StartOnline();
    ASSERT_TRUE(SeedTableLayout(*DM)) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount("TBLCNF"), 12);
    const TRowSet first = LocalRows("SELECT TNAME, POSX, POSY, SIZEX, SIZEY FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 5");
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(first.FieldByName("TNAME").AsString(), QStringLiteral("6번"));
    EXPECT_EQ(first.FieldByName("POSX").AsInteger(), 215);
    EXPECT_EQ(first.FieldByName("POSY").AsInteger(), 200);
}

TEST_P(TableLayoutSeed, AShopsOwnLayoutIsNeverReplaced)
{
    Local("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
          "VALUES (0, 0, '창가', 0, 0, 100, 100, 0)");
    StartOnline();
    ASSERT_TRUE(SeedTableLayout(*DM));
    EXPECT_EQ(LocalCount("TBLCNF"), 1);
}

TEST_P(TableLayoutSeed, OfflineNothingIsCopied)
{
    gConfig.CnChkSerIn = false;
    EXPECT_FALSE(SeedTableLayout(*DM));
    EXPECT_EQ(LocalCount("TBLCNF"), 0);
    EXPECT_TRUE(LogLines().isEmpty());
}

} // namespace

KV_DATABASE_TEST_SUITE(TableLayoutSeed);
