// The guest window's staff buttons: pages of six, blank buttons past the end
// of the list, the confirmation by the staff member's own login, and the
// orderer set by OK.
#include "TableMapTest.h"

#include "receipts/ReceiptStaff.h"
#include "staff/ui/u501_Login.h"

namespace {

// Fixture with seven staff members of this store and one of another, shown in the guest window's
// pages of six. Pressing a staff button may first ask for a login; the name of the orderer changes
// at that point, and OK then stores the number in gConfig.CurrCasher and gs_jumu_sabun. Those are
// globals, so each test starts from known values.
class GuestStaff : public TableMapTest {
protected:
    void SetUp() override
    {
        TableMapTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Seven is one more than a page holds, so the second page has a single name and five blank
        // buttons.
        for (int k = 1; k <= 7; ++k)
            Local(QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIPUSR, ABNAME) "
                                 "VALUES ('9999', ?, '9999', ?, ?)"),
                  {QStringLiteral("2000000%1").arg(k), QStringLiteral("user%1").arg(k),
                   QStringLiteral("직원%1").arg(k)});
        // This member belongs to store 8888 and must not turn up among the buttons.
        Local(QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIPUSR, ABNAME) "
                             "VALUES ('9999', '30000001', '8888', 'other', '다른매장')"));
        guests = std::make_unique<TF621_TblCustInfo>();
        guests->show();
        gConfig.CurrCasher.clear();
        // A recognisable old name shows whether a refused login has left the orderer untouched.
        gConfig.CurrCasherName = QStringLiteral("이전");
        gs_jumu_sabun.clear();
    }
    void TearDown() override
    {
        guests.reset();
        gs_jumu_sabun.clear();
        TableMapTest::TearDown();
    }

    QStringList Captions() const
    {
        QStringList out;
        // Hidden buttons are written as "-", so a comparison covers the blanks as well as the
        // names. isVisibleTo looks at the button relative to the window and does not depend on the
        // window itself being shown.
        for (TKeywordImgBtn* b : guests->btn_Staff)
            out << (b->isVisibleTo(guests.get()) ? b->Caption() : QStringLiteral("-"));
        return out;
    }

    // The login window answered: mrOk as the staff member staffNo, or refused.
    static void AnswerLogin(int result, const QString& staffNo = {})
    {
        ModalAnswers::Push("TF501_Login", result, [staffNo](QObject* w) {
            auto* login = static_cast<TF501_Login*>(w);
            // The window must be opened to verify a person, not for an ordinary login.
            EXPECT_EQ(login->piLoginMod, lmVerify);
            // Without a staff number LastLogin is left alone, as when the login is cancelled.
            if (!staffNo.isEmpty())
                login->LastLogin = TStaffLogin{staffNo, QStringLiteral("직원"), {}};
        });
    }

    std::unique_ptr<TF621_TblCustInfo> guests;
};

TEST_P(GuestStaff, StaffPagesLeaveNoOldCaptionsBehind)
{
    EXPECT_EQ(guests->pslName.size(), 7) << "the store's staff only";
    EXPECT_EQ(Captions(), (QStringList{"직원1", "직원2", "직원3", "직원4", "직원5", "직원6"}));
    Tap(guests->btn_StaffNext);
    EXPECT_EQ(Captions(), (QStringList{"직원7", "-", "-", "-", "-", "-"}));
    // A blank button must lose its staff number too, not just its caption, because HelpKeyword is
    // what identifies the person behind it.
    EXPECT_TRUE(guests->btn_Staff[1]->HelpKeyword.isEmpty());
    Tap(guests->btn_StaffNext);
    // Pages count from zero. Seven names fill pages 0 and 1, so a further step forward stays on 1.
    EXPECT_EQ(guests->piSPage, 1) << "no page past the list";
    Tap(guests->btn_StaffPrev);
    EXPECT_EQ(guests->btn_Staff[0]->HelpKeyword, QStringLiteral("20000001"));
}

TEST_P(GuestStaff, TheCurrentServerIsShownChosenAndOkKeepsThem)
{
    // The seventh member has index 6, which with six to a page gives page 1 and button 0. The
    // window has to turn to that page by itself.
    guests->PressStaff(QStringLiteral("20000007"));   // on the second page
    EXPECT_EQ(guests->piSPage, 1);
    EXPECT_TRUE(guests->btn_Staff[0]->Down());
    Tap(guests->btn_OK);
    EXPECT_EQ(gConfig.CurrCasher, QStringLiteral("20000007"));
    EXPECT_EQ(gs_jumu_sabun, QStringLiteral("20000007"));
    guests->PressStaff(QStringLiteral("99999999"));   // unknown: nothing chosen
    EXPECT_EQ(guests->piSPage, 1);
}

TEST_P(GuestStaff, ARefusedLoginLeavesTheOrdererAsItWas)
{
    ModalAnswers::Script script;
    // With this setting on, a pressed button counts only after a login that confirms the person.
    gConfig.CbConvert = true;
    AnswerLogin(mrCancel);
    Tap(guests->btn_Staff[1]);
    EXPECT_FALSE(guests->btn_Staff[1]->Down());
    EXPECT_EQ(gConfig.CurrCasherName, QStringLiteral("이전"));

    // The login itself succeeds, but as member 3 while the button belongs to member 2. The numbers
    // must agree, so the press is undone as if the login had been refused.
    AnswerLogin(mrOk, QStringLiteral("20000003"));   // someone else's login
    Tap(guests->btn_Staff[1]);
    EXPECT_FALSE(guests->btn_Staff[1]->Down());
    EXPECT_EQ(gConfig.CurrCasherName, QStringLiteral("이전"));

    AnswerLogin(mrOk, QStringLiteral("20000002"));
    Tap(guests->btn_Staff[1]);
    EXPECT_TRUE(guests->btn_Staff[1]->Down());
    EXPECT_EQ(gConfig.CurrCasherName, QStringLiteral("직원2"));

    Tap(guests->btn_OK);
    EXPECT_EQ(guests->result(), mrOk);
    EXPECT_EQ(gConfig.CurrCasher, QStringLiteral("20000002"));
    EXPECT_EQ(gs_jumu_sabun, QStringLiteral("20000002"));
}

TEST_P(GuestStaff, WithoutConfirmationAChosenStaffMemberIsTheOrderer)
{
    // With the setting off no login answer is queued, and the press takes effect at once.
    gConfig.CbConvert = false;
    Tap(guests->btn_Staff[4]);
    EXPECT_EQ(gConfig.CurrCasherName, QStringLiteral("직원5"));
    Tap(guests->btn_OK);
    EXPECT_EQ(gConfig.CurrCasher, QStringLiteral("20000005"));

    // Nobody chosen: OK clears the orderer.
    guests->show();
    // Laying the buttons out again leaves none of them pressed, which is the state that OK has to
    // turn into an empty orderer.
    guests->SpreadStaffBtn();
    Tap(guests->btn_OK);
    EXPECT_TRUE(gConfig.CurrCasher.isEmpty());
    EXPECT_TRUE(gs_jumu_sabun.isEmpty());
}

// Counts by touch alone: the pad fills the all-guests count first, 다음 goes
// round the three counts, C clears, ← takes the last digit off, 취소 closes
// without OK. (다음, wider than the digits, keeps its width when pressed.)
TEST_P(GuestStaff, ThePadFillsTheCountsAndCancelCloses)
{
    // The window is hidden and shown again around the reset, so that entry starts afresh with the
    // counts at 0.
    guests->hide();
    guests->edt_Man->setText(QStringLiteral("0"));
    guests->edt_Woman->setText(QStringLiteral("0"));
    guests->edt_People->setText(QStringLiteral("0"));
    guests->show();
    Tap(guests->btn_Num[1]);
    Tap(guests->btn_Num[2]);
    // The first digit replaces the 0 and the next is appended: 0, then 1, then 12.
    EXPECT_EQ(guests->edt_People->text(), QStringLiteral("12"));
    Tap(guests->btn_Back);
    EXPECT_EQ(guests->edt_People->text(), QStringLiteral("1"));
    Tap(guests->btn_Next);   // round to 남
    EXPECT_EQ(guests->btn_Next->width(), 142);
    Tap(guests->btn_Num[3]);
    EXPECT_EQ(guests->edt_Man->text(), QStringLiteral("3"));
    // The next key moves from men to women, completing the round that began with all guests.
    Tap(guests->btn_Next);
    Tap(guests->btn_Num[2]);
    Tap(guests->btn_Clear);
    EXPECT_EQ(guests->edt_Woman->text(), QStringLiteral("0"));
    Tap(guests->btn_Num[4]);
    EXPECT_EQ(guests->edt_Woman->text(), QStringLiteral("4"));

    Tap(guests->btn_Cancel);
    EXPECT_EQ(guests->result(), mrCancel);
    EXPECT_FALSE(guests->isVisible());
}

// The party and age buttons come from the common codes (48, 49), whatever
// filter another screen left on them (the kitchen-memo page keeps its own
// group, 54).
TEST_P(GuestStaff, PartyAndAgeButtonsStayWhenTheCodesAreLeftFiltered)
{
    TVirtualTable& codes = DM->vtb_CMCD;
    codes.EmptyTable();
    // Two party codes, one age code and one memo code. They are numbered 001 to 004 across the
    // groups, so a button's place cannot be read off the code number.
    const std::pair<const char*, const char*> rows[] = {{"48", "가족"}, {"48", "연인"}, {"49", "30대"}, {"54", "덜 맵게"}};
    int n = 0;
    for (const auto& [group, name] : rows) {
        codes.Append();
        codes.FieldByName(QStringLiteral("CDGUCD")).SetAsString(QString::fromLatin1(group));
        codes.FieldByName(QStringLiteral("CDSSCD")).SetAsString(QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')));
        codes.FieldByName(QStringLiteral("CDNAME")).SetAsString(QString::fromUtf8(name));
        codes.Post();
    }
    // Leaves just the memo row visible, as another screen would. Buttons filled from the filtered
    // rows would find no party or age at all.
    codes.SetFilter([](const TRecordView& row) { return row.AsString(QStringLiteral("CDGUCD")) == u"54"; });
    codes.SetFiltered(true);

    guests->MatchBtns();
    EXPECT_TRUE(guests->btn_CustType[0]->isVisibleTo(guests.get()));
    EXPECT_EQ(guests->btn_CustType[1]->Caption(), QStringLiteral("연인"));
    // Group 48 has two codes, so the third party button has to stay hidden.
    EXPECT_FALSE(guests->btn_CustType[2]->isVisibleTo(guests.get()));
    EXPECT_EQ(guests->btn_CustYear[0]->Caption(), QStringLiteral("30대"));
    EXPECT_TRUE(codes.Filtered()) << "the memo page's filter stays as it was";
    // The count of 1 shows that the filter is still in force after the buttons were filled, not
    // merely flagged as on.
    EXPECT_EQ(codes.RecordCount(), 1);
    codes.SetFiltered(false);
}

} // namespace

KV_DATABASE_TEST_SUITE(GuestStaff);
