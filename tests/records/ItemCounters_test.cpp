#include "engine/LineEditsBill.h"
#include "support/LocalTerminalTest.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

constexpr bool kRemaining = false;
constexpr bool kSold = true;

class ItemCountersTest : public LocalTerminalTest {
protected:
    // The bill: one line per (item code, pieces), cancelled lines with a negative quantity.
    void Bill(std::initializer_list<std::pair<const char*, double>> lines, bool cancelled = false)
    {
        DM->vtb_DTL.EmptyTable();
        int idx = 0;
        for (const auto& [code, qty] : lines)
            AddLine(*DM, {.idx = ++idx, .qty = qty, .cancelled = cancelled, .code = QString::fromLatin1(code)});
    }

    void SetCounter(const char* code, bool kind, int count)
    {
        Local(QStringLiteral("INSERT INTO TBLSTC (ITMCD, ATYPE, ACOUNT) VALUES ('%1', %2, %3)")
                      .arg(QLatin1String(code))
                      .arg(kind ? 1 : 0)
                      .arg(count));
    }

    // Every counter as "ITMCD/ATYPE=ACOUNT", in code order.
    QStringList Counters()
    {
        QSqlQuery q(DM->LocalConnection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ITMCD, ATYPE, ACOUNT FROM TBLSTC ORDER BY ITMCD, ATYPE")));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + '/' + q.value(1).toString() + '=' + q.value(2).toString();
        return out;
    }
};

TEST_P(ItemCountersTest, RemainingCountRunsDownAndIsUsedUp)
{
    SetCounter("000001", kRemaining, 10);
    SetCounter("000002", kRemaining, 4);
    Bill({{"000001", 3}});
    EXPECT_TRUE(DM->UpdateSTC(kRemaining, true));
    EXPECT_EQ(Counters(), (QStringList{"000001/0=7", "000002/0=4"}));

    Bill({{"000001", 7}});
    EXPECT_TRUE(DM->UpdateSTC(kRemaining, true));
    EXPECT_EQ(Counters(), QStringList{"000002/0=4"});   // no count shown any more

    EXPECT_TRUE(DM->UpdateSTC(kRemaining, true));       // an item without a count is not counted
    EXPECT_EQ(Counters(), QStringList{"000002/0=4"});
}

TEST_P(ItemCountersTest, ReturnGivesRemainingPiecesBack)
{
    SetCounter("000001", kRemaining, 5);
    Bill({{"000001", 2}});
    EXPECT_TRUE(DM->UpdateSTC(kRemaining, false));
    EXPECT_EQ(Counters(), QStringList{"000001/0=7"});

    // A return as large as the count left adds to it just the same.
    SetCounter("000002", kRemaining, 5);
    Bill({{"000002", 5}, {"000003", 4}});
    EXPECT_TRUE(DM->UpdateSTC(kRemaining, false));
    EXPECT_EQ(Counters(), (QStringList{"000001/0=7", "000002/0=10"}));   // 000003 has no count to add to

    // A cancelled line was never sold: nothing comes back.
    Bill({{"000001", -2}}, true);
    EXPECT_TRUE(DM->UpdateSTC(kRemaining, false));
    EXPECT_EQ(Counters(), (QStringList{"000001/0=7", "000002/0=10"}));
}

TEST_P(ItemCountersTest, CancelledLineTakesNoRemainingPiecesOff)
{
    SetCounter("000001", kRemaining, 5);
    Bill({{"000001", -2}}, true);
    EXPECT_TRUE(DM->UpdateSTC(kRemaining, true));
    EXPECT_EQ(Counters(), QStringList{"000001/0=5"});
}

TEST_P(ItemCountersTest, SoldCounterCountsSalesAndReturns)
{
    Bill({{"000001", 2}});
    EXPECT_TRUE(DM->UpdateSTC(kSold, true));
    EXPECT_EQ(Counters(), QStringList{"000001/1=2"});
    EXPECT_TRUE(DM->UpdateSTC(kSold, true));
    EXPECT_EQ(Counters(), QStringList{"000001/1=4"});

    Bill({{"000001", 4}});
    EXPECT_TRUE(DM->UpdateSTC(kSold, false));
    EXPECT_EQ(Counters(), QStringList{"000001/1=0"});   // the row stays

    Bill({{"000001", -3}}, true);
    EXPECT_TRUE(DM->UpdateSTC(kSold, true));
    EXPECT_EQ(Counters(), QStringList{"000001/1=0"});
}

TEST_P(ItemCountersTest, EmptyBillMovesNothing)
{
    SetCounter("000001", kSold, 3);
    EXPECT_FALSE(DM->UpdateSTC(kSold, true));
    EXPECT_EQ(Counters(), QStringList{"000001/1=3"});
}

TEST_P(ItemCountersTest, CountingSetsTheRemainingCounts)
{
    SetCounter("000003", kRemaining, 1);
    Bill({{"000001", 12}, {"000002", 6}});
    EXPECT_TRUE(DM->DtlToSTC(kRemaining));
    EXPECT_EQ(Counters(), (QStringList{"000001/0=12", "000002/0=6", "000003/0=1"}));

    // Counting again sets, it does not add; of two lines of one item the later one counts.
    Bill({{"000001", 5}, {"000002", 9}, {"000002", 2}});
    EXPECT_TRUE(DM->DtlToSTC(kRemaining));
    EXPECT_EQ(Counters(), (QStringList{"000001/0=5", "000002/0=2", "000003/0=1"}));

    DM->vtb_DTL.Close();
    EXPECT_FALSE(DM->DtlToSTC(kRemaining));
}

TEST_P(ItemCountersTest, StoppingACountRemovesItsCounters)
{
    for (const char* code : {"000001", "000002", "000003", "000004"}) {
        SetCounter(code, kRemaining, 5);
        SetCounter(code, kSold, 2);
    }
    Bill({{"000001", 1}, {"000002", 1}, {"000003", 1}});
    EXPECT_TRUE(DM->CancelSTC(kSold));
    EXPECT_EQ(Counters(), (QStringList{"000001/0=5", "000002/0=5", "000003/0=5", "000004/0=5", "000004/1=2"}));

    DM->vtb_DTL.EmptyTable();
    EXPECT_TRUE(DM->CancelSTC(kRemaining));
    EXPECT_EQ(Counters(), QStringList{"000004/1=2"});
}

TEST_P(ItemCountersTest, BillsFilterAndCursorStay)
{
    Bill({{"000001", 1}, {"000002", 1}, {"000003", 1}});
    DM->vtb_DTL.SetFilter([](const TRecordView& r) { return r.AsString(QStringLiteral("ITEM_CODE")) != "000002"; });
    DM->vtb_DTL.SetFiltered(true);
    DM->vtb_DTL.Last();
    EXPECT_TRUE(DM->UpdateSTC(kSold, true));
    EXPECT_EQ(Counters(), (QStringList{"000001/1=1", "000002/1=1", "000003/1=1"}));
    EXPECT_TRUE(DM->vtb_DTL.Filtered());
    EXPECT_EQ(Line(*DM, "ITEM_CODE").AsString(), QStringLiteral("000003"));
}

TEST_P(ItemCountersTest, FailureIsLogged)
{
    Bill({{"000001", 1}});
    Local(QStringLiteral("DROP TABLE TBLSTC"));
    EXPECT_FALSE(DM->UpdateSTC(kSold, true));
    EXPECT_FALSE(DM->DtlToSTC(kRemaining));
    EXPECT_FALSE(DM->CancelSTC(kSold));
    const QString log = Home().Log();
    for (const char* line : {"TDM.UpdateSTC Error:", "TDM.DtlToSTC Error:", "TDM.CancelSTC Error:"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
}

KV_DATABASE_TEST_SUITE(ItemCountersTest);

} // namespace
