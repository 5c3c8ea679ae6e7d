#pragma once
// Windows that the start-up creates but whose screens are not built yet. Each
// has its final class name so that the start-up, the dialogs that look windows
// up by class and the test seam already work with it; a screen moves out of
// this file into its own unit when it is built.
#include "controls/display/u603_SubMonitor.h"
#include "screens/sale/dialogs/u610_PrintOption.h"
#include "screens/sale/dialogs/u611_ItemModify.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "screens/sale/dialogs/u613_TempItems.h"
#include "screens/sale/dialogs/u619_ADDPRICE.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "screens/sale/u601_Sale.h"

#include <QDialog>

class PendingWindow : public QDialog {
    Q_OBJECT
public:
    explicit PendingWindow(QWidget* parent = nullptr);
};

class TF602_GIFTCARDDELIVERY : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF602_GIFTCARDINVENTORY : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF604_Table : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF604_POPUPMENU : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF670_Coupon : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF626_Member : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF671_MoveTable : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF605_Sign : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF604_Table2 : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF627_Prepay : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF619_GIFTICON : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF607_POINTCARD : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF661_Settle : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class Tf302_ConfigEnv : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF700_StatisticMain : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
// The attendance desk; its caller fills these from the login just made.
class TF638_AttendModify : public PendingWindow {
    Q_OBJECT
public:
    using PendingWindow::PendingWindow;
    QString Edit3;         // the staff number
    bool IblAdd = false;   // the staff member holds the U right: the desk's manager actions
    QString Label3;        // the staff member's name
};
class TF691ser_dn : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };
class TF999_TableTest : public PendingWindow { Q_OBJECT public: using PendingWindow::PendingWindow; };

// Instances the other screens name.
extern TF604_Table* F604_Table;
extern TF605_Sign* F605_Sign;
extern TF603_SubMonitor* F603_SubMonitor;
