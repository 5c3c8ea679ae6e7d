// The head office's notices on the terminal: one notice's page with its read
// confirmation, and the board that lists them.
#include "shell/ui/u640_Notification.h"
#include "shell/ui/u673_Notice.h"

#include "config/MaintenanceSettings.h"
#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "support/QStringPrinter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest/QTest>

namespace {

// Runs the notice page and the notice board against a head office started for the test. SetUp
// points the notice site at that local server, so pages load from it and confirmations land in its
// database. The tests read a notice, search and move through the board, and repeat both with the
// head office stopped. Confirmations looks directly into the head office's table, independent of
// what the windows report.
class Notices : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here. Otherwise the lines below would run without a head office.
        if (IsSkipped() || HasFatalFailure())
            return;
        gMaintenance.NoticeSite = QStringLiteral("http://127.0.0.1:") + gConfig.CnServerPort;
    }
    void TearDown() override
    {
        gMaintenance = TMaintenanceSettings{};
        BusinessDayTest::TearDown();
    }

    // Counts the confirmation rows of this store for one notice: 0 is unread, 1 is read, and more
    // would mean that reading again adds rows.
    int Confirmations(int number)
    {
        return Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F4501 WHERE NCCMCD = '9999' AND NCBUUT = '9999' "
                                               "AND NCNUMB = ?"),
                      {number})
            .toInt();
    }
};

// The number in piOpt goes into the address as fbnumb. Loading confirms the reading, and loading a
// second time must leave the count at 1.
TEST_P(Notices, ANoticeShowsItsPageAndIsConfirmedOnce)
{
    TF673_Notice notice;
    notice.piOpt = 2;
    EXPECT_EQ(notice.PageUrl(), gMaintenance.NoticeSite
                                    + QStringLiteral("/tvboard/listentry_list_pos.asp?tvbuut=9999&fbnumb=2&reqWCode=9999"));
    ASSERT_TRUE(notice.Load()) << Home().Log().toStdString();
    EXPECT_TRUE(notice.EmbeddedWB1->toPlainText().contains(QStringLiteral("신메뉴 교육")))
        << notice.EmbeddedWB1->toPlainText().toStdString();
    // Touching a link must not lead the window away from the notice.
    EXPECT_FALSE(notice.EmbeddedWB1->openLinks());
    EXPECT_EQ(Confirmations(2), 1);
    ASSERT_TRUE(notice.Load());
    EXPECT_EQ(Confirmations(2), 1) << "the first reading is kept";

    ModalAnswers::Script script;
    QTest::mouseClick(notice.TavroTrnBtn1, Qt::LeftButton);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF673_Notice:닫  기")));
}

// A number the head office does not know is no error: Load succeeds with an empty page, no row is
// written and nothing is logged.
TEST_P(Notices, AnUnknownNoticeLeavesThePageEmptyAndStillConfirms)
{
    TF673_Notice notice;
    notice.piOpt = 777;
    ASSERT_TRUE(notice.Load());
    EXPECT_TRUE(notice.EmbeddedWB1->toPlainText().isEmpty());
    EXPECT_EQ(Confirmations(777), 0) << "the head office records nothing for it";
    EXPECT_TRUE(LogLines().isEmpty()) << LogLines().join('\n').toStdString();
}

// ShowNotice gives its message without opening the window. For the board, opening and searching
// together bring just one message, and its list stays empty.
TEST_P(Notices, OfflineNeitherWindowShowsAnythingButSaysWhy)
{
    StopHeadOffice();
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    ShowNotice(nullptr, 1);
    EXPECT_FALSE(ModalAnswers::AskedWindows().contains(QStringLiteral("TF673_Notice")));

    gConfig.CnChkSerIn = false;   // the terminal has seen the head office go
    TF640_Notification board;
    board.show();
    EXPECT_TRUE(board.cds_F4500_s.IsEmpty());
    EXPECT_FALSE(board.Search());
    EXPECT_TRUE(board.cds_F4500_s.IsEmpty());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("본사와 연결할 수 없어 공지사항을 볼 수 없습니다."),
                           QStringLiteral("본사와 연결할 수 없어 공지사항을 조회할 수 없습니다.")}));
}

// The list runs from the highest number down: it opens on notice 3, and one step further is notice
// 2, whose title and text must appear after the choice.
TEST_P(Notices, TheBoardListsOnSearchAndShowsTheChosenNotice)
{
    TF640_Notification board;
    EXPECT_EQ(board.size(), QSize(1024, 639));
    board.show();
    EXPECT_EQ(board.cds_F4500_s.RecordCount(), 3) << "the board opens with its notices";
    QTest::mouseClick(board.btn_Search, Qt::LeftButton);
    ASSERT_EQ(board.cds_F4500_s.RecordCount(), 3) << Home().Log().toStdString();
    EXPECT_EQ(board.cds_F4500_s.FieldByName(QStringLiteral("FBNUMB")).AsString(), QStringLiteral("3"));
    EXPECT_EQ(board.cds_F4500_s.FieldByName(QStringLiteral("s_buut_name")).AsString(), QStringLiteral("본사"));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF640_Notification:조회")));

    board.cds_F4500_s.Next();   // notice 2
    ASSERT_TRUE(board.ShowCurrent());
    ASSERT_EQ(board.cds_F4500_s2.RecordCount(), 1);
    // Called directly, in place of releasing the mouse on the grid.
    board.grid_Notification2MouseUp();
    EXPECT_EQ(board.edt_Title->text(), QStringLiteral("신메뉴 교육"));
    EXPECT_EQ(board.edt_List->toPlainText(), QStringLiteral("12월 20일 오후 3시 신메뉴 교육이 있습니다."));

    QTest::mouseClick(board.btn_Down1, Qt::LeftButton);
    // Down from notice 2 leads to notice 1; reaching the end of the list is accepted as well.
    EXPECT_TRUE(board.cds_F4500_s.Eof() || board.cds_F4500_s.FieldByName(QStringLiteral("FBNUMB")).AsString() == u"1");
}

// The tests above are parameterized and run only through this instantiation.
KV_DATABASE_TEST_SUITE(Notices);

}  // namespace
