// The offline twins: each in-memory master table from its whole local copy,
// with the field maps, the progress line and the failures.
#include "support/LocalTerminalTest.h"
#include "localdb/ProgressRecorder.h"

#include "engine/uKV_DataModule.h"

namespace {

using TLoad = bool (TDM::*)();

// One loader with what is needed to test it. The function and the table are held as pointers to
// members and applied to DM inside the tests, so the list can be built before a TDM exists. The
// name is also the one the loader writes to the log, so its spelling must match exactly, as in
// "LOc_LoadCmCode".
struct TOfflineCase {
    const char* name;
    TLoad load;
    TVirtualTable TDM::*table;
    const char* localTable;
    // Must insert exactly two rows, because the tests count on a RecordCount of 2.
    const char* rows;        // an INSERT of two local rows
    const char* field;       // a field of the in-memory table ...
    QVariant value;          // ... that one of the rows shows
};

// Tests below pick entries by position: 0 is the common codes, 3 the items and 11 the last one,
// vtb_CKST. Add new entries at the end. Several pairs differ in their company or branch columns,
// such as '9999' and '1111' in F0011, so a loader that filtered on them would come up one row
// short. For Loc_LoadSetMst the checked field is the calculated one: 2 - 1 - NULL gives 1.
const TOfflineCase kOffline[] = {
    {"LOc_LoadCmCode", &TDM::LOc_LoadCmCode, &TDM::vtb_CMCD, "F0011",
     "INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDSNAM, CDUSFL) VALUES "
     "('9999', '54', '001', '덜 맵게', '덜맵', 0), ('1111', '59', '002', 'ICE', NULL, 1)",
     "CDSNAM", "덜맵"},
    {"Loc_LoadTypeA", &TDM::Loc_LoadTypeA, &TDM::vtb_ITK1, "F0060",
     "INSERT INTO F0060 (GKCMCD, GKBUUT, GKITTY, GKGKID, GKDJGU, GKNAME, GKSEQ, GKUSFL) VALUES "
     "('9999', '9999', '1', '001', '0', '커피', 2, 0), ('9999', '8888', '1', '002', '0', '음료', 1, 1)",
     "GKNAME", "음료"},
    {"Loc_LoadTypeB", &TDM::Loc_LoadTypeB, &TDM::vtb_ITK2, "F0061",
     "INSERT INTO F0061 (MKCMCD, MKBUUT, MKITTY, MKGKID, MKMKID, MKDJGU, MKSEQ, MKNAME) VALUES "
     "('9999', '9999', '1', '001', '001', '0', 1, '라떼'), ('9999', '9999', '1', '001', '002', '0', 2, '에이드')",
     "MKMKID", "002"},
    {"Loc_LoadItems", &TDM::Loc_LoadItems, &TDM::vtb_ITM, "F0200",
     "INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME, IMPRC1, IMCOUNTFL, IMPSFL, IMUSFL) VALUES "
     "('9999', '9999', '1001', '아메리카노', 4500, 1, 0, 1), ('7777', '7777', '1002', '라떼', 5000, 0, 1, 0)",
     "IMPRC1", 4500},
    {"Loc_LoadDcPtnM", &TDM::Loc_LoadDcPtnM, &TDM::vtb_PtnM, "Fptnm",
     "INSERT INTO Fptnm (DPSEQ, DPBIGO, DPDAMT, DPDCRT, DPAMT) VALUES (1, '직원 할인', 0, 10, 0), "
     "(2, '천원 할인', 1000.5, 0, 1000)",
     "DPDAMT", "1000.5"},
    {"Loc_LoadDcPtnD", &TDM::Loc_LoadDcPtnD, &TDM::vtb_PtnD, "FPtnD",
     "INSERT INTO FPtnD (DIITNB, DISEQ, DIDAMT, DIDCRT, DIDOFL) VALUES ('1001', 1, 0, 10, 1), ('1002', 1, 500, 0, 0)",
     "DIDCRT", 10.0},
    {"Loc_LoadSetMst", &TDM::Loc_LoadSetMst, &TDM::vtb_SetGrp, "F0281",
     "INSERT INTO F0281 (IDCMCD, IDBUUT, IDSEQ, IDITNB, IDGPNM, IDQTY, IDNQTY, IDHQTY) VALUES "
     "('9999', '9999', 1, '5001', '음료 선택', 2, 1, NULL), ('9999', '9999', 2, '5001', '빵 선택', 1, 0, 0)",
     "IDCQTY", 1},
    {"Loc_LoadSetDtl", &TDM::Loc_LoadSetDtl, &TDM::vtb_SetDtl, "F0282",
     "INSERT INTO F0282 (ISCMCD, ISBUUT, ISSEQ, ISITNB, ISGUCD, ISCSEQ, ISQTY) VALUES "
     "('9999', '9999', 1, '5001', '1001', 1, 1.5), ('9999', '9999', 1, '5001', '1005', 2, 1)",
     "ISQTY", 1.5},
    {"Loc_LoadOPOM", &TDM::Loc_LoadOPOM, &TDM::vtb_OPOM, "F0210",
     "INSERT INTO F0210 (NHCMCD, NHBUUT, NHSEQ, NHBIGO, NHSTDT, NHEDDT, NHAMT, NHFLAG) VALUES "
     "('9999', '9999', 1, '사이즈업', '2026-01-01 00:00:00', '2030-12-31 23:59:59', 500, 1), "
     "('9999', '9999', 2, '지난 행사', '2020-01-01 00:00:00', '2020-12-31 23:59:59', 300, 0)",
     "NHBIGO", "지난 행사"},
    {"Loc_LoadOPOD", &TDM::Loc_LoadOPOD, &TDM::vtb_OPOD, "FOPOD",
     "INSERT INTO FOPOD (NDCMCD, NDBUUT, NDSEQ, NDNUMB, NDITNB, NDFLAG, NDHNQY, NDQTY, NDUPRC, NDNAME) VALUES "
     "('9999', '9999', 1, 1, '1001', 1, 1, 2.5, 500, '아메리카노'), ('9999', '9999', 1, 2, '1005', 0, 1, 1, 500, '카페라떼')",
     "NDQTY", 2.5},
    {"Loc_LoadEVTC", &TDM::Loc_LoadEVTC, &TDM::vtb_evt_coupon, "Fevt_coupon",
     "INSERT INTO Fevt_coupon (CMCD, BUUT, DATE, STTM, EDTM, RCVCRDPT, LMTAMT, MEMO, TERMGBN, STDD, PERCNT) VALUES "
     "('9999', '9999', '20260305', '2400', '0000', 3, 20000, '쿠폰', '1', '01', 5), "
     "('9999', '8888', '20260305', '1200', '1300', 4, 10000, '점심', '2', '02', 0)",
     "ECSTTM", "1200"},
    {"Loc_LoadCKST", &TDM::Loc_LoadCKST, &TDM::vtb_CKST, "FCKST",
     "INSERT INTO FCKST (IRITNB, IRJORI) VALUES ('1001', '001'), ('1001', '002')", "IRJORI", "002"},
};

class OfflineLoadersTest : public LocalTerminalTest {};

TEST_P(OfflineLoadersTest, EachTwinFillsItsTableWithEveryLocalRow)
{
    // The loaders run one after another on the same DM and the same database, so the log check
    // after the loop covers all of them. SCOPED_TRACE adds the loader's name to a failure.
    for (const TOfflineCase& c : kOffline) {
        SCOPED_TRACE(c.name);
        Local(QString::fromUtf8(c.rows));
        TVirtualTable& table = DM->*c.table;
        // A row left from an earlier load goes.
        table.Append();
        // With this blank row left in place the count below would be 3 instead of 2.
        table.Post();

        // The inner parentheses are needed: a call binds tighter than ->*, so the member must be
        // picked first.
        ASSERT_TRUE((DM->*c.load)()) << Home().Log().toStdString();

        EXPECT_EQ(table.RecordCount(), 2);
        // The count alone would also be right with wrongly mapped columns; finding a known value
        // in its field shows that the column reached it.
        EXPECT_TRUE(table.Locate(QString::fromLatin1(c.field), c.value));
    }
    EXPECT_TRUE(Home().Log().isEmpty()) << Home().Log().toStdString();
}

// No local row is inserted here. Success with nothing to read must be told apart from failure: the
// loader returns true, and the blank row posted before it is gone, so the count falls from 1 to 0.
TEST_P(OfflineLoadersTest, EmptyLocalTablesGiveEmptyTables)
{
    for (const TOfflineCase& c : kOffline) {
        SCOPED_TRACE(c.name);
        TVirtualTable& table = DM->*c.table;
        table.Append();
        table.Post();
        ASSERT_TRUE((DM->*c.load)());
        EXPECT_EQ(table.RecordCount(), 0);
    }
}

TEST_P(OfflineLoadersTest, ClosedTableGivesFalseWithoutReading)
{
    // Installed before the first loader runs, so a call to the progress window by any of them
    // would show up in the check after the loop.
    ProgressRecorder progress;
    for (const TOfflineCase& c : kOffline) {
        SCOPED_TRACE(c.name);
        (DM->*c.table).Close();
        // A closed table is refused quietly: the result is false, with neither a progress call nor
        // a log line.
        EXPECT_FALSE((DM->*c.load)());
    }
    EXPECT_TRUE(progress.calls.isEmpty());
    EXPECT_TRUE(Home().Log().isEmpty());
}

TEST_P(OfflineLoadersTest, MissingLocalTableLogsTheTwinsOwnName)
{
    for (const TOfflineCase& c : kOffline) {
        SCOPED_TRACE(c.name);
        // Starts each round with no log, so that the one line expected below belongs to this
        // loader and not to the one before.
        QFile::remove(gsLogFile);
        Local(QStringLiteral("DROP TABLE %1").arg(QLatin1String(c.localTable)));
        EXPECT_FALSE((DM->*c.load)());
        // ASSERT, not EXPECT, because the next check reads the first line and needs it to exist.
        ASSERT_EQ(LogLines().size(), 1);
        EXPECT_TRUE(LogLines().first().startsWith(QStringLiteral("TDM.%1 Error:").arg(QLatin1String(c.name))))
            << LogLines().first().toStdString();
    }
}

TEST_P(OfflineLoadersTest, ItemsKeepAnEmptySetKindAndCodesOutOfUseAreLoaded)
{
    Local(QString::fromUtf8(kOffline[0].rows));
    Local(QString::fromUtf8(kOffline[3].rows));
    // Runs after the insert and without a WHERE, so both items get the empty text.
    Local(QStringLiteral("UPDATE F0200 SET IMSTGU = ''"));

    ASSERT_TRUE(DM->LOc_LoadCmCode());
    ASSERT_TRUE(DM->Loc_LoadItems());

    // This row has CDUSFL 1 and another company than the first one, and is loaded all the same.
    EXPECT_TRUE(DM->vtb_CMCD.Locate(QStringLiteral("CDGUCD;CDSSCD"), QVariantList{"59", "002"}));
    ASSERT_TRUE(DM->vtb_ITM.Locate(QStringLiteral("IMITNB"), QStringLiteral("1001")));
    // The empty text must arrive as it is, with no default put in its place. Qt treats a null and
    // an empty QString as equal, so either would pass.
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMSTGU")).AsString(), QString());
    // The in-memory field is named in small letters while the local column was inserted as
    // IMCOUNTFL; the stored 1 must still reach it as true.
    EXPECT_TRUE(DM->vtb_ITM.FieldByName(QStringLiteral("imcountfl")).AsBoolean());
    EXPECT_TRUE(DM->vtb_ITM.FieldByName(QStringLiteral("IMUSFL")).AsBoolean());
}

TEST_P(OfflineLoadersTest, DetailLineMovesPerRowOrOnceForFiveItems)
{
    // Five items with the codes 100 to 104, enough to make the item loader move its detail line
    // once before the end.
    for (int i = 0; i < 5; ++i)
        Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB) VALUES ('9999', '9999', '%1')").arg(100 + i));
    Local(QString::fromUtf8(kOffline[11].rows));
    ProgressRecorder progress;

    ASSERT_TRUE(DM->Loc_LoadItems());
    // For five items the line goes from 0 to 2 and then straight to the closing text. The two rows
    // of vtb_CKST further down give a position each, 1 and 2.
    EXPECT_EQ(progress.calls,
              (QStringList{"SetSmlStat 읽기 준비중... 100", "SetSmlPos 0", "SetSmlStat 데이터를 읽어 오는중... 5",
                           "SetSmlPos 0", "SetSmlPos 2", "SetSmlStat 읽기 완료. 5"}));
    // Drops the item loader's calls so the second list is compared alone. The two lists are not
    // interchangeable: the reading text has a blank more for the items than for vtb_CKST, and the
    // comparison is literal.
    progress.calls.clear();
    ASSERT_TRUE(DM->Loc_LoadCKST());
    EXPECT_EQ(progress.calls,
              (QStringList{"SetSmlStat 읽기 준비중... 100", "SetSmlPos 0", "SetSmlStat 데이터를 읽어오는중... 2",
                           "SetSmlPos 0", "SetSmlPos 1", "SetSmlPos 2", "SetSmlStat 읽기 완료. 2"}));
}

// TEST_P bodies do not run by themselves; a suite must be instantiated, so this line has to stay
// with the fixture's name.
KV_DATABASE_TEST_SUITE(OfflineLoadersTest);

} // namespace
