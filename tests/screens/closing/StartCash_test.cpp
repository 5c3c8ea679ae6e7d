// The opening-float window: the recorded float when it shows, the pad, and
// the recording with its message, on a terminal working locally and at the
// head office.
#include "screens/closing/u609_StartCash.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// The grouping is 3-2-5 digits. The dashes depend on whether there is a number at all and not on
// how long it is, so a short one shows where its missing part belongs.
TEST(RegNoText, ShowsTheRegistrationNumberInItsThreeParts)
{
    EXPECT_EQ(RegNoText(QStringLiteral("1234567890")), QStringLiteral("123-45-67890"));
    // Five digits fill the first two parts, and the second dash is still written before the empty
    // third one.
    EXPECT_EQ(RegNoText(QStringLiteral("12345")), QStringLiteral("123-45-"));
    EXPECT_EQ(RegNoText(QString()), QString());
}

// The window is created last in SetUp, after the path and the store settings it displays. A test
// that switches the path or adds rows first can replace it by assigning a new one to dlg.
class StartCashWindow : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the configuration and the window are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::Local);
        gConfig.StoreName = QStringLiteral("데모 매장");
        gConfig.RegNo = QStringLiteral("1234567890");
        dlg = std::make_unique<TF609_StartCash>();
    }
    void TearDown() override
    {
        // The window goes first, while everything the base class set up for it still stands.
        dlg.reset();
        BusinessDayTest::TearDown();
    }

    void Show()
    {
        dlg->show();
        // Whatever was logged up to and including the showing is dropped, so later log checks see
        // just the presses that follow.
        ClearLog();
    }

    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Press(const QString& digits)
    {
        // The digit's value is the index of its button. The string may hold digits only:
        // digitValue() is -1 for other characters, which would index before the array.
        for (QChar c : digits)
            Press(dlg->btn_Num[c.digitValue()]);
    }

    QString Field() const { return dlg->edt_StartCash->text(); }

    // The float of the business date's open opening row in the path's database.
    QString RecordedFloat(TPath path)
    {
        // The query names no date, so the tests that use it keep to one open opening row per
        // database.
        return Scalar(PathDb(path), QStringLiteral("SELECT PLYAMT FROM F4600 WHERE PLMAGU = '1' AND PLCLED IS NULL"))
            .toString();
    }

    std::unique_ptr<TF609_StartCash> dlg;
};

TEST_P(StartCashWindow, ShowsTheTerminalAndTheFloatAlreadyRecorded)
{
    for (TPath path : {TPath::Local, TPath::HeadOffice}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        ASSERT_TRUE(DM->StartCash(Currency(50000), QChar(1)));
        // Replaces the window from SetUp with one created after the path change and the recording.
        dlg = std::make_unique<TF609_StartCash>();
        Show();
        EXPECT_EQ(Field(), QStringLiteral("50,000"));
        // The proposal is typed over, not added to.
        EXPECT_EQ(dlg->edt_StartCash->selectedText(), QStringLiteral("50,000"));
        EXPECT_EQ(dlg->lb_PosNo->text(), QStringLiteral("POS No:99"));
        EXPECT_EQ(dlg->lb_StoreName->text(), QStringLiteral("(데모 매장)"));
        EXPECT_EQ(dlg->lb_RegNo->text(), QStringLiteral("123-45-67890"));
        // The one row is the one recorded above; a window that wrote its proposal back as a new
        // row would make it two.
        EXPECT_EQ(dlg->lb_Caption->text(), QStringLiteral("영업준비금"));
        // Showing only reads.
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT COUNT(*) FROM F4600")).toInt(), 1);
    }
}

TEST_P(StartCashWindow, AProposedFloatIsTypedOver)
{
    ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
    Show();
    // The 5 replaces the selected 100,000 and the zeros are appended to it, giving 50,000. Without
    // the selection the digits would follow those of the proposal.
    Press(QStringLiteral("50000"));
    EXPECT_EQ(Field(), QStringLiteral("50,000"));
}

TEST_P(StartCashWindow, StartsAtZeroSelectedWhenNothingIsRecorded)
{
    Show();
    EXPECT_EQ(Field(), QStringLiteral("0"));
    EXPECT_EQ(dlg->edt_StartCash->selectedText(), QStringLiteral("0"));
    EXPECT_TRUE(LogLines().isEmpty());
}

// A new date proposes what the last closing carried over as the next float.
TEST_P(StartCashWindow, ANewDateProposesTheLastClosingsNextFloat) {
  for (TPath path : {TPath::Local, TPath::HeadOffice}) {
    SCOPED_TRACE(PathName(path));
    UsePath(path);
    // Three candidates: an opening row of 100,000 and a closing row carrying 225,800 on
    // 2000-01-01, and an older closing row carrying 50,000. The expected 225,800 shows that the
    // closing of the latest date wins, over both the opening amount and the earlier closing.
    Exec(PathDb(path),
         QStringLiteral("INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, "
                        "PLSEQ, PLYEAR, PLMONTH, PLMAGU, "
                        "PLYAMT, PLNSAM) VALUES "
                        "('9999', '9999', '99', '20000101', 1, '2000', "
                        "'200001', '1', 100000, 0), "
                        "('9999', '9999', '99', '20000101', 3, '2000', "
                        "'200001', '4', 0, 225800), "
                        "('9999', '9999', '99', '19991231', 3, '1999', "
                        "'199912', '4', 0, 50000)"));
    dlg = std::make_unique<TF609_StartCash>();
    Show();
    EXPECT_EQ(Field(), QStringLiteral("225,800"));
    EXPECT_EQ(dlg->edt_StartCash->selectedText(), QStringLiteral("225,800"));
    EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT COUNT(*) FROM F4600"))
                  .toInt(),
              3)
        << "showing only reads";
  }
}

TEST_P(StartCashWindow, ThePadWritesTheAmountAsAmountText)
{
    Show();
    Press(QStringLiteral("1234"));
    EXPECT_EQ(Field(), QStringLiteral("1,234"));
    Press(QStringLiteral("5"));
    EXPECT_EQ(Field(), QStringLiteral("12,345"));
    Press(dlg->btn_Back);
    EXPECT_EQ(Field(), QStringLiteral("1,234"));
    // This button leaves both the amount and the window as they are; its press is just logged.
    Press(dlg->btn_Next);
    EXPECT_EQ(Field(), QStringLiteral("1,234"));
    // Clear writes a selected 0 rather than an empty text, so the 7 pressed next replaces it
    // instead of giving 07.
    Press(dlg->btn_Clear);
    EXPECT_EQ(Field(), QStringLiteral("0"));
    EXPECT_EQ(dlg->edt_StartCash->selectedText(), QStringLiteral("0"));
    Press(QStringLiteral("7"));
    EXPECT_EQ(Field(), QStringLiteral("7"));
    // Taking away the last digit leaves the field empty, not at 0, and a further press on the
    // empty field changes nothing.
    Press(dlg->btn_Back);
    EXPECT_EQ(Field(), QString());
    Press(dlg->btn_Back);
    EXPECT_EQ(Field(), QString());
    // Eleven presses give eleven lines in press order, each with the button's caption, including
    // the presses that changed nothing.
    EXPECT_EQ(LogLines(), (QStringList{"TF609_StartCash:1", "TF609_StartCash:2", "TF609_StartCash:3",
                                       "TF609_StartCash:4", "TF609_StartCash:5", "TF609_StartCash:←",
                                       "TF609_StartCash:다 음", "TF609_StartCash:C", "TF609_StartCash:7",
                                       "TF609_StartCash:←", "TF609_StartCash:←"}));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_P(StartCashWindow, TypedTextIsRewrittenAsAmountText)
{
    Show();
    // Removes the selected 0 so that typing starts from an empty field.
    dlg->edt_StartCash->clear();
    // The x is dropped and the text regrouped while typing: 3,000 becomes 30,000 with the last 0.
    // The cursor has to stay at the end through each rewrite, or the digits would land in the
    // wrong order.
    QTest::keyClicks(dlg->edt_StartCash, QStringLiteral("3000x0"));
    EXPECT_EQ(Field(), QStringLiteral("30,000"));
}

TEST_P(StartCashWindow, ThePadStopsAtTenDigits)
{
    Show();
    // Twelve digits are pressed and the last two are ignored. The limit counts digits, not
    // characters: the resulting text is 13 characters long with its commas.
    Press(QStringLiteral("123456789012"));
    EXPECT_EQ(Field(), QStringLiteral("1,234,567,890"));
}

TEST_P(StartCashWindow, OkRecordsTheFloatTellsTheStaffAndEndsWithOk)
{
    struct Case {
        const char* keys;   // digits; "C" clears first
        const char* message;
        const char* recorded;
    };
    // The order matters: within a path the second case starts with the 75,000 of the first already
    // recorded, so it also proves that a float of 0 replaces an earlier amount.
    const Case cases[] = {
        {"75000", "영업준비금 75,000원이 기록되었습니다.", "75000"},
        {"C", "영업준비금 0원이 기록되었습니다.", "0"},
    };
    for (TPath path : {TPath::Local, TPath::HeadOffice}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(PathName(path)) + ": " + c.keys);
            UsePath(path);
            dlg = std::make_unique<TF609_StartCash>();
            Show();
            if (QLatin1String(c.keys) == QLatin1String("C"))
                Press(dlg->btn_Clear);
            else
                Press(QString::fromLatin1(c.keys));
            ModalAnswers::Script script;
            // The answer is queued before the press, because the message is asked and answered
            // within it. It is mrCancel on purpose: the window must still end with mrOk, whatever
            // closes the message.
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
            Press(dlg->btn_OK);
            EXPECT_EQ(dlg->result(), mrOk);
            EXPECT_FALSE(dlg->isVisible());
            const QList<ModalAnswers::Asked> asked = ModalAnswers::AskedDialogs();
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0].message, QString::fromUtf8(c.message));
            EXPECT_EQ(asked[0].kind, dtInfo);
            EXPECT_EQ(asked[0].delay, 2000);
            // Compared as amounts, so the way a database writes the number as text does not
            // matter.
            EXPECT_EQ(Currency::fromText(RecordedFloat(path)), Currency::fromText(QString::fromLatin1(c.recorded)));
            EXPECT_EQ(LogLines().last(), QStringLiteral("TF609_StartCash:확 인"));
        }
    }
    EXPECT_TRUE(LogLines().filter(QStringLiteral("Error:")).isEmpty());
}

TEST_P(StartCashWindow, AFailedRecordingKeepsTheWindowOpenWithoutAMessage)
{
    UsePath(TPath::HeadOffice);
    // The path stays at the head office while its database is gone, so the recording behind OK has
    // to fail.
    StopHeadOffice();
    Show();
    Press(QStringLiteral("30000"));
    // Drops the lines of the five pad presses, leaving exactly the two that OK produces.
    ClearLog();
    ModalAnswers::Script script;
    Press(dlg->btn_OK);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_TRUE(ModalAnswers::AskedDialogs().isEmpty());
    // The typed amount survives the failure, so OK can be pressed again without entering it anew.
    EXPECT_EQ(Field(), QStringLiteral("30,000"));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    // The error comes first: the button's own line is written after the recording was tried.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TDM.StartCash Error:")));
    EXPECT_EQ(lines[1], QStringLiteral("TF609_StartCash:확 인"));
}

TEST_P(StartCashWindow, CancelAndCloseEndWithCancelAndRecordNothing)
{
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "cancel");
        dlg = std::make_unique<TF609_StartCash>();
        Show();
        // An amount is entered first, so there is something that a wrong exit could record.
        Press(QStringLiteral("10000"));
        Press(close ? dlg->btn_Close : dlg->btn_Cancel);
        EXPECT_EQ(dlg->result(), mrCancel);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(LogLines().last(), close ? QStringLiteral("TF609_StartCash:닫 기") : QStringLiteral("TF609_StartCash:취 소"));
    }
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM F4600")).toInt(), 0);
}

// The till look: the window is grabbed, and written to KV_GALLERY_DIR when set.
TEST_P(StartCashWindow, DrawsItsWholeWindow)
{
    ASSERT_TRUE(DM->StartCash(Currency(150000), QChar(1)));
    dlg->show();
    // The result is not checked, since grab() renders the widget itself and does not need the
    // window to be exposed on a screen.
    [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(dlg.get());
    const QImage img = dlg->grab().toImage();
    // The grabbed image is measured in device pixels: at a ratio of 2, the 420 by 586 window gives
    // 840 by 1172.
    EXPECT_EQ(img.size(), QSize(420, 586) * img.devicePixelRatio());
    const QString dir = qEnvironmentVariable("KV_GALLERY_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        img.save(QDir(dir).filePath(QStringLiteral("TF609_StartCash.png")));
    }
}

KV_DATABASE_TEST_SUITE(StartCashWindow);

} // namespace
