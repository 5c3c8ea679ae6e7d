/*
 * Holds two readers of the same JSON answer against each other: ReadPlainRowSet, which may decline
 * with an empty optional, and ReadAnswer, which also takes the HTTP status and serves as the
 * reference. Accepted answers go through expectSameAsGeneral, which compares the columns and then,
 * row by row, the type and content of the cells. For the other answers the plain reader only has
 * to return no row set.
 */
#include "platform/RowSetAnswer.h"
#include "platform/RpcClient.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The ASSERT macros return from this function only, so one answer that differs does not keep the
// next ones from being compared.
void expectSameAsGeneral(const std::string& json)
{
    SCOPED_TRACE(json);
    const std::optional<TRowSet> plain = ReadPlainRowSet(json);
    ASSERT_TRUE(plain.has_value());
    const TRowSet general = ReadAnswer(200, json);
    EXPECT_EQ(plain->Columns(), general.Columns());
    ASSERT_EQ(plain->RowCount(), general.RowCount());
    for (int r = 0; r < general.RowCount(); ++r) {
        const QVariantList& cells = general.Rows()[r];
        ASSERT_EQ(plain->Rows()[r].size(), cells.size());
        for (int c = 0; c < cells.size(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            const QVariant want = cells[c];
            const QVariant got = plain->Rows()[r][c];
            // QVariant can call values of different numeric types equal, such as 1 and 1.0, so the
            // type is compared before the value.
            ASSERT_EQ(got.typeId(), want.typeId());
            if (want.typeId() == QMetaType::Double) {
                const double a = got.toDouble(), b = want.toDouble();
                // The bits are compared because == takes 0.0 and -0.0 as equal.
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " " << b;
            } else {
                EXPECT_EQ(got, want);
            }
            // QString() equals an empty string under ==, so only isNull tells the two apart.
            if (want.typeId() == QMetaType::QString)
                EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
        }
    }
}

TEST(RowSetAnswer, ReadsThePlainAnswerAsTheGeneralReaderDoes)
{
    // Among the numbers are 9223372036854775807, the largest qint64, and the value one above it,
    // which no longer fits that type.
    const std::string answers[] = {
        R"({"columns":[],"rows":[]})",
        " {\n \"columns\" : [ \"A\" ] ,\r\n\t\"rows\" : [ [ 1 ] , [ null ] ] } \n",
        R"({"columns":["Cnt","PLYAMT","NAME","RATE","YN","GONE","BIG"],)"
        R"("rows":[[2,"1234.5678","김밥",0.5,true,null,9007199254740993],[0,"-0.0001","",1.25,false,"x",-1]]})",
        R"({"columns":["T"],"rows":[["a\"b\\c\/d\b\f\n\r\t\u0041\u00e9\uD83D\uDE00한글 "],[""],["￿"],["\u0000"]]})",
        R"({"columns":["R","S"],"rows":[["a\"b",""],["a\"b",""],["a\"bc","x"],["a\"b",null],["김","x"],["김","xy"]]})",
        R"({"columns":["N"],"rows":[[0],[-0],[1.0],[1E2],[-1.5e-3],[99999999999999999999],[1e300],[0.1],)"
        R"([123456789012345680],[9223372036854775807],[-9223372036854775808],[9223372036854775808],[-2.5E+3]]})",
    };
    for (const std::string& json : answers)
        expectSameAsGeneral(json);
}

// What the plain reader leaves to the general one: other shapes, errors and
// anything the general reader might read otherwise or refuse.
TEST(RowSetAnswer, LeavesEverythingElseToTheGeneralReader)
{
    // The reasons to decline differ: 01, 1. and .5 are not JSON numbers, 1e400 exceeds a double,
    // and the bytes ed a0 80 spell a surrogate, which UTF-8 does not allow.
    const std::string answers[] = {
        "",
        R"({"error":"write refused"})",
        R"({"rows":[],"columns":[]})",
        R"({"columns":[],"rows":[],"more":1})",
        R"({"columns":["A"],"rows":[[1,2]]})",
        R"({"columns":["A","B"],"rows":[[1]]})",
        R"({"columns":["A"],"rows":[1]})",
        R"({"columns":[1],"rows":[]})",
        R"({"columns":["A"],"rows":[[{"x":1}]]})",
        R"({"columns":["A"],"rows":[[[1]]]})",
        R"({"columns":["A"],"rows":[["\ud800"]]})",
        R"({"columns":["A"],"rows":[["\udc00\ud800"]]})",
        "{\"columns\":[\"A\"],\"rows\":[[\"\xff\"]]}",
        "{\"columns\":[\"A\"],\"rows\":[[\"\xed\xa0\x80\"]]}",
        "{\"columns\":[\"A\"],\"rows\":[[\"a\tb\"]]}",
        R"({"columns":["A"],"rows":[["\x"]]})",
        R"({"columns":["A"],"rows":[[01]]})",
        R"({"columns":["A"],"rows":[[1.]]})",
        R"({"columns":["A"],"rows":[[.5]]})",
        R"({"columns":["A"],"rows":[[1e400]]})",
        R"({"columns":["A"],"rows":[[nul]]})",
        R"({"columns":["A"],"rows":[[1]]} x)",
        R"({"columns":["A"],"rows":[[1]])",
        R"({"columns":["A"],"rows":[[1],]})",
        R"({"columns":["A"],"rows":[["open]]})",
    };
    for (const std::string& json : answers)
        EXPECT_FALSE(ReadPlainRowSet(json).has_value()) << json;
}

} // namespace
