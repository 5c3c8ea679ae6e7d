// The function buttons as the cashier presses them: the layout of the
// configurable buttons, the line-flag commands, the counters of the item
// buttons, the price set, the top bar's weather, notices and kitchen switch,
// and the item-master right of the registration commands (place an item,
// the quick product registration).
#include "SaleCashFixture.h"

#include "config/MyConfig.h"
#include "controls/TavroMenuBtn.h"
#include "controls/TavroWaitTable.h"
#include "screens/backoffice/u665_ProductRegister.h"
#include "screens/sale/SaleTopBar.h"
#include "staff/ui/u403_keyboard.h"
#include "staff/ui/u501_Login.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QRegion>
#include <QScopeGuard>

namespace {

// Drives the sale screen by writing button numbers and captions into the global configuration,
// laying the buttons out again and pressing them through the screen's own handler. Results are
// read back from four places: the log, the scripted modal answers, the counter table and the
// current bill line. Most tests open a ModalAnswers::Script before the first press that can raise
// a window, and push the answer before the press that needs it. A press that is refused is told
// from one that is carried out mainly by whether its caption reached the log.
constexpr int kSubCount = 20;

class SaleFunctionButtons : public SaleCashTest {
protected:
    // The sub-menu button n configured with `tag` and `caption`, laid out again.
    TTavroImgBtn* SubButton(int n, int tag, const QString& caption)
    {
        // The number and the caption go into the configuration, not onto the button, so the button
        // is built by the same layout code as in use. The layout has to run after both writes.
        gConfig.fbst[n] = tag;
        gConfig.fbsn[n] = caption;
        // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value
        // and so cannot stand in a function that returns a pointer.
        EXPECT_TRUE(Sale().SpreadMenuBtns());
        return Sale().ttb_Sub[n];
    }

    // Presses a command as the sub menu's button n carries it.
    void Run(int tag, const QString& caption = QStringLiteral("명령"), int n = 0)
    {
        // Each call configures and lays out the button again before pressing it. A test that
        // checks what a press does to the button itself, such as its swapped number or its pressed
        // look, keeps the pointer from SubButton and presses that instead.
        Sale().tibMenuBtnClick(SubButton(n, tag, caption));
    }

    // The whole log line has to match, not a part of it, so an empty caption looks for a line that
    // is exactly the prefix. It does not tell how often or when the line was written, so a test
    // checks that a refused press logged nothing before it makes the press that does log the same
    // caption.
    bool Logged(const QString& caption) { return LogLines().contains(QStringLiteral("F601_Sale:") + caption); }

    // Gives the counters as "item count" in the order of the item code, so the result does not
    // depend on the order in which the lines were stored. ATYPE 1 holds the sales counters and
    // ATYPE 0 the remaining counts.
    QStringList Counters(bool sales)
    {
        QStringList out;
        TRowSet rows = LocalRows(QStringLiteral("SELECT ITMCD, ACOUNT FROM TBLSTC WHERE ATYPE = %1 ORDER BY ITMCD")
                                     .arg(sales ? 1 : 0));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2").arg(rows.FieldByName(QStringLiteral("ITMCD")).AsString())
                       .arg(rows.FieldByName(QStringLiteral("ACOUNT")).AsInteger());
        return out;
    }

    // Reads the record the line table stands on, so the result depends on which line is current.
    QString Line(const char* field) { return DM->vtb_DTL.FieldByName(QLatin1String(field)).AsString(); }
};

// The same number 809 is given to a main and a sub button while PriceMode is 1. The main button
// turns into 813 with the caption of the other set, while the sub button keeps the number and
// caption it was configured with. Pressing the main button takes PriceMode from 1 to 0 and its
// number back to 809, and the next press takes it to 1 again.
TEST_P(SaleFunctionButtons, ThePriceSetToggleShowsTheSetNotAppliedOnMainButtonsOnly)
{
    gConfig.PriceMode = 1;
    gConfig.fbmt[0] = 809;
    gConfig.fbmn[0] = QStringLiteral("판매2적용");
    gConfig.fbst[0] = 809;
    gConfig.fbsn[0] = QStringLiteral("판매2");
    ASSERT_TRUE(Sale().SpreadMenuBtns());
    EXPECT_EQ(Sale().tib_prc[0]->Tag, 813);
    EXPECT_EQ(Sale().tib_prc[0]->Caption(), QStringLiteral("판매1적용"));
    EXPECT_EQ(Sale().ttb_Sub[0]->Tag, 809);
    EXPECT_EQ(Sale().ttb_Sub[0]->Caption(), QStringLiteral("판매2"));

    // Pressed twice, price set 1 applies again.
    Sale().tibMenuBtnClick(Sale().tib_prc[0]);
    EXPECT_EQ(gConfig.PriceMode, 0);
    EXPECT_EQ(Sale().tib_prc[0]->Tag, 809);
    Sale().tibMenuBtnClick(Sale().tib_prc[0]);
    EXPECT_EQ(gConfig.PriceMode, 1);
    EXPECT_EQ(Sale().tib_prc[0]->Caption(), QStringLiteral("판매1적용"));
}

// UseCustSection is on before the press and off after the cancelled guest window, so cancelling is
// enough to switch it off. The press goes through Tap on the main button and leaves no line with
// the button's caption in the log.
TEST_P(SaleFunctionButtons, TheGuestCountButtonOpensTheGuestWindowWithoutADispatcherLine)
{
    gConfig.fbmt[1] = 822;
    gConfig.fbmn[1] = QStringLiteral("객수창");
    gConfig.AlwaysCustCount = true;
    gConfig.UseCustSection = true;
    ASSERT_TRUE(Sale().SpreadMenuBtns());
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("TF621_TblCustInfo"), mrCancel);
    Tap(Sale().tib_prc[1]);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    EXPECT_FALSE(gConfig.UseCustSection);
    EXPECT_FALSE(Logged(QStringLiteral("객수창")));
}

TEST_P(SaleFunctionButtons, NumbersWithoutACommandOnlyLog)
{
    ModalAnswers::Script script;
    // Each number gets a caption of its own, for instance "없음807". With one shared caption the
    // first press would satisfy the log check for all four.
    for (int tag : {0, 807, 830, 835})
        Run(tag, QStringLiteral("없음%1").arg(tag));
    for (int tag : {0, 807, 830, 835})
        EXPECT_TRUE(Logged(QStringLiteral("없음%1").arg(tag))) << tag;
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_P(SaleFunctionButtons, TakeOutTurnsTheLineToTakeOutAndBack)
{
    ModalAnswers::Script script;
    // The key is offered only where the settings turn take-out on.
    const bool takeOutBefore = gConfig.takeoutflag;
    gConfig.takeoutflag = true;
    // Puts the global setting back however the test body ends. The saved value is declared before
    // the guard and so still exists when the guard runs.
    const auto restore = qScopeGuard([&] { gConfig.takeoutflag = takeOutBefore; });
    Run(819, QStringLiteral("Take Out"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("메뉴를 먼저 골라주세요-555")});
    EXPECT_FALSE(Logged(QStringLiteral("Take Out")));

    Sell({"000001"});
    Run(819, QStringLiteral("Take Out"));
    EXPECT_TRUE(DM->vtb_DTL.FieldByName(QStringLiteral("takeoutflag")).AsBoolean());
    // MEGU moves together with the flag: "001" while the line is take-out, "000" once it is turned
    // back.
    EXPECT_EQ(Line("MEGU"), QStringLiteral("001"));
    Run(819, QStringLiteral("Take Out"));
    EXPECT_FALSE(DM->vtb_DTL.FieldByName(QStringLiteral("takeoutflag")).AsBoolean());
    EXPECT_EQ(Line("MEGU"), QStringLiteral("000"));
    EXPECT_TRUE(Logged(QStringLiteral("Take Out")));
}

TEST_P(SaleFunctionButtons, FlagCommandsToggleTheCurrentLine)
{
    struct Case {
        int tag;
        const char* flag;
    };
    ModalAnswers::Script script;
    Sell({"000001"});
    for (const Case& c : {Case{715, "PACK_ON"}, Case{808, "VAT_ON"}, Case{820, "SV_ON"}}) {
        // The starting value is read and not assumed, so the check holds whether the sold item
        // begins with the flag on or off: one press must change it and a second must restore it.
        const bool before = DM->vtb_DTL.FieldByName(QLatin1String(c.flag)).AsBoolean();
        Run(c.tag);
        EXPECT_NE(DM->vtb_DTL.FieldByName(QLatin1String(c.flag)).AsBoolean(), before) << c.tag;
        Run(c.tag);
        EXPECT_EQ(DM->vtb_DTL.FieldByName(QLatin1String(c.flag)).AsBoolean(), before) << c.tag;
    }
}

TEST_P(SaleFunctionButtons, CountStartStoresEachLineAsARemainingCountAndClearsTheBill)
{
    ModalAnswers::Script script;
    // Item 000001 is sold twice and must end as one counter of 2. Item 000005 is sold last but
    // comes second in the expected list, which is sorted by code.
    Sell({"000001", "000001", "000006", "000005"});
    Run(810, QStringLiteral("카운트시작"));
    EXPECT_TRUE(gConfig.DispCountStock);
    EXPECT_EQ(Counters(false), (QStringList{"000001 2", "000005 1", "000006 1"}));
    EXPECT_FALSE(DM->IsSaleItemData(2)) << "the bill is cleared";
    EXPECT_TRUE(Logged(QStringLiteral("카운트시작")));

    // The messages of the whole script pile up, so the refusals from here on are checked with
    // last(). Starting while counting and stopping while not counting each give a message of their
    // own.
    Run(810, QStringLiteral("카운트시작"));
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("현재 남은수량 카운트 중입니다."));

    Run(811, QStringLiteral("카운트해제"));
    EXPECT_FALSE(gConfig.DispCountStock);
    Run(811, QStringLiteral("카운트해제"));
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("남은 수량 카운트 중이 아닙니다."));
}

TEST_P(SaleFunctionButtons, CountDeleteOnAnEmptyBillAsksBeforeDeletingEveryCounter)
{
    ModalAnswers::Script script;
    Sell({"000001", "000006"});
    // Stores a remaining count for both items. The next press of 818 has to find an empty bill to
    // reach its question, so the test relies on this command clearing the lines it has stored.
    Run(817, QStringLiteral("카운트추가"));
    ASSERT_EQ(Counters(false).size(), 2);

    ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
    Run(818, QStringLiteral("카운트삭제"));
    EXPECT_EQ(Counters(false).size(), 2) << "no keeps every counter";
    EXPECT_FALSE(Logged(QStringLiteral("카운트삭제")));

    // With a line on the bill no question is scripted: only the counter of 000006 goes, and 000001
    // keeps its count of 1. The bill must be empty again afterwards for the last press to ask.
    Sell({"000006"});
    Run(818, QStringLiteral("카운트삭제"));
    EXPECT_EQ(Counters(false), QStringList{"000001 1"}) << "with lines only their items' counters go";

    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    Run(818, QStringLiteral("카운트삭제"));
    EXPECT_TRUE(Counters(false).isEmpty());
}

TEST_P(SaleFunctionButtons, SalesCountersSwapTheButtonAndStopDeletesThem)
{
    ModalAnswers::Script script;
    // The pointer is kept because the command rewrites this very button: 814 becomes 815 while
    // sales are counted and 814 again after the stop.
    TTavroImgBtn* button = SubButton(3, 814, QStringLiteral("판매수시작"));
    Sale().tibMenuBtnClick(button);
    EXPECT_TRUE(gConfig.DispCountAmt);
    EXPECT_EQ(button->Tag, 815);
    EXPECT_EQ(button->Caption(), QStringLiteral("판매수해제"));
    // A sales counter is put in by hand, as nothing is sold here; without it the check that
    // stopping deletes the counters would pass on an empty table.
    Local(QStringLiteral("INSERT INTO TBLSTC (ITMCD, ATYPE, ACOUNT) VALUES ('000001', 1, 3)"));

    Sale().tibMenuBtnClick(button);
    EXPECT_FALSE(gConfig.DispCountAmt);
    EXPECT_EQ(button->Tag, 814);
    EXPECT_EQ(button->Caption(), QStringLiteral("판매수시작"));
    EXPECT_TRUE(Counters(true).isEmpty());

    // The stop before this has already set the button back to 814, so the number is forced to 815
    // to reach the stop command while DispCountAmt is off.
    button->Tag = 815;   // a stop while nothing counts
    Sale().tibMenuBtnClick(button);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("판매량 카운트 중이 아닙니다."));
}

TEST_P(SaleFunctionButtons, TheWeatherWordFollowsTheSetting)
{
    auto* weather = Sale().findChild<TTouchButton*>(QStringLiteral("ttb_Weather"));
    ASSERT_TRUE(weather);
    Tap(weather);
    // The height is what shows the panel as open or closed: 465 after the weather button, 0 once a
    // weather has been picked.
    EXPECT_EQ(Sale().pnl_Weather->height(), 465);
    Tap(Sale().findChild<TTouchButton*>(QStringLiteral("ttb_Weather5")));
    EXPECT_EQ(gConfig.Weather, QChar(u'5'));
    EXPECT_EQ(weather->Caption(), QStringLiteral("비"));
    EXPECT_EQ(Sale().pnl_Weather->height(), 0);

    gConfig.Weather = QChar(u'9');
    // The update reports success for the unknown code 9 as well, and the caption stays the word
    // set by code 5.
    ASSERT_TRUE(SaleTopBar::UpdateWeather(Sale()));
    EXPECT_EQ(weather->Caption(), QStringLiteral("비")) << "an unknown code leaves the word";
}

TEST_P(SaleFunctionButtons, TheKitchenSwitchDownThenUpStopsKitchenTickets)
{
    ModalAnswers::Script script;
    TTavroImgBtn* send = Sale().tib_KichenSend;
    // The button's state is set first because each press flips it: from up, the first press puts
    // it down and turns PrCookery on, the second releases it and turns PrCookery off.
    send->SetDown(false);
    Tap(send);
    EXPECT_TRUE(gConfig.PrCookery);
    EXPECT_EQ(send->Caption(), QStringLiteral("주방전송"));
    Tap(send);
    EXPECT_FALSE(gConfig.PrCookery);
    EXPECT_EQ(send->Caption(), QStringLiteral("전송않음"));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("주방전송을 사용합니다."), QStringLiteral("주방전송을 사용하지 않습니다.")}));
}

TEST_P(SaleFunctionButtons, TheNoticeButtonShowsTheHeadOfficesNotices)
{
    StartOnline();
    auto* notices = Sale().findChild<TTouchButton*>(QStringLiteral("ttb_Alm"));
    ASSERT_TRUE(notices);
    Tap(notices);
    EXPECT_EQ(Sale().pnl_Notice->height(), 190);
    EXPECT_EQ(Sale().lbNotice[0]->text(), QStringLiteral("3. 카드단말기 점검"));
    EXPECT_EQ(Sale().lbNotice[2]->property("Tag").toInt(), 1);
    EXPECT_TRUE(Sale().lbNotice[3]->text().isEmpty());
    EXPECT_EQ(Sale().lbNotice[5]->property("Tag").toInt(), 0);
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("TF673_Notice"), mrCancel);
    Tap(Sale().lbNotice[0]);
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{QStringLiteral("TF673_Notice")}) << "a line opens its notice";
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    Tap(Sale().lbNotice[4]);
    // An empty caption makes the expected log line just the prefix, which no press of a captioned
    // button would write.
    EXPECT_TRUE(Logged(QString())) << "an empty line still logs";
    Tap(notices);
    EXPECT_EQ(Sale().pnl_Notice->height(), 0);
}

TEST_P(SaleFunctionButtons, ItemsArePlacedAndRegisteredWithoutTheHeadOffice)
{
    ModalAnswers::Script script;   // offline: no head office to ask a right of
    // This is the staff member who is refused product registration in the online test below; here
    // both commands go through for the same number.
    gConfig.CnUserID = QStringLiteral("00000200");
    Run(832, QStringLiteral("제품등록"));
    EXPECT_EQ(Sale().item_Reg, QStringLiteral("itemreg"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("제품을 등록할 버튼의 위치를 선택 하여 주세요.")});
    EXPECT_TRUE(Logged(QStringLiteral("제품등록")));
    Run(833, QStringLiteral("제품해제"));
    EXPECT_TRUE(Sale().item_Reg.isEmpty());

    ModalAnswers::Push(QStringLiteral("TF712_ItemReg"), mrCancel);
    Run(831, QStringLiteral("전송구분"));
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{QStringLiteral("TF712_ItemReg")});
    EXPECT_TRUE(Logged(QStringLiteral("전송구분")));
}

// Registration is tried first by a staff member without the right, who gets a message and no
// window, then by one who has it. The second run registers an item inside the scripted window and
// closes it with mrOk, after which the item must be in the menu table and all three button blocks
// must be filled again.
TEST_P(SaleFunctionButtons, ProductRegistrationOpensForTheShownGroupAndReloadsTheMenu)
{
    StartOnline();
    ModalAnswers::Script script;
    gConfig.LoginPosition = QStringLiteral("1");   // the cashier of the start login
    gConfig.CnUserID = QStringLiteral("00000200");
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Run(825, QStringLiteral("품목등록/수정"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("품목등록 권한이 없습니다.")});
    EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty());
    EXPECT_FALSE(Logged(QStringLiteral("품목등록/수정")));

    gConfig.CnUserID = QStringLiteral("00000100");
    TF403_keyboard keyboard;   // the screen's typing shows the keyboard
    TF403_keyboard* const saved = F403_keyboard;
    F403_keyboard = &keyboard;
    // The global keyboard pointer refers to an object on this test's stack. The guard is declared
    // after the keyboard, so it runs before the keyboard is destroyed and the global is never left
    // pointing at a dead object.
    const auto restore = qScopeGuard([&] { F403_keyboard = saved; });
    QString group;
    ModalAnswers::Push(QStringLiteral("TF665_ProductRegister"), mrOk, [&](QObject* window) {
        // The keyboard is shown on purpose, so that finding it hidden at the end proves that
        // something closed it.
        keyboard.show();
        auto* screen = qobject_cast<TF665_ProductRegister*>(window);
        // Inside the callback a failed ASSERT leaves only the lambda, not the test, and so guards
        // just the uses of the screen below it.
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->StrAName, Sale().psCurrCodeA);
        EXPECT_EQ(screen->StrBName, Sale().psCurrCodeB);
        group = screen->DebunName->text();
        screen->show();   // reads the item types
        screen->edt_Name->setText(QStringLiteral("쑥떡"));
        screen->edt_Price->setText(QStringLiteral("3500"));
        // These two answers are pushed inside the callback, just before Register raises its
        // dialogs, the confirmation first and the notice second.
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);   // register it?
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);    // the menu is being applied
        EXPECT_TRUE(screen->Register());
    });
    Run(825, QStringLiteral("품목등록/수정"));
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(u',').toStdString();
    EXPECT_FALSE(group.isEmpty()) << "the large class the screen shows";
    EXPECT_EQ(ModalAnswers::AskedMessages().last(),
              QStringLiteral("제품을 적용중 입니다, 화면이 한번 깜박 거린후 제품이 보이시면 사용해 주세요!"));
    // The filter would hide the new item if it belonged to another group than the one shown, and
    // Locate would then fail although the menu had been read again.
    DM->vtb_ITM.SetFiltered(false);   // the buttons show one group
    EXPECT_TRUE(DM->vtb_ITM.Locate(QStringLiteral("IMNAME"), QStringLiteral("쑥떡"))) << "the menu is read again";
    EXPECT_TRUE(Logged(QStringLiteral("품목등록/수정")));
    // Counts the buttons that carry an item code and are not marked with ItemExtraSwitch1. Buttons
    // without a code do not count, so a block that was laid out but left unfilled gives 0.
    const auto named = [](const std::vector<TTavroMenuBtn*>& block) {
        int n = 0;
        for (const TTavroMenuBtn* b : block)
            n += !b->ItemExtraSwitch1 && !b->ItemCode.isEmpty();
        return n;
    };
    EXPECT_GT(named(Sale().btn_MenuA), 0) << "the large classes are shown again";
    EXPECT_GT(named(Sale().btn_MenuB), 0) << "the middle classes are shown again";
    EXPECT_GT(named(Sale().btn_Items), 0) << "the items are shown again";
    EXPECT_FALSE(keyboard.isVisible()) << "the keyboard is closed with the screen";
}

// The right is the page row "F02_ITEMENTRY" among the head office's page
// rights of the staff member the login position names: its write right
// opens the screen, a row without it is refused, no row (or no login to
// name one) does nothing; unasked, for want of the head office, is said so.
TEST_P(SaleFunctionButtons, ProductRegistrationReadsThePageRightsOfTheLoggedInStaff)
{
    {
        // The inner block ends this script before the online cases begin, so its message cannot
        // show up among theirs.
        ModalAnswers::Script offline;
        gConfig.LoginPosition = QStringLiteral("1");
        gConfig.CnUserID = QStringLiteral("00000100");
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
        Run(825, QStringLiteral("품목등록/수정"));
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  QStringList{QStringLiteral("본사에 연결되지 않아 품목등록 권한을 확인하지 못했습니다.")});
        EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty());
    }

    StartOnline();
    // Gives staff 00000300 full rights on a different page. That sets "has rights, but no row for
    // this page", which does nothing, apart from "has the row without the write right", which
    // gives a message.
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F0030 (PACMCD, PAADNB, PAPGID, PAREAU, PAWRAU, PADEAU) "
                                       "VALUES ('9999', '00000300', 'F00_COMMUNITYBOARD', 1, 1, 1)"));
    const struct {
        const char* staff;
        const char* position;
        const char* message;   // empty: nothing said
        bool opens;
    } cases[] = {
        {"00000100", "1", "", true},
        {"00000100", "2", "", true},
        {"00000100", "0", "", false},   // no login names a staff member
        {"00000200", "2", "품목등록 권한이 없습니다.", false},
        {"00000300", "1", "", false},   // rights, but no row for the page
    };
    // Each case opens a script of its own, so the asked messages and windows are compared as a
    // whole and anything extra fails the case.
    for (const auto& c : cases) {
        ModalAnswers::Script script;
        gConfig.CnUserID = QLatin1String(c.staff);
        gConfig.LoginPosition = QLatin1String(c.position);
        // Looks at the first character: an empty message means that no dialog is expected and no
        // answer is prepared.
        if (*c.message)
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
        // Answered with mrNo, since only the opening of the window matters here and nothing is to
        // be registered.
        if (c.opens)
            ModalAnswers::Push(QStringLiteral("TF665_ProductRegister"), mrNo);
        Run(825, QStringLiteral("품목등록/수정"));
        const QString context = QStringLiteral("%1 at login position %2").arg(c.staff, c.position);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << context.toStdString();
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{})
            << context.toStdString();
        EXPECT_EQ(ModalAnswers::AskedWindows(),
                  c.opens ? QStringList{QStringLiteral("TF665_ProductRegister")} : QStringList{})
            << context.toStdString();
    }
}

// A line on the bill stops the command before it gives any of its messages about the right, yet
// the press is still logged.
TEST_P(SaleFunctionButtons, ProductRegistrationOnABillWithLinesOnlyLogs)
{
    ModalAnswers::Script script;
    Sell({"000001"});
    Run(825, QStringLiteral("품목등록/수정"));
    EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty());
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_TRUE(Logged(QStringLiteral("품목등록/수정")));
}

TEST_P(SaleFunctionButtons, OrderCompleteNeedsLinesAndATable)
{
    ModalAnswers::Script script;
    Run(724, QStringLiteral("주문완료"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("주문 건수가 한건도 없습니다.")});
    EXPECT_FALSE(Logged(QStringLiteral("주문완료")));

    Sell({"000001"});
    // The two refusals differ in the log: without lines the command leaves no entry, while with
    // lines but no table it is logged although the order goes nowhere.
    Run(724, QStringLiteral("주문완료"));
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("테이블창에서 테이블을 선택해주세요."));
    EXPECT_TRUE(Logged(QStringLiteral("주문완료")));
    EXPECT_TRUE(Sale().isVisible()) << "a counter bill stays on the screen";
}

// The waiting-orders key shows its page pressed and a second press goes back,
// leaving the payment rows taken meanwhile alone.
TEST_P(SaleFunctionButtons, TheWaitingOrdersKeyStaysPressedWhileItsPageShows)
{
    ModalAnswers::Script script;
    // The key is laid out once and pressed through the kept pointer, since its pressed look has to
    // last from one press to the next.
    TTavroImgBtn* key = SubButton(0, 717, QStringLiteral("대기"));
    Sell({"000001"});
    Tap(key);
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 7);
    EXPECT_TRUE(key->Down());
    // A cash row of 1,000 is booked while the waiting page is open. Going back must change only
    // the page, so the row is expected unchanged after the second press.
    ASSERT_TRUE(DM->UpsertSST("001", "1", "", "현금", "", "", "", "", "", "", "", "", "0001", "", Currency(1000),
                              Currency(), 0, 1, 0, 0, 0, 0, 0, true, false));
    Tap(key);
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 0);
    EXPECT_FALSE(key->Down());
    EXPECT_EQ(Rows(), QStringList{"001 1 현금 1000 counted"});
    Tap(key);
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 7) << "a third press opens the page again";
    EXPECT_TRUE(key->Down());
}

// The waiting page's tiles are large enough for their rows: the entry time
// with the time since it is read whole.
TEST_P(SaleFunctionButtons, TheWaitingTilesHaveTheSaleScreensLook)
{
    const QList<TTavroWaitTable*> tiles = Sale().findChildren<TTavroWaitTable*>();
    ASSERT_EQ(tiles.size(), 8);
    // Collects the area of the tiles seen so far. Each tile is tested before it is added, so the
    // third is compared with the first two together and every pair is covered once. Afterwards the
    // region holds all eight for the check of the two keys.
    QRegion used;
    for (TTavroWaitTable* tile : tiles) {
        EXPECT_EQ(tile->size(), QSize(214, 151)) << tile->objectName().toStdString();
        EXPECT_EQ(tile->TitleHeight(), 35);
        EXPECT_EQ(tile->TitleFontSize(), 18);
        EXPECT_EQ(tile->NameFontSize(), 18);
        EXPECT_FALSE(tile->PictureBack().isNull()) << "an icon in the title";
        EXPECT_FALSE(tile->PictureOn().isNull());
        // A widget's geometry is relative to its parent, so this comparison needs the tiles to
        // share one parent.
        EXPECT_FALSE(used.intersects(tile->geometry())) << "tiles do not overlap";
        used += tile->geometry();
    }
    for (const char* name : {"tib_CancelWait", "tib_ReceiptWait"}) {
        auto* key = Sale().findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(key, nullptr);
        EXPECT_FALSE(used.intersects(key->geometry())) << name << " is not under a tile";
        EXPECT_LE(key->geometry().bottom(), Sale().pgc_SaleMenu->height());
    }
}

// A stored sale charged again goes back to its table only after a question,
// and never onto a table that holds another order.
TEST_P(SaleFunctionButtons, OrderCompleteOfARecalculatedSaleAsksAndRefusesABusyTable)
{
    ModalAnswers::Script script;
    // Serves as the marker for an order that was taken back: it must stay false through the
    // refused presses and turn true only on the last one.
    gb_kprintflag = false;
    Sell({"000001"});
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    mst.FieldByName("FL_NO").SetAsInteger(1);
    mst.FieldByName("TBL_NO").SetAsInteger(3);
    mst.Post();
    Sale().pnn_table_name->setText(QStringLiteral("1층-3번"));
    gb_recompute = true;
    // An open order for floor 1, table 3, the same table the bill on the screen names, is what
    // makes the table busy.
    Local(QStringLiteral("INSERT INTO TBLMST (FL_NO, TBL_NO, BILL_AMT, ITMCNT) VALUES (1, 3, 5000, 1)"));

    ModalAnswers::Push("PosDialog", mrNo);
    Run(724, QStringLiteral("주문완료"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("1층-3번  (으)로 되돌리시겠습니까?")});
    EXPECT_FALSE(gb_kprintflag);

    ModalAnswers::Push("PosDialog", mrYes);
    Run(724, QStringLiteral("주문완료"));
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("테이블이 사용중입니다."));
    EXPECT_FALSE(gb_kprintflag) << "the order does not land on the busy table";
    EXPECT_FALSE(Logged(QStringLiteral("주문완료")));

    // Removing the open order is the only change before the third press, so the different outcome
    // comes from the table being free.
    Local(QStringLiteral("DELETE FROM TBLMST"));
    ModalAnswers::Push("PosDialog", mrYes);
    Run(724, QStringLiteral("주문완료"));
    EXPECT_TRUE(gb_kprintflag) << "a free table takes the order back";
    EXPECT_TRUE(Logged(QStringLiteral("주문완료")));
    // Both flags are globals that outlive the test, so they are lowered for the tests that follow.
    gb_recompute = false;
    gb_kprintflag = false;
}

// After a middle settlement the drawer has changed hands: the login comes
// back until someone logs in, and says why each time it is closed.
TEST_P(SaleFunctionButtons, AfterAMiddleSettlementTheLoginComesBackUntilSomeoneLogsIn)
{
    gConfig.PmsMAUG = true;   // right 6: closing
    gConfig.CbClosing = false;
    TF501_Login login;
    // The settlement reaches the login through this global, which points to a local object and is
    // therefore cleared right after the run, before the object goes out of scope.
    F501_Login = &login;
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("TF610_CountCash"), mrOk);
    // Two logins are closed and the third succeeds, so exactly two messages are due, one for each
    // closed login. The dialogs come between the logins, but their answers are pushed after all
    // three, which works because answers are matched by window name and not by one common order.
    ModalAnswers::Push(QStringLiteral("TF501_Login"), mrCancel);
    ModalAnswers::Push(QStringLiteral("TF501_Login"), mrCancel);
    ModalAnswers::Push(QStringLiteral("TF501_Login"), mrOk);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Run(804, QStringLiteral("중간정산"));
    F501_Login = nullptr;
    const QString ask = QStringLiteral("판매를 계속할려면 로그인하셔야 합니다.");
    EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{ask, ask}));
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(u' ').toStdString();
    EXPECT_TRUE(Logged(QStringLiteral("중간정산")));
}

// In GoogleTest a TEST_P body is only a pattern and runs once its suite is instantiated with
// parameters, so the suite has to be named here for the tests above to run.
KV_DATABASE_TEST_SUITE(SaleFunctionButtons);

}  // namespace
