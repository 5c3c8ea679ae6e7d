// The settings screen as a manager uses it: values shown and stored by the
// pages' rules, the save's checks and stores, page switching and the log.
#include "ConfigEnvTest.h"

#include "config/ConfigStores.h"
#include "staff/ui/u401_TavroPassword.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {

// Drives the settings screen through its widgets and checks what reaches gConfig, the database
// rows and the log. A test usually sets gConfig first, because Open builds a new screen that is
// filled from it, then edits widgets by name and saves. Dialogs are answered from a queue in
// ModalAnswers, so answers must be pushed before the action that asks. The fixture's Save pushes
// two, one for the question and one for the notice of where it was stored; tests that expect a
// refusal push one and call the screen's Save themselves.
class ConfigEnv : public ConfigEnvTest {};

TEST_P(ConfigEnv, BellRangesOfMoreThanThirtyFiveNumbersAreRefused)
{
    const struct {
        const char* first;
        const char* last;
        const char* refusal;   // empty: saved
    } cases[] = {
        {"1", "35", ""},
        {"1", "36", "진동벨 번호는 35개까지 입니다."},
        {"10", "5", ""},
        {"2.5", "9", "진동벨 번호는 숫자로 입력해 주세요."},
    };
    for (const auto& c : cases) {
        // 7 and 8 are typed by no row, so finding them afterwards proves that nothing was stored.
        gConfig.startbell = 7;
        gConfig.endbell = 8;
        Open();
        Set("bell_Edit1", QString::fromUtf8(c.first));
        Set("bell_Edit2", QString::fromUtf8(c.last));
        // Forgets the dialogs of the pass before, so the messages compared below belong to this
        // row alone.
        ModalAnswers::Clear();
        // An empty refusal string has a terminating zero as its first character, which sends the
        // row to the saving branch.
        if (*c.refusal) {
            ModalAnswers::Push("PosDialog", mrCancel);
            Screen().Save(QStringLiteral("저장"));
            // Comparing the whole list also shows that the save question was not asked: the check
            // comes before it.
            EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QString::fromUtf8(c.refusal)}) << c.last;
            ASSERT_FALSE(ModalAnswers::AskedDialogs().isEmpty());
            // The refusal carries a delay of 5000, unlike the 3000 the function-button page uses
            // for its own refusals.
            EXPECT_EQ(ModalAnswers::AskedDialogs().first().delay, 5000);
            EXPECT_EQ(gConfig.startbell, 7) << "nothing stored";
            EXPECT_EQ(gConfig.endbell, 8);
        } else {
            Save();
            EXPECT_EQ(ModalAnswers::AskedMessages().value(0), QStringLiteral("저장하시겠습니까?"));
            EXPECT_EQ(gConfig.startbell, QString::fromUtf8(c.first).toInt()) << c.first;
            EXPECT_EQ(gConfig.endbell, QString::fromUtf8(c.last).toInt()) << c.last;
        }
    }
}

// A sub terminal must name its main terminal; a port is a number from 1 to
// 65535. A refused save stores nothing.
TEST_P(ConfigEnv, TheLinkIsCheckedBeforeAnythingIsStored)
{
    // Role 1 is the sub terminal that may not leave the address empty. The row with both an empty
    // address and port 0 is answered with the port message, so a save reports one fault at a time.
    const struct {
        int role;
        const char* address;
        const char* port;
        const char* refusal;
    } cases[] = {
        {1, "", "20307", "서브 포스는 메인 포스 주소를 입력해야 합니다."},
        {2, "", "0", "연결 포트는 1부터 65535까지의 숫자로 입력해 주세요."},
        {0, "127.0.0.1", "65536", "연결 포트는 1부터 65535까지의 숫자로 입력해 주세요."},
        {1, "메인", "20307", "메인 포스 주소는 IP 주소나 컴퓨터 이름으로 입력해 주세요."},
    };
    for (const auto& c : cases) {
        gConfig.CnTcpTp = qint8(c.role);
        gConfig.CnTcpIp = QStringLiteral("10.0.0.1");
        gConfig.CnTcpPt = 20307;
        // TipRatio has nothing to do with the link. It gets a valid edit of 7.5 below, so a save
        // that stored other settings before checking the link would leave 7.5 here.
        gConfig.TipRatio = 1;
        Open();
        Set("sell_Edit1", QStringLiteral("7.5"));
        Set("FDL_Edit1", QString::fromUtf8(c.address));
        Set("FDL_Edit2", QString::fromUtf8(c.port));
        ModalAnswers::Clear();
        ModalAnswers::Push("PosDialog", mrCancel);
        Screen().Save(QStringLiteral("저장"));
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QString::fromUtf8(c.refusal)}) << c.address << ":" << c.port;
        EXPECT_EQ(gConfig.TipRatio, 1.0f) << "nothing stored";
        EXPECT_EQ(gConfig.CnTcpIp, QStringLiteral("10.0.0.1"));
        EXPECT_EQ(gConfig.CnTcpPt, 20307);
    }
}

TEST_P(ConfigEnv, AnsweringNoStoresNothingButIsLogged)
{
    gConfig.TipRatio = 1;
    Open();
    Set("sell_Edit1", QStringLiteral("7.5"));
    // The second answer that Save queues stays unused, as a no ends the save before anything is
    // stored.
    Save(mrNo);
    EXPECT_EQ(gConfig.TipRatio, 1.0f);
    // The line is written for the press itself, whatever the answer, and it appears just once.
    EXPECT_EQ(PressLines(), QStringList{QStringLiteral("Tf302_ConfigEnv_New:저장")});
}

TEST_P(ConfigEnv, WeatherAreaIsStoredByItsRomanisedName)
{
    gConfig.AreaWeather = QStringLiteral("busan");
    Open();
    auto* list = Find<QComboBox>("SMnt_ComboBox3");
    EXPECT_EQ(list->currentText(), QStringLiteral("부산"));
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it by
    // hand. Index 21 is Seoul in both lists of ConfigChoices.
    list->setCurrentIndex(21);
    emit list->activated(21);
    Save();
    EXPECT_EQ(gConfig.AreaWeather, QStringLiteral("seoul"));
    // A new screen must find the caption again from the stored name, which checks the way back as
    // well.
    Open();
    EXPECT_EQ(Find<QComboBox>("SMnt_ComboBox3")->currentText(), QStringLiteral("서울"));
}

TEST_P(ConfigEnv, ListsWithoutAChoiceKeepTheirSettings)
{
    // None of these values has an entry in its list. The lists then show no choice, and the save
    // must take that as "leave the setting alone" and not write the first entry.
    gConfig.AutoCutPoint = 500;
    gConfig.LoginPosition = QStringLiteral("x");
    gConfig.PosMode = u'7';
    gConfig.PrCookeryNode = u'9';
    Open();
    EXPECT_EQ(Find<QComboBox>("sell_ComboBox1")->currentIndex(), -1) << "500 is not a unit of the list";
    EXPECT_EQ(Find<QComboBox>("login_ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>("FDM_ComboBox1")->currentIndex(), -1);
    Save();
    EXPECT_EQ(gConfig.AutoCutPoint, 500);
    EXPECT_EQ(gConfig.LoginPosition, QStringLiteral("x"));
    EXPECT_EQ(gConfig.PosMode, QChar(u'7'));
    EXPECT_EQ(gConfig.PrCookeryNode, QChar(u'9'));
}

TEST_P(ConfigEnv, ChoicesAreStoredInTheirForms)
{
    // The stored forms differ from list to list. LoginPosition counts from one as text, so index 0
    // is stored as "1", while LoginType is a digit counting from zero, so index 2 becomes '2'.
    // AutoCutPoint stores the amount shown, 1000 at index 4.
    gConfig.AutoCutPoint = 10;
    gConfig.NextDayFlag = u'1';
    gConfig.LoginPosition = QStringLiteral("2");
    gConfig.LoginType = u'1';
    gConfig.PtMode = u'0';
    Open();
    EXPECT_EQ(Find<QComboBox>("sell_ComboBox1")->currentText(), QStringLiteral("10"));
    EXPECT_EQ(Find<QComboBox>("sell_ComboBox4")->currentText(), QStringLiteral("전일반영"));
    EXPECT_EQ(Find<QComboBox>("login_ComboBox1")->currentText(), QStringLiteral("메뉴선택"));
    Find<QComboBox>("sell_ComboBox1")->setCurrentIndex(4);
    Find<QComboBox>("login_ComboBox1")->setCurrentIndex(0);
    Find<QComboBox>("login_ComboBox2")->setCurrentIndex(2);
    // sell_ComboBox4, which shows NextDayFlag, is not touched by the test. Its change from '1' to
    // '2' comes from the handler of this list, which runs on activated.
    auto* cost = Find<QComboBox>("sell_ComboBox3");
    cost->setCurrentIndex(0);
    emit cost->activated(0);   // the first cost method books after midnight on the day
    auto* mode = Find<QComboBox>("PT_ComboBox1");
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    // Checked before the save, because it is the mode's handler that unlocks the edit, not the
    // storing.
    EXPECT_TRUE(Find<QLineEdit>("PT_Edit1")->isEnabled());
    Save();
    EXPECT_EQ(gConfig.AutoCutPoint, 1000);
    EXPECT_EQ(gConfig.NextDayFlag, QChar(u'2'));
    EXPECT_EQ(gConfig.LoginPosition, QStringLiteral("1"));
    EXPECT_EQ(gConfig.LoginType, QChar(u'2'));
    EXPECT_EQ(gConfig.PtMode, QChar(u'1'));
}

TEST_P(ConfigEnv, NumbersAndMessageLines)
{
    Open();
    // 30 syllables need 60 columns; the save keeps 21, which fill the 42 of a message line.
    Set("bill_Edit1", QString(30, QChar(0xAC00)));
    Set("PT_Edit12", QStringLiteral("abc"));
    Set("PT_Edit1", QStringLiteral("abc"));
    Set("sell_Edit4", QStringLiteral("30"));
    Set("PT_Edit10", QStringLiteral("12.345"));
    Save();
    EXPECT_EQ(gConfig.PrMessage1, QString(21, QChar(0xAC00)));
    // Text that is no number falls back to a value chosen per setting: 1 for this ratio, but 0 for
    // the cash amount below.
    EXPECT_EQ(gConfig.PtChangeRatio, 1.0f) << "won per point that is no number";
    EXPECT_EQ(gConfig.PtStoreCash, 0.0f);
    EXPECT_EQ(gConfig.CouponTerm, 30);
    EXPECT_EQ(Text("PT_Edit10"), QStringLiteral("12.345")) << "the save leaves the edits as typed";
    Open();
    // The edit is now filled from the stored number with two decimals, so 12.345 appears as 12.35.
    EXPECT_EQ(Text("PT_Edit10"), QStringLiteral("12.35"));
    // The first line of the memo is the first message, already cut, so the preview shows what was
    // stored.
    EXPECT_EQ(Find<QPlainTextEdit>("info_Memo1")->toPlainText().section(u'\n', 0, 0), QString(21, QChar(0xAC00)));
}

TEST_P(ConfigEnv, ASaveOnAnyPageStoresEveryPage)
{
    gConfig.DispPrice = false;
    gConfig.VANName[0] = QStringLiteral("KICC");
    Open();
    // ShowPage takes the number of a page button, not an index. The edits are made with one page
    // open and the save with another, so values from a page out of sight must be collected too.
    Screen().ShowPage(401);
    Press("lbl_sell_CheckBox1");   // the caption toggles its box
    EXPECT_TRUE(Find<QCheckBox>("sell_CheckBox1")->isChecked());
    Set("FDV_Edit3", QStringLiteral("KSNET"));
    Screen().ShowPage(402);
    // The real button is pressed here instead of calling the fixture's Save, so both answers are
    // queued by hand.
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrCancel);
    Press("TavroTrnBtn10");
    EXPECT_TRUE(gConfig.DispPrice);
    EXPECT_EQ(gConfig.VANName[0], QStringLiteral("KSNET"));
}

TEST_P(ConfigEnv, CaptionLabelsToggleTheBoxOfTheirTag)
{
    Open();
    // The hundreds of a tag choose the group of boxes and the rest is the number within it: 112 is
    // grd_CheckBox12 and 14, with no hundreds, is sell_CheckBox14. A new label needs a tag that
    // follows this scheme.
    const struct {
        int tag;
        const char* box;
    } cases[] = {{1, "sell_CheckBox1"},  {14, "sell_CheckBox14"}, {101, "grd_CheckBox1"},  {112, "grd_CheckBox12"},
                 {207, "prt_CheckBox7"}, {301, "SMnt_CheckBox1"}, {302, "SMnt_CheckBox2"}, {401, "FDC_CheckBox1"},
                 {503, "FDV_CheckBox3"}, {504, "FDV_CheckBox4"},  {603, "TBL_CheckBox3"}};
    for (const auto& c : cases) {
        auto* box = Find<QCheckBox>(c.box);
        const bool before = box->isChecked();
        Screen().ToggleByCaption(c.tag);
        EXPECT_NE(box->isChecked(), before) << c.tag;
        // The second toggle checks the other direction and leaves the box as it was found.
        Screen().ToggleByCaption(c.tag);
        EXPECT_EQ(box->isChecked(), before) << c.tag;
    }
}

TEST_P(ConfigEnv, SavedOnlineReachesBothRowsAndReopens)
{
    StartOnline();
    ASSERT_TRUE(DM->LoadConfig());
    Open();
    Set("sell_Edit1", QStringLiteral("5.5"));
    Set("prt_Edit2", QStringLiteral("2"));
    Save();
    // Message 0 is the save question; message 1 tells where the settings went.
    EXPECT_EQ(ModalAnswers::AskedMessages().value(1), QStringLiteral("환경설정을 본사와 이 포스에 저장했습니다."));
    EXPECT_FALSE(ConfigUnsent());
    // The value is cleared before each load, so a load that reads nothing cannot pass on what the
    // save left in memory. 5.5 has an exact binary form, which is why comparing floats for
    // equality works.
    gConfig.TipRatio = 0;
    ASSERT_TRUE(DM->LoadConfig());
    EXPECT_EQ(gConfig.TipRatio, 5.5f) << "the head office's row";
    gConfig.TipRatio = 0;
    ASSERT_TRUE(DM->LoadLConfig());
    EXPECT_EQ(gConfig.TipRatio, 5.5f) << "the local twin";
    EXPECT_EQ(gConfig.PcCash, 2);
    Open();
    EXPECT_EQ(Text("sell_Edit1"), QStringLiteral("5.50"));
}

TEST_P(ConfigEnv, SavedOfflineGoesUpBeforeTheNextOnlineRead)
{
    StartOnline();
    ASSERT_TRUE(DM->LoadConfig());
    // The head office is running, but this flag makes the terminal count as offline, so the save
    // goes to the local row and is marked as unsent.
    gConfig.CnChkSerIn = false;
    Open();
    Set("sell_Edit2", QStringLiteral("3.25"));
    Save();
    EXPECT_EQ(ModalAnswers::AskedMessages().value(1),
              QStringLiteral("환경설정을 이 포스에만 저장했습니다. 다음 온라인 시작 때 본사로 보냅니다."));
    EXPECT_TRUE(ConfigUnsent());

    // The next start, online: the head office's row is read after the change went up.
    gConfig.MaxOKRatio = 0;
    // MaxOKRatio was just set to 0 in memory, so the 3.25 that goes up has to come from the local
    // row.
    gConfig.CnChkSerIn = true;
    ASSERT_TRUE(SendUnsentConfig(*DM));
    EXPECT_FALSE(ConfigUnsent());
    // Cleared once more, so that the value checked next is the one read from the head office.
    // Loading before sending would have brought back the older row there.
    gConfig.MaxOKRatio = 0;
    ASSERT_TRUE(DM->LoadConfig());
    EXPECT_EQ(gConfig.MaxOKRatio, 3.25f);
    // Success here means that nothing is left to send, so a caller may go on to read the head
    // office's row in either case.
    EXPECT_TRUE(SendUnsentConfig(*DM)) << "nothing marked: nothing to send";
}

TEST_P(ConfigEnv, AChangeTheHeadOfficeCannotTakeStaysMarked)
{
    // The head office is not running: the save stays local and marked, and
    // the next start keeps to the local row.
    gConfig.CnChkSerIn = true;
    // Puts the current record into the local row before the screen saves over it.
    ASSERT_TRUE(DM->SaveLConfig());
    Open();
    Save();
    EXPECT_EQ(ModalAnswers::AskedMessages().value(1),
              QStringLiteral("환경설정을 이 포스에만 저장했습니다. 다음 온라인 시작 때 본사로 보냅니다."));
    EXPECT_TRUE(ConfigUnsent());
    // False tells the start-up that the head office's row must not be read yet. The mark has to
    // survive the failure, or the change would never be tried again.
    EXPECT_FALSE(SendUnsentConfig(*DM));
    EXPECT_TRUE(ConfigUnsent());
}

TEST_P(ConfigEnv, WorkingKeysAreFetchedWhateverTheLogoDoes)
{
    gConfig.VANName[0] = QStringLiteral("SMARTRO");
    gConfig.VANIndex = 0;
    // The logo file does not exist, and that must not keep the save from reaching the key
    // download.
    gConfig.SubLogoFile = gsHomeDir + QStringLiteral("missing.jpg");
    int fetched = 0;
    // The hook is static and outlives the screen, while the lambda refers to a local counter.
    // TearDown therefore sets it back to null.
    Tf302_ConfigEnv::WorkingKeyDownload() = [&fetched] {
        ++fetched;
        return true;
    };
    Open();
    Save();
    EXPECT_EQ(fetched, 1);
    // Two dialogs are the question and the storing notice: neither the missing logo nor a
    // successful download adds one.
    EXPECT_EQ(ModalAnswers::AskedMessages().size(), 2) << ModalAnswers::AskedMessages().join(u'|').toStdString();

    // A failed download adds a message at the end, after the settings have been stored.
    Tf302_ConfigEnv::WorkingKeyDownload() = [] { return false; };
    ModalAnswers::Clear();
    ModalAnswers::Begin();
    Save();
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("SMARTRO 워킹키를 받지 못했습니다."));

    // The screen must be opened again after this change. The old one still has SMARTRO in its
    // edit, and a save from it would write that name back.
    gConfig.VANName[0] = QStringLiteral("KICC");
    ModalAnswers::Clear();
    ModalAnswers::Begin();
    fetched = 0;
    // The count goes up as soon as the hook is called, so 0 afterwards means it was not called at
    // all.
    Tf302_ConfigEnv::WorkingKeyDownload() = [&fetched] { return ++fetched > 0; };
    Open();
    Save();
    EXPECT_EQ(fetched, 0) << "only for SMARTRO";
}

TEST_P(ConfigEnv, TheVanKeyIsNeverShownNorLogged)
{
    gConfig.VANKey[0] = QStringLiteral("VAN-SECRET-4711");
    Open();
    // Selects the page directly and so passes by the password prompt, which belongs to the page
    // button.
    Screen().PageControl1->setCurrentIndex(5);
    auto* key = Find<QLineEdit>("FDV_Edit5");
    // The edit starts empty even though a key is stored. An empty edit therefore has to mean "keep
    // the key", and a typed one replaces it.
    EXPECT_TRUE(key->text().isEmpty());
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    Save();
    EXPECT_EQ(gConfig.VANKey[0], QStringLiteral("VAN-SECRET-4711")) << "an empty edit keeps the key";
    key->setText(QStringLiteral("NEW-KEY-0815"));
    Save();
    EXPECT_EQ(gConfig.VANKey[0], QStringLiteral("NEW-KEY-0815"));
    // The new key leaves the edit once it is stored, so the screen does not hold on to it.
    EXPECT_TRUE(key->text().isEmpty());
    // The log is searched after both saves, for a fragment of the old key and one of the new.
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("NEW-KEY")));
}

TEST_P(ConfigEnv, PagesSwitchAndTheSixthWantsThePassword)
{
    Open();
    EXPECT_EQ(Screen().PageControl1->currentIndex(), 0);
    EXPECT_TRUE(Screen().PageButtons[0]->Down());
    Press(Screen().PageButtons[2]);
    EXPECT_EQ(Screen().PageControl1->currentIndex(), 2);
    EXPECT_TRUE(Screen().PageButtons[2]->Down());
    EXPECT_FALSE(Screen().PageButtons[0]->Down());

    // The answer must be queued before the press, since the prompt opens within it. On a cancel
    // both the page and the pressed look of the buttons have to stay with page 2.
    ModalAnswers::Push("TF401_TavroPassword", mrCancel);
    Press(Screen().PageButtons[5]);
    EXPECT_EQ(Screen().PageControl1->currentIndex(), 2) << "a cancelled prompt leaves the page";
    EXPECT_TRUE(Screen().PageButtons[2]->Down());
    EXPECT_FALSE(Screen().PageButtons[5]->Down());

    ModalAnswers::Push("TF401_TavroPassword", mrOk);
    Press(Screen().PageButtons[5]);
    EXPECT_EQ(Screen().PageControl1->currentIndex(), 5);
    EXPECT_TRUE(Screen().PageButtons[5]->Down());
    EXPECT_FALSE(Screen().PageButtons[2]->Down());
    // No answer is queued for this press. A prompt would then show up in Missing, which is checked
    // below.
    Press(Screen().PageButtons[5]);
    EXPECT_EQ(Screen().PageControl1->currentIndex(), 5) << "no second prompt";
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());

    // This button switches a second, separate page control and leaves PageControl1 alone.
    Press(Screen().TavroTrnBtn8);
    EXPECT_EQ(Screen().PageControl2->currentIndex(), 1);
}

TEST_P(ConfigEnv, ClosingAsksNothingAndDropsChanges)
{
    gConfig.CouponTerm = 3;
    Open();
    Set("sell_Edit4", QStringLiteral("99"));
    // No answer is queued, because closing should not ask. The edit of 99 is simply lost with the
    // screen, and the press is logged under the button's caption.
    Press(Screen().TavroImgBtn7);
    EXPECT_FALSE(Screen().isVisible());
    EXPECT_EQ(gConfig.CouponTerm, 3);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_EQ(PressLines(), QStringList{QStringLiteral("Tf302_ConfigEnv_New:닫기")});
}

TEST_P(ConfigEnv, FunctionSlotsBeyondTheTwentiethSurviveEverySave)
{
    // The page edits the first twenty slots, but gConfig holds 36. Slot 25 cannot be seen on the
    // screen, so a save that wrote all slots from the page would wipe it.
    gConfig.fbst[25] = 999;
    gConfig.fbsn[25] = QStringLiteral("숨은버튼");
    gConfig.fbst[4] = 824;
    gConfig.fbsn[4] = QStringLiteral("알림공지");
    Open();
    TFunctionButtonPage& page = *Screen().Buttons;
    Press(page.TavroTrnBtn14);   // delete mode
    Press(page.btn_SubBtn[4]);
    // Saved twice, as the second save starts from what the first one left behind.
    Save();
    Save();
    EXPECT_EQ(gConfig.fbst[4], 0);
    EXPECT_TRUE(gConfig.fbsn[4].isEmpty());
    EXPECT_EQ(gConfig.fbst[25], 999);
    EXPECT_EQ(gConfig.fbsn[25], QStringLiteral("숨은버튼"));
    // Set to a wrong value in memory first, so the 0 that follows must come from the local row.
    // Column numbers count from one, hence index 4 is FBST05.
    gConfig.fbst[4] = 1;
    ASSERT_TRUE(DM->LoadLConfig());
    EXPECT_EQ(gConfig.fbst[4], 0) << "FBST05 of the local twin";
    EXPECT_EQ(gConfig.fbst[25], 999);
}

TEST_P(ConfigEnv, AFloorCountOutsideTheFloorsIsRefusedAtTheSave)
{
    gConfig.LayerCount = 2;
    Open();
    // 21 is one above the highest floor count allowed. One answer is enough, since the refusal
    // comes in place of the save question.
    Screen().Layout->TBL_Edit1->setText(QStringLiteral("21"));
    ModalAnswers::Push("PosDialog", mrCancel);
    Screen().Save(QStringLiteral("저장"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("층수는 0부터 20까지 입력할 수 있습니다.")});
    EXPECT_EQ(gConfig.LayerCount, 2);
}

} // namespace

// TEST_P bodies run only when their suite is instantiated, which this macro does for ConfigEnv.
// Another parameterised fixture would need its own line.
KV_DATABASE_TEST_SUITE(ConfigEnv);
