// The finished-sale batch through the local twins of a terminal's database,
// on each engine: stored into the local sale tables and its number read back.
#include "support/LocalTerminalTest.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleBatchReceiverTexts.h"

#include "engine/uKV_DataModule.h"

#include <tuple>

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

// A sale's stored rows, its number and barcode left out: the same bill stored
// again must give the same rows.
QList<QStringList> SaleRows(const TRowSet& rows)
{
    QList<QStringList> out;
    for (int r = 0; r < rows.RowCount(); ++r) {
        QStringList row;
        for (const QString& column : rows.Columns()) {
            if (!column.endsWith(QLatin1String("NUMB"), Qt::CaseInsensitive)
                && !column.endsWith(QLatin1String("YBAR"), Qt::CaseInsensitive))
                row << column + u'=' + rows.Value(r, column).toString();
        }
        out << row;
    }
    return out;
}

// The local connection keeps its statements prepared from one sale to the
// next; a refused sale in between and the connection opened again change none
// of the rows a sale stores.
TEST_P(SaleBatchReceiverLocal, KeptStatementsStoreTheSameRowsAfterARefusedSaleAndAReopen)
{
    const QString text = Text({Header(), Payment(), Line(), Memo("it's hot"), Line("B00002", "-1.5"), Order()});
    const auto stored = [&](int number) {
        QList<QList<QStringList>> tables;
        for (const auto& [table, prefix, order] : {std::tuple{"F4100", "SH", "SHNUMB"}, {"F4101", "SD", "SDSEQ"},
                                                   {"F4102", "SS", "SSSEQ"}, {"F4106", "KM", "KMSEQ"},
                                                   {"F4104", "OB", "OBNUMB"}})
            tables << SaleRows(LocalRows(QStringLiteral("SELECT * FROM %1 WHERE %2NUMB = %3 ORDER BY %4")
                                             .arg(QLatin1String(table), QLatin1String(prefix))
                                             .arg(number)
                                             .arg(QLatin1String(order))));
        return tables;
    };
    ASSERT_NO_THROW(Send(text));
    const QList<QList<QStringList>> first = stored(5001);
    ASSERT_EQ(first[0].size(), 1);
    ASSERT_EQ(first[1].size(), 2);
    ASSERT_NO_THROW(Send(text));
    EXPECT_EQ(stored(5002), first);

    EXPECT_ANY_THROW(Send(text + "|:CM|$'a','b','c'"));
    EXPECT_EQ(LocalCount("F4100"), 2);
    EXPECT_EQ(LocalCount("F4101"), 4);
    EXPECT_EQ(DM->LocalProc("GP_SELECT_SALES_DATA_new1_local", Who()).FieldByName("sqno").AsInteger(), 5002);

    ASSERT_NO_THROW(Send(text));
    EXPECT_EQ(stored(5003), first);
    ASSERT_TRUE(DM->LDB_Open(false));
    ASSERT_NO_THROW(Send(text));
    EXPECT_EQ(stored(5004), first);
    EXPECT_EQ(DM->LocalProc("GP_SELECT_SALES_DATA_new1_local", Who()).FieldByName("sqno").AsInteger(), 5004);
}

KV_DATABASE_TEST_SUITE(SaleBatchReceiverLocal);

}  // namespace
