// The course choice: groups and dishes from the set tables, the counting
// taps, the course quantity, and a course line's dishes shown chosen.
#include "screens/sale/dialogs/u612_CourceModify.h"

#include "SaleDialogFixture.h"
#include "controls/TavroImgBtn.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"

#include <QLineEdit>

namespace {

const QString kCourse = QStringLiteral("C00001");

// Covers opening a course for choosing and reopening it from a bill line. Groups fill rows of nine
// dish buttons, and a button carries its dish code in HelpKeyword, its count in HelpContext and
// its bill line in Tag. Some tests open the same dialog more than once, so what one showing leaves
// behind would show in the next.
class CourseDialog : public SaleDialogTest {
protected:
    // Builds a six-character dish code: Dish(7) is D00007.
    static QString Dish(int n) { return QStringLiteral("D%1").arg(n, 5, 10, QLatin1Char('0')); }

    // The sequence number ties a group to its dishes: AddDish rows with the same number and course
    // belong to this group.
    static void AddGroup(int seq, const QString& name, const QString& course = kCourse)
    {
        AddRow(DM->vtb_SetGrp, {{"IDSEQ", seq}, {"IDITNB", course}, {"IDGPNM", name}});
    }
    static void AddDish(int seq, const QString& code, const QString& course = kCourse)
    {
        AddRow(DM->vtb_SetDtl, {{"ISSEQ", seq}, {"ISITNB", course}, {"ISGUCD", code}});
    }

    // Opens the dialog for a new course. Mode, course, name and price are set before Show. The
    // quantity is left alone, because the dialog itself has to start it at 1.
    void OpenNew()
    {
        dlg.gsItemCode = kCourse;
        dlg.pbMode = false;
        dlg.edt_Name->setText(QStringLiteral("한정식"));
        dlg.edt_Price->setText(QStringLiteral("35,000"));
        Show(dlg);
    }

    // The buttons lie in one array, nine to a row, so row 1, column 2 is index 11. Columns run
    // from 0 to 8; a 9 would already be the next row's first button.
    TKeywordImgBtn* Slot(int row, int column) const { return dlg.btn_Menu[row * 9 + column]; }
    QStringList Row(int row) const
    {
        QStringList captions;
        for (int c = 0; c < 9; ++c)
            captions << Slot(row, c)->Caption();
        return captions;
    }

    TF612_CourceModify dlg;
};

TEST_F(CourseDialog, ShowsTheFirstTenGroups)
{
    for (int g = 1; g <= 12; ++g) {
        AddGroup(g, QStringLiteral("코스%1").arg(g));
        AddItem(Dish(g), QStringLiteral("요리%1").arg(g));
        AddDish(g, Dish(g));
    }
    // Has the same sequence number as the first group but belongs to another course, so its name
    // must not appear.
    AddGroup(1, QStringLiteral("다른 코스"), QStringLiteral("C00002"));
    OpenNew();
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(dlg.pnl_Menu[r]->Caption(), QStringLiteral("코스%1").arg(r + 1));
        EXPECT_EQ(Slot(r, 0)->HelpKeyword, Dish(r + 1));
    }
    // Looks through all the dish buttons, so a dish of the eleventh group would also be noticed at
    // the end of a row that belongs to another group.
    for (const TKeywordImgBtn* dish : dlg.btn_Menu)
        EXPECT_NE(dish->HelpKeyword, Dish(11));
    EXPECT_FALSE(DM->vtb_SetGrp.Filtered());
    EXPECT_FALSE(DM->vtb_SetDtl.Filtered());
    EXPECT_EQ(dlg.edt_Qty->text(), QStringLiteral("1"));
}

TEST_F(CourseDialog, PlacesTheFirstNineDishRowsThatAreItems)
{
    // The group has number 7 and still gets the first row: rows follow the order of the groups,
    // not their numbers.
    AddGroup(7, QStringLiteral("메인"));
    for (int n = 1; n <= 11; ++n) {
        if (n != 3)
            AddItem(Dish(n), QStringLiteral("요리%1").arg(n));
        AddDish(7, Dish(n));
    }
    AddDish(7, QString());
    OpenNew();
    // The limit of nine counts rows of the table, not dishes placed. Rows 1 to 9 are read, the
    // third has no item, and eight dishes move together. The ninth button stays empty although
    // dishes 10 and 11 exist.
    EXPECT_EQ(Row(0), (QStringList{"요리1", "요리2", "요리4", "요리5", "요리6", "요리7", "요리8", "요리9", ""}));
    EXPECT_TRUE(Slot(0, 8)->HelpKeyword.isEmpty());
    EXPECT_EQ(Slot(0, 2)->HelpKeyword, Dish(4));
    EXPECT_EQ(Slot(0, 2)->Hint, QStringLiteral("요리4"));
}

TEST_F(CourseDialog, NamesAreShortNamesWrappedToTenBytes)
{
    AddGroup(1, QStringLiteral("후식"));
    AddItem(Dish(1), QStringLiteral("긴 이름"), QStringLiteral("수정과와식혜세트"));
    // The short name wins over the full one. Its eight syllables are 16 bytes, so five go on the
    // first line and three on the second. The dish below has no short name and shows its full
    // name.
    AddItem(Dish(2), QStringLiteral("녹차"));
    AddDish(1, Dish(1));
    AddDish(1, Dish(2));
    OpenNew();
    EXPECT_EQ(Slot(0, 0)->Caption(), QStringLiteral("수정과와식\r\n혜세트"));
    EXPECT_EQ(Slot(0, 1)->Caption(), QStringLiteral("녹차"));
}

TEST_F(CourseDialog, AGroupsOnlyDishIsChosenByDefault)
{
    // Three groups with one, two and no dishes. Only the first leaves no choice, so only its dish
    // is already pressed when the dialog opens.
    AddGroup(1, QStringLiteral("스프"));
    AddGroup(2, QStringLiteral("메인"));
    AddGroup(3, QStringLiteral("빈 그룹"));
    AddItem(Dish(1), QStringLiteral("스프"));
    AddItem(Dish(2), QStringLiteral("스테이크"));
    AddItem(Dish(3), QStringLiteral("파스타"));
    AddDish(1, Dish(1));
    AddDish(2, Dish(2));
    AddDish(2, Dish(3));
    OpenNew();
    EXPECT_TRUE(Slot(0, 0)->Down());
    EXPECT_FALSE(Slot(1, 0)->Down());
    EXPECT_FALSE(Slot(1, 1)->Down());
    EXPECT_FALSE(Slot(2, 0)->Down());   // no dish: nothing to choose
}

TEST_F(CourseDialog, TapsCountUpAndDownInTheirModes)
{
    AddGroup(1, QStringLiteral("메인"));
    AddItem(Dish(1), QStringLiteral("갈비"));
    // The second dish is needed: a group's only dish would be chosen on opening, and the counting
    // has to start from a released button.
    AddItem(Dish(2), QStringLiteral("불고기"));
    AddDish(1, Dish(1));
    AddDish(1, Dish(2));
    OpenNew();
    TKeywordImgBtn* dish = Slot(0, 0);
    Tap(dlg.btn_Up);
    EXPECT_TRUE(dlg.btn_Up->Down());
    // The dish goes from 0 to 3, one for each tap. The count is kept in HelpContext and shown in
    // brackets below the name.
    for (int i = 0; i < 3; ++i)
        Tap(dish);
    EXPECT_TRUE(dish->Down());
    EXPECT_EQ(dish->HelpContext, 3);
    EXPECT_EQ(dish->Caption(), QStringLiteral("갈비\r\n(3)"));
    EXPECT_FALSE(Slot(0, 1)->Down());
    Tap(dlg.btn_Down);
    EXPECT_FALSE(dlg.btn_Up->Down());   // one mode at a time
    Tap(dish);
    EXPECT_TRUE(dish->Down());
    EXPECT_EQ(dish->Caption(), QStringLiteral("갈비\r\n(2)"));
    // Two more taps take the count from 2 to 0. At 0 the button is released and the caption loses
    // its brackets.
    Tap(dish);
    Tap(dish);
    EXPECT_FALSE(dish->Down());
    EXPECT_EQ(dish->HelpContext, 0);
    EXPECT_EQ(dish->Caption(), QStringLiteral("갈비"));
    Tap(dish);   // below nothing: stays released
    EXPECT_FALSE(dish->Down());
    EXPECT_EQ(dish->HelpContext, 0);
    // One entry for each of the nine taps. A dish is logged with its caption after the tap, so the
    // first tap already reads (1), and the last two read the bare name.
    EXPECT_EQ(LogLines(), (QStringList{"TF612_CourceModify:수량증가", "TF612_CourceModify:갈비 (1)",
                                       "TF612_CourceModify:갈비 (2)", "TF612_CourceModify:갈비 (3)",
                                       "TF612_CourceModify:수량감소", "TF612_CourceModify:갈비 (2)",
                                       "TF612_CourceModify:갈비 (1)", "TF612_CourceModify:갈비",
                                       "TF612_CourceModify:갈비"}));
}

TEST_F(CourseDialog, WithoutAModeATapTogglesAndClearsTheCount)
{
    AddGroup(1, QStringLiteral("메인"));
    AddItem(Dish(1), QStringLiteral("갈비"));
    AddItem(Dish(2), QStringLiteral("불고기"));
    AddDish(1, Dish(1));
    AddDish(1, Dish(2));
    OpenNew();
    Tap(dlg.btn_Up);
    // Gives the first dish a count of 1, so the later tap without a mode has something to clear.
    Tap(Slot(0, 0));
    Tap(dlg.btn_Up);   // mode off again
    EXPECT_FALSE(dlg.btn_Up->Down());
    Tap(Slot(0, 1));
    EXPECT_TRUE(Slot(0, 1)->Down());
    EXPECT_TRUE(Slot(0, 0)->Down());   // dishes of a group do not release each other
    // Without a mode the tap releases the chosen dish and drops its count at once, instead of
    // counting down.
    Tap(Slot(0, 0));
    EXPECT_FALSE(Slot(0, 0)->Down());
    EXPECT_EQ(Slot(0, 0)->Caption(), QStringLiteral("갈비"));
    Tap(Slot(0, 2));   // a slot without dish never stays chosen
    EXPECT_FALSE(Slot(0, 2)->Down());
}

TEST_F(CourseDialog, CafeTerminalsOfferNoCountingModes)
{
    AddGroup(1, QStringLiteral("메인"));
    AddItem(Dish(1), QStringLiteral("갈비"));
    AddItem(Dish(2), QStringLiteral("불고기"));
    AddDish(1, Dish(1));
    AddDish(1, Dish(2));
    for (QChar mode : {u'2', u'3', u'4'}) {
        gConfig.PosMode = mode;
        OpenNew();
        // Terminal modes 2 and 3 hide the counting buttons and mode 4 shows them. Visibility is
        // asked relative to the dialog, so the answer depends on the buttons and not on the window
        // being on screen.
        EXPECT_EQ(dlg.btn_Up->isVisibleTo(&dlg), mode == u'4');
        EXPECT_EQ(dlg.btn_Down->isVisibleTo(&dlg), mode == u'4');
        // Hidden so that the next round's OpenNew shows the dialog again and the new mode is
        // applied.
        dlg.hide();
    }
}

TEST_F(CourseDialog, TheQuantityStaysAtOneOrMore)
{
    OpenNew();
    // At 1 the minus button changes nothing. Two taps on plus give 3 and one on minus gives 2.
    Tap(dlg.tib_Skl2);
    EXPECT_EQ(dlg.edt_Qty->text(), QStringLiteral("1"));
    Tap(dlg.tib_Skl1);
    Tap(dlg.tib_Skl1);
    EXPECT_EQ(dlg.edt_Qty->text(), QStringLiteral("3"));
    Tap(dlg.tib_Skl2);
    EXPECT_EQ(dlg.CourseQty(), 2);
    Tap(dlg.tib_Sst1);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_FALSE(dlg.isVisible());
    // The quantity can still be read after the dialog has closed, which is when a caller needs it.
    EXPECT_EQ(dlg.CourseQty(), 2);
    EXPECT_EQ(LogLines().last(), QStringLiteral("TF612_CourceModify:확  인"));
}

TEST_F(CourseDialog, CancelAndCloseAnswerCancel)
{
    // The two buttons have different types, and a braced list in a range loop needs a single one,
    // hence the casts to QWidget.
    for (QWidget* button : {static_cast<QWidget*>(dlg.tib_Prc5), static_cast<QWidget*>(dlg.TavroTrnBtn1)}) {
        OpenNew();
        Tap(button);
        EXPECT_EQ(dlg.result(), mrCancel);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(LogLines(), (QStringList{"TF612_CourceModify:취  소", "TF612_CourceModify:"}));
}

TEST_F(CourseDialog, ChangeModeShowsTheDishesOnTheCourseLine)
{
    AddGroup(1, QStringLiteral("메인"));
    AddGroup(2, QStringLiteral("후식"));
    AddItem(Dish(1), QStringLiteral("갈비"));
    AddItem(Dish(2), QStringLiteral("불고기"));
    AddItem(Dish(3), QStringLiteral("식혜"));
    AddDish(1, Dish(1));
    AddDish(1, Dish(2));
    AddDish(2, Dish(3));
    // Dish 1 is in both groups, so its one bill line must show as chosen in two places. With two
    // dishes in each group, none is chosen by default and mistaken for one from the bill.
    AddDish(2, Dish(1));
    // Writes a bill line. A dish points to its course through PARENTID, which holds the ITEM_IDX
    // of the course line; a course line has 0 there.
    const auto line = [](int idx, int parent, const QString& code, double qty, bool cancelled = false) {
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", idx}, {"PARENTID", parent}, {"ITEM_CODE", code}, {"ITEM_QTY", qty},
                             {"CANCEL_ON", cancelled}});
    };
    line(500, 0, kCourse, 2);
    line(501, 500, Dish(1), 2);
    line(502, 500, Dish(2), 1, true);   // cancelled: not chosen
    line(503, 600, Dish(3), 1);         // another course's dish
    line(600, 0, kCourse, 1);
    // Puts the cursor on the course line, so the check further down can tell whether the dialog
    // went back there after searching the lines for dishes.
    ASSERT_TRUE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_IDX"), 500));

    dlg.gsItemCode = kCourse;
    dlg.pbMode = true;
    dlg.piItemIdx = 500;
    // In change mode the caller supplies the quantity, and the dialog must keep it instead of
    // starting again at 1.
    dlg.edt_Qty->setText(QStringLiteral("2"));
    Show(dlg);
    EXPECT_EQ(dlg.edt_Qty->text(), QStringLiteral("2"));
    for (TKeywordImgBtn* dish : {Slot(0, 0), Slot(1, 1)}) {
        EXPECT_TRUE(dish->Down());
        EXPECT_EQ(dish->HelpContext, 2);
        // Tag is the ITEM_IDX of the dish's own line and HelpContext is its quantity. Dishes
        // without a valid line under this course have 0 in both.
        EXPECT_EQ(dish->Tag, 501);
        EXPECT_EQ(dish->Caption(), QStringLiteral("갈비\r\n(2)"));
    }
    for (TKeywordImgBtn* dish : {Slot(0, 1), Slot(1, 0)}) {
        EXPECT_FALSE(dish->Down());
        EXPECT_EQ(dish->Tag, 0);
        EXPECT_EQ(dish->HelpContext, 0);
    }
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(), 500);   // still on the course line

    // A new course afterwards shows nothing of it.
    Tap(dlg.tib_Prc5);
    // The bill lines are still there and piItemIdx is still 500; only pbMode has changed. The
    // dialog must go by the mode and clear the tags, counts and captions of the last showing.
    OpenNew();
    EXPECT_FALSE(Slot(0, 0)->Down());
    EXPECT_EQ(Slot(0, 0)->Tag, 0);
    EXPECT_EQ(Slot(0, 0)->Caption(), QStringLiteral("갈비"));
}

TEST_F(CourseDialog, DrawsItsWindow)
{
    for (int g = 1; g <= 4; ++g) {
        AddGroup(g, QStringLiteral("코스%1").arg(g));
        // The groups get 3, 4, 5 and 6 dishes. Codes join group and dish, so the third dish of
        // group 2 is D00023 and no code occurs twice.
        for (int d = 1; d <= 2 + g; ++d) {
            const QString code = Dish(g * 10 + d);
            AddItem(code, QStringLiteral("요리%1-%2").arg(g).arg(d));
            AddDish(g, code);
        }
    }
    OpenNew();
    // Counts one dish up to 2, so the picture also contains a pressed mode button and a dish with
    // its count.
    Tap(dlg.btn_Up);
    Tap(Slot(1, 2));
    Tap(Slot(1, 2));
    const QImage img = Picture(dlg, QStringLiteral("TF612_CourceModify"));
    EXPECT_EQ(img.size(), QSize(1024, 768) * img.devicePixelRatio());
    EXPECT_EQ(Slot(0, 0)->size(), QSize(81, 57));
}

} // namespace
