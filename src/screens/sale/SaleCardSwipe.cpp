// Card data on the sale screen: the keyboard wedge's track gathered from the
// keys of the bill grid and the window (screen buffer) or of the card data
// edit (page buffer), and the one card approval that the swipe and the card
// page's approval key share. The log gets markers only, never card data.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "payment/CardText.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleFlags.h"
#include "shell/ModalResult.h"
#include "shell/PosDialog.h"
#include "shell/uKV_Common.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

using namespace SaleCash;

namespace {

constexpr int kCardPage = 3;

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A payment card's track: 25 or more characters holding "=".
bool IsPaymentTrack(const QString& track)
{
    return track.size() >= 25 && track.contains(u'=');
}

// What the card data edit shows of a track: the masked card number.
QString Shown(const QString& track)
{
    const QString number = track.left(track.indexOf(u'=') < 0 ? track.size() : track.indexOf(u'='));
    return number.isEmpty() || !CM ? QString() : CM->MarkCustInfo(number);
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
    if (watched == edt_CardInfo) {
        direct_gb.clear();
        if (!IsEnter(key)) {
            const QString text = key->text();
            if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape)
                return false;
            for (const QChar c : text)
                if (c != u';' && c != u'?' && c != u'/' && c != u'%')
                    psCardNoTmp += c;
            edt_CardInfo->setText(psCardNoTmp.contains(u'=') ? Shown(psCardNoTmp) : psCardNoTmp);
            DM->TempVat = Header("VTAMT");
            return true;
        }
        WipeText(psCardNo);
        psCardNo = psCardNoTmp;
        WipeText(psCardNoTmp);
        UpdateLog(QStringLiteral("41"));
        if (pgc_SaleMenu->currentIndex() != kCardPage)
            return true;
        piLastPage = 0;
        UpdateLog(QStringLiteral("3433"));
        if (psCardNo.size() < 20 || psCardNo.indexOf(u'=') < 13) {
            edt_CardInfo->clear();
            edt_MoneyChange(edt_Point);
            WipeText(psCardNo);
            return true;
        }
        DM->TempVat = Header("VTAMT");
        CardRequest(TCardEntry::Page);
        return true;
    }
    if (watched != tgd_SaleItems && watched != this)
        return false;
    direct_gb.clear();
    if (!IsEnter(key)) {
        const QString text = key->text();
        if (text.size() != 1 || !(text.front().isDigit() || text.front() == u'='))
            return false;
        psTmpCard1 += text;
        return true;
    }
    if (psTmpCard1.isEmpty())
        return false;
    UpdateLog(QString::number(psTmpCard1.size()) + QStringLiteral("33"));
    UpdateLog(QStringLiteral("34"));
    if (!IsPaymentTrack(psTmpCard1)) {
        WipeText(psTmpCard1);   // other shapes (cash-receipt cards, codes) are not read here
        return true;
    }
    direct_gb = QStringLiteral("Di");
    tibMenuBtnClick(tib_Sst3);
    edt_CardInfo->setText(Shown(psTmpCard1));
    WipeText(psCardNo);
    psCardNo = psTmpCard1;
    if (pgc_SaleMenu->currentIndex() == kCardPage && DM->IsSaleItemData(1)) {
        UpdateLog(QStringLiteral("A"));
        CardRequest(TCardEntry::Screen);
    } else {
        WipeText(psCardNo);
    }
    WipeText(psTmpCard1);
    direct_gb.clear();
    return true;
}

bool TF601_Sale::CardRequest(TCardEntry entry)
{
    const bool screen = entry == TCardEntry::Screen;
    DM->TempVat = Header("VTAMT");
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
    if (Header("RECVAMT") >= Header("BILL_AMT")) {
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
