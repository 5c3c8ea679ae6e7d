#pragma once
// The coupon list (" 쿠폰 발행"): coupons issued over a date range by issue
// reason and completion, counted, and one by one when the count is touched.
#include "screens/backoffice/ReportFrame.h"

class TF710_CouponList : public TReportFrame {
    Q_OBJECT
public:
    explicit TF710_CouponList(QWidget* parent = nullptr);

    TVirtualTable cds_F4400_CouponSummary{QStringLiteral("cds_F4400_CouponSummary")};
    TVirtualTable cds_F4400_CouponLIst{QStringLiteral("cds_F4400_CouponLIst")};
    TTavroGrid* grid_CouponList1;
    TTavroGrid* grid_CouponList2;
    QComboBox* combo_Sayu;    // issue reason, "전체" first
    QComboBox* com_Yoanro;    // "전체", "진행", "완료"
    QPushButton* btn_PummokYoilsearch;

    void CouponSearch();
    void grid_CouponList1CellClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TProcParams Filters() const;
    QString reason_;
    QStringList reasons_;
};
