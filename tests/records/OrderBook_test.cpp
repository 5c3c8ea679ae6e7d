// Pickup and delivery orders: the order window's checks and booking, and the
// order book's work on the stored orders (search, rest paid, delivery, staff,
// cancel) on the terminal's own database.
#include "records/PastSaleFixture.h"
#include "records/OrderBook.h"
#include "records/OrderEntry.h"
#include "records/SaleRestore.h"
#include "payment/CardCompare.h"

namespace {

using R = TDM::TPastSaleRole;

// An entry that passes every check if the name is short and the deposit fits the bill, so a test
// spoils just the field it is about. The receiver copies the orderer, and the due time differs
// from the time taken so that the two can't be mixed up unnoticed.
TOrderEntry Entry(const QString& orderer, Currency deposit)
{
    TOrderEntry e;
    e.orderer = orderer;
    e.ordererPhone = QStringLiteral("010-1234-5678");
    e.receiver = orderer;
    e.receiverPhone = e.ordererPhone;
    e.address = QStringLiteral("서울시 데모구 데모로 1");
    e.memo = QStringLiteral("문 앞");
    e.kind = QStringLiteral("1");
    e.store = QStringLiteral("9999");
    e.taken = At(2024, 5, 1, 10, 0, 0);
    e.due = At(2024, 5, 2, 12, 30, 0);
    e.deposit = deposit;
    return e;
}

// A Hangul syllable counts as two bytes and a Latin letter as one: 15 syllables make 30 and pass,
// 16 make 32 and are refused, while 30 letters pass and 31 don't.
TEST(OrderEntryRefusal, NamesAreMeasuredInCodePageBytes)
{
    const struct {
        QString orderer, receiver;
        const char* refusal;
    } cases[] = {
        {QString(15, QChar(u'가')), QStringLiteral("김"), ""},
        {QString(16, QChar(u'가')), QStringLiteral("김"), "주문자 성명이 30자를 초과하였습니다"},
        {QString(30, QChar(u'a')), QStringLiteral("김"), ""},
        {QString(31, QChar(u'a')), QStringLiteral("김"), "주문자 성명이 30자를 초과하였습니다"},
        {QStringLiteral("김"), QString(16, QChar(u'가')), "수취인 성명이 30자를 초과하였습니다"},
        {QStringLiteral("김"), QString(30, QChar(u'b')), ""},
    };
    for (const auto& c : cases) {
        TOrderEntry e = Entry(c.orderer, 0);
        // Set apart from the orderer, since Entry gives both the same name and an overlong one
        // would then break both limits at once.
        e.receiver = c.receiver;
        EXPECT_EQ(OrderEntryRefusal(e, 23000), QString::fromUtf8(c.refusal)) << c.orderer.size();
    }
}

// The limit is inclusive: 23,000 on a bill of 23,000 passes and 23,001 is refused. A negative
// deposit has its own message, and a blank kind is refused even when the deposit is fine.
TEST(OrderEntryRefusal, TheDepositStaysWithinTheBillAndAChoiceIsMade)
{
    const struct {
        qint64 deposit;
        const char* kind;
        const char* refusal;
    } cases[] = {
        {0, "1", ""},
        {23000, "2", ""},
        {23001, "1", "계약금이 결제 금액보다 많습니다"},
        {-1, "1", "계약금을 확인해 주세요"},
        {1000, "", "배달 또는 매장방문 여부를 선택해 주세요"},
    };
    for (const auto& c : cases) {
        TOrderEntry e = Entry(QStringLiteral("김주문"), c.deposit);
        e.kind = QLatin1String(c.kind);
        EXPECT_EQ(OrderEntryRefusal(e, 23000), QString::fromUtf8(c.refusal)) << c.deposit;
    }
}

// Text with a stray character gives zero as a whole, so "1a" doesn't become 1. Text that already
// has its separators, such as "23,000", is still read as a number.
TEST(DepositText, ANumberIsFormattedAndAnythingElseIsZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"10000", "10,000"}, {"1a", "0"}, {"", "0"}, {"abc", "0"}, {"23,000", "23,000"}};
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(DepositText(QString::fromUtf8(typed)), QLatin1String(shown)) << typed;
}

// The first moment of 2000 still counts as not delivered, so the bound is exclusive, and a 1900
// date reads as not delivered as well.
TEST(OrderRow, IsDeliveredOnlyAfterTheYear2000)
{
    TOrderRow row;
    row.delivered = QStringLiteral("1900-01-01 00:00:00");
    EXPECT_FALSE(row.IsDelivered());
    row.delivered = QStringLiteral("2000-01-01 00:00:00");
    EXPECT_FALSE(row.IsDelivered());
    row.delivered = QStringLiteral("2024-05-02 13:00:00");
    EXPECT_TRUE(row.IsDelivered());
    row.amount = 23000;
    row.settled = 10000;
    EXPECT_EQ(row.Unsettled(), Currency(13000));
}

// Takes orders through their whole life on the local database: a bill is built in memory, booked,
// paid and stored, then found again by search and handed to the order book as a TOrderRow. DM
// holds one bill at a time, so the helpers clear it between steps.
class OrderBookTest : public PastSaleTest {
protected:
    void SetUp() override
    {
        PastSaleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The VAT ratio is global and outlives the test, so it is kept here for TearDown to put
        // back.
        savedVat_ = gConfig.VatRatio;
        gConfig.VatRatio = 10;
        gConfig.PosID = QStringLiteral("01");
        Masters();
    }

    void TearDown() override
    {
        gConfig.VatRatio = savedVat_;
        InstallCardCompare({});
        PastSaleTest::TearDown();
    }

    // A bill of 23,000: 4 x 4,500 and 1 x 5,000.
    void OrderBill()
    {
        // Clears what an earlier bill left in memory, so that a test can build several orders in a
        // row. OG_NUMB is 0 on this new bill; one restored from the book carries the order's
        // number there.
        DM->ItemClear(false, false);
        OpenBillTables(*DM);
        EditRow(DM->vtb_MST, {{"SALE_SDT", At(2024, 5, 1, 10, 0, 0)}, {"SALE_EDT", At(2024, 5, 1, 10, 5, 0)},
                              {"OG_NUMB", 0}});
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", kLine1}, {"ITEM_SEQ", 1}, {"ITEM_CODE", "000101"},
                             {"ITEM_NAME", "아메리카노"}, {"ITEM_QTY", 4.0}, {"ITEM_PRICE", "4500"},
                             {"ITEM_PRICE1", "4500"}, {"VAT_ON", true}, {"INCVAT_ON", true}});
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", kLine2}, {"ITEM_SEQ", 2}, {"ITEM_CODE", "000202"},
                             {"ITEM_NAME", "크루아상"}, {"ITEM_QTY", 1.0}, {"ITEM_PRICE", "5000"},
                             {"ITEM_PRICE1", "5000"}, {"VAT_ON", true}, {"INCVAT_ON", true}});
        DM->RefreshVTBS();
    }

    static bool Pay(const char* type, qint64 amount, const QString& approval = {})
    {
        // The card number is filled in only when an approval number is given, so a cash payment
        // leaves both blank. RefreshVTBS runs only if the row was accepted, and the result is true
        // only if both succeed.
        return DM->UpsertSST(QLatin1String(type), QStringLiteral("1"), {}, approval.isEmpty() ? QString() : QStringLiteral("9410123456789012"),
                             QStringLiteral("20240501"), {}, approval, {}, {}, {}, {}, {}, QStringLiteral("1001"), {},
                             Currency(amount), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false)
            && DM->RefreshVTBS();
    }

    QStringList Payments()
    {
        QStringList out;
        // RecordView is asked for rows 1 to RecordCount, not from 0. Each row becomes text such as
        // "999:13000", so one comparison checks the type, the amount, the order and the number of
        // payments.
        for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n) {
            const TRecordView r = DM->vtb_SST.RecordView(n);
            out << r.AsString("TYPE") + ":" + QString::number(r.AsCurrency("AMOUNT").wholeWon());
        }
        return out;
    }

    // The order book's rows for a word, the first made current.
    TRowSet Found(const QString& word)
    {
        try {
            return SearchOrders(*DM, word);
        } catch (const std::exception& e) {
            // An exception from the search becomes a test failure with the log attached, and the
            // empty set lets the caller's own row checks run and fail in the ordinary way.
            ADD_FAILURE() << e.what() << Home().Log().toStdString();
            return {};
        }
    }

    static TOrderRow RowOf(TRowSet rows)
    {
        // OrderRowOf reads a virtual table, not a row set, so the first found row is copied into a
        // one-row table with the search's own field names. The values travel as text, and rows
        // after the first are ignored.
        TVirtualTable list("list");
        for (const QString& f : kOrderSearchFields)
            list.AddField(f, TFieldType::String, 200);
        list.Open();
        rows.First();
        list.Append();
        for (const QString& f : kOrderSearchFields)
            list.FieldByName(f).SetAsString(rows.FieldByName(f).AsString());
        list.Post();
        return OrderRowOf(list);
    }

    // Books the bill as an order with the deposit paid by `kind` and stores it.
    void StoredOrder(const QString& orderer, qint64 deposit, const char* kind = "001", const QString& approval = {})
    {
        // The order counts as stored only after the deposit is paid and the sale is saved as
        // "006". Clearing the bill at the end means that later steps must get the order from the
        // database and not from memory. The assertions end only this helper, not the test that
        // called it.
        OrderBill();
        ASSERT_TRUE(BookOrder(*DM, Entry(orderer, deposit), 23000)) << Home().Log().toStdString();
        ASSERT_TRUE(Pay(kind, deposit, approval));
        Store(QStringLiteral("006"));
        DM->ItemClear(false, false);
    }

private:
    float savedVat_ = 0;
};

// Booking alone adds no row for the deposit: it writes only the rest, 23,000 - 10,000 = 13,000, as
// type "999". The deposit is paid separately, as StoredOrder does.
TEST_P(OrderBookTest, ABookedOrderHoldsItsHeaderSaleTypeAndRest)
{
    OrderBill();
    ASSERT_TRUE(BookOrder(*DM, Entry(QStringLiteral("김주문"), 10000), 23000));
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALETYPE").AsString(), "006");
    EXPECT_EQ(Payments(), QStringList{"999:13000"});
    DM->vtb_SST.First();
    EXPECT_EQ(DM->vtb_SST.FieldByName("CARD_NO").AsString(), "남은금액");
    TVirtualTable& ord = DM->vtb_ORD;
    ASSERT_EQ(ord.RecordCount(), 1);
    ord.First();
    EXPECT_EQ(ord.FieldByName("ONAME").AsString(), "김주문");
    EXPECT_EQ(ord.FieldByName("MODE").AsString(), "2");
    EXPECT_EQ(ord.FieldByName("TYPE").AsString(), "1");
    EXPECT_EQ(ord.FieldByName("CASHER").AsString(), "1001");
    // The header must hold the due time of 2 May, not the time the order was taken on 1 May.
    EXPECT_EQ(ord.FieldByName("DDATE").AsDateTime(), At(2024, 5, 2, 12, 30, 0));
    // Booked again with the whole bill as deposit: no rest row, one header.
    ASSERT_TRUE(BookOrder(*DM, Entry(QStringLiteral("김주문"), 23000), 23000));
    // The rest is now 23,000 - 23,000 = 0, so the second booking must also take away the 13,000
    // row left by the first.
    EXPECT_TRUE(Payments().isEmpty());
    EXPECT_EQ(ord.RecordCount(), 1);
}

// Follows one order through deposit, restore, payment of the rest and delivery, and searches again
// after each change to the database, because a TOrderRow is a copy that doesn't follow later
// changes.
TEST_P(OrderBookTest, AnOrderIsPaidFromTheBookDeliveredAndListedOnce)
{
    StoredOrder(QStringLiteral("김주문"), 10000);
    EXPECT_EQ(LocalScalar("SELECT SHPNTY FROM F4100").toString(), "006");
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM F4102 WHERE SSKYTY = '001' AND SSAMT = 10000").toInt(), 1);
    EXPECT_EQ(LocalScalar("SELECT OBJUPE FROM F4104").toString(), "김주문");

    TRowSet rows = Found(QStringLiteral("김주"));
    ASSERT_EQ(rows.RowCount(), 1);
    TOrderRow order = RowOf(rows);
    EXPECT_EQ(order.amount, Currency(23000));
    EXPECT_EQ(order.settled, Currency(10000));
    EXPECT_FALSE(order.IsDelivered());

    // The rest paid: the restored bill carries what was paid as one "998" row.
    TOrderSlot slot;
    ASSERT_TRUE(RestoreOrder(*DM, order, false, slot)) << Home().Log().toStdString();
    EXPECT_EQ(Payments(), QStringList{"998:10000"});
    EXPECT_EQ(DM->vtb_SST.FieldByName("CARD_NO").AsString(), "기지급 금액");
    EXPECT_EQ(DM->vtb_MST.FieldByName("OG_NUMB").AsInteger(), order.numb);
    EXPECT_EQ(LocalCount("TBLMST", QStringLiteral("FL_NO = %1 AND TBL_NO = %2").arg(slot.floor).arg(slot.table)), 1);
    ASSERT_TRUE(Pay("001", 13000));
    // Stored under the sale type that the restore put on the bill, not one picked by the test. The
    // slot is then freed and the bill cleared, as the later steps work from the database alone.
    Store(DM->vtb_MST.FieldByName("SALETYPE").AsString());
    DM->DelSales(qint8(slot.floor), qint8(slot.table));
    DM->ItemClear(false, false);

    rows = Found(QStringLiteral("김주"));
    ASSERT_EQ(rows.RowCount(), 1) << "the paid rest is no order of its own";
    order = RowOf(rows);
    // The deposit and the later payment add up: 10,000 + 13,000 = 23,000, which leaves nothing
    // unsettled.
    EXPECT_EQ(order.settled, Currency(23000));
    EXPECT_EQ(order.Unsettled(), Currency());

    DeliverOrder(*DM, order, QStringLiteral("001"), QStringLiteral("F632_SuppOrder"));
    rows = Found(QStringLiteral("김주"));
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_TRUE(RowOf(rows).IsDelivered());
    EXPECT_EQ(LocalScalar("SELECT SHPNTY FROM F4100").toString(), "001");
}

// Wildcards lose their meaning: "김_" finds only the name with a real underscore, where a pattern
// would find both, and "%" finds nothing. An empty word lists all orders, and a phone number
// matches in part or without its hyphens. A quote is plain text too.
TEST_P(OrderBookTest, TheSearchWordIsMatchedAsText)
{
    StoredOrder(QStringLiteral("김_주문"), 0);
    StoredOrder(QStringLiteral("김x주문"), 0);
    const struct {
        const char* word;
        int rows;
    } cases[] = {{"", 2}, {"김_", 1}, {"%", 0}, {"_", 1}, {"1234-5678", 2}, {"01012345678", 2}, {"' OR 1=1 --", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Found(QString::fromUtf8(c.word)).RowCount(), c.rows) << c.word;
}

// Covers two restores that can't go the usual way: the order's own place is taken by another bill,
// or its sale doesn't exist. In both the other bill must stay as it was.
TEST_P(OrderBookTest, TheRestoreKeepsALiveTableAndStopsWhenTheSaleIsMissing)
{
    StoredOrder(QStringLiteral("김주문"), 5000);
    TOrderRow order = RowOf(Found(QStringLiteral("김주문")));
    // Another bill is open on the order's own place: the counter takes the order.
    order.floor = 3;
    order.table = 4;
    Local("INSERT INTO TBLMST (FL_NO, TBL_NO, POS_NO, BILL_AMT) VALUES (3, 4, '01', 7000)");
    TOrderSlot slot;
    ASSERT_TRUE(RestoreOrder(*DM, order, false, slot)) << Home().Log().toStdString();
    EXPECT_EQ(slot.floor, 0);
    EXPECT_EQ(slot.table, 1);
    EXPECT_EQ(LocalScalar("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 3 AND TBL_NO = 4").toInt(), 7000);
    EXPECT_EQ(LocalCount("TBLMST", QStringLiteral("FL_NO = 0 AND TBL_NO = 1")), 1);
    DM->ItemClear(false, false);
    // Frees the counter slot, so that the last count of 1 can only be the bill on floor 3, table
    // 4.
    DM->DelSales(0, 1);

    // A sale that is not there: nothing restored, nothing saved.
    order.numb = 999;
    EXPECT_FALSE(RestoreOrder(*DM, order, false, slot));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(LogLines().filter(QStringLiteral("F632_SuppOrder.FindRcpt Error :")).size(), 1);
    EXPECT_EQ(LocalCount("TBLMST"), 1);
}

// A cancel adds a return sale of type "011" whose payment is the deposit negated, 10,000 becoming
// -10,000. The order then drops out of the search, and neither a bill in memory nor a table row is
// left behind.
TEST_P(OrderBookTest, ACancelledCashOrderIsStoredAsItsReturnAndLeavesTheBook)
{
    StoredOrder(QStringLiteral("김취소"), 10000);
    const TOrderRow order = RowOf(Found(QStringLiteral("김취소")));
    QString message;
    ASSERT_EQ(CancelOrder(*DM, order, message), TCancelResult::Done) << Home().Log().toStdString();
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM F4100 WHERE SHPNTY = '011'").toInt(), 1);
    EXPECT_EQ(LocalScalar("SELECT SSAMT FROM F4102 P JOIN F4100 S ON S.SHNUMB = P.SSNUMB AND S.SHDATE = P.SSDATE "
                          "WHERE S.SHPNTY = '011'").toInt(),
              -10000);
    EXPECT_TRUE(Found(QStringLiteral("김취소")).IsEmpty());
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(LocalCount("TBLMST"), 0);
}

// When the card payment can't be cancelled, no return may be stored, or the books would show money
// given back that wasn't. The order stays in the book so that the cancel can be tried again, and
// the caller gets a message to show.
TEST_P(OrderBookTest, ACardDepositThatCannotBeCancelledStoresNoReturn)
{
    StoredOrder(QStringLiteral("김카드"), 7000, "003", QStringLiteral("30012345"));
    const TOrderRow order = RowOf(Found(QStringLiteral("김카드")));
    QString message;
    EXPECT_EQ(CancelOrder(*DM, order, message), TCancelResult::NotCancelled);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM F4100 WHERE SHPNTY = '011'").toInt(), 0);
    EXPECT_EQ(Found(QStringLiteral("김카드")).RowCount(), 1);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(LocalCount("TBLMST"), 0) << "exactly the restored slot is removed";
}

TEST_P(OrderBookTest, TheDeliveryStaffAreNumberedInListOrderAndRecorded)
{
    Local("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME) VALUES ('9999', '31', '001', '오토바이'), "
          "('9999', '31', '002', '도보')");
    // Staff 1 to 3 get job "001" and staff 4 and 5 get "002", so a filter on "002" must leave
    // exactly the last two.
    for (int i = 1; i <= 5; ++i)
        Local(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABADTY, ABSNAM, ABJIKJ) VALUES "
                             "('9999', '9999', 'E000000%1', '3', '배달%1', '%2')")
                  .arg(i)
                  .arg(i <= 3 ? "001" : "002"));
    TRowSet types = JobTypes(*DM);
    EXPECT_EQ(types.RowCount(), 2);
    const struct {
        const char* filter;
        QStringList seq, codes;
    } cases[] = {{"000", {"1", "2", "3", "4", "5"}, {"E0000001", "E0000002", "E0000003", "E0000004", "E0000005"}},
                 {"00000", {"1", "2", "3", "4", "5"}, {"E0000001", "E0000002", "E0000003", "E0000004", "E0000005"}},
                 {"002", {"1", "2"}, {"E0000004", "E0000005"}}};
    // Both "000" and "00000" list everyone. SEQ1 numbers the filtered list, not the whole staff:
    // under "002", E0000004 is number 1.
    for (const auto& c : cases) {
        TRowSet staff = DeliveryStaff(*DM, QLatin1String(c.filter));
        QStringList seq, codes;
        for (staff.First(); !staff.Eof(); staff.Next()) {
            seq << staff.FieldByName("SEQ1").AsString();
            codes << staff.FieldByName("adnb").AsString();
        }
        EXPECT_EQ(seq, c.seq) << c.filter;
        EXPECT_EQ(codes, c.codes) << c.filter;
    }

    StoredOrder(QStringLiteral("김배송"), 23000);
    TOrderRow order = RowOf(Found(QStringLiteral("김배송")));
    // Searches afresh on each call, so it shows what the database holds now; the order copied
    // above serves only for its key fields.
    const auto staffOf = [&] { return Found(QStringLiteral("김배송")).FieldByName("ABNAME").AsString(); };
    SetDeliveryStaff(*DM, order.obBuut, order.obPoid, order.obDate, order.obNumb, QString(), "0", "F632");
    EXPECT_EQ(staffOf(), "") << "nobody is no staff member";
    SetDeliveryStaff(*DM, order.obBuut, order.obPoid, order.obDate, order.obNumb, "E0000002", "0", "F632");
    EXPECT_EQ(staffOf(), "배달2");
    // An empty code passed with "1" takes the recorded name off again.
    SetDeliveryStaff(*DM, order.obBuut, order.obPoid, order.obDate, order.obNumb, QString(), "1", "F632");
    EXPECT_EQ(staffOf(), "");
}

} // namespace

KV_DATABASE_TEST_SUITE(OrderBookTest);
