// The customer page and the customer commands: the search that runs once the
// typing pauses, the customer band, the member desk (551), the prepayment
// refund (552), and paying a line with points and taking it back (601, 602).
#include "SaleEndFixture.h"

#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"
#include "screens/members/u626_Member.h"
#include "screens/sale/dialogs/u627_Prepay.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

namespace {

const QString kMember = QStringLiteral("00000077");

class SaleCustomers : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LocalRows(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABMOBI, ABBAR, ABZIP, ABADDR, "
                                 "ABPJAN, ABSJAN, ABMJAN, ABUSFL, ABJUJI) VALUES ('9999', '9999', '00000077', "
                                 "'박바다', '010-1234-5678', '7700000000001', '123456', '서울', 3000, 50000, 0, 0, "
                                 "'9999')"));
    }

    // The delayed search has run (or was dropped) once the pending kind is gone.
    void WaitForTheSearch()
    {
        for (int n = 0; n < 50 && Sale().piFindCust != 0; ++n)
            QTest::qWait(100);
        ASSERT_EQ(Sale().piFindCust, 0);
    }

    QStringList Found()
    {
        QStringList keys;
        TVirtualTable& t = *Sale().ds_FindCust;
        if (t.Active())
            for (int n = 1; n <= t.RecordCount(); ++n)
                keys << t.RecordView(n).AsString("ABADNB");
        return keys;
    }

    QString Band(const char* label) { return Sale().findChild<QLabel*>(QLatin1String(label))->text(); }

    void SetMember(const QString& key, int points, int prepaid)
    {
        TVirtualTable& mst = DM->vtb_MST;
        mst.Edit();
        mst.FieldByName("MBR_PK").SetAsString(key);
        mst.FieldByName("MBR_NM").SetAsString(QStringLiteral("박바다"));
        mst.FieldByName("POINT").SetAsInteger(points);
        mst.FieldByName("PREPAY").SetAsCurrency(Currency(prepaid));
        mst.Post();
    }

    using TRun = TF601_Sale::TRun;
    TRun Command(int tag) { return Sale().CustomerCommand(tag); }

    TTavroImgBtn* CustomerKey(const char* name)
    {
        auto* b = Sale().findChild<TTavroImgBtn*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void PressKey(const char* name) { Sale().TavroMouseUp(CustomerKey(name), Qt::LeftButton, {}, 0, 0); }

    bool PaidWithPoints() { return DM->vtb_DTL.FieldByName("USE_PT").AsBoolean(); }
};

TEST_P(SaleCustomers, ATelephoneIsSearchedOnceWhenTheTypingPauses)
{
    Sale().pgc_SaleMenu->setCurrentIndex(1);
    QTest::keyClicks(Sale().edt_Tel, QStringLiteral("0101234"));
    EXPECT_EQ(Sale().piFindCust, 1);
    EXPECT_EQ(Found(), QStringList{}) << "nothing is searched while typing";
    WaitForTheSearch();
    EXPECT_EQ(Found(), QStringList{kMember});

    Sale().ds_FindCust->Close();
    QTest::qWait(700);
    EXPECT_FALSE(Sale().ds_FindCust->Active()) << "searched a second time";
}

TEST_P(SaleCustomers, ThreeCharactersSearchNothing)
{
    Sale().pgc_SaleMenu->setCurrentIndex(1);
    QTest::keyClicks(Sale().edt_Tel, QStringLiteral("010"));
    EXPECT_EQ(Sale().piFindCust, 1);
    WaitForTheSearch();
    EXPECT_FALSE(Sale().ds_FindCust->Active());
}

TEST_P(SaleCustomers, ACardNumberOfEightSearchesByMemberNumberANinthByCard)
{
    Sale().pgc_SaleMenu->setCurrentIndex(1);
    QTest::keyClicks(Sale().edt_CardNo, QStringLiteral("71234567"));
    EXPECT_EQ(Sale().piFindCust, 15);
    QTest::keyClicks(Sale().edt_CardNo, QStringLiteral("8"));
    EXPECT_EQ(Sale().piFindCust, 2);
    Sale().edt_CardNo->setText(QStringLiteral("7123456789012"));
    EXPECT_EQ(Sale().edt_CardNo->text(), QStringLiteral("712345678901")) << "a store card keeps 12 characters";
    Sale().edt_CardNo->setText(QStringLiteral("94101234567890123"));
    EXPECT_EQ(Sale().edt_CardNo->text(), QStringLiteral("9410123456789012"));
}

TEST_P(SaleCustomers, TheBandFollowsTheBillsMember)
{
    TVirtualTable& mst = DM->vtb_MST;
    const auto show = [&](const QString& name, const QDateTime& lastVisit) {
        mst.Edit();
        mst.FieldByName("MBR_PK").SetAsString(kMember);
        mst.FieldByName("MBR_NM").SetAsString(name);
        mst.FieldByName("MBR_CD").SetAsString(QStringLiteral("7700000000001"));
        mst.FieldByName("GRAD_NAME").SetAsString(QStringLiteral("골드"));
        mst.FieldByName("PSRT").SetAsFloat(2.5);
        mst.FieldByName("POINT").SetAsInteger(12345);
        mst.FieldByName("PREPAY").SetAsCurrency(Currency(50000));
        mst.FieldByName("STOCK").SetAsCurrency(Currency(-3000));
        mst.FieldByName("SD_AMOUNT").SetAsCurrency(Currency(1234567));
        mst.FieldByName("SD_CNT").SetAsInteger(1234);
        mst.FieldByName("SD_LAST").SetAsDateTime(lastVisit);
        mst.Post();
        Sale().tde_CustomerInfoChange();
    };
    show(QStringLiteral("박바다"), QDateTime(QDate(2026, 12, 1), QTime(13, 0)));
    EXPECT_EQ(Band("lb_CustClass"), QStringLiteral("골드(2.5)"));
    EXPECT_EQ(Band("lb_CustName"), QStringLiteral("박바다"));
    EXPECT_EQ(Band("lb_CustPoint"), QStringLiteral("12,345"));
    EXPECT_EQ(Band("lb_CustPrepay"), QStringLiteral("50,000"));
    EXPECT_EQ(Band("lb_CustStock"), QStringLiteral("-3,000"));
    EXPECT_EQ(Band("lb_CustAmount"), QStringLiteral("(1,234,567)"));
    EXPECT_EQ(Band("lb_CustSdCnt"), QStringLiteral("1,234")) << "the visits";
    EXPECT_EQ(Band("lb_CustLastDate"), QStringLiteral("2026-12-01"));

    struct {
        QDateTime visit;
        const char* shown;
    } const visits[] = {{QDateTime(QDate(1990, 1, 1), QTime(0, 0)), ""},
                        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), ""},
                        {QDateTime(QDate(1990, 1, 2), QTime(0, 0)), "1990-01-02"}};
    for (const auto& v : visits) {
        show(QString(), v.visit);
        EXPECT_EQ(Band("lb_CustLastDate"), QLatin1String(v.shown)) << v.visit.toString().toStdString();
        EXPECT_EQ(Band("lb_CustName"), QStringLiteral("7700000000001")) << "no name: the card number";
    }

    DM->ClearCustomer();
    Sale().tde_CustomerInfoChange();
    for (const char* empty : {"lb_CustClass", "lb_CustName", "lb_CustLastDate"})
        EXPECT_EQ(Band(empty), QString()) << empty;
    for (const char* zero : {"lb_CustPoint", "lb_CustCpnCnt", "lb_CustPrepay", "lb_CustSdCnt", "lb_CustStock"})
        EXPECT_EQ(Band(zero), QStringLiteral("0")) << zero;
    EXPECT_EQ(Band("lb_CustAmount"), QStringLiteral("(0)"));

    EXPECT_FALSE(LogLines().filter(QStringLiteral("TF601_Member:")).isEmpty());
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(kMember)) << "the member number in clear: " << line.toStdString();
}

TEST_P(SaleCustomers, PointsEqualToTheBalancePayALineOneMoreDoNot)
{
    EXPECT_EQ(Command(601), TRun::Stopped);
    Sell({"000006"});
    DM->vtb_DTL.Edit();
    DM->vtb_DTL.FieldByName("ITEM_PRICE3").SetAsCurrency(Currency(3000));
    DM->vtb_DTL.Post();
    EXPECT_EQ(Command(602), TRun::Stopped);

    SetMember(kMember, 2999, 0);
    EXPECT_EQ(Command(601), TRun::Stopped);
    EXPECT_FALSE(PaidWithPoints());
    SetMember(kMember, 3000, 0);
    EXPECT_EQ(Command(601), TRun::Done);
    EXPECT_TRUE(PaidWithPoints());
    EXPECT_EQ(Command(602), TRun::Done);
    EXPECT_FALSE(PaidWithPoints());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("고객을 먼저 찾아주세요!"), QStringLiteral("포인트로 계산된 제품이 아닙니다!"),
                           QStringLiteral("고객의 포인트 잔액이 부족해서 포인트로 계산할 수 없습니다.")}));
}

TEST_P(SaleCustomers, APointLineOfZeroAndAnEmptyBillAreRefused)
{
    SetMember(kMember, 3000, 0);
    EXPECT_EQ(Command(601), TRun::Stopped);
    EXPECT_EQ(Command(602), TRun::Stopped);
    Sell({"000006"});
    EXPECT_EQ(Command(601), TRun::Stopped);   // ITEM_PRICE3 0
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("제품을 먼저 선택해주세요."), QStringLiteral("취소할 제품이 없습니다."),
                           QStringLiteral("포인트 0점은 변환할 수 없습니다.")}));
}

TEST_P(SaleCustomers, ARefundIsStoredWithOneCashRowTheDrawerAndAReceipt)
{
    ASSERT_TRUE(DM->FindCustomer(kMember, 3));
    ASSERT_TRUE(DM->SelectCustomer(kMember));
    ModalAnswers::Push(QStringLiteral("TF627_Prepay"), mrOk, [](QObject* w) {
        auto* prepay = static_cast<TF627_Prepay*>(w);
        prepay->edt_Amount->setText(QStringLiteral("33,000"));
        prepay->piPreOption = 1;
    });
    PressKey("TavroImgBtn21");   // 선수금
    // A refund is stored as a return: its amounts count against the day.
    EXPECT_EQ(Sales(), QStringList{QStringLiteral("017 -33000 -30000 -3000")}) << Home().Log().toStdString();
    const QStringList payments = StoredPayments();
    ASSERT_EQ(payments.size(), 1);
    EXPECT_TRUE(payments.first().endsWith(QStringLiteral(" 001 -33000"))) << payments.first().toStdString();
    const QByteArray printed = PrintedSoFar();
    EXPECT_TRUE(printed.contains(kDrawerPulse));
    EXPECT_GT(printed.size(), kDrawerPulse.size()) << "no receipt";
    EXPECT_TRUE(DM->vtb_MST.FieldByName("MBR_PK").AsString().isEmpty()) << "the bill is cleared";
}

TEST_P(SaleCustomers, ThePrepaymentNeedsAMemberAndAnEmptyBill)
{
    PressKey("TavroImgBtn21");
    SetMember(kMember, 0, 50000);
    Sell({"000006"});
    PressKey("TavroImgBtn21");
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("선수금을 처리할 고객을 골라주세요."),
                           QStringLiteral("선수금은 메뉴가 선택되지 않은 상태에서 입금/환불 가능합니다.")}));
    EXPECT_EQ(Sales(), QStringList{});
}

// A refund made at the member desk is booked as the sale screen books it:
// a return with its one cash row.
TEST_P(SaleCustomers, TheMemberDeskDropsTheMemberOrStoresItsRefundAsTheSaleScreenDoes)
{
    SetMember(kMember, 0, 50000);
    ModalAnswers::Push(QStringLiteral("TF626_Member"), 2);
    PressKey("TavroImgBtn20");   // 고객상세찾기
    EXPECT_TRUE(DM->vtb_MST.FieldByName("MBR_PK").AsString().isEmpty());

    ASSERT_TRUE(DM->FindCustomer(kMember, 3));
    ASSERT_TRUE(DM->SelectCustomer(kMember));
    ModalAnswers::Push(QStringLiteral("TF626_Member"), 8, [](QObject* w) {
        static_cast<TF626_Member*>(w)->piSstOption = 1;
        // The desk has prepared a refund of 11,000 on the bill header.
        TVirtualTable& mst = DM->vtb_MST;
        mst.Edit();
        mst.FieldByName("SLAMT").SetAsCurrency(Currency(11000));
        mst.FieldByName("TTAMT").SetAsCurrency(Currency(10000));
        mst.FieldByName("VTAMT").SetAsCurrency(Currency(1000));
        mst.FieldByName("SALETYPE").SetAsString(QStringLiteral("017"));
        mst.Post();
    });
    PressKey("TavroImgBtn20");
    EXPECT_EQ(Sales(), QStringList{QStringLiteral("017 -11000 -10000 -1000")}) << Home().Log().toStdString();
    const QStringList payments = StoredPayments();
    ASSERT_EQ(payments.size(), 1);
    EXPECT_TRUE(payments.first().endsWith(QStringLiteral(" 001 -11000"))) << payments.first().toStdString();
    EXPECT_TRUE(PrintedSoFar().contains(kDrawerPulse));
}

KV_DATABASE_TEST_SUITE(SaleCustomers);

} // namespace
