// A bill paid in parts at the counter: a part in cash with change, then the
// rest; every page shows what is still to pay, and the head office keeps the
// whole bill, the change apart.
#include "Journey.h"

namespace {

class SplitPayments : public Journey {
protected:
    // 에스프레소 4,000 + 콜드브루 5,000 + 디카페인 아메리카노 5,000.
    void RingThreeItems()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        Ring(QStringLiteral("디카페인 아메리카노"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("14,000")));
    }

    // Digits typed into an edit of the cash page with its pad (C first).
    void TypeCash(const char* edit, const QString& digits)
    {
        static const char* const kDigitKeys[] = {"TavroImgBtn35", "TavroImgBtn91", "TavroImgBtn92", "TavroImgBtn93",
                                                 "TavroImgBtn94", "TavroImgBtn95", "TavroImgBtn96", "TavroImgBtn98",
                                                 "TavroImgBtn99", "TavroImgBtn101"};
        till.Press(QStringLiteral("F601_Sale/") + QLatin1String(edit));
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn103"));
        for (QChar c : digits)
            till.Press(QStringLiteral("F601_Sale/RbPanel6/") + QLatin1String(kDigitKeys[c.digitValue()]));
    }

    // To pay and received typed on the cash page, then its 확인; the change
    // shown before it is `change`.
    void CashPart(const QString& toPay, const QString& received, const QString& change)
    {
        TypeCash("edt_CashTTamt", toPay);
        TypeCash("edt_RecvAmt", received);
        EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/TavroDBEdit11"), change))
            << "the change to hand back: " << till.Text(QStringLiteral("F601_Sale/TavroDBEdit11")).toStdString();
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    }

    void ConfirmGuests()
    {
        ASSERT_TRUE(till.Shows(QStringLiteral("F621_TblCustInfo"))) << Top().toStdString();
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    }

    // The stored sale's received and change, and its payment rows by kind.
    void ExpectStored(const QMap<QString, int>& payments, int received, int change)
    {
        const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
        ASSERT_EQ(sales.size(), 1);
        EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 14000);
        EXPECT_EQ(sales.first().value(QStringLiteral("SHBMNY")).toInt(), received);
        EXPECT_EQ(sales.first().value(QStringLiteral("SHKSRM")).toInt(), change);
        EXPECT_EQ(received - change, 14000) << "the money kept is the bill";
        EXPECT_EQ(StoredPayments(), payments);
    }
};

// 4,000 of 14,000 paid from a 10,000 note, then the card page: it proposes
// the 10,000 still due, and its 확인 takes them in cash.
TEST_F(SplitPayments, ACashPartWithChangeThenTheCardPage)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    CashPart(QStringLiteral("4000"), QStringLiteral("10000"), QStringLiteral("6,000"));

    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_CardAmt")).toStdString();
    EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/edt_EXTED")), QStringLiteral("10,000"));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn19"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog"))) << Top().toStdString();
    EXPECT_TRUE(till.Text(QStringLiteral("TF401_Dialog/lb_Message")).startsWith(QStringLiteral("현금으로 결재가 처리됩니다.")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ConfirmGuests();
    ExpectStored({{QStringLiteral("001"), 14000}, {QStringLiteral("016"), 6000}}, 20000, 6000);
}

// After an exact part of 4,000 the amounts are empty: a 15,000 note tapped
// pays the 10,000 still due and hands back 5,000.
TEST_F(SplitPayments, QuickCashOnAnEmptyToPayPaysTheRest)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    CashPart(QStringLiteral("4000"), QStringLiteral("4000"), QStringLiteral("0"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CashTTamt"), QString()));
    till.Press(QStringLiteral("F601_Sale/tib_RcvCash1"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CashTTamt"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_CashTTamt")).toStdString();
    EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/TavroDBEdit11")), QStringLiteral("5,000")) << "15,000 less 10,000";
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    ConfirmGuests();
    ExpectStored({{QStringLiteral("001"), 14000}, {QStringLiteral("016"), 5000}}, 19000, 5000);
}

}  // namespace
