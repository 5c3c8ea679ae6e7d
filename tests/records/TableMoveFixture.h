#pragma once
// Open orders of the table map for the table-move tests: a terminal on the
// test's database engine (OpenOrderTest) and helpers that store a table's
// order line by line and read the stored rows back.
#include "OpenOrderFixture.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "link/TerminalLink.h"

class TableMoveTest : public OpenOrderTest {
protected:
    void SetUp() override
    {
        OpenOrderTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.CnTcpTp = 0;
        gLinkPrinting = {};
    }

    void TearDown() override
    {
        gLinkPrinting = {};
        OpenOrderTest::TearDown();
    }

    // Starts the bill of a table: guests, member and start time, one order
    // round already sent.
    static void Header(int floor, int tableNo, int guests, const QString& member)
    {
        ClearBill();
        DM->vtb_MST.Edit();
        SetNumbers(DM->vtb_MST, floor, tableNo);
        DM->vtb_MST.FieldByName("POS_NO").SetAsString(gConfig.PosID);
        DM->vtb_MST.FieldByName("CUST_CNT").SetAsInteger(guests);
        DM->vtb_MST.FieldByName("MBR_PK").SetAsString(member);
        DM->vtb_MST.FieldByName("MBR_NM").SetAsString(member.isEmpty() ? QString() : "name " + member);
        DM->vtb_MST.FieldByName("SALE_SDT").SetAsDateTime(QDateTime(QDate(2026, 12, 16), QTime(12, floor * 10 + tableNo)));
        DM->vtb_MST.FieldByName("LAST_OCNT").SetAsInteger(1);
        DM->vtb_MST.Post();
    }

    // A line at 1000 won including VAT, sent in round 1.
    static void Line(int idx, double qty, int parent = 0, const QString& code = "000001", bool patterns = false)
    {
        TVirtualTable& t = DM->vtb_DTL;
        t.SetFiltered(false);
        const int seq = t.RecordCount() + 1;
        t.Append();
        SetNumbers(t, DM->vtb_MST.FieldByName("FL_NO").AsInteger(), DM->vtb_MST.FieldByName("TBL_NO").AsInteger());
        t.FieldByName("ITEM_IDX").SetAsInteger(idx);
        t.FieldByName("ITEM_SEQ").SetAsInteger(seq);
        t.FieldByName("ITEM_CODE").SetAsString(code);
        t.FieldByName("ITEM_NAME").SetAsString("item " + QString::number(idx));
        t.FieldByName("PARENTID").SetAsInteger(parent);
        t.FieldByName("SET_ON").SetAsBoolean(parent != 0);
        t.FieldByName("ITEM_PRICE").SetAsCurrency(Currency(parent ? 0 : 1000));
        t.FieldByName("ITEM_PRICE1").SetAsCurrency(Currency(parent ? 0 : 1000));
        t.FieldByName("VAT_ON").SetAsBoolean(true);
        t.FieldByName("INCVAT_ON").SetAsBoolean(true);
        t.FieldByName("DCP_ON").SetAsBoolean(patterns);
        t.FieldByName("CLOSE_NO").SetAsInteger(1);
        t.FieldByName("ITEM_QTY").SetAsFloat(qty);
        t.Post();
    }

    // An approved card payment.
    static void Payment(int amount, const QString& approval)
    {
        DM->vtb_SST.Append();
        DM->vtb_SST.FieldByName("SEQ").SetAsInteger(DM->vtb_SST.RecordCount() + 1);
        DM->vtb_SST.FieldByName("TYPE").SetAsString("002");
        DM->vtb_SST.FieldByName("SSTYPE").SetAsString("1");
        DM->vtb_SST.FieldByName("AMOUNT").SetAsInteger(amount);
        DM->vtb_SST.FieldByName("PRICE").SetAsCurrency(Currency(amount));
        DM->vtb_SST.FieldByName("APPROVAL_NO").SetAsString(approval);
        DM->vtb_SST.FieldByName("COMPUT_ON").SetAsBoolean(true);
        DM->vtb_SST.Post();
    }

    // A kitchen memo of a line (itemIdx), or of the table (0).
    static void Memo(int itemIdx, const QString& text)
    {
        DM->vtb_MMO.Append();
        DM->vtb_MMO.FieldByName("SEQ").SetAsInteger(DM->vtb_MMO.RecordCount() + 1);
        DM->vtb_MMO.FieldByName("CODE").SetAsString("001");
        DM->vtb_MMO.FieldByName("ITEM_IDX").SetAsInteger(itemIdx);
        DM->vtb_MMO.FieldByName("MMO").SetAsString(text);
        DM->vtb_MMO.Post();
    }

    // An applied pattern: kind "1", for every line (itemList 0) or for its
    // items, of an amount (0: none).
    static void Discount(int pattern, int itemList, const QString& name, int amount = 0)
    {
        DM->vtb_DCM.Append();
        DM->vtb_DCM.FieldByName("SEQ").SetAsInteger(DM->vtb_DCM.RecordCount() + 1);
        DM->vtb_DCM.FieldByName("DPSEQ").SetAsInteger(pattern);
        DM->vtb_DCM.FieldByName("DPBIGO").SetAsString(name);
        DM->vtb_DCM.FieldByName("DPGUBN").SetAsString("1");
        DM->vtb_DCM.FieldByName("DPDTL").SetAsInteger(itemList);
        DM->vtb_DCM.FieldByName("DPCNT").SetAsInteger(1);
        DM->vtb_DCM.FieldByName("DPDAMT").SetAsCurrency(Currency(amount));
        DM->vtb_DCM.Post();
    }

    // Stores the bill as its table's order (an order round closed) and empties it.
    void Store()
    {
        ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();
    }

    // "ITEM_IDX:ITEM_QTY" of a table's stored lines in ITEM_SEQ order, with
    // "!seq" behind a line whose number is not its place.
    QStringList StoredLines(int floor, int tableNo, const QString& table = "TBLDTL")
    {
        const TRowSet rows = LocalRows(
            QStringLiteral("SELECT ITEM_IDX, ITEM_QTY, ITEM_SEQ FROM %1 WHERE FL_NO = :A_FL AND TBL_NO = :A_TB "
                           "ORDER BY ITEM_SEQ")
                .arg(table),
            {Param("A_FL", floor), Param("A_TB", tableNo)});
        QStringList lines;
        for (int r = 0; r < rows.RowCount(); ++r) {
            QString line = rows.Value(r, "ITEM_IDX").toString() + ':'
                           + QString::number(rows.Value(r, "ITEM_QTY").toDouble());
            if (rows.Value(r, "ITEM_SEQ").toInt() != r + 1)
                line += '!' + rows.Value(r, "ITEM_SEQ").toString();
            lines << line;
        }
        return lines;
    }

    // One column of a table's stored rows, ordered by a column.
    QStringList Stored(const QString& table, const QString& column, int floor, int tableNo,
                       const QString& order = "SEQ")
    {
        const TRowSet rows = LocalRows(QStringLiteral("SELECT %1 AS V FROM %2 WHERE FL_NO = :A_FL AND TBL_NO = :A_TB "
                                                      "ORDER BY %3")
                                           .arg(column, table, order),
                                       {Param("A_FL", floor), Param("A_TB", tableNo)});
        QStringList values;
        for (int r = 0; r < rows.RowCount(); ++r)
            values << rows.Value(r, "V").toString();
        return values;
    }

    // Every open-order row of both tables' kinds, the table named apart.
    QStringList StateWithout(const QString& skipped)
    {
        QStringList state;
        for (const char* table : {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLDCM", "TBLORD", "TBLMST_BACKUP",
                                  "TBLDTL_BACKUP", "TBLMMO_BACKUP", "TBLDCM_BACKUP"})
            if (skipped != QLatin1String(table))
                for (const QString& row : TableRows(table))
                    state << QLatin1String(table) + u':' + row;
        return state;
    }
};
