// The master-data load at Sales: its fixed sequence under the progress
// window, online with the fallback per loader, offline, and the download date.
#include "support/LocalTerminalTest.h"
#include "localdb/ProgressRecorder.h"

#include "engine/uKV_DataModule.h"

namespace {

// The main-line calls of a whole load, in order.
QStringList WholeSequence()
{
    // A step always sets the text; a pos of -1 marks one that shows its text without moving the
    // bar.
    struct Step {
        const char* text;
        int pos;
        int range;
    };
    // A step's position plus its range mostly gives the next position: 1 + 4 = 5, 5 + 2 = 7, 7 + 5
    // = 12. The items are the exception, 12 + 45 = 57 with the next step at 62. The last step, 90
    // + 10, ends at the maximum of 100. Order and texts are compared exactly, including the two
    // steps that share the same text at 69 and 70.
    const Step steps[] = {
        {"공통코드 읽는중...", 1, 4},        {"대분류 읽는중...", 5, 2},
        {"중분류 읽는중...", 7, 5},          {"제품정보 읽는중...", 12, 45},
        {"환경설정...", 62, 2},              {"사용자...", 64, 3},
        {"사용자가족...", -1, 0},            {"상품권...", -1, 0},
        {"고객바코드...", -1, 0},            {"할인패턴...", -1, 0},
        {"메인버튼...", 67, 1},              {"사원별점포관리", 68, 1},
        {"할인패턴 읽는중...", 69, 1},       {"할인패턴 읽는중...", 70, 7},
        {"세트 구성정보 읽는중...", 77, 1},  {"세트 세부내역 읽는중...", 78, 3},
        {"제품이벤트 구성정보 읽는중...", 81, 1}, {"제품이벤트 세부내역 읽는중...", 82, 3},
        {"이벤트할인쿠폰내역 읽는중...", 85, 5}, {"조리상태 정보 읽는중...", 90, 10},
    };
    QStringList calls{QStringLiteral("Show"), QStringLiteral("SetTitle 판매 준비중")};
    for (const Step& s : steps) {
        calls << QStringLiteral("SetBigStat %1 100").arg(QString::fromUtf8(s.text));
        if (s.pos >= 0)
            calls << QStringLiteral("SetBigPos %1 %2").arg(s.pos).arg(s.range);
    }
    return calls;
}

// Prefixes for ProgressRecorder::Only. The detail line is left out because its calls depend on the
// number of rows. Hide is included although WholeSequence has none, so a load that succeeds must
// leave the window showing.
const QStringList kMainLine{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("SetTitle"),
                            QStringLiteral("SetBigStat"), QStringLiteral("SetBigPos")};

// Each test sets up its own mix of head office, local rows and settings, runs LoadSaleLists and
// then looks at four traces: the progress calls, the in-memory tables, the local copies and the
// log.
class SaleListsTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the rest goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Half a minute before midnight, while the tests expect the stored download date at 00:00.
        // That shows the time of day is dropped and the date is not rounded up.
        Home().clock.time = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30));
        gConfig.StartDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        gConfig.localyn = QStringLiteral("1");
    }

    // The row has no DOWNDT, which is the state before the first download. Tests that check the
    // stored date need it, because the load fills in an existing row and does not add one.
    void AddStartDateRow()
    {
        Local(QStringLiteral("INSERT INTO STARTDATE (STARTDATE, CNCMCD, CNBUUT, CNPOID) "
                             "VALUES ('2024-03-05 00:00:00', '9999', '9999', '99')"));
    }

    // Keeps two cases apart that would otherwise look alike: no row gives a marker text, while a
    // row without a date gives an invalid date-time.
    QVariant StoredDownDate()
    {
        const TRowSet rows = LocalRows(QStringLiteral("SELECT DOWNDT FROM STARTDATE"));
        return rows.IsEmpty() ? QVariant(QStringLiteral("<no row>")) : QVariant(rows.FieldByName(QStringLiteral("DOWNDT")).AsDateTime());
    }

    // Turns an exception from the head office query into a test failure and returns -1, which no
    // record count can equal, so the caller's comparison fails too.
    int HeadOfficeCount(const QString& table, const QString& where)
    {
        try {
            const TRowSet rows = DM->ServerQuery(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where), {});
            return rows.FieldByName(QStringLiteral("N")).AsInteger();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return -1;
        }
    }

    // With the prefix "TDM." this asks whether any data module method logged an error; a longer
    // prefix asks about one loader.
    bool LogHas(const QString& prefix) const
    {
        for (const QString& line : LogLines())
            if (line.startsWith(prefix))
                return true;
        return false;
    }

    // As a member it is installed before SetUp and removed after the test has ended, so it sees
    // the whole load.
    ProgressRecorder progress;
};

TEST_P(SaleListsTest, FirstOnlineLoadRunsEveryStepAndLoadsTheBarcodeCounter)
{
    StartOnline();
    AddStartDateRow();
    // The barcode of this sale is what the first load must bring into the local F4114.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR) "
                                       "VALUES ('9999', '9999', '99', '20240301', 1, '2403019900010')"));

    ASSERT_TRUE(DM->LoadSaleLists()) << Home().Log().toStdString();

    EXPECT_EQ(progress.Only(kMainLine), WholeSequence());
    // An empty download date reads as 1899-12-30. DOWNDT keeps what was read at the start, while
    // the table already holds the new date, as the next line checks.
    EXPECT_EQ(DM->DOWNDT, QStringLiteral("1899-12-30"));   // the date read at the start stays
    EXPECT_EQ(StoredDownDate(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_FALSE(LogLines().contains(QStringLiteral("1899-12-30"))) << "no download yet: no date to log";
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT BCbarcode FROM F4114")).Value(0, QStringLiteral("BCbarcode")).toString(),
              QStringLiteral("2403019900010"));
    // From the head office, and copied: the menu, the terminal's settings, the members.
    EXPECT_EQ(DM->vtb_ITK2.RecordCount(), HeadOfficeCount(QStringLiteral("F0061"), QStringLiteral("MKCMCD = '9999' AND MKBUUT = '9999'")));
    EXPECT_GT(DM->vtb_ITM.RecordCount(), 0);
    EXPECT_EQ(LocalCount(QStringLiteral("F0000"), QStringLiteral("SCPOID = '99'")), 1);
    EXPECT_EQ(LocalCount(QStringLiteral("F0100")), 3);   // the demo's member and two trading partners
    EXPECT_EQ(LocalCount(QStringLiteral("F0170")), 1);
    EXPECT_EQ(LocalCount(QStringLiteral("F0180")), 1);
    EXPECT_FALSE(LogHas(QStringLiteral("TDM."))) << Home().Log().toStdString();
}

TEST_P(SaleListsTest, SecondLoadLeavesTheBarcodeCounter)
{
    StartOnline();
    AddStartDateRow();
    // This load finds no sale, so the counter row it writes has an empty barcode.
    ASSERT_TRUE(DM->LoadSaleLists());
    // Added between the two loads. If the second one fetched the counter again, this barcode would
    // replace the empty one checked below.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR) "
                                       "VALUES ('9999', '9999', '99', '20240305', 1, '2403059900010')"));
    // Only the clock moves on; gConfig.StartDate stays at 5 March. The stored date must become the
    // 6th, so it comes from the clock.
    Home().clock.time = QDateTime(QDate(2024, 3, 6), QTime(8, 0));
    QFile::remove(gsLogFile);

    ASSERT_TRUE(DM->LoadSaleLists());

    // The second load reads at its start what the first one stored, the 5th.
    EXPECT_EQ(DM->DOWNDT, QStringLiteral("2024-03-05"));
    EXPECT_EQ(StoredDownDate(), QVariant(QDateTime(QDate(2024, 3, 6), QTime(0, 0))));
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT BCbarcode FROM F4114")).Value(0, QStringLiteral("BCbarcode")).toString(), QString());
    EXPECT_FALSE(LogHas(QStringLiteral("TDM."))) << Home().Log().toStdString();
}

TEST_P(SaleListsTest, OfflineLoadGoesOnOverEmptyTablesAndTriesOnlyTheOfflineCopies)
{
    AddStartDateRow();
    gConfig.CnChkSerIn = false;

    // Empty local tables are no failure: the load succeeds and runs through the same sequence as
    // online.
    ASSERT_TRUE(DM->LoadSaleLists());

    EXPECT_EQ(progress.Only(kMainLine), WholeSequence());
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 0);
    EXPECT_EQ(DM->vtb_CMCD.RecordCount(), 0);
    // Steps 6 and 8 try the head office even offline; the other copies do not run.
    const QStringList copies{QStringLiteral("TDM.Loc_Loadf0000 "), QStringLiteral("TDM.Loc_Loadf0100_L "),
                             QStringLiteral("TDM.Loc_Loadf0110 "),  QStringLiteral("TDM.Loc_Loadf4400 "),
                             QStringLiteral("TDM.Loc_Loadf0170 "),  QStringLiteral("TDM.Loc_Loadf0180 "),
                             QStringLiteral("TDM.cds_loadF0250 "),  QStringLiteral("TDM.F0008 "),
                             QStringLiteral("TDM.F0051 ")};
    // Gathers the copies that logged an error, in the order of the log. The blank at the end of
    // each name joins it to "Error:" and is trimmed off again for the comparison.
    QStringList copyErrors;
    for (const QString& line : LogLines())
        for (const QString& copy : copies)
            if (line.startsWith(copy + QStringLiteral("Error:")))
                copyErrors << copy.trimmed();
    // An exact list: a third copy trying the head office, or one of these two no longer trying,
    // breaks the test.
    EXPECT_EQ(copyErrors, (QStringList{QStringLiteral("TDM.Loc_Loadf0100_L"), QStringLiteral("TDM.Loc_Loadf4400")}));
    // The download date is stored after an offline load as well, but the barcode counter is not
    // touched.
    EXPECT_EQ(StoredDownDate(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_EQ(LocalCount(QStringLiteral("F4114")), 0);
}

TEST_P(SaleListsTest, AFailingHeadOfficeLoaderFallsBackToItsLocalCopyAlone)
{
    StartOnline();
    AddStartDateRow();
    // Makes exactly one loader fail at the head office. The local row carries a name of its own,
    // so the check below can tell which side the data came from.
    Home().OnHeadOffice(QStringLiteral("DROP TABLE F0281"));
    Local(QStringLiteral("INSERT INTO F0281 (IDCMCD, IDBUUT, IDSEQ, IDITNB, IDGPNM) VALUES ('9999', '9999', 1, 'L00001', 'local group')"));

    ASSERT_TRUE(DM->LoadSaleLists()) << Home().Log().toStdString();

    ASSERT_EQ(DM->vtb_SetGrp.RecordCount(), 1);
    DM->vtb_SetGrp.First();
    EXPECT_EQ(DM->vtb_SetGrp.FieldByName(QStringLiteral("IDGPNM")).AsString(), QStringLiteral("local group"));
    EXPECT_TRUE(LogHas(QStringLiteral("TDM.LoadSetMst Error:")));
    // The steps before and after it kept the head office's data.
    EXPECT_EQ(DM->vtb_SetDtl.RecordCount(), HeadOfficeCount(QStringLiteral("F0282"), QStringLiteral("ISCMCD = '9999' AND ISBUUT = '9999'")));
    EXPECT_EQ(DM->vtb_ITK1.RecordCount(), HeadOfficeCount(QStringLiteral("F0060"), QStringLiteral("GKCMCD = '9999' AND GKBUUT = '9999'")));
    EXPECT_EQ(StoredDownDate(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
}

TEST_P(SaleListsTest, ItemsFailingOnBothSidesStopTheLoad)
{
    StartOnline();
    AddStartDateRow();
    // A closed table fails the online loader and also its offline twin, so there is nothing left
    // to fall back to.
    DM->vtb_ITM.Close();   // neither the loader nor its twin can fill it

    EXPECT_FALSE(DM->LoadSaleLists());

    // Ten calls: Show and the title, then a text and a position for each of the first four steps.
    // This time Hide follows, because the load gives up.
    QStringList expected = WholeSequence().mid(0, 10);   // Show, title, steps 1 to 4
    expected << QStringLiteral("Hide");
    EXPECT_EQ(progress.Only(kMainLine), expected);
    // The row is there but still has no date, so the next load counts as a first one again.
    EXPECT_EQ(StoredDownDate(), QVariant(QDateTime()));
    EXPECT_EQ(LocalCount(QStringLiteral("F0000")), 0);   // step 5 never ran
    EXPECT_EQ(DM->vtb_PtnM.RecordCount(), 0);
}

TEST_P(SaleListsTest, OfflineNoStepStopsTheLoad)
{
    AddStartDateRow();
    gConfig.CnChkSerIn = false;
    // The same closed table that stops an online load. Offline the failure is passed over, and the
    // date is stored as after a complete load.
    DM->vtb_ITM.Close();
    EXPECT_TRUE(DM->LoadSaleLists());
    EXPECT_EQ(StoredDownDate(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
}

TEST_P(SaleListsTest, WithoutLocalWorkTheCustomerSideCopiesButGiftRangesAreSkipped)
{
    StartOnline();
    AddStartDateRow();
    // With localyn at "1" the first test finds 3 rows in F0100 and 1 in F0170; here both must stay
    // at 0, while F0180 and the settings are still copied.
    gConfig.localyn = QStringLiteral("0");

    ASSERT_TRUE(DM->LoadSaleLists());

    EXPECT_EQ(LocalCount(QStringLiteral("F0100")), 0);
    EXPECT_EQ(LocalCount(QStringLiteral("F0170")), 0);
    EXPECT_EQ(LocalCount(QStringLiteral("F0180")), 1);
    EXPECT_EQ(LocalCount(QStringLiteral("F0000"), QStringLiteral("SCPOID = '99'")), 1);
}

TEST_P(SaleListsTest, EachStepFollowsTheOnlineFlagItReads)
{
    StartOnline();
    AddStartDateRow();
    Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME, IMPSFL, IMUSFL) "
                         "VALUES ('9999', '9999', 'L00001', 'local item', 1, 0)"));
    // Goes offline in the middle of the load, at the moment the item step shows its text. Steps 1
    // to 3 have then run online, and the item loader must already see the changed flag.
    progress.onBigStat = [](const QString& text) {
        if (text == QStringLiteral("제품정보 읽는중..."))
            gConfig.CnChkSerIn = false;
    };

    ASSERT_TRUE(DM->LoadSaleLists());

    // Loaded just before the switch, so it matches the head office. The items after it come from
    // the one local row.
    EXPECT_EQ(DM->vtb_ITK2.RecordCount(), HeadOfficeCount(QStringLiteral("F0061"), QStringLiteral("MKCMCD = '9999' AND MKBUUT = '9999'")));
    ASSERT_EQ(DM->vtb_ITM.RecordCount(), 1);
    DM->vtb_ITM.First();
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMNAME")).AsString(), QStringLiteral("local item"));
    EXPECT_EQ(LocalCount(QStringLiteral("F0000")), 0);   // the settings copy runs online only
    EXPECT_EQ(LocalCount(QStringLiteral("F4114")), 0);   // offline at the end
}

TEST_P(SaleListsTest, WithoutAStartDateRowEveryLoadIsAFirstOne)
{
    // AddStartDateRow is left out on purpose: with no row to keep the date, the second load starts
    // from 1899-12-30 as well.
    StartOnline();

    ASSERT_TRUE(DM->LoadSaleLists());
    EXPECT_EQ(DM->DOWNDT, QStringLiteral("1899-12-30"));
    EXPECT_EQ(LocalCount(QStringLiteral("STARTDATE")), 0);
    // The first load has written the counter, which is why the second attempt ends in a logged
    // error. The load itself still returns true.
    EXPECT_EQ(LocalCount(QStringLiteral("F4114")), 1);

    ASSERT_TRUE(DM->LoadSaleLists());
    EXPECT_EQ(DM->DOWNDT, QStringLiteral("1899-12-30"));
    EXPECT_TRUE(LogHas(QStringLiteral("TDM.Loadbarcode Error:")));   // tried again, the row is there
}

TEST_P(SaleListsTest, AnUnreadableDownloadDateReachesTheCallerBeforeTheWindowShows)
{
    // The download date is read before anything else, and this failure is passed on as an
    // exception instead of a false result. As the window has not been shown by then, the caller
    // has none to hide.
    Local(QStringLiteral("DROP TABLE STARTDATE"));
    EXPECT_ANY_THROW(DM->LoadSaleLists());
    EXPECT_TRUE(progress.calls.isEmpty());
}

KV_DATABASE_TEST_SUITE(SaleListsTest);

} // namespace
