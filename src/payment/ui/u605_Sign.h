#pragma once
// TF605_Sign: the signature window. The customer signs on the screen (the
// pad device is simulated by the window itself); one instance, F605_Sign,
// created at start-up, serves the approval routines as their signature pad
// (payment/SignPad.h). Mode 0 only: the customer-number and password entries
// of the pad are not built.
#include "payment/SignPad.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QTimer;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

// The area the customer signs in: each press and drag draws.
class TSignArea : public QWidget {
    Q_OBJECT
public:
    explicit TSignArea(QWidget* parent = nullptr);
    void Clear();
    bool Signed() const { return signed_; }
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void DrawTo(QPoint at);
    QImage picture_;
    QPoint last_;
    bool signed_ = false;
};

class TF605_Sign : public QDialog, public ISignPad {
    Q_OBJECT
public:
    explicit TF605_Sign(QWidget* parent = nullptr);

    // ISignPad. GetSign: "전자서명패드 포트번호가 설정되지 않아 카드결제를 진행 할
    // 수 없습니다!" and false when the active slot names no pad port; else the
    // window shows modally and answers true when it closed with OK.
    bool GetSign(Currency amount, const QString& card, const QString& month) override;
    // The signature as 1 bit a point of a 128 x 64 picture (1,024 bytes);
    // flag 1 when something was drawn, else 0 and no bytes.
    QByteArray SignData(int& flag) override;
    bool SignBmp(const QString& file) override;
    void CancelSign() override;

    qint8 gbSignMode = 0;
    Currency gcAmount;
    QString gsCardMth;

    TSignArea* pnl_Sign;
    TTavroImgBtn* TavroImgBtn1;   // 1001 "확인"
    TTavroImgBtn* TavroImgBtn2;   // 1002 "취소"
    TTavroTrnBtn* btn_Close;      // 605, shown after ten seconds on top
    QTimer* tmr_Close;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BtnClick(TTouchControl* Sender);
    void tmr_CloseTimer();
    QLabel* lbl_Amount;
    int piCount = 0;
};

extern TF605_Sign* F605_Sign;
