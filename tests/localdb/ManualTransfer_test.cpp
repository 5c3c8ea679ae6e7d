// The manual transfer between the head-office stand-in and the local
// database, on each engine: downloads that add only missing rows, uploads as
// strict batches, the start date.
#include "localdb/ManualTransfer.h"

#include "engine/uKV_DataModule.h"
#include "shell/BusinessDayTest.h"
#include "support/QStringPrinter.h"

namespace {

// Copies sales, customers and expenses between two databases in both directions and checks what
// arrives, what is counted and what is logged. The helpers write rows straight into one side with
// SQL, the transfer runs through DownloadTable or UploadTable on the shared DM, and Scalar and
// Count read the result from the other side. Downloads leave existing local rows alone, while an
// upload counts a row the head office already holds as refused. Checks on exact log lines depend
// on nothing earlier being in the log.
class ManualTransfer : public BusinessDayTest {
protected:
    static QDate From() { return QDate(2013, 5, 1); }

    // A sale at the head office: header, one line, one payment.
    void HeadSale(const QString& date, int number, int amount, const QString& terminal = QStringLiteral("99"))
    {
        // The three rows share terminal, date and number, which ties the line and the payment to
        // their header. The fixed fractions 0.5 and 1.5 would show up any rounding on the way.
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHAMT, SHPERC, SHJEFL, "
                            "SHLADT) VALUES ('9999', '9999', ?, ?, ?, '2013', ?, 0.5, 0, '2013-05-01 09:30:00')"),
             {terminal, date, number, amount});
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDSAMT) "
                            "VALUES ('9999', '9999', ?, ?, ?, 1, '1001', 1.5, ?)"),
             {terminal, date, number, amount});
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                            "VALUES ('9999', '9999', ?, ?, ?, 1, '001', ?)"),
             {terminal, date, number, amount});
    }

    // A local sale header of the demo terminal.
    void LocalSale(int number, const QString& orderKey, const QString& deleted = QStringLiteral("0"))
    {
        // The date is fixed inside the default range, so callers tell sales apart by number alone.
        // The deleted flag lands in LOCAL_UPDATEGBN, from which the upload derives SHJEFL at the
        // head office.
        Exec(LocalDb(),
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHAMT, SHPERC, SHOLKY, "
                            "SHLADT, LOCAL_UPDATEGBN) VALUES ('9999', '9999', '99', '20130502', ?, 4500, 1.25, ?, "
                            "'2013-05-02 09:15:00', ?)"),
             {number, orderKey, deleted});
    }

    std::optional<int> Download(const char* table, const QDate& from = From(), const QDate& to = Day())
    {
        // An empty result means failure, so a plain truth test still passes for zero rows. The
        // table look-up is dereferenced unchecked: the name must be one FindDownloadTable knows.
        return DownloadTable(*DM, *FindDownloadTable(QString::fromLatin1(table)), from, to);
    }

    static int Count(QSqlDatabase db, const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
};

TEST_P(ManualTransfer, ARangeDownloadedTwiceAddsOnlyWhatIsMissing)
{
    HeadSale(QStringLiteral("20130501"), 1, 9000);
    HeadSale(QStringLiteral("20130502"), 1, 4500);
    HeadSale(QStringLiteral("20130502"), 2, 3000, QStringLiteral("98"));   // another terminal
    HeadSale(QStringLiteral("20130503"), 1, 1000);                          // after the range
    // Of the four headers two qualify: number 1 of 20130501 and number 1 of 20130502, both of
    // terminal 99. Lines and payments follow the same filter.
    for (const char* t : {"F4100", "F4101", "F4102"})
        ASSERT_EQ(Download(t), 2) << t << Home().Log().toStdString();
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F4100")), 2);
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F4101")), 2);
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F4102")), 2);
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F4100"),
                    QStringLiteral("LOCAL_UPDATEGBN = '0' AND SHAMT = 9000 AND SHPERC = 0.5 AND SHJEFL = 0")),
              1);
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT SDQTY FROM F4101 WHERE SDDATE = '20130501'")).toDouble(), 1.5);
    // The sale is of 1 May but the stamp is of 2 May, so LOCAL_UPDATEDT comes from the time of the
    // download rather than from the sale.
    EXPECT_TRUE(Scalar(LocalDb(), QStringLiteral("SELECT LOCAL_UPDATEDT FROM F4100 WHERE SHDATE = '20130501'"))
                    .toString()
                    .startsWith(QStringLiteral("2013-05-02")));

    // The head office's row changes; the local one stays as it was.
    Exec(HeadDb(), QStringLiteral("UPDATE F4100 SET SHAMT = 1 WHERE SHDATE = '20130501'"));
    // A third matching sale makes the second download mix two known rows with one new one: three
    // are sent and one is added.
    HeadSale(QStringLiteral("20130502"), 3, 2000);
    ClearLog();
    ASSERT_EQ(Download("F4100"), 3);   // the rows sent, whether new here or not
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F4100")), 3);
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT SHAMT FROM F4100 WHERE SHDATE = '20130501'")).toInt(), 9000);
    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();
}

TEST_P(ManualTransfer, OfflineEachDownloadLogsItsOwnError)
{
    StopHeadOffice();
    EXPECT_FALSE(Download("F4101"));
    EXPECT_FALSE(Download("F0100_NAME"));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2) << Home().Log().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TDM.F4101DNLoad Error:")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TDM.CDS_F0100DNLoad Error:")));
}

TEST_P(ManualTransfer, AValueThatDoesNotConvertEndsTheTableAndKeepsTheRowsBefore)
{
    if (IsPostgres())
        GTEST_SKIP() << "only SQLite keeps a text in a number column";
    HeadSale(QStringLiteral("20130501"), 1, 9000);
    HeadSale(QStringLiteral("20130502"), 1, 4500);
    // SQLite keeps text it cannot convert in a numeric column, so the bad value waits there until
    // the download reads it. The sale of 1 May is stored before that point and stays.
    Exec(HeadDb(), QStringLiteral("UPDATE F4100 SET SHGAMT = 'abc' WHERE SHDATE = '20130502'"));
    EXPECT_FALSE(Download("F4100"));
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F4100")), 1);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.F4100DNLoad Error:SHGAMT"))) << LogLines()[0].toStdString();
}

TEST_P(ManualTransfer, CustomersAndExpensesOfTheStoreComeDown)
{
    // Only the first customer is expected locally: ABKJDT 20130501 falls in the range and 20120101
    // lies before it.
    Exec(HeadDb(), QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABKJDT) VALUES "
                                  "('9999', '9999', 'C0000001', '김고객', '20130501'), "
                                  "('9999', '9999', 'C0000002', '이고객', '20120101')"));
    Exec(HeadDb(), QStringLiteral("INSERT INTO F6200 (DECMCD, DEBUUT, DEDATE, DESEQ, DEPOID, DEGUBN, DEAMT) VALUES "
                                  "('9999', '9999', '20130502', 1, '98', '1', 12000)"));
    ASSERT_TRUE(Download("F0100_NAME")) << Home().Log().toStdString();
    ASSERT_TRUE(Download("F6200")) << Home().Log().toStdString();
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT ABNAME FROM F0100_NAME")).toString(), QStringLiteral("김고객"));
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F0100_NAME")), 1);
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("F6200"), QStringLiteral("DEAMT = 12000 AND LOCAL_UPDATEGBN = '0'")), 1)
        << "expenses are the store's, of every terminal";
}

TEST_P(ManualTransfer, AnUploadSendsEachRowIntactAndASecondOneIsRefusedRowByRow)
{
    // The single and double quotes would break or change a statement in which values were pasted
    // as text.
    LocalSale(1, QStringLiteral("O'Reilly's"));
    LocalSale(2, QString(), QStringLiteral("1"));
    LocalSale(3, QStringLiteral("a\"b"));
    Exec(LocalDb(), QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB) "
                                   "VALUES ('9999', '9999', '98', '20130502', 1)"));   // another terminal's
    QList<int> progress;
    const TUploadTable& table = *FindUploadTable(QStringLiteral("F4100"));
    // The callback gets whole percentages, rounded down after each row: 1 of 3 is 33, 2 of 3 is
    // 66, 3 of 3 is 100. The row of terminal 98 has no part in the total.
    TUploadCounts first = UploadTable(*DM, table, From(), Day(), [&](int p) { progress << p; });
    EXPECT_EQ(progress, (QList<int>{33, 66, 100}));
    EXPECT_EQ(first.rows, 3);
    EXPECT_EQ(first.sent, 3);
    EXPECT_EQ(first.refused + first.failed, 0) << Home().Log().toStdString();
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT SHOLKY FROM F4100 WHERE SHNUMB = 1 AND SHDATE = '20130502'"))
                  .toString(),
              QStringLiteral("O'Reilly's"));
    // LocalSale sets neither SHSJDT nor SHSJTM, so the upload has to supply them, and all three
    // rows carry the same pair.
    EXPECT_EQ(Count(HeadDb(), QStringLiteral("F4100"),
                    QStringLiteral("SHDATE = '20130502' AND SHSJDT = '20130502' AND SHSJTM = '102030' "
                                   "AND SHAMT = 4500 AND SHPERC = 1.25 AND SHLADT IS NOT NULL")),
              3);
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT SHJEFL FROM F4100 WHERE SHNUMB = 2")).toInt(), 1);
    EXPECT_EQ(Count(HeadDb(), QStringLiteral("F4100"), QStringLiteral("SHPOID = '98'")), 0);

    // The head office now holds all three keys. Each row is refused on its own and the run goes
    // on, so refused is 3 and failed stays 0.
    const TUploadCounts second = UploadTable(*DM, table, From(), Day());
    EXPECT_EQ(second.sent, 0);
    EXPECT_EQ(second.refused, 3);
    EXPECT_EQ(second.failed, 0);
}

TEST_P(ManualTransfer, AFailingSendStopsTheTableAndAFailingReadSendsNothing)
{
    LocalSale(1, QString());
    LocalSale(2, QString());
    StopHeadOffice();
    const TUploadCounts stopped = UploadTable(*DM, *FindUploadTable(QStringLiteral("F4100")), From(), Day());
    EXPECT_EQ(stopped.rows, 2);
    // Both rows count as failed though there is a single log line: the first send error ends the
    // table, and the remaining row is only added to the count.
    EXPECT_EQ(stopped.failed, 2);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.cds_FDATAINSERT Error:")));

    ClearLog();
    // With the table renamed the local read fails. The head office is still down, yet no send
    // error is logged, which shows that reading comes first.
    Exec(LocalDb(), QStringLiteral("ALTER TABLE F4102 RENAME TO F4102_GONE"));
    const TUploadCounts unread = UploadTable(*DM, *FindUploadTable(QStringLiteral("F4102")), From(), Day());
    EXPECT_TRUE(unread.readFailed);
    EXPECT_EQ(unread.rows, 0);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.ado_open Error:")));
}

TEST_P(ManualTransfer, TheStartDateIsRecordedOnceAndASecondTimeFails)
{
    Exec(LocalDb(), QStringLiteral("DELETE FROM STARTDATE"));
    ASSERT_NO_THROW(InsertStartDate(*DM));
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT CNPOID FROM STARTDATE WHERE CNCMCD = '9999' AND CNBUUT = '9999'"))
                  .toString(),
              QStringLiteral("99"));
    EXPECT_TRUE(Scalar(LocalDb(), QStringLiteral("SELECT STARTDATE FROM STARTDATE")).toString().startsWith("2013-05-02"));
    // The second call reports the duplicate by throwing, and the row already recorded remains the
    // only one.
    EXPECT_THROW(InsertStartDate(*DM), std::runtime_error);
    EXPECT_EQ(Count(LocalDb(), QStringLiteral("STARTDATE")), 1);
}

KV_DATABASE_TEST_SUITE(ManualTransfer);

}  // namespace
