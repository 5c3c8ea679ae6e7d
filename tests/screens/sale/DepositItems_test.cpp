// The deposit window as staff use it: the store's deposit items in their
// rows, counts typed on its keypad, sold and refunded, and the bill lines it
// registers.
#include "SaleScreenTest.h"

#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "screens/sale/dialogs/u614_EnviTax.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class DepositItems : public SaleScreenTest {
protected:
    // Adds an item of the kind the deposit window lists. The sequence number sets its row, and the
    // amount goes into IMPRC1, the one price the statement fills.
    void AddDeposit(const QString& code, const QString& name, int amount, int seq)
    {
        Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMNAME, IMPRC1, IMSTGU, IMUSFL, IMSEQ) "
                             "VALUES ('9999', '9999', ?, '1', ?, ?, '2', 0, ?)"),
              {code, name, amount, seq});
    }

    // Finds a key by its object name and passes it straight to PressKey, so the window need not be
    // on screen. A missing key ends this helper with a failure, but the calling test goes on.
    void Press(TF614_EnviTax& w, const char* name)
    {
        auto* key = w.findChild<TTouchButton*>(QLatin1String(name));
        ASSERT_TRUE(key) << name;
        w.PressKey(key);
    }
};

TEST_P(DepositItems, ThreeItemsFillThreeRowsAndTheOthersCannotBeEntered)
{
    AddDeposit(QStringLiteral("9001"), QStringLiteral("컵 보증금"), 300, 1);
    AddDeposit(QStringLiteral("9002"), QStringLiteral("병 보증금"), 100, 2);
    AddDeposit(QStringLiteral("9003"), QStringLiteral("텀블러"), 500, 3);
    TF614_EnviTax w(&Sale());
    // Calling FormShow directly fills the rows without showing the window.
    w.FormShow();
    EXPECT_EQ(w.Envi[0]->Caption(), QStringLiteral("컵 보증금"));
    EXPECT_EQ(w.EnviHap[0]->text(), QStringLiteral("300"));
    EXPECT_EQ(w.ItemCode[2], QStringLiteral("9003"));
    EXPECT_TRUE(w.edt_Su[2]->isEnabled());
    // The window has six rows. Those without an item must be disabled as well as blank, or a count
    // could be typed for nothing.
    for (int n = 3; n < 6; ++n) {
        EXPECT_FALSE(w.edt_Su[n]->isEnabled()) << n;
        EXPECT_TRUE(w.Envi[n]->Caption().isEmpty()) << n;
    }
    // Enter walks the rows and comes back from the third to the first.
    for (int n : {1, 2, 0}) {
        Press(w, "btn_Enter");
        EXPECT_EQ(w.edt_Curr, w.edt_Su[n]);
    }
}

TEST_P(DepositItems, CountsAreTypedRefundedAndRegisteredAtTheUnitAmount)
{
    AddDeposit(QStringLiteral("9001"), QStringLiteral("컵 보증금"), 300, 1);
    AddDeposit(QStringLiteral("9002"), QStringLiteral("병 보증금"), 100, 2);
    AddDeposit(QStringLiteral("9003"), QStringLiteral("텀블러"), 500, 3);
    TF614_EnviTax w(&Sale());
    w.FormShow();
    // Digits are appended to the count, so 1 and 2 make 12. Back takes off the last digit, leaving
    // 1 and then 0.
    Press(w, "btn1");
    Press(w, "btn2");
    EXPECT_EQ(w.Count(0), 12);
    Press(w, "btn_Back");
    EXPECT_EQ(w.Count(0), 1);
    Press(w, "btn_Back");
    EXPECT_EQ(w.Count(0), 0);

    // Each press takes one off, so a refund is a negative count: from 0 to -2 in two presses.
    Press(w, "btn_Return");
    Press(w, "btn_Return");
    EXPECT_EQ(w.Count(0), -2);
    w.PressKey(w.Envi[2]);   // the third name: one more of it
    EXPECT_EQ(w.Count(2), 1);
    Press(w, "btn_Ok");
    EXPECT_EQ(w.result(), mrOk);
    // The second item has no count and gets no line. A refund keeps the unit amount positive and
    // carries the sign in the count: -2 times 300 plus 500 makes -100.
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("9001 컵 보증금 -2 300"), QStringLiteral("9003 텀블러 1 500")}));
    EXPECT_EQ(Header("BILL_AMT"), Currency(-100));
}

TEST_P(DepositItems, ADepositCostsItsAmountUnderTheSecondPriceSetToo)
{
    AddDeposit(QStringLiteral("9001"), QStringLiteral("컵보증금"), 300, 1);
    gConfig.PriceMode = 1;   // 판매2적용
    TF614_EnviTax w(&Sale());
    w.FormShow();
    Press(w, "btn2");
    Press(w, "btn_Ok");
    // The configuration is global, so the price mode is put back before the checks and does not
    // reach later tests. The bill must still be 2 times 300, the first price.
    gConfig.PriceMode = 0;
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("9001 컵보증금 2 300")}));
    EXPECT_EQ(Header("BILL_AMT"), Currency(600));
}

TEST_P(DepositItems, ALongNameIsDrawnSmallerAndCancelRegistersNothing)
{
    // Seven syllables of two bytes and two digits make the 16 bytes, enough for the name to be
    // drawn at 10 points.
    AddDeposit(QStringLiteral("9001"), QStringLiteral("일회용컵보증금01"), 300, 1);   // 16 bytes
    TF614_EnviTax w(&Sale());
    w.FormShow();
    EXPECT_EQ(FontPoints(w.Envi[0]->font()), 10);
    Press(w, "btn_Sale");
    Press(w, "btn_Cancel");
    // Cancelling answers mrNo here, not mrCancel as the course and coupon dialogs do.
    EXPECT_EQ(w.result(), mrNo);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF614_EnviTax:취소")));
}

TEST_P(DepositItems, TheFunctionButtonOpensTheWindow)
{
    gConfig.fbst[0] = 716;
    gConfig.fbsn[0] = QStringLiteral("환경분담금");
    // The button settings take effect when the menu is laid out, so this has to come after them
    // and before the click.
    ASSERT_TRUE(Sale().SpreadMenuBtns());
    ModalAnswers::Script script;
    // The answer is queued first because the window opens modally inside the click handler, which
    // would otherwise wait for a user.
    ModalAnswers::Push(QStringLiteral("TF614_EnviTax"), mrNo);
    Sale().tibMenuBtnClick(Sale().ttb_Sub[0]);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("F601_Sale:환경분담금")));
}

KV_DATABASE_TEST_SUITE(DepositItems);

}  // namespace
