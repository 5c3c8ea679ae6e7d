// The member desk: searching and attaching a member, opening with the
// bill's own member, the close that keeps an edit, and what reaches the log.
#include "MemberDeskFixture.h"

#include "controls/TavroTrnBtn.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QtTest/QTest>

namespace {

TEST_P(MemberDeskTest, FindsByPhoneAndAttaches)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        Open();
        EXPECT_EQ(desk->pgc_Member->currentIndex(), 0);
        EXPECT_EQ(desk->CMB_GUBUN->currentText(), QStringLiteral("전화번호"));
        desk->edt_Tel->setText(QStringLiteral("567"));
        EXPECT_FALSE(desk->ds_FindCust.Active() && !desk->ds_FindCust.IsEmpty());   // three digits: no search yet
        desk->edt_Tel->setText(QStringLiteral("5678"));
        ASSERT_EQ(desk->ds_FindCust.RecordCount(), 1);
        desk->tgd_FindMemberMouseUp();
        EXPECT_EQ(BillMember(), QStringLiteral("00000077"));
        EXPECT_EQ(desk->lb_CustName->text(), QStringLiteral("박바다"));
        EXPECT_EQ(desk->lb_CustPoint->text(), QStringLiteral("0"));
        EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF626_Member Click:")));
        EXPECT_FALSE(Home().Log().contains(QStringLiteral("00000077")));
        Close();
        DM->ClearCustomer();
    }
}

// A key that would add a 13th character searches the first twelve as a code.
TEST_P(MemberDeskTest, TwelveCharactersSearchAsABarcode)
{
    Exec(HeadDb(), QStringLiteral("UPDATE F0100 SET ABBAR = '880000000000' WHERE ABADNB = '00000077'"));
    Open();
    desk->CMB_GUBUN->setCurrentIndex(3);   // name: nothing searches while typing
    desk->CMB_GUBUNClick();
    EXPECT_TRUE(desk->BTN_INQUIRY->isVisible());
    QTest::keyClicks(desk->edt_Tel, QStringLiteral("8800000000009"));
    EXPECT_EQ(desk->edt_Tel->text(), QStringLiteral("880000000000"));
    ASSERT_EQ(desk->ds_FindCust.RecordCount(), 1);
    EXPECT_EQ(desk->ds_FindCust.FieldByName(QStringLiteral("ABADNB")).AsString(), QStringLiteral("00000077"));
}

// The bill's own member is found again by number and kept; a result left
// open from an earlier opening never puts its member on a new bill, while a
// search the opener made just before (the past receipts) does.
TEST_P(MemberDeskTest, OpensWithTheBillsOwnMember)
{
    Open();
    Attach(QStringLiteral("00000077"));
    Close();
    Open();
    EXPECT_EQ(BillMember(), QStringLiteral("00000077"));
    EXPECT_EQ(desk->lb_CustName->text(), QStringLiteral("박바다"));
    Close();

    DM->ClearCustomer();   // a new bill
    Open();
    EXPECT_EQ(BillMember(), QString());
    EXPECT_EQ(desk->lb_CustName->text(), QString());
    Close();

    ASSERT_TRUE(DM->FindCustomer(QStringLiteral("00000001"), 3));   // the opener's search
    Open();
    EXPECT_EQ(BillMember(), QStringLiteral("00000001"));
    EXPECT_EQ(desk->lb_CustName->text(), QStringLiteral("김하늘"));
}

// Staff who keep their edit stay on the desk with it; giving it up closes.
TEST_P(MemberDeskTest, CloseKeepsAnEditStaffWantToKeep)
{
    Open();
    Attach(QStringLiteral("00000077"));
    Page(TF626_Member::pgCustInfo);
    {
        ModalAnswers::Script script;
        Click(desk->btn_EditCust);
    }
    ASSERT_TRUE(desk->Editing());
    desk->edt_CustName->setText(QStringLiteral("박바다2"));
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrNo);
        desk->TavroTrnBtn3Click();
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  QStringList{QStringLiteral("현재 고객정보를 편집중입니다. 편집중인 내역을 취소하시겠습니까?")});
    }
    EXPECT_TRUE(desk->isVisible());
    EXPECT_EQ(BillMember(), QStringLiteral("00000077"));
    EXPECT_EQ(desk->edt_CustName->text(), QStringLiteral("박바다2"));
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        desk->TavroTrnBtn3Click();
    }
    EXPECT_FALSE(desk->isVisible());
    EXPECT_EQ(desk->result(), 5);
    EXPECT_FALSE(desk->Editing());
}

// Staff who keep their edit at the close keep the keyboard to type it with;
// the desk that closes takes the keyboard with it.
TEST_P(MemberDeskTest, CloseKeepsTheKeyboardWithTheEditStaffKeep) {
  TF403_keyboard keyboard;
  TF403_keyboard *saved = F403_keyboard;
  F403_keyboard = &keyboard;
  const auto restore = qScopeGuard([&] { F403_keyboard = saved; });
  Open();
  ASSERT_TRUE(keyboard.isVisible());
  Attach(QStringLiteral("00000077"));
  Page(TF626_Member::pgCustInfo);
  {
    ModalAnswers::Script script;
    Click(desk->btn_EditCust);
  }
  ASSERT_TRUE(desk->Editing());
  desk->edt_CustName->setText(QStringLiteral("박바다2"));
  {
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNo);
    desk->TavroTrnBtn3Click();
  }
  EXPECT_TRUE(desk->isVisible());
  EXPECT_TRUE(keyboard.isVisible()) << "the edit goes on with the keyboard";
  {
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    desk->TavroTrnBtn3Click();
  }
  EXPECT_FALSE(desk->isVisible());
  EXPECT_FALSE(keyboard.isVisible());
}

// A touch in an edit logs the edit's name, never what it holds.
TEST_P(MemberDeskTest, EditTouchesLogNamesNotTexts)
{
    Open();
    desk->edt_Tel->setText(QStringLiteral("01012345678"));
    QTest::mouseClick(desk->edt_Tel, Qt::LeftButton);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF626_Member:edt_Tel")));
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("12345678")));
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("박바다")));
}

TEST_P(MemberDeskTest, PicksACustomerForTheReservationList)
{
    Open();
    desk->edt_Tel->setText(QStringLiteral("1234"));
    desk->TavroImgBtn19Click();
    EXPECT_EQ(desk->result(), int(mrOk));
    EXPECT_EQ(DM->cds_FindCust->FieldByName(QStringLiteral("ABNAME")).AsString(), QStringLiteral("박바다"));
}

KV_DATABASE_TEST_SUITE(MemberDeskTest);

} // namespace
