// The manual transfer screen against the head-office stand-in: the boxes,
// the completion messages with the upload's counts, the start date's error.
#include "localdb/ui/u691ser_dn.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "support/QStringPrinter.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

namespace {

// Each test drives a real screen with mouse clicks while a head-office database and a local one
// stand behind it. Rows are put into either database, boxes are ticked, a button is pressed, and
// the messages shown are compared together with the rows that arrived. The screen is built after
// the base fixture is ready and destroyed before the base is taken down. Both transfers run inside
// the click, so their results can be read as soon as Press returns. Stopping the head office makes
// the later transfers of a test fail.
class TransferScreen : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // The base may skip or fail without leaving this function, and the screen must not be
        // built on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        screen_ = std::make_unique<TF691ser_dn>();
        screen_->show();
    }
    void TearDown() override
    {
        screen_.reset();
        BusinessDayTest::TearDown();
    }

    // Presses the button with every message answered; the messages shown.
    QStringList Press(QPushButton* button)
    {
        // The answer is queued before the click because the message opens while the click is being
        // handled; pushed afterwards it would come too late.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        QTest::mouseClick(button, Qt::LeftButton);
        return ModalAnswers::AskedMessages();
    }

    // Only the number varies, so each call with a new number adds one more sale of the same
    // terminal and day.
    void HeadSale(int number)
    {
        Exec(HeadDb(), QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHAMT) "
                                      "VALUES ('9999', '9999', '99', '20130502', ?, 4500)"),
             {number});
    }

    std::unique_ptr<TF691ser_dn> screen_;
};

TEST_P(TransferScreen, TheRangeStartsTodayAndSelectAllTicksTheTenBoxes)
{
    EXPECT_EQ(screen_->windowTitle(), QStringLiteral("자료다운"));
    EXPECT_EQ(screen_->DtPickerfr->date(), Day());
    EXPECT_EQ(screen_->DtPickerto->date(), Day());
    // A check box reacts only on its mark and text, so the click aims near the left edge; the
    // centre of a wide box could miss.
    QTest::mouseClick(screen_->Chk_all, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_TRUE(screen_->Chk_all->isChecked());
    EXPECT_EQ(screen_->Chk_all->text(), QStringLiteral("전체해제"));
    const auto boxes = screen_->findChildren<QCheckBox*>();
    // Eleven are found because the search also returns Chk_all itself beside the ten boxes.
    EXPECT_EQ(boxes.size(), 11);
    for (QCheckBox* box : boxes)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    QTest::mouseClick(screen_->Chk_all, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(screen_->Chk_all->text(), QStringLiteral("전체선택"));
    EXPECT_FALSE(screen_->chk_start->isChecked());
}

TEST_P(TransferScreen, NoBoxShowsARawTableName)
{
    // Hidden boxes are passed over, as their text is not shown to the staff. A text such as
    // "F4100" would match the pattern.
    for (QCheckBox* box : screen_->findChildren<QCheckBox*>())
        if (box->isVisibleTo(screen_.get()))
            EXPECT_FALSE(QRegularExpression(QStringLiteral("F\\d{4}")).match(box->text()).hasMatch())
                << box->objectName().toStdString() << " reads " << box->text().toStdString();
}

TEST_P(TransferScreen, TheBoxWithoutADownloadOnlySaysItIsDone)
{
    screen_->chk_F4103->setChecked(true);
    EXPECT_EQ(Press(screen_->btn_Addresscheck), QStringList{QStringLiteral("자료다운 완료")});
    EXPECT_TRUE(screen_->lb_down->text().isEmpty());
    EXPECT_TRUE(LogLines() == QStringList{QStringLiteral("TF691ser_dn:다    운")}) << LogLines().join('\n').toStdString();
}

TEST_P(TransferScreen, DownloadUploadAndTheCountsOfTheUpload)
{
    HeadSale(1);
    HeadSale(2);
    screen_->chk_F4100->setChecked(true);
    EXPECT_EQ(Press(screen_->btn_Addresscheck), QStringList{QStringLiteral("자료다운 완료\r받음 매출 2건")});
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM F4100")).toInt(), 2);
    EXPECT_EQ(screen_->Gauge_Process->value(), 100);

    // The local table now holds sales 1 and 2, which came from the head office, and sale 3, which
    // it lacks. The upload therefore counts one sent and two already there.
    Exec(LocalDb(), QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHAMT, LOCAL_UPDATEGBN) "
                                   "VALUES ('9999', '9999', '99', '20130502', 3, 100, '0')"));
    EXPECT_EQ(Press(screen_->btn_Upload),
              QStringList{QStringLiteral("자료UP 완료\r보냄 1건, 본사에 이미 있음 2건, 실패 0건")});
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT SHAMT FROM F4100 WHERE SHNUMB = 3")).toInt(), 100);

    StopHeadOffice();
    // All three rows are tried again, also the one sent a moment ago, so with the head office gone
    // the failures are 3 and not 1.
    EXPECT_EQ(Press(screen_->btn_Upload), QStringList{QStringLiteral("자료UP 완료\r보냄 0건, 본사에 이미 있음 0건, 실패 3건")});
}

// A download is complete only when every ticked table came down and something
// came: the tables that failed are named, and every table's rows are counted.
TEST_P(TransferScreen, TheDownloadMessageCountsWhatCameAndNamesWhatFailed)
{
    HeadSale(1);
    screen_->chk_F4100->setChecked(true);
    screen_->chk_F4102->setChecked(true);
    // F4102 came down without rows, which counts as 0 and not as a failure.
    EXPECT_EQ(Press(screen_->btn_Addresscheck), QStringList{QStringLiteral("자료다운 완료\r받음 매출 1건, 결제 0건")});

    // Both sides are emptied: every table now succeeds, yet nothing comes, and that has a message
    // of its own instead of the completion.
    Exec(HeadDb(), QStringLiteral("DELETE FROM F4100"));
    Exec(LocalDb(), QStringLiteral("DELETE FROM F4100"));
    EXPECT_EQ(Press(screen_->btn_Addresscheck), QStringList{QStringLiteral("받은 자료가 없습니다.\r받음 매출 0건, 결제 0건")});

    HeadSale(2);
    screen_->chk_F4101->setChecked(true);
    StopHeadOffice();
    // The names follow the order of the tables, not of the ticking: F4101 was ticked last but is
    // named second.
    EXPECT_EQ(Press(screen_->btn_Addresscheck), QStringList{QStringLiteral("자료다운 실패: 매출, 매출상세, 결제")});
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM F4100")).toInt(), 0);
    EXPECT_TRUE(screen_->lb_down->text().isEmpty());
}

TEST_P(TransferScreen, AStartDateAlreadyThereIsReportedWithoutCompletion)
{
    // The table is emptied so that the first press can store a start date; the second press then
    // finds it taken.
    Exec(LocalDb(), QStringLiteral("DELETE FROM STARTDATE"));
    screen_->chk_start->setChecked(true);
    EXPECT_EQ(Press(screen_->btn_Addresscheck), QStringList{QStringLiteral("자료다운 완료")});
    const QStringList again = Press(screen_->btn_Addresscheck);
    ASSERT_EQ(again.size(), 1);
    // Only the fixed opening is compared; the text after the line break is left open.
    EXPECT_TRUE(again[0].startsWith(QStringLiteral("시작일을 저장하지 못했습니다.\r"))) << again[0].toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("자료다운 완료")));
}

KV_DATABASE_TEST_SUITE(TransferScreen);

}  // namespace
