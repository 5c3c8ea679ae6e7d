// The page and pad dispatcher: the three numeric pads' keys, the next key's
// way through the edits, the quick-cash buttons and the page-dependent OK
// and cancel keys, with the click trail each leaves.
#include "SaleCashFixture.h"

#include "controls/TavroDBEdit.h"
#include "platform/ModalResult.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <memory>
#include <vector>

namespace {

class SalePads : public SaleCashTest {
protected:
    // An edit of the test's own on `page`, made the pads' current edit.
    QLineEdit* EntryOn(int page, int tag = 0)
    {
        TF601_Sale& s = Sale();
        auto* edit = new QLineEdit(s.pgc_SaleMenu->widget(page));
        edit->setObjectName(QStringLiteral("edt_TestEntry"));
        edit->setProperty("Tag", tag);
        edit->setGeometry(4, 4, 200, 40);
        edit->show();
        s.edt_Curr1 = edit;
        return edit;
    }

    // The edit of that name, or one of the test's own with the Tag on the
    // page shown, for edits of pages this screen does not build yet.
    QLineEdit* EditNamed(const QString& name, int tag)
    {
        TF601_Sale& s = Sale();
        if (auto* e = s.findChild<QLineEdit*>(name))
            return e;
        auto* edit = new QLineEdit(s.pgc_SaleMenu->currentWidget());
        edit->setObjectName(name);
        edit->setProperty("Tag", tag);
        edit->show();
        return edit;
    }
};

TEST_P(SalePads, DigitsBackspaceAndClearWorkOnEachPad)
{
    struct PadCase {
        QWidget* pad;
        int page;
        TTavroImgBtn* ok;
        TTavroImgBtn* cancel;
    };
    TF601_Sale& s = Sale();
    const PadCase pads[] = {{s.pnl_NumPad, 1, s.TavroImgBtn19, s.TavroImgBtn18},
                            {s.RbPanel6, 2, s.TavroImgBtn97, s.TavroImgBtn100},
                            {s.pnl_NumPad_1, 5, s.TavroImgBtn88, s.TavroImgBtn87}};
    for (const PadCase& c : pads) {
        SCOPED_TRACE(c.pad->objectName().toStdString());
        EXPECT_EQ(c.ok->Tag, 501);
        EXPECT_EQ(c.cancel->Tag, 502);
        EXPECT_EQ(c.pad->findChildren<TTavroImgBtn*>().size(), 15);
        s.pgc_SaleMenu->setCurrentIndex(c.page);
        QLineEdit* edit = EntryOn(c.page);
        const int before = Trail(QStringLiteral("F601_Sale:"));

        TypeOn(c.pad, QStringLiteral("1203"));
        EXPECT_EQ(edit->text(), "1203");
        Press(c.pad, 505);
        EXPECT_EQ(edit->text(), "120");
        Press(c.pad, 504);
        EXPECT_EQ(edit->text(), "0");
        EXPECT_EQ(edit->selectedText(), "0");
        Press(c.pad, 7);   // replaces the selection
        EXPECT_EQ(edit->text(), "7");
        EXPECT_EQ(edit->cursorPosition(), 1);
        // Every key leaves its trail; captionless keys the marker alone.
        EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")) - before, 7);
    }
}

TEST_P(SalePads, KeysWithoutAShowingCurrentEditChangeNothing)
{
    TF601_Sale& s = Sale();
    s.psCardNo = QStringLiteral("9410");
    s.psCardNoTmp = QStringLiteral("9410");
    // No current edit: nothing typed, but clear still drops the card data.
    s.edt_Curr1 = nullptr;
    s.pgc_SaleMenu->setCurrentIndex(2);
    for (int tag : {4, 503, 505, 504})
        Press(s.RbPanel6, tag);
    EXPECT_TRUE(s.psCardNo.isEmpty());
    EXPECT_TRUE(s.psCardNoTmp.isEmpty());

    // A current edit on a page that does not show.
    QLineEdit* hidden = EntryOn(5);
    hidden->setText(QStringLiteral("12"));
    for (int tag : {4, 503, 505, 504})
        Press(s.RbPanel6, tag);
    EXPECT_EQ(hidden->text(), "12");
}

TEST_P(SalePads, ADigitOnAReadOnlyEditTypesAndLeavesItReadOnly)
{
    TF601_Sale& s = Sale();
    s.pgc_SaleMenu->setCurrentIndex(2);
    QLineEdit* edit = EntryOn(2);
    edit->setReadOnly(true);
    TypeOn(s.RbPanel6, QStringLiteral("35"));
    EXPECT_EQ(edit->text(), "35");
    EXPECT_TRUE(edit->isReadOnly());
}

TEST_P(SalePads, BackspaceDropsAWholeHangulCharacter)
{
    TF601_Sale& s = Sale();
    s.pgc_SaleMenu->setCurrentIndex(2);
    QLineEdit* edit = EntryOn(2);
    edit->setText(QStringLiteral("12가나"));
    Press(s.RbPanel6, 505);
    EXPECT_EQ(edit->text(), QStringLiteral("12가"));
    edit->setText(QStringLiteral("12가나"));
    edit->setSelection(0, 2);   // the selection goes first, then the last character
    Press(s.RbPanel6, 505);
    EXPECT_EQ(edit->text(), QStringLiteral("가"));
}

TEST_P(SalePads, ClearEmptiesNumberEditsAndZeroesAmounts)
{
    TF601_Sale& s = Sale();
    s.pgc_SaleMenu->setCurrentIndex(2);
    for (auto [edit, expected] : {std::pair{s.edt_CashCust, ""}, std::pair{s.edt_TrimAmt, "0"},
                                  std::pair{s.edt_Dmno, "0"}}) {
        edit->setText(QStringLiteral("0101234567"));
        s.edt_Curr1 = edit;
        Press(s.RbPanel6, 504);
        EXPECT_EQ(edit->text(), QLatin1String(expected)) << edit->objectName().toStdString();
    }
}

TEST_P(SalePads, NextWalksTheCashPageEdits)
{
    TF601_Sale& s = Sale();
    ShowCashPage(0, 0);
    const std::pair<QLineEdit*, QLineEdit*> steps[] = {
        {s.edt_TrimAmt, s.edt_RecvAmt},
        {s.edt_RecvAmt, s.edt_CashCust},
        {s.edt_CashCust, s.edt_TrimAmt},
        {s.edt_Dmno, s.edt_Dmno},
        {s.edt_CashTTamt, s.edt_CashTTamt},
    };
    for (auto [from, to] : steps) {
        from->setText(QStringLiteral("7"));
        s.edt_Curr1 = from;
        Press(s.RbPanel6, 503);
        EXPECT_EQ(s.edt_Curr1, to) << from->objectName().toStdString();
        EXPECT_EQ(to->selectedText(), to->text());
    }
}

TEST_P(SalePads, NextOnTheDeductionEditsSuggestsTheirAmounts)
{
    TF601_Sale& s = Sale();
    Sell({"000001", "000006"});   // 7,000
    TVirtualTable& header = DM->vtb_MST;
    header.Edit();
    header.FieldByName("STOCK").SetAsCurrency(Currency(-12000));
    header.Post();
    ASSERT_EQ(Header("BILL_AMT"), Currency(7000));
    ASSERT_EQ(Header("STOCK"), Currency(-12000));
    s.pgc_SaleMenu->setCurrentIndex(3);
    QLineEdit* point = EditNamed(QStringLiteral("edt_Point"), 2001);
    QLineEdit* prepay = EditNamed(QStringLiteral("edt_Prepay1"), 2002);
    QLineEdit* stock = EditNamed(QStringLiteral("edt_Stock1"), 2003);
    QLineEdit* stockIn = EditNamed(QStringLiteral("edt_StockIn1"), 2004);
    QLineEdit* cut = EditNamed(QStringLiteral("edt_CuttedAmt"), 2006);
    // Only the next key writes here: the edits' own change handling waits.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QLineEdit* e : {point, prepay, stock, stockIn, cut}) {
        e->setVisible(true);
        for (QWidget* w = e->parentWidget(); w && w != &s; w = w->parentWidget())
            w->setVisible(true);
        quiet.push_back(std::make_unique<QSignalBlocker>(e));
    }
    stock->setText(QStringLiteral("1,000"));

    // Points to prepayment: the typed receivable plus the bill.
    s.edt_Curr1 = point;
    Press(s.RbPanel6, 503);   // any pad's next key
    EXPECT_EQ(s.edt_Curr1, prepay);
    EXPECT_EQ(prepay->text(), "8,000");
    // Prepayment to receivable: the balance without its sign.
    Press(s.RbPanel6, 503);
    EXPECT_EQ(s.edt_Curr1, stock);
    EXPECT_EQ(stock->text(), "12,000");
    // Receivable to receivable booked: the bill.
    Press(s.RbPanel6, 503);
    EXPECT_EQ(s.edt_Curr1, stockIn);
    EXPECT_EQ(stockIn->text(), "7,000");
    Press(s.RbPanel6, 503);
    EXPECT_EQ(s.edt_Curr1, cut);
    Press(s.RbPanel6, 503);
    EXPECT_EQ(s.edt_Curr1, point);
    EXPECT_EQ(point->text(), "19,000");   // receivable 12,000 typed + bill 7,000
}

TEST_P(SalePads, QuickCashPutsTheNoteIntoTheReceivedAmount)
{
    TF601_Sale& s = Sale();
    Sell({"000001", "000001", "000001"});   // 9,000
    ShowCashPage(8500, 0);
    s.tib_RcvCash[1]->SetCaption(QStringLiteral("15,000"));
    Tap(s.tib_RcvCash[1]);
    EXPECT_EQ(s.edt_RecvAmt->text(), "15,000");
    EXPECT_EQ(s.TavroDBEdit11->text(), "6,500");
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:15,000")), 1);

    s.tib_RcvCash[5]->SetCaption(QString());
    Tap(s.tib_RcvCash[5]);
    EXPECT_EQ(StrCmInt(s.edt_RecvAmt->text()), Currency());
    EXPECT_EQ(s.TavroDBEdit11->text(), "-8,500");
}

TEST_P(SalePads, OkAndCancelOnTheItemPage)
{
    TF601_Sale& s = Sale();
    s.pgc_SaleMenu->setCurrentIndex(0);
    s.tib_CashRequest->hide();
    // The cash page's keys are hidden with their page: the customer pad's
    // OK stands for every page, as the swiped input fires it.
    s.TavroMouseUp(s.TavroImgBtn19, Qt::LeftButton, {}, 0, 0);
    EXPECT_FALSE(s.tib_CashRequest->isHidden());
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")), 1);

    // Cancel on the kitchen-memo page returns to the items.
    s.pgc_SaleMenu->setCurrentIndex(6);
    s.TavroMouseUp(s.TavroImgBtn18, Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(s.pgc_SaleMenu->currentIndex(), 0);
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")), 2);
}

TEST_P(SalePads, TheCashReceiptKindFollowsTheRadioPair)
{
    TF601_Sale& s = Sale();
    ShowCashPage(0, 0);
    EXPECT_TRUE(s.tib_Personal->Down());
    EXPECT_EQ(s.CashReceiptKind(), "00");
    Tap(s.TavroImgBtn32);
    EXPECT_FALSE(s.tib_Personal->Down());
    EXPECT_EQ(s.CashReceiptKind(), "01");
    Tap(s.tib_Personal);
    EXPECT_EQ(s.CashReceiptKind(), "00");
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:사업자")), 1);
}

TEST_P(SalePads, TappingACashEditMakesItCurrent)
{
    TF601_Sale& s = Sale();
    ShowCashPage(5000, 5000);
    Tap(s.edt_RecvAmt);
    EXPECT_EQ(s.edt_Curr1, s.edt_RecvAmt);
    EXPECT_EQ(s.edt_RecvAmt->selectedText(), s.edt_RecvAmt->text());
    s.edt_CashCust->setText(QStringLiteral("01012345678"));
    Tap(s.edt_CashCust);
    EXPECT_EQ(s.edt_Curr1, s.edt_CashCust);
    // The buyer's number stays out of the log.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:5,000")), 1);
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("01012345678")));
}

// Keys the dispatcher serves without a command leave their trail and
// nothing else: no rows, no message, no page change.
TEST_P(SalePads, KeysWithoutACommandOnlyLeaveTheirTrail)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Begin();
    s.pgc_SaleMenu->setCurrentIndex(6);
    TTavroImgBtn key(s.tbs_MM);
    key.SetCaption(QStringLiteral("없음"));
    for (int tag : {576, 586, 587, 588, 589}) {
        SCOPED_TRACE(tag);
        key.Tag = tag;
        s.TavroMouseUp(&key, Qt::LeftButton, {}, 0, 0);
    }
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:없음")), 5);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty()) << ModalAnswers::AskedMessages().join(u'|').toStdString();
    EXPECT_EQ(s.pgc_SaleMenu->currentIndex(), 6);
}

KV_DATABASE_TEST_SUITE(SalePads);

} // namespace
