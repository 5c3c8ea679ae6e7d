// The local procedure SP_INSERT_SALEDATA that the upgrade installs, called as
// the terminal calls its local procedures.
#include "SchemaTest.h"

#include "platform/ProcedureRunner.h"
#include "localdb/ProcedureCalls.h"

namespace {

// Insert calls the procedure and Number reads back the batch number it stored. Both need the
// upgrade to have run first, since it brings the procedure.
class SaleDataProcedure : public SchemaTest {
protected:
    // Takes the script's text from the local procedure table and runs that text. The first two
    // parameters are fixed at 1003 and 0001, the values the test later expects in all stored rows.
    TRowSet Insert(const char* date, const char* poid, const QString& data)
    {
        // The installed script itself, not a native procedure of the same
        // name that a head office in this process may have registered.
        const QString script =
            Scalar(QStringLiteral("SELECT PROC_TEXT FROM KV_PROCEDURE WHERE PROC_NAME = 'SP_INSERT_SALEDATA'"), {})
                .toString();
        ProcedureRunner runner(Connection(), ProcedureTableScripts(Connection()));
        return runner.Query(script,
                            {Param("@a_cmcd", "1003"), Param("@a_buut", "0001"), Param("@a_date", date),
                             Param("@a_poid", poid), Param("@a_data", data)},
                            false);
    }

    // The data text picks out the batch, so a test must use a different one for each insert. A
    // null result becomes 0, which can't be mistaken for a real number because the count starts at
    // 1.
    int Number(const char* date, const char* poid, const QString& data)
    {
        return Scalar(QStringLiteral("SELECT TLNUMB FROM TBLSALELOG WHERE TLDATE = ? AND TLPOID = ? AND TLDATA = ?"),
                      {date, poid, data})
            .toInt();
    }
};

TEST_P(SaleDataProcedure, NumbersTheBatchesOfEachDateAndTerminal)
{
    ASSERT_TRUE(Dmu().UpdateLocalTable());
    // A second of room on either side: a time stored without its fraction, say 10:00:00 for
    // 10:00:00.7, would otherwise lie before a start taken at 10:00:00.5.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(Insert("20240501", "01", "first").IsEmpty());
    // The same date and terminal count on to 2. The next two inserts change one of the two parts
    // each, and both must start again at 1.
    Insert("20240501", "01", "second");
    Insert("20240502", "01", "next day");
    Insert("20240501", "02", "other terminal");
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    EXPECT_EQ(Number("20240501", "01", "first"), 1);
    EXPECT_EQ(Number("20240501", "01", "second"), 2);
    EXPECT_EQ(Number("20240502", "01", "next day"), 1);
    EXPECT_EQ(Number("20240501", "02", "other terminal"), 1);

    QSqlQuery q(Connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT TLCMCD, TLBUUT, TLLADT, TLOK FROM TBLSALELOG")));
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("1003"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("0001"));
        // Written in local time, as the terminal's other times are.
        const QDateTime written = q.value(2).toDateTime();
        EXPECT_TRUE(written >= before && written <= after) << q.value(2).toString().toStdString();
        // The procedure leaves TLOK unset in a new row.
        EXPECT_TRUE(q.value(3).isNull());
    }
    // Without this count an empty table would skip the loop and pass.
    EXPECT_EQ(rows, 4);
}

TEST_P(SaleDataProcedure, AnInstalledProcedureIsKept)
{
    // The procedure is put in place before the upgrade runs, with its name in small letters. The
    // upgrade must recognise it regardless of case: one row remains, and its text is still the
    // short SELECT.
    CreateProcedureTable(Connection());
    Exec(QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) "
                        "VALUES ('sp_insert_saledata', 'SELECT 7 AS N')"));
    ASSERT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KV_PROCEDURE")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PROC_TEXT FROM KV_PROCEDURE")).toString(), QStringLiteral("SELECT 7 AS N"));
}

KV_DATABASE_TEST_SUITE(SaleDataProcedure);

} // namespace
