/*
 * Tests the scrolling strip by running its ticks by hand and comparing positions worked out in
 * pixels. The fixture makes a strip 944 wide and 30 high, and its owner-drawn items are exactly as
 * wide as their Tag, which keeps fonts out of the scrolling sums. The later tests use text and
 * HTML items, where the expected places come from the metrics of a font of fixed pixel size. Items
 * can be added before or after SetActive, but they move only when StepIt is called.
 */
#include "controls/display/RealTimeMarquee.h"

#include "controls/ControlTestUtil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A marquee on a shown strip whose owner-drawn items have exact widths. The
// real timer never fires in these tests (a long interval): each tick is run
// by hand.
class Marquee : public testing::Test {
protected:
    void SetUp() override
    {
        marquee = new TRealTimeMarquee(host.get());
        marquee->setGeometry(0, 0, 944, 30);
        marquee->show();
        marquee->SetInterval(TRealTimeMarquee::kMaxPeriod);
        // The picture's width is the item's width on the strip, so a Tag of 300 gives an item of
        // 300 pixels.
        marquee->OnDrawItem = [](TRealTimeMarquee*, TMarqueeItem* item, QPixmap& bitmap) {
            bitmap = QPixmap(item->Tag, 20);
            bitmap.fill(Qt::darkBlue);
        };
    }

    void AddDrawn(int width)
    {
        TMarqueeItem* item = marquee->Items().Add();
        // Set before the style, so the width is already there if the change of style asks for a
        // picture.
        item->Tag = width;
        item->SetStyle(msOwnerDraw);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            marquee->StepIt();
    }

    ctl::Host host{{1000, 100}};
    TRealTimeMarquee* marquee = nullptr;
};

TEST_F(Marquee, GapsArePercentsOfTheStrip)
{
    marquee->SetSpacing(5);
    // 5 percent of 944 is 47.2, cut to 47. The gap between loops has its own percentage, which
    // starts at 100 and doesn't follow SetSpacing.
    EXPECT_EQ(marquee->GapBetweenItems(), 47);
    EXPECT_EQ(marquee->GapBetweenLoops(), 944);
    marquee->SetLoopSpacing(50);
    EXPECT_EQ(marquee->GapBetweenLoops(), 472);
    // Percentages above 100 are held at 100.
    marquee->SetSpacing(250);
    EXPECT_EQ(marquee->Spacing(), 100);
}

TEST_F(Marquee, TheSecondItemEntersAfterTheFirstAndItsGap)
{
    marquee->SetSpacing(5);
    AddDrawn(300);
    AddDrawn(200);
    marquee->SetActive(true);
    // At one pixel a tick the second item is due after 300 + 47 = 347 ticks, so 346 is the last
    // tick with one item.
    Ticks(346);
    EXPECT_EQ(marquee->VisibleCount(), 1);
    EXPECT_EQ(marquee->NewestIndex(), 0);
    Ticks(1);
    EXPECT_EQ(marquee->VisibleCount(), 2);
    EXPECT_EQ(marquee->NewestIndex(), 1);
    EXPECT_EQ(marquee->NewestOffset(), 0);
    // The first is out once it has crossed the strip and its own width.
    Ticks(944 + 300 - 347 - 1);
    EXPECT_EQ(marquee->VisibleCount(), 2);
    Ticks(1);
    EXPECT_EQ(marquee->VisibleCount(), 1);
    EXPECT_EQ(marquee->OldestIndex(), 1);
}

TEST_F(Marquee, OneLoopWrapsOnceAndEndsEmpty)
{
    marquee->SetSpacing(5);
    marquee->NumLoops = 1;
    marquee->SetStep(7);
    AddDrawn(300);
    AddDrawn(200);
    int wraps = 0;
    marquee->OnWrap = [&](TRealTimeMarquee*) { ++wraps; };
    marquee->SetActive(true);
    // The last item is out after 347 + 200 + 944 = 1491 pixels, about 213 ticks of 7. The limit of
    // 2000 only keeps a marquee that never stops from hanging the test.
    for (int i = 0; i < 2000 && marquee->TimerArmed(); ++i)
        marquee->StepIt();
    // Runs queued events first, so that a wrap reported through the event loop is counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(wraps, 1);
    EXPECT_FALSE(marquee->Active());
    EXPECT_FALSE(marquee->TimerArmed());
    EXPECT_EQ(marquee->VisibleCount(), 0);
    // Both loop counters are back at zero after the end, ready for another start.
    EXPECT_EQ(marquee->LoopsStarted(), 0);
    EXPECT_EQ(marquee->LoopsEnded(), 0);
}

TEST_F(Marquee, EndlessLoopsKeepWrapping)
{
    marquee->SetLoopSpacing(0);
    marquee->SetSpacing(0);
    marquee->SetStep(10);
    AddDrawn(100);
    int wraps = 0;
    marquee->OnWrap = [&](TRealTimeMarquee*) { ++wraps; };
    marquee->SetActive(true);
    Ticks(300);   // 3000 px: the first pass ends at 1044, then every 100
    QCoreApplication::processEvents();
    // The passes end at 1044, 1144 and so on up to 2944, which makes 20; the next would end at
    // 3044, beyond the 3000 pixels moved.
    EXPECT_EQ(wraps, 20);
    EXPECT_TRUE(marquee->Active());
    EXPECT_TRUE(marquee->TimerArmed());
}

TEST_F(Marquee, StepAndIntervalStayInRange)
{
    // A step of 0 would never move the items, so it is raised to 1, as the interval is raised to
    // its minimum.
    marquee->SetStep(0);
    EXPECT_EQ(marquee->Step(), 1);
    marquee->SetInterval(0);
    EXPECT_EQ(marquee->Interval(), TRealTimeMarquee::kMinPeriod);
}

TEST_F(Marquee, OnlyAChangeOnScreenRepaints)
{
    for (const char* text : {"first", "second", "third"})
        marquee->Items().Add()->SetText(QString::fromUtf8(text));
    marquee->SetActive(true);
    Ticks(20);
    // Only the first item may be on the strip here, or changing the third would rightly repaint.
    ASSERT_EQ(marquee->VisibleCount(), 1);
    ctl::PaintCounter paints(marquee);
    paints.reset();
    marquee->Items().Items(2)->SetText(QStringLiteral("not yet shown"));
    EXPECT_EQ(paints.settled(), 0);
    marquee->Items().Items(0)->SetText(QStringLiteral("on screen"));
    EXPECT_GT(paints.settled(), 0);
}

TEST_F(Marquee, ATickPaintsOnlyTheUncoveredStrip)
{
    marquee->Items().Add()->SetText(QStringLiteral("moving"));
    marquee->SetStep(3);
    marquee->SetActive(true);
    Ticks(5);
    QRect painted;
    // Notes the area of the latest paint event and returns false, so the marquee still gets the
    // event and paints.
    struct Spy : QObject {
        QRect* out;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                *out = static_cast<QPaintEvent*>(e)->rect();
            return false;
        }
    } spy;
    spy.out = &painted;
    ctl::PaintCounter settle(marquee);
    settle.reset();
    marquee->installEventFilter(&spy);
    Ticks(1);
    // The pending paint has to arrive while the filter is still installed; the count itself isn't
    // needed.
    settle.settled();
    marquee->removeEventFilter(&spy);
    // A step of 3 moves the old picture left and uncovers the columns 941 to 943 over the full
    // height.
    EXPECT_EQ(painted, QRect(941, 0, 3, 30));
}

TEST_F(Marquee, ClearingTheListStopsTheTimer)
{
    AddDrawn(50);
    marquee->SetActive(true);
    EXPECT_TRUE(marquee->TimerArmed());
    // Clearing stops the timer but leaves the marquee active: the next item arms it again without
    // another SetActive.
    marquee->Items().Clear();
    EXPECT_FALSE(marquee->TimerArmed());
    AddDrawn(50);
    EXPECT_TRUE(marquee->TimerArmed());
    marquee->SetActive(false);
    EXPECT_FALSE(marquee->TimerArmed());
}

TEST_F(Marquee, LoadFromStringsMakesHtmlItemsWithLinks)
{
    QFont font = marquee->font();
    font.setPixelSize(20);
    marquee->SetFont(font);
    marquee->Items().LoadFromStrings({QStringLiteral("<B>오늘</B> 공지"), QStringLiteral("<A HREF=\"run:me\">link</A>")},
                                     msHTML);
    ASSERT_EQ(marquee->Items().Count(), 2);
    TMarqueeItem* plain = marquee->Items().Items(0);
    TMarqueeItem* linked = marquee->Items().Items(1);
    EXPECT_EQ(plain->Style(), msHTML);
    // Wider than the plain part alone, so the bold word before it has taken up room as well.
    EXPECT_GT(plain->GetWidth(), QFontMetrics(font).horizontalAdvance(QStringLiteral(" 공지")));
    QString link;
    const int avg = QFontMetrics(font).averageCharWidth();
    // The text starts half an average character in from the item's left edge; two pixels more lie
    // inside the link.
    EXPECT_TRUE(linked->LinkAt(avg / 2 + 2, linked->GetHeight() / 2, link));
    EXPECT_EQ(link, QStringLiteral("run:me"));
    EXPECT_FALSE(plain->LinkAt(avg / 2 + 2, plain->GetHeight() / 2, link));
}

TEST_F(Marquee, AClickedLinkGoesToTheOwnerOnly)
{
    QFont font = marquee->font();
    font.setPixelSize(20);
    marquee->SetFont(font);
    marquee->SetStep(200);
    marquee->Items().LoadFromStrings({QStringLiteral("<A HREF=\"notice\">link</A>")}, msHTML);
    marquee->SetActive(true);
    Ticks(2);   // the item's left edge at 944 - 400
    // A whole average character from the item's edge is past the half-character margin and so on
    // the link; 15 is the middle of the strip's height.
    const QPoint onLink(544 + QFontMetrics(font).averageCharWidth(), 15);
    QTest::mouseClick(marquee, Qt::LeftButton, {}, onLink);   // nobody listens: nothing happens
    QStringList clicked;
    marquee->OnLink = [&](TRealTimeMarquee*, const QString& link) { clicked << link; };
    QTest::mouseClick(marquee, Qt::LeftButton, {}, onLink);
    // Left of the item, which starts at 544, so the handler must not be called.
    QTest::mouseClick(marquee, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("notice")});
}

// An underlined word keeps its underline in the item's picture: one row of
// the picture is drawn all along the word.
TEST_F(Marquee, AnUnderlinedWordKeepsItsUnderline)
{
    QFont font = marquee->font();
    font.setPixelSize(20);
    marquee->SetFont(font);
    // The plain word is the control: its strokes leave gaps in every row, so only an underline can
    // fill one.
    const struct {
        const char* html;
        bool underlined;
    } cases[] = {{"<U>공지</U>", true}, {"공지", false}};
    for (const auto& c : cases) {
        marquee->Items().LoadFromStrings({QString::fromUtf8(c.html)}, msHTML);
        TMarqueeItem* item = marquee->Items().Items(0);
        ASSERT_GT(item->GetHeight(), 0);
        const QImage picture = item->Bitmap().toImage();
        const QRgb back = marquee->Color().rgb();
        const int avg = QFontMetrics(font).averageCharWidth();
        // Both ends are taken one pixel inside the word, so a line that stops slightly short at an
        // edge still counts.
        const int from = avg / 2 + 1;
        const int to = avg / 2 + QFontMetrics(font).horizontalAdvance(QStringLiteral("공지")) - 2;
        bool lineRow = false;
        for (int y = 0; y < picture.height() && !lineRow; ++y) {
            // A row counts only if each pixel from one end to the other differs from the
            // background; the first gap rules it out.
            bool drawn = true;
            for (int x = from; x <= to && drawn; ++x)
                drawn = picture.pixel(x, y) != back;
            lineRow = drawn;
        }
        EXPECT_EQ(lineRow, c.underlined) << c.html << " in a picture " << picture.height() << " high";
    }
}

TEST_F(Marquee, PicturesComeFromTheOwnerOnce)
{
    int asked = 0;
    marquee->OnImage = [&](TRealTimeMarquee*, const QString&, QImage& picture) {
        ++asked;
        picture = QImage(16, 16, QImage::Format_RGB32);
    };
    // The names differ only in case and sit in two items, yet the owner is asked once, so the
    // items share one picture.
    marquee->Items().LoadFromStrings({QStringLiteral("<IMG SRC=Pic.png />"), QStringLiteral("<IMG SRC=pic.png />")},
                                     msHTML);
    EXPECT_EQ(marquee->Items().Items(0)->GetHeight(), 16);
    EXPECT_EQ(marquee->Items().Items(1)->GetHeight(), 16);
    EXPECT_EQ(asked, 1);
}

} // namespace
