// The reprint of a stored sale against the receipt the bill printed, and the
// simple receipt of one short receipt per payment.
#include "records/PastSaleFixture.h"

#include "receipts/ReceiptFromBill.h"
#include "records/PastSaleReceipt.h"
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

KV_DATABASE_TEST_SUITE(PastReceiptTest);
