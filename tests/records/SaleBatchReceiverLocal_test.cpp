// The finished-sale batch through the local twins of a terminal's database,
// on each engine: stored into the local sale tables and its number read back.
#include "support/LocalTerminalTest.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleBatchReceiverTexts.h"

#include "engine/uKV_DataModule.h"

namespace {

using namespace batchtext;

class SaleBatchReceiverLocal : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();
    }

    static TProcParams Who() { return {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99")}; }

    void Send(const QString& text)
    {
        DM->LocalProc("GP_INSERT_SALES_DATA_new1_local",
                      TProcParams(Who()) << Param("@DATE", "20261216") << Param("@SQL", text));
    }
};

TEST_P(SaleBatchReceiverLocal, AWholeSaleIsStoredLocallyAndItsNumberReadBack)
{
    EXPECT_TRUE(DM->LocalProc("GP_SELECT_SALES_DATA_new1_local", Who()).IsEmpty());
    ASSERT_NO_THROW(Send(Text({Header(), Payment(), Line(), Share(), Memo("it's hot"), Line("B00002", "-1.5"),
                               Memo("bill"), Order(), Pattern()})));
    ASSERT_NO_THROW(Send(Text({Header(), Line()})));
    const TRowSet back = DM->LocalProc("GP_SELECT_SALES_DATA_new1_local", Who());
    ASSERT_EQ(back.RowCount(), 1);
    // Offline sales are counted apart from the head office's numbers.
    EXPECT_EQ(back.FieldByName("sqno").AsInteger(), 5002);
    EXPECT_EQ(back.FieldByName("barcode").AsString(), "9999992612165002");

    EXPECT_EQ(LocalCount("F4100"), 2);
    EXPECT_EQ(LocalCount("F4101", "SDNUMB = 5001"), 2);
    EXPECT_EQ(LocalCount("F4102", "SSNUMB = 5001"), 1);
    EXPECT_EQ(LocalCount("F4105", "CMNUMB = 5001 AND CMSEQ = 1 AND CMHPSQ = 7"), 1);
    EXPECT_EQ(LocalCount("F4106", "KMNUMB = 5001"), 2);
    EXPECT_EQ(LocalCount("F4104", "OBNUMB = 5001"), 1);
    EXPECT_EQ(LocalCount("F4400", "TIMENUMB = 5001 AND TIYBAR = '9999992612165001'"), 1);
    const TRowSet line = LocalRows("SELECT SDQTY FROM F4101 WHERE SDNUMB = 5001 AND SDSEQ = 2");
    EXPECT_DOUBLE_EQ(line.FieldByName("SDQTY").AsFloat(), -1.5);
    const TRowSet memo = LocalRows("SELECT KMBIGO FROM F4106 WHERE KMNUMB = 5001 AND KMSEQ = 1");
    EXPECT_EQ(memo.FieldByName("KMBIGO").AsString(), "it's hot");
}

TEST_P(SaleBatchReceiverLocal, ARefusedTextLeavesTheLocalTablesAsTheyWere)
{
    EXPECT_ANY_THROW(Send(Text({Header(), Line(), Memo("x")}) + "|:CM|$'a','b','c'"));
    EXPECT_EQ(LocalCount("F4100"), 0);
    EXPECT_EQ(LocalCount("F4106"), 0);
    EXPECT_TRUE(DM->LocalProc("GP_SELECT_SALES_DATA_new1_local", Who()).IsEmpty());
}

TEST_P(SaleBatchReceiverLocal, ASaleStoredLocallyIsKeptOnceForTheUpload)
{
    const QString text = Text({Header(), Payment(), Line()});
    const TProcParams who = TProcParams(Who()) << Param("@DATE", "20261216");
    const TRowSet next = DM->LocalProc(QString::fromLatin1(SaleNumberLocalProcedure), who);
    ASSERT_EQ(next.FieldByName("barcode").AsString(), "9999992612165001");
    for (int send = 0; send < 2; ++send)
        ASSERT_NO_THROW(DM->LocalProc("GP_INSERT_SALES_DATA_new1_local",
                                      TProcParams(who) << Param("@SQL", text) << Param("@YBAR", "9999992612165001")));
    EXPECT_EQ(LocalCount("F4100"), 1);
    const TRowSet log = LocalRows("SELECT TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA, TLOK FROM TBLSALELOG");
    ASSERT_EQ(log.RowCount(), 1);
    EXPECT_EQ(log.FieldByName("TLDATE").AsString(), "20261216");
    EXPECT_EQ(log.FieldByName("TLPOID").AsString(), "99");
    EXPECT_EQ(log.FieldByName("TLNUMB").AsInteger(), 1);
    EXPECT_EQ(log.FieldByName("TLDATA").AsString(), SaleUploadText("9999992612165001", text));
    EXPECT_TRUE(log.FieldByName("TLOK").IsNull());
    EXPECT_EQ(DM->LocalProc(QString::fromLatin1(SaleNumberLocalProcedure), who).FieldByName("barcode").AsString(), "9999992612165002");
}

KV_DATABASE_TEST_SUITE(SaleBatchReceiverLocal);

}  // namespace
