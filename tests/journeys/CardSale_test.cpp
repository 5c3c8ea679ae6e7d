// A bill paid by card at the counter, through our KIS simulator library: a
// swipe on the sale screen signed on the signature window, a refused card
// then cash, part card and part cash, and an approval cancelled again; what
// the shop keeps of each, and that no card number reaches the log.
#include "CardSteps.h"

#include <QDeadlineTimer>
#include <QDir>

namespace {

class CardSale : public CardJourney {};

TEST_F(CardSale, ASwipeOnTheSaleScreenIsSignedApprovedAndStored)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    till.Type(kTrack, QStringLiteral("F601_Sale/tgd_SaleItems"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign"))) << "no signature window; open: "
                                                         << till.Windows().join(u", ").toStdString();
    till.Grab(QStringLiteral("F605_Sign"), till.Home() + QStringLiteral("/sign_window.png"));
    till.Press(QStringLiteral("F605_Sign/pnl_Sign"));       // the customer's pen
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));   // 확인
    ConfirmGuests();

    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("003"), 14000}}));
    const TRows card = office.Rows(QStringLiteral("SELECT SSCARD1, SSYINB, SSBANM, SSMENM FROM F4102"));
    ASSERT_EQ(card.size(), 1);
    EXPECT_FALSE(card.first().value(QStringLiteral("SSCARD1")).toString().contains(kCard)) << "stored masked";
    EXPECT_EQ(card.first().value(QStringLiteral("SSYINB")).toString().size(), 8) << "the approval number";
    EXPECT_EQ(QDir(till.Home() + QStringLiteral("/sign")).entryList({QStringLiteral("sign_*.bmp")}).size(), 1);
    ExpectNoCardNumberLogged();
}

TEST_F(CardSale, ARefusedCardIsPaidInCashInstead)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    OpenCardPage();
    ReadOnCardPage(kRefusedTrack);
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog/lb_Message")));
    EXPECT_TRUE(till.Text(QStringLiteral("TF401_Dialog/lb_Message")).startsWith(QStringLiteral("승인 실패!")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("거래거절 한도초과")));
    Answer(QStringLiteral("취소"));   // of 카드재승인 and 취소
    EXPECT_TRUE(till.Rows(QStringLiteral("SELECT * FROM TBLSST WHERE TYPE = '003'")).isEmpty()) << "no card row";

    RestInCash();
    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("001"), 14000}}));
    ExpectNoCardNumberLogged();
}

TEST_F(CardSale, PartByCardAndTheRestInCash)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    OpenCardPage();
    CardAmount(QStringLiteral("5000"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_CardAmt")).toStdString();
    ReadOnCardPage(kTrack);
    const TRows kept = Eventually([this] { return till.Rows(QStringLiteral("SELECT CARD_NO FROM TBLSST WHERE TYPE = '003'")); });
    ASSERT_FALSE(kept.isEmpty()) << "the approved part is kept with the open bill";
    const QString keptCard = kept.first().value(QStringLiteral("CARD_NO")).toString();
    EXPECT_TRUE(keptCard.startsWith(QStringLiteral("enc:")) && !keptCard.contains(kCard)) << "kept enciphered";
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("9,000"))) << "the rest is proposed";

    RestInCash();
    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("003"), 5000}, {QStringLiteral("001"), 9000}}));
    ExpectNoCardNumberLogged();
}

TEST_F(CardSale, AnApprovalIsCancelledFromTheCardPage)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    OpenCardPage();
    CardAmount(QStringLiteral("5000"));
    ReadOnCardPage(kTrack);
    const TRows approved =
        Eventually([this] { return till.Rows(QStringLiteral("SELECT AMOUNT, APPROVAL_NO FROM TBLSST WHERE TYPE = '003'")); });
    ASSERT_EQ(approved.size(), 1);
    EXPECT_EQ(approved.first().value(QStringLiteral("AMOUNT")).toInt(), 5000);

    till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn18"));   // the pad's cancel
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("진행중인 결제 내역이 있습니다. 모든 결제내역을 취소하시겠습니까?")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    const QString cardRows = QStringLiteral("SELECT * FROM TBLSST WHERE TYPE = '003'");
    const QDeadlineTimer deadline(15000);
    while (!till.Rows(cardRows).isEmpty() && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(till.Rows(cardRows).isEmpty()) << "the cancelled approval and its cancellation leave the open bill";
    EXPECT_EQ(till.Log().count(QStringLiteral("TDM.RequestApproval refused")), 0);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("중복확인3-2")));
    ExpectNoCardNumberLogged();
}

}  // namespace
