#pragma once
// "임의등록": the quantity and the amount of the selected bill line (an open
// item, priced at the till). Created once at start-up and reused.
//
// Caller: set edt_ItemName to the line's ITEM_NAME, edt_Unit2 to its DV_QTY
// and edt_Prc to its ITEM_PRICE (money texts), then ShowModal; on showing,
// the quantity becomes the current vtb_DTL line's DV_QTY, or "1" when that is
// 0. On mrOk read Quantity() and Amount() and write them to the line
// (DV_QTY, ITEM_PRICE); mrCancel changes nothing. Both edits always show
// thousands separators ("1,200" while 1 2 0 0 is typed).
#include "screens/sale/dialogs/u613_EntryWindow.h"

#include "platform/Currency.h"

class TF613_TempItems : public TF613_EntryWindow {
    Q_OBJECT
public:
    explicit TF613_TempItems(QWidget* parent = nullptr);
    ~TF613_TempItems() override;

    // The whole part of edt_Unit2 and the amount of edt_Prc.
    int Quantity() const;
    Currency Amount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void edt_Unit2Change(QLineEdit* edit);
};

extern TF613_TempItems* F613_TempItems;
