// The deductions of a member's bill: one row per kind, whichever way it was
// entered, the receipt's receivable mark with it.
#include "engine/SaleFixture.h"
#include "engine/uKV_DataModule.h"
#include "records/Deductions.h"

#include <gtest/gtest.h>

namespace {

class DeductionsTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        if (HasFatalFailure())
            return;
        gConfig.CnUserID = QStringLiteral("U01");
        gConfig.ptStatue_stock.clear();
        Put(DM->vtb_MST, {{"BILL_AMT", 9000}}, false);
    }
    void TearDown() override
    {
        gConfig.ptStatue_stock.clear();
        SaleTest::TearDown();
    }

    // TYPE:AMOUNT:label of every row.
    QStringList Rows()
    {
        QStringList rows;
        TVirtualTable& sst = DM->vtb_SST;
        for (int i = 1; i <= sst.RecordCount(); ++i) {
            const TRecordView row = sst.RecordView(i);
            EXPECT_EQ(row.AsString("ADNB"), "U01");
            EXPECT_TRUE(row.AsBoolean("COMPUT_ON"));
            rows << QStringLiteral("%1:%2:%3").arg(row.AsString("TYPE")).arg(row.AsInteger("AMOUNT")).arg(row.AsString("CARD_NO"));
        }
        return rows;
    }
    int Received() { return DM->vtb_MST.FieldByName("RECVAMT").AsInteger(); }
};

struct TCase {
    TDeduction kind;
    const char* row;       // the row of 3,000
    const char* mark;      // the receipt's mark while it stands
    int received;          // what the row counts as money received
};

TEST_F(DeductionsTest, EachKindKeepsOneRowAndItsMark)
{
    const TCase cases[] = {{TDeduction::Prepay, "008:3000:선입금", "", 3000},
                           {TDeduction::PaidIn, "014:3000:미수입금", "미수입금", 0},
                           {TDeduction::OnAccount, "009:3000:미수처리", "미수처리", 3000}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.row);
        DM->vtb_SST.EmptyTable();
        gConfig.ptStatue_stock.clear();
        ASSERT_TRUE(BookDeduction(*DM, c.kind, Currency(5000)));
        ASSERT_TRUE(BookDeduction(*DM, c.kind, Currency(3000)));   // typed again: the one row changes
        EXPECT_EQ(Rows(), QStringList{QString::fromUtf8(c.row)});
        EXPECT_EQ(Received(), c.received);
        EXPECT_EQ(gConfig.ptStatue_stock, QString::fromUtf8(c.mark));
        ASSERT_TRUE(BookDeduction(*DM, c.kind, Currency()));
        EXPECT_TRUE(Rows().isEmpty());
        EXPECT_EQ(Received(), 0);
        EXPECT_TRUE(gConfig.ptStatue_stock.isEmpty()) << "the mark goes with its row";
    }
}

TEST_F(DeductionsTest, TakingBackOneKindLeavesTheOthersMark)
{
    ASSERT_TRUE(BookDeduction(*DM, TDeduction::PaidIn, Currency(2000)));
    ASSERT_TRUE(BookDeduction(*DM, TDeduction::OnAccount, Currency(9000)));
    EXPECT_EQ(gConfig.ptStatue_stock, "미수처리");
    ASSERT_TRUE(BookDeduction(*DM, TDeduction::PaidIn, Currency()));
    EXPECT_EQ(gConfig.ptStatue_stock, "미수처리");
    EXPECT_EQ(Rows(), QStringList{"009:9000:미수처리"});
}

}  // namespace
