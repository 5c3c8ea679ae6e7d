#pragma once
// The mobile-coupon window: inquires a coupon at the agent, puts the item it
// names on the bill, and books the approved coupon as payment row "020".
// Created once at start-up (F619_GIFTICON) and opened modally by the sale
// screen; mrOk after an approval that booked its row (or OK then), mrCancel
// otherwise.
//
// Only the coupon inquired may be approved, for the amount of its inquiry; a
// cancel the agent confirms takes that coupon's "020" row off the bill again.
// Coupon and telephone numbers reach the log masked.
#include "payment/GifticonAgent.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class TTavroGrid;

class TF619_GIFTICON : public QDialog {
    Q_OBJECT
public:
    explicit TF619_GIFTICON(QWidget* parent = nullptr);

    QLineEdit* EDT_COUPON;   // "쿠폰번호"
    QLineEdit* EDT_TEL;      // "수신자번호"
    QLineEdit* EDT_APPNO;    // "승인번호"
    QLineEdit* edt_Curr = nullptr;
    TTavroGrid* tgd_SaleItems;
    QPushButton* BTN_INQUIRY;
    QPushButton* BTN_APPROVAL;
    QPushButton* BTN_CANCEL;
    QPushButton* BTN_NETCANCEL;
    QPushButton* TavroTrnBtn3;   // close

    // The coupon's amount from the last inquiry answer.
    int pi_sum_amt = 0;
    bool fGifiticonEnabled() const { return agent_.Enabled(); }

    // Puts an item on the bill; the sale screen's registration unless a test
    // sets its own.
    std::function<bool(const QString& asItemCode, int aDvQty)> RegistItem;
    // The sale screen's registration, installed by the sale screen; each new
    // window starts with it.
    static std::function<bool(const QString& asItemCode, int aDvQty)> SaleRegistItem;

    // The request buttons.
    void Inquiry();
    void Approval();
    void Cancel(TGifticonCode code);
    // The agent's answer to this window's own request of that code.
    void WMCopyData(TGifticonCode code, const QString& answer);
    // The keypad, by Tag.
    void TavroImgBtnMouseUp(int tag, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SendData(TGifticonCode code);
    void Inquired(const QString& answer);
    void Approved(const QString& answer);
    void Cancelled(const QString& answer);
    bool HasCouponRow() const;

    TGifticonAgent agent_;
    QString requested_;   // the coupon of the request in flight
    QString inquired_;    // the coupon whose inquiry set pi_sum_amt
};

extern TF619_GIFTICON* F619_GIFTICON;
