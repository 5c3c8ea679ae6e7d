/*
 * Checks how the bill in memory is written to the open-order tables and their backup copies, and
 * what is left when writing fails. SaveSales stores the bill and keeps it in memory, while
 * CloseSales also closes the order round and empties the bill. SaveWaitTbl parks a counter bill
 * under other numbers, and SaveWaitTbl_Unit adds one to an order already parked. Tests of whole
 * operations compare pictures of the bill or the sorted rows of the tables before and after; the
 * others call a single writer and query its table.
 */
#include "OpenOrderFixture.h"
#include "platform/CipherTestHome.h"

#include <functional>

namespace {

class OpenOrderSave : public OpenOrderTest {};

TEST_P(OpenOrderSave, BillSavedAndLoadedBackIsTheSameBill)
{
    BuildBill(1, 7);
    // The picture is taken before the save and the bill is cleared before the load, so equal
    // pictures mean that each field compared went through the tables and back.
    const TBillPicture saved = BillPicture();
    ASSERT_TRUE(DM->SaveSales()) << Home().Log().toStdString();

    ClearBill();
    ASSERT_TRUE(DM->LoadSales(1, 7, 3)) << Home().Log().toStdString();
    ExpectSameBill(saved, BillPicture());
    EXPECT_EQ(Count("TBLMST", 1, 7), 1);
    EXPECT_EQ(LocalScalar("SELECT ROOT_NO FROM TBLMST").toString(), "0");
}

TEST_P(OpenOrderSave, AUnitDiscountedApartIsSavedAndLoadedAsALineOfItsOwn)
{
    BuildBill(1, 7);
    AddLine(1, 7, 120000400, 0, 3);
    ASSERT_TRUE(DM->vtb_DTL.Locate("ITEM_IDX", 120000400));
    DM->vtb_DTL.Edit();
    // FillRow sets booleans by whether a field's number is even, so some of these flags would be
    // on by accident. They are cleared to make this a plain line of three units.
    for (const char* flag : {"SET_ON", "JOINITEM_ON", "SERV_ON", "DC_ON", "SV_ON", "USE_PT"})
        DM->vtb_DTL.FieldByName(flag).SetAsBoolean(false);
    DM->vtb_DTL.FieldByName("JOINITEM_CODE").SetAsInteger(0);
    DM->vtb_DTL.Post();
    // Splits one unit off the line of three: two stay under 120000400, and the discounted one gets
    // the next index, 120000401.
    ASSERT_TRUE(DM->DtlToDsv(1));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    // Finds both parts by their item code, 400, which the split leaves the same, and writes each
    // as index:quantity:discount. The filter is switched off so that no row is missed, and sorting
    // makes the result independent of the row order.
    const auto units = [] {
        QStringList out;
        DM->vtb_DTL.SetFiltered(false);
        for (DM->vtb_DTL.First(); !DM->vtb_DTL.Eof(); DM->vtb_DTL.Next())
            if (DM->vtb_DTL.FieldByName("ITEM_CODE").AsString() == "400")
                out << QStringLiteral("%1:%2:%3")
                           .arg(DM->vtb_DTL.FieldByName("ITEM_IDX").AsInteger())
                           .arg(DM->vtb_DTL.FieldByName("ITEM_QTY").AsFloat())
                           .arg(DM->vtb_DTL.FieldByName("DC_ON").AsBoolean());
        out.sort();
        return out;
    };
    // Checked before saving too, so that a failure after the load points to storing or loading and
    // not to the split.
    ASSERT_EQ(units(), (QStringList{"120000400:2:0", "120000401:1:1"}));
    ASSERT_TRUE(DM->SaveSales()) << Home().Log().toStdString();

    ClearBill();
    ASSERT_TRUE(DM->LoadSales(1, 7, 3)) << Home().Log().toStdString();
    EXPECT_EQ(units(), (QStringList{"120000400:2:0", "120000401:1:1"}));
}

TEST_P(OpenOrderSave, ACouponKeepsTheLinesItWasGivenFor)
{
    BuildBill(1, 7);
    ASSERT_FALSE(DM->vtb_DCM.IsEmpty());
    DM->vtb_DCM.First();
    DM->vtb_DCM.Edit();
    // FillRow gives texts of only a few characters, so the general round trip would not notice a
    // long list being cut. This one has 19 characters and must come back whole.
    DM->vtb_DCM.FieldByName("DPIDX").SetAsString(QStringLiteral("120000401,120000402"));
    DM->vtb_DCM.Post();
    ASSERT_TRUE(DM->SaveSales()) << Home().Log().toStdString();

    ClearBill();
    ASSERT_TRUE(DM->LoadSales(1, 7, 3)) << Home().Log().toStdString();
    DM->vtb_DCM.First();
    EXPECT_EQ(DM->vtb_DCM.FieldByName("DPIDX").AsString(), QStringLiteral("120000401,120000402"));
}

TEST_P(OpenOrderSave, SecondSaveKeepsOneHeaderAndExactlyTheSecondBillsRows)
{
    BuildBill(1, 7);
    ASSERT_TRUE(DM->SaveSales());
    const QString firstStart = LocalScalar("SELECT SALE_SDT FROM TBLMST").toString();

    // The second bill has fewer rows than the first: two lines instead of three, one payment
    // instead of two and no memo. Rows of the first save that were not removed would show in the
    // counts below.
    DM->vtb_DTL.First();
    DM->vtb_DTL.Delete();
    DM->vtb_SST.Last();
    DM->vtb_SST.Delete();
    DM->vtb_MMO.EmptyTable();
    ASSERT_TRUE(DM->SaveSales()) << Home().Log().toStdString();

    EXPECT_EQ(Count("TBLMST", 1, 7), 1);
    EXPECT_EQ(Count("TBLMST_BACKUP", 1, 7), 1);
    EXPECT_EQ(Count("TBLDTL", 1, 7), 2);
    EXPECT_EQ(Count("TBLDTL_BACKUP", 1, 7), 2);
    EXPECT_EQ(Count("TBLSST", 1, 7), 1);
    EXPECT_EQ(Count("TBLMMO", 1, 7), 0);
    EXPECT_EQ(Count("TBLMMO_BACKUP", 1, 7), 0);
    EXPECT_EQ(Count("TBLDCM", 1, 7), 1);
    // The discount row is in its main table only; after SaveSales its backup table is empty for
    // this bill.
    EXPECT_EQ(Count("TBLDCM_BACKUP", 1, 7), 0);
    EXPECT_EQ(Count("TBLORD", 1, 7), 1);
    EXPECT_EQ(LocalScalar("SELECT SALE_SDT FROM TBLMST").toString(), firstStart);
}

TEST_P(OpenOrderSave, ClearedStartTimeBecomesNowWhenTheHeaderIsFirstWritten)
{
    BuildBill(2, 4);
    DM->vtb_MST.Edit();
    // A start time of 1900 means not set. When the header is first written, the terminal's clock
    // takes its place, here 13:00.
    DM->vtb_MST.FieldByName("SALE_SDT").SetAsDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    DM->vtb_MST.Post();
    ASSERT_TRUE(DM->SaveSaleMst());
    EXPECT_EQ(LocalTime("SELECT SALE_SDT FROM TBLMST"), Home().clock.time);
}

TEST_P(OpenOrderSave, CloseSalesClosesTheRoundOfTheNewLinesOnly)
{
    BuildBill(1, 2);
    DM->vtb_DTL.EmptyTable();
    AddLine(1, 2, 100, 0, 1, 1);
    AddLine(1, 2, 200, 0, 1, 1);
    const QDateTime firstRound = DM->vtb_DTL.FieldByName("ORD_DT").AsDateTime();
    ASSERT_TRUE(firstRound.isValid());
    // These three lines have round number 0, meaning not closed yet. With LAST_OCNT at 1, closing
    // must give them round 2 and leave the two lines of round 1 as they are.
    for (int idx : {300, 400, 500})
        AddLine(1, 2, idx, 0, 1);
    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName("LAST_OCNT").SetAsInteger(1);
    DM->vtb_MST.FieldByName("COMPUT_ON").SetAsBoolean(true);
    DM->vtb_MST.Post();
    gConfig.SectionOn = true;

    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();

    EXPECT_FALSE(gConfig.SectionOn);
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 0);
    // The bill is empty after closing, so the numbers of the table just stored are kept apart from
    // it.
    EXPECT_EQ(DM->SavedFlNo, 1);
    EXPECT_EQ(DM->SavedTblNo, 2);
    EXPECT_EQ(LocalScalar("SELECT LAST_OCNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 2").toInt(), 2);
    EXPECT_EQ(LocalScalar("SELECT COMPUT_ON FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 2").toInt(), 0);
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM TBLDTL WHERE CLOSE_NO = 2").toInt(), 3);
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM TBLDTL WHERE CLOSE_NO = 1").toInt(), 2);
    // The smallest and the largest time both equal the clock, so all three new lines got the same
    // order time.
    EXPECT_EQ(LocalTime("SELECT MIN(ORD_DT) FROM TBLDTL WHERE CLOSE_NO = 2"), Home().clock.time);
    EXPECT_EQ(LocalTime("SELECT MAX(ORD_DT) FROM TBLDTL WHERE CLOSE_NO = 2"), Home().clock.time);
    EXPECT_EQ(LocalTime("SELECT ORD_DT FROM TBLDTL WHERE ITEM_IDX = 200"), firstRound);
}

// A store that fails half way (a line or a pattern that the table's key
// refuses, after the rows before it were rewritten) changes nothing stored,
// and the bill stays in memory as it was.
TEST_P(OpenOrderSave, FailedSaveLeavesTheStoredOrderAndTheBillAsTheyWere)
{
    struct Case {
        const char* failing;
        std::function<void()> spoil;
    };
    // Each case adds a row whose key is already taken: a second line with index 120000300, or a
    // second discount pattern with SEQ 1. The bill in memory accepts it, and only the local table
    // refuses it.
    const Case cases[] = {
        {"TDM.SaveSaleDtl Error:", [this] { AddLine(1, 5, 120000300, 0, 3); }},
        {"TDM.SaveSaleDcm Error:", [] {
             DM->vtb_DCM.Append();
             DM->vtb_DCM.FieldByName("SEQ").SetAsInteger(1);
             DM->vtb_DCM.Post();
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        BuildBill(1, 5);
        ASSERT_TRUE(DM->SaveSales());
        const QStringList stored = OpenOrderState();

        // These changes make a half-finished store visible: a new line, one payment fewer and no
        // memos. If any of them had reached the tables, the state would differ from the one taken
        // after the good save.
        AddLine(1, 5, 777, 0, 3);
        DM->vtb_SST.First();
        DM->vtb_SST.Delete();
        DM->vtb_MMO.EmptyTable();
        c.spoil();
        // A successful CloseSales switches this off, so it must still be on after the failed one.
        gConfig.SectionOn = true;
        const TBillPicture bill = BillPicture();

        EXPECT_FALSE(DM->CloseSales());
        EXPECT_FALSE(DM->SaveSales());

        EXPECT_EQ(OpenOrderState(), stored);
        ExpectSameBill(bill, BillPicture());
        EXPECT_TRUE(gConfig.SectionOn);
        EXPECT_TRUE(Home().Log().contains(c.failing)) << Home().Log().toStdString();
    }
}

TEST_P(OpenOrderSave, SaveWithoutLocalDatabaseFailsAndKeepsTheBill)
{
    BuildBill(1, 5);
    const TBillPicture bill = BillPicture();
    // With the connection closed, CloseSales has to notice this itself: it logs its own message
    // and answers false without emptying the bill.
    CloseDatabase(QLatin1String(kLocalConnectionName));
    EXPECT_FALSE(DM->CloseSales());
    ExpectSameBill(bill, BillPicture());
    EXPECT_TRUE(Home().Log().contains("TDM.CloseSales Error:the local database is not open"));
}

TEST_P(OpenOrderSave, PaymentRowsWithoutNumberTakeTheirPosition)
{
    BuildBill(1, 1);
    DM->vtb_SST.EmptyTable();
    // Three rows without a number and one that has its own. By position the first three become 1,
    // 2 and 3, while the last keeps 7 although it is in fourth place.
    for (int seq : {0, 0, 0, 7}) {
        DM->vtb_SST.Append();
        SetNumbers(DM->vtb_SST, 1, 1);
        DM->vtb_SST.FieldByName("SEQ").SetAsInteger(seq);
        DM->vtb_SST.FieldByName("TYPE").SetAsString("001");
        DM->vtb_SST.Post();
    }
    ASSERT_TRUE(DM->SaveSaleSst());
    EXPECT_EQ(TableRows("TBLSST").size(), 4);
    for (int seq : {1, 2, 3, 7})
        EXPECT_EQ(LocalScalar(QStringLiteral("SELECT COUNT(*) FROM TBLSST WHERE SEQ = %1").arg(seq)).toInt(), 1) << seq;
    EXPECT_TRUE(Home().Log().contains("TDM.SaveSaleSst -Log:3"));
    EXPECT_TRUE(Home().Log().contains("TDM.SaveSaleSst 1Log:7"));
}

// A card kept for a later cancel never lies in the local table in the clear;
// the other texts of the column stay readable as they are.
TEST_P(OpenOrderSave, CardNumbersAreStoredEncipheredAndLoadedBack)
{
    TCipherTestHome cipher;   // puts the installation settings back too
    ASSERT_TRUE(cipher.installAndLoad());
    gInstall.CipherKey = QStringLiteral("TestKey12345");
    BuildBill(1, 1);
    DM->vtb_SST.EmptyTable();
    // A full card number, a phone number, a masked card number and an empty text. Only the first
    // is to be changed in the table.
    const QStringList cards{QStringLiteral("9410123456789012=2512"), QStringLiteral("010-1234-5678"),
                            QStringLiteral("9410-12**-****-3456"), QString()};
    for (int seq = 1; seq <= cards.size(); ++seq) {
        DM->vtb_SST.Append();
        SetNumbers(DM->vtb_SST, 1, 1);
        DM->vtb_SST.FieldByName("SEQ").SetAsInteger(seq);
        DM->vtb_SST.FieldByName("TYPE").SetAsString("003");
        DM->vtb_SST.FieldByName("CARD_NO").SetAsString(cards[seq - 1]);
        DM->vtb_SST.Post();
    }
    ASSERT_TRUE(DM->SaveSaleSst()) << Home().Log().toStdString();

    const QString sealed = LocalScalar(QStringLiteral("SELECT CARD_NO FROM TBLSST WHERE SEQ = 1")).toString();
    // The prefix marks an enciphered text, and the check after it makes sure that the number is
    // not still readable behind the prefix.
    EXPECT_TRUE(sealed.startsWith(QStringLiteral("enc:"))) << sealed.toStdString();
    EXPECT_FALSE(sealed.contains(QStringLiteral("9410123456789012")));
    // The empty text may come back from the database as null; both read as an equal empty string
    // here, so the comparison holds either way.
    for (int seq = 2; seq <= cards.size(); ++seq)
        EXPECT_EQ(LocalScalar(QStringLiteral("SELECT CARD_NO FROM TBLSST WHERE SEQ = %1").arg(seq)).toString(), cards[seq - 1]);

    DM->vtb_SST.EmptyTable();
    ASSERT_TRUE(DM->LoadSaleSst(1, 1, false)) << Home().Log().toStdString();
    QStringList loaded;
    for (DM->vtb_SST.First(); !DM->vtb_SST.Eof(); DM->vtb_SST.Next())
        loaded << DM->vtb_SST.FieldByName("CARD_NO").AsString();
    EXPECT_EQ(loaded, cards);
}

TEST_P(OpenOrderSave, DeliveryRowIsKeptPerTableAndOnlyForPickupSales)
{
    BuildBill(1, 3);
    ASSERT_TRUE(DM->SaveSaleOrd(1, 3));
    // The arguments, not the numbers in the bill, decide where the row is stored. Storing twice
    // for table 5 must replace the row, so the count stays at 1.
    ASSERT_TRUE(DM->SaveSaleOrd(1, 5));
    ASSERT_TRUE(DM->SaveSaleOrd(1, 5));
    EXPECT_EQ(Count("TBLORD", 1, 3), 1);
    EXPECT_EQ(Count("TBLORD", 1, 5), 1);
    EXPECT_EQ(LocalScalar("SELECT MAX(POS_NO) FROM TBLORD").toString(), gConfig.PosID);

    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName("SALETYPE").SetAsString("001");
    DM->vtb_MST.Post();
    // For another sale type there is nothing to store, which counts as success. Without a delivery
    // row the answer is false, even though the sale type is still "001", so the missing row is
    // noticed first.
    EXPECT_TRUE(DM->SaveSaleOrd(1, 8));
    EXPECT_EQ(Count("TBLORD", 1, 8), 0);
    DM->vtb_ORD.EmptyTable();
    EXPECT_FALSE(DM->SaveSaleOrd(1, 8));
}

TEST_P(OpenOrderSave, SaveSalesWithoutDeliveryRowLeavesTheBillListAlone)
{
    // This company code switches the bill list on, so that the empty list at the end is due to the
    // missing delivery row. The other tables must still be written and the save must succeed.
    gConfig.CompanyCode = "1003";
    BuildBill(1, 3);
    DM->vtb_ORD.EmptyTable();
    ASSERT_TRUE(DM->SaveSales());
    EXPECT_EQ(Count("TBLMST", 1, 3), 1);
    EXPECT_EQ(Count("TBLDTL", 1, 3), 3);
    EXPECT_EQ(Count("TBLSST", 1, 3), 2);
    EXPECT_EQ(Count("TBLMMO", 1, 3), 2);
    EXPECT_EQ(Count("TBLDCM", 1, 3), 1);
    EXPECT_TRUE(TableRows("TBLSALELIST").isEmpty());
}

TEST_P(OpenOrderSave, BillListNumbersTheDaysBillsAndFollowsTheAmount)
{
    gConfig.CompanyCode = "1003";
    const QString day = "20261216";
    // The second value is used twice, for the table and for the bill number, so tables 1 to 3 hold
    // the day's bills 1 to 3 and the next bill has to become number 4.
    for (int seq = 1; seq <= 3; ++seq)
        Local(QStringLiteral("INSERT INTO TBLSALELIST (SALE_DATE, FL_NO, TBL_NO, BILL_SEQ, SALE_DT, SALE_AMT, "
                                 "SALEGBN) VALUES ('%1', 1, %2, %2, '2026-12-16 09:00:00', 1000, '1')")
                      .arg(day)
                      .arg(seq));
    BuildBill(1, 6);
    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName("SALE_SDT").SetAsDateTime(QDateTime(QDate(2026, 12, 16), QTime(12, 30, 15, 500)));
    DM->vtb_MST.Post();
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();

    EXPECT_EQ(LocalScalar("SELECT SALELISTSEQ FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 6").toInt(), 4);
    EXPECT_EQ(LocalScalar("SELECT SALEGBN FROM TBLSALELIST WHERE BILL_SEQ = 4").toString(), "0");
    // The start time had half a second more; the list keeps whole seconds.
    EXPECT_EQ(LocalTime("SELECT SALE_DT FROM TBLSALELIST WHERE BILL_SEQ = 4"),
              QDateTime(QDate(2026, 12, 16), QTime(12, 30, 15)));
    const QStringList before = TableRows("TBLSALELIST");

    // CloseSales emptied the bill, so it has to be loaded again before a line can be added to
    // change its amount.
    ASSERT_TRUE(DM->LoadSales(1, 6, 0));
    AddLine(1, 6, 900, 0, 2);
    const Currency amount = DM->vtb_MST.FieldByName("BILL_AMT").AsCurrency();
    // The list follows the header when it is written after midnight, too.
    Home().clock.time = QDateTime(QDate(2026, 12, 17), QTime(0, 30));
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();
    const QStringList after = TableRows("TBLSALELIST");
    // Still four rows: the second close, on the next day by the clock, updates bill 4 instead of
    // starting a new one. The three older rows sort ahead of it and must be unchanged.
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after.mid(0, 3), before.mid(0, 3));
    EXPECT_EQ(Currency::fromText(LocalScalar("SELECT SALE_AMT FROM TBLSALELIST WHERE BILL_SEQ = 4").toString()),
              amount);
}

TEST_P(OpenOrderSave, BillListIsOnlyKeptForItsCompany)
{
    BuildBill(1, 6);
    ASSERT_TRUE(DM->SaveSaleMst());
    // The company code that switches the list on is not set here, so even with a stored header
    // SaveSaleList answers false and writes nothing.
    EXPECT_FALSE(DM->SaveSaleList());
    EXPECT_TRUE(TableRows("TBLSALELIST").isEmpty());
}

TEST_P(OpenOrderSave, WaitingOrderIsParkedOnlyFromOutsideTheTableMap)
{
    // A bill that belongs to a table, here 2/4, may not be parked. Both ways of parking must
    // refuse it before anything is written, and its three lines stay in memory.
    BuildBill(2, 4);
    EXPECT_FALSE(DM->SaveWaitTbl(101, 1));
    EXPECT_FALSE(DM->SaveWaitTbl_Unit(101, 1, 0));
    EXPECT_TRUE(OpenOrderState().isEmpty());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 3);

    BuildBill(0, 99);
    ASSERT_TRUE(DM->SaveWaitTbl(101, 1)) << Home().Log().toStdString();
    EXPECT_EQ(Count("TBLMST", 101, 1), 1);
    EXPECT_EQ(Count("TBLDTL", 101, 1), 3);
    EXPECT_EQ(Count("TBLSST", 101, 1), 2);
    EXPECT_EQ(Count("TBLMMO", 101, 1), 2);
    EXPECT_EQ(Count("TBLDCM", 101, 1), 1);
    // The bill is stored under the waiting numbers only; nothing is left under 0/99, and the bill
    // in memory is emptied.
    EXPECT_EQ(Count("TBLMST", 0, 99), 0);
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 0);
}

TEST_P(OpenOrderSave, BillAddedToAParkedOrderIsNumberedOnAndAddsItsTotals)
{
    // PTSUM is NULL on purpose. In SQL a sum with NULL is NULL again, so the total only comes out
    // right if the missing value is counted as zero.
    Local("INSERT INTO TBLMST (FL_NO, TBL_NO, BILL_AMT, ITMCNT, PTSUM) VALUES (101, 2, 10000, 4, NULL)");
    BuildBill(0, 99);
    DM->vtb_DTL.EmptyTable();
    AddLine(0, 99, 610, 0, 1);
    AddLine(0, 99, 620, 0, 1);
    DM->vtb_MST.Edit();
    // The raw value is in ten-thousandths, so 25005000 is 2500.5; the fraction must survive the
    // addition to the stored amount.
    DM->vtb_MST.FieldByName("BILL_AMT").SetAsCurrency(Currency::fromRaw(25005000));
    DM->vtb_MST.Post();
    // Read after the Post, so that the expected totals use what the header really holds, including
    // anything that posting works out again.
    const Currency added = DM->vtb_MST.FieldByName("BILL_AMT").AsCurrency();
    const int items = DM->vtb_MST.FieldByName("ITMCNT").AsInteger();
    const int points = DM->vtb_MST.FieldByName("PTSUM").AsInteger();

    // The last argument is the line number to count on from: with 4, the two added lines become
    // numbers 5 and 6.
    ASSERT_TRUE(DM->SaveWaitTbl_Unit(0, 2, 4)) << Home().Log().toStdString();

    EXPECT_EQ(LocalScalar("SELECT ITEM_SEQ FROM TBLDTL WHERE ITEM_IDX = 610").toInt(), 5);
    EXPECT_EQ(LocalScalar("SELECT ITEM_SEQ FROM TBLDTL WHERE ITEM_IDX = 620").toInt(), 6);
    EXPECT_EQ(Count("TBLDTL", 0, 2), 2);
    EXPECT_EQ(Currency::fromText(LocalScalar("SELECT BILL_AMT FROM TBLMST").toString()), Currency(10000) + added);
    EXPECT_EQ(LocalScalar("SELECT ITMCNT FROM TBLMST").toInt(), 4 + items);
    EXPECT_EQ(LocalScalar("SELECT PTSUM FROM TBLMST").toInt(), points);
    EXPECT_EQ(TableRows("TBLDTL_BACKUP").size(), 0);
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 0);
}

// The added bill's payments, memos and discounts join the parked order's
// own, numbered on, so that taking the order back brings all of them.
TEST_P(OpenOrderSave, BillAddedToAParkedOrderBringsItsPaymentsMemosAndDiscounts)
{
    BuildBill(0, 99);
    ASSERT_TRUE(DM->SaveWaitTbl(101, 2)) << Home().Log().toStdString();
    BuildBill(0, 99);
    DM->vtb_DTL.EmptyTable();
    AddLine(0, 99, 610, 0, 1);
    DM->vtb_MMO.Last();
    DM->vtb_MMO.Edit();
    DM->vtb_MMO.FieldByName("ITEM_IDX").SetAsInteger(610);
    DM->vtb_MMO.Post();
    const TBillPicture added = BillPicture();

    ASSERT_TRUE(DM->SaveWaitTbl_Unit(101, 2, 3)) << Home().Log().toStdString();

    // One number checks two things: four different SEQ values and a highest value of 4 give 4 * 10
    // + 4 = 44, which means 1 to 4 without a gap or a repeat. For the discounts, 22 means 1 and 2.
    for (const char* table : {"TBLSST", "TBLMMO"})
        EXPECT_EQ(LocalScalar(QStringLiteral("SELECT COUNT(DISTINCT SEQ) * 10 + MAX(SEQ) FROM %1 "
                                             "WHERE FL_NO = 101 AND TBL_NO = 2").arg(table)).toInt(), 44)
            << table;
    EXPECT_EQ(LocalScalar("SELECT COUNT(DISTINCT SEQ) * 10 + MAX(SEQ) FROM TBLDCM WHERE FL_NO = 101 AND TBL_NO = 2")
                  .toInt(),
              22);
    EXPECT_EQ(LocalScalar("SELECT MIN(POS_NO) FROM TBLDCM").toString(), gConfig.PosID);
    EXPECT_EQ(LocalScalar("SELECT ITEM_IDX FROM TBLMMO WHERE SEQ = 4").toInt(), 610);

    // Taken back, the added rows come last, field for field.
    ClearBill();
    ASSERT_TRUE(DM->LoadSaleSst(101, 2, false));
    ASSERT_TRUE(DM->LoadSaleMmo(101, 2, false));
    ASSERT_TRUE(DM->LoadSaleDcm(101, 2, false));
    TBillPicture loaded = BillPicture();
    ASSERT_EQ(loaded.sst.size(), 4u);
    ASSERT_EQ(loaded.mmo.size(), 4u);
    ASSERT_EQ(loaded.dcm.size(), 2u);
    // Drops the parked order's own rows and keeps the added ones at the end: the last two of four
    // payments and memos, and the last of two discounts.
    for (auto* rows : {&loaded.sst, &loaded.mmo, &loaded.dcm})
        rows->erase(rows->begin(), rows->end() - (rows == &loaded.dcm ? 1 : 2));
    // The row numbers and the table numbers are meant to differ, for example SEQ 3 under 101/2
    // against SEQ 1 under 0/99. They are taken out on both sides, and the remaining fields must
    // match.
    for (TPicture* rows : {&loaded.sst, &loaded.mmo, &loaded.dcm})
        for (auto& row : *rows) {
            row.erase("SEQ");
            row.erase("FL_NO");
            row.erase("TBL_NO");
        }
    TBillPicture expected = added;
    for (TPicture* rows : {&expected.sst, &expected.mmo, &expected.dcm})
        for (auto& row : *rows) {
            row.erase("SEQ");
            row.erase("FL_NO");
            row.erase("TBL_NO");
        }
    ExpectSamePicture(expected.sst, loaded.sst, "vtb_SST");
    ExpectSamePicture(expected.mmo, loaded.mmo, "vtb_MMO");
    ExpectSamePicture(expected.dcm, loaded.dcm, "vtb_DCM");
}

// A bill that cannot be added entirely is not added at all, and stays.
TEST_P(OpenOrderSave, FailedAddToAParkedOrderChangesNothingAndKeepsTheBill)
{
    struct Case {
        const char* failing;
        std::function<void()> spoil;
    };
    // The order of the cases matters: the second one closes vtb_DCM, and BuildBill, which runs at
    // the start of each round, needs that table open. A case after it would have to open the table
    // again first.
    const Case cases[] = {
        // The parked order has this line already: the header is added to first.
        {"TDM.SaveSaleDtl_unit Error:", [this] { AddLine(0, 99, 120000100, 0, 1); }},
        {"TDM.SaveWaitTbl_Unit Error:", [] { DM->vtb_DCM.Close(); }}};
    BuildBill(0, 99);
    ASSERT_TRUE(DM->SaveWaitTbl(101, 2)) << Home().Log().toStdString();
    // Taken once for both cases, since a failed add must leave the parked order exactly as it was,
    // including the totals in its header.
    const QStringList stored = OpenOrderState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        BuildBill(0, 99);
        DM->vtb_DTL.EmptyTable();
        AddLine(0, 99, 610, 0, 1);
        c.spoil();
        const TBillPicture bill = BillPicture();

        EXPECT_FALSE(DM->SaveWaitTbl_Unit(101, 2, 3));

        EXPECT_EQ(OpenOrderState(), stored);
        ExpectSameBill(bill, BillPicture());
        EXPECT_TRUE(Home().Log().contains(c.failing)) << Home().Log().toStdString();
    }
    DM->vtb_DCM.Open();
}

TEST_P(OpenOrderSave, PartPaymentLinesAreKeptUnderTheTerminalOnFloor102)
{
    // The terminal number becomes the table number, so the lines are stored under 102/3 whatever
    // the bill's own numbers are.
    gConfig.PosID = "03";
    BuildBill(1, 4);
    DM->vtb_DTL.First();
    DM->vtb_DTL.Edit();
    DM->vtb_DTL.FieldByName("RES_KC_Chk").SetAsString("√");
    DM->vtb_DTL.FieldByName("RES_Line_Chk").SetAsBoolean(true);
    DM->vtb_DTL.FieldByName("RES_KC_CFM").SetAsString("Y");
    DM->vtb_DTL.Post();
    // A row left from an earlier part payment. It must be replaced, or the count below would be 3.
    Local("INSERT INTO TBLDTL (FL_NO, TBL_NO, ITEM_IDX) VALUES (102, 3, 1)");
    for (int idx : {41, 42}) {
        DM->vtb_PRT.Append();
        FillRow(DM->vtb_PRT, idx);
        DM->vtb_PRT.FieldByName("ITEM_IDX").SetAsInteger(idx);
        DM->vtb_PRT.FieldByName("ITEM_QTY").SetAsFloat(0.35);
        DM->vtb_PRT.Post();
    }

    ASSERT_TRUE(DM->SaveSalePrt()) << Home().Log().toStdString();
    EXPECT_EQ(Count("TBLDTL", 102, 3), 2);
    // The stored rows carry the check marks set on the bill's line above, but not its RES_KC_CFM,
    // which stays NULL. The quantity 0.35 must keep its fraction.
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM TBLDTL WHERE FL_NO = 102 AND RES_KC_CHK = '√' "
                          "AND RES_LINE_CHK = 1 AND RES_KC_CFM IS NULL AND ITEM_QTY = 0.35")
                  .toInt(),
              2);
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM TBLMST").toInt(), 0);

    // Saving with no part-payment lines succeeds and removes the stored ones, so the terminal is
    // left without old rows.
    DM->vtb_PRT.EmptyTable();
    ASSERT_TRUE(DM->SaveSalePrt());
    EXPECT_EQ(Count("TBLDTL", 102, 3), 0);
}

TEST_P(OpenOrderSave, WeighedQuantityKeepsItsFractionInEveryLineWriter)
{
    BuildBill(0, 99);
    // The two writers store the same bill under different numbers, so their keys do not clash.
    // SaveSaleDtl also fills the backup table and SaveSaleDtl_Unit does not, which makes the
    // weighed line appear twice in TBLDTL and once in the backup.
    ASSERT_TRUE(DM->SaveSaleDtl(1, 1));
    ASSERT_TRUE(DM->SaveSaleDtl_Unit(101, 9, 0));
    for (const char* table : {"TBLDTL", "TBLDTL_BACKUP"})
        EXPECT_EQ(LocalScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ITEM_QTY = 0.35").arg(table)).toInt(),
                  QLatin1String(table) == u"TBLDTL" ? 2 : 1)
            << table;
}

TEST_P(OpenOrderSave, KitchenMarksOfTheBackupLinesFollowTheLines)
{
    BuildBill(1, 2);
    ASSERT_TRUE(DM->SaveSales());
    Local("UPDATE TBLDTL SET RES_KC_CFM = 'OK', RES_LINE_CHK = 1 WHERE ITEM_IDX = 120000100");
    // This backup line has no partner in TBLDTL. Its mark must stay X and not be overwritten with
    // NULL when the marks are copied.
    Local("INSERT INTO TBLDTL_BACKUP (FL_NO, TBL_NO, ITEM_IDX, RES_KC_CFM) VALUES (1, 2, 5, 'X')");
    // Only the header is saved here, and that alone must bring the marks just changed in TBLDTL
    // over to the backup lines with the same index.
    ASSERT_TRUE(DM->SaveSaleMst(1, 2));
    EXPECT_EQ(LocalScalar("SELECT RES_KC_CFM FROM TBLDTL_BACKUP WHERE ITEM_IDX = 120000100").toString(), "OK");
    EXPECT_EQ(LocalScalar("SELECT RES_LINE_CHK FROM TBLDTL_BACKUP WHERE ITEM_IDX = 120000100").toInt(), 1);
    EXPECT_EQ(LocalScalar("SELECT RES_KC_CFM FROM TBLDTL_BACKUP WHERE ITEM_IDX = 5").toString(), "X");
}

TEST_P(OpenOrderSave, BackupHeaderKeepsExpectedPointsOnlyWhileAReceivableIsSettled)
{
    struct Case {
        QString state;
        bool misu;
        bool carried;
    };
    // Both the state text and the flag are needed, and spaces around the text do not matter. The
    // cases share table 1/1, so the second one also shows that the points stored by the first are
    // not left in the backup header.
    for (const Case& c : {Case{" 미수처리 ", true, true}, Case{"미수처리", false, false}, Case{"", true, false}}) {
        SCOPED_TRACE(c.state.toStdString());
        gConfig.ptStatue_stock = c.state;
        gConfig.MisuInputFlag = c.misu;
        BuildBill(1, 1);
        const int points = DM->vtb_MST.FieldByName("PTEXT").AsCurrency().wholeWon();
        // With zero points, carried and not carried would look the same.
        ASSERT_NE(points, 0);
        ASSERT_TRUE(DM->SaveSaleMst());
        EXPECT_EQ(LocalScalar("SELECT PTEXT FROM TBLMST").toInt(), points);
        EXPECT_EQ(LocalScalar("SELECT PTEXT FROM TBLMST_BACKUP").toInt(), c.carried ? points : 0);
    }
}

KV_DATABASE_TEST_SUITE(OpenOrderSave);

} // namespace
