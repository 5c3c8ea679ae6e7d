// The image and text buttons: taps, events, push, toggle and radio groups,
// pictures and the painted looks.
#include "ControlTestUtil.h"

#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ctl;

namespace {

QPixmap solid(QSize size, Qt::GlobalColor colour)
{
    QPixmap pm(size);
    pm.fill(colour);
    return pm;
}

// Sends press and release straight to the widget, without modifier keys. The default point lies
// inside a button of the starting size, 120 by 50.
void tap(QWidget* w, QPoint pos = {10, 10})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
}

} // namespace

TEST(TouchButton, StartsWithTheFamilysValues)
{
    TTavroImgBtn b;
    EXPECT_EQ(b.size(), QSize(120, 50));
    EXPECT_EQ(b.CaptionMargin(), 4);
    // Colour numbers keep red in the lowest byte: 14154238 is 0xD7F9FE, which means red 254, green
    // 249 and blue 215.
    EXPECT_EQ(b.ColorForeground(), 14154238);
    EXPECT_EQ(b.ColorLight(), clWhite);
    EXPECT_EQ(b.ColorShadow(), 2441579);
    EXPECT_EQ(b.GroupIndex(), 0);
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(b.AllowAllUp());
    EXPECT_EQ(b.CaptionMoveRight(), 1);
    EXPECT_EQ(b.CaptionMoveDown(), 1);
    EXPECT_TRUE(b.Caption().isEmpty());
    // Without a focus policy a tap leaves the keyboard focus where it was.
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
}

TEST(TouchButton, TapRaisesDownThenClickThenUp)
{
    // The host is declared before its buttons here and in the other tests. Locals are destroyed in
    // reverse order, so each button leaves its parent first; a parent destroyed earlier would try
    // to delete a child that lives on the stack.
    Host host;
    TTavroImgBtn b(host.get());
    b.show();
    EventTrail trail;
    trail.attach(&b);
    // OnClick comes before the release is handled, so the state it sees is
    // still the one before the tap.
    QStringList seen;
    // Alone in group 3, the button stays down after the tap. Without a group it would be up both
    // before and after, and the moment of the change could not be seen.
    b.SetGroupIndex(3);
    // Assigned after attach(), this handler replaces the trail's own one for clicks, so it has to
    // add "click" itself to keep the order complete.
    b.OnClick = [&](TTouchControl* s) { seen << (static_cast<TTavroImgBtn*>(s)->Down() ? "down" : "up"); trail.items << "click"; };
    tap(&b, {30, 20});
    EXPECT_EQ(trail.items, QStringList({"down L 30,20", "click", "up L 30,20"}));
    EXPECT_EQ(seen, QStringList({"up"}));
    EXPECT_TRUE(b.Down());
}

TEST(TouchButton, ReleaseOutsideIsNoClickButStillAReleaseAndPushButtonGoesUp)
{
    Host host;
    TTavroImgBtn b(host.get());
    b.show();
    EventTrail trail;
    trail.attach(&b);
    QTest::mousePress(&b, Qt::LeftButton, {}, {10, 10});
    // At x = 300 the release is beyond the right edge of the 120 pixel wide button. The position
    // still reaches the handler unclipped, in the button's own coordinates.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, {300, 10});
    EXPECT_EQ(trail.items, QStringList({"down L 10,10", "up L 300,10"}));
    EXPECT_FALSE(b.Down());
}

TEST(TouchButton, TouchTapActsAsALeftTap)
{
    Host host;
    TTavroImgBtn b(host.get());
    // With the button away from the host's corner, the expected 15,12 also shows that touch
    // positions arrive relative to the button and not to its parent.
    b.move(20, 30);
    b.show();
    b.SetGroupIndex(1);
    EventTrail trail;
    trail.attach(&b);
    touchTap(&b, {15, 12});
    EXPECT_EQ(trail.items, QStringList({"down L 15,12", "click", "up L 15,12"}));
    EXPECT_TRUE(b.Down());
}

TEST(TouchButton, QuickSecondTapIsASecondFullTap)
{
    Host host;
    TTavroImgBtn b(host.get());
    b.show();
    int clicks = 0, downs = 0;
    b.OnClick = [&](TTouchControl*) { ++clicks; };
    b.OnMouseDown = [&](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };
    // Through the window, as the window system delivers it: Qt adds a double
    // click to the second press.
    QTest::mouseDClick(host.get()->windowHandle(), Qt::LeftButton, {}, b.mapTo(host.get(), QPoint(5, 5)));
    // Two taps give exactly two downs and two clicks: the added double click must neither swallow
    // the second tap nor count as a third.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(clicks, 2);
}

TEST(TouchButton, RightButtonRaisesNothingAndChangesNothing)
{
    Host host;
    TTavroImgBtn b(host.get());
    b.show();
    // A left tap would leave this grouped button down, so Down() staying false proves something.
    // An ungrouped button is up after a tap in any case.
    b.SetGroupIndex(2);
    EventTrail trail;
    trail.attach(&b);
    QTest::mouseClick(&b, Qt::RightButton, {}, {5, 5});
    EXPECT_TRUE(trail.items.isEmpty());
    EXPECT_FALSE(b.Down());
}

TEST(TouchButton, DisabledButtonRaisesNothingByMouseOrTouch)
{
    Host host;
    TTavroImgBtn b(host.get());
    b.show();
    b.SetGroupIndex(2);
    b.setEnabled(false);
    EventTrail trail;
    trail.attach(&b);
    tap(&b);
    touchTap(&b, {5, 5});
    EXPECT_TRUE(trail.items.isEmpty());
    EXPECT_FALSE(b.Down());
}

TEST(TouchButton, UngroupedButtonIsAPushButton)
{
    Host host;
    TTavroTrnBtn b(host.get());
    b.show();
    b.SetDown(true);   // ungrouped: any value is taken
    EXPECT_TRUE(b.Down());
    // The release puts an ungrouped button up even when SetDown had set it down before the tap.
    tap(&b);
    EXPECT_FALSE(b.Down());
    tap(&b);
    EXPECT_FALSE(b.Down());
}

TEST(TouchButton, GroupedButtonsAreRadioButtonsOnOneParent)
{
    Host host;
    // The three share parent, class and group number, and all of that is needed for one to release
    // another.
    TTavroImgBtn a(host.get()), b(host.get()), c(host.get());
    for (auto* x : {&a, &b, &c}) {
        x->SetGroupIndex(5);
        x->show();
    }
    tap(&a);
    EXPECT_TRUE(a.Down());
    tap(&b);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(c.Down());
    // The only one down stays down, and its events still come.
    EventTrail trail;
    trail.attach(&b);
    tap(&b);
    EXPECT_TRUE(b.Down());
    EXPECT_EQ(trail.items, QStringList({"down L 10,10", "click", "up L 10,10"}));
}

TEST(TouchButton, AllowAllUpLetsTheLastButtonGoUp)
{
    Host host;
    TTavroImgBtn a(host.get());
    a.show();
    a.SetGroupIndex(5);
    a.SetAllowAllUp(true);
    tap(&a);
    EXPECT_TRUE(a.Down());
    tap(&a);
    EXPECT_FALSE(a.Down());
}

TEST(TouchButton, GroupsSpanNeitherParentsNorClassesNorNumbers)
{
    Host host;
    QWidget panel(host.get());
    // Each of the other buttons differs from "here" in one respect only: the parent, the group
    // number or, for the next one, the class. A failure therefore points at the condition that was
    // missed.
    TTavroImgBtn here(host.get()), elsewhere(&panel), otherNumber(host.get());
    TTavroTrnBtn otherClass(host.get());
    for (TTouchButton* x : std::initializer_list<TTouchButton*>{&here, &elsewhere, &otherClass})
        x->SetGroupIndex(5);
    otherNumber.SetGroupIndex(6);
    elsewhere.SetDown(true);
    otherClass.SetDown(true);
    otherNumber.SetDown(true);
    // This one goes down last, because going down is what releases partners. Had it counted any of
    // the three as a partner, that one would now be up.
    here.SetDown(true);
    EXPECT_TRUE(elsewhere.Down());
    EXPECT_TRUE(otherClass.Down());
    EXPECT_TRUE(otherNumber.Down());
    EXPECT_TRUE(here.Down());
}

TEST(TouchButton, CanBeUpNeedsAnotherPartnerDown)
{
    Host host;
    TTavroImgBtn a(host.get()), b(host.get());
    TTavroImgBtn orphan;
    a.SetGroupIndex(7);
    b.SetGroupIndex(7);
    orphan.SetGroupIndex(7);
    a.SetDown(true);
    EXPECT_FALSE(a.CanBeUp());
    // The call is ignored without an error, since a is the only one down in its group and
    // AllowAllUp is off.
    a.SetDown(false);
    EXPECT_TRUE(a.Down());
    // Another partner pressed down directly (without releasing a) makes room.
    b.SetGroupIndex(0);
    // While b has group number 0, going down releases nobody. Its return to group 7 changes no
    // state either, so a and b are now both down and either may go up.
    b.SetDown(true);
    b.SetGroupIndex(7);
    EXPECT_TRUE(a.CanBeUp());
    // Without a parent there are no partners to find, so the group rule holds the button down
    // until AllowAllUp is set.
    EXPECT_FALSE(orphan.CanBeUp());
    orphan.SetAllowAllUp(true);
    EXPECT_TRUE(orphan.CanBeUp());
}

TEST(TouchButton, GroupIndexZeroThenDownFalseForcesAGroupedButtonUp)
{
    Host host;
    TTavroImgBtn a(host.get());
    a.SetGroupIndex(9);
    a.SetDown(true);
    a.SetDown(false);
    EXPECT_TRUE(a.Down());
    // The number has to go to 0 before SetDown(false). In the other order the group would refuse
    // the call, as it does above.
    a.SetGroupIndex(0);
    a.SetDown(false);
    EXPECT_FALSE(a.Down());
}

TEST(TouchButton, SettingGroupIndexOrAllowAllUpNeitherRepaintsNorChangesDown)
{
    Host host;
    TTavroImgBtn a(host.get()), b(host.get());
    a.show();
    a.SetDown(true);
    b.SetDown(true);
    PaintCounter paints(&a);
    // Drops the paints caused by show() and SetDown(), so that only those of the three setters
    // below are counted.
    paints.reset();
    a.SetGroupIndex(4);
    a.SetAllowAllUp(true);
    a.SetCaptionMargin(10);
    EXPECT_EQ(paints.settled(), 0);
    EXPECT_TRUE(a.Down());
    EXPECT_TRUE(b.Down());
}

TEST(TouchButton, StayingDownInItsGroupNeedsNoRepaintOnRelease)
{
    Host host;
    TTavroImgBtn a(host.get());
    a.show();
    a.SetGroupIndex(5);
    // Already down and alone in its group, the button ends the tap in the state it began with. The
    // release then has nothing new to show, and only the press paints.
    a.SetDown(true);
    PaintCounter paints(&a);
    paints.reset();
    QTest::mousePress(&a, Qt::LeftButton, {}, {5, 5});
    const int afterPress = paints.settled();
    EXPECT_GE(afterPress, 1);   // the pressed face
    QTest::mouseRelease(&a, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(paints.settled(), afterPress);
}

TEST(TouchButton, ShiftSettersRepaintOnlyOnChange)
{
    Host host;
    TTavroImgBtn a(host.get());
    a.show();
    PaintCounter paints(&a);
    paints.reset();
    // 1 is the starting value, so this call changes nothing.
    a.SetCaptionMoveDown(1);
    EXPECT_EQ(paints.settled(), 0);
    a.SetCaptionMoveDown(-1);
    EXPECT_GE(paints.settled(), 1);
}

TEST(TouchButton, HandlerThatThrowsIsLoggedAndGoesNoFurther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldLog = gsLogFile;
    // The log path is a global, so it is pointed into the temporary folder before the tap and put
    // back at the end for the tests that follow.
    gsLogFile = dir.filePath("test.log");
    Host host;
    TTavroImgBtn a(host.get());
    a.show();
    bool upRaised = false;
    // The exception has to be caught inside the control, because Qt does not support exceptions
    // that pass through its event handling.
    a.OnClick = [](TTouchControl*) { throw std::runtime_error("boom"); };
    a.OnMouseUp = [&](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { upRaised = true; };
    tap(&a);
    // Only the failing handler is cut short; the rest of the release, with its OnMouseUp, still
    // runs.
    EXPECT_TRUE(upRaised);
    QFile f(gsLogFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("TTavroImgBtn.OnClick Error:boom"));
    gsLogFile = oldLog;
}

TEST(TouchButton, DisablingDuringAPressDropsThePress)
{
    Host host;
    TTavroImgBtn a(host.get());
    a.show();
    // With a group number a completed tap would leave the button down, so the Down() check below
    // can tell a dropped press from a finished one.
    a.SetGroupIndex(1);
    EventTrail trail;
    trail.attach(&a);
    QTest::mousePress(&a, Qt::LeftButton, {}, {5, 5});
    a.setEnabled(false);
    QTest::mouseRelease(&a, Qt::LeftButton, {}, {5, 5});
    // Enabling the button again does not bring the old press back: neither a click nor an up
    // follows the first down.
    a.setEnabled(true);
    EXPECT_EQ(trail.items, QStringList({"down L 5,5"}));
    EXPECT_FALSE(a.Down());
    // The face is the up face again.
    EXPECT_EQ(shot(&a).pixel(0, 0), ToQColor(clWhite).rgb());
}

// --- looks

TEST(TouchButtonLook, FlatFaceHasARaisedBevelUpAndASunkenOneDown)
{
    TTavroImgBtn b;
    b.resize(40, 20);
    b.SetColorForeground(0x00FF00);   // green face
    b.SetColorLight(clWhite);
    b.SetColorShadow(clNavy);
    const QRgb face = QColor(0, 255, 0).rgb(), light = QColor(Qt::white).rgb(), shadow = ToQColor(clNavy).rgb();
    // At 40 by 20 the outer bevel runs through 0,0 and 39,19 and the inner one through 1,1 and
    // 38,18. The face begins at 2,2.
    QImage up = shot(&b);
    EXPECT_EQ(up.pixel(20, 10), face);
    EXPECT_EQ(up.pixel(0, 0), light);     // outer top-left
    EXPECT_EQ(up.pixel(1, 1), light);     // inner top-left
    EXPECT_EQ(up.pixel(0, 19), light);    // where both paths start and end
    EXPECT_EQ(up.pixel(39, 19), shadow);  // outer bottom-right
    EXPECT_EQ(up.pixel(38, 18), shadow);  // inner bottom-right
    // The light top line stops one pixel short of the corner, so this pixel belongs to the shadow
    // path.
    EXPECT_EQ(up.pixel(39, 0), shadow);   // the right edge from its top
    EXPECT_EQ(up.pixel(1, 18), light);    // inner left edge ends above the inner bottom
    EXPECT_EQ(up.pixel(2, 18), shadow);
    EXPECT_EQ(up.pixel(2, 2), face);

    b.SetDown(true);
    QImage down = shot(&b);
    EXPECT_EQ(down.pixel(0, 0), shadow);
    EXPECT_EQ(down.pixel(39, 19), light);
    EXPECT_EQ(down.pixel(20, 10), face);
}

TEST(TouchButtonLook, DisabledIsSilverWithAWhiteAndGreyBevelAndNoPicture)
{
    TTavroImgBtn b;
    // The picture also sets the size to 30 by 30, which makes 29,29 the bottom right corner. If
    // the disabled look drew the picture, 15,15 would be red.
    b.SetPictureOver(solid({30, 30}, Qt::red));
    b.setEnabled(false);
    QImage img = shot(&b);
    EXPECT_EQ(img.pixel(15, 15), ToQColor(clSilver).rgb());
    EXPECT_EQ(img.pixel(0, 0), ToQColor(clWhite).rgb());
    EXPECT_EQ(img.pixel(29, 29), ToQColor(clGray).rgb());
}

TEST(TouchButtonLook, PicturesChosenByState)
{
    struct Case {
        // over and down tell which pictures the button is given, isDown the state it is then put
        // in.
        bool over, down, isDown;
        QRgb expected;
    };
    const QRgb red = QColor(Qt::red).rgb(), blue = QColor(Qt::blue).rgb();
    const Case cases[] = {
        {true, true, false, red}, {true, true, true, blue},   // both: by state
        {true, false, false, red}, {true, false, true, red},  // only the up picture
        {false, true, false, blue}, {false, true, true, blue}, // only the down picture
    };
    for (const Case& c : cases) {
        // A new button for each row, so no picture is left over from the row before.
        TTavroImgBtn b;
        if (c.over)
            b.SetPictureOver(solid({30, 20}, Qt::red));
        if (c.down)
            b.SetPictureDown(solid({30, 20}, Qt::blue));
        b.SetDown(c.isDown);
        EXPECT_EQ(shot(&b).pixel(15, 10), c.expected) << c.over << c.down << c.isDown;
    }
}

TEST(TouchButtonLook, PressShowsTheDownPictureOrTheSunkenFaceNeverTheUpPicture)
{
    Host host;
    TTavroImgBtn both(host.get()), onlyOver(host.get());
    both.SetPictureOver(solid({30, 20}, Qt::red));
    both.SetPictureDown(solid({30, 20}, Qt::blue));
    onlyOver.SetPictureOver(solid({30, 20}, Qt::red));
    onlyOver.move(0, 100);
    both.show();
    onlyOver.show();
    QTest::mousePress(&both, Qt::LeftButton, {}, {5, 5});
    // The press alone brings up the down picture. This button has no group, so after the release
    // the up picture is back.
    EXPECT_EQ(shot(&both).pixel(15, 10), QColor(Qt::blue).rgb());
    QTest::mouseRelease(&both, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(shot(&both).pixel(15, 10), QColor(Qt::red).rgb());

    QTest::mousePress(&onlyOver, Qt::LeftButton, {}, {5, 5});
    QImage pressed = shot(&onlyOver);
    // A press differs here from the down state: a button that is down and has only an up picture
    // shows that picture, but during a press it falls back to the flat face with the bevel sunken.
    EXPECT_EQ(pressed.pixel(15, 10), ToQColor(onlyOver.ColorForeground()).rgb());
    EXPECT_EQ(pressed.pixel(0, 0), ToQColor(onlyOver.ColorShadow()).rgb());
    QTest::mouseRelease(&onlyOver, Qt::LeftButton, {}, {5, 5});
}

TEST(TouchButtonLook, ImageButtonTakesEachPicturesSizeTextButtonOnlyOnAssignment)
{
    TTavroImgBtn img;
    img.SetPictureOver(solid({60, 30}, Qt::red));
    EXPECT_EQ(img.size(), QSize(60, 30));
    img.SetPictureDown(solid({70, 35}, Qt::blue));
    EXPECT_EQ(img.size(), QSize(60, 30));   // up: the up picture shows
    // The size follows the picture on show, so it changes with the state: 60 by 30 while up, 70 by
    // 35 once down.
    img.SetDown(true);
    EXPECT_EQ(img.size(), QSize(70, 35));

    TTavroTrnBtn trn;
    trn.SetPictureOver(solid({60, 30}, Qt::red));
    EXPECT_EQ(trn.size(), QSize(60, 30));
    // A size set by hand after the assignment must survive the change of state, since this class
    // takes a size only when a picture is assigned.
    trn.resize(100, 40);
    trn.SetDown(true);
    EXPECT_EQ(trn.size(), QSize(100, 40));
    trn.SetPictureDown(QPixmap());   // an empty picture keeps the size
    EXPECT_EQ(trn.size(), QSize(100, 40));
}

TEST(TouchButtonLook, CaptionIsCentredAndJumpsByTwiceTheShift)
{
    TTavroImgBtn b;
    b.resize(120, 50);
    // Face and both bevel colours are white, so the only other pixels are those of the caption and
    // their bounding box gives its position.
    b.SetColorForeground(clWhite);
    b.SetColorLight(clWhite);
    b.SetColorShadow(clWhite);
    b.SetFontColor(clBlack);
    b.setFont(TouchFont(12));
    b.SetCaption("가나");
    const QRect up = nonBackgroundBox(shot(&b), Qt::white, b.rect());
    ASSERT_FALSE(up.isEmpty());
    // Up: centred, then moved one pixel left and up.
    EXPECT_NEAR(up.center().x(), 60 - 1, 2);
    EXPECT_NEAR(up.center().y(), 25 - 1, 3);
    b.SetDown(true);
    const QRect down = nonBackgroundBox(shot(&b), Qt::white, b.rect());
    // With a shift of 1 the caption sits at -1 while up and at +1 while down, which makes a jump
    // of 2 each way.
    EXPECT_EQ(down.topLeft() - up.topLeft(), QPoint(2, 2));

    b.SetCaptionMoveRight(0);
    // A negative shift turns the direction round: +1 while up and -1 while down, so going down
    // moves the caption by -2. With 0 to the right it does not move sideways.
    b.SetCaptionMoveDown(-1);
    const QRect downUp = nonBackgroundBox(shot(&b), Qt::white, b.rect());
    b.SetDown(false);
    const QRect upUp = nonBackgroundBox(shot(&b), Qt::white, b.rect());
    // Lower than centre while up, higher while down.
    EXPECT_EQ(downUp.topLeft() - upUp.topLeft(), QPoint(0, -2));
}

TEST(TouchButtonLook, TwoLineCaptionDrawsTwoCentredLinesAndIsNeverCut)
{
    TTavroImgBtn b;
    b.resize(120, 60);
    b.SetColorForeground(clWhite);
    b.SetColorLight(clWhite);
    b.SetColorShadow(clWhite);
    b.setFont(TouchFont(10));
    b.SetCaption("A\r\nWWWW");
    const QImage img = shot(&b);
    const QRect all = nonBackgroundBox(img, Qt::white, b.rect());
    // The height of one text line. Half of it, counted from the top of the drawn text, bounds the
    // strip in which the first line is looked for, so that the second stays out.
    const int h = QFontMetrics(b.font()).height();
    // The short first line sits centred over the long second line.
    const QRect firstLine = nonBackgroundBox(img, Qt::white, QRect(0, 0, 120, all.top() + h / 2 + 2));
    EXPECT_NEAR(firstLine.center().x(), all.center().x(), 2);
    // More than one line height of drawn text shows that the line end really broke the caption.
    EXPECT_GT(all.height(), h);

    TTavroImgBtn narrow;
    narrow.resize(30, 30);
    narrow.SetColorForeground(clWhite);
    narrow.SetColorLight(clWhite);
    narrow.SetColorShadow(clWhite);
    narrow.setFont(TouchFont(10));
    // Twelve wide letters without a space need far more than 30 pixels, and the caption is neither
    // wrapped nor shortened to fit.
    narrow.SetCaption("WWWWWWWWWWWW");
    const QRect wide = nonBackgroundBox(shot(&narrow), Qt::white, narrow.rect());
    EXPECT_EQ(wide.left(), 0);   // runs past both edges, one line
    EXPECT_EQ(wide.right(), 29);
}
