// Fetches of a list of signed files side by side, against a small server on a
// loopback port: the results in the list's order whatever order they come
// in, a file the check refuses handed back as refused with nothing of it, a
// failed fetch as a failure, and a stop that leaves the rest unfetched.
#include "platform/HttpBatch.h"
#include "platform/Signature.h"

#include "support/LoopbackSite.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QString>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

const QString kSeed = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

QByteArray Content(int n)
{
    return "file " + QByteArray::number(n) + ' ' + QByteArray(n * 97 % 5000, 'x');
}

// Answers "/N" with Content(N) (the lower N, the later the answer, so the
// answers come out of the list's order), "/N.sig" with its signature, "/bad.sig"
// with the signature of something else; anything else is 404. Counts the
// connections (client ports) it was asked from.
class Site : public LoopbackSite {
public:
    explicit Site(int delayMs = 0)
        : LoopbackSite([this, delayMs](httplib::Server& server) {
              server.set_keep_alive_max_count(1000);
              server.set_tcp_nodelay(true);
              server.Get(R"(/(\d+))", [this, delayMs](const httplib::Request& req, httplib::Response& res) {
                  const int n = std::stoi(req.matches[1].str());
                  Seen(req);
                  if (delayMs > 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs * (n < 8 ? 8 - n : 1)));
                  res.set_content(Content(n).toStdString(), "text/plain");
              });
              server.Get(R"(/(\d+)\.sig)", [this](const httplib::Request& req, httplib::Response& res) {
                  Seen(req);
                  res.set_content(SignData(Content(std::stoi(req.matches[1].str())), kSeed).toStdString(),
                                  "text/plain");
              });
              server.Get("/bad", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("bad", "text/plain");
              });
              server.Get("/bad.sig", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content(SignData("something else", kSeed).toStdString(), "text/plain");
              });
              server.Get("/unsigned", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("no signature beside it", "text/plain");
              });
          })
    {
    }
};

bool Signed(int, const QByteArray& data, const QByteArray& signature)
{
    return VerifySignature(data, signature, PublicKeyOf(kSeed));
}

TEST(HttpBatch, ResultsKeepTheListOrder)
{
    Site site(5);
    QStringList urls;
    for (int i = 0; i < 40; ++i)
        urls << site.Url(QString::number(i));
    QList<int> progress;
    const QList<THttpBatchResult> results = THttpBatch(5000).Fetch(urls, Signed, [&](int done, int total) {
        EXPECT_EQ(total, 40);
        progress << done;
        return true;
    });
    ASSERT_EQ(results.size(), 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(results[i].ok) << i << ": " << results[i].error.toStdString();
        EXPECT_EQ(results[i].data, Content(i)) << i;
        EXPECT_TRUE(VerifySignature(Content(i), results[i].signature, PublicKeyOf(kSeed))) << i;
    }
    EXPECT_LE(site.Connections(), THttpBatch::kConnections);
    EXPECT_GT(site.Connections(), 1) << "the files came one after the other";
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(THttpBatch(5000).Fetch({}, Signed).size(), 0);
}

// The check sees every file with its signature before anything is handed
// back: a refused file comes back without its data.
TEST(HttpBatch, AFileTheCheckRefusesIsHandedBackEmpty)
{
    Site site;
    QList<int> checked;
    std::mutex mutex;
    const QList<THttpBatchResult> results = THttpBatch(5000).Fetch(
        {site.Url("1"), site.Url("bad"), site.Url("2")}, [&](int i, const QByteArray& data, const QByteArray& sig) {
            std::lock_guard lock(mutex);
            checked << i;
            return Signed(i, data, sig);
        });
    ASSERT_EQ(results.size(), 3);
    EXPECT_TRUE(results[0].ok);
    EXPECT_TRUE(results[2].ok);
    EXPECT_FALSE(results[1].ok);
    EXPECT_TRUE(results[1].data.isEmpty());
    EXPECT_TRUE(results[1].signature.isEmpty());
    EXPECT_FALSE(results[1].error.isEmpty());
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, QList<int>({0, 1, 2}));
}

// A failed fetch is a failure, never a file: each case beside good ones.
TEST(HttpBatch, AFailedFetchIsReportedAsAFailure)
{
    Site site;
    int closedPort = 0;
    {
        QTcpServer probe;   // a port nobody listens on any more
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    struct Case {
        const char* what;
        QString url;
    };
    const Case cases[] = {
        {"a missing file", site.Url("missing")},
        {"a file without its signature", site.Url("unsigned")},
        {"a server that is not there", QStringLiteral("http://127.0.0.1:%1/1").arg(closedPort)},
        {"an address that names nothing", QStringLiteral("ftp://127.0.0.1/1")},
    };
    for (const Case& c : cases) {
        bool checkedBad = false;
        const QList<THttpBatchResult> results =
            THttpBatch(5000).Fetch({site.Url("3"), c.url, site.Url("4")}, [&](int i, const QByteArray& d, const QByteArray& s) {
                checkedBad = checkedBad || i == 1;
                return Signed(i, d, s);
            });
        ASSERT_EQ(results.size(), 3) << c.what;
        EXPECT_TRUE(results[0].ok && results[2].ok) << c.what;
        EXPECT_FALSE(results[1].ok) << c.what;
        EXPECT_TRUE(results[1].data.isEmpty()) << c.what;
        EXPECT_FALSE(results[1].error.isEmpty()) << c.what;
        EXPECT_FALSE(checkedBad) << c.what << ": what did not come was not to be checked";
    }
}

// A stop leaves the files not yet asked for unfetched, and says so.
TEST(HttpBatch, AStopLeavesTheRestUnfetched)
{
    Site site(20);
    QStringList urls;
    for (int i = 0; i < 60; ++i)
        urls << site.Url(QString::number(100 + i));
    const QList<THttpBatchResult> results =
        THttpBatch(5000).Fetch(urls, Signed, [](int done, int) { return done < 4; });
    ASSERT_EQ(results.size(), 60);
    int fetched = 0;
    for (const THttpBatchResult& r : results) {
        if (r.ok) {
            ++fetched;
            EXPECT_TRUE(r.error.isEmpty());
        } else {
            EXPECT_TRUE(r.data.isEmpty());
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
    EXPECT_GE(fetched, 4);
    EXPECT_LT(fetched, 60);
    EXPECT_LT(site.Requests(), 2 * 60);
}

} // namespace
