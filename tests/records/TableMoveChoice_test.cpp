#include "records/TableMoveChoice.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// 10 a plain line; 20 a set with components 21 and 22, and 23 an option of 22;
// 30 a line whose parent is not on the table.
const QList<TStoredLine> kSource{{10, 0, "A", true},  {20, 0, "B", true},  {21, 20, "C", false},
                                 {22, 20, "D", false}, {23, 22, "E", false}, {30, 99, "F", true}};

QList<int> Indices(const QList<TStoredLine>& lines)
{
    QList<int> out;
    for (const TStoredLine& line : lines)
        out << line.itemIdx;
    return out;
}

struct TChoiceCase {
    QList<int> chosen;
    QList<int> moved;
};

class TableMoveChoice : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(TableMoveChoice, LinesThatBelongTogetherMoveTogether)
{
    const TLineChoice choice = ChooseLines(kSource, GetParam().chosen);
    EXPECT_EQ(Indices(choice.moved), GetParam().moved);
    EXPECT_EQ(choice.moved.size() + choice.kept.size(), kSource.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, TableMoveChoice,
                         ::testing::Values(TChoiceCase{{10}, {10}},
                                           TChoiceCase{{20}, {20, 21, 22, 23}},   // a set with all its parts
                                           TChoiceCase{{23}, {20, 21, 22, 23}},   // a part brings its set
                                           TChoiceCase{{30}, {30}},               // parent elsewhere
                                           TChoiceCase{{77}, {}},                 // not on the table
                                           TChoiceCase{{30, 10, 10}, {10, 30}},   // in table order, once
                                           TChoiceCase{{}, {}}));

TEST(TableMoveChoiceAll, EveryLineChosenIsTheWholeTable)
{
    EXPECT_TRUE(ChooseLines(kSource, {10, 20, 30}).allLines());
    EXPECT_FALSE(ChooseLines(kSource, {10, 20}).allLines());
    EXPECT_FALSE(ChooseLines(kSource, {}).allLines());
    EXPECT_FALSE(ChooseLines({}, {10}).allLines());
}

TEST(TableMoveChoiceAll, OnlyDiscountsOfTheMovedLinesAloneGoWithThem)
{
    const QSet<QString> listed{"7|B", "8|B", "8|A", "9|C"};
    const auto patternItem = [&](int pattern, const QString& item) {
        return listed.contains(QString::number(pattern) + '|' + item);
    };
    const TLineChoice set = ChooseLines(kSource, {20});
    EXPECT_TRUE(DiscountGoesWithLines(set, {7, "1", 1}, patternItem));    // the set's own
    EXPECT_FALSE(DiscountGoesWithLines(set, {8, "1", 1}, patternItem));   // a kept line takes it too
    EXPECT_FALSE(DiscountGoesWithLines(set, {9, "1", 1}, patternItem));   // its line takes no pattern
    EXPECT_FALSE(DiscountGoesWithLines(set, {7, "1", 0}, patternItem));   // for the whole bill
    EXPECT_FALSE(DiscountGoesWithLines(set, {7, "2", 1}, patternItem));   // a payment
    const TLineChoice all = ChooseLines(kSource, {10, 20, 30});
    for (const TStoredDiscount& d : {TStoredDiscount{8, "1", 1}, TStoredDiscount{7, "2", 0}})
        EXPECT_TRUE(DiscountGoesWithLines(all, d, patternItem));
}

} // namespace
