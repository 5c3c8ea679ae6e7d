// The head-office loaders of the master tables other than the items: the
// demo menu into memory and into the local copies, look-ups that find their
// rows again, the column maps, the progress line, and failures.
#include "support/LocalTerminalTest.h"
#include "localdb/ProgressRecorder.h"

#include "engine/uKV_DataModule.h"

#include <algorithm>

namespace {

using TLoad = bool (TDM::*)();

struct TLoaderCase {
    const char* name;
    TLoad load;
    TLoad offline;
    TVirtualTable TDM::*table;
    const char* localTable;
    int rows;   // of the demo menu (with one event-coupon rule)
};

// The names are more than labels: the failure test expects log line i to start with TDM. and the
// name of entry i, so both spelling and order matter.
const TLoaderCase kLoaders[] = {
    {"LoadCmCode", &TDM::LoadCmCode, &TDM::LOc_LoadCmCode, &TDM::vtb_CMCD, "F0011", 49},
    {"LoadTypeA", &TDM::LoadTypeA, &TDM::Loc_LoadTypeA, &TDM::vtb_ITK1, "F0060", 5},
    {"LoadTypeB", &TDM::LoadTypeB, &TDM::Loc_LoadTypeB, &TDM::vtb_ITK2, "F0061", 9},
    {"LoadDcPtnM", &TDM::LoadDcPtnM, &TDM::Loc_LoadDcPtnM, &TDM::vtb_PtnM, "Fptnm", 2},
    {"LoadDcPtnD", &TDM::LoadDcPtnD, &TDM::Loc_LoadDcPtnD, &TDM::vtb_PtnD, "FPtnD", 8},
    {"LoadSetMst", &TDM::LoadSetMst, &TDM::Loc_LoadSetMst, &TDM::vtb_SetGrp, "F0281", 2},
    {"LoadSetDtl", &TDM::LoadSetDtl, &TDM::Loc_LoadSetDtl, &TDM::vtb_SetDtl, "F0282", 6},
    {"LoadOPOM", &TDM::LoadOPOM, &TDM::Loc_LoadOPOM, &TDM::vtb_OPOM, "F0210", 1},
    {"LoadOPOD", &TDM::LoadOPOD, &TDM::Loc_LoadOPOD, &TDM::vtb_OPOD, "FOPOD", 5},
    {"LoadEVTC", &TDM::LoadEVTC, &TDM::Loc_LoadEVTC, &TDM::vtb_evt_coupon, "Fevt_coupon", 1},
    {"LoadCKST", &TDM::LoadCKST, &TDM::Loc_LoadCKST, &TDM::vtb_CKST, "FCKST", 18},
};

// Every row of a table as text, sorted, for comparing contents.
QStringList Contents(TVirtualTable& table)
{
    QStringList rows;
    // The walk leaves the cursor past the last row, so a caller that needs a current row has to
    // move it again. Sorting makes the comparison independent of row order while still showing
    // missing or doubled rows.
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (int i = 0; i < table.FieldCount(); ++i)
            values << table.Fields(i).AsString();
        rows << values.join(u'|');
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

class MasterLoadersTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the state is
        // checked before the head office is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        StartOnline();
        // The event loader picks rules by this business date, so it has to lie within the 2026
        // period that EventRule writes.
        gConfig.StartDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        EventRule(1, QStringLiteral("첫 규칙"));
    }

    void EventRule(int seq, const QString& memo)
    {
        // The points are seq + 2, so rule 1 has 3 and rule 2 has 4 and a test can tell whose
        // values it reads. The memo is pasted between SQL quotes, so it must not contain a single
        // quote itself.
        Home().OnHeadOffice(QStringLiteral("INSERT INTO F4410 (EVCMCD, EVBUUT, EVSEQ, EVSTDT, EVEDDT, EVSTTM, EVEDTM, "
                                           "EVRCVCRDPT, EVLMTAMT, EVMEMO, EVSTDATE, EVTERMGBN, EVSTDD, EVEDDD) VALUES "
                                           "('9999', '9999', %1, '20260101', '20261231', '2400', '0000', %2, 20000, "
                                           "'%3', '2026-01-01 00:00:00', '1', '01', '31')")
                                .arg(seq)
                                .arg(seq + 2)
                                .arg(memo));
    }

    void Load(const TLoaderCase& c)
    {
        ASSERT_TRUE((DM->*c.load)()) << c.name << "\n" << Home().Log().toStdString();
    }
};

TEST_P(MasterLoadersTest, DemoMenuFillsMemoryAndLocalCopyAndASecondLoadAddsNothing)
{
    for (const TLoaderCase& c : kLoaders) {
        SCOPED_TRACE(c.name);
        Load(c);
        EXPECT_EQ((DM->*c.table).RecordCount(), c.rows);
        EXPECT_EQ(LocalCount(QString::fromLatin1(c.localTable)), c.rows);
        // The second load meets its own rows in the local copy; a look-up that missed one would
        // raise the count above c.rows.
        Load(c);
        EXPECT_EQ((DM->*c.table).RecordCount(), c.rows);
        EXPECT_EQ(LocalCount(QString::fromLatin1(c.localTable)), c.rows);
    }
    EXPECT_TRUE(Home().Log().isEmpty()) << Home().Log().toStdString();
}

TEST_P(MasterLoadersTest, OfflineTwinLoadsFromTheLocalCopyWhatTheHeadOfficeSent)
{
    for (const TLoaderCase& c : kLoaders) {
        SCOPED_TRACE(c.name);
        Load(c);
        // Taken before the offline load, which refills the same memory table.
        const QStringList online = Contents(DM->*c.table);
        ASSERT_TRUE((DM->*c.offline)()) << Home().Log().toStdString();
        EXPECT_EQ(Contents(DM->*c.table), online);
    }
}

TEST_P(MasterLoadersTest, HeadOfficeFailureLogsTheLoadersLineAndEmptiesNothing)
{
    // Filling the tables first gives the failing loads something to lose, and removing the log
    // afterwards lets the line count start at zero.
    for (const TLoaderCase& c : kLoaders)
        Load(c);
    Home().headOffice.reset();
    QFile::remove(gsLogFile);

    for (const TLoaderCase& c : kLoaders) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE((DM->*c.load)());
        EXPECT_EQ((DM->*c.table).RecordCount(), c.rows);
    }
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), int(std::size(kLoaders)));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("TDM.%1 Error:").arg(QLatin1String(kLoaders[i].name))))
            << lines[i].toStdString();
}

TEST_P(MasterLoadersTest, ClosedTableIsNotLoaded)
{
    for (const TLoaderCase& c : kLoaders) {
        SCOPED_TRACE(c.name);
        (DM->*c.table).Close();
        // The closed table is noticed before the local copy is touched: the load returns false,
        // writes no local row and logs no error.
        EXPECT_FALSE((DM->*c.load)());
        EXPECT_EQ(LocalCount(QString::fromLatin1(c.localTable)), 0);
    }
    EXPECT_TRUE(Home().Log().isEmpty());
}

TEST_P(MasterLoadersTest, GroupsAndEventsTakeTheReceivedColumns)
{
    for (const TLoaderCase& c : kLoaders)
        Load(c);

    ASSERT_TRUE(DM->vtb_ITK1.Locate(QStringLiteral("GKGKID"), QStringLiteral("003")));
    EXPECT_EQ(DM->vtb_ITK1.FieldByName(QStringLiteral("GKNAME")).AsString(), QStringLiteral("베이커리"));
    EXPECT_EQ(DM->vtb_ITK1.FieldByName(QStringLiteral("GKSEQ")).AsInteger(), 3);
    DM->vtb_ITK1.First();
    EXPECT_EQ(DM->vtb_ITK1.FieldByName(QStringLiteral("GKNAME")).AsString(), QStringLiteral("커피"));
    const TRowSet group = LocalRows(QStringLiteral("SELECT * FROM F0061 WHERE MKMKID = '009'"));
    ASSERT_EQ(group.RowCount(), 1);
    EXPECT_EQ(group.FieldByName(QStringLiteral("MKCMCD")).AsString(), QStringLiteral("9999"));
    EXPECT_EQ(group.FieldByName(QStringLiteral("MKGKID")).AsString(), QStringLiteral("005"));
    EXPECT_EQ(group.FieldByName(QStringLiteral("MKNAME")).AsString(), QStringLiteral("세트메뉴"));

    ASSERT_TRUE(DM->vtb_OPOD.Locate(QStringLiteral("NDITNB;NDFLAG"), QVariantList{"1005", true}));
    EXPECT_EQ(DM->vtb_OPOD.FieldByName(QStringLiteral("NDNAME")).AsString(), QStringLiteral("카페라떼"));
    EXPECT_EQ(DM->vtb_OPOD.FieldByName(QStringLiteral("NDUPRC")).AsCurrency(), Currency(500));
    DM->vtb_OPOM.First();
    EXPECT_EQ(DM->vtb_OPOM.FieldByName(QStringLiteral("NHEDDT")).AsDateTime(),
              QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59)));
    EXPECT_FALSE(DM->vtb_OPOM.FieldByName(QStringLiteral("APON")).AsBoolean());

    DM->vtb_PtnM.First();
    EXPECT_EQ(DM->vtb_PtnM.FieldByName(QStringLiteral("DPBIGO")).AsString(), QStringLiteral("직원 할인 10%"));
    EXPECT_DOUBLE_EQ(DM->vtb_PtnM.FieldByName(QStringLiteral("DPDCRT")).AsFloat(), 10.0);
    EXPECT_EQ(DM->vtb_PtnM.FieldByName(QStringLiteral("DPDTL")).AsInteger(), 4);

    ASSERT_TRUE(DM->vtb_CMCD.Locate(QStringLiteral("CDGUCD;CDSSCD"), QVariantList{"59", "002"}));
    EXPECT_EQ(DM->vtb_CMCD.FieldByName(QStringLiteral("CDNAME")).AsString(), QStringLiteral("ICE"));
}

TEST_P(MasterLoadersTest, EventCouponKeepsEveryRuleInMemoryAndTheLastOneLocally)
{
    // Both rules cover the business date, so the loader receives two rows; memory keeps both while
    // the single local row is overwritten with the last.
    EventRule(2, QStringLiteral("둘째 규칙"));

    ASSERT_TRUE(DM->LoadEVTC()) << Home().Log().toStdString();

    TVirtualTable& rules = DM->vtb_evt_coupon;
    EXPECT_EQ(rules.RecordCount(), 2);
    // The current row is the last rule received: the end of a sale reads it.
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ECMEMO")).AsString(), QStringLiteral("둘째 규칙"));
    // ECDATE is the business date set in SetUp, not a column of the rule.
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ECDATE")).AsString(), QStringLiteral("20260305"));
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ECSTTM")).AsString(), QStringLiteral("2400"));
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ECEDTM")).AsString(), QStringLiteral("0000"));
    // 4 is 2 + 2, the points EventRule gives the second rule; the first rule would show 3.
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ECRCVCRDPT")).AsString(), QStringLiteral("4"));
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ECLMTAMT")).AsInteger(), 20000);
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ETERMGBN")).AsString(), QStringLiteral("1"));
    EXPECT_EQ(rules.FieldByName(QStringLiteral("ECEDDD")).AsString(), QStringLiteral("31"));
    EXPECT_TRUE(rules.FieldByName(QStringLiteral("ECBAR")).IsNull());

    const TRowSet local = LocalRows(QStringLiteral("SELECT * FROM Fevt_coupon"));
    ASSERT_EQ(local.RowCount(), 1);
    EXPECT_EQ(local.FieldByName(QStringLiteral("MEMO")).AsString(), QStringLiteral("둘째 규칙"));
    EXPECT_EQ(local.FieldByName(QStringLiteral("STTM")).AsString(), QStringLiteral("2400"));
    EXPECT_EQ(local.FieldByName(QStringLiteral("RCVCRDPT")).AsInteger(), 4);
    EXPECT_EQ(local.FieldByName(QStringLiteral("STDATE")).AsDateTime(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));

    // A business date outside the rules' period finds none.
    gConfig.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    // Finding no rule still counts as a successful load, and it empties the memory table.
    ASSERT_TRUE(DM->LoadEVTC());
    EXPECT_EQ(rules.RecordCount(), 0);
}

TEST_P(MasterLoadersTest, PatternNameEndingInABlankIsFoundAgain)
{
    // The blanks at both ends are part of the name by which the local row is looked up. The rate
    // changes between the loads, so a look-up on a trimmed name would add a second row instead of
    // raising the rate to 15.
    Home().OnHeadOffice(QStringLiteral("UPDATE F0250 SET DPBIGO = ' 직원 할인 10% '"));
    ASSERT_TRUE(DM->LoadDcPtnM());
    Home().OnHeadOffice(QStringLiteral("UPDATE F0250 SET DPDCRT = 15"));
    ASSERT_TRUE(DM->LoadDcPtnM());

    const TRowSet local = LocalRows(QStringLiteral("SELECT * FROM Fptnm"));
    ASSERT_EQ(local.RowCount(), 1);
    EXPECT_EQ(local.FieldByName(QStringLiteral("DPBIGO")).AsString(), QStringLiteral(" 직원 할인 10% "));
    EXPECT_DOUBLE_EQ(local.FieldByName(QStringLiteral("DPDCRT")).AsFloat(), 15.0);
}

TEST_P(MasterLoadersTest, CookingStateOfALongItemCodeIsFoundAgainAsStored)
{
    // The local copy keeps four characters of the code, 1234, while memory keeps all six. The
    // second load must therefore look for the shortened code; searching for 123456 would miss the
    // row and add another, giving 20 rows instead of 18 + 1 = 19.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0201 (IRCMCD, IRBUUT, IRITNB, IRJORI) VALUES ('9999', '9999', '123456', '002')"));
    ASSERT_TRUE(DM->LoadCKST());
    ASSERT_TRUE(DM->LoadCKST());

    EXPECT_EQ(LocalCount(QStringLiteral("FCKST"), QStringLiteral("IRITNB = '1234'")), 1);
    EXPECT_EQ(LocalCount(QStringLiteral("FCKST")), 19);
    EXPECT_TRUE(DM->vtb_CKST.Locate(QStringLiteral("IRITNB;IRJORI"), QVariantList{"123456", "002"}));
}

TEST_P(MasterLoadersTest, SetChoiceQuantityStaysFractionalInMemoryAndWholeLocally)
{
    Home().OnHeadOffice(QStringLiteral("UPDATE F0282 SET ISQTY = 1.5 WHERE ISGUCD = '1005'"));
    // 1.5 becomes 2 under either common rounding rule; 2.5 becoming 2 is what shows rounding to
    // the even neighbour.
    Home().OnHeadOffice(QStringLiteral("UPDATE F0281 SET IDQTY = 2.5 WHERE IDSEQ = 2"));

    ASSERT_TRUE(DM->LoadSetDtl());
    ASSERT_TRUE(DM->LoadSetMst());

    ASSERT_TRUE(DM->vtb_SetDtl.Locate(QStringLiteral("ISGUCD"), QStringLiteral("1005")));
    EXPECT_DOUBLE_EQ(DM->vtb_SetDtl.FieldByName(QStringLiteral("ISQTY")).AsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(LocalRows(QStringLiteral("SELECT ISQTY FROM F0282 WHERE ISGUCD = '1005'"))
                         .FieldByName(QStringLiteral("ISQTY")).AsFloat(),
                     2.0);
    ASSERT_TRUE(DM->vtb_SetGrp.Locate(QStringLiteral("IDSEQ"), 2));
    EXPECT_EQ(DM->vtb_SetGrp.FieldByName(QStringLiteral("IDQTY")).AsInteger(), 2);   // half to even
    EXPECT_EQ(DM->vtb_SetGrp.FieldByName(QStringLiteral("IDCQTY")).AsInteger(), 2);
    EXPECT_DOUBLE_EQ(LocalRows(QStringLiteral("SELECT IDQTY FROM F0281 WHERE IDSEQ = 2"))
                         .FieldByName(QStringLiteral("IDQTY")).AsFloat(),
                     2.0);
}

TEST_P(MasterLoadersTest, NoRowsAtTheHeadOfficeEmptyMemoryAndKeepTheLocalCopy)
{
    ASSERT_TRUE(DM->LoadTypeA());
    Home().OnHeadOffice(QStringLiteral("DELETE FROM F0060"));

    // An empty answer is a success, not an error: memory follows the head office and drops to 0
    // rows, while the local rows are left in place.
    ASSERT_TRUE(DM->LoadTypeA());

    EXPECT_EQ(DM->vtb_ITK1.RecordCount(), 0);
    EXPECT_EQ(LocalCount(QStringLiteral("F0060")), 5);
}

TEST_P(MasterLoadersTest, LocalFailureHalfWayKeepsTheOldLocalCopyWhole)
{
    ASSERT_TRUE(DM->LoadTypeB());
    // The index makes the local database refuse the second of two groups with the same name, which
    // breaks the load after other rows have already been taken.
    Local(QStringLiteral("CREATE UNIQUE INDEX F0061_TEST_NAME ON F0061 (MKNAME)"));
    // Every name gets the suffix before two are made equal, so a row that stayed updated after the
    // failure would be found by LIKE '% 2'.
    Home().OnHeadOffice(QStringLiteral("UPDATE F0061 SET MKNAME = MKNAME || ' 2'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0061 SET MKNAME = '같은 이름' WHERE MKMKID IN ('004', '005')"));

    EXPECT_FALSE(DM->LoadTypeB());

    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().first().startsWith(QLatin1String("TDM.LoadTypeB Error:")));
    EXPECT_EQ(LocalCount(QStringLiteral("F0061"), QStringLiteral("MKNAME LIKE '% 2'")), 0);
    ASSERT_TRUE(DM->Loc_LoadTypeB());
    EXPECT_EQ(DM->vtb_ITK2.RecordCount(), 9);
}

TEST_P(MasterLoadersTest, DetailLineFollowsEveryRowOrTheSparseRhythm)
{
    ProgressRecorder progress;
    ASSERT_TRUE(DM->LoadTypeA());
    // Five rows, five steps: LoadTypeA reports a position after each row, following the
    // preparation total of 100 and the real row count.
    EXPECT_EQ(progress.calls,
              (QStringList{"SetSmlStat 읽기 준비중... 100", "SetSmlPos 0", "SetSmlStat 데이터를 읽어오는중... 5",
                           "SetSmlPos 0", "SetSmlPos 1", "SetSmlPos 2", "SetSmlPos 3", "SetSmlPos 4", "SetSmlPos 5",
                           "SetSmlStat 읽기 완료. 5"}));
    progress.calls.clear();
    ASSERT_TRUE(DM->LoadDcPtnD());
    // LoadDcPtnD reports only positions 2 and 6 for its eight rows. Its reading message also has
    // one blank more than that of LoadTypeA, so the two texts are not interchangeable.
    EXPECT_EQ(progress.calls,
              (QStringList{"SetSmlStat 읽기 준비중... 100", "SetSmlPos 0", "SetSmlStat 데이터를 읽어 오는중... 8",
                           "SetSmlPos 0", "SetSmlPos 2", "SetSmlPos 6", "SetSmlStat 읽기 완료. 8"}));
}

TEST_P(MasterLoadersTest, CommonCodesInUseOnlyOnTheFullPath)
{
    // CDUSFL 1 takes the code out of use. This test sets no DOWNDT, so the full load runs and
    // leaves the code out: 49 - 1 = 48, in memory and locally.
    Home().OnHeadOffice(QStringLiteral("UPDATE F0011 SET CDUSFL = 1 WHERE CDGUCD = '14' AND CDSSCD = '004'"));

    ASSERT_TRUE(DM->LoadCmCode());

    EXPECT_EQ(DM->vtb_CMCD.RecordCount(), 48);
    EXPECT_FALSE(DM->vtb_CMCD.Locate(QStringLiteral("CDGUCD;CDSSCD"), QVariantList{"14", "004"}));
    EXPECT_EQ(LocalCount(QStringLiteral("F0011"), QStringLiteral("CDCMCD = '9999'")), 48);
}

TEST_P(MasterLoadersTest, CommonCodesMergeIncrementallyAndKeepCodesTakenOutOfUse)
{
    ASSERT_TRUE(DM->LoadCmCode());
    // A filled DOWNDT selects the incremental path. It is set after the first load, so the local
    // copy already holds the 49 codes to merge into.
    DM->DOWNDT = QStringLiteral("2026-03-05");
    Home().OnHeadOffice(QStringLiteral("UPDATE F0011 SET CDUSFL = 1 WHERE CDGUCD = '14' AND CDSSCD = '004'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0011 SET CDNAME = '아주 맵게' WHERE CDGUCD = '54' AND CDSSCD = '002'"));
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDUSFL) "
                                       "VALUES ('9999', '59', '006', '얼음 많이', 0)"));
    ProgressRecorder progress;

    ASSERT_TRUE(DM->LoadCmCode()) << Home().Log().toStdString();

    // 49 codes plus the new 59/006 make 50. Code 14/004 is now out of use at the head office but
    // keeps its place, unlike on the full path.
    EXPECT_EQ(DM->vtb_CMCD.RecordCount(), 50);
    EXPECT_TRUE(DM->vtb_CMCD.Locate(QStringLiteral("CDGUCD;CDSSCD"), QVariantList{"14", "004"}));
    ASSERT_TRUE(DM->vtb_CMCD.Locate(QStringLiteral("CDGUCD;CDSSCD"), QVariantList{"54", "002"}));
    EXPECT_EQ(DM->vtb_CMCD.FieldByName(QStringLiteral("CDNAME")).AsString(), QStringLiteral("아주 맵게"));
    EXPECT_TRUE(progress.calls.contains(QStringLiteral("SetSmlStat 데이터를 읽어 오는중... 50")));
    EXPECT_TRUE(Home().Log().isEmpty()) << Home().Log().toStdString();
}

TEST_P(MasterLoadersTest, CommonCodesFromTheLocalCopyWhenTheHeadOfficeFailsIncrementally)
{
    ASSERT_TRUE(DM->LoadCmCode());
    DM->DOWNDT = QStringLiteral("2026-03-05");
    Home().headOffice.reset();

    // The load still succeeds because memory is filled from the local copy; the failure shows only
    // as one log line, tagged LoadF0011 for the merging step.
    ASSERT_TRUE(DM->LoadCmCode());

    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().first().startsWith(QLatin1String("TDM.LoadF0011 Error:"))) << Home().Log().toStdString();
    EXPECT_EQ(DM->vtb_CMCD.RecordCount(), 49);
}

// The received codes are merged all or none: a code the local copy refuses
// half-way leaves the codes before it unmerged too, and memory is the old copy.
TEST_P(MasterLoadersTest, CommonCodesRefusedHalfWayIncrementallyMergeNone)
{
    ASSERT_TRUE(DM->LoadCmCode());
    DM->DOWNDT = QStringLiteral("2026-03-05");
    // The index covers only this one name, so the other names need not be unique; the second of
    // the two codes renamed below is refused.
    Local(QStringLiteral("CREATE UNIQUE INDEX F0011_TEST_NAME ON F0011 (CDNAME) WHERE CDNAME = '같은 이름'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0011 SET CDNAME = CDNAME || ' 2'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0011 SET CDNAME = '같은 이름' "
                                       "WHERE CDGUCD = '54' AND CDSSCD IN ('001', '002')"));

    ASSERT_TRUE(DM->LoadCmCode());

    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().first().startsWith(QLatin1String("TDM.LoadF0011 Error:"))) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount(QStringLiteral("F0011"), QStringLiteral("CDNAME LIKE '% 2'")), 0);
    EXPECT_EQ(DM->vtb_CMCD.RecordCount(), 49);
}

TEST_P(MasterLoadersTest, CommonCodesFailWhenTheLocalCopyCannotBeReadIncrementally)
{
    DM->DOWNDT = QStringLiteral("2026-03-05");
    // Without the table both steps fail in turn, the merge under LoadF0011 and the read into
    // memory under Loadcmcd, and with no copy to fall back on the load returns false.
    Local(QStringLiteral("DROP TABLE F0011"));

    EXPECT_FALSE(DM->LoadCmCode());

    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("TDM.LoadF0011 Error:")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("TDM.Loadcmcd Error:")));
}

// TEST_P bodies run only for an instantiated suite, so this line has to name the fixture class.
KV_DATABASE_TEST_SUITE(MasterLoadersTest);

} // namespace
