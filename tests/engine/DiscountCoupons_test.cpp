// The member's coupon list, from the head office or the local copy, and the
// patterns of a waiting order merged into the bill.
#include "records/OpenOrderFixture.h"

#include "platform/RowSet.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class CouponListTest : public OpenOrderTest {
protected:
    void SetUp() override
    {
        OpenOrderTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so this one
        // would carry on and write the member on an incomplete set-up.
        if (IsSkipped() || HasFatalFailure())
            return;
        SetMember(QStringLiteral("00000001"));
    }

    // The head office's demo member holds a coupon: issued by the head office
    // (store '0000') for pattern 1, not used yet.
    void StartWithCoupon() { StartOnline(); }

    static void SetMember(const QString& member)
    {
        // An existing header row is edited, not joined by a second one, so the member can be
        // changed in the middle of a test.
        if (DM->vtb_MST.IsEmpty())
            DM->vtb_MST.Append();
        else
            DM->vtb_MST.Edit();
        DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).SetAsString(member);
        DM->vtb_MST.Post();
    }

    // The coupons as "TIBUUT/TIDATE/TIHATY/TISEQ:TIHPSQ".
    static QStringList Coupons(const TRowSet& rows)
    {
        // Rows are taken in the order of the set and not sorted, so a comparison with this list
        // also checks the order in which the coupons were read.
        QStringList out;
        for (int row = 0; row < rows.RowCount(); ++row) {
            out << QStringLiteral("%1/%2/%3/%4:%5")
                       .arg(rows.Value(row, QStringLiteral("TIBUUT")).toString(),
                            rows.Value(row, QStringLiteral("TIDATE")).toString(),
                            rows.Value(row, QStringLiteral("TIHATY")).toString(),
                            rows.Value(row, QStringLiteral("TISEQ")).toString(),
                            rows.Value(row, QStringLiteral("TIHPSQ")).toString());
        }
        return out;
    }
};

TEST_P(CouponListTest, HeadOfficeListsTheMembersCoupon)
{
    StartWithCoupon();
    // The list from the head office is left in cds_Coupon and the local one in asp_Coupon. At most
    // one of them is set after a call, and callers have to look at both.
    ASSERT_TRUE(DM->GetCustCpn(3, true)) << Home().Log().toStdString();
    ASSERT_TRUE(DM->cds_Coupon);
    EXPECT_FALSE(DM->asp_Coupon);
    const TRowSet& rows = *DM->cds_Coupon;
    ASSERT_EQ(Coupons(rows), QStringList{"0000/20260105/003/1:2"});
    EXPECT_EQ(rows.Value(0, QStringLiteral("TIBIGO")).toString(), QStringLiteral("회원 할인 쿠폰 10%"));
    EXPECT_DOUBLE_EQ(rows.Value(0, QStringLiteral("TIDCRT")).toDouble(), 10.0);
    EXPECT_EQ(rows.Value(0, QStringLiteral("TIAMT")).toInt(), 0);

    // Passing false closes the list and still returns true, so a true result does not mean that
    // there is a list to read.
    ASSERT_TRUE(DM->GetCustCpn(3, false));
    EXPECT_FALSE(DM->cds_Coupon);
}

TEST_P(CouponListTest, UsedCouponsOnlyOnTheMemberScreen)
{
    StartWithCoupon();
    Home().OnHeadOffice(QStringLiteral("UPDATE F4400 SET TIEDFL = 1 WHERE TIADNB = '00000001'"));
    // With 3 as the first argument a used coupon is left out, and with 0 it is listed. An empty
    // result still leaves cds_Coupon set, unlike a call without a member.
    ASSERT_TRUE(DM->GetCustCpn(3, true));
    EXPECT_TRUE(Coupons(*DM->cds_Coupon).isEmpty());
    ASSERT_TRUE(DM->GetCustCpn(0, true));
    EXPECT_EQ(Coupons(*DM->cds_Coupon), QStringList{"0000/20260105/003/1:2"});
}

TEST_P(CouponListTest, OfflineReadsTheLocalCopy)
{
    const QString insert = QStringLiteral(
        "INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIADNB, TIHPSQ, TIEDFL, TIAMT) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Of the five rows, two belong to this company and member and have TIHATY "003". They are
    // entered oldest first but expected newest first, so the order must come from the query.
    Local(insert, {"9999", "9999", "20260201", "003", 1, "00000001", 2, 0, 1000});
    Local(insert, {"9999", "9999", "20260301", "003", 2, "00000001", 3, 0, 2000});
    Local(insert, {"9999", "9999", "20260301", "003", 3, "00000002", 2, 0, 1000});   // another member
    Local(insert, {"9999", "9999", "20260301", "001", 4, "00000001", 0, 0, 50000});   // a gift certificate
    Local(insert, {"8888", "8888", "20260301", "003", 5, "00000001", 2, 0, 1000});   // another company
    ASSERT_TRUE(DM->GetCustCpn(0, true)) << Home().Log().toStdString();
    EXPECT_FALSE(DM->cds_Coupon);
    ASSERT_TRUE(DM->asp_Coupon);
    EXPECT_EQ(Coupons(*DM->asp_Coupon), (QStringList{"9999/20260301/003/2:3", "9999/20260201/003/1:2"}));
}

TEST_P(CouponListTest, NoMemberOrClosingLeavesNoList)
{
    StartWithCoupon();
    ASSERT_TRUE(DM->GetCustCpn(3, true));
    ASSERT_TRUE(DM->cds_Coupon);
    // An empty member is not an error: the call returns true, but the list of the previous member
    // has to go, or his coupons would still be offered.
    SetMember(QString());
    EXPECT_TRUE(DM->GetCustCpn(3, true));
    EXPECT_FALSE(DM->cds_Coupon);
    EXPECT_FALSE(DM->asp_Coupon);
}

TEST_P(CouponListTest, FailureIsLoggedAndLeavesNoList)
{
    // StartWithCoupon is not called here, so the read goes to the local table. Without that table
    // the call returns false and writes a single line to the log.
    Local(QStringLiteral("DROP TABLE F4400"));
    EXPECT_FALSE(DM->GetCustCpn(3, true));
    EXPECT_FALSE(DM->asp_Coupon);
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("TDM.GetCustCpn Error:")));
}

KV_DATABASE_TEST_SUITE(CouponListTest);

class WaitingOrderPatternsTest : public OpenOrderTest {
protected:
    void AddPricedLine(int floor, int tableNo, int idx, int price)
    {
        // AddLine posts the row first, then it is edited and posted again with the fields that
        // pricing needs. The old reductions are set to zero so that a later PTNDC can only come
        // from a pattern.
        AddLine(floor, tableNo, idx, 0, 1);
        DM->vtb_DTL.Edit();
        for (const char* field : {"ITEM_PRICE", "ITEM_PRICE1"})
            DM->vtb_DTL.FieldByName(QLatin1String(field)).SetAsCurrency(Currency(price));
        for (const char* field : {"DC_AMT", "PTNDC", "DCAMT", "DC_PRICE"})
            DM->vtb_DTL.FieldByName(QLatin1String(field)).SetAsCurrency(Currency());
        // DCP_ON lets the line take part in patterns; a line without it would get no share.
        for (const char* field : {"DCP_ON", "VAT_ON", "INCVAT_ON"})
            DM->vtb_DTL.FieldByName(QLatin1String(field)).SetAsBoolean(true);
        for (const char* field : {"SV_ON", "DC_ON", "USE_PT", "takeoutflag"})
            DM->vtb_DTL.FieldByName(QLatin1String(field)).SetAsBoolean(false);
        DM->vtb_DTL.FieldByName(QStringLiteral("MEGU")).SetAsString(QString());
        DM->vtb_DTL.Post();
    }
};

// The pattern parked with a waiting order is applied to the merged bill.
TEST_P(WaitingOrderPatternsTest, MergedBillTakesTheParkedPattern)
{
    ClearBill();
    DM->vtb_MST.Edit();
    SetNumbers(DM->vtb_MST, 0, 99);
    DM->vtb_MST.Post();
    AddPricedLine(0, 99, 120000100, 3000);
    // The pattern is written straight into the bill as an amount of 1000, without going through
    // RegDcSales. It carries the same floor and table numbers as the bill, so that it is saved
    // along with the order.
    DM->vtb_DCM.Append();
    SetNumbers(DM->vtb_DCM, 0, 99);
    for (const auto& [field, value] : std::vector<std::pair<const char*, QVariant>>{
             {"SEQ", 1}, {"DPSEQ", 1}, {"DPGUBN", "1"}, {"DPDAMT", 1000}, {"DPCNT", 1}, {"DPDOFL", true},
             {"DPDCFL", true}, {"DPDTL", 0}, {"TISEQ", 0}})
        DM->vtb_DCM.FieldByName(QLatin1String(field)).SetValue(value);
    DM->vtb_DCM.Post();
    ASSERT_TRUE(DM->SaveWaitTbl(101, 3)) << Home().Log().toStdString();

    // The bill is emptied after saving, so the pattern and the 3000 line can only return through
    // LoadWaitTable. The new 7000 line has no discount of its own.
    ClearBill();
    DM->vtb_MST.Edit();
    SetNumbers(DM->vtb_MST, 0, 99);
    DM->vtb_MST.Post();
    AddPricedLine(0, 99, 130000100, 7000);
    ASSERT_TRUE(DM->LoadWaitTable(101, 3)) << Home().Log().toStdString();

    QList<Currency> shares;
    for (DM->vtb_DTL.First(); !DM->vtb_DTL.Eof(); DM->vtb_DTL.Next())
        shares << DM->vtb_DTL.FieldByName(QStringLiteral("PTNDC")).AsCurrency();
    // The test does not rely on where the merged lines end up, so the shares are sorted first.
    // 1000 over 3000 and 7000 gives 300 and 700; spread before the merge, the whole 1000 would sit
    // on the first line.
    std::sort(shares.begin(), shares.end());
    EXPECT_EQ(shares, (QList<Currency>{300, 700}));
    EXPECT_EQ(DM->vtb_MST.FieldByName(QStringLiteral("PTNSUM")).AsCurrency(), Currency(1000));
    // Saved so as the counter's order.
    const TRowSet stored = LocalRows(QStringLiteral("SELECT SUM(PTNDC) AS S FROM TBLDTL WHERE FL_NO = 0 AND TBL_NO = 99"));
    EXPECT_EQ(stored.FieldByName(QStringLiteral("S")).AsCurrency(), Currency(1000));
}

KV_DATABASE_TEST_SUITE(WaitingOrderPatternsTest);

} // namespace
