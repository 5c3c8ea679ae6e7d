// OK Cashbag points, the store point card and the carrier membership
// discount as the cashier reaches them on the sale screen (555 on the cash
// page, the complex window's point keys, 826), against the networks'
// simulator libraries: the rows each leaves on the bill and what the stored
// sale keeps of them.
#include "SaleEndFixture.h"

#include "../../../libs/kisvan/KisSimulator.h"
#include "payment/VanSimulator.h"
#include "payment/ui/u607_OKCash.h"
#include "payment/ui/u607_PointCard.h"
#include "payment/ui/u667_KTFCash.h"
#include "controls/NumPad.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "staff/Login.h"
#include "support/SystemCipherScope.h"

#include <QRadioButton>

namespace {

const QString kCard = QStringLiteral("9410123456789012");

class SalePointPayments : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(cipher_.Loaded()) << "the open bill keeps card numbers enciphered";
    }

    void TearDown() override
    {
        van_.Unload();
        InstallTempLoginPrompt({});
        SaleEndTest::TearDown();
    }

    void Kis()
    {
        ASSERT_TRUE(van_.Load(QStringLiteral("KISVAN"), QStringLiteral("kisvan32.dll"),
                              {{"Nacf_Sign_Approval", &gKIS_SignApproval}}, Home().Home()));
    }
    void Nice()
    {
        ASSERT_TRUE(van_.Load(QStringLiteral("NICEVAN"), QStringLiteral("NicePosV700.dll"),
                              {{"Pos_Send", &gNICE_VanApproval}}, Home().Home()));
    }

    // The OK Cashbag window's steps: the card typed and asked, then OK with
    // `use` points (0 earns).
    static ModalAnswers::Fill OKCash(const QString& card, int use, bool cashMode)
    {
        return [card, use, cashMode](QObject* w) {
            auto* window = static_cast<TF607_OKCash*>(w);
            EXPECT_EQ(window->pbCashMode, cashMode);
            window->edt_CardNo->setText(card);
            window->edt_YY->setText(QStringLiteral("25"));
            window->edt_MM->setText(QStringLiteral("12"));
            window->Press(603);
            ASSERT_TRUE(window->pbQuery);
            window->edt_UsePoint->setText(QString::number(use));
            window->Recompute();
            window->Press(NumPad::tagOK);
            EXPECT_EQ(window->result(), mrOk);
        };
    }

    // A key of the complex window as the cashier presses it.
    static void Click(TTavroImgBtn* key) { key->OnClick(key); }

    TTavroImgBtn* ComplexKey(const char* name)
    {
        auto* key = Sale().findChild<TTavroImgBtn*>(QLatin1String(name));
        EXPECT_TRUE(key) << name;
        return key;
    }

    // The item may take discounts (IMHIFL): the membership discount is
    // spread over such lines only.
    static void Discountable(const QString& code)
    {
        TVirtualTable& items = DM->vtb_ITM;
        ASSERT_TRUE(items.Locate(QStringLiteral("IMITNB"), code));
        items.Edit();
        items.FieldByName(QStringLiteral("IMHIFL")).SetAsBoolean(true);
        items.Post();
    }

    // 826 as the sub menu's first button carries it.
    void PressMembership()
    {
        gConfig.fbst[0] = 826;
        gConfig.fbsn[0] = QStringLiteral("KTF할인");
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        Sale().tibMenuBtnClick(Sale().ttb_Sub[0]);
    }

    // The bill's payment rows as "TYPE amount".
    static QStringList Kinds()
    {
        QStringList out;
        for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n) {
            const TRecordView r = DM->vtb_SST.RecordView(n);
            out << QStringLiteral("%1 %2").arg(r.AsString("TYPE")).arg(r.AsCurrency("AMOUNT").wholeWon());
        }
        return out;
    }

    // The stored payment rows as "kind amount", without the sale number.
    QStringList StoredKinds()
    {
        QStringList out;
        for (const QString& row : StoredPayments())
            out << row.section(u' ', 1);
        return out;
    }

    void ExpectNoCardLogged(const QString& card)
    {
        for (const QString& line : LogLines())
            EXPECT_FALSE(line.contains(card)) << line.toStdString();
    }

private:
    TSystemCipherScope cipher_;
    TVanSimulator van_;
};

// 555 on the cash page: the points are earned for the bill, a second press
// cancels them, a third earns again and the bill is paid in cash.
TEST_P(SalePointPayments, OKCashbagEarnedOnTheCashPageIsCancelledAndEarnedAgain)
{
    Kis();
    Sell({"000006", "000001"});
    const int bill = int(Header("BILL_AMT").wholeWon());
    Sale().lf_showwindow_cash();
    ModalAnswers::Push("TF607_OKCash", mrOk, OKCash(kCard, 0, true));
    Tap(Sale().btn_OKCash);
    EXPECT_EQ(Sale().btn_OKCash->Caption(), QStringLiteral("OK캐쉬백 취소"));
    ASSERT_EQ(Kinds().filter(QStringLiteral("013")).size(), 1) << Kinds().join(u',').toStdString();

    ModalAnswers::Push("PosDialog", mrYes);   // OK캐쉬백 승인 내역을 취소하시겠습니까?
    Tap(Sale().btn_OKCash);
    EXPECT_EQ(Sale().btn_OKCash->Caption(), QStringLiteral("OK 캐쉬백"));
    EXPECT_TRUE(Kinds().filter(QStringLiteral("013")).isEmpty()) << Kinds().join(u',').toStdString();

    ModalAnswers::Push("TF607_OKCash", mrOk, OKCash(kCard, 0, true));
    Tap(Sale().btn_OKCash);
    const QStringList earned = Kinds().filter(QStringLiteral("013"));
    ASSERT_EQ(earned.size(), 1);
    ModalAnswers::Push("PosDialog", mrOk);   // 받은금액 ... 거스름돈
    Complete();
    EXPECT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    const QStringList stored = StoredKinds();
    EXPECT_TRUE(stored.contains(earned.first())) << stored.join(u',').toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("001 %1").arg(bill))) << stored.join(u',').toStdString();
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(u',').toStdString();
    ExpectNoCardLogged(kCard);
}

// The complex window's OK Cashbag key on a card with enough usable points:
// 3,000 points pay part of the bill and the rest is paid in cash.
TEST_P(SalePointPayments, OKCashbagPointsPayPartOfTheBillFromTheComplexWindow)
{
    Kis();
    Sell({"000006", "000006"});
    const int bill = int(Header("BILL_AMT").wholeWon());
    ASSERT_GT(bill, 3000);
    Sale().lf_showwindow_card();
    ModalAnswers::Push("TF607_OKCash", mrOk, OKCash(QLatin1String(kKisRichPointsCard), 3000, false));
    Click(ComplexKey("btn_OKCard"));
    EXPECT_EQ(ComplexKey("btn_OKCard")->Caption(), QStringLiteral("OK캐쉬백 취소"));
    EXPECT_EQ(Kinds(), QStringList{QStringLiteral("012 3000")});

    Complete();
    EXPECT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    const QStringList stored = StoredKinds();
    EXPECT_TRUE(stored.contains(QStringLiteral("012 3000"))) << stored.join(u',').toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("001 %1").arg(bill - 3000))) << stored.join(u',').toStdString();
    ExpectNoCardLogged(QLatin1String(kKisRichPointsCard));
}

TEST_P(SalePointPayments, OKCashbagPointsUsedAreCancelledFromTheComplexWindow)
{
    Kis();
    Sell({"000006", "000006"});
    Sale().lf_showwindow_card();
    ModalAnswers::Push("TF607_OKCash", mrOk, OKCash(QLatin1String(kKisRichPointsCard), 2000, false));
    Click(ComplexKey("btn_OKCard"));
    ASSERT_EQ(Kinds(), QStringList{QStringLiteral("012 2000")});
    ModalAnswers::Push("PosDialog", mrYes);
    Click(ComplexKey("btn_OKCard"));
    EXPECT_TRUE(Kinds().isEmpty()) << Kinds().join(u',').toStdString();
    EXPECT_EQ(ComplexKey("btn_OKCard")->Caption(), QStringLiteral("OK 캐쉬백"));
    EXPECT_EQ(LocalCount("TBLSST", "TYPE = '012'"), 0) << "the open order forgets the points too";
}

// Two store point cards pay part of the bill; reopened, the window's cancel
// key takes both back, and the bill is paid in cash alone.
TEST_P(SalePointPayments, TwoPointCardsThenAllCancelled)
{
    Kis();
    Sell({"000006", "000006"});
    const int bill = int(Header("BILL_AMT").wholeWon());
    Sale().lf_showwindow_card();
    ModalAnswers::Push("TF607_POINTCARD", mrOk, [](QObject* w) {
        auto* window = static_cast<TF607_POINTCARD*>(w);
        for (const char* card : {"9410123456789012", "9410123456789020"}) {
            window->edt_CardNo->setText(QLatin1String(card));
            window->edt_Usable->setText(QStringLiteral("3,000"));
            window->edt_UsePoint->setText(QStringLiteral("1,000"));
            window->Press(801);
        }
    });
    Click(ComplexKey("BTN_POINTCARD"));
    EXPECT_EQ(Kinds(), (QStringList{QStringLiteral("012 1000"), QStringLiteral("012 1000")}));
    EXPECT_TRUE(ComplexKey("btn_OKCard")->Down()) << "either point screen marks the OK Cashbag key";

    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("TF607_POINTCARD", mrCancel, [](QObject* w) {
        static_cast<TF607_POINTCARD*>(w)->Press(NumPad::tagCancel);
    });
    Click(ComplexKey("BTN_POINTCARD"));
    EXPECT_TRUE(Kinds().isEmpty()) << Kinds().join(u',').toStdString();

    Complete();
    EXPECT_EQ(StoredKinds().filter(QStringLiteral("012")), QStringList{});
    EXPECT_TRUE(StoredKinds().contains(QStringLiteral("001 %1").arg(bill))) << StoredKinds().join(u',').toStdString();
}

// 826 with the terminal on NICE: the membership discount approved, cancelled
// in the same window, approved again and stored with the sale.
TEST_P(SalePointPayments, AMembershipDiscountApprovedCancelledAndStored)
{
    Nice();
    Discountable(QStringLiteral("000006"));
    Sell({"000006", "000006"});
    const int bill = int(Header("BILL_AMT").wholeWon());
    auto approve = [](bool cancelToo) {
        return [cancelToo](QObject* w) {
            auto* window = static_cast<TF667_KTFCash*>(w);
            DM->vtb_DTL.First();
            window->Press(9999999);   // the line's units into the discount table
            window->Press(9999999);
            window->Rb_Dc->setChecked(true);
            window->ChooseBasis(window->Rb_Dc);
            window->edt_CardNo->setText(kCard);
            window->Press(607);
            if (cancelToo) {
                DM->vtb_SST.SetRecNo(1);
                window->Press(609);
            }
        };
    };
    ModalAnswers::Push("TF667_KTFCash", mrOk, approve(true));
    PressMembership();
    EXPECT_TRUE(Kinds().isEmpty()) << Kinds().join(u',').toStdString();
    DM->vtb_DTL.First();
    EXPECT_EQ(DM->vtb_DTL.FieldByName("DC_AMT").AsCurrency(), Currency()) << "the cancel takes the discount off";

    ModalAnswers::Push("TF667_KTFCash", mrOk, approve(false));
    PressMembership();
    ASSERT_EQ(Kinds().size(), 1);
    ASSERT_TRUE(Kinds().first().startsWith(QStringLiteral("019 "))) << Kinds().join(u',').toStdString();
    const int discount = Kinds().first().section(u' ', 1).toInt();
    EXPECT_GT(discount, 0);
    EXPECT_EQ(Header("BILL_AMT").wholeWon(), bill - discount) << "the discount lowers what is left to pay";

    Complete();
    EXPECT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    const QStringList stored = StoredKinds();
    EXPECT_TRUE(stored.contains(QStringLiteral("019 %1").arg(discount))) << stored.join(u',').toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("001 %1").arg(bill - discount))) << stored.join(u',').toStdString();
    ExpectNoCardLogged(kCard);
}

// A backup terminal's discount is recorded as forced rows by the manager.
TEST_P(SalePointPayments, AForcedMembershipDiscountIsTheManagersAndIsStored)
{
    Nice();
    InstallTempLoginPrompt([] { return int(mrOk); });
    gConfig.PmsMAUG = true;
    Discountable(QStringLiteral("000006"));
    Sell({"000006", "000006"});
    ModalAnswers::Push("TF667_KTFCash", mrOk, [](QObject* w) {
        auto* window = static_cast<TF667_KTFCash*>(w);
        DM->vtb_DTL.First();
        window->Press(9999999);
        window->Rb_Dc->setChecked(true);
        window->ChooseBasis(window->Rb_Dc);
        window->edt_CardNo->setText(kCard);
        window->Press(608);
    });
    ModalAnswers::Push("PosDialog", mrOk);
    PressMembership();
    ASSERT_EQ(Kinds().size(), 1) << ModalAnswers::AskedMessages().join(u'|').toStdString();
    EXPECT_TRUE(Kinds().first().startsWith(QStringLiteral("019 ")));
    EXPECT_EQ(DM->vtb_SST.RecordView(1).AsString("SSTYPE"), QStringLiteral("2")) << "a forced row";
    EXPECT_TRUE(ModalAnswers::AskedMessages().contains(
        QStringLiteral("KTF 할인 강제처리 되었습니다, 백업 단말기에 기록해 주세요!")))
        << ModalAnswers::AskedMessages().join(u'|').toStdString();
    const QString row = Kinds().first();

    Complete();
    EXPECT_TRUE(StoredKinds().contains(row)) << StoredKinds().join(u',').toStdString();
}

} // namespace

KV_DATABASE_TEST_SUITE(SalePointPayments);
