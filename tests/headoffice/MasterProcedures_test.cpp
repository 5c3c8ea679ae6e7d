// The head office's side of the master-data loaders, on each engine: the
// procedures and free queries over the demo menu of the repository's schema.
#include "HeadOfficeSchema.h"
#include "localdb/ItemLoader.h"
#include "localdb/MasterLoaders.h"
#include "platform/ProcedureRunner.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlQuery>

#include <optional>

namespace {

class MasterProceduresTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QSqlDatabase db = Connection();
        ASSERT_NO_THROW(ApplySchema(db, SourcePath("/headoffice/schema")));
        runner.emplace(db, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
        runner.reset();   // its connection goes before the database does
        DatabaseTest::TearDown();
    }

    TRowSet Run(const std::function<TRowSet()>& call, const char* what)
    {
        try {
            return call();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": " << e.what();
            return {};
        }
    }

    void Exec(const QString& sql)
    {
        QSqlQuery q(Connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    std::optional<ProcedureRunner> runner;
};

TEST_P(MasterProceduresTest, EveryLoaderProcedureAnswersForTheDemoStoreOnly)
{
    Exec(QStringLiteral("INSERT INTO F4410 (EVCMCD, EVBUUT, EVSEQ, EVSTDT, EVEDDT, EVSTTM, EVEDTM, EVMEMO) "
                        "VALUES ('9999', '9999', 1, '20260101', '20260331', '2400', '0000', 'rule')"));
    struct Case {
        const char* procedure;
        const char* companyParam;
        const char* storeParam;
        int rows;
        const char* column;   // one column the loader reads
    };
    for (const Case& c : {Case{"GP_SELECT_F0060_POS_TYPEA", "@A_CMCD", "@A_BUUT", 5, "GKDJGU"},
                          Case{"GP_SELECT_F0061_POS_TYPEB", "@A_CMCD", "@A_BUUT", 9, "MKDJGU"},
                          Case{"GP_SELECT_F0250_POS_PTTN", "@A_CMCD", "@A_BUUT", 2, "DPDTL"},
                          Case{"GP_SELECT_F0251_POS_PTNDTL", "@A_CMCD", "@A_BUUT", 8, "DILADT"},
                          Case{"GP_SELECT_F0281_POS_SETGRP", "@A_CMCD", "@A_BUUT", 2, "IDUPRC"},
                          Case{"GP_SELECT_F0282_POS_SETDTL", "@A_CMCD", "@A_BUUT", 6, "ISAPRC"},
                          Case{"GP_SELECT_F0210_POS_OPOM", "@NHCMCD", "@NHBUUT", 1, "NHFLAG"},
                          Case{"GP_SELECT_F0211_POS_OPOD", "@NDCMCD", "@NDBUUT", 5, "NDNAME"},
                          Case{"GP_SELECT_F4410_EVENTSEARCH", "@A_CMCD", "@A_BUUT", 1, "EVSTTM"},
                          Case{"GP_SELECT_F0201_POS_COOKST", "@A_CMCD", "@A_BUUT", 18, "IRJORI"}}) {
        SCOPED_TRACE(c.procedure);
        for (const char* store : {"9999", "8888"}) {
            const TRowSet rows = Run(
                [&] {
                    return runner->Call(QString::fromLatin1(c.procedure),
                                        {Param(QString::fromLatin1(c.companyParam), "9999"),
                                         Param(QString::fromLatin1(c.storeParam), store),
                                         Param("@A_DATE", "20260305")});
                },
                c.procedure);
            EXPECT_EQ(rows.RowCount(), QLatin1String(store) == QLatin1String("9999") ? c.rows : 0);
            EXPECT_GE(rows.ColumnIndex(QString::fromLatin1(c.column)), 0);
        }
    }
}

TEST_P(MasterProceduresTest, EventRulesOfTheBusinessDateWithTheTerminalsColumnNames)
{
    Exec(QStringLiteral("INSERT INTO F4410 (EVCMCD, EVBUUT, EVSEQ, EVSTDT, EVEDDT, EVSTTM, EVRCVCRDPT, EVMEMO) VALUES "
                        "('9999', '9999', 1, '20260101', '20260305', '2400', 3, 'until today'), "
                        "('9999', '9999', 2, '20260306', '20260331', '2400', 3, 'from tomorrow')"));
    const TRowSet rows = Run([&] { return runner->Call("GP_SELECT_F4410_EVENTSEARCH",
                                                       {Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999"),
                                                        Param("@A_DATE", "20260305")}); },
                             "event search");
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.FieldByName("MEMO").AsString(), QStringLiteral("until today"));
    EXPECT_EQ(rows.FieldByName("DATE").AsString(), QStringLiteral("20260305"));
    EXPECT_EQ(rows.FieldByName("RCVCRDPT").AsInteger(), 3);
    EXPECT_EQ(rows.FieldByName("CMCD").AsString(), QStringLiteral("9999"));
}

TEST_P(MasterProceduresTest, ItemQueryRunsReadOnlyInFullAndFromTheStartOfADay)
{
    Exec(QStringLiteral("UPDATE F0200 SET IMLADT = '2026-03-05 23:59:00' WHERE IMITNB = '1001'"));
    Exec(QStringLiteral("UPDATE F0200 SET IMLADT = '2026-03-04 23:59:59' WHERE IMITNB = '1002'"));
    Exec(QStringLiteral("UPDATE F0200 SET IMITTY = '4' WHERE IMITNB = '1003'"));
    Exec(QStringLiteral("UPDATE F0200 SET IMSEQ = -1 WHERE IMITNB = '1004'"));
    const TProcParams store{Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999")};

    const TRowSet full = Run([&] { return runner->Query(HeadOfficeItemQuery(false), store, true); }, "full");
    EXPECT_EQ(full.RowCount(), 44);   // neither another item type nor a negative display order
    EXPECT_EQ(full.Columns().size(), 59);

    const TRowSet since = Run([&] {
        return runner->Query(HeadOfficeItemQuery(true), TProcParams(store) << Param("@A_DATE", "2026-03-05"), true);
    }, "since");
    ASSERT_EQ(since.RowCount(), 1);
    EXPECT_EQ(since.FieldByName("IMITNB").AsString(), QStringLiteral("1001"));
}

TEST_P(MasterProceduresTest, CommonCodeQueryLeavesOutCodesOutOfUse)
{
    Exec(QStringLiteral("UPDATE F0011 SET CDUSFL = 1 WHERE CDGUCD = '59'"));
    Exec(QStringLiteral("UPDATE F0011 SET CDUSFL = NULL WHERE CDGUCD = '54'"));
    const TRowSet rows = Run([&] { return runner->Query(HeadOfficeCommonCodeQuery(), {Param("@A_CMCD", "9999")}, true); },
                             "codes");
    EXPECT_EQ(rows.RowCount(), 44);   // with the four demo member grades
    ASSERT_FALSE(rows.IsEmpty());
    EXPECT_EQ(rows.FieldByName("CDGUCD").AsString(), QStringLiteral("02"));
}

KV_DATABASE_TEST_SUITE(MasterProceduresTest);

} // namespace
