// The reprint of a stored sale against the receipt the bill printed, and the
// simple receipt of one short receipt per payment.
#include "records/PastSaleFixture.h"

#include "receipts/ReceiptFromBill.h"
#include "receipts/PastSaleReceipt.h"
#include "platform/TextHelpers.h"

namespace {

using R = TDM::TPastSaleRole;

const QString kNormalMode = QString::fromLatin1("\x1b\x21\x00", 3);
const QString kCut = QString::fromLatin1("\x1bi");

class PastReceiptTest : public PastSaleTest {
protected:
    void SetUp() override
    {
        PastSaleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.StoreName = QStringLiteral("데모점");
        gConfig.BranchName = QStringLiteral("본점");
        gConfig.PosID = QStringLiteral("99");
        gConfig.RegNo = QStringLiteral("1234567890");
        gConfig.PrBarcode = true;
        gConfig.PrMessage1 = QStringLiteral("감사합니다");
    }

    TPastSaleSource Source()
    {
        return {Set(R::Mst), Set(R::Dtl), Set(R::Sst), Set(R::Dcm), Set(R::Ord)};
    }

    // What the bill's own receipt printed, as the reprint tells it: no
    // print-mode bytes, the supply line headed "청구내역", and a single rule
    // closing the totals.
    static QStringList AsReprinted(QStringList lines)
    {
        lines[1].remove(kNormalMode);
        int supply = 0;
        while (supply < lines.size() && !lines[supply].startsWith(QStringLiteral("                     공급가액 ")))
            ++supply;
        if (supply == lines.size())
            return lines;
        lines[supply] = QStringLiteral("청구내역") + lines[supply].mid(8);
        for (int i = supply; i < lines.size(); ++i)
            if (lines[i] == ReceiptText::DoubleRule()) {
                lines[i] = ReceiptText::SingleRule();
                break;
            }
        return lines;
    }

    // A member's rate coupon issued before (its own text, its value 0) and an
    // amount pattern taken twice, on a bill of two lines that take patterns,
    // stored and reprinted.
    void ExpectCouponsReprintedAsPrinted()
    {
        Masters();
        Stored(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIADNB, TIAMT, TIDCRT, TIMESU, "
                              "TIBIGO, TIEDFL, TIHPSQ) VALUES ('9999', '9999', '20240101', '003', 1, 'M0000001', 0, 10, "
                              "1, '회원 할인 쿠폰 10%', 0, 1)"));
        // The patterns as the head office and the terminal's own list keep them.
        Stored(QStringLiteral("DELETE FROM F0250 WHERE DPCMCD = '9999' AND DPBUUT = '9999'"));
        Stored(QStringLiteral("INSERT INTO F0250 (DPCMCD, DPBUUT, DPSEQ, DPBIGO, DPDAMT, DPDCRT) VALUES "
                              "('9999', '9999', 1, '직원 할인 10%', 0, 10), ('9999', '9999', 2, '천원 할인', 1000, 0)"));
        Local(QStringLiteral("INSERT INTO Fptnm (DPSEQ, DPBIGO, DPDAMT, DPDCRT) VALUES "
                             "(1, '직원 할인 10%', 0, 10), (2, '천원 할인', 1000, 0)"));
        PlainBill({{"001", 8800}});
        TVirtualTable& patterns = DM->vtb_PtnM;
        if (!patterns.Active())
            patterns.Open();
        patterns.EmptyTable();
        AddRow(patterns, {{"DPSEQ", 1}, {"DPBIGO", "직원 할인 10%"}, {"DPDAMT", 0}, {"DPDCRT", 10.0},
                          {"DPDOFL", true}, {"DPDCFL", true}, {"DPGUBN", "1"}, {"DPDTL", 0}});
        AddRow(patterns, {{"DPSEQ", 2}, {"DPBIGO", "천원 할인"}, {"DPDAMT", 1000}, {"DPDCRT", 0.0},
                          {"DPDOFL", true}, {"DPDCFL", true}, {"DPGUBN", "1"}, {"DPDTL", 0}});
        TVirtualTable& lines = DM->vtb_DTL;
        for (lines.First(); !lines.Eof(); lines.Next())
            EditRow(lines, {{"DCP_ON", true}});
        // In the stored rows' order: the sale's own patterns before the coupons.
        ASSERT_EQ(DM->RegDcSales(2, 2, 0, QString(), QString(), QString()), 0);
        ASSERT_EQ(DM->RegDcSales(1, 1, 1, QStringLiteral("9999"), QStringLiteral("20240101"), QStringLiteral("003")), 0);
        ASSERT_TRUE(DM->ApplyPtnDC());
        DM->RefreshVTBS();
        Store();
        const QStringList printed = ReceiptLines(ReceiptFromBill(*DM, QStringLiteral("001"), false, 0).data);
        ASSERT_EQ(printed.filter(QStringLiteral("직원 할인 10% * 1매")).size(), 1) << printed.join(u'\n').toStdString();
        OpenAll();
        const QStringList reprinted = PastReceiptLines(Source(), false, false);
        EXPECT_EQ(reprinted, AsReprinted(printed)) << printed.join(u'\n').toStdString() << "\n----\n"
                                                   << reprinted.join(u'\n').toStdString();
    }
};

TEST_P(PastReceiptTest, TheReprintFollowsTheReceiptTheBillPrinted)
{
    Masters();
    PlainBill({{"001", 5000}, {"003", 7000}});
    Store();
    const QStringList printed = ReceiptLines(ReceiptFromBill(*DM, QStringLiteral("001"), false, 0).data);
    OpenAll();
    const QStringList reprinted = PastReceiptLines(Source(), false, false);
    EXPECT_EQ(reprinted, AsReprinted(printed)) << printed.join(u'\n').toStdString() << "\n----\n"
                                               << reprinted.join(u'\n').toStdString();
}

TEST_P(PastReceiptTest, OnlineTheReprintIsTheSame)
{
    Online();
    Masters();
    PlainBill({{"003", 12000}});
    Store();
    const QStringList printed = ReceiptLines(ReceiptFromBill(*DM, QStringLiteral("001"), false, 0).data);
    OpenAll();
    EXPECT_EQ(PastReceiptLines(Source(), false, false), AsReprinted(printed));
}

// The reprint prints each pattern as the receipt did: the pattern's text and
// the discount the sale gave, also for a rate coupon issued before (whose
// stored value is 0 and whose issued text is its own).
TEST_P(PastReceiptTest, TheReprintPrintsTheCouponsAsTheReceiptDid)
{
    ExpectCouponsReprintedAsPrinted();
}

TEST_P(PastReceiptTest, OnlineTheReprintPrintsTheCouponsAsTheReceiptDid)
{
    Online();
    ExpectCouponsReprintedAsPrinted();
}

TEST_P(PastReceiptTest, TheViewShowsTheBarcodeAsText)
{
    PlainBill({{"001", 20000}});
    const QString barcode = Store();
    OpenAll();
    const QStringList view = PastReceiptLines(Source(), true, false);
    EXPECT_TRUE(view.contains(QStringLiteral("바코드 : ") + barcode)) << view.join(u'\n').toStdString();
    const QStringList print = PastReceiptLines(Source(), false, false);
    EXPECT_FALSE(print.contains(QStringLiteral("바코드 : ") + barcode));
    EXPECT_EQ(print.filter(barcode).size(), 1);
}

TEST_P(PastReceiptTest, ASimpleReceiptIsOneShortReceiptPerPayment)
{
    PlainBill({{"001", 5000}, {"003", 11000}});
    Store();
    OpenAll();
    const QStringList lines = PastReceiptLines(Source(), false, true);
    const QString title = QStringLiteral("|") + strPadC(QStringLiteral("영수증"), 40) + QStringLiteral("|");
    EXPECT_EQ(lines.count(title), 2);
    // Each short receipt: total, supply value at 1/1.1, VAT, amount paid.
    EXPECT_TRUE(lines.contains(ReceiptText::AmountLines(QStringLiteral("청구내역             합계금액 "), Currency(11000))[0]));
    EXPECT_TRUE(lines.contains(ReceiptText::AmountLines(QStringLiteral("                     공급가액 "), Currency(10000))[0]));
    EXPECT_TRUE(lines.contains(ReceiptText::AmountLines(QStringLiteral("                     부 가 세 "), Currency(1000))[0]));
    EXPECT_TRUE(lines.contains(ReceiptText::AmountLines(QStringLiteral("                     현금결제 "), Currency(5000))[0]));
    EXPECT_EQ(lines.filter(QStringLiteral("** 신용카드 승인 **")).size(), 1);
    // The first ends with four blank lines and the cut; the last, printed, without.
    EXPECT_EQ(lines.count(kCut), 1);
    EXPECT_NE(lines.last(), kCut);
    EXPECT_NE(lines.last(), QStringLiteral(" "));
    // On screen the last keeps its end.
    EXPECT_EQ(PastReceiptLines(Source(), true, true).last(), kCut);
}

TEST_P(PastReceiptTest, ASimpleReceiptWithoutShortReceiptsIsTheHeaderAlone)
{
    PlainBill({{"009", 20000}});
    Store();
    OpenAll();
    const QStringList lines = PastReceiptLines(Source(), false, true);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), ReceiptText::DoubleRule());
    EXPECT_TRUE(lines.filter(QStringLiteral("미수처리")).isEmpty());
}

TEST_P(PastReceiptTest, ServiceAtPriceZeroAndTheReprintsOwnListRules)
{
    PlainBill({{"001", 20000}});
    Store();
    Local(QStringLiteral("UPDATE F4101 SET SDSAMT = 100, SDIQTY = 1, SDHERS = '001' WHERE SDITNB = '000202'"));
    Local(QStringLiteral("UPDATE F4100 SET SHSAMT = 100"));
    OpenAll();
    gConfig.serviceitemprint = false;
    QStringList lines = PastReceiptLines(Source(), false, false);
    EXPECT_EQ(lines.filter(QStringLiteral("#S][T]")).size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("서 비 스")).size(), 1);
    gConfig.serviceitemprint = true;
    lines = PastReceiptLines(Source(), false, false);
    EXPECT_TRUE(lines.filter(QStringLiteral("서 비 스")).isEmpty());
    const QStringList item = lines.filter(QStringLiteral("#S]"));
    ASSERT_EQ(item.size(), 1);
    EXPECT_TRUE(item[0].endsWith(QStringLiteral("       0    1         0"))) << item[0].toStdString();
}

TEST_P(PastReceiptTest, AGiftSaleGetsAShortReceiptOfItsOwn)
{
    PlainBill({});
    Store(QStringLiteral("003"));
    OpenAll();
    const QStringList lines = PastReceiptLines(Source(), true, true);
    EXPECT_EQ(lines.filter(QStringLiteral("접대결제")).size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.count(kCut), 1);
}

} // namespace

// A line paid with points used points as a points payment does: the receipt
// of the sale (and of its return) tells them.
TEST_P(PastReceiptTest, TheLinesPaidWithPointsPrintAsPointsUsed) {
  Masters();
  PlainBill({{"001", 9000}}, QStringLiteral("M0000001"));
  Store();
  Stored(
      QStringLiteral("UPDATE F4101 SET SDGUBN = '2' WHERE SDITNB = '000202'"));
  OpenAll();
  const QStringList lines = PastReceiptLines(Source(), false, false);
  const QStringList used = lines.filter(QStringLiteral("사용포인트"));
  ASSERT_EQ(used.size(), 1) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(used.first().endsWith(QStringLiteral("3,000")))
      << used.first().toStdString();
}

KV_DATABASE_TEST_SUITE(PastReceiptTest);
