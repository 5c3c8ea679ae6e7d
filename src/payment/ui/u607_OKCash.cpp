/*
 * Runs an OK Cashbag payment on top of TPointWindow: pad keys arrive in Command, which moves
 * between the fields, clears them, asks for approval or closes. The password is requested from
 * F605_Sign and comes back through a callback, which uses the global F607_OKCash to tell whether
 * this window still waits for it. Approve needs a card that was queried before, sends one of two
 * requests depending on the points entered, and closes the window on approval.
 */
#include "payment/ui/u607_OKCash.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u605_Sign.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <exception>

TF607_OKCash* F607_OKCash = nullptr;

TF607_OKCash::TF607_OKCash(QWidget* parent)
    : TPointWindow(QStringLiteral("F607_OKCash"), QStringLiteral("OK 캐쉬백"), QStringLiteral("mmo_Cash"), parent)
{
    mmo_Cash = memo_;
    edt_UsePoint->setReadOnly(false);
}

TF607_OKCash::~TF607_OKCash()
{
    // Clears the global just when it points here, since another window may have taken it over. The
    // pad's callback compares it with its own window before touching a field, so a late answer
    // finds no match once this one is gone.
    if (F607_OKCash == this)
        F607_OKCash = nullptr;
}

void TF607_OKCash::Command(int tag)
{
    switch (tag) {
    case NumPad::tagOK:
        Approve();
        return;
    case NumPad::tagCancel:
        done(mrCancel);
        return;
    case NumPad::tagNext:
        Next();
        return;
    // The card as read is dropped whichever field is current. The points field goes to zero
    // through SetPoints instead of being blanked, and clearing the password asks the pad for a new
    // one.
    case NumPad::tagClear:
        psCardNo.clear();
        if (!CurrEdit)
            return;
        if (CurrEdit == edt_UsePoint) {
            SetPoints(Currency());
        } else {
            CurrEdit->clear();
            if (CurrEdit == edt_Pass) {
                edt_PassEnter();
                Touch(edt_Pass);
            }
        }
        return;
    default:
        return;
    }
}

// Walks card number, year, month, password; from there or from a field outside this ring it starts
// again at the card number.
void TF607_OKCash::Next()
{
    QLineEdit* next = edt_CardNo;
    if (CurrEdit == edt_CardNo)
        next = edt_YY;
    else if (CurrEdit == edt_YY)
        next = edt_MM;
    else if (CurrEdit == edt_MM)
        next = edt_Pass;
    Touch(next);
    if (next == edt_Pass)
        edt_PassEnter();
}

void TF607_OKCash::Approve()
{
    if (!pbQuery) {
        PosDialog(QStringLiteral("OK캐쉬백 카드를 먼저 조회해주세요."), dtOK, 2000);
        Touch(edt_CardNo);
        return;
    }
    const Currency points = StrCmInt(edt_UsePoint->text());
    // The cash window may earn points but not spend them, so a non-zero entry is refused before a
    // request goes out.
    if (pbCashMode && points != Currency()) {
        PosDialog(QStringLiteral("현금창에서는 포인트를 사용할 수 없습니다. 복합창을 이용해주세요."), dtOK, 2000);
        edt_UsePoint->clear();
        return;
    }
    // With 3000 points entered, request 7 goes out for 3000. With 0 points, request 5 goes out for
    // the amount in edt_Amount.
    const bool use = points > Currency();
    QString message;
    QString password = edt_Pass->text();
    const bool approved = DM->RequestApproval(use ? 7 : 5, use ? points : StrCmInt(edt_Amount->text()), Currency(),
                                              CardData(), QString(), QString(), QString(), password,
                                              pbCashMode ? QStringLiteral("1") : QStringLiteral("2"), false,
                                              Clock().now(), message);
    password.fill(u'0');
    Note(message);
    if (approved)
        done(mrOk);
}

void TF607_OKCash::edt_PassEnter()
{
    try {
        if (gConfig.VANSignPort[gConfig.VANIndex].isEmpty()) {
            PosDialog(QStringLiteral("전자서명패드가 설정되지 않아 패스워드 입력을 요청할 수 없었습니다!"), dtOK, 1000);
            return;
        }
        Note(QStringLiteral("서명패드로 비밀번호 입력을 요청합니다."));
        if (!F605_Sign)
            return;
        // Must be set before the request, because the callback drops its digits unless the global
        // names this window.
        F607_OKCash = this;
        F605_Sign->GetCustInfo(2, [this](const QString& digits) {
            if (F607_OKCash != this)
                return;
            edt_Pass->setText(digits);
            Note(QStringLiteral("비밀번호가 입력되었습니다."));
        });
        activateWindow();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF607_OKCash.edt_PassEnter Error:") + QString::fromUtf8(e.what()));
    }
}

bool TF607_OKCash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edt_UsePoint && event->type() == QEvent::FocusIn && !pbQuery) {
        PosDialog(QStringLiteral("OK캐쉬백 카드를 먼저 조회해주세요."), dtOK, 2000);
        Touch(edt_CardNo);
        // Returning true keeps the focus event from the points field, after the focus was sent to
        // the card number instead.
        return true;
    }
    return TPointWindow::eventFilter(watched, event);
}
