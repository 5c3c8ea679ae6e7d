// The sale-record services the shell uses: today's sale count, resending the
// sale-batch log, event-coupon numbers.
#include "support/LocalTerminalTest.h"

#include "engine/uKV_DataModule.h"

namespace {

// The business day (5 March) and the clock (10 March) are set five days apart on purpose, so a
// result shows which of the two a service went by: the sale count follows gConfig.StartDate, while
// the resending and the coupon year follow the clock.
class SaleRecordServicesTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before the terminal it should have prepared is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.StartDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        Home().clock.time = QDateTime(QDate(2024, 3, 10), QTime(14, 0));
    }

    // Only the key columns are filled, enough for a row to be counted. Sale("F4100", "99",
    // "20240305", 2) is sale 2 of terminal 99 on 5 March; company and store are fixed at 9999.
    static QString Sale(const char* table, const char* poid, const char* date, int numb)
    {
        return QStringLiteral("INSERT INTO %1 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB) VALUES ('9999', '9999', '%2', '%3', %4)")
            .arg(QLatin1String(table), QLatin1String(poid), QLatin1String(date))
            .arg(numb);
    }

    // A batch of the log: one gift certificate named `label`, sold with a
    // sale of that company, date and terminal.
    void AddBatch(const char* cmcd, const char* date, const char* poid, const QVariant& numb, const char* label,
                  const QVariant& ok = {})
    {
        // The label stands between the fifth and the sixth quote of this text, and Label() reads
        // it back by splitting at the quotes. A company code or label must therefore hold no quote
        // itself.
        const QString row = QStringLiteral("^'%1','9999',1,'%2','',1000,'S-%2','%3','%4',1,'U01','F601_Sale','004'")
                                .arg(QLatin1String(cmcd), QLatin1String(label), QLatin1String(poid), QLatin1String(date));
        // Leaving `ok` out binds NULL, an unsent batch; 1 is a sent one. The stamp is 13:00, an
        // hour before the clock, so a batch that arrives with it shows that the upload kept the
        // batch's own time.
        Local(QStringLiteral("INSERT INTO TBLSALELOG (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA, TLLADT, TLOK) "
                             "VALUES (?, '9999', ?, ?, ?, ?, '2024-03-10 13:00:00', ?)"),
              {QString::fromLatin1(cmcd), QString::fromLatin1(date), QString::fromLatin1(poid), numb, row, ok});
    }

    // The label of a batch of AddBatch (the certificate's name).
    static QString Label(const QString& data) { return data.section(u'\'', 5, 5); }

    // "DATA POID DATE NUMB LADT" of the batches the head office has received.
    QStringList Received()
    {
        QStringList out;
        try {
            TRowSet rows = DM->ServerQuery(QStringLiteral("SELECT * FROM TBLSALELOG ORDER BY TLDATE, TLPOID"), {});
            for (rows.First(); !rows.Eof(); rows.Next())
                out << QStringList{Label(rows.FieldByName(QStringLiteral("TLDATA")).AsString()),
                                   rows.FieldByName(QStringLiteral("TLPOID")).AsString(),
                                   rows.FieldByName(QStringLiteral("TLDATE")).AsString(),
                                   rows.FieldByName(QStringLiteral("TLNUMB")).AsString(),
                                   rows.FieldByName(QStringLiteral("TLLADT")).AsDateTime().toString(
                                       QStringLiteral("yyyy-MM-dd hh:mm:ss"))}
                           .join(u' ');
        } catch (const std::exception& e) {
            // An ASSERT cannot stand in a function that returns a value, so a failed query is
            // recorded as a failure here and the list comes back with what was read so far.
            ADD_FAILURE() << e.what();
        }
        return out;
    }

    // "DATA:TLOK" of the local batches, in date and terminal order.
    QStringList LocalBatches()
    {
        QStringList out;
        // The company is the last sort key because two companies can share a date and terminal: on
        // 20240310 at terminal 99 the batch of 8888 comes before the one of 9999. A NULL TLOK
        // reads as an empty string, so an unsent batch shows as "label:".
        TRowSet rows = LocalRows(QStringLiteral("SELECT TLDATA, TLOK FROM TBLSALELOG ORDER BY TLDATE, TLPOID, TLCMCD"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << Label(rows.FieldByName(QStringLiteral("TLDATA")).AsString()) + ':'
                       + rows.FieldByName(QStringLiteral("TLOK")).AsString();
        return out;
    }
};

// Two of the four head office rows match both the terminal and the business day. The other two
// each miss by one key, so a count that forgot the date or the terminal would give 3.
TEST_P(SaleRecordServicesTest, SaleCountAtTheHeadOffice)
{
    StartOnline();
    Home().OnHeadOffice(Sale("F4100", "99", "20240305", 1));
    Home().OnHeadOffice(Sale("F4100", "99", "20240305", 2));
    Home().OnHeadOffice(Sale("F4100", "99", "20240304", 1));
    Home().OnHeadOffice(Sale("F4100", "98", "20240305", 1));
    Local(Sale("F4100", "99", "20240305", 1));   // the local twin is not asked

    EXPECT_EQ(DM->SaleCount(), 2);
    // The count is returned and also left in gConfig.VisitorsToday, which is what a failed count
    // falls back on.
    EXPECT_EQ(gConfig.VisitorsToday, 2);
}

TEST_P(SaleRecordServicesTest, SaleCountOfTheLocalTwinWhenWorkingLocally)
{
    StartOnline();
    // This outranks the open connection. The head office holds no sale in this test, so the 3 can
    // only come from the local rows of 5 March; the row of 6 March is left out.
    gConfig.localyn = QStringLiteral("1");
    Local(Sale("F4100", "99", "20240305", 1));
    Local(Sale("F4100", "99", "20240305", 2));
    Local(Sale("F4100", "99", "20240305", 3));
    Local(Sale("F4100", "99", "20240306", 1));

    EXPECT_EQ(DM->SaleCount(), 3);
    EXPECT_EQ(gConfig.VisitorsToday, 3);
}

TEST_P(SaleRecordServicesTest, SaleCountFailureKeepsThePreviousCount)
{
    gConfig.VisitorsToday = 7;
    // The terminal is offline here, so the count runs a local procedure; with the procedure table
    // emptied that call fails, and the 7 set above must survive instead of turning into 0.
    Local(QStringLiteral("DELETE FROM KV_PROCEDURE"));

    EXPECT_EQ(DM->SaleCount(), 7);
    EXPECT_EQ(gConfig.VisitorsToday, 7);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.SaleCount Error:")));
}

// A run takes the unsent batches of its own company up to the clock's day, from both terminals,
// marks them with 1 and drops sent ones that are old. The limit lies between the batch of four
// days ago, which goes, and the one of two days ago, which stays.
TEST_P(SaleRecordServicesTest, SendsUnsentBatchesMarksThemAndDropsOldSentOnes)
{
    StartOnline();
    AddBatch("9999", "20240310", "99", 1, "today");
    AddBatch("9999", "20240305", "99", 1, "five days ago");   // sent, then old enough to go
    AddBatch("9999", "20240310", "98", 1, "other terminal");
    AddBatch("9999", "20240311", "99", 1, "tomorrow");         // not yet
    AddBatch("8888", "20240310", "99", 1, "other company");
    AddBatch("9999", "20240306", "99", 2, "sent earlier", 1);  // four days ago: goes
    AddBatch("9999", "20240308", "99", 3, "sent lately", 1);   // two days ago: stays

    DM->localToServerDataMove();

    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();
    // "five days ago" is missing here yet present in Received(): it was sent and dropped within
    // the same run, so the dropping has to follow the sending.
    EXPECT_EQ(LocalBatches(), (QStringList{QStringLiteral("sent lately:1"), QStringLiteral("other terminal:1"),
                                           QStringLiteral("other company:"), QStringLiteral("today:1"),
                                           QStringLiteral("tomorrow:")}));
    // Batches marked before the run, "sent earlier" and "sent lately", do not arrive: a mark keeps
    // a batch from being sent again.
    EXPECT_EQ(Received(), (QStringList{QStringLiteral("five days ago 99 20240305 1 2024-03-10 13:00:00"),
                                       QStringLiteral("other terminal 98 20240310 1 2024-03-10 13:00:00"),
                                       QStringLiteral("today 99 20240310 1 2024-03-10 13:00:00")}));
}

TEST_P(SaleRecordServicesTest, AFailedSendKeepsTheRestForNextTime)
{
    StartOnline();
    // The pattern asks for the label within its own quotes, so it matches the certificate value
    // 'refused' and not the receipt value 'S-refused'.
    Home().OnHeadOffice(QStringLiteral("CREATE TRIGGER refuse_batch BEFORE INSERT ON TBLSALELOG "
                                       "WHEN NEW.TLDATA LIKE '%''refused''%' BEGIN SELECT RAISE(ABORT, 'batch refused'); END"));
    AddBatch("9999", "20240308", "99", 1, "first");
    AddBatch("9999", "20240309", "99", 1, "refused");
    AddBatch("9999", "20240310", "99", 1, "third");

    DM->localToServerDataMove();

    // What arrived is marked; the rest waits for the next time.
    EXPECT_EQ(LocalBatches(), (QStringList{QStringLiteral("first:1"), QStringLiteral("refused:"), QStringLiteral("third:")}));
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.localToServerDataMove Error:")));
    EXPECT_TRUE(LogLines()[0].contains(QStringLiteral("batch refused"))) << LogLines()[0].toStdString();
    // "third" would have been accepted, but batches go in date order and the run stops at the
    // first refusal, so only "first" is there.
    EXPECT_EQ(Received().size(), 1);

    Home().OnHeadOffice(QStringLiteral("DROP TRIGGER refuse_batch"));
    // A batch sent twice is kept once at the head office.
    Local(QStringLiteral("UPDATE TBLSALELOG SET TLOK = NULL WHERE TLDATE = '20240308'"));
    // The log starts anew, so that the check below judges the second run alone.
    QFile::remove(gsLogFile);
    DM->localToServerDataMove();
    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();
    EXPECT_EQ(LocalBatches(), (QStringList{QStringLiteral("first:1"), QStringLiteral("refused:1"), QStringLiteral("third:1")}));
    EXPECT_EQ(Received().size(), 3);
    // The certificate carried by the repeated batch is not booked twice either.
    EXPECT_EQ(DM->ServerQuery(QStringLiteral("SELECT COUNT(*) AS N FROM F4400 WHERE TIBAR = 'first'"), {})
                  .FieldByName(QStringLiteral("N"))
                  .AsInteger(),
              1);
}

// While the terminal stays online, a run that stopped on a failure is run
// again on the main menu's clock: 30 seconds later, then 60 after the next.
TEST_P(SaleRecordServicesTest, TheClockRunsAStoppedUploadAgainWhileOnlineLaterEachTime)
{
    gConfig.CnChkSerIn = false;
    DM->SendLocalSalesWhenOnline();   // offline: the first online tick runs
    StartOnline();
    Home().OnHeadOffice(QStringLiteral("CREATE TRIGGER refuse_batch BEFORE INSERT ON TBLSALELOG "
                                       "BEGIN SELECT RAISE(ABORT, 'batch refused'); END"));
    AddBatch("9999", "20240310", "99", 1, "waiting");
    const QDateTime start = Home().clock.time;
    // Seconds count from `start`, not from the previous tick, and the returned number is the total
    // of stopped runs so far.
    const auto tickAt = [this, start](int seconds) {
        Home().clock.time = start.addSecs(seconds);
        DM->SendLocalSalesWhenOnline();
        return int(LogLines().size());   // one line per run that stopped
    };
    EXPECT_EQ(tickAt(0), 1) << "online: the first tick runs";
    EXPECT_EQ(tickAt(29), 1);
    EXPECT_EQ(tickAt(30), 2) << "run again 30 seconds later";
    // The second failure came at 30 and the wait has grown to 60 seconds, so the next run is due
    // at 30 + 60 = 90 and 89 is one second early.
    EXPECT_EQ(tickAt(89), 2);
    Home().OnHeadOffice(QStringLiteral("DROP TRIGGER refuse_batch"));
    EXPECT_EQ(LocalBatches(), QStringList{QStringLiteral("waiting:")});
    // A run that succeeds logs nothing, so the count stays at 2; the mark on the batch is what
    // proves that this tick ran.
    EXPECT_EQ(tickAt(90), 2) << "run again 60 seconds after the second";
    EXPECT_EQ(LocalBatches(), QStringList{QStringLiteral("waiting:1")});
    EXPECT_EQ(Received().size(), 1);
    // Complete: the clock leaves the upload alone until the next change to online.
    AddBatch("9999", "20240310", "99", 2, "later");
    tickAt(2000);
    EXPECT_EQ(LocalCount(QStringLiteral("TBLSALELOG"), QStringLiteral("TLOK IS NULL")), 1);
}

// The space of the dropped batches goes back to the file system; only SQLite
// is maintained by the run itself.
TEST_P(SaleRecordServicesTest, CompleteRunGivesTheSpaceOfDroppedBatchesBack)
{
    if (IsPostgres())
        GTEST_SKIP() << "PostgreSQL reclaims space by its own autovacuum";
    StartOnline();
    const QString data(4000, u'x');
    // These are marked as sent and nine days old, so the run drops all 100 of them, about 400,000
    // characters of text.
    for (int numb = 1; numb <= 100; ++numb)
        Local(QStringLiteral("INSERT INTO TBLSALELOG (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA, TLOK) "
                             "VALUES ('9999', '9999', '20240301', '99', ?, ?, 1)"),
              {numb, data});
    AddBatch("9999", "20240310", "99", 1, "today");

    DM->localToServerDataMove();

    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();
    EXPECT_EQ(LocalBatches(), QStringList{QStringLiteral("today:1")});
    // Deleting rows normally leaves their pages on SQLite's free list inside the file; zero free
    // pages means the file was compacted as well.
    EXPECT_EQ(LocalScalar(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
}

TEST_P(SaleRecordServicesTest, EventCouponNumbersCountUpPerYear)
{
    StartOnline();
    // The number is written into the current row, so there has to be one; each later call
    // overwrites the number before it.
    DM->vtb_evt_coupon.Append();
    DM->vtb_evt_coupon.FieldByName(QStringLiteral("ECCMCD")).SetAsString(QStringLiteral("9999"));
    DM->vtb_evt_coupon.Post();

    ASSERT_TRUE(DM->evt_barcode_create()) << Home().Log().toStdString();
    EXPECT_EQ(DM->vtb_evt_coupon.FieldByName(QStringLiteral("ECBAR")).AsString(), QStringLiteral("1"));
    ASSERT_TRUE(DM->evt_barcode_create());
    EXPECT_EQ(DM->vtb_evt_coupon.FieldByName(QStringLiteral("ECBAR")).AsString(), QStringLiteral("2"));
    EXPECT_EQ(DM->vtb_evt_coupon.State(), TVirtualTable::TState::Browse);

    // The business day is still in 2024; the clock alone moves the numbering into the new year,
    // where it starts at 1 again.
    Home().clock.time = QDateTime(QDate(2025, 1, 1), QTime(0, 5));
    ASSERT_TRUE(DM->evt_barcode_create());
    EXPECT_EQ(DM->vtb_evt_coupon.FieldByName(QStringLiteral("ECBAR")).AsString(), QStringLiteral("1"));
}

TEST_P(SaleRecordServicesTest, EventCouponNumberWithoutHeadOfficeLeavesTheRow)
{
    DM->vtb_evt_coupon.Append();
    DM->vtb_evt_coupon.FieldByName(QStringLiteral("ECBAR")).SetAsString(QStringLiteral("old"));
    DM->vtb_evt_coupon.Post();

    // The terminal is offline, and the call reports this by returning false and logging, not by
    // throwing.
    EXPECT_FALSE(DM->evt_barcode_create());

    // The old number is gone: no slip can carry it a second time.
    EXPECT_EQ(DM->vtb_evt_coupon.FieldByName(QStringLiteral("ECBAR")).AsString(), QString());
    EXPECT_EQ(DM->vtb_evt_coupon.State(), TVirtualTable::TState::Browse);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.evt_barcode_create Error:")));
}

// Value-parameterised cases run only once their suite is instantiated, so the TEST_P cases above
// depend on this line.
KV_DATABASE_TEST_SUITE(SaleRecordServicesTest);

} // namespace
