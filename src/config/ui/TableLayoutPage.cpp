#include "config/ui/TableLayoutPage.h"

#include "config/MyConfig.h"
#include "config/ui/ConfigBindings.h"
#include "config/ui/ConfigChoices.h"
#include "config/ui/ConfigForm.h"
#include "config/ui/TableLayoutGrid.h"
#include "config/ui/TableLayoutStore.h"
#include "controls/TavroTable.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "localdb/TableLayoutSeed.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace TableLayoutGrid;

namespace {

void LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("Tf302_ConfigEnv_New:") + caption);
}

int Typed(const QLineEdit* edit)
{
    return ConfigChoices::WholeNumber(edit->text()).value_or(0);
}

} // namespace

TTableLayoutPage::TTableLayoutPage(QWidget* parent, TConfigBindings& bindings, std::function<void(int tag)> onCaption)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pg_Table"));
    FloorLeft_Btn = new TTavroTrnBtn(this);
    FloorLeft_Btn->setObjectName(QStringLiteral("FloorLeft_Btn1"));
    FloorLeft_Btn->Tag = -1;
    FloorLeft_Btn->SetCaption(QStringLiteral("◀"));
    FloorLeft_Btn->setGeometry(5, 5, 50, 50);
    for (int b = 0; b < 6; ++b) {
        auto* f = new TTavroTrnBtn(this);
        f->setObjectName(QStringLiteral("Floor_Btn%1").arg(b + 1));
        f->Tag = b;
        f->SetGroupIndex(7);
        f->setGeometry(60 + b * 115, 5, 110, 50);
        Floor_Btn[size_t(b)] = f;
    }
    FloorRight_Btn = new TTavroTrnBtn(this);
    FloorRight_Btn->setObjectName(QStringLiteral("FloorRight_Btn1"));
    FloorRight_Btn->Tag = -2;
    FloorRight_Btn->SetCaption(QStringLiteral("▶"));
    FloorRight_Btn->setGeometry(755, 5, 50, 50);
    // On the release, after the button's own toggle, so that a refused move
    // can press the current floor's button again.
    auto onUp = [this](TTavroTrnBtn* b) {
        b->OnMouseUp = [this, b](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            FloorButton(b);
        };
    };
    onUp(FloorLeft_Btn);
    onUp(FloorRight_Btn);
    for (TTavroTrnBtn* b : Floor_Btn)
        onUp(b);

    pnl_Layout = new QWidget(this);
    pnl_Layout->setObjectName(QStringLiteral("pnl_Layout"));
    pnl_Layout->setGeometry(5, 60, 801, 606);
    pnl_Layout->setAutoFillBackground(true);
    QPalette p = pnl_Layout->palette();
    p.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    pnl_Layout->setPalette(p);
    BuildSidePanel(bindings, std::move(onCaption));
}

void TTableLayoutPage::BuildSidePanel(TConfigBindings& bindings, std::function<void(int tag)> onCaption)
{
    TConfigForm form(this, 812, 5, 90, 110);
    form.OnCaption = std::move(onCaption);
    auto apply = [this, &form](int tag) {
        auto* b = new TTavroTrnBtn(this);
        b->setObjectName(QStringLiteral("TBS_Btn%1").arg(tag));
        b->Tag = tag;
        b->SetCaption(QStringLiteral("적용"));
        form.Line(b, 200);
        b->OnClick = [this, tag](TTouchControl*) { SideButton(tag); };
    };
    TBL_Edit1 = form.Edit("TBL_Edit1", QStringLiteral("층수"));
    apply(521);
    TBS_Edit2 = form.Edit("TBS_Edit2", QStringLiteral("층명"));
    apply(522);
    TBS_Edit3 = form.Edit("TBS_Edit3", QStringLiteral("테이블 수"));
    apply(523);
    TBS_Edit4 = form.Edit("TBS_Edit4", QStringLiteral("포장테이블수"));
    apply(524);
    TBS_Edit5 = form.Edit("TBS_Edit5", QStringLiteral("테이블 명"));
    apply(525);
    bindings.Whole(TBL_Edit1, gConfig.LayerCount);

    const char* sizes[] = {"크게", "작게", "기본", "폭-", "높이-", "높이+", "폭+", "열맞춤", "행맞춤", "크기통일"};
    QWidget* grid = new QWidget(this);
    form.Line(grid, 200);
    grid->setGeometry(grid->x(), grid->y(), 200, 5 * 34);
    for (int k = 0; k < 10; ++k) {
        auto* b = new TTavroTrnBtn(grid);
        b->setObjectName(QStringLiteral("TBS_Btn%1").arg(501 + k));
        b->Tag = 501 + k;
        b->SetCaption(QString::fromUtf8(sizes[k]));
        b->setGeometry((k % 2) * 100, (k / 2) * 34, 96, 30);
        b->OnClick = [this, tag = 501 + k](TTouchControl*) { SideButton(tag); };
    }
    form.Skip(5 * 34 - 28);
    const struct {
        const char* caption;
        bool* field;
    } flags[] = {{"SECTION 사용", &gConfig.UseCustSection},
                 {"객수창 항상보기", &gConfig.AlwaysCustCount},
                 {"테이블 Refill", &gConfig.TableRefillOn}};
    for (int k = 0; k < 3; ++k) {
        const QByteArray name = "TBL_CheckBox" + QByteArray::number(k + 1);
        TBL_CheckBox[size_t(k)] = form.Check(name.constData(), QString::fromUtf8(flags[k].caption), 601 + k);
        bindings.Flag(TBL_CheckBox[size_t(k)], *flags[k].field);
    }
}

void TTableLayoutPage::Open()
{
    // A new installation edits the store's layout as the table map would show it.
    if (DM && TableLayoutStore::Open(*DM))
        SeedTableLayout(*DM);
    floor_ = 0;
    floorPage_ = 0;
    changed_ = false;
    LoadTableLayer();
    Rebuild();
    PressCurrentFloor();
}

TTavroTable* TTableLayoutPage::NewTile(int i, const QRect& place)
{
    auto* tile = new TTavroTable(pnl_Layout);
    tile->setObjectName(QStringLiteral("tile_%1").arg(i + 1));
    tile->setGeometry(place);
    const int tables = gConfig.TableCount[floor_];
    tile->SetTableType(i < tables ? 0 : 2);
    tile->SetTableName(i < tables ? QStringLiteral("Table - %1").arg(i + 1)
                                  : QStringLiteral("Pack - %1").arg(i - tables + 1));
    tile->SetTableState(0);
    tile->TableNo = qint16(i);
    tile->HoldSelect = true;
    tile->OnMouseDown = [this, tile](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        TileDown(tile, QPoint(x, y));
    };
    tile->OnMouseMove = [this, tile](TTouchControl*, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        TileMove(tile, QPoint(x, y));
    };
    tile->OnMouseUp = [this, tile](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        TileUp(tile);
    };
    tile->OnClick = [this, tile](TTouchControl*) { TileClick(tile); };
    tile->show();
    return tile;
}

void TTableLayoutPage::MakeLayout()
{
    const int n = gConfig.TableCount[floor_] + gConfig.PackCount[floor_];
    const QVector<QRect> grid = DefaultGrid(std::min(n, kMaxTiles));
    for (int i = 0; i < grid.size(); ++i)
        tiles_.append(NewTile(i, grid[i]));
}

void TTableLayoutPage::clearLayout()
{
    qDeleteAll(tiles_);
    tiles_.clear();
    current_ = nullptr;
    dragging_ = false;
}

void TTableLayoutPage::LoadTableConfig()
{
    TBS_Edit3->setText(QString::number(gConfig.TableCount[floor_]));
    TBS_Edit4->setText(QString::number(gConfig.PackCount[floor_]));
    TBS_Edit2->setText(SettingText(gConfig.LayerTitle[floor_]));
    if (!DM || !TableLayoutStore::Open(*DM))
        return;
    const auto rows = TableLayoutStore::Load(*DM, floor_);
    if (!rows)
        return;
    const int tables = gConfig.TableCount[floor_];
    for (int i = 0; i < tiles_.size(); ++i) {
        TTavroTable* tile = tiles_[i];
        const auto row = std::find_if(rows->begin(), rows->end(), [i](const TTileRow& r) { return r.no == i; });
        if (row == rows->end()) {
            tile->SetTableName(i < tables ? QStringLiteral("TABLE-%1").arg(i + 1)
                                          : QStringLiteral("PACK-%1").arg(i - tables + 1));
            continue;
        }
        tile->SetTableName(row->name);
        tile->setGeometry(row->place);
        tile->SetTableType(qint8(row->type));
    }
}

bool TTableLayoutPage::SaveTableConfig(bool toHeadOffice)
{
    QVector<TTileRow> rows;
    for (int i = 0; i < tiles_.size(); ++i)
        rows.append({i, tiles_[i]->TableName(), tiles_[i]->geometry(), tiles_[i]->TableType()});
    if (!DM || !TableLayoutStore::Open(*DM) || !TableLayoutStore::Save(*DM, floor_, rows)) {
        PosDialog(QStringLiteral("테이블 배치를 저장하지 못했습니다. 로컬 데이터베이스를 확인해 주세요."), dtInfo, 3000);
        return false;
    }
    changed_ = false;
    // The store's floor plan at the head office follows, for its other terminals.
    if (toHeadOffice && !TableLayoutStore::Send(*DM, floor_, rows))
        PosDialog(QStringLiteral("테이블 배치를 본사에 보내지 못했습니다. 이 포스에만 저장되었습니다."), dtInfo, 3000);
    return true;
}

void TTableLayoutPage::LoadTableLayer()
{
    for (int b = 0; b < 6; ++b) {
        const int f = floorPage_ * 6 + b;
        const bool exists = f < gConfig.LayerCount && f < kMaxFloors;
        Floor_Btn[size_t(b)]->setEnabled(exists);
        Floor_Btn[size_t(b)]->SetCaption(exists ? SettingText(gConfig.LayerTitle[f]) : QString());
    }
}

void TTableLayoutPage::Rebuild()
{
    clearLayout();
    MakeLayout();
    LoadTableConfig();
}

void TTableLayoutPage::PressCurrentFloor()
{
    TTavroTrnBtn* b = Floor_Btn[size_t(floor_ % 6)];
    if (b->isEnabled())
        b->SetDown(true);
    else
        for (TTavroTrnBtn* f : Floor_Btn)
            if (f->Down()) {
                f->SetGroupIndex(0);
                f->SetDown(false);
                f->SetGroupIndex(7);
            }
}

void TTableLayoutPage::FloorButton(TTavroTrnBtn* button)
{
    if (changed_) {
        if (PosDialog(QStringLiteral("테이블 변경 내역이 있습니다. 변경내역을 무시하고 계속 진행하시겠습니까?"), dtYesNo)
            != mrYes) {
            PressCurrentFloor();
            return;
        }
        changed_ = false;
    }
    const int tag = button->Tag;
    if (tag == -2 || tag == -1) {
        if (tag == -2 && floorPage_ * 6 + 6 < gConfig.LayerCount) {
            ++floorPage_;
            floor_ = std::min(floor_ + 6, gConfig.LayerCount - 1);
        } else if (tag == -1 && floorPage_ > 0) {
            --floorPage_;
            floor_ = std::max(floor_ - 6, 0);
        } else {
            PressCurrentFloor();
            return;
        }
        LoadTableLayer();
        PressCurrentFloor();
        Rebuild();
    } else {
        const int f = floorPage_ * 6 + tag;
        if (f >= gConfig.LayerCount)
            return;
        floor_ = f;
        Rebuild();
    }
    LogPress(button->Caption());
}

void TTableLayoutPage::ApplyCount(bool tables)
{
    QLineEdit* mine = tables ? TBS_Edit3 : TBS_Edit4;
    QLineEdit* other = tables ? TBS_Edit4 : TBS_Edit3;
    bool cut = false;
    const int n = FitCount(Typed(mine), std::max(0, Typed(other)), cut);
    if (cut)
        PosDialog(QStringLiteral("최대 테이블 수량을 초과했습니다."), dtInfo, 2000);
    mine->setText(QString::number(n));
    // The tiles that stay keep their names, places and shapes; only the
    // difference is added (on the default grid) or taken off the end.
    struct TKept {
        QString name;
        QRect place;
        qint8 type;
    };
    QVector<TKept> oldTables, oldPacks;
    const int before = gConfig.TableCount[floor_];
    for (int i = 0; i < tiles_.size(); ++i)
        (i < before ? oldTables : oldPacks).append({tiles_[i]->TableName(), tiles_[i]->geometry(), tiles_[i]->TableType()});
    (tables ? gConfig.TableCount : gConfig.PackCount)[floor_] = qint8(n);
    clearLayout();
    MakeLayout();
    const int after = gConfig.TableCount[floor_];
    QVector<int> added;
    QVector<QRect> taken;
    for (int i = 0; i < tiles_.size(); ++i) {
        const bool table = i < after;
        const QVector<TKept>& kept = table ? oldTables : oldPacks;
        const int k = table ? i : i - after;
        if (k >= kept.size()) {
            added << i;
            continue;
        }
        tiles_[i]->SetTableName(kept[k].name);
        tiles_[i]->setGeometry(kept[k].place);
        tiles_[i]->SetTableType(kept[k].type);
        taken << kept[k].place;
    }
    // A tile added goes where no kept tile stands (its grid place may be one).
    for (const int i : added) {
        const QRect place = TableLayoutGrid::FreePlace(tiles_[i]->size(), taken);
        if (!place.isEmpty())
            tiles_[i]->setGeometry(place);
        taken << tiles_[i]->geometry();
    }
    changed_ = true;
}

void TTableLayoutPage::Resize(int dw, int dh)
{
    if (current_)
        current_->resize(current_->width() + dw, current_->height() + dh);
}

void TTableLayoutPage::SideButton(int tag)
{
    changed_ = true;
    switch (tag) {
    case 501: return Resize(5, 5);
    case 502: return Resize(-5, -5);
    case 503:
        if (current_) {
            const QSize size = DefaultSize(Typed(TBS_Edit3) + Typed(TBS_Edit4));
            if (!size.isEmpty())
                current_->resize(size);
        }
        return;
    case 504: return Resize(-5, 0);
    case 505: return Resize(0, -5);
    case 506: return Resize(0, 5);
    case 507: return Resize(5, 0);
    case 508:
    case 509: {
        QVector<QRect> places;
        for (TTavroTable* t : tiles_)
            places << t->geometry();
        tag == 508 ? AlignColumns(places) : AlignRows(places);
        for (int i = 0; i < tiles_.size(); ++i)
            tiles_[i]->setGeometry(places[i]);
        return;
    }
    case 510:
        if (current_)
            for (TTavroTable* t : tiles_)
                t->resize(current_->size());
        return;
    case 521: {
        const int count = Typed(TBL_Edit1);
        if (!FloorCountAllowed(count)) {
            PosDialog(QStringLiteral("층수는 0부터 20까지 입력할 수 있습니다."), dtInfo, 3000);
            TBL_Edit1->setText(QString::number(gConfig.LayerCount));
            return;
        }
        gConfig.LayerCount = qint8(count);
        return LoadTableLayer();
    }
    case 522: {
        const QString name = FloorName(TBS_Edit2->text());
        TBS_Edit2->setText(name);
        gConfig.LayerTitle[floor_] = name;
        return LoadTableLayer();
    }
    case 523: return ApplyCount(true);
    case 524: return ApplyCount(false);
    case 525:
        if (current_)
            current_->SetTableName(TBS_Edit5->text());
        return;
    default:
        return;
    }
}

void TTableLayoutPage::TileDown(TTavroTable*, QPoint at)
{
    pressedAt_ = at;
    dragging_ = true;
}

void TTableLayoutPage::TileMove(TTavroTable* tile, QPoint at)
{
    if (!dragging_)
        return;
    tile->move(tile->pos() + at - pressedAt_);
    changed_ = true;
}

void TTableLayoutPage::TileUp(TTavroTable* tile)
{
    if (tile->TableState() != 2)
        tile->Select(true);
    dragging_ = false;
    pressedAt_ = {};
    LogPress(tile->TableName());
}

void TTableLayoutPage::TileClick(TTavroTable* tile)
{
    current_ = tile;
    TBS_Edit5->setText(tile->TableName());
    LogPress(tile->TableName());
}
