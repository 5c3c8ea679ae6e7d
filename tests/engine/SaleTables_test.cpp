/*
 * Checks the layout and storage rules of the in-memory sale tables that TDM::OpenVTables sets up:
 * field types and sizes, which fields the two line copies share with the line table, how values
 * are fitted to a field, and row order. Every test gets a fresh TDM whose tables are opened before
 * the test body runs, so rows written by one test don't reach another. The values are written and
 * read through the fields, without any sale logic in between.
 */
#include "engine/uKV_DataModule.h"

#include <gtest/gtest.h>

namespace {

class SaleTablesTest : public ::testing::Test {
protected:
    // If the tables don't open, the fatal failure keeps the test body from running on missing
    // fields.
    void SetUp() override { ASSERT_TRUE(dm.OpenVTables()); }
    TDM dm;
};

struct FieldCase {
    // A pointer to member, so that one list of cases can name tables of an object that exists only
    // inside the test.
    TVirtualTable TDM::*table;
    const char* field;
    TFieldType type;
    // The limit of a String field; the other types listed report 0.
    int size;
};

TEST_F(SaleTablesTest, FieldsHaveTheirTypesAndSizes)
{
    using T = TFieldType;
    const FieldCase cases[] = {
        {&TDM::vtb_MST, "BILL_AMT", T::Currency, 0}, {&TDM::vtb_MST, "ADDRESS", T::String, 150},
        {&TDM::vtb_MST, "PTEXT", T::Currency, 0},    {&TDM::vtb_MST, "PSRT", T::Float, 0},
        {&TDM::vtb_DTL, "ITEM_QTY", T::Float, 0},    {&TDM::vtb_DTL, "ITEM_IDX", T::Integer, 0},
        {&TDM::vtb_DTL, "ITEM_SEQ", T::Smallint, 0}, {&TDM::vtb_DTL, "DISP_NAME", T::String, 45},
        {&TDM::vtb_PRT, "psrt", T::Integer, 0},      {&TDM::vtb_PRT, "ITEM_QTY", T::Float, 0},
        {&TDM::vtb_DSV, "ITEM_QTY", T::Integer, 0},  {&TDM::vtb_SST, "AMOUNT", T::Integer, 0},
        {&TDM::vtb_ticket, "CARD_NO", T::String, 40}, {&TDM::vtb_MMO, "MMO", T::String, 200},
        {&TDM::vtb_DCM, "DPBIGO", T::String, 100},   {&TDM::vtb_DCD, "DI_TTL", T::Currency, 0},
        {&TDM::vtb_ORD, "ODATE", T::DateTime, 0},    {&TDM::vtb_preMST, "PVAUTH", T::String, 16},
    };
    for (const FieldCase& c : cases) {
        // The parentheses are needed, because .* binds more weakly than the call that follows it.
        TField f = (dm.*c.table).FieldByName(QString::fromLatin1(c.field));
        EXPECT_EQ(f.DataType(), c.type) << c.field;
        EXPECT_EQ(f.Size(), c.size) << c.field;
    }
}

// The copies carry the line layout but not the display-only and unused fields.
TEST_F(SaleTablesTest, LineCopiesLackTheLineTablesDisplayFields)
{
    for (const char* name : {"CLOSE_ON", "TEMP2", "takeoutflag", "MEGU", "imldan", "testqty"}) {
        EXPECT_FALSE(dm.vtb_PRT.HasField(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(dm.vtb_DSV.HasField(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(dm.vtb_DTL.HasField(QString::fromLatin1(name))) << name;
    }
    EXPECT_TRUE(dm.vtb_PRT.HasField(QStringLiteral("RES_KC_Chk")));
    EXPECT_FALSE(dm.vtb_DSV.HasField(QStringLiteral("RES_KC_Chk")));
    EXPECT_TRUE(dm.vtb_DSV.HasField(QStringLiteral("EVFL")));
    EXPECT_FALSE(dm.vtb_PRT.HasField(QStringLiteral("EVFL")));
    // Every other line field exists in both copies.
    for (const QString& name : dm.vtb_DTL.FieldNames()) {
        // Lists fields missing from at least one copy. EVFL and RES_KC_Chk are here although one
        // copy has each, since the loop asks for a field in both. A new line field must be added
        // to both copies or to this list.
        static const QStringList lacking{"CLOSE_ON", "TEMP2", "takeoutflag", "takeoutprice", "MEGU", "EVFL",
                                         "RES_KC_Chk", "RES_Line_Chk", "RES_KC_CFM", "imldan", "testqty"};
        if (!lacking.contains(name)) {
            EXPECT_TRUE(dm.vtb_PRT.HasField(name)) << name.toStdString();
            EXPECT_TRUE(dm.vtb_DSV.HasField(name)) << name.toStdString();
        }
    }
}

// The limit counts characters, not bytes: five Hangul syllables are cut to four, just as five
// letters are cut to three in the shorter field.
TEST_F(SaleTablesTest, TextLongerThanItsFieldIsCut)
{
    dm.vtb_DTL.Append();
    dm.vtb_DTL.FieldByName(QStringLiteral("COOKTYPE")).SetAsString(QStringLiteral("ABCDE"));
    dm.vtb_DTL.FieldByName(QStringLiteral("CMT1")).SetAsString(QStringLiteral("무상서비스"));
    EXPECT_EQ(dm.vtb_DTL.FieldByName(QStringLiteral("COOKTYPE")).AsString(), QStringLiteral("ABC"));
    EXPECT_EQ(dm.vtb_DTL.FieldByName(QStringLiteral("CMT1")).AsString(), QStringLiteral("무상서비"));
}

// The discount work copy holds whole units; the part-payment copy keeps weights.
TEST_F(SaleTablesTest, DiscountCopyRoundsAFractionalQuantityPartPaymentKeepsIt)
{
    dm.vtb_DSV.Append();
    dm.vtb_DSV.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(2.6);
    EXPECT_EQ(dm.vtb_DSV.FieldByName(QStringLiteral("ITEM_QTY")).AsInteger(), 3);
    dm.vtb_PRT.Append();
    dm.vtb_PRT.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(2.6);
    EXPECT_DOUBLE_EQ(dm.vtb_PRT.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat(), 2.6);
}

TEST_F(SaleTablesTest, PaymentRowsAndPatternsStandInTheirOrder)
{
    // Posted out of order on purpose, so that reading 1, 2, 3 proves the table sorts by SEQ and
    // doesn't keep the order of entry.
    for (int seq : {3, 1, 2}) {
        dm.vtb_SST.Append();
        dm.vtb_SST.FieldByName(QStringLiteral("SEQ")).SetAsInteger(seq);
        dm.vtb_SST.Post();
    }
    dm.vtb_SST.First();
    for (int seq = 1; seq <= 3; ++seq, dm.vtb_SST.Next())
        EXPECT_EQ(dm.vtb_SST.FieldByName(QStringLiteral("SEQ")).AsInteger(), seq);
    EXPECT_EQ(dm.vtb_DCM.IndexFieldNames(), QStringLiteral("SEQ;DPSEQ"));
    EXPECT_EQ(dm.vtb_ticket.IndexFieldNames(), QStringLiteral("SEQ"));
}

} // namespace
