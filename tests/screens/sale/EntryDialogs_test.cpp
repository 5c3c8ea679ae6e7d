// The open-item and weight windows: the keypad on the current edit, the
// amount text of the open item, and the weight and amount computing each
// other.
#include "screens/sale/dialogs/u613_TempItems.h"
#include "screens/sale/dialogs/u613_Weight.h"

#include "SaleDialogFixture.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Drives the open-item and weight windows through their on-screen keypads and checks the edits,
// the answers and the log lines. EntryDialog holds one window per test and turns key tags and
// digit strings into taps on it. Each derived fixture adds an Open that fills the edits first and
// shows the window last, because the checks expect the text to be selected and adjusted once it is
// shown. The tests then read the window's public edits, its result and LogLines(). The arithmetic
// test needs no window, since it calls static functions.
template <class Window>
class EntryDialog : public SaleDialogTest {
protected:
    void Keys(std::initializer_list<int> tags)
    {
        for (int tag : tags)
            Tap(NumPad::Key(&dlg, tag));
    }
    // Takes plain digits only: digitValue() gives -1 for any other character, so an amount goes in
    // as "1500" and not as "1,500".
    void Digits(const QString& digits)
    {
        for (QChar c : digits)
            Tap(NumPad::Key(&dlg, c.digitValue()));
    }
    // Sends a release with no press before it, so the tests that use it depend on the windows
    // reacting to the release.
    static void Release(QWidget* edit) { QTest::mouseRelease(edit, Qt::LeftButton, {}, edit->rect().center()); }

    Window dlg;
};

// --- the open item -----------------------------------------------------------

class TempItemsDialog : public EntryDialog<TF613_TempItems> {
protected:
    // The caller's protocol on a bill line of DV_QTY dvQty and price 1,500.
    void Open(int dvQty)
    {
        AddRow(DM->vtb_DTL, {{"ITEM_CODE", "000100"}, {"ITEM_NAME", "임의상품"}, {"DV_QTY", dvQty},
                             {"ITEM_PRICE", QVariant::fromValue(Currency(1500))}});
        dlg.edt_ItemName->setText(QStringLiteral("임의상품"));
        // A quantity of 0 goes in as "0" and is expected to read "1" once the window is shown;
        // other quantities stay as they are.
        dlg.edt_Unit2->setText(QString::number(dvQty));
        dlg.edt_Prc->setText(QStringLiteral("1,500"));
        Show(dlg);
    }
};

TEST_F(TempItemsDialog, ShowsTheLineWithTheAmountSelected)
{
    for (int dvQty : {0, 3}) {
        SCOPED_TRACE(dvQty);
        // The table outlives a pass of the loop, so the row of the previous quantity has to go
        // before Open adds the next one.
        DM->vtb_DTL.EmptyTable();
        Open(dvQty);
        EXPECT_EQ(dlg.edt_Unit2->text(), dvQty == 0 ? QStringLiteral("1") : QStringLiteral("3"));
        EXPECT_EQ(dlg.edt_Curr, dlg.edt_Prc);
        EXPECT_EQ(dlg.edt_Prc->selectedText(), QStringLiteral("1,500"));
        EXPECT_EQ(dlg.edt_Unit->text(), QStringLiteral("10"));
        EXPECT_EQ(dlg.lb_Title->text(), QStringLiteral("임의등록"));
        dlg.hide();
    }
}

TEST_F(TempItemsDialog, TypedDigitsShowAsAmountText)
{
    Open(1);
    // The opening selection covers "1,500", so the first digit replaces it and the rest are
    // appended. The grouping is redone after each key: taking the 5 off "12,345" gives "1,234".
    Digits(QStringLiteral("12345"));
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("12,345"));
    Keys({NumPad::tagBack});
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("1,234"));
    Keys({NumPad::tagClear, 7});
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("7"));
    // The edit already holds the 7, so nine more digits fit and the last three (0, 1, 2) are
    // dropped.
    Digits(QStringLiteral("123456789012"));
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("7,123,456,789"));   // ten digits at most
    // One line per tap, dropped digits included: 5 digits, 1 back, clear and 7, then 12 digits
    // make 20.
    EXPECT_EQ(LogLines(), QStringList(20, QStringLiteral("TF613_TempItems:")));
}

TEST_F(TempItemsDialog, NextKeyAlternatesTheEdits)
{
    Open(2);
    Keys({NumPad::tagNext});
    EXPECT_EQ(dlg.edt_Curr, dlg.edt_Unit2);
    EXPECT_EQ(dlg.edt_Unit2->selectedText(), QStringLiteral("2"));
    Digits(QStringLiteral("1200"));
    EXPECT_EQ(dlg.edt_Unit2->text(), QStringLiteral("1,200"));
    Keys({NumPad::tagNext});
    EXPECT_EQ(dlg.edt_Curr, dlg.edt_Prc);
    // Two presses go to the quantity and back again. The return selects the amount anew, which is
    // why the 9 below replaces "1,500" instead of extending it.
    Keys({NumPad::tagNext, NumPad::tagNext});
    EXPECT_EQ(dlg.edt_Curr, dlg.edt_Prc);
    Digits(QStringLiteral("9"));
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("9"));
    EXPECT_EQ(dlg.edt_Unit2->text(), QStringLiteral("1,200"));
}

TEST_F(TempItemsDialog, PressingAnEditOrItsStripMakesItCurrent)
{
    Open(2);
    // Gives the strip a text of its own so that its log line can be told from that of Edit6, which
    // logs an empty one.
    dlg.Edit4->setText(QStringLiteral("▶"));
    Release(dlg.edt_Unit2);
    EXPECT_EQ(dlg.edt_Curr, dlg.edt_Unit2);
    EXPECT_EQ(dlg.edt_Unit2->selectedText(), QStringLiteral("2"));
    Release(dlg.Edit6);
    EXPECT_EQ(dlg.edt_Curr, dlg.edt_Prc);
    Release(dlg.Edit4);
    EXPECT_EQ(dlg.edt_Curr, dlg.edt_Unit2);
    EXPECT_EQ(LogLines(), (QStringList{"TF613_TempItems:2", "TF613_TempItems:", "TF613_TempItems:▶"}));
}

TEST_F(TempItemsDialog, OkAnswersTheQuantityAndAmount)
{
    Open(2);
    Digits(QStringLiteral("4500"));
    // The 4500 went to the amount, which is current on opening. After the switch the 3 replaces
    // the selected 2, so the quantity is 3 and not 23.
    Keys({NumPad::tagNext, 3, NumPad::tagOK});
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.Quantity(), 3);
    EXPECT_EQ(dlg.Amount(), Currency(4500));
}

TEST_F(TempItemsDialog, CancelKeyAndCloseAnswerCancel)
{
    for (bool close : {false, true}) {
        Open(2);
        // The two buttons are reached as different pointer types; the cast lets both arms of the
        // conditional agree on QWidget*.
        Tap(close ? static_cast<QWidget*>(dlg.TavroTrnBtn3) : NumPad::Key(&dlg, NumPad::tagCancel));
        EXPECT_EQ(dlg.result(), mrCancel);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(LogLines().last(), QStringLiteral("TF613_TempItems:"));
    }
}

TEST_F(TempItemsDialog, DrawsItsWindow)
{
    Open(2);
    const QImage img = Picture(dlg, QStringLiteral("TF613_TempItems"));
    // The picture is measured in device pixels, so the logical size is scaled by the ratio before
    // comparing.
    EXPECT_EQ(img.size(), QSize(610, 271) * img.devicePixelRatio());
}

// --- the weighed item --------------------------------------------------------

TEST(WeightArithmetic, AmountIsCutToTensAndWeightRoundedToTheEvenGram)
{
    struct Case {
        qint64 grams, price, amount;
    };
    // The amount is grams times price per kilogram over 1000, with the last digit cut to zero: 333
    // * 12345 / 1000 = 4110.885 gives 4110, and 1 g at 8000 is 8, which gives 0.
    const Case amounts[] = {{350, 12000, 4200}, {333, 12345, 4110}, {1000, 8000, 8000}, {1, 8000, 0},
                            {0, 8000, 0}, {999999999, 100000, 99999999900}};
    for (const Case& c : amounts)
        EXPECT_EQ(TF613_Weight::AmountOfWeight(c.grams, c.price), std::optional<qint64>(c.amount)) << c.grams;

    // The weight is amount times 1000 over price, and a half goes to the even gram: 1 at 2000 is
    // 0.5 and gives 0, 3 is 1.5 and gives 2, 5 is 2.5 and also gives 2. 5000 at 12000 is 416.67
    // and gives 417.
    const Case weights[] = {{417, 12000, 5000}, {0, 2000, 1}, {2, 2000, 3}, {2, 2000, 5}, {3000, 1000, 3000}};
    for (const Case& c : weights)
        EXPECT_EQ(TF613_Weight::WeightOfAmount(c.amount, c.price), std::optional<qint64>(c.grams)) << c.amount;

    // A price of zero has no answer in either direction, so a caller must test the optional before
    // using it.
    EXPECT_EQ(TF613_Weight::AmountOfWeight(100, 0), std::nullopt);
    EXPECT_EQ(TF613_Weight::WeightOfAmount(100, 0), std::nullopt);
    // Beyond fifteen digits.
    EXPECT_EQ(TF613_Weight::AmountOfWeight(999999999, 2147483647), std::nullopt);
    // 1'000'000'000'000 * 1000 is a one with fifteen zeros, which is sixteen digits and so one too
    // many.
    EXPECT_EQ(TF613_Weight::WeightOfAmount(1'000'000'000'000, 1), std::nullopt);
}

class WeightDialog : public EntryDialog<TF613_Weight> {
protected:
    void Open(const QString& pricePerKg)
    {
        dlg.edt_ItemName->setText(QStringLiteral("삼겹살"));
        dlg.edt_Unit->setText(pricePerKg);
        Show(dlg);
    }
};

TEST_F(WeightDialog, TheAmountTypedShowsTheWeight)
{
    Open(QStringLiteral("12000"));
    EXPECT_EQ(dlg.edt_Unit2->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg.edt_Prc->selectedText(), QStringLiteral("0"));
    EXPECT_EQ(dlg.lb_Title->text(), QStringLiteral("중량등록"));
    Digits(QStringLiteral("5000"));
    EXPECT_EQ(dlg.edt_Unit2->text(), QStringLiteral("417"));
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("5000"));
}

TEST_F(WeightDialog, TheWeightTypedShowsTheAmountWithoutComputingBack)
{
    Open(QStringLiteral("12000"));
    // 4205 * 1000 / 12000 is 350.4, shown as 350. The typed amount must survive this, otherwise
    // the staff would see their own entry change.
    Digits(QStringLiteral("4205"));
    EXPECT_EQ(dlg.edt_Unit2->text(), QStringLiteral("350"));
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("4205"));   // 350 g would be 4200
    Keys({NumPad::tagNext});
    // 333 g at 12000 is 3996, cut to 3990; after the back key 33 g is 396, cut to 390.
    Digits(QStringLiteral("333"));
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("3990"));
    Keys({NumPad::tagBack});
    EXPECT_EQ(dlg.edt_Unit2->text(), QStringLiteral("33"));
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("390"));
    // The first back leaves 3 g, which is 36 and is cut to 30. The second empties the weight, and
    // the 30 stays.
    Keys({NumPad::tagBack, NumPad::tagBack});
    EXPECT_EQ(dlg.edt_Unit2->text(), QString());
    EXPECT_EQ(dlg.edt_Prc->text(), QStringLiteral("30"));   // an empty edit computes nothing
}

TEST_F(WeightDialog, OkAnswersTheWeightInKilograms)
{
    struct Case {
        const char* grams;
        double kilograms;
    };
    // To the gram: the line charges what the window showed.
    const Case cases[] = {{"417", 0.417}, {"415", 0.415}, {"1000", 1.0}, {"1250", 1.25}, {"4", 0.004}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grams);
        // A new window for each weight, so no digits or selection carry over from the case before.
        TF613_Weight fresh;
        fresh.edt_Unit->setText(QStringLiteral("8000"));
        Show(fresh);
        // The amount is current on opening, so the weight has to be chosen before its digits are
        // typed.
        Tap(NumPad::Key(&fresh, NumPad::tagNext));
        for (QChar d : QString::fromLatin1(c.grams))
            Tap(NumPad::Key(&fresh, d.digitValue()));
        Tap(NumPad::Key(&fresh, NumPad::tagOK));
        EXPECT_EQ(fresh.result(), mrOk);
        EXPECT_EQ(fresh.Grams(), QString::fromLatin1(c.grams).toLongLong());
        EXPECT_EQ(fresh.PricePerKg(), 8000);
        EXPECT_DOUBLE_EQ(fresh.Kilograms(), c.kilograms);
    }
}

TEST_F(WeightDialog, TheWeightStripLogsUnderItsOwnName)
{
    Open(QStringLiteral("8000"));
    Release(dlg.Edit4);
    Release(dlg.Edit6);
    Release(dlg.edt_Unit2);
    Tap(dlg.TavroTrnBtn3);
    EXPECT_EQ(dlg.result(), mrCancel);
    // The comparison is case-sensitive: Edit4 logs with a small w while the other three widgets
    // log with a capital one. The third line ends in the weight's text, 0.
    EXPECT_EQ(LogLines(), (QStringList{"TF613_weight:", "TF613_Weight:", "TF613_Weight:0", "TF613_Weight:"}));
}

TEST_F(WeightDialog, DrawsItsWindow)
{
    Open(QStringLiteral("12000"));
    Digits(QStringLiteral("5000"));
    const QImage img = Picture(dlg, QStringLiteral("TF613_Weight"));
    EXPECT_EQ(img.size(), QSize(610, 271) * img.devicePixelRatio());
}

} // namespace
