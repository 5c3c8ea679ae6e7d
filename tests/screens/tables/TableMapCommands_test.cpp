// The map's sub menu and side buttons, the pop-up's member search, and the
// past receipts opened from the map with the order round that follows them.
#include "TableMapTest.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "receipts/KitchenPrint.h"
#include "screens/kitchen/KitchenTickets.h"
#include "screens/receipts/u608_Receipt.h"
#include "screens/sale/SaleFlags.h"
#include "screens/tables/u604_PopupMenu.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

// Drives the table map through taps and touches, answering each dialog it opens from a script
// pushed beforehand. A script's callback runs while its dialog counts as open, so it can read
// passing state or change the bill as a cashier would. Map, receipt list and sale screen hand an
// order to each other in DM->vtb_MST and DM->vtb_DTL, and the tests then check the local tables,
// the tiles and the emptied bill once the tap returns. Answers must be pushed before the tap, in
// the order the dialogs open.
class TableMapCommands : public TableMapTest {
protected:
    bool Logged(const QString& line) { return LogLines().contains(line); }
};

TEST_P(TableMapCommands, TheSubMenuOpensAndRunsTheTableDialogs)
{
    QWidget* menu = Map().pnl_SubMenu;
    EXPECT_FALSE(menu->isVisible()) << "closed when the map shows";
    Tap(Map().btn_SubMenu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->height(), 195);
    Tap(Map().btn_SubMenu);
    EXPECT_FALSE(menu->isVisible()) << "a second press closes it";

    // Each entry's place is its index in ttb_Sub; the caption is checked both on the button and in
    // the log line the tap leaves.
    const struct {
        int place;
        const char* dialog;
        const char* caption;
    } cases[] = {{0, "TF622_TblSettInfo", "테이블내역"}, {1, "TF623_TblSettState", "테이블매출"}};
    for (const auto& c : cases) {
        ModalAnswers::Script script;
        bool timerStopped = false;
        // The stopped timer can only be seen from inside the dialog: by the time Tap returns, the
        // map has started it again. The callback therefore stores what it saw in a local that the
        // expectations read afterwards.
        ModalAnswers::Push(c.dialog, mrCancel, [&timerStopped, this](QObject*) {
            timerStopped = !Map().tmr_Table->isActive();
        });
        // Choosing an entry closes the menu, so each pass has to open it again before its button
        // can be tapped.
        Tap(Map().btn_SubMenu);
        TTavroImgBtn* button = Map().ttb_Sub[size_t(c.place)];
        EXPECT_EQ(button->Caption(), QString::fromUtf8(c.caption));
        Tap(button);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << c.dialog;
        EXPECT_TRUE(timerStopped) << "no refresh under the dialog";
        EXPECT_TRUE(Map().tmr_Table->isActive()) << "the refresh runs again";
        EXPECT_TRUE(Logged(QStringLiteral("TF604_Table:") + QString::fromUtf8(c.caption)));
        EXPECT_FALSE(menu->isVisible());
    }
    EXPECT_EQ(Map().ttb_Sub[0]->Tag, 1010);
    EXPECT_EQ(Map().ttb_Sub[1]->Tag, 1011);
}

TEST_P(TableMapCommands, TheWeatherPanelSetsTheDaysWeather)
{
    // gConfig is shared beyond this test, so the weather is kept here and put back at the end.
    const QChar before = gConfig.Weather;
    QWidget* panel = Map().pnl_Weather;
    EXPECT_FALSE(panel->isVisible());
    Tap(Map().ttb_Weather);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), QRect(556, 42, 275, 465));
    auto* rain = panel->findChild<TTavroImgBtn*>(QStringLiteral("btn_9Weather5"));
    ASSERT_NE(rain, nullptr);
    // One tap on the panel does four things checked below: it stores the code '5', takes the
    // button's caption over to ttb_Weather, closes the panel and logs the caption.
    Tap(rain);
    EXPECT_EQ(gConfig.Weather, QChar(u'5'));
    EXPECT_EQ(Map().ttb_Weather->Caption(), QStringLiteral("비"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(Logged(QStringLiteral("TF604_Table:비")));

    gConfig.Weather = QChar(u'A');   // not a weather code: the caption stays
    // UpdateWeather returns true for an unknown code too, so its result does not tell whether the
    // caption changed.
    EXPECT_TRUE(Map().UpdateWeather());
    EXPECT_EQ(Map().ttb_Weather->Caption(), QStringLiteral("비"));
    gConfig.Weather = before;
}

TEST_P(TableMapCommands, TheSideButtonsOpenTheirScreens)
{
    // Pointers to members let the table name the buttons without a map object; Map().*c.button
    // picks the real button at the tap.
    const struct {
        TTavroImgBtn* TF604_Table::*button;
        const char* dialog;
    } cases[] = {{&TF604_Table::BTN_SETTINFO, "TF622_TblSettInfo"},
                 {&TF604_Table::BTN_SETTSTATE, "TF623_TblSettState"},
                 {&TF604_Table::BTN_EXPENSE, "TF636_EailyExpense"}};
    for (const auto& c : cases) {
        ModalAnswers::Script script;
        ModalAnswers::Push(c.dialog, mrCancel);
        Tap(Map().*c.button);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << c.dialog;
    }
}

TEST_P(TableMapCommands, TheMemberSearchPutsTheChosenMemberOnTheTable)
{
    // The table needs an open order, because here the touch is expected to lead to the pop-up and
    // not straight to a new sale.
    OpenOrder(1, 3, 12000, 2);
    ModalAnswers::Script script;
    // First of three answers, in opening order: the pop-up, the sale screen on its member search,
    // then the pop-up again. The callback presses the customer button by calling its handler with
    // the button as sender.
    ModalAnswers::Push("TF604_POPUPMENU", mrOk, [](QObject* w) {
        auto* popup = static_cast<TF604_POPUPMENU*>(w);
        popup->BTN_CUSTOMER->OnClick(popup->BTN_CUSTOMER);
    });
    QString word;
    int floor = 0, table = 0;
    ModalAnswers::Push("TF601_Sale", mrCancel, [&](QObject*) {
        // Word, floor and table are copied out while the sale screen is open, since the bill is
        // emptied again before the touch returns.
        word = DM->ps_kyty;
        floor = DM->vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger();
        table = DM->vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
        // The member the cashier picks on the sale screen's member search.
        TVirtualTable& bill = DM->vtb_MST;
        bill.Edit();
        bill.FieldByName(QStringLiteral("MBR_PK")).SetAsString(QStringLiteral("M0000001"));
        bill.FieldByName(QStringLiteral("MBR_NM")).SetAsString(QStringLiteral("김고객"));
        bill.FieldByName(QStringLiteral("POINT")).SetAsInteger(1500);
        bill.FieldByName(QStringLiteral("PREPAY")).SetAsCurrency(Currency(20000));
        bill.Post();
    });
    QString shownAgain;
    // The second pop-up is cancelled, which ends the round; its label is read before it closes to
    // show that the member was reloaded.
    ModalAnswers::Push("TF604_POPUPMENU", mrCancel, [&shownAgain](QObject* w) {
        shownAgain = static_cast<TF604_POPUPMENU*>(w)->LBL_CUSTNAME->text();
    });
    Touch(1, 3);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();
    EXPECT_EQ(word, QStringLiteral("customer")) << "the sale screen opens on its member search";
    EXPECT_EQ(floor, 1);
    EXPECT_EQ(table, 3);
    EXPECT_TRUE(shownAgain.contains(QStringLiteral("김고객"))) << "the pop-up comes back with the member";
    // The member must reach the stored order even though the sale screen was cancelled, and only
    // the member fields may change: BILL_AMT stays at the 12000 that OpenOrder wrote.
    const TRowSet row = LocalRows(QStringLiteral("SELECT MBR_PK, MBR_NM, POINT, PREPAY, BILL_AMT FROM TBLMST "
                                                 "WHERE FL_NO = 1 AND TBL_NO = 3"));
    ASSERT_FALSE(row.IsEmpty());
    EXPECT_EQ(row.FieldByName(QStringLiteral("MBR_PK")).AsString(), QStringLiteral("M0000001"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("MBR_NM")).AsString(), QStringLiteral("김고객"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("POINT")).AsInteger(), 1500);
    EXPECT_EQ(row.FieldByName(QStringLiteral("PREPAY")).AsCurrency(), Currency(20000));
    EXPECT_EQ(row.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency(), Currency(12000)) << "the order as it was";
    EXPECT_EQ(Tile(1, 3)->TableCustName(), QStringLiteral("김고객"));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty()) << "nothing of the table stays in the bill";
    EXPECT_TRUE(Logged(QStringLiteral("TF604_POPUPMENU:고객찾기")));
}

TEST_P(TableMapCommands, ARecalculatedSaleIsChargedAtItsTableWithoutKitchenTickets)
{
    int tickets = 0;
    // A counter takes the place of the printing hook, so the test sees how often the map asks for
    // tickets without printing one.
    Map().PrintKitchenTickets = [&tickets](const TKitchenRound&) { ++tickets; };
    // A recomputed sale asks for no ticket; the same sale without the flag asks for one.
    const struct {
        bool recompute;
        int tickets;
    } cases[] = {{true, 0}, {false, 1}};
    int table = 6;
    for (const auto& c : cases) {
        ModalAnswers::Script script;
        // Each pass gets its own table, 6 and then 7, so the lines stored by the first cannot
        // satisfy the second. The callback captures the number by value.
        const int at = table++;
        // Result 10 with a filled bill sends the map on to the sale screen, which is why
        // TF601_Sale is the next answer.
        ModalAnswers::Push("TF608_Receipt", 10, [&, at](QObject*) {
            // The past sale put into the bill for its table.
            DM->ItemClear(false, false);
            TVirtualTable& bill = DM->vtb_MST;
            bill.Edit();
            bill.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(1);
            bill.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(at);
            bill.Post();
            Ring("000001");
            // The callback raises the flag as the receipt list would; the map has to lower it
            // after the round, or the next order would also go without tickets.
            gb_recompute = c.recompute;
        });
        ModalAnswers::Push("TF601_Sale", mrOk);
        tickets = 0;
        Tap(Map().BTN_RECIPTBILL);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();
        EXPECT_EQ(tickets, c.tickets) << c.recompute;
        EXPECT_EQ(StoredLines(1, at), QStringList{QStringLiteral("우유식빵 1")});
        EXPECT_FALSE(gb_recompute);
        EXPECT_EQ(Tile(1, at)->TableState(), 1);
        EXPECT_TRUE(Map().tmr_Table->isActive());
    }

    // Closed without a choice: the bill goes, nothing is stored.
    ModalAnswers::Script script;
    // The same path with the sale screen cancelled: the bill was filled for table 9, yet neither a
    // stored line nor a bill line may remain.
    ModalAnswers::Push("TF608_Receipt", 10, [this](QObject*) {
        TVirtualTable& bill = DM->vtb_MST;
        bill.Edit();
        bill.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(1);
        bill.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(9);
        bill.Post();
        Ring("000001");
    });
    ModalAnswers::Push("TF601_Sale", mrCancel);
    Tap(Map().BTN_RECIPTBILL);
    EXPECT_TRUE(StoredLines(1, 9).isEmpty());
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

// Under kitchen layout 7 a table's round prints its ticket and then the
// course fire ticket of the dishes fired on this visit; a past sale taken
// back onto the bill is a round of its own kind: its ticket alone.
TEST_P(TableMapCommands, APastSaleTakenBackFiresNoCourse)
{
    // Records each printed page as one string, so a ticket can be recognised by a word on it and
    // pages can be counted.
    struct TPages : IKitchenPagePrinter {
        void PrintPage(int, const TKitchenPageFont&, const QStringList& lines) override { pages << lines.join(u'\n'); }
        QStringList pages;
    } pages;
    // Several settings change below, so the whole configuration is copied and restored in one step
    // at the end.
    const TMyConfig config = gConfig;
    gConfig.PrCookery = true;
    gConfig.PrCookeryMode = u'7';
    gConfig.PrCookeryNode = u'0';
    gConfig.PrOrdRcpt = false;
    gConfig.PrPreview = false;
    gConfig.PeCookeryPort[0] = QStringLiteral("COM5");
    gConfig.PcCookOD = 0;
    gConfig.PcKitchenOD = 1;
    // Installs the real ticket printing on the map's hook, which the test then calls directly for
    // the table's round; the page recorder catches the output.
    InstallKitchenTickets(Map());
    InstallKitchenPagePrinter(&pages);
    // The bill of floor 1, table `at`: one dish, fired on this visit.
    const auto fired = [this](int at) {
        DM->ItemClear(false, false);
        TVirtualTable& bill = DM->vtb_MST;
        bill.Edit();
        bill.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(1);
        bill.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(at);
        bill.Post();
        // ASSERT_TRUE inside a lambda leaves only the lambda, so the test itself checks
        // HasFatalFailure after the first call.
        ASSERT_TRUE(Sale().RegistItems(QStringLiteral("000001"), QString(), 0));
        TVirtualTable& lines = DM->vtb_DTL;
        lines.First();
        lines.Edit();
        lines.FieldByName(QStringLiteral("COOK_ON")).SetAsBoolean(true);
        lines.FieldByName(QStringLiteral("CPCHON")).SetAsBoolean(true);
        lines.FieldByName(QStringLiteral("CPNODE")).SetAsInteger(1);
        lines.FieldByName(QStringLiteral("RES_KC_Chk")).SetAsString(QStringLiteral("√"));
        // The mark carries the bill's current LAST_OCNT as text, which ties the firing to this
        // visit and not to an earlier one.
        lines.FieldByName(QStringLiteral("RES_KC_CFM"))
            .SetAsString(QString::number(bill.FieldByName(QStringLiteral("LAST_OCNT")).AsInteger()));   // this visit
        lines.Post();
    };
    // Counts pages that contain the word, not its occurrences, so a page naming it twice is still
    // one fire ticket.
    const auto fireTickets = [&pages] {
        return int(std::count_if(pages.pages.cbegin(), pages.pages.cend(),
                                 [](const QString& page) { return page.contains(QStringLiteral("Fire")); }));
    };

    fired(4);
    ASSERT_FALSE(HasFatalFailure());
    Map().PrintKitchenTickets({1, 4});
    ASSERT_FALSE(pages.pages.isEmpty());
    EXPECT_EQ(fireTickets(), 1) << "a table's round fires the marked dish";

    // Drops the first round's pages, so the counts below belong to the past sale alone.
    pages.pages.clear();
    ModalAnswers::Script script;
    // The bill is built exactly as before except for its table, so a different result can only
    // come from the way it reached the kitchen.
    ModalAnswers::Push("TF608_Receipt", 10, [&](QObject*) { fired(5); });
    ModalAnswers::Push("TF601_Sale", mrOk);
    Tap(Map().BTN_RECIPTBILL);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(',').toStdString();
    // Without this check the zero below would also pass if nothing had been printed at all.
    EXPECT_FALSE(pages.pages.isEmpty()) << "the past sale's ticket";
    EXPECT_EQ(fireTickets(), 0) << pages.pages.join(u'|').toStdString();

    // The recorder is a local object, so it must be uninstalled before the test returns; the
    // preview and the map's hook are cleared with it.
    InstallKitchenPagePrinter(nullptr);
    InstallKitchenPreview(nullptr);
    Map().PrintKitchenTickets = nullptr;
    gConfig = config;
}

KV_DATABASE_TEST_SUITE(TableMapCommands);

}  // namespace
