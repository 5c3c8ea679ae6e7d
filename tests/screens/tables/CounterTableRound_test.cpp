// The table map over a bakery counter's bill: the counter's lines parked at a
// table, a table's bill taken back to the counter, and a table that already
// holds an order refused; the sale screen is never opened a second time.
#include "TableMapTest.h"

#include "screens/tables/u604_PopupMenu.h"

namespace {

// Fixture for a counter whose own bill is kept under floor 0 and table 99. Lines are rung up into
// the bill in memory, then a table on the map is touched. The tests check who owns the bill
// afterwards: the counter, with floor 0, or the touched table. Kitchen rounds are noted as text
// through a replaced handler.
class CounterTableRound : public TableMapTest {
protected:
    void SetUp() override
    {
        TableMapTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.PosMode = u'0';
        gConfig.PosID = QStringLiteral("99");
        Map().PrintKitchenTickets = [this](const TKitchenRound& round) {
            // A round for floor 1, table 3 is noted as "1/3", with " parked" added when it is
            // flagged as bakery parking.
            tickets << QStringLiteral("%1/%2%3").arg(round.floor).arg(round.table).arg(round.bakeryParking ? " parked" : "");
        };
        ASSERT_TRUE(DM->ItemClear(false, false));   // the counter's own bill
    }

    int Header(const char* field) { return DM->vtb_MST.FieldByName(QLatin1String(field)).AsInteger(); }
    int Stored(const QString& sql) { return LocalScalar(sql).toInt(); }

    QStringList tickets;
};

TEST_P(CounterTableRound, TheCountersLinesAreParkedAtAFreeTable)
{
    ModalAnswers::Script script;
    Ring("000001");
    Ring("000006");
    AnswerGuests(2);
    Touch(1, 3);

    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{QStringLiteral("TF621_TblCustInfo")}) << "no sale screen";
    // Parking closes the map with 6, while taking over a table's bill gives mrOk. The two outcomes
    // must stay distinct.
    EXPECT_EQ(Map().result(), 6);
    EXPECT_EQ(tickets, QStringList{"1/3 parked"}) << "printed as a parked bill, whatever the layout";
    EXPECT_EQ(StoredLines(1, 3), (QStringList{"우유식빵 1", "아메리카노 1"}));
    EXPECT_EQ(Stored("SELECT CUST_CNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"), 2);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 AND CLOSE_NO = 1"), 2);
    // Once stored at the table, the lines have to leave the bill in memory. Otherwise they would
    // exist at the table and at the counter.
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(Header("FL_NO"), 0) << "the counter's bill again";
    EXPECT_EQ(Header("TBL_NO"), 99);
    EXPECT_EQ(Tile(1, 3)->TableState(), 1);
}

TEST_P(CounterTableRound, AnEmptyCounterBillBecomesAFreeTablesBill)
{
    ModalAnswers::Script script;
    AnswerGuests(2);
    Touch(1, 3);
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{QStringLiteral("TF621_TblCustInfo")}) << "no sale screen";
    // Without lines there is nothing to park. The bill in memory takes the table's numbers and
    // guest count instead, and no ticket is sent.
    EXPECT_EQ(Map().result(), int(mrOk));
    EXPECT_EQ(Header("FL_NO"), 1);
    EXPECT_EQ(Header("TBL_NO"), 3);
    EXPECT_EQ(Header("CUST_CNT"), 2);
    EXPECT_TRUE(tickets.isEmpty());
}

TEST_P(CounterTableRound, AParkedTablesBillIsTakenBackWithThePopupsMenuKey)
{
    ModalAnswers::Script script;
    Ring("000001");
    AnswerGuests(2);
    Touch(1, 3);
    ASSERT_EQ(StoredLines(1, 3), QStringList{"우유식빵 1"});

    // Clears the result left by the first parking, so that the check below can only see what the
    // second touch set.
    Map().setResult(0);
    ModalAnswers::Push("TF604_POPUPMENU", mrOk, [](QObject* w) {
        auto* popup = static_cast<TF604_POPUPMENU*>(w);
        popup->BTN_ADD->OnClick(popup->BTN_ADD);
    });
    AnswerGuests(3);
    Touch(1, 3);
    // The script records windows across the whole test, so the first guest window belongs to the
    // parking and the last one to taking the bill back.
    EXPECT_EQ(ModalAnswers::AskedWindows(),
              (QStringList{QStringLiteral("TF621_TblCustInfo"), QStringLiteral("TF604_POPUPMENU"),
                           QStringLiteral("TF621_TblCustInfo")}))
        << "no sale screen over the sale screen";
    EXPECT_EQ(Map().result(), int(mrOk));
    ASSERT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Header("FL_NO"), 1);
    EXPECT_EQ(Header("TBL_NO"), 3);
    // The count of 3 entered now replaces the 2 guests given when the bill was parked.
    EXPECT_EQ(Header("CUST_CNT"), 3);
    EXPECT_EQ(StoredLines(1, 3), QStringList{"우유식빵 1"}) << "the stored order stays until the round is sent";
}

TEST_P(CounterTableRound, CancelledGuestsLeaveTheCountersLinesWhereTheyAre)
{
    ModalAnswers::Script script;
    Ring("000001");
    ModalAnswers::Push("TF621_TblCustInfo", mrCancel);
    Touch(1, 3);
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Header("FL_NO"), 0);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM TBLMST WHERE FL_NO <> 0"), 0) << "only the counter's own bill is kept";
    EXPECT_TRUE(tickets.isEmpty());
}

TEST_P(CounterTableRound, LinesAreNotParkedOnATableThatHoldsAnOrder)
{
    ModalAnswers::Script script;
    // The order is a header without lines in TBLDTL, as the count of 0 at the end relies on. The
    // header alone is enough to make the table occupied.
    OpenOrder(1, 3, 5000, 2);
    Ring("000001");
    Touch(1, 3);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("선택한 테이블에 주문내역이 존재합니다. 해당 테이블에 추가 주문을 하시려면 "
                                         "메뉴 선택 전에 테이블을 불러주시기 바랍니다.")});
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{}) << "neither the guests nor the pop-up";
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Header("FL_NO"), 0);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3"), 0);
}

TEST_P(CounterTableRound, LinesThatCannotBeParkedStayTheCounters)
{
    ModalAnswers::Script script;
    Ring("000001");
    // Removing the table of order lines makes the save fail. Answering No ends the retries, and
    // the bill must then be the counter's again, with its line and its numbers 0 and 99.
    Local(QStringLiteral("DROP TABLE TBLDTL"));
    AnswerGuests(2);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
    Touch(1, 3);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("테이블 주문을 저장하지 못했습니다. 다시 저장하시겠습니까?\r\n"
                                         "(아니오: 주문 화면으로 돌아갑니다.)")});
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Header("FL_NO"), 0);
    EXPECT_EQ(Header("TBL_NO"), 99);
    EXPECT_NE(Map().result(), 6) << "the map stays open";
}

}  // namespace

KV_DATABASE_TEST_SUITE(CounterTableRound);
