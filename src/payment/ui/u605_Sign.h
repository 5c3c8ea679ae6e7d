#pragma once
// TF605_Sign: the signature window. The customer signs on the screen (the
// pad device is simulated by the window itself); one instance, F605_Sign,
// created at start-up, serves the approval routines as their signature pad
// (payment/SignPad.h). Modes 1 and 2 take a customer number or a point
// card's password on the pad (here: the window's own number keys, the digits
// never logged); mode 4 sets the pad up when the sales open.
#include "payment/SignPad.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QLineEdit;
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
    // Modes 1 (customer number) and 2 (point password): a request showing
    // before is cancelled, the pad asks the customer, and deliver gets the
    // digits once confirmed. Shown without waiting.
    void GetCustInfo(qint8 mode, std::function<void(const QString&)> deliver);
    // Sets up the pad of the configured network (the simulated pad needs
    // nothing); false only on a failure (logged "TF605_Sign.InitSign Error.").
    bool InitSign();
    // The main menu's opening of the sales: mode 4, InitSign, CancelSign,
    // hidden again in mode 0, the pad left idle.
    void PrepareForSales();

    qint8 gbSignMode = 0;
    Currency gcAmount;
    QString gsCardMth;

    TSignArea* pnl_Sign;
    QLineEdit* edt_Number;        // modes 1 and 2: the digits on the pad
    TTavroImgBtn* TavroImgBtn1;   // 1001 "확인"
    TTavroImgBtn* TavroImgBtn2;   // 1002 "취소"
    TTavroTrnBtn* btn_Close;      // 605, shown after ten seconds on top
    QTimer* tmr_Close;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BtnClick(TTouchControl* Sender);
    void tmr_CloseTimer();
    void NumberKey(int tag);
    QLabel* lbl_Amount;
    QWidget* pnl_NumberKeys;
    std::function<void(const QString&)> deliver_;
    int piCount = 0;
};

extern TF605_Sign* F605_Sign;
