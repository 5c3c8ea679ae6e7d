// A free query on SQLite is written into its answer as its rows are read:
// the bytes are those of the rows read through Qt's driver and written
// whole, and the row and byte limits refuse at the same row as before.
#include "BinProtocol.h"
#include "FreeQuery.h"
#include "HeadOfficeFixture.h"

#include <QSqlRecord>

namespace {

class FreeQueryAnswerTest : public HeadOfficeTest {
protected:
    void SetUp() override
    {
        HeadOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (IsPostgres())
            GTEST_SKIP() << "the rows are written as they are read on SQLite only";
    }

    // The answer as the rows read through QSqlQuery give it.
    QByteArray ThroughTheDriver(const QString& sql)
    {
        QSqlQuery q(Connection());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.record().fieldName(i);
        QVector<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < columns.size(); ++i)
                row << q.value(i);
            rows << row;
        }
        return RowSetJson(TRowSet(columns, rows));
    }

    std::string Run(const QString& sql, const FreeQueryLimits& limits)
    {
        FreeQueryReader reader(Db().Settings(), QStringLiteral("free-query-answer-test"), Db().SqliteFolder(), limits);
        QSqlDatabase owner = Connection();
        return reader.Run(owner, {QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("99")}, sql, {});
    }
};

TEST_P(FreeQueryAnswerTest, AnswersWithTheBytesOfTheRowsReadWhole)
{
    const QString statements[] = {
        "SELECT 1 AS N, -9007199254740993 AS BIG, 9007199254740991 AS EDGE, 2.5 AS R, 1e300 AS E, 4500.0 AS WHOLE, "
        "-0.0 AS NZ, NULL AS Z, '' AS EMPTY",
        "SELECT 'a\"b\\c/' || char(10, 9, 1, 127) AS ESC, '김밥 😀' AS KO, char(233, 255) AS LATIN, "
        "char(55357) AS HALF, X'41FF00' AS BLOB, CAST(X'C3A9' AS TEXT) AS UTF8, CAST(X'FF41' AS TEXT) AS BROKEN",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300) "
        "SELECT x AS \"Cnt\", 'same' AS S, CASE WHEN x % 3 = 0 THEN NULL ELSE '메뉴 ' || (x / 7) END AS NAME, "
        "x * 0.25 AS Q FROM c",
        "SELECT 1 AS A WHERE 0",
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        const auto result = Post(Sql(sql));
        ASSERT_EQ(Status(result), 200) << (result ? result->body : "");
        EXPECT_EQ(QByteArray::fromStdString(result->body), ThroughTheDriver(sql));
    }
}

TEST_P(FreeQueryAnswerTest, LimitsRefuseAtTheSameRow)
{
    // Each row counts 8 for the number and 2 for each character of its text.
    const QString sql = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4) "
                        "SELECT x, 'abcd', NULL FROM c";
    struct Case {
        int maxRows;
        qint64 maxBytes;
        const char* refusal;   // empty: answered
    };
    const Case cases[] = {
        {4, 64, ""},
        {4, 63, "the answer is larger than 63 bytes"},
        {3, 1000, "the answer has more than 3 rows"},
        {4, 48, "the answer is larger than 48 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        FreeQueryLimits limits;
        limits.maxRows = c.maxRows;
        limits.maxBytes = c.maxBytes;
        std::string refusal;
        std::string answer;
        try {
            answer = Run(sql, limits);
        } catch (const FreeQueryRefused& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, c.refusal);
        if (refusal.empty()) {
            EXPECT_EQ(QByteArray::fromStdString(answer), ThroughTheDriver(sql));
        }
    }
}

KV_DATABASE_TEST_SUITE(FreeQueryAnswerTest);

}  // namespace
