// The demo shop as scripts/run makes it (schema and 90 days of history),
// checked claim by claim against what the README tells a new owner: the demo
// terminal's history ends with yesterday's closing, the menu earns points,
// 김하늘's points and coupons, the two orders of terminal 98 and the vouchers.
#include "DemoHistory.h"
#include "HeadOfficeSchema.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

class DemoHistoryTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        ASSERT_GT(AddDemoHistory(db_, SourcePath("/headoffice/procedures"), now_, 90), 0);
    }

    void TearDown() override
    {
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    QVariant Value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db_);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < values.size(); ++i)
            q.bindValue(i, values[i]);
        ok = ok && q.exec();
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok && q.next() ? q.value(0) : QVariant();
    }

    QString Date(int daysBack) const { return now_.date().addDays(-daysBack).toString(QStringLiteral("yyyyMMdd")); }

    // A morning start: nothing of the demo may lie later than this.
    const QDateTime now_{QDate::currentDate(), QTime(7, 0)};
    QSqlDatabase db_;
};

TEST_P(DemoHistoryTest, TheDemoTerminalsHistoryEndsWithYesterdaysClosing)
{
    for (const char* table : {"F4100 WHERE SHDATE", "F4101 WHERE SDDATE", "F4102 WHERE SSDATE", "F4600 WHERE PLDATE",
                              "F4200 WHERE CNDATE", "F6200 WHERE DEDATE"})
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 >= ?").arg(QLatin1String(table)), {Date(0)}).toInt(), 0)
            << "demo rows dated today in " << table;
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT SHDATE) FROM F4100 WHERE SHPOID = '99'")).toInt(), 90);
    EXPECT_EQ(Value(QStringLiteral("SELECT MAX(SHDATE) FROM F4100 WHERE SHPOID = '99'")).toString(), Date(1));
    // Yesterday's sales end before its closing at 22:00, and the store was closed after it.
    EXPECT_LT(Value(QStringLiteral("SELECT MAX(SHTIME) FROM F4100 WHERE SHPOID = '99' AND SHDATE = ?"), {Date(1)})
                  .toString(),
              QStringLiteral("220000"));
    EXPECT_EQ(Value(QStringLiteral("SELECT PLDATE || PLMAGU FROM F4600 WHERE PLPOID = '99' "
                                   "ORDER BY PLDATE DESC, PLSEQ DESC LIMIT 1"))
                  .toString(),
              Date(1) + QStringLiteral("2"));
}

// Deposits, the size-up line and the gift certificate are no purchase.
TEST_P(DemoHistoryTest, TheMenuEarnsOnePercentAndDepositsOptionsAndVouchersNothing)
{
    const QString others = QStringLiteral("('700001', '9001', '9002', '9010')");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F0200 WHERE IMCMCD = '9999' AND IMITNB NOT IN %1 "
                                   "AND (COALESCE(IMPORT, 0) <> 1 OR COALESCE(IMPOFL, 0) <> 1)")
                        .arg(others))
                  .toInt(),
              0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F0200 WHERE IMCMCD = '9999' AND IMITNB NOT IN %1").arg(others))
                  .toInt(),
              42);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F0200 WHERE IMITNB IN %1 AND COALESCE(IMPORT, 0) = 0").arg(others))
                  .toInt(),
              4);
}

TEST_P(DemoHistoryTest, EveryGroupOpensOnItsFirstSubGroupWithItsFirstItem)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT GKGKID FROM F0060 WHERE GKCMCD = '9999'")));
    int groups = 0;
    while (q.next()) {
        const QString group = q.value(0).toString();
        SCOPED_TRACE(group.toStdString());
        ++groups;
        const QString first = Value(QStringLiteral("SELECT MKMKID FROM F0061 WHERE MKCMCD = '9999' AND MKGKID = ? "
                                                   "AND MKSEQ = 1"),
                                    {group})
                                  .toString();
        ASSERT_FALSE(first.isEmpty()) << "no sub-group in the group's first slot";
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F0200 WHERE IMCMCD = '9999' AND IMPGKI = ? AND IMPMKI = ? "
                                       "AND IMSEQ = 1"),
                        {group, first})
                      .toInt(),
                  1)
            << "the first page's first button is empty";
    }
    EXPECT_EQ(groups, 5);
}

TEST_P(DemoHistoryTest, KimHaneulHoldsTwelveHundredPointsAndMemberCoupons)
{
    EXPECT_EQ(Value(QStringLiteral("SELECT ABPJAN FROM F0100 WHERE ABADNB = '00000001'")).toInt(), 1200);
    EXPECT_EQ(Value(QStringLiteral("SELECT ABGRAD FROM F0100 WHERE ABADNB = '00000001'")).toString(), QStringLiteral("001"));
    // Her purchase of last week earned 1 % and left her at 1,200.
    EXPECT_EQ(Value(QStringLiteral("SELECT SHJPOI FROM F4100 WHERE SHADNB = '00000001' AND SHNUMB = 9001")).toInt(), 90);
    EXPECT_EQ(Value(QStringLiteral("SELECT SHPJAN FROM F4100 WHERE SHADNB = '00000001' AND SHNUMB = 9001")).toInt(), 1200);
    // Her unused coupons are member coupons on a pattern of that name.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F4400 WHERE TIADNB = '00000001' AND TIHATY = '003' "
                                   "AND COALESCE(TIEDFL, 0) = 0")).toInt(),
              2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F4400 T JOIN F0250 P ON P.DPCMCD = T.TICMCD AND P.DPSEQ = T.TIHPSQ "
                                   "WHERE T.TIADNB = '00000001' AND T.TIBIGO = '회원 할인 쿠폰 10%' "
                                   "AND P.DPBIGO = '회원 할인 쿠폰 10%' AND P.DPDCRT = 10"))
                  .toInt(),
              2);
}

TEST_P(DemoHistoryTest, TheOrdersOfTerminal98AreStoredAsTheTillStoresThem)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT SHNUMB, SHDATE, SHAMT, SHBMNY, OBYEDT FROM F4100 JOIN F4104 ON OBPOID = SHPOID "
                                      "AND OBDATE = SHDATE AND OBNUMB = SHNUMB WHERE SHPOID = '98' ORDER BY SHNUMB")));
    struct Expected {
        int amount, paid;
    };
    const Expected expected[] = {{18000, 18000}, {13500, 5000}};
    int n = 0;
    while (q.next()) {
        ASSERT_LT(n, 2);
        SCOPED_TRACE(n);
        EXPECT_EQ(q.value(1).toString(), Date(1)) << "taken yesterday";
        EXPECT_EQ(q.value(4).toString(), Date(0)) << "due today";
        EXPECT_EQ(q.value(2).toInt(), expected[n].amount);
        EXPECT_EQ(q.value(3).toInt(), expected[n].paid) << "the deposit received";
        EXPECT_EQ(Value(QStringLiteral("SELECT SUM(SSAMT) FROM F4102 WHERE SSPOID = '98' AND SSNUMB = ?"), {q.value(0)}).toInt(),
                  expected[n].paid);
        // Every line carries the price it was sold at.
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F4101 WHERE SDPOID = '98' AND SDNUMB = ? "
                                       "AND (SDPRC IS NULL OR SDPRC * SDQTY <> SDAMT OR SDPRC1 <> SDPRC)"),
                        {q.value(0)})
                      .toInt(),
                  0);
        ++n;
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM F0100 WHERE ABCMCD = '9999' AND ABADTY = '3'")).toInt(), 14)
        << "delivery staff";
}

TEST_P(DemoHistoryTest, TheVouchersAndGiftCertificates)
{
    // The till's own vouchers (scripts/run adds them to install.ini).
    QFile ini(SourcePath("/scripts/demo/vouchers.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    for (const char* line : {"STORE3000=8809999003007", "STORE5000=8809999005001", "STORE7000=8809999007005"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    // An unused 10,000 won gift certificate and the range of those the store may sell.
    EXPECT_EQ(Value(QStringLiteral("SELECT TIAMT FROM F4400 WHERE TIBAR = '900000000011' AND TIHATY = '004' "
                                   "AND COALESCE(TIEDFL, 0) = 0"))
                  .toInt(),
              10000);
    EXPECT_EQ(Value(QStringLiteral("SELECT F0180STBAR || '-' || F0180EDBAR FROM F0180 WHERE F0180CMCD = '9999' "
                                   "AND F0180FAMT = 10000"))
                  .toString(),
              QStringLiteral("100000000001-100000000999"));
}

KV_DATABASE_TEST_SUITE(DemoHistoryTest);

} // namespace
