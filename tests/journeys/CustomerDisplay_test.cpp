// The customer display beside the till: turned on in the terminal's settings
// at the head office, it shows the weather of the shop's service and the
// store's notice, and the media page while no bill is paid (a restaurant).
#include "Journey.h"

#include <QDir>
#include <QFile>

namespace {

class CustomerDisplay : public Journey {
protected:
    void SetUp() override
    {
        Journey::SetUp();
        office.Write(QStringLiteral("UPDATE F0000 SET SubMonitor = 1, SubDispMode = '1', SubLeft = 0, SubTop = 0, "
                                    "AreaWeather = ?"),
                     {QStringLiteral("서울")});
        QFile install(QDir(till.Home()).filePath(QStringLiteral("install.ini")));
        ASSERT_TRUE(install.open(QIODevice::Append));
        install.write(QStringLiteral("WeatherUrl=http://127.0.0.1:%1/ig/api?weather\n").arg(office.Port()).toUtf8());
        install.close();
        // A flash file keeps a blank slot: the loop runs without a video player.
        ASSERT_TRUE(QDir(till.Home()).mkpath(QStringLiteral("media")));
        QFile clip(QDir(till.Home()).filePath(QStringLiteral("media/logo.swf")));
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    }
};

TEST_F(CustomerDisplay, ShowsTheWeatherTheNoticeAndTheMediaPageUntilABillIsPaid)
{
    StartTill();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F603_SubMonitor/lblTemperC"), QStringLiteral("21℃"), 20000))
        << till.Windows().join(u", ").toStdString();
    EXPECT_EQ(till.Text(QStringLiteral("F603_SubMonitor/lblHumidity")), QStringLiteral("40%"));
    EXPECT_EQ(till.Text(QStringLiteral("F603_SubMonitor/lblCondition")), QStringLiteral("맑음"));
    EXPECT_TRUE(till.Shows(QStringLiteral("F603_SubMonitor/tbs_800F")));

    const TRows notices = till.Rows(QStringLiteral("SELECT CACMCD, CABUUT, CACMMT FROM F4502"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().value(QStringLiteral("CACMMT")).toString().contains(QStringLiteral("아메리카노 1+1")));

    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,000")));
    // A restaurant's display waits for a payment: still the media page.
    QThread::msleep(300);
    EXPECT_TRUE(till.Shows(QStringLiteral("F603_SubMonitor/tbs_800F")));
    EXPECT_FALSE(till.Shows(QStringLiteral("F603_SubMonitor/tbs_800V"), 0));
}

} // namespace
