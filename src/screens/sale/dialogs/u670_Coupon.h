#pragma once
// "제휴/할인쿠폰": applies the store's discount patterns, its partner
// (payment) patterns and the member's own coupons to the bill. Every change
// goes straight into the bill's applied discounts (DM->vtb_DCM) and is
// recomputed at once; "적     용" marks the changes as kept (DPOCNT, DPON),
// "취     소" and the close button put back what was kept before. Created once
// at start-up (F670_Coupon) and rebuilt on every show; callers set nothing.
// Result: mrOk after "적     용", mrCancel after a cancel; the bill holds the
// outcome either way.
#include <QDialog>

#include <array>

class QLabel;
class TTavroDBEdit;
class TTavroGrid;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

class TF670_Coupon : public QDialog {
    Q_OBJECT
public:
    explicit TF670_Coupon(QWidget* parent = nullptr);
    ~TF670_Coupon() override;

    static constexpr int kButtons = 14;   // a page of each list
    static constexpr int kEntries = 101;  // the most a list holds

    struct TCpnInfo {
        QString sBuut;   // issuing store
        QString sDate;   // issue date
        QString sHati;   // coupon kind
        int iSeq = 0;
    };

    TTavroGrid* TavroGrid1;        // the applied discounts (vtb_DCM)
    TTavroDBEdit* TavroDBEdit1;    // 할인 합계, PTNSUM
    TTavroDBEdit* TavroDBEdit2;    // 결제 합계, RECVAMT
    QLabel* lb_CustName;
    TTavroTrnBtn* TavroTrnBtn3;    // close, Tag 605
    std::array<TTavroTrnBtn*, kButtons> btn_DcCpn{}, btn_PyCpn{}, btn_CouPon{};
    TTavroImgBtn *btn_Left1, *btn_Right1, *btn_Left2, *btn_Right2, *btn_Left3, *btn_Right3;

    std::array<QString, kEntries> ps_dccpn_caption, ps_PyCpn_caption, ps_coupon_caption;
    std::array<int, kEntries> ps_dccpn_tag{}, ps_PyCpn_tag{}, ps_coupon_tag{}, ps_coupon_HelpContext{};
    std::array<TCpnInfo, kEntries> cpi_Coupon{};
    int pi_currpage_dc = 1, pi_currpage_settle = 1, pi_currpage_self = 1;
    int pi_totpage_dc = 0, pi_totpage_settle = 0, pi_totpage_self = 1;

    bool MatchBtns();
    bool StoreCpnBtn();
    void lf_display_dc(int apage);
    void lf_display_settle(int apage);
    void lf_display_self(int apage);
    // Adds the pattern or member's coupon and applies the patterns; false
    // (after saying why) when it is not on the bill.
    bool ApplyCoupon(int aPtnSeq, int aOption, int aSeq, const QString& aBuut, const QString& aDate,
                     const QString& aHaty);
    // The line discount of the pattern (or coupon) is on the bill and took nothing off.
    bool GaveNothing(int aPtnSeq, int aSeq, const QString& aHaty);
    void BtnsDownClear();

    void done(int result) override;
    void reject() override;   // Escape: the close button's rules

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TavroImgBtnClick(TTouchControl* Sender);
    void btn_DcCpnClick(TTouchControl* Sender);
    void btn_CouponMouseUp(TTouchControl* Sender);
    void PageClick(TTouchControl* Sender);
    void TavroTrnBtn3Click(TTouchControl* Sender);
    bool CancelChanges();   // false: the staff kept the changes, the window stays
};

extern TF670_Coupon* F670_Coupon;
