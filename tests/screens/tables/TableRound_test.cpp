// Order rounds at a table: the guests, the order, the round saved; and what
// the table's pop-up does with a used table: more orders, moves, joins,
// deletion.
#include "TableMapTest.h"

#include "screens/tables/u604_PopupMenu.h"
#include "screens/tables/u618_TblOrdList.h"
#include "screens/tables/u671_MoveTable.h"
#include "controls/TileTexts.h"
#include "platform/SystemClock.h"

#include <QLabel>
#include <QTableWidget>

namespace {

// Plays whole order rounds through the table map by touching tiles, then checks what is left in
// TBLMST and TBLDTL, on the tiles and in DM's shared bill. The windows a touch opens take their
// answers from ModalAnswers, so each test creates a Script and queues the answers before the Touch
// that needs them, in the order the windows appear. A touch on a free table leads through the
// guest window to the sale window. A touch on a used one leads to the pop-up, whose queued button
// decides whether it becomes another round, a move, a join or a deletion.
class TableRound : public TableMapTest {
protected:
    // A free table opened for `all` guests with the items rung, sent.
    void OpenTable(int floor, int table, int all, const QStringList& codes)
    {
        // Both answers must be waiting before Touch, which runs through the guest window and the
        // sale window before it returns; the callers read the stored rows right after it.
        AnswerGuests(all);
        AnswerSale(mrOk, codes);
        Touch(floor, table);
    }

    // The pop-up of a used table answered with one of its buttons.
    static void AnswerPopup(TTavroImgBtn* TF604_POPUPMENU::*button)
    {
        // The button is a pointer to member, so one helper serves every button of the pop-up. The
        // lambda holds it by value because it runs only when the window opens, after this function
        // has returned.
        ModalAnswers::Push("TF604_POPUPMENU", mrOk, [button](QObject* w) {
            auto* popup = static_cast<TF604_POPUPMENU*>(w);
            (popup->*button)->OnClick(popup->*button);
        });
    }

    // For whole-number results; text that is not a number reads as 0.
    int Stored(const QString& sql) { return LocalScalar(sql).toInt(); }
};

TEST_P(TableRound, AFreeTableIsOpenedForItsGuestsAndTheSentRoundIsSaved)
{
    ModalAnswers::Script script;
    OpenTable(1, 3, 2, {"000001", "000006"});
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();

    EXPECT_EQ(StoredLines(1, 3), (QStringList{"우유식빵 1", "아메리카노 1"}));
    EXPECT_EQ(Stored("SELECT CUST_CNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"), 2);
    // The two prices added: 3000 for 우유식빵 and 4000 for 아메리카노.
    EXPECT_EQ(Stored("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"), 7000);
    // The first round counts as 1, and both of its lines carry the same number in CLOSE_NO below.
    EXPECT_EQ(Stored("SELECT LAST_OCNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"), 1);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 AND CLOSE_NO = 1"), 2);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty()) << "the bill is left empty for the next table";
    EXPECT_EQ(Tile(1, 3)->TableState(), 1);
    EXPECT_EQ(Tile(1, 3)->BillAmount(), Currency(7000));
    EXPECT_EQ(DM->ps_kyty, QStringLiteral("item"));
}

TEST_P(TableRound, CancelledGuestsOpenNoOrder)
{
    ModalAnswers::Script script;
    // Only the guest window gets an answer. After its cancel the sale window must not be asked
    // for, and no TBLMST row may appear.
    ModalAnswers::Push("TF621_TblCustInfo", mrCancel);
    Touch(1, 3);
    EXPECT_FALSE(ModalAnswers::AskedWindows().contains("TF601_Sale"));
    EXPECT_EQ(LocalCount("TBLMST"), 0);
    EXPECT_EQ(Tile(1, 3)->TableState(), 0);
}

TEST_P(TableRound, AReopenedTableShowsItsLinesAndAnUnsentChangeIsDropped)
{
    ModalAnswers::Script script;
    OpenTable(1, 5, 3, {"000001", "000006"});
    ASSERT_EQ(StoredLines(1, 5).size(), 2);

    // 매뉴추가/삭제: the order loaded as stored; one more item, then closed unsent.
    QStringList seen;
    // The table is in use now, so the touch asks for the pop-up and not for the guests again.
    AnswerPopup(&TF604_POPUPMENU::BTN_ADD);
    // The callback runs while the sale window is open, the moment when the bill holds the loaded
    // order. It reads the lines before ringing 000004, so the list shows what was loaded and not
    // the new item.
    ModalAnswers::Push("TF601_Sale", mrCancel, [this, &seen](QObject*) {
        seen = Lines();
        Ring("000004");
    });
    Touch(1, 5);
    EXPECT_EQ(seen, (QStringList{"000001 우유식빵 1 3000", "000006 아메리카노 1 4000"}));
    EXPECT_EQ(StoredLines(1, 5), (QStringList{"우유식빵 1", "아메리카노 1"}));

    // Sent: the second round is numbered and saved beside the first.
    AnswerPopup(&TF604_POPUPMENU::BTN_ADD);
    // Only the new item is rung; the two earlier lines come from the loaded order and must not be
    // stored a second time.
    AnswerSale(mrOk, {"000004"});
    Touch(1, 5);
    EXPECT_EQ(StoredLines(1, 5), (QStringList{"우유식빵 1", "아메리카노 1", "잼 1"}));
    // The added line belongs to round 2, while the lines of the opening round were saved under 1.
    EXPECT_EQ(Stored("SELECT CLOSE_NO FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 5 AND ITEM_CODE = '000004'"), 2);
    // The guest count of the opening stays, as a further round does not ask for it.
    EXPECT_EQ(Stored("SELECT CUST_CNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 5"), 3);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();
}

TEST_P(TableRound, ARoundSentWithEveryLineRemovedFreesTheTable)
{
    ModalAnswers::Script script;
    OpenTable(1, 2, 1, {"000006"});
    AnswerPopup(&TF604_POPUPMENU::BTN_ADD);
    // The bill is emptied while the sale window is open and then sent with OK, so the save meets
    // an order without lines. It must remove the head row as well as the detail rows, or the tile
    // would stay in use.
    ModalAnswers::Push("TF601_Sale", mrOk, [](QObject*) { DM->vtb_DTL.EmptyTable(); });
    Touch(1, 2);
    EXPECT_EQ(LocalCount("TBLMST"), 0);
    EXPECT_EQ(LocalCount("TBLDTL"), 0);
    EXPECT_EQ(Tile(1, 2)->TableState(), 0);
}

TEST_P(TableRound, AMoveTakesTheChosenLinesToTheTouchedTable)
{
    ModalAnswers::Script script;
    OpenTable(1, 1, 2, {"000001", "000006"});

    // The move takes two touches: the first, through the pop-up, only marks the source and leaves
    // the name of the action in ps_menuname; the next touch names the target.
    AnswerPopup(&TF604_POPUPMENU::BTN_MOVE);
    Touch(1, 1);
    EXPECT_EQ(DM->ps_menuname, QStringLiteral("자리이동"));
    EXPECT_EQ(Map().lb_State->text(), QStringLiteral("대상 테이블을 선택해주세요."));

    // The source itself is refused; the move stays pending.
    ModalAnswers::Push("PosDialog", mrOk);
    Touch(1, 1);
    EXPECT_EQ(DM->ps_menuname, QStringLiteral("자리이동"));
    EXPECT_TRUE(ModalAnswers::AskedMessages().contains("자기 자신에게는 자리 이동을 할 수 없습니다."));

    // The picker offers every line chosen; confirmed as it stands.
    QStringList offered;
    // The list is read after the button's handler has run, so it holds what was confirmed. The
    // lambda writes to a local of the test, which must outlive the touch below.
    ModalAnswers::Push("TF671_MoveTable", mrOk, [&offered](QObject* w) {
        auto* picker = static_cast<TF671_MoveTable*>(w);
        picker->TavroImgBtn2->OnClick(picker->TavroImgBtn2);
        offered = picker->gsl_ItemCodeList;
    });
    Touch(1, 8);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(StoredLines(1, 8), (QStringList{"우유식빵 1", "아메리카노 1"}));
    // With every line gone the source loses its head row too, and its guest count of 2 goes over
    // to table 8.
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 1"), 0);
    EXPECT_EQ(Stored("SELECT CUST_CNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 8"), 2);
    // An empty name ends the pending move; otherwise the next touch would again be taken as a
    // target.
    EXPECT_TRUE(DM->ps_menuname.isEmpty());
    EXPECT_EQ(Tile(1, 1)->TableState(), 0);
    EXPECT_EQ(Tile(1, 8)->TableState(), 1);
}

TEST_P(TableRound, APartOfTheLinesMovesOntoAUsedTable)
{
    ModalAnswers::Script script;
    OpenTable(1, 1, 2, {"000001", "000006"});
    OpenTable(1, 2, 1, {"000004"});

    AnswerPopup(&TF604_POPUPMENU::BTN_MOVE);
    Touch(1, 1);
    // The question about the used target comes before the picker, so its answer is queued first.
    ModalAnswers::Push("PosDialog", mrYes);   // the target has an order
    ModalAnswers::Push("TF671_MoveTable", mrOk, [](QObject* w) {
        auto* picker = static_cast<TF671_MoveTable*>(w);
        // Row 1 is the second line of the source, and column 4 holds the text that the code list
        // is made of. Replacing the list leaves 우유식빵 out of the move.
        picker->gsl_ItemCodeList = {picker->tgd_TableItems->item(1, 4)->text()};   // 아메리카노 only
    });
    Touch(1, 2);
    EXPECT_EQ(StoredLines(1, 1), (QStringList{"우유식빵 1"}));
    // The moved line follows the target's own line, and the source keeps its head row because one
    // line remains.
    EXPECT_EQ(StoredLines(1, 2), (QStringList{"잼 1", "아메리카노 1"}));
}

TEST_P(TableRound, JoinedTablesTakeTheFirstTablesNumberAndPartTogether)
{
    ModalAnswers::Script script;
    OpenTable(2, 7, 2, {"000006"});
    OpenTable(2, 9, 2, {"000001"});

    AnswerPopup(&TF604_POPUPMENU::BTN_JOINTABLE);
    Touch(2, 7);
    AnswerPopup(&TF604_POPUPMENU::BTN_JOINTABLE);
    Touch(2, 9);
    // The join number is the floor times 100 plus the first table: 2 * 100 + 7 = 207. Table 9
    // takes over the same number.
    EXPECT_EQ(Stored("SELECT JOIN_NB FROM TBLMST WHERE FL_NO = 2 AND TBL_NO = 7"), 207);
    EXPECT_EQ(Stored("SELECT JOIN_NB FROM TBLMST WHERE FL_NO = 2 AND TBL_NO = 9"), 207);
    EXPECT_TRUE(Tile(2, 9)->IsJoin());
    EXPECT_EQ(Tile(2, 9)->JoinNo, 207);

    // Dissolved from either tile: both are free of it.
    ModalAnswers::Push("TF604_POPUPMENU", mrOk, [](QObject* w) {
        auto* popup = static_cast<TF604_POPUPMENU*>(w);
        EXPECT_EQ(popup->BTN_JOINTABLE->Caption(), QStringLiteral("테이블 묶음 해제"));
        popup->BTN_JOINTABLE->OnClick(popup->BTN_JOINTABLE);
    });
    Touch(2, 9);
    EXPECT_EQ(LocalCount("TBLMST", "JOIN_NB <> 0 OR JOIN_ON <> 0"), 0);
    EXPECT_FALSE(Tile(2, 7)->IsJoin());
}

TEST_P(TableRound, AJoinGathersAFreeTableUnderAPlaceholderThatGoesWithTheJoin)
{
    ModalAnswers::Script script;
    OpenTable(1, 1, 2, {"000006"});
    AnswerPopup(&TF604_POPUPMENU::BTN_JOINTABLE);
    Touch(1, 1);
    // A free tile in the gathering: joined by hand, as the map's join does.
    Tile(1, 2)->SetIsJoin(true);
    // pi_joinnb still holds the number of the join begun at table 1-1, which is 101.
    Tile(1, 2)->JoinNo = DM->pi_joinnb;
    // Table 1-2 has no order and so no TBLMST row; SaveJoin has to create one to keep the join
    // number, with a bill of 0.
    ASSERT_TRUE(Map().SaveJoin());
    EXPECT_EQ(Stored("SELECT JOIN_NB FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 2"), 101);
    EXPECT_EQ(Stored("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 2"), 0);

    // The join is first taken off and then saved; the rows are checked only after both steps. The
    // row of 1-2 goes because it carries no order, while that of 1-1 stays with its bill.
    ASSERT_TRUE(Map().ClearJoin(101));
    ASSERT_TRUE(Map().SaveJoin());
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 2"), 0) << "the empty placeholder goes";
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 1"), 1) << "an order stays";
}

TEST_P(TableRound, DeletingAPartPaidTableAsksAboutItsPaymentsFirst)
{
    ModalAnswers::Script script;
    OpenTable(1, 4, 2, {"000006"});
    // A payment row written straight into the table makes the order part paid without going
    // through a payment window.
    Local(QStringLiteral("INSERT INTO TBLSST (FL_NO, TBL_NO, SEQ) VALUES (1, 4, 1)"));

    AnswerPopup(&TF604_POPUPMENU::BTN_DELETE);
    ModalAnswers::Push("PosDialog", mrYes);   // delete the table?
    // No to the second question must leave both the order and its payment, although the first was
    // answered with yes.
    ModalAnswers::Push("PosDialog", mrNo);    // with its payments? no
    Touch(1, 4);
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 4"), 1);
    EXPECT_EQ(LocalCount("TBLSST", "FL_NO = 1 AND TBL_NO = 4"), 1);
    EXPECT_TRUE(ModalAnswers::AskedMessages().last().startsWith("현재 부분결제 진행중입니다."));

    // Set before the pass that is meant to delete; DeletingNeedsTheRight covers the refusal with
    // this flag and CbSettle both off.
    gConfig.PmsKAUG = true;
    AnswerPopup(&TF604_POPUPMENU::BTN_DELETE);
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrYes);
    Touch(1, 4);
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 4"), 0);
    EXPECT_EQ(LocalCount("TBLSST", "FL_NO = 1 AND TBL_NO = 4"), 0);
    EXPECT_TRUE(LogLines().join('\n').contains("TF604_POPUPMENU.BTN_DELETEClick==>"));
}

TEST_P(TableRound, DeletingNeedsTheRight)
{
    ModalAnswers::Script script;
    OpenTable(1, 4, 2, {"000006"});
    // Both flags are off here. The refusal comes after the confirming yes, so two dialogs need an
    // answer, and the handler's log entry must not appear.
    gConfig.PmsKAUG = false;
    gConfig.CbSettle = false;
    AnswerPopup(&TF604_POPUPMENU::BTN_DELETE);
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrOk);   // 권한이 없습니다
    Touch(1, 4);
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 4"), 1);
    EXPECT_FALSE(LogLines().join('\n').contains("BTN_DELETEClick==>"));
}

} // namespace

KV_DATABASE_TEST_SUITE(TableRound);

namespace {

// Borrows the helpers of TableRound under a suite name of its own; the tests of TableRound are not
// run again for it.
class TableOrderList : public TableRound {};

// Needs no database, so it is a plain TEST: the function gets both times as arguments.
TEST(TableOrderListTime, ShowsTheOrderTimeAndTheTimeSince)
{
    const QDate day(2026, 12, 16);
    EXPECT_EQ(OrderTimeText(QDateTime(day, QTime(12, 5)), QDateTime(day, QTime(13, 20))), QStringLiteral("12:05(01:15)"));
    // Full date and time on both sides, so 23:50 to 00:10 of the next day gives 20 minutes and not
    // a negative span.
    EXPECT_EQ(OrderTimeText(QDateTime(day, QTime(23, 50)), QDateTime(day.addDays(1), QTime(0, 10))),
              QStringLiteral("23:50(00:20)"));
}

TEST_P(TableOrderList, AJoinedTableListsTheLinesOfEveryTableOfItsJoin)
{
    ModalAnswers::Script script;
    OpenTable(2, 7, 2, {"000006"});
    OpenTable(2, 9, 2, {"000001", "000004"});
    // A table outside the join, whose line must not show up in the joined list.
    OpenTable(1, 1, 1, {"000006"});
    for (int table : {7, 9}) {
        AnswerPopup(&TF604_POPUPMENU::BTN_JOINTABLE);
        Touch(2, table);
    }
    const QDateTime now = Clock().now();
    // Asked for 2-9, yet the line of 2-7 comes first: the join number 207 selects the tables. One
    // line of 2-7 and two of 2-9 make three, and seq runs on across the tables.
    const QList<TOrderListLine> joined = TableOrderLines(*DM, 2, 9, 207, now);
    ASSERT_EQ(joined.size(), 3);
    EXPECT_EQ(joined[0].tableName, QStringLiteral("2-7"));
    EXPECT_EQ(joined[0].name, QStringLiteral("아메리카노"));
    EXPECT_EQ(joined[2].tableName, QStringLiteral("2-9"));
    EXPECT_EQ(joined[2].name, QStringLiteral("잼"));
    EXPECT_EQ(joined[2].seq, 3);
    // Join number 0 stands for a table on its own, which lists only its own line.
    EXPECT_EQ(TableOrderLines(*DM, 1, 1, 0, now).size(), 1);

    // The pop-up's 테이블 주문 내역 shows the join's lines and their total.
    QString total;
    AnswerPopup(&TF604_POPUPMENU::BTN_ORDERCONTENT);
    ModalAnswers::Push("TF618_TblOrdList", mrCancel, [&total](QObject* w) {
        total = static_cast<TF618_TblOrdList*>(w)->lb_Total->text();
    });
    Touch(2, 7);
    // 4000 for 아메리카노, 3000 for 우유식빵 and 500 for 잼, over both tables of the join.
    EXPECT_EQ(total, QStringLiteral("7,500"));
}

} // namespace

KV_DATABASE_TEST_SUITE(TableOrderList);
