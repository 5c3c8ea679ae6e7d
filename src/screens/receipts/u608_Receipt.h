#pragma once
// The past receipts screen: the stored sales of one business date of this
// terminal, narrowed by a search word, an hour and a payment kind, the
// selected sale shown as its receipt, and the commands on a past sale
// (reprint, simple receipt, customer, return, order conversion,
// recalculation, cash receipt; the later points command is not built yet).
// Created once at start-up, shown modally; results: 1 order converted,
// 2 closed, 6 cash receipt prepared, 10 recalculated.
//
// The lists and details are the data module's past-sale sets in use
// (TDM::PastSaleSet: head office or local, chosen afresh at every call).
// Other screens use the loaders and PrintReceipt without showing it.
#include "engine/CancelledApproval.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TTavroGrid;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;
class TVirtualTable;

class TF608_Receipt : public QDialog {
    Q_OBJECT
public:
    explicit TF608_Receipt(QWidget* parent = nullptr);
    ~TF608_Receipt() override;

    QLabel* Label32 = nullptr;
    QDateEdit* edt_ScrDate = nullptr;
    QComboBox* CMB_TIME = nullptr;
    QRadioButton *rb_Opt1 = nullptr, *rb_Opt2 = nullptr, *rb_Opt3 = nullptr, *rb_Opt4 = nullptr,
                 *rb_Opt5 = nullptr, *rb_Opt7 = nullptr;
    QLineEdit* edt_CustName = nullptr;
    TTavroImgBtn* TavroImgBtn7 = nullptr;   // search
    TTavroImgBtn* btn_Keyboard = nullptr;
    // The payment kinds "전체" .. "미수", Tags 0 .. 8 (property "Tag").
    QRadioButton* RadioButton[9] = {};
    TTavroGrid* TavroGrid6 = nullptr;
    TTavroImgBtn *TavroImgBtn59 = nullptr, *TavroImgBtn58 = nullptr;   // page up, page down
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* img_ScrollLayer = nullptr;
    // Commands by Tag: 702 .. 707 TavroImgBtn1 .. 6, 708 TavroImgBtn8, 709 TavroImgBtn9.
    TTavroImgBtn *TavroImgBtn1 = nullptr, *TavroImgBtn2 = nullptr, *TavroImgBtn3 = nullptr,
                 *TavroImgBtn4 = nullptr, *TavroImgBtn5 = nullptr, *TavroImgBtn6 = nullptr,
                 *TavroImgBtn8 = nullptr, *TavroImgBtn9 = nullptr;
    TTavroTrnBtn* TavroTrnBtn3 = nullptr;   // close
    QWidget* PNN_VIRKEYBOARD = nullptr;

    // Dragging the view.
    bool pDown = false;
    int pY = 0;
    // The sets of the last rendering.
    TVirtualTable *li_datasetNm_mst = nullptr, *li_datasetNm_Dtl = nullptr, *li_datasetNm_sst = nullptr,
                  *li_datasetNm_dcm = nullptr, *li_datasetNm_ord = nullptr, *li_datasetNm_MMO = nullptr;

    // Loaders: each catches its failure, logs it and answers false.
    bool OpenSaleList();
    bool OpenSaleDtl();
    bool OpenSaleSst();
    bool OpenSaleOrd();
    bool OpenSaleMmo();
    bool Openf4400();
    // The list, the five details, then the view.
    bool SearChRcpt();
    // aOption 0 renders the selected sale into Memo1, any other value prints
    // it (one copy; PcCashBill copies while gbCashBill is set); abSimple the
    // simple receipt. False when the sale's sets are not open or empty, or
    // after a failure (logged "TDM.PrintReceipt Error:").
    bool PrintReceipt(char aOption, bool abSimple);
    // The stored sale of `date` ("yyyymmdd") with receipt barcode `barcode`
    // loaded again and its receipt printed (with the cash-receipt approval
    // just added to it). False when the sale is not found or not printed.
    bool PrintStoredSale(const QString& date, const QString& barcode);

    // Stores the return of the selected sale (head office or local); its
    // number in piReturnNumb. False after a logged failure
    // ("TF608_Receipt.lf_process_return Error:").
    bool lf_process_return();
    int piReturnNumb = 0;
    // What RestoreAndCancel cancelled at the network, for the stored return.
    TCancelledApprovals pCancelled;
    // True when a gift certificate sold by the selected sale has been used.
    bool lf_check_giftcarduse();
    // Refuses (true, the staff told) when a certificate the sale sold was
    // used, and also when that cannot be checked.
    bool RefusedForUsedCertificate();

    // Handlers, public for the callers and the tests.
    void FormShow();
    void FormClose();
    void BtnClick(TTouchControl* Sender);
    void RadioClick(QRadioButton* Sender);
    void TavroImgClick(TTouchControl* Sender);
    void TavroGrid6MouseUp();
    void CMB_TIMEClick();
    void btn_KeyboardClick();
    void TavroTrnBtn3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildGrid();
    void BuildCommands();
    TTavroImgBtn* MakeButton(const char* name, const QString& caption, int tag, const QRect& geometry);
    int SearchOption(QString& word) const;
    bool LoadDetails(bool coupons);
    bool OpenRows(int role, const char* logText, bool withMessage);
    bool ListHasRows();
    void LogPress(const QString& text);
    void CustomerCommand(const QString& caption);
    bool PastSaleRight();
    // The past-sale commands (u608_ReceiptReturn.cpp, u608_ReceiptPastCommands.cpp).
    void ReturnCommand(const QString& caption);
    void OrderConvertCommand(const QString& caption);
    void RecomputeCommand(const QString& caption);
    void CashBillCommand();
    void LaterPointsCommand(const QString& caption);
    bool Refuse(const QString& message);
    bool RestoreAndCancel(const QString& failurePrefix, int delay);
    void StoreFailed();

public:
    // The list reloaded at the business date, the return receipt of
    // piReturnNumb selected, shown and printed.
    void ReloadAfterReturn();
};

// The second start-up instance; it works as the past receipts screen.
class TF608_Receipts : public TF608_Receipt {
    Q_OBJECT
public:
    using TF608_Receipt::TF608_Receipt;
};

extern TF608_Receipt* F608_Receipt;
