// The expense book from the sale screen ("일일경비"): an expense booked
// under the business day at the head office with its partner, the day's
// sheet printed on the receipt printer, and the entry deleted again.
#include "Journey.h"

namespace {

class ExpenseBook : public Journey {
protected:
    TRows Entries()
    {
        return office.Rows(QStringLiteral("SELECT DEDATE, DEGUBN, DECCCD, DEAMT, DEPOID, DEWORK, DEADNB, DEPLSEQ FROM F6200 "
                                          "WHERE DECMCD = '9999' AND DEBUUT = '9999' AND DEDATE = ?"),
                           {QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    }
};

TEST_F(ExpenseBook, BooksPrintsAndDeletesAnExpenseOfTheDay)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/text=일일경비"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F636_EailyExpense"), 20000)) << till.Log().toStdString();
    EXPECT_EQ(till.Text(QStringLiteral("F636_EailyExpense/cb_tgmall")), QStringLiteral("없음"));

    // An account from the list, an amount, the first partner.
    till.Press(QStringLiteral("F636_EailyExpense/grid_Addresslist"), QPoint(60, 57));   // the second row
    EXPECT_EQ(till.Text(QStringLiteral("F636_EailyExpense/edt_Eailylist")), QStringLiteral("소모품 구입"));
    till.Type(QStringLiteral("15000"), QStringLiteral("F636_EailyExpense/edt_Money"));
    till.Key(QStringLiteral("Down"), QStringLiteral("F636_EailyExpense/cb_tgmall"));
    EXPECT_EQ(till.Text(QStringLiteral("F636_EailyExpense/cb_tgmall")), QStringLiteral("신선농산"));
    till.Press(QStringLiteral("F636_EailyExpense/btn_ok"));
    Confirm(QStringLiteral("일일경비 등록하시겠습니까?"), QStringLiteral("등록되었습니다"));

    const TRows stored = Eventually([this] { return Entries(); });
    ASSERT_EQ(stored.size(), 1);
    const QVariantMap& entry = stored.first();
    EXPECT_EQ(entry.value(QStringLiteral("DEGUBN")).toString(), QStringLiteral("2"));   // an expense, paid out
    EXPECT_EQ(entry.value(QStringLiteral("DECCCD")).toString(), QStringLiteral("002"));
    EXPECT_EQ(entry.value(QStringLiteral("DEAMT")).toInt(), 15000);
    EXPECT_EQ(entry.value(QStringLiteral("DEPOID")).toString(), QStringLiteral("99"));
    EXPECT_EQ(entry.value(QStringLiteral("DEADNB")).toString(), QStringLiteral("20000001"));
    EXPECT_EQ(entry.value(QStringLiteral("DEPLSEQ")).toInt(), 0);
    EXPECT_EQ(till.Text(QStringLiteral("F636_EailyExpense/edt_EailySum")), QStringLiteral("15,000"));

    till.Press(QStringLiteral("F636_EailyExpense/btn_Eailyprint"));
    ExpectGolden(PrintedUntilCut(), QStringLiteral("expense_book"));

    till.Press(QStringLiteral("F636_EailyExpense/grid_Eailyexpenselist"), QPoint(40, 35));
    till.Press(QStringLiteral("F636_EailyExpense/btn_Eailydel"));
    Confirm(QStringLiteral("삭제 하시겠습니까?"));
    // The list is read again once the head office has deleted the entry.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F636_EailyExpense/edt_EailySum"), QStringLiteral("0")));
    EXPECT_TRUE(Entries().isEmpty());

    till.Press(QStringLiteral("F636_EailyExpense/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F636_EailyExpense")));
    EXPECT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
}

// The book's statistics: the day's expense by its account, and "출 금" back
// on the book's list of payouts.
TEST_F(ExpenseBook, TheStatisticsSumTheDaysExpenseByItsAccount)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/text=일일경비"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F636_EailyExpense"), 20000)) << till.Log().toStdString();
    till.Press(QStringLiteral("F636_EailyExpense/grid_Addresslist"), QPoint(60, 57));   // 소모품 구입
    till.Type(QStringLiteral("15000"), QStringLiteral("F636_EailyExpense/edt_Money"));
    till.Press(QStringLiteral("F636_EailyExpense/btn_ok"));
    Confirm(QStringLiteral("일일경비 등록하시겠습니까?"), QStringLiteral("등록되었습니다"));
    ASSERT_EQ(Eventually([this] { return Entries(); }).size(), 1);

    till.Press(QStringLiteral("F636_EailyExpense/btn_Statistic"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F636_EailyExpenseStatistic")));
    const QString figures = QStringLiteral("F636_EailyExpenseStatistic/grid_EailyExpenseStatisticlist");
    EXPECT_TRUE(till.ShowsText(figures, QStringLiteral("소모품 구입|출금|15,000"))) << till.Text(figures).toStdString();
    till.Press(QStringLiteral("F636_EailyExpenseStatistic/btn_Defraymentbig"));   // 출 금
    ASSERT_TRUE(till.Gone(QStringLiteral("F636_EailyExpenseStatistic")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F636_EailyExpense/edt_EailySum"), QStringLiteral("15,000")));
    till.Press(QStringLiteral("F636_EailyExpense/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F636_EailyExpense")));
}

}  // namespace
