// The amounts of the prepayment and receivables window.
#include "payment/PrepayReceivable.h"

#include <gtest/gtest.h>

namespace {

// Builds the amounts of one customer, calls Open and lets the tests press the window's buttons or
// type figures. Touch methods fill in the largest fitting amount, On methods take a typed one, and
// both update the same fields. Open has to come after the inputs, because it derives values such
// as the change c from them.
TPrepayReceivable Member(qint64 bill, qint64 received, qint64 prepay, qint64 stock, qint64 rcvAmt2 = 1)
{
    TPrepayReceivable a;
    a.bill = bill;
    a.recvAmt = received;
    a.prepay = prepay;
    a.stock = stock;
    a.rcvAmt2 = rcvAmt2;
    a.member = true;
    a.Open();
    return a;
}

TEST(PrepayReceivable, PayingInTheReceivable)
{
    struct Case {
        qint64 received, k, remain, change;
    };
    // With no bill, all the money can go to the 30000 owed: 50000 settles it and leaves 20000
    // change, while 20000 leaves 10000 owed.
    for (const Case& c : {Case{50000, 30000, 0, 20000}, Case{20000, 20000, 10000, 0}}) {
        TPrepayReceivable a = Member(0, c.received, 0, 30000);
        a.TouchStock();
        EXPECT_EQ(a.k, c.k) << c.received;
        EXPECT_EQ(a.misuinAmt, c.k);
        EXPECT_EQ(a.misuRemain, c.remain);
        EXPECT_EQ(a.c, c.change);
        EXPECT_EQ(a.statue, QStringLiteral("미수입금"));
    }
}

TEST(PrepayReceivable, UsingPrepayment)
{
    // The amount used is the smaller of the bill and the balance.
    for (const auto& [balance, used, left] : {std::tuple<qint64, qint64, qint64>{30000, 10000, 20000}, {4000, 4000, 0}}) {
        TPrepayReceivable a = Member(10000, 0, balance, 0);
        EXPECT_EQ(a.TouchPrepay(), QString());
        EXPECT_EQ(a.u, used);
        EXPECT_EQ(a.pryRemain, left);
    }
    TPrepayReceivable none = Member(10000, 0, 0, 0);
    EXPECT_EQ(none.TouchPrepay(), QStringLiteral("선입금이 잔액이 없습니다."));
    // 12000 received already covers the bill of 10000, so neither the button nor a typed 3000 may
    // draw on the prepayment.
    TPrepayReceivable over = Member(10000, 12000, 5000, 0);
    EXPECT_EQ(over.TouchPrepay(), QStringLiteral("선입금을 사용할수 없습니다."));
    over.OnPrepay(3000);
    EXPECT_EQ(over.u, 0);
}

TEST(PrepayReceivable, PuttingTheBillOnAccount)
{
    TPrepayReceivable a = Member(10000, 3000, 0, 0);
    EXPECT_EQ(a.TouchStockIn(), QString());
    EXPECT_EQ(a.n, 7000);
    EXPECT_EQ(a.misuRemain, 7000);
    EXPECT_EQ(a.statue, QStringLiteral("미수처리"));

    // Even 500 of unused prepayment blocks putting the bill on account.
    TPrepayReceivable prepaid = Member(10000, 3000, 500, 0);
    EXPECT_EQ(prepaid.TouchStockIn(), QStringLiteral("선입금 잔액이 있습니다.\r선입금잔액을 사용 하세요.."));
    EXPECT_EQ(prepaid.n, 0);
    // The last argument sets rcvAmt2 to 0, and then nothing goes on account.
    TPrepayReceivable noCredit = Member(10000, 3000, 0, 0, 0);
    noCredit.TouchStockIn();
    EXPECT_EQ(noCredit.n, 0);
    EXPECT_TRUE(noCredit.statue.isEmpty());
}

TEST(PrepayReceivable, TurningTheChangeIntoPrepayment)
{
    TPrepayReceivable a = Member(10000, 15000, 0, 0);
    EXPECT_EQ(a.c, 5000);
    a.TouchPrepayEx();
    EXPECT_EQ(a.x, 5000);
    a.OnPrepayEx(2000);
    EXPECT_EQ(a.x, 2000);
    EXPECT_EQ(a.c, 3000);
    // The limit is the whole change of 5000, not the 3000 still left in c after the previous
    // entry.
    a.OnPrepayEx(8000);
    EXPECT_EQ(a.x, 5000);
    EXPECT_EQ(a.c, 0);   // all of it kept: nothing is paid out
}

TEST(PrepayReceivable, WithoutAMemberNothingIsTaken)
{
    TPrepayReceivable a = Member(10000, 3000, 30000, 30000);
    // The flag is cleared after Open, so each action has to test it for itself.
    a.member = false;
    a.TouchStock();
    a.OnPrepay(5000);
    a.OnStockIn(5000);
    EXPECT_EQ(a.k, 0);
    EXPECT_EQ(a.u, 0);
    EXPECT_EQ(a.n, 0);
}

TEST(PrepayReceivable, MoneyShortOfTheBillPaysNoReceivableIn)
{
    // The 3000 received does not even cover the bill, so nothing is left over for the receivable
    // and it stays at 30000.
    TPrepayReceivable a = Member(10000, 3000, 0, 30000);
    a.TouchStock();
    EXPECT_EQ(a.k, 0);
    EXPECT_TRUE(a.statue.isEmpty());
    EXPECT_EQ(a.misuRemain, 30000);
}

} // namespace
