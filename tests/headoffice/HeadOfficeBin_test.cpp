#include "HeadOfficeFixture.h"
#include "ServerSecret.h"
#include "ServerTime.h"
#include "TerminalAuth.h"
#include "platform/Currency.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"

#include <thread>
#include <vector>

namespace {

class HeadOfficeBinTest : public HeadOfficeTest {
protected:
    QJsonObject Insert(const QString& group, const QString& text, const QString& amount, int qty)
    {
        const auto result = Post(Call("GP_INSERT_T_NOTE", {P("@a_grp", "string", group), P("@A_TEXT", "string", text),
                                                           P("A_AMT", "currency", amount), P("@A_QTY", "integer", qty)}));
        EXPECT_TRUE(result);
        EXPECT_EQ(Status(result), 200) << (result ? result->body : "");
        return Answer(result);
    }

    QJsonArray Notes(const QString& group)
    {
        const auto result = Post(Call("[GP_SELECT_T_NOTE]", {P("@A_GRP", "string", group)}));
        EXPECT_EQ(Status(result), 200);
        return Answer(result).value("rows").toArray();
    }
};

// Money as the till reads it from an answer value.
Currency MoneyOf(const QJsonValue& v)
{
    QVariant value = v.isString() ? QVariant(v.toString()) : QVariant(v.toDouble());
    TRowSet rows({"AMT"}, {{value}});
    return rows.FieldByName("AMT").AsCurrency();
}

TEST_P(HeadOfficeBinTest, CallsAProcedureWithParametersAndReturnsItsRows)
{
    EXPECT_EQ(Insert("0001", "banana", "1500", 2).value("rows").toArray(), QJsonArray({QJsonArray({1})}));
    const QJsonObject second = Insert("0001", "apple", "700.5", 3);
    EXPECT_EQ(second.value("columns").toArray().at(0).toString().toUpper(), "CNT");
    EXPECT_EQ(second.value("rows").toArray(), QJsonArray({QJsonArray({2})}));
    Insert("0002", "cherry", "1", 1);

    const QJsonArray rows = Notes("0001");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "apple");
    EXPECT_EQ(rows[0].toArray()[2].toInt(), 3);
    EXPECT_EQ(rows[1].toArray()[0].toString(), "banana");
    EXPECT_EQ(MoneyOf(rows[1].toArray()[1]), Currency(1500));
    EXPECT_TRUE(Notes("0003").isEmpty());
}

TEST_P(HeadOfficeBinTest, MoneyRoundTripsExactly)
{
    const char* amounts[] = {"1234.5600", "-0.0001", "12345678.9000", "0.0000", "99999999.9999"};
    int n = 0;
    for (const char* amount : amounts)
        Insert("0001", QStringLiteral("n%1").arg(n++), amount, 1);
    const QJsonArray rows = Notes("0001");
    ASSERT_EQ(rows.size(), int(std::size(amounts)));
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonValue amount = rows[i].toArray()[1];
        EXPECT_EQ(MoneyOf(amount), *Currency::fromText(amounts[i])) << amounts[i];
        if (IsPostgres()) {   // NUMERIC arrives as the engine's decimal text
            EXPECT_EQ(amount.toString(), amounts[i]);
        }
    }
}

TEST_P(HeadOfficeBinTest, RefusesUnknownTerminalsAndWrongKeysWithoutRunningAnything)
{
    // A second terminal with a key of its own.
    const QByteArray otherKey = "a-key-of-terminal-98";
    const TerminalKeys keys(LoadOrCreateSecret(files.filePath("server.secret")));
    QSqlDatabase db = Connection();
    keys.Register(db, {"9999", "9999", "98"}, otherKey);

    struct Case {
        std::string agent;
        std::string key;
    };
    const Case refused[] = {
        {"", kDemoKey},                              // the client's own agent
        {"KV_9999_9999_99", ""},                     // no key
        {"KV_9999_9999_99", "wrong"},
        {"KV_9999_9999_99", std::string(kDemoKey) + "0"},
        {"KV_9999_9999_99", otherKey.toStdString()}, // another terminal's key
        {"KV_9999_9999_97", kDemoKey},               // unknown terminal
        {"KV_9999_9998_99", kDemoKey},
        {"KV_9999_9999", kDemoKey},
        {"Mozilla/5.0", kDemoKey},
    };
    const QJsonObject insert = Call("GP_INSERT_T_NOTE", {P("A_GRP", "string", "0001")});
    for (const Case& c : refused) {
        const auto result = Post(insert, c.agent, c.key);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401) << c.agent << " " << c.key;
        EXPECT_TRUE(Answer(result).value("error").isString());
        EXPECT_FALSE(QByteArray::fromStdString(result->body).contains(kDemoKey));
    }
    // Another scheme than Bearer is no key either.
    const auto basic = Client().Post("/BIN", {{"User-Agent", kDemoAgent}, {"Authorization", std::string("Basic ") + kDemoKey}},
                                     QJsonDocument(insert).toJson().toStdString(), "application/json");
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->status, 401);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM T_NOTE"), 0);

    // The same request from terminals with their own keys runs.
    EXPECT_EQ(Status(Post(insert, "KV_9999_9999_98", otherKey.toStdString())), 200);
    EXPECT_EQ(Status(Post(insert)), 200);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM T_NOTE"), 2);
}

TEST_P(HeadOfficeBinTest, FreeSqlReadsButNeverWrites)
{
    const QString count = "SELECT COUNT(*) AS Cnt FROM F0000 WHERE SCCMCD = :A_CMCD AND SCBUUT = :A_BUUT "
                          "AND SCPOID = :A_POID";
    auto countFor = [&](const QString& terminal) {
        const auto result = Post(Sql(count, {P("@A_CMCD", "string", "9999"), P("@A_BUUT", "string", "9999"),
                                             P("@A_POID", "string", terminal)}));
        EXPECT_EQ(Status(result), 200);
        const TRowSet rows({Answer(result).value("columns").toArray().at(0).toString()},
                           {{Answer(result).value("rows").toArray().at(0).toArray().at(0).toVariant()}});
        return rows.FieldByName("Cnt").AsInteger();
    };
    EXPECT_EQ(countFor("99"), 1);

    const char* writes[] = {
        "INSERT INTO T_NOTE (NTGRP) VALUES ('0001')",
        "DELETE FROM F0000",
        "UPDATE F0000 SET SCPOID = '01'",
        "SELECT 1; DELETE FROM F0000",
        "COMMIT; DELETE FROM F0000",
        "ROLLBACK; INSERT INTO T_NOTE (NTGRP) VALUES ('0001')",
        "CREATE TABLE T_OTHER (A INTEGER)",
        "DROP TABLE T_NOTE",
    };
    for (const char* sql : writes) {
        const auto result = Post(Sql(sql));
        ASSERT_TRUE(result);
        EXPECT_NE(result->status, 200) << sql;
        EXPECT_TRUE(Answer(result).value("error").isString()) << sql;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM T_NOTE"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F0000"), 3);
    EXPECT_EQ(countFor("99"), 1);   // the connection is still good for reading
}

TEST_P(HeadOfficeBinTest, AnswersTheServerTime)
{
    struct FixedClock : SystemClock {
        QDateTime now() const override { return QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58, 987)); }
    } clock;
    InstallClock(&clock);
    const auto result = Post(Call(ServerTimeProcedure));
    InstallClock(nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const QJsonObject answer = Answer(result);
    EXPECT_EQ(answer.value("columns").toArray(), QJsonArray({"YY", "MM", "DD", "HH", "NN", "SS", "MS"}));
    EXPECT_EQ(answer.value("rows").toArray(), QJsonArray({QJsonArray({2024, 12, 31, 23, 59, 58, 987})}));
}

TEST_P(HeadOfficeBinTest, AnswersRequestsItCannotRunWithAnError)
{
    struct Case {
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        {"not json", 400},
        {R"({"proc": "GP_INSERT_T_NOTE", "params": [{"name": "A_QTY", "type": "integer", "value": "x"}]})", 400},
        {R"({"proc": "../../etc/passwd"})", 400},
        {R"({"proc": "GP_SELECT_NOTHING"})", 500},
        {R"({"sql": "SELECT * FROM NO_SUCH_TABLE"})", 500},
    };
    for (const Case& c : cases) {
        const auto result = Client().Post("/BIN", {{"User-Agent", kDemoAgent}, {"Authorization", std::string("Bearer ") + kDemoKey}},
                                          c.body.toStdString(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status) << c.body.constData();
        EXPECT_FALSE(Answer(result).value("error").toString().isEmpty()) << c.body.constData();
    }
    const auto notFound = Client().Post("/OTHER", {{"User-Agent", kDemoAgent}}, "{}", "application/json");
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->status, 404);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM T_NOTE"), 0);
}

TEST_P(HeadOfficeBinTest, ServesParallelRequestsFromSeveralThreads)
{
    constexpr int threads = 6;
    constexpr int requests = 8;
    std::vector<int> failures(threads, 0);
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t) {
        clients.emplace_back([&, t] {
            const QString group = QStringLiteral("%1").arg(t, 4, 10, QLatin1Char('0'));
            for (int i = 0; i < requests; ++i) {
                const QJsonObject body = i % 2 == 0
                    ? Call("GP_INSERT_T_NOTE", {P("A_GRP", "string", group), P("A_TEXT", "string", QString::number(i)),
                                                P("A_AMT", "currency", "1.0000"), P("A_QTY", "integer", i)})
                    : Call("GP_SELECT_T_NOTE", {P("A_GRP", "string", group)});
                const auto result = Post(body);
                if (!result || result->status != 200)
                    ++failures[t];
            }
        });
    }
    for (auto& c : clients)
        c.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM T_NOTE"), threads * requests / 2);
}

TEST_P(HeadOfficeBinTest, AProcedureThatOnlyReadsIsAnsweredWhileAnotherConnectionWrites)
{
    Insert("0001", "committed", "1", 1);
    // Another connection holds the write lock with a row not yet committed:
    // a reading call neither waits for it nor sees the row.
    QSqlDatabase other = Db().Open();
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(IsPostgres() ? "BEGIN" : "BEGIN IMMEDIATE"));
    ASSERT_TRUE(q.exec("INSERT INTO T_NOTE (NTGRP, NTTEXT) VALUES ('0001', 'pending')"));
    const QJsonArray rows = Notes("0001");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "committed");
    ASSERT_TRUE(q.exec("COMMIT"));
    EXPECT_EQ(Notes("0001").size(), 2);
    Db().Close(other);

    // A write answered is seen by the next read.
    Insert("0001", "later", "1", 1);
    EXPECT_EQ(Notes("0001").size(), 3);
}

KV_DATABASE_TEST_SUITE(HeadOfficeBinTest);

}  // namespace
