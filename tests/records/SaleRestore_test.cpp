// A stored sale back in the bill: the amounts of a restored line, the sale
// read back from the stored sets, and its return stored by the sale's key.
#include "records/PastSaleFixture.h"
#include "records/PastSaleBill.h"
#include "records/ReturnState.h"
#include "records/SaleRestore.h"
#include "records/SaleReturn.h"
#include "payment/CardCompare.h"

namespace {

using R = TDM::TPastSaleRole;

// An included VAT is taken out of the line total, an excluded one is added to it, and a free line
// has none. Example: 10,000 x 0.35 = 3,500 with VAT included gives 3,500 / 1.1 = 3,181.8, rounded
// to 3,182, and the VAT is the remaining 318.
TEST(RestoredLineAmounts, FollowTheLinesVatKind)
{
    const struct {
        Currency price;
        double qty;
        TVatKind kind;
        qint64 ttamt, slamt, vtamt;
    } cases[] = {
        {5500, 3, TVatKind::Included, 16500, 15000, 1500},
        {3000, 2, TVatKind::Free, 6000, 6000, 0},
        {1000, 1, TVatKind::Excluded, 1100, 1000, 100},
        {10000, 0.35, TVatKind::Included, 3500, 3182, 318},
    };
    for (const auto& c : cases) {
        // The third argument is the VAT rate in percent: with VAT excluded, 1,000 becomes 1,000 +
        // 100 = 1,100.
        const TRestoredAmounts a = RestoredLineAmounts(c.price, c.qty, 10, c.kind);
        EXPECT_EQ(a.ttamt, Currency(c.ttamt)) << c.qty;
        EXPECT_EQ(a.slamt, Currency(c.slamt)) << c.qty;
        EXPECT_EQ(a.vtamt, Currency(c.vtamt)) << c.qty;
    }
}

// Two types change, 001 to 010 and 006 to 011, and an empty type is treated like 001. The others
// in the table come back as they are.
TEST(ReturnSaleType, KeepsTheUnpaidSaleTypesAndCancelsOrders)
{
    const std::pair<const char*, const char*> cases[] = {
        {"001", "010"}, {"006", "011"}, {"023", "023"}, {"003", "003"}, {"004", "004"},
        {"005", "005"}, {"018", "018"}, {"002", "002"}, {"016", "016"}, {"", "010"}};
    for (const auto& [sale, stored] : cases)
        EXPECT_EQ(ReturnSaleType(QLatin1String(sale)), QLatin1String(stored)) << sale;
}

// The limit goes by calendar day and not by the hour: a deposit made on 15 January at 14:00 can
// still go back on 15 February at 23:59, but not two minutes later, on the 16th at 00:01.
TEST(PrepayWithinMonth, ADepositCanBeReturnedThroughTheSameDayOfTheNextMonth)
{
    const QDateTime made(QDate(2024, 1, 15), QTime(14, 0));
    EXPECT_TRUE(PrepayWithinMonth(made, QDateTime(QDate(2024, 2, 15), QTime(23, 59))));
    EXPECT_FALSE(PrepayWithinMonth(made, QDateTime(QDate(2024, 2, 16), QTime(0, 1))));
    EXPECT_TRUE(PrepayWithinMonth(made, QDateTime(QDate(2024, 1, 15), QTime(15, 0))));
}

// Both parts are whole and add up to the amount again: 10,999 / 1.1 = 9,999.09 gives a net of
// 9,999 and leaves 1,000 as VAT.
TEST(NetVatOf, SplitsInWholeWon)
{
    EXPECT_EQ(NetVatOf(11000).net, 10000);
    EXPECT_EQ(NetVatOf(11000).vat, 1000);
    EXPECT_EQ(NetVatOf(10999).net, 9999);
    EXPECT_EQ(NetVatOf(10999).vat, 1000);
    EXPECT_EQ(NetVatOf(0).vat, 0);
}

// A cash receipt afterwards splits as the stored sale did, not anew.
TEST(StoredSaleSplit, KeepsTheStoredSalesSplit)
{
    struct Case {
        qint64 amount, sale, net, vat, wantNet, wantVat;
    };
    // The cash part takes the sale's VAT share, 10,000 x 3,318 / 36,500 = 909, and the net is the
    // rest. A stored VAT of 0 counts as tax-free when there is a stored net; only when net and VAT
    // are both 0 is the amount split anew, 11,000 into 10,000 and 1,000.
    const Case cases[] = {
        {36500, 36500, 33182, 3318, 33182, 3318},   // the whole sale: its own split
        {10000, 36500, 33182, 3318, 9091, 909},     // the cash part: the sale's VAT share
        {5000, 5000, 5000, 0, 5000, 0},             // tax-free
        {11000, 11000, 0, 0, 10000, 1000},          // stored without a split
    };
    for (const Case& c : cases) {
        const TNetVat s = StoredSaleSplit(c.amount, c.sale, c.net, c.vat);
        EXPECT_EQ(s.net, c.wantNet) << c.amount << " of " << c.sale;
        EXPECT_EQ(s.vat, c.wantVat) << c.amount << " of " << c.sale;
    }
}

// The VAT rate and the card comparison live outside the fixture, so TearDown has to put both back
// or the next test would run with them.
class SaleRestoreTest : public PastSaleTest {
protected:
    void SetUp() override
    {
        PastSaleTest::SetUp();
        savedVat_ = gConfig.VatRatio;
        gConfig.VatRatio = 10;
    }

    void TearDown() override
    {
        gConfig.VatRatio = savedVat_;
        // A test may install a lambda that refers to its own local variables. Those are gone once
        // the test body ends, so the lambda must not stay installed.
        InstallCardCompare({});
        PastSaleTest::TearDown();
    }

    // A stored sale of two lines (2 x 4,500 and 1 x 3,000) and the given
    // payments, loaded into the past-sale sets; the bill emptied.
    void StoredSale(std::initializer_list<std::pair<const char*, int>> payments, const QString& type = "001")
    {
        // The order matters: the bill is filled, stored, and read back into the past-sale sets,
        // and only then emptied. What a test finds in the bill afterwards was put there by the
        // code under test and is not left over from the selling. The payments should cover the
        // 12,000 of the two lines unless a test does not care.
        Masters();
        PlainBill(payments);
        Store(type);
        OpenAll();
        DM->ItemClear(false, false);
    }

    QStringList Values(TVirtualTable& t, const char* field) { return Column(t, field); }

private:
    float savedVat_ = 0;
};

TEST_P(SaleRestoreTest, TheStoredSaleComesBackAsTheBillMarkedWithItsKey)
{
    StoredSale({{"001", 5000}, {"003", 7000}});
    ASSERT_TRUE(RestoreSales(*DM, "20240501", 1)) << Home().Log().toStdString();
    TVirtualTable& mst = DM->vtb_MST;
    EXPECT_EQ(mst.FieldByName("OG_CMCD").AsString(), gConfig.CompanyCode);
    EXPECT_EQ(mst.FieldByName("OG_DATE").AsString(), "20240501");
    // The OG_ columns hold the key of the stored sale. A later return finds the sale through them,
    // so the number has to match the one in the stored header.
    EXPECT_EQ(mst.FieldByName("OG_NUMB").AsInteger(), Set(R::Mst).FieldByName("SHNUMB").AsInteger());
    EXPECT_EQ(mst.FieldByName("SALETYPE").AsString(), "001");
    EXPECT_EQ(Values(DM->vtb_DTL, "ITEM_IDX"), (QStringList{"1000", "2000"}));
    EXPECT_EQ(Values(DM->vtb_DTL, "ITEM_SEQ"), (QStringList{"1", "2"}));
    EXPECT_EQ(Values(DM->vtb_DTL, "ITEM_NAME"), (QStringList{"아메리카노", "크루아상"}));
    // The amounts below belong to the first line: 2 x 4,500 = 9,000, of which 9,000 / 1.1 = 8,182
    // is net and 818 is VAT.
    DM->vtb_DTL.First();
    EXPECT_EQ(DM->vtb_DTL.FieldByName("TTAMT").AsCurrency(), Currency(9000));
    EXPECT_EQ(DM->vtb_DTL.FieldByName("SLAMT").AsCurrency(), Currency(8182));
    EXPECT_EQ(DM->vtb_DTL.FieldByName("VTAMT").AsCurrency(), Currency(818));
    EXPECT_TRUE(DM->vtb_DTL.FieldByName("INCVAT_ON").AsBoolean());
    EXPECT_EQ(Values(DM->vtb_SST, "TYPE"), (QStringList{"001", "003"}));
    EXPECT_EQ(Values(DM->vtb_SST, "AMOUNT"), (QStringList{"5000", "7000"}));
    // Each restored payment remembers the row number it had in the stored sale.
    EXPECT_EQ(Values(DM->vtb_SST, "OG_SEQ"), (QStringList{"1", "2"}));
    // The card is the second payment, so the cursor has to move there before its columns are read.
    DM->vtb_SST.Last();
    EXPECT_EQ(DM->vtb_SST.FieldByName("APPROVAL_NO").AsString(), "12345678");
    // Kept without its expiry, the number was stored masked only (a kept
    // number comes back deciphered: the card journeys cancel through it).
    EXPECT_EQ(DM->vtb_SST.FieldByName("CARD_NO").AsString(), "9410-1234-****-9012");
}

TEST_P(SaleRestoreTest, NoSaleChosenRestoresNothingAndSaysSo)
{
    OpenAll();   // an empty date
    // The sets are open but hold no row, which is answered with false and not with an exception.
    EXPECT_FALSE(RestoreSales(*DM, "20240501", 1));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

// Cancelling takes two passes: first each stored card is read again, then the cancellations are
// sent. A card missing in the first pass must leave the whole sale as it was, since a
// half-cancelled sale could not be taken back.
TEST_P(SaleRestoreTest, AStoredCardApprovalIsCancelledOnlyAfterItsCardWasReadAgain)
{
    StoredSale({{"003", 7000}, {"003", 5000}});
    ASSERT_TRUE(RestoreSales(*DM, "20240501", 1));
    QString message;
    // No re-swipe window: nothing is sent.
    EXPECT_FALSE(DM->ReturnRequest(message, false));
    EXPECT_FALSE(message.isEmpty());
    // The second card is not read: the first is not cancelled either.
    QStringList asked;
    // The answer depends on how many cards were asked for: after the first, 1 < 2 accepts it;
    // after the second, 2 < 2 is false and refuses it.
    InstallCardCompare([&](const QString& card, QString& swiped) {
        asked << card;
        swiped = card + QStringLiteral("=2512");
        return asked.size() < 2;
    });
    EXPECT_FALSE(DM->ReturnRequest(message, false));
    ASSERT_EQ(asked.size(), 2) << "both cards are asked for before anything is sent";
    EXPECT_TRUE(asked.first().startsWith("94101234")) << asked.first().toStdString();
    EXPECT_FALSE(Home().Log().contains("TDM.RequestApproval refused")) << "no request before every card was read";
    // RecordView counts from 1, so the loop runs up to and including RecordCount().
    for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n)
        EXPECT_FALSE(DM->vtb_SST.RecordView(n).AsBoolean("CNCLAPR")) << n;
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 2);
}

// No card comparison is installed here, and the request succeeds all the same: it is asked for
// only where a card payment needs it.
TEST_P(SaleRestoreTest, ACashSaleNeedsNoCancellation)
{
    StoredSale({{"001", 12000}});
    ASSERT_TRUE(RestoreSales(*DM, "20240501", 1));
    QString message;
    EXPECT_TRUE(DM->ReturnRequest(message, false));
    EXPECT_EQ(Values(DM->vtb_SST, "TYPE"), QStringList{"001"});
}

TEST_P(SaleRestoreTest, TheReturnIsStoredOnceUnderTheReturnDateWithAmountsNegated)
{
    StoredSale({{"001", 5000}, {"003", 7000}});
    TVirtualTable& list = Set(R::Mst);
    // The values are the stored sale's key (company, store, terminal, date, number), then the user
    // and the date of the return.
    TPastSaleReturn r{gConfig.CompanyCode, list.FieldByName("SHBUUT").AsString(), list.FieldByName("SHPOID").AsString(),
                      "20240501", list.FieldByName("SHNUMB").AsInteger(), "1001", "20240501"};
    const int sold = r.number;
    const int number = StorePastSaleReturn(*DM, r);
    EXPECT_GT(number, sold);
    // The sets still show the state before the return, so they are loaded again.
    OpenAll();
    // The newest sale comes first in the list, so the return stands above the sale it takes back,
    // and the payment and line sets below belong to the return.
    EXPECT_EQ(Values(Set(R::Mst), "SHPNTY"), (QStringList{"010", "001"}));
    // A return is marked with -1 and the returned sale with the number of its return, which is how
    // a second return can be refused.
    EXPECT_EQ(Values(Set(R::Mst), "RETRUNED"), (QStringList{"-1", QString::number(number)}));
    EXPECT_EQ(Values(Set(R::Mst), "TOT_MECHUL").first().toInt(), -Values(Set(R::Mst), "TOT_MECHUL").last().toInt());
    EXPECT_EQ(Values(Set(R::Sst), "SSAMT"), (QStringList{"-5000", "-7000"}));
    EXPECT_EQ(Values(Set(R::Dtl), "SDQTY"), (QStringList{"-2", "-1"}));
    // A sale returned once is not returned again, and nothing more is written.
    EXPECT_ANY_THROW(StorePastSaleReturn(*DM, r));
    // One sale and one return, with two payments each; the refused attempt left nothing behind.
    EXPECT_EQ(LocalCount("F4100"), 2);
    EXPECT_EQ(LocalCount("F4102"), 4);
}

// Hourly figures book a return at the hour it was made, not at the sale's;
// its upload carries that time to the head office.
TEST_P(SaleRestoreTest, APastSaleReturnIsStoredAtTheTimeItIsMade)
{
    StoredSale({{"001", 5000}});
    TVirtualTable& list = Set(R::Mst);
    TPastSaleReturn r{gConfig.CompanyCode, list.FieldByName("SHBUUT").AsString(), list.FieldByName("SHPOID").AsString(),
                      "20240501", list.FieldByName("SHNUMB").AsInteger(), "1001", "20240503"};
    // The sale is of 1 May and the clock says 3 May, 16:20:05, so the stored time can only be that
    // of the return: 162005.
    Home().clock.time = QDateTime(QDate(2024, 5, 3), QTime(16, 20, 5));
    const int number = StorePastSaleReturn(*DM, r);
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT SHTIME FROM F4100 WHERE SHDATE = '20240503' AND SHNUMB = %1").arg(number))
                  .toString(),
              QStringLiteral("162005"));
    // A return's batch starts with RT|$, which picks it out from the batch of the sale itself; its
    // last value is the time.
    EXPECT_TRUE(LocalScalar(QStringLiteral("SELECT TLDATA FROM TBLSALELOG WHERE TLDATA LIKE 'RT|$%'"))
                    .toString()
                    .endsWith(QStringLiteral(",'','162005'")));
}

// A sale stored offline and uploaded, then returned at the head office: the
// local list shows it returned too, so that no offline return pays it out
// again; before the upload its return state is the till's own.
TEST_P(SaleRestoreTest, ASaleUploadedThenReturnedAtTheHeadOfficeIsReturnedLocallyToo)
{
    StoredSale({{"001", 5000}});
    TVirtualTable& list = Set(R::Mst);
    // The barcode is copied because the set it comes from is loaded again further down.
    const QString barcode = list.FieldByName("SHYBAR").AsString();
    EXPECT_FALSE(UploadedToHeadOffice(*DM, barcode)) << "waiting for the upload";
    TPastSaleReturn r{gConfig.CompanyCode, list.FieldByName("SHBUUT").AsString(), list.FieldByName("SHPOID").AsString(),
                      "20240501", list.FieldByName("SHNUMB").AsInteger(), "1001", "20240501"};
    StartOnline();
    Home().clock.time = QDateTime(QDate(2024, 5, 1), QTime(18, 0));   // the sale's day: it goes up
    // The upload has to succeed first, because a sale that is not yet uploaded is returned in the
    // local database instead.
    ASSERT_TRUE(DM->localToServerDataMove()) << Home().Log().toStdString();
    EXPECT_TRUE(UploadedToHeadOffice(*DM, barcode));

    const int number = StorePastSaleReturn(*DM, r);
    ASSERT_GT(number, 0);
    gConfig.CnChkSerIn = false;   // offline again
    OpenAll();
    // The return's number shows on the local sale although the return itself was written only at
    // the head office.
    EXPECT_EQ(Values(Set(R::Mst), "RETRUNED"), QStringList{QString::number(number)});
    EXPECT_EQ(LocalCount("F4100"), 1) << "the return is the head office's alone";
}

TEST_P(SaleRestoreTest, AReturnReceiptIsNotReturned)
{
    StoredSale({{"001", 5000}});
    TVirtualTable& list = Set(R::Mst);
    TPastSaleReturn r{gConfig.CompanyCode, list.FieldByName("SHBUUT").AsString(), list.FieldByName("SHPOID").AsString(),
                      "20240501", list.FieldByName("SHNUMB").AsInteger(), "1001", "20240501"};
    // The key now points at the return: its date equals the sale's date here, so exchanging the
    // number is enough.
    r.number = StorePastSaleReturn(*DM, r);
    EXPECT_ANY_THROW(StorePastSaleReturn(*DM, r));
    EXPECT_EQ(LocalCount("F4100"), 2);
}

TEST_P(SaleRestoreTest, TheRestoredBillIsStoredAgainAsItsReturn)
{
    StoredSale({{"001", 12000}});
    ASSERT_TRUE(RestoreSales(*DM, "20240501", 1));
    const QDateTime now(QDate(2024, 5, 3), QTime(16, 20, 5));
    Home().clock.time = now;
    // The bill was restored before, so the number of the sale to return is taken from the bill's
    // own OG_NUMB.
    ASSERT_TRUE(ReturnSale(*DM, DM->vtb_MST.FieldByName("OG_NUMB").AsInteger())) << Home().Log().toStdString();
    EXPECT_TRUE(DM->vtb_MST.FieldByName("RT_ON").AsBoolean());
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_EDT").AsDateTime(), now) << "the return keeps its own time";
    // The start is moved to the time of the return as well; the restored bill does not keep the
    // time of the sale.
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_SDT").AsDateTime(), now);
    OpenAll();
    EXPECT_EQ(Values(Set(R::Mst), "SHPNTY"), (QStringList{"010", "001"}));
    EXPECT_LT(Values(Set(R::Mst), "TOT_MECHUL").first().toInt(), 0);
}

TEST_P(SaleRestoreTest, TheCashRowsOfAPastSaleArePreparedForACashReceipt)
{
    StoredSale({{"001", 5000}, {"003", 7000}});
    // This reads the stored sets directly, without RestoreSales before it. The card payment is
    // left out, and OG_SEQ ties the cash row to payment 1 of the stored sale.
    CashBillSst(*DM);
    EXPECT_EQ(Values(DM->vtb_SST, "TYPE"), QStringList{"001"});
    EXPECT_EQ(Values(DM->vtb_SST, "OG_SEQ"), QStringList{"1"});
}

} // namespace

// This stands outside the unnamed namespace, whose names can still be used in the rest of the
// file.
KV_DATABASE_TEST_SUITE(SaleRestoreTest);
