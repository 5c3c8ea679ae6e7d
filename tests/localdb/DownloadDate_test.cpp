// The download date in STARTDATE and the receipt barcode counter in F4114.
#include "localdb/DownloadDate.h"
#include "support/LocalTerminalTest.h"

#include "engine/uKV_DataModule.h"

namespace {

// Runs the data module's download-day and barcode-counter calls against real local tables and
// reads the rows back with plain SQL. The day tests seed STARTDATE, call INPUTDNDate, then compare
// both the stored column and the text from ReadDownloadDate. The barcode tests first go online and
// put sales in the head office's F4100; loadBarcode then writes one F4114 row and a log line. The
// terminal under test is number 99, so rows for 98 show that its neighbours are ignored.
class DownloadDateTest : public LocalTerminalTest {
protected:
    // Left out, downDate is an invalid QVariant, so the row starts without a download day.
    void AddStartDateRow(const QString& poid, const QVariant& downDate = {})
    {
        Local(QStringLiteral("INSERT INTO STARTDATE (STARTDATE, CNCMCD, CNBUUT, CNPOID, DOWNDT) "
                             "VALUES ('2024-03-05 00:00:00', '9999', '9999', ?, ?)"),
              {poid, downDate});
    }

    QVariant StoredDownDate(const QString& poid)
    {
        const TRowSet rows = LocalRows(QStringLiteral("SELECT DOWNDT FROM STARTDATE WHERE CNPOID = :P"),
                                       {Param(QStringLiteral("P"), poid)});
        // Three outcomes stay distinct: a missing row gives a text, an empty column an invalid
        // QDateTime, and a recorded day a valid one.
        return rows.IsEmpty() ? QVariant(QStringLiteral("<no row>")) : QVariant(rows.FieldByName(QStringLiteral("DOWNDT")).AsDateTime());
    }

    QString StoredBarcode()
    {
        const TRowSet rows = LocalRows(QStringLiteral("SELECT BCbarcode FROM F4114 WHERE BCCMCD = '9999' "
                                                      "AND BCBUUT = '9999' AND BCPOID = '99'"));
        // A row with an empty barcode must not look like a missing row, because a load without
        // sales stores exactly that.
        return rows.IsEmpty() ? QStringLiteral("<no row>") : rows.FieldByName(QStringLiteral("BCbarcode")).AsString();
    }

    void AddHeadOfficeSale(const char* poid, const char* date, int numb, const char* barcode)
    {
        // The values go into the SQL text unescaped, so they must not contain quotes. The two-text
        // arg fills %1 and %2 in one pass; the later calls then take %3 and %4 in turn.
        Home().OnHeadOffice(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR) "
                                           "VALUES ('9999', '9999', '%1', '%2', %3, '%4')")
                                .arg(QLatin1String(poid), QLatin1String(date))
                                .arg(numb)
                                .arg(QLatin1String(barcode)));
    }
};

TEST_P(DownloadDateTest, RecordsTheDayAtMidnight)
{
    AddStartDateRow(QStringLiteral("99"));
    AddStartDateRow(QStringLiteral("98"));

    // Two seconds before midnight: rounding would give March 6, so the expected March 5 at 00:00
    // shows that the time is cut off.
    ASSERT_NO_THROW(DM->INPUTDNDate(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 58))));

    EXPECT_EQ(StoredDownDate(QStringLiteral("99")), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_EQ(StoredDownDate(QStringLiteral("98")), QVariant(QDateTime()));   // another terminal's row stays
    EXPECT_EQ(ReadDownloadDate(*DM), QStringLiteral("2024-03-05"));
}

TEST_P(DownloadDateTest, WithoutItsRowNothingIsCreated)
{
    AddStartDateRow(QStringLiteral("98"));
    // Matching no row is not an error: the call neither throws nor inserts.
    ASSERT_NO_THROW(DM->INPUTDNDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0))));
    EXPECT_EQ(LocalCount(QStringLiteral("STARTDATE")), 1);
    EXPECT_EQ(StoredDownDate(QStringLiteral("99")), QVariant(QStringLiteral("<no row>")));
}

TEST_P(DownloadDateTest, AFailingDatabaseReachesTheCaller)
{
    Local(QStringLiteral("DROP TABLE STARTDATE"));
    EXPECT_ANY_THROW(DM->INPUTDNDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0))));
    EXPECT_ANY_THROW(ReadDownloadDate(*DM));
}

TEST_P(DownloadDateTest, MissingRowOrEmptyDateReadsAsTheZeroDate)
{
    // No row at first, then a row with an empty day: both read as 1899-12-30, which
    // NoDownloadRecorded takes as none.
    EXPECT_EQ(ReadDownloadDate(*DM), QStringLiteral("1899-12-30"));
    AddStartDateRow(QStringLiteral("99"));
    EXPECT_EQ(ReadDownloadDate(*DM), QStringLiteral("1899-12-30"));
    Local(QStringLiteral("UPDATE STARTDATE SET DOWNDT = '2019-12-31 00:00:00'"));
    EXPECT_EQ(ReadDownloadDate(*DM), QStringLiteral("2019-12-31"));
}

TEST(DownloadDateText, BelowTheYear2000MeansNoneRecorded)
{
    EXPECT_TRUE(NoDownloadRecorded(QStringLiteral("1899-12-30")));
    EXPECT_TRUE(NoDownloadRecorded(QStringLiteral("1999-12-31")));
    EXPECT_TRUE(NoDownloadRecorded(QString()));
    EXPECT_FALSE(NoDownloadRecorded(QStringLiteral("2000-01-01")));
    EXPECT_FALSE(NoDownloadRecorded(QStringLiteral("2024-03-05")));
}

TEST_P(DownloadDateTest, BarcodeCounterTakesTheTerminalsHighestSinceJuly2013)
{
    StartOnline();
    // The two rows that must be left out carry the highest barcodes, so losing either the date or
    // the terminal condition would change the stored result.
    AddHeadOfficeSale("99", "20240301", 1, "2403019900010");
    AddHeadOfficeSale("99", "20240302", 2, "2403029900020");
    AddHeadOfficeSale("99", "20130630", 3, "9999999999999");   // before July 2013
    AddHeadOfficeSale("98", "20240302", 1, "9999999999998");   // another terminal

    ASSERT_TRUE(DM->loadBarcode()) << Home().Log().toStdString();

    EXPECT_EQ(StoredBarcode(), QStringLiteral("2403029900020"));
    EXPECT_EQ(LogLines(), QStringList{QStringLiteral("2403029900020")});
}

TEST_P(DownloadDateTest, ASecondBarcodeLoadIsRefusedAndKeepsTheFirst)
{
    StartOnline();
    AddHeadOfficeSale("99", "20240301", 1, "2403019900010");
    ASSERT_TRUE(DM->loadBarcode());
    AddHeadOfficeSale("99", "20240302", 2, "2403029900020");
    // Clears the first load's line, so the log below holds the second load alone.
    QFile::remove(gsLogFile);

    EXPECT_FALSE(DM->loadBarcode());

    EXPECT_EQ(StoredBarcode(), QStringLiteral("2403019900010"));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    // The new barcode is logged before the row is stored, so it appears even though the store is
    // then refused and F4114 keeps the old value.
    EXPECT_EQ(lines[0], QStringLiteral("2403029900020"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TDM.Loadbarcode Error:"))) << lines[1].toStdString();
}

TEST_P(DownloadDateTest, BarcodeLoadWithoutSalesOrWithoutHeadOffice)
{
    EXPECT_FALSE(DM->loadBarcode());   // no channel
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.Loadbarcode Error:")));
    EXPECT_EQ(StoredBarcode(), QStringLiteral("<no row>"));

    StartOnline();
    EXPECT_TRUE(DM->loadBarcode());
    // The row is written even without sales, with an empty barcode.
    EXPECT_EQ(StoredBarcode(), QString());
    // The single line is still the error from the offline attempt above, since the log was not
    // cleared in between.
    EXPECT_EQ(LogLines().size(), 1) << "no empty line for a terminal without sales";
}

KV_DATABASE_TEST_SUITE(DownloadDateTest);

} // namespace
