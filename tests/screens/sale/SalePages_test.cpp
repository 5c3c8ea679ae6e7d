// The part-payment, discount and kitchen-memo pages: their keys run through
// the page dispatcher and change the bill through the engine.
#include "SaleCashFixture.h"

#include "controls/TavroGrid.h"
#include "platform/ModalAnswers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>

namespace {

// The tests drive the sale screen as a cashier would: Sell fills the bill, a page of pgc_SaleMenu
// is chosen by index (4 part payment, 5 discounts, 6 kitchen memos), and a key found by its Tag is
// tapped. The effect is read back from the tables in DM, where vtb_DTL holds the lines being paid,
// vtb_PRT the lines set aside, vtb_DSV the selection for a discount and vtb_MMO the memos. An
// answer to a dialog has to be queued in ModalAnswers before the tap that opens it. The global
// gbPartSst tells whether a part payment is running, and some tests set it by hand.
class SalePages : public SaleCashTest {
protected:
    void SetUp() override
    {
        SaleCashTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it is tested
        // here before the tables in DM are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModalAnswers::Begin();
        // The menu's items take manual discounts.
        TVirtualTable& items = DM->vtb_ITM;
        // This runs before any test sells, so every line on a bill comes from an item that is
        // already flagged.
        for (items.First(); !items.Eof(); items.Next()) {
            items.Edit();
            items.FieldByName("IMHIFL").SetAsBoolean(true);
            items.Post();
        }
    }

    void Key(int tag)
    {
        QWidget* pages = Sale().pgc_SaleMenu;
        // The search covers all pages and stops at the first match. A button on a page that is not
        // showing counts as invisible, so a test must select the right page before it calls this;
        // tags 501 and 502 are accepted even when hidden.
        for (TTavroImgBtn* b : pages->findChildren<TTavroImgBtn*>())
            if (b->Tag == tag && (b->isVisible() || tag == 501 || tag == 502)) {
                Tap(b);
                return;
            }
        // This failure is not fatal: the test goes on, and its later checks may fail as well
        // because nothing was tapped.
        ADD_FAILURE() << "no key " << tag << " on the page showing";
    }

    // The pad's OK or cancel of the page showing.
    void Pad(int tag)
    {
        for (TTavroImgBtn* b : Sale().pgc_SaleMenu->currentWidget()->findChildren<TTavroImgBtn*>())
            if (b->Tag == tag) {
                Tap(b);
                return;
            }
        ADD_FAILURE() << "no pad key " << tag;
    }

    // The result is null when no edit has this object name, so a misspelt name crashes the callers
    // that use it directly.
    QLineEdit* Edit(const char* name) { return Sale().findChild<QLineEdit*>(QLatin1String(name)); }
    QStringList Asked() { return ModalAnswers::AskedMessages(); }
};

TEST_P(SalePages, PartPaymentSetsLinesAsideAndConfirms)
{
    Sell({"000001", "000006"});
    Sale().pgc_SaleMenu->setCurrentIndex(4);
    Key(604);   // all lines aside
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(DM->vtb_PRT.RecordCount(), 2);
    // With every line set aside there is nothing left to pay, so the confirm key only shows a
    // message and the part payment stays as it was.
    Sale().TavroMouseUp(Sale().TavroImgBtn19, Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("부분결제 할 내역이 없습니다.")});

    // The key works on the line under the table's cursor, so the cursor is put on the first row
    // beforehand.
    DM->vtb_PRT.First();
    Key(572);   // the first line back
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    // The dialog opens and is answered inside the mouse-up call below, so the answer must already
    // be waiting.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    Sale().TavroMouseUp(Sale().TavroImgBtn19, Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(LocalCount(QStringLiteral("TBLDTL"), QStringLiteral("FL_NO = 102")), 1);
    EXPECT_FALSE(gbPartSst);   // cleared again by the release of the pages
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 0);
}

TEST_P(SalePages, PartOkWithNothingAnywhereOnlyReleases)
{
    // The flag is raised by hand while both line tables are empty, a state in which confirming has
    // nothing to store and nothing to ask.
    gbPartSst = true;
    Sale().pgc_SaleMenu->setCurrentIndex(4);
    Sale().TavroMouseUp(Sale().TavroImgBtn19, Qt::LeftButton, {}, 0, 0);
    EXPECT_FALSE(gbPartSst);
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:OK")), 0);
}

TEST_P(SalePages, RateKeysDiscountTheBillAndReleaseLeavesTheRateAtZero)
{
    Sell({"000001", "000006"});   // 7,000
    Sale().pgc_SaleMenu->setCurrentIndex(5);
    Key(595);   // 10 %
    EXPECT_EQ(Header("BILL_AMT"), Currency(6300)) << Lines().join(u'|').toStdString();
    // Key taps only what is visible, so the discount page is selected again whichever page the
    // rate key has left showing.
    Sale().pgc_SaleMenu->setCurrentIndex(5);
    Edit("edt_Ratio")->setText(QStringLiteral("10"));
    Key(599);
    EXPECT_EQ(Edit("edt_Ratio")->text(), QStringLiteral("0"));
}

// 할인적용 gives what the edits hold, as the money handler shows it (with
// thousands separators): a unit discount, an amount or a rate.
TEST_P(SalePages, ApplyGivesTheTypedUnitAmountOrRate)
{
    struct Case {
        const char* edit;
        const char* typed;
        int bill;
    };
    // From 7,000 the amount takes 1,500 once and leaves 5,500, the unit discount takes 1,000 from
    // each of the two units and leaves 5,000, and the 10 % rate takes 700 and leaves 6,300.
    const Case cases[] = {{"edt_DCAmount", "1500", 5500}, {"edt_DcItem", "1000", 5000}, {"edt_Ratio", "10", 6300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Sell({"000001", "000006"});   // 7,000: two lines of one each
        Sale().pgc_SaleMenu->setCurrentIndex(5);
        // All three edits are zeroed first, so that the one typed next is the only discount in
        // force.
        for (const char* name : {"edt_Ratio", "edt_DcItem", "edt_DCAmount"})
            Edit(name)->setText(QStringLiteral("0"));
        Edit(c.edit)->setText(QLatin1String(c.typed));
        Key(598);
        EXPECT_EQ(Header("BILL_AMT"), Currency(c.bill)) << Lines().join(u'|').toStdString();
        // The bill is emptied so that the next case starts from 7,000 again and not on top of this
        // one.
        DM->ItemClear(false, false);
    }
}

TEST_P(SalePages, ARateOnASelectionDiscountsOnlyTheSelectedLines)
{
    Sell({"000001", "000006"});
    Sale().pgc_SaleMenu->setCurrentIndex(5);
    DM->vtb_DTL.First();   // 우유식빵 3,000
    // This key puts the line under the cursor into the selection table, which the rate key then
    // uses in place of the whole bill.
    Key(593);
    EXPECT_EQ(DM->vtb_DSV.RecordCount(), 1);
    Key(5970);   // 50 %
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    // Half of 3,000 is 1,500 off, while the 4,000 line keeps its price: 7,000 - 1,500 = 5,500. A
    // rate on the whole bill would have given 3,500.
    EXPECT_EQ(Header("BILL_AMT"), Currency(5500));
}

TEST_P(SalePages, KitchenMemos)
{
    Sell({"000001"});
    Sale().pgc_SaleMenu->setCurrentIndex(6);
    // The hint text counts as nothing typed, so no memo row is written and the cashier is asked
    // for one.
    Key(583);   // the edit still shows its hint
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("전달하고자 하는 주방메모를 입력해주세요.")});
    Edit("edt_CookeryMemo")->setText(QStringLiteral("덜 맵게"));
    Key(583);
    ASSERT_EQ(DM->vtb_MMO.RecordCount(), 1);
    EXPECT_EQ(DM->vtb_MMO.FieldByName("MMO").AsString(), QStringLiteral("덜 맵게"));
    Key(585);   // fewer than two memos: nothing to page
    EXPECT_EQ(DM->vtb_MMO.RecNo(), 1);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    Key(581);
    EXPECT_TRUE(DM->vtb_MMO.IsEmpty());
    // One entry is expected although key 583 was tapped twice.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:입  력")), 1);
}

TEST_P(SalePages, PartCancelOnTheCounterOrderDeletesTheLinesSetAside)
{
    Sell({"000001", "000006"});
    Sale().pgc_SaleMenu->setCurrentIndex(4);
    DM->vtb_DTL.First();
    Key(573);
    ASSERT_EQ(DM->vtb_PRT.RecordCount(), 1);
    // Raised by hand so that the cancel key finds a part payment in progress.
    gbPartSst = true;
    DM->vtb_MST.Edit();
    // Floor 0 with this terminal's own number as the table makes the bill the counter's order. For
    // that order the cancel deletes the set-aside lines.
    DM->vtb_MST.FieldByName("FL_NO").SetAsInteger(0);
    DM->vtb_MST.FieldByName("TBL_NO").SetAsInteger(gConfig.PosID.toInt());
    DM->vtb_MST.Post();
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    Sale().TavroMouseUp(Sale().TavroImgBtn18, Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral(
                           "부분결제가 진행중입니다. 남은 결제 내역을 삭제하시고 부분결제를 취소하시겠습니까?")});
    EXPECT_TRUE(DM->vtb_PRT.IsEmpty());
    // The line set aside is gone and not returned to the bill; a return would make this two.
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_FALSE(gbPartSst);
}

TEST_P(SalePages, TheComplexWindowsPartPaymentKeyToggles)
{
    Sell({"000001", "000006"});
    Sale().lf_showwindow_card();
    auto* part = Sale().findChild<TTavroImgBtn*>(QStringLiteral("btn_part"));
    ASSERT_NE(part, nullptr);
    Tap(part);
    EXPECT_EQ(part->Caption(), QStringLiteral("부분결제취소"));
    EXPECT_EQ(Sale().part_accunt, QStringLiteral("Part_A"));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(DM->vtb_PRT.RecordCount(), 2);
    EXPECT_TRUE(gbPartSst);
    // The second tap undoes the first: both lines go back to the bill and, unlike the cancel on
    // the part-payment page, nothing is asked or deleted.
    Tap(part);
    EXPECT_EQ(part->Caption(), QStringLiteral("부분결제"));
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 2);
    EXPECT_FALSE(gbPartSst);
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(u'|').toStdString();
}

// A tap on a set-aside line pays it in this part; a second tap takes it out.
TEST_P(SalePages, APartPaymentPaysTheLinesTappedInTheGrid)
{
    Sell({"000001", "000006"});   // 3,000 and 4,000
    Sale().lf_showwindow_card();
    Tap(Sale().findChild<TTavroImgBtn*>(QStringLiteral("btn_part")));
    // While the part payment runs the grid shows the set-aside lines, so a tap refers to a row of
    // vtb_PRT and not of the bill.
    ASSERT_EQ(Sale().tgd_SaleItems->DataSource(), &DM->vtb_PRT);
    // The click handler receives only a column; the row it works on is the one under the table's
    // cursor, which Locate sets.
    ASSERT_TRUE(DM->vtb_PRT.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000006")));
    ASSERT_TRUE(Sale().tgd_SaleItems->OnCellClick) << "a tap on the grid is heard";
    Sale().tgd_SaleItems->OnCellClick(Sale().tgd_SaleItems->Columns().Items(0));
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Header("BILL_AMT"), Currency(4000));
    EXPECT_EQ(Sale().edt_CardAmt->text(), QStringLiteral("4,000"));
    EXPECT_EQ(DM->vtb_PRT.FieldByName(QStringLiteral("RES_KC_Chk")).AsString(), QStringLiteral("√"));

    ASSERT_TRUE(DM->vtb_PRT.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000001")));
    Sale().tgd_SaleItems->OnCellClick(Sale().tgd_SaleItems->Columns().Items(0));
    // Both lines are now in the part: 4,000 + 3,000. The next tap falls on the same row and takes
    // the 3,000 out again.
    EXPECT_EQ(Header("BILL_AMT"), Currency(7000));
    Sale().tgd_SaleItems->OnCellClick(Sale().tgd_SaleItems->Columns().Items(0));
    EXPECT_EQ(Header("BILL_AMT"), Currency(4000)) << "a second tap takes the line out again";
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(DM->vtb_PRT.RecordCount(), 2) << "the set-aside lines stay until the part is paid";
}

// The card page shows a part payment's amount and what remains of it as the
// lines are tapped, only while the part payment runs.
TEST_P(SalePages, APartPaymentShowsWhatRemainsOfIt)
{
    Sell({"000001", "000006"});   // 3,000 and 4,000
    Sale().lf_showwindow_card();
    auto* remain = Edit("ed_partremain_amt");
    ASSERT_NE(remain, nullptr);
    // isVisibleTo asks whether the edit would show if the sale screen did, so the check does not
    // depend on the window being on the display.
    EXPECT_FALSE(remain->isVisibleTo(&Sale())) << "no part payment: nothing shown";
    auto* part = Sale().findChild<TTavroImgBtn*>(QStringLiteral("btn_part"));
    Tap(part);
    EXPECT_TRUE(remain->isVisibleTo(&Sale()));
    // These two edits hold plain digits, unlike the card amount, which carries thousands
    // separators.
    EXPECT_EQ(Edit("ed_paretImsi_amt")->text(), QStringLiteral("7000"));
    EXPECT_EQ(remain->text(), QStringLiteral("7000"));
    ASSERT_TRUE(DM->vtb_PRT.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000006")));
    Sale().tgd_SaleItems->OnCellClick(Sale().tgd_SaleItems->Columns().Items(0));
    EXPECT_EQ(remain->text(), QStringLiteral("3000")) << "4,000 of it paid now";
    Sale().tgd_SaleItems->OnCellClick(Sale().tgd_SaleItems->Columns().Items(0));
    EXPECT_EQ(remain->text(), QStringLiteral("7000"));
    Tap(part);
    EXPECT_FALSE(remain->isVisibleTo(&Sale()));
}

// A rate typed on the discount page is given to the selection shortly after
// the last key, without a key of the page.
TEST_P(SalePages, ARateTypedOnTheSelectionIsGivenAfterThePause)
{
    Sell({"000001", "000006"});
    Sale().pgc_SaleMenu->setCurrentIndex(5);
    DM->vtb_DTL.First();   // 우유식빵 3,000
    Key(593);
    ASSERT_EQ(DM->vtb_DSV.RecordCount(), 1);
    // A widget gets the keyboard focus only inside the active window, so the screen is activated
    // before setFocus. The assertion after it reports a missing focus at once, instead of as a
    // timeout later.
    QApplication::setActiveWindow(&Sale());
    Edit("edt_Ratio")->setFocus();
    ASSERT_TRUE(Edit("edt_Ratio")->hasFocus());
    Edit("edt_Ratio")->setText(QStringLiteral("10"));
    QDeadlineTimer deadline(5000);
    // The discount comes from a delayed action, which needs the event loop to run. The loop stops
    // as soon as the amount is no longer zero, or after five seconds, in which case the check
    // below fails on a zero.
    while (DM->vtb_DSV.FieldByName(QStringLiteral("DC_AMT")).AsCurrency() == Currency() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // 10 % of the selected 3,000 line.
    EXPECT_EQ(DM->vtb_DSV.FieldByName(QStringLiteral("DC_AMT")).AsCurrency(), Currency(300));
}

// The points keyed for one sale are not left for the next: a voucher is
// not refused for them.
TEST_P(SalePages, PointsKeyedForASaleAreNotLeftForTheNext)
{
    Edit("edt_Point")->setText(QStringLiteral("2000"));
    Sale().UpPushedBtn();
    // The text is compared as a number, so either an empty edit or a zero can pass.
    EXPECT_EQ(StrCmInt(Edit("edt_Point")->text()), Currency());
    Sell({"000001"});
    Sale().lf_showwindow_card();
    // Points left over from the previous sale would show here as a refusal message.
    Tap(Sale().findChild<TTavroImgBtn*>(QStringLiteral("tib_ChTK")));
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(u'|').toStdString();
}

TEST_P(SalePages, ServiceMarksTheSelectionAndTakesItOffAgain)
{
    Sell({"000001", "000006"});
    Sale().pgc_SaleMenu->setCurrentIndex(5);
    DM->vtb_DTL.First();
    Key(593);
    // The selected 3,000 line becomes free and the selection is emptied, which leaves the 4,000
    // line to pay.
    Key(577);
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    EXPECT_EQ(Header("BILL_AMT"), Currency(4000));
    // No line is selected again before this key: it takes the service mark off although the
    // selection table is already empty.
    Key(578);
    EXPECT_EQ(Header("BILL_AMT"), Currency(7000));
}

} // namespace

KV_DATABASE_TEST_SUITE(SalePages);
