/*
 * Moves stored lines from table 1-3 to another table through DM->MoveTable and reads both tables
 * back from the database. A partial move takes the chosen sets with the memos and discounts that
 * are theirs alone, while payments, guests and bill-wide discounts stay; a whole move takes
 * everything and leaves no source rows. Both tables are saved again, so amounts, sequence numbers
 * and backup rows are checked on each side. The remaining tests cover refusals, a failure that
 * must leave both tables and the bill as they were, and the slip printed or requested after a
 * move.
 */
#include "TableMoveFixture.h"

#include "platform/ModalAnswers.h"
#include "platform/uKV_Common.h"

namespace {

using TMove = TDM::TTableMove;

class TableMove : public TableMoveTest {
protected:
    // Table 1-3: a plain line, a set with its component, a weighed line; two
    // approved card payments; a memo of the set and one of the table; a
    // discount for every line and one for the set's item only.
    void StoreSourceTable()
    {
        // Line amounts are 1000, 2000, 0 for the component and 350, which the bill totals in the
        // tests are built from.
        Header(1, 3, 4, "M0003");
        Line(10, 1, 0, "A00001", true);
        Line(20, 2, 0, "B00002", true);
        Line(21, 2, 20);
        Line(30, 0.35, 0, "C00003", true);
        Payment(1000, "11110001");
        Payment(2000, "11110002");
        Memo(20, "no onions");
        Memo(0, "birthday");
        Discount(501, 0, "all lines");
        Discount(502, 1, "set only");
        Store();
        // This row ties pattern 502 to item B00002. Discount 502 counts as the set's own because
        // of it, whereas 501 applies to every line.
        DM->vtb_PtnD.Append();
        DM->vtb_PtnD.FieldByName("DISEQ").SetAsInteger(502);
        DM->vtb_PtnD.FieldByName("DIITNB").SetAsString("B00002");
        DM->vtb_PtnD.Post();
    }

    TMove Move(int toFloor, int toTable, const QList<int>& lines)
    {
        // The source is fixed at 1-3; lines are ITEM_IDX values.
        return DM->MoveTable(1, 3, 1, qint8(toFloor), qint8(toTable), 2, lines);
    }
};

TEST_P(TableMove, PartOfATableMovesWithItsOwnMemoAndDiscount)
{
    StoreSourceTable();
    // Only the set is named; component 21 follows through its PARENTID.
    ASSERT_EQ(Move(1, 5, {20}), TMove::Moved) << Home().Log().toStdString();

    // The target: the set with its component, the source's header values
    // but its guests, who stay at the source, a closed order round; the memo
    // and the discount of the set only.
    EXPECT_EQ(StoredLines(1, 5), (QStringList{"20:2", "21:2"}));
    EXPECT_EQ(StoredLines(1, 5, "TBLDTL_BACKUP"), (QStringList{"20:2", "21:2"}));
    EXPECT_EQ(Stored("TBLMST", "CUST_CNT", 1, 5, "FL_NO"), QStringList{"0"});
    EXPECT_EQ(Stored("TBLMST", "CUST_CNT", 1, 3, "FL_NO"), QStringList{"4"});
    EXPECT_EQ(Stored("TBLMST", "MBR_PK", 1, 5, "FL_NO"), QStringList{"M0003"});
    // Header starts the count at 1; storing the source and then saving the target bring it to 3.
    EXPECT_EQ(Stored("TBLMST", "LAST_OCNT", 1, 5, "FL_NO"), QStringList{"3"});
    // A target left with this flag set would count as open on a terminal and refuse the next move.
    EXPECT_EQ(Stored("TBLMST", "COMPUT_ON", 1, 5, "FL_NO"), QStringList{"0"});
    EXPECT_EQ(Stored("TBLMMO", "MMO", 1, 5), QStringList{"no onions"});
    EXPECT_EQ(Stored("TBLMMO", "SEQ", 1, 5), QStringList{"1"});
    EXPECT_EQ(Stored("TBLDCM", "DPSEQ", 1, 5), QStringList{"502"});
    EXPECT_EQ(Count("TBLSST", 1, 5), 0);
    // 2 x 1000 for the set; its component has no price.
    EXPECT_EQ(LocalScalar("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 5").toDouble(), 2000);

    // The source keeps the rest, saved again and renumbered.
    EXPECT_EQ(StoredLines(1, 3), (QStringList{"10:1", "30:0.35"}));
    EXPECT_EQ(StoredLines(1, 3, "TBLDTL_BACKUP"), (QStringList{"10:1", "30:0.35"}));
    EXPECT_EQ(Stored("TBLSST", "APPROVAL_NO", 1, 3), (QStringList{"11110001", "11110002"}));
    EXPECT_EQ(Stored("TBLMMO", "MMO", 1, 3), QStringList{"birthday"});
    EXPECT_EQ(Stored("TBLMMO_BACKUP", "MMO", 1, 3), QStringList{"birthday"});
    EXPECT_EQ(Stored("TBLDCM", "DPSEQ", 1, 3), QStringList{"501"});
    EXPECT_EQ(Stored("TBLMST", "CUST_CNT", 1, 3, "FL_NO"), QStringList{"4"});
    // 1 x 1000 plus 0.35 x 1000.
    EXPECT_EQ(LocalScalar("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3").toDouble(), 1350);
    // Counted over all tables: 501 at the source and 502 at the target, so a discount is moved and
    // never copied.
    EXPECT_EQ(LocalCount("TBLDCM"), 2);   // no discount doubled

    // After the move the bill is empty again, with a single header record left.
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(DM->vtb_MST.RecordCount(), 1);
    EXPECT_TRUE(LogLines().contains("TDM.MoveTable Log:1-3>1-5"));
}

TEST_P(TableMove, WholeTableMovesWithItsPaymentsMemosAndDiscounts)
{
    StoreSourceTable();
    // Given a value beforehand so that the check at the end can show the move clears it.
    DM->ps_menuname = "menu";
    ASSERT_EQ(Move(2, 1, {10, 20, 21, 30}), TMove::Moved) << Home().Log().toStdString();

    EXPECT_EQ(StoredLines(2, 1), (QStringList{"10:1", "20:2", "21:2", "30:0.35"}));
    EXPECT_EQ(Stored("TBLSST", "APPROVAL_NO", 2, 1), (QStringList{"11110001", "11110002"}));
    EXPECT_EQ(Stored("TBLSST", "SEQ", 2, 1), (QStringList{"1", "2"}));
    EXPECT_EQ(Stored("TBLMMO", "MMO", 2, 1), (QStringList{"no onions", "birthday"}));
    EXPECT_EQ(Stored("TBLDCM", "DPSEQ", 2, 1), (QStringList{"501", "502"}));
    EXPECT_EQ(Stored("TBLMST", "MBR_PK", 2, 1, "FL_NO"), QStringList{"M0003"});
    EXPECT_EQ(Stored("TBLMST", "CUST_CNT", 2, 1, "FL_NO"), QStringList{"4"});
    // The start time comes from the source: Header sets the minute to floor x 10 + table, so 1-3
    // gives 12:13.
    EXPECT_EQ(LocalTime("SELECT SALE_SDT FROM TBLMST WHERE FL_NO = 2 AND TBL_NO = 1"),
              QDateTime(QDate(2026, 12, 16), QTime(12, 13)));

    // The backup rows have to go as well as the live ones.
    for (const char* table : {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLDCM", "TBLMST_BACKUP", "TBLDTL_BACKUP",
                              "TBLMMO_BACKUP", "TBLDCM_BACKUP"})
        EXPECT_EQ(Count(table, 1, 3), 0) << table;
    EXPECT_TRUE(DM->ps_menuname.isEmpty());
}

TEST_P(TableMove, ChosenLineBringsItsSetAndEveryLineMovesOnce)
{
    StoreSourceTable();
    // The component brings its parent set, the repeated 21 adds nothing, and 99, which is not on
    // the table, is ignored.
    ASSERT_EQ(Move(1, 5, {21, 21, 99}), TMove::Moved) << Home().Log().toStdString();
    EXPECT_EQ(StoredLines(1, 5), (QStringList{"20:2", "21:2"}));
    EXPECT_EQ(StoredLines(1, 3), (QStringList{"10:1", "30:0.35"}));
}

TEST_P(TableMove, OccupiedTargetKeepsItsLinesAndTakesTheSourceHeader)
{
    StoreSourceTable();
    Header(2, 2, 2, QString());
    Line(50, 3);
    Payment(500, "22220001");
    Store();

    ASSERT_EQ(DM->MoveTable(1, 3, 1, 2, 2, 2, {10}), TMove::Moved) << Home().Log().toStdString();
    EXPECT_EQ(StoredLines(2, 2), (QStringList{"50:3", "10:1"}));
    // The source's two card payments stay behind because the source still has lines.
    EXPECT_EQ(Stored("TBLSST", "APPROVAL_NO", 2, 2), QStringList{"22220001"});
    EXPECT_EQ(Stored("TBLMST", "CUST_CNT", 2, 2, "FL_NO"), QStringList{"2"}) << "its own guests only";
    EXPECT_EQ(Stored("TBLMST", "MBR_PK", 2, 2, "FL_NO"), QStringList{"M0003"});
    EXPECT_EQ(LocalScalar("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 2 AND TBL_NO = 2").toDouble(), 4000);
    EXPECT_EQ(StoredLines(1, 3), (QStringList{"20:2", "21:2", "30:0.35"}));
}

// A whole table moved onto an occupied one brings its guests to those seated there.
TEST_P(TableMove, WholeTableOntoAnOccupiedOneAddsItsGuests)
{
    StoreSourceTable();
    Header(2, 2, 2, QString());
    Line(50, 3);
    Store();

    ASSERT_EQ(DM->MoveTable(1, 3, 1, 2, 2, 2, {10, 20, 21, 30}), TMove::Moved) << Home().Log().toStdString();
    // 2 seated at the target plus the 4 who come along. A partial move would leave the count at 2.
    EXPECT_EQ(Stored("TBLMST", "CUST_CNT", 2, 2, "FL_NO"), QStringList{"6"});
    EXPECT_EQ(Count("TBLMST", 1, 3), 0);
}

// A coupon for the whole bill stays with the table that keeps lines, and its
// amount is shared again among them; the moved line takes none of it along.
TEST_P(TableMove, BillCouponIsSharedAgainAmongTheLinesLeft)
{
    Header(1, 3, 2, QString());
    Line(10, 1, 0, "A00001", true);
    Line(20, 1, 0, "B00002", true);
    Discount(501, 0, "1000 won off", 1000);
    // The discount has to be applied before storing, so that the lines are stored with their
    // shares of it: 2000 less 1000 leaves a bill of 1000.
    ASSERT_TRUE(DM->ApplyPtnDC()) << Home().Log().toStdString();
    Store();
    ASSERT_EQ(Stored("TBLDTL", "PTNDC", 1, 3, "ITEM_SEQ").size(), 2);
    EXPECT_EQ(LocalScalar("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3").toDouble(), 1000);

    ASSERT_EQ(Move(1, 5, {20}), TMove::Moved) << Home().Log().toStdString();
    EXPECT_EQ(LocalScalar("SELECT PTNDC FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3").toDouble(), 1000);
    EXPECT_EQ(LocalScalar("SELECT PTNDC FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 5").toDouble(), 0);
    EXPECT_EQ(LocalScalar("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3").toDouble(), 0);
    EXPECT_EQ(LocalScalar("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 5").toDouble(), 1000);
    EXPECT_EQ(Stored("TBLDCM", "DPSEQ", 1, 3), QStringList{"501"});
    EXPECT_EQ(Count("TBLDCM", 1, 5), 0);
}

// Whatever fails, neither table changes and the bill is as it was.
TEST_P(TableMove, FailedMoveChangesNeitherTable)
{
    StoreSourceTable();
    Header(1, 5, 1, QString());
    Line(60, 1);
    Memo(60, "spicy");
    Store();
    // Makes the move fail at the database. Both tables have memos, and the state is read only
    // after the drop, leaving out the table that no longer exists.
    Local("DROP TABLE TBLMMO_BACKUP");
    const QStringList before = StateWithout("TBLMMO_BACKUP");
    const TBillPicture bill = BillPicture();

    // A partial and a whole move are tried in turn; the second starts from the same state only
    // because the first left nothing behind.
    for (const QList<int>& lines : {QList<int>{20}, QList<int>{10, 20, 21, 30}}) {
        EXPECT_EQ(Move(1, 5, lines), TMove::Failed);
        EXPECT_EQ(StateWithout("TBLMMO_BACKUP"), before);
        ExpectSameBill(bill, BillPicture());
    }
    EXPECT_TRUE(Home().Log().contains("TDM.MoveTable Error:"));
    EXPECT_FALSE(Home().Log().contains("TDM.MoveTable Log:"));
}

TEST_P(TableMove, TargetOpenOnAnotherTerminalRefusesTheMove)
{
    StoreSourceTable();
    Header(1, 5, 1, QString());
    Line(60, 1);
    Store();
    // COMPUT_ON in the stored header is what marks a table as open. Table 1-7 has no header and
    // therefore is not in use.
    Local("UPDATE TBLMST SET COMPUT_ON = 1 WHERE FL_NO = 1 AND TBL_NO = 5");
    const QStringList before = StateWithout(QString());

    EXPECT_TRUE(DM->TableInUse(1, 5));
    EXPECT_FALSE(DM->TableInUse(1, 3));
    EXPECT_FALSE(DM->TableInUse(1, 7));
    EXPECT_EQ(Move(1, 5, {10}), TMove::TargetInUse);
    EXPECT_EQ(StateWithout(QString()), before);
}

TEST_P(TableMove, NothingToMove)
{
    StoreSourceTable();
    const QStringList before = StateWithout(QString());
    // Three ways to have nothing to do: no line chosen, a line that is not on the table, and a
    // target that is the source itself. None of them is reported as a failure.
    EXPECT_EQ(Move(1, 5, {}), TMove::NothingToMove);
    EXPECT_EQ(Move(1, 5, {77}), TMove::NothingToMove);
    EXPECT_EQ(Move(1, 3, {10}), TMove::NothingToMove);
    EXPECT_EQ(StateWithout(QString()), before);
}

TEST_P(TableMove, MainTerminalPrintsTheSeatMoveSlip)
{
    StoreSourceTable();
    QList<int> printed;
    // SetUp leaves CnTcpTp at 0, which makes this the main terminal, so the slip goes through the
    // local printing hook. The hook captures locals of this test; TearDown resets it.
    gLinkPrinting.PrtChngTbl = [&](qint16 a, qint16 b, qint16 c, qint16 d) {
        printed = {a, b, c, d};
        return true;
    };
    ASSERT_EQ(Move(1, 5, {10}), TMove::Moved);
    EXPECT_EQ(printed, (QList<int>{1, 3, 1, 5}));
}

TEST_P(TableMove, SubTerminalAsksTheMainTerminalForTheSlip)
{
    StoreSourceTable();
    gConfig.CnTcpTp = 1;
    struct TSubTerminal {   // its link is not connected
        // CM points at the link only while this object lives. The destructor clears it before the
        // link is destroyed, even when an ASSERT leaves the test early.
        TCM link;
        TSubTerminal() { CM = &link; }
        ~TSubTerminal() { CM = nullptr; }
    } subTerminal;
    bool printedHere = false;
    gLinkPrinting.PrtChngTbl = [&](qint16, qint16, qint16, qint16) { return printedHere = true; };
    ModalAnswers::Script script;
    // The answer must be queued before the move, since the dialog opens during it.
    ModalAnswers::Push("PosDialog", mrOk);
    // The move still counts as done when the slip cannot be requested.
    ASSERT_EQ(Move(1, 5, {10}), TMove::Moved);
    // Not connected: the staff are told to take the move to the kitchen.
    ASSERT_EQ(ModalAnswers::AskedMessages().size(), 1);
    EXPECT_TRUE(ModalAnswers::AskedMessages().first().contains("테이블 이동내역"));
    EXPECT_FALSE(printedHere);
}

KV_DATABASE_TEST_SUITE(TableMove);

} // namespace
