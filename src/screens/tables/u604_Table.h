#pragma once
// The table map: the home screen of café and restaurant terminals. Up to 20
// floors, each a page of table tiles placed as the local table layout TBLCNF
// says; each tile shows its table's open order (TBLMST, and on restaurant
// terminals the order lines of TBLDTL). A summary panel totals the open
// tables, a floor row switches floors six at a time, and a touch on a tile
// starts the table's order round (u604_TableRound.cpp).
//
// Created once at start-up; its tiles live from LoadTable to FreeTable (one
// run of the main menu's Sales command). The refresh timer runs every 15 s
// while the map shows and stops itself after a failed refresh.
#include "platform/Currency.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QStackedWidget;
class QTimer;
class QWidget;
class TTavroImgBtn;
class TTavroTable;
class TTavroTrnBtn;

// What the kitchen-ticket printers get at the end of an order round: the bill
// in memory still holds the round's new lines (CLOSE_NO 0).
struct TKitchenRound {
    int floor = 0;
    int table = 0;
    bool bakeryParking = false;   // a bakery counter's bill parked at the table
    bool pastSale = false;        // a past sale taken back onto the bill: no course is fired
};

class TF604_Table : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFloors = 20;
    static constexpr int kTablesPerFloor = 64;

    explicit TF604_Table(QWidget* parent = nullptr);
    ~TF604_Table() override;

    // Creates the tiles from TBLCNF (seeded from the head office's layout of
    // the store when the local layout is empty). False, logged, on failure.
    bool LoadTable();
    bool FreeTable();
    // Every tile and the summary from the open-order tables; on failure the
    // state line says so, the timer stays off and the result is false.
    bool LoadTableState();
    bool SpreadLayers();
    bool CloseSubMenu();
    // The weather button's caption from gConfig.Weather; other codes leave it.
    bool UpdateWeather();
    // Past receipts from the map, and the order round that may follow a
    // recalculated or converted sale (u604_TableRound.cpp).
    void BTN_RECIPTBILLClick();

    // A touch on a tile (the tile's mouse-up handler).
    void TavroTableMouseUp(TTavroTable* tile);
    // A touch on a tile's order lines (restaurant terminals): the order at once.
    void TavroTable1MemoClick(TTavroTable* tile);
    bool lf_process_order_cafe(qint16 aflno, qint16 atblno, qint16 atabletype);
    // Bakery terminals, the map opened over the sale screen's counter bill:
    // a bill with lines is parked at the table (the map closes with 6), an
    // empty bill takes the table's bill back to the counter (closes with 1).
    bool lf_process_order_bakery(qint16 aflno, qint16 atblno, qint16 atabletype);
    // The round a touch on a table starts on this terminal: the bakery round
    // on bakery terminals, the café round elsewhere.
    bool ProcessOrder(qint16 aflno, qint16 atblno, qint16 atabletype);
    bool GetCustInfo(qint16 aflno, qint16 atblno, qint16 atabletype);

    // Moves and joins (u604_TableMoves.cpp). The move takes lines of the
    // pending move's source (pi_BaseFn, pi_BaseTn) to the touched table.
    bool lf_move_table(qint16 aflno, qint16 atblno, qint16 atabletype);
    // The tiles' join state into TBLMST; false, logged, on failure.
    bool SaveJoin();
    // The join ajoinno off every tile; also ends a pending move's source.
    bool ClearJoin(qint16 ajoinno);
    // A seat move waits for its target: the source and the state line.
    void StartMove(qint16 floor, qint16 table);

    // The tile of a table (1-based floor and table), or nullptr.
    TTavroTable* Tile(int floor, int table) const;
    int CurrentFloorPage() const;

    // The kitchen-ticket printers, installed by their unit; none installed:
    // a round prints no tickets. Called before the round is closed.
    std::function<void(const TKitchenRound&)> PrintKitchenTickets;

    QLabel* lb_Date;
    QLabel* lb_Time;
    QLabel* lb_State;
    QLabel* lb_ItmCnt;
    QLabel* lb_TotalAmt;
    QLabel* lb_AmtPerTbl;
    QLabel* lb_CustCnt;
    QLabel* lb_AmtPerCust;
    QLabel* lb_RefillAmt;
    QLabel* lb_TT_Total;
    QLabel* lb_TT_Used;
    QLabel* lb_TT_Extra;
    // Three rows of one floor each: title, tiles, used, free.
    std::array<std::array<QLabel*, 4>, 3> lb_Floor{};
    std::array<TTavroImgBtn*, 8> btn_Layer{};
    std::array<QWidget*, kFloors> pnl_S{};
    QStackedWidget* pgcLayers;
    TTavroTrnBtn* TavroTrnBtn1;   // close
    TTavroImgBtn* BTN_SETTINFO;   // today's settled bills
    TTavroImgBtn* BTN_SETTSTATE;  // the day's sales state
    TTavroImgBtn* BTN_BOOKLIST;   // reservations
    TTavroImgBtn* BTN_EXCHANGE;   // opens the drawer
    TTavroImgBtn* BTN_RECIPTBILL; // past receipts
    TTavroImgBtn* BTN_SAWON;      // staff attendance
    TTavroImgBtn* BTN_MIDDLESETTLE;
    TTavroImgBtn* BTN_EXPENSE;    // the expense book
    TTavroImgBtn* BTN_REMOTE;     // remote support page
    TTavroImgBtn* btn_SubMenu;    // "기타메뉴": opens the sub menu
    TTavroImgBtn* btn_Minimize;
    TTavroImgBtn* ttb_Weather;    // Tag 602: opens the weather panel
    QWidget* pnl_Weather;         // nine weather buttons, Tags 0 .. 8
    QWidget* pnl_SubMenu;
    std::array<TTavroImgBtn*, 6> ttb_Sub{};   // Tags 1010 .. 1015
    QTimer* tmr_Table;

    qint8 piPage = 0;
    qint16 pi_Curr = 0;
    qint8 pi_BaseFn = 0, pi_BaseTn = 0;   // a pending seat move's source

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildWindow();
    void BuildSummary();
    void BuildFloorRow();
    QLabel* SummaryLabel(const QString& name, int x, int y, int width);
    void btnLayerMouseUp(TTavroImgBtn* button);
    void tmr_TableTimer();
    void RunPopup(TTavroTable* tile);
    bool OfferRestore(qint16 floor, qint16 table, qint16 type);
    void BuildSideButtons();
    TTavroImgBtn* SideButton(const QString& name, const QString& caption, int place);
    template <class TDialogClass>
    void ShowWithTimerStopped();
    void BTN_EXCHANGEClick();
    void BuildSubMenu();
    void BuildWeather();
    void ttb_WeatherClick();
    void btn_9WeatherClick(TTavroImgBtn* button);
    // The top bar's sub menu and minimise buttons (Tags 1102, 1101).
    void ButtonClick(TTavroImgBtn* button);
    // A sub-menu button runs the side button of its caption, then logs.
    void ttb_SubClick(TTavroImgBtn* button);
    void StaffDesk();
    void MiddleSettle();
    void ExpenseBook();
    void CollectDeposit();
    void ClearTile(TTavroTable* tile);
    // The closing steps after the sale screen sent the order: tickets, then the
    // round saved (or the emptied order deleted). False when the save failed
    // and the staff chose to go back to the bill.
    bool CloseRound(bool printTickets, bool pastSale = false);
    bool SaveRound();
    // Lays the tiles out again when the shared floor plan's serial is no
    // longer the one they were laid out at (u604_TablePlan.cpp).
    void FollowSharedPlan();

    // The plan serial of the tiles laid out; -1 before the first layout.
    int planSerial_ = -1;
    std::array<TTavroTable*, kFloors * kTablesPerFloor> pttb_Table{};
    std::array<qint8, kFloors> pai_TTTbl{};
    std::array<qint8, kFloors> pai_CuTbl{};
    qint16 pi_Total = 0;
};

extern TF604_Table* F604_Table;
