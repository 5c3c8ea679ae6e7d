// The item master's index by code: what it answers must always be what a scan
// of the master from the top would find, whatever happened to the master.
#include "engine/ItemIndex.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ItemIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        items = std::make_unique<TVirtualTable>(QStringLiteral("ITM"));
        items->AddField(QStringLiteral("IMITNB"), TFieldType::String, 20);
        items->AddField(QStringLiteral("IMNAME"), TFieldType::String, 40);
        items->Open();
    }

    static void Add(TVirtualTable& t, const QString& code, const QString& name)
    {
        t.Append();
        t.FieldByName(QStringLiteral("IMITNB")).SetAsString(code);
        t.FieldByName(QStringLiteral("IMNAME")).SetAsString(name);
        t.Post();
    }

    QString NameOf(const QString& code)
    {
        const std::optional<TRecordView> row = index.Find(*items, code);
        return row ? row->AsString(QStringLiteral("IMNAME")) : QStringLiteral("<none>");
    }

    std::unique_ptr<TVirtualTable> items;
    TItemIndex index;
};

TEST_F(ItemIndexTest, FindsEveryItemWithoutMovingTheCursor)
{
    for (int i = 0; i < 50; ++i)
        Add(*items, QStringLiteral("I%1").arg(i), QStringLiteral("item %1").arg(i));
    items->SetRecNo(7);
    EXPECT_EQ(NameOf(QStringLiteral("I0")), QStringLiteral("item 0"));
    EXPECT_EQ(NameOf(QStringLiteral("I49")), QStringLiteral("item 49"));
    EXPECT_EQ(NameOf(QStringLiteral("I99")), QStringLiteral("<none>"));
    EXPECT_EQ(items->RecNo(), 7);
}

TEST_F(ItemIndexTest, TheFirstRowOfACodeWins)
{
    Add(*items, QStringLiteral("A"), QStringLiteral("first"));
    Add(*items, QStringLiteral("A"), QStringLiteral("second"));
    EXPECT_EQ(NameOf(QStringLiteral("A")), QStringLiteral("first"));
}

TEST_F(ItemIndexTest, AMasterReadAgainIsNeverAnsweredFromTheOldIndex)
{
    Add(*items, QStringLiteral("A"), QStringLiteral("apple"));
    Add(*items, QStringLiteral("B"), QStringLiteral("bread"));
    EXPECT_EQ(NameOf(QStringLiteral("B")), QStringLiteral("bread"));

    // Same count, other rows: a hit names another row, a miss is now there.
    items->EmptyTable();
    Add(*items, QStringLiteral("B"), QStringLiteral("butter"));
    Add(*items, QStringLiteral("C"), QStringLiteral("cake"));
    EXPECT_EQ(NameOf(QStringLiteral("B")), QStringLiteral("butter"));
    EXPECT_EQ(NameOf(QStringLiteral("C")), QStringLiteral("cake"));
    EXPECT_EQ(NameOf(QStringLiteral("A")), QStringLiteral("<none>"));

    // A code changed in place while the grids are held (no change reported yet).
    items->DisableControls();
    items->First();
    items->Edit();
    items->FieldByName(QStringLiteral("IMITNB")).SetAsString(QStringLiteral("D"));
    items->Post();
    EXPECT_EQ(NameOf(QStringLiteral("D")), QStringLiteral("butter"));
    EXPECT_EQ(NameOf(QStringLiteral("B")), QStringLiteral("<none>"));
    items->EnableControls();
}

TEST_F(ItemIndexTest, AnotherTableInTheSamePlaceIsReadAfresh)
{
    Add(*items, QStringLiteral("A"), QStringLiteral("apple"));
    EXPECT_EQ(NameOf(QStringLiteral("A")), QStringLiteral("apple"));
    SetUp();   // a new master, possibly at the old one's address
    Add(*items, QStringLiteral("Z"), QStringLiteral("zucchini"));
    EXPECT_EQ(NameOf(QStringLiteral("Z")), QStringLiteral("zucchini"));
    EXPECT_EQ(NameOf(QStringLiteral("A")), QStringLiteral("<none>"));
}

}  // namespace
