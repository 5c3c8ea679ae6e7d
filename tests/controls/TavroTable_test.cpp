// The table tile: layout, state colours, row texts, selection, joins, the
// text box with its margins, and the order lines cut by code-page bytes.
#include "ControlTestUtil.h"

#include "controls/TavroTable.h"
#include "platform/CodePage.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace ctl;

namespace {

const QDate kDay(2024, 3, 5);

QRgb rgb(TColor c)
{
    return ToQColor(c).rgb();
}

// Three tiles side by side on one panel, shown.
struct Floor {
    Host host{{600, 200}};
    TTavroTable a{host.get()}, b{host.get()}, c{host.get()};
    Floor()
    {
        b.move(160, 0);
        c.move(320, 0);
        for (TTavroTable* t : {&a, &b, &c})
            t->show();
    }
};

void tap(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, {20, 20});
}

} // namespace

TEST(TavroTable, StartsWithItsValues)
{
    TTavroTable t;
    EXPECT_EQ(t.size(), QSize(150, 100));
    EXPECT_EQ(t.TableName(), "Table - 0");
    EXPECT_EQ(t.ColorBackground(), 0xFFFFFF);
    EXPECT_EQ(t.ColorBorder(), 13158600);
    EXPECT_EQ(t.ColorTitleBack(), 15263976);
    EXPECT_EQ(t.ColorTitleSelect(), 16501997);
    EXPECT_EQ(t.ColorTitleUsing(), 1737725);
    EXPECT_EQ(t.ColorTitleBooking(), 16449257);
    EXPECT_EQ(t.ColorTitleLine(), 12698049);
    EXPECT_EQ(t.ColorExtraLine(), 2066166);
    EXPECT_EQ(t.ColorJoinBack(), 12189636);
    EXPECT_EQ(t.BorderBack(), 1);
    EXPECT_EQ(t.BorderTitle(), 1);
    EXPECT_EQ(t.BorderExtra(), 0);
    EXPECT_EQ(t.BoxDistance(), 1);
    EXPECT_EQ(FontPoints(t.font()), 1);
    EXPECT_FALSE(t.MemoVisible());
    EXPECT_FALSE(t.MemoBox()->isVisible());
    EXPECT_EQ(t.MemoFont(), t.font());
    EXPECT_EQ(t.RowTexts(), QStringList({"", "", ""}));
}

TEST(TavroTable, RowsAndTitleShareTheHeight)
{
    TTavroTable t;
    auto l = t.Layout();
    EXPECT_EQ(l.inset, 2);
    EXPECT_EQ(l.rowHeight, 22);
    EXPECT_EQ(l.titleHeight, 27);   // title box from y 2 to 29
    EXPECT_EQ(l.rowCount, 3);
    EXPECT_EQ(l.rowTop[0], 30);
    EXPECT_EQ(l.rowTop[1], 53);
    EXPECT_EQ(l.rowTop[2], 76);
    EXPECT_EQ(l.titlePoints, 17);   // 146 / 27 >= 5: (27 - 4) * 4 / 5 - 1
    EXPECT_EQ(l.rowPoints, 14);     // 146 / 22 >= 6: (22 - 4) * 4 / 5

    t.SetTableType(2);
    l = t.Layout();
    EXPECT_EQ(l.rowHeight, 30);
    EXPECT_EQ(l.titleHeight, 34);
    EXPECT_EQ(l.rowCount, 2);

    // A narrow tile sizes its texts by the width.
    TTavroTable narrow;
    narrow.resize(100, 100);
    l = narrow.Layout();
    EXPECT_EQ(l.titlePoints, 12);   // 96 * 23 * 4 / 25 / 27 - 1
    EXPECT_EQ(l.rowPoints, 10);     // 96 * 18 * 4 / 30 / 22
    narrow.SetTitleFontSize(9);
    QFont f = narrow.font();
    SetFontPoints(f, 8);
    narrow.setFont(f);
    EXPECT_EQ(narrow.Layout().titlePoints, 9);
    EXPECT_EQ(narrow.Layout().rowPoints, 8);
}

TEST(TavroTable, TinyTileDoesNotBreak)
{
    TTavroTable t;
    t.resize(4, 4);
    t.SetBorderExtra(1);
    t.SetTableCustName("김");
    const QImage img = shot(&t);
    EXPECT_EQ(img.size(), QSize(4, 4));
}

TEST(TavroTable, ColoursFollowTheState)
{
    TTavroTable t;
    t.SetTableName("");
    t.SetColorBackground(0x000011);
    t.SetColorBackUsing(0x000022);
    t.SetColorBackSelect(0x000033);
    t.SetColorBackBooking(0x000044);
    struct Case {
        qint8 state;
        TColor title, body;
    };
    for (const Case c : {Case{0, 15263976, 0x000011}, Case{1, 1737725, 0x000022}, Case{2, 16501997, 0x000033},
                         Case{3, 16449257, 0x000044}, Case{9, 15263976, 0x000011}}) {
        t.SetTableState(c.state);
        const QImage img = shot(&t);
        EXPECT_EQ(img.pixel(75, 15), rgb(c.title)) << int(c.state);
        EXPECT_EQ(img.pixel(2, 15), rgb(12698049)) << int(c.state);   // title outline
        EXPECT_EQ(img.pixel(75, 95), rgb(c.body)) << int(c.state);
        EXPECT_EQ(img.pixel(0, 50), rgb(13158600)) << int(c.state);   // tile outline
    }
}

TEST(TavroTable, TitleInTheBackgroundColourIsNotFilled)
{
    TTavroTable t;
    t.SetTableName("");
    t.SetBorderTitle(0);
    t.SetColorBackground(0x000011);
    t.SetColorTitleBack(0x000011);
    const QImage img = shot(&t);
    EXPECT_EQ(img.pixel(75, 15), rgb(0x000011));
    EXPECT_EQ(img.pixel(2, 15), rgb(0x000011));   // no title outline either
}

TEST(TavroTable, RoundTableIsAnEllipseAndAPictureReplacesTheShape)
{
    TTavroTable t;
    t.SetTableName("");
    t.SetColorBackground(0x000011);
    t.SetTableType(1);
    QImage img = shot(&t);
    EXPECT_NE(img.pixel(1, 98), rgb(0x000011));   // the corners stay outside
    EXPECT_EQ(img.pixel(75, 95), rgb(0x000011));

    QPixmap pm(120, 80);
    pm.fill(Qt::yellow);
    t.SetPictureBack(pm);
    EXPECT_EQ(t.size(), QSize(120, 80));
    img = shot(&t);
    EXPECT_EQ(img.pixel(1, 78), QColor(Qt::yellow).rgb());
}

TEST(TavroTable, RowTextsForAmountTimeAndGuests)
{
    FixedClock clock(QDateTime(kDay, QTime(12, 40)));
    TTavroTable t;
    t.SetBillAmount(23500);
    t.SetEnterTime(QDateTime(kDay, QTime(12, 5)));
    t.SetTableCustName("김철수");
    t.SetGuestCntMan(2);
    t.SetGuestCntWoman(1);
    t.SetGuestCntAll(3);
    EXPECT_EQ(t.RowTexts(), QStringList({"23,500", "12:05(00:35)", "김철수(2/1/3)"}));

    t.SetGuestCntMan(0);
    t.SetGuestCntWoman(0);
    t.SetGuestCntAll(0);
    EXPECT_EQ(t.RowTexts()[2], "김철수");
    t.SetTableCustName("");
    t.SetGuestCntAll(4);
    EXPECT_EQ(t.RowTexts()[2], "(0/0/4)");
    t.SetTableType(2);   // a pack has no guest row
    EXPECT_EQ(t.RowTexts()[2], "");

    t.SetBillAmount(0);
    EXPECT_EQ(t.RowTexts()[0], "");
    t.SetBillAmount(-500);
    EXPECT_EQ(t.RowTexts()[0], "");
    t.SetEnterTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(t.RowTexts()[1], "");
}

TEST(TavroTable, RowBoxesShowOnlyWhereRowsShow)
{
    FixedClock clock(QDateTime(kDay, QTime(12, 40)));
    TTavroTable t;
    t.SetTableName("");
    t.SetBorderExtra(1);
    t.SetColorExtraLine(0x0000FF);   // red outlines
    const auto l = t.Layout();
    auto outlined = [&](int row) { return shot(&t).pixel(75, l.rowTop[row]) == QColor(Qt::red).rgb(); };
    EXPECT_TRUE(outlined(0));    // the amount row's box, whatever the amount
    EXPECT_FALSE(outlined(1));   // no time: not even its box
    EXPECT_FALSE(outlined(2));
    t.SetEnterTime(QDateTime(kDay, QTime(12, 0)));
    t.SetGuestCntAll(2);
    EXPECT_TRUE(outlined(1));
    EXPECT_TRUE(outlined(2));
}

TEST(TavroTable, AmountTextIsDrawnInTheFontColour)
{
    TTavroTable t;
    t.SetTableName("");
    t.SetFontColor(0xFF0000);   // blue
    const auto l = t.Layout();
    const QRect row(2, l.rowTop[0], 146, l.rowHeight);
    EXPECT_TRUE(tintBox(shot(&t), Qt::blue, row).isEmpty());
    t.SetBillAmount(9000);
    const QRect ink = tintBox(shot(&t), Qt::blue, row);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 75, 3);
}

TEST(TavroTable, JoinNumberNeedsIsJoinFirst)
{
    TTavroTable t;
    t.SetIsJoin(true);
    t.JoinNo = 4;
    EXPECT_EQ(t.JoinNo, 4);
    t.SetIsJoin(true);   // unchanged: keeps the number
    EXPECT_EQ(t.JoinNo, 4);
    t.SetIsJoin(false);
    EXPECT_EQ(t.JoinNo, 0);

    // The join box is filled at the title's left.
    t.SetTableName("");
    t.SetIsJoin(true);
    const QImage before = shot(&t);
    EXPECT_NE(before.pixel(10, 15), rgb(12189636));   // JoinNo 0: no box
    t.JoinNo = 2;
    t.update();
    const QImage after = shot(&t);
    EXPECT_EQ(after.pixel(5, 5), rgb(12189636));
    EXPECT_NE(after.pixel(100, 15), rgb(12189636));
}

// --- selection

TEST(TavroTableSelect, SelectRemembersAndRestoresTheState)
{
    TTavroTable t;
    t.SetTableState(1);
    t.Select(true);
    EXPECT_EQ(t.TableState(), 2);
    t.Select(false);
    EXPECT_EQ(t.TableState(), 1);
    // Selecting twice keeps what the first selection covered.
    t.Select(true);
    t.Select(true);
    t.Select(false);
    EXPECT_EQ(t.TableState(), 1);
    // A state set by the owner is both shown and remembered.
    t.Select(true);
    t.SetTableState(3);
    t.Select(false);
    EXPECT_EQ(t.TableState(), 3);
}

TEST(TavroTableSelect, WithoutHoldSelectOnlyWhilePressed)
{
    Floor f;
    f.a.SetTableState(1);
    QTest::mousePress(&f.a, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(f.a.TableState(), 2);
    QTest::mouseRelease(&f.a, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(f.a.TableState(), 1);
}

TEST(TavroTableSelect, HoldSelectKeepsOneTileSelectedPerParent)
{
    Floor f;
    QWidget otherPanel;   // not shown, so that it takes no touch
    TTavroTable elsewhere(&otherPanel);
    for (TTavroTable* t : {&f.a, &f.b, &f.c, &elsewhere})
        t->HoldSelect = true;
    f.a.SetTableState(1);
    elsewhere.Select(true);
    tap(&f.a);
    EXPECT_EQ(f.a.TableState(), 2);
    tap(&f.b);
    EXPECT_EQ(f.a.TableState(), 1);   // back to the state it had
    EXPECT_EQ(f.b.TableState(), 2);
    EXPECT_EQ(elsewhere.TableState(), 2);
    tap(&f.b);                        // a tap on the selected tile releases it
    EXPECT_EQ(f.b.TableState(), 0);
    touchTap(&f.c, {30, 30});
    EXPECT_EQ(f.c.TableState(), 2);
}

TEST(TavroTableSelect, SiblingsWithoutHoldSelectAreLeftAlone)
{
    Floor f;
    f.a.HoldSelect = false;
    f.b.HoldSelect = true;
    f.c.HoldSelect = true;
    f.a.Select(true);
    f.c.Select(true);
    tap(&f.b);
    EXPECT_EQ(f.a.TableState(), 2);
    EXPECT_EQ(f.c.TableState(), 0);
    EXPECT_EQ(f.b.TableState(), 2);
}

TEST(TavroTableSelect, EventsForAnyButtonButSelectionOnlyWithTheLeft)
{
    Floor f;
    f.a.HoldSelect = true;
    EventTrail trail;
    trail.attach(&f.a);
    QTest::mouseClick(&f.a, Qt::RightButton, {}, {10, 10});
    EXPECT_EQ(f.a.TableState(), 0);
    QTest::mouseClick(&f.a, Qt::LeftButton, {}, {11, 11});
    EXPECT_EQ(f.a.TableState(), 2);
    EXPECT_EQ(trail.items, QStringList({"down R 10,10", "up R 10,10", "down L 11,11", "click", "up L 11,11"}));
}

TEST(TavroTableSelect, DisabledTileDoesNothing)
{
    Floor f;
    f.a.HoldSelect = true;
    f.a.setEnabled(false);
    EventTrail trail;
    trail.attach(&f.a);
    tap(&f.a);
    touchTap(&f.a, {10, 10});
    EXPECT_EQ(f.a.TableState(), 0);
    EXPECT_TRUE(trail.items.isEmpty());
}

TEST(TavroTableSelect, DisabledWhilePressedDropsThePressSelection)
{
    Floor f;
    f.a.SetTableState(1);
    QTest::mousePress(&f.a, Qt::LeftButton, {}, {10, 10});
    f.a.setEnabled(false);
    EXPECT_EQ(f.a.TableState(), 1);
}

TEST(TavroTableSelect, MovesWhilePressedAreReported)
{
    Floor f;
    QList<QPoint> moves;
    f.a.OnMouseMove = [&](TTouchControl*, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { moves << QPoint(x, y); };
    QTest::mousePress(&f.a, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(&f.a, {30, 25});
    QTest::mouseRelease(&f.a, Qt::LeftButton, {}, {30, 25});
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last(), QPoint(30, 25));
}

// --- text box

TEST(TavroTableMemo, MarginsPlaceTheTextBox)
{
    Host host;
    TTavroTable t(host.get());
    t.resize(150, 120);
    t.show();
    QPlainTextEdit* memo = t.MemoBox();
    t.SetMemoTopSpace(60);
    EXPECT_EQ(memo->geometry().top(), 60);
    EXPECT_EQ(memo->height(), 120 - 60);
    t.SetMemoLeftSpace(2);
    EXPECT_EQ(memo->geometry().left(), 2);
    EXPECT_EQ(memo->width(), 150 - 2);
    t.SetMemoRightSpace(5);
    EXPECT_EQ(memo->width(), 150 - 2 - 5);
    t.SetMemoBottomSpace(4);
    EXPECT_EQ(memo->height(), 120 - 60 - 4);
    EXPECT_EQ(memo->geometry(), QRect(2, 60, 143, 56));

    // An unchanged margin does nothing, not even a repaint.
    PaintCounter paints(&t);
    paints.reset();
    t.SetMemoTopSpace(60);
    t.SetMemoLeftSpace(2);
    EXPECT_EQ(paints.settled(), 0);
    t.SetMemoTopSpace(50);
    EXPECT_GE(paints.settled(), 1);

    // The box keeps its margins when the tile is resized.
    t.resize(200, 150);
    EXPECT_EQ(memo->geometry(), QRect(2, 50, 193, 96));
}

TEST(TavroTableMemo, VisibilityFontAndLines)
{
    Host host;
    TTavroTable t(host.get());
    t.show();
    t.SetMemoVisible(true);
    EXPECT_TRUE(t.MemoBox()->isVisible());
    const QFont f = TouchFont(9);
    t.SetMemoFont(f);
    EXPECT_EQ(t.MemoFont(), f);
    t.MemoAdd("첫째 줄");
    t.MemoAdd("second");
    EXPECT_EQ(t.Memo(), QStringList({"첫째 줄", "second"}));
    t.MemoClean();
    EXPECT_TRUE(t.Memo().isEmpty());
    t.SetMemo({"a", "b"});
    EXPECT_EQ(t.Memo(), QStringList({"a", "b"}));
    t.SetMemoScrollBar(TScrollStyle::ssVertical);
    EXPECT_EQ(t.MemoBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(t.MemoBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    t.SetMemoVisible(false);
    EXPECT_FALSE(t.MemoBox()->isVisible());
}

TEST(TavroTableMemo, TapInTheTextBoxIsTheBoxsClickNotTheTilesPress)
{
    Host host;
    TTavroTable t(host.get());
    t.resize(150, 120);
    t.SetMemoTopSpace(60);
    t.SetMemoVisible(true);
    t.show();
    QWidget* sender = nullptr;
    t.OnMemoClick = [&](QWidget* s) { sender = s; };
    EventTrail trail;
    trail.attach(&t);
    QWidget* viewport = t.MemoBox()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(sender, t.MemoBox());
    EXPECT_TRUE(trail.items.isEmpty());
    EXPECT_EQ(t.TableState(), 0);

    sender = nullptr;
    touchTap(viewport, {12, 12});
    EXPECT_EQ(sender, t.MemoBox());
    EXPECT_TRUE(trail.items.isEmpty());
}

TEST(TavroTableMemo, OrderLinesAreCutNamesAndShortQuantities)
{
    TTavroTable t;
    t.SetMemoTrim(19);
    t.OrdAdd("김치찌개", 2);
    t.OrdAdd("가나다라마바사아자차", 1.5);   // 10 syllables, 20 bytes
    ASSERT_EQ(t.OrdList().size(), 2u);
    EXPECT_EQ(t.OrdList()[1].sName, "가나다라마바사아자차");
    EXPECT_DOUBLE_EQ(t.OrdList()[1].nQty, 1.5);
    EXPECT_FALSE(t.OrdList()[1].bServe);
    EXPECT_EQ(t.Memo(), QStringList({"김치찌개" + QString(10, ' ') + " 2", "가나다라마바사아.. 1.5"}));

    // A new width rewrites the lines from the order list.
    t.SetMemoTrim(9);
    EXPECT_EQ(t.Memo(), QStringList({"김치찌개 2", "가나다.. 1.5"}));
    t.OrdClear();
    EXPECT_TRUE(t.Memo().isEmpty());
    EXPECT_TRUE(t.OrdList().empty());
    for (int i = 0; i < 25; ++i)   // the list grows as needed
        t.OrdAdd(QString::number(i), 1);
    EXPECT_EQ(t.OrdList().size(), 25u);
    EXPECT_EQ(t.Memo().size(), 25);
}

TEST(TavroTableMemo, TrimStringCutsOnCharacterBoundaries)
{
    struct Case {
        QString source;
        int len;
        QString expected;
    };
    const Case cases[] = {
        {"가나다라마바사아자차", 19, "가나다라마바사아.."},      // 20 bytes: 16 + ".."
        {"가나다라마", 19, "가나다라마" + QString(8, ' ')},        // padded to 18 bytes
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 19, "ABCDEFGHIJKLMNOPQ.."}, // 17 + ".."
        {"ABCDEFGHIJKLMNOPQR", 19, "ABCDEFGHIJKLMNOPQR"},          // 18 bytes: as it is
        {"ABCDEFGHIJKLMNOPQRS", 19, "ABCDEFGHIJKLMNOPQRS"},        // 19 bytes: as it is
        // A two-byte character across the cut is left out whole, never halved.
        {"가나다라마바사아자ab", 19, "가나다라마바사아.."},
        {"A가나다라마바사아자차", 19, "A가나다라마바사아.."},
        {"", 3, "  "},
        {"가나", 0, ".."},
    };
    for (const Case& c : cases) {
        const QString got = TTavroTable::TrimString(c.source, c.len);
        EXPECT_EQ(got, c.expected) << c.source.toStdString() << " " << c.len;
        EXPECT_FALSE(got.contains(QChar(0xFFFD)));
        EXPECT_FALSE(got.contains('?'));
        if (CodePage::byteLength(c.source) > c.len) {
            EXPECT_LE(CodePage::byteLength(got), std::max(c.len, 2));
        }
    }
}

TEST(TavroTable, ShownOrderLinesLeaveTheTitleAndOneRowAboveThem)
{
    TTavroTable t;
    t.resize(190, 175);
    t.SetMemoVisible(true);
    t.SetMemoTopSpace(60);
    const auto l = t.Layout();
    EXPECT_TRUE(l.compact);
    EXPECT_EQ(l.rowCount, 1);
    EXPECT_LE(l.rowTop[0] + l.rowHeight, t.MemoTopSpace()) << "the amount and time stay clear of the order lines";
    EXPECT_GT(l.titleHeight, l.rowHeight);
    EXPECT_LE(l.rowPoints, 12);
    t.SetMemoVisible(false);
    EXPECT_FALSE(t.Layout().compact);
    EXPECT_EQ(t.Layout().rowCount, 3);
}

// With the order lines shown, the guests get a row of their own under the
// amount and time, still above the order lines; without guests the band
// keeps its one row.
TEST(TavroTable, ShownOrderLinesStillLeaveTheGuestsTheirRow)
{
    TTavroTable t;
    t.resize(190, 175);
    t.SetTableName("");
    t.SetFontColor(0xFF0000);   // blue
    t.SetMemoVisible(true);
    t.SetMemoTopSpace(60);
    EXPECT_EQ(t.Layout().rowCount, 1);
    t.SetGuestCntAll(3);
    const auto l = t.Layout();
    ASSERT_EQ(l.rowCount, 2);
    EXPECT_LE(l.rowTop[1] + l.rowHeight, t.MemoTopSpace());
    EXPECT_GT(l.rowTop[1], l.rowTop[0] + l.rowHeight / 2);
    const QRect guests(2, l.rowTop[1], 186, l.rowHeight);
    const QRect ink = tintBox(shot(&t), Qt::blue, guests);
    ASSERT_FALSE(ink.isEmpty()) << "the guest text \"(0/0/3)\" is drawn";
    EXPECT_NEAR(ink.center().x(), 95, 4);
}
