// The one-of-fourteen choice: cook states of an item, components of a set,
// and the store's staff (head office, else the local copy).
#include "screens/sale/dialogs/U624_CookOption.h"

#include "SaleDialogFixture.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"
#include "support/LocalTerminalTest.h"

#include <QLabel>

namespace {

// Captions are read in btn_Opt order, so a position in the list is a button's place, and comparing
// whole lists checks the place as well as the text.
QStringList Captions(const TF624_CookOption& dlg)
{
    QStringList captions;
    for (const TKeywordTrnBtn* button : dlg.btn_Opt)
        captions << button->Caption();
    return captions;
}

// HelpKeyword holds the code behind a button. The tests expect the tapped button's code in
// psItemCode afterwards, so these codes are the possible answers of the dialog, in button order.
QStringList Keywords(const TF624_CookOption& dlg)
{
    QStringList codes;
    for (const TKeywordTrnBtn* button : dlg.btn_Opt)
        codes << button->HelpKeyword;
    return codes;
}

// Fills an expected list with null strings up to kButtons, so a test names the leading buttons and
// still checks that the rest are empty. Qt compares a null string equal to an empty one. A list
// that is already longer comes back unchanged, and the comparison then fails on its size.
QStringList Padded(QStringList list)
{
    while (list.size() < TF624_CookOption::kButtons)
        list << QString();
    return list;
}

class CookOptionDialog : public SaleDialogTest {
protected:
    // The mode and the item code have to be in place before Show, because the dialog fills its
    // buttons from them. psItemCode works both ways: it brings in the item or set, and after a
    // choice it holds the chosen code.
    void Open(quint8 mode, const QString& item)
    {
        dlg.pbItemMode = mode;
        dlg.psItemCode = item;
        dlg.lb_ItemName->setText(QStringLiteral("비빔밥"));
        Show(dlg);
    }
    TF624_CookOption dlg;
};

TEST_F(CookOptionDialog, CookStatesKeepTheirPlaces)
{
    AddCode(QStringLiteral("59"), QStringLiteral("001"), QStringLiteral("보통"));
    // The third state has a long name and a short one. The expected caption comes from the short
    // one, broken after five syllables, which is ten bytes at two bytes a syllable.
    AddCode(QStringLiteral("59"), QStringLiteral("003"), QStringLiteral("아주아주매운맛으로"), QStringLiteral("아주매운맛으로"));
    // Code 002 exists under group 54 but not under 59, so the second state finds no name. Its
    // button must stay blank and keep its place, and 003 must not move up into it.
    AddCode(QStringLiteral("54"), QStringLiteral("002"), QStringLiteral("다른 그룹"));
    for (const char* code : {"001", "002", "003"})
        AddRow(DM->vtb_CKST, {{"IRITNB", "000010"}, {"IRJORI", code}});
    // A state of another item, which must not show up as a further button.
    AddRow(DM->vtb_CKST, {{"IRITNB", "000011"}, {"IRJORI", "001"}});
    // This filter rejects every record of the code table. The names must be found all the same, so
    // the lookup may not depend on a filter left on by somebody else.
    DM->vtb_CMCD.SetFilter([](const TRecordView&) { return false; });
    DM->vtb_CMCD.SetFiltered(true);

    Open(0, QStringLiteral("000010"));
    EXPECT_EQ(dlg.lb_Title->text(), QStringLiteral("조리 상태"));
    EXPECT_TRUE(dlg.lb_MenuCaption->isVisibleTo(&dlg));
    EXPECT_EQ(Captions(dlg), Padded({"보통", "", "아주매운맛\r\n으로"}));
    EXPECT_EQ(Keywords(dlg), Padded({"001", "", "003"}));

    Tap(dlg.btn_Opt[1]);   // an empty button chooses nothing
    EXPECT_TRUE(dlg.isVisible());
    Tap(dlg.btn_Opt[2]);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.psItemCode, QStringLiteral("003"));
    // The tap on the empty button is logged too, with nothing after the colon. In the second entry
    // the caption's line break has become a space, which keeps the entry on one line.
    EXPECT_EQ(LogLines(), (QStringList{"TF624_CookOption:", "TF624_CookOption:아주매운맛 으로"}));
}

TEST_F(CookOptionDialog, OnlyTheFirstFourteenStatesAreOffered)
{
    for (int n = 1; n <= 16; ++n) {
        // Pads the number to three digits, so 7 becomes 007 and 16 becomes 016.
        const QString code = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        AddCode(QStringLiteral("59"), code, QStringLiteral("상태%1").arg(n));
        AddRow(DM->vtb_CKST, {{"IRITNB", "000010"}, {"IRJORI", code}});
    }
    Open(0, QStringLiteral("000010"));
    EXPECT_EQ(Captions(dlg).first(), QStringLiteral("상태1"));
    // Sixteen states meet fourteen buttons: the last button shows state 14, and 15 and 16 are left
    // out.
    EXPECT_EQ(Captions(dlg).last(), QStringLiteral("상태14"));
}

TEST_F(CookOptionDialog, CloseAnswersCancelAndKeepsTheItem)
{
    Open(0, QStringLiteral("000010"));
    Tap(dlg.TavroTrnBtn3);
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_FALSE(dlg.isVisible());
    // After a cancel psItemCode still holds the item the dialog was opened with, not a choice. A
    // caller has to look at result() before reading it.
    EXPECT_EQ(dlg.psItemCode, QStringLiteral("000010"));
    EXPECT_EQ(LogLines(), QStringList{"TF624_CookOption:"});
}

TEST_F(CookOptionDialog, SetComponentsFillTheButtonsInOrder)
{
    AddItem(QStringLiteral("000100"), QStringLiteral("세트"));
    AddItem(QStringLiteral("000001"), QStringLiteral("콜라"), QString(), 1500);
    // The short name has six syllables. The caption keeps five of them, ten bytes, and drops the
    // sixth, since the second line belongs to the price. A cook state's name is wrapped instead of
    // cut.
    AddItem(QStringLiteral("000002"), QStringLiteral("감자튀김 라지 사이즈"), QStringLiteral("감자튀김라지"), 2000);
    // Item 3 is left out on purpose, and item 17 exists without being a component of the set.
    for (int n = 4; n <= 17; ++n)
        AddItem(QStringLiteral("0000%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("메뉴%1").arg(n), {}, 100 * n);
    // Sixteen components, the third of them no item.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        AddRow(DM->vtb_SetDtl, {{"ISITNB", "000100"}, {"ISGUCD", QStringLiteral("0000%1").arg(n, 2, 10, QLatin1Char('0'))}});
    // A component of another set, which must not appear among the buttons of set 000100.
    AddRow(DM->vtb_SetDtl, {{"ISITNB", "000200"}, {"ISGUCD", "000001"}});
    // As with the cook states, a filter that rejects every item must not keep the dialog from
    // finding names and prices.
    DM->vtb_ITM.SetFilter([](const TRecordView&) { return false; });
    DM->vtb_ITM.SetFiltered(true);

    Open(1, QStringLiteral("000100"));
    EXPECT_EQ(dlg.lb_Title->text(), QStringLiteral("구성품 선택"));
    const QStringList captions = Captions(dlg);
    EXPECT_EQ(captions[0], QStringLiteral("콜라\r\n(1,500)"));
    EXPECT_EQ(captions[1], QStringLiteral("감자튀김라\r\n(2,000)"));
    // A component without an item takes no button, so the later ones move up: item 4 is on the
    // third button and item 15 on the fourteenth. Fifteen of the sixteen components are items, so
    // item 16 no longer fits.
    EXPECT_EQ(captions[2], QStringLiteral("메뉴4\r\n(400)"));
    EXPECT_EQ(captions[13], QStringLiteral("메뉴15\r\n(1,500)"));
    EXPECT_EQ(Keywords(dlg)[2], QStringLiteral("000004"));
    // The component table is expected to be still filtered once the buttons are filled. The course
    // dialog, by contrast, is expected to leave its set tables unfiltered.
    EXPECT_TRUE(DM->vtb_SetDtl.Filtered());

    Tap(dlg.btn_Opt[1]);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.psItemCode, QStringLiteral("000002"));
}

TEST_F(CookOptionDialog, FewerComponentsLeaveTheRestEmpty)
{
    AddItem(QStringLiteral("000001"), QStringLiteral("콜라"), QString(), 1500);
    // The set itself has no item record here; the component's own record is enough to fill a
    // button.
    AddRow(DM->vtb_SetDtl, {{"ISITNB", "000100"}, {"ISGUCD", "000001"}});
    Open(1, QStringLiteral("000100"));
    EXPECT_EQ(Captions(dlg), Padded({"콜라\r\n(1,500)"}));
}

TEST_F(CookOptionDialog, DrawsItsWindow)
{
    AddCode(QStringLiteral("59"), QStringLiteral("001"), QStringLiteral("보통"));
    AddCode(QStringLiteral("59"), QStringLiteral("002"), QStringLiteral("곱빼기"));
    for (const char* code : {"001", "002"})
        AddRow(DM->vtb_CKST, {{"IRITNB", "000010"}, {"IRJORI", code}});
    Open(0, QStringLiteral("000010"));
    const QImage img = Picture(dlg, QStringLiteral("TF624_CookOption"));
    // The picture is measured in device pixels and the window in logical ones, hence the factor:
    // at a ratio of 2 the image is 1312 by 374. The button below is a widget, so its size needs no
    // factor.
    EXPECT_EQ(img.size(), QSize(656, 187) * img.devicePixelRatio());
    EXPECT_EQ(dlg.btn_Opt[0]->size(), QSize(85, 54));
}

// --- staff -------------------------------------------------------------------

class StaffChoice : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function but not this one. Without
        // this check the rows below would be written to a terminal that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Adds a job title under group 14 of the code table. Staff rows refer to it through
        // ABJIKK.
        const auto title = [](const char* code, const char* name) {
            DM->vtb_CMCD.Append();
            DM->vtb_CMCD.FieldByName(QStringLiteral("CDGUCD")).SetAsString(QStringLiteral("14"));
            DM->vtb_CMCD.FieldByName(QStringLiteral("CDSSCD")).SetAsString(QString::fromLatin1(code));
            DM->vtb_CMCD.FieldByName(QStringLiteral("CDNAME")).SetAsString(QString::fromUtf8(name));
            DM->vtb_CMCD.Post();
        };
        title("010", "과장");
        // This title has three syllables and the expected caption shows two of them, so a title is
        // shortened behind the name.
        title("020", "부장님");
        // The store comes first in the parameters but second in the statement: the number fills %1
        // and the store %2. Keep the order of the arg call when changing either.
        const auto staff = [this](const char* store, const char* number, const char* name, const char* job) {
            Local(QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, ABNAME, ABJIKK) "
                                     "VALUES ('9999', '%1', '%2', '%3', '%4')")
                          .arg(QString::fromLatin1(number), QString::fromLatin1(store), QString::fromUtf8(name),
                               QString::fromLatin1(job)));
        };
        // The rows go in out of number order, so the sorted buttons cannot come from the order of
        // insertion. Two people share a name, one has a job code without a title, and one belongs
        // to another store.
        staff("9999", "00000300", "홍길동", "020");
        staff("9999", "00000100", "홍길동", "010");
        staff("9999", "00000200", "김철수", "999");
        staff("8888", "00000400", "다른매장", "010");
    }

    QStringList LogLines()
    {
        QStringList lines;
        // Cuts the first 23 characters off each log line, so the tests compare just the text
        // behind them. Skipping empty parts drops the piece after the last line break.
        for (const QString& line : Home().Log().split(u'\n', Qt::SkipEmptyParts))
            lines << line.mid(23);
        return lines;
    }

    void Open(TF624_CookOption& dlg)
    {
        dlg.pbItemMode = 2;
        // Clears any earlier result, so the one read after a tap comes from this showing.
        dlg.setResult(0);
        dlg.show();
    }
};

TEST_P(StaffChoice, ShowsTheStoresStaffWithTheirTitles)
{
    TF624_CookOption dlg;
    Open(dlg);
    EXPECT_EQ(dlg.lb_Title->text(), QStringLiteral("직원 선택"));
    EXPECT_FALSE(dlg.lb_MenuCaption->isVisibleTo(&dlg));
    // The order follows the staff number. Job 999 has no title, so the second button shows the
    // bare name, and the person of store 8888 is missing.
    EXPECT_EQ(Captions(dlg), Padded({"홍길동과장", "김철수", "홍길동부장"}));
    EXPECT_EQ(Keywords(dlg), Padded({"00000100", "00000200", "00000300"}));

    QTest::mouseClick(dlg.btn_Opt[2], Qt::LeftButton, {}, dlg.btn_Opt[2]->rect().center());
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.psItemCode, QStringLiteral("00000300"));
    // psName is the name without the title that the button and the log show. The code tells the
    // two people of the same name apart.
    EXPECT_EQ(dlg.psName, QStringLiteral("홍길동"));
    EXPECT_EQ(LogLines(), QStringList{"TF624_CookOption:홍길동부장"});
}

TEST_P(StaffChoice, AFailingHeadOfficeLeavesTheLocalCopy)
{
    gConfig.localyn = QStringLiteral("0");
    gConfig.CnChkSerIn = true;   // online, but no channel to the head office
    TF624_CookOption dlg;
    Open(dlg);
    // The list is the same as without the head office: the failed request costs one log line and
    // the local rows still fill the buttons.
    EXPECT_EQ(Keywords(dlg), Padded({"00000100", "00000200", "00000300"}));
    ASSERT_EQ(LogLines().size(), 1);
    // Just the start of the line is compared, because the error text behind it is not part of what
    // the test fixes.
    EXPECT_TRUE(LogLines().first().startsWith(QStringLiteral("TF624_CookOption.StaffList Error:")));
}

TEST_P(StaffChoice, WithoutStaffEveryButtonIsEmpty)
{
    Local(QStringLiteral("DELETE FROM F0050"));
    TF624_CookOption dlg;
    // Old text is put on the buttons first. Otherwise they would be empty from the start, and the
    // test could not tell whether opening the dialog clears captions and hints.
    for (TKeywordTrnBtn* button : dlg.btn_Opt) {
        button->SetCaption(QStringLiteral("예전"));
        button->Hint = QStringLiteral("예전");
    }
    Open(dlg);
    EXPECT_EQ(Captions(dlg), Padded({}));
    for (TKeywordTrnBtn* button : dlg.btn_Opt)
        EXPECT_TRUE(button->Hint.isEmpty());
}

KV_DATABASE_TEST_SUITE(StaffChoice);

} // namespace
