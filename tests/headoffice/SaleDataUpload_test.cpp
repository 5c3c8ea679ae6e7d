// The stand-in's side of the manual upload and its notice page: batches
// parsed into fixed columns for the calling terminal only, and a page that
// escapes what it shows.
#include "HeadOfficeFixture.h"

#include "localdb/UploadBatch.h"

#include <gtest/gtest.h>

namespace {

class SaleDataUpload : public HeadOfficeTest {
protected:
    // A payment row of terminal `poid` in batch form.
    static QString PaymentBatch(const QString& poid, int number, const QString& amount = QStringLiteral("4500"),
                                const QString& card = QStringLiteral("국민'카드"))
    {
        const TUploadTable& table = *FindUploadTable(QStringLiteral("F4102"));
        QStringList values;
        for (const QString& c : table.columns) {
            QString v;
            if (c == u"SSCMCD" || c == u"SSBUUT")
                v = QStringLiteral("9999");
            else if (c == u"SSPOID")
                v = poid;
            else if (c == u"SSDATE")
                v = QStringLiteral("20130502");
            else if (c == u"SSNUMB")
                v = QString::number(number);
            else if (c == u"SSSEQ" || c == u"SSJEFL")
                v = QStringLiteral("1");
            else if (c == u"SSAMT")
                v = amount;
            else if (c == u"SSMENM")
                v = card;
            else if (c == u"SSDCRT")
                v = QStringLiteral("1.5");
            else if (c == u"SSLADT")
                v = QStringLiteral("2013-05-02 10:20:30");
            values << v;
        }
        return UploadBatchText(table, values);
    }

    httplib::Result Upload(const QString& batch)
    {
        return Post(Call(QStringLiteral("GP_INSERT_SaleData_ALL"), {P("@A_data", "string", batch)}));
    }
};

TEST_P(SaleDataUpload, ARowOfTheCallingTerminalIsStoredOnceInItsColumns)
{
    auto first = Upload(PaymentBatch(QStringLiteral("99"), 7));
    ASSERT_EQ(Status(first), 200) << (first ? first->body : "");
    EXPECT_EQ(Answer(first)["rows"].toArray()[0].toArray()[0].toInt(), 1);
    QSqlQuery q(Connection());
    ASSERT_TRUE(q.exec("SELECT SSMENM, SSAMT, SSDCRT, SSJEFL, SSLADT, SSCARD1 FROM F4102 WHERE SSNUMB = 7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("국민'카드"));
    EXPECT_EQ(q.value(1).toInt(), 4500);
    EXPECT_EQ(q.value(2).toDouble(), 1.5);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_TRUE(q.value(4).toString().startsWith(QStringLiteral("2013-05-02")));
    EXPECT_TRUE(q.value(5).isNull() || q.value(5).toString().isEmpty());

    auto again = Upload(PaymentBatch(QStringLiteral("99"), 7, QStringLiteral("1")));
    ASSERT_EQ(Status(again), 200);
    EXPECT_EQ(Answer(again)["rows"].toArray()[0].toArray()[0].toInt(), 0) << "the row is there already";
    EXPECT_EQ(Count("SELECT SSAMT FROM F4102 WHERE SSNUMB = 7"), 4500);
}

TEST_P(SaleDataUpload, OtherTerminalsRowsAndBadValuesAreRefusedAndNothingRuns)
{
    const struct {
        const char* what;
        QString batch;
    } cases[] = {
        {"another terminal", PaymentBatch(QStringLiteral("98"), 8)},
        {"a text in a number column", PaymentBatch(QStringLiteral("99"), 8, QStringLiteral("4500; DELETE FROM F4102"))},
        {"a text too long for its column", PaymentBatch(QStringLiteral("99"), 8, QStringLiteral("1"), QString(21, u'x'))},
        {"SQL in place of the frame", QStringLiteral("DELETE FROM F4102")},
    };
    for (const auto& c : cases) {
        auto result = Upload(c.batch);
        EXPECT_EQ(Status(result), 500) << c.what;
        EXPECT_FALSE(Answer(result)["error"].toString().isEmpty()) << c.what;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F4102 WHERE SSNUMB = 8"), 0);
}

TEST_P(SaleDataUpload, TheNoticePageShowsTheStoresNoticeEscaped)
{
    QSqlQuery q(Connection());
    ASSERT_TRUE(q.exec("INSERT INTO F4500 (FBCMCD, FBNUMB, FBBUUT, FBTITL, FBCONT, FBDATE) VALUES "
                       "('9999', 41, '9999', '<script>x</script>', 'A & B', '20130502'), "
                       "('9999', 42, '9998', '다른 매장', '', '20130502')"));
    httplib::Client client = Client();
    const httplib::Headers terminal{{"User-Agent", kDemoAgent}, {"Authorization", std::string("Bearer ") + kDemoKey}};
    auto page = client.Get("/tvboard/listentry_list_pos.asp?tvbuut=9999&fbnumb=41&reqWCode=9999", terminal);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    const QString html = QString::fromUtf8(page->body);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("A &amp; B")));
    EXPECT_TRUE(html.contains(QStringLiteral("2013-05-02")));

    auto other = client.Get("/tvboard/listentry_list_pos.asp?tvbuut=9999&fbnumb=42&reqWCode=9999", terminal);
    ASSERT_TRUE(other);
    EXPECT_FALSE(QString::fromUtf8(other->body).contains(QStringLiteral("다른 매장"))) << "another store's notice";
}

TEST_P(SaleDataUpload, TheNoticePageIsATerminalsOwnShopsOnly)
{
    QSqlQuery q(Connection());
    ASSERT_TRUE(q.exec("INSERT INTO F4500 (FBCMCD, FBNUMB, FBBUUT, FBTITL, FBCONT, FBDATE) VALUES "
                       "('8888', 52, '8888', '남의 공지', 'secret', '20130502'), "
                       "('9999', 52, '9999', '우리 공지', '', '20130502')"));
    const std::string path = "/tvboard/listentry_list_pos.asp?tvbuut=8888&fbnumb=52&reqWCode=8888";
    const std::string key = std::string("Bearer ") + kDemoKey;
    struct Case {
        const char* what;
        httplib::Headers headers;
    };
    for (const Case& c : {Case{"no key", {}}, Case{"no agent", {{"Authorization", key}}},
                          Case{"wrong key", {{"User-Agent", kDemoAgent}, {"Authorization", "Bearer 00"}}},
                          Case{"another terminal's agent", {{"User-Agent", "KV_8888_8888_01"}, {"Authorization", key}}}}) {
        auto page = Client().Get(path, c.headers);
        ASSERT_TRUE(page) << c.what;
        EXPECT_EQ(page->status, 401) << c.what;
        EXPECT_EQ(page->body.find("secret"), std::string::npos) << c.what;
    }
    // The key's shop, whatever the address names.
    auto own = Client().Get(path, {{"User-Agent", kDemoAgent}, {"Authorization", key}});
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
    const QString html = QString::fromUtf8(own->body);
    EXPECT_FALSE(html.contains(QStringLiteral("남의 공지"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("우리 공지"))) << html.toStdString();
}

KV_DATABASE_TEST_SUITE(SaleDataUpload);

} // namespace
