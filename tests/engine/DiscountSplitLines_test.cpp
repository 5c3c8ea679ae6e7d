// Units of a line that come back from the work copy with other flags than
// the rest of their line stand on a line of their own, under an ITEM_IDX of
// their own, with their set children.
#include "DiscountFixture.h"

namespace {

class SplitLinesTest : public DiscountTest {
protected:
    static QList<int> Idx()
    {
        QList<int> out;
        for (const TRecordView& r : Rows(DM->vtb_DTL))
            out << r.AsInteger(QStringLiteral("ITEM_IDX"));
        return out;
    }
};

TEST_F(SplitLinesTest, OneDiscountedUnitOfThreeGetsAnIndexOfItsOwn)
{
    AddLine({.idx = 120000100, .price = 1000, .qty = 3});
    ASSERT_TRUE(GoToLine(120000100));
    ASSERT_TRUE(DM->DtlToDsv(1));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    const QList<int> idx = Idx();
    ASSERT_EQ(idx.size(), 2);
    EXPECT_EQ(idx[0], 120000100);
    EXPECT_EQ(idx[1], 120000101);
    EXPECT_EQ(Lines(), (QStringList{"120000100:2", "120000101:1d"}));

    // Coming back without flags it joins its line again.
    ASSERT_TRUE(GoToLine(120000101));
    ASSERT_TRUE(DM->DtlToDsv(0));
    ASSERT_TRUE(DM->DsvToDtl(-1, false, false));
    EXPECT_EQ(Lines(), QStringList{"120000100:3"});
}

TEST_F(SplitLinesTest, AReturningSetUnitTakesItsChildrenUnderItsNewIndex)
{
    AddLine({.idx = 100, .price = 5000, .qty = 2, .set = true});
    AddLine({.idx = 101, .price = 0, .qty = 2, .parent = 100});
    ASSERT_TRUE(GoToLine(100));
    ASSERT_TRUE(DM->DtlToDsv(1));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    QStringList lines;
    for (const TRecordView& r : Rows(DM->vtb_DTL))
        lines << QStringLiteral("%1<%2:%3")
                     .arg(r.AsInteger(QStringLiteral("ITEM_IDX")))
                     .arg(r.AsInteger(QStringLiteral("PARENTID")))
                     .arg(r.AsFloat(QStringLiteral("ITEM_QTY")));
    EXPECT_EQ(lines, (QStringList{"100<0:1", "101<100:1", "102<0:1", "103<102:1"}));
}

// The shares of a pattern are filed under each line once: the unit's line
// and the rest of its line each have their own.
TEST_F(SplitLinesTest, EachPartOfASplitLineHasItsOwnShare)
{
    AddLine({.idx = 120000100, .price = 1000, .qty = 3});
    ASSERT_TRUE(GoToLine(120000100));
    ASSERT_TRUE(DM->DtlToDsv(1));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    AddPattern({.seq = 1, .rate = 10});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    QStringList shares;
    for (const TRecordView& r : Rows(DM->vtb_DCD))
        shares << QStringLiteral("%1:%2").arg(r.AsInteger(QStringLiteral("DIIDX"))).arg(r.AsCurrency(QStringLiteral("DI_TTL")).wholeWon());
    EXPECT_EQ(shares, (QStringList{"120000100:200", "120000101:100"}));
}

} // namespace
