// The set editor as the manager uses it: opened by its function button with
// the item right, a set chosen on the menu, a group's components on the bill,
// changed and stored in the local item master; what it does not do is said.
#include "SaleCashFixture.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "platform/ModalResult.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

// Drives the set editor through the sale screen against a local database seeded with one set,
// 000002, that has two groups. A set lives in two places, the DM tables in memory and the rows of
// F0200, F0281 and F0282, so the tests look at one or both after a change. Control runs from the
// function button to the guide button, then to the set chosen by RegistItems and a click on the
// group grid, which puts that group's components on the bill. Editing works on those bill lines
// and edits; the database is written when tib_SetSave is tapped and its question answered with
// yes.
class SaleSetEditor : public SaleCashTest {
protected:
    void SetUp() override
    {
        SaleCashTest::SetUp();
        // A failed assertion or a skip in the base SetUp only returns from that function, so it
        // has to be asked for here before its objects are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        StartOnline();   // the item right is asked of the head office
        // This user holds the item right; the last test switches to 00000200, who is refused.
        gConfig.CnUserID = QStringLiteral("00000100");
        gConfig.CnTempID.clear();
        // The groups held in memory must carry the same sequence numbers, names and quantities as
        // the F0281 rows inserted below, or screen and database would start out different.
        TVirtualTable& groups = DM->vtb_SetGrp;
        groups.Append();
        groups.FieldByName("IDSEQ").SetAsInteger(1);
        groups.FieldByName("IDITNB").SetAsString(QStringLiteral("000002"));
        groups.FieldByName("IDGPNM").SetAsString(QStringLiteral("잼과 버터"));
        groups.FieldByName("IDQTY").SetAsInteger(1);
        groups.Post();
        groups.Append();
        groups.FieldByName("IDSEQ").SetAsInteger(2);
        groups.FieldByName("IDITNB").SetAsString(QStringLiteral("000002"));
        groups.FieldByName("IDGPNM").SetAsString(QStringLiteral("음료"));
        groups.FieldByName("IDQTY").SetAsInteger(1);
        groups.Post();
        // Company and store fill one pair of placeholders per inserted row, which is why the key
        // is repeated: twice for the two groups, three times for the three components.
        const QVariantList key{gConfig.CompanyCode, gConfig.StoreCode};
        Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME, IMPRC1) VALUES (?, ?, '000002', "
                             "'브런치세트', 9000)"),
              key);
        Local(QStringLiteral("INSERT INTO F0281 (IDCMCD, IDBUUT, IDSEQ, IDITNB, IDGPNM, IDQTY) VALUES (?, ?, 1, '000002', "
                             "'잼과 버터', 1), (?, ?, 2, '000002', '음료', 1)"),
              key + key);
        // ISSEQ is the group and ISCSEQ the place within it: group 1 holds two of 000004 and one
        // of 000005, group 2 holds one of 000006.
        Local(QStringLiteral("INSERT INTO F0282 (ISCMCD, ISBUUT, ISSEQ, ISITNB, ISGUCD, ISCSEQ, ISQTY) VALUES "
                             "(?, ?, 1, '000002', '000004', 1, 2), (?, ?, 1, '000002', '000005', 2, 1), "
                             "(?, ?, 2, '000002', '000006', 1, 1)"),
              key + key + key);
    }

    // Puts the command on the first function button, rebuilds the menu from the configuration and
    // clicks that button, so the command takes the cashier's route. SpreadMenuBtns has to come
    // before the click, as the button gets its command there. The assertion leaves this helper
    // only, not the calling test.
    void Run(int tag, const QString& caption)
    {
        gConfig.fbst[0] = tag;
        gConfig.fbsn[0] = caption;
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        Sale().tibMenuBtnClick(Sale().ttb_Sub[0]);
    }

    // Looks a control up by its object name and type, a TTavroImgBtn unless told otherwise. A name
    // that isn't found is recorded as a failure under that name and gives null.
    template <class T = TTavroImgBtn>
    T* Named(const char* name)
    {
        T* w = Sale().findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    QString Text(const char* edit) { return Named<QLineEdit>(edit)->text(); }

    // Opened, the set 000002 chosen and its first group on the bill.
    void OpenOnFirstGroup()
    {
        Run(812, QStringLiteral("세트설정"));
        // The first tap switches pbEditSet on, and it must come before RegistItems: the set is
        // then taken up for editing.
        Tap(Named("tib_GuideBtn"));
        ASSERT_TRUE(Sale().RegistItems(QStringLiteral("000002"), QString(), 0));
        auto* grid = Named<TTavroGrid>("TavroGrid7");
        // vtb_SetGp is the editor's own group table, not the vtb_SetGrp filled in SetUp. Its
        // current row decides which group is loaded, so it is placed on group 1 before the grid's
        // handler is called directly.
        DM->vtb_SetGp.First();
        grid->OnMouseUp(grid, Qt::LeftButton, {}, 10, 40);
    }

    // Compares whole log lines, so the caption must match exactly behind the screen's prefix.
    bool Logged(const QString& caption) { return LogLines().contains(QStringLiteral("F601_Sale:") + caption); }

    // Reads the group from the database rather than from memory, as "code quantity" in ISCSEQ
    // order. A quantity of 2.0 prints as "2", giving "000004 2"; a group without rows gives an
    // empty list.
    QStringList StoredComponents(int group)
    {
        QStringList out;
        TRowSet rows = LocalRows(QStringLiteral("SELECT ISGUCD, ISQTY FROM F0282 WHERE ISITNB = '000002' AND ISSEQ = %1 "
                                                "ORDER BY ISCSEQ").arg(group));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2").arg(rows.FieldByName(QStringLiteral("ISGUCD")).AsString())
                       .arg(rows.FieldByName(QStringLiteral("ISQTY")).AsFloat());
        return out;
    }
};

TEST_P(SaleSetEditor, OpensOnItsPagesWithTheCategoriesAndTheGuide)
{
    ModalAnswers::Script script;
    // A bill is rung up before the editor opens, so that the total of 3,000 checked below comes
    // from a real line.
    Sell({"000001"});
    Run(812, QStringLiteral("세트설정"));
    EXPECT_EQ(Sale().pgc_Amount->currentIndex(), 1);
    EXPECT_EQ(Sale().pgc_Btns1->currentIndex(), 2);
    EXPECT_EQ(Sale().pgc_Btns2->currentIndex(), 2);
    // isVisibleTo asks whether the panel would show along with the screen, so the screen itself
    // need not be on display.
    EXPECT_TRUE(Sale().pnl_EditItems->isVisibleTo(&Sale()));
    EXPECT_EQ(Named("tib_GuideBtn")->Tag, 1301);
    EXPECT_EQ(Named("tib_GuideBtn")->Caption(), QStringLiteral("세트 선택"));
    auto* larges = Named<QComboBox>("cbx_TypeA");
    ASSERT_EQ(larges->count(), 2);
    EXPECT_EQ(larges->itemText(0), QStringLiteral("빵"));
    EXPECT_EQ(Named<QComboBox>("cbx_TypeAn")->currentText(), QStringLiteral("A01"));
    EXPECT_EQ(Named<QComboBox>("cbx_TypeB")->itemText(0), QStringLiteral("식빵"));
    // Choosing another large category refills the middle one: its first entry goes from 식빵 to 커피.
    larges->setCurrentIndex(1);
    EXPECT_EQ(Named<QComboBox>("cbx_TypeB")->itemText(0), QStringLiteral("커피"));
    EXPECT_EQ(Text("edt_SetTotal"), QStringLiteral("3,000")) << "the bill's total";
    EXPECT_EQ(Text("edt_SetQty"), QStringLiteral("1"));
    EXPECT_TRUE(Logged(QStringLiteral("세트설정")));
}

// The guide's Tag is its state: 1301 on opening, then 1302, 1303 and 0 with one tap each.
// pbEditSet is on in 1302 and off again in 1303.
TEST_P(SaleSetEditor, TheGuideWalksItsThreeSteps)
{
    ModalAnswers::Script script;
    Run(812, QStringLiteral("세트설정"));
    TTavroImgBtn* guide = Named("tib_GuideBtn");
    Tap(guide);
    EXPECT_EQ(guide->Tag, 1302);
    EXPECT_EQ(guide->Caption(), QStringLiteral("신규 추가"));
    EXPECT_TRUE(Sale().pbEditSet);
    Tap(guide);
    EXPECT_EQ(guide->Tag, 1303);
    EXPECT_FALSE(Sale().pbEditSet);
    Tap(guide);
    EXPECT_EQ(guide->Tag, 0);
    EXPECT_TRUE(guide->Caption().isEmpty());
    EXPECT_TRUE(Named<QLabel>("lb_Guide")->text().isEmpty());
}

TEST_P(SaleSetEditor, AChosenSetsGroupIsChangedOnTheBillAndStored)
{
    ModalAnswers::Script script;
    OpenOnFirstGroup();
    EXPECT_EQ(Sale().psSetCode, QStringLiteral("000002"));
    EXPECT_EQ(Text("edt_SetItmName"), QStringLiteral("브런치세트"));
    EXPECT_EQ(Text("edt_SetPrice"), QStringLiteral("9,000"));
    EXPECT_EQ(Text("edt_SubSetName"), QStringLiteral("잼과 버터"));
    EXPECT_EQ(Lines(), (QStringList{"000004 잼 2 500", "000005 버터 1 700"}));

    // Butter goes, the price changes, and the set is stored.
    ASSERT_TRUE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000005")));
    Tap(Named("tib_SetDelete"));
    Named<QLineEdit>("edt_SetPrice")->setText(QStringLiteral("9,500"));
    // The answers are queued before the tap because the dialogs open and close inside it: yes to
    // the question, then OK to the notice.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Tap(Named("tib_SetSave"));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{"편집중인 내역을 저장하시겠습니까?", "세트가 저장되었습니다."}));
    EXPECT_EQ(StoredComponents(1), QStringList{"000004 2"}) << LogLines().join(u'\n').toStdString();
    EXPECT_EQ(StoredComponents(2), QStringList{"000006 1"}) << "the other group stays";
    // The price typed as "9,500" has to arrive as the number 9500, in a row that also carries the
    // update mark '2'.
    EXPECT_EQ(LocalCount(QStringLiteral("F0200"), QStringLiteral("IMITNB = '000002' AND IMPRC1 = 9500 "
                                                                  "AND LOCAL_UPDATEGBN = '2'")), 1);
    // The item in memory must follow the database at once, without a reload.
    ASSERT_TRUE(DM->vtb_ITM.Locate(QStringLiteral("IMITNB"), QStringLiteral("000002")));
    EXPECT_EQ(DM->vtb_ITM.FieldByName("IMPRC1").AsCurrency(), Currency(9500));
    EXPECT_TRUE(Logged(QStringLiteral("세트저장")));

    // The set sells with its new components.
    QStringList components;
    // vtb_SetDtl can hold components of other sets too, hence the filter on ISITNB. What remains
    // is 000004 from group 1 and 000006 from group 2.
    TVirtualTable& parts = DM->vtb_SetDtl;
    for (parts.First(); !parts.Eof(); parts.Next())
        if (parts.FieldByName("ISITNB").AsString() == u"000002")
            components << parts.FieldByName("ISGUCD").AsString();
    EXPECT_EQ(components, (QStringList{"000004", "000006"}));
}

TEST_P(SaleSetEditor, AGroupsComponentsComeOntoTheBillWithoutTheirSaleQuestions)
{
    // Butter takes part in a running promotion: sold, it asks for its option.
    TVirtualTable& head = DM->vtb_OPOM;
    head.Append();
    head.FieldByName("NHSEQ").SetAsInteger(1);
    head.FieldByName("NHBIGO").SetAsString(QStringLiteral("잼 추가"));
    // From a day before to a day after the fixture's clock, so the promotion is running whatever
    // the real date.
    head.FieldByName("NHSTDT").SetAsDateTime(Home().clock.time.addDays(-1));
    head.FieldByName("NHEDDT").SetAsDateTime(Home().clock.time.addDays(1));
    head.FieldByName("NHFLAG").SetAsBoolean(true);
    head.Post();
    TVirtualTable& detail = DM->vtb_OPOD;
    detail.Append();
    detail.FieldByName("NDSEQ").SetAsInteger(1);
    detail.FieldByName("NDITNB").SetAsString(QStringLiteral("000005"));
    detail.FieldByName("NDFLAG").SetAsBoolean(true);
    detail.Post();
    // Proves that the promotion applies to butter; otherwise the empty list of windows below would
    // prove nothing.
    ASSERT_TRUE(DM->CheckOPOItm(QStringLiteral("000005")));

    ModalAnswers::Script script;
    OpenOnFirstGroup();
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{}) << "no option window over the editor";
    EXPECT_EQ(Lines(), (QStringList{"000004 잼 2 500", "000005 버터 1 700"}));
}

TEST_P(SaleSetEditor, ATappedSetEditIsTypedOverWhole)
{
    ModalAnswers::Script script;
    OpenOnFirstGroup();
    auto* price = Named<QLineEdit>("edt_SetPrice");
    Sale().show();
    QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(10, price->height() / 2));
    EXPECT_EQ(Sale().edt_Curr1, price);
    // The selection may come only after the click's events have been handled, so it is waited for.
    // With all of "9,000" selected, the first key replaces it and 13000 stands alone.
    ASSERT_TRUE(QTest::qWaitFor([price] { return price->selectedText() == u"9,000"; }, 2000));
    QTest::keyClicks(price, QStringLiteral("13000"));
    EXPECT_EQ(price->text(), QStringLiteral("13000"));
    // The log keeps what the edit held when it was tapped, not what was typed afterwards.
    EXPECT_TRUE(Logged(QStringLiteral("9,000")));
}

TEST_P(SaleSetEditor, AGroupIsAddedAndAnotherRemovedWithTheSet)
{
    ModalAnswers::Script script;
    OpenOnFirstGroup();
    Named<QLineEdit>("edt_SubSetName")->setText(QStringLiteral("디저트"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);   // add the group
    Tap(Named("tib_GroupAdd"));
    EXPECT_EQ(DM->vtb_SetGp.RecordCount(), 3);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty()) << "the new group starts empty";
    // The new group is the current one, so this item becomes its first component and is later
    // stored under group 3.
    Sell({"000001"});
    // Removal acts on the current group, so the cursor moves from the new group to group 2.
    ASSERT_TRUE(DM->vtb_SetGp.Locate(QStringLiteral("IDSEQ"), 2));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);   // remove the drinks
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Tap(Named("tib_GroupRemove"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Tap(Named("tib_SetSave"));
    EXPECT_EQ(ModalAnswers::AskedMessages().first(), QStringLiteral("디저트 그룹을 추가하시겠습니까?"));
    // Two groups, plus one added, less one removed, leaves groups 1 and 3; the remaining group
    // keeps its number.
    EXPECT_EQ(LocalCount(QStringLiteral("F0281"), QStringLiteral("IDITNB = '000002'")), 2);
    EXPECT_EQ(StoredComponents(3), QStringList{"000001 1"});
    EXPECT_TRUE(StoredComponents(2).isEmpty()) << "a removed group's components go with it";
    EXPECT_EQ(StoredComponents(1).size(), 2);
}

TEST_P(SaleSetEditor, AStoreThatFailsChangesNothingAndSaysSo)
{
    ModalAnswers::Script script;
    OpenOnFirstGroup();
    // Taking the item row away behind the open editor makes the store fail after the set was read
    // successfully.
    Local(QStringLiteral("DELETE FROM F0200 WHERE IMITNB = '000002'"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Tap(Named("tib_SetDelete"));
    Tap(Named("tib_SetSave"));
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("세트를 저장하지 못했습니다. 관리자에게 문의하세요."));
    // The line deleted on the bill is still in the database: both components of group 1 remain.
    EXPECT_EQ(StoredComponents(1).size(), 2);
    EXPECT_TRUE(LogLines().join(u'\n').contains(QStringLiteral("TSetMenuStore.Save Error:")));
}

TEST_P(SaleSetEditor, WhatItDoesNotDoIsSaid)
{
    ModalAnswers::Script script;
    Run(812, QStringLiteral("세트설정"));
    // No name has been typed, so this tap ends in a message, the first of the three expected
    // below.
    Tap(Named("tib_SetAdd"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Tap(Named("tib_SetProduce"));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{"추가할 세트명을 추가해주세요.", "임의세트를 생산/입고 하시겠습니까?",
                           "임의세트의 생산/입고와 판매/출고는 이 단말기에서 처리하지 않습니다. 본사 재고 화면에서 "
                           "처리해주세요."}));
    EXPECT_TRUE(Logged(QStringLiteral("입고")));
}

TEST_P(SaleSetEditor, StaffWithoutTheItemRightCannotOpenIt)
{
    ModalAnswers::Script script;
    gConfig.CnUserID = QStringLiteral("00000200");
    Run(812, QStringLiteral("세트설정"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("품목등록 권한이 없습니다.")});
    // An opened editor turns this to page 1; a refusal leaves it at 0 and writes no log line for
    // the command.
    EXPECT_EQ(Sale().pgc_Amount->currentIndex(), 0);
    EXPECT_FALSE(Logged(QStringLiteral("세트설정")));
}

}  // namespace

KV_DATABASE_TEST_SUITE(SaleSetEditor);
