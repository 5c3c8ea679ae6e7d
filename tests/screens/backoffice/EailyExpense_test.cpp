// The expense book at the head office and on the local twins: the pick
// lists, booking an entry under the business day, the filters, the totals,
// deleting (closed entries stay) and the printed sheet on a pseudo-terminal.
#include "screens/backoffice/u636_EailyExpense.h"
#include "screens/backoffice/u636_EailyExpenseStatistic.h"

#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"
#include "screens/backoffice/ExpenseSheet.h"
#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/QStringPrinter.h"
#include "support/TestPaths.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <iostream>

namespace {

// Open chooses the path and builds the book; entries then come either from the screen, through
// Book, or straight into table F6200, through AddEntry. Results are read from the list and totals
// on the screen and, through Stored, from the database of the same path. Several tests run the
// same steps once for the head office and once for the local database and expect equal results.
// The business day is 1 May while the clock stands at 2 May, so a wrong choice between the two
// dates shows up in the stored rows.
class ExpenseBook : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The local database has the head office's codes as its master-data
        // copy would; a trading partner on both sides.
        Exec(LocalDb(), QStringLiteral("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME) VALUES "
                                       "('9999', '20', '001', '현금'), ('9999', '20', '002', '법인카드'), "
                                       "('9999', '80', '001', '식자재 구입'), ('9999', '80', '002', '소모품 구입'), "
                                       "('9999', '81', '001', '거스름돈 준비금'), ('9999', '902', '001', '기타')"));
        // The partner may already be in one of the databases; ON CONFLICT DO NOTHING keeps that
        // row instead of failing.
        for (QSqlDatabase db : {LocalDb(), HeadDb()})
            Exec(db, QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABADTY, ABSNAM) "
                                    "VALUES ('9999', '9999', '20000001', '2', '신선농산') ON CONFLICT DO NOTHING"));
        gConfig.StartDate = QDateTime(Day().addDays(-1), QTime(9, 0));   // the day before the clock's
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        book.reset();
        BusinessDayTest::TearDown();
    }

    void Open(TPath path)
    {
        // The path is set before the book is built, so that its pick lists come from the right
        // database. In a loop over paths the new book is complete before the assignment destroys
        // the old one.
        UsePath(path);
        book = std::make_unique<TF636_EailyExpense>();
        book->show();
        // Moves the start of the search back to 1 May, the date the entries carry.
        book->date_Search1->setDate(Day().addDays(-1));
    }

    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void ChooseAccount(const QString& code)
    {
        // Looks for the code alone, without its group. Code 001 exists in groups 80 and 902; while
        // the expense accounts are listed, group 80 comes first, so 001 means 식자재 구입.
        ASSERT_TRUE(book->cds_Account.Locate(QStringLiteral("CDSSCD"), code));
        book->grid_AddresslistMouseUp();
    }

    // Books one entry, answering Yes; the messages shown after the question.
    QStringList Book(const QString& account, const QString& amount, int method = 0, int partner = 0)
    {
        // Index 0 stands for 현금 as the method and 없음 as the partner. The account must be chosen
        // before the press, or the entry is refused. The Yes answers the question, the OK closes
        // the one message after it, and mid(1) returns just that message.
        ChooseAccount(account);
        book->edt_Money->setText(amount);
        book->combo_Moneysettle2->setCurrentIndex(method);
        book->cb_tgmall->setCurrentIndex(partner);
        book->edt_Memo->setText(QStringLiteral("메모"));
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        ModalAnswers::Push("PosDialog", mrOk);
        Press(book->btn_ok);
        return ModalAnswers::AskedMessages().mid(1);
    }

    // Writes past the screen and its checks, always for 1 May with method 001. The closing number
    // goes into DEPLSEQ: the totals test counts 0 and -1 as unclosed and 3 as closed.
    void AddEntry(TPath path, int seq, const QString& kind, const QString& account, int amount, int closing)
    {
        Exec(PathDb(path),
             QStringLiteral("INSERT INTO F6200 (DECMCD, DEBUUT, DEDATE, DESEQ, DEPOID, DESEME, DEGUBN, DECCCD, DEAMT, DEPLSEQ) "
                            "VALUES ('9999', '9999', '20130501', ?, '99', '001', ?, ?, ?, ?)"),
             {seq, kind, account, amount, closing});
    }

    QString Stored(TPath path, const QString& sql) { return Scalar(PathDb(path), sql).toString(); }

    std::unique_ptr<TF636_EailyExpense> book;
};

TEST_P(ExpenseBook, OpensWithThePickListsAndTheExpenseAccounts)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        Open(path);
        // Edit1 holds the kind of entry: "2" for expenses, which is where the book opens, and "1"
        // for receipts. It decides which account groups are listed, 80 and 902 or 81.
        EXPECT_EQ(book->Edit1, QStringLiteral("2"));
        EXPECT_TRUE(book->btn_Defraymentsm->isChecked());
        // The filter's list starts with 전체, the list for a new entry doesn't, so the same method
        // stands one place further down in the filter: 법인카드 is index 2 there and 1 here.
        EXPECT_EQ(book->combo_Moneysettle1->itemText(0), QStringLiteral("전체"));
        EXPECT_EQ(book->combo_Moneysettle2->itemText(0), QStringLiteral("현금"));
        EXPECT_EQ(book->ComboBox1.first(), QStringLiteral("001"));
        EXPECT_EQ(book->cb_tgmall->itemText(0), QStringLiteral("없음"));
        // The partner numbers run beside the names in cb_tgmall; place 0 belongs to 없음, so the
        // first real partner is at 1.
        EXPECT_EQ(book->cb_tgadnb.value(1), QStringLiteral("20000001"));
        QStringList groups;
        for (book->cds_Account.First(); !book->cds_Account.Eof(); book->cds_Account.Next())
            groups << book->cds_Account.FieldByName(QStringLiteral("CDGUCD")).AsString();
        // Each account added its group, so the repeats are dropped; what stays is in the order of
        // the list.
        groups.removeDuplicates();
        EXPECT_EQ(groups, (QStringList{QStringLiteral("80"), QStringLiteral("902")}));
        Press(book->btn_Receiptsm);
        EXPECT_EQ(book->Edit1, QStringLiteral("1"));
        book->cds_Account.First();
        EXPECT_EQ(book->cds_Account.FieldByName(QStringLiteral("CDGUCD")).AsString(), QStringLiteral("81"));
    }
}

// Online and local alike the entry counts for the business day.
TEST_P(ExpenseBook, BooksAnEntryUnderTheBusinessDay)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        Open(path);
        EXPECT_EQ(Book(QStringLiteral("002"), QStringLiteral("12345"), 1, 1), QStringList{QStringLiteral("등록되었습니다")});
        // Method index 1 becomes 002 and partner index 1 becomes 20000001. In SQL a NULL operand
        // makes the whole || chain NULL, so one column left unset would fail the comparison.
        EXPECT_EQ(Stored(path, QStringLiteral("SELECT DEDATE || '/' || DESEQ || '/' || DEGUBN || '/' || DECCCD || '/' || "
                                              "DEAMT || '/' || DESEME || '/' || DEADNB || '/' || DEPOID || '/' || DEWORK "
                                              "FROM F6200 WHERE DEDATE LIKE '2013%'")),
                  QStringLiteral("20130501/1/2/002/12345/002/20000001/99/KIM01"));
        // No search was pressed: booking refreshes the list and the totals by itself.
        EXPECT_EQ(book->cds_F6200_s.RecordCount(), 1);
        EXPECT_EQ(book->edt_EailySum->text(), QStringLiteral("12,345"));
        EXPECT_EQ(book->cds_F6200_s.FieldByName(QStringLiteral("항목")).AsString(), QStringLiteral("소모품 구입"));
        EXPECT_EQ(book->cds_F6200_s.FieldByName(QStringLiteral("정산")).AsString(), QStringLiteral("신선농산"));
        EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF636_EailyExpense:등 록")));
    }
}

TEST_P(ExpenseBook, RefusesAnIncompleteEntry)
{
    Open(TPath::HeadOffice);
    ModalAnswers::Script script;
    for (int i = 0; i < 3; ++i)
        ModalAnswers::Push("PosDialog", mrOk);
    // The checks run in the order account, amount, method, and each press gets one step further
    // than the last. Index -1 clears the method, which otherwise has a choice from the start. No
    // press reaches the question, so three OKs are enough.
    Press(book->btn_ok);
    ChooseAccount(QStringLiteral("001"));
    Press(book->btn_ok);
    book->edt_Money->setText(QStringLiteral("500"));
    book->combo_Moneysettle2->setCurrentIndex(-1);
    Press(book->btn_ok);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("항목명을 입력해 주세요"), QStringLiteral("금액을 입력해 주세요"),
                           QStringLiteral("대금결제를 입력해 주세요")}));
    EXPECT_EQ(Stored(TPath::HeadOffice, QStringLiteral("SELECT COUNT(*) FROM F6200 WHERE DEDATE LIKE '2013%'")),
              QStringLiteral("0"));
}

TEST_P(ExpenseBook, AFailedRegistrationTellsTheStaff)
{
    Open(TPath::HeadOffice);
    // Stopped only after Open, which needs the head office for the pick lists. The question still
    // comes and is answered before the call fails.
    StopHeadOffice();
    const QStringList shown = Book(QStringLiteral("001"), QStringLiteral("1000"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("일일경비를 등록하지 못했습니다. 다시 시도해 주세요.")});
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("F636_EailyExpense.cds_F6200_i Error:")));
}

TEST_P(ExpenseBook, TotalsOfAllAndOfTheUnclosedEntries)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        AddEntry(path, 1, QStringLiteral("2"), QStringLiteral("001"), 1000, 0);
        AddEntry(path, 2, QStringLiteral("2"), QStringLiteral("002"), 200, 3);
        AddEntry(path, 3, QStringLiteral("1"), QStringLiteral("001"), 30, -1);
        Open(path);
        Press(book->btn_Eailysearch);
        EXPECT_EQ(book->cds_F6200_s.RecordCount(), 3);
        // Receipts and expenses are added up without a sign: 1000 + 200 + 30 = 1,230. The entry
        // with closing number 3 is left out of the second total, which gives 1,030.
        EXPECT_EQ(book->edt_EailySum->text(), QStringLiteral("1,230"));
        EXPECT_EQ(book->edt_EailyMimagamSum->text(), QStringLiteral("1,030"));
        // A view of the listed rows leaves the totals alone.
        Press(book->btn_Receiptbig);
        EXPECT_EQ(book->cds_F6200_s.RecordCount(), 1);
        EXPECT_EQ(book->edt_EailySum->text(), QStringLiteral("1,230"));
        Press(book->btn_All);
        EXPECT_EQ(book->cds_F6200_s.RecordCount(), 3);
    }
}

TEST_P(ExpenseBook, FiltersByAccountKindAndMethod)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        // Both entries carry account code 001, and so do 식자재 구입, 거스름돈 준비금 and 기타. The code alone
        // can't separate them, so the filter also needs the kind that follows from the account's
        // group.
        AddEntry(path, 1, QStringLiteral("2"), QStringLiteral("001"), 1000, 0);
        AddEntry(path, 2, QStringLiteral("1"), QStringLiteral("001"), 30, 0);
        Open(path);
        // "기타" is of group 902: it filters expenses.
        book->combo_Account->setCurrentIndex(book->combo_Account->findText(QStringLiteral("기타")));
        EXPECT_EQ(book->AccountKindFilter(), QStringLiteral("2"));
        Press(book->btn_Eailysearch);
        ASSERT_EQ(book->cds_F6200_s.RecordCount(), 1);
        EXPECT_EQ(book->cds_F6200_s.FieldByName(QStringLiteral("DEGUBN")).AsString(), QStringLiteral("2"));
        book->combo_Account->setCurrentIndex(book->combo_Account->findText(QStringLiteral("거스름돈 준비금")));
        EXPECT_EQ(book->AccountKindFilter(), QStringLiteral("1"));
        // Index 0 is 전체, which gives an empty kind and so no restriction.
        book->combo_Account->setCurrentIndex(0);
        EXPECT_EQ(book->AccountKindFilter(), QString());
        book->combo_Moneysettle1->setCurrentIndex(2);   // 법인카드: none
        Press(book->btn_Eailysearch);
        EXPECT_EQ(book->cds_F6200_s.RecordCount(), 0);
    }
}

TEST_P(ExpenseBook, DeletesOpenEntriesAndKeepsClosedOnes)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        AddEntry(path, 1, QStringLiteral("2"), QStringLiteral("001"), 1000, 0);
        AddEntry(path, 2, QStringLiteral("2"), QStringLiteral("002"), 200, 3);
        Open(path);
        Press(book->btn_Eailysearch);
        ModalAnswers::Script script;
        // The answers in order of use: OK for the first refusal, Yes for the delete of entry 1,
        // then Yes and OK for entry 3, where the refusal comes only after the question.
        ModalAnswers::Push("PosDialog", mrOk);
        ModalAnswers::Push("PosDialog", mrYes);
        ModalAnswers::Push("PosDialog", mrYes);
        ModalAnswers::Push("PosDialog", mrOk);
        ASSERT_TRUE(book->cds_F6200_s.Locate(QStringLiteral("DESEQ"), QStringLiteral("2")));
        Press(book->btn_Eailydel);   // closed: refused on the terminal
        ASSERT_TRUE(book->cds_F6200_s.Locate(QStringLiteral("DESEQ"), QStringLiteral("1")));
        Press(book->btn_Eailydel);
        EXPECT_EQ(Stored(path, QStringLiteral("SELECT COUNT(*) FROM F6200 WHERE DEDATE LIKE '2013%'")), QStringLiteral("1"));
        // Closed after the list was read: the procedure keeps it.
        AddEntry(path, 3, QStringLiteral("2"), QStringLiteral("001"), 70, 0);
        Press(book->btn_Eailysearch);
        ASSERT_TRUE(book->cds_F6200_s.Locate(QStringLiteral("DESEQ"), QStringLiteral("3")));
        // Changes the table behind the list, which still shows entry 3 as open. The terminal's own
        // check therefore lets it through to the question, and the stored count stays at 2,
        // entries 2 and 3.
        Exec(PathDb(path), QStringLiteral("UPDATE F6200 SET DEPLSEQ = 4 WHERE DESEQ = 3 AND DEDATE LIKE '2013%'"));
        Press(book->btn_Eailydel);
        EXPECT_EQ(Stored(path, QStringLiteral("SELECT COUNT(*) FROM F6200 WHERE DEDATE LIKE '2013%'")), QStringLiteral("2"));
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  (QStringList{QStringLiteral("마감된 데이터는 삭제 하실수 없습니다"), QStringLiteral("삭제 하시겠습니까?"),
                               QStringLiteral("삭제 하시겠습니까?"), QStringLiteral("마감된 데이터는 삭제 하실수 없습니다")}));
        Exec(PathDb(path), QStringLiteral("DELETE FROM F6200 WHERE DEDATE LIKE '2013%'"));
    }
}

// A day the terminal has closed takes no new entry; a day opened again does.
TEST_P(ExpenseBook, RefusesAnEntryOnAClosedDay)
{
    const QString count = QStringLiteral("SELECT COUNT(*) FROM F6200 WHERE DEDATE LIKE '2013%'");
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        // The session with the highest number decides: after 1 and then 4 the day is closed, and
        // the third session with 1 opens it again. Both sessions are stored before the first
        // booking.
        AddSession(PathDb(path), QStringLiteral("20130501"), 1, QStringLiteral("1"));
        AddSession(PathDb(path), QStringLiteral("20130501"), 2, QStringLiteral("4"));
        Open(path);
        EXPECT_EQ(Book(QStringLiteral("001"), QStringLiteral("5000")),
                  QStringList{QStringLiteral("마감된 날짜에는 등록 하실수 없습니다")});
        EXPECT_EQ(Stored(path, count), QStringLiteral("0"));
        AddSession(PathDb(path), QStringLiteral("20130501"), 3, QStringLiteral("1"));
        EXPECT_EQ(Book(QStringLiteral("001"), QStringLiteral("5000")), QStringList{QStringLiteral("등록되었습니다")});
        EXPECT_EQ(Stored(path, count), QStringLiteral("1"));
        Exec(PathDb(path), QStringLiteral("DELETE FROM F6200 WHERE DEDATE LIKE '2013%'"));
        Exec(PathDb(path), QStringLiteral("DELETE FROM F4600 WHERE PLDATE = '20130501'"));
    }
}

TEST_P(ExpenseBook, ASearchFromTheFutureIsRefused)
{
    Open(TPath::HeadOffice);
    // Day() plus one is 3 May, later than the clock's date. The list was never loaded, as opening
    // the book doesn't search, so it must still be inactive after the refusal.
    book->date_Search1->setDate(Day().addDays(1));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    Press(book->btn_Eailysearch);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("검색일자 기간설정이 잘못되었습니다.")});
    EXPECT_FALSE(book->cds_F6200_s.Active());
}

TEST_P(ExpenseBook, TheStatisticsTotalPerAccountAndSwitchTheBooksView)
{
    AddEntry(TPath::HeadOffice, 1, QStringLiteral("2"), QStringLiteral("001"), 1000, 0);
    AddEntry(TPath::HeadOffice, 2, QStringLiteral("2"), QStringLiteral("001"), 2500, 0);
    AddEntry(TPath::HeadOffice, 3, QStringLiteral("1"), QStringLiteral("001"), 30, 0);
    Open(TPath::HeadOffice);
    Press(book->btn_Eailysearch);
    ModalAnswers::Script script;
    QStringList rows;
    // The statistics open as a modal dialog, so Press doesn't return until it closes. The callback
    // works the dialog while it is open, and mrCancel then ends it. A failed ASSERT in the
    // callback leaves only the callback.
    ModalAnswers::Push("TF636_EailyExpenseStatistic", mrCancel, [&rows](QObject* w) {
        auto* statistic = qobject_cast<TF636_EailyExpenseStatistic*>(w);
        ASSERT_NE(statistic, nullptr);
        statistic->Search();
        for (statistic->cds_Statistic.First(); !statistic->cds_Statistic.Eof(); statistic->cds_Statistic.Next())
            rows << statistic->cds_Statistic.FieldByName(QStringLiteral("CDNAME")).AsString() + u'/'
                        + statistic->cds_Statistic.FieldByName(QStringLiteral("DEGUBN")).AsString() + u'/'
                        + statistic->cds_Statistic.FieldByName(QStringLiteral("DEAMTCOMMA")).AsString();
        // Passes the choice of expenses on to the book behind the dialog; its list drops from
        // three rows to two while the total stays at 3,530.
        statistic->ButtonClick(statistic->btn_Defraymentbig);
    });
    Press(book->btn_Statistic);
    // One row per account and kind: the two expenses make 1000 + 2500 = 3,500, and the receipt
    // stays apart although its account code is 001 as well.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("거스름돈 준비금/입금/30"), QStringLiteral("식자재 구입/출금/3,500")}));
    EXPECT_TRUE(book->btn_Defraymentbig->isChecked());
    EXPECT_EQ(book->cds_F6200_s.RecordCount(), 2);
    EXPECT_EQ(book->edt_EailySum->text(), QStringLiteral("3,530"));
}

// The printed sheet, byte for byte as the receipt printer's port receives it.
TEST_P(ExpenseBook, PrintsTheListedEntriesOnTheReceiptPrinter)
{
    Pty printer;
    ASSERT_TRUE(printer.valid());
    PortAssignment port(QStringLiteral("COM7"), printer.slave());
    TMyPrintThread thread(QStringLiteral("COM7"), 9600, true);
    // The global is pointed at a thread that lives in this test, so the old value must be put back
    // before the thread stops and goes out of scope.
    TMyPrintThread* const saved = gReceiptThread;
    gReceiptThread = &thread;
    AddEntry(TPath::HeadOffice, 1, QStringLiteral("2"), QStringLiteral("001"), 45000, 0);
    AddEntry(TPath::HeadOffice, 2, QStringLiteral("1"), QStringLiteral("001"), 100000, 1);
    Open(TPath::HeadOffice);
    Press(book->btn_Eailysearch);
    Press(book->btn_Eailyprint);
    const QByteArray cut("\x1bi\r\n");
    // The cut command ends the sheet, so waiting for it means that the whole sheet has arrived.
    // The bytes have to be fetched in the condition itself, as received() is filled by
    // readAvailable().
    EXPECT_TRUE(QTest::qWaitFor([&] { printer.readAvailable(); return printer.received().contains(cut); }, 10000));
    gReceiptThread = saved;
    thread.Stop();

    QFile golden(SourcePath("/tests/screens/backoffice/golden/expense_sheet.prn"));
    // With the variable set the run stores what it received and returns, so it compares nothing;
    // run the test again without it.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(printer.received());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "KV_UPDATE_GOLDEN=1 writes it";
    EXPECT_EQ(printer.received(), golden.readAll());
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF636_EailyExpense:출 력")));
}

KV_DATABASE_TEST_SUITE(ExpenseBook);

// Needs no database or printer: the lines are built from one entry and a given time, and the last
// two of the eight are that entry and the closing rule.
TEST(ExpenseSheet, LinesOfFortyTwoColumnsWithPlainAmounts)
{
    const QStringList lines = ExpenseSheetLines(
        {{QStringLiteral("20130501"), QStringLiteral("식자재 구입"), QStringLiteral("출금"), 1234567, QStringLiteral("현금")}},
        QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30)));
    ASSERT_EQ(lines.size(), 8);
    // Hangul takes two columns a character, so [일일경비] is 2 + 4 * 2 = 10 wide, and 16 + 10 + 16 =
    // 42. The mode byte goes back to 0 after the title, so that it covers the title alone.
    EXPECT_EQ(lines[0], QStringLiteral("\x1b!\x10") + QString(16, u' ') + QStringLiteral("[일일경비]") + QString(16, u' ') + QStringLiteral("\x1b!") + QChar(0));
    // mid(3, 38) skips three characters at the front. The 38 taken are 42 columns wide, as the
    // four Hangul count double; the seconds are not printed.
    EXPECT_EQ(lines[2].mid(3, 38), QStringLiteral("        출력일시: 2013-05-02 10:20") + QString(8, u' '));
    // In columns 8 + 1 + 11 + 4 + 1 + 7 + 6 + 4 = 42. The amount has no thousands separators, and
    // this account name runs right up to the kind.
    EXPECT_EQ(lines[6], QStringLiteral("20130501 식자재 구입출금 1234567      현금"));
    EXPECT_EQ(lines[7], QString(42, u'='));
}

}  // namespace
