// The card payments at the counter on each of the five card networks, chosen
// by the terminal's VAN setting (our simulator libraries in dll/): a card
// sale with the customer's signature, part card and the rest in cash, a
// refused card and then a new approval, and a return that cancels the card.
// The card is the same masked number on the receipt, the reprint, the head
// office's row and the till's own; no card data is kept or printed whole.
#include "CardSteps.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>

namespace {

struct TNetwork {
    const char* setting;    // F0000.VANName
    bool signsOnWindow;     // else the network's own pad library signs
};

class CardNetworks : public CardJourney, public testing::WithParamInterface<TNetwork> {
protected:
    TRows CardRows(int number)
    {
        return office.Rows(QStringLiteral("SELECT SSAMT, SSCARD1, SSYINB FROM F4102 WHERE SSNUMB = ? AND SSKYTY = '003' "
                                          "ORDER BY SSSEQ"),
                           {number});
    }

    // The card row of the sale `number` at the head office and in the till,
    // masked the one way.
    void ExpectMaskedEverywhere(int number, int amount)
    {
        const TRows office = Eventually([&] { return CardRows(number); });
        ASSERT_EQ(office.size(), 1) << "sale " << number;
        EXPECT_EQ(office.first().value(QStringLiteral("SSCARD1")).toString(), kMasked);
        EXPECT_EQ(office.first().value(QStringLiteral("SSAMT")).toInt(), amount);
        const TRows local = till.Rows(
            QStringLiteral("SELECT SSCARD1 FROM F4102 WHERE SSNUMB = ? AND SSKYTY = '003'"), {number});
        for (const QVariantMap& row : local)
            EXPECT_EQ(row.value(QStringLiteral("SSCARD1")).toString(), kMasked) << "the till's own row";
    }
};

TEST_P(CardNetworks, SaleSignedPartCashRefusalAndReturn)
{
    office.Write(QStringLiteral("UPDATE F0000 SET VANName = ?"), {QString::fromLatin1(GetParam().setting) + u'|'});
    StartTill();
    LogIn();
    OpenSales();
    QByteArray printed;

    // 1. The whole bill by a card swiped on the sale screen, signed.
    RingThreeItems();
    SwipeOnSaleScreen(kTrack);
    if (GetParam().signsOnWindow)
        Sign();
    ConfirmGuests();
    ExpectMaskedEverywhere(1, 14000);
    const QByteArray receipt = PrintedUntilCut();
    printed += receipt;
    EXPECT_TRUE(receipt.contains(kMasked.toLatin1())) << receipt.constData();
    EXPECT_TRUE(receipt.contains("14,000"));

    // 2. 5,000 by card on the card page, the rest in cash.
    RingThreeItems();
    OpenCardPage();
    CardAmount(QStringLiteral("5000"));
    ReadOnCardPage(kTrack);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("9,000"))) << "the rest proposed";
    if (QLatin1String(GetParam().setting) == u"SMARTRO") {
        // The card amount's own VAT (1,273 of 14,000 for 5,000), not the bill's.
        const TRows kept = Eventually([this] { return till.Rows(QStringLiteral("SELECT VAT FROM TBLSST WHERE TYPE = '003'")); });
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(kept.first().value(QStringLiteral("VAT")).toInt(), 455);
    }
    RestInCash();
    ExpectMaskedEverywhere(2, 5000);
    EXPECT_EQ(office.Rows(QStringLiteral("SELECT SSAMT FROM F4102 WHERE SSNUMB = 2 AND SSKYTY = '001'")).value(0)
                  .value(QStringLiteral("SSAMT")).toInt(),
              9000);
    const QByteArray partReceipt = PrintedUntilCut();
    printed += partReceipt;
    EXPECT_TRUE(partReceipt.contains(kMasked.toLatin1())) << "the part card's receipt: " << partReceipt.constData();

    // 3. A refused card, then a new approval with another card.
    RingThreeItems();
    OpenCardPage();
    ReadOnCardPage(kRefusedTrack);
    // Some networks say "승인 실패!" first; then 카드재승인 / 취소.
    const QDeadlineTimer refusal(20000);
    bool offered = false;
    while (!offered && !refusal.hasExpired()) {
        if (!till.Shows(QStringLiteral("TF401_Dialog/lb_Message"), 500))
            continue;
        if (till.Text(QStringLiteral("TF401_Dialog/lb_Message")).startsWith(QStringLiteral("승인 실패!"))) {
            Answer(QStringLiteral("확인"));
            till.Gone(QStringLiteral("TF401_Dialog"), 3000);
        } else {
            Answer(QStringLiteral("취소"));
            offered = true;
        }
    }
    ASSERT_TRUE(offered) << "no 카드재승인 / 취소 after the refusal; on top: " << Top().toStdString();
    till.Gone(QStringLiteral("TF401_Dialog"), 3000);
    EXPECT_EQ(till.Count(QStringLiteral("TBLSST"), QStringLiteral("TYPE = '003'")), 0) << "no row for the refusal";
    till.Type(kTrack, QStringLiteral("F601_Sale/edt_CardInfo"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/edt_CardInfo"));
    if (GetParam().signsOnWindow && till.Shows(QStringLiteral("F605_Sign"), 3000))
        Sign();
    ConfirmGuests();
    ExpectMaskedEverywhere(3, 14000);
    printed += PrintedUntilCut();

    // 4. The reprint of that sale shows the same masked number.
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn3"));
    const QByteArray reprint = PrintedUntilCut();
    printed += reprint;
    EXPECT_TRUE(reprint.contains(kMasked.toLatin1())) << "the reprint: " << reprint.constData();

    // 5. Its return: the card is read again and its approval cancelled.
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("매출번호 : 3, 결제금액 : 14,000 결제건을 반품하시겠습니까?")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F674_CompareCard")));
    till.Type(kTrack, QStringLiteral("F674_CompareCard"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F674_CompareCard"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다."),
                               20000))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    const TRows returned = Eventually([this] { return CardRows(4); });
    ASSERT_EQ(returned.size(), 1);
    EXPECT_EQ(returned.first().value(QStringLiteral("SSAMT")).toInt(), -14000);
    EXPECT_EQ(returned.first().value(QStringLiteral("SSCARD1")).toString(), kMasked);
    // The return's row keeps the cancellation's own approval number.
    const QString saleApproval = CardRows(3).value(0).value(QStringLiteral("SSYINB")).toString().trimmed();
    const QString cancelApproval = returned.first().value(QStringLiteral("SSYINB")).toString().trimmed();
    EXPECT_FALSE(saleApproval.isEmpty());
    EXPECT_FALSE(cancelApproval.isEmpty());
    EXPECT_NE(cancelApproval, saleApproval);
    EXPECT_EQ(till.Log().count(QStringLiteral("TDM.RequestApproval refused: kind 1")), 0) << "the cancel was approved";
    printed += PrintedUntilCut();

    ExpectNoCardDataKept(printed);
}

// A card approved on a back-up terminal, recorded with the manager's right:
// the typed number is stored and printed masked once in the card form,
// whatever its length (masking it again lost digits or made a false number).
class ForcedCard : public CardJourney {};

TEST_F(ForcedCard, TheTypedNumberIsMaskedOnceWhateverItsLength)
{
    StartTill();
    LogIn();
    OpenSales();
    const struct {
        const char* typed;
        const char* masked;
    } cases[] = {
        {"9410123456789012", "9410-1234-****-9012"},
        {"94101234567890", "**********-7890"},
        {"9410123456", "******-3456"},
    };
    QByteArray printed;
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ++number;
        RingThreeItems();
        OpenCardPage();
        CardAmount(QStringLiteral("5000"));
        till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn39"));   // 강제처리
        ASSERT_TRUE(till.Shows(QStringLiteral("TF501_Login"))) << "the manager's right is asked";
        TypeLogin(QStringLiteral("TF501_Login"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                                   QStringLiteral("BackUp 단말기에서 신용카드 승인 받으셨습니까?")));
        till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F606_BackupCard")));
        for (const char* d = c.typed; *d; ++d)
            till.Press(QStringLiteral("F606_BackupCard/TavroImgBtn_%1").arg(*d - '0'));
        till.Press(QStringLiteral("F606_BackupCard/TavroImgBtn100"));   // 비씨(BC)
        till.Press(QStringLiteral("F606_BackupCard/TavroImgBtn_501"));  // 확인
        ASSERT_TRUE(till.Gone(QStringLiteral("F606_BackupCard")));
        RestInCash();
        const TRows rows = Eventually([&] {
            return office.Rows(QStringLiteral("SELECT SSCARD1, SSAMT FROM F4102 WHERE SSNUMB = ? AND SSKYTY = '003'"),
                               {number});
        });
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().value(QStringLiteral("SSCARD1")).toString(), QLatin1String(c.masked));
        EXPECT_EQ(rows.first().value(QStringLiteral("SSAMT")).toInt(), 5000);
        const QByteArray receipt = PrintedUntilCut();
        printed += receipt;
        EXPECT_FALSE(receipt.contains(c.typed)) << receipt.constData();
        EXPECT_FALSE(till.Log().contains(QLatin1String(c.typed)));
    }
    ExpectNoCardDataKept(printed);
}

INSTANTIATE_TEST_SUITE_P(FiveNetworks, CardNetworks,
                         testing::Values(TNetwork{"KISVAN", true}, TNetwork{"KSVAN", true}, TNetwork{"NICEVAN", true},
                                         TNetwork{"KOCES", false}, TNetwork{"SMARTRO", true}),
                         [](const testing::TestParamInfo<TNetwork>& info) {
                             return std::string(info.param.setting);
                         });

}  // namespace
