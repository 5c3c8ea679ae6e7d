#pragma once
// The sales state of the business day ("테이블 매출내역"): the settled bills
// against the orders still open at the tables (held bills included) and
// their total, the settled sales and the settled payments by kind, and the
// expected sales of the day. The settled figures are read where the sales
// are stored (head office online, else the local database); ShowModal
// answers mrCancel.
#include <QDialog>

#include <array>

class QLabel;
class TTavroTrnBtn;

class TF623_TblSettState : public QDialog {
    Q_OBJECT
public:
    // The rows of the main grid, in order.
    enum TRow { rCount, rTaxable, rVat, rGross, rItemDiscount, rService, rCouponDiscount, rNet, rCancelled, kRows };
    // The settled sales and the settled payments, in order.
    enum TSalesRow { sNet, sPaid, sOther, sTaxable, sVat, sTaxFree, sOpenCash, sPosOpenCash, sExpected, kSalesRows };
    enum TPayRow { pCash, pCard, pBank, pPoint, pCoupon, pGift, pPrepay, pReceivable, pPartner, kPayRows };

    explicit TF623_TblSettState(QWidget* parent = nullptr);

    QLabel* lb_Period;
    // [column][row]: settled, open, total.
    std::array<std::array<QLabel*, kRows>, 3> lb_Grid{};
    std::array<QLabel*, kSalesRows> lb_Sales{};
    std::array<QLabel*, kPayRows> lb_Pay{};
    TTavroTrnBtn* TavroTrnBtn1;   // close

    // Every figure; run before each showing. A failure is logged as
    // "TF623_TblSettState.FormShow Error:" and leaves the figures computed so far.
    void FormShow();

private:
    QLabel* Value(const QString& name, int x, int y, int width);
};
