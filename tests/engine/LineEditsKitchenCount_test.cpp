/*
 * Checks that kitchenCnt raises the stored TCNUMB and returns the new number, 41 giving 42, and
 * that ClearAllLcTbls makes it start again from 1.
 */
#include "support/LocalTerminalTest.h"

#include <gtest/gtest.h>

namespace {

class KitchenCountTest : public LocalTerminalTest {};

TEST_P(KitchenCountTest, NumbersStartAgainAfterTheStoreClose)
{
    Local(QStringLiteral("UPDATE TBLCNT SET TCNUMB = 41 WHERE TCCODE = '001'"));
    EXPECT_EQ(DM->kitchenCnt(), 42);
    ASSERT_TRUE(DM->ClearAllLcTbls());
    EXPECT_EQ(DM->kitchenCnt(), 1);
    EXPECT_EQ(DM->kitchenCnt(), 2);
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT TCNUMB FROM TBLCNT WHERE TCCODE = '001'")).toInt(), 2);
}

TEST_P(KitchenCountTest, MissingCounterGivesZero)
{
    Local(QStringLiteral("DELETE FROM TBLCNT"));
    EXPECT_EQ(DM->kitchenCnt(), 0);
    // Without the table the statement itself fails; the error is logged and the caller still gets
    // 0.
    Local(QStringLiteral("DROP TABLE TBLCNT"));
    EXPECT_EQ(DM->kitchenCnt(), 0);
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.kitchenCnt Error:"))) << Home().Log().toStdString();
}

KV_DATABASE_TEST_SUITE(KitchenCountTest);

} // namespace
