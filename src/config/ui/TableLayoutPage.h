#pragma once
// The table layout editor (page 4 of the settings screen): one floor at a
// time, its tiles placed on a 801 x 606 panel where the manager drags,
// sizes and aligns them; the side panel sets the floor count, the floor's
// name, its dining tables and take-out places, and a tile's name. Counts and
// names go into gConfig at once; tiles reach TBLCNF only by a save.
#include <QPoint>
#include <QVector>

#include <array>
#include <functional>

#include <QWidget>

class QCheckBox;
class QLineEdit;
class TConfigBindings;
class TTavroTable;
class TTavroTrnBtn;
class TTouchControl;

class TTableLayoutPage : public QWidget {
    Q_OBJECT
public:
    TTableLayoutPage(QWidget* parent, TConfigBindings& bindings, std::function<void(int tag)> onCaption);

    // Floor 0 on floor page 0, nothing unsaved, the floor built.
    void Open();

    void MakeLayout();
    void clearLayout();
    void LoadTableConfig();
    // The current floor's tiles into TBLCNF in one transaction; the staff
    // are told when they could not be stored. Clears the unsaved mark when
    // they were. With `toHeadOffice` (the head office is reachable) they
    // also become the store's floor plan there; the staff are told when the
    // head office did not take them.
    bool SaveTableConfig(bool toHeadOffice);
    void LoadTableLayer();

    // Floor buttons: Tag -1 left, -2 right, 0 to 5 the floors of the page.
    void FloorButton(TTavroTrnBtn* button);
    // Side-panel buttons, Tags 501-510 and 521-525.
    void SideButton(int tag);

    int CurrentFloor() const { return floor_; }
    int FloorPage() const { return floorPage_; }
    bool Changed() const { return changed_; }
    const QVector<TTavroTable*>& Tiles() const { return tiles_; }
    TTavroTable* CurrentTile() const { return current_; }

    QWidget* pnl_Layout;
    std::array<TTavroTrnBtn*, 6> Floor_Btn{};
    TTavroTrnBtn* FloorLeft_Btn;
    TTavroTrnBtn* FloorRight_Btn;
    QLineEdit* TBL_Edit1;   // floor count
    QLineEdit* TBS_Edit2;   // floor name
    QLineEdit* TBS_Edit3;   // dining tables
    QLineEdit* TBS_Edit4;   // take-out places
    QLineEdit* TBS_Edit5;   // tile name
    std::array<QCheckBox*, 3> TBL_CheckBox{};

private:
    void BuildSidePanel(TConfigBindings& bindings, std::function<void(int tag)> onCaption);
    TTavroTable* NewTile(int i, const QRect& place);
    void Rebuild();
    void PressCurrentFloor();
    void ApplyCount(bool tables);
    void Resize(int dw, int dh);
    void TileDown(TTavroTable* tile, QPoint at);
    void TileMove(TTavroTable* tile, QPoint at);
    void TileUp(TTavroTable* tile);
    void TileClick(TTavroTable* tile);

    int floor_ = 0;
    int floorPage_ = 0;
    bool changed_ = false;
    QVector<TTavroTable*> tiles_;
    TTavroTable* current_ = nullptr;
    bool dragging_ = false;
    QPoint pressedAt_;
};
