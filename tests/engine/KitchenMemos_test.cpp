/*
 * Checks how cooking memos are added to a bill, kept free of duplicates and renumbered, and how
 * columns of an open order list are turned into text. SetUp fills the shared DM with a header, two
 * lines and code rows of two groups: 54 feeds the memos, 59 the cook options. A line memo goes to
 * the line under the cursor of vtb_DTL, so GoToLine comes before RegCookMemo, and Memos then
 * renders the whole memo table for comparison.
 */
#include "config/MyConfig.h"
#include "engine/LineEditsBill.h"
#include "shell/ChannelTestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KitchenMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built before DM is used. It also holds the clock that the order time test sets, and
        // lives as long as the fixture object, which is new for each test.
        home_ = std::make_unique<ChannelTestHome>();
        ASSERT_TRUE(DM->OpenVTables());
        TVirtualTable& h = DM->vtb_MST;
        h.Append();
        // Header writes to the current row of vtb_MST, so these calls have to stand between Append
        // and Post. The first test expects the same values in the memo.
        Header(dm(), "FL_NO").SetAsInteger(1);
        Header(dm(), "TBL_NO").SetAsInteger(5);
        Header(dm(), "POS_NO").SetAsString(QStringLiteral("01"));
        Header(dm(), "LAST_OCNT").SetAsInteger(2);
        h.Post();
        // Codes 001 and 002 exist in both groups, so a lookup that ignored the group could return
        // the wrong name.
        AddCode(QStringLiteral("54"), QStringLiteral("001"), QStringLiteral("less salt"));
        AddCode(QStringLiteral("54"), QStringLiteral("002"), QStringLiteral("no ice"));
        AddCode(QStringLiteral("59"), QStringLiteral("001"), QStringLiteral("well done"), QStringLiteral("WD"));
        // Has no short name, so the name itself is shown, cut to 8 bytes. At two bytes per Korean
        // character, the first two take 4, the space 1 and the next one 2. That makes 7, and one
        // more character would need 9.
        AddCode(QStringLiteral("59"), QStringLiteral("002"), QStringLiteral("매우 바삭하게 구운 것"));
        AddLine(dm(), {.idx = 11});
        AddLine(dm(), {.idx = 12});
    }

    TDM& dm() { return *DM; }
    ChannelTestHome& Home() { return *home_; }

    void AddCode(const QString& group, const QString& code, const QString& name, const QString& shortName = {})
    {
        TVirtualTable& c = dm().vtb_CMCD;
        c.Append();
        c.FieldByName(QStringLiteral("CDGUCD")).SetAsString(group);
        c.FieldByName(QStringLiteral("CDSSCD")).SetAsString(code);
        c.FieldByName(QStringLiteral("CDNAME")).SetAsString(name);
        c.FieldByName(QStringLiteral("CDSNAM")).SetAsString(shortName);
        c.Post();
    }

    // Memos as "SEQ/ITEM_IDX/CODE/MMO" in table order.
    QStringList Memos()
    {
        QStringList out;
        // Record numbers start at 1. Rows are read by position, so the loop needs no First or
        // Next.
        for (int n = 1; n <= dm().vtb_MMO.RecordCount(); ++n) {
            const TRecordView r = dm().vtb_MMO.RecordView(n);
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(r.AsInteger(QStringLiteral("SEQ")))
                       .arg(r.AsInteger(QStringLiteral("ITEM_IDX")))
                       .arg(r.AsString(QStringLiteral("CODE")), r.AsString(QStringLiteral("MMO")));
        }
        return out;
    }

private:
    std::unique_ptr<ChannelTestHome> home_;
};

TEST_F(KitchenMemoTest, MemoButtonAddsOneMemoPerLine)
{
    ASSERT_TRUE(GoToLine(dm(), 11));
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("001"), QString(), true));
    // A memo that is already there counts as success: the call returns true and adds nothing.
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("001"), QString(), true));   // there already
    ASSERT_TRUE(GoToLine(dm(), 12));
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("001"), QString(), true));
    // SEQ runs on over the whole bill and does not start again at each line.
    EXPECT_EQ(Memos(), (QStringList{"1/11/001/less salt", "2/12/001/less salt"}));

    // The memo carries the bill's table and the order round it belongs to.
    EXPECT_EQ(dm().vtb_MMO.FieldByName(QStringLiteral("FL_NO")).AsInteger(), 1);
    EXPECT_EQ(dm().vtb_MMO.FieldByName(QStringLiteral("TBL_NO")).AsInteger(), 5);
    EXPECT_EQ(dm().vtb_MMO.FieldByName(QStringLiteral("POS_NO")).AsString(), QStringLiteral("01"));
    // Taken from LAST_OCNT in the header, which SetUp put at 2.
    EXPECT_EQ(dm().vtb_MMO.FieldByName(QStringLiteral("SENTSEQ")).AsInteger(), 2);
    // The memo page is left on the memo group.
    EXPECT_TRUE(dm().vtb_CMCD.Filtered());
    // Four codes were added, and the filter leaves the two of group 54.
    EXPECT_EQ(dm().vtb_CMCD.RecordCount(), 2);
}

TEST_F(KitchenMemoTest, TableMemoWithACodeIsAddedOnce)
{
    ASSERT_TRUE(GoToLine(dm(), 11));
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("002"), QString(), true));
    // Any memo with the code counts, also one of a line.
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("002"), QString(), false));
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("001"), QString(), false));
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("001"), QString(), false));
    EXPECT_EQ(Memos(), (QStringList{"1/11/002/no ice", "2/0/001/less salt"}));
}

TEST_F(KitchenMemoTest, TypedTextIsOneMemoWithoutCode)
{
    ASSERT_TRUE(GoToLine(dm(), 11));
    EXPECT_TRUE(dm().RegCookMemo(QString(), QStringLiteral("cut in half"), true));
    // Typed texts count as the same memo whatever they say, because their code is empty. The first
    // text stays and the new one is dropped, still with true.
    EXPECT_TRUE(dm().RegCookMemo(QString(), QStringLiteral("very hot"), true));   // the line has one
    EXPECT_TRUE(dm().RegCookMemo(QString(), QStringLiteral("birthday"), false));  // so has the bill
    ASSERT_TRUE(GoToLine(dm(), 12));
    EXPECT_TRUE(dm().RegCookMemo(QString(), QStringLiteral("very hot"), true));
    // A code outside the memo group is stored as typed text.
    EXPECT_TRUE(dm().RegCookMemo(QStringLiteral("999"), QStringLiteral("own words"), true));
    EXPECT_EQ(Memos(), (QStringList{"1/11//cut in half", "2/12//very hot", "3/12//own words"}));
}

TEST_F(KitchenMemoTest, WithoutTheMemoListNothingIsAdded)
{
    dm().vtb_CMCD.Close();
    ASSERT_TRUE(GoToLine(dm(), 11));
    EXPECT_FALSE(dm().RegCookMemo(QStringLiteral("001"), QString(), true));
    // Typed text needs no entry from the list, but it is refused as well while the list is closed.
    EXPECT_FALSE(dm().RegCookMemo(QString(), QStringLiteral("typed"), true));
    EXPECT_TRUE(dm().vtb_MMO.IsEmpty());
}

TEST_F(KitchenMemoTest, DeletingAMemoClosesTheGap)
{
    ASSERT_TRUE(GoToLine(dm(), 11));
    ASSERT_TRUE(dm().RegCookMemo(QStringLiteral("001"), QString(), true));
    ASSERT_TRUE(dm().RegCookMemo(QStringLiteral("002"), QString(), true));
    ASSERT_TRUE(dm().RegCookMemo(QString(), QStringLiteral("third"), true));
    // DelCookMemo deletes the memo under the cursor, here the middle one of three.
    ASSERT_TRUE(dm().vtb_MMO.Locate(QStringLiteral("SEQ"), 2));

    EXPECT_TRUE(dm().DelCookMemo());
    EXPECT_EQ(Memos(), (QStringList{"1/11/001/less salt", "2/11//third"}));
    // The cursor moves on to the memo that followed the deleted one, which now has number 2.
    EXPECT_EQ(dm().vtb_MMO.FieldByName(QStringLiteral("MMO")).AsString(), QStringLiteral("third"));

    EXPECT_TRUE(dm().DelCookMemo());
    // The last row went in the call before, so this one has to find the memo that stood ahead of
    // it.
    EXPECT_TRUE(dm().DelCookMemo());
    EXPECT_FALSE(dm().DelCookMemo());   // nothing left
}

TEST_F(KitchenMemoTest, OpenOrderLineTexts)
{
    // A table of its own with just the four columns the text functions read.
    TVirtualTable lines;
    lines.AddField(QStringLiteral("ORD_DT"), TFieldType::DateTime);
    lines.AddField(QStringLiteral("CASHER"), TFieldType::String, 8);
    lines.AddField(QStringLiteral("COOKTYPE"), TFieldType::String, 3);
    lines.AddField(QStringLiteral("SECTION"), TFieldType::Smallint);
    lines.Open();
    const auto row = [&](const QDateTime& ordered, const QString& casher, const QString& cook, int section) {
        lines.Append();
        lines.FieldByName(QStringLiteral("ORD_DT")).SetAsDateTime(ordered);
        lines.FieldByName(QStringLiteral("CASHER")).SetAsString(casher);
        lines.FieldByName(QStringLiteral("COOKTYPE")).SetAsString(cook);
        lines.FieldByName(QStringLiteral("SECTION")).SetAsInteger(section);
        lines.Post();
    };
    const QDate day(2024, 3, 1);
    Home().clock.time = QDateTime(day, QTime(12, 40, 59));
    row(QDateTime(day, QTime(12, 5)), QStringLiteral("0002"), QStringLiteral("001"), 0);
    row(QDateTime(day.addDays(-1), QTime(10, 0)), QStringLiteral("0009"), QStringLiteral("002"), 2);
    row(QDateTime(), QString(), QStringLiteral("077"), 1);
    // The two lists go together by position: 0002 is the second number, so the name is Lee. The
    // second row's 0009 is not listed and gives an empty text.
    const QStringList numbers{"0001", "0002"};
    const QStringList names{"Kim", "Lee"};

    lines.First();
    // Order time, then the time passed in hours and whole minutes: from 12:05 to 12:40:59 is
    // 00:35, the seconds being dropped.
    EXPECT_EQ(dm().adt_TBLDTLTEMPGetText(lines), QStringLiteral("12:05(00:35)"));
    EXPECT_EQ(dm().adt_TBLDTLTEMP2GetText(lines, numbers, names), QStringLiteral("Lee"));
    EXPECT_EQ(dm().adt_TBLDTLTEMP3GetText(lines), QStringLiteral("WD"));
    gConfig.UseCustSection = true;
    // Sections are stored from 0 and shown from 1, so 0 reads as 1 and the next row's 2 as 3.
    EXPECT_EQ(dm().adt_TBLDTLTEMP4GetText(lines), QStringLiteral("1"));
    gConfig.UseCustSection = false;
    EXPECT_EQ(dm().adt_TBLDTLTEMP4GetText(lines), QString());

    lines.Next();
    // Ordered the day before: 24 hours plus 2:40 gives 26:40, so the hours do not start again at
    // 24.
    EXPECT_EQ(dm().adt_TBLDTLTEMPGetText(lines), QStringLiteral("10:00(26:40)"));
    EXPECT_EQ(dm().adt_TBLDTLTEMP2GetText(lines, numbers, names), QString());
    // The name cut to 8 bytes without splitting a Korean character.
    EXPECT_EQ(dm().adt_TBLDTLTEMP3GetText(lines), QStringLiteral("매우 바"));
    gConfig.UseCustSection = true;
    EXPECT_EQ(dm().adt_TBLDTLTEMP4GetText(lines), QStringLiteral("3"));

    lines.Next();
    // The third row has no order time, which gives an empty text and no elapsed time.
    EXPECT_EQ(dm().adt_TBLDTLTEMPGetText(lines), QString());
    EXPECT_EQ(dm().adt_TBLDTLTEMP3GetText(lines), QString());   // no such cook option
}

} // namespace
