// The payment windows: the cash and card pages opened for the rest of the
// bill, the guest window, the quick-cash captions, the rounding cut, the
// repeated-payment check and the amount edits.
#include "SaleEndFixture.h"

#include "records/SaleBatchTextBill.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "platform/ModalAnswers.h"
#include "platform/uKV_Common.h"

#include <QLabel>

namespace {

// Each test builds a bill with Sell, may add payment rows straight into vtb_SST with Book, then
// opens a payment page or calls its handler and reads the edits, captions and rows that result.
// The amount due is normally the bill less the rows already booked, so rows and header fields must
// be in place before a page opens. Dialogs are answered from the ModalAnswers queue, where a
// callback can fill in the window before it closes. Card data, the sale type and the mode flags
// are members of the screen, header fields or globals that a test sets first.
class PaymentWindows : public SaleEndTest {
protected:
    void Book(const char* type, int amount, const char* approval = "")
    {
        // The assertion leaves only this helper, so a test continues even when the row was
        // refused. An empty approval makes an unapproved row, which the repeated-payment check
        // treats differently from an approved one.
        ASSERT_TRUE(DM->UpsertSST(type, "1", "", "카드", "", "", approval, "", "", "", "", "", "0001", "",
                                  Currency(amount), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false));
    }

    // 25,000 won: four coffees and three loaves.
    void Bill25000()
    {
        // Four at 4,000 and three at 3,000 give 16,000 + 9,000. The check below catches a changed
        // price before the amounts derived from it are compared.
        Sell({"000006", "000006", "000006", "000006", "000001", "000001", "000001"});
        ASSERT_EQ(Header("BILL_AMT"), Currency(25000));
    }

    // The edit must exist, since the result of the search is used without a check.
    QString Text(const char* name) { return Sale().findChild<QLineEdit*>(QLatin1String(name))->text(); }

    QStringList Captions()
    {
        QStringList out;
        for (TTavroImgBtn* b : Sale().tib_RcvCash)
            out << b->Caption();
        return out;
    }

    void GuestCode(const char* group, const char* code, const char* name)
    {
        // In the guest window test, group 48 supplies the guest types and group 49 the age bands,
        // and the chosen button's code is what the header stores.
        AddRow(DM->vtb_CMCD, {{"CDGUCD", group}, {"CDSSCD", code}, {"CDNAME", name}});
    }
};

TEST_P(PaymentWindows, TheCashPageAsksForTheRestOfTheBill)
{
    Bill25000();
    Book("003", 10000, "11112222");
    Sale().lf_showwindow_cash();
    // 25,000 less the 10,000 already booked by card.
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("15,000"));
    EXPECT_EQ(Sale().edt_RecvAmt->text(), QStringLiteral("15,000"));
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 2);
    EXPECT_TRUE(Sale().tib_CashRequest->isEnabled());
    // The captions start above the 15,000 due, which is not offered itself.
    EXPECT_EQ(Captions(), (QStringList{"20,000", "50,000", "100,000", "500,000", "1,000,000", "5,000,000"}));
    EXPECT_EQ(Rows(), QStringList{"003 1 카드 10000 counted"});   // a zero cash row is no row
    EXPECT_EQ(LocalCount("TBLMST"), 1);   // the counter's bill saved as its open order
}

TEST_P(PaymentWindows, APrepaymentDepositIsPaidWhole)
{
    Bill25000();
    Book("003", 10000, "11112222");
    // This sale type makes the page ignore the 10,000 booked above: it asks for 25,000, where an
    // ordinary sale would ask for 15,000.
    EditRow(DM->vtb_MST, {{"SALETYPE", "002"}});
    Sale().lf_showwindow_cash();
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("25,000"));
}

TEST_P(PaymentWindows, TheBuyerIsTheMembersPhoneOrTheSwipedCard)
{
    Sell({"000006"});
    EditRow(DM->vtb_MST, {{"PHONE", "010-1234-5678"}});
    Sale().lf_showwindow_cash();
    EXPECT_EQ(Sale().edt_CashCust->text(), QStringLiteral("01012345678"));

    // The phone number is still in the header, but with this mode the swiped card takes
    // precedence. Only the part before the equals sign is shown.
    Sale().direct_gb = QStringLiteral("Ci");
    Sale().psTmpCard1 = QStringLiteral("9410001234=4912");
    Sale().lf_showwindow_cash();
    EXPECT_EQ(Sale().edt_CashCust->text(), QStringLiteral("9410001234"));
}

TEST_P(PaymentWindows, AReceiptForAPastSaleWritesNoRowAndFixesTheAmount)
{
    Sell({"000006"});
    gbCashBill = true;
    Sale().lf_showwindow_cash();
    // The flag is global, so it is lowered right after the call and does not carry over into the
    // tests that follow.
    gbCashBill = false;
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());
    EXPECT_FALSE(Sale().edt_RecvAmt->isEnabled());
    for (TTavroImgBtn* b : Sale().tib_RcvCash)
        EXPECT_FALSE(b->isEnabled());
}

TEST_P(PaymentWindows, TheCardPageAsksForTheRestOfTheBill)
{
    Bill25000();
    Book("003", 10000, "11112222");
    Sale().direct_gb = QStringLiteral("Di");
    Sale().psTmpCard1 = QStringLiteral("9410123456789012=2512");
    Sale().lf_showwindow_card();
    EXPECT_EQ(Text("edt_CardAmt"), QStringLiteral("15,000"));
    // Bill and booked row are the same as on the cash page, so the remainder is again 15,000; the
    // number of persons starts at 0.
    EXPECT_EQ(Text("edt_EXTED"), QStringLiteral("15,000"));
    EXPECT_EQ(Text("EDT_DUTCH"), QStringLiteral("0"));
    EXPECT_EQ(Text("edt_CardInfo"), QStringLiteral("9410-1234-****-9012")) << "a card number shows masked";
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 3);
    const QStringList lines = LogLines();
    // On a string list, contains matches a complete entry, so each marker has to be a log line of
    // its own. The loop below searches inside each line instead.
    for (const char* marker : {" 5q", " 7q", " 8q"})
        EXPECT_TRUE(lines.contains(QLatin1String(marker))) << marker;
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("9410123456789012")));   // card data never reaches the log
}

TEST_P(PaymentWindows, TheGuestWindowWritesCountsAndTheLastChosenCodes)
{
    GuestCode("48", "001", "가족");
    GuestCode("48", "002", "연인");
    GuestCode("48", "003", "친구");
    GuestCode("49", "010", "20대");
    GuestCode("49", "020", "30대");
    // The callback runs on the window that lf_show_cuswindow opens. The cast is unchecked, so the
    // class name given here must agree with the type it casts to.
    ModalAnswers::Push("TF621_TblCustInfo", mrOk, [](QObject* w) {
        auto* g = static_cast<TF621_TblCustInfo*>(w);
        g->edt_Man->setText(QStringLiteral("2"));
        g->edt_Woman->setText(QStringLiteral("1"));
        // Text that is not a number is stored as a count of 0.
        g->edt_People->setText(QStringLiteral("x"));
        g->btn_CustType[0]->SetGroupIndex(0);   // two down at once: the later index wins
        g->btn_CustType[0]->SetDown(true);
        g->btn_CustType[2]->SetDown(true);
        g->btn_CustYear[1]->SetDown(true);
    });
    Sale().lf_show_cuswindow();
    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_CNT2").AsInteger(), 2);
    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_CNT3").AsInteger(), 1);
    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_CNT").AsInteger(), 0);
    // Buttons 0 and 2 are both down, and the third code is the one kept.
    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_TYPE").AsString(), "003");
    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_YEARS").AsString(), "020");
    // The panels show 2 + 1 guests, although CUST_CNT itself is 0.
    for (QLabel* l : {Sale().pnn_cust_cnt, Sale().pnn_cust_cnt1, Sale().pnn_cust_cnt2})
        EXPECT_EQ(l->text(), QStringLiteral("3명"));
    EXPECT_EQ(Sale().pnn_casher_name1->text(), QStringLiteral("홍길동"));
}

TEST_P(PaymentWindows, NoGuestsKeepTheGuestPanelsAndACancelChangesNothing)
{
    Sale().pnn_cust_cnt1->setText(QStringLiteral("before"));
    Sale().pnn_casher_name1->clear();
    // Without a callback the window is confirmed as it opened, with no guests. The count panels
    // then keep their text, while the cashier's name is still written.
    ModalAnswers::Push("TF621_TblCustInfo", mrOk);
    Sale().lf_show_cuswindow();
    EXPECT_EQ(Sale().pnn_cust_cnt1->text(), QStringLiteral("before"));
    EXPECT_EQ(Sale().pnn_casher_name1->text(), QStringLiteral("홍길동"));

    // A stored count of 4 is set up so that the 9 typed before the cancel would be noticed if it
    // were saved.
    EditRow(DM->vtb_MST, {{"CUST_CNT2", 4}});
    ModalAnswers::Push("TF621_TblCustInfo", mrCancel, [](QObject* w) {
        static_cast<TF621_TblCustInfo*>(w)->edt_Man->setText(QStringLiteral("9"));
    });
    Sale().lf_show_cuswindow();
    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_CNT2").AsInteger(), 4);
}

TEST_P(PaymentWindows, QuickCashCaptionsFollowTheAmountDue)
{
    // For 4,300 the captions begin with the next multiple of 500, then 5,000 and 10,000, and go on
    // to larger amounts. Nothing due starts them at 5, and an empty edit is treated as zero.
    const struct {
        const char* due;
        QStringList captions;
    } cases[] = {{"4,300", {"4,500", "5,000", "10,000", "50,000", "100,000", "500,000"}},
                 {"0", {"5", "10", "50", "100", "500", "1,000"}},
                 {"", {"5", "10", "50", "100", "500", "1,000"}}};
    for (const auto& c : cases) {
        Sale().edt_CashTTamt->setText(QLatin1String(c.due));
        EXPECT_TRUE(Sale().SpreadCashRcvBtn());
        EXPECT_EQ(Captions(), c.captions) << c.due;
    }
}

TEST_P(PaymentWindows, TheAutomaticCutIsBookedInOneRow)
{
    Sell({"000006"});
    EditRow(DM->vtb_MST, {{"autocutamt", 300}});
    Sale().lp_insert_autocutamt();
    // The second call adds its 300 to the row the first one wrote, giving one row of 600 instead
    // of two of 300.
    Sale().lp_insert_autocutamt();
    EXPECT_EQ(Rows(), QStringList{"011 1  600 counted"});
    EXPECT_EQ(DM->vtb_SST.FieldByName("POS_NO").AsString(), "99");
}

TEST_P(PaymentWindows, ARepeatedPaymentIsAskedAndNoResetsTheUnapprovedRows)
{
    Sell({"000006"});
    // This row has no approval and the next one has, which decides which of them survives the
    // reset.
    Book("001", 4000);
    Book("003", 4000, "12345678");
    AddRow(DM->vtb_preMST, {{"PVTYPE", "001"}, {"PVDATE", "20261216"}, {"PVCARD", ""}, {"PVAMT", 4000},
                            {"PVAUTH", "12345678"}});
    // Both marks are raised so that the reset to 0 after the refusal can be seen.
    Sale().END_DOBCHK = 1;
    Sale().Bill_dbchk = 1;

    ModalAnswers::Push("PosDialog", mrYes);
    EXPECT_TRUE(Sale().DupCheck(QStringLiteral("001"), QStringLiteral("20261216")));
    // No answer is queued for this call, because a payment of another kind is not compared with
    // the previous one.
    EXPECT_TRUE(Sale().DupCheck(QStringLiteral("002"), QStringLiteral("20261216")));   // another kind: not asked

    ModalAnswers::Push("PosDialog", mrNo);
    EXPECT_FALSE(Sale().DupCheck(QStringLiteral("001"), QStringLiteral("20261216")));
    // The list gathers the messages of the whole test: one question answered yes, one answered no,
    // and the notice that follows the no.
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{"이전거래와 금액이 같습니다. 계속 진행하시겠습니까?", "이전거래와 금액이 같습니다. 계속 진행하시겠습니까?",
                           "거래를 중지하고 결재내역을 초기화 합니다."}));
    // The unapproved cash row is removed, while the approved card row stays on the bill.
    EXPECT_EQ(Rows(), QStringList{"003 1 카드 4000 counted"});
    EXPECT_EQ(Sale().END_DOBCHK, 0);
    EXPECT_EQ(Sale().Bill_dbchk, 0);
    EXPECT_EQ(Sale().edt_RecvAmt->text(), QStringLiteral("0"));
}

TEST_P(PaymentWindows, TheCutEditIsCappedToWhatIsLeftToPay)
{
    Sell({"000006", "000001", "000001"});
    ASSERT_EQ(Header("BILL_AMT"), Currency(10000));
    Sale().pgc_SaleMenu->setCurrentIndex(2);
    // Setting the text fires the edit's change handler, which lowers 12,000 to the 10,000 owed,
    // rewrites the edit with a separator and books the cut as a row.
    Sale().edt_TrimAmt->setText(QStringLiteral("12000"));
    EXPECT_EQ(Sale().edt_TrimAmt->text(), QStringLiteral("10,000"));
    EXPECT_EQ(Rows(), QStringList{"011 1 절사금액 10000 counted"});
    // What is left to pay after the cut: nothing.
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("0"));
}

TEST_P(PaymentWindows, AnEvenSplitGivesEachPersonsShare)
{
    Sell({"000006"});
    auto* remaining = Sale().findChild<QLineEdit*>(QStringLiteral("edt_EXTED"));
    // The amount differs from the 4,000 bill on purpose of the check: the share must come from
    // this edit and not from the header.
    remaining->setText(QStringLiteral("10,000"));
    auto* persons = Sale().findChild<QLineEdit*>(QStringLiteral("EDT_DUTCH"));
    persons->setProperty("Tag", 1040);
    persons->setText(QStringLiteral("3"));
    Sale().edt_MoneyChange(persons);
    // 10,000 divided by 3 is cut to whole won, so the remaining 1 is in nobody's share.
    EXPECT_EQ(Sale().pi_dutch, 3333);
    EXPECT_EQ(Text("edt_CardAmt"), QStringLiteral("3,333"));
}

KV_DATABASE_TEST_SUITE(PaymentWindows);

} // namespace
