// The middle collection and deposit window: the cash held, the amounts on the
// pad and the after amount, the recording under the business date with its
// message and slip, a failed recording that prints nothing and stays open,
// and the closing counting what was recorded; at the head office and locally.
#include "screens/closing/u675_MiddleCollectDeposit.h"

#include "screens/closing/ReceiptCapture.h"
#include "screens/closing/SettleStore.h"
#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// Drives the middle collection and deposit window from the pad to the F6200 rows, the slip and the
// figures the closing reads. A test stores opening cash, calls Show, which loads the held amount,
// enters the two amounts and presses OK with the answers already scripted. Entries reads back what
// was recorded for one kind and one date, and SettleStore shows how the same rows change the hold
// amount. With a ReceiptCapture installed the slip arrives as bytes; without one, OK asks one
// message more.
class MiddleCollectWindow : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // The base SetUp can skip or fail and still return here, so the path is chosen only when
        // it succeeded.
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::Local);
    }
    void TearDown() override
    {
        // The window goes first, while what the base fixture set up still exists.
        dlg.reset();
        BusinessDayTest::TearDown();
    }

    void Show()
    {
        dlg = std::make_unique<TF675_MiddleCollectDeposit>();
        dlg->show();
    }
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Type(const QString& digits)
    {
        for (QChar c : digits)
            Press(dlg->btn_Num[c.digitValue()]);
    }
    // Collects and deposits through the pad (ENTER moves to the deposit).
    void Enter(const QString& collected, const QString& deposited)
    {
        Press(dlg->btn_Zero);
        Type(collected);
        Press(dlg->btn_Switch);
        Press(dlg->btn_Zero);
        Type(deposited);
    }
    QString After() const { return dlg->edt_CollectDepositMoney->text(); }
    // Returns the sum of the amounts, not the number of rows. Kind 3 is a collection and kind 4 a
    // deposit; COALESCE turns the NULL sum of no rows into 0.
    int Entries(TPath path, const char* kind, const QString& date)
    {
        return Scalar(PathDb(path), QStringLiteral("SELECT COALESCE(SUM(DEAMT), 0) FROM F6200 WHERE DEGUBN = ? AND DEDATE = ?"),
                      {QString::fromLatin1(kind), date})
            .toInt();
    }

    std::unique_ptr<TF675_MiddleCollectDeposit> dlg;
};

TEST_P(MiddleCollectWindow, TheAfterAmountIsHeldLessCollectedPlusDeposited)
{
    ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
    Show();
    EXPECT_EQ(dlg->edt_BouMoney->text(), QStringLiteral("100,000"));
    // With nothing collected or deposited the after amount equals the cash held.
    EXPECT_EQ(After(), QStringLiteral("100,000"));
    EXPECT_EQ(dlg->CurrentField(), dlg->edt_MiddleCollect);
    Type(QStringLiteral("30000"));
    EXPECT_EQ(dlg->edt_MiddleCollect->text(), QStringLiteral("30,000"));
    Press(dlg->btn_Switch);
    EXPECT_EQ(dlg->CurrentField(), dlg->edt_MiddleDeposit);
    Type(QStringLiteral("5000"));
    // 100,000 - 30,000 + 5,000.
    EXPECT_EQ(After(), QStringLiteral("75,000"));
    Press(dlg->btn_Back);
    EXPECT_EQ(dlg->edt_MiddleDeposit->text(), QStringLiteral("500"));
    // The back key cut 5,000 to 500, and the after amount follows at once: 100,000 - 30,000 + 500.
    EXPECT_EQ(After(), QStringLiteral("70,500"));
    // Emptied by the back key, a field counts as 0.
    for (int i = 0; i < 3; ++i)
        Press(dlg->btn_Back);
    EXPECT_EQ(dlg->edt_MiddleDeposit->text(), QString());
    EXPECT_EQ(After(), QStringLiteral("70,000"));
    // A second switch returns to the collection. Zeroing it brings back the full 100,000, because
    // the deposit is already empty.
    Press(dlg->btn_Switch);
    Press(dlg->btn_Zero);
    EXPECT_EQ(After(), QStringLiteral("100,000"));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF675_MiddleCollectDeposit:ENTER")));
}

TEST_P(MiddleCollectWindow, RecordsBothAmountsPrintsTheSlipAndTheHeldCashFollows)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        // A fresh printer for each path, so that Jobs(1) waits for this path's own slip and not
        // for one left from the path before.
        ReceiptCapture printer;
        ASSERT_TRUE(printer.Valid());
        Show();
        Enter(QStringLiteral("30000"), QStringLiteral("5000"));
        ModalAnswers::Script script;
        // One answer is enough here: with a printer present only the completion message is asked.
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
        Press(dlg->btn_OK);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("중간회수/입금이 완료되었습니다")});
        EXPECT_EQ(dlg->result(), mrOk);
        EXPECT_EQ(Entries(path, "3", DayText()), 30000);
        EXPECT_EQ(Entries(path, "4", DayText()), 5000);
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT MAX(DEWORK) FROM F6200")).toString(), QStringLiteral("KIM01"));
        // Both paths are compared with the same golden file, so the slip must not depend on where
        // the amounts were recorded.
        ReceiptCapture::ExpectGolden(QStringLiteral("middle_collect_slip"), printer.Jobs(1));

        // Opened again, the drawer holds what the slip said.
        Show();
        EXPECT_EQ(dlg->edt_BouMoney->text(), QStringLiteral("75,000"));
        // The closing's figures count both.
        const TRowSet figures = SettleStore::ReadFigures(path == TPath::HeadOffice);
        EXPECT_EQ(figures.FieldByName(QStringLiteral("poch")).AsCurrency(), Currency(30000));
        EXPECT_EQ(figures.FieldByName(QStringLiteral("poib")).AsCurrency(), Currency(5000));
        // The opening 100,000 less 30,000 plus 5,000, the same sum the window showed.
        EXPECT_EQ(SettleStore::ReadHoldAmount(path == TPath::HeadOffice), Currency(75000));
    }
}

TEST_P(MiddleCollectWindow, MoreCollectedThanHeldGoesNegativeAndIsStillRecorded)
{
    ASSERT_TRUE(DM->StartCash(Currency(10000), QChar(1)));
    Show();
    Enter(QStringLiteral("30000"), QStringLiteral("0"));
    // 10,000 held less 30,000 collected. The window shows the shortage and does not block OK.
    EXPECT_EQ(After(), QStringLiteral("-20,000"));
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);   // no receipt printer here
    Press(dlg->btn_OK);
    EXPECT_EQ(dlg->result(), mrOk);
    EXPECT_EQ(Entries(TPath::Local, "3", DayText()), 30000);
    // A deposit of 0 writes no row at all, so the check counts rows; a sum of 0 would not tell the
    // two cases apart.
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM F6200 WHERE DEGUBN = '4'")).toInt(), 0);
}

// After midnight the business day goes on: the entries and the held cash
// belong to the business date, not to the clock's.
TEST_P(MiddleCollectWindow, WorksOnTheBusinessDateNotTheClocksDate)
{
    // The start date is moved back before the opening cash is stored, so that the cash and the
    // later entries fall on the same business date.
    gConfig.StartDate = QDateTime(Day().addDays(-1), QTime(9, 0));
    const QString businessDay = Day().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    ASSERT_TRUE(DM->StartCash(Currency(50000), QChar(1)));
    Show();
    EXPECT_EQ(dlg->edt_BouMoney->text(), QStringLiteral("50,000"));
    Enter(QStringLiteral("20000"), QStringLiteral("0"));
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
    Press(dlg->btn_OK);
    EXPECT_EQ(Entries(TPath::Local, "3", businessDay), 20000);
    // Nothing may land on the clock's date; together with the check above, this shows the whole
    // 20,000 went to the day before.
    EXPECT_EQ(Entries(TPath::Local, "3", DayText()), 0);
}

TEST_P(MiddleCollectWindow, AFailedRecordingSaysSoPrintsNothingAndStaysOpen)
{
    // SetUp chose the local path, but the server stopped below is the head office's, so the window
    // has to work there.
    UsePath(TPath::HeadOffice);
    ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
    ReceiptCapture printer;
    ASSERT_TRUE(printer.Valid());
    Show();
    Enter(QStringLiteral("30000"), QStringLiteral("0"));
    // Stopped only after the window has loaded and the amounts are in, so that the recording is
    // the step that fails.
    StopHeadOffice();
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Press(dlg->btn_OK);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("중간회수/입금을 기록하지 못했습니다. 다시 시도해 주세요.")});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), mrOk);
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("F675_MiddleCollectDeposit.cds_F6200_i Execute Error.")));
    // Now waits a moment before it looks, since a slip sent by mistake would need time to arrive.
    EXPECT_TRUE(printer.Now().isEmpty());
}

TEST_P(MiddleCollectWindow, AMiddleSettlementTakesTheSessionsCollectionsAndTheNextSessionStartsAfresh)
{
    ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
    Show();
    Enter(QStringLiteral("30000"), QStringLiteral("5000"));
    {
        // Each OK gets a script of its own, with two answers because no printer is installed: one
        // for the completion and one for the slip that cannot go out.
        ModalAnswers::Script script;
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
        Press(dlg->btn_OK);
    }
    SettleStore::TCount count;
    count.total = 75000;
    count.hold = 75000;
    count.nextFloat = 75000;
    // Closes the first session; its row takes the 30,000 and 5,000 recorded so far.
    ASSERT_TRUE(SettleStore::StoreMiddle(false, count, QStringLiteral("2013-05-02 09:00")));
    const TSettleRow middle = SettleStore::ReadLatestMiddle(false);
    EXPECT_EQ(middle["PLPOCH"], Currency(30000));
    EXPECT_EQ(middle["PLPOIB"], Currency(5000));
    // The new session starts from the next float of 75,000. The earlier collection is not
    // subtracted a second time.
    EXPECT_EQ(SettleStore::ReadHoldAmount(false), Currency(75000));
    // A later collection counts for the new session only.
    Show();
    Enter(QStringLiteral("10000"), QStringLiteral("0"));
    {
        ModalAnswers::Script script;
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
        ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
        Press(dlg->btn_OK);
    }
    // 75,000 less the new 10,000.
    EXPECT_EQ(SettleStore::ReadHoldAmount(false), Currency(65000));
    ASSERT_TRUE(SettleStore::StoreMiddle(false, count, QStringLiteral("2013-05-02 11:00")));
    // The second middle row holds only the 10,000 collected since the first one, not 40,000.
    EXPECT_EQ(SettleStore::ReadLatestMiddle(false)["PLPOCH"], Currency(10000));
    // The closing's figures span the sessions: 30,000 + 10,000, although both were already taken
    // by middle settlements.
    EXPECT_EQ(SettleStore::ReadFigures(false).FieldByName(QStringLiteral("poch")).AsCurrency(), Currency(40000));
}

KV_DATABASE_TEST_SUITE(MiddleCollectWindow);

} // namespace
