#pragma once
// The member desk ("고객상세찾기"): finds members (phone, barcode, card,
// name, member number), attaches one to the bill being served, registers and
// edits members with up to six family rows, and shows a member's points,
// purchases (with a receipt reprint), coupons (forced use), prepayment and
// receivable movements (printed as slips). Created once at start-up and
// shown modally by the sale screen and the past receipts; the reservation
// list makes one of its own for a pick.
//
// Results: 5 closed, 2 closed while an edit was kept (the opener removes the
// bill's member), 1 a customer picked for the reservation list (the search
// result's current row), 8 a payment for the sale screen by piSstOption.
//
// Every list reads one store: the head office when the terminal works online
// and not locally, else the local database.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDateTime>
#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTimer;
class TRowSet;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

class TF626_Member : public QDialog {
    Q_OBJECT
public:
    explicit TF626_Member(QWidget* parent = nullptr);
    ~TF626_Member() override;

    enum TPage { pgFind, pgCustInfo, pgPoint, pgSaleStatus, pgCoupon, pgPrepay, pgStock };

    // Search bar and member panel.
    QLabel* Label32 = nullptr;
    QComboBox* CMB_GUBUN = nullptr;     // 전화번호, 바코드, 카드번호, 이름, 고객번호
    QLineEdit* edt_Tel = nullptr;       // the search text of every kind
    TTavroImgBtn* BTN_INQUIRY = nullptr;   // name search, shown for "이름" only
    QLabel *lb_CustName = nullptr, *lb_CustClass = nullptr, *lb_CustPrepay = nullptr, *lb_CustCpnCnt = nullptr,
           *lb_CustPoint = nullptr, *lb_CustLastDate = nullptr, *lb_CustSdCnt = nullptr, *lb_CustAmount = nullptr,
           *lb_CustStock = nullptr;
    QStackedWidget* pgc_Member = nullptr;
    // Page buttons, Tag = page.
    std::array<TTavroImgBtn*, 7> pageButtons{};
    // Right column: receipt reprint, pick for the reservation list, close.
    TTavroImgBtn* TavroImgBtn18 = nullptr;   // 영수증출력
    TTavroImgBtn* TavroImgBtn19 = nullptr;   // 고객찾기저장
    TTavroImgBtn *TavroImgBtn8 = nullptr, *TavroImgBtn17 = nullptr;   // message buttons (1010, 1011), hidden
    // Member commands: prepayment (1001), points (1002), grade (1003), pay
    // the bill in cash (1004), pay it for the member of the result (1005).
    TTavroImgBtn *TavroImgBtn1 = nullptr, *TavroImgBtn2 = nullptr, *TavroImgBtn3 = nullptr, *TavroImgBtn4 = nullptr,
                 *TavroImgBtn5 = nullptr;
    TTavroTrnBtn* TavroTrnBtn3 = nullptr;    // close (605)

    // Page 0: the search result.
    TTavroGrid* tgd_FindMember = nullptr;
    TVirtualTable ds_FindCust{QStringLiteral("ds_FindCust")};
    TTavroImgBtn *tib_Skl6 = nullptr, *tib_Skl7 = nullptr;

    // Page 1: the member record.
    QLineEdit *edt_CustName = nullptr, *edt_BarCode = nullptr, *edt_Card = nullptr, *edt_Class = nullptr,
              *edt_ZipCode = nullptr, *edt_Address = nullptr, *edt_Mobile = nullptr, *edt_Teli = nullptr;
    QLineEdit *edt_Birth_YYYY = nullptr, *edt_Birth_MM = nullptr, *edt_Birth_DD = nullptr;
    QLineEdit *edt_wedding_YYYY = nullptr, *edt_wedding_MM = nullptr, *edt_wedding_DD = nullptr;
    QRadioButton *rb_solar = nullptr, *rb_lunar = nullptr, *rb_Man = nullptr, *rb_Woman = nullptr,
                 *rb_wed_solar = nullptr, *rb_wed_lunar = nullptr;
    QComboBox *cp_ComboBox1 = nullptr, *cp_ComboBox2 = nullptr;   // carrier, phone kind
    TTavroImgBtn *btn_NewCust = nullptr, *btn_EditCust = nullptr, *TavroImgBtn75 = nullptr, *MakeNo_btn = nullptr;
    // The member's fields and the family rows share the page: "가족정보"
    // shows the rows, "고객정보" the fields again.
    QWidget *wg_CustFields = nullptr, *wg_Family = nullptr;
    TTavroImgBtn* btn_Family = nullptr;
    void ShowFamily(bool shown);
    // The six family rows.
    std::array<QComboBox*, 6> cbx_Relt{}, cbx_FaSex{}, cbx_Lunar{};
    std::array<QLineEdit*, 6> edt_FaName{}, edt_FaPhone{};
    std::array<QDateEdit*, 6> dtp_FaBirth{};
    std::array<bool, 6> baEdt{};
    std::array<int, 6> iaSeq{};

    // Pages 2 to 6: the history lists.
    TTavroGrid *TavroGrid1 = nullptr, *TavroGrid2 = nullptr, *TavroGrid3 = nullptr, *TavroGrid4 = nullptr,
               *TavroGrid5 = nullptr, *TavroGrid6 = nullptr;
    TVirtualTable ds_PTHist{QStringLiteral("ds_PTHist")}, DS_SALESTATUS{QStringLiteral("DS_SALESTATUS")},
        DS_DETAIL{QStringLiteral("DS_DETAIL")}, ds_coupon{QStringLiteral("ds_coupon")},
        ds_PrePay{QStringLiteral("ds_PrePay")}, ds_Stock{QStringLiteral("ds_Stock")};
    QDateEdit *dtp_PrepaySt = nullptr, *dtp_PrepayEd = nullptr, *dtp_StockSt = nullptr, *dtp_StockEd = nullptr;
    QLineEdit* edt_CouponIssue = nullptr;
    TTavroTrnBtn *TavroTrnBtn1 = nullptr, *TavroTrnBtn2 = nullptr;   // 쿠폰재발행 (1230), 강제사용 (1231)
    TTavroImgBtn *TavroImgBtn15 = nullptr, *TavroImgBtn13 = nullptr, *TavroImgBtn16 = nullptr,
                 *TavroImgBtn14 = nullptr;   // prepayment and receivable "조 회" / "출 력"

    // The payment hand-over to the sale screen (result 8); kept between openings.
    qint16 piSstOption = 0;
    // The edit last touched.
    QLineEdit* edt_Curr = nullptr;
    // Member-barcode message state of the member commands.
    int sendcheck = 0;
    QString barNo, adnbNo;
    int retStat = 0;   // the message state's requests still waiting

    // The desk's operations; each catches its failure, logs it and answers false.
    bool InitMember();
    bool SpreadCustDigest();
    bool CancelEdit();
    bool FillCustInfo();
    bool EnableEdit();
    bool DisableEdit();
    bool FillFamilyInfo();
    bool StoreFamilyInfo();
    bool LoadSales();
    bool LoadSaleDtl();
    bool lf_inquiry_coupon(const QString& aCmcd, const QString& aAdnb);
    bool LoadPrepayHistory();
    bool LoadStockHistory();
    bool DelCoupon();
    // aOption 0 the prepayment slip, 1 the receivable slip; false when nothing printed.
    bool PrintInfoRcpt(int aOption);

    // Handlers, public for the openers and the tests.
    void FormShow();
    void FormClose();
    void CMB_GUBUNClick();
    void edt_FindChange();
    void BTN_INQUIRYClick();
    void tgd_FindMemberMouseUp();
    void tib_Scrolls(TTouchControl* Sender);
    void TavroImgBtnMouseUp(TTouchControl* Sender);   // page buttons
    void TavroImgBtnClick(TTouchControl* Sender);     // page-1 and page commands by Tag
    void TavroImgBtn18Click();
    void TavroImgBtn19Click();
    void TavroTrnBtn3Click();
    void TavroTrnBtn1Click(TTouchControl* Sender);
    // The member commands by Tag (1001-1005, 1010, 1011).
    void btn_Spmmc_Click(TTouchControl* Sender);
    // Member-barcode messages (company "0035"): the number generation, the
    // head office's message state, the send request, the mark as sent.
    bool MakeBarcodeNumber();
    bool chksendsms();
    bool mmsclient();
    void sendcustomerNo();
    void HistoryScroll(TTouchControl* Sender);
    // The search result shown again when the data module's result changed.
    void SyncSearchResult();
    // Opens the address search and takes its answer into the record.
    void AddressSearch();

    // Whether a record edit is under way (the new button reads "저장").
    bool Editing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSearch();
    void BuildPanel();
    void BuildPages();
    void BuildFindPage(QWidget* page);
    void BuildRecordPage(QWidget* record);
    void BuildFamily(QWidget* page);
    void BuildHistoryPages();
    void BuildCommands();
    TTavroImgBtn* Button(QWidget* parent, const char* name, const QString& caption, int tag, const QRect& place);
    QLineEdit* Edit(QWidget* parent, const char* name, const QRect& place);
    void ShowPage(int page);
    void LoadPage(int page);
    void AttachFromResult(const QString& key);
    void OpenWithBillMember();
    void SearchAsBarcode();
    void RunSearchNow();
    void HandOverSearch(int kind);
    void FillPointHistory();
    void NewOrSave();
    void EditOrCancel();
    bool SaveRecord();
    void ClearRecord();
    QList<QLineEdit*> RecordEdits() const;
    void ClearFamily();
    void SetRecordEnabled(bool enabled);
    void FillFamilyRow(int row, const TRowSet& rows);
    void FaPhoneChange(QLineEdit* edit);
    void BarCodeChange();
    void CardKeyPress();
    void FocusNext(QLineEdit* from);
    void ReprintPurchase();
    void Prepayment();
    void ManualPoints();
    void MemberGrade();
    void PayBill(int option);
    void SendBarcode(bool again);
    void ReissueCoupon();
    bool PrintSlip(int aOption);
    TVirtualTable& HistoryList(int page);
    void LogPress(const QString& caption);
    void LogEdit(QLineEdit* edit);
    QString BillMember() const;

    QTimer* resultWatch_ = nullptr;
    std::weak_ptr<TRowSet> shownResult_;    // the search result the grid shows
    std::weak_ptr<TRowSet> resultAtClose_;  // the search result when the desk last closed
    QString convertedBarcode_;             // the barcode edit's last conversion
};

extern TF626_Member* F626_Member;
