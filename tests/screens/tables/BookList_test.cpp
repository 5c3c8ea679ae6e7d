// Table reservations: the rules of the list and the form, registering,
// changing and cancelling a reservation (the stored rows), and the table
// picker's tables text.
#include "TableMapTest.h"

#include "screens/members/u626_Member.h"
#include "screens/tables/BookingRules.h"
#include "screens/tables/u604_Table2.h"
#include "screens/tables/u620_BookList.h"
#include "staff/ui/u403_keyboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>

namespace {

// The red window is closed at both ends. With a 30-minute alarm before 19:00:00 it runs from
// 18:30:00 to 19:00:00, so 18:29:59 and 19:00:01 fall one second outside it.
TEST(BookingRules, AReservationIsRedFromItsAlarmUntilItsTime)
{
    const QDate day(2026, 12, 16);
    struct Case {
        QTime now;
        bool red;
    };
    for (const Case c : {Case{QTime(18, 29, 59), false}, Case{QTime(18, 30), true}, Case{QTime(18, 45), true},
                         Case{QTime(19, 0), true}, Case{QTime(19, 0, 1), false}}) {
        EXPECT_EQ(BookingInAlarm(QStringLiteral("20261216"), QStringLiteral("190000"), 30, QDateTime(day, c.now)),
                  c.red)
            << c.now.toString().toStdString();
    }
    // Empty date and time give no alarm, even at a moment that would be red for a real 19:00
    // reservation.
    EXPECT_FALSE(BookingInAlarm(QString(), QString(), 30, QDateTime(day, QTime(19, 0))));
}

TEST(BookingRules, TheTablesTextListsFloorAndTablePairs)
{
    const QList<TBookedTable> tables{{1, 3}, {1, 5}, {2, 2}};
    EXPECT_EQ(JoinBookedTables(tables), QStringLiteral("1\\3|1\\5|2\\2"));
    EXPECT_EQ(SplitBookedTables(QStringLiteral("1\\3|1\\5|2\\2")), tables);
    // Parts that are not exactly two numbers are dropped without spoiling their neighbours: "x"
    // has no separator, "2\" lacks a table and "3\4\5" has three parts, so the pairs before and
    // after them survive in order.
    EXPECT_EQ(SplitBookedTables(QStringLiteral("1\\3|x|2\\|3\\4\\5|2\\2")), (QList<TBookedTable>{{1, 3}, {2, 2}}));
    QStringList many;
    for (int k = 1; k <= 60; ++k)
        many << QStringLiteral("1\\%1").arg(k);
    // Sixty well-formed pairs go in and kMaxBookedTables must come out, so a text with too many
    // tables is cut at the limit and not refused as a whole.
    EXPECT_EQ(SplitBookedTables(many.join('|')).size(), kMaxBookedTables);
    // Ties the two limits together. A pair such as 20\64 takes five characters and each further
    // pair adds a separator, so n pairs need 6n - 1 characters. Raising kMaxBookedTables without
    // raising kTablesTextLength can break this.
    QList<TBookedTable> widest;
    for (int k = 0; k < kMaxBookedTables; ++k)
        widest << TBookedTable{20, 64};
    EXPECT_LE(JoinBookedTables(widest).size(), kTablesTextLength);
}

TEST(BookingRules, TheFormIsCheckedInOrder)
{
    const QString fifteen(15, QChar(0xAC00));   // 15 Hangul syllables: 30 bytes
    TBookingDetails d{fifteen, QStringLiteral("01012345678"), QStringLiteral("4"), QStringLiteral("1\\3"),
                      QStringLiteral("30")};
    // The refusal is the message to show, and an empty text means the form is accepted. The valid
    // form uses the longest permitted name, so the limit itself is tested as allowed.
    EXPECT_EQ(NewBookingRefusal(d), QString());
    // A pointer to member picks the one field that a case spoils. The other fields keep their
    // valid values, so the expected message can come from that field alone.
    struct Case {
        QString TBookingDetails::*field;
        QString value, refusal;
    };
    // The first case has 16 syllables at two bytes each, 32 bytes against a limit of 30. The limit
    // is thus counted in bytes and not in characters.
    const Case cases[] = {
        {&TBookingDetails::name, QString(16, QChar(0xAC00)), QStringLiteral("고객명이 30자 이상 초과하였습니다")},
        {&TBookingDetails::name, QString(), QStringLiteral("고객명이 없습니다.")},
        {&TBookingDetails::phone, QString(), QStringLiteral("연락처가 없습니다")},
        {&TBookingDetails::guests, QString(), QStringLiteral("인원수가 없습니다")},
        {&TBookingDetails::tables, QString(), QStringLiteral("테이블 번호가 없습니다")},
        {&TBookingDetails::alarm, QString(), QStringLiteral("예약 알람이 없습니다")},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one spoiled field from carrying over into the next.
        TBookingDetails changed = d;
        changed.*c.field = c.value;
        EXPECT_EQ(NewBookingRefusal(changed), c.refusal);
    }
    // A change has its own rules and messages. A missing phone gives the general "no data" text,
    // but once the name is empty too the answer asks for a selection, so the name is checked
    // before the phone.
    TBookingDetails noPhone = d;
    noPhone.phone.clear();
    EXPECT_EQ(ChangedBookingRefusal(noPhone), QStringLiteral("데이터가 없습니다"));
    noPhone.name.clear();
    EXPECT_EQ(ChangedBookingRefusal(noPhone), QStringLiteral("수정할 데이터를 선택해 주세요."));
}

// Fixture that builds the reservation screen over the database of the base fixture and drives it
// as staff would. Modal windows are answered by handlers queued beforehand, because the tap that
// opens such a window does not return until it has been answered. The tests then compare the form,
// the list and the rows of F4104.
class BookList : public TableMapTest {
protected:
    void SetUp() override
    {
        TableMapTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before a screen is built on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // 18:40 lies 20 minutes before the 19:00 reservation that FillForm enters, so with its
        // 30-minute alarm the row is already due to be red.
        Home().clock.time = QDateTime(QDate(2026, 12, 16), QTime(18, 40));
        // This user number is expected back in OBWORK of a registered row.
        gConfig.CnUserID = QStringLiteral("0001");
        screen = std::make_unique<TF620_BookList>();
        screen->FormShow();
        screen->show();
    }
    void TearDown() override
    {
        // The screen goes first, while what the base fixture set up still stands. After a skipped
        // SetUp the pointer is null and the reset does nothing.
        screen.reset();
        TableMapTest::TearDown();
    }

    // The picker answered: the tables touched, then 입 력.
    static void AnswerPicker(const QList<TBookedTable>& touch)
    {
        // The handler runs later, when the picker opens, so the list of touches is captured by
        // value. The same mrCancel is queued where the picker is closed without input; what tells
        // the two apart is the key that the handler presses.
        ModalAnswers::Push("TF604_Table2", mrCancel, [touch](QObject* w) {
            auto* picker = static_cast<TF604_Table2*>(w);
            for (const TBookedTable& t : touch) {
                QPushButton* panel = picker->Panel(t.floor, t.table);
                // A failed ASSERT leaves just this handler, not the test that queued it. The input
                // key is then not pressed and the test goes on to its own checks.
                ASSERT_NE(panel, nullptr);
                panel->click();
            }
            picker->btn_Input->OnClick(picker->btn_Input);
        });
    }

    // Fills a form that would be accepted except for the reserved tables. Those are left to the
    // test, which takes them from the picker or sets the text itself.
    void FillForm(const QString& name)
    {
        screen->edt_Customername->setText(name);
        screen->edt_Contact->setText(QStringLiteral("01012345678"));
        screen->date_Reservation->setDate(QDate(2026, 12, 16));
        screen->time_Reservation->setTime(QTime(19, 0));
        screen->edt_Number->setText(QStringLiteral("4"));
        screen->check_Ai->setChecked(true);
        screen->memo_Memo->setPlainText(QStringLiteral("창가 자리"));
        screen->combo_Alum->setCurrentText(QStringLiteral("30"));
    }

    std::unique_ptr<TF620_BookList> screen;
};

TEST_P(BookList, AReservationIsRegisteredWithItsTablesAndShownInRedNearItsTime)
{
    ModalAnswers::Script script;
    Tap(screen->btn_Book);
    EXPECT_FALSE(screen->tmr_Table->isActive()) << "no refresh while the form is open";
    EXPECT_TRUE(screen->edt_Customername->isEnabled());
    // 15 syllables make 30 bytes, the longest name the rules accept. The stored row must hold it
    // uncut.
    FillForm(QString(15, QChar(0xAC00)));

    AnswerPicker({{1, 3}, {1, 5}, {2, 2}});
    Tap(screen->btn_Tables);
    EXPECT_EQ(screen->edt_Reservation->text(), QStringLiteral("1\\3|1\\5|2\\2"));

    // The picker again shows exactly these three chosen; 닫 기 keeps the text.
    QStringList chosen;
    ModalAnswers::Push("TF604_Table2", mrCancel, [&chosen](QObject* w) {
        auto* picker = static_cast<TF604_Table2*>(w);
        for (QPushButton* panel : picker->findChildren<QPushButton*>())
            if (panel->isChecked())
                chosen << panel->objectName();
        // One more table is touched before closing, so the unchanged text below proves that
        // closing discards touches instead of merely finding none.
        picker->Panel(1, 1)->click();
        picker->btn_Close->OnClick(picker->btn_Close);
    });
    Tap(screen->btn_Tables);
    // findChildren returns the panels in the order of the widget tree, so the names are sorted
    // before they are compared.
    chosen.sort();
    // Panel names count from zero while the text counts from one: 1\3 is Pnl_0_2, 1\5 is Pnl_0_4
    // and 2\2 is Pnl_1_1.
    EXPECT_EQ(chosen, (QStringList{"Pnl_0_2", "Pnl_0_4", "Pnl_1_1"}));
    EXPECT_EQ(screen->edt_Reservation->text(), QStringLiteral("1\\3|1\\5|2\\2"));

    ModalAnswers::Push("PosDialog", mrOk);   // 예약이 완료되었습니다
    Tap(screen->btn_Regist);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("예약이 완료되었습니다")) << LogLines().join('\n').toStdString();
    // Reads the row back from the table itself, so the checks cover what was written and not what
    // the screen still shows.
    const TRowSet stored = LocalRows(QStringLiteral(
        "SELECT OBPOID, OBDATE, OBNUMB, OBJUMU, OBTEL, OBYEDT, OBYETM, OBCNT, OBFLAG, OBYTNB, OBBIGO, OBYMSG, OBWORK, "
        "OBPGID FROM F4104"));
    ASSERT_EQ(stored.RowCount(), 1);
    EXPECT_EQ(stored.Value(0, "OBJUMU").toString(), QString(15, QChar(0xAC00))) << "the whole name is kept";
    EXPECT_EQ(stored.Value(0, "OBPOID").toString(), QStringLiteral("99"));
    EXPECT_EQ(stored.Value(0, "OBDATE").toString(), QStringLiteral("20261216"));
    EXPECT_EQ(stored.Value(0, "OBNUMB").toInt(), 1);
    EXPECT_EQ(stored.Value(0, "OBTEL").toString(), QStringLiteral("01012345678"));
    EXPECT_EQ(stored.Value(0, "OBYEDT").toString(), QStringLiteral("20261216"));
    // Times are stored as six digits without separators, so 19:00 becomes 190000.
    EXPECT_EQ(stored.Value(0, "OBYETM").toString(), QStringLiteral("190000"));
    EXPECT_EQ(stored.Value(0, "OBCNT").toInt(), 4);
    // The flag of 1 goes with the box that FillForm checks.
    EXPECT_EQ(stored.Value(0, "OBFLAG").toInt(), 1);
    EXPECT_EQ(stored.Value(0, "OBYTNB").toString(), QStringLiteral("1\\3|1\\5|2\\2"));
    EXPECT_EQ(stored.Value(0, "OBBIGO").toString(), QStringLiteral("창가 자리"));
    EXPECT_EQ(stored.Value(0, "OBYMSG").toInt(), 30);
    EXPECT_EQ(stored.Value(0, "OBWORK").toString(), QStringLiteral("0001"));
    EXPECT_EQ(stored.Value(0, "OBPGID").toString(), QStringLiteral("F620_BookList"));

    // Back to browsing: the list shows it, red from 18:30 to 19:00.
    EXPECT_TRUE(screen->tmr_Table->isActive());
    EXPECT_FALSE(screen->edt_Customername->isEnabled());
    ASSERT_EQ(screen->grid_Booklist->rowCount(), 1);
    EXPECT_TRUE(screen->RowInAlarm(0));
    EXPECT_EQ(screen->grid_Booklist->item(0, 2)->foreground().color(), QColor(Qt::red));
    // Five minutes past the reserved time the alarm is over. The list is searched again after the
    // clock moves, so that the row is judged against the new time.
    Home().clock.time = QDateTime(QDate(2026, 12, 16), QTime(19, 5));
    screen->Search();
    EXPECT_FALSE(screen->RowInAlarm(0));

    // A second reservation of the day takes the next number; a name too long is refused.
    Tap(screen->btn_Book);
    FillForm(QString(16, QChar(0xAC00)));
    // The tables are set directly this time, which leaves the 16-syllable name as the one thing to
    // refuse.
    screen->edt_Reservation->setText(QStringLiteral("1\\1"));
    ModalAnswers::Push("PosDialog", mrOk);
    Tap(screen->btn_Regist);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("고객명이 30자 이상 초과하였습니다"));
    // The refusal comes before anything is written: the count still shows just the first
    // reservation.
    EXPECT_EQ(LocalCount("F4104"), 1);
    // The form stays open after a refusal, so correcting the name is enough to register. The other
    // fields are not entered again.
    screen->edt_Customername->setText(QStringLiteral("김철수"));
    ModalAnswers::Push("PosDialog", mrOk);
    Tap(screen->btn_Regist);
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT MAX(OBNUMB) FROM F4104")).toInt(), 2);
}

TEST_P(BookList, AReservationIsChangedAndCancelledOnlyWhenChosenFromTheList)
{
    ModalAnswers::Script script;
    // The row comes from terminal 98 and was taken a day earlier, yet it is reserved for the 16th.
    // The screen has to find it by the reserved day and let this terminal change it.
    Local(QStringLiteral("INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUMU, OBTEL, OBJBDT, OBJBTM, "
                         "OBYEDT, OBYETM, OBCNT, OBFLAG, OBYTNB, OBBIGO, OBYMSG, OBJUGU, OBEDFL) VALUES "
                         "('9999', '9999', '98', '20261215', 7, '박영희', '0109998888', '20261215', '150000', "
                         "'20261216', '200000', 2, 0, '1\\2', '', 20, 'R', 0)"));

    // Nothing chosen: a change and a cancel are refused.
    screen->edt_Customername->setText(QStringLiteral("박영희"));
    // Typing the name of a stored reservation does not select it. The change is refused although
    // the name matches a row.
    ModalAnswers::Push("PosDialog", mrOk);
    Tap(screen->btn_Modify);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("수정할 리스트를 먼저 선택해 주세요"));
    // Cancelling asks first and reports second, hence two answers. The missing selection is
    // reported after the question has been confirmed.
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrOk);
    Tap(screen->btn_Cancel);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("취소할 내용이 없습니다"));

    Tap(screen->btn_Search);
    ASSERT_EQ(screen->grid_Booklist->rowCount(), 1);
    // Selecting a row loads it into the form. Edit1 then holds the reservation number 7, which
    // tells which row a change or cancel is about.
    screen->SelectRow(0);
    EXPECT_EQ(screen->Edit1->text(), QStringLiteral("7"));
    EXPECT_EQ(screen->time_Reservation->time(), QTime(20, 0));
    EXPECT_EQ(screen->combo_Alum->currentText(), QStringLiteral("20"));
    Tap(screen->btn_Modify);
    EXPECT_TRUE(screen->btn_Done->isVisibleTo(screen.get()));
    screen->edt_Number->setText(QStringLiteral("6"));
    // 250 characters are cut to kMemoLength in the field itself, before saving. The stored length
    // is compared with the same constant further down.
    screen->memo_Memo->setPlainText(QString(250, u'x'));
    EXPECT_EQ(screen->memo_Memo->toPlainText().size(), kMemoLength);
    ModalAnswers::Push("PosDialog", mrOk);
    Tap(screen->btn_Done);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("예약정보가 수정되었습니다"));
    // Looking the row up by its number 7 shows that the change updated the existing reservation in
    // place.
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT OBCNT FROM F4104 WHERE OBNUMB = 7")).toInt(), 6);
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT OBBIGO FROM F4104 WHERE OBNUMB = 7")).toString().size(), kMemoLength);

    screen->SelectRow(0);
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrOk);
    Tap(screen->btn_Cancel);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("예약이 취소 되었습니다"));
    // A cancelled reservation stays in the table with OBEDFL set to 1, and the list leaves such
    // rows out. Code that reads F4104 directly has to take this mark into account.
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT OBEDFL FROM F4104 WHERE OBNUMB = 7")).toInt(), 1);
    EXPECT_EQ(screen->grid_Booklist->rowCount(), 0) << "a cancelled reservation leaves the list";
    EXPECT_TRUE(LogLines().join('\n').contains(QStringLiteral("TF620_BookList:예약 취소")));
}

// The search word is matched as typed: "%", "_" and "!" are no wildcards.
TEST_P(BookList, TheSearchWordIsMatchedAsTyped)
{
    ModalAnswers::Script script;
    // Each special name has a near twin. If "_" were a wildcard it would also find the name with X
    // in that place, and "%" as a wildcard would find all six names.
    const QStringList names{QStringLiteral("50%할인"), QStringLiteral("500할인"), QStringLiteral("김_철수"),
                            QStringLiteral("김X철수"), QStringLiteral("예약!"), QStringLiteral("예약")};
    // Rows are numbered from 1. The name is filled in after the number, so a percent sign within
    // it cannot be taken for a place marker.
    for (int i = 0; i < names.size(); ++i)
        Local(QStringLiteral("INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUMU, OBTEL, OBJBDT, OBJBTM, "
                             "OBYEDT, OBYETM, OBCNT, OBFLAG, OBYTNB, OBBIGO, OBYMSG, OBJUGU, OBEDFL) VALUES "
                             "('9999', '9999', '98', '20261215', %1, '%2', '0109998888', '20261215', '150000', "
                             "'20261216', '200000', 2, 0, '1\\2', '', 20, 'R', 0)")
                  .arg(i + 1)
                  .arg(names[i]));
    struct Case {
        const char* word;
        QStringList found;
    };
    // The plain word must still find both names that contain it, and an empty word leaves the list
    // unfiltered.
    const Case cases[] = {{"%", {QStringLiteral("50%할인")}},
                          {"_", {QStringLiteral("김_철수")}},
                          {"!", {QStringLiteral("예약!")}},
                          {"김", {QStringLiteral("김_철수"), QStringLiteral("김X철수")}},
                          {"", names}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        screen->edt_Search->setText(QString::fromUtf8(c.word));
        Tap(screen->btn_Search);
        QStringList found;
        for (int row = 0; row < screen->grid_Booklist->rowCount(); ++row) {
            // The names are read through the form, by selecting row after row, so this also checks
            // that each row loads its own reservation.
            screen->SelectRow(row);
            found << screen->edt_Customername->text();
        }
        // Both sides are sorted because the test is about which rows are found, not in what order.
        found.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(found, expected);
    }
}

TEST_P(BookList, TheMapOpensTheReservationsWithItsRefreshStopped)
{
    ModalAnswers::Script script;
    // Starts as true so that the test fails if the window is not opened. The timer has to be
    // sampled inside the handler, since it is running again by the time the tap returns.
    bool timerWhileShown = true;
    ModalAnswers::Push("TF620_BookList", mrCancel,
                       [this, &timerWhileShown](QObject*) { timerWhileShown = Map().tmr_Table->isActive(); });
    Tap(Map().BTN_BOOKLIST);
    EXPECT_FALSE(timerWhileShown);
    EXPECT_TRUE(Map().tmr_Table->isActive());
}

} // namespace

// 고객검색 picks a member on a desk of the screen's own: name and mobile
// (without dashes) go into the form.
TEST_P(BookList, TheCustomerPickTakesNameAndMobile)
{
    // The mobile number is stored with dashes, which the form has to strip: 010-1234-5678 becomes
    // 01012345678.
    Local(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABMOBI, ABUSFL) "
                         "VALUES ('9999', '9999', '00000077', '박바다', '010-1234-5678', 0)"));
    gConfig.localyn = QStringLiteral("1");
    ModalAnswers::Script script;
    Tap(screen->btn_Book);
    // The handler types just the last four digits of the mobile number, and the seeded member is
    // the one expected to be taken.
    ModalAnswers::Push("TF626_Member", mrOk, [](QObject* w) {
        auto* desk = static_cast<TF626_Member*>(w);
        desk->edt_Tel->setText(QStringLiteral("5678"));
    });
    Tap(screen->btn_Sacqet);
    EXPECT_EQ(screen->edt_Customername->text(), QStringLiteral("박바다"));
    EXPECT_EQ(screen->edt_Contact->text(), QStringLiteral("01012345678"));
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{QStringLiteral("TF626_Member")});
}

// The on-screen keyboard docks at y 493 (525 while a reservation is
// entered) across the screen: every command stays above it.
TEST_P(BookList, TheKeyboardLeavesTheCommandsReachable)
{
    for (QWidget* command : std::initializer_list<QWidget*>{screen->btn_Book, screen->btn_BookStop, screen->btn_Modify,
                                                            screen->btn_Cancel, screen->btn_Regist, screen->btn_Done})
        EXPECT_LT(command->geometry().bottom(), 493) << qPrintable(command->objectName());
}

// Enter in a field puts the keyboard away, so that what it covers can be
// reached; a touch on a field (the memo too) brings it back where it docked.
TEST_P(BookList, EnterPutsTheKeyboardAwayAndATouchOnAFieldBringsItBack)
{
    TF403_keyboard keyboard;
    // The screen reaches the keyboard through this global pointer, so the test puts its own
    // keyboard there and restores the old pointer before the local one is destroyed.
    TF403_keyboard* saved = F403_keyboard;
    F403_keyboard = &keyboard;
    screen->move(0, 0);
    // SetUp has already run FormShow once, but before this keyboard was in place. Running it again
    // is what makes this keyboard appear.
    screen->FormShow();
    ASSERT_TRUE(keyboard.isVisible());
    QTest::keyClick(screen->edt_Search, Qt::Key_Return);
    EXPECT_FALSE(keyboard.isVisible());
    QTest::mouseClick(screen->edt_Search, Qt::LeftButton);
    EXPECT_TRUE(keyboard.isVisible());
    // 768 - 278 = 490, which leaves 278 pixels below the keyboard's top edge.
    EXPECT_EQ(keyboard.pos(), QPoint(70, 768 - 278)) << "all of the keys on the 768-high screen";

    // Key_Enter is the key of the number pad and Key_Return the one of the main block. Qt reports
    // them as different keys, so both are tried.
    QTest::keyClick(screen->edt_Search, Qt::Key_Enter);
    EXPECT_FALSE(keyboard.isVisible());
    // A QPlainTextEdit receives mouse events on its viewport, so the click has to go there to act
    // like a touch on the memo.
    QTest::mouseClick(screen->memo_Memo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(keyboard.isVisible());
    screen->hide();
    EXPECT_FALSE(keyboard.isVisible()) << "closing the screen closes the keyboard";
    F403_keyboard = saved;
}

// TEST_P bodies run only when their suite is instantiated, so a suite left without this line would
// not be exercised.
KV_DATABASE_TEST_SUITE(BookList);
