// The order book's head-office procedures on the demo store: its delivery
// staff and job types, and the two demo orders (added once) as the search,
// the line search, the staff and delivery updates see them.
#include "DemoOrders.h"
#include "HeadOfficeSchema.h"
#include "platform/ProcedureRunner.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <memory>

namespace {

class DemoOrdersTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
        runner_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    TRowSet Call(const char* name, const TProcParams& params)
    {
        try {
            return runner_->Call(QLatin1String(name), params);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            return {};
        }
    }

    QStringList Column(TRowSet rows, const char* column)
    {
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out << rows.FieldByName(QLatin1String(column)).AsString();
        return out;
    }

    TRowSet Orders(const QString& word = {})
    {
        return Call("GP_SELECT_F4104_SuppOrder_JumunSearch",
                    {Param("COMPCODE", "9999"), Param("STORECODE", "9999"), Param("edt_Deliveredsearch", word)});
    }

    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

TEST_P(DemoOrdersTest, FourteenDeliveryStaffNumberedInListOrder)
{
    ASSERT_TRUE(AddDemoOrders(db_, QDate(2026, 12, 16)));
    EXPECT_EQ(Column(Call("GP_SELECT_F0011_TypeList", {Param("COMPCODE", "9999")}), "CDNAME"),
              (QStringList{"오토바이", "도보"}));
    const struct {
        const char* filter;
        int count;
    } cases[] = {{"000", 14}, {"00000", 14}, {"", 14}, {"001", 7}, {"002", 7}, {"009", 0}};
    for (const auto& c : cases) {
        const QStringList seq = Column(Call("GP_SELECT_F0100_DeliveryEmployeesClick",
                                            {Param("COMPCODE", "9999"), Param("STORECODE", "9999"),
                                             Param("SSCD", c.filter)}),
                                       "SEQ1");
        ASSERT_EQ(seq.size(), c.count) << c.filter;
        for (int i = 0; i < seq.size(); ++i)
            EXPECT_EQ(seq[i].toInt(), i + 1) << c.filter;
    }
}

TEST_P(DemoOrdersTest, OnePaidOrderAndOneWithARestAddedOnce)
{
    const QDate day(2026, 12, 16);
    ASSERT_TRUE(AddDemoOrders(db_, day));
    EXPECT_FALSE(AddDemoOrders(db_, day));
    TRowSet orders = Orders();
    EXPECT_EQ(Column(orders, "OBJUPE"), (QStringList{"이서준", "최유나"}));
    EXPECT_EQ(Column(orders, "SHAMT"), (QStringList{"18000", "13500"}));
    EXPECT_EQ(Column(orders, "SETTED_AMT"), (QStringList{"18000", "5000"}));
    EXPECT_EQ(Column(orders, "OBJBDT"), (QStringList{"2026-12-16", "2026-12-16"}));
    EXPECT_EQ(Column(orders, "SDMCDT"), (QStringList{"1900-01-01 00:00:00", "1900-01-01 00:00:00"}));
    EXPECT_EQ(Column(Orders("4444"), "OBJUPE"), QStringList{"최유나"});
    EXPECT_EQ(Column(Call("GP_SELECT_F4101_SuppOrder_DetailSearch",
                          {Param("COMPCODE", "9999"), Param("STORECODE", "9999"), Param("Edit2", 1),
                           Param("PosID", "98"), Param("DATE", "20261216")}),
                     "SDQTY")
                  .size(),
              1);

    const TProcParams key{Param("COMPCODE", "9999"), Param("STORECODE", "9999"), Param("PosID", "98"),
                          Param("DATE", "20261216"), Param("NUMB", 1), Param("WORK", "00000100"),
                          Param("PGID", "F632_SuppOrder")};
    Call("GP_UPDATE_F4104_SuppOrderDelivery", key + TProcParams{Param("CODE", "30000003"), Param("OPTION", "0")});
    EXPECT_EQ(Column(Orders("이서준"), "ABNAME"), QStringList{"정빠름"});
    Call("GP_UPDATE_F4104_SuppOrderDelivery", key + TProcParams{Param("CODE", ""), Param("OPTION", "1")});
    EXPECT_EQ(Column(Orders("이서준"), "ABNAME"), QStringList{""});

    Call("GP_UPDATE_F4101_SUPPORD_DTL_UP",
         {Param("OBCMCD", "9999"), Param("OBBUUT", "9999"), Param("OBPOID", "98"), Param("OBDATE", "20261216"),
          Param("OBNUMB", 1), Param("OBADNB", ""), Param("SHPNTY", "001"), Param("OBWORK", "00000100"),
          Param("OBPGID", "F632_SuppOrder")});
    orders = Orders(QStringLiteral("이서준"));
    ASSERT_EQ(orders.RowCount(), 1);
    EXPECT_GT(orders.FieldByName("SDMCDT").AsString(), QStringLiteral("2000-01-01 00:00:00"));
}

} // namespace

KV_DATABASE_TEST_SUITE(DemoOrdersTest);
