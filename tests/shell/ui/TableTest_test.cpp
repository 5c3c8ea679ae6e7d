// The maintenance test screen: the tile's memo, the drawer on LPT1, the card
// halves joined, the sale log resent.
#include "shell/ui/u999_TableTest.h"

#include "controls/TavroTable.h"
#include "platform/ModalAnswers.h"
#include "platform/uKV_Common.h"
#include "support/LocalTerminalTest.h"
#include "support/QStringPrinter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

class TableTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or fatal failure in the base class does not leave this function by itself, so it
        // is tested before the screen is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedCM_ = CM;
        CM = &cm_;
        savedPort_ = qgetenv("KV_PORT_LPT1");
        // The drawer's port is redirected to a file in the temporary directory, where Printed()
        // can read back what was sent.
        qputenv("KV_PORT_LPT1", dir_.filePath(QStringLiteral("lp0")).toLocal8Bit());
        // The screen is built last, when CM and the port variable already point to the test's own
        // objects.
        screen_ = std::make_unique<TF999_TableTest>();
        screen_->show();
    }
    void TearDown() override
    {
        // The screen goes first, while the CM it was built with is still in place.
        screen_.reset();
        CM = savedCM_;
        // qgetenv gives an empty array for an unset variable, so an empty saved value is put back
        // by removing the variable.
        if (savedPort_.isEmpty())
            qunsetenv("KV_PORT_LPT1");
        else
            qputenv("KV_PORT_LPT1", savedPort_);
        LocalTerminalTest::TearDown();
    }

    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QByteArray Printed()
    {
        QFile file(dir_.filePath(QStringLiteral("lp0")));
        // A file that cannot be opened, for instance because nothing was ever sent, counts as
        // empty output.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TF999_TableTest> screen_;
    QTemporaryDir dir_;
    TCM cm_;
    TCM* savedCM_ = nullptr;
    QByteArray savedPort_;
};

TEST_P(TableTest, TheTilesMemoTakesLinesAndIsCleared)
{
    TTavroTable& tile = *screen_->ftbl1;
    EXPECT_EQ(tile.width(), 185);
    EXPECT_EQ(tile.MemoTopSpace(), 30);
    EXPECT_EQ(tile.MemoLeftSpace(), 2);
    EXPECT_EQ(tile.MemoRightSpace(), 10);
    EXPECT_EQ(screen_->edt1->text(), QStringLiteral("아메리카노                 x2"));

    // Each press appends the text of edt1 as a new line, even when the same line is already there:
    // two presses give two equal lines.
    Press(screen_->btn1);
    Press(screen_->btn1);
    EXPECT_EQ(tile.Memo(), QStringList(2, QStringLiteral("아메리카노                 x2")));
    Press(screen_->btn2);
    EXPECT_TRUE(tile.Memo().isEmpty());
    // The memo is filled again first; otherwise Button1 would be tested on a memo that btn2 had
    // already emptied.
    Press(screen_->btn1);
    Press(screen_->Button1);
    EXPECT_TRUE(tile.Memo().isEmpty());
}

TEST_P(TableTest, TheTextAndCardButtonsChangeTheirBoxes)
{
    const QString before = screen_->edtMemo->toPlainText();
    // The expected text below is made by replacing every occurrence. Exactly one in the starting
    // text makes sure that the comparison is about a single known change.
    ASSERT_EQ(before.count(QStringLiteral("추가")), 1);
    Press(screen_->Button3);
    EXPECT_EQ(screen_->edtMemo->toPlainText(), QString(before).replace(QStringLiteral("추가"), QStringLiteral("Fire")));

    screen_->edt_dec->setText(QStringLiteral("old"));
    screen_->edt_card1->setText(QStringLiteral("9410123456789012"));
    Press(screen_->Button4);
    EXPECT_EQ(screen_->edt_dec->text(), QStringLiteral("9410123456789012")) << "nothing kept of the rest";

    ModalAnswers::Script script;
    Press(screen_->btn_flashdn);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_P(TableTest, TheDrawerPulseGoesToLpt1AndAPortErrorIsSaid)
{
    ModalAnswers::Script script;
    Press(screen_->Button2);
    // The comparison covers the whole file, so extra bytes before or after the pulse would fail
    // too.
    EXPECT_EQ(Printed(), QByteArray::fromHex("0d0a1b70304050"));
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());

    // The directories in this path do not exist, so opening the port fails.
    qputenv("KV_PORT_LPT1", dir_.filePath(QStringLiteral("no/such/lp0")).toLocal8Bit());
    // The answer has to be queued before the press, because the message is asked while the click
    // is still being handled.
    ModalAnswers::Push("PosDialog", mrOk);
    Press(screen_->Button2);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("돈통을 열지 못했습니다. LPT1 포트를 확인해 주세요.")});
    ASSERT_EQ(LogLines().size(), 1);
    // Only the start of the line is compared; the error text follows it.
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TF999_TableTest.Button2Click Error:")));
}

TEST_P(TableTest, TheUnlabelledButtonResendsTheSaleLog)
{
    EXPECT_TRUE(screen_->Button5->text().isEmpty());
    // The doubled quotes are SQL escapes: the stored data contains 'x' in single quotes. TLOK is
    // not given and so starts as NULL.
    Local(QStringLiteral("INSERT INTO TBLSALELOG (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA) "
                         "VALUES ('9999', '9999', '20000101', '99', 1, 'YB|$''x''|:MS|$')"));
    Press(screen_->Button5);   // offline: the send fails and says so in the log
    ASSERT_EQ(LogLines().size(), 1) << Home().Log().toStdString();
    EXPECT_TRUE(LogLines()[0].startsWith(QStringLiteral("TDM.localToServerDataMove Error:")));
    // After the failed send the row is still there with TLOK NULL, so it has not been marked as
    // sent.
    EXPECT_EQ(LocalCount(QStringLiteral("TBLSALELOG"), QStringLiteral("TLOK IS NULL")), 1);
}

KV_DATABASE_TEST_SUITE(TableTest);

}  // namespace
