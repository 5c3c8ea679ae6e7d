// Items registered from the till: the item register window's checks, and an
// item-button press in registration mode that creates or changes the item in
// the local item master, after which it sells.
#include "SaleScreenTest.h"

#include "screens/sale/dialogs/u712_ItemReg.h"
#include "platform/ModalResult.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Checks that items can be created and changed from the till and then sold. SetUp puts three items
// into the local item table and makes their page the current one. Some tests press the register
// window's buttons directly. Others set item_Reg, queue a scripted answer for the window and call
// RegistItems, which in that mode opens the window, returns false and clears item_Reg. A further
// RegistItems call with the mode off sells the item, which shows that the change reached the menu.
// The answer has to be queued before the call that opens the window.
class ItemRegister : public SaleScreenTest {
protected:
    void SetUp() override
    {
        SaleScreenTest::SetUp();
        // The base set-up may skip or fail without leaving this function, so the inserts below
        // must not run after it.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The local copy of the first page's items (A01, B01).
        const char* const names[] = {"우유식빵", "브런치세트", "무게빵"};
        // Gives codes 000001 to 000003 with positions 1 to 3, each at 3000. Later tests rely on
        // this: the next free code is 000004, and 3 is the row count for an unchanged table.
        for (int seq = 1; seq <= 3; ++seq)
            Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMNAME, IMPRC1, IMPGKI, IMPMKI, "
                                 "IMSEQ, IMUSFL, IMPSFL, IMSTGU) VALUES ('9999', '9999', ?, '1', ?, 3000, 'A01', 'B01', "
                                 "?, 0, 1, ' ')"),
                  {QStringLiteral("00000%1").arg(seq), QString::fromUtf8(names[seq - 1]), seq});
        Sale().psCurrCodeA = kA01;
        Sale().psCurrCodeB = kB01;
    }

    // Finds the button by its object name, so renaming a widget in the window breaks the tests at
    // run time and not at compile time.
    void Press(TF712_ItemReg& w, const char* name) { Tap(w.findChild<QWidget*>(QLatin1String(name))); }
};

TEST_P(ItemRegister, ANewItemNeedsAName)
{
    ModalAnswers::Script script;
    TF712_ItemReg w(&Sale());
    // The value -1 is none of the answers tested here, so reading it back later proves that the
    // press did not end the window.
    w.setResult(-1);
    Press(w, "btn_Shopcall");
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("제품명을 입력하세요...")});
    EXPECT_EQ(w.result(), -1) << "the window stays open";
    w.ed_item->setText(QStringLiteral("소금빵"));
    Press(w, "btn_Deliver");
    EXPECT_EQ(w.result(), mrRetry);
}

TEST_P(ItemRegister, SwitchingTheItemOffAsksFirst)
{
    ModalAnswers::Script script;
    TF712_ItemReg w(&Sale());
    w.setResult(-1);
    w.chk_usegbn->setChecked(false);
    // The answer to the question has to be queued before the press that asks it. No keeps the
    // window open, and the second press needs an answer of its own.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
    Press(w, "btn_Addresscheck");
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("제품이 사라집니다..!!")});
    EXPECT_EQ(w.result(), -1);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    Press(w, "btn_Addresscheck");
    EXPECT_EQ(w.result(), mrOk);
}

TEST_P(ItemRegister, TheListShowsOnlyAnItemOfTheTypedName)
{
    TF712_ItemReg w(&Sale());
    w.LoadItems();
    ASSERT_EQ(w.ado_item->rowCount(), 3);
    // Typing the name filters by hiding rows and does not remove them, so the loop counts the rows
    // still visible.
    w.ed_item->setText(QStringLiteral("무게빵"));
    int shown = 0;
    for (int row = 0; row < 3; ++row)
        shown += w.ado_item->isRowHidden(row) ? 0 : 1;
    EXPECT_EQ(shown, 1);
    w.ck_space->setChecked(true);
    EXPECT_FALSE(w.RbPanel5->isEnabled());
}

TEST_P(ItemRegister, AnEmptyButtonGetsANewItemThatSells)
{
    ModalAnswers::Script script;
    Sale().item_Reg = QStringLiteral("itemreg");
    // The callback runs on the open window before mrYes is returned, acting as the staff member
    // who fills it in. An empty button means an empty name, with the in-use box already ticked.
    ModalAnswers::Push(QStringLiteral("TF712_ItemReg"), mrYes, [](QObject* o) {
        auto* w = static_cast<TF712_ItemReg*>(o);
        EXPECT_TRUE(w->ed_item->text().isEmpty());
        EXPECT_TRUE(w->chk_usegbn->isChecked());
        w->ed_item->setText(QStringLiteral("소금빵"));
        w->edt_imprc1->setText(QStringLiteral("3,500"));
    });
    // The empty code stands for a button without an item, and the 4 is the position that the new
    // row gets in IMSEQ.
    EXPECT_FALSE(Sale().RegistItems(QString(), QString(), 4));
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    EXPECT_TRUE(Sale().item_Reg.isEmpty()) << "the mode ends";
    const QString code = LocalScalar(QStringLiteral("SELECT IMITNB FROM F0200 WHERE IMNAME = '소금빵'")).toString();
    // Codes run on from the highest seeded one, padded to six digits: 000003 is followed by
    // 000004.
    ASSERT_EQ(code, QStringLiteral("000004"));
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT IMSEQ FROM F0200 WHERE IMITNB = '000004'")).toInt(), 4);
    EXPECT_TRUE(Lines().isEmpty()) << "nothing is sold while registering";

    // With the mode over, the same call sells. The price typed as "3,500" arrives as 3500, so the
    // separator was removed on saving.
    ASSERT_TRUE(Sale().RegistItems(code, QString(), 0));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("000004 소금빵 1 3500")});
}

TEST_P(ItemRegister, ChangingAButtonsItemChangesItsPriceOnTheMenu)
{
    ModalAnswers::Script script;
    Sale().item_Reg = QStringLiteral("itemreg");
    // Here the button has an item, so the window must open with that item's name and price already
    // filled in.
    ModalAnswers::Push(QStringLiteral("TF712_ItemReg"), mrOk, [](QObject* o) {
        auto* w = static_cast<TF712_ItemReg*>(o);
        EXPECT_EQ(w->ed_item->text(), QStringLiteral("우유식빵"));
        EXPECT_EQ(w->edt_imprc1->text(), QStringLiteral("3,000"));
        w->edt_imprc1->setText(QStringLiteral("3,200"));
    });
    EXPECT_FALSE(Sale().RegistItems(QStringLiteral("000001"), QString(), 1));
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT IMPRC1 FROM F0200 WHERE IMITNB = '000001'")).toInt(), 3200);
    // The change also marks the row in LOCAL_UPDATEGBN, in addition to writing the price.
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT LOCAL_UPDATEGBN FROM F0200 WHERE IMITNB = '000001'")).toString(), "2");
    // The test does no reload in between, so the new price has to be in use for the very next
    // sale.
    ASSERT_TRUE(Sale().RegistItems(QStringLiteral("000001"), QString(), 0));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("000001 우유식빵 1 3200")});
}

TEST_P(ItemRegister, ClosingTheWindowEndsTheModeAndChangesNothing)
{
    ModalAnswers::Script script;
    Sale().item_Reg = QStringLiteral("itemreg");
    ModalAnswers::Push(QStringLiteral("TF712_ItemReg"), mrCancel);
    EXPECT_FALSE(Sale().RegistItems(QStringLiteral("000001"), QString(), 1));
    EXPECT_TRUE(Sale().item_Reg.isEmpty());
    // Both checks are needed: the count shows that nothing was added, the price that the existing
    // row was left alone.
    EXPECT_EQ(LocalCount(QStringLiteral("F0200")), 3);
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT IMPRC1 FROM F0200 WHERE IMITNB = '000001'")).toInt(), 3000);
}

// TEST_P bodies run only through an instantiation of their suite, so a new parameterised fixture
// needs a line of its own like this.
KV_DATABASE_TEST_SUITE(ItemRegister);

}  // namespace
