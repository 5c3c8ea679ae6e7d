// TDM::PrintReceipt and PrintReceipt_pryin end to end: the copies a bill asks
// for, the hand-signed passes, the preview's choice, the bill left as it was,
// and failures, with the receipt printer on a pseudo-terminal.
#include "ReceiptTest.h"

#include "receipts/ReceiptDeposit.h"
#include "receipts/ReceiptPreview.h"
#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"

#include <QTest>

namespace {

// Most tests here run PrintReceipt through a real print thread whose COM7 is mapped to a
// pseudo-terminal, and read back the bytes that arrive; others inspect the lines built from the
// bill without printing. Each printed pass carries this logo command once, so counting it counts
// the copies. The received bytes add up over a whole test, which is why later counts are compared
// with an earlier one or stay the same when nothing was printed. The fixture installs the thread
// and a fake preview as globals and must remove them before they are destroyed.
const QByteArray kLogo("\x1c\x70\x01\x00", 4);

class FakePreview : public IReceiptPreview {
public:
    // Records the call and gives back the prepared answer. An empty answer stops the print, and it
    // is the default, so a test that turns the preview on must set one if it expects paper.
    std::optional<int> PreviewReceipt(const QStringList& lines, int copies) override
    {
        // Appends the whole receipt as one element, so shown[0] is the first receipt shown and not
        // its first line.
        shown << lines;
        presets << copies;
        return answer;
    }
    std::optional<int> answer;
    QList<QStringList> shown;
    QList<int> presets;
};

class ReceiptPrintTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        // The base class saves gConfig here and puts it back in its TearDown, so the port set
        // below needs no undoing of its own.
        ReceiptTest::SetUp();
        ASSERT_TRUE(pty_.valid());
        gConfig.PeReceiptPort = QStringLiteral("COM7");
        thread_ = std::make_unique<TMyPrintThread>(QStringLiteral("COM7"), 9600, true);
        // A borrowed pointer: thread_ stays the owner, and TearDown has to clear the global before
        // it resets thread_.
        gReceiptThread = thread_.get();
        InstallReceiptPreview(&preview_);
    }
    // Undoes SetUp in reverse. The globals are cleared before the objects behind them go, and the
    // base class comes last because the bill must outlive the printing parts.
    void TearDown() override
    {
        InstallReceiptPreview(nullptr);
        gReceiptThread = nullptr;
        thread_.reset();
        ReceiptTest::TearDown();
    }

    // Everything printed once the queue is empty.
    QByteArray Printed()
    {
        // An empty queue does not yet mean that the terminal has delivered the last bytes, so a
        // short wait follows before they are read. The result holds everything received since the
        // test began, not just the latest receipt.
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread_->PendingJobs() == 0; }, 10000));
        QTest::qWait(50);
        pty_.readAvailable();
        return pty_.received();
    }
    int Copies() { return int(Printed().count(kLogo)); }

    // A cash, card or backup-card payment of 5,000 won for one line.
    static void PayBy(const QString& type, const QString& approval = QStringLiteral("30012345"))
    {
        // The card fields are filled in for cash as well, so the cases differ only in payment type
        // and approval number. An empty approval number makes the backup-card case.
        AddPayment(type, 5000, {{"CARD_NO", "9410123456781234"}, {"APPROVAL_NO", approval},
                                {"MDC_NAME", QStringLiteral("국민카드")}, {"SSTDATE", "20261216"}});
    }

    FakePreview preview_;
    // com7_ takes the terminal's name from pty_ when it is constructed, so pty_ must be declared
    // before it. The members are destroyed in the opposite order, the terminal after its port
    // assignment.
    Pty pty_;
    PortAssignment com7_{"COM7", pty_.slave()};
    std::unique_ptr<TMyPrintThread> thread_;
};

TEST_F(ReceiptPrintTest, CopiesFollowThePaymentKinds)
{
    struct Case {
        const char* name;
        std::vector<const char*> payments;   // "001" cash, "003" approved card, "B" card without approval
        int pcCash, pcCard;
        const char* type;
        int copies;
        int pointItems = 0;   // points that paid lines (PTITM): no payment row carries them
    };
    // Cash follows PcCash and an approved card PcCard, and a mixed bill takes the larger: 3 and 2
    // give 3. A card without approval gives one copy even with PcCard at 3, and type 003 without
    // payments gives one even with both settings at 0. Lines paid with points count as cash, so
    // they follow PcCash.
    const Case cases[] = {
        {"cash only, no cash copies", {"001"}, 0, 2, "001", 0},
        {"cash only", {"001"}, 2, 3, "001", 2},
        {"approved card", {"003"}, 0, 2, "001", 2},
        {"cash and card: the larger", {"001", "003"}, 3, 2, "001", 3},
        {"backup card", {"B"}, 0, 3, "001", 1},
        {"return without payments", {}, 1, 1, "010", 0},
        {"gift type without payments", {}, 0, 0, "003", 1},
        {"ignored kinds", {"016", "017", "998"}, 0, 0, "001", 0},
        {"lines paid with points alone", {}, 2, 0, "001", 2, 4000},
        {"no cash copies, lines paid with points", {}, 0, 3, "001", 0, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Payments and lines are cleared for every case, but the header record stays. PTITM is
        // therefore written each time, including the 0 that removes the previous case's points.
        DM->vtb_SST.EmptyTable();
        DM->vtb_DTL.EmptyTable();
        AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
        for (const char* p : c.payments) {
            if (QByteArray(p) == "B")
                PayBy(QStringLiteral("003"), QString());
            else
                PayBy(QString::fromLatin1(p));
        }
        SetHeader({{"PTITM", c.pointItems}});
        gConfig.PcCash = qint8(c.pcCash);
        gConfig.PcCard = qint8(c.pcCard);
        // Printed waits for the queue to empty, so the baseline already includes all of the
        // previous case's copies.
        const qsizetype before = Printed().count(kLogo);
        // Zero copies still count as success, so the return value alone does not tell whether
        // anything was printed.
        ASSERT_TRUE(DM->PrintReceipt(QString::fromLatin1(c.type), false, false));
        EXPECT_EQ(Copies() - before, c.copies);
    }
}

TEST_F(ReceiptPrintTest, HandSignedReceiptPrintsOnePassPerCopyWithItsTitle)
{
    // The preview is turned on to show that hand-signed receipts pass it by: the fixture's
    // PcCardDirect of 3 decides the passes, and the preview must have been shown nothing.
    gConfig.PrPreview = true;
    preview_.answer = 0;
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
    PayBy(QStringLiteral("003"));
    ASSERT_TRUE(DM->PrintReceipt(QStringLiteral("001"), false, true));
    const QString text = CodePage::fromCp949(Printed());
    EXPECT_EQ(text.count(QString::fromLatin1(kLogo)), 3);
    EXPECT_EQ(text.count(QStringLiteral("영수증(카드사제출용)")), 1);
    EXPECT_EQ(text.count(QStringLiteral("영수증(매장보관용)")), 1);
    EXPECT_EQ(text.count(QStringLiteral("영수증(고객보관용)")), 1);
    // Three passes but only two signature lines, so one of the copies is printed without one.
    EXPECT_EQ(text.count(QStringLiteral("서명 : ")), 2);
    EXPECT_TRUE(preview_.shown.isEmpty());

    // With no passes configured the call succeeds and queues nothing.
    gConfig.PcCardDirect = 0;
    ASSERT_TRUE(DM->PrintReceipt(QStringLiteral("001"), false, true));
    EXPECT_EQ(thread_->PendingJobs(), 0);
}

TEST_F(ReceiptPrintTest, PreviewChoosesTheCopiesOrStopsThePrint)
{
    gConfig.PrPreview = true;
    // With no cash copies configured the preview is still shown, with 0 as its preset, and the
    // answer of 2 replaces that number.
    gConfig.PcCash = 0;
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
    PayBy(QStringLiteral("001"));

    preview_.answer = 2;
    ASSERT_TRUE(DM->PrintReceipt(QStringLiteral("001"), false, false));
    EXPECT_EQ(Copies(), 2);
    ASSERT_EQ(preview_.presets, QList<int>{0});
    // What the preview shows is the same list of lines that the receipt builder gives for this
    // bill.
    EXPECT_EQ(preview_.shown[0], Lines("001"));

    // Stopping at the preview is not a failure: the call returns true, and the running total stays
    // at the two copies printed before.
    preview_.answer.reset();
    ASSERT_TRUE(DM->PrintReceipt(QStringLiteral("001"), false, false));
    EXPECT_EQ(Copies(), 2);
}

// The printed service line is priced 0 on the receipt only: the bill keeps
// its prices and sums, so what was stored and what is printed agree.
TEST_F(ReceiptPrintTest, ServiceLinesPrintAtZeroAndTheBillIsLeftAlone)
{
    gConfig.serviceitemprint = true;
    AddLine({{"ITEM_NAME", QStringLiteral("커피")}, {"ITEM_PRICE", 4000}});
    AddLine({{"ITEM_NAME", QStringLiteral("쿠키")}, {"ITEM_PRICE", 2500}, {"SV_ON", true}});
    PayBy(QStringLiteral("001"));
    // The filter hides the coffee line, as a screen might have left it. The receipt must list both
    // lines all the same, and the filter must still be on afterwards.
    DM->vtb_DTL.SetFilter([](const TRecordView& r) { return r.AsString(QStringLiteral("ITEM_NAME")) != QStringLiteral("커피"); });
    DM->vtb_DTL.SetFiltered(true);
    const Currency bill = Mst("BILL_AMT");
    const Currency service = Mst("SVAMT");
    // If the service sum were zero, finding it unchanged after printing would prove nothing.
    ASSERT_NE(service, Currency(0));

    const QStringList lines = Lines("001");
    EXPECT_TRUE(lines.contains(QStringLiteral("S]쿠키                    0    1         0"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("커피                  4,000    1     4,000")));
    ASSERT_TRUE(DM->PrintReceipt(QStringLiteral("001"), false, false));

    EXPECT_TRUE(DM->vtb_DTL.Filtered());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    // With the coffee filtered out, the current line is the cookie. Its price is still 2,500
    // although the receipt shows it as 0.
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency(2500));
    EXPECT_EQ(Mst("BILL_AMT"), bill);
    EXPECT_EQ(Mst("SVAMT"), service);
}

TEST_F(ReceiptPrintTest, SimpleReceiptLeavesOutItemsMembersAndOrder)
{
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
    PayBy(QStringLiteral("003"));
    SetHeader({{"MBR_PK", "10000234"}, {"PTSUM", 50}});
    Put(DM->vtb_ORD, {{"TYPE", "2"}, {"ONAME", QStringLiteral("박민수")}});
    // Both versions come from the same bill, so what differs between them comes from the simple
    // flag alone.
    const QString full = Lines("001").join(u'\n');
    const QString simple = Lines("001", true).join(u'\n');
    for (const QString& part : {QStringLiteral("제품명"), QStringLiteral("구매포인트"), QStringLiteral("보내시는 분")}) {
        EXPECT_TRUE(full.contains(part)) << part.toStdString();
        EXPECT_FALSE(simple.contains(part)) << part.toStdString();
    }
    for (const QString& part : {QStringLiteral("결제금액"), QStringLiteral("신용카드 승인"), QStringLiteral("판매일시")})
        EXPECT_TRUE(simple.contains(part)) << part.toStdString();
}

TEST_F(ReceiptPrintTest, OrderBlockAndGiftCertificatesFollowTheApprovals)
{
    gConfig.PcOD = 3;
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
    PayBy(QStringLiteral("001"));
    Put(DM->vtb_ORD, {{"TYPE", "1"}, {"ODATE", QDateTime(QDate(2026, 12, 16), QTime(9, 5))},
                      {"ONAME", QStringLiteral("박민수")}, {"OPHONE", "010-1234-5678"}, {"DNAME", QStringLiteral("김지수")},
                      {"DADDR", QStringLiteral("서울시 중구")}, {"MMO", QStringLiteral("문 앞에 두세요")}});
    Put(DM->VTB_F4400, {{"TIBAR", "GC0001"}, {"TIAMT", 10000}, {"TIMESU", 2}});
    // Type 008 takes its copies from PcOD, here 3, although the bill is paid in cash and PcCash is
    // 1.
    const TBillReceipt receipt = ReceiptFromBill(*DM, QStringLiteral("008"), false, 0);
    EXPECT_EQ(receipt.copies, 3);
    const QStringList lines = ReceiptLines(receipt.data);
    const qsizetype order = lines.indexOf(QStringLiteral("주 문 일 시: 2026-12-16 09:05"));
    // indexOf gives -1 when the line is missing, and the slices below would then start at the
    // wrong place.
    ASSERT_GT(order, 0) << lines.join(u'\n').toStdString();
    // The sender's number is known and fills its line, while the recipient's is missing and gets
    // an empty line and underscores. A delivery order also prints its address, which a pick-up
    // does not.
    EXPECT_EQ(lines.mid(order + 1, 8),
              (QStringList{QStringLiteral("수 취 방 법: 배송 요청"), QStringLiteral("보내시는 분: 박민수"),
                           QStringLiteral("전 화 번 호: 010-1234-5678"), QStringLiteral("받으시는 분: 김지수"), QString(),
                           QStringLiteral("전 화 번 호: ") + QString(29, u'_'), QStringLiteral("배송지 주소: 서울시 중구"),
                           QStringLiteral("특 기 사 항: 문 앞에 두세요")}));
    // The gift certificates follow directly after the eight order lines. Their heading fills the
    // width: 15 dashes, 11 columns of text and 16 dashes make 42.
    EXPECT_EQ(lines.mid(order + 9, 3),
              (QStringList{QString(15, u'-') + QStringLiteral("상품권 구매") + QString(16, u'-'),
                           QStringLiteral("GC0001") + QString(16, u' ') + QStringLiteral("10000 원      2 매"), QString(42, u'-')}));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("배달  영수증")));
    EXPECT_TRUE(ReceiptLines(ReceiptFromBill(*DM, QStringLiteral("008"), true, 0).data).filter(QStringLiteral("보내시는")).isEmpty());
}

// The member is named as the host, but the points block stays out even though the header carries a
// member number.
TEST_F(ReceiptPrintTest, HospitalityNamesTheMemberOnly)
{
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
    SetHeader({{"MBR_PK", "10000234"}, {"MBR_NM", QStringLiteral("이영희")}});
    const QStringList lines = Lines("018");
    EXPECT_TRUE(lines.contains(QStringLiteral("이영희 님이 접대함")));
    EXPECT_TRUE(lines.filter(QStringLiteral("구매포인트")).isEmpty());
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" 접대 영수증 ")));
}

TEST_F(ReceiptPrintTest, AReturnPrintsNegatedQuantitiesAndAmounts)
{
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}, {"ITEM_QTY", 2.0}});
    PayBy(QStringLiteral("001"));
    SetHeader({{"RT_ON", true}});
    const QStringList lines = Lines("010");
    // The bill holds positive figures and the receipt turns the signs: 2 pieces at 5,000 print as
    // -2 and -10,000, while the unit price keeps its sign. The payment covers only 5,000, so the
    // total and the cash line can be told apart.
    EXPECT_TRUE(lines.contains(QStringLiteral("빵                    5,000   -2   -10,000"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("                     결제금액      -10,000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("                     현금결제       -5,000")));
    EXPECT_EQ(lines[2], u'|' + QString(14, u' ') + QStringLiteral("반품  영수증") + QString(14, u' ') + u'|');
}

TEST_F(ReceiptPrintTest, AFailureIsLoggedAndNothingOfThePassIsQueued)
{
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
    PayBy(QStringLiteral("003"));
    TCM* cm = CM;
    // Masking the card number needs the common module, so building the receipt fails before
    // anything reaches the printer. The pointer is put back before the second failure is tried,
    // which must come from the stopped thread instead.
    CM = nullptr;   // the card number cannot be masked
    EXPECT_FALSE(DM->PrintReceipt(QStringLiteral("001"), false, false));
    CM = cm;
    // Lines are not queued while the receipt is still being built, so a failure leaves no partial
    // receipt behind.
    EXPECT_EQ(thread_->PendingJobs(), 0);
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.PrintReceipt Error:the common module is not created")))
        << Home().Log().toStdString();

    thread_->Stop();
    EXPECT_FALSE(DM->PrintReceipt(QStringLiteral("001"), false, false));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.PrintReceipt Error:the receipt printer has stopped")));
}

TEST_F(ReceiptPrintTest, DepositReceiptShowsTheDepositAndNoItems)
{
    AddLine({{"ITEM_NAME", QStringLiteral("빵")}, {"ITEM_PRICE", 5000}});
    PayBy(QStringLiteral("001"));
    SetHeader({{"RECVAMT", 10000}, {"PREPAY", 30000}, {"MBR_PK", "10000234"}, {"PTSUM", 50}});
    gConfig.PcCash = 2;
    // The deposit is added to the money received: 10,000 + 30,000 = 40,000. It also gets a line of
    // its own, while the cash line keeps the 5,000 payment.
    const TBillReceipt deposit = DepositReceiptFromBill(*DM, QStringLiteral("002"), false, 0, Currency(30000));
    const QStringList lines = ReceiptLines(deposit.data);
    const QString text = lines.join(u'\n');
    EXPECT_EQ(deposit.copies, 2);
    EXPECT_EQ(lines[2], u'|' + QString(17, u' ') + QStringLiteral("영수증") + QString(17, u' ') + u'|');
    EXPECT_TRUE(lines.contains(QStringLiteral("                     받은금액       40,000"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("                   선입금처리       30,000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("                     현금결제        5,000")));
    EXPECT_FALSE(text.contains(QStringLiteral("제품명")));
    EXPECT_FALSE(text.contains(QStringLiteral("구매포인트")));
    // With no item section, the double rule is followed at once by the single rule.
    EXPECT_EQ(lines.mid(8, 2), (QStringList{QString(42, u'='), QString(42, u'-')}));

    // This call has no deposit argument and takes the amount from the screen amounts, so they must
    // be set first.
    DM->ScreenAmounts.Pryamt = 30000;
    ASSERT_TRUE(DM->PrintReceipt_pryin(QStringLiteral("002"), false, false));
    EXPECT_EQ(Copies(), 2);
}

} // namespace
