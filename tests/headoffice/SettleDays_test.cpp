// The settlement figures per terminal and date (V_SETTLE_DAY) read from the
// kept day rows give exactly what summing every sale gave before the rows
// were kept: with the dates still marked, after folding, and after sales,
// re-stores, returns and removed payments that follow a fold. The item days
// (V_ITEM_DAY) count what each item sold the same way, marked or folded.
#include "HeadOfficeSchema.h"
#include "SettleDays.h"
#include "localdb/schema/LocalSchema.h"
#include "platform/ProcedureRunner.h"
#include "records/SaleBatchReceiver.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

// One payment row for Sale: kind is sent as @SSKYTY and amount as @SSAMT.
struct Payment {
    const char* kind;
    int amount;
};

// Keeps two views over the same tables: V_SETTLE_DAY, which is under test, and SUMMED_EVERY_SALE,
// which works out the same figures without kept rows. The tests write through the head office
// procedures, fold or not, and then compare the two.
class SettleDays : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The base SetUp may skip or fail, and its return ends only the base function. Without
        // this check the lines below would go on to use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        RegisterSaleBatchReceiver();   // the return is a native procedure
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(SourcePath("/headoffice/procedures")));
        // Every sale summed on each read, by the same rules: the local twin of the view.
        const QString view = QString::fromUtf8(LocalSchema::kV_SETTLE_DAY)
                                 .replace(QStringLiteral("CREATE VIEW V_SETTLE_DAY AS"),
                                          QStringLiteral("CREATE VIEW SUMMED_EVERY_SALE AS"));
        // The rename above takes effect only while the local script holds exactly that CREATE VIEW
        // text. If the wording changes, nothing is replaced, SUMMED_EVERY_SALE never exists and
        // the comparisons have nothing to read.
        ASSERT_NO_THROW(runner_->Query(view, {}, false));
    }

    void TearDown() override
    {
        // The runner was built on db_, so it goes first, and db_ is then overwritten with an empty
        // handle. Qt expects no copies of a connection to be in use when it is removed, so both
        // steps come before the base TearDown.
        runner_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    TRowSet Call(const char* name, const TProcParams& params)
    {
        // An exception becomes a recorded failure and an empty row set, so the test runs on.
        // Callers that need a result have to check the row count, as Sale does.
        try {
            return runner_->Call(QLatin1String(name), params);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            return {};
        }
    }

    void Exec(const QString& sql)
    {
        try {
            runner_->Query(sql, {}, false);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }

    // Stores a sale as the till does, header then payment rows; its number.
    int Sale(const char* poid, const char* date, const char* type, int amount, std::initializer_list<Payment> paid,
             int seq = 0)
    {
        // With seq 0 the sale gets a new number, returned in SQNO; passing an earlier number
        // stores that sale again. The discount is a tenth of the amount, so 12000 is sent with
        // 1200.
        const TRowSet head = Call("GP_INSERT_F4100_POS_SALEMST",
                                  {Param("@SHCMCD", "9999"), Param("@SHBUUT", "9999"), Param("@SHPOID", poid),
                                   Param("@SHDATE", date), Param("@SEQ", seq), Param("@SHPNTY", type),
                                   Param("@SHAMT", amount), Param("@SHDAMT", amount / 10), Param("@SHSAMT", 0),
                                   Param("@SHCCNT", 2), Param("@SHTOTM", "101500"), Param("@SHWORK", "U01"),
                                   Param("@SHPGID", "F601_Sale")});
        // Without exactly one row there is no sale number to hang the payments on, so none are
        // stored and 0 is returned.
        if (head.RowCount() != 1)
            return 0;
        const int numb = head.Value(0, QStringLiteral("SQNO")).toInt();
        // An empty list sends the header alone, as the tests do when they store a sale again.
        for (const Payment& p : paid)
            Call("GP_INSERT_F4102_POS_SALESST",
                 {Param("@SSCMCD", "9999"), Param("@SSBUUT", "9999"), Param("@SSPOID", poid), Param("@SSDATE", date),
                  Param("@SSNUMB", numb), Param("@SSSEQ", 0), Param("@SSKYTY", p.kind), Param("@SSAMT", p.amount),
                  Param("@SSWORK", "U01"), Param("@SSPGID", "F601_Sale")});
        return numb;
    }

    // A sale line as the till stores it; the amount is the line's whole price.
    void Line(const char* poid, const char* date, int numb, const char* item, double qty, int amount,
              bool takenBack = false, int seq = 0)
    {
        Call("GP_INSERT_F4101_POS_SALEDTL",
             {Param("@SDCMCD", "9999"), Param("@SDBUUT", "9999"), Param("@SDPOID", poid), Param("@SDDATE", date),
              Param("@SDNUMB", numb), Param("@SDSEQ", seq), Param("@SDITNB", item), Param("@SDQTY", qty),
              Param("@SDAMT", amount), Param("@SDSAMT", 0), Param("@SDOCFL", takenBack), Param("@SDWORK", "U01"),
              Param("@SDPGID", "F601_Sale")});
    }

    // "poid/sdate/itnb/qty/qlines/chme" of every kept or summed item day.
    QStringList ItemDays()
    {
        QStringList rows;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT poid, sdate, itnb, qty, qlines, chme FROM V_ITEM_DAY "
                                          "ORDER BY cmcd, buut, poid, sdate, itnb")));
        while (q.next())
            rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                        .arg(q.value(3).toDouble())
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toDouble());
        return rows;
    }

    // The sale is named by its own date and number, while returnDate is the day the return is
    // booked on. The two may differ, and the negative figures then appear under returnDate.
    void Return(const char* poid, const char* date, int numb, const char* returnDate)
    {
        Call("GP_INSERT_F4100_Return",
             {Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999"), Param("@A_POID", poid), Param("@A_DATE", date),
              Param("@A_NUMB", numb), Param("@A_RT_BUUT", "9999"), Param("@A_RT_POID", poid),
              Param("@A_RT_DATE", returnDate), Param("@A_WORK", "U01"), Param("@A_PGID", "F608_Receipt")});
    }

    QStringList Rows(const char* view)
    {
        QStringList rows;
        QSqlQuery q(db_);
        // The lists are compared position by position, so both views need this same order. The
        // view name is pasted into the text because SQL cannot bind an identifier.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY cmcd, buut, poid, sdate").arg(QLatin1String(view))))
            << view;
        while (q.next()) {
            QStringList values;
            // Each value carries its column name, so a missing, renamed or reordered column shows
            // up as a difference too. Names are lowercased so that their case does not matter.
            for (int i = 0; i < q.record().count(); ++i)
                values << q.record().fieldName(i).toLower() + u'=' + q.value(i).toString();
            rows << values.join(u' ');
        }
        return rows;
    }

    int Count(const char* table)
    {
        QSqlQuery q(db_);
        // -1 can never equal an expected count, so a query that fails cannot pass for an empty
        // table.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    void ExpectSameFigures(const char* when)
    {
        const QStringList expected = Rows("SUMMED_EVERY_SALE");
        // Two empty lists would compare equal and prove nothing, so the summed side must have rows
        // first.
        EXPECT_FALSE(expected.isEmpty()) << when;
        EXPECT_EQ(Rows("V_SETTLE_DAY"), expected) << when;
    }

    // A mix of every kind the figures tell apart, over two terminals and dates.
    void StoreDays()
    {
        // The number is kept for the return at the end, which books terminal 01 on the 16th, a
        // date on which it has no sale of its own.
        const int cash = Sale("01", "20261215", "001", 12000, {{"001", 12000}});
        Sale("01", "20261215", "001", 30000, {{"003", 20000}, {"001", 10000}});
        Sale("01", "20261215", "001", 8000, {{"002", 8000}});
        Sale("01", "20261215", "002", 50000, {{"003", 50000}});   // a prepayment
        Sale("01", "20261215", "016", 7000, {{"001", 7000}});     // a receivable paid in
        Sale("01", "20261215", "023", 10000, {{"004", 10000}});   // gift certificates sold
        Sale("01", "20261215", "004", 3000, {{"001", 0}});        // waste
        Sale("01", "20261215", "001", 15000, {{"005", 5000}, {"007", 10000}});
        Sale("02", "20261215", "001", 9000, {{"001", 9000}});
        Sale("02", "20261216", "001", 4000, {{"004", 4000}});
        Return("01", "20261215", cash, "20261216");
    }

    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

TEST_P(SettleDays, MarkedDatesAreSummedFromTheSales)
{
    StoreDays();
    EXPECT_EQ(Count("HO_SETTLE_DIRTY"), 4);   // 01 and 02 on the 15th, 02 and the return of 01 on the 16th
    // No row is kept yet, so the figures compared next can only come from the sales themselves.
    EXPECT_EQ(Count("HO_SETTLE_DAY"), 0);
    ExpectSameFigures("marked");
}

TEST_P(SettleDays, FoldedDatesReadTheKeptRows)
{
    StoreDays();
    ASSERT_NO_THROW(FoldSettleDays(db_));
    // The fold clears the marks and leaves one kept row for each of the four marked terminal
    // dates.
    EXPECT_EQ(Count("HO_SETTLE_DIRTY"), 0);
    EXPECT_EQ(Count("HO_SETTLE_DAY"), 4);
    ExpectSameFigures("folded");
}

TEST_P(SettleDays, WritesAfterAFoldAreSeenAtOnce)
{
    StoreDays();
    ASSERT_NO_THROW(FoldSettleDays(db_));
    // Terminal 01's 15th is already folded here, so a kept row left as it was would lack these
    // 22000. Comparing after each single write lets the label name the write that went wrong.
    const int card = Sale("01", "20261215", "001", 22000, {{"003", 22000}});
    ExpectSameFigures("a new sale on a kept date");
    Return("01", "20261215", card, "20261215");
    ExpectSameFigures("its return the same day");
    Sale("01", "20261215", "001", 25000, {}, card);   // stored again with a new amount
    ExpectSameFigures("a sale stored again");
    // Deletes straight from the table, without a procedure, so the figures must also follow writes
    // that do not come through one.
    Exec(QStringLiteral("DELETE FROM F4102 WHERE SSPOID = '02' AND SSDATE = '20261216'"));
    ExpectSameFigures("a date's only payment removed");
    Sale("03", "20261217", "001", 6000, {{"001", 6000}});
    ExpectSameFigures("a new terminal and date");
    ASSERT_NO_THROW(FoldSettleDays(db_));
    ExpectSameFigures("folded again");
    EXPECT_EQ(Count("HO_SETTLE_DAY"), 4);   // 01/15, 02/15, 01/16, 03/17; 02/16 has no payment left
}

TEST_P(SettleDays, ApplyingTheSchemaAgainKeepsTheMarks)
{
    StoreDays();
    // SetUp has already applied the schema once. Nothing has been folded, so the stored dates can
    // be read only through their marks; if this run dropped them, those dates would be missing
    // from the view.
    ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
    Sale("02", "20261218", "001", 1000, {{"001", 1000}});
    ExpectSameFigures("after a second start");
}

TEST_P(SettleDays, ItemDaysCountWhatSoldMarkedOrFolded)
{
    const int sale = Sale("01", "20261215", "001", 13500, {{"001", 13500}});
    Line("01", "20261215", sale, "1001", 2, 9000);
    Line("01", "20261215", sale, "1002", 1, 4500);
    const int waste = Sale("01", "20261215", "004", 0, {});
    Line("01", "20261215", waste, "1001", 5, 0);
    const int second = Sale("01", "20261215", "001", 4000, {{"003", 4000}});
    Line("01", "20261215", second, "1002", 1, 4000);
    Line("01", "20261215", second, "1003", 1, 0, true);   // taken back after the kitchen ticket
    const int other = Sale("02", "20261216", "001", 15000, {{"001", 15000}});
    Line("02", "20261216", other, "1005", 3, 15000);
    Return("01", "20261215", sale, "20261216");
    // Item 1002 sold once in each of two sales: 4500 + 4000 = 8500 over 2 lines. The 5 wasted
    // pieces of 1001 are left out, and the taken-back 1003 keeps a row of zeros. The return on the
    // 16th has negative quantities and amounts, yet its lines count as 1 each.
    const QStringList expected = {"01/20261215/1001/2/1/9000", "01/20261215/1002/2/2/8500",
                                  "01/20261215/1003/0/0/0",    "01/20261216/1001/-2/1/-9000",
                                  "01/20261216/1002/-1/1/-4500", "02/20261216/1005/3/1/15000"};
    EXPECT_EQ(ItemDays(), expected) << "marked";
    ASSERT_NO_THROW(FoldSettleDays(db_));
    EXPECT_EQ(Count("HO_ITEM_DAY"), 6);
    EXPECT_EQ(ItemDays(), expected) << "folded";

    // After the fold: a new line, a sale stored again as waste, a removed line.
    Line("02", "20261216", other, "1001", 1, 4500);
    // Same number, now type 004, so its lines no longer count as sold: 1002 falls from 2/2/8500 to
    // 1/1/4500 and the zero row of 1003 disappears.
    Sale("01", "20261215", "004", 0, {}, second);
    Exec(QStringLiteral("DELETE FROM F4101 WHERE SDPOID = '01' AND SDDATE = '20261216' AND SDITNB = '1002'"));
    const QStringList after = {"01/20261215/1001/2/1/9000", "01/20261215/1002/1/1/4500",
                               "01/20261216/1001/-2/1/-9000", "02/20261216/1001/1/1/4500",
                               "02/20261216/1005/3/1/15000"};
    // Checked before the next fold, when the changed dates must already read correctly, and again
    // after it.
    EXPECT_EQ(ItemDays(), after) << "written after the fold";
    ASSERT_NO_THROW(FoldSettleDays(db_));
    EXPECT_EQ(ItemDays(), after) << "folded again";

    // The item sums per month read the kept days: the taken-back item is not listed.
    const TRowSet months = Call("GP_SELECT_F8510_ItemOfMonthSummary",
                                {Param("a_cmcd", "9999"), Param("a_buut", "9999"), Param("a_year", "2026"),
                                 Param("a_gkid", ""), Param("a_mkid", ""), Param("a_itnb", ""), Param("a_st_han", ""),
                                 Param("a_ed_han", "zzzzzzzzzz"), Param("a_djgu", "1"), Param("a_poid", "")});
    QStringList sold;
    for (int r = 0; r < months.RowCount(); ++r)
        sold << months.Value(r, QStringLiteral("itnb")).toString() + u'=' +
                    QString::number(months.Value(r, QStringLiteral("day12")).toDouble());
    // December adds up both terminals and dates: 1001 is 2 sold, 2 returned and 1 sold at terminal
    // 02, so 1. For 1002 one piece is left, since the line of its return was deleted.
    EXPECT_EQ(sold, (QStringList{"1001=1", "1002=1", "1005=3"}));
}

KV_DATABASE_TEST_SUITE(SettleDays);

}  // namespace
