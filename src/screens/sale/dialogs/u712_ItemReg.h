#pragma once
// "제 품 등 록": the name, prices and flags of the item behind an item button,
// created or changed at the till. The window only collects the values; its
// caller (the item-button registration) fills it, reads every field after it
// closes and acts on the result:
//   "수  정" mrOk (change the button's item; switching the item off asks
//   "제품이 사라집니다..!!" first), "등록완료" mrYes and "재 등  록" mrRetry
//   (a new item at the button; a name is required), close mrCancel.
// Left, the local item master's items, narrowed to those whose name equals
// the typed one. Created by the caller for each use.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

class TF712_ItemReg : public QDialog {
    Q_OBJECT
public:
    explicit TF712_ItemReg(QWidget* parent = nullptr);

    QTableWidget* ado_item;       // the items of the local master
    QWidget* RbPanel5;            // the item fields
    QLineEdit* ed_item;           // name
    QLineEdit* edt_imprc1;        // sale price 1
    QLineEdit* edt_imprc2;        // sale price 2
    QLineEdit* edt_tppc;          // take-out price
    QLineEdit* edt_imyprc1;       // price per kilogram; above 0 a weighed item
    QCheckBox* chk_sale;          // "할인적용"
    QCheckBox* chk_kitprt;        // "주방프린터"
    QComboBox* cmb_conprt;        // blank, "prt1" .. "prt10"
    QCheckBox* chk_usegbn;        // "사용유무"
    QCheckBox* chk_Counter;       // "카운터프린터"
    QLineEdit* edt_pointsave;     // point rate, percent
    QCheckBox* ck_space;          // "공백추가": the button becomes a blank
    TTavroImgBtn* btn_Addresscheck;   // "수  정"
    TTavroImgBtn* btn_Deliver;        // "재 등  록"
    TTavroImgBtn* btn_Shopcall;       // "등록완료"

    // Reads the local master into the list (run when the window shows).
    void LoadItems();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ButtonClick(TTouchControl* Sender);
    void ed_itemChange();
    void ck_spaceClick();
};
