#include "BinProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace {

BinRequest Parse(const char* json)
{
    return ParseBinRequest(QByteArray(json));
}

TEST(BinProtocol, ReadsAProcedureCallWithEveryType)
{
    const BinRequest r = Parse(R"({"proc": "[GP_SELECT_X]", "params": [
        {"name": "@A_CMCD", "type": "string", "value": "9999"},
        {"name": "A_QTY", "type": "integer", "value": -2147483648},
        {"name": "A_SEQ", "type": "smallint", "value": 32767},
        {"name": "A_AMT", "type": "currency", "value": "1234.5600"},
        {"name": "A_RATE", "type": "float", "value": 0.25},
        {"name": "A_YN", "type": "boolean", "value": true},
        {"name": "A_AT", "type": "datetime", "value": "2024-02-29T23:59:58.125"},
        {"name": "A_NONE", "type": "currency", "value": null}]})");
    EXPECT_FALSE(r.IsQuery());
    EXPECT_EQ(r.procedure, "GP_SELECT_X");
    ASSERT_EQ(r.params.size(), 8);
    EXPECT_EQ(r.params[0].name, "@A_CMCD");
    EXPECT_EQ(r.params[0].value.toString(), "9999");
    EXPECT_EQ(r.params[1].type, TParamType::Integer);
    EXPECT_EQ(r.params[1].value.toLongLong(), -2147483648LL);
    EXPECT_EQ(r.params[2].type, TParamType::SmallInt);
    EXPECT_EQ(r.params[2].value.toInt(), 32767);
    EXPECT_EQ(r.params[3].type, TParamType::Currency);
    EXPECT_EQ(r.params[3].value.value<Currency>(), Currency::fromRaw(12345600));
    EXPECT_EQ(r.params[4].value.toDouble(), 0.25);
    EXPECT_EQ(r.params[5].value.toBool(), true);
    EXPECT_EQ(r.params[6].value.toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125)));
    EXPECT_EQ(r.params[7].type, TParamType::Currency);
    EXPECT_TRUE(r.params[7].value.isNull());
}

TEST(BinProtocol, ReadsAFreeQuery)
{
    const BinRequest r = Parse(R"({"sql": "SELECT COUNT(*) AS Cnt FROM F0000"})");
    EXPECT_TRUE(r.IsQuery());
    EXPECT_EQ(r.sql, "SELECT COUNT(*) AS Cnt FROM F0000");
    EXPECT_TRUE(r.params.isEmpty());
}

TEST(BinProtocol, RefusesWhatIsNotWellFormed)
{
    const char* cases[] = {
        "",
        "[1, 2]",
        "{\"proc\": \"GP_X\"",
        R"({})",
        R"({"proc": "GP_X", "sql": "SELECT 1"})",
        R"({"proc": 12})",
        R"({"proc": ""})",
        R"({"proc": "../GP_X"})",
        R"({"proc": "GP X"})",
        R"({"proc": "GP_X;1"})",
        R"({"sql": "  "})",
        R"({"proc": "GP_X", "params": {"name": "A"}})",
        R"({"proc": "GP_X", "params": [12]})",
        R"({"proc": "GP_X", "params": [{"type": "string", "value": "a"}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "text", "value": "a"}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "string", "value": 12}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "integer", "value": 1.5}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "integer", "value": 2147483648}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "integer", "value": "12"}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "smallint", "value": 32768}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "currency", "value": "12,000"}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "currency", "value": 12}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "float", "value": "0.5"}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "boolean", "value": 1}]})",
        R"({"proc": "GP_X", "params": [{"name": "A", "type": "datetime", "value": "2024-13-01T00:00:00.000"}]})",
    };
    for (const char* json : cases)
        EXPECT_THROW(Parse(json), BadRequest) << json;
}

TEST(BinProtocol, WritesAnswerValuesByType)
{
    EXPECT_EQ(AnswerValue(QVariant::fromValue(Currency::fromRaw(12345000))), QJsonValue("1234.5000"));
    EXPECT_EQ(AnswerValue(QVariant::fromValue(Currency::fromRaw(-5000))), QJsonValue("-0.5000"));
    EXPECT_EQ(AnswerValue(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6))), QJsonValue("2024-01-02T03:04:05.006"));
    EXPECT_EQ(AnswerValue(QVariant(qlonglong(42))), QJsonValue(42));
    EXPECT_EQ(AnswerValue(QVariant(int(-7))), QJsonValue(-7));
    EXPECT_EQ(AnswerValue(QVariant(qlonglong(1) << 60)), QJsonValue(QString::number(qlonglong(1) << 60)));
    EXPECT_EQ(AnswerValue(QVariant(0.5)), QJsonValue(0.5));
    EXPECT_EQ(AnswerValue(QVariant(true)), QJsonValue(true));
    EXPECT_EQ(AnswerValue(QStringLiteral("한글")), QJsonValue(QStringLiteral("한글")));
    EXPECT_EQ(AnswerValue(QString()), QJsonValue(""));
    EXPECT_EQ(AnswerValue(QVariant(QMetaType::fromType<QString>())), QJsonValue(QJsonValue::Null));   // SQL NULL
    EXPECT_EQ(AnswerValue(QVariant()), QJsonValue(QJsonValue::Null));
}

TEST(BinProtocol, WritesRowSetsAndErrors)
{
    const TRowSet rows({QStringLiteral("Cnt"), QStringLiteral("NAME")},
                       {{qlonglong(1), QStringLiteral("a")}, {qlonglong(2), QVariant()}});
    const QJsonObject o = QJsonDocument::fromJson(RowSetJson(rows)).object();
    EXPECT_EQ(o.value("columns").toArray(), QJsonArray({"Cnt", "NAME"}));
    EXPECT_EQ(o.value("rows").toArray(),
              QJsonArray({QJsonArray({1, "a"}), QJsonArray({2, QJsonValue(QJsonValue::Null)})}));

    const QJsonObject empty = QJsonDocument::fromJson(RowSetJson(TRowSet())).object();
    EXPECT_TRUE(empty.value("columns").toArray().isEmpty());
    EXPECT_TRUE(empty.value("rows").toArray().isEmpty());

    EXPECT_EQ(QJsonDocument::fromJson(ErrorJson("bad \"thing\"")).object().value("error").toString(), "bad \"thing\"");
}

// The answer is written row by row; its bytes are those of the whole document.
TEST(BinProtocol, WritesAnswerAsOneDocumentWould)
{
    const QStringList columns{QStringLiteral("A"), QStringLiteral("이름"), QStringLiteral("c\"q")};
    const QVector<QVariantList> values{
        {qlonglong(1), QStringLiteral("김치찌개 \"매운\"\n\t\\ \u0001"), QVariant()},
        {2.5, QVariant::fromValue(Currency::fromRaw(12345000)), true},
        {qlonglong(1) << 60, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)), -0.1},
        {int(-7), QString(), 1e21},
        {1e6, QStringLiteral("\U0001F600 \u007F \uFFFF ") + QChar(0xD800) + QChar(0xDC00) + QChar(0xDC00), 1e16},
        {qlonglong(1234567890123), QStringLiteral("\b\f\r/\u001F"), -0.0},
        {double(qint64(1) << 53), std::numeric_limits<double>::infinity(), 1e-5},
    };
    for (int n : {0, 1, 4, 7}) {
        const TRowSet rows(columns, values.mid(0, n));
        QJsonArray all;
        for (const QVariantList& row : rows.Rows()) {
            QJsonArray cells;
            for (const QVariant& v : row)
                cells.append(AnswerValue(v));
            all.append(cells);
        }
        const QByteArray whole =
            QJsonDocument(QJsonObject{{"columns", QJsonArray::fromStringList(columns)}, {"rows", all}})
                .toJson(QJsonDocument::Compact);
        EXPECT_EQ(RowSetJson(rows), whole) << n << " rows";
    }
}

// Each value written by its own kind is written as the value itself would be.
TEST(BinProtocol, WriterKindsWriteAsTheirValues)
{
    const QString latin1 = QStringLiteral("a\"b\\c/\n\t") + QChar(1) + QChar(0x7F) + QChar(0xE9) + QChar(0xFF);
    const QVector<QVariantList> values{
        {qlonglong(0), qlonglong(-1), qlonglong(1) << 53, -(qlonglong(1) << 53) + 1, std::numeric_limits<qlonglong>::min()},
        {0.5, -0.0, 4500.0, 1e300, std::numeric_limits<double>::quiet_NaN()},
        {QVariant(QMetaType::fromType<QString>()), QString(), latin1, QStringLiteral("김밥"),
         QStringLiteral("\U0001F600 ") + QChar(0xD800)},
    };
    const QStringList columns{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                              QStringLiteral("E")};
    RowSetJsonWriter json(columns);
    for (const QVariantList& row : values) {
        json.BeginRow();
        for (const QVariant& v : row) {
            if (v.isNull())
                json.Null();
            else if (v.typeId() == QMetaType::LongLong)
                json.Whole(v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                json.Real(v.toDouble());
            else if (v.toString() == latin1)
                json.Latin1Text(latin1.toLatin1().toStdString());
            else
                json.Text(v.toString());
        }
        json.EndRow();
    }
    EXPECT_EQ(QByteArray::fromStdString(json.Finish()), RowSetJson(TRowSet(columns, values)));
}

}  // namespace
