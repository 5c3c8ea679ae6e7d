/*
 * Builds the table map window, lays a tile for each configured table that has a layout row, and
 * fills the tiles and the summary from the open orders in the local database. LoadTable must have
 * made the tiles before a refresh can show anything on them; LoadTableState then rewrites their
 * values from scratch each time, when the map is shown and on a timer tick. The handler starts the
 * single-shot timer again only after a refresh that succeeded. Tiles sit in one flat array, 64
 * slots to a floor, with an empty slot where no tile was made, so code that walks the array tests
 * for null.
 */
#include "screens/tables/u604_Table.h"

#include "screens/kitchen/KitchenTickets.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTable.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "link/TerminalLink.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "localdb/TableLayoutSeed.h"
#include "screens/tables/TableMapSums.h"
#include "platform/ModalResult.h"
#include "platform/Progress.h"
#include "controls/ModalSeam.h"
#include "shell/ui/u201_Main.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <exception>

TF604_Table* F604_Table = nullptr;

namespace {

// The enter time given to a tile that has no open order or whose order has no valid start time.
const QDateTime kNoTime(QDate(1900, 1, 1), QTime(0, 0));
// A start time must be later than this for the table to count as open, so a null date or a 1900
// filler date leaves the tile in state 0.
const QDateTime kOpenedAfter(QDate(1990, 1, 1), QTime(0, 0));
const QRect kFloorArea(10, 150, 840, 608);

bool Restaurant()
{
    return gConfig.PosMode == u'4';
}

// Slots in use on a 0-based floor: both configured counts together, capped at the 64 a floor has
// in the tile array. With 50 and 20 the sum of 70 becomes 64; without the cap the last six would
// run into the next floor's slots.
int FloorSlots(int floor)
{
    return std::min(gConfig.TableCount[floor] + gConfig.PackCount[floor], int(TF604_Table::kTablesPerFloor));
}

// The configured floor count held to 0 .. 20, since the loops below use it as the bound for arrays
// of kFloors entries.
int Floors()
{
    return std::clamp(int(gConfig.LayerCount), 0, int(TF604_Table::kFloors));
}

// Only the upper end is checked here; a caller that may have a negative floor tests for it first.
QString FloorTitle(int floor)   // 0-based; blank beyond the 20th
{
    return floor < TF604_Table::kFloors ? gConfig.LayerTitle[floor] : QString();
}

// The main menu's flag for a lost local database, set and cleared by each refresh.
void SetLocalConnectionLost(bool lost)
{
    if (F201_Main)
        F201_Main->pbLc = lost;
}

} // namespace

// The timer is only prepared here; showEvent starts it. Being single shot, it cannot tick again
// while a slow refresh is still running, and each further tick has to be asked for.
TF604_Table::TF604_Table(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F604_Table"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    BuildWindow();
    tmr_Table = new QTimer(this);
    tmr_Table->setInterval(15000);
    tmr_Table->setSingleShot(true);
    connect(tmr_Table, &QTimer::timeout, this, [this] { tmr_TableTimer(); });
    InstallKitchenTickets(*this);
}

// The global pointer is cleared only if it still names this window, so destroying one map cannot
// drop the pointer to another.
TF604_Table::~TF604_Table()
{
    gTableMapShowing = false;
    if (F604_Table == this)
        F604_Table = nullptr;
}

void TF604_Table::BuildWindow()
{
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("테이블"), {20, 8, 200, 32});
    lb_Date = SummaryLabel(QStringLiteral("lb_Date"), 240, 12, 110);
    lb_Time = SummaryLabel(QStringLiteral("lb_Time"), 350, 12, 90);
    lb_State = SummaryLabel(QStringLiteral("lb_State"), 460, 12, 260);
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 964, 4);
    BuildSummary();
    BuildFloorRow();
    BuildSideButtons();
    BuildSubMenu();
    BuildWeather();

    // A page is made for each of the 20 possible floors, not just the configured ones, so a page's
    // index is the 0-based floor number and LoadTable can use pnl_S[f] as the tiles' parent
    // without a check.
    pgcLayers = new QStackedWidget(this);
    pgcLayers->setObjectName(QStringLiteral("pgcLayers"));
    pgcLayers->setGeometry(kFloorArea);
    for (int f = 0; f < kFloors; ++f) {
        pnl_S[size_t(f)] = new QWidget(pgcLayers);
        pnl_S[size_t(f)]->setObjectName(QStringLiteral("pnl_S%1").arg(f + 1));
        pgcLayers->addWidget(pnl_S[size_t(f)]);
    }
}

QLabel* TF604_Table::SummaryLabel(const QString& name, int x, int y, int width)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(x, y, width, 24);
    return label;
}

void TF604_Table::BuildSummary()
{
    auto caption = [this](const QString& text, int x, int y, int width) {
        auto* label = new QLabel(text, this);
        label->setGeometry(x, y, width, 24);
    };
    caption(QStringLiteral("주문:"), 20, 50, 40);
    lb_ItmCnt = SummaryLabel(QStringLiteral("lb_ItmCnt"), 60, 50, 40);
    caption(QStringLiteral("개"), 100, 50, 20);
    lb_TotalAmt = SummaryLabel(QStringLiteral("lb_TotalAmt"), 120, 50, 110);
    caption(QStringLiteral("테이블단가:"), 240, 50, 80);
    lb_AmtPerTbl = SummaryLabel(QStringLiteral("lb_AmtPerTbl"), 320, 50, 90);
    caption(QStringLiteral("전체"), 420, 50, 34);
    lb_TT_Total = SummaryLabel(QStringLiteral("lb_TT_Total"), 454, 50, 34);
    caption(QStringLiteral("사용"), 490, 50, 34);
    lb_TT_Used = SummaryLabel(QStringLiteral("lb_TT_Used"), 524, 50, 34);
    caption(QStringLiteral("미사용"), 560, 50, 48);
    lb_TT_Extra = SummaryLabel(QStringLiteral("lb_TT_Extra"), 608, 50, 34);
    caption(QStringLiteral("고객수:"), 20, 78, 50);
    lb_CustCnt = SummaryLabel(QStringLiteral("lb_CustCnt"), 70, 78, 50);
    caption(QStringLiteral("명"), 120, 78, 20);
    caption(QStringLiteral("객단가:"), 240, 78, 60);
    lb_AmtPerCust = SummaryLabel(QStringLiteral("lb_AmtPerCust"), 320, 78, 90);
    caption(QStringLiteral("리필:"), 420, 78, 40);
    lb_RefillAmt = SummaryLabel(QStringLiteral("lb_RefillAmt"), 460, 78, 60);
    // Three rows 22 pixels apart (y 44, 66, 88). LoadTableState decides at each refresh which
    // floors they show.
    for (int row = 0; row < 3; ++row) {
        const int y = 44 + row * 22;
        const QString n = QString::number(row + 1);
        lb_Floor[size_t(row)] = {SummaryLabel(QStringLiteral("lb_F%1_Title").arg(n), 660, y, 90),
                                 SummaryLabel(QStringLiteral("lb_F%1_Total").arg(n), 750, y, 30),
                                 SummaryLabel(QStringLiteral("lb_F%1_Used").arg(n), 780, y, 30),
                                 SummaryLabel(QStringLiteral("lb_F%1_Extra").arg(n), 810, y, 30)};
    }
}

void TF604_Table::BuildFloorRow()
{
    const QSize size(100, 40);
    for (int k = 0; k < 8; ++k) {
        auto* button = new TTavroImgBtn(this);
        button->setObjectName(QStringLiteral("btnLayer%1").arg(k + 1));
        const TFacePictures faces = DialogFaces(size, TColor(0xF0F0F0));
        button->SetPictureOver(faces.over);
        button->SetPictureDown(faces.down);
        button->move(20 + k * 104, 106);
        // The arrows get the tags -1 (back) and -2 (forward), the six buttons between them 1 to 6.
        // btnLayerMouseUp tells them apart by these tags alone.
        button->Tag = k == 0 ? -1 : (k == 7 ? -2 : k);
        if (k == 0)
            button->SetCaption(QStringLiteral("◀"));
        else if (k == 7)
            button->SetCaption(QStringLiteral("▶"));
        else
            button->SetGroupIndex(1);
        button->OnClick = [this, button](TTouchControl*) { btnLayerMouseUp(button); };
        btn_Layer[size_t(k)] = button;
    }
}

// Each showing starts over at the first floor and drops a pending seat move. The shared plan is
// followed before the orders are read, because tiles laid out afterwards would stay without values
// until the next refresh.
void TF604_Table::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    piPage = 0;
    pi_BaseFn = 0;
    pi_BaseTn = 0;
    lb_State->clear();
    FollowSharedPlan();
    pgcLayers->setCurrentIndex(0);
    btn_Layer[1]->SetDown(true);
    SpreadLayers();
    LoadTableState();
    // LoadTableState has just moved pi_Curr on; setting it back makes the first timed refresh
    // begin the summary's floor rows at the first floor.
    pi_Curr = 0;
    tmr_Table->start();
    CloseSubMenu();
    UpdateWeather();
    gTableMapShowing = true;
}

void TF604_Table::hideEvent(QHideEvent* event)
{
    gTableMapShowing = false;
    tmr_Table->stop();
    QDialog::hideEvent(event);
}

// Slots that already hold a tile are skipped, so a second call adds what is missing but does not
// move or rename existing tiles; a changed layout needs FreeTable first. If an exception ends the
// loop, the tiles made so far stay and the result is false.
bool TF604_Table::LoadTable()
{
    bool result = false;
    try {
        if (DM && DM->LocalConnection().isOpen() && SeedTableLayout(*DM)) {
            const TRowSet layout = DM->LocalQuery(
                QStringLiteral("SELECT FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE FROM TBLCNF"), {});
            // FL_NO and TBL_NO count from 0 in TBLCNF, unlike the open-order tables, which count
            // from 1. The fifth table of the second floor is 1 * 64 + 4 = 68, the same number as
            // its slot in pttb_Table. If two rows name the same table, the one read last wins.
            QHash<int, int> rowOf;   // floor index * 64 + table index
            for (int r = 0; r < layout.RowCount(); ++r)
                rowOf.insert(layout.Value(r, QStringLiteral("FL_NO")).toInt() * kTablesPerFloor
                                 + layout.Value(r, QStringLiteral("TBL_NO")).toInt(),
                             r);
            for (int f = 0; f < Floors(); ++f)
                for (int t = 0; t < FloorSlots(f); ++t) {
                    const int slot = f * kTablesPerFloor + t;
                    const auto row = rowOf.constFind(slot);
                    // A configured slot without a layout row gets no tile; LoadTableState still
                    // counts it in the totals.
                    if (row == rowOf.constEnd() || pttb_Table[size_t(slot)])
                        continue;
                    auto value = [&](const char* column) { return layout.Value(*row, QLatin1String(column)); };
                    auto* tile = new TTavroTable(pnl_S[size_t(f)]);
                    tile->setObjectName(QStringLiteral("tile_%1_%2").arg(f + 1).arg(t + 1));
                    tile->SetTableName(value("TNAME").toString());
                    tile->setGeometry(value("POSX").toInt(), value("POSY").toInt(), value("SIZEX").toInt(),
                                      value("SIZEY").toInt());
                    tile->SetTableType(qint8(value("TYPE").toInt()));
                    tile->HoldSelect = true;
                    // The tile carries 1-based numbers, as Tile() and the open-order tables use
                    // them.
                    tile->TableFN = qint16(f + 1);
                    tile->TableNo = qint16(t + 1);
                    tile->OnClick = [this, tile](TTouchControl*) { TavroTableMouseUp(tile); };
                    if (Restaurant()) {
                        QFont memo(QStringLiteral("NanumGothicCoding"));
                        memo.setPointSize(9);
                        tile->SetMemoFont(memo);
                        tile->SetMemoVisible(true);
                        tile->SetMemoScrollBar(TScrollStyle::ssVertical);
                        tile->SetMemoTopSpace(60);
                        tile->SetMemoLeftSpace(2);
                        tile->SetMemoRightSpace(5);
                        tile->SetMemoTrim(19);
                        tile->OnMemoClick = [this, tile](QWidget*) { TavroTable1MemoClick(tile); };
                    }
                    // Qt does not show a child by itself when it is added to a parent that is
                    // already visible.
                    tile->show();
                    pttb_Table[size_t(slot)] = tile;
                }
            // Noted only once the whole layout is done, so after a failure the old serial stays.
            planSerial_ = LocalPlanSerial(*DM);
            result = true;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.LoadTable Error:") + QString::fromUtf8(e.what()));
    }
    // Reached on success and failure alike, so a progress window does not stay up over the map.
    Progress().Hide();
    return result;
}

// The loop takes each slot by reference so that it can be set to null; LoadTable would otherwise
// skip the slot and a refresh would write to a deleted tile. The delete is immediate, so no caller
// further up may still be using a tile.
bool TF604_Table::FreeTable()
{
    for (TTavroTable*& tile : pttb_Table) {
        delete tile;
        tile = nullptr;
    }
    return true;
}

// Turns 1-based numbers into the slot: floor 2, table 5 gives 1 * 64 + 4 = 68. A number in range
// can still give nullptr when that slot has no tile.
TTavroTable* TF604_Table::Tile(int floor, int table) const
{
    if (floor < 1 || floor > kFloors || table < 1 || table > kTablesPerFloor)
        return nullptr;
    return pttb_Table[size_t((floor - 1) * kTablesPerFloor + table - 1)];
}

int TF604_Table::CurrentFloorPage() const
{
    return pgcLayers->currentIndex();
}

// Puts a tile back to a free table. The selection is taken off only when the tile leaves a used
// state, so a refresh does not itself deselect a free tile the staff have just touched.
void TF604_Table::ClearTile(TTavroTable* tile)
{
    tile->SetTableCustName(QString());
    tile->SetGuestCntMan(0);
    tile->SetGuestCntWoman(0);
    tile->SetGuestCntAll(0);
    tile->SetIsJoin(false);
    tile->JoinNo = 0;
    tile->RefillCnt = 0;
    tile->SetBillAmount(Currency());
    if (tile->TableState() != 0) {
        tile->Select(false);
        tile->SetTableState(0);
    }
    if (Restaurant())
        tile->OrdClear();
    tile->SetEnterTime(kNoTime);
}

// Both queries are read into hashes before the first tile is changed, so a failed read leaves the
// tiles with their previous values. The override cursor is a stack in Qt, which is why both ways
// out restore it exactly once.
bool TF604_Table::LoadTableState()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lb_State->setText(QStringLiteral("테이블 정보 갱신중..."));
    try {
        struct TOpen {
            QDateTime opened;
            QString member;
            qint16 man = 0, woman = 0, all = 0, joinNo = 0;
            bool join = false;
            int refills = 0, lines = 0;
            Currency amount;
        };
        // Floor and table are 1-based here. With at most 64 tables to a floor, the factor 100
        // keeps keys apart: floor 2, table 5 is 205.
        QHash<int, TOpen> openOf;   // floor * 100 + table
        TRowSet open = DM->LocalQuery(
            QStringLiteral("SELECT FL_NO, TBL_NO, SALE_SDT, MBR_NM, CUST_CNT, CUST_CNT2, CUST_CNT3, JOIN_ON, "
                           "JOIN_NB, REFILL_CNT, BILL_AMT, ITMCNT FROM TBLMST"),
            {});
        auto field = [&open](const char* column) { return open.FieldByName(QLatin1String(column)); };
        // The values follow the order of TOpen's fields, not of the query: CUST_CNT2, CUST_CNT3,
        // then CUST_CNT. The three have the same type, so swapping them would compile without a
        // word.
        for (open.First(); !open.Eof(); open.Next())
            openOf.insert(field("FL_NO").AsInteger() * 100 + field("TBL_NO").AsInteger(),
                          {field("SALE_SDT").AsDateTime(), field("MBR_NM").AsString(),
                           qint16(field("CUST_CNT2").AsInteger()), qint16(field("CUST_CNT3").AsInteger()),
                           qint16(field("CUST_CNT").AsInteger()), qint16(field("JOIN_NB").AsInteger()),
                           field("JOIN_ON").AsInteger() != 0, field("REFILL_CNT").AsInteger(),
                           field("ITMCNT").AsInteger(), field("BILL_AMT").AsCurrency()});
        QHash<int, QList<std::pair<QString, double>>> linesOf;
        if (Restaurant()) {
            TRowSet lines = DM->LocalQuery(QStringLiteral("SELECT FL_NO, TBL_NO, ITEM_QTY, RES_KC_CHK, ITEM_NAME "
                                                          "FROM TBLDTL ORDER BY FL_NO, TBL_NO, ITEM_IDX"),
                                           {});
            // Lines are appended as they arrive, so the query's ORDER BY is what keeps a tile's
            // lines in ITEM_IDX order. The text of RES_KC_CHK goes directly in front of the item
            // name.
            for (lines.First(); !lines.Eof(); lines.Next())
                linesOf[lines.FieldByName(QStringLiteral("FL_NO")).AsInteger() * 100
                        + lines.FieldByName(QStringLiteral("TBL_NO")).AsInteger()]
                    .append({lines.FieldByName(QStringLiteral("RES_KC_CHK")).AsString()
                                 + lines.FieldByName(QStringLiteral("ITEM_NAME")).AsString(),
                             lines.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat()});
        }

        TTableMapSums sums;
        pi_Total = 0;
        for (int f = 0; f < Floors(); ++f) {
            // The cap of 64 in FloorSlots also keeps this count within a qint8.
            pai_TTTbl[size_t(f)] = qint8(FloorSlots(f));
            pai_CuTbl[size_t(f)] = 0;
            for (int t = 0; t < FloorSlots(f); ++t) {
                // Counted before the tile is looked up, so the total follows the configuration and
                // not the number of tiles laid out.
                ++pi_Total;
                TTavroTable* tile = pttb_Table[size_t(f * kTablesPerFloor + t)];
                if (!tile)
                    continue;
                const auto found = openOf.constFind((f + 1) * 100 + t + 1);
                if (found == openOf.constEnd()) {
                    ClearTile(tile);
                    continue;
                }
                const TOpen& o = *found;
                // An order row without a usable start time leaves the tile in state 0, yet it is
                // still added to the sums and to the floor's used count below.
                tile->SetTableState(o.opened.isValid() && o.opened > kOpenedAfter ? 1 : 0);
                tile->SetTableCustName(o.member);
                tile->SetGuestCntMan(o.man);
                tile->SetGuestCntWoman(o.woman);
                tile->SetGuestCntAll(o.all);
                tile->SetIsJoin(o.join);
                tile->JoinNo = o.joinNo;
                tile->RefillCnt = qint8(o.refills);
                tile->SetBillAmount(o.amount);
                tile->SetEnterTime(o.opened.isValid() ? o.opened : kNoTime);
                // The guest figure adds all three counts, so CUST_CNT 1, CUST_CNT2 2 and CUST_CNT3
                // 3 enter as 6 guests.
                sums.Add({o.all + o.man + o.woman, o.refills, o.lines, o.amount});
                if (Restaurant()) {
                    // The lines are emptied first because OrdAdd would otherwise add them again at
                    // each refresh. A table with an order but no lines gets an empty list from
                    // value().
                    tile->OrdClear();
                    for (const auto& [name, qty] : linesOf.value((f + 1) * 100 + t + 1))
                        tile->OrdAdd(name, qty);
                }
                ++pai_CuTbl[size_t(f)];
            }
        }

        lb_AmtPerCust->setText(IntCmStr(sums.PerGuest()));
        // Overwritten only by a figure above zero: once no open table has refills, the label goes
        // on showing the last one kept in gConfig.
        if (sums.Refills() > 0)
            gConfig.RefillToday = sums.Refills();
        lb_RefillAmt->setText(IntCmStr(Currency(gConfig.RefillToday)));
        lb_AmtPerTbl->setText(IntCmStr(sums.PerTable()));
        lb_TotalAmt->setText(u'(' + IntCmStr(sums.Amount()) + u')');
        lb_ItmCnt->setText(IntCmStr(Currency(sums.Lines())));
        lb_CustCnt->setText(IntCmStr(Currency(sums.Guests())));
        lb_TT_Total->setText(QString::number(pi_Total));
        lb_TT_Used->setText(QString::number(sums.Tables()));
        lb_TT_Extra->setText(QString::number(pi_Total - sums.Tables()));
        // Up to three floor indexes starting from pi_Curr; a negative one marks a row with no
        // floor, which gets a blank title and zeros instead of an array access.
        const std::array<int, 3> rows = FloorRows(pi_Curr, Floors());
        for (size_t k = 0; k < 3; ++k) {
            const int f = rows[k];
            lb_Floor[k][0]->setText(f < 0 ? QString() : TrimStr(FloorTitle(f), 10));
            lb_Floor[k][1]->setText(QString::number(f < 0 ? 0 : pai_TTTbl[size_t(f)]));
            lb_Floor[k][2]->setText(QString::number(f < 0 ? 0 : pai_CuTbl[size_t(f)]));
            lb_Floor[k][3]->setText(QString::number(f < 0 ? 0 : pai_TTTbl[size_t(f)] - pai_CuTbl[size_t(f)]));
        }
        // Moves on for the next refresh, so the three rows work through the floors while the map
        // stays open.
        pi_Curr = qint16(NextFloorRow(pi_Curr, Floors()));
        const QDateTime now = Clock().now();
        // The business day: after midnight it is still the day opened.
        const QDateTime day = gConfig.StartDate.isValid() ? gConfig.StartDate : now;
        lb_Date->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
        lb_Time->setText(now.toString(QStringLiteral("hh:mm:ss")));
        lb_State->clear();
        QApplication::restoreOverrideCursor();
        SetLocalConnectionLost(false);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.LoadTableState Error:") + QString::fromUtf8(e.what()));
        // This text stays until a later refresh or showing clears it, because the false result
        // keeps the timer handler from starting another tick.
        lb_State->setText(QStringLiteral("테이블 정보 갱신 에러."));
        QApplication::restoreOverrideCursor();
        // The main menu's clock tells the staff and reopens the local database.
        SetLocalConnectionLost(true);
        return false;
    }
}

// Button i stands for floor i - 1 + 6 * piPage. On the last page (piPage 3) buttons 1 and 2 are
// floors 19 and 20, and the other four come out blank because FloorTitle gives an empty text past
// the end.
bool TF604_Table::SpreadLayers()
{
    for (int i = 1; i <= 6; ++i)
        btn_Layer[size_t(i)]->SetCaption(TrimStr(FloorTitle(i - 1 + 6 * piPage), 20));
    return true;
}

void TF604_Table::btnLayerMouseUp(TTavroImgBtn* button)
{
    const int tag = button->Tag;
    if (tag >= 1 && tag <= 6) {
        // Tag 2 on the second page gives 2 + 6 - 1 = 7, the eighth floor. The limit is the 20
        // pages that exist, not the configured floors, so a button for an unused floor opens an
        // empty page.
        const int page = tag + 6 * piPage - 1;
        if (page < kFloors)
            pgcLayers->setCurrentIndex(page);
        return;
    }
    // (Floors() - 1) / 6 is the last page: 6 floors give 0, 7 give 1, 20 give 3. With no floors,
    // -1 / 6 is 0 in C++, so the arrow does nothing.
    if (tag == -2 && (Floors() - 1) / 6 > piPage)
        ++piPage;
    else if (tag == -1 && piPage > 0)
        --piPage;
    else
        return;
    // After a page change the first of the six is pressed and its floor shown, so button, captions
    // and visible page agree. An arrow at either end has returned before this.
    btn_Layer[1]->SetDown(true);
    pgcLayers->setCurrentIndex(6 * piPage);
    SpreadLayers();
}

// While another modal window lies over the map, the tiles' values are still refreshed, but the
// layout is left alone. After a failed refresh no further tick is set, and showing the map again
// is what restarts the timer in the code here.
void TF604_Table::tmr_TableTimer()
{
    if (!isVisible()) {
        tmr_Table->start();
        return;
    }
    // Tiles are replaced only while no window of the map's holds one.
    if (QApplication::activeModalWidget() == this)
        FollowSharedPlan();
    if (LoadTableState())
        tmr_Table->start();
    // A tile repaints itself only when one of its values changes: its elapsed
    // time moves on with the refresh.
    for (TTavroTable* tile : pttb_Table)
        if (tile)
            tile->update();
}
