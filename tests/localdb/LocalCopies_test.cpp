// The head-office tables copied into the local database: full replacement,
// incremental merge, atomic refresh, what is withheld and what is logged.
#include "support/LocalTerminalTest.h"
#include "localdb/ProgressRecorder.h"

#include "engine/uKV_DataModule.h"

namespace {

// Each test puts rows into the head office with Home().OnHeadOffice and into the terminal's own
// database with Local, runs one or more copy methods of DM, and reads the local tables and the log
// back. DM->DOWNDT steers what a copy does: tests that leave it alone get a full replacement, and
// those that set a date from 2000 on get a merge.
class LocalCopiesTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // Going online makes no sense after a skip or a failed base set-up, and the base's early
        // return does not end this method.
        if (IsSkipped() || HasFatalFailure())
            return;
        StartOnline();
    }

    QString LocalText(const QString& sql, const TProcParams& params = {})
    {
        const TRowSet rows = LocalRows(sql, params);
        return rows.IsEmpty() ? QStringLiteral("<none>") : rows.Value(0, rows.Columns().first()).toString();
    }
};

TEST_P(LocalCopiesTest, FullCustomerCopyWithholdsSecretsAndLogsCountsOnly)
{
    // All six withheld columns get a value first; otherwise finding NULL in the local copy would
    // prove nothing.
    Home().OnHeadOffice(QStringLiteral("UPDATE F0100 SET ABPASS = 'pw-1', ABPPAS = 'pw-2', ABBPAS = 'pw-3', "
                                       "ABIPW = 'pw-4', ABJUMI = '900101-1234567', ABISSN = '900101-1234567' "
                                       "WHERE ABADNB = '00000001'"));
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABDCRT, ABPAY, ABLADT) "
                                       "VALUES ('9999', '8888', '00000002', '박바다', 2.5, 1200, '2024-02-03 04:05:06')"));
    // A row the head office does not have, under another company, so that only a real replacement
    // of the whole table gets rid of it.
    Local(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME) VALUES ('7777', '7777', '00000009', 'old')"));

    ASSERT_TRUE(DM->Loc_Loadf0100_L()) << Home().Log().toStdString();

    // The old row of another company is gone; the demo's member and two trading partners, and the new member.
    EXPECT_EQ(LocalCount(QStringLiteral("F0100")), 4);
    const TRowSet member = LocalRows(QStringLiteral("SELECT * FROM F0100 WHERE ABADNB = '00000001'"));
    ASSERT_EQ(member.RowCount(), 1);
    EXPECT_EQ(member.FieldByName(QStringLiteral("ABNAME")).AsString(), QStringLiteral("김하늘"));
    EXPECT_EQ(member.FieldByName(QStringLiteral("ABBAR")).AsString(), QStringLiteral("9999000000017"));
    // The row itself must arrive, as the name and bar code above show, with just these columns
    // left NULL.
    for (const char* secret : {"ABPASS", "ABPPAS", "ABBPAS", "ABIPW", "ABJUMI", "ABISSN"})
        EXPECT_TRUE(member.FieldByName(QString::fromLatin1(secret)).IsNull()) << secret;
    // A member of another store keeps that store's code; numbers and times keep their types.
    const TRowSet other = LocalRows(QStringLiteral("SELECT * FROM F0100 WHERE ABADNB = '00000002'"));
    ASSERT_EQ(other.RowCount(), 1);
    EXPECT_EQ(other.FieldByName(QStringLiteral("ABCMCD")).AsString(), QStringLiteral("9999"));
    EXPECT_EQ(other.FieldByName(QStringLiteral("ABBUUT")).AsString(), QStringLiteral("8888"));
    EXPECT_DOUBLE_EQ(other.FieldByName(QStringLiteral("ABDCRT")).AsFloat(), 2.5);
    EXPECT_EQ(other.FieldByName(QStringLiteral("ABPAY")).AsInteger(), 1200);
    EXPECT_EQ(other.FieldByName(QStringLiteral("ABLADT")).AsDateTime(), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));

    const QString log = Home().Log();
    // The log may tell how many members were copied but not who they are: neither the name nor the
    // member number may appear in it.
    EXPECT_FALSE(log.contains(QStringLiteral("김하늘")));
    EXPECT_FALSE(log.contains(QStringLiteral("00000001")));
    EXPECT_EQ(LogLines(), QStringList{QStringLiteral("F0100 copied in full: 4 rows")}) << "no download yet: no date";
}

TEST_P(LocalCopiesTest, MergeUpdatesInPlaceKeepsLocalMarksAndAppendsNewRows)
{
    // With this date the copy becomes a merge, and the head office sends only rows changed on that
    // day or later.
    DM->DOWNDT = QStringLiteral("2024-03-01");
    Home().OnHeadOffice(QStringLiteral("DELETE FROM F0100"));
    Home().OnHeadOffice(QStringLiteral(
        "INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABLADT) VALUES "
        "('9999', '9999', '00000001', 'NEW-1', '2024-03-01 23:59:00'), "   // changed on the day: sent again
        "('9999', '9999', '00000002', 'NEW-2', '2024-03-02 08:00:00'), "   // new
        "('9999', '9999', '00000003', 'OLD-3', '2024-02-28 10:00:00')"));  // unchanged: not sent
    // Number 00000001 meets a received row and carries a local mark; 00000004 is known only here.
    // Together they show what a merge overwrites and what it must leave.
    Local(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, LOCAL_UPDATEGBN) VALUES "
                         "('9999', '9999', '00000001', 'LOCAL-1', 'U'), ('9999', '9999', '00000004', 'LOCAL-4', NULL)"));

    ASSERT_TRUE(DM->Loc_Loadf0100_L()) << Home().Log().toStdString();

    const TRowSet rows = LocalRows(QStringLiteral("SELECT ABADNB, ABNAME, LOCAL_UPDATEGBN FROM F0100 ORDER BY ABADNB"));
    // Three rows are left: 00000001 updated, 00000002 added and 00000004 untouched. 00000003 was
    // last changed on 2024-02-28, before the download date, so it never arrives.
    ASSERT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(rows.Value(0, QStringLiteral("ABNAME")).toString(), QStringLiteral("NEW-1"));
    // The received row has no say over LOCAL_UPDATEGBN: the update changes the name from LOCAL-1
    // to NEW-1 but leaves the mark 'U'. Clearing it would lose what the terminal noted about its
    // own row.
    EXPECT_EQ(rows.Value(0, QStringLiteral("LOCAL_UPDATEGBN")).toString(), QStringLiteral("U"));
    EXPECT_EQ(rows.Value(1, QStringLiteral("ABNAME")).toString(), QStringLiteral("NEW-2"));
    EXPECT_TRUE(rows.Value(1, QStringLiteral("LOCAL_UPDATEGBN")).isNull());
    EXPECT_EQ(rows.Value(2, QStringLiteral("ABNAME")).toString(), QStringLiteral("LOCAL-4"));   // a merge removes nothing
    // The download date is logged first, then the counts. Row 00000004 counts as neither updated
    // nor added.
    EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("2024-03-01"), QStringLiteral("F0100 merged: 1 updated, 1 added")}));
}

// The border lies at 2000-01-01: that day already merges, while 1999-12-31, the zero date
// 1899-12-30 and an empty text all copy in full.
TEST_P(LocalCopiesTest, DownloadDateChoosesFullOrMerge)
{
    struct Case {
        const char* downDate;
        bool full;
    };
    for (const Case& c : {Case{"1899-12-30", true}, Case{"1999-12-31", true}, Case{"", true},
                          Case{"2000-01-01", false}, Case{"2024-03-01", false}}) {
        Local(QStringLiteral("DELETE FROM F0180"));
        // Face amount 777 serves as a marker the head office does not have. A full copy removes it
        // and a merge keeps it, so counting it tells which of the two ran. It is laid down anew
        // for each date because a full copy takes it away.
        Local(QStringLiteral("INSERT INTO F0180 (F0180CMCD, F0180FAMT, F0180SEQ) VALUES ('9999', 777, 1)"));
        DM->DOWNDT = QString::fromLatin1(c.downDate);
        ASSERT_TRUE(DM->Loc_Loadf0180()) << c.downDate;
        EXPECT_EQ(LocalCount(QStringLiteral("F0180"), QStringLiteral("F0180FAMT = 777")), c.full ? 0 : 1) << c.downDate;
    }
}

// Gift ranges are matched by face amount and sequence together. Both ranges here have sequence 1,
// so matching on the sequence alone would let the 50000 range overwrite the 10000 one instead of
// standing beside it.
TEST_P(LocalCopiesTest, GiftRangeMergeMatchesFaceAmountAndSequence)
{
    DM->DOWNDT = QStringLiteral("2024-01-01");
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0180 (F0180CMCD, F0180FAMT, F0180SEQ, F0180STBAR, F0180LADT) "
                                       "VALUES ('9999', 50000, 1, '500000000001', '2024-01-05 00:00:00')"));
    Local(QStringLiteral("INSERT INTO F0180 (F0180CMCD, F0180FAMT, F0180SEQ, F0180STBAR) "
                         "VALUES ('9999', 10000, 1, 'OLD')"));

    ASSERT_TRUE(DM->Loc_Loadf0180()) << Home().Log().toStdString();

    const TRowSet rows = LocalRows(QStringLiteral("SELECT F0180FAMT, F0180STBAR FROM F0180 ORDER BY F0180FAMT"));
    ASSERT_EQ(rows.RowCount(), 2);
    // The local 'OLD' gave way to the head office's own bar code for 10000, in the same row; the
    // 50000 range was added as a second row.
    EXPECT_EQ(rows.Value(0, QStringLiteral("F0180STBAR")).toString(), QStringLiteral("100000000001"));
    EXPECT_EQ(rows.Value(1, QStringLiteral("F0180STBAR")).toString(), QStringLiteral("500000000001"));
}

// An empty answer means different things: in a merge nothing has changed, in a full copy the table
// is empty. The merge has to come first, since the full copy removes the one local row that both
// halves look at.
TEST_P(LocalCopiesTest, EmptyAnswerEmptiesInFullAndChangesNothingInMerge)
{
    Home().OnHeadOffice(QStringLiteral("DELETE FROM F0110"));
    Local(QStringLiteral("INSERT INTO F0110 (AFCMCD, AFBUUT, AFADNB, AFSEQ) VALUES ('9999', '9999', '00000001', 1)"));
    DM->DOWNDT = QStringLiteral("2024-01-01");
    ASSERT_TRUE(DM->Loc_Loadf0110());
    EXPECT_EQ(LocalCount(QStringLiteral("F0110")), 1);
    DM->DOWNDT = QStringLiteral("1899-12-30");
    ASSERT_TRUE(DM->Loc_Loadf0110());
    EXPECT_EQ(LocalCount(QStringLiteral("F0110")), 0);
}

TEST_P(LocalCopiesTest, FailureInTheMiddleKeepsThePreviousTable)
{
    // The 'x' in CBPRFL is there to make the copy fail; without this row the same table copies
    // without error in other tests.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0170 (CBCMCD, CBSEQ, CBBAR, CBPRFL) VALUES ('9999', 2, 'B-2', 'x')"));
    Local(QStringLiteral("INSERT INTO F0170 (CBCMCD, CBSEQ, CBBAR) VALUES ('9999', 5, 'KEEP-5'), ('9999', 6, 'KEEP-6')"));

    EXPECT_FALSE(DM->Loc_Loadf0170());

    // Since this is a full replacement, the old rows would have to go to make room for the new.
    // Finding both KEEP rows, and not the row sent before the failure, shows that the whole
    // refresh is undone together.
    const TRowSet rows = LocalRows(QStringLiteral("SELECT CBBAR FROM F0170 ORDER BY CBSEQ"));
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Value(0, QStringLiteral("CBBAR")).toString(), QStringLiteral("KEEP-5"));
    const QStringList lines = LogLines();
    // One failure gives one line, and no line claiming copied rows may stand beside it.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TDM.Loc_Loadf0170 Error:"))) << lines[0].toStdString();
}

TEST_P(LocalCopiesTest, FailedReadLeavesTheLocalTableUntouched)
{
    // With the table gone from the head office the read itself fails, unlike a failure while
    // writing. The local rows must not be cleared before the answer is in hand.
    Home().OnHeadOffice(QStringLiteral("DROP TABLE F4400"));
    Local(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ) VALUES ('9999', '9999', '20240101', '1', 1)"));

    EXPECT_FALSE(DM->Loc_Loadf4400());

    EXPECT_EQ(LocalCount(QStringLiteral("F4400")), 1);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.Loc_Loadf4400 Error:")));
}

TEST_P(LocalCopiesTest, TextLongerThanItsColumnIsCut)
{
    // Forty digits go in and the local column holds 30, so the first 30 are kept. An overlong text
    // must not make the whole copy fail, as PostgreSQL would refuse it for a column of limited
    // length.
    Home().OnHeadOffice(QStringLiteral("UPDATE F0170 SET CBBAR = '1234567890123456789012345678901234567890'"));
    ASSERT_TRUE(DM->Loc_Loadf0170()) << Home().Log().toStdString();
    EXPECT_EQ(LocalText(QStringLiteral("SELECT CBBAR FROM F0170")), QStringLiteral("123456789012345678901234567890"));
}

TEST_P(LocalCopiesTest, MoneyRatesTimesAndEmptyValuesKeepTheirTypes)
{
    // The remark ends in a blank that has to survive the copy, and the amounts have fractions, so
    // that a column treated as a whole number would show up.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0250 (DPCMCD, DPBUUT, DPSEQ, DPBIGO, DPDAMT, DPDCRT, DPAMT, DPLADT, DPBAR) "
                                       "VALUES ('9999', '9999', 901, '직원 할인 ', 1500.5, 12.5, 3000, '2024-06-07 08:09:10', '')"));
    // The doubled quote is SQL for a single one. The stored remark therefore holds a quote, which
    // would break a local statement put together by pasting the text in.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIAMT, TICHDATE, TIBIGO) "
                                       "VALUES ('9999', '9999', '20240607', '1', 1, 10000, '2024-06-07 18:00:00', 'it''s a gift')"));

    ASSERT_TRUE(DM->Loc_Loadf0250()) << Home().Log().toStdString();
    ASSERT_TRUE(DM->Loc_Loadf4400()) << Home().Log().toStdString();

    const TRowSet pattern = LocalRows(QStringLiteral("SELECT * FROM F0250 WHERE DPSEQ = 901"));
    ASSERT_EQ(pattern.RowCount(), 1);
    // Compared as Currency rather than as a floating number, so the amount must be exact.
    EXPECT_EQ(pattern.FieldByName(QStringLiteral("DPDAMT")).AsCurrency(), Currency::fromText(QStringLiteral("1500.5")).value());
    EXPECT_DOUBLE_EQ(pattern.FieldByName(QStringLiteral("DPDCRT")).AsFloat(), 12.5);
    EXPECT_EQ(pattern.FieldByName(QStringLiteral("DPAMT")).AsInteger(), 3000);
    EXPECT_EQ(pattern.FieldByName(QStringLiteral("DPBIGO")).AsString(), QStringLiteral("직원 할인 "));
    EXPECT_EQ(pattern.FieldByName(QStringLiteral("DPLADT")).AsDateTime(), QDateTime(QDate(2024, 6, 7), QTime(8, 9, 10)));
    // DPDOFL was never given a value at the head office, and NULL must arrive as NULL, not as 0 or
    // an empty text.
    EXPECT_TRUE(pattern.FieldByName(QStringLiteral("DPDOFL")).IsNull());
    const TRowSet gift = LocalRows(QStringLiteral("SELECT * FROM F4400 WHERE TIDATE = '20240607'"));
    ASSERT_EQ(gift.RowCount(), 1);
    EXPECT_EQ(gift.FieldByName(QStringLiteral("TIAMT")).AsInteger(), 10000);
    EXPECT_EQ(gift.FieldByName(QStringLiteral("TICHDATE")).AsDateTime(), QDateTime(QDate(2024, 6, 7), QTime(18, 0)));
    EXPECT_EQ(gift.FieldByName(QStringLiteral("TIBIGO")).AsString(), QStringLiteral("it's a gift"));
    // A row that comes from the head office starts without a local mark.
    EXPECT_TRUE(gift.FieldByName(QStringLiteral("LOCAL_UPDATEGBN")).IsNull());
}

TEST_P(LocalCopiesTest, SettingsRowsReplaceEveryTerminalOfEveryStore)
{
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID, VANName, VATRatio, SCLADT) "
                                       "VALUES ('9999', '9999', '98', 'VAN-98', 10.5, '2024-01-02 03:04:05')"));
    // A terminal of another store of the same company. The settings copy is not limited to this
    // store or this terminal, unlike the button layout.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID) VALUES ('9999', '8888', '01')"));
    Local(QStringLiteral("INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID) VALUES ('1111', '1111', '11')"));

    ASSERT_TRUE(DM->Loc_Loadf0000()) << Home().Log().toStdString();

    // The demo store's own terminals come along too; the stray local store is gone.
    EXPECT_EQ(LocalText(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE SCBUUT = '1111'")), QStringLiteral("0"));
    // Terminal 98 was added above and 99 belongs to the demo store, so asking for these two leaves
    // the other terminals out of the row count.
    const TRowSet rows = LocalRows(QStringLiteral("SELECT SCCMCD, SCBUUT, SCPOID, VANName, VATRatio FROM F0000 "
                                                  "WHERE SCPOID IN ('98', '99') ORDER BY SCPOID"));
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Value(0, QStringLiteral("SCPOID")).toString(), QStringLiteral("98"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("VANName")).toString(), QStringLiteral("VAN-98"));
    EXPECT_DOUBLE_EQ(rows.Value(0, QStringLiteral("VATRatio")).toDouble(), 10.5);
    EXPECT_EQ(rows.Value(1, QStringLiteral("SCPOID")).toString(), QStringLiteral("99"));
    EXPECT_EQ(rows.Value(1, QStringLiteral("SCBUUT")).toString(), QStringLiteral("9999"));
}

// A settings text that an earlier head office kept with a character of code
// 0 is copied without it: PostgreSQL takes no such text.
TEST_P(LocalCopiesTest, ACharacterOfCodeZeroIsNotCopied)
{
    // The bars inside the quotes are part of the title; the pair outside them joins on the
    // character of code 0, built by a cast because it cannot be typed into the literal. Only that
    // last character may be missing afterwards.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID, LayerTitle) "
                                       "VALUES ('9999', '9999', '97', '1층||' || CAST(X'00' AS TEXT))"));
    ASSERT_TRUE(DM->Loc_Loadf0000()) << Home().Log().toStdString();
    EXPECT_EQ(LocalText(QStringLiteral("SELECT LayerTitle FROM F0000 WHERE SCPOID = '97'")), QStringLiteral("1층||"));
}

TEST_P(LocalCopiesTest, ButtonLayoutKeepsOnlyThisTerminalAndStaffListTakesItsCompanyAsSent)
{
    // Two terminals of the same store have a layout at the head office, and the local table starts
    // with a third, 97. After the copy only the layout of this terminal, 99, may be there.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0008 (FBCMCD, FBBUUT, FBPOID, FBMT01, FBMN01, FBLADT) VALUES "
                                       "('9999', '9999', '99', 3, '영수증', '2024-05-06 07:08:09'), "
                                       "('9999', '9999', '98', 4, 'other', NULL)"));
    // Of these two people, only 0001 of store 9999 reaches the local list; 0002 belongs to store
    // 8888 and stays out.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0051 (UBCMCD, UBADNB, UBBUUT, UBLADT) VALUES "
                                       "('9999', '0001', '9999', '2024-05-06 07:08:09'), ('9999', '0002', '8888', NULL)"));
    Local(QStringLiteral("INSERT INTO F0008 (FBCMCD, FBBUUT, FBPOID) VALUES ('9999', '9999', '97')"));

    ASSERT_TRUE(DM->LOC_loadF0008()) << Home().Log().toStdString();
    ASSERT_TRUE(DM->LOC_loadF0051()) << Home().Log().toStdString();

    const TRowSet buttons = LocalRows(QStringLiteral("SELECT * FROM F0008"));
    ASSERT_EQ(buttons.RowCount(), 1);
    EXPECT_EQ(buttons.FieldByName(QStringLiteral("FBPOID")).AsString(), QStringLiteral("99"));
    EXPECT_EQ(buttons.FieldByName(QStringLiteral("FBMT01")).AsInteger(), 3);
    EXPECT_EQ(buttons.FieldByName(QStringLiteral("FBMN01")).AsString(), QStringLiteral("영수증"));
    EXPECT_EQ(buttons.FieldByName(QStringLiteral("FBLADT")).AsDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    // The query has no WHERE or order, so its answer is certain only because the table holds a
    // single row, which the next check makes sure of.
    EXPECT_EQ(LocalText(QStringLiteral("SELECT UBADNB FROM F0051")), QStringLiteral("0001"));
    EXPECT_EQ(LocalCount(QStringLiteral("F0051")), 1);
}

TEST_P(LocalCopiesTest, DetailLineShowsReadingAndCount)
{
    // Created before the copy, so that it catches the very first progress call.
    ProgressRecorder progress;
    ASSERT_TRUE(DM->Loc_Loadf0170());
    // The first text goes out with 100, before the number of rows is known. Once the answer is
    // there, the reading and the finishing text carry the row count, here 1, and the position is
    // set back to 0 after each of the first two texts.
    EXPECT_EQ(progress.calls, (QStringList{QStringLiteral("SetSmlStat 읽기 준비중... 100"), QStringLiteral("SetSmlPos 0"),
                                           QStringLiteral("SetSmlStat 데이터를 읽어오는중... 1"), QStringLiteral("SetSmlPos 0"),
                                           QStringLiteral("SetSmlStat 읽기 완료. 1")}));
}

KV_DATABASE_TEST_SUITE(LocalCopiesTest);

// Without the head office every copy fails with its own log prefix and
// leaves its table alone.
class LocalCopiesOfflineTest : public LocalTerminalTest {};

TEST_P(LocalCopiesOfflineTest, EachCopyLogsItsOwnPrefix)
{
    struct Case {
        bool (TDM::*copy)();
        // Expected exactly as logged, which is not always the method's name: Loc_Loadf0250 logs as
        // cds_loadF0250, and the copies of F0008 and F0051 log only the table.
        const char* prefix;
    };
    const Case cases[] = {
        {&TDM::Loc_Loadf0000, "TDM.Loc_Loadf0000 Error:"},   {&TDM::Loc_Loadf0100_L, "TDM.Loc_Loadf0100_L Error:"},
        {&TDM::Loc_Loadf0110, "TDM.Loc_Loadf0110 Error:"},   {&TDM::Loc_Loadf4400, "TDM.Loc_Loadf4400 Error:"},
        {&TDM::Loc_Loadf0170, "TDM.Loc_Loadf0170 Error:"},   {&TDM::Loc_Loadf0180, "TDM.Loc_Loadf0180 Error:"},
        {&TDM::Loc_Loadf0250, "TDM.cds_loadF0250 Error:"},   {&TDM::LOC_loadF0008, "TDM.F0008 Error:"},
        {&TDM::LOC_loadF0051, "TDM.F0051 Error:"},
    };
    for (const Case& c : cases) {
        // Starting each copy with no log file keeps the line of the copy before from passing for
        // this one's.
        QFile::remove(gsLogFile);
        EXPECT_FALSE((DM->*c.copy)()) << c.prefix;
        const QStringList lines = LogLines();
        ASSERT_FALSE(lines.isEmpty()) << c.prefix;
        // Only the last line is compared, so other lines about the lost connection may come before
        // it.
        EXPECT_TRUE(lines.last().startsWith(QString::fromLatin1(c.prefix))) << lines.last().toStdString();
    }
}

KV_DATABASE_TEST_SUITE(LocalCopiesOfflineTest);

} // namespace
