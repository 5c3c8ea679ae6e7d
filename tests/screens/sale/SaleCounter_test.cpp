// The counter as the cashier works it, through the screen's own buttons and
// pads: cash with change, a part of the bill in cash, a rounding cut, the card
// page with its refusal, the past receipts and their reprint, the open-item
// correction, weighed items on the receipt, the deposit receipt, the bill
// restored after a crash, and closing the screen with Escape.
#include "SaleEndFixture.h"

#include "controls/TavroDBEdit.h"
#include "controls/TavroTrnBtn.h"
#include "platform/CodePage.h"
#include "screens/receipts/u608_Receipt.h"
#include "controls/NumPad.h"
#include "screens/sale/dialogs/u613_TempItems.h"
#include "screens/sale/dialogs/u613_Weight.h"
#include "platform/ModalResult.h"
#include "platform/TextHelpers.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// Plays whole sales through the screen: items are tapped, a key opens the cash or card page,
// digits go in on the pad, and OK books the payment. A payment that covers the bill stores and
// clears it, while a smaller one leaves the rest to be paid by the next. Results are read from the
// bill in memory, the stored sales and payments, the log trail and the bytes the receipt printer
// got. Printing is waited for, since its output may arrive after the tap has returned. Dialogs are
// answered by scripts queued before the tap that opens them.
class SaleCounter : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two configured keys of the demo terminal and one not built yet.
        gConfig.fbmt[0] = 721;
        gConfig.fbmn[0] = QStringLiteral("영수증/반품");
        gConfig.fbmt[1] = 802;
        gConfig.fbmn[1] = QStringLiteral("임의등록");
        gConfig.fbmt[2] = 722;
        gConfig.fbmn[2] = QStringLiteral("할인/서비스");
        // Puts the configured entries on the buttons, so it has to run after the arrays are
        // filled. Entry 0 is then pressed as tib_Prc0 and entry 1 as tib_Prc1.
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        gConfig.PcCash = 1;   // one receipt for a cash sale, as the demo terminal prints
        gConfig.PrPreview = false;
        gConfig.PrBarcode = false;
    }

    // The screen's button by its object name, as a scripted journey finds it.
    template <class T = TTavroImgBtn>
    T* Named(const char* name)
    {
        // The lookup needs both the name and the type to match. A miss is reported as a failure
        // and gives null to the caller.
        T* w = Sale().findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    void Cash() { Tap(Named("tib_Sst1")); }
    void Keys(const QString& digits) { TypeOn(Sale().RbPanel6, digits); }
    void Ok() { Tap(Named("TavroImgBtn97")); }

    // Waits until the receipt printer got `text` (code page 949) and answers
    // everything it got.
    QByteArray PrintedWith(const QString& text)
    {
        // The printer's bytes are compared as they are, so the text is converted to the same code
        // page once, before the polling starts.
        const QByteArray needle = CodePage::toCp949(text);
        QByteArray got;
        // Polls for up to ten seconds and ignores the outcome. The last bytes read are returned
        // even if the text never came, so callers check the content themselves and can show it on
        // failure.
        QTest::qWaitFor([&] {
            got = Printed(0);
            return got.contains(needle);
        }, 10000);
        return got;
    }

    static QString AmountLine(const char* label, int amount)
    {
        // The amount is set right-aligned in twelve places, so 3,000 gets seven blanks in front.
        // The label's own leading blanks are part of the match.
        return QString::fromUtf8(label) + strPadL(IntCmStr(Currency(amount)), 12);
    }

    QStringList Asked() { return ModalAnswers::AskedMessages(); }

    // A picture of the screen for looking at it, when KV_GALLERY_DIR names a folder.
    void Picture(const char* name)
    {
        if (const QByteArray dir = qgetenv("KV_GALLERY_DIR"); !dir.isEmpty())
            Sale().grab().toImage().save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name) + ".png");
    }
};

TEST_P(SaleCounter, CashWithChangeIsStoredShownAndPrinted)
{
    Sell({"000001", "000006"});
    ASSERT_EQ(Header("BILL_AMT"), Currency(7000));
    Cash();
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 2);
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("7,000"));
    // No field is tapped first: the cash page opens with the pad pointed at the received amount,
    // and the digits replace what stands there.
    Keys(QStringLiteral("10000"));
    EXPECT_EQ(Sale().edt_RecvAmt->text(), QStringLiteral("10,000"));
    EXPECT_EQ(Sale().TavroDBEdit11->text(), QStringLiteral("3,000"));
    Picture("counter_cash_page");
    Ok();
    Picture("counter_after_sale");

    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    // Only the first two fields of the sale's line are compared; the rest is left out.
    EXPECT_EQ(Sales()[0].section(u' ', 0, 1), QStringLiteral("001 7000"));
    // The sale number is given when the sale is stored, so it is read back and used to build the
    // expected payment rows.
    const QString n = Stored("SELECT SHNUMB FROM F4100").FieldByName("SHNUMB").AsString();
    EXPECT_EQ(StoredPayments(), (QStringList{n + " 001 7000", n + " 016 3000"}));
    EXPECT_TRUE(Asked().contains(QStringLiteral("받은금액 : 10,000\r\r거스름돈 : 3,000"))) << Asked().join('|').toStdString();
    const QByteArray printed = PrintedWith(AmountLine("                     거스름돈 ", 3000));
    // The drawer pulse has to come ahead of all receipt text in the printer's output.
    EXPECT_TRUE(printed.startsWith(kDrawerPulse));
    EXPECT_TRUE(printed.contains(CodePage::toCp949(AmountLine("                     받은금액 ", 10000))));
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:현  금")), 1);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

TEST_P(SaleCounter, APartOfTheBillKeyedAsTheAmountToPayBooksExactlyThat)
{
    Sell({"000001", "000006"});
    Cash();
    // The tap moves the pad to the amount to pay. The received amount follows it to 5,000, so no
    // change row is booked.
    Tap(Sale().edt_CashTTamt);
    Keys(QStringLiteral("5000"));
    EXPECT_EQ(Sale().edt_RecvAmt->text(), QStringLiteral("5,000"));
    Ok();
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("001 1 현금 5000 counted")});
    // 7,000 less the 5,000 booked leaves 2,000, and the sale is not stored while that is open.
    EXPECT_EQ(Header("BILL_AMT") - Header("RECVAMT"), Currency(2000));
    EXPECT_TRUE(Sales().isEmpty());

    Cash();   // the rest
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("2,000"));
    Ok();
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    const QString n = Stored("SELECT SHNUMB FROM F4100").FieldByName("SHNUMB").AsString();
    // Both cash payments are stored under one sale number, as separate rows and in the order they
    // were made.
    EXPECT_EQ(StoredPayments(), (QStringList{n + " 001 5000", n + " 001 2000"}));
}

TEST_P(SaleCounter, ARoundingCutLowersWhatIsLeftToPay)
{
    Sell({"000001", "000006"});
    Cash();
    Tap(Sale().edt_TrimAmt);
    // The cut of 500 lowers both amounts from 7,000 to 6,500.
    Keys(QStringLiteral("500"));
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("6,500"));
    EXPECT_EQ(Sale().edt_RecvAmt->text(), QStringLiteral("6,500"));
    Ok();
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    const TRowSet sale = Stored("SELECT SHAMT FROM F4100");
    // The payments must add up to the stored sale amount, however the cut itself is booked. The
    // amount is the third field of each row, after the sale number and the kind.
    qint64 paid = 0;
    for (const QString& row : StoredPayments())
        paid += row.section(u' ', 2).toLongLong();
    EXPECT_EQ(paid, sale.FieldByName("SHAMT").AsCurrency().wholeWon()) << StoredPayments().join('|').toStdString();
}

TEST_P(SaleCounter, EachBillStartsWithAnEmptyCashPage)
{
    Sell({"000006"});
    Cash();
    // Leaves a buyer and a refusal text on the cash page, so that the next bill can show that they
    // were cleared.
    Tap(Sale().edt_CashCust);
    Keys(QStringLiteral("01012345678"));
    Sale().mmo_Cash->setPlainText(QStringLiteral("승인 거절"));
    Ok();
    ASSERT_EQ(Sales().size(), 1);

    Sell({"000001"});
    Cash();
    EXPECT_TRUE(Sale().edt_CashCust->text().isEmpty());
    EXPECT_TRUE(Sale().mmo_Cash->toPlainText().isEmpty());
    EXPECT_TRUE(Sale().edt_Dmno->text().isEmpty());
    EXPECT_EQ(Sale().edt_TrimAmt->text(), QStringLiteral("0"));
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("3,000"));
}

TEST_P(SaleCounter, TheCardPageOpensAndAnApprovalIsRefusedWithItsMessage)
{
    Sell({"000006"});
    Tap(Named("tib_Sst3"));
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 3);
    EXPECT_TRUE(Sale().card_Cal->isVisible());
    EXPECT_EQ(Sale().edt_CardAmt->text(), QStringLiteral("4,000"));
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:카드/복합")), 1);
    Picture("counter_card_page");

    Tap(Named("TavroImgBtn42"));   // no card read yet
    EXPECT_TRUE(Asked().contains(QStringLiteral("카드번호를 확인해주세요.")));

    // The value is put straight into the field, as the test has no reader. The part before the
    // equals sign is searched for in the log below and must not be there.
    Sale().psCardNo = QStringLiteral("9410123456789012=25121010000");   // as the reader leaves a swipe
    Tap(Named("tib_Month3"));
    EXPECT_EQ(Sale().cbx_CardMonth->currentText(), QStringLiteral("03"));
    Tap(Named("TavroImgBtn42"));
    EXPECT_TRUE(Sale().mmo_Card->toPlainText().contains(QStringLiteral("승인요청을 할 수 없습니다")));
    // A refused approval books no row, so the whole 4,000 is still due when the cash page is
    // opened from here.
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Sale().Card_dbchk, 0);
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("9410123456789012")));

    // The rest in cash from the card page, then the sale ends.
    Tap(Named("TavroImgBtn27"));
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 2);
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("4,000"));
    Ok();
    EXPECT_EQ(Sales().size(), 1) << Home().Log().toStdString();
}

TEST_P(SaleCounter, TheSubMenuKeyOpensAndClosesItsPanel)
{
    Sell({"000006"});
    Tap(Named("TavroTrnBtn5"));   // the sub menu
    EXPECT_EQ(Sale().pnl_SubMenu->height(), 256);
    Tap(Named("TavroTrnBtn5"));
    EXPECT_EQ(Sale().pnl_SubMenu->height(), 0);
}

TEST_P(SaleCounter, TheOpenItemKeyCorrectsTheLineThroughItsDialog)
{
    Sell({"000006"});
    // The callback works on the dialog while it is open, standing in for the cashier: it checks
    // the item, keys a new price and presses OK.
    ModalAnswers::Push("TF613_TempItems", mrOk, [](QObject* o) {
        auto* d = static_cast<TF613_TempItems*>(o);
        EXPECT_EQ(d->edt_ItemName->text(), QStringLiteral("아메리카노"));
        // With the old price selected, the digits replace it instead of being added to it.
        d->edt_Prc->selectAll();
        for (int digit : {5, 5, 0, 0})
            Tap(NumPad::Key(d->pnl_NumPad, digit));
        Tap(NumPad::Key(d->pnl_NumPad, NumPad::tagOK));
    });
    Tap(Named("tib_Prc1"));   // 802
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join('|').toStdString();
    // The correction changes the price of the same line from 4,000 to 5,500; no second line is
    // added.
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("000006 아메리카노 1 5500")});
    EXPECT_EQ(Header("BILL_AMT"), Currency(5500));
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:임의등록")), 1);
}

TEST_P(SaleCounter, AWeighedItemPrintsItsWeightOnTheReceiptAndTheReprint)
{
    ModalAnswers::Push("TF613_Weight", mrOk, [](QObject* w) {
        static_cast<TF613_Weight*>(w)->edt_Unit2->setText(QStringLiteral("350"));
    });
    Tap(ItemButton("000003"));
    ASSERT_EQ(Header("BILL_AMT"), Currency(4200));
    Cash();
    Ok();
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    // 350 keyed in the weight dialog prints as 0.35, and 12,000 times 0.35 gives the 4,200 of the
    // line. The paddings must match the receipt's columns, or the search finds nothing.
    const QString line = strPadL(QStringLiteral("12,000"), 8) + QStringLiteral(" 0.35 ") + strPadL("4,200", 9);
    const QByteArray first = PrintedWith(line);
    // Stops here if the first receipt lacks the line, because the count of two further down
    // includes it.
    ASSERT_TRUE(first.contains(CodePage::toCp949(line))) << CodePage::fromCp949(first).toStdString();

    // 영수증/반품, then the reprint of the sale the list shows first.
    ModalAnswers::Push("TF608_Receipt", mrCancel, [](QObject* o) {
        auto* receipts = static_cast<TF608_Receipt*>(o);
        receipts->show();
        Tap(receipts->findChild<TTavroImgBtn*>(QStringLiteral("TavroImgBtn3")));
        receipts->hide();
    });
    Tap(Named("tib_Prc0"));
    EXPECT_EQ(ModalAnswers::AskedWindows().count(QStringLiteral("TF608_Receipt")), 1);
    QByteArray both;
    QTest::qWaitFor([&] {
        both = Printed(0);
        // Printed still holds the first receipt, so the reprint shows as a second occurrence of
        // the same line.
        return both.count(CodePage::toCp949(line)) == 2;
    }, 10000);
    EXPECT_EQ(both.count(CodePage::toCp949(line)), 2) << CodePage::fromCp949(both).toStdString();
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:영수증/반품")), 1);
}

TEST_P(SaleCounter, ClosingWithWeighedLinesAsksFirstAndEscapeAsksToo)
{
    ModalAnswers::Push("TF613_Weight", mrOk, [](QObject* w) {
        static_cast<TF613_Weight*>(w)->edt_Unit2->setText(QStringLiteral("350"));
    });
    Tap(ItemButton("000003"));
    const QString question = QStringLiteral("판매창에 메뉴가 등록되어 있습니다. 등록된 메뉴를 삭제하고 진행하시겠습니까?");
    ModalAnswers::Push("PosDialog", mrNo);
    // The screen's own button and the Escape key must both ask. Each no keeps the window open and
    // the weighed line on the bill, and the two questions are counted together afterwards.
    Tap(Sale().TavroTrnBtn3);
    EXPECT_TRUE(Sale().isVisible());
    ModalAnswers::Push("PosDialog", mrNo);
    QTest::keyClick(&Sale(), Qt::Key_Escape);
    EXPECT_TRUE(Sale().isVisible());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Asked().count(question), 2) << Asked().join('|').toStdString();

    ModalAnswers::Push("PosDialog", mrYes);
    // Closing the window from outside goes through the same question. The yes empties the bill and
    // ends the screen with mrCancel.
    Sale().close();   // the desktop's close
    EXPECT_FALSE(Sale().isVisible());
    EXPECT_EQ(Sale().result(), mrCancel);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

TEST_P(SaleCounter, TheDepositReceiptCountsTheDepositAsReceived)
{
    Sell({"000001"});
    // The deposit of 11,000 is set on the screen directly. One OK then stores two sales, and the
    // receipt gives 11,000 plus the item's 3,000 as 14,000 received.
    Sale().edt_Pryamt = Currency(11000);
    Cash();
    Ok();
    ASSERT_EQ(Sales().size(), 2) << Home().Log().toStdString();
    const QString received = AmountLine("                     받은금액 ", 14000);
    const QByteArray printed = PrintedWith(received);
    EXPECT_TRUE(printed.contains(CodePage::toCp949(received))) << CodePage::fromCp949(printed).toStdString();
}

TEST_P(SaleCounter, TheCountersBillComesBackWithItsPaymentsAfterACrash)
{
    Sell({"000001", "000006"});
    Cash();
    Tap(Sale().edt_CashTTamt);
    Keys(QStringLiteral("5000"));
    Ok();
    // The payment must already be in the local table at this point, since that is what the restart
    // can restore it from.
    ASSERT_EQ(LocalCount("TBLSST", "AMOUNT = 5000"), 1);
    const QStringList lines = Lines();

    // The program ended without closing the screen; the next start opens it.
    Sale().hide();
    // Empties the bill in memory, so the lines and payments compared below can only have come back
    // through Prepare.
    DM->ItemClear(false, false);
    Prepare();
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("001 1 현금 5000 counted")});
    EXPECT_EQ(Header("RECVAMT"), Currency(5000));
    EXPECT_EQ(Header("BILL_AMT"), Currency(7000));
}

// The café layout: the card key of the function panel, the open-item key,
// and the cash page that the table map asks for.
TEST_P(SaleCounter, TheCafeLayoutsKeysOpenTheirPages)
{
    // The mode is changed before Prepare opens the screen again, so that it comes up in the other
    // layout.
    gConfig.PosMode = u'2';
    Sale().hide();
    Prepare();
    ASSERT_TRUE(Sale().PNN_TABLEMENU->isVisible());
    Sell({"000006"});
    ModalAnswers::Push("TF613_TempItems", mrCancel);
    Tap(Named("BTN_IMSI"));
    EXPECT_EQ(ModalAnswers::AskedWindows().count(QStringLiteral("TF613_TempItems")), 1);
    Tap(Named("tib_Sst3_sub"));
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 3);
    EXPECT_EQ(Sale().edt_CardAmt->text(), QStringLiteral("4,000"));

    Sale().hide();
    // The request is set while the screen is hidden, because it is showing the screen that acts on
    // it and opens the cash page with the 4,000 due.
    DM->ps_kyty = QStringLiteral("cash");
    Sale().show();
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 2);
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("4,000"));
    // Taken back by hand, so that the request does not carry over to a later opening of the
    // screen.
    DM->ps_kyty.clear();
}

KV_DATABASE_TEST_SUITE(SaleCounter);

}  // namespace
