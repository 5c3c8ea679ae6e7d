// Keyed, scanned and swiped input of the sale screen: the screen buffer
// (digits and "=" of the bill grid and the window) and the page buffer
// (the card and buyer edits, the pages' panels and lists), sorted at Enter
// by their shapes, and the one card approval that the swipe and the card
// page's approval key share. The keys come from the screen's application
// event filter, ahead of the on-screen keyboard's Hangul composing. The log
// gets markers only, never card data.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "payment/CardText.h"
#include "platform/CardMask.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/SaleInputShapes.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

using namespace SaleCash;

namespace {

constexpr int kCashPage = 2;
constexpr int kCardPage = 3;

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// What the card data edit shows of a track: the masked card number.
QString Shown(const QString& track)
{
    const QString number = track.left(track.indexOf(u'=') < 0 ? track.size() : track.indexOf(u'='));
    return number.isEmpty() ? QString() : MaskCardNo(number);
}

void Release(TTouchButton* toggle)
{
    if (toggle && toggle->Down())
        toggle->SetDown(false);
}

}  // namespace

bool TF601_Sale::CardSwipeKey(QObject* watched, QKeyEvent* key)
{
    if (!edt_CardInfo || !isVisible())
        return false;
    if (watched == edt_CardInfo || watched == edt_CashCust)
        return edt_CardInfoKeyPress(static_cast<QWidget*>(watched), key);
    if (watched == edt_CashBarCode)
        return edt_CashBarCodeKeyPress(key);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget != tgd_SaleItems && pgc_SaleMenu->isAncestorOf(widget) && !qobject_cast<QLineEdit*>(widget)
        && !qobject_cast<QComboBox*>(widget))
        return edt_CardInfoKeyPress(widget, key);
    if (watched != tgd_SaleItems && watched != this)
        return false;
    return FormKeyPress(key);
}

// The screen buffer: digits and "=" of the bill grid and the window.
bool TF601_Sale::FormKeyPress(QKeyEvent* key)
{
    direct_gb.clear();
    if (!IsEnter(key)) {
        QChar c = key->text().size() == 1 ? key->text().front() : QChar();
        if (c.isNull() && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
            c = QChar(u'0' + (key->key() - Qt::Key_0));   // a key without text (no composing)
        if (c.isNull() || !SaleInput::KeptByScreen(c))
            return false;
        psTmpCard1 += c;
        return true;
    }
    if (psTmpCard1.isEmpty())
        return false;
    UpdateLog(QString::number(psTmpCard1.size()) + QStringLiteral("33"));
    UpdateLog(QStringLiteral("34"));
    switch (SaleInput::ScreenShape(psTmpCard1)) {
    case SaleInput::TScreenShape::PaymentCard:
        direct_gb = QStringLiteral("Di");
        tibMenuBtnClick(tib_Sst3);
        edt_CardInfo->setText(Shown(psTmpCard1));
        WipeText(psCardNo);
        psCardNo = psTmpCard1;
        if (pgc_SaleMenu->currentIndex() == kCardPage && DM->IsSaleItemData(1)) {
            UpdateLog(QStringLiteral("A"));
            CardRequest(TCardEntry::Screen);   // a swipe during an approval is dropped with its track
        } else {
            WipeText(psCardNo);
        }
        break;
    case SaleInput::TScreenShape::CashReceipt:
        direct_gb = QStringLiteral("Ci");
        edt_CashCust->setText(psTmpCard1.contains(u'=') ? SaleInput::BeforeEquals(psTmpCard1) : QString());
        tibMenuBtnClick(tib_Sst1);
        WipeText(psCardNo);   // the identity stays in the edit, not in a buffer
        break;
    case SaleInput::TScreenShape::Other:
        WipeText(psCardNoTmp);
        psCardNoTmp = psTmpCard1;
        PageBufferEnter();
        break;
    }
    WipeText(psTmpCard1);
    direct_gb.clear();
    return true;
}

// The page buffer: every character but the track sentinels, of the card and
// buyer edits and of the pages' panels and lists.
bool TF601_Sale::edt_CardInfoKeyPress(QWidget* sender, QKeyEvent* key)
{
    direct_gb.clear();
    UpdateLog(QStringLiteral("40"));
    const int page = pgc_SaleMenu->currentIndex();
    if (sender != edt_CardInfo && sender != edt_CashCust) {
        if (page == kCashPage) {
            edt_CashCust->setFocus();
            return edt_CardInfoKeyPress(edt_CashCust, key);
        }
        if (page == kCardPage) {
            piLastPage = 0;
            edt_CardInfo->setFocus();
            return edt_CardInfoKeyPress(edt_CardInfo, key);
        }
        UpdateLog(QStringLiteral("42"));
    }
    if (!IsEnter(key)) {
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape)
            return false;
        for (const QChar c : text)
            if (SaleInput::KeptByPage(c))
                psCardNoTmp += c;
        DM->TempVat = Header("VTAMT");
        if (sender == edt_CardInfo) {
            edt_CardInfo->setText(psCardNoTmp.contains(u'=') ? Shown(psCardNoTmp) : psCardNoTmp);
            return true;
        }
        return sender == edt_CashCust ? false : true;   // the buyer edit types its own text
    }
    return PageBufferEnter();
}

bool TF601_Sale::PageBufferEnter()
{
    WipeText(psCardNo);
    psCardNo = psCardNoTmp;
    WipeText(psCardNoTmp);
    UpdateLog(QStringLiteral("41"));
    const int page = pgc_SaleMenu->currentIndex();
    if (page == kCashPage) {
        DM->TempVat = Header("VTAMT");
        // A swiped identity keeps what stands before "="; a typed one stays as typed.
        if (psCardNo.contains(u'='))
            edt_CashCust->setText(SaleInput::BeforeEquals(psCardNo));
        WipeText(psCardNo);
        return true;
    }
    if (page == kCardPage) {
        piLastPage = 0;
        UpdateLog(QStringLiteral("3433"));
        if (!SaleInput::CardPageTrack(psCardNo)) {
            edt_CardInfo->clear();
            edt_MoneyChange(edt_Point);
            WipeText(psCardNo);
            return true;
        }
        DM->TempVat = Header("VTAMT");
        CardRequest(TCardEntry::Page);
        return true;
    }
    ScannedEntry(psCardNo);
    WipeText(psCardNo);
    return true;
}

bool TF601_Sale::CardRequest(TCardEntry entry)
{
    const bool screen = entry == TCardEntry::Screen;
    // The VAT of the card amount: a part payment carries its share of the bill's.
    const Currency bill = Header("BILL_AMT");
    const Currency cardAmount = Typed(edt_CardAmt);
    DM->TempVat = bill <= Currency() || cardAmount >= bill ? Header("VTAMT")
                                                           : (Header("VTAMT") * cardAmount / bill).roundWon();
    if (++Card_dbchk > 1)
        return false;   // an approval is running; it owns the counter
    if (screen)
        UpdateLog(QStringLiteral("C"));
    if (entry != TCardEntry::Key && !DupCheck(QStringLiteral("003"), SaleDate())) {
        Card_dbchk = 0;
        WipeText(psCardNo);
        return false;
    }
    QString message;
    const bool approved = DM->RequestApproval(0, Typed(edt_CardAmt), Currency(), psCardNo, cbx_CardMonth->currentText(),
                                              QString(), QString(), QString(), QString(), tib_DirSign->Down(),
                                              Clock().now(), message);
    mmo_Card->appendPlainText(message);
    if (!approved) {
        WipeText(psTmpCard1);
        if (screen)
            UpdateLog(QStringLiteral(" q5"));
        UpdateLog(entry == TCardEntry::Key ? QStringLiteral("error44") : screen ? QStringLiteral("error")
                                                                                 : QStringLiteral("error3"));
        bool ran = true;
        if (!message.isEmpty()) {
            if (entry == TCardEntry::Page)
                UpdateLog(QStringLiteral("error3-1"));
            const int choice = PosDialog(message, dtCard);
            Card_dbchk = 0;
            if (choice == mrYes) {   // approve again with the same card
                TavroMouseUp(TavroImgBtn42, Qt::LeftButton, {}, 0, 0);
                return false;        // the new attempt leaves its own trail
            }
            if (choice == mrOk) {    // the rest in cash
                TavroMouseUp(TavroImgBtn19, Qt::LeftButton, {}, 0, 0);
            } else {
                ran = entry != TCardEntry::Key;
            }
        }
        Card_dbchk = 0;
        WipeText(psCardNo);
        return ran;
    }
    WipeText(psCardNo);
    if (screen)
        UpdateLog(QStringLiteral(" q1"));
    UpdateLog(QStringLiteral("중복확인1"));
    DM->SaveSaleSst();
    edt_CardAmt->setText(QStringLiteral("0"));
    edt_CardInfo->clear();
    if (entry == TCardEntry::Key) {
        Release(btn_Simple);
        Release(tib_DirSign);
    } else {
        edt_MoneyChange(edt_Point);
    }
    lf_recompute_complex();   // what is settled and left; the card amount proposes the rest
    if (screen)
        UpdateLog(QStringLiteral(" q2"));
    UpdateLog(QStringLiteral("중복확인:%1_%2_").arg(Header("RECVAMT").wholeWon()).arg(Header("BILL_AMT").wholeWon()));
    if (BillCovered(*DM)) {
        UpdateLog(QStringLiteral("중복확인2"));
        if (EndWhenCovered(*this) && screen)
            UpdateLog(QStringLiteral(" q4"));
    } else if (screen) {
        UpdateLog(QStringLiteral(" q6"));
    }
    Card_dbchk = 0;
    if (screen)
        UpdateLog(QStringLiteral(" q7"));
    return true;
}
