#pragma once
// The order window ("주문예약"): the bill on the sale screen taken as a
// pickup or delivery order with its deposit. Made by the sale screen for one
// order; result 1 with piSstOption 2 (cash) or 3 (card or mixed) once the
// order header, sale type "006" and the "999" rest row are in the bill.
#include "controls/TavroGrid.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class TTavroImgBtn;
class TTouchControl;

class TF631_RegOrder : public QDialog {
    Q_OBJECT
public:
    explicit TF631_RegOrder(QWidget* parent = nullptr);

    qint8 piSstOption = 0;        // 0 none, 2 cash, 3 card or mixed
    QWidget* edt_Curr = nullptr;  // the input last touched

    QLabel *lb_Customername, *lb_Point, *lb_Kupon, *lb_Senipmoney, *lb_Misumoney, *lb_Salequantity,
        *lb_OrderLastDate;
    TTavroGrid* grid_Regorderlist;
    TTavroImgBtn *btn_Up, *btn_Down;   // 706, 707
    QLineEdit* edt_Settlement;         // the bill, read only
    QLineEdit* edt_Draufgabe;          // 1001 the deposit
    QLineEdit* edt_Remainder;          // read only
    QComboBox* combo_Post;             // receiving store names
    QComboBox* ComboBox1;              // their codes, hidden
    QDateEdit *date_Takeover, *date_Reservation;
    QTimeEdit *time_Takeover, *time_Reservation;
    QLineEdit* edt_Receive;      // 1002 orderer
    QLineEdit* edt_Telephone;    // 1003
    QLineEdit* edt_Addressee;    // 1004 receiver
    QLineEdit* edt_Telephone2;   // 1005
    QLineEdit* edt_Adress;       // 1006
    QPlainTextEdit* memo_Memo;   // 1007
    TTavroImgBtn *btn_Deliver, *btn_Shopcall;   // radio group 5, Hint "1" / "2"
    QLineEdit* Edit1;                           // "1" delivery, "2" store visit; hidden
    TTavroImgBtn *btn_Addresscheck, *btn_Moneyaaccounts, *btn_Cardcomplex, *btnClose;

    // The deposit read back as money.
    QString DepositShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Edit(const char* name, int tag, const QRect& place);
    TTavroImgBtn* Button(const char* name, const QString& caption, int tag, const QRect& place);
    void Label(const QString& text, const QRect& place);
    void LogPress(const QString& caption);
    void FillStores();
    void DepositChanged();
    void SearchAddress();
    void Pay(qint8 option);
    bool ConfirmOrder();
    void Scroll(TTouchControl* Sender);
    void NextField(QWidget* from);
};
