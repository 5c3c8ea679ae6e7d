// The settlement reissue screen: the rows of a date on the path the terminal
// works on, a tapped row's date and preview, the three reprints as printed
// bytes, re-settling a date and deleting a row under the closing right, the
// list's paging and the preview's drag scroll.
#include "screens/closing/u661_ReissueSett.h"

#include "config/MyConfig.h"
#include "platform/CodePage.h"
#include "screens/closing/ReceiptCapture.h"
#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "staff/Login.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>

namespace {

// Runs the settlement reissue screen against F4600 rows that ThreeRows or AddSession stores
// beforehand. Show lists the rows of the machine's date, Tap makes one of them current, and the
// print and delete buttons then work on that row, while re-settling works on the chosen date. The
// results are read from the list, the preview, the printed bytes, the database and the log.
// Rights, login and path live in the global gConfig, so the fixture saves it in SetUp and puts it
// back in TearDown.
class ReissueScreen : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // Only a base SetUp that succeeded may be followed by the snapshot and the settings below.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Taken before the settings below change, so that TearDown gives back the configuration as
        // the base fixture left it.
        saved_ = gConfig;
        UsePath(TPath::Local);
        gConfig.StoreName = QStringLiteral("행복베이커리");
        gConfig.CnUserName = QStringLiteral("김철수");
        gConfig.ItnbPrtYN = QStringLiteral("0");
        gConfig.PmsMAUG = true;   // the closing right
        gConfig.CbClosing = false;
    }
    void TearDown() override
    {
        screen.reset();
        // The login prompt is global; an empty one keeps a test's lambda from answering in later
        // tests.
        InstallTempLoginPrompt({});
        // A skipped test returned before the snapshot was taken, and copying saved_ would
        // overwrite gConfig with an unfilled one.
        if (!IsSkipped())
            gConfig = saved_;
        BusinessDayTest::TearDown();
    }

    // The opening, a middle settlement and the closing of a date.
    void ThreeRows(TPath path, const QString& date)
    {
        QSqlDatabase db = PathDb(path);
        // Sequence 1 is the opening (kind 1), 2 the middle settlement (kind 5) and 3 the closing
        // (kind 4). Tests rely on this order when they tap record 2.
        AddSession(db, date, 1, QStringLiteral("1"));
        AddSession(db, date, 2, QStringLiteral("5"));
        AddSession(db, date, 3, QStringLiteral("4"));
        // The three rows share the opening cash of 100,000. The start and end stamps are on Day()
        // even when the rows belong to another date.
        Exec(db, QStringLiteral("UPDATE F4600 SET PLYAMT = 100000, PLCLST = ?, PLCLED = ?, PLWORK = 'KIM01' WHERE PLDATE = ?"),
             {StampText(QDateTime(Day(), QTime(9, 0))), StampText(QDateTime(Day(), QTime(21, 0))), date});
        // The -1,000 over or short on the middle row matters twice: the preview adds it to the
        // total, and a re-settled closing has to show it.
        Exec(db, QStringLiteral("UPDATE F4600 SET PLCASH = 13000, PLKABU = -1000, PLSUME = 27000, PLCHME = 27000, "
                                "PLNSAM = 50000, PLKUMG = 80000 WHERE PLDATE = ? AND PLMAGU = '5'"),
             {date});
        // The closing starts with 20,000 in cash sales and a drawer count of 8 and 80,000.
        // Re-settling must replace the first and keep the other two.
        Exec(db, QStringLiteral("UPDATE F4600 SET PLCASH = 20000, PLSUME = 41000, PLCHME = 41000, PLMES3 = 8, PLKUMG = 80000, "
                                "PLMKUJ = 0, PLNSAM = 80000 WHERE PLDATE = ? AND PLMAGU = '4'"),
             {date});
    }
    void Show()
    {
        screen = std::make_unique<TF661_ReissueSett>();
        screen->show();
    }
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Moves the list to a record, counted from 1, and calls the release handler directly. Setting
    // the record alone changes neither the date nor the preview.
    void Tap(int recNo)
    {
        screen->tbl_inquiry.SetRecNo(recNo);
        screen->grd_inquiryMouseUp();
    }
    // Reads the current record as text, so the result depends on the last SetRecNo or Tap.
    QString Shown(const char* field) { return screen->tbl_inquiry.FieldByName(QLatin1String(field)).AsString(); }
    // The condition is pasted into the SQL as it stands; "1 = 1" counts the whole table.
    int Rows(TPath path, const QString& where)
    {
        return Scalar(PathDb(path), QStringLiteral("SELECT COUNT(*) FROM F4600 WHERE ") + where).toInt();
    }

    std::unique_ptr<TF661_ReissueSett> screen;
    TMyConfig saved_;
};

TEST_P(ReissueScreen, ListsTheRowsOfTheMachinesDateOnEachPath)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        ThreeRows(path, DayText());
        Show();
        EXPECT_EQ(screen->IDATE->date(), Day());
        ASSERT_EQ(screen->tbl_inquiry.RecordCount(), 3);
        EXPECT_EQ(Shown("NALJA"), QStringLiteral("2013-05-02"));
        EXPECT_EQ(Shown("GUBUN"), QStringLiteral("개점"));
        screen->tbl_inquiry.SetRecNo(2);
        EXPECT_EQ(Shown("GUBUN"), QStringLiteral("중간정산"));
        EXPECT_EQ(Shown("SEQ"), QStringLiteral("2"));
        EXPECT_EQ(Shown("PLCHME"), QStringLiteral("27,000"));
        EXPECT_EQ(Shown("WORK_NAME"), QStringLiteral("KIM01"));
        Exec(PathDb(path), QStringLiteral("DELETE FROM F4600"));
    }
}

TEST_P(ReissueScreen, OfflineAndNotLocalTheListIsTheLocalOne)
{
    ThreeRows(TPath::Local, DayText());
    UsePath(TPath::HeadOffice);
    gConfig.CnChkSerIn = false;
    Show();
    // The rows were stored only in the local database, so finding three shows the list was read
    // there although the path is the head office.
    EXPECT_EQ(screen->tbl_inquiry.RecordCount(), 3);
}

TEST_P(ReissueScreen, ATapTakesTheRowsDateAndShowsItsStatement)
{
    const QString earlier = Day().addDays(-3).toString(QStringLiteral("yyyyMMdd"));
    ThreeRows(TPath::Local, earlier);
    Show();
    // The rows are three days old, so the list of the machine's date is empty and the preview
    // shows only its heading.
    EXPECT_EQ(screen->tbl_inquiry.RecordCount(), 0);
    EXPECT_TRUE(screen->Memo1->toPlainText().contains(QStringLiteral("****정산 내역 미리보기****")));
    screen->IDATE->setDate(Day().addDays(-3));
    Press(screen->btn_Bunrusearch);
    ASSERT_EQ(screen->tbl_inquiry.RecordCount(), 3);
    // The date is set back without a new search. The list still holds the earlier rows, so the tap
    // has to bring their date back.
    screen->IDATE->setDate(Day());
    Tap(2);
    EXPECT_EQ(screen->IDATE->date(), Day().addDays(-3));
    const QString preview = screen->Memo1->toPlainText();
    EXPECT_TRUE(preview.contains(QStringLiteral("*** 정산 내역서 ***")));
    EXPECT_TRUE(preview.contains(QStringLiteral("[정 산 자] KIM01")));
    // The middle row's over or short is added in the total: 100,000 + 13,000 - 1,000.
    EXPECT_TRUE(preview.contains(QStringLiteral("정산총액") + QString(17, u' ') + QStringLiteral(" : ") + QString(10, u' ')
                                 + QStringLiteral("112,000")));
    EXPECT_FALSE(preview.contains(QStringLiteral("제품명")));
}

TEST_P(ReissueScreen, PrintsEachSheetOfTheCurrentRowAsOneJob)
{
    ReceiptCapture printer;
    ASSERT_TRUE(printer.Valid());
    ThreeRows(TPath::Local, DayText());
    Show();
    Tap(2);
    // Showing and tapping come first, so that the log checked below holds only the three print
    // presses.
    ClearLog();
    Press(screen->btn_Exactprint1);
    // Waits for the cut of each sheet before the next press. The count runs from the start of the
    // capture, so the following waits ask for 2 and 3.
    printer.Jobs(1);
    Press(screen->btn_JengSanprint);
    printer.Jobs(2);
    Press(screen->btn_Mechulprint);
    const QByteArray bytes = printer.Jobs(3);
    ReceiptCapture::ExpectGolden(QStringLiteral("reissue_reprints"), bytes);
    // The printer receives CP949, so the titles are converted before they are looked for in the
    // bytes.
    EXPECT_TRUE(bytes.contains(CodePage::toCp949(QStringLiteral("*** 마감 정산 재출력 ***"))));
    EXPECT_TRUE(bytes.contains(CodePage::toCp949(QStringLiteral("*** 정산 재출력 ***"))));
    EXPECT_TRUE(bytes.contains(CodePage::toCp949(QStringLiteral("*** 매출 재출력 ***"))));
    EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("TF661_ReissueSett:출 력"), QStringLiteral("TF661_ReissueSett:정산인쇄"),
                                       QStringLiteral("TF661_ReissueSett:세부인쇄")}));
}

TEST_P(ReissueScreen, NothingToPrintOnAnEmptyList)
{
    ReceiptCapture printer;
    Show();
    ModalAnswers::Script script;
    // Answers the message that takes the place of a printout.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
    Press(screen->btn_Exactprint1);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("출력할 정산 내역이 없습니다.")});
    EXPECT_TRUE(printer.Now().isEmpty());
}

TEST_P(ReissueScreen, DeletesTheCurrentRowUnderTheClosingRight)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        ThreeRows(path, DayText());
        Show();
        Tap(2);
        {   // Refused: nothing changes, the press is logged all the same.
            // A block of its own, so the refusal's script ends before the confirmed delete starts
            // another.
            ClearLog();
            ModalAnswers::Script script;
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
            Press(screen->BTN_DELETE);
            EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("2013-05-02  중간정산 을 삭제하시겠읍니까?")});
            EXPECT_EQ(Rows(path, QStringLiteral("PLMAGU = '5'")), 1);
            EXPECT_EQ(LogLines(), QStringList{QStringLiteral("TF661_ReissueSett:삭 제")});
        }
        ModalAnswers::Script script;
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
        // The second answer closes the message that reports the deletion.
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
        Press(screen->BTN_DELETE);
        EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("삭제 처리되었습니다."));
        EXPECT_EQ(Rows(path, QStringLiteral("PLMAGU = '5'")), 0);
        // The opening and the closing stay; only the tapped row is gone.
        EXPECT_EQ(Rows(path, QStringLiteral("1 = 1")), 2);
        EXPECT_EQ(screen->tbl_inquiry.RecordCount(), 2);
        EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF661_ReissueSett.BTN_DELETEClick: 20130502,2 by KIM01")));
        Exec(PathDb(path), QStringLiteral("DELETE FROM F4600"));
    }
}

TEST_P(ReissueScreen, WithoutTheClosingRightNothingIsDeletedOrReSettled)
{
    // SetUp grants the right, so it is taken away before the screen is shown.
    gConfig.PmsMAUG = false;
    ThreeRows(TPath::Local, DayText());
    Show();
    Tap(2);
    ModalAnswers::Script script;
    // Yes and OK are ready for both presses, so it is the missing right that stops them and not a
    // refused question.
    for (int i = 0; i < 2; ++i) {
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    }
    Press(screen->BTN_DELETE);
    Press(screen->BTN_RESETTLE);
    EXPECT_TRUE(ModalAnswers::AskedMessages().contains(QStringLiteral("권한이 없습니다14.")));
    EXPECT_EQ(Rows(TPath::Local, QStringLiteral("1 = 1")), 3);
    // The closing still has sequence 3. A re-settlement would have stored it again under 4, so the
    // row count alone would not show the difference.
    EXPECT_EQ(Rows(TPath::Local, QStringLiteral("PLMAGU = '4' AND PLSEQ = 3")), 1);
}

TEST_P(ReissueScreen, ReSettlesTheChosenDateWithTheLoggedInManager)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        ThreeRows(path, DayText());
        // A sale, an expense and a collection stored after the closing.
        Exec(PathDb(path), QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHPNTY, SHAMT, SHCCNT) "
                                          "VALUES ('9999', '9999', '99', ?, 1, '001', 22000, 2)"),
             {DayText()});
        Exec(PathDb(path), QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                                          "VALUES ('9999', '9999', '99', ?, 1, 1, '001', 22000)"),
             {DayText()});
        // Kind 2 is the expense of 7,000 and kind 3 the collection of 30,000. They come back below
        // as PLKYJI and PLPOCH.
        Exec(PathDb(path), QStringLiteral("INSERT INTO F6200 (DECMCD, DEBUUT, DEDATE, DESEQ, DEPOID, DEGUBN, DEAMT) VALUES "
                                          "('9999', '9999', ?, 1, '99', '2', 7000), ('9999', '9999', ?, 2, '99', '3', 30000)"),
             {DayText(), DayText()});
        gConfig.CbClosing = true;
        // Takes the place of the login window: it names LEE02, grants the closing right and
        // reports OK. The new row must carry this name and not KIM01.
        InstallTempLoginPrompt([] {
            gConfig.CnTempID = QStringLiteral("LEE02");
            gConfig.PmtMAUG = true;
            return mrOk;
        });
        Show();
        ModalAnswers::Script script;
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
        ClearLog();
        Press(screen->BTN_RESETTLE);
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  (QStringList{QStringLiteral("2013-05-02 로 재정산하시겠읍니까?"), QStringLiteral("재정산 처리되었습니다.")}));
        // The old closing is replaced, not joined by a second one, and the new row takes the next
        // sequence after 3.
        ASSERT_EQ(Rows(path, QStringLiteral("PLMAGU = '4'")), 1);
        const QString closing = QStringLiteral("SELECT %1 FROM F4600 WHERE PLMAGU = '4'");
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLSEQ"))).toInt(), 4);
        // Read again from the stored sale: 22,000 instead of the 20,000 the old closing carried.
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLCASH"))).toInt(), 22000);
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLKYJI"))).toInt(), 7000);
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLPOCH"))).toInt(), 30000);
        // Carried over from the middle row, where ThreeRows put it.
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLKABU"))).toInt(), -1000);
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLYAMT"))).toInt(), 100000);
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLGAMT"))).toInt(), 20000);
        // The drawer's count stays as it was counted.
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLMES3"))).toInt(), 8);
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLKUMG"))).toInt(), 80000);
        EXPECT_EQ(Scalar(PathDb(path), closing.arg(QStringLiteral("PLWORK"))).toString(), QStringLiteral("LEE02"));
        // The temporary login ends with the re-settlement; left in place, its name could pass to
        // later work.
        EXPECT_TRUE(gConfig.CnTempID.isEmpty());
        EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF661_ReissueSett.BTN_RESETTLEClick: 20130502 by LEE02")));
        EXPECT_EQ(LogLines().last(), QStringLiteral("TF661_ReissueSett:재정산"));
        // The list was read again: the opening, the middle settlement and the new closing.
        EXPECT_EQ(screen->tbl_inquiry.RecordCount(), 3);
        // Empties the tables this pass filled, so nothing of it is left for what follows.
        for (const char* table : {"F4600", "F4100", "F4102", "F6200"})
            Exec(PathDb(path), QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
}

TEST_P(ReissueScreen, ARefusedReSettleIsNotLogged)
{
    Show();
    ClearLog();
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
    Press(screen->BTN_RESETTLE);
    // Unlike the delete button, which logs a refused press too, this one logs nothing after a no.
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_P(ReissueScreen, UpMovesTenRowsTowardsTheEndAndDownBack)
{
    // 25 rows make the last page a short one, which the end of the list needs for its check.
    for (int seq = 1; seq <= 25; ++seq)
        AddSession(LocalDb(), DayText(), seq, QStringLiteral("5"));
    Show();
    ASSERT_EQ(screen->tbl_inquiry.RecNo(), 1);
    Press(screen->BTN_SCROLLUP);
    EXPECT_EQ(screen->tbl_inquiry.RecNo(), 11);
    Press(screen->BTN_SCROLLDOWN);
    EXPECT_EQ(screen->tbl_inquiry.RecNo(), 1);
    // Already on the first row: the move stops there and does not go below 1.
    Press(screen->BTN_SCROLLDOWN);
    EXPECT_EQ(screen->tbl_inquiry.RecNo(), 1);
    // From 1 to 11 and 21; the third press would reach 31 and stops at the last row, 25.
    for (int i = 0; i < 3; ++i)
        Press(screen->BTN_SCROLLUP);
    EXPECT_EQ(screen->tbl_inquiry.RecNo(), 25);
}

TEST_P(ReissueScreen, ADragOfFivePixelsOrLessScrollsNothing)
{
    ThreeRows(TPath::Local, DayText());
    Show();
    Tap(3);
    QScrollBar* bar = screen->Memo1->verticalScrollBar();
    // The bar needs room for more than three lines, or its own end could hide a wrong count.
    ASSERT_GT(bar->maximum(), 3);
    bar->setValue(0);
    screen->ScrollLayerDown(300);
    screen->ScrollLayerMove(295);
    // Both moves are five pixels from the start at 300. They are ten apart, so a move too short to
    // scroll must not become the new reference point.
    screen->ScrollLayerMove(305);
    EXPECT_EQ(bar->value(), 0);
    // Upwards, one line per move past the step.
    screen->ScrollLayerMove(294);
    screen->ScrollLayerMove(280);
    screen->ScrollLayerMove(260);
    // 294 is six pixels past 300, then 280 and 260 follow. Each scrolls one line whatever its
    // length, which makes three.
    EXPECT_EQ(bar->value(), 3);
    // Ten pixels back from 260 scrolls one line back. Measured from 300 it would still be upwards,
    // so the reference moves along with each scroll.
    screen->ScrollLayerMove(270);
    EXPECT_EQ(bar->value(), 2);
    screen->ScrollLayerUp();
    // After the release a move has no drag to belong to, so even a long one leaves the bar at 2.
    screen->ScrollLayerMove(100);
    EXPECT_EQ(bar->value(), 2);
}

KV_DATABASE_TEST_SUITE(ReissueScreen);

} // namespace
