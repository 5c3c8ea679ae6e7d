#pragma once
// The order book ("납 품"): the stored pickup and delivery orders searched,
// an order's lines, reprint, cancel with its payments, its rest paid in cash
// or by card, reopened for changes, delivered, and its delivery staff member
// assigned or released. Made by the sale screen for one use when the bill is
// empty. Results: 8 with piSstOption 2 (cash) or 3 (card), 9 for changes -
// the bill then holds the restored order -, 2 from the close button.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QLineEdit;
class TTavroImgBtn;
class TTouchControl;
struct TOrderRow;

class TF632_SuppOrder : public QDialog {
    Q_OBJECT
public:
    explicit TF632_SuppOrder(QWidget* parent = nullptr);

    qint8 piSstOption = 0;
    QWidget* edt_Curr = nullptr;

    TVirtualTable cds_F4104{QStringLiteral("cds_F4104")};         // the orders found
    TVirtualTable cds_F4101_dt{QStringLiteral("cds_F4101_dt")};   // the touched order's lines
    QLineEdit* edt_Deliveredsearch;
    TTavroImgBtn* btn_Search;   // 632301
    TTavroGrid *grid_Supporderlist, *TavroGrid2;
    TTavroImgBtn *btn_Up, *btn_Down, *TavroImgBtn1, *TavroImgBtn2;
    QLineEdit *edt_Receive, *edt_Telephone, *edt_Adress, *edt_Memo;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit5;
    QLineEdit *edt_settlement, *edt_Sensu, *edt_Unsettled;   // read only
    TTavroImgBtn *btn_Reissue, *btn_OrderCancel, *btn_Cash, *btn_Card, *btn_Supply, *btn_OrderModify;
    TTavroImgBtn *btn_Delivery, *btn_DeliveryEnd, *btnClose;

    void Search();
    void RowTouched();
    void ActionClick(TTavroImgBtn* Sender);
    void btn_DeliveryClick();
    void btn_DeliveryEndClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Edit(const char* name, const QRect& place);
    TTavroImgBtn* Button(const char* name, const QString& caption, int tag, const QRect& place);
    void LogPress(const QString& caption);
    bool HasOrders();
    void LoadLines();
    void ShowActions(bool shown);
    void Reprint();
    void CancelOrder();
    void Restore(int result, qint8 option);
    void Deliver();
    void Scroll(TTavroImgBtn* Sender);
};
