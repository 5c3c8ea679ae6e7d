#pragma once
// Windows that the start-up creates but whose screens are not built yet. Each
// has its final class name so that the start-up, the dialogs that look windows
// up by class and the test seam already work with it; a screen moves out of
// this file into its own unit when it is built.
#include "screens/backoffice/u638_AttendModify.h"
#include "controls/display/u603_SubMonitor.h"
// Built payment windows that the start-up and the sale screen find here.
#include "payment/ui/u407_Fiflmisu.h"
#include "payment/ui/u602_GiftCardDelivery.h"
#include "payment/ui/u602_GiftCardInventory.h"
#include "payment/ui/u619_GIFTICON.h"
#include "screens/sale/dialogs/u610_PrintOption.h"
#include "screens/sale/dialogs/u611_ItemModify.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "screens/sale/dialogs/u613_TempItems.h"
#include "screens/sale/dialogs/u619_ADDPRICE.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "screens/sale/dialogs/u627_Prepay.h"
#include "screens/members/u626_Member.h"
#include "screens/sale/u601_Sale.h"
#include "screens/tables/u604_PopupMenu.h"
#include "screens/tables/u604_Table.h"
#include "screens/tables/u671_MoveTable.h"

#include <QDialog>

class QLineEdit;

class PendingWindow : public QDialog {
    Q_OBJECT
public:
    explicit PendingWindow(QWidget* parent = nullptr);
};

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

// Instances the other screens name.
extern TF603_SubMonitor* F603_SubMonitor;
