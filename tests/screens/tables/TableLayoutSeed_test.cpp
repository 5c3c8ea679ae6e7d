// A new terminal takes its store's table layout from the head office once.
#include "support/LocalTerminalTest.h"

#include "config/ui/TableLayoutStore.h"
#include "localdb/TableLayoutSeed.h"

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

// Another terminal of the store saves a floor at the head office: this
// terminal's own older layout gives way to the store's plan at its next
// start; a layout as new as the plan, or newer, is kept.
TEST_P(TableLayoutSeed, ANewerPlanOfTheStoreReplacesTheLayoutAndAnOlderOneNever)
{
    Local("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
          "VALUES (0, 0, '창가', 0, 0, 100, 100, 0)");
    StartOnline();
    const auto saveAtHeadOffice = [](const QString& name) {
        const TRowSet stored = DM->ServerProc(
            QStringLiteral("GP_SAVE_TBLCNF_POS"),
            {Param(QStringLiteral("@A_FLNO"), 0),
             Param(QStringLiteral("@A_TILES"), QStringLiteral("0\t5\t6\t150\t120\t0\t%1\n1\t200\t6\t150\t120\t1\t2번").arg(name))});
        return stored.IsEmpty() ? -1 : stored.FieldByName(QStringLiteral("serial")).AsInteger();
    };
    ASSERT_EQ(saveAtHeadOffice(QStringLiteral("본사1")), 1) << Home().Log().toStdString();

    ASSERT_TRUE(SeedTableLayout(*DM)) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount("TBLCNF"), 2) << "the store's newer plan";
    EXPECT_EQ(LocalRows("SELECT TNAME FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 0").FieldByName("TNAME").AsString(),
              QStringLiteral("본사1"));
    EXPECT_EQ(LocalPlanSerial(*DM), 1);

    // This terminal's edit after it: kept while the plan is not newer.
    Local("UPDATE TBLCNF SET TNAME = '창가' WHERE FL_NO = 0 AND TBL_NO = 0");
    ASSERT_TRUE(SeedTableLayout(*DM));
    EXPECT_EQ(LocalRows("SELECT TNAME FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 0").FieldByName("TNAME").AsString(),
              QStringLiteral("창가"));

    // A layout ahead of the head office's plan (its plan restored from an
    // older copy) is never taken back to it.
    Local("UPDATE TBLCNT SET TCNUMB = 5 WHERE TCCODE = 'TCF'");
    ASSERT_EQ(saveAtHeadOffice(QStringLiteral("본사2")), 2);
    ASSERT_TRUE(SeedTableLayout(*DM));
    EXPECT_EQ(LocalRows("SELECT TNAME FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 0").FieldByName("TNAME").AsString(),
              QStringLiteral("창가"));
    EXPECT_EQ(LocalPlanSerial(*DM), 5);
}

// A floor this terminal's editor saved is the plan it holds: the next start
// takes nothing back.
TEST_P(TableLayoutSeed, AFloorSavedHereIsThePlanItHolds)
{
    StartOnline();
    ASSERT_TRUE(SeedTableLayout(*DM));
    EXPECT_EQ(LocalPlanSerial(*DM), 0);
    const QVector<TTileRow> tiles{{0, QStringLiteral("창가"), QRect(5, 6, 150, 120), 0}};
    ASSERT_TRUE(TableLayoutStore::Save(*DM, 0, tiles));
    ASSERT_TRUE(TableLayoutStore::Send(*DM, 0, tiles)) << Home().Log().toStdString();
    EXPECT_EQ(LocalPlanSerial(*DM), 1);
    ASSERT_TRUE(SeedTableLayout(*DM));
    EXPECT_EQ(LocalRows("SELECT TNAME FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 0").FieldByName("TNAME").AsString(),
              QStringLiteral("창가"));
    EXPECT_EQ(LocalCount("TBLCNF"), 12) << "the other tiles as they were";
}

// The head office unreachable: the layout stays, whatever it is.
TEST_P(TableLayoutSeed, AFailedReadOfThePlanKeepsTheLayout)
{
    Local("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
          "VALUES (0, 0, '창가', 0, 0, 100, 100, 0)");
    gConfig.CnChkSerIn = true;   // online by the flag, but no head office answers
    EXPECT_TRUE(SeedTableLayout(*DM));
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
