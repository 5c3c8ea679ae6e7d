// Items of an item-button page changed and created at the till: their places,
// the marks for the upload, the item codes, and a failed store that changes
// nothing.
#include "support/LocalTerminalTest.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/ItemButtonStore.h"

namespace {

// Edits one button page of the local item table F0200 and checks how places, upload marks and
// codes come out. Each test starts from three items at places 1 to 3, calls ChangeItem or
// InsertItem through a fresh store, and reads the page back as "code place mark" lines. The
// database is the shared state: vtb_ITM in memory follows only when RefreshMaster is called after
// the store.
const TItemPlace kPage{QStringLiteral("A01"), QStringLiteral("B01"), 0};

class ItemButtonStore : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Gives codes 001001 to 001003 at places 1 to 3. LOCAL_UPDATEGBN is not set, so an
        // untouched item shows an empty mark.
        for (int seq = 1; seq <= 3; ++seq)
            Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMNAME, IMPRC1, IMPGKI, IMPMKI, "
                                 "IMSEQ, IMUSFL, IMPSFL, IMSTGU) VALUES ('9999', '9999', ?, '1', ?, 1000, 'A01', 'B01', "
                                 "?, 0, 1, ' ')"),
                  {QStringLiteral("00100%1").arg(seq), QStringLiteral("빵%1").arg(seq), seq});
    }

    // The clock is fixed, so dates written by the store can be compared with 20261216.
    TItemButtonStore Store() { return TItemButtonStore(*DM, QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30))); }

    static TItemPlace At(int seq) { return {kPage.groupA, kPage.groupB, seq}; }

    // "code seq mark" of the page's items in place order.
    QStringList Page()
    {
        // In the mark, 1 stands for an item created here and 2 for one changed or moved. Sorting
        // by code after place keeps the order definite when two items share a place.
        QStringList out;
        TRowSet rows = LocalRows(QStringLiteral("SELECT IMITNB, IMSEQ, LOCAL_UPDATEGBN FROM F0200 WHERE IMPGKI = 'A01' "
                                                "AND IMPMKI = 'B01' ORDER BY IMSEQ, IMITNB"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows.FieldByName(QStringLiteral("IMITNB")).AsString())
                       .arg(rows.FieldByName(QStringLiteral("IMSEQ")).AsInteger())
                       .arg(rows.FieldByName(QStringLiteral("LOCAL_UPDATEGBN")).AsString());
        return out;
    }

    static TItemEntry Entry(const QString& name, int price = 2000, int perKg = 0)
    {
        TItemEntry e;
        e.name = name;
        e.price1 = Currency(price);
        e.perKg = Currency(perKg);
        return e;
    }
};

TEST_P(ItemButtonStore, SwitchingAnItemOffMovesTheItemsBehindItUp)
{
    TItemEntry off = Entry(QStringLiteral("빵2 단종"));
    // The column is the reverse of this flag: inUse false is stored as IMUSFL 1.
    off.inUse = false;
    ASSERT_TRUE(Store().ChangeItem(At(2), QStringLiteral("001002"), off)) << Home().Log().toStdString();
    // The item switched off keeps place 2 while 001003 moves from 3 to 2, so both now hold place
    // 2. Item 001001 lies before the gap and stays unmarked.
    EXPECT_EQ(Page(), (QStringList{"001001 1 ", "001002 2 2", "001003 2 2"}));
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT IMUSFL FROM F0200 WHERE IMITNB = '001002'")).toInt(), 1);
    // An item that was only moved gets the change date too, not just the one that was edited.
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT IMSJDT FROM F0200 WHERE IMITNB = '001003'")).toString(), "20261216");

    // Switched on again, nothing moves back.
    TItemEntry on = Entry(QStringLiteral("빵2"));
    ASSERT_TRUE(Store().ChangeItem(At(2), QStringLiteral("001002"), on));
    EXPECT_EQ(Page(), (QStringList{"001001 1 ", "001002 2 2", "001003 2 2"}));
}

TEST_P(ItemButtonStore, ANewItemAtAnOccupiedPlaceMovesThoseBehindItDown)
{
    QString code;
    // The first flag makes room: items from place 2 on go down by one, 2 to 3 and 3 to 4. The
    // second, false here, would insert a blank instead of an item.
    ASSERT_TRUE(Store().InsertItem(At(2), true, false, Entry(QStringLiteral("소금빵"), 3500), &code))
        << Home().Log().toStdString();
    // One above the highest code, 001003, with the leading zeros kept.
    EXPECT_EQ(code, QStringLiteral("001004"));
    EXPECT_EQ(Page(), (QStringList{"001001 1 ", "001004 2 1", "001002 3 2", "001003 4 2"}));
    const TRowSet row = LocalRows(QStringLiteral("SELECT IMNAME, IMSNAM, IMPRC1, IMLDAN, IMEDDT, IMSTDT, IMPSFL, IMUSFL "
                                                 "FROM F0200 WHERE IMITNB = '001004'"));
    ASSERT_FALSE(row.IsEmpty());
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMNAME")).AsString(), QStringLiteral("소금빵"));
    // The entry sets no short name; the store fills it from the name.
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMSNAM")).AsString(), QStringLiteral("소금빵"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMPRC1")).AsCurrency(), Currency(3500));
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMLDAN")).AsString(), QStringLiteral("EA"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMEDDT")).AsString(), QStringLiteral("29991231"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMSTDT")).AsString(), QStringLiteral("20261216"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMPSFL")).AsInteger(), 1);
    EXPECT_EQ(row.FieldByName(QStringLiteral("IMUSFL")).AsInteger(), 0);
}

TEST_P(ItemButtonStore, ABlankOnlyMovesTheItemsAndAWeighedItemCountsInKilograms)
{
    // No row is added for a blank, so there is no code to return and the pointer may be null.
    // Place 1 is left free.
    ASSERT_TRUE(Store().InsertItem(At(1), true, true, Entry(QString()), nullptr));
    EXPECT_EQ(Page(), (QStringList{"001001 2 2", "001002 3 2", "001003 4 2"}));

    // A price per kilogram above zero makes the unit KG; the entry with perKg 0 in the test above
    // got EA.
    ASSERT_TRUE(Store().InsertItem(At(1), false, false, Entry(QStringLiteral("무게빵"), 0, 12000), nullptr));
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT IMLDAN FROM F0200 WHERE IMNAME = '무게빵'")).toString(), "KG");
}

TEST_P(ItemButtonStore, NewCodesPassOverTheHeadOfficeRange)
{
    // The next number after 699999 would be 700000, but the new code jumps to 800000. These rows
    // sit on another page, so codes are counted across pages, and the non-numeric X1 must not
    // disturb the count.
    Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME, IMPGKI, IMPMKI, IMSEQ) "
                         "VALUES ('9999', '9999', '699999', '끝', 'A09', 'B09', 1), "
                         "('9999', '9999', 'X1', '문자', 'A09', 'B09', 2)"));
    QString code;
    ASSERT_TRUE(Store().InsertItem(At(4), false, false, Entry(QStringLiteral("새빵")), &code));
    EXPECT_EQ(code, QStringLiteral("800000"));
}

TEST_P(ItemButtonStore, AFailedStoreLeavesEveryItemInItsPlace)
{
    // A name longer than the short-name column is refused by PostgreSQL after
    // the items were moved; SQLite keeps texts of any length.
    if (GetParam() == "sqlite")
        GTEST_SKIP() << "SQLite refuses no length";
    const QStringList before = Page();
    // Shifting is requested at place 1, so all three items have moved by the time the 60-character
    // name is refused. Unless the moves are rolled back with the insert, the page would read 2, 3,
    // 4.
    EXPECT_FALSE(Store().InsertItem(At(1), true, false, Entry(QString(60, u'가')), nullptr));
    EXPECT_EQ(Page(), before);
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TItemButtonStore.InsertItem Error:")));
}

TEST_P(ItemButtonStore, TheMasterTakesThePagesItems)
{
    for (TVirtualTable* t : {&DM->vtb_ITM})
        if (!t->Active())
            t->Open();
    QString code;
    ASSERT_TRUE(Store().InsertItem(At(1), true, false, Entry(QStringLiteral("소금빵"), 3500), &code));
    // InsertItem writes the database only; this call brings the page into vtb_ITM. The place
    // serves to name the page, as the moved item 001001 is refreshed as well.
    ASSERT_TRUE(Store().RefreshMaster(At(1)));
    TVirtualTable& items = DM->vtb_ITM;
    // Locate also moves the cursor, and the FieldByName calls below read from the row it found.
    ASSERT_TRUE(items.Locate(QStringLiteral("IMITNB"), code));
    EXPECT_EQ(items.FieldByName(QStringLiteral("IMNAME")).AsString(), QStringLiteral("소금빵"));
    EXPECT_EQ(items.FieldByName(QStringLiteral("IMPRC1")).AsCurrency(), Currency(3500));
    EXPECT_EQ(items.FieldByName(QStringLiteral("IMSEQ")).AsInteger(), 1);
    ASSERT_TRUE(items.Locate(QStringLiteral("IMITNB"), QStringLiteral("001001")));
    EXPECT_EQ(items.FieldByName(QStringLiteral("IMSEQ")).AsInteger(), 2);
}

KV_DATABASE_TEST_SUITE(ItemButtonStore);

}  // namespace
