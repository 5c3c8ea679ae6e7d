#pragma once
// "코스선택": the dishes of a course item, up to ten groups (rows) of up to
// nine dishes each, with an optional count per dish and the course quantity.
// Created once at start-up and reused. The dialog never writes to the bill;
// it leaves the choice in its buttons.
//
// Caller, new course: set gsItemCode, pbMode false, edt_Name (the item's
// short name) and edt_Price (its price), ShowModal; the quantity starts at 1.
// Changing a course line: also piItemIdx (the line's ITEM_IDX), edt_Qty (its
// quantity) and pbMode true; the dishes already on the line show chosen.
// On mrOk read CourseQty() and, for each of the 90 btn_Menu buttons, Down()
// (chosen), HelpKeyword (the dish's item code, empty on a slot without dish),
// HelpContext (the count, 0 when none was given) and Tag (the ITEM_IDX of the
// bill line that holds the dish already, else 0). mrCancel: nothing chosen.
//
// "수량증가" (btn_Up) and "수량감소" (btn_Down) make a dish tap count up or
// down; with neither down a tap only toggles the dish. Their state is kept
// between showings. Café terminals (PosMode "2", "3") do not offer them.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class TKeywordImgBtn;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

class TF612_CourceModify : public QDialog {
    Q_OBJECT
public:
    explicit TF612_CourceModify(QWidget* parent = nullptr);
    ~TF612_CourceModify() override;

    static constexpr int kGroups = 10;
    static constexpr int kDishes = 9;

    QLabel* lb_Title;
    TTavroTrnBtn* TavroTrnBtn1;   // close, Tag -1
    QLineEdit* edt_Name;          // display only
    QLineEdit* edt_Price;
    QLineEdit* edt_Qty;
    TTavroImgBtn* tib_Skl1;       // 303: quantity + 1
    TTavroImgBtn* tib_Skl2;       // 304: quantity - 1, not below 1
    TTavroImgBtn* btn_Up;         // "수량증가"
    TTavroImgBtn* btn_Down;       // "수량감소"
    TTavroImgBtn* tib_Prc5;       // 302 "취  소"
    TTavroImgBtn* tib_Sst1;       // 301 "확  인"
    // The group names (pnl_Menu1 .. pnl_Menu10) and the dishes: row r,
    // column c at btn_Menu[r * 9 + c] (btn_Menu01 .. btn_Menu99).
    std::array<TTavroImgBtn*, kGroups> pnl_Menu{};
    std::array<TKeywordImgBtn*, kGroups * kDishes> btn_Menu{};

    QString gsItemCode;   // the course item
    int piItemIdx = 0;    // the course line being changed
    bool pbMode = false;  // true: change the course line piItemIdx

    // The whole part of edt_Qty.
    int CourseQty() const;

    bool SpreadMenu();
    bool SpreadSelectMnu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    TTavroImgBtn* MakeHeaderButton(const QString& name, int tag, const QString& caption, int x, int width);
    void PlaceDishes(int row, int group);
    void ShowCount(TKeywordImgBtn* dish);
    void btn_MenuMouseUp(TTouchControl* Sender);
    void tib_SklMouseUp(TTouchControl* Sender);
    void TavroTrnBtn1Click(TTouchControl* Sender);
};

extern TF612_CourceModify* F612_CourceModify;
