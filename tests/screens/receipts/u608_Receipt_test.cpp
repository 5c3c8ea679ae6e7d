// The past receipts screen on sales stored through the data module: opening,
// searching, the payment-kind filter, paging, the view, the reprint and the
// simple receipt on the receipt printer, the customer command, the right
// the past-sale commands ask for and the later OK Cashbag points.
#include "records/PastSaleFixture.h"

#include "controls/TavroImgBtn.h"
#include "payment/VanSimulator.h"
#include "payment/ui/u607_OKCash.h"
#include "controls/NumPad.h"
#include "controls/TavroTrnBtn.h"
#include "platform/CodePage.h"
#include "receipts/PastSaleReceipt.h"
#include "screens/receipts/u608_Receipt.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/u601_Sale.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/SystemCipherScope.h"
#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using R = TDM::TPastSaleRole;

// Runs the screen against a plain file in place of the printer port: a print thread of the
// fixture's own writes there, and Printed() reads back what arrived. The thread is installed in
// the global gReceiptThread, through which the screen's printing reaches it.
class ReceiptScreenTest : public PastSaleTest {
protected:
    void SetUp() override
    {
        PastSaleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(printerDir_.isValid());
        printerFile_ = printerDir_.filePath(QStringLiteral("lp0"));
        // Opening for writing creates the file, and the temporary closes it again at the end of
        // the statement, so the path exists before the port is assigned to it.
        QFile(printerFile_).open(QIODevice::WriteOnly);
        // The port name must lead to the file before the print thread is created with that name.
        lpt_ = std::make_unique<PortAssignment>(QStringLiteral("LPT1"), printerFile_);
        savedThread_ = gReceiptThread;
        thread_ = std::make_unique<TMyPrintThread>(QStringLiteral("LPT1"), 0, false);
        gReceiptThread = thread_.get();
        // These globals change what the reprint prints, so each test starts from known values
        // whatever ran before.
        gbCashBill = false;
        gConfig.PrBarcode = false;
        screen_ = std::make_unique<TF608_Receipt>();
    }

    void TearDown() override
    {
        // The order matters: the screen goes first, then the global pointer is put back, and only
        // then is the thread destroyed, so gReceiptThread never points to a dead thread.
        screen_.reset();
        gReceiptThread = savedThread_;
        thread_.reset();
        gbCashBill = false;
        PastSaleTest::TearDown();
    }

    TF608_Receipt& Screen() { return *screen_; }

    // The lines the receipt printer received, without the parallel start.
    QStringList Printed()
    {
        // Printing runs on another thread, so the file is read once no job is pending, with a
        // limit of 10 seconds. The whole file is read each time, so a second call in a test also
        // returns the lines of earlier jobs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread_->PendingJobs() == 0; }, 10000));
        QFile f(printerFile_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = CodePage::fromCp949(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeAll(QString::fromLatin1(PrintBytes::kParallelStart));
        // Empty lines at the end come from the last line break and are dropped; the feed lines
        // stay, because the cut command follows them.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Joined to one std::string so that a failed comparison prints readable text.
    static std::string Text(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

    // The lines of the selected sale's receipt as one job of the printer,
    // which ends every job with its own feed and cut.
    QStringList ExpectedLines(bool simple)
    {
        // The lines are built from the rows loaded at this moment, so this must be called while
        // the sale in question is still the selected one.
        return PastReceiptLines({Set(R::Mst), Set(R::Dtl), Set(R::Sst), Set(R::Dcm), Set(R::Ord)}, false, simple)
               + QStringList{{}, {}, {}, {}, QString::fromLatin1("\x1bi")};
    }

    // Calls the screen's common button handler directly, so the screen need not be visible or
    // receive mouse events.
    void Click(TTavroImgBtn* b) { Screen().BtnClick(b); }

    // The header list doubles as the selection: its current row is the sale that the commands act
    // on.
    TVirtualTable& List() { return Set(R::Mst); }

    // Sales of the business date written straight into F4100, numbered from 100.
    void HeadersOnly(int count)
    {
        // Row i gets number 100 + i and bar code B(100 + i), so 23 rows take 100 to 122. They have
        // no item or payment rows, which is enough for tests that count and page.
        for (int i = 0; i < count; ++i)
            Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR, SHPNTY, SHAMT) "
                                 "VALUES ('9999', '9999', '99', '20240501', ?, ?, '001', 1000)"),
                  {100 + i, QStringLiteral("B%1").arg(100 + i)});
    }

    // Covers questions asked anywhere in a test. Tests that compare the exact list of messages for
    // one click open a script of their own around it.
    ModalAnswers::Script answers;

private:
    // Members are destroyed in reverse order, so the directory, declared first, outlives the port
    // assignment, the thread and the screen that depend on it.
    QTemporaryDir printerDir_;
    QString printerFile_;
    std::unique_ptr<PortAssignment> lpt_;
    TMyPrintThread* savedThread_ = nullptr;
    std::unique_ptr<TMyPrintThread> thread_;
    std::unique_ptr<TF608_Receipt> screen_;
};

TEST_P(ReceiptScreenTest, OpeningListsTheBusinessDateAndShowsTheNewestSale)
{
    // The older sale is paid in cash (001) and the newer by card (003), so the card text in the
    // view proves which of them was opened.
    PlainBill({{"001", 20000}});
    Store();
    PlainBill({{"003", 12000}});
    const QString newest = Store();
    // The search fields are filled with leftovers first, to show that opening resets each of them.
    Screen().edt_CustName->setText(QStringLiteral("old"));
    Screen().rb_Opt3->setChecked(true);
    Screen().CMB_TIME->setCurrentIndex(5);
    Screen().FormShow();

    EXPECT_EQ(Screen().edt_ScrDate->date(), QDate(2024, 5, 1));
    EXPECT_TRUE(Screen().edt_CustName->text().isEmpty());
    EXPECT_TRUE(Screen().rb_Opt1->isChecked());
    EXPECT_EQ(Screen().CMB_TIME->currentIndex(), 0);
    EXPECT_EQ(List().RecordCount(), 2);
    EXPECT_EQ(List().FieldByName("SHYBAR").AsString(), newest);
    EXPECT_TRUE(Screen().Memo1->toPlainText().contains(QStringLiteral("** 신용카드 승인 **")));
    EXPECT_EQ(Screen().li_datasetNm_mst, &DM->asp_LoadSaleMst);
    EXPECT_EQ(Screen().li_datasetNm_sst, &DM->asp_LoadSaleSst);

    // Closing closes the lists and details, not the coupon rows.
    Screen().TavroTrnBtn3Click();
    EXPECT_EQ(Screen().result(), 2);
    for (R role : {R::Mst, R::Dtl, R::Sst, R::Ord, R::Mmo})
        EXPECT_FALSE(Set(role).Active());
    EXPECT_TRUE(Set(R::Dcm).Active());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF608_Receipt:닫기")));
}

// Every control of the screen keeps its own place on a 1024 x 768 screen
// (the drag layer lies over the view by design), every picture button says
// what it does, and the view shows the receipt's text without the printer's
// command bytes.
TEST_P(ReceiptScreenTest, NoControlLiesOverAnotherAndTheViewShowsOnlyText)
{
    PlainBill({{"001", 20000}});
    Store();
    Screen().FormShow();
    QList<QWidget*> shown;
    // Only direct children are compared, since a nested control rightly lies inside its parent.
    // isVisibleTo asks whether a control would show if the screen did, so the screen itself need
    // not be on display.
    for (QWidget* w : Screen().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&Screen()) && w->objectName() != u"img_ScrollLayer")
            shown << w;
    // Without this the loops below would pass on an empty list.
    ASSERT_GT(shown.size(), 20);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
        // Starting at i + 1 checks each pair once and never a control against itself.
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
        if (auto* b = qobject_cast<TTavroImgBtn*>(shown[i]))
            EXPECT_FALSE(b->Caption().trimmed().isEmpty()) << b->objectName().toStdString() << " shows nothing";
    }
    const QString view = Screen().Memo1->toPlainText();
    ASSERT_FALSE(view.isEmpty());
    // A printer command can carry a printable letter after its control byte. Removing just the
    // control byte would leave that p at the start of the view, and the loop below would not
    // notice it.
    EXPECT_FALSE(view.startsWith(u'p')) << view.left(40).toStdString();
    for (const QChar c : view)
        EXPECT_TRUE(c == u'\n' || c.unicode() >= 0x20) << "control character " << int(c.unicode());
}

TEST_P(ReceiptScreenTest, TheSearchOptionAndHourFollowTheWordTyped)
{
    PlainBill({{"001", 20000}});
    const QString first = Store();
    PlainBill({{"001", 10000}});
    const QString second = Store();
    // One sale is moved to 08:30 so that the hour filter can tell the two apart.
    Local(QStringLiteral("UPDATE F4100 SET SHTIME = '083000' WHERE SHYBAR = ?"), {first});
    Screen().FormShow();

    // Entry 0 of the hour list means no hour, and entry n means hour n - 1: 9 is hour 08 and finds
    // the 08:30 sale, while 13 is hour 12 and would exclude it if the typed word did not switch
    // the hour off. Words that a search option rejects widen the search to the whole date instead
    // of giving an empty list.
    const struct {
        QRadioButton* option;
        QString word;
        int hour;
        QStringList expected;
    } cases[] = {
        {Screen().rb_Opt1, first, 0, {first}},
        {Screen().rb_Opt1, {}, 9, {first}},             // 08시
        {Screen().rb_Opt1, first, 13, {first}},         // a word typed: no hour
        {Screen().rb_Opt2, QStringLiteral("김"), 0, {second, first}},   // too short: the whole date
        {Screen().rb_Opt5, QStringLiteral("1,000"), 0, {second, first}},   // not a whole number
        {Screen().rb_Opt7, QStringLiteral("x"), 0, {}},  // item names keep a short word
    };
    for (const auto& c : cases) {
        c.option->setChecked(true);
        Screen().edt_CustName->setText(c.word);
        Screen().CMB_TIME->setCurrentIndex(c.hour);
        Screen().SearChRcpt();
        EXPECT_EQ(Column(List(), "SHYBAR"), c.expected) << c.word.toStdString() << " " << c.hour;
    }
}

TEST_P(ReceiptScreenTest, TheKindFilterPersistsAndTheSearchButtonSwitchesItOff)
{
    PlainBill({{"001", 20000}});
    const QString cash = Store();
    // The second sale is split, 5,000 in cash and 7,000 by card, which makes it the one that the
    // mixed filter at index 4 keeps.
    PlainBill({{"001", 5000}, {"003", 7000}});
    const QString mixed = Store();
    Screen().FormShow();
    Screen().RadioButton[4]->click();
    EXPECT_EQ(Column(List(), "SHYBAR"), QStringList{mixed});
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF608_Receipt:복합")));

    // Opened again: still filtered, the same button checked.
    Screen().FormClose();
    // The filter outlives closing and opening, unlike the search word, option and hour, which
    // opening resets.
    Screen().FormShow();
    EXPECT_EQ(Column(List(), "SHYBAR"), QStringList{mixed});
    EXPECT_TRUE(Screen().RadioButton[4]->isChecked());

    // A kind without sales empties the view.
    Screen().RadioButton[8]->click();
    EXPECT_TRUE(List().IsEmpty());
    EXPECT_TRUE(Screen().Memo1->toPlainText().isEmpty());

    Click(Screen().TavroImgBtn7);
    EXPECT_EQ(Column(List(), "SHYBAR"), (QStringList{mixed, cash}));
    // The search lists every kind again but leaves the button checked, so a checked button alone
    // does not mean that the filter is on.
    EXPECT_TRUE(Screen().RadioButton[8]->isChecked());
}

TEST_P(ReceiptScreenTest, PagingMovesTwentyThreeRowsOnlyInALongList)
{
    // 23 rows are the limit at which paging still does nothing; one row more switches it on.
    HeadersOnly(23);
    Screen().FormShow();
    ASSERT_EQ(List().RecordCount(), 23);
    Screen().TavroImgClick(Screen().TavroImgBtn58);
    EXPECT_EQ(List().RecNo(), 1);

    // Number 200 lies clear of the 100 to 122 already used.
    Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR, SHPNTY, SHAMT) "
                         "VALUES ('9999', '9999', '99', '20240501', 200, 'B200', '001', 1000)"));
    Screen().SearChRcpt();
    ASSERT_EQ(List().RecordCount(), 24);
    // From row 1 a page leads to 1 + 23 = 24, the last row. A second press stays there, and the
    // other button goes back 23 rows to 1.
    Screen().TavroImgClick(Screen().TavroImgBtn58);
    EXPECT_EQ(List().RecNo(), 24);
    Screen().TavroImgClick(Screen().TavroImgBtn58);
    EXPECT_EQ(List().RecNo(), 24);
    Screen().TavroImgClick(Screen().TavroImgBtn59);
    EXPECT_EQ(List().RecNo(), 1);
}

TEST_P(ReceiptScreenTest, SelectingARowShowsThatSale)
{
    PlainBill({{"001", 20000}});
    Store();
    PlainBill({{"003", 12000}});
    Store();
    Screen().FormShow();
    EXPECT_TRUE(Screen().Memo1->toPlainText().contains(QStringLiteral("신용카드")));
    // The newest sale comes first, so row 2 is the older cash sale. The row is set before the
    // mouse handler is called, because the handler shows whichever row is current.
    List().SetRecNo(2);
    Screen().TavroGrid6MouseUp();
    EXPECT_FALSE(Screen().Memo1->toPlainText().contains(QStringLiteral("신용카드")));
    EXPECT_TRUE(Screen().Memo1->toPlainText().contains(QStringLiteral("현금결제")));
}

TEST_P(ReceiptScreenTest, ReprintPrintsOneCopyOfTheSelectedSale)
{
    PlainBill({{"001", 5000}, {"003", 7000}});
    Store();
    Screen().FormShow();
    // Kept to show that printing does not disturb the text on the screen.
    const QString view = Screen().Memo1->toPlainText();
    Click(Screen().TavroImgBtn3);
    EXPECT_EQ(Text(Printed()), Text(ExpectedLines(false)));
    EXPECT_EQ(Screen().Memo1->toPlainText(), view);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF608_Receipt:영수증재발행")));
}

TEST_P(ReceiptScreenTest, WhileACashReceiptIsIssuedTheReprintTakesItsCopies)
{
    PlainBill({{"001", 5000}});
    Store();
    Screen().FormShow();
    // While this flag is set, the number of copies comes from PcCashBill and the 1 passed in is
    // ignored. With 0 nothing is printed, yet the call still returns true.
    gbCashBill = true;
    gConfig.PcCashBill = 0;
    EXPECT_TRUE(Screen().PrintReceipt(1, false));
    EXPECT_TRUE(Printed().isEmpty());
    gConfig.PcCashBill = 2;
    EXPECT_TRUE(Screen().PrintReceipt(1, false));
    const QStringList expected = ExpectedLines(false);
    // Two copies are two jobs, so the full text, including feed and cut, appears twice. The run
    // with 0 copies left the file empty, so nothing else precedes them.
    EXPECT_EQ(Text(Printed()), Text(expected + expected));
}

TEST_P(ReceiptScreenTest, TheSimpleReceiptIsPrinted)
{
    PlainBill({{"001", 5000}, {"003", 7000}});
    Store();
    Screen().FormShow();
    Click(Screen().TavroImgBtn5);
    EXPECT_EQ(Text(Printed()), Text(ExpectedLines(true)));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF608_Receipt:간편영수증")));
}

TEST_P(ReceiptScreenTest, AnEmptyListPrintsNothingAndClearsTheView)
{
    Screen().Memo1->setPlainText(QStringLiteral("old"));
    Screen().FormShow();
    EXPECT_TRUE(Screen().Memo1->toPlainText().isEmpty());
    Click(Screen().TavroImgBtn3);
    // With no sale selected the call returns false, unlike the case of 0 copies, which counts as
    // done.
    EXPECT_FALSE(Screen().PrintReceipt(1, false));
    EXPECT_TRUE(Printed().isEmpty());
}

TEST_P(ReceiptScreenTest, TheCustomerCommandOpensTheMemberDesk)
{
    Masters();
    PlainBill({{"001", 20000}});
    Store();
    Screen().FormShow();
    Click(Screen().TavroImgBtn9);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"고객이 없는 영수증입니다"});
    // A refused command leaves no trace in the log; the line is written when the member window is
    // really opened, as checked at the end.
    EXPECT_FALSE(LogLines().contains(QStringLiteral("TF608_Receipt:고객정보")));

    PlainBill({{"001", 10000}}, QStringLiteral("M0000001"));
    Store();
    Screen().SearChRcpt();
    // A leftover word shows that the list is searched afresh after the member window: the field
    // must end up empty and both sales must be listed.
    Screen().edt_CustName->setText(QStringLiteral("x"));
    ModalAnswers::Push(QStringLiteral("TF626_Member"), 5);
    Click(Screen().TavroImgBtn9);
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{"TF626_Member"});
    EXPECT_TRUE(Screen().edt_CustName->text().isEmpty());
    EXPECT_EQ(List().RecordCount(), 2);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF608_Receipt:고객정보")));
}

// OK포인트적립: points earned later for a stored cash sale, through the
// OK Cashbag window on the KIS simulator; no right is asked.
TEST_P(ReceiptScreenTest, LaterPointsAreEarnedForAStoredSaleAndKeptWithIt)
{
    const TSystemCipherScope cipher;   // the open bill keeps the card number enciphered
    ASSERT_TRUE(cipher.Loaded());
    TVanSimulator kis;
    ASSERT_TRUE(kis.Load(QStringLiteral("KISVAN"), QStringLiteral("kisvan32.dll"),
                         {{"Nacf_Sign_Approval", &gKIS_SignApproval}}, Home().Home()));
    // The right is taken away on purpose, so the command would fail here if it asked for it.
    gConfig.PmsKAUG = false;
    PlainBill({{"001", 20000}});
    Store();
    // An open order at another table keeps its payment row.
    DM->ItemClear(false, false);
    // This order is stored under floor 1, table 5. The command parks its own rows under floor 104
    // and must clear only those.
    AddRow(DM->vtb_SST, {{"SEQ", 1}, {"TYPE", "001"}, {"COMPUT_ON", true}, {"SSTYPE", "1"}, {"AMOUNT", 5000}});
    ASSERT_TRUE(DM->SaveSaleSst(1, 5));
    // The bill must be empty again, because the command refuses to run while it holds lines.
    DM->ItemClear(false, false);
    Screen().FormShow();
    const int number = List().FieldByName("SHNUMB").AsInteger();
    {
        ModalAnswers::Script script;
        // The bill splits as the sale was stored.
        const Currency storedNet = List().FieldByName("SHGAMT").AsCurrency();
        const Currency storedVat = List().FieldByName("SHTAX").AsCurrency();
        // Ties the two captured parts to the 12,000 the sale is worth before they are used as
        // expected values below.
        ASSERT_EQ(storedNet + storedVat, Currency(12000));
        // The callback runs while the window is open, so it sees the bill as the command filled it
        // for the payment; after the command that bill is gone.
        ModalAnswers::Push("TF607_OKCash", mrOk, [storedNet, storedVat](QObject* w) {
            auto* window = static_cast<TF607_OKCash*>(w);
            EXPECT_TRUE(window->pbCashMode) << "a cash sale earns in cash mode";
            // The sale's amount (its lines: 2 x 4,500 + 3,000), not the 20,000 received.
            EXPECT_EQ(window->edt_Amount->text(), QStringLiteral("12,000"));
            EXPECT_EQ(window->edt_Balance->text(), QStringLiteral("12,000"));
            EXPECT_EQ(DM->vtb_MST.FieldByName("FL_NO").AsInteger(), 104);
            EXPECT_EQ(DM->vtb_MST.FieldByName("TTAMT").AsCurrency(), storedNet);
            EXPECT_EQ(DM->vtb_MST.FieldByName("VTAMT").AsCurrency(), storedVat);
            window->edt_CardNo->setText(QStringLiteral("9410123456789012"));
            window->edt_YY->setText(QStringLiteral("25"));
            window->edt_MM->setText(QStringLiteral("12"));
            window->Press(603);   // 조회
            window->Press(NumPad::tagOK);
        });
        Click(Screen().TavroImgBtn8);
        EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty()) << Text(ModalAnswers::AskedMessages());
        EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{"TF607_OKCash"});
    }
    // The points are kept as a payment row of kind 013 under the number of the stored sale, not as
    // a sale of their own.
    EXPECT_EQ(LocalCount("F4102", QStringLiteral("SSKYTY = '013' AND SSNUMB = %1").arg(number)), 1);
    EXPECT_TRUE(DM->vtb_SST.IsEmpty()) << "the bill is emptied";
    EXPECT_EQ(LocalCount("TBLSST", "FL_NO = 104"), 0) << "nothing of the command is left open";
    EXPECT_EQ(LocalCount("TBLSST", "FL_NO = 1 AND TBL_NO = 5"), 1) << "another order is left alone";
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF608_Receipt:OK포인트적립")));
    // The full card number typed above must not reach any log line.
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("9410123456789012"))) << line.toStdString();

    // Earned once: the sale is refused now, and so is any sale while the bill holds lines.
    Screen().SearChRcpt();
    // The second case is still the sale that has earned its points, yet the message is about the
    // lines on the bill, so the bill is checked before the sale.
    const struct {
        bool lines;
        const char* message;
    } refusals[] = {{false, "이미 적립 된 영수증입니다."},
                    {true, "판매창에 등록된 메뉴가 있으면 OK캐쉬백 포인트 적립을 할 수 없습니다."}};
    for (const auto& r : refusals) {
        if (r.lines)
            PlainBill({});
        ModalAnswers::Script script;
        Click(Screen().TavroImgBtn8);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty());
    }
}

TEST_P(ReceiptScreenTest, LaterPointsOnACardSaleAskNothingWhenTheWindowIsClosed)
{
    PlainBill({{"003", 12000}});
    Store();
    // Storing a sale leaves its lines on the bill, so they are cleared before the command is
    // tried.
    DM->ItemClear(false, false);
    Screen().FormShow();
    ModalAnswers::Script script;
    ModalAnswers::Push("TF607_OKCash", mrCancel, [](QObject* w) {
        EXPECT_FALSE(static_cast<TF607_OKCash*>(w)->pbCashMode) << "a card sale may use points";
    });
    Click(Screen().TavroImgBtn8);
    // Closing the window must store no points row.
    EXPECT_EQ(LocalCount("F4102", "SSKYTY = '013'"), 0);
    EXPECT_NE(DM->vtb_MST.FieldByName("FL_NO").AsInteger(), 104) << "the bill is emptied";
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF608_Receipt:OK포인트적립")));
}

// 반품 on the selected sale: what is asked, what is stored.
TEST_P(ReceiptScreenTest, AReturnIsStoredOnYesAndRefusedForReturnsAndReturnedSales)
{
    gConfig.PmsKAUG = true;            // the past-receipts right
    gConfig.NextDayFlag = QChar(u'1');   // the return goes under the business date
    PlainBill({{"001", 20000}});
    Store();
    Screen().FormShow();
    {
        ModalAnswers::Script script;
        // No answer is queued for this question, and the script then answers No.
        Click(Screen().TavroImgBtn6);   // answered No
        ASSERT_FALSE(ModalAnswers::AskedMessages().isEmpty());
        EXPECT_TRUE(ModalAnswers::AskedMessages().first().endsWith("결제건을 반품하시겠습니까?"));
        EXPECT_EQ(LocalCount("F4100"), 1) << "No stores nothing";
        EXPECT_TRUE(DM->vtb_DTL.IsEmpty()) << "the bill is emptied before the question";
    }
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        Click(Screen().TavroImgBtn6);
        EXPECT_TRUE(ModalAnswers::AskedMessages().contains("반품 처리가 완료되었습니다."))
            << Text(ModalAnswers::AskedMessages());
        // A return is a new header of kind 010 with a negative amount; the original stays, which
        // makes two headers in the end.
        EXPECT_EQ(LocalCount("F4100", "SHPNTY = '010' AND SHAMT < 0"), 1);
        EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
        EXPECT_TRUE(Printed().join(u'\n').contains("반품  영수증")) << "the return's own receipt";
    }
    // After a new search the return is the newest row and is selected first. Last() moves to the
    // original sale, which is refused for a different reason.
    const struct {
        bool last;
        const char* message;
    } refusals[] = {{false, "반품 영수증은 반품할 수 없습니다."}, {true, "이미 반품된 영수증입니다."}};
    for (const auto& r : refusals) {
        Screen().SearChRcpt();
        if (r.last)
            List().Last();
        ModalAnswers::Script script;
        Click(Screen().TavroImgBtn6);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QString::fromUtf8(r.message)});
    }
    // Neither refusal may add a header.
    EXPECT_EQ(LocalCount("F4100"), 2);
}

TEST_P(ReceiptScreenTest, ACardOnlySaleHasNoCashForACashReceipt)
{
    PlainBill({{"003", 12000}});
    Store();
    Screen().FormShow();
    ModalAnswers::Script script;
    // The sale just stored still has its lines on the bill, and that is refused before the
    // payments are looked at.
    Click(Screen().TavroImgBtn4);   // 현금영수증, no right asked
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"판매창에 등록된 메뉴가 있으면 현금영수증 처리를 할 수 없습니다."});
    // Restarts the record of messages, so the next comparison sees the second click alone.
    ModalAnswers::Clear();
    ModalAnswers::Begin();
    DM->ItemClear(false, false);
    Click(Screen().TavroImgBtn4);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"현금영수증을 신청할 내역이 없습니다."});
    EXPECT_FALSE(gbCashBill);
    EXPECT_EQ(Screen().result(), 0) << "the screen stays";
}

TEST_P(ReceiptScreenTest, ARecalculatedSaleWaitsOnTheCardPageOfACafeTill)
{
    gConfig.PmsKAUG = true;
    gConfig.NextDayFlag = QChar(u'1');
    TF601_Sale sale;
    // The global points to a local window, so it is set back to null before that window goes out
    // of scope at the end of the test.
    F601_Sale = &sale;
    // Modes 2 and 3 move the sale window to page 3 and clear the word in ps_kyty. Mode 4 must
    // leave both as they were, page 0 and "item".
    const struct {
        char16_t mode;
        int page;
        const char* word;
    } cases[] = {{u'2', 3, ""}, {u'3', 3, ""}, {u'4', 0, "item"}};
    for (const auto& c : cases) {
        DM->ItemClear(false, false);
        // Each round stores its own sale, and opening the screen selects it as the newest, so a
        // sale already returned is never picked again.
        PlainBill({{"001", 20000}});
        Store();
        DM->ItemClear(false, false);
        gConfig.PosMode = QChar(c.mode);
        DM->ps_kyty = QStringLiteral("item");   // left by an earlier order round
        sale.pgc_SaleMenu->setCurrentIndex(0);
        Screen().FormShow();
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        Click(Screen().TavroImgBtn2);   // 재계산
        EXPECT_TRUE(ModalAnswers::AskedMessages().contains("재계산처리가 완료되었습니다."))
            << Text(ModalAnswers::AskedMessages());
        EXPECT_EQ(Screen().result(), 10);
        EXPECT_EQ(sale.pgc_SaleMenu->currentIndex(), c.page) << char(c.mode);
        EXPECT_EQ(DM->ps_kyty, QString::fromLatin1(c.word)) << char(c.mode);
        EXPECT_FALSE(DM->vtb_DTL.IsEmpty()) << "the lines wait to be charged";
    }
    // Three rounds, each returning one sale.
    EXPECT_EQ(LocalCount("F4100", "SHPNTY = '010' AND SHAMT < 0"), 3);
    F601_Sale = nullptr;
    // The flag is global and an accepted recalculation uses it, so it is lowered before other
    // tests run.
    gb_recompute = false;
}

// Declining the recalculation leaves no sale marked as recalculated.
TEST_P(ReceiptScreenTest, ARecalculationDeclinedRaisesNoFlag)
{
    gConfig.PmsKAUG = true;
    TF601_Sale sale;
    F601_Sale = &sale;
    PlainBill({{"001", 20000}});
    Store();
    DM->ItemClear(false, false);
    // Lowered beforehand, so the check after the click speaks for this click alone.
    gb_recompute = false;
    Screen().FormShow();
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNo);
    Click(Screen().TavroImgBtn2);   // 재계산
    EXPECT_TRUE(ModalAnswers::AskedMessages().last().endsWith(" 결제건을 반품하고 판매창으로 이동하겠습니까?"))
        << Text(ModalAnswers::AskedMessages());
    EXPECT_FALSE(gb_recompute);
    EXPECT_EQ(LocalCount("F4100", "SHPNTY = '010'"), 0) << "nothing returned";
    F601_Sale = nullptr;
}

} // namespace

// Without this instantiation the TEST_P cases above would be compiled but not run.
KV_DATABASE_TEST_SUITE(ReceiptScreenTest);
