// A sale while the head office cannot be reached: the till set up online
// once, then started with the head office gone, sells from its local copies,
// keeps the sale in its local database under its own numbers and sends it up
// when the head office is back.
#include "Journey.h"
#include "platform/Cipher.h"
#include "platform/IniDocument.h"
#include "support/SystemCipherScope.h"

namespace {

class OfflineSale : public Journey {
protected:
    // The ini file's head-office port as a hand would write it there, enciphered
    // under the installation's key as the till keeps it.
    void WriteIniPort(const QString& port)
    {
        TSystemCipherScope cipher;
        ASSERT_TRUE(cipher.Loaded());
        const QString key = TIniDocument::Load(till.Home() + QStringLiteral("/install.ini"))
                                .Value(QStringLiteral("INSTALL"), QStringLiteral("CipherKey"))
                                .value_or(QString());
        ASSERT_FALSE(key.isEmpty());
        const QString path = till.Home() + QStringLiteral("/KV_ROVPos.ini");
        TIniDocument ini = TIniDocument::Load(path);
        ini.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("SPO"), Encrypt(key, port));
        ini.Save(path);
    }
};

TEST_F(OfflineSale, SaleIsKeptLocallyWithItsOwnNumber)
{
    StartTill();
    LogIn();
    OpenSales();
    CloseSales();
    ExitTill();

    office.Stop();
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("디카페인 아메리카노"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    const TRows sales = Eventually([this] { return till.Rows(QStringLiteral("SELECT SHNUMB, SHAMT FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHNUMB")).toInt(), 5001);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 14000);
    const TRows payments = till.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102"));
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments.first().value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("001"));
    EXPECT_EQ(payments.first().value(QStringLiteral("SSAMT")).toInt(), 14000);
    EXPECT_EQ(till.Count(QStringLiteral("F4101")), 3);
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 0);

    ExpectGolden(PrintedUntilCut(), QStringLiteral("offline_sale"));

    // The head office comes back: the till finds it online again and sends
    // the sale up under its own number, once.
    ASSERT_TRUE(office.Start()) << office.Error().toStdString();
    const TRows uploaded =
        Eventually([this] { return office.Rows(QStringLiteral("SELECT SHNUMB, SHAMT FROM F4100")); }, 60000);
    ASSERT_EQ(uploaded.size(), 1);
    EXPECT_EQ(uploaded.first().value(QStringLiteral("SHNUMB")).toInt(), 5001);
    EXPECT_EQ(uploaded.first().value(QStringLiteral("SHAMT")).toInt(), 14000);
    EXPECT_EQ(office.Count(QStringLiteral("F4101")), 3);
}

}  // namespace

namespace {

// A head-office port in the ini file that is no port number: the till starts
// offline on its local menu and settings (not on the defaults with an empty
// menu), keeps the sale locally and sends it up once the port is mended.
TEST_F(OfflineSale, AHeadOfficePortThatIsNoPortNumberSellsOfflineAndSendsUpOnceMended)
{
    StartTill();
    LogIn();
    OpenSales();
    CloseSales();
    ExitTill();

    WriteIniPort(QStringLiteral("99999"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const TRows sales = Eventually([this] { return till.Rows(QStringLiteral("SELECT SHNUMB, SHAMT FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHNUMB")).toInt(), 5001);
    const int amount = sales.first().value(QStringLiteral("SHAMT")).toInt();
    EXPECT_GT(amount, 0);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TDM.SDB_Open Error:the head-office port is not a port number: 99999")));
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 0);
    CloseSales();
    ExitTill();

    WriteIniPort(QString::number(office.Port()));
    StartTill();
    LogIn();   // the main menu's clock sends what waits
    const TRows uploaded =
        Eventually([this] { return office.Rows(QStringLiteral("SELECT SHNUMB, SHAMT FROM F4100")); }, 60000);
    ASSERT_EQ(uploaded.size(), 1);
    EXPECT_EQ(uploaded.first().value(QStringLiteral("SHNUMB")).toInt(), 5001);
    EXPECT_EQ(uploaded.first().value(QStringLiteral("SHAMT")).toInt(), amount);
    EXPECT_EQ(office.Count(QStringLiteral("F4101")), 2);
}

}  // namespace
