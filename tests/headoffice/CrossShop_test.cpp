// A terminal reaches only its own shop: every call that names another
// company or another store of its company is refused with 403 and nothing of
// it runs. The terminals of one store are one shop.
#include "HeadOfficeFixture.h"
#include "records/SaleBatchReceiverTexts.h"
#include "support/TestPaths.h"

namespace {

class CrossShopTest : public HeadOfficeTest {
protected:
    QString ProceduresFolder() override { return SourcePath("/headoffice/procedures"); }

    void SetUp() override
    {
        HeadOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddOtherShops();
    }

    // What a refused call might have changed.
    QString State()
    {
        QStringList parts;
        for (const char* sql : {"SELECT COUNT(*) FROM F4600", "SELECT COUNT(*) FROM F4100", "SELECT COUNT(*) FROM F4101",
                                "SELECT COUNT(*) FROM F4700", "SELECT COUNT(*) FROM F0100", "SELECT COUNT(*) FROM F0190",
                                "SELECT COUNT(*) FROM F0000 WHERE VANKey IN ('B-VAN-KEY', 'C-VAN-KEY')",
                                "SELECT COUNT(*) FROM F0050 WHERE UIPPAS = '$argon2id$B-VERIFIER'"})
            parts << QString::number(Count(sql));
        return parts.join(u',');
    }
};

QJsonArray Params(std::initializer_list<std::pair<const char*, QJsonValue>> values)
{
    QJsonArray params;
    for (const auto& [name, value] : values)
        params.append(QJsonObject{{"name", name}, {"type", value.isDouble() ? "integer" : "string"}, {"value", value}});
    return params;
}

TEST_P(CrossShopTest, EveryCallNamingAnotherShopIsRefusedAndNothingRuns)
{
    using namespace batchtext;
    const QString batch = Text({Header(), Payment(), Line()});
    struct Case {
        const char* procedure;
        QJsonArray params;
    };
    const Case cases[] = {
        // Another company.
        {"GP_SELECT_F0050_POS_LOGIN", Params({{"@A_CMCD", "8888"}, {"@A_STCD", "8888"}, {"@A_USER", "100"}})},
        {"GP_SELECT_F0050_POS_USERLIST_local", Params({{"@A_CMCD", "8888"}, {"@A_STCD", "8888"}})},
        {"GP_UPDATE_F0050_POS_PASSWD", Params({{"@A_CMCD", "8888"}, {"@A_STCD", "8888"}, {"@A_USID", "100"},
                                               {"@A_PASS", "1234"}, {"@A_NWPW", "0000"}})},
        {"GP_SELECT_F0000_POS_CONFIG", Params({{"@A_COMPANYCODE", "8888"}, {"@A_STORECODE", "8888"}, {"@A_POSNO", "01"}})},
        {"GP_UPSERT_F0000_POS_CONFIG", Params({{"@A_COMPANYCODE", "8888"}, {"@A_STORECODE", "8888"},
                                               {"@A_POSNO", "01"}, {"@A_VANKey", "STOLEN"}})},
        {"GP_SELECT_F0000_ORIALL", Params({{"@A_CMCD", "8888"}, {"@A_BUUT", "8888"}})},
        {"GP_UPSERT_F4600_START_CASH", Params({{"@PLCMCD", "8888"}, {"@PLBUUT", "8888"}, {"@PLPOID", "01"},
                                               {"@PLDATE", "20260101"}, {"@PLYAMT", "0"}, {"@OPTION", 1}})},
        {"GP_INSERT_SALES_DATA_new1", Params({{"@CMCD", "8888"}, {"@BUUT", "8888"}, {"@POID", "01"},
                                              {"@DATE", "20261216"}, {"@SQL", batch}})},
        {"GP_SELECT_F0100_FindCustomer", Params({{"@COMPCODE", "8888"}, {"@STORECODE", "8888"},
                                                 {"@SEARCHWD", "1"}, {"@OPTION", "0"}})},
        {"GP_UPSERT_F0100_POS_CUSTINFO", Params({{"@A_ABCMCD", "8888"}, {"@A_ABBUUT", "8888"}, {"@A_ABNAME", "x"}})},
        {"GP_SELECT_F4100_POINT_HISTORY", Params({{"@COMPCODE", "8888"}, {"@STORECODE", "8888"}, {"@PRMKEY", "1"}})},
        {"GP_SELECT_F0190_NumberOfBarCode", Params({{"@a_bargr", "6"}, {"@a_cmcd", "8888"}, {"@a_year", "2026"}})},
        // Another store of the terminal's own company.
        {"GP_SELECT_F0000_POS_CONFIG", Params({{"@A_COMPANYCODE", "9999"}, {"@A_STORECODE", "9998"}, {"@A_POSNO", "01"}})},
        {"GP_SELECT_F4100_POS_SALEMST", Params({{"@A_CMCD", "9999"}, {"@A_BUUT", "9998"}, {"@A_POID", "01"},
                                                {"@A_DATE", "20261216"}, {"@A_OPTN", "0"}})},
        {"GP_UPSERT_F0100_POS_CUSTINFO", Params({{"@A_ABCMCD", "9999"}, {"@A_ABBUUT", "9998"}, {"@A_ABNAME", "x"}})},
        // Its own company first, another one under a second spelling.
        {"GP_SELECT_F0000_ORIALL", Params({{"@A_CMCD", "9999"}, {"@A_BUUT", "9999"}, {"a_cmcd", "8888"}})},
    };
    const QString before = State();
    for (const Case& c : cases) {
        const auto result = Post(Call(c.procedure, c.params));
        ASSERT_TRUE(result) << c.procedure;
        EXPECT_EQ(result->status, 403) << c.procedure << " " << result->body;
        EXPECT_TRUE(Answer(result).value("error").toString().contains("another shop")) << c.procedure;
        EXPECT_EQ(result->body.find("VAN-KEY"), std::string::npos) << c.procedure;
        EXPECT_EQ(result->body.find("argon2id"), std::string::npos) << c.procedure;
        EXPECT_EQ(State(), before) << c.procedure;
    }
}

TEST_P(CrossShopTest, TheSameCallsForTheTerminalItselfRun)
{
    using namespace batchtext;
    const auto own = [&](const char* procedure, const QJsonArray& params) {
        const auto result = Post(Call(procedure, params));
        EXPECT_EQ(Status(result), 200) << procedure << " " << (result ? result->body : "");
        return Answer(result).value("rows").toArray();
    };
    EXPECT_EQ(own("GP_SELECT_F0000_ORIALL", Params({{"@A_CMCD", "9999"}, {"@A_BUUT", "9999"}})).size(), 3);   // 99, 11 and 12
    EXPECT_EQ(own("GP_SELECT_F0050_POS_USERLIST_local", Params({{"@A_CMCD", "9999"}, {"@A_STCD", "9999"}})).size(), 2);
    own("GP_INSERT_SALES_DATA_new1", Params({{"@CMCD", "9999"}, {"@BUUT", "9999"}, {"@POID", "99"},
                                             {"@DATE", "20261216"}, {"@SQL", Text({Header(), Payment(), Line()})}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F4100 WHERE SHCMCD = '9999' AND SHPOID = '99'"), 1);
    // A sale a sub terminal of the store kept locally, sent up by the main terminal.
    own("GP_INSERT_SALES_DATA_new1", Params({{"@CMCD", "9999"}, {"@BUUT", "9999"}, {"@POID", "98"},
                                             {"@DATE", "20261216"}, {"@SQL", Text({Header(), Payment(), Line()})}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F4100 WHERE SHCMCD = '9999' AND SHPOID = '98'"), 1);
}

KV_DATABASE_TEST_SUITE(CrossShopTest);

}  // namespace
