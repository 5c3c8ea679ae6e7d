// The stored sales read back: the sale list of a business date with its
// columns, searches and payment-kind filter, the details of a sale, and the
// head-office or local set chosen by the online state.
#include "records/PastSaleFixture.h"

namespace {

using R = TDM::TPastSaleRole;
using TSearch = TDM::TPastSaleSearch;

// Builds a search of the one business date the tests sell on, 20240501. The option picks what the
// word is compared with: the cases in SearchesNarrowTheList use 1 for the barcode, 2 for the
// member's name, 5 for the amount and 7 for an item name. Option 0 with an empty word and no hour
// leaves the date's list whole; an hour such as "08" narrows it by the time of sale.
TSearch Search(int option, const QString& word, const QString& hour = {})
{
    return {QStringLiteral("20240501"), word, option, hour};
}

TEST_P(PastSaleTest, TheListShowsTheDatesSalesNewestFirstWithTheirPaymentKinds)
{
    Masters();
    PlainBill({{"001", 20000}});
    // Store returns the barcode of the sale it wrote, which the list shows in SHYBAR. Keeping the
    // three barcodes in the order of selling lets the test check that the list turns that order
    // round.
    const QString cash = Store();
    PlainBill({{"003", 12000}}, QStringLiteral("M0000001"));
    const QString card = Store();
    PlainBill({{"001", 5000}, {"003", 7000}});
    const QString mixed = Store();

    DM->OpenPastSaleList(Search(0, {}));
    TVirtualTable& list = Set(R::Mst);
    EXPECT_EQ(DM->ds_LoadSaleMst, &DM->asp_LoadSaleMst);
    EXPECT_EQ(Column(list, "SHYBAR"), (QStringList{mixed, card, cash}));
    // SEQ counts the rows as listed, not as sold: the newest sale is 1.
    EXPECT_EQ(Column(list, "SEQ"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(list, "CMMT"), (QStringList{"복합", "카드", "현금"}));
    // CHA agrees with the number of payments given to PlainBill: 2 for the bill of 5000 and 7000,
    // 1 for the others. That same bill of two kinds is the one CMMT calls 복합.
    EXPECT_EQ(Column(list, "CHA"), (QStringList{"2", "1", "1"}));
    EXPECT_EQ(Column(list, "ABNAME"), (QStringList{"", "김고객", ""}));
    EXPECT_EQ(Column(list, "SIGAN"), (QStringList{"12:45", "12:45", "12:45"}));
    // -1 marks a sale that has no return. A returned sale holds the number of its return here, as
    // AReturnedSaleAndItsReturnAreMarked shows.
    EXPECT_EQ(Column(list, "RETRUNED"), (QStringList{"-1", "-1", "-1"}));
    list.First();   // the bill still in memory
    EXPECT_EQ(list.FieldByName("TOT_AMT").AsInteger(), DM->vtb_MST.FieldByName("BILL_AMT").AsCurrency().wholeWon());
    // SHEDTT keeps the seconds of the sale that SIGAN cuts off (12:45:09 against 12:45), while
    // NALJA is the date at midnight.
    EXPECT_EQ(list.FieldByName("SHEDTT").AsDateTime(), At(2024, 5, 1, 12, 45, 9));
    EXPECT_EQ(list.FieldByName("NALJA").AsDateTime(), At(2024, 5, 1, 0, 0, 0));
    EXPECT_EQ(list.FieldByName("SHPNTY").AsString(), "001");
    // Offline the load must go to the local set and leave the head-office set closed.
    EXPECT_FALSE(DM->cds_LoadSaleMst.Active());
}

TEST_P(PastSaleTest, TheDetailsOfTheCurrentSale)
{
    Masters();
    FillSmallBill(*DM);
    ASSERT_TRUE(DM->vtb_SST.Locate("SEQ", 2));
    EditRow(DM->vtb_SST, {{"CARD_NO", "9410123456789012"}});
    const QString barcode = Store();
    OpenAll();
    EXPECT_EQ(Set(R::Mst).FieldByName("SHYBAR").AsString(), barcode);
    EXPECT_EQ(Column(Set(R::Dtl), "sditnb"), (QStringList{"000101", "000202"}));
    EXPECT_EQ(Column(Set(R::Dtl), "itnb_name"), (QStringList{"아메리카노", "크루아상"}));
    EXPECT_EQ(Column(Set(R::Sst), "SSKYTY"), (QStringList{"001", "003", "007"}));
    // The apostrophes in this memo and in the name O'Neil below check that a quote in typed text
    // survives being stored and read back. Text put into a statement without escaping would break
    // here.
    EXPECT_EQ(Column(Set(R::Mmo), "KMBIGO"), (QStringList{"덜 맵게", "It's a birthday"}));
    ASSERT_EQ(Set(R::Ord).RecordCount(), 1);
    EXPECT_EQ(Set(R::Ord).FieldByName("OBJUPE").AsString(), "O'Neil");
    EXPECT_EQ(Set(R::Ord).FieldByName("OBJTM").AsDateTime(), At(2024, 5, 1, 11, 0, 0));
    EXPECT_EQ(Set(R::Ord).FieldByName("OBYTM").AsDateTime(), At(2024, 5, 1, 18, 30, 0));
    ASSERT_EQ(Set(R::Dcm).RecordCount(), 1);
    EXPECT_EQ(Set(R::Dcm).FieldByName("dpbigo").AsString(), "생일 할인");
    EXPECT_EQ(Set(R::Dcm).FieldByName("timesu").AsInteger(), 1);
}

TEST_P(PastSaleTest, AnEmptyListGivesEmptyDetails)
{
    OpenAll();
    EXPECT_TRUE(Set(R::Mst).IsEmpty());
    // A detail set must be open and without rows, not merely closed, so that code reading the
    // details of an empty list finds a usable set.
    for (R role : {R::Dtl, R::Sst, R::Ord, R::Mmo, R::Dcm}) {
        EXPECT_TRUE(Set(role).Active());
        EXPECT_TRUE(Set(role).IsEmpty());
    }
    // With no current sale the key has number 0, so 0 can't be taken for the number of a stored
    // sale.
    EXPECT_EQ(DM->PastSaleKey().number, 0);
}

TEST_P(PastSaleTest, SearchesNarrowTheList)
{
    Masters();
    PlainBill({{"001", 20000}});
    const QString first = Store();
    PlainBill({{"003", 12000}}, QStringLiteral("M0000001"));
    const QString member = Store();
    // The bills are alike in their items, so the stored rows are changed to tell them apart. After
    // this the member's sale has SHAMT 34567 although 12000 was paid, and a search for 12000 finds
    // the other sale, for which 20000 was paid: the search goes by SHAMT, not by the payment.
    Stored(QStringLiteral("UPDATE F4100 SET SHAMT = 34567 WHERE SHYBAR = '%1'").arg(member));
    Stored(QStringLiteral("UPDATE F4100 SET SHTIME = '083000' WHERE SHYBAR = '%1'").arg(first));

    const struct {
        TSearch search;
        QStringList expected;
    } cases[] = {
        {Search(0, {}), {member, first}},
        {Search(1, first.right(6)), {first}},
        {Search(2, QStringLiteral("김고")), {member}},
        {Search(3, QStringLiteral("1234-5678")), {member}},
        {Search(4, QStringLiteral("CARD123456")), {member}},
        {Search(4, QStringLiteral("M0000001")), {member}},
        {Search(5, QStringLiteral("34567")), {member}},
        {Search(5, QStringLiteral("12000")), {first}},
        {Search(7, QStringLiteral("아메")), {member, first}},
        {Search(7, QStringLiteral("없는제품")), {}},
        {Search(0, {}, QStringLiteral("08")), {first}},
        {Search(0, {}, QStringLiteral("12")), {member}},
    };
    // Part of a value is enough for a match: the last six characters of a barcode, 김고 of 김고객, 아메
    // of 아메리카노. Where two sales match, the newest still comes first, and a word that matches
    // nothing gives an empty list, not an error.
    for (const auto& c : cases) {
        DM->OpenPastSaleList(c.search);
        EXPECT_EQ(Column(Set(R::Mst), "SHYBAR"), c.expected)
            << c.search.option << " " << c.search.word.toStdString() << " " << c.search.hour.toStdString();
    }
}

TEST_P(PastSaleTest, TheKindFilterShowsOnlySalesOfThatKind)
{
    PlainBill({{"001", 20000}});
    const QString cash = Store();
    PlainBill({{"003", 12000}});
    const QString card = Store();
    PlainBill({{"001", 5000}, {"003", 7000}});
    const QString mixed = Store();
    DM->OpenPastSaleList(Search(0, {}));

    const struct {
        int kind;
        QStringList expected;
    } cases[] = {{1, {mixed, cash}}, {2, {mixed, card}}, {4, {mixed}}, {3, {}}, {8, {}}, {0, {mixed, card, cash}}};
    // The filters run one after another over one loaded list, and each replaces the one before:
    // kind 0 at the end brings back the three sales after kinds 3 and 8 had hidden them. The mixed
    // sale passes 1, 2 and 4, because it holds cash and card. Kind 3 isn't 1 and 2 taken together;
    // it shows nothing here.
    for (const auto& c : cases) {
        DM->FilterPastSaleList(c.kind);
        EXPECT_EQ(Column(Set(R::Mst), "SHYBAR"), c.expected) << c.kind;
    }
    // The filter stays with the list when it is loaded again.
    DM->FilterPastSaleList(4);
    DM->OpenPastSaleList(Search(0, {}));
    EXPECT_EQ(Column(Set(R::Mst), "SHYBAR"), QStringList{mixed});
}

TEST_P(PastSaleTest, AReturnedSaleAndItsReturnAreMarked)
{
    PlainBill({{"001", 20000}});
    Store();
    PlainBill({{"001", 10000}});
    Store();
    // The lowest number belongs to the sale stored first, which the inserted return will refer to.
    const int first = LocalScalar(QStringLiteral("SELECT MIN(SHNUMB) FROM F4100")).toInt();
    // The return is written straight into the table. SHMEBUUT, SHMEPOID, SHMEDATE and SHMENUMB
    // name the sale it takes back, and its own number 99999999 is what that sale must show as its
    // return.
    Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR, SHPNTY, SHAMT, "
                         "SHMEBUUT, SHMEPOID, SHMEDATE, SHMENUMB) VALUES "
                         "('9999', '9999', '99', '20240501', 99999999, 'RETURN', '001', -9000, '9999', '99', '20240501', ?)"),
          {first});
    DM->OpenPastSaleList(Search(0, {}));
    TVirtualTable& list = Set(R::Mst);
    ASSERT_EQ(list.RecordCount(), 3);
    EXPECT_EQ(list.FieldByName("SHYBAR").AsString(), "RETURN");
    EXPECT_LT(list.FieldByName("TOT_MECHUL").AsInteger(), 0);
    // Negative on the return itself as well as on the sale that was never returned (row 2), so a
    // negative RETRUNED doesn't tell the two apart; the negative TOT_MECHUL does.
    EXPECT_LT(list.FieldByName("RETRUNED").AsInteger(), 0);
    list.SetRecNo(2);
    EXPECT_LT(list.FieldByName("RETRUNED").AsInteger(), 0);
    list.SetRecNo(3);
    EXPECT_EQ(list.FieldByName("RETRUNED").AsInteger(), 99999999);
}

TEST_P(PastSaleTest, OnlineTheHeadOfficeSetsAreUsedAndTheLocalOnesNot)
{
    // Going online comes before the sale is made, so that Store puts it at the head office. The
    // local tables stay without it, which the last check of the test needs.
    Online();
    Masters();
    PlainBill({{"001", 20000}});
    const QString barcode = Store();
    OpenAll();
    EXPECT_EQ(&Set(R::Mst), &DM->cds_LoadSaleMst);
    EXPECT_EQ(DM->ds_LoadSaleMst, &DM->cds_LoadSaleMst);
    EXPECT_EQ(Column(DM->cds_LoadSaleMst, "SHYBAR"), QStringList{barcode});
    EXPECT_EQ(Column(DM->cds_LoadSaleDtl, "itnb_name"), (QStringList{"아메리카노", "크루아상"}));
    for (TVirtualTable* local : {&DM->asp_LoadSaleMst, &DM->asp_LoadSaleDtl, &DM->asp_LoadSaleSst})
        EXPECT_FALSE(local->Active()) << local->Name().toStdString();
    // Working locally, the same call reads the local sales (none here).
    gConfig.localyn = QStringLiteral("1");
    // The terminal is still online here; localyn alone turns the load to the local set, and
    // ds_LoadSaleMst must move with it.
    DM->OpenPastSaleList(Search(0, {}));
    EXPECT_EQ(DM->ds_LoadSaleMst, &DM->asp_LoadSaleMst);
    EXPECT_TRUE(DM->asp_LoadSaleMst.IsEmpty());
}

TEST_P(PastSaleTest, AFailedLoadThrowsAndLeavesTheSetClosed)
{
    PlainBill({{"001", 20000}});
    Store();
    // A first load that succeeds leaves the set open, so the closed set at the end is the work of
    // the failed load. Without it the check would also pass on a set that had never been opened.
    DM->OpenPastSaleList(Search(0, {}));
    ASSERT_TRUE(Set(R::Mst).Active());
    Local(QStringLiteral("DROP VIEW IF EXISTS V_SETTLE_DAY"));   // the settlement view reads the table
    Local(QStringLiteral("DROP TABLE F4102"));
    EXPECT_ANY_THROW(DM->OpenPastSaleList(Search(0, {})));
    EXPECT_FALSE(Set(R::Mst).Active());
}

} // namespace

KV_DATABASE_TEST_SUITE(PastSaleTest);
