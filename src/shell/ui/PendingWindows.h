#pragma once
// Windows that the start-up creates but whose screens are not built yet. Each
// has its final class name so that the start-up, the dialogs that look windows
// up by class and the test seam already work with it; a screen moves out of
// this file into its own unit when it is built.
#include "screens/backoffice/u638_AttendModify.h"
#include "controls/display/u603_SubMonitor.h"
#include "screens/sale/dialogs/u610_PrintOption.h"
#include "screens/sale/dialogs/u611_ItemModify.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "screens/sale/dialogs/u613_TempItems.h"
#include "screens/sale/dialogs/u619_ADDPRICE.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "screens/members/u626_Member.h"
#include "screens/sale/u601_Sale.h"
#include "screens/tables/u604_PopupMenu.h"
#include "screens/tables/u604_Table.h"
#include "screens/tables/u671_MoveTable.h"

#include <QDialog>

class QLabel;
class QLineEdit;

class PendingWindow : public QDialog {
    Q_OBJECT
public:
    explicit PendingWindow(QWidget* parent = nullptr);
};

class TF602_GIFTCARDDELIVERY : public PendingWindow {
    Q_OBJECT
public:
    explicit TF602_GIFTCARDDELIVERY(QWidget* parent = nullptr);
    QLabel* lb_name;   // the customer, set by the caller
};
class TF602_GIFTCARDINVENTORY : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF627_Prepay : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF619_GIFTICON : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
// The point screens: the caller sets the mode and the two money texts.
class TF607_POINTCARD : public PendingWindow {
    Q_OBJECT
public:
    explicit TF607_POINTCARD(QWidget* parent = nullptr);
    bool pbCashMode = false;
    QLineEdit* edt_Amount;
    QLineEdit* edt_Balance;
};
class TF607_OKCash : public TF607_POINTCARD { Q_OBJECT public: using TF607_POINTCARD::TF607_POINTCARD; };
class TF667_KTFCash : public TF607_POINTCARD {
    Q_OBJECT
public:
    using TF607_POINTCARD::TF607_POINTCARD;
    QString JekribGubun;
};
// Prepayment and receivables: the caller fills the amounts and reads the
// four results after mrOk.
class TF407_fiflmisu : public PendingWindow {
    Q_OBJECT
public:
    explicit TF407_fiflmisu(QWidget* parent = nullptr);
    QLineEdit *edt_billamt, *edt_receamt, *edt_Receamt1, *edt_misuamt, *edt_pryAmt, *edt_Change;
    QLineEdit *edt_Prepay_EX, *edt_Prepay, *edt_Stock, *edt_StockIn;
    QLabel* lb_cusNm;
};

// Instances the other screens name.
extern TF603_SubMonitor* F603_SubMonitor;
