/*
 * Shows the stored floor plans as checkable table buttons and turns the marked ones into the
 * tables text. LoadTable fills the flat array panels_, where a table's slot is floor * 64 + table
 * with both counted from 0. FormShow ticks the panels named in ps_Tables, so LoadTable has to run
 * before it or there is nothing to tick. Touches then change only the checked state of the panels,
 * and ps_Tables stays untouched until Input walks the slots and writes the text. The floor tabs
 * work in pages of six, with piPage as the shared page number.
 */
#include "screens/tables/u604_Table2.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"
#include "platform/Progress.h"

#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <exception>

TF604_Table2* F604_Table2 = nullptr;

namespace {

// The configured count is held within 0 to 20, so a setting of 25 gives 20 and no floor number
// indexes past pnl_S or panels_.
int Floors()
{
    return std::clamp(int(gConfig.LayerCount), 0, int(TF604_Table2::kFloors));
}

// Ordinary and take-out places share one run of numbers on a floor. The sum is capped at the 64
// slots a floor has: 40 tables and 30 packs give 64, not 70. The floor must already be checked
// against Floors().
int FloorSlots(int floor)
{
    return std::min(gConfig.TableCount[floor] + gConfig.PackCount[floor], int(TF604_Table2::kTablesPerFloor));
}

TTavroImgBtn* Button(QWidget* parent, const QString& name, const QString& caption, int tag, const QRect& place)
{
    auto* button = new TTavroImgBtn(parent);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(place.size(), TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->move(place.topLeft());
    button->Tag = tag;
    return button;
}

} // namespace

TF604_Table2::TF604_Table2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F604_Table2"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(813, 703);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("예약테이블 선택"), {20, 10, 300, 32});
    btn_Input = Button(this, QStringLiteral("btn_Input"), QStringLiteral("입 력"), 3101, {563, 8, 115, 40});
    btn_Input->OnClick = [this](TTouchControl*) { Input(); };
    btn_Close = Button(this, QStringLiteral("btn_Close"), QStringLiteral("닫 기"), -1, {688, 8, 115, 40});
    btn_Close->OnClick = [this](TTouchControl*) {
        LogPress(this, btn_Close->Caption());
        done(mrCancel);
    };
    // Buttons 0 and 7 are the arrows with tags -1 and -2. Buttons 1 to 6 are floor tabs whose tag
    // is their own index, which LayerClick and SpreadLayers count on. A step of 99 with a width of
    // 94 leaves a gap of 5.
    for (int k = 0; k < 8; ++k) {
        TTavroImgBtn* button = Button(this, QStringLiteral("btnLayer%1").arg(k + 1),
                                      k == 0 ? QStringLiteral("◀") : (k == 7 ? QStringLiteral("▶") : QString()),
                                      k == 0 ? -1 : (k == 7 ? -2 : k), {10 + k * 99, 56, 94, 40});
        // The arrows stay out of the tabs' group, so turning a page is not a choice among the
        // tabs.
        if (k > 0 && k < 7)
            button->SetGroupIndex(1);
        button->OnClick = [this, button](TTouchControl*) { LayerClick(button); };
        btnLayer[size_t(k)] = button;
    }
    pgcLayers = new QStackedWidget(this);
    pgcLayers->setObjectName(QStringLiteral("pgcLayers"));
    pgcLayers->setGeometry(10, 104, 793, 589);
    // A page is made for each of the 20 possible floors, whatever the settings say, so that a page
    // index in pgcLayers equals the floor counted from 0.
    for (int f = 0; f < kFloors; ++f) {
        pnl_S[size_t(f)] = new QWidget(pgcLayers);
        pnl_S[size_t(f)]->setObjectName(QStringLiteral("pnl_S%1").arg(f + 1));
        pgcLayers->addWidget(pnl_S[size_t(f)]);
    }
}

TF604_Table2::~TF604_Table2()
{
    // A screen may hold a picker of its own, so the global is cleared only when it points at the
    // one being destroyed.
    if (F604_Table2 == this)
        F604_Table2 = nullptr;
}

// Without an open local connection it returns false and reads nothing. Panels made before an
// exception stay in panels_ until FreeTable.
bool TF604_Table2::LoadTable()
{
    bool result = false;
    try {
        if (DM && DM->LocalConnection().isOpen()) {
            Progress().SetBigStat(QStringLiteral("테이블 정보 읽는중..."), 100);
            Progress().SetSmlStat(QStringLiteral("정보를 읽어오는중..."), 100);
            Progress().Show();
            const TRowSet layout = DM->LocalQuery(
                QStringLiteral("SELECT FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY FROM TBLCNF"), {});
            QFont font(QStringLiteral("NanumGothic"));
            font.setPointSize(13);
            for (int r = 0; r < layout.RowCount(); ++r) {
                const int f = layout.Value(r, QStringLiteral("FL_NO")).toInt();
                const int t = layout.Value(r, QStringLiteral("TBL_NO")).toInt();
                // Rows outside the configured floors and places are skipped. A slot already filled
                // keeps its panel, so a duplicate row, or a second load without FreeTable, does
                // not overwrite a pointer still in use. Floor 1, table 2 is slot 66.
                if (f < 0 || f >= Floors() || t < 0 || t >= FloorSlots(f) || panels_[size_t(f * kTablesPerFloor + t)])
                    continue;
                auto* panel = new QPushButton(layout.Value(r, QStringLiteral("TNAME")).toString(), pnl_S[size_t(f)]);
                panel->setObjectName(QStringLiteral("Pnl_%1_%2").arg(f).arg(t));
                panel->setGeometry(layout.Value(r, QStringLiteral("POSX")).toInt(),
                                   layout.Value(r, QStringLiteral("POSY")).toInt(),
                                   layout.Value(r, QStringLiteral("SIZEX")).toInt(),
                                   layout.Value(r, QStringLiteral("SIZEY")).toInt());
                panel->setFont(font);
                panel->setCheckable(true);
                panel->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #888; }"
                                                    "QPushButton:checked { background: yellow; }"));
                // Qt leaves a child added to an already visible parent hidden until it is shown
                // explicitly.
                panel->show();
                panels_[size_t(f * kTablesPerFloor + t)] = panel;
            }
            result = true;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table2.LoadTable Error:") + QString::fromUtf8(e.what()));
    }
    Progress().Hide();
    return result;
}

void TF604_Table2::FreeTable()
{
    // The loop takes each pointer by reference so that the null reaches the array. LoadTable skips
    // slots that are not null, so a stale pointer would keep its table from being built again.
    for (QPushButton*& panel : panels_) {
        delete panel;
        panel = nullptr;
    }
}

QPushButton* TF604_Table2::Panel(int floor, int table) const
{
    // Callers count from 1 and the slots from 0: Panel(2, 3) reads slot 1 * 64 + 2 = 66.
    if (floor < 1 || floor > kFloors || table < 1 || table > kTablesPerFloor)
        return nullptr;
    return panels_[size_t((floor - 1) * kTablesPerFloor + table - 1)];
}

int TF604_Table2::CurrentFloor() const
{
    return pgcLayers->currentIndex();
}

void TF604_Table2::FormShow()
{
    // piPage is reset before SpreadLayers, which works out the captions from it. Old ticks are
    // cleared before the text is applied, so a picker used again does not carry over the last
    // reservation's tables. A table in the text without a panel is passed over.
    piPage = 0;
    pgcLayers->setCurrentIndex(0);
    btnLayer[1]->SetDown(true);
    SpreadLayers();
    for (QPushButton* panel : panels_)
        if (panel)
            panel->setChecked(false);
    for (const TBookedTable& t : SplitBookedTables(ps_Tables))
        if (QPushButton* panel = Panel(t.floor, t.table))
            panel->setChecked(true);
}

void TF604_Table2::SpreadLayers()
{
    for (int i = 1; i <= 6; ++i) {
        // Tab 3 on page 1 stands for floor 8, counted from 0. The last page runs past floor 19,
        // and its spare tabs get an empty caption.
        const int floor = i - 1 + 6 * piPage;
        btnLayer[size_t(i)]->SetCaption(floor < kFloors ? TrimStr(gConfig.LayerTitle[floor], 20) : QString());
    }
}

void TF604_Table2::LayerClick(TTavroImgBtn* button)
{
    const int tag = button->Tag;
    if (tag >= 1 && tag <= 6) {
        // The reverse of SpreadLayers' sum: tag 2 on page 1 gives floor 7. A tab beyond the last
        // floor does nothing.
        const int floor = tag + 6 * piPage - 1;
        if (floor < kFloors)
            pgcLayers->setCurrentIndex(floor);
        return;
    }
    // The last page is (Floors() - 1) / 6, so 13 floors end at page 2. At either end the press
    // returns without moving the tab or the plan.
    if (tag == -2 && (Floors() - 1) / 6 > piPage)
        ++piPage;
    else if (tag == -1 && piPage > 0)
        --piPage;
    else
        return;
    SpreadLayers();
    btnLayer[1]->SetDown(true);
    pgcLayers->setCurrentIndex(6 * piPage);
}

void TF604_Table2::Input()
{
    LogPress(this, btn_Input->Caption());
    QList<TBookedTable> chosen;
    // Walking the slots in order sorts the result by floor and then table. Slot 66 becomes floor
    // 2, table 3.
    for (int slot = 0; slot < kFloors * kTablesPerFloor; ++slot)
        if (panels_[size_t(slot)] && panels_[size_t(slot)]->isChecked())
            chosen << TBookedTable{slot / kTablesPerFloor + 1, slot % kTablesPerFloor + 1};
    // With nothing marked the old text stays. Beyond kMaxBookedTables only the first tables in
    // slot order are kept.
    if (!chosen.isEmpty())
        ps_Tables = JoinBookedTables(chosen.mid(0, kMaxBookedTables));
    done(mrCancel);
}
