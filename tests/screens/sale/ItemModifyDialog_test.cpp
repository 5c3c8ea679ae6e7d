// The quantity and bell dialog: bells numbered from the settings, a bell tap
// answering the bell, the keypad typing the quantity.
#include "screens/sale/dialogs/u611_ItemModify.h"

#include "SaleDialogFixture.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Checks the dialog that either picks a numbered bell or changes a quantity. Open writes the bell
// range to the global settings and the texts to the window before showing it, since the bells take
// their numbers at that point. A tap then ends in one of three ways: a numbered bell answers OK
// with its number in psnumb, OK or a blank bell answers with psnumb empty, and cancel or close
// answers mrCancel. The tests tell these apart by result(), psnumb and the log lines.
class ItemModifyDialog : public SaleDialogTest {
protected:
    void Open(int startbell, int endbell, const QString& qty = QStringLiteral("3"))
    {
        gConfig.startbell = qint16(startbell);
        gConfig.endbell = qint16(endbell);
        dlg.pnl_ItemName->setText(QStringLiteral("아메리카노"));
        dlg.edt_Qty->setText(qty);
        Show(dlg);
    }

    QStringList Bells() const
    {
        QStringList captions;
        for (const TKeywordTrnBtn* bell : dlg.btn_Opt)
            captions << bell->Caption();
        return captions;
    }

    void Keys(std::initializer_list<int> tags)
    {
        for (int tag : tags)
            Tap(NumPad::Key(&dlg, tag));
    }

    TF611_ItemModify dlg;
};

// Builds the expected captions: the numbers from first to last, both included, then the given
// count of empty ones. With from above to, as in Numbers(0, -1, 35), the loop does not run and
// only blanks remain.
QStringList Numbers(int from, int to, int blanks)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << QString::number(n);
    for (int i = 0; i < blanks; ++i)
        list << QString();
    return list;
}

TEST_F(ItemModifyDialog, NumbersTheBellsFromTheSettings)
{
    struct Case {
        int start, end;
        QStringList shown;
    };
    // Each list has 35 entries to match the 35 buttons: 1 to 20 leaves 15 blanks, and 101 to 150
    // is cut off at 135.
    const Case cases[] = {
        {1, 20, Numbers(1, 20, 15)},
        {101, 135, Numbers(101, 135, 0)},
        {101, 150, Numbers(101, 135, 0)},   // only 35 bells fit
        {5, 4, Numbers(0, -1, 35)},         // none offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.start).arg(c.end).toStdString());
        // A fresh window is needed because a reused one keeps old captions past the end of a
        // narrower range.
        TF611_ItemModify fresh;
        gConfig.startbell = qint16(c.start);
        gConfig.endbell = qint16(c.end);
        Show(fresh);
        QStringList shown, keywords;
        for (const TKeywordTrnBtn* bell : fresh.btn_Opt) {
            shown << bell->Caption();
            keywords << bell->HelpKeyword;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(keywords, c.shown);
        // The range never reaches this button, so it has to stay hidden whatever the settings are.
        EXPECT_FALSE(fresh.btn_Opt36->isVisibleTo(&fresh));
    }
}

TEST_F(ItemModifyDialog, BellsPastANarrowerRangeKeepWhatTheyShowed)
{
    Open(1, 10);
    // Closes the window so that the second Open shows it again and renumbers the bells.
    Tap(dlg.TavroTrnBtn3);
    Open(21, 23);
    // Only the first three bells get new numbers; 4 to 10 remain from the first opening, and the
    // eleventh was blank from the start.
    EXPECT_EQ(Bells().mid(0, 11), (QStringList{"21", "22", "23", "4", "5", "6", "7", "8", "9", "10", ""}));
}

TEST_F(ItemModifyDialog, ABellTapAnswersTheBell)
{
    Open(1, 20);
    // Index 6 is the seventh button, so with the range starting at 1 it carries 7.
    Tap(dlg.btn_Opt[6]);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.psnumb, QStringLiteral("7"));
    EXPECT_EQ(LogLines(), QStringList{"TF611_ItemModify:7"});
}

TEST_F(ItemModifyDialog, ATapOnABlankBellIsAQuantityChange)
{
    // The range 5 to 4 is empty, so the button tapped next has no number. The quantity must come
    // back as it was given.
    Open(5, 4, QStringLiteral("2"));
    Tap(dlg.btn_Opt[0]);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_TRUE(dlg.psnumb.isEmpty());
    EXPECT_EQ(dlg.edt_Qty->text(), QStringLiteral("2"));
    EXPECT_EQ(LogLines(), QStringList{"TF611_ItemModify:"});
}

TEST_F(ItemModifyDialog, TheFirstDigitReplacesTheOldQuantity)
{
    Open(1, 20);
    EXPECT_EQ(dlg.edt_Qty->selectedText(), QStringLiteral("3"));
    Keys({1, 2, NumPad::tagOK});
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.edt_Qty->text(), QStringLiteral("12"));
    EXPECT_TRUE(dlg.psnumb.isEmpty());
    // One line each for 1, 2 and OK; the text after the colon is empty for keypad keys.
    EXPECT_EQ(LogLines(), QStringList(3, QStringLiteral("TF611_ItemModify:")));
}

TEST_F(ItemModifyDialog, KeypadEditsTheQuantity)
{
    struct Case {
        std::initializer_list<int> keys;
        const char* text;
    };
    // Each case starts from "1,250" fully selected. After a clear the 7 replaces the 0 and does
    // not give "07". The next key leaves both text and caret alone, so 9 and 8 join to "98". Of
    // the eleven digits the last two are dropped.
    const Case cases[] = {
        {{NumPad::tagClear}, "0"},
        {{NumPad::tagClear, 7}, "7"},
        {{4, 5, NumPad::tagBack}, "4"},
        {{NumPad::tagBack}, ""},   // the selected text goes first
        {{9, NumPad::tagNext, 8}, "98"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}, "123456789"},   // nine digits at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Open(1, 20, QStringLiteral("1,250"));
        Keys(c.keys);
        EXPECT_EQ(dlg.edt_Qty->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(dlg.isVisible());
        // The same window serves all the cases, so it is hidden here for the next Open to show and
        // select afresh.
        dlg.hide();
    }
}

TEST_F(ItemModifyDialog, CancelAndCloseChangeNothing)
{
    for (bool close : {false, true}) {
        Open(1, 20);
        // Types a digit first, so that leaving is tried after an edit and not just on an untouched
        // window.
        Keys({5});
        Tap(close ? static_cast<QWidget*>(dlg.TavroTrnBtn3) : NumPad::Key(&dlg, NumPad::tagCancel));
        EXPECT_EQ(dlg.result(), mrCancel);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(dlg.psnumb.isEmpty());
        EXPECT_EQ(LogLines().last(), QStringLiteral("TF611_ItemModify:"));
    }
}

TEST_F(ItemModifyDialog, DrawsItsWindow)
{
    Open(1, 30);
    const QImage img = Picture(dlg, QStringLiteral("TF611_ItemModify"));
    EXPECT_EQ(img.size(), QSize(711, 422) * img.devicePixelRatio());
    EXPECT_EQ(dlg.lb_Title->text(), QStringLiteral("수량입력"));
}

} // namespace
