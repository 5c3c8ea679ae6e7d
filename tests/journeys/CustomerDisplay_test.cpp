// The customer display beside the till: turned on in the terminal's settings
// at the head office, it comes up after the login on its media page and
// mirrors the store's notice into the local table.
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

TEST_F(CustomerDisplay, ComesUpWithTheMediaPageAndTheStoresNotice)
{
    StartTill();
    LogIn();   // the display comes up after the start-up login
    ASSERT_TRUE(till.Shows(QStringLiteral("F603_SubMonitor/tbs_800F"), 20000)) << till.Windows().join(u", ").toStdString();
    EXPECT_FALSE(till.Shows(QStringLiteral("F603_SubMonitor/tbs_800V"), 0));

    const TRows notices = till.Rows(QStringLiteral("SELECT CACMCD, CABUUT, CACMMT FROM F4502"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().value(QStringLiteral("CACMCD")).toString(), QStringLiteral("9999"));
    EXPECT_TRUE(notices.first().value(QStringLiteral("CACMMT")).toString().contains(QStringLiteral("아메리카노 1+1")));
}

} // namespace
