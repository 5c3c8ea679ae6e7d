/*
 * Checks an array type whose lowest and highest index are template arguments, from its bounds and
 * starting values to indexing, spans, copies and comparison. The tests share no state and each
 * makes its own arrays.
 */
#include "platform/BoundedArray.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <numeric>
#include <utility>

TEST(BoundedArray, BoundsAndCountFollowTheDeclaration)
{
    using Floors = TBoundedArray<qint8, 0, 19>;
    using Shifted = TBoundedArray<int, 1, 9>;
    using Single = TBoundedArray<QString, 5, 5>;
    // Both bounds belong to the array, so 0 to 19 makes 20 elements and 5 to 5 makes one. A wrong
    // bound stops the build.
    static_assert(Floors::Low() == 0 && Floors::High() == 19 && Floors::Count() == 20);
    static_assert(Shifted::Low() == 1 && Shifted::High() == 9 && Shifted::Count() == 9);
    static_assert(Single::Count() == 1);
    EXPECT_EQ(Shifted().span().size(), 9u);
}

TEST(BoundedArray, ElementsStartAtZeroAndEmpty)
{
    TBoundedArray<int, 1, 9> numbers;
    TBoundedArray<qint8, -2, 2> small;
    TBoundedArray<QString, 0, 3> texts;
    EXPECT_TRUE(std::all_of(numbers.begin(), numbers.end(), [](int v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](qint8 v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(texts.begin(), texts.end(), [](const QString& v) { return v.isEmpty(); }));
}

TEST(BoundedArray, IndexRunsFromLowToHighInOrder)
{
    TBoundedArray<int, 1, 9> a;
    for (int i = a.Low(); i <= a.High(); ++i)
        a[i] = i * 10;

    // Element Low comes first in the walk and in the span.
    const std::span<const int> s = std::as_const(a).span();
    EXPECT_EQ(s.front(), 10);
    EXPECT_EQ(s.back(), 90);
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0), 450);

    TBoundedArray<int, -2, 2> b;
    b[-2] = 7;
    b[2] = 9;
    // The span counts from 0 whatever Low is: index -2 is at 0, and index 2 is at 2 - (-2) = 4.
    EXPECT_EQ(b.span()[0], 7);
    EXPECT_EQ(b.span()[4], 9);
}

TEST(BoundedArray, SpanWritesThroughToTheElements)
{
    TBoundedArray<QString, 0, 2> a;
    std::span<QString> s = a.span();
    s[1] = QStringLiteral("2층");
    EXPECT_EQ(a[1], QStringLiteral("2층"));
    // A string holding one null character is not empty, so its size is 1.
    std::fill(s.begin(), s.end(), QString(QChar(0)));
    EXPECT_EQ(a[0], QString(QChar(0)));
    EXPECT_EQ(a[2].size(), 1);
}

TEST(BoundedArray, CopiesAreIndependentAndCompareByValue)
{
    TBoundedArray<int, 0, 3> a;
    a[2] = 5;
    TBoundedArray<int, 0, 3> b = a;
    EXPECT_EQ(a, b);
    b[2] = 6;
    EXPECT_EQ(a[2], 5);
    EXPECT_NE(a, b);
}

#ifndef QT_NO_DEBUG
// Built only when Qt debugging is on, since the index check is expected there. 0 and 10 lie just
// outside 1 to 9.
TEST(BoundedArrayDeathTest, IndexOutsideTheBoundsStopsADebugBuild)
{
    TBoundedArray<int, 1, 9> a;
    EXPECT_DEATH(a[0] = 1, "");
    EXPECT_DEATH(a[10] = 1, "");
}
#endif
