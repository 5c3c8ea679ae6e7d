// Payment rows: which row each booking makes, changes or removes, and the
// numbering of the rows. The sums of the rows are tested with the bill totals.
#include "engine/SaleFixture.h"
#include "engine/uKV_DataModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The arguments of one booking; a test changes what it needs.
struct Book {
    // The defaults describe a plain cash payment without an amount. The value of card ends up in
    // the row's CARD_NO, whatever the kind of payment.
    QString type = QStringLiteral("001");
    QString ssType = QStringLiteral("1");
    QString chType, card = QStringLiteral("현금"), ssDate, avil, apprNo, mdcNo, mdcNm, rtcNo, rtcNm, van;
    QString adnb = QStringLiteral("0001");
    QString bar;
    Currency price, vat;
    double dcRatio = 0;
    int qty = 0, okSv = 0, okUs = 0, okCr = 0, ptnId = 0, dvDt = 0;
    bool computOn = true, cancelled = false;

    bool operator()() const
    {
        // The arguments go by position, and many neighbours share a type (twelve strings in a row
        // at the start, six integers near the end). Two of them swapped would still compile, so
        // the order has to be kept in step with UpsertSST. Being const, the call leaves the Book
        // as it was, and a test can book the same one again.
        return DM->UpsertSST(type, ssType, chType, card, ssDate, avil, apprNo, mdcNo, mdcNm, rtcNo, rtcNm, van,
                             adnb, bar, price, vat, dcRatio, qty, okSv, okUs, okCr, ptnId, dvDt, computOn,
                             cancelled);
    }
    Book& Of(const char* t, Currency amount)
    {
        // Returning the object lets a booking be filled and made in one expression, as in
        // Book().Of("001", 5000)(). The reference to such a temporary is good until the end of
        // that statement and must not be kept.
        type = QString::fromLatin1(t);
        price = amount;
        return *this;
    }
};

// Gives each test a bill whose payment rows in vtb_SST are built by UpsertSST alone. The type code
// decides what a booking does: append a row, keep a single row up to date, or find a row by
// barcode or pattern number and change its count.
class PaymentRowsTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        if (HasFatalFailure())
            return;
        // New rows copy floor 2 and table 7 from this bill row, which ANewRowCarriesTheBooking
        // checks.
        Put(DM->vtb_MST, {{"FL_NO", 2}, {"TBL_NO", 7}}, false);
    }

    TVirtualTable& Rows() { return DM->vtb_SST; }
    // Reads a row by its number, counted from 1, without moving the table. Tests depend on that:
    // RemovingARowNumbersTheRestDown calls Summary over three rows and afterwards still finds the
    // table standing on row 2.
    TRecordView Row(int recNo) { return Rows().RecordView(recNo); }
    // TYPE:AMOUNT of every row in SEQ order, with SEQ checked to run 1..n.
    QStringList Summary()
    {
        QStringList rows;
        for (int i = 1; i <= Rows().RecordCount(); ++i) {
            EXPECT_EQ(Row(i).AsInteger("SEQ"), i);
            rows << Row(i).AsString("TYPE") + ':' + QString::number(Row(i).AsInteger("AMOUNT"));
        }
        return rows;
    }
    // The SEQ of the row the table stands on, which after a booking is the row it made or changed.
    int CurrentSeq() { return Rows().FieldByName("SEQ").AsInteger(); }
};

TEST_F(PaymentRowsTest, CashBookingsAppendRows)
{
    EXPECT_TRUE(Book().Of("001", 5000)());
    EXPECT_TRUE(Book().Of("001", 3000)());
    EXPECT_EQ(Summary(), (QStringList{"001:5000", "001:3000"}));
    EXPECT_EQ(CurrentSeq(), 2);
    // An amount of 0, or a pattern number with type 001 or 002, adds no row and still returns
    // true. The result tells that nothing failed, not that a row was made.
    EXPECT_TRUE(Book().Of("001", 0)());
    Book withPattern;
    withPattern.Of("001", 1000).ptnId = 999;
    EXPECT_TRUE(withPattern());
    withPattern.type = "002";
    EXPECT_TRUE(withPattern());
    EXPECT_EQ(Summary(), (QStringList{"001:5000", "001:3000"}));
}

TEST_F(PaymentRowsTest, AppendKindsAddARowForEveryAmount)
{
    for (const char* type : {"001", "002", "003", "004", "012"}) {
        SCOPED_TRACE(type);
        Rows().EmptyTable();
        Book b;
        b.Of(type, 1200)();
        b.Of(type, 800)();
        // For these kinds 0 is passed over; it doesn't take an earlier row off, as it does for the
        // kinds that keep one row.
        b.Of(type, 0)();
        EXPECT_EQ(Summary(), (QStringList{QString(type) + ":1200", QString(type) + ":800"}));
    }
    // Card, transfer and point card do not look at the pattern number.
    Rows().EmptyTable();
    for (const char* type : {"003", "004", "012"}) {
        Book b;
        b.Of(type, 500).ptnId = 3;
        b();
    }
    EXPECT_EQ(Summary(), (QStringList{"003:500", "004:500", "012:500"}));
}

TEST_F(PaymentRowsTest, OneRowKindsKeepOneRowWithTheLastAmount)
{
    for (const char* type : {"005", "008", "009", "011", "013", "014", "015", "016", "017", "020", "023", "998",
                             "999"}) {
        SCOPED_TRACE(type);
        Rows().EmptyTable();
        // A cash row in front shows that the one-row kinds find their row by type and leave others
        // alone. It also puts their row at SEQ 2.
        Book().Of("001", 10000)();
        Book().Of(type, 2000)();
        // The second amount replaces the first: 2000 and then 1500 leave 1500, not 3500.
        Book().Of(type, 1500)();
        EXPECT_EQ(Summary(), (QStringList{"001:10000", QString(type) + ":1500"}));
        EXPECT_EQ(CurrentSeq(), 2);
        Book().Of(type, 0)();
        EXPECT_EQ(Summary(), QStringList{"001:10000"});
        Book().Of(type, 0)();   // nothing to remove
        EXPECT_EQ(Summary(), QStringList{"001:10000"});
    }
}

TEST_F(PaymentRowsTest, AnEditedOneRowKeepsItsOtherFields)
{
    Book first;
    first.Of("005", 2000);
    first.card = "포인트";
    first.qty = 4;
    first.vat = 180;
    first.apprNo = "A-1";
    first();
    Book second;
    second.Of("005", 1500);
    second.card = "다른 글";
    second.qty = 9;
    second.vat = 136;
    second.apprNo = "B-2";
    second();
    ASSERT_EQ(Rows().RecordCount(), 1);
    // The second booking changed AMOUNT, PRICE and VAT; the text, the count and the approval
    // number are still those of the first. The count of 4 isn't multiplied in either: AMOUNT is
    // 1500, the same as PRICE. A caller that needs the other fields changed has to take the row
    // off and book it again.
    const TRecordView row = Row(1);
    EXPECT_EQ(row.AsInteger("AMOUNT"), 1500);
    EXPECT_EQ(row.AsCurrency("PRICE"), Currency(1500));
    EXPECT_EQ(row.AsCurrency("VAT"), Currency(136));
    EXPECT_EQ(row.AsString("CARD_NO"), "포인트");
    EXPECT_EQ(row.AsInteger("QTY"), 4);
    EXPECT_EQ(row.AsString("APPROVAL_NO"), "A-1");
}

TEST_F(PaymentRowsTest, VouchersCountUpAndDownByBarcode)
{
    Book voucher;
    voucher.Of("007", 10000);
    voucher.ptnId = 10000;
    voucher.bar = "B";
    voucher.qty = 1;
    // The count given is added to the row with the same barcode: 1 and 1 make 2, and AMOUNT
    // becomes 2 x 10000 = 20000, while PRICE stays the value of one voucher.
    voucher();
    voucher();
    ASSERT_EQ(Rows().RecordCount(), 1);
    EXPECT_EQ(Row(1).AsInteger("QTY"), 2);
    EXPECT_EQ(Row(1).AsInteger("AMOUNT"), 20000);
    EXPECT_EQ(Row(1).AsCurrency("PRICE"), Currency(10000));

    // Type, pattern number and price are the same, so the barcode alone makes this a row of its
    // own.
    Book other = voucher;
    other.bar = "C";
    other();
    EXPECT_EQ(Summary(), (QStringList{"007:20000", "007:10000"}));

    // A negative count takes vouchers back: 2 - 1 leaves 1 and 10000. The next one brings the
    // count to 0, which removes the row, and the voucher with barcode C moves up to SEQ 1.
    voucher.qty = -1;
    voucher();
    EXPECT_EQ(Summary(), (QStringList{"007:10000", "007:10000"}));
    EXPECT_EQ(Row(1).AsInteger("QTY"), 1);
    voucher();
    EXPECT_EQ(Summary(), QStringList{"007:10000"});
    EXPECT_EQ(Row(1).AsString("BARCODE"), "C");
}

TEST_F(PaymentRowsTest, PatternCouponsSetTheirCount)
{
    for (const char* type : {"006", "010"}) {
        SCOPED_TRACE(type);
        Rows().EmptyTable();
        Book coupon;
        coupon.Of(type, 3000);
        coupon.ptnId = 12;
        coupon.qty = 1;
        coupon();
        // Here the count is set, not added as with vouchers: 1 and then 2 leave 2, with AMOUNT 2 x
        // 3000 = 6000. Booking the same coupon count twice therefore changes nothing.
        coupon.qty = 2;
        coupon();
        ASSERT_EQ(Rows().RecordCount(), 1);
        EXPECT_EQ(Row(1).AsInteger("QTY"), 2);
        EXPECT_EQ(Row(1).AsInteger("AMOUNT"), 6000);
        coupon.qty = 0;   // no count: the row goes
        coupon();
        EXPECT_EQ(Rows().RecordCount(), 0);
    }
}

TEST_F(PaymentRowsTest, KeyedBookingsWithoutWhatTheyNeed)
{
    // One Book runs through the whole test, and each step changes a single field, so the order of
    // the steps matters. The first three bookings lack the pattern number, the count or the amount
    // in turn and must not make a row; the later ones start from a row that exists and must remove
    // it.
    Book coupon;
    coupon.Of("006", 3000);
    coupon.qty = 1;
    coupon();   // no pattern number: nothing
    EXPECT_EQ(Rows().RecordCount(), 0);
    coupon.ptnId = 4;
    coupon.qty = 0;
    coupon();   // no count: nothing
    EXPECT_EQ(Rows().RecordCount(), 0);
    coupon.qty = 1;
    coupon.price = 0;
    coupon();   // no amount: nothing
    EXPECT_EQ(Rows().RecordCount(), 0);
    coupon.price = 3000;
    coupon();
    EXPECT_EQ(Rows().RecordCount(), 1);
    coupon.price = 0;   // an amount of 0 takes the row off
    coupon();
    EXPECT_EQ(Rows().RecordCount(), 0);
    coupon.price = 3000;
    coupon();
    coupon.qty = -1;   // the count would fall to 0
    coupon();
    EXPECT_EQ(Rows().RecordCount(), 0);
}

TEST_F(PaymentRowsTest, MembershipDiscountsAppendAndRemoveTheFirst)
{
    for (const char* type : {"019", "022"}) {
        SCOPED_TRACE(type);
        Rows().EmptyTable();
        // These kinds append like cash, but 0 removes a row as with the one-row kinds. It takes
        // one row for each call, and the oldest first: 3000 goes, and 2000 becomes SEQ 1.
        Book().Of(type, 3000)();
        Book().Of(type, 2000)();
        EXPECT_EQ(Summary(), (QStringList{QString(type) + ":3000", QString(type) + ":2000"}));
        Book().Of(type, 0)();
        EXPECT_EQ(Summary(), QStringList{QString(type) + ":2000"});
    }
}

TEST_F(PaymentRowsTest, KindsWithoutARuleBookNothing)
{
    // An unknown or empty type is accepted without an error and without a row, so a caller can't
    // learn from the result that a payment was left out.
    for (const char* type : {"018", "021", "100", ""}) {
        EXPECT_TRUE(Book().Of(type, 5000)()) << type;
        EXPECT_EQ(Rows().RecordCount(), 0) << type;
    }
}

TEST_F(PaymentRowsTest, ANewRowCarriesTheBooking)
{
    // Holds the clock still, so that DATE can be compared exactly.
    Home().clock.time = QDateTime(QDate(2024, 7, 8), QTime(19, 20, 21));
    // A row in front makes the booking under test SEQ 2, so that a number fixed at 1 would be
    // noticed.
    Book().Of("001", 1000)();
    Book b;
    b.Of("003", 35000);
    b.ssType = "2";
    b.chType = "0";
    b.card = "9410-12**-****-3456";
    b.ssDate = "20240708";
    b.avil = "2812";
    b.apprNo = "30012345";
    b.mdcNo = "04";
    b.mdcNm = "삼성카드";
    b.rtcNo = "05";
    b.rtcNm = "삼성";
    b.van = "KSVAN";
    b.adnb = "0042";
    b.bar = "BAR1";
    b.vat = 3182;
    b.dcRatio = 12.5;
    b.qty = 1;
    b.okSv = 10;
    b.okUs = 20;
    b.okCr = 30;
    b.dvDt = 3;
    // This and the next value are the opposite of the defaults in Book, which shows that both
    // flags are carried through and not just left at a usual value.
    b.computOn = false;
    b.cancelled = true;
    b();
    ASSERT_EQ(Rows().RecordCount(), 2);
    EXPECT_EQ(CurrentSeq(), 2);
    const TRecordView r = Row(2);
    EXPECT_EQ(r.AsInteger("FL_NO"), 2);
    EXPECT_EQ(r.AsInteger("TBL_NO"), 7);
    EXPECT_EQ(r.AsString("POS_NO"), "99");
    EXPECT_EQ(r.AsInteger("SEQ"), 2);
    EXPECT_EQ(r.AsDateTime("DATE"), Home().clock.time);
    EXPECT_EQ(r.AsString("TYPE"), "003");
    EXPECT_FALSE(r.AsBoolean("COMPUT_ON"));
    EXPECT_EQ(r.AsString("SSTYPE"), "2");
    EXPECT_EQ(r.AsString("CASHTYPE"), "0");
    EXPECT_EQ(r.AsInteger("AMOUNT"), 35000);
    EXPECT_DOUBLE_EQ(r.AsFloat("DCRATIO"), 12.5);
    EXPECT_EQ(r.AsString("CARD_NO"), "9410-12**-****-3456");
    EXPECT_EQ(r.AsString("SSTDATE"), "20240708");
    EXPECT_EQ(r.AsString("CARDAVIL"), "2812");
    EXPECT_EQ(r.AsString("APPROVAL_NO"), "30012345");
    EXPECT_EQ(r.AsString("MDC_CODE"), "04");
    EXPECT_EQ(r.AsString("MDC_NAME"), "삼성카드");
    EXPECT_EQ(r.AsString("RTC_CODE"), "05");
    EXPECT_EQ(r.AsString("RTC_NAME"), "삼성");
    EXPECT_EQ(r.AsString("VANNM"), "KSVAN");
    EXPECT_EQ(r.AsString("ADNB"), "0042");
    EXPECT_EQ(r.AsInteger("QTY"), 1);
    EXPECT_EQ(r.AsString("BARCODE"), "BAR1");
    EXPECT_EQ(r.AsInteger("OK_SAVED"), 10);
    EXPECT_EQ(r.AsInteger("OK_USED"), 20);
    EXPECT_EQ(r.AsInteger("OK_CURR"), 30);
    EXPECT_EQ(r.AsInteger("DVDT"), 3);
    // The booking gave no pattern number, and the row holds 0 for that, not null.
    EXPECT_EQ(r.AsInteger("PTNSEQ"), 0);
    EXPECT_EQ(r.AsCurrency("PRICE"), Currency(35000));
    EXPECT_EQ(r.AsCurrency("VAT"), Currency(3182));
    EXPECT_TRUE(r.AsBoolean("CNCLAPR"));
    // OG_SEQ links a row to one already stored. A payment booked new has no such row, and
    // UpStoreSST gives rows without the link a number of their own.
    EXPECT_TRUE(r.IsNull("OG_SEQ"));
}

TEST_F(PaymentRowsTest, ACancellationIsBookedWithItsNegativeAmount)
{
    Book().Of("003", 35000)();
    // A card cancellation is a second row, so both stay visible and cancel out: 35000 - 35000 = 0.
    Book().Of("003", -35000)();
    EXPECT_EQ(Summary(), (QStringList{"003:35000", "003:-35000"}));
    Book().Of("013", 300)();
    // Type 013 keeps one row, so -300 takes the place of 300 and the two are not added up. A
    // negative amount is a booking like others; 0 is the one that removes the row.
    Book().Of("013", -300)();
    EXPECT_EQ(Summary(), (QStringList{"003:35000", "003:-35000", "013:-300"}));
}

TEST_F(PaymentRowsTest, TheTableStandsOnTheRowBooked)
{
    Book().Of("005", 1000)();
    Book().Of("001", 2000)();
    Book().Of("003", 3000)();
    EXPECT_EQ(CurrentSeq(), 3);
    // The points row is first in the table and gets edited, so the table has to go back from row 3
    // to row 1. Code that reads or completes the current row after a booking depends on this.
    Book().Of("005", 1500)();
    EXPECT_EQ(CurrentSeq(), 1);
    EXPECT_EQ(Rows().FieldByName("AMOUNT").AsInteger(), 1500);
    EXPECT_TRUE(Home().Log().contains("aprice==>1500amount==>1500")) << Home().Log().toStdString();
}

TEST_F(PaymentRowsTest, RemovingARowNumbersTheRestDown)
{
    for (int amount : {100, 200, 300, 400})
        Book().Of("001", amount)();
    // Both removals in this test first stand the table on the row whose number they pass.
    ASSERT_TRUE(Rows().Locate("SEQ", 2));
    EXPECT_TRUE(DM->DelSST(2));
    // 300 and 400 move from 3 and 4 to 2 and 3. Summary checks that SEQ has no gap, which matters
    // because new rows and DelSST go by these numbers.
    EXPECT_EQ(Summary(), (QStringList{"001:100", "001:300", "001:400"}));
    EXPECT_EQ(CurrentSeq(), 2);
    EXPECT_EQ(Rows().FieldByName("AMOUNT").AsInteger(), 300);   // the row that was 3

    Rows().Last();
    // Number 3 is now the row of 400 that was 4 before the first removal; a number remembered from
    // before a removal would name the wrong row.
    EXPECT_TRUE(DM->DelSST(3));
    EXPECT_EQ(Summary(), (QStringList{"001:100", "001:300"}));
}

TEST_F(PaymentRowsTest, AOneRowKindRemovedInTheMiddleRenumbers)
{
    Book().Of("001", 100)();
    Book().Of("005", 200)();
    Book().Of("003", 300)();
    // Removal through an amount of 0 has to close the gap as DelSST does: the card row goes from
    // SEQ 3 to 2.
    Book().Of("005", 0)();
    EXPECT_EQ(Summary(), (QStringList{"001:100", "003:300"}));
}

TEST_F(PaymentRowsTest, RemovingFromAnEmptyOrClosedTableFails)
{
    EXPECT_FALSE(DM->DelSST(1));
    Rows().Close();
    EXPECT_FALSE(DM->DelSST(1));
    // The error of the closed table is caught inside UpsertSST, logged and returned as false. This
    // is the one case in these tests where a booking returns false.
    EXPECT_FALSE(Book().Of("001", 100)());
    EXPECT_TRUE(Home().Log().contains("TDM.UpsertSST Error:")) << Home().Log().toStdString();
}

TEST_F(PaymentRowsTest, AfterTheSaleStoreNeedsAMarkedBill)
{
    // With a payment there to write, the floor number from SetUp is what makes UpStoreSST return
    // false. The accepted floors are tested in PaymentRowsStoreTest.
    Book().Of("001", 100)();
    EXPECT_FALSE(DM->UpStoreSST("0001"));   // floor 2: not a stored sale booked afterwards
}

} // namespace
