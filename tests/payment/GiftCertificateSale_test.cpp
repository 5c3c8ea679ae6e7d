// Two certificates listed for a bill, stored with the sale and found in the
// stock book afterwards, working locally.
#include "../records/SaleBatchTextBill.h"

#include "support/LocalTerminalTest.h"
#include "payment/GiftCertificates.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleStore.h"
#include "platform/uKV_Common.h"

namespace {

// Stores a small bill together with two gift certificates while the terminal works locally, then
// reads the certificates back through the stock listing. Before the test body the fixture puts its
// own TCM behind the global CM and fixes the business day, user and local mode. The sale number
// that the store writes into the master row is what ties the listed certificates to the bill.
class GiftCertificateSale : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // The base set-up may skip or fail without ending this function, so it has to return
        // before it touches the globals.
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>();
        CM = cm_.get();
        gConfig.StartDate = At(2024, 5, 1, 0, 0, 0);
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.localyn = QStringLiteral("1");
    }
    void TearDown() override
    {
        // The global goes back first, so CM never points to a destroyed TCM.
        CM = savedCM_;
        cm_.reset();
        LocalTerminalTest::TearDown();
    }

    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
};

TEST_P(GiftCertificateSale, SoldCertificatesAreStoredAndListedInTheStockBook)
{
    FillSmallBill(*DM);
    ASSERT_TRUE(DM->vtb_SST.Locate("SEQ", 2));
    EditRow(DM->vtb_SST, {{"CARD_NO", "9410123456789012"}});   // no track to encipher
    if (!DM->VTB_F4400.Active())
        DM->VTB_F4400.Open();
    // Numbering starts at 010000000099 so that the second certificate is 010000000100: the carry
    // must run through and the leading zero must stay.
    ASSERT_EQ(GiftCertificates::Append(DM->VTB_F4400, QStringLiteral("010000000099"), 2, 10000, QDate(2024, 5, 1)), 2);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    const QString sale = DM->vtb_MST.FieldByName("SALE_NO").AsString();

    const TRowSet listed = GiftCertificates::Inventory({QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 2, QString()});
    ASSERT_EQ(listed.RowCount(), 2);
    EXPECT_EQ(listed.Value(0, "TIBAR").toString(), QStringLiteral("010000000099"));
    EXPECT_EQ(listed.Value(1, "TIBAR").toString(), QStringLiteral("010000000100"));
    EXPECT_EQ(listed.Value(0, "TICHDATE").toString(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(listed.Value(0, "TIGIFTBAR").toString(), sale);
    EXPECT_EQ(listed.Value(0, "TIEDFL").toString(), QStringLiteral("진행중"));
    EXPECT_EQ(listed.Value(1, "TIAMT").toInt(), 10000);

    // None is used yet; another month lists none.
    EXPECT_EQ(GiftCertificates::Inventory({QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 3, QString()}).RowCount(), 0);
    EXPECT_EQ(GiftCertificates::Inventory({QDate(2024, 6, 1), QDate(2024, 6, 30), 1, 1, QString()}).RowCount(), 0);
    // With a number given, the month that listed two certificates answers with one.
    EXPECT_EQ(GiftCertificates::Inventory({QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 1, QStringLiteral("010000000100")})
                  .RowCount(),
              1);
}

KV_DATABASE_TEST_SUITE(GiftCertificateSale);

} // namespace
