// The sale screen driven as staff drive it: menu pages, item registration
// by button and barcode, line keys, the bill grid and the totals, closing.
#include "SaleScreenTest.h"

#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/sale/dialogs/U624_CookOption.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "screens/sale/dialogs/u613_Weight.h"
#include "screens/sale/dialogs/u672_ChooseM.h"
#include "platform/ModalResult.h"
#include "devices/SerialTestDevices.h"
#include "platform/TextHelpers.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

// Gives the suite its own name and adds nothing to the fixture.
class SaleScreen : public SaleScreenTest {};

// Follows one bill from taps to totals. The set brings its components as lines of price 0, the
// weighed bread costs 0.35 x 12,000 = 4,200, and after the plain bread is deleted 9,000 + 4,200 =
// 13,200 remains.
TEST_P(SaleScreen, ThreeItemsByButtonThenAQuantityAndADeletedLine)
{
    TF601_Sale& s = Sale();
    ModalAnswers::Script script;
    // Bread by its button.
    ASSERT_NE(ItemButton("000001"), nullptr) << LogLines().join('\n').toStdString();
    Tap(ItemButton("000001"));
    // The set: itself and its two components found in the master.
    Tap(ItemButton("000002"));
    // 350 g of bread sold by the kilogram at 12,000 won.
    ModalAnswers::Push("TF613_Weight", mrOk, [](QObject* w) {
        // The answer runs while the window is open, so the grams are in its field when OK closes
        // it.
        static_cast<TF613_Weight*>(w)->edt_Unit2->setText(QStringLiteral("350"));
    });
    Tap(ItemButton("000003"));
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();

    // The set's third component, 999999, leaves no trace because the master has no such item.
    EXPECT_EQ(Lines(), (QStringList{"000001 우유식빵 1 3000", "000002 브런치세트 1 9000", "000004 잼 2 0",
                                    "000005 버터 1 0", "000003 무게빵 0.35 12000"}));
    TVirtualTable& lines = DM->vtb_DTL;
    const int parent = lines.RecordView(2).AsInteger("ITEM_IDX");
    EXPECT_EQ(lines.RecordView(3).AsInteger("PARENTID"), parent);
    // The components take later indexes of their own.
    EXPECT_GT(lines.RecordView(3).AsInteger("ITEM_IDX"), parent);
    EXPECT_GT(lines.RecordView(4).AsInteger("ITEM_IDX"), lines.RecordView(3).AsInteger("ITEM_IDX"));
    EXPECT_TRUE(lines.RecordView(4).AsBoolean("SET_ON"));
    // The grid reads the very table checked here, so the lines compared above are the ones the
    // staff see.
    EXPECT_EQ(s.tgd_SaleItems->DataSource(), &lines);

    // One more of the bread, then the bread line deleted.
    ASSERT_TRUE(lines.Locate("ITEM_CODE", "000001"));
    Tap(s.tib_Skl1);
    EXPECT_EQ(Lines().value(0), "000001 우유식빵 2 3000");
    // Located again so that the delete key hits the bread whatever record the quantity key left
    // current.
    ASSERT_TRUE(lines.Locate("ITEM_CODE", "000001"));
    Tap(s.tib_Skl4);
    EXPECT_EQ(Lines(), (QStringList{"000002 브런치세트 1 9000", "000004 잼 2 0", "000005 버터 1 0",
                                    "000003 무게빵 0.35 12000"}));

    // The totals shown are the header's: 9,000 + 4,200.
    EXPECT_EQ(Header("BILL_AMT"), Currency(13200));
    // The fields must show the header's amounts in the same format; comparing with the header
    // keeps the tax split out of this test.
    EXPECT_EQ(s.edt_BILLAMT->text(), IntCmStr(Header("BILL_AMT")));
    EXPECT_EQ(s.edt_SLAMT->text(), IntCmStr(Header("SLAMT")));
    EXPECT_EQ(s.edt_VTAMT->text(), IntCmStr(Header("VTAMT")));
    EXPECT_EQ(s.edt_TTAMT->text(), IntCmStr(Header("TTAMT")));
    EXPECT_EQ(s.TavroDBEdit6->text(), IntCmStr(Header("RECVAMT")));
}

TEST_P(SaleScreen, CancellingTheWeightRegistersNothing)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("TF613_Weight", mrCancel);
    // A cancelled weight gives false, unlike a cancelled course, which gives true with an equally
    // empty bill.
    EXPECT_FALSE(Sale().RegistItems("000003", QString(), 0));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

// The amount charged must equal the amount the customer saw. 417 g at 12,000 won/kg is 5,004 and
// shows as 5,000; 1 g is 12 and shows as 10; 2,505 g is exactly 30,060. This holds only if the
// line keeps the weight to the gram.
TEST_P(SaleScreen, AWeighedLineChargesWhatTheWeightWindowShowed)
{
    struct Case {
        const char* grams;
        // Used twice: as the text expected in the window and, read as a number, as the TTAMT
        // expected on the line. It therefore has no thousands separator.
        const char* shown;
        double kilograms;
    };
    // At 12,000 won/kg; kilograms to two places would charge 5,040, 0 and 30,000.
    const Case cases[] = {{"417", "5000", 0.417}, {"1", "10", 0.001}, {"2505", "30060", 2.505}};
    ModalAnswers::Script script;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grams);
        QString shown;
        // The lambda captures by reference; it runs inside RegistItems below, within the same pass
        // of the loop, so c and shown are still alive.
        ModalAnswers::Push("TF613_Weight", mrOk, [&](QObject* o) {
            auto* w = static_cast<TF613_Weight*>(o);
            // Set before the text changes, because edt_Prc is read straight afterwards and must
            // already follow the grams.
            w->edt_Curr = w->edt_Unit2;   // the staff type the weight
            w->edt_Unit2->setText(QLatin1String(c.grams));
            shown = w->edt_Prc->text();
        });
        ASSERT_TRUE(Sale().RegistItems("000003", QString(), 0));
        EXPECT_EQ(shown, QLatin1String(c.shown));
        TVirtualTable& lines = DM->vtb_DTL;
        // The last record is the line just added.
        const TRecordView line = lines.RecordView(lines.RecordCount());
        EXPECT_DOUBLE_EQ(line.AsFloat("ITEM_QTY"), c.kilograms);
        EXPECT_EQ(line.AsCurrency("TTAMT"), Currency(QString::fromLatin1(c.shown).toInt()));
        // Empties the bill so that each weight starts from no lines.
        ASSERT_TRUE(DM->ItemClear(false, false));
    }
}

TEST_P(SaleScreen, AnItemWithCookOptionsAsksForTheOptionFirst)
{
    Item({.code = "000009", .name = "옵션빵", .price = 2000, .large = kA01, .mid = kB01, .seq = 4, .kind = "4"});
    // SetUp filled the buttons before this item existed, so they are filled again to give it one.
    ASSERT_TRUE(Sale().StoreItemsBtn());
    ASSERT_NE(ItemButton("000009"), nullptr);
    ModalAnswers::Script script;
    // Closing the option window without a choice must leave the bill empty.
    ModalAnswers::Push("TF624_CookOption", mrCancel);
    Tap(ItemButton("000009"));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    // The window hands back its choice in psItemCode. The line that results is the chosen 000001
    // at its own price of 3,000, and the tapped item 000009 itself is not billed.
    ModalAnswers::Push("TF624_CookOption", mrOk,
                       [](QObject* w) { static_cast<TF624_CookOption*>(w)->psItemCode = QStringLiteral("000001"); });
    Tap(ItemButton("000009"));
    EXPECT_EQ(Lines(), QStringList{"000001 우유식빵 1 3000"});
    // One question for each tap: the chosen item does not open the window a second time.
    EXPECT_EQ(ModalAnswers::AskedWindows(), (QStringList{"TF624_CookOption", "TF624_CookOption"}));
}

// Sets up promotion 1 around the americano, with jam as the extra item, then registers the
// americano twice: once with the offer declined and once with it taken.
TEST_P(SaleScreen, AnItemOfARunningPromotionTakesItsOptionItems)
{
    TVirtualTable& head = DM->vtb_OPOM;
    head.Append();
    head.FieldByName("NHSEQ").SetAsInteger(1);
    head.FieldByName("NHBIGO").SetAsString(QStringLiteral("잼 추가"));
    // The period runs from a day before to a day after the test clock, so the promotion is running
    // whatever the real date is.
    head.FieldByName("NHSTDT").SetAsDateTime(Home().clock.time.addDays(-1));
    head.FieldByName("NHEDDT").SetAsDateTime(Home().clock.time.addDays(1));
    head.FieldByName("NHFLAG").SetAsBoolean(true);
    head.Post();
    // Adds one item to promotion 1; NDSEQ must match the header's NHSEQ. NDFLAG true marks the
    // item whose sale raises the offer, false an item being offered.
    auto detail = [](const char* item, bool trigger, int price) {
        TVirtualTable& d = DM->vtb_OPOD;
        d.Append();
        d.FieldByName("NDSEQ").SetAsInteger(1);
        d.FieldByName("NDITNB").SetAsString(QLatin1String(item));
        d.FieldByName("NDFLAG").SetAsBoolean(trigger);
        d.FieldByName("NDUPRC").SetAsCurrency(Currency(price));
        d.FieldByName("NDQTY").SetAsFloat(1);
        d.Post();
    };
    detail("000006", true, 0);
    detail("000004", false, 300);
    detail("999999", false, 100);   // not in the master: skipped

    ModalAnswers::Script script;
    // The window closed without an option: the item is sold plain.
    ModalAnswers::Push("TF672_ChooseM", mrCancel);
    // Declining is no failure: the call returns true and the line stays unmarked by JOINITEM_ON.
    EXPECT_TRUE(Sale().RegistItems("000006", QString(), 0));
    EXPECT_EQ(Lines(), (QStringList{"000006 아메리카노 1 4000"}));
    EXPECT_FALSE(DM->vtb_DTL.RecordView(1).AsBoolean("JOINITEM_ON"));
    DM->ItemClear(false, false);
    // Taking promotion 1 adds the jam at the promotion's 300 won instead of its menu price of 500,
    // and both lines are marked as belonging together.
    ModalAnswers::Push("TF672_ChooseM", mrOk, [](QObject* w) { static_cast<TF672_ChooseM*>(w)->piItemSeq = 1; });
    EXPECT_TRUE(Sale().RegistItems("000006", QString(), 0));
    EXPECT_EQ(Lines(), (QStringList{"000006 아메리카노 1 4000", "000004 잼 1 300"}));
    const TRecordView top = DM->vtb_DTL.RecordView(1);
    const TRecordView child = DM->vtb_DTL.RecordView(2);
    EXPECT_TRUE(top.AsBoolean("JOINITEM_ON"));
    EXPECT_TRUE(child.AsBoolean("JOINITEM_ON"));
    // The link works as for a set: the child holds the ITEM_IDX of the item that raised the offer
    // and takes a later index itself.
    EXPECT_EQ(child.AsInteger("PARENTID"), top.AsInteger("ITEM_IDX"));
    EXPECT_GT(child.AsInteger("ITEM_IDX"), top.AsInteger("ITEM_IDX"));
}

// Registers the same course twice with the same choices. An ordinary item could be merged into one
// line, but each course keeps its own line because its dishes hang on it.
TEST_P(SaleScreen, ACourseIsAlwaysANewLineWithItsChosenDishes)
{
    Item({.code = "000010", .name = "점심코스", .price = 20000, .large = kA01, .mid = kB01, .seq = 5, .kind = "3"});
    ModalAnswers::Script script;
    ModalAnswers::Push("TF612_CourceModify", mrCancel);
    // True here means that the request was dealt with, not that a line was added; the bill has to
    // be looked at for that.
    EXPECT_TRUE(Sale().RegistItems("000010", QString(), 0));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    // Twice the course; the dish of group 2, place 2 counted 3 times.
    auto choose = [](QObject* w) {
        // Stands in for the staff choosing in the window, and first checks that the course's code
        // and formatted price reached it.
        auto* d = static_cast<TF612_CourceModify*>(w);
        EXPECT_EQ(d->gsItemCode, "000010");
        EXPECT_EQ(d->edt_Price->text(), "20,000");
        d->edt_Qty->setText(QStringLiteral("2"));
        // Releases every dish first, so that the one pressed below is the whole choice whatever
        // the window had preselected.
        for (TKeywordImgBtn* b : d->btn_Menu)
            b->SetDown(false);
        // Counted from 0 with nine places to a group, group 2, place 2 is 1 x 9 + 1 = 10.
        TKeywordImgBtn* dish = d->btn_Menu[10];
        // The button carries the dish in its help fields: HelpKeyword is the item code,
        // HelpContext the count for one course.
        dish->HelpKeyword = QStringLiteral("000004");
        dish->HelpContext = 3;
        dish->SetDown(true);
    };
    // Two answers, one for each of the two registrations that follow.
    ModalAnswers::Push("TF612_CourceModify", mrOk, choose);
    ModalAnswers::Push("TF612_CourceModify", mrOk, choose);
    EXPECT_TRUE(Sale().RegistItems("000010", QString(), 0));
    EXPECT_TRUE(Sale().RegistItems("000010", QString(), 0));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_EQ(lines.count("000010 점심코스 2 20000"), 2) << "never merged";
    // Two courses with three of the dish each give 2 x 3 = 6, at price 0 because the course covers
    // it.
    EXPECT_EQ(lines.count("000004 잼 6 0"), 2);
    TVirtualTable& t = DM->vtb_DTL;
    ASSERT_TRUE(t.Locate("ITEM_CODE", "000010"));
    const int course = t.FieldByName("ITEM_IDX").AsInteger();
    // Locate moves to the first dish under this course; TMSEQ then gives the group it was chosen
    // from.
    ASSERT_TRUE(t.Locate("PARENTID", course));
    EXPECT_EQ(t.FieldByName("TMSEQ").AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName("SERV_ON").AsBoolean());
}

// Each case gives either a code or a barcode and leaves the other empty. The result tells whether
// the input was recognised, which is not the same as whether a line was added: the kind "2" item
// returns true with an empty bill.
TEST_P(SaleScreen, BarcodesAndCodesOutsideTheMaster)
{
    struct Case {
        const char* code;
        const char* barcode;
        bool result;
        QStringList lines;
    };
    const Case cases[] = {
        {"", "8800000000011", true, {"000001 우유식빵 1 3000"}},   // scanned: found by IMBAR
        {"", "8800000000028", true, {}},                             // kind "2": nothing, but dealt with
        {"", "4900000000000", false, {}},                            // unknown barcode
        {"123456", "", false, {}},                                   // unknown item code
    };
    for (const Case& c : cases) {
        // Cleared at the start of each case, so a line left by the one before cannot pass for this
        // one's.
        DM->ItemClear(false, false);
        EXPECT_EQ(Sale().RegistItems(QLatin1String(c.code), QLatin1String(c.barcode), 0), c.result) << c.barcode;
        EXPECT_EQ(Lines(), c.lines) << c.code << c.barcode << LogLines().join('\n').toStdString();
    }
}

TEST_P(SaleScreen, ItemButtonsShowTheItemsOfTheChosenCategories)
{
    TF601_Sale& s = Sale();
    // The row has five buttons although there are two categories; the rest are empty slots.
    ASSERT_EQ(s.btn_MenuA.size(), 5u);
    EXPECT_EQ(s.btn_MenuA[0]->Caption(), "빵");
    EXPECT_TRUE(s.btn_MenuA[0]->Down());
    // The first category and its first mid category are chosen without a tap, so items show as
    // soon as the window opens.
    EXPECT_EQ(s.psCurrCodeA, "A01");
    EXPECT_EQ(s.psCurrCodeB, "B01");
    TTavroMenuBtn* bread = ItemButton("000001");
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->ItemName(), "우유식빵");
    EXPECT_EQ(bread->ItemPrice(), Currency(3000));
    EXPECT_EQ(bread->FontColor(), ToQColor(255));   // colour code "001"
    EXPECT_EQ(ItemButton("000003")->ItemPrice(), Currency(12000)) << "a weighed item shows its price per kilogram";
    // ItemFlag carries the item's IMSTGU, here "1" for a set.
    EXPECT_EQ(ItemButton("000002")->ItemFlag, u'1');
    // The americano belongs to the drinks, which are not chosen yet.
    EXPECT_EQ(ItemButton("000006"), nullptr);

    // The drinks: their mid category, then their item.
    Tap(s.btn_MenuA[1]);
    EXPECT_EQ(s.psCurrCodeA, "A02");
    EXPECT_EQ(s.psCurrCodeB, "B02");
    EXPECT_TRUE(s.btn_MenuA[1]->Down());
    EXPECT_FALSE(s.btn_MenuA[0]->Down());
    EXPECT_NE(ItemButton("000006"), nullptr);
    EXPECT_EQ(ItemButton("000001"), nullptr);
    // An empty slot changes nothing.
    Tap(s.btn_MenuA[3]);
    EXPECT_EQ(s.psCurrCodeA, "A02");
    EXPECT_TRUE(s.btn_MenuA[1]->Down());
    EXPECT_NE(ItemButton("000006"), nullptr);
}

TEST_P(SaleScreen, PriceLineFollowsTheSettings)
{
    struct Case {
        bool dispPrice;
        qint8 priceMode;
        qint8 shown;
    };
    // With prices switched off the buttons get -1 whatever PriceMode says; with prices on they get
    // PriceMode itself.
    for (const Case& c : {Case{false, 0, -1}, Case{true, 1, 1}, Case{true, 0, 0}}) {
        gConfig.DispPrice = c.dispPrice;
        gConfig.PriceMode = c.priceMode;
        ASSERT_TRUE(Sale().StoreItemsBtn());
        EXPECT_EQ(ItemButton("000001")->ItemPriceMode(), c.shown);
        // Three items leave the last button empty, so it shows whether the setting also reaches
        // slots without an item.
        EXPECT_EQ(Sale().btn_Items.back()->ItemPriceMode(), c.shown) << "empty slots too";
    }
}

// The two category blocks and the items share nine rows: 2 + 2 leave five for items, 1 + 1 leave
// seven and 0 + 0 leave all nine.
TEST_P(SaleScreen, ItemRowsFillWhatTheCategoryRowsLeave)
{
    struct Case {
        qint8 a, b;
        int rows, height;
    };
    for (const Case& c : {Case{2, 2, 5, 74}, Case{1, 1, 7, 74}, Case{0, 0, 9, 75}}) {
        gConfig.TypeALines = c.a;
        gConfig.TypeBLines = c.b;
        // Laying out again must replace the buttons of the previous case, so the sizes below are
        // exact counts, not sums.
        ASSERT_TRUE(Sale().SpreadItemBtns());
        EXPECT_EQ(Sale().piItemCnt, c.rows) << int(c.a);
        ASSERT_EQ(Sale().btn_Items.size(), size_t(c.rows * 5));
        EXPECT_EQ(Sale().btn_Items[0]->height(), c.height);
        EXPECT_EQ(Sale().btn_MenuA.size(), size_t(c.a * 5));
        // Five buttons make a row, so button 5 stands right below button 0, one button height and
        // a gap of 3 further down.
        EXPECT_EQ(Sale().btn_Items[5]->y() - Sale().btn_Items[0]->y(), c.height + 3);
    }
}

// Twelve categories on ten buttons. A page key takes a slot, so page one holds nine categories and
// the key forward, and page two holds the key back and the last three.
TEST_P(SaleScreen, CategoriesPageWhenThereAreMoreThanButtons)
{
    gConfig.TypeALines = 2;   // ten buttons
    // Adds ten categories, L03 to L12, behind the two from SetUp.
    for (int k = 3; k <= 12; ++k)
        Large(QStringLiteral("L%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("분류%1").arg(k), k);
    TF601_Sale& s = Sale();
    ASSERT_TRUE(s.SpreadItemBtns());
    s.piPageA = 0;
    ASSERT_TRUE(s.StoreTypeABtn());
    // Reads the row as text. A page key is shown by its Tag, which is 1000 plus the page it leads
    // to counted from 1, so it cannot be mistaken for a category.
    auto captions = [&] {
        QStringList out;
        for (TTavroMenuBtn* b : s.btn_MenuA)
            out << (b->ItemExtraSwitch1 ? QString::number(b->Tag) : b->Caption());
        return out;
    };
    EXPECT_EQ(captions(), (QStringList{"빵", "음료", "분류3", "분류4", "분류5", "분류6", "분류7", "분류8", "분류9", "1002"}));
    Tap(s.btn_MenuA[9]);
    // piPageA counts from 0, while the Tag of the key just tapped, 1002, counts from 1.
    EXPECT_EQ(s.piPageA, 1);
    EXPECT_EQ(captions(), (QStringList{"1001", "분류10", "분류11", "분류12", "", "", "", "", "", ""}));
    // Turning the page also chooses the first category on it, so the mid categories and items
    // follow.
    EXPECT_EQ(s.psCurrCodeA, "L10");
    Tap(s.btn_MenuA[0]);
    EXPECT_EQ(s.piPageA, 0);
    EXPECT_EQ(captions().value(0), "빵");
    // Button 0 was a page key a moment ago; it must look like its neighbour again and not keep the
    // key's font or colour.
    EXPECT_EQ(FontPoints(s.btn_MenuA[0]->font()), FontPoints(s.btn_MenuA[1]->font()));
    EXPECT_EQ(s.btn_MenuA[0]->FontColor(), s.btn_MenuA[1]->FontColor());

    // Exactly ten fit on one page.
    DM->vtb_ITK1.Last();
    DM->vtb_ITK1.Delete();
    DM->vtb_ITK1.Last();
    DM->vtb_ITK1.Delete();
    // With ten categories on ten buttons the last slot goes to a category, not to a page key.
    ASSERT_TRUE(s.StoreTypeABtn());
    EXPECT_EQ(captions().value(9), "분류10");
}

TEST_P(SaleScreen, ItemsPageAndARealSlotKeepsItsNumber)
{
    gConfig.TypeALines = 2;
    gConfig.TypeBLines = 2;   // five rows: 25 buttons, 23 items a page after the first
    // With the three items of SetUp this makes 30 in the category. The codes run from 100004 to
    // 100030, so the last digits tell the place.
    for (int k = 4; k <= 30; ++k)
        Item({.code = QStringLiteral("1%1").arg(k, 5, 10, QLatin1Char('0')), .name = QStringLiteral("빵%1").arg(k),
              .price = 1000, .large = kA01, .mid = kB01, .seq = k});
    TF601_Sale& s = Sale();
    ASSERT_TRUE(s.SpreadItemBtns());
    ASSERT_TRUE(s.StoreTypeABtn());
    ASSERT_TRUE(s.StoreTypeBBtn());
    ASSERT_TRUE(s.StoreItemsBtn());
    EXPECT_EQ(s.pi_seq, 30);
    // Page one fills slots 0 to 23 with items 1 to 24 and uses the last slot as the key forward.
    EXPECT_TRUE(s.btn_Items[24]->ItemExtraSwitch1);
    EXPECT_EQ(s.btn_Items[23]->ItemCode, "100024");
    Tap(s.btn_Items[24]);
    EXPECT_EQ(s.piPageI, 1);
    EXPECT_TRUE(s.btn_Items[0]->ItemExtraSwitch1);
    EXPECT_EQ(s.btn_Items[1]->ItemCode, "100025");   // position 1 x 23 + 1 + 1
    EXPECT_EQ(s.btn_Items[6]->ItemCode, "100030");
    // Items 25 to 30 end at slot 6, so no further page follows and the last slot must have stopped
    // being a key.
    EXPECT_FALSE(s.btn_Items[24]->ItemExtraSwitch1);
    Tap(s.btn_Items[0]);
    EXPECT_EQ(s.piPageI, 0);
    EXPECT_FALSE(s.btn_Items[0]->ItemExtraSwitch1);
    EXPECT_EQ(s.btn_Items[0]->Tag, 0) << "a slot that was a page button counts as its slot again";
    EXPECT_EQ(s.btn_Items[0]->ItemCode, "000001");
}

TEST_P(SaleScreen, ColourCodesOfItems)
{
    // An item without a colour code has a colour of its own too, so the empty code belongs in the
    // table.
    const std::pair<const char*, TColor> cases[] = {{"", 64},          {"001", 255},     {"002", 16711680},
                                                    {"003", 2066166},  {"004", 16711935}, {"005", 32768},
                                                    {"006", 8421504}};
    for (const auto& [code, colour] : cases)
        EXPECT_EQ(Sale().GetColorCode(QLatin1String(code)), colour) << code;
}

// Of all the items in the master just the one of type "7" reaches the voucher buttons. Its Tag
// holds the face value as a plain number, while the caption shows it with a separator.
TEST_P(SaleScreen, VoucherButtonsShowTheVoucherItems)
{
    TF601_Sale& s = Sale();
    EXPECT_EQ(s.btn_TKS[0]->Caption(), "상품권1만\r\n10,000");
    EXPECT_EQ(s.btn_TKS[0]->Tag, 10000);
    EXPECT_EQ(s.btn_TKS[0]->property("HelpKeyword").toString(), "상품권1만");
    // Slots without a voucher are blank and count for 0.
    EXPECT_EQ(s.btn_TKS[1]->Caption(), "");
    EXPECT_EQ(s.btn_TKS[1]->Tag, 0);
    // A filter left on the item master would hide the other items from every later lookup.
    EXPECT_FALSE(DM->vtb_ITM.Filtered());
}

// With 21 buttons, 25 memos need two pages: memos 1 to 21, then 22 to 25.
TEST_P(SaleScreen, KitchenMemosPageByTwentyOne)
{
    TVirtualTable& codes = DM->vtb_CMCD;
    for (int k = 1; k <= 25; ++k) {
        codes.Append();
        codes.FieldByName("CDGUCD").SetAsString("54");
        // Three digits with leading zeros, so that the codes sort as text in the order of their
        // numbers.
        codes.FieldByName("CDSSCD").SetAsString(QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')));
        codes.FieldByName("CDNAME").SetAsString(QStringLiteral("메모%1").arg(k));
        codes.Post();
    }
    TF601_Sale& s = Sale();
    ASSERT_TRUE(s.SpreadMmoBtns());
    EXPECT_EQ(s.pi_memo_totpage, 2);
    EXPECT_EQ(s.btn_Memo[20]->Caption(), "메모21");
    // Pages count from 1 here, and page two starts at memo 21 + 1 = 22.
    s.lf_display_memo(2);
    EXPECT_EQ(s.btn_Memo[0]->Caption(), "메모22");
    EXPECT_EQ(s.btn_Memo[3]->property("HelpKeyword").toString(), "025");
    EXPECT_EQ(s.btn_Memo[4]->Caption(), "");
    // This button held memo 21 on page one. Its code must be emptied along with its caption, or a
    // tap would still stand for that memo.
    EXPECT_EQ(s.btn_Memo[20]->property("HelpKeyword").toString(), "");
}

TEST_P(SaleScreen, OrderTerminalsShowNoPaymentKeys)
{
    for (QChar mode : {u'1', u'3'}) {
        gConfig.PosMode = mode;
        // The keys were already laid out in mode '0' by SetUp, so this run also has to blank
        // whatever stood on them.
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        for (TTavroImgBtn* b : {Sale().tib_Sst1, Sale().tib_Sst2, Sale().tib_Sst3}) {
            EXPECT_EQ(b->Tag, 0);
            EXPECT_EQ(b->Caption(), "");
        }
    }
}

// InitForm picks the layout from PosMode and can run again on an open window, which lets both be
// compared in one test. In mode '4' the bill grid grows and the table menu takes the place of the
// item pages.
TEST_P(SaleScreen, TheTwoOrderLayouts)
{
    TF601_Sale& s = Sale();
    EXPECT_EQ(s.tgd_SaleItems->size(), QSize(491, 261));
    EXPECT_FALSE(s.PNN_TABLEMENU->isVisible());
    EXPECT_TRUE(s.pgc_Btns1->isVisible());
    gConfig.PosMode = u'4';
    ASSERT_TRUE(s.InitForm());
    EXPECT_EQ(s.tgd_SaleItems->size(), QSize(496, 390));
    EXPECT_EQ(s.Panel33->size(), QSize(498, 480));
    EXPECT_TRUE(s.PNN_TABLEMENU->isVisible());
    EXPECT_EQ(s.PNN_TABLEMENU->geometry(), QRect(6, 504, 527, 262));
    EXPECT_FALSE(s.pgc_Btns1->isVisible());
    EXPECT_EQ(s.BTN_QTYCHANGE->Caption(), "수량/\r\n진동벨/\r\n코스수정");
}

TEST_P(SaleScreen, ADoubleClickMarksALineOnlyAtTables)
{
    TF601_Sale& s = Sale();
    ASSERT_TRUE(s.RegistItems("000001", QString(), 0));
    TVirtualTable& header = DM->vtb_MST;
    // The mark records the number of the latest order, so one is set that cannot be confused with
    // an empty field.
    header.Edit();
    header.FieldByName("LAST_OCNT").SetAsInteger(3);
    header.Post();
    // Both fields of the current line in one string; "|" alone means that both are empty.
    auto mark = [] { return DM->vtb_DTL.FieldByName("RES_KC_Chk").AsString() + "|" + DM->vtb_DTL.FieldByName("RES_KC_CFM").AsString(); };
    s.tgd_SaleItemsDblClick();
    EXPECT_EQ(mark(), "|") << "the bakery mode marks nothing";
    gConfig.PosMode = u'4';
    s.tgd_SaleItemsDblClick();
    EXPECT_EQ(mark(), "√|3");
    s.tgd_SaleItemsDblClick();
    // A second double click takes the mark off again, leaving a blank in the first field and
    // nothing in the second.
    EXPECT_EQ(mark(), " |");
}

// With lines on the bill the close key asks first. No keeps both window and bill; Yes empties the
// bill and closes with mrCancel.
TEST_P(SaleScreen, ClosingACounterBillAsksAndClearsIt)
{
    TF601_Sale& s = Sale();
    ASSERT_TRUE(s.RegistItems("000001", QString(), 0));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNo);
    Tap(s.TavroTrnBtn3);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    ModalAnswers::Push("PosDialog", mrYes);
    Tap(s.TavroTrnBtn3);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), mrCancel);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList(2, QStringLiteral("판매창에 메뉴가 등록되어 있습니다. 등록된 메뉴를 삭제하고 진행하시겠습니까?")));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("F601_Sale:닫  기")));
}

// In table mode the close key must deal with the table's order and leave the stored order of the
// counter, floor 0 and table 99, as it is.
TEST_P(SaleScreen, ClosingATableBillLeavesTheCounterOrderAlone)
{
    TF601_Sale& s = Sale();
    // Counts in the database and not in DM, because the bill in memory is emptied several times on
    // the way.
    auto counterLines = [this] {
        return LocalScalar(QStringLiteral("SELECT COUNT(*) FROM TBLDTL WHERE FL_NO = 0 AND TBL_NO = 99")).toInt();
    };
    // The counter's order, kept in the open-order tables.
    ASSERT_TRUE(s.RegistItems("000001", QString(), 0));
    ASSERT_TRUE(DM->SaveSales());
    ASSERT_EQ(counterLines(), 1);
    // Empties the bill in memory; the stored row just counted has to outlast it.
    ASSERT_TRUE(DM->ItemClear(false, false));

    // Table 5 of floor 1, closed with each answer of the print options.
    gConfig.PosMode = u'4';
    DM->ps_kyty = QStringLiteral("item");
    for (int answer : {mrYes, mrNo, mrIgnore}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(s.RegistItems("000006", QString(), 0));
        TVirtualTable& header = DM->vtb_MST;
        // The header's floor and table decide whose order is being closed; without this change the
        // bill would still be the counter's.
        header.Edit();
        header.FieldByName("FL_NO").SetAsInteger(1);
        header.FieldByName("TBL_NO").SetAsInteger(5);
        header.Post();
        ModalAnswers::Script script;
        ModalAnswers::Push("TF610_PRINTOPTION", answer);
        // The pass before closed the window, so it is shown again for the next tap.
        s.show();
        Tap(s.TavroTrnBtn3);
        EXPECT_FALSE(s.isVisible());
        // Whichever answer was given, the counter's row is still there.
        EXPECT_EQ(counterLines(), 1);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();
        ASSERT_TRUE(DM->ItemClear(false, false));
    }
}

// A table's cash part-payment cancelled on closing leaves the table's stored
// rows, whichever way the order is then kept, and loading the table again
// finds no payment: completing it later books no cash that never came in.
TEST_P(SaleScreen, ACancelledTablePaymentLeavesTheTable)
{
    TF601_Sale& s = Sale();
    gConfig.PosMode = u'4';
    DM->ps_kyty = QStringLiteral("cash");
    // Counts the stored payments of table 5 on floor 1, the table used in every pass.
    const auto storedPayments = [this] {
        return LocalScalar(QStringLiteral("SELECT COUNT(*) FROM TBLSST WHERE FL_NO = 1 AND TBL_NO = 5")).toInt();
    };
    for (int answer : {mrYes, mrNo, mrIgnore}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(s.RegistItems("000006", QString(), 0));
        TVirtualTable& header = DM->vtb_MST;
        header.Edit();
        header.FieldByName("FL_NO").SetAsInteger(1);
        header.FieldByName("TBL_NO").SetAsInteger(5);
        header.Post();
        TVirtualTable& payments = DM->vtb_SST;
        // A cash payment of 1,000 won, less than the 4,000 won due, so the table stays open.
        payments.Append();
        payments.FieldByName("SEQ").SetAsInteger(1);
        payments.FieldByName("TYPE").SetAsString(QStringLiteral("001"));
        payments.FieldByName("COMPUT_ON").SetAsBoolean(true);
        payments.FieldByName("AMOUNT").SetAsInteger(1000);
        payments.Post();
        // Saved before closing, so that the cancellation has a stored row to remove and not just
        // one in memory.
        ASSERT_TRUE(DM->SaveSales());
        ASSERT_EQ(storedPayments(), 1);
        // Shows that the payment counts as received; without this the final comparison with zero
        // would prove nothing.
        ASSERT_NE(DM->vtb_MST.FieldByName("RECVAMT").AsCurrency(), Currency());

        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);   // cancel the payment and close
        ModalAnswers::Push("TF610_PRINTOPTION", answer);
        s.show();
        Tap(s.TavroTrnBtn3);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();
        EXPECT_FALSE(s.isVisible());
        // Checked before any further save, so it is the closing itself that removed the row.
        EXPECT_EQ(storedPayments(), 0);
        // After mrIgnore the order is not kept, so there is no save that could bring the payment
        // back or take it away.
        if (answer != mrIgnore)
            ASSERT_TRUE(DM->SaveSales());   // what the table map does with a kept order

        // The table opened again (the bill in memory is not cleared on "저장안함").
        DM->vtb_DTL.EmptyTable();
        ASSERT_TRUE(DM->LoadSales(1, 5, 0));
        EXPECT_EQ(DM->vtb_SST.RecordCount(), 0);
        EXPECT_EQ(DM->vtb_MST.FieldByName("RECVAMT").AsCurrency(), Currency());
        ASSERT_TRUE(DM->ItemClear(false, false));
        // Removes the stored table as well, because the next pass expects exactly one stored
        // payment.
        ASSERT_TRUE(DM->DelSales(1, 5));
    }
}

// A bill may not be given up while a payment on it is approved, positive and not cancelled, since
// the approval would stand without a sale. Each of the last three cases breaks one of these
// conditions and can be thrown away.
TEST_P(SaleScreen, ABillWithAStandingApprovalIsNotThrownAway)
{
    const QString refused = QStringLiteral("승인된 결제가 남아 있어 판매를 취소할 수 없습니다. 승인을 먼저 취소하시기 바랍니다.");
    // The header's place, one payment row, and whether the bill must survive the close key.
    struct Case {
        int floor, table;
        const char* type;
        const char* approval;
        bool cancelled;
        int amount;
        bool kept;
    };
    const Case cases[] = {
        {0, 99, "003", "30001234", false, 3000, true},     // the counter bill with an approved card
        {101, 1, "003", "30001234", false, 3000, true},    // a waiting place with an approved card
        {0, 99, "003", "30001234", true, 3000, false},     // its approval cancelled
        {0, 99, "003", "30001234", false, -3000, false},   // a cancellation row
        {0, 99, "001", "", false, 3000, false},            // cash
    };
    TF601_Sale& s = Sale();
    // Counts the stored lines of one place, to see whether giving up a bill reaches the database
    // too.
    auto storedLines = [this](int floor, int table) {
        return LocalScalar(QStringLiteral("SELECT COUNT(*) FROM TBLDTL WHERE FL_NO = %1 AND TBL_NO = %2")
                               .arg(floor)
                               .arg(table))
            .toInt();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3 %4 %5 %6")
                         .arg(c.floor)
                         .arg(c.table)
                         .arg(QLatin1String(c.type), QLatin1String(c.approval))
                         .arg(c.cancelled)
                         .arg(c.amount)
                         .toStdString());
        ASSERT_TRUE(s.RegistItems("000001", QString(), 0));
        TVirtualTable& header = DM->vtb_MST;
        header.Edit();
        header.FieldByName("FL_NO").SetAsInteger(c.floor);
        header.FieldByName("TBL_NO").SetAsInteger(c.table);
        header.Post();
        TVirtualTable& payments = DM->vtb_SST;
        payments.Append();
        payments.FieldByName("SEQ").SetAsInteger(1);
        payments.FieldByName("TYPE").SetAsString(QLatin1String(c.type));
        // The row counts toward the bill in every case, so the outcome depends on type, approval,
        // cancellation and amount.
        payments.FieldByName("COMPUT_ON").SetAsBoolean(true);
        payments.FieldByName("AMOUNT").SetAsInteger(c.amount);
        payments.FieldByName("APPROVAL_NO").SetAsString(QLatin1String(c.approval));
        payments.FieldByName("CNCLAPR").SetAsBoolean(c.cancelled);
        payments.Post();
        ASSERT_TRUE(DM->SaveSales());
        ASSERT_EQ(storedLines(c.floor, c.table), 1);

        ModalAnswers::Script script;
        // The first message asks whether to give up the bill. A bill that must stay brings a
        // second one with the refusal, which needs its own answer.
        ModalAnswers::Push("PosDialog", mrYes);   // close and give up the bill
        if (c.kept)
            ModalAnswers::Push("PosDialog", mrOk);
        s.show();
        Tap(s.TavroTrnBtn3);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();
        // The count catches a refusal that appears where none is due, and one that is missing.
        EXPECT_EQ(ModalAnswers::AskedMessages().size(), c.kept ? 2 : 1);
        EXPECT_EQ(ModalAnswers::AskedMessages().contains(refused), c.kept);
        // A refusal leaves the window open with line and payment untouched.
        EXPECT_EQ(s.isVisible(), c.kept);
        EXPECT_EQ(DM->vtb_DTL.RecordCount(), c.kept ? 1 : 0);
        EXPECT_EQ(DM->vtb_SST.RecordCount(), c.kept ? 1 : 0);
        // For the counter bill the stored line must share the fate of the one in memory.
        if (c.floor == 0)
            EXPECT_EQ(storedLines(c.floor, c.table), c.kept ? 1 : 0);
        ASSERT_TRUE(DM->ItemClear(false, false));
        // The casts keep the values: 101 and 99 both fit in a qint8, which ends at 127.
        ASSERT_TRUE(DM->DelSales(qint8(c.floor), qint8(c.table)));
    }
}

// Filling the item buttons also opens the barcode reader's port when it is closed. While the
// reader is open, a refill must not run the port set-up again.
TEST_P(SaleScreen, ARefillOfTheItemButtonsLeavesOpenReaderPortsAlone)
{
    // Declared before the assignment that uses its slave side, so it is destroyed after it.
    Pty reader;
    ASSERT_TRUE(reader.valid());
    PortAssignment assignment(QStringLiteral("COM7"), reader.slave());
    gConfig.PeBarcodePort = QStringLiteral("COM7");
    TF601_Sale& s = Sale();
    s.StoreItemsBtn();
    ASSERT_TRUE(CM->com_Barcode_Reader.isOpen()) << LogLines().join('\n').toStdString();

    // A printer rate that the port set-up refuses tells whether it ran.
    gConfig.PeReceiptPort = QStringLiteral("COM8");
    gConfig.PeReceiptBaudrate = QStringLiteral("fast");
    auto refused = [this] { return LogLines().filter(QStringLiteral("invalid baud rate")).size(); };
    ASSERT_TRUE(s.StoreItemsBtn());
    // No refusal in the log means that the set-up did not run, since the rate "fast" would have
    // been refused.
    EXPECT_EQ(refused(), 0);

    // A reader closed meanwhile is opened again by the next refill.
    gConfig.PeReceiptBaudrate.clear();
    CM->com_Barcode_Reader.close();
    ASSERT_TRUE(s.StoreItemsBtn());
    EXPECT_TRUE(CM->com_Barcode_Reader.isOpen());
    // CM outlives the local port objects, so the port is closed before they go.
    CM->com_Barcode_Reader.close();
}

TEST_P(SaleScreen, ClearAllResetsTheScreenFields)
{
    TF601_Sale& s = Sale();
    ASSERT_TRUE(s.RegistItems("000001", QString(), 0));
    // Values that differ from the cleared state, so that the reset can be seen.
    s.psCardNo = QStringLiteral("x");
    s.pi_dutch = 5;
    ASSERT_TRUE(s.ClearAll(false));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(s.psCardNo, "");
    EXPECT_EQ(s.pi_dutch, 0);
    EXPECT_TRUE(s.pnn_cust_cnt1->text().isEmpty()) << "no bare guest count over the totals";
}

// While gbPartSst is set the plain call shows a message, returns false and leaves the menu page
// where it is. With the argument 1 it goes through without asking.
TEST_P(SaleScreen, UpPushedBtnRefusesDuringAPartPayment)
{
    TF601_Sale& s = Sale();
    // Any page but the first, so that the return to page 0 shows.
    s.pgc_SaleMenu->setCurrentIndex(2);
    gbPartSst = true;
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(s.UpPushedBtn());
    EXPECT_EQ(s.pgc_SaleMenu->currentIndex(), 2);
    EXPECT_TRUE(s.UpPushedBtn(1));
    EXPECT_EQ(s.pgc_SaleMenu->currentIndex(), 0);
    // The flag is a global and would otherwise carry over into the tests that follow.
    EXPECT_FALSE(gbPartSst);
}

// Draws the window with an item and a set on the bill. The size is checked on every run; the
// picture is written just when KV_GALLERY_DIR names a folder.
TEST_P(SaleScreen, LooksAsDesigned)
{
    ModalAnswers::Script script;
    Tap(ItemButton("000001"));
    Tap(ItemButton("000002"));
    const QImage shot = Sale().grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1024, 768)) << "the window fits a 1024 x 768 screen";
    if (const QByteArray dir = qgetenv("KV_GALLERY_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + "/sale_screen.png");
}

// Tests written with TEST_P run once their suite is given parameters, so without this line none of
// the above would run.
KV_DATABASE_TEST_SUITE(SaleScreen);

}  // namespace
