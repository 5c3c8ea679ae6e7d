// The settlement procedures of the head office and their local twins, on
// each engine, through the calls the closing makes: the day's figures from
// the stored sales and payments, the drawer's hold amount, the middle
// settlement, the closing row and what the closing reads back.
#include "screens/closing/SettleStore.h"

#include "receipts/ClosingSheets.h"
#include "receipts/ReissueSheets.h"
#include "receipts/SettleSheetLines.h"
#include "receipts/SettlementSheets.h"
#include "screens/closing/u661_Settle.h"
#include "shell/BusinessDayTest.h"

#include <map>
#include <vector>

namespace {

// Fixture for the settlement tests. path_ says which side is under test, and the helpers that
// touch a database or a procedure branch on it, so a test body is written once and run by
// OnBothPaths against both.
class SettleStoreTest : public BusinessDayTest {
protected:
    bool HeadOffice() const { return path_ == TPath::HeadOffice; }
    // Runs a check on the head office and then on the local twins.
    template <typename F>
    void OnBothPaths(F check)
    {
        // path_ is set before the check runs, so the helpers and SettleStore work on the same
        // side. An ASSERT that fails inside the check returns from that lambda only, so the local
        // pass still runs after a failed head office pass; the trace tells which one reported.
        for (TPath path : {TPath::HeadOffice, TPath::Local}) {
            SCOPED_TRACE(PathName(path));
            path_ = path;
            UsePath(path);
            check();
        }
    }
    // Test rows go in through this connection, so it has to follow path_. Rows written to the
    // other side would not be seen by the procedures called.
    QSqlDatabase Db() { return PathDb(path_); }

    // Taken from gConfig.StartDate and not from the clock. The test of a closing after midnight
    // moves StartDate back one day and relies on the sales and expenses following it.
    static QString BusinessDate() { return gConfig.StartDate.toString(QStringLiteral("yyyyMMdd")); }

    // A finished sale of the business date: its header and one payment row per (type, amount).
    void Sale(int number, const char* saleType, int amount, const std::vector<std::pair<const char*, int>>& payments,
              int guests = 1)
    {
        // SHDATE is the business date while SHLADT is a time on Day(), so the two can lie on
        // different days. The minute is 30 plus the number: sale 1 is stamped 09:31, and a number
        // above 29 would give no valid time.
        Exec(Db(),
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHPNTY, SHAMT, SHDAMT, SHSAMT, "
                            "SHCCNT, SHLADT) VALUES ('9999', '9999', '99', ?, ?, ?, ?, 0, 0, ?, ?)"),
             {BusinessDate(), number, QString::fromLatin1(saleType), amount, guests,
              StampText(QDateTime(Day(), QTime(9, 30 + number)))});
        // Payment rows are numbered from 1 in the order given. Their sum is not held against the
        // bill, so a test can store overpayments, part payments and payments with a sign other
        // than the header's.
        int seq = 0;
        for (const auto& [type, paid] : payments)
            Exec(Db(),
                 QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                                "VALUES ('9999', '9999', '99', ?, ?, ?, ?, ?)"),
                 {BusinessDate(), number, ++seq, QString::fromLatin1(type), paid});
    }

    // Cash 14,000; card 9,000; cash 3,000 and card 5,000; a cash return of 4,000.
    void FourSales()
    {
        // The row of type 016 takes the payments to 20,000 on a bill of 14,000. The figures the
        // tests expect leave it out of both cash and card.
        Sale(1, "001", 14000, {{"001", 14000}, {"016", 6000}});
        // Two guests here make the guest count, 4, differ from the number of sales, 3, so that a
        // mix-up of the two would show.
        Sale(2, "001", 9000, {{"003", 9000}}, 2);
        Sale(3, "001", 8000, {{"001", 3000}, {"003", 5000}});
        // A return carries its minus sign in the header and in the payment row alike. That leaves
        // 14,000 + 3,000 - 4,000 = 13,000 of cash and 14,000 + 9,000 + 8,000 - 4,000 = 27,000 of
        // sales.
        Sale(4, "010", -4000, {{"001", -4000}});
    }

    // Books an entry of the expense book as its screen does: kind "1" income, "2" payout.
    void Expense(const char* kind, int amount)
    {
        // Expects the entry to be accepted. A test that wants to see a refusal calls ExpenseAnswer
        // and reads REFUSED for itself.
        const TRowSet answer = ExpenseAnswer(kind, amount);
        ASSERT_EQ(answer.RowCount(), 1);
        EXPECT_EQ(answer.FieldByName(QStringLiteral("REFUSED")).AsInteger(), 0);
    }
    // Returns the procedure's answer unchecked, so the same call serves for entries that are taken
    // and for entries that are refused.
    TRowSet ExpenseAnswer(const char* kind, int amount)
    {
        const QString name = HeadOffice() ? QStringLiteral("GP_INSERT_F6200_EailyExpenseInsert")
                                          : QStringLiteral("GP_INSERT_F6200_EailyExpenseInsert_local;1");
        const QString at = HeadOffice() ? QString() : QStringLiteral("@");
        // The two sides take the same values in the same order, but the local names start with
        // "@", which the prefix adds. The last two parameters carry the "@" on both sides and so
        // do not use it. DESEQ goes in as 0, as the caller has no entry number to give.
        const TProcParams params = {
            Param(at + QStringLiteral("COMPCODE"), QStringLiteral("9999")), Param(at + QStringLiteral("STORECODE"), QStringLiteral("9999")),
            Param(at + QStringLiteral("PosID"), QStringLiteral("99")),      Param(at + QStringLiteral("DEDATE"), BusinessDate()),
            Param(at + QStringLiteral("DESEQ"), 0),                         Param(at + QStringLiteral("Edit2"), QStringLiteral("001")),
            Param(at + QStringLiteral("Edit1"), QString::fromLatin1(kind)), Param(at + QStringLiteral("ComboBox1"), QStringLiteral("001")),
            Param(at + QStringLiteral("edt_Money"), amount),                Param(at + QStringLiteral("edt_Memo"), QString()),
            Param(at + QStringLiteral("WORK"), QStringLiteral("100")),      Param(at + QStringLiteral("PGID"), QStringLiteral("F636_EailyExpense")),
            Param(QStringLiteral("@DEmngbn"), QStringLiteral("2")),         Param(QStringLiteral("@Deadnb"), QString())};
        return HeadOffice() ? DM->ServerProc(name, params) : DM->LocalProc(name, params);
    }
    // Deletes an expense entry as its screen does; true when it was refused.
    bool ExpenseDeleteRefused(int seq)
    {
        const QString name = HeadOffice() ? QStringLiteral("GP_DELETE_F6200_EailyExpenseDelte")
                                          : QStringLiteral("GP_DELETE_F6200_EailyExpenseDelte_local;1");
        const QString at = HeadOffice() ? QString() : QStringLiteral("@");
        const TProcParams params = {Param(at + QStringLiteral("COMPCODE"), QStringLiteral("9999")),
                                    Param(at + QStringLiteral("STORECODE"), QStringLiteral("9999")),
                                    Param(at + QStringLiteral("Edit3"), seq), Param(at + QStringLiteral("Edit4"), BusinessDate())};
        const TRowSet answer = HeadOffice() ? DM->ServerProc(name, params) : DM->LocalProc(name, params);
        // An answer without rows counts as not refused; only a row with REFUSED other than 0 gives
        // true.
        return !answer.IsEmpty() && answer.FieldByName(QStringLiteral("REFUSED")).AsInteger() != 0;
    }
    // The settlement total the settlement screen shows, and its figures.
    Currency ScreenTotal(std::unique_ptr<TF661_Settle>& screen)
    {
        // Each call builds a new screen, so the total comes from what is stored at that moment.
        // The screen is handed back through the parameter because callers go on to read other
        // labels from it or pass its figures to StoreClosing. The previous screen is destroyed
        // once the new one has been constructed.
        screen = std::make_unique<TF661_Settle>();
        screen->show();
        return screen->Figure(QStringLiteral("lab_Jn16"));
    }

    static Currency Col(const TRowSet& rows, const char* column)
    {
        return rows.FieldByName(QLatin1String(column)).AsCurrency();
    }

    // The amount a sheet prints on its first line holding the caption.
    static Currency Printed(const QStringList& sheet, const QString& caption)
    {
        // The first line that contains the caption wins, wherever in the line it stands. A short
        // caption also matches inside a longer one, so callers pass enough of the text, including
        // a leading sign or blank, to hit the line they mean.
        for (const QString& line : sheet) {
            const qsizetype at = line.indexOf(caption);
            if (at < 0)
                continue;
            // What follows the caption is taken as one number once commas, colons and outer blanks
            // are gone: " : 162,000" becomes 162000. A minus sign after the caption is kept. Other
            // text behind the amount would make toLongLong return 0.
            QString amount = line.mid(at + caption.size());
            amount.remove(u',').remove(u':');
            return Currency(amount.trimmed().toLongLong());
        }
        // ASSERT and FAIL can't be used in a function that returns a value, so the failure is
        // recorded here and zero returned. The caller's comparison then still runs, and the whole
        // sheet is in the message.
        ADD_FAILURE() << "no line " << caption.toStdString() << " in\n" << sheet.join(u'\n').toStdString();
        return Currency();
    }

    // Returns sale `number` as the past receipts' return does on this path.
    void ReturnStored(int number)
    {
        // The two procedures name their parameters differently, so each side has its own list with
        // the same values in the same order. The RT parameters repeat the sale's own terminal and
        // business date, which keeps the return within the day whose figures are read next.
        const TProcParams params =
            HeadOffice()
                ? TProcParams{Param(QStringLiteral("A_CMCD"), QStringLiteral("9999")), Param(QStringLiteral("A_BUUT"), QStringLiteral("9999")),
                              Param(QStringLiteral("A_POID"), QStringLiteral("99")), Param(QStringLiteral("A_DATE"), BusinessDate()),
                              Param(QStringLiteral("A_NUMB"), number), Param(QStringLiteral("A_WORK"), QStringLiteral("100")),
                              Param(QStringLiteral("A_PGID"), QStringLiteral("F608_receipt(Return)")),
                              Param(QStringLiteral("A_RT_BUUT"), QStringLiteral("9999")),
                              Param(QStringLiteral("A_RT_POID"), QStringLiteral("99")), Param(QStringLiteral("A_RT_DATE"), BusinessDate())}
                : TProcParams{Param(QStringLiteral("@sHCMCD"), QStringLiteral("9999")), Param(QStringLiteral("@SHBUUT"), QStringLiteral("9999")),
                              Param(QStringLiteral("@SHPOID"), QStringLiteral("99")), Param(QStringLiteral("@SHDATE"), BusinessDate()),
                              Param(QStringLiteral("@SHNUMB"), number), Param(QStringLiteral("@shwork"), QStringLiteral("100")),
                              Param(QStringLiteral("@shpgid"), QStringLiteral("F608_receipt(Return)")),
                              Param(QStringLiteral("@rt_buut"), QStringLiteral("9999")),
                              Param(QStringLiteral("@rt_poid"), QStringLiteral("99")), Param(QStringLiteral("@rt_date"), BusinessDate())};
        const TRowSet answer = HeadOffice() ? DM->ServerProc(QStringLiteral("GP_INSERT_F4100_Return"), params)
                                            : DM->LocalProc(QStringLiteral("GP_INSERT_F4100_Return_local"), params);
        // A failed ASSERT ends only this helper and not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on to check figures without
        // the return.
        ASSERT_EQ(answer.RowCount(), 1);
    }

    // OnBothPaths sets this before each pass. A helper called outside of it works on the local
    // side.
    TPath path_ = TPath::Local;
};

TEST_P(SettleStoreTest, FiguresAreTheDaysSalesByPaymentAndSaleType)
{
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        FourSales();
        const TRowSet rows = SettleStore::ReadFigures(HeadOffice());
        ASSERT_EQ(rows.RowCount(), 1);
        // The return lowers the amounts but is counted apart: cash is 14,000 + 3,000 - 4,000, CCAS
        // counts the two cash sales without it, and CCBA and BCAH hold its count and its 4,000.
        // Its guest is left out of CCUS, 1 + 2 + 1 = 4, and ccda is 27,000 / 4 = 6,750. The keys
        // are compared by address, which does no harm because the map is only walked and never
        // searched.
        const std::map<const char*, int> expected = {
            {"cash", 13000}, {"CARD", 14000}, {"SUME", 27000}, {"CHME", 27000}, {"yamt", 100000}, {"BCAH", 4000},
            {"CCAS", 2},     {"CCBA", 1},     {"CCAD", 2},     {"CCUS", 4},     {"ccda", 6750},  {"KYOI", 0},
            {"SUKU", 0},     {"kabu", 0},     {"josu", 3}};
        for (const auto& [column, value] : expected)
            EXPECT_EQ(Col(rows, column), Currency(value)) << column;
        EXPECT_EQ(rows.FieldByName(QStringLiteral("clst")).AsDateTime().date(), Day());
        // Float plus net cash: 100,000 + 13,000. Card sales do not enter the drawer.
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(113000));
    });
}

TEST_P(SettleStoreTest, AMiddleSettlementTakesTheSessionAndTheNextSessionStartsFromItsFloat)
{
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        FourSales();
        SettleStore::TCount count;
        // Pieces are indexed from 0 while the stored columns count from 1, so pieces[4] comes back
        // as PLMES5.
        count.pieces[0] = 1;
        count.pieces[2] = 1;
        count.pieces[4] = 3;
        count.total = 113000;
        count.hold = 113000;
        count.payout = 30000;
        count.payIn = 5000;
        // What stays after the hand-over: 113,000 counted, less 30,000 taken out, plus 5,000 put
        // in.
        count.nextFloat = 88000;
        ASSERT_TRUE(SettleStore::StoreMiddle(HeadOffice(), count, QStringLiteral("2013-05-02 09:00")));
        const TSettleRow middle = SettleStore::ReadLatestMiddle(HeadOffice());
        EXPECT_EQ(middle.kind, QStringLiteral("5"));
        EXPECT_EQ(middle.date, DayText());
        EXPECT_EQ(middle["PLCASH"], Currency(13000));
        EXPECT_EQ(middle["PLCARD"], Currency(14000));
        EXPECT_EQ(middle["PLYAMT"], Currency(100000));
        EXPECT_EQ(middle["PLNSAM"], Currency(88000));
        EXPECT_EQ(middle["PLKUMG"], Currency(113000));
        EXPECT_EQ(middle["PLJSCK"], Currency(30000));
        EXPECT_EQ(middle["PLMES5"], Currency(3));
        if (!HeadOffice()) {   // the local path logs the count it stored
            // The log holds the pieces four to a line: the first line is pieces 0 to 3 and the
            // next is pieces 4 to 7. The third line ends with the payout and the pay-in.
            EXPECT_TRUE(LogLines().contains(QStringLiteral(" 1,0,1,0"))) << LogLines().join(u'\n').toStdString();
            EXPECT_TRUE(LogLines().contains(QStringLiteral(" 3,0,0,0")));
            EXPECT_TRUE(LogLines().contains(QStringLiteral(" 0,30,000,5,000")));
        }

        // A later sale belongs to the next session only.
        Sale(5, "001", 5000, {{"001", 5000}});
        // The new session opens with the 88,000 left in the drawer and adds the 5,000 sale. The
        // 13,000 of the first session is already within that float and must not be added again.
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(93000));
        // The same count is stored once more, although the drawer now holds 93,000. The checks
        // that follow read only the session's sales, its opening float and the day's payouts, so
        // the counted total does not matter to them.
        ASSERT_TRUE(SettleStore::StoreMiddle(HeadOffice(), count, QStringLiteral("2013-05-02 10:00")));
        const TSettleRow second = SettleStore::ReadLatestMiddle(HeadOffice());
        EXPECT_EQ(second["PLCASH"], Currency(5000));
        EXPECT_EQ(second["PLCARD"], Currency(0));
        EXPECT_EQ(second["PLYAMT"], Currency(88000));
        // ReadFigures covers the whole day where a middle settlement row covers its session:
        // payouts are 30,000 twice, and cash is 13,000 + 5,000.
        const TRowSet day = SettleStore::ReadFigures(HeadOffice());
        EXPECT_EQ(Col(day, "jsck"), Currency(60000));
        EXPECT_EQ(Col(day, "cash"), Currency(18000));
    });
}

TEST_P(SettleStoreTest, TheClosingRowIsStoredReadBackAndClosesTheDay)
{
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        FourSales();
        // CheckClose answers true while the day is still open and false once its closing row
        // exists, as the end of this test shows.
        EXPECT_TRUE(DM->CheckClose()) << "a day without a closing row is not settled";
        SettleStore::TCount count;
        count.pieces[0] = 1;
        count.pieces[4] = 13;
        count.total = 113000;
        count.hold = 113000;
        count.nextFloat = 100000;
        // Counted 113,000 less the 100,000 that stays as the next float.
        count.payout = 13000;
        // Stands in for the settlement screen, which normally supplies these values by label name.
        // The amounts match FourSales and the float, so the stored row can be checked without
        // building a screen.
        const std::map<QString, Currency> figures = {{QStringLiteral("lab_Jn1"), 13000}, {QStringLiteral("lab_Jn4"), 14000},
                                                      {QStringLiteral("lab_Jn30"), 27000}, {QStringLiteral("lab_Jn8"), 100000},
                                                      {QStringLiteral("lab_Jn21"), 4}};
        // StoreClosing may ask for labels the map does not have; those read as zero instead of
        // ending the test.
        const auto figure = [&](const QString& label) {
            const auto at = figures.find(label);
            return at == figures.end() ? Currency() : at->second;
        };
        const QDateTime start(Day(), QTime(9, 0)), end(Day(), QTime(10, 20));
        ASSERT_TRUE(SettleStore::StoreClosing(HeadOffice(), figure, count, start, end)) << Home().Log().toStdString();
        const QVector<TSettleRow> rows = SettleStore::ReadClosingRows(HeadOffice());
        // No middle settlement was made, so the closing is the only row. Tests that settle in
        // between take the last row and check its kind.
        ASSERT_EQ(rows.size(), 1);
        const TSettleRow& closing = rows.first();
        // Kind "4" marks a closing and kind "5" a middle settlement. Both are read back into the
        // same row type, so the kind is what tells them apart.
        EXPECT_EQ(closing.kind, QStringLiteral("4"));
        EXPECT_EQ(closing["PLCASH"], Currency(13000));
        EXPECT_EQ(closing["PLCARD"], Currency(14000));
        EXPECT_EQ(closing["PLSUME"], Currency(27000));
        EXPECT_EQ(closing["PLYAMT"], Currency(100000));
        EXPECT_EQ(closing["PLNSAM"], Currency(100000));
        EXPECT_EQ(closing["PLMJCH"], Currency(13000));
        EXPECT_EQ(closing["PLMES5"], Currency(13));
        EXPECT_EQ(closing["PLCCUS"], Currency(4));
        EXPECT_EQ(closing.start, start);
        EXPECT_FALSE(DM->CheckClose()) << Home().Log().toStdString();
    });
}

TEST_P(SettleStoreTest, TheProductTableGroupsTheDaysItems)
{
    OnBothPaths([&] {
        Sale(1, "001", 9000, {{"001", 9000}});
        // SDAMT is the amount of the whole line: three pieces for 9,000 in all, not 9,000 each.
        Exec(Db(), QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDAMT, "
                                  "SDSAMT) VALUES ('9999', '9999', '99', ?, 1, 1, 'X00001', 3, 9000, 0)"),
             {DayText()});
        // Two null times set no limits, so the items of the whole day are grouped.
        const QVector<TProductRow> rows = SettleStore::ReadProducts(HeadOffice(), QDateTime(), QDateTime());
        // One item gives three rows: the heading of its group, with no code, then the item itself,
        // then the grand total. As the only group, the heading has a share of 100.
        ASSERT_EQ(rows.size(), 3);
        EXPECT_TRUE(rows[0].code.isEmpty());
        EXPECT_EQ(rows[0].share, Currency(100));
        EXPECT_EQ(rows[1].code, QStringLiteral("X00001"));
        EXPECT_EQ(rows[1].qty, Currency(3));
        EXPECT_EQ(rows[2].name, QStringLiteral("전체 합계"));
        EXPECT_EQ(rows[2].amount, Currency(9000));
    });
}

// A dish lowered after the kitchen had it is stored twice: the served line
// and a kitchen cancellation (SDOCFL 1) of the quantity taken back, with no
// amount. The product table counts what was served.
TEST_P(SettleStoreTest, TheProductTableCountsWhatWasServedNotTheKitchensCancellations)
{
    OnBothPaths([&] {
        Sale(1, "001", 9000, {{"001", 9000}});
        const QString insert = QStringLiteral(
            "INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDAMT, SDSAMT, SDOCFL) "
            "VALUES ('9999', '9999', '99', ?, 1, ?, 'X00001', ?, ?, 0, ?)");
        // The values after the date are the line number, the quantity, the amount and SDOCFL.
        Exec(Db(), insert, {DayText(), 1, 1, 9000, 0});
        // The cancellation has quantity -1 and amount 0. If it were summed too, the quantity would
        // come to 0 while the amount stayed 9,000, so it is the quantity checks that catch it.
        Exec(Db(), insert, {DayText(), 2, -1, 0, 1});
        const QVector<TProductRow> rows = SettleStore::ReadProducts(HeadOffice(), QDateTime(), QDateTime());
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1].qty, Currency(1));
        EXPECT_EQ(rows[1].amount, Currency(9000));
        EXPECT_EQ(rows[2].qty, Currency(1)) << "the grand total";
    });
}

TEST_P(SettleStoreTest, AClosingAfterMidnightWorksOnTheBusinessDate)
{
    // The clock stands on the next day; the business day is the one before.
    gConfig.StartDate = QDateTime(Day().addDays(-1), QTime(9, 0));
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(10000), QChar(1)));
        // The sale's SHDATE is the day before while its time stamp is on Day(). The 7,000 is found
        // only if the figures go by the business date.
        Sale(1, "001", 7000, {{"001", 7000}});
        EXPECT_EQ(SettleStore::ReadFigures(HeadOffice()).FieldByName(QStringLiteral("cash")).AsCurrency(), Currency(7000));
        SettleStore::TCount count;
        // The float of 10,000 plus 7,000 of cash.
        count.total = 17000;
        const auto figure = [](const QString& label) { return label == u"lab_Jn1" ? Currency(7000) : Currency(); };
        ASSERT_TRUE(SettleStore::StoreClosing(HeadOffice(), figure, count, QDateTime(), QDateTime()));
        const QVector<TSettleRow> rows = SettleStore::ReadClosingRows(HeadOffice());
        ASSERT_EQ(rows.size(), 1);
        // The closing row has to carry the business date as well. Dated by the clock, it would
        // belong to a day that has not been worked yet.
        EXPECT_EQ(rows[0].date, Day().addDays(-1).toString(QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(rows[0]["PLCASH"], Currency(7000));
    });
}

// The drawer: float, cash sales, expense income and payouts, a hand-over that
// found 5,000 more than the hold, later sales and payouts. At every step the
// hold amount, the settlement screen's total and the closing statement's
// "=정산총액" are the cash the drawer should hold; the closing marks the
// day's expense entries, which can no longer be deleted.
TEST_P(SettleStoreTest, TheDrawerTheSettlementAndTheClosingAgreeWithExpensesAndAHandOver)
{
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        FourSales();                                   // 13,000 cash kept
        Expense("2", 20000);
        Expense("1", 3000);
        std::unique_ptr<TF661_Settle> screen;
        // 100,000 float + 13,000 cash - 20,000 payout + 3,000 income = 96,000.
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(96000));
        EXPECT_EQ(ScreenTotal(screen), Currency(96000));

        SettleStore::TCount count;                     // counted 101,000: 5,000 over
        count.total = 101000;
        count.hold = 96000;
        // Counted less hold, so a surplus is positive: 101,000 - 96,000. The settlement screen
        // shows the same difference the other way round, as hold less counted.
        count.overShort = 5000;
        // Measured against the counted money, not the hold: 101,000 - 1,000 leaves the next float
        // of 100,000.
        count.payout = 1000;
        count.nextFloat = 100000;
        ASSERT_TRUE(SettleStore::StoreMiddle(HeadOffice(), count, QStringLiteral("2013-05-02 09:00")));
        const TSettleRow middle = SettleStore::ReadLatestMiddle(HeadOffice());
        EXPECT_EQ(middle["PLKABU"], Currency(5000));
        EXPECT_EQ(middle["PLKYJI"], Currency(20000));
        EXPECT_EQ(middle["PLKYIB"], Currency(3000));
        // 27,000 / 1.1 is 24,545.45, cut to whole won. The tax is the rest, 27,000 - 24,545 =
        // 2,455, so net and tax add up to the sales exactly.
        EXPECT_EQ(middle["PLGAMT"], Currency(24545)) << "27,000 of real sales, net as the screen splits it";
        EXPECT_EQ(middle["PLTAX"], Currency(2455));
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(100000)) << "the next float, all in the drawer";
        EXPECT_EQ(ScreenTotal(screen), Currency(100000));

        Sale(5, "001", 5000, {{"001", 5000}});
        Expense("2", 2000);
        // Counted from the hand-over on: 100,000 + 5,000 - 2,000. The expenses of the first
        // session were settled with it and are not taken off again.
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(103000));
        EXPECT_EQ(ScreenTotal(screen), Currency(103000));
        EXPECT_EQ(screen->Figure(QStringLiteral("lab_Jn17")), Currency(-5000)) << "hold less counted";

        // This count matches the hold, so overShort is left unset. The difference of 5,000
        // expected in the closing row below comes from the hand-over earlier in the day.
        SettleStore::TCount closing;
        closing.total = 103000;
        closing.hold = 103000;
        closing.nextFloat = 100000;
        closing.payout = 3000;
        // The figures come from the screen built by the last ScreenTotal call, so that call has to
        // follow the last sale and expense of the day.
        const auto figure = [&](const QString& label) { return screen->Figure(label); };
        ASSERT_TRUE(SettleStore::StoreClosing(HeadOffice(), figure, closing, QDateTime(Day(), QTime(9, 0)),
                                              QDateTime(Day(), QTime(18, 0))));
        const QVector<TSettleRow> rows = SettleStore::ReadClosingRows(HeadOffice());
        ASSERT_FALSE(rows.isEmpty());
        const TSettleRow& row = rows.last();
        ASSERT_EQ(row.kind, QStringLiteral("4"));
        // The screen's figure is -5,000, but the row stores a surplus as positive. A changed sign
        // here would make middle and closing rows contradict each other.
        EXPECT_EQ(row["PLKABU"], Currency(5000)) << "stored as the middle settlements store it";
        const QStringList sheet = ClosingSheet::Closing(row, SettleStore::SheetHead(), closing.nextFloat, closing.total, nullptr);
        EXPECT_TRUE(sheet.contains(SettleLine::Value(QStringLiteral("=정산총액"), Currency(103000)))) << sheet.join(u'\n').toStdString();

        // Used twice: with DEPLSEQ added it counts the entries tied to this closing, and alone it
        // counts all the entries of the terminal's day.
        const QString entries = QStringLiteral("SELECT COUNT(*) FROM F6200 WHERE DEPOID = '99' AND DEDATE = ?");
        // Three entries, though two of them were booked before the hand-over: the closing takes in
        // the whole day and not just its last session.
        EXPECT_EQ(Scalar(Db(), entries + QStringLiteral(" AND DEPLSEQ = ?"), {BusinessDate(), row["PLSEQ"].wholeWon()}).toInt(), 3)
            << "each entry taken into the closing";
        EXPECT_TRUE(ExpenseDeleteRefused(1));
        EXPECT_EQ(ExpenseAnswer("2", 1000).FieldByName(QStringLiteral("REFUSED")).AsInteger(), 1)
            << "nothing is added to a closed day";
        // Still three, so neither the refused deletion nor the refused entry changed the table.
        EXPECT_EQ(Scalar(Db(), entries, {BusinessDate()}).toInt(), 3);
    });
}

// A voucher paying more than the bill is given back in cash (SHNAMT): the
// settlement, the hold amount and a middle settlement take it out of the drawer.
TEST_P(SettleStoreTest, CashHandedBackOverAVoucherLeavesTheDrawer)
{
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        const auto voucherSale = [&](int number, int bill, int voucher) {
            // Sale does not write SHNAMT, so the change handed back is set on the header
            // afterwards. For a bill of 5,000 and a voucher of 13,000 it is 8,000.
            Sale(number, "001", bill, {{"007", voucher}});
            Exec(Db(), QStringLiteral("UPDATE F4100 SET SHNAMT = ? WHERE SHDATE = ? AND SHNUMB = ?"),
                 {voucher - bill, BusinessDate(), number});
        };
        voucherSale(1, 5000, 13000);
        EXPECT_EQ(Col(SettleStore::ReadFigures(HeadOffice()), "namt"), Currency(8000));
        std::unique_ptr<TF661_Settle> screen;
        // No cash came in, so the drawer is the float less the change: 100,000 - 8,000.
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(92000));
        EXPECT_EQ(ScreenTotal(screen), Currency(92000));

        SettleStore::TCount count;
        count.total = 92000;
        count.hold = 92000;
        count.nextFloat = 92000;
        ASSERT_TRUE(SettleStore::StoreMiddle(HeadOffice(), count, QStringLiteral("2013-05-02 09:00")));
        EXPECT_EQ(SettleStore::ReadLatestMiddle(HeadOffice())["PLNAMT"], Currency(8000)) << "the session's hand-back";
        // The 8,000 is already missing from the next float of 92,000. Taking it off once more
        // would give 84,000.
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(92000));

        voucherSale(2, 8000, 10000);
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(90000));
        EXPECT_EQ(ScreenTotal(screen), Currency(90000));
        // The screen shows the hand-backs of the whole day, 8,000 + 2,000, although the first was
        // settled at the hand-over.
        EXPECT_EQ(screen->Figure(QStringLiteral("lab_Jn14")), Currency(10000));
    });
}

// Cash sales, a prepayment deposit and its cash refund, a certificate sold
// and a receivable paid in, in cash: the hold amount, the screen's total, the
// summary sheet, the middle sheets printed at a hand-over counted exactly,
// and after the closing its statement, reprint and preview all give the
// cash the drawer holds.
TEST_P(SettleStoreTest, EverySettlementTotalIsTheDrawerWithPrepaymentRefunds)
{
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        Sale(1, "001", 10000, {{"001", 10000}});
        Sale(2, "002", 20000, {{"001", 20000}});   // deposit
        // The header amount is positive and the payment negative. The drawer must follow the
        // payment row, or the refund would add 5,000 instead of taking it out.
        Sale(3, "017", 5000, {{"001", -5000}});    // its refund, paid out
        Sale(4, "023", 30000, {{"001", 30000}});   // certificate sold
        Sale(5, "016", 7000, {{"001", 7000}});     // receivable paid in
        // 100,000 + 10,000 + 20,000 - 5,000 + 30,000 + 7,000.
        const Currency drawer(162000);
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), drawer);
        std::unique_ptr<TF661_Settle> screen;
        EXPECT_EQ(ScreenTotal(screen), drawer);
        // Captures the pointer by reference, so after a later ScreenTotal call it reads the new
        // screen. StoreClosing further down depends on that to get the figures with the second
        // refund.
        const auto figure = [&](const QString& label) { return screen->Figure(label); };
        const QStringList summary = SettlementSheet::Summary(SettleStore::SheetHead(), figure);
        EXPECT_EQ(Printed(summary, QStringLiteral("총 정산총액")), drawer);
        // The minus sign is part of the caption searched for, so the amount behind it reads as a
        // positive 5,000.
        EXPECT_EQ(Printed(summary, QStringLiteral("-선입금환불")), Currency(5000));

        SettleStore::TCount count;   // the hand-over counts exactly the drawer
        count.total = drawer;
        count.hold = drawer;
        // Nothing is taken out at the hand-over, so the next session opens with the full 162,000.
        count.nextFloat = drawer;
        ASSERT_TRUE(SettleStore::StoreMiddle(HeadOffice(), count, QStringLiteral("2013-05-02 09:00")));
        const TSettleRow middle = SettleStore::ReadLatestMiddle(HeadOffice());
        const QStringList handOver =
            ClosingSheet::MiddleAfterCount(middle, SettleStore::SheetHead(), drawer, QStringLiteral("162,000"), {});
        EXPECT_EQ(Printed(handOver, QStringLiteral("정  산  총  액")), drawer);
        EXPECT_EQ(Printed(handOver, QStringLiteral("금  고  잔  액")), drawer);
        EXPECT_EQ(Printed(ClosingSheet::MiddleInCombinedPrint(middle, SettleStore::SheetHead(), drawer, drawer, nullptr),
                          QStringLiteral("정  산  총  액")),
                  drawer);

        Sale(6, "017", 2000, {{"001", -2000}});   // a refund of the next session
        const Currency closingDrawer = drawer - Currency(2000);
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), closingDrawer);
        EXPECT_EQ(ScreenTotal(screen), closingDrawer);
        SettleStore::TCount closing;
        closing.total = closingDrawer;
        closing.hold = closingDrawer;
        closing.nextFloat = Currency(100000);
        // 160,000 in the drawer less the 100,000 that stays, so 60,000 is taken out.
        closing.payout = closingDrawer - Currency(100000);
        ASSERT_TRUE(SettleStore::StoreClosing(HeadOffice(), figure, closing, QDateTime(Day(), QTime(9, 0)),
                                              QDateTime(Day(), QTime(18, 0))));
        const QVector<TSettleRow> rows = SettleStore::ReadClosingRows(HeadOffice());
        ASSERT_FALSE(rows.isEmpty());
        const TSettleRow& row = rows.last();
        ASSERT_EQ(row.kind, QStringLiteral("4"));
        // Both refunds of the day, 5,000 from before the hand-over and 2,000 from after it.
        EXPECT_EQ(row["PLPRERETURN"], Currency(7000));
        const TSheetHead head = SettleStore::SheetHead();
        // The statement, the reprint and the preview are all built from the stored row, so a total
        // that differs between them would come from the way a sheet adds up its columns.
        EXPECT_EQ(Printed(ClosingSheet::Closing(row, head, closing.nextFloat, closing.total, nullptr),
                          QStringLiteral("=정산총액")),
                  closingDrawer);
        EXPECT_EQ(Printed(ReissueSheet::Settlement(row, head, nullptr), QStringLiteral(" 총 정산총액")), closingDrawer);
        EXPECT_EQ(Printed(ReissueSheet::Preview(row, {}, nullptr), QStringLiteral("정산총액")), closingDrawer);
    });
}

// A returned prepayment deposit gives the deposit back: the day's sales,
// cash sales and cash returns do not move, the prepayment taken nets to
// nothing, and the drawer is as before the deposit.
TEST_P(SettleStoreTest, AReturnedDepositMovesOnlyThePrepaymentFigures)
{
    OnBothPaths([&] {
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        Sale(1, "001", 10000, {{"001", 10000}});
        Sale(2, "002", 20000, {{"001", 20000}});
        // A receivable paid in and then returned goes through the same checks: SUKU has to end at
        // 0 and the 7,000 has to leave the drawer.
        Sale(3, "016", 7000, {{"001", 7000}});
        ASSERT_NO_FATAL_FAILURE(ReturnStored(2));
        ASSERT_NO_FATAL_FAILURE(ReturnStored(3));
        const TRowSet rows = SettleStore::ReadFigures(HeadOffice());
        // BCAH and CCBA stay at 0 because giving back a deposit or a receivable payment is not a
        // return of a sale, even though cash is paid out.
        const std::map<const char*, int> expected = {{"SUME", 10000}, {"cash", 10000}, {"BCAH", 0},
                                                     {"CCBA", 0},     {"KYOI", 0},     {"SUKU", 0}};
        for (const auto& [column, value] : expected)
            EXPECT_EQ(Col(rows, column), Currency(value)) << column;
        // Float plus the one real sale, 100,000 + 10,000.
        EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(110000));
        std::unique_ptr<TF661_Settle> screen;
        EXPECT_EQ(ScreenTotal(screen), Currency(110000));
    });
}

// Each payment kind in the column the settlement screen gives it. A
// receivable paid in with a bill is paid beside the bill (cash first, then
// card); the carrier discount cards and the backup terminal's cards have
// columns of their own, the latter also counted in the card total.
TEST_P(SettleStoreTest, EveryPaymentKindHasItsSettlementColumn)
{
    // One bill of 10,000 per case, with its payment rows, the columns they should fill and the
    // cash they should leave in the drawer on top of the float.
    const struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> payments;
        // Marks the card rows with SSSYTY '2' after the sale is stored, since Sale has no argument
        // for it.
        bool forced;
        std::map<const char*, int> figures;
        int drawer;
    } cases[] = {
        {"forced card", {{"003", 4000}}, true, {{"CARD", 4000}, {"damm", 4000}, {"cash", 0}}, 0},
        {"receivable paid in, in cash", {{"014", 5000}, {"001", 15000}}, false,
         {{"cash", 10000}, {"misucash", 5000}, {"SUKU", 5000}, {"SUME", 10000}}, 15000},
        {"receivable paid in by card", {{"014", 3000}, {"003", 13000}}, false,
         {{"CARD", 10000}, {"misuCARD", 3000}, {"cash", 0}}, 0},
        {"prepayment paid in as used", {{"015", 4000}, {"001", 6000}}, false, {{"KSUN", 4000}, {"cash", 6000}}, 6000},
        {"carrier discount cards", {{"019", 1000}, {"022", 500}, {"003", 10000}}, false,
         {{"KTDC", 1500}, {"CARD", 10000}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnBothPaths([&] {
            // Each case stores its bill under number 1, so the previous one has to go first or its
            // amounts would be added in.
            Exec(Db(), QStringLiteral("DELETE FROM F4102"));
            Exec(Db(), QStringLiteral("DELETE FROM F4100"));
            // The float is stored once for each side, during the first case, and the deletions
            // above leave it in place. c is a reference into the array, which is why comparing
            // addresses finds the first case.
            if (&c == &cases[0])
                ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
            Sale(1, "001", 10000, c.payments);
            if (c.forced)
                Exec(Db(), QStringLiteral("UPDATE F4102 SET SSSYTY = '2' WHERE SSKYTY = '003'"));
            const TRowSet rows = SettleStore::ReadFigures(HeadOffice());
            for (const auto& [column, value] : c.figures)
                EXPECT_EQ(Col(rows, column), Currency(value)) << column;
            // Only cash moves the drawer. With 5,000 of receivable and 15,000 paid in cash, all
            // 15,000 counts here although the cash column shows just the bill's 10,000.
            EXPECT_EQ(SettleStore::ReadHoldAmount(HeadOffice()), Currency(100000 + c.drawer));
            std::unique_ptr<TF661_Settle> screen;
            EXPECT_EQ(ScreenTotal(screen), Currency(100000 + c.drawer));
        });
    }
}

// Parameterised tests run only when their suite is instantiated, which this line does for the
// fixture.
KV_DATABASE_TEST_SUITE(SettleStoreTest);

} // namespace
