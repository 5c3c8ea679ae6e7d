#include "HeadOfficeFixture.h"
#include "WeatherService.h"

#include "controls/display/GoogleWeather.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

class WeatherServiceTest : public HeadOfficeTest {};

TEST_P(WeatherServiceTest, AnswersTheCurrentConditionsInEucKr)
{
    httplib::Client client = Client();
    const auto result = client.Get("/ig/api?weather=%EC%84%9C%EC%9A%B8%3C");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/xml; charset=euc-kr");
    const QByteArray body = QByteArray::fromStdString(result->body);
    const QString text = CodePage::fromCp949(body);
    EXPECT_EQ(CodePage::toCp949(text), body);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<city data=\"서울&lt;\"/>"))) << text.toStdString();

    qint16 index = 0;
    QString wind, condition, humidity, temperC;
    EXPECT_TRUE(ReadGoogleWeather(body, index, wind, condition, humidity, temperC));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(temperC, QStringLiteral("21"));
    EXPECT_EQ(humidity, QStringLiteral(" 40%"));
    EXPECT_EQ(condition, QStringLiteral("맑음"));
}

TEST_P(WeatherServiceTest, TheTillReadsItThroughItsSetting)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/ig/api?weather").arg(server->Port());
    qint16 index = 0;
    QString wind, condition, humidity, temperC;
    EXPECT_TRUE(GetGoogleWeather(url, QStringLiteral("서울"), index, wind, condition, humidity, temperC));
    EXPECT_EQ(wind, QStringLiteral("바람: 북서풍, 2 m/s"));
}

KV_DATABASE_TEST_SUITE(WeatherServiceTest);

} // namespace
