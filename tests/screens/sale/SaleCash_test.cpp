// The cash page's commands as the cashier drives them: paying in cash with
// the quick-cash buttons or the pad, the refusals, the cash-receipt request
// (refused while no card network answers), the forced receipt, the bank
// transfer, the cancel key and the payment's re-entry guard.
#include "SaleCashFixture.h"

#include "controls/TavroDBEdit.h"
#include "records/SaleBatchReceiver.h"
#include "platform/ModalResult.h"

#include <QPlainTextEdit>

namespace {

// Drives the cash page of the sale screen by tapping its command keys and checks what each press
// booked, stored and logged. The usual path is to sell items, set the two amounts with
// ShowCashPage, queue the answers for the dialogs and tap one key. Whether the amount paid covers
// the bill decides where the result lies: a covered bill is stored in F4102 and cleared from
// memory, so the stored rows are read, while a part payment stays in the payment table and is read
// through Rows. Steps of a test share the screen, global flags and log.
class SaleCash : public SaleCashTest {
protected:
    void SetUp() override
    {
        SaleCashTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();   // the local store of a finished sale, as the start-up installs it
        gConfig.localyn = QStringLiteral("1");
    }

    // The stored sale's payment rows as "kind amount".
    QStringList StoredRows()
    {
        QStringList out;
        // Reads the rows of every stored sale in SSSEQ order, which puts a payment before its
        // change row. A test that stores more than one sale uses LastSaleRows instead.
        TRowSet rows = LocalRows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 ORDER BY SSSEQ"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2")
                       .arg(rows.FieldByName(QStringLiteral("SSKYTY")).AsString())
                       .arg(rows.FieldByName(QStringLiteral("SSAMT")).AsInteger());
        return out;
    }

    // The last stored sale's payment rows as "kind amount".
    QStringList LastSaleRows()
    {
        QStringList out;
        // The highest SSNUMB stands for the newest sale. On an empty table MAX yields NULL, which
        // matches no row, so the list comes back empty.
        TRowSet rows = LocalRows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 WHERE SSNUMB = "
                                                "(SELECT MAX(SSNUMB) FROM F4102) ORDER BY SSSEQ"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2")
                       .arg(rows.FieldByName(QStringLiteral("SSKYTY")).AsString())
                       .arg(rows.FieldByName(QStringLiteral("SSAMT")).AsInteger());
        return out;
    }

    // The questions asked whether a large change is right.
    static QStringList ChangeQuestions()
    {
        // Matches only the fixed end of the question, so it is found whatever amount of change it
        // names.
        return ModalAnswers::AskedMessages().filter(QStringLiteral("받은금액이 맞습니까"));
    }
};

// The OK, receipt request and forced receipt keys share this wording; the transfer key has its
// own.
const QString kReceivedShort = QStringLiteral("받은금액이 결제금액보다 작습니다. 금액을 수정해주세요.");

// One tap on the first quick-cash button receives 10,000 for a bill of 7,000, and the change field
// shows 3,000 before OK is pressed.
TEST_P(SaleCash, ACashSaleByQuickCashIsStoredWithItsChange)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    Sell({"000001", "000006"});   // 3,000 + 4,000
    ASSERT_EQ(Header("BILL_AMT"), Currency(7000));
    s.lf_showwindow_cash();
    ASSERT_EQ(s.pgc_SaleMenu->currentIndex(), 2) << "the cash page opens";
    EXPECT_EQ(s.edt_CashTTamt->text(), "7,000");
    EXPECT_EQ(s.tib_RcvCash[0]->Caption(), "10,000");

    Tap(s.tib_RcvCash[0]);
    EXPECT_EQ(s.TavroDBEdit11->text(), "3,000");
    if (const QByteArray dir = qgetenv("KV_GALLERY_DIR"); !dir.isEmpty())
        s.grab().toImage().save(QString::fromLocal8Bit(dir) + "/sale_cash_page.png");
    Tap(s.TavroImgBtn97);

    // The sale row holds the 7,000 due, not the 10,000 handed over; the change is a 016 row of its
    // own, and the two add up to the money received.
    EXPECT_EQ(StoredRows(), (QStringList{"001 7000", "016 3000"})) << LogLines().join('\n').toStdString();
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty()) << "the bill is cleared after the sale";
    EXPECT_FALSE(s.pbOnSst);
    EXPECT_FALSE(s.tmpCashbtnChk);
    // Trail compares whole log lines, so the bare prefix counted next does not also count this
    // line with its caption.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:10,000")), 1);
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")), 1) << "the OK key's trail";
}

TEST_P(SaleCash, ACashSaleByPadDigitsIsStoredExactly)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    Sell({"000001", "000001"});   // 6,000
    s.lf_showwindow_cash();
    ASSERT_EQ(s.pgc_SaleMenu->currentIndex(), 2);
    // The tap points the pad at the received amount before the keys are pressed.
    Tap(s.edt_RecvAmt);
    Press(s.RbPanel6, 504);
    TypeOn(s.RbPanel6, QStringLiteral("6000"));
    // The field shows its amount with thousands separators, so it is turned back into a number
    // before comparing.
    EXPECT_EQ(StrCmInt(s.edt_RecvAmt->text()), Currency(6000));
    Tap(s.TavroImgBtn97);
    EXPECT_EQ(StoredRows(), QStringList{"001 6000"}) << LogLines().join('\n').toStdString();
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

// With 8,500 to pay and 10,000 received, the cash row books 8,500 and the change row 1,500. The
// change row is not counted, so 1,500 of the 10,000 bill is still open and the sale is not stored.
TEST_P(SaleCash, PartOfTheBillInCashBooksTheCashAndTheChangeRow)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    Sell({"000001", "000001", "000006"});   // 10,000
    const QStringList bill = Lines();
    ShowCashPage(8500, 10000);
    // The hidden request key and the page mark "1" are put in place so that the checks below can
    // tell that the payment resets both.
    s.tib_CashRequest->hide();
    s.pagechk = QStringLiteral("1");
    Tap(s.TavroImgBtn97);

    EXPECT_EQ(Rows(), (QStringList{"001 1 현금 8500 counted", "016 1 거스름돈 1500 aside"}));
    // The row carries the user number that the fixture puts into CnUserID. Record views count from
    // 1, so this is the cash row.
    EXPECT_EQ(DM->vtb_SST.RecordView(1).AsString("ADNB"), "0001");
    // Received counts the change row in; kept is 8,500 of 10,000.
    EXPECT_EQ(Header("RECVAMT") - Header("CHAMT"), Currency(8500));
    EXPECT_EQ(Lines(), bill) << "not covered: the sale goes on";
    EXPECT_TRUE(s.edt_RecvAmt->text().isEmpty());
    EXPECT_TRUE(s.edt_CashTTamt->text().isEmpty());
    EXPECT_EQ(s.pagechk, "0");
    // isHidden looks at the button's own state; isVisible would also turn false when the page
    // around it is not shown.
    EXPECT_FALSE(s.tib_CashRequest->isHidden());
    EXPECT_FALSE(s.pbOnSst);
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")), 1);
    // The payment rows are kept with the counter's open order.
    EXPECT_EQ(LocalCount(QStringLiteral("TBLSST")), 2);
}

// The card page's cash key opens the cash page with the received amount all
// selected, whether the page was shown already or not: the digits keyed next
// are the money received, never digits added to the amount due.
TEST_P(SaleCash, TheCardPagesCashKeyLeavesTheReceivedAmountToBeKeyed)
{
    // Both rounds use the same screen. The second can sell again from nothing because the first
    // ends with its sale stored and the bill cleared.
    for (const bool cashPageShown : {false, true}) {
        SCOPED_TRACE(cashPageShown ? "cash page shown" : "from the card page");
        TF601_Sale& s = Sale();
        ModalAnswers::Script script;
        Sell({"000001", "000001", "000006"});   // 10,000
        s.lf_showwindow_card();
        if (cashPageShown)
            s.pgc_SaleMenu->setCurrentIndex(2);
        Tap(s.TavroImgBtn27);
        ASSERT_EQ(s.pgc_SaleMenu->currentIndex(), 2);
        // Selected text is replaced by the first digit keyed. Without the selection, 20000 would
        // be added to the digits already there.
        EXPECT_EQ(s.edt_RecvAmt->selectedText(), s.edt_RecvAmt->text());
        TypeOn(s.RbPanel6, QStringLiteral("20000"));
        EXPECT_EQ(StrCmInt(s.edt_RecvAmt->text()), Currency(20000));
        Tap(s.TavroImgBtn97);
        // 20,000 received for 10,000 leaves 10,000 of change. The sale of the first round is still
        // in the table, so only the last one is read.
        EXPECT_EQ(LastSaleRows(), (QStringList{"001 10000", "016 10000"}));
        EXPECT_TRUE(DM->vtb_DTL.IsEmpty()) << "the sale is stored";
    }
}

// A change above 1,000,000 won is asked before it is paid out: no keeps the
// bill unpaid with the received amount selected, yes takes it.
TEST_P(SaleCash, AChangeAboveAMillionIsAskedFirst)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    Sell({"000001", "000001"});    // 6,000
    ShowCashPage(6000, 1006000);   // exactly 1,000,000 of change: not asked
    Tap(s.TavroImgBtn97);
    EXPECT_EQ(LastSaleRows(), (QStringList{"001 6000", "016 1000000"}));
    EXPECT_TRUE(ChangeQuestions().isEmpty());

    Sell({"000001", "000001"});
    // The change is 60,010,000 less 6,000, which gives the 60,004,000 that the question must name.
    ShowCashPage(6000, 60010000);
    // The answer is queued before the tap, because the question comes up and is answered while the
    // tap is still being handled.
    ModalAnswers::Push("PosDialog", mrNo);
    Tap(s.TavroImgBtn97);
    EXPECT_EQ(ChangeQuestions(), QStringList{QStringLiteral("거스름돈이 60,004,000원입니다. 받은금액이 맞습니까?")});
    EXPECT_TRUE(Rows().isEmpty()) << "nothing is booked on no";
    EXPECT_FALSE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(s.edt_RecvAmt->selectedText(), s.edt_RecvAmt->text()) << "the amount is keyed again";

    // The amounts stay on the page after the no, so a second press with a yes is enough to take
    // the payment.
    ModalAnswers::Push("PosDialog", mrYes);
    Tap(s.TavroImgBtn97);
    EXPECT_EQ(LastSaleRows(), (QStringList{"001 6000", "016 60004000"}));
}

// Received equals the amount to pay, so the change is 0 and no 016 row is written. Paying 5,000 of
// 10,000 keeps the sale open, which is why the row can still be read from memory.
TEST_P(SaleCash, ExactCashWritesNoChangeRow)
{
    Sell({"000001", "000001", "000006"});   // 10,000
    ShowCashPage(5000, 5000);
    Tap(Sale().TavroImgBtn97);
    EXPECT_EQ(Rows(), QStringList{"001 1 현금 5000 counted"});
}

// Each key gets 9,000 for 10,000 to pay. It must show its message, book nothing and leave both the
// payment flag and the request state down for the next key.
TEST_P(SaleCash, ReceivedBelowToPayIsRefusedByEveryCommand)
{
    TF601_Sale& s = Sale();
    Sell({"000001", "000001", "000006"});
    struct Case {
        TTavroImgBtn* key;
        QString message;
    };
    const Case cases[] = {
        {s.TavroImgBtn97, kReceivedShort},
        {s.tib_CashRequest, kReceivedShort},
        {s.TavroImgBtn34, kReceivedShort},
        {s.TavroImgBtn36, QStringLiteral("받은금액이 결제금액보다 작습니다. 받은금액을 확인해주세요.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key->objectName().toStdString());
        // A new script in each round starts with an empty list of messages, so the comparison sees
        // the message of this key alone.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        ShowCashPage(10000, 9000);
        // Eleven characters pass the check on the buyer, so the amount is the reason for the
        // refusal.
        s.edt_CashCust->setText(QStringLiteral("01012345678"));
        Tap(c.key);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{c.message});
        EXPECT_TRUE(Rows().isEmpty());
        EXPECT_FALSE(s.pbOnSst);
        EXPECT_EQ(s.Bill_dbchk, 0);
    }
    EXPECT_TRUE(LogLines().filter(QStringLiteral("F601_Sale:")).isEmpty()) << "refusals leave no trail";
}

TEST_P(SaleCash, TheCashReceiptRequestOfflineIsRefusedAndBooksNothing)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    Sell({"000001", "000001", "000006"});
    const QStringList bill = Lines();
    ShowCashPage(10000, 12000);
    // Ten characters are enough to pass the buyer check, so the request gets as far as the
    // approval call before it is refused.
    s.edt_CashCust->setText(QStringLiteral("0101234567"));
    gConfig.CnChkSerIn = false;
    Tap(s.tib_CashRequest);

    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Header("RECVAMT"), Currency());
    EXPECT_EQ(Lines(), bill);
    // No card network routine here (the test terminal has none).
    EXPECT_TRUE(s.mmo_Cash->toPlainText().contains(QStringLiteral("VAN")))
        << s.mmo_Cash->toPlainText().toStdString();
    // The key is enabled and the request state is back at 0, so the cashier can try again after
    // the refusal.
    EXPECT_TRUE(s.tib_CashRequest->isEnabled());
    EXPECT_EQ(s.Bill_dbchk, 0);
    const QStringList log = LogLines();
    // Each step is looked up as a whole log line; the order in which they were written is not
    // checked.
    for (const char* step : {"test1", "test2-1", "test2-3", "test2-2", "test2"})
        EXPECT_TRUE(log.contains(QLatin1String(step))) << step;
    EXPECT_EQ(log.filter(QStringLiteral("TDM.RequestApproval refused: kind 2")).size(), 1);
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("0101234567"))) << "the buyer's number stays out of the log";

    // Online, with no card network on the terminal, it is refused the same way.
    gConfig.CnChkSerIn = true;
    Tap(s.tib_CashRequest);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(s.mmo_Cash->toPlainText().contains(QStringLiteral("VAN")));
}

TEST_P(SaleCash, TheBuyerNeedsSevenCharacters)
{
    TF601_Sale& s = Sale();
    Sell({"000001"});
    // The two buyers sit on either side of the limit: six characters bring up the message, seven
    // go on to the approval request.
    for (auto [buyer, refused] : {std::pair{"123456", true}, std::pair{"1234567", false}}) {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        ShowCashPage(3000, 3000);
        s.edt_CashCust->setText(QLatin1String(buyer));
        // The log keeps the lines of the earlier round, so requests are counted as the difference
        // before and after the tap: 0 for the short buyer, 1 for the other.
        const int requests = int(LogLines().filter(QStringLiteral("TDM.RequestApproval")).size());
        Tap(s.tib_CashRequest);
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  refused ? QStringList{QStringLiteral("구매자 정보를 정확하게 입력해주세요.")} : QStringList{})
            << buyer;
        EXPECT_EQ(LogLines().filter(QStringLiteral("TDM.RequestApproval")).size() - requests, refused ? 0 : 1)
            << buyer;
    }
}

TEST_P(SaleCash, ASecondRequestWhileOneRunsDoesNothing)
{
    TF601_Sale& s = Sale();
    Sell({"000001"});
    ShowCashPage(3000, 3000);
    s.edt_CashCust->setText(QStringLiteral("01012345678"));
    s.Bill_dbchk = 1;   // a request waits for the network
    Tap(s.tib_CashRequest);
    // This step is logged by a request that goes ahead, so its absence shows that the press
    // stopped earlier.
    EXPECT_FALSE(LogLines().contains(QStringLiteral("test2-1")));
    EXPECT_TRUE(LogLines().filter(QStringLiteral("F601_Sale:")).isEmpty());
    EXPECT_TRUE(s.tib_CashRequest->isEnabled());
    // While it runs the OK key stays away from the payment too.
    Tap(s.TavroImgBtn97);
    EXPECT_TRUE(Rows().isEmpty());
}

// The yes to the question books the receipt without an approval request. Its row has TYPE 002 and
// SSTYPE 2 where plain cash has 001 and 1, and 10,000 received for 8,000 adds a change row of
// 2,000.
TEST_P(SaleCash, AForcedCashReceiptBooksTheOfflineRecord)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);   // approved on the backup terminal
    Sell({"000001", "000001", "000006"});       // 10,000
    ShowCashPage(8000, 10000);
    Tap(s.TavroImgBtn34);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("BackUp 단말기에서 현금영수증 승인 받으셨습니까?")});
    EXPECT_EQ(Rows(), (QStringList{"002 2 현금영수증 8000 counted", "016 1 거스름돈 2000 aside"}));
    EXPECT_TRUE(s.edt_RecvAmt->text().isEmpty());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:강제처리")), 1);
}

TEST_P(SaleCash, AForcedReceiptIsRefusedForAPastSaleOrWhenDeclined)
{
    TF601_Sale& s = Sale();
    Sell({"000001"});
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrNo);
        ShowCashPage(3000, 3000);
        Tap(s.TavroImgBtn34);
        EXPECT_TRUE(Rows().isEmpty());
    }
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    gbCashBill = true;
    // The amounts from the declined try are still on the page, so the past-sale flag is what makes
    // the difference here.
    Tap(s.TavroImgBtn34);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("현금영수증 변환은 강제 처리할 수 없습니다.")});
    EXPECT_TRUE(Rows().isEmpty());
    // The flag is global and outlives the screen's steps, so it is put back by hand.
    gbCashBill = false;
}

TEST_P(SaleCash, APlainBankTransferBooksTheTransferAndItsChange)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    // A no to the receipt question still books the transfer: 6,000 as a 004 row, and the 1,000
    // received above it as change.
    ModalAnswers::Push("PosDialog", mrNo);   // no cash receipt
    Sell({"000001", "000001", "000006"});      // 10,000
    const QStringList bill = Lines();
    ShowCashPage(6000, 7000);
    Tap(s.TavroImgBtn36);
    EXPECT_EQ(Rows(), (QStringList{"004 1 통장입금 6000 counted", "016 1 거스름돈 1000 aside"}));
    EXPECT_EQ(Lines(), bill) << "6,000 of 10,000: the sale goes on";
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:통장입금")), 1);
}

TEST_P(SaleCash, ATransferWithACashReceiptGoesThroughTheNetwork)
{
    TF601_Sale& s = Sale();
    Sell({"000001"});
    {
        ModalAnswers::Script script;
        // Two answers are queued in the order of the dialogs: yes to the receipt question, then OK
        // on the message about the buyer, who has only three characters here.
        ModalAnswers::Push("PosDialog", mrYes);
        ModalAnswers::Push("PosDialog", mrOk);
        ShowCashPage(3000, 3000);
        s.edt_CashCust->setText(QStringLiteral("123"));
        Tap(s.TavroImgBtn36);
        // value(1) gives an empty string when there is no second message, so the check fails
        // instead of reading past the list.
        EXPECT_EQ(ModalAnswers::AskedMessages().value(1), QStringLiteral("구매자 정보를 먼저 입력해주세요."));
    }
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    s.edt_CashCust->setText(QStringLiteral("01012345678"));
    Tap(s.TavroImgBtn36);
    EXPECT_TRUE(Rows().isEmpty()) << "refused: no transfer row";
    // Exactly one refused request in the whole log also shows that the try with the short buyer
    // never got to the network call.
    EXPECT_EQ(LogLines().filter(QStringLiteral("TDM.RequestApproval refused: kind 2/1")).size(), 1);
    EXPECT_FALSE(s.mmo_Cash->toPlainText().isEmpty());
}

TEST_P(SaleCash, CancelRemovesTheUnapprovedPayments)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    Sell({"000001", "000001", "000006"});
    const QStringList bill = Lines();
    ShowCashPage(4000, 5000);
    Tap(s.TavroImgBtn97);
    // The payment of 4,000 and its change of 1,000 must be there first, or the empty list after
    // the cancel would prove nothing.
    ASSERT_EQ(Rows().size(), 2);
    s.pgc_SaleMenu->setCurrentIndex(2);
    // The receipt choice and the page mark are moved away from their defaults, so that the cancel
    // has something to reset.
    s.TavroImgBtn32->SetDown(true);   // business receipt chosen
    s.pagechk = QStringLiteral("2");
    Tap(s.TavroImgBtn100);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(LocalCount(QStringLiteral("TBLSST")), 0);
    EXPECT_TRUE(s.tib_Personal->Down());
    EXPECT_EQ(s.pgc_SaleMenu->currentIndex(), 0);
    EXPECT_EQ(s.pagechk, "0");
    EXPECT_EQ(Lines(), bill) << "the items stay";
}

TEST_P(SaleCash, CancelWhileOkCashbagSavesAsksFirst)
{
    TF601_Sale& s = Sale();
    Sell({"000001"});
    // Paying 1,000 of 3,000 keeps the bill open with one row that the cancel could remove.
    ShowCashPage(1000, 1000);
    Tap(s.TavroImgBtn97);
    ASSERT_EQ(Rows().size(), 1);
    s.pgc_SaleMenu->setCurrentIndex(2);
    s.btn_OKCash->SetDown(true);
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNo);
    Tap(s.TavroImgBtn100);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("OK캐쉬백 적립중입니다. 취소하시겠습니까?")});
    EXPECT_EQ(Rows().size(), 1) << "answering no keeps everything";
    EXPECT_EQ(s.pgc_SaleMenu->currentIndex(), 2);
}

TEST_P(SaleCash, ThePaymentFlagIsHeldForThePaymentAndReleasedOnEveryExit)
{
    TF601_Sale& s = Sale();
    Sell({"000001", "000001", "000006"});
    // A refusal: the flag stands while the message shows. A second press
    // arriving then, after something cleared the flag behind the payment's
    // back (the main menu's clock did so), must not start a second payment.
    ModalAnswers::Script script;
    // Only the dialog's callback sets this, so it stays false and the check fails if the message
    // never comes up.
    bool heldDuringPayment = false;
    ModalAnswers::Push("PosDialog", mrOk, [&](QObject*) {
        heldDuringPayment = s.pbOnSst && s.tmpCashbtnChk;
        // With pbOnSst cleared, tmpCashbtnChk is the flag still standing, and it has to stop the
        // second press.
        s.pbOnSst = false;
        // 20,000 covers the 10,000 to pay, so the second press cannot be stopped by the short
        // amount; only the guard can keep it from booking.
        s.edt_RecvAmt->setText(QStringLiteral("20,000"));
        s.TavroMouseUp(s.TavroImgBtn97, Qt::LeftButton, {}, 0, 0);
    });
    ShowCashPage(10000, 9000);
    Tap(s.TavroImgBtn97);
    EXPECT_TRUE(heldDuringPayment);
    EXPECT_TRUE(Rows().isEmpty()) << "the press during the payment booked nothing";
    EXPECT_FALSE(s.pbOnSst);
    EXPECT_FALSE(s.tmpCashbtnChk);
    EXPECT_TRUE(LogLines().filter(QStringLiteral("F601_Sale:")).isEmpty());

    // After a completed payment the flags are down again as well.
    ShowCashPage(4000, 4000);
    Tap(s.TavroImgBtn97);
    EXPECT_EQ(Rows().size(), 1);
    EXPECT_FALSE(s.pbOnSst);
    EXPECT_FALSE(s.tmpCashbtnChk);
}

TEST_P(SaleCash, AnotherPaymentInProgressOnlyEmptiesTheAmounts)
{
    TF601_Sale& s = Sale();
    Sell({"000001"});
    ShowCashPage(3000, 3000);
    // Only pbOnSst is raised, not tmpCashbtnChk, which marks a payment that the cash page's OK key
    // did not start.
    s.pbOnSst = true;   // the complete button's payment runs
    Tap(s.TavroImgBtn97);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(s.edt_RecvAmt->text().isEmpty());
    EXPECT_TRUE(s.edt_CashTTamt->text().isEmpty());
    EXPECT_TRUE(s.pbOnSst) << "the other payment's flag stays";
    EXPECT_FALSE(s.tmpCashbtnChk);
    // Unlike a refusal for a short amount, this press does leave its line in the log.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")), 1);
    // The press leaves a flag it did not raise, so the test takes it down itself.
    s.pbOnSst = false;
}

TEST_P(SaleCash, APastSaleGetsItsCashReceiptOnlyThroughTheNetwork)
{
    TF601_Sale& s = Sale();
    Sell({"000001"});
    // The past sale's stored cash row, restored into the bill.
    TVirtualTable& rows = DM->vtb_SST;
    // The row is built by hand between Append and Post; the values belong to the table only once
    // Post has run.
    rows.Append();
    rows.FieldByName("SEQ").SetAsInteger(1);
    rows.FieldByName("TYPE").SetAsString(QStringLiteral("001"));
    rows.FieldByName("SSTYPE").SetAsString(QStringLiteral("1"));
    rows.FieldByName("AMOUNT").SetAsCurrency(Currency(3000));
    rows.FieldByName("COMPUT_ON").SetAsBoolean(true);
    rows.FieldByName("OG_SEQ").SetAsInteger(1);
    rows.Post();
    gbCashBill = true;
    ShowCashPage(3000, 3000);
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        // Six characters, one short of the seven needed, so the press ends in the request for the
        // buyer's data.
        s.edt_CashCust->setText(QStringLiteral("010123"));
        Tap(s.TavroImgBtn97);
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  QStringList{QStringLiteral("현금영수증 승인요청할 고객정보를 입력해주세요.")});
        EXPECT_FALSE(s.edt_RecvAmt->isEnabled()) << "a past sale's amount cannot change";
    }
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        s.edt_CashCust->setText(QStringLiteral("01012345678"));
        Tap(s.TavroImgBtn97);
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  QStringList{QStringLiteral("현금 영수증 요청을 실패하였습니다1. 관리자에게 문의하여 주세요.")});
        EXPECT_FALSE(s.mmo_Cash->toPlainText().isEmpty());
        // The label is blank because CARD_NO was not set on the restored row, hence the two
        // spaces. TYPE still being 001 shows that the row was not turned into a receipt.
        EXPECT_EQ(Rows(), QStringList{"001 1  3000 counted"}) << "nothing converted";
        EXPECT_FALSE(s.pbOnSst);
        EXPECT_FALSE(s.tmpCashbtnChk);
    }
    // Cancelling the conversion clears the bill and the past-sale mode.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    // Here the cancel clears the items too, while cancelling an ordinary payment leaves them on
    // the bill.
    Tap(s.TavroImgBtn100);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("현금 영수증 변환을 취소하시겠습니까?")});
    EXPECT_FALSE(gbCashBill);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_TRUE(s.edt_RecvAmt->isEnabled());
    EXPECT_TRUE(LogLines().filter(QStringLiteral("F601_Sale:")).isEmpty()) << "each of these stops without a trail";
}

// TEST_P bodies run only for an instantiated suite, so a new suite needs such a line as well.
KV_DATABASE_TEST_SUITE(SaleCash);

} // namespace
