#pragma once
// The sale screen: the order and payment window of the till. Created once at
// start-up and reused; its caller prepares it (ControlPages, SpreadItemBtns,
// SpreadMenuBtns, InitForm, the Store...Btn fillers) and shows it modally.
// Modal result: 1 the order is taken and kept, 6 nothing is left for the
// caller to do, anything else nothing to keep.
//
// The bill lives in DM's in-memory sale tables (vtb_MST, vtb_DTL ...); the
// screen shows them and changes them only through the engine's operations.
// Items reach the bill only through RegistItems.
//
// Units: u601_Sale.cpp (frame, opening, reset, close), SaleScreenBuild.cpp
// (the controls), SaleMenuPages.cpp (category and item buttons, voucher and
// memo buttons), SaleRegistItems.cpp (item registration), SaleBillGrid.cpp
// (the bill grid), SaleLineCommands.cpp (the command dispatcher's line keys).
//
// Every routine that catches its failure logs "TF601_Sale.<method> Error:"
// and the message and answers false; no exception leaves an event handler.
#include "controls/TavroGrids.h"
#include "platform/Currency.h"
#include "records/Deductions.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class TColumn;
class TSaleRegistrationChoices;
class TTavroDBEdit;
class TVirtualTable;
class TTavroGrid;
class TTavroImgBtn;
class TTavroMenuBtn;
class TTavroTrnBtn;
class TTavroWaitTable;
class TTouchButton;
class TTouchControl;

class TF601_Sale : public QDialog {
    Q_OBJECT
public:
    explicit TF601_Sale(QWidget* parent = nullptr);
    ~TF601_Sale() override;

    // --- regions of the window ---
    QWidget* Image1;               // top bar
    QLabel* lb_Date;
    QLabel* lb_Time;
    QLabel* lb_SalDate;            // business date
    QLabel* lb_MngName;            // cashier
    QLabel* lb_CustCount;          // today's sales count
    QLabel* img_Cn;                // online
    QLabel* img_Cn2;               // offline
    QLabel* Label72;               // idle seconds
    TTavroImgBtn* tib_KichenSend;  // Tag 601
    TTavroTrnBtn* TavroTrnBtn3;    // Tag 605, close
    TTavroImgBtn* btn_rowLineAdd;  // Tag 602602
    QWidget* Panel1;               // customer summary
    QWidget* Panel33;              // frame of the bill grid
    TTavroGrid* tgd_SaleItems;
    QWidget* Image3;               // grid scroll strip
    TTavroImgBtn* TavroTrnBtn5;    // Tag 603
    TTavroImgBtn* tib_Skl6;        // Tag 706
    TTavroImgBtn* tib_Skl7;        // Tag 707

    QStackedWidget* pgc_SaleMenu;
    QWidget* tbs_Itm;
    QWidget* tbs_Cust;
    QWidget* tbs_CS;
    QWidget* tbs_CD;
    QWidget* tbs_PT;
    QWidget* tbs_DC;
    QWidget* tbs_MM;
    QWidget* tbs_WT;
    QWidget* pnl_TypeA;
    QWidget* pnl_DistA;
    QWidget* pnl_TypeB;
    QWidget* pnl_DistB;
    QWidget* pnl_Items;

    QStackedWidget* pgc_Amount;    // page 0 totals, page 1 set editor
    QStackedWidget* pgc_Btns1;     // page 0 function buttons
    QStackedWidget* pgc_Btns2;     // page 0 sale-kind buttons
    QWidget* pnl_MenuCtl;
    QWidget* pnl_MenuCtl2;
    TTavroImgBtn* tib_Skl1;        // 701 one more
    TTavroImgBtn* tib_Skl2;        // 702 one less
    TTavroImgBtn* tib_Skl3;        // 703 clear all
    TTavroImgBtn* tib_Skl4;        // 704 delete line
    TTavroImgBtn* tib_Skl5;        // 705 quantity
    TTavroImgBtn* tib_Prc50;       // 725 customer search
    TTavroImgBtn* tib_table;       // 726
    TTavroImgBtn* tib_Sst1;        // 731 cash
    TTavroImgBtn* tib_Sst2;        // 732 complete
    TTavroImgBtn* tib_Sst3;        // 733 card
    std::array<TTavroImgBtn*, 14> tib_prc{};   // configurable, tib_Prc0 .. tib_Prc13

    // Totals of the bill header (page 0 of pgc_Amount).
    QLabel* pnn_table_name1;
    QLabel* pnn_cust_cnt1;
    QLabel* pnn_cust_cnt2;
    QLabel* pnn_casher_name1;
    TTavroDBEdit* edt_SLAMT;       // 합계
    TTavroDBEdit* TavroDBEdit2;    // 미수/공제계, DCSUM
    TTavroDBEdit* edt_TTAMT;       // 공급가액
    TTavroDBEdit* edt_VTAMT;       // 세액
    TTavroDBEdit* edt_BILLAMT;     // 결제금액
    TTavroDBEdit* TavroDBEdit6;    // 받은금액, RECVAMT
    TTavroDBEdit* edt_CHANGE;      // 거스름돈

    // Café layout: the table menu with its totals and function panel.
    QWidget* PNN_TABLEMENU;
    QLabel* pnn_table_name;
    QLabel* pnn_cust_cnt;
    QLabel* pnn_casher_name;
    QWidget* PNN_FUNCTION;
    TTavroImgBtn* BTN_PLUS;
    TTavroImgBtn* BTN_MINUS;
    TTavroImgBtn* BTN_ALLDELETE;
    TTavroImgBtn* BTN_DELETE;
    TTavroImgBtn* BTN_QTYCHANGE;
    TTavroImgBtn* BTN_KITCHENMEMO;
    TTavroImgBtn* BTN_CUSTSEARCH;
    TTavroImgBtn* BTN_DISCOUNT;
    TTavroImgBtn* BTN_COUPON;
    TTavroImgBtn* BTN_IMSI;
    TTavroImgBtn* BTN_ORDEREND;

    // Slide-out panels and hidden windows.
    QWidget* pnl_SubMenu;
    QWidget* pnl_Weather;
    QWidget* pnl_Sub1;
    QWidget* pnl_ConvertPoint;
    QWidget* pnl_Notice;
    QWidget* pnl_TK;
    QWidget* pnl_EditItems;
    QWidget* card_Cal;
    std::array<TTavroImgBtn*, 20> ttb_Sub{};
    std::array<QLabel*, 6> lbNotice{};
    std::array<TTavroImgBtn*, 12> btn_TKS{};
    std::array<TTavroImgBtn*, 21> btn_Memo{};
    std::array<TTavroWaitTable*, 8> tbl_Wait{};
    QTimer* tmr_idle;              // 1000 ms, started once the master data is loaded

    // --- state ---
    bool pbF621Started = false;
    qint8 piLastPage = 0;
    bool pbSubMenu = false, pbWeather = false, pbSub1 = false, pbConvert = false;
    qint8 piPageA = 0, piPageB = 0, piPageI = 0, piMmoPage = 0;
    QString psCardNo, psCardNoTmp;
    // The voucher edit's code was booked as it was typed: the rest of that
    // scan and its Enter are no code of their own.
    bool voucherTakenAsTyped_ = false;
    qint8 piFindCust = 0;
    std::shared_ptr<class TRowSet> orderHeader_;   // the order barcode's header row
    int pi_dutch = 0;
    bool pbEditSet = false;
    QString psSetCode;
    bool pbCashBill = false;
    bool pbOnSst = false;
    bool tmpCashbtnChk = false;
    bool pb_FlagofCoupon = false;
    QString part_accunt;

    // Menu pages.
    std::vector<TTavroMenuBtn*> btn_MenuA, btn_MenuB, btn_Items;
    qint8 piItemCnt = 0;
    QString psCurrCodeA, psCurrCodeB;
    qint32 pi_seq = 0;
    QString item_Reg;              // "itemreg" while item placement is on
    std::array<QString, 101> ps_memo_name, ps_memo_code;
    qint32 pi_memo_totpage = 0, pi_memo_currpage = 0;

    // --- frame ---
    bool InitForm();
    bool ControlPages();
    bool ClearAll(bool abDone);
    bool CloseSubMenu();
    bool UpPushedBtn(int aiOption = 0);
    void lf_show_BakeryOrderWindow();
    void lf_show_CafeOrderWindow();
    void TavroTrnBtn3Click(TTouchControl* Sender);
    // Brings back the counter's open order (an interrupted bill) when the
    // bill in memory is empty; true when it was loaded.
    bool RestoreSaleData();
    // Keeps the counter's bill as its open order after a line change, so
    // that RestoreSaleData finds it after a crash.
    void KeepCounterBill();
    // Waiting orders (SaleWaitOrders.cpp): floor 101, tables 1 to 8.
    TTavroImgBtn *tib_CancelWait = nullptr, *tib_ReceiptWait = nullptr;
    void tbl_WaitMouseUp(TTouchControl* Sender);
    bool SpreadTableData();   // redraws the tiles; always false
    bool PrintWaitRcpt(int aTblNo);
    int lf_maxno(int aFlNo, int aTblNo);   // the largest line sequence of that open order, 0 without lines
    void tmr_idleTimer();

    // --- menu pages ---
    bool SpreadItemBtns();
    bool CloseItemBtns();
    bool SpreadMenuBtns();
    bool StoreTypeABtn();
    bool StoreTypeBBtn();
    bool StoreItemsBtn();
    bool ClearItemBtn(qint8 aiBtnNm);
    TColor GetColorCode(const QString& asCode);
    bool StoreTKBtn();
    bool MatchMmoBtns();
    bool SpreadMmoBtns();
    void lf_display_memo(qint32 apage);
    QString lf_SelecttypeA();
    void tmb_TypeAMouseUp(TTouchControl* Sender);
    void tmb_TypeBMouseUp(TTouchControl* Sender);
    void tmb_ItemsMouseUp(TTouchControl* Sender);

    // --- item registration ---
    bool RegistItems(const QString& asItemCode, const QString& asBarcode, int aDvQty);
    bool RegistLines(const QString& asItemCode, const QString& asBarcode, int aDvQty);
    bool RegistPlain(const QString& code, bool byCode, int aDvQty);

    // --- bill grid and line keys ---
    // How a command ended: ran to its end (its trail is logged), stopped at a
    // refusal, or not built yet (nothing ran, nothing is logged).
    enum class TRun { Done, Stopped, NotBuilt };
    void tibMenuBtnClick(TTouchControl* Sender);
    void tgd_SaleItemsDblClick();
    // During a part payment a tap on a set-aside line ticks it and pays it
    // now, a second tap takes it back out of this payment.
    void tgd_SaleItemsCellClick();
    // Runs a function command from code: the first button of pnl_MenuCtl that
    // carries `tag` goes through tibMenuBtnClick; nothing when none does.
    void RunMenuCommand(int tag);
    // The top bar's buttons (603: the sub menu).
    void ttbTopMenuClick(TTouchControl* Sender);
    // The customer band from the bill's member.
    void tde_CustomerInfoChange();

    // ---- Page and pad dispatcher, money entry, cash page (SalePads.cpp, SaleMoneyEntry.cpp, SaleCashPage*.cpp) ----
    // Edits carry their command code in the dynamic property "Tag"
    // (EditTag); edits of pages built elsewhere are found by object name.
    // The mouse-up event of every page key and pad key: the Sender's Tag
    // picks the command; a command that ran to its end logs "F601_Sale:" and
    // the caption, one that stopped at a refusal logs nothing.
    void TavroMouseUp(TTouchControl* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    static int EditTag(const QWidget* edit);   // the "Tag" property; 0 without one
    class QLineEdit* edt_Curr1 = nullptr;   // the edit the pads type into; may be empty
    // A tap on a page edit (SaleEditTaps.cpp): it becomes edt_Curr1 and gets
    // the amount it suggests; the card page's frame of the amount being
    // keyed turns red.
    void edt_CardNoMouseUp(QLineEdit* edit);
    // Asks the customer to key a number on the signature pad; it lands in the
    // edit of the page showing then (telephone, buyer, card number).
    void edt_CashCustEnter();
    void cbx_CardMonthChange();   // the focus back to the card number
    // The voucher edit's keys: collected without the track sentinels; Enter
    // ends the code (a voucher its text formed is booked at once and the
    // edit emptied, so a code is booked once with or without Enter).
    bool edt_CashBarCodeKeyPress(class QKeyEvent* key);
    QString pagechk;                  // "1" or "2": the cash page was opened by a function button
    int Bill_dbchk = 0;               // re-entry counter of the cash-receipt request
    int Card_dbchk = 0;               // re-entry counter of the card approval
    QString psTmpCard1;               // swiped card data handed to the payment pages
    QString direct_gb;                // "Di" a payment card opens the card page, "Ci" a cash-receipt card the cash page
    QString v_Click_yn;               // "Y": the member in the search list was taken by a tap

    // The numeric pads (digits, OK 501, cancel 502, next 503, clear 504,
    // backspace 505): customer page, cash page, discount page.
    QWidget* pnl_NumPad;              // keys TavroImgBtn5 .. TavroImgBtn19
    TTavroImgBtn* TavroImgBtn18;      // its cancel
    TTavroImgBtn* TavroImgBtn19;      // its OK: fired from code for "OK of the page that shows"
    QWidget* RbPanel6;                // keys TavroImgBtn35, TavroImgBtn91 .. TavroImgBtn104
    TTavroImgBtn* TavroImgBtn97;      // its OK
    TTavroImgBtn* TavroImgBtn100;     // its cancel
    QWidget* pnl_NumPad_1;            // keys TavroImgBtn68 .. TavroImgBtn80, TavroImgBtn87, TavroImgBtn88
    TTavroImgBtn* TavroImgBtn87;      // its cancel
    TTavroImgBtn* TavroImgBtn88;      // its OK

    // The cash page (page 2 of pgc_SaleMenu, SaleCashPageBuild.cpp).
    QWidget* pnl_Cash;
    QLineEdit* edt_TrimAmt;           // 1003 rounding cut
    QLineEdit* edt_CashTTamt;         // 1014 amount to pay in cash
    QLineEdit* edt_RecvAmt;           // 1004 received
    TTavroDBEdit* TavroDBEdit11;      // change display
    QLineEdit* edt_CashCust;          // 1005 buyer information for the cash receipt
    QLineEdit* edt_Dmno;              // 1006 approval number
    class QPlainTextEdit* mmo_Cash;   // messages of the card network
    std::array<TTavroImgBtn*, 6> tib_RcvCash{};   // quick cash tib_RcvCash1 .. 6, Tags 521 .. 526
    TTavroImgBtn* tib_Personal;       // 556 "개인" (down: income deduction)
    TTavroImgBtn* TavroImgBtn32;      // 557 "사업자" (down: expense proof)
    TTavroImgBtn* tib_CashRequest;    // 558 cash-receipt request
    TTavroImgBtn* TavroImgBtn34;      // 559 forced cash receipt
    TTavroImgBtn* TavroImgBtn36;      // 554 bank transfer
    TTavroImgBtn* btn_OKCash;         // 555 OK Cashbag points
    TTavroImgBtn* TavroImgBtn25;      // 600 cheque inquiry
    TTavroImgBtn* btn_KtfCash;        // 605 mobile-carrier membership
    QString CashReceiptKind() const;  // "00" with tib_Personal down, else "01"

    // Commands of the cash page (SaleCashPage*.cpp). Each answers true when
    // it ran to its end (the dispatcher then logs), false when it stopped.
    bool CashOkKey();
    bool CashCancelKey();
    bool CashReceiptRequest();
    bool ForcedCashReceipt();
    // A cash receipt for a stored sale approved: its rows stored with the
    // sale, its receipt printed again; then the bill is let go (EndCashBill).
    void CashBillIssued(const QString& message);
    // The bill prepared for a stored sale's cash receipt is emptied and its
    // reserved open order removed, whether the receipt was issued or not.
    void EndCashBill();
    bool BankTransfer();
    bool OKCashbagPoints();
    bool ChequeInquiry();
    bool CarrierMembership();
    // Builders, run once by the window's construction.
    void BuildCashPage();
    void BuildCardPage();
    void BuildNumPads();

    // The card page (page 3 of pgc_SaleMenu, SaleCardPage*.cpp).
    QWidget* pnl_Card = nullptr;
    QLineEdit* edt_CardInfo = nullptr;     // 1008 card number of the swipe
    class QComboBox* cbx_CardMonth = nullptr;   // instalment months, "00" first
    QLineEdit* edt_Point = nullptr;        // 2001 points used
    QLineEdit* edt_CuttedAmt = nullptr;    // 2006 rounding cut
    QLineEdit* edt_SSTED = nullptr;        // 1007 already settled
    QLineEdit* edt_CardAmt = nullptr;      // 1007 the card payment in progress
    QLineEdit* edt_EXTED = nullptr;        // 1007 still to pay
    QLineEdit* EDT_DUTCH = nullptr;        // 1040 persons of an even split
    QPlainTextEdit* mmo_Card = nullptr;    // messages of the card network
    TTavroImgBtn* btn_Simple = nullptr;    // 561 simple receipt (toggle)
    TTavroImgBtn* tib_DirSign = nullptr;   // 562 signature taken directly (toggle)
    TTavroImgBtn* TavroImgBtn42 = nullptr; // 566 card approval
    TTavroImgBtn* TavroImgBtn40 = nullptr; // 564 card cancellation
    TTavroImgBtn* TavroImgBtn39 = nullptr; // 563 forced card record
    TTavroImgBtn* TavroImgBtn27 = nullptr; // 560 pay the card amount in cash
    TTavroGrid* TavroGrid4 = nullptr;      // the bill's payment rows, under the complex payment totals
    void BuildCardRowsGrid();
    bool CardApproval();
    bool CardCancelRow();                  // 564: cancels the approval of the payment row chosen in TavroGrid4
    bool CardAmountInCash();
    // The cash page's received amount, all selected, takes the keys.
    void SelectReceived();
    bool CardOkKey();
    bool CardCancelKey();
    // 563: a card approved on a backup terminal, recorded as a forced row by
    // TF606_BackupCard; needs the card amount and the manager right.
    bool ForcedCardRecord();
    void CardMonths(int tag);              // -2 .. -5
    // Keyed, scanned and swiped input (SaleCardSwipe.cpp, SaleScannedInput.cpp;
    // shapes in SaleInputShapes.h): the screen buffer psTmpCard1 (digits and
    // "=" of the bill grid and the window: a payment card opens the card page
    // and is approved when the bill holds anything, a cash-receipt card the
    // cash page, anything else goes to the page buffer's Enter) and the page
    // buffer psCardNoTmp (the card and buyer edits, the pages' panels and
    // lists). True when the key was taken. The track never shows: the card
    // data edit shows the masked number.
    bool CardSwipeKey(QObject* watched, class QKeyEvent* key);
    bool FormKeyPress(class QKeyEvent* key);
    bool edt_CardInfoKeyPress(QWidget* sender, class QKeyEvent* key);
    bool PageBufferEnter();
    // An entry on the item and other pages: a member number (12 characters),
    // an order barcode, a store member card ("7", 12 or more), an item barcode.
    void ScannedEntry(const QString& code);
    void MemberCardEntry(const QString& code);
    bool NewCardMember(const QString& card);
    bool AttachSearched(const QString& word, int option);   // FindCustomer, then the found member on the bill
    bool AttachFound();
    bool lf_isorderbarcode(const QString& abarcode);   // head office only; keeps the header for lp_process_orderpos
    void lp_process_orderpos();                          // the order's member and lines; a half-read order is taken off

    // The customer page and commands (SaleCustomerPage.cpp, SaleCustomerCommands.cpp).
    QLineEdit* edt_Tel = nullptr;      // 1001
    QLineEdit* edt_CardNo = nullptr;   // 1002
    TTavroGrid* tgd_FindCust = nullptr;
    std::unique_ptr<TVirtualTable> ds_FindCust;   // the rows of the last search shown
    QTimer* tmr_FindCust = nullptr;               // 200 ms, always running
    QElapsedTimer pdtFindtime;                    // the last change of a search edit
    QElapsedTimer pdtRatio;                       // the last change of a discount edit
    void BuildCustomerPage();
    void edt_TelChange(QLineEdit* edit);
    void edt_TelEnter(QLineEdit* edit);
    void tmr_FindCustTimer();
    void ShowFoundCustomers();
    QString ChosenCustomer() const;   // ABADNB of the list's current row
    void tgd_FindCustMouseUp();
    TRun CustomerSearchCommand(TTouchButton* button);   // 725: the customer page, or back to the items
    TRun CustomerOkKey();      // 501 on the customer page
    TRun CustomerCancelKey();  // 502 on the customer page
    TRun CustomerCommand(int tag);   // 551 .. 553, 601 .. 603, 608, 609
    TRun ManualPointsKey();           // 553
    TRun MemberDeskCommand();
    TRun PrepayCommand();
    TRun PointPayLine();
    // The point-conversion panel (SaleConvertPointPanel.cpp): 708 opens it
    // unless it was open before the dispatcher closed the panels.
    void BuildConvertPointPanel();
    TRun ConvertPointCommand();
    bool pbConvertWasOpen = false;
    bool StorePrepayRefund();
    // One card approval of the card page's amount for psCardNo: from the
    // approval key, a swipe on the screen or Enter on the card data edit.
    // psCardNo is wiped when the request is over (kept for a re-approval).
    enum class TCardEntry { Key, Screen, Page };
    bool CardRequest(TCardEntry entry);

private:
    // The pads' generic keys; OK and cancel answer as the commands do.
    TRun PadOkKey();
    TRun PadCancelKey();
    void PadNextKey();
    void PadClearKey();
    void QuickCash(TTouchButton* key);
    void EnableCashEntry(bool enabled);   // the received amount and the quick-cash buttons

public:
    // ---- end cash page ----

    // ---- Payment windows and the end of a sale (SalePaymentWindows.cpp, SaleEnd*.cpp) ----
    // Re-entry counter of the complete button: 1 while its sale is being
    // ended, back to 0 on every way out.
    int END_DOBCHK = 0;
    Currency edt_Pryamt;           // prepayment deposit still to be stored as a sale of its own; 0 when none
    bool aCardBackup = false;      // a forced offline card record is on the bill
    int aKitCnt = 0;               // kitchen order number of the last bakery kitchen ticket

    // Ends the bill: stores it, prints, releases the table and clears the
    // screen. True when the sale was ended, stored and the screen cleared.
    bool DoSale();   // the bill's SALETYPE (or "001") for gConfig.CnUserID
    bool DoSale(const QString& asOption, const QString& asCasher);
    // The self-issued cash receipt of every cash row not yet covered; true
    // when all are approved (or there was nothing to do).
    bool lf_process_CashBill();
    void lp_insert_autocutamt();   // books vtb_MST.autocutamt as payment row "011"
    // False when the staff stop a payment equal to the previous sale (the
    // unapproved payment rows and the payment edits are then reset).
    bool DupCheck(const QString& asSaleType, const QString& asSaleDate);

    // Change handler of the amount edits, told apart by their "Tag" property.
    void edt_MoneyChange(QWidget* Sender);
    void lf_recompute_complex();   // settled and remaining displays
    bool SpreadCashRcvBtn();       // quick-cash captions from edt_CashTTamt
    // Quick-cash suggestions: the next "round" note amount above aNum.
    static qint64 GetCashValue(qint64 aNum);
    static qint64 GetValdNum(qint64 aNum);    // number of significant digits
    static qint64 GetLengthNum(qint64 aNum);  // 10 to the number of digits

    void lf_showwindow_cash();
    void lf_showwindow_card();
    void lf_show_cuswindow();
    void tib_Sst2MouseUp(TTouchControl* Sender);      // complete: pays the rest in cash and ends the sale
    TTavroImgBtn* tib_Sst3_sub = nullptr;              // "카드/복합" on PNN_FUNCTION, Tag 733
    void tib_Sst3_subClick(TTouchControl* Sender);    // card page from the function panel
    // ---- end of sale ----

    // ---- Vouchers, the complex payment window, sale-type panel, part
    // payment, discount and memo pages (SaleVoucherBooking.cpp,
    // SaleComplexWindow.cpp, SaleTypePanel.cpp, SalePartPage.cpp,
    // SaleDiscountPage.cpp, SaleMemoPage.cpp, SalePaymentExtras.cpp) ----
    QString ps_voucher_name;       // a fixed voucher's name, or the barcode of an issued certificate
    int pi_amount = 0;             // its face value in won
    QLineEdit* edt_CashBarCode = nullptr;   // 2005 voucher barcode, on the voucher panel
    // Books the voucher whose code is in psCardNo as a payment row ("007", or
    // "010" for a coupon "6..."); a refusal shows why and empties the voucher
    // edit. A lookup that fails books nothing and says so.
    void lf_process_voucher();
    // 0 no line, 1 ordinary goods (or certificates where the company lists no
    // sales window), 2 certificates only with a sales window, 9 mixed.
    int lf_Check_GiftCard();
    // The five sale types of pnl_Sub1 (Tag 0 tasting .. 4 return).
    void tib_Sub1Click(TTouchControl* Sender);
    // The voucher buttons btn_TK1 .. btn_TK12: one voucher at the button's price.
    void btn_TK15Click(TTouchControl* Sender);
    // ---- end of vouchers and pages ----

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTopBar();
    void BuildBillArea();
    void BuildPages();
    void BuildItemPage();
    void BuildAmountPage();
    void BuildFunctionButtons();
    void BuildTableMenu();
    void BuildSlidePanels();
    void BuildBillGrid();
    // Binds the totals edits and the bill grid to DM's tables (DM may not
    // exist yet when the window is created).
    void BindBillTables();
    void FormShow();
    void ShowHeaderPanels();
    TTavroImgBtn* CommandButton(QWidget* parent, const QString& name, int tag, const QString& caption,
                                QRect at, TColor face);
    // Fills one category block from its table (StoreTypeABtn, StoreTypeBBtn).
    bool StoreCategoryBlock(std::vector<TTavroMenuBtn*>& block, TVirtualTable& table, const QString& seqField,
                            const QString& nameField, const QString& codeField, qint8 page, QString& currentCode);
    bool CategoryPress(TTouchControl* Sender, bool large);
    void ShowItem(TTavroMenuBtn* button, TVirtualTable& items);
    void SetPageButton(TTavroMenuBtn* button, int tag);
    bool PressLineCommand(int tag);
    TRun RunCommand(TTouchButton* button);   // the command of the button's Tag
    void BuildWaitPage();
    TRun WaitingOrdersCommand(TTouchButton* button);   // 717
    // The payment commands and the screens they open (SaleFunctionCommands.cpp).
    TRun CashCommand(TTouchButton* button);
    TRun CardCommand(TTouchButton* button);
    bool HasItemsToPay(const QString& message);
    TRun PaymentRight();
    TRun ReceiptsCommand();
    TRun OpenItemCommand();
    // Vouchers, the complex payment window and pages 4 to 6.
    bool GiftCertificatesStop();   // the payment commands' certificate checks: true when the payment stops
    void BuildComplexButtons();    // card_Cal's Panel70 and the voucher panel pnl_TK
    // "+" (568) and "-" (569) of a voucher count on the voucher panel or tab.
    void BuildVoucherCountKeys(QWidget* parent, const QString& suffix, QRect more, QRect less);
    void BuildSaleTypePanel();      // pnl_Sub1
    void BuildPartPage();
    void BuildDiscountPage();
    void BuildMemoPage();
    void ComplexButtonClick(TTouchButton* button);
    void PrepayReceivables();
    // The deductions page beside the card page (page 1 of pgc_Btns1): cut,
    // points, prepayment used, receivable paid in, put on account, and the
    // bill's payment rows.
    void BuildDeductionPage();
    // Books a prepayment or receivable deduction (BookDeduction) and shows
    // its amount in the deductions page's edit without running its handler.
    void ApplyDeduction(TDeduction kind, Currency amount);
    void PartPaymentToggle(TTouchButton* button);
    // During a part payment: its amount (ed_paretImsi_amt) and what remains of
    // it once the card amount is paid (ed_partremain_amt), shown on the card
    // page.
    void ShowPartRemain();
    TRun SaleTypePanel(TTouchButton* button);   // 711
    TRun CouponCommand();                           // 712, 827
    TRun DiscountPageCommand(TTouchButton* button); // 722
    TRun MemoPageCommand();                         // 723
    TRun MobileCouponCommand();                     // 821
    TRun CarrierDiscountCommand();                  // 826 and btn_KTFCard
    TRun CardSaleWithoutApproval();                 // 834
    TRun PageKey(int tag, TTouchButton* key);       // 570 .. 604 of pages 4 to 6
    TRun MemoKey(int tag, TTouchButton* key);       // 579 .. 585; 576, 586 .. 589 have none
    TRun VoucherCountKey(int tag);                  // 568 one voucher more, 569 one less
    TRun DiscountKey(int tag);                      // 575, 577, 578, 590 .. 599, 5970, 5971
    TRun PartOkKey();
    TRun PartCancelKey();
    TRun DiscountOkKey();
    TRun DiscountCancelKey();
    void DiscountBySelection(Currency unit, Currency amount, double rate);
    // The discount typed in the page's edits, on the lines of the selection.
    void DiscountTyped();
    void VoucherRefresh();
    void FitCaption(TTouchButton* button);   // the caption's font shrunk until it fits
    void reject() override;                  // Escape and the window's close: the close button's rules
    QObject* editTap_ = nullptr;             // makes a tapped page edit the pads' current edit
    QLabel* lb_CustClass = nullptr;
    QLabel* lb_CustName = nullptr;
    QLabel* lb_CustPoint = nullptr;
    QLabel* lb_CustCpnCnt = nullptr;
    QLabel* lb_CustPrepay = nullptr;
    QLabel* lb_CustSdCnt = nullptr;    // visits
    QLabel* lb_CustAmount = nullptr;
    QLabel* lb_CustLastDate = nullptr;
    QLabel* lb_CustStock = nullptr;
    TTavroDBEdit* tde_CustomerInfo = nullptr;   // hidden, on the bill's MBR_PK
    bool RegistCourse(const QString& code);
    void DrawBillCell(const QRect& rect, int dataCol, TColumn& column, TTCustomGrid::TGridDrawState state);

    std::unique_ptr<TSaleRegistrationChoices> choices_;   // installed while the screen exists
    QElapsedTimer lastInput_;      // SecondsIdle: time since the last key or pointer input
};

extern TF601_Sale* F601_Sale;
