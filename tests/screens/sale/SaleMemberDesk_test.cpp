// The member desk's payment hand-over on the sale screen: a prepayment
// deposit prepared on the desk is taken on the cash page and stored as a
// prepayment sale of its amount; a refund is stored at once.
#include "SaleCashFixture.h"

#include "records/SaleBatchReceiver.h"
#include "screens/members/u626_Member.h"
#include "screens/sale/dialogs/u627_Prepay.h"
#include "platform/ModalResult.h"

namespace {

// The same number is used to insert the member, to select it for the bill and to check SHADNB of
// the stored sale.
const QString kMember = QStringLiteral("00000077");

class SaleMemberDesk : public SaleCashTest {
protected:
    void SetUp() override
    {
        SaleCashTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();
        gConfig.localyn = QStringLiteral("1");
        gConfig.CbSettle = false;
        gConfig.PmsKAUG = true;   // right 5: payments
        // The row has to be in F0100 before FindCustomer looks the number up. SelectCustomer then
        // puts the member on the bill, so both tests start with a customer chosen.
        Local(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABMOBI, ABPJAN, ABSJAN, ABMJAN, ABUSFL) "
                             "VALUES ('9999', '9999', ?, '박바다', '010-1234-5678', 0, 25000, 0, 0)"),
             {kMember});
        ASSERT_TRUE(DM->FindCustomer(kMember, 3));
        ASSERT_TRUE(DM->SelectCustomer(kMember));
    }

    // The desk answered by its prepayment command with the prepayment
    // window's choice.
    static void DeskPrepays(int option, const QString& amount)
    {
        // The answers nest: the prepayment window's answer is queued only once the desk is open,
        // and before the click that opens that window. Queued after the click, it would come too
        // late for the modal window. Option and amount are captured by value because the callbacks
        // run after this function has returned.
        ModalAnswers::Push(QStringLiteral("TF626_Member"), 8, [option, amount](QObject* w) {
            auto* desk = static_cast<TF626_Member*>(w);
            ModalAnswers::Push(QStringLiteral("TF627_Prepay"), mrOk, [option, amount](QObject* p) {
                auto* prepay = static_cast<TF627_Prepay*>(p);
                prepay->edt_Amount->setText(amount);
                prepay->piPreOption = option;
            });
            desk->btn_Spmmc_Click(desk->TavroImgBtn1);
        });
    }

    // 고객상세찾기 on the customer page.
    void Desk()
    {
        auto* button = Sale().findChild<TTavroImgBtn*>(QStringLiteral("TavroImgBtn20"));
        ASSERT_NE(button, nullptr);
        Tap(button);
    }

    TRowSet StoredSale()
    {
        return LocalRows(QStringLiteral("SELECT SHPNTY, SHAMT, SHTAX, SHADNB FROM F4100"));
    }

    QStringList StoredPayments()
    {
        // Each payment becomes one string of its type and amount, in SSSEQ order, so comparing the
        // whole list also catches a missing or an extra payment.
        QStringList out;
        TRowSet rows = LocalRows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 ORDER BY SSSEQ"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2")
                       .arg(rows.FieldByName(QStringLiteral("SSKYTY")).AsString())
                       .arg(rows.FieldByName(QStringLiteral("SSAMT")).AsInteger());
        return out;
    }
};

TEST_P(SaleMemberDesk, ADepositPaidInCashIsStoredAsAPrepaymentSaleOfItsAmount)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    DeskPrepays(2, QStringLiteral("10,000"));
    Desk();
    // The taps below work on the cash page's own edits and keys, so the test stops here if another
    // page shows.
    ASSERT_EQ(s.pgc_SaleMenu->currentIndex(), 2) << "the cash page opens\n" << LogLines().join('\n').toStdString();
    EXPECT_EQ(Header("BILL_AMT"), Currency(10000));
    EXPECT_EQ(s.edt_CashTTamt->text(), QStringLiteral("10,000"));
    Tap(s.edt_RecvAmt);
    // Clear leaves a selected "0" that the first digit replaces, so the received amount is exactly
    // 10000 whatever the edit held before.
    Press(s.RbPanel6, 504);
    TypeOn(s.RbPanel6, QStringLiteral("10000"));
    Tap(s.TavroImgBtn97);

    const TRowSet sale = StoredSale();
    ASSERT_EQ(sale.RowCount(), 1) << LogLines().join('\n').toStdString();
    EXPECT_EQ(sale.Value(0, "SHPNTY").toString(), QStringLiteral("002"));
    EXPECT_EQ(sale.Value(0, "SHAMT").toInt(), 10000);
    // The stored tax is 910, while SaleEnd::SplitVat gives 909 for the same 10,000, so the two
    // figures are not interchangeable.
    EXPECT_EQ(sale.Value(0, "SHTAX").toInt(), 910);
    EXPECT_EQ(sale.Value(0, "SHADNB").toString(), kMember);
    EXPECT_EQ(StoredPayments(), QStringList{QStringLiteral("001 10000")});
}

TEST_P(SaleMemberDesk, ARefundIsStoredAtOnceWithItsAmount)
{
    ModalAnswers::Script script;
    // The amount is entered without a sign; the sale and its payment both turn up as -5000. No key
    // of the cash page is pressed, so the sale must already be stored when Desk returns.
    DeskPrepays(1, QStringLiteral("5,000"));
    Desk();

    const TRowSet sale = StoredSale();
    ASSERT_EQ(sale.RowCount(), 1) << LogLines().join('\n').toStdString();
    EXPECT_EQ(sale.Value(0, "SHPNTY").toString(), QStringLiteral("017"));
    EXPECT_EQ(sale.Value(0, "SHAMT").toInt(), -5000) << "a return, as from the sale screen";
    EXPECT_EQ(sale.Value(0, "SHADNB").toString(), kMember);
    EXPECT_EQ(StoredPayments(), QStringList{QStringLiteral("001 -5000")});
    EXPECT_TRUE(DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString().isEmpty()) << "the bill is cleared";
}

KV_DATABASE_TEST_SUITE(SaleMemberDesk);

} // namespace
