#pragma once
// The pop-up of a table with an open order: pay it by card or cash, finish
// it in cash, pay a part of it, add to the order, move it, join or unjoin it, delete it. Each
// command works on the table's stored order and closes the pop-up; what the
// table map does next is left in DM->ps_menuname ("자리이동", "테이블 묶음",
// "테이블 묶음 해제", "고객찾기") and the sale screen's page in DM->ps_kyty.
#include <QDialog>

class QLabel;
class TF604_Table;
class TTavroImgBtn;
class TTavroTable;
class TTavroTrnBtn;

class TF604_POPUPMENU : public QDialog {
    Q_OBJECT
public:
    explicit TF604_POPUPMENU(QWidget* parent = nullptr);

    // The table the pop-up is for, set by gf_process_popupmenu.
    TF604_Table* map = nullptr;
    int pi_flno = 0, pi_tblno = 0, pi_tabletype = 0, pi_joinno = 0;
    QString ps_tablename;

    QLabel* LBL_TABLENAME;
    QLabel* LBL_CUSTNAME;
    TTavroImgBtn* BTN_CARD;
    TTavroImgBtn* BTN_CASH;
    TTavroImgBtn* BTN_END;
    TTavroImgBtn* BTN_PART;   // shown on the table terminals, which open the part page
    TTavroImgBtn* BTN_ADD;
    TTavroImgBtn* BTN_CUSTOMER;
    TTavroImgBtn* BTN_MOVE;
    TTavroImgBtn* BTN_JOINTABLE;
    TTavroImgBtn* btn_Bill;
    TTavroImgBtn* tib_Resend;
    TTavroImgBtn* BTN_ORDERCONTENT;
    TTavroImgBtn* BTN_DELETE;
    TTavroImgBtn* BTN_TableRestore;
    TTavroTrnBtn* TavroTrnBtn1;   // close

    // The labels and the join button for the table; DM->ps_menuname cleared.
    void FormShow();

private:
    TTavroImgBtn* Button(const QString& name, const QString& caption, int column, int row);
    // The table's order (or the joined tables' orders) into the bill for a
    // payment; false when the staff cancelled the join question or it failed.
    bool LoadForPayment();
    bool lf_settle_jointable();
    // The member of the loaded order taken into the bill and the sale screen.
    void TakeTableCustomer();
    void Pay(const QString& page);
    void BTN_ENDClick();
    // The sale screen on its part-payment page for the table's order; lines
    // still set aside when it closes go back into the table's stored order.
    void BTN_PARTClick();
    void BTN_ADDClick();
    // The sale screen on its member search for the table's order; the member
    // chosen there goes into the table's open order, and the map opens this
    // pop-up again.
    void BTN_CUSTOMERClick();
    void BTN_MOVEClick();
    void BTN_JOINTABLEClick();
    void btn_BillClick();
    void tib_ResendClick();
    void BTN_ORDERCONTENTClick();
    void BTN_DELETEClick();
    void BTN_TableRestoreClick();
};

// Shows the pop-up for the tile's table over the map.
bool gf_process_popupmenu(TF604_Table& map, TTavroTable& tile);
