/*
 * Tests the reading of a weather reply and the fetching of one over HTTP. Answer builds a reply in
 * code page 949 around a fragment of conditions, and Read gathers the flag and the five outputs of
 * ReadGoogleWeather in one Reading. The parsing tests need no network. The fetching tests start
 * WeatherServer, which answers from its own thread and keeps what each request asked for, so the
 * encoding can be checked from the receiving side.
 */
#include "controls/display/GoogleWeather.h"

#include "platform/CodePage.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The default declaration names no encoding although the bytes are code page 949, so the reader
// has to cope without being told. One row below passes a declaration that does name it.
QByteArray Answer(const QString& conditions, const QString& declaration = QStringLiteral("<?xml version=\"1.0\"?>"))
{
    return CodePage::toCp949(declaration + QStringLiteral("<xml_api_reply version=\"1\"><weather>"
                                                          "<forecast_information/>")
                             + conditions + QStringLiteral("</weather></xml_api_reply>"));
}

struct Reading {
    bool ok = false;
    // No row expects -1, so an index of 0 or more proves that the reader wrote the output.
    qint16 index = -1;
    QString wind, condition, humidity, temperC;
};

Reading Read(const QByteArray& body)
{
    Reading r;
    r.ok = ReadGoogleWeather(body, r.index, r.wind, r.condition, r.humidity, r.temperC);
    return r;
}

TEST(GoogleWeather, ReadsTheCurrentConditions)
{
    const Reading r = Read(Answer(QStringLiteral(
        "<current_conditions><condition data=\"맑음\"/><temp_f data=\"70\"/><temp_c data=\"21\"/>"
        "<humidity data=\"습도: 40%\"/><icon data=\"/ig/images/weather/sunny.gif\"/>"
        "<wind_condition data=\"바람: 북서풍, 2 m/s\"/></current_conditions>")));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(r.temperC, QStringLiteral("21"));
    // The humidity keeps only what follows the colon, with its leading blank, while the wind text
    // keeps its label.
    EXPECT_EQ(r.humidity, QStringLiteral(" 40%"));
    EXPECT_EQ(r.condition, QStringLiteral("맑음"));
    EXPECT_EQ(r.wind, QStringLiteral("바람: 북서풍, 2 m/s"));
}

TEST(GoogleWeather, IconRows)
{
    // "Rain.gif" and the bare "rain" both give 6, so neither letter case nor folder nor extension
    // matters. An unknown or empty icon gives 0 and the read still succeeds.
    const struct {
        const char* icon;
        int index;
    } cases[] = {
        {"/ig/images/weather/Rain.gif", 6},          {"/ig/images/weather/sunny.gif", 1},
        {"/ig/images/weather/flurries.gif", 22},     {"/ig/images/weather/chance_of_tstorm.gif", 14},
        {"/ig/images/weather/tornado.gif", 0},       {"rain", 6},
        {"", 0},
    };
    for (const auto& c : cases) {
        const Reading r = Read(Answer(
            QStringLiteral("<current_conditions><icon data=\"%1\"/></current_conditions>").arg(QLatin1String(c.icon))));
        EXPECT_TRUE(r.ok) << c.icon;
        EXPECT_EQ(r.index, c.index) << c.icon;
    }
}

TEST(GoogleWeather, AnswerRows)
{
    // An answer counts as good only if current_conditions is there and has a child; a missing icon
    // alone doesn't fail it.
    const struct {
        const char* name;
        QByteArray body;
        bool ok;
        const char* humidity;
    } cases[] = {
        {"no icon child", Answer(QStringLiteral("<current_conditions><humidity data=\"습도:40%\"/></current_conditions>")),
         true, "40%"},
        {"no current conditions", Answer(QStringLiteral("<forecast_conditions/>")), false, ""},
        {"empty current conditions", Answer(QStringLiteral("<current_conditions/>")), false, ""},
        {"not XML", QByteArray("<html><body>busy</body"), false, ""},
        {"nothing", QByteArray(), false, ""},
        {"encoding already named",
         Answer(QStringLiteral("<current_conditions><humidity data=\"습도: 5%\"/></current_conditions>"),
                QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>")),
         true, " 5%"},
    };
    for (const auto& c : cases) {
        const Reading r = Read(c.body);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.humidity, QString::fromUtf8(c.humidity)) << c.name;
        // A failed read has to set the index to 0, not leave the -1 that Read starts with.
        if (!c.ok) {
            EXPECT_EQ(r.index, 0) << c.name;
            EXPECT_TRUE(r.temperC.isEmpty() && r.wind.isEmpty() && r.condition.isEmpty()) << c.name;
        }
    }
}

// A weather service on a free loopback port.
class WeatherServer {
public:
    WeatherServer()
    {
        // Runs on the server's thread. It keeps both the raw target and the decoded parameter; the
        // tests look at them only after their requests have returned.
        server.Get("/ig/api", [this](const httplib::Request& q, httplib::Response& r) {
            targets.push_back(q.target);
            locations.push_back(q.get_param_value("weather"));
            r.set_content(Answer(QStringLiteral("<current_conditions><temp_c data=\"-3\"/></current_conditions>"))
                              .toStdString(),
                          "text/xml");
        });
        // The port is known before the thread starts, so Url() is complete once the constructor
        // ends.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())   // a stop before the loop runs would be lost
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WeatherServer()
    {
        // The stop ends listen_after_bind; without it the join would wait for ever, and a thread
        // still joinable when destroyed ends the program.
        server.stop();
        thread.join();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/ig/api?weather").arg(port); }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::vector<std::string> targets;
    std::vector<std::string> locations;
};

TEST(GoogleWeather, AsksForTheLocationPercentEncoded)
{
    WeatherServer service;
    Reading r;
    // Sent unencoded, the "&" would end the parameter and the server would see "서울 중구" alone.
    r.ok = GetGoogleWeather(service.Url(), QStringLiteral("서울 중구&x=1"), r.index, r.wind, r.condition, r.humidity,
                            r.temperC);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.temperC, QStringLiteral("-3"));
    r.ok = GetGoogleWeather(service.Url(), QString(), r.index, r.wind, r.condition, r.humidity, r.temperC);
    EXPECT_TRUE(r.ok);
    // An assertion, because the lines below index both lists.
    ASSERT_EQ(service.locations.size(), 2u);
    EXPECT_EQ(QString::fromStdString(service.locations[0]), QStringLiteral("서울 중구&x=1"));
    // The service address ends in "?weather", so the request adds the equals sign even when the
    // location is empty.
    EXPECT_EQ(service.targets[1], "/ig/api?weather=");
}

TEST(GoogleWeather, AFailureGivesFalseAndEmptyTexts)
{
    int port = 0;
    {
        WeatherServer closed;   // a port that was free a moment ago
        port = closed.port;
    }
    // Every field starts with a value that is not its cleared one, so the checks below show that
    // the call itself cleared them.
    Reading r{true, 5, "w", "c", "h", "t"};
    r.ok = GetGoogleWeather(QStringLiteral("http://127.0.0.1:%1/ig/api?weather").arg(port), QStringLiteral("x"),
                            r.index, r.wind, r.condition, r.humidity, r.temperC);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.index, 0);
    EXPECT_TRUE(r.wind.isEmpty() && r.condition.isEmpty() && r.humidity.isEmpty() && r.temperC.isEmpty());
    // No service set up: nobody is asked.
    r = Reading{true, 5, "w", "c", "h", "t"};
    EXPECT_FALSE(GetGoogleWeather(QString(), QStringLiteral("x"), r.index, r.wind, r.condition, r.humidity,
                                  r.temperC));
    EXPECT_EQ(r.index, 0);
    EXPECT_TRUE(r.temperC.isEmpty());
}

} // namespace
