// Fetches of many files over one kept-alive connection, against a small
// server on a loopback port: one connection for a run, a new one when the
// server has closed the kept one, and the same errors as a single fetch.
#include "platform/HttpGet.h"

#include "support/LoopbackSite.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers "/N" with "file N" and anything else with 404; counts the client
// ports (one per connection) it was asked from.
class Site : public LoopbackSite {
public:
    explicit Site(int port = 0)
        : LoopbackSite(
              [this](httplib::Server& server) {
                  server.set_keep_alive_max_count(100);
                  server.set_keep_alive_timeout(1);   // a stopped server waits this long for its kept connections
                  server.Get(R"(/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
                      Seen(req);
                      res.set_content("file " + req.matches[1].str(), "text/plain");
                  });
              },
              port)
    {
    }
};

TEST(HttpSession, ARunOfFetchesGoesOverOneConnection)
{
    Site site;
    THttpSession session(5000);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(session.Get(site.Url(QString::number(i))), QByteArray("file ") + QByteArray::number(i));
    EXPECT_EQ(site.Connections(), 1);
}

TEST(HttpSession, AConnectionTheServerClosedIsReplaced)
{
    auto site = std::make_unique<Site>();
    const int port = site->Port();
    THttpSession session(5000);
    EXPECT_EQ(session.Get(site->Url("1")), "file 1");
    site.reset();   // the kept connection ends with its server
    site = std::make_unique<Site>(port);
    ASSERT_EQ(site->Port(), port);
    EXPECT_EQ(session.Get(site->Url("2")), "file 2");
    EXPECT_EQ(session.Get(site->Url("3")), "file 3");
}

TEST(HttpSession, FailuresAreThoseOfASingleFetch)
{
    Site site;
    THttpSession session(5000);
    try {
        session.Get(site.Url("missing"));
        ADD_FAILURE() << "a missing file was fetched";
    } catch (const HttpGetError& e) {
        EXPECT_EQ(std::string(e.what()), "status 404 (" + site.Url("missing").toStdString() + ")");
    }
    EXPECT_EQ(session.Get(site.Url("4")), "file 4") << "the session goes on after a failure";
    EXPECT_THROW(session.Get(QStringLiteral("ftp://127.0.0.1/4")), HttpGetError);
    EXPECT_THROW(session.Get(site.Url("5"), [](qint64, qint64) { return false; }), HttpGetError) << "stopped";
    EXPECT_EQ(session.Get(site.Url("6")), "file 6");
}

} // namespace
