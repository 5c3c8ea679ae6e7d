// The card-network requests the cash page relies on, while no network link
// is on the terminal: every request is refused with its reason and books
// nothing, and the corrections that need no network do their part.
#include "support/LocalTerminalTest.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/ModalAnswers.h"

namespace {

class SaleCashApproval : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.PosID = QStringLiteral("99");
        gConfig.CnUserID = QStringLiteral("0001");
        DM->ItemClear(false, false);
    }

    // A payment row as a card network or the pages leave it.
    static void Row(const char* type, int amount, const char* approval = "", bool cancellation = false, int ogSeq = 0)
    {
        TVirtualTable& t = DM->vtb_SST;
        const int rows = t.RecordCount();
        t.Append();
        t.FieldByName("SEQ").SetAsInteger(rows + 1);
        t.FieldByName("TYPE").SetAsString(QLatin1String(type));
        t.FieldByName("SSTYPE").SetAsString(QStringLiteral("1"));
        t.FieldByName("AMOUNT").SetAsCurrency(Currency(amount));
        t.FieldByName("APPROVAL_NO").SetAsString(QLatin1String(approval));
        t.FieldByName("CNCLAPR").SetAsBoolean(cancellation);
        t.FieldByName("OG_SEQ").SetAsInteger(ogSeq);
        t.FieldByName("COMPUT_ON").SetAsBoolean(true);
        t.Post();
    }

    static QStringList Kinds()
    {
        QStringList out;
        for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n)
            out << DM->vtb_SST.RecordView(n).AsString("TYPE") + ":" + DM->vtb_SST.RecordView(n).AsString("SEQ");
        return out;
    }
};

TEST_P(SaleCashApproval, ARequestIsRefusedWithItsReasonAndBooksNothing)
{
    for (bool online : {false, true}) {
        gConfig.CnChkSerIn = online;
        QString message;
        EXPECT_FALSE(DM->RequestApproval(0, Currency(15000), Currency(1364), QStringLiteral("9410123456789012=2512"),
                                         QStringLiteral("00"), QString(), QString(), QString(), QString(), false,
                                         QDateTime::currentDateTime(), message));
        EXPECT_TRUE(message.contains(QStringLiteral("VAN")))   // no card network routine on the test terminal
            << message.toStdString();
        EXPECT_TRUE(DM->vtb_SST.IsEmpty());
    }
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter(QStringLiteral("TDM.RequestApproval refused: kind 0, amount 15000")).size(), 2);
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("9410"))) << "card data never reaches the log";
}

TEST_P(SaleCashApproval, RowsWithoutAStandingApprovalAreDropped)
{
    Row("001", 5000);                  // cash
    Row("003", 12000, "30012345");     // approved card
    Row("003", -12000, "30012345", true);   // a card cancellation
    Row("007", 10000);                 // voucher
    Row("011", 500);                   // rounding cut
    Row("003", 3000, "30099999", true);     // a cancelled approval
    ASSERT_TRUE(DM->DelSstNotApp());
    EXPECT_EQ(Kinds(), (QStringList{"003:1", "007:2"}));
    EXPECT_EQ(LocalCount(QStringLiteral("TBLSST")), 2) << "the rest is kept with the open order";
    DM->ItemClear(false, false);
    EXPECT_FALSE(DM->DelSstNotApp()) << "nothing to drop";
}

TEST_P(SaleCashApproval, CancellingApprovalsNeedsTheNetworkOnlyWhenOneStands)
{
    QString message;
    Row("001", 5000);
    Row("003", 4000, "", false);   // a card row never approved
    EXPECT_TRUE(DM->ReturnRequest(message, true));
    EXPECT_TRUE(DM->CancelOkSst(message));

    Row("003", 12000, "30012345");
    EXPECT_FALSE(DM->ReturnRequest(message, true));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(LogLines().filter(QStringLiteral("TDM.RequestApproval refused: kind 1, amount 12000")).size(), 1);

    // Points saved with an approval: the cancellation is refused and said so.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    Row("013", 300, "OK000001");
    EXPECT_FALSE(DM->CancelOkSst(message));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("결제 승인 취소에 문제가 발생했습니다.")});
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 4) << "nothing removed";
}

TEST_P(SaleCashApproval, APastSaleConvertsOnlyItsStoredCashRows)
{
    QString message;
    Row("001", 2000, "", false, 0);   // cash added to the restored bill
    Row("003", 5000, "30012345", false, 2);
    EXPECT_TRUE(DM->ConverCashBill(QStringLiteral("01012345678"), QStringLiteral("00"), message));
    EXPECT_TRUE(LogLines().filter(QStringLiteral("TDM.RequestApproval")).isEmpty()) << "nothing to request";

    Row("004", 3000, "", false, 3);   // a stored transfer
    EXPECT_FALSE(DM->ConverCashBill(QStringLiteral("01012345678"), QStringLiteral("00"), message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(LogLines().filter(QStringLiteral("TDM.RequestApproval refused: kind 2/1, amount 3000")).size(), 1);
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 3);
}

KV_DATABASE_TEST_SUITE(SaleCashApproval);

} // namespace
