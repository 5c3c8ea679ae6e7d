// Mobile coupons and gift certificates as a cashier meets them: a coupon
// from the sub menu's 기프티콘 window pays its own items through our agent
// simulator, and two certificates sold at the counter are issued with the
// sale and then listed in the stock book.
#include "Journey.h"
#include "support/TestPaths.h"

#include "../../libs/gifticon/GifticonSimulator.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

class GiftPayments : public Journey {
protected:
    void TearDown() override
    {
        Journey::TearDown();
        if (agent.state() != QProcess::NotRunning) {
            agent.terminate();
            if (!agent.waitForFinished(3000))
                agent.kill();
        }
    }

    // The agent on a socket of the till's own temporary folder, so that
    // journeys running side by side do not share one.
    void StartAgent()
    {
        const QString folder = till.Home() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(folder));
        till.UseTemporaryFolder(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), folder);
        agent.setProcessEnvironment(environment);
        agent.start(BuildPath("/tavroGifticon"), {});
        ASSERT_TRUE(agent.waitForStarted());
        const QDeadlineTimer deadline(10000);
        while (!QFile::exists(folder + QStringLiteral("/tavroGifticon")) && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/tavroGifticon")));
    }

    // The receipt question after a stored sale, when it comes.
    void ConfirmReceipt()
    {
        if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
            till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    }

    QProcess agent;
};

TEST_F(GiftPayments, AMobileCouponPaysItsOwnItems)
{
    // This shop's Americano has no size-up option to choose.
    office.Write(QStringLiteral("DELETE FROM F0211 WHERE NDITNB = '1001'"));
    StartAgent();
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));   // the sub menu
    till.Press(QStringLiteral("F601_Sale/text=기프티콘"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F619_GIFTICON"))) << till.Windows().join(u", ").toStdString();
    till.Type(QLatin1String(kCouponMenuItem), QStringLiteral("F619_GIFTICON/EDT_COUPON"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F619_GIFTICON/EDT_COUPON"), QLatin1String(kCouponMenuItem)));
    till.Press(QStringLiteral("F619_GIFTICON/BTN_INQUIRY"));
    // Two Americanos of the coupon on the bill.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Press(QStringLiteral("F619_GIFTICON/BTN_APPROVAL"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F619_GIFTICON"))) << till.Log().toStdString();
    ConfirmReceipt();

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    // The bill is the two Americanos; the coupon pays what the agent approved.
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 9000);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("020"), 10000}}));
    EXPECT_EQ(sales.first().value(QStringLiteral("SHBMNY")).toInt(), 10000) << "received is what the rows hold";
    EXPECT_EQ(sales.first().value(QStringLiteral("SHKSRM")).toInt(), 0) << "no change on a coupon";
    const TRows lines = office.Rows(QStringLiteral("SELECT SDITNB, SDQTY FROM F4101"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().value(QStringLiteral("SDITNB")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(lines.first().value(QStringLiteral("SDQTY")).toInt(), 2);
    // The coupon number never reaches the log in the clear.
    EXPECT_FALSE(till.Log().contains(QLatin1String(kCouponMenuItem)));
}

TEST_F(GiftPayments, TwoCertificatesSoldAreIssuedAndListedInTheStockBook)
{
    // The demo's certificate item on the bakery's bread page for this shop.
    office.Write(QStringLiteral("UPDATE F0200 SET IMPGKI = '003', IMPMKI = '005' WHERE IMITNB = '700001'"));
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=베이커리"));
    till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=빵"));
    Ring(QStringLiteral("상품권"));
    Ring(QStringLiteral("상품권"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F602_GIFTCARDDELIVERY"))) << till.Windows().join(u", ").toStdString();
    // The first barcode scanned, two counted from it.
    till.Press(QStringLiteral("F602_GIFTCARDDELIVERY/EDT_MESU"));
    till.Press(QStringLiteral("F602_GIFTCARDDELIVERY/btn_Key504"));   // C
    till.Press(QStringLiteral("F602_GIFTCARDDELIVERY/btn_Key2"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F602_GIFTCARDDELIVERY/EDT_MESU"), QStringLiteral("2")));
    till.Type(QStringLiteral("100000000010"), QStringLiteral("F602_GIFTCARDDELIVERY/EDT_BARCODE"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F602_GIFTCARDDELIVERY/EDT_BARCODE"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F602_GIFTCARDDELIVERY/EDT_BARCODETO"), QStringLiteral("100000000011")))
        << till.Text(QStringLiteral("F602_GIFTCARDDELIVERY/EDT_BARCODETO")).toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F602_GIFTCARDDELIVERY/edt_sum_amt"), QStringLiteral("20,000")));
    till.Press(QStringLiteral("F602_GIFTCARDDELIVERY/btn_Key501"));   // 확인
    ASSERT_TRUE(till.Gone(QStringLiteral("F602_GIFTCARDDELIVERY"))) << till.Log().toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));   // now paid in cash
    ConfirmReceipt();

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("023"));
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 20000);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("001"), 20000}}));
    const TRows issued = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT TIBAR, TIAMT FROM F4400 WHERE TIBAR IN ('100000000010', "
                                          "'100000000011') ORDER BY TIBAR"));
    });
    ASSERT_EQ(issued.size(), 2);
    EXPECT_EQ(issued[0].value(QStringLiteral("TIAMT")).toInt(), 10000);
    EXPECT_FALSE(till.Log().contains(QStringLiteral("100000000010")));   // barcodes masked

    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
    till.Press(QStringLiteral("F601_Sale/text=상품권수불부"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F602_GIFTCARDINVENTORY"))) << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("F602_GIFTCARDINVENTORY/BTN_INQUIRY"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F602_GIFTCARDINVENTORY/vCountChk"), QStringLiteral("4 건")))
        << till.Text(QStringLiteral("F602_GIFTCARDINVENTORY/vCountChk")).toStdString();
    till.Press(QStringLiteral("F602_GIFTCARDINVENTORY/BTN_CLOSE"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F602_GIFTCARDINVENTORY")));
}

}  // namespace
