// The card windows around the payments: the cheque inquiry with its list of
// the cheques recorded, the card-sales report of the settlement screen with
// the payments behind a sum and its printout, and the store's point card with
// the card issuer chooser at the end of the sale.
#include "CardSteps.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>

namespace {

class CardWindows : public CardJourney {
protected:
    // The message box's text once one shows; it is then answered.
    QString Message()
    {
        if (!till.Shows(QStringLiteral("TF401_Dialog")))
            return {};
        const QString text = till.Text(QStringLiteral("TF401_Dialog/lb_Message"));
        Answer(QStringLiteral("확인"));
        till.Gone(QStringLiteral("TF401_Dialog"));
        return text;
    }
};

// A cheque of 100,000 inquired at the network from the cash page, found in
// "사용 내역" with the customer's number masked, then used: two rows kept.
TEST_F(CardWindows, AChequeInquiredListedAndUsed)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn25"));   // 수표조회
    ASSERT_TRUE(till.Shows(QStringLiteral("F633_QueryCheck"))) << Top().toStdString();
    const std::pair<const char*, const char*> typed[] = {{"edt_Num1", "12345678"}, {"edt_Num21", "11"},
                                                         {"edt_Num22", "0001"},    {"edt_Num3", "123456"},
                                                         {"dt_Check", "20261201"}, {"edt_C1", "Hong"},
                                                         {"edt_C2", "01012345678"}};
    for (const auto& [edit, text] : typed)
        till.Type(QLatin1String(text), QStringLiteral("F633_QueryCheck/") + QLatin1String(edit));
    till.Press(QStringLiteral("F633_QueryCheck/btn_QueryCheck"));
    EXPECT_TRUE(Message().startsWith(QStringLiteral("사용 가능한 수표입니다.")));

    till.Press(QStringLiteral("F633_QueryCheck/TavroTrnBtn3"));   // 사용 내역
    ASSERT_TRUE(till.Shows(QStringLiteral("TF634_CheckList"))) << "사용 내역 opens no list; on top: " << Top().toStdString();
    till.Press(QStringLiteral("TF634_CheckList/btn_Checksearch"));
    const QDeadlineTimer deadline(10000);
    QString list;
    while (!deadline.hasExpired() && !list.contains(u"12345678"))
        list = till.Text(QStringLiteral("TF634_CheckList/grid_Checksayounglist"));
    EXPECT_TRUE(list.contains(u"12345678")) << "the list: " << list.toStdString();
    EXPECT_TRUE(list.contains(u"Hong")) << list.toStdString();
    EXPECT_FALSE(list.contains(u"01012345678")) << "the customer's number shows masked: " << list.toStdString();
    EXPECT_TRUE(list.contains(u"100,000") || list.contains(u"100000")) << list.toStdString();
    till.Press(QStringLiteral("TF634_CheckList/btnClose"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF634_CheckList")));

    till.Press(QStringLiteral("F633_QueryCheck/TavroTrnBtn2"));   // 수표 사용
    ASSERT_TRUE(till.Gone(QStringLiteral("F633_QueryCheck")));
    const TRows kept = office.Rows(
        QStringLiteral("SELECT CNFLAG, CNAMT, CNTEL FROM F4200 WHERE CNSUNB = '12345678' ORDER BY CNSEQ"));
    ASSERT_EQ(kept.size(), 2) << "the inquiry and the use";
    for (const QVariantMap& row : kept) {
        EXPECT_EQ(row.value(QStringLiteral("CNFLAG")).toInt(), 1);
        EXPECT_EQ(row.value(QStringLiteral("CNAMT")).toInt(), 100000);
        EXPECT_NE(row.value(QStringLiteral("CNTEL")).toString(), QStringLiteral("01012345678"));
    }
}

// A card sale, then 정산's "카드 매출": the day's sum of the card, the
// payment behind it by its approval number, and the sums printed.
TEST_F(CardWindows, TheCardSalesReportShowsAndPrintsTheDaysCards)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    SwipeOnSaleScreen(kTrack);
    Sign();
    ConfirmGuests();
    const TRows sold = Eventually([this] { return office.Rows(QStringLiteral("SELECT SSYINB FROM F4102 WHERE SSKYTY = '003'")); });
    ASSERT_EQ(sold.size(), 1);
    const QString approval = sold.first().value(QStringLiteral("SSYINB")).toString().trimmed();
    QByteArray printed = PrintedUntilCut();
    CloseSales();

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    till.Press(QStringLiteral("TF661_Settle/btn_CardMechuForm"));   // 카드 매출
    ASSERT_TRUE(till.Shows(QStringLiteral("F665_CardMechu"))) << Top().toStdString();
    till.Press(QStringLiteral("F665_CardMechu/btn_CardMechuSearch"));
    const QDeadlineTimer deadline(10000);
    QString sums;
    while (!deadline.hasExpired() && !sums.contains(u"14,000"))
        sums = till.Text(QStringLiteral("F665_CardMechu/grid_CardMechu"));
    EXPECT_TRUE(sums.contains(u"14,000")) << "the sums: " << sums.toStdString();

    till.Press(QStringLiteral("F665_CardMechu/grid_CardMechu"), QPoint(100, 40));   // the first sum
    QString detail;
    const QDeadlineTimer detailDeadline(10000);
    while (!detailDeadline.hasExpired() && !detail.contains(approval))
        detail = till.Text(QStringLiteral("F665_CardMechu/GRID_DETAIL"));
    EXPECT_TRUE(detail.contains(approval) && detail.contains(u"14,000"))
        << "the payment behind it: " << detail.toStdString();
    EXPECT_FALSE(detail.contains(kCard));

    till.Press(QStringLiteral("F665_CardMechu/btn_CardMechuPrint"));
    const QByteArray sheet = PrintedUntilCut();
    printed += sheet;
    EXPECT_TRUE(sheet.contains(CodePage::toCp949(QStringLiteral("[카드매출 내역서]")))) << sheet.constData();
    EXPECT_TRUE(sheet.contains("14,000")) << sheet.constData();
    till.Press(QStringLiteral("F665_CardMechu/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F665_CardMechu")));
    ExpectNoCardDataKept(printed);
}

// The store's point card pays part of the bill, a card the rest; at the end
// of the sale the issuer chooser asks who issued the card, and the sale earns
// points at that issuer's rate (BC 5 % here, the other issuers 1 %).
TEST_F(CardWindows, AStorePointCardAndACardWhoseIssuerIsChosen)
{
    office.Write(QStringLiteral("UPDATE F0000 SET PTMOde = 1, PTStoreCard = 0, PTStoreCash = 0, PTStore101 = 5, "
                                "PTStore999 = 1"));
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    OpenCardPage();
    till.Press(QStringLiteral("F601_Sale/BTN_POINTCARD"));   // 포인트카드
    ASSERT_TRUE(till.Shows(QStringLiteral("F607_POINTCARD"))) << Top().toStdString();
    const QString pointCard = QStringLiteral("4000000000000069");   // 30,000 points usable
    till.Type(pointCard, QStringLiteral("F607_POINTCARD/edt_CardNo"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F607_POINTCARD/edt_CardNo"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F607_POINTCARD/edt_Usable"), QStringLiteral("30,000")))
        << till.Text(QStringLiteral("F607_POINTCARD/MMO_POINT")).toStdString();
    till.Press(QStringLiteral("F607_POINTCARD/edt_UsePoint"));
    for (int digit : {4, 0, 0, 0})
        till.Press(QStringLiteral("F607_POINTCARD/TavroImgBtn_%1").arg(digit));
    till.Press(QStringLiteral("F607_POINTCARD/btn_ktfSunginOk"));   // 승인
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F607_POINTCARD/edt_Balance"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F607_POINTCARD/MMO_POINT")).toStdString();
    const QString rows = till.Text(QStringLiteral("F607_POINTCARD/TavroGrid5"));
    EXPECT_TRUE(rows.contains(u"4,000") || rows.contains(u"4000")) << "the bill's payment rows: " << rows.toStdString();
    EXPECT_FALSE(rows.contains(pointCard)) << "the card shows masked: " << rows.toStdString();
    till.Press(QStringLiteral("F607_POINTCARD/TavroImgBtn_501"));   // 확인
    ASSERT_TRUE(till.Gone(QStringLiteral("F607_POINTCARD")));

    ReadOnCardPage(kTrack);   // the rest, 10,000, signed directly
    ASSERT_TRUE(till.Shows(QStringLiteral("F630_ChoiceCardPoint"))) << "no issuer chooser; on top: " << Top().toStdString();
    till.Press(QStringLiteral("F630_ChoiceCardPoint/TavroImgBtn100"));   // 비씨(BC)
    ASSERT_TRUE(till.Gone(QStringLiteral("F630_ChoiceCardPoint")));
    if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
        ConfirmGuests();

    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("012"), 4000}, {QStringLiteral("003"), 10000}}));
    const TRows sale = office.Rows(QStringLiteral("SELECT SHJPOI FROM F4100"));
    ASSERT_EQ(sale.size(), 1);
    EXPECT_EQ(sale.first().value(QStringLiteral("SHJPOI")).toInt(), 500) << "10,000 by card at BC's 5 %";
    const TRows point = office.Rows(QStringLiteral("SELECT SSCARD1 FROM F4102 WHERE SSKYTY = '012'"));
    ASSERT_EQ(point.size(), 1);
    EXPECT_FALSE(point.first().value(QStringLiteral("SSCARD1")).toString().contains(pointCard)) << "stored masked";
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_FALSE(receipt.contains(pointCard.toLatin1())) << "printed masked";
    EXPECT_FALSE(till.Log().contains(pointCard));
    ExpectNoCardDataKept(receipt);
}

}  // namespace
