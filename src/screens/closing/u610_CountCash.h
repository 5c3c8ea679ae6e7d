#pragma once
// The cash count ("화폐권"): the drawer counted by denomination, the counted
// total against what the drawer should hold, and the float left for the next
// session. One screen, three jobs chosen by piMode before it is shown:
//   1 middle settlement: OK asks, stores the hand-over and prints its sheet;
//   2 closing: OK asks and stores the day's closing row (the settlement
//     screen hands over the period and its figures first);
//   3 count only: OK closes; the caller takes edt_TotalAmount.
// Ends with mrOk only when its job is done; mrCancel by cancel or close. The
// caller frees it and may read its edits after it has closed.
#include "receipts/SettlementSheets.h"
#include "screens/closing/SettleStore.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF610_CountCash : public QDialog {
    Q_OBJECT
public:
    explicit TF610_CountCash(QWidget* parent = nullptr);

    enum { modeMiddle = 1, modeClosing = 2, modeCountOnly = 3 };
    enum { tagOK = 501, tagCancel = 502, tagNext = 503, tagClear = 504, tagBack = 505, tagDrawer = 605 };
    // Edit Tags: amounts 1..9, counts 11..19 (100,000 won first), payout 21,
    // pay-in 22, next float 23, total 1013.
    enum { tagOut = 21, tagIn = 22, tagNextAmt = 23, tagTotal = 1013 };

    int piMode = 0;
    // The settlement period: set by the screen itself in mode 1, by the
    // settlement screen in mode 2.
    QString psParam1;          // start, "yyyy-mm-dd hh:nn" (mode 1)
    QDateTime pdtPeriodStart;  // mode 2
    QDateTime pdtPeriodEnd;    // mode 2
    // Mode 2: the figures the settlement screen shows, and where it read them.
    SettlementSheet::TFigure pFigure;
    bool pbHeadOffice = true;

    QLabel* lb_Title;
    QLineEdit* edt_Cnt[9];
    QLineEdit* edt_Amt[9];
    QLabel* lb_Caption[9];
    QLineEdit* edt_TotalAmount;
    QLineEdit* edt_OutAmt;
    QLineEdit* edt_InAmt;
    QLineEdit* edt_NextAmt;
    QLabel* Label3;   // what the drawer should hold
    QLabel* Label2;   // over (positive) or short (negative)
    QPushButton* btn_MoneyOpen;
    QPushButton* btn_Close;
    QPushButton* btn_Num[10];
    QPushButton* btn_OK;
    QPushButton* btn_Cancel;
    QPushButton* btn_Next;
    QPushButton* btn_Clear;
    QPushButton* btn_Back;
    QLineEdit* edt_Curr = nullptr;

    // A pad key or the drawer button, by its Tag; then the log line.
    void TavroImgBtnMouseUp(QPushButton* button);
    // What the count screen took, read back from its edits and labels.
    SettleStore::TCount Count() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* MakeEdit(const QString& name, int tag, const QRect& place);
    void FormShow();
    void edtChange(QLineEdit* edit);
    void Recompute();
    void edt_AmtExit();
    void MakeCurrent(QLineEdit* edit);
    void MoveNext();
    void Ok();
    bool PrintBill();
    void upc_SaleList();
    int RowOf(const QLineEdit* edit) const;

    bool shown_ = false;
    bool middleStored_ = false;   // one hand-over is stored once, however often OK is pressed
};

// The face value of row i (0: 100,000 won .. 8: 10 won).
int CountCashFace(int row);

extern TF610_CountCash* F610_CountCash;
