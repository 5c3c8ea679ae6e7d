// The payment windows of the sale screen: the cash and card pages opened for
// the rest of the bill, the guest window, and the two payment buttons with
// handlers of their own (complete, and card from the function panel).
#include "screens/sale/u601_Sale.h"
#include "screens/sale/SaleDeductions.h"

#include "config/MyConfig.h"
#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "platform/CardMask.h"
#include "platform/SystemClock.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"
#include "platform/TextHelpers.h"
#include "controls/ModalSeam.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <algorithm>
#include <exception>

namespace {

// A caller that writes through this field puts vtb_MST into Edit first and calls Post afterwards.
TField Mst(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field));
}

bool BakeryMode()
{
    return gConfig.PosMode == u'0' || gConfig.PosMode == u'1';
}

// The card data of a swipe before its first "=".
QString SwipedNumber(const QString& swipe)
{
    // "1234=5678" gives "1234". A swipe without "=" gives an empty string, not the raw card data.
    const qsizetype separator = swipe.indexOf(u'=');
    return separator < 0 ? QString() : swipe.left(separator);
}

// Screens show a card number masked only.
QString MaskedCardNumber(const QString& number)
{
    return number.isEmpty() ? QString() : MaskCardNo(number);
}

// Writes a cash row straight through UpsertSST. It is separate from SaleCash::BookCash, which the
// complete button uses for the rest of the bill.
void BookCash(const char* type, const char* label, Currency amount, bool counted)
{
    DM->UpsertSST(QLatin1String(type), QStringLiteral("1"), QString(), QString::fromUtf8(label), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString(), QString(), gConfig.CnUserID, QString(), amount,
                  Currency(), 0, 1, 0, 0, 0, 0, 0, counted, false);
}

// Blank or non-numeric text counts as 0, and surrounding spaces are ignored.
int WholeCount(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The cash page's received amount is this bill's only while its to-pay is
// the rest the complete key books: anything else was keyed for another bill
// or another part, and no change may be paid out of it.
Currency ChangeFromCashPage(const QLineEdit* toPay, const QLineEdit* received, Currency rest)
{
    // With a rest of 8,000, a to-pay of 8,000 and 10,000 received, the change is 2,000. If the
    // to-pay still says 12,000 the change is zero, whatever was received.
    if (StrCmInt(toPay->text()) != rest)
        return Currency();
    // Less received than the rest would give a negative figure, which is raised to zero.
    return std::max(StrCmInt(received->text()) - rest, Currency());
}

} // namespace

// Prepares the card page before switching to it: pad, payment grid, booked deductions, then the
// amounts. The amounts come from the payments already booked, so a bill paid in part opens with
// only its rest.
void TF601_Sale::lf_showwindow_card()
{
    // The customer page's pad serves the card page (below the amounts).
    pnl_NumPad->setParent(pnl_Card);
    // Qt hides a widget when its parent changes and resets its position, so the pad must be moved
    // and shown again each time.
    pnl_NumPad->move(7, 420);
    pnl_NumPad->show();
    card_Cal->move(7, 383);
    if (TavroGrid4->DataSource() != &DM->vtb_SST)
        TavroGrid4->SetDataSource(&DM->vtb_SST);
    if (auto* okCard = findChild<TTavroImgBtn*>(QStringLiteral("btn_OKCard")))
        okCard->SetCaption(QStringLiteral("OK 캐쉬백"));
    EDT_DUTCH->setText(QStringLiteral("0"));
    ShowBookedDeductions(this);
    UpdateLog(QStringLiteral(" 5q"));
    const QString rest = IntCmStr(RestToPay(*DM));
    // The rest first: the card amount's handler measures itself against it.
    edt_EXTED->setText(rest);
    edt_CardAmt->setText(rest);
    edt_SSTED->setText(IntCmStr(NetReceived(*DM)));   // this bill's, never the last sale's
    // Only a card swiped to open this page fills the number, and it is masked before it reaches
    // the edit.
    if (direct_gb == u"Di")
        edt_CardInfo->setText(MaskedCardNumber(SwipedNumber(psTmpCard1)));
    pgc_SaleMenu->setCurrentIndex(3);
    // Lets the new page paint before the save below. Other queued events run here too, so code
    // after this line must not assume that nothing has changed.
    QCoreApplication::processEvents();
    UpdateLog(QStringLiteral(" 7q"));
    // ps_kyty must be set before this method is called, since the values item_card and item_cash
    // suppress the save.
    if (BakeryMode() && DM->ps_kyty != u"item_card" && DM->ps_kyty != u"item_cash")
        DM->SaveSales();
    UpdateLog(QStringLiteral(" 8q"));
}

// Serves two uses: paying the open bill, and a cash receipt for a stored sale when gbCashBill is
// set. The second books no row, saves no order and locks the amount received.
void TF601_Sale::lf_showwindow_cash()
{
    if (!gbCashBill)
        BookCash("001", "현금", Currency(), true);
    const Currency bill = Mst("BILL_AMT").AsCurrency();
    // With a bill of 20,000 and 5,000 already paid the page asks for 15,000. A stored sale's
    // receipt or sale type 002 asks for the full 20,000.
    const bool whole = gbCashBill || Mst("SALETYPE").AsString() == u"002";
    const QString due = IntCmStr(whole ? bill : RestToPay(*DM));
    // Both edits start equal, so there is no change to pay until staff key another received
    // amount.
    edt_CashTTamt->setText(due);
    edt_RecvAmt->setText(due);
    pgc_SaleMenu->setCurrentIndex(2);
    tib_CashRequest->setEnabled(true);
    SpreadCashRcvBtn();
    QCoreApplication::processEvents();
    if (BakeryMode() && !gbCashBill)   // a stored sale's cash receipt is no open order
        DM->SaveSales();
    const QString phone = Mst("PHONE").AsString();
    if (!phone.isEmpty()) {
        // Dashes are stripped, so "12-34" is entered as "1234".
        edt_CashCust->setText(QString(phone).remove(u'-'));
        edt_CashCust->setFocus();
        edt_CashCust->selectAll();
    }
    // Runs after the telephone number on purpose: a swipe replaces it.
    if (direct_gb == u"Ci")
        edt_CashCust->setText(SwipedNumber(psTmpCard1));
    if (gbCashBill) {
        edt_RecvAmt->setEnabled(false);
        for (TTavroImgBtn* button : tib_RcvCash)
            if (button)
                button->setEnabled(false);
    }
}

void TF601_Sale::lf_show_cuswindow()
{
    try {
        // The window is made once and kept for later openings, which is why the counts are set
        // back to 0 below before it is shown.
        if (!F621_TblCustInfo)
            F621_TblCustInfo = new TF621_TblCustInfo(this);
        TF621_TblCustInfo& guests = *F621_TblCustInfo;
        guests.MatchBtns();
        guests.pnl_Under->hide();
        guests.btn_Sst->hide();
        guests.btn_TblSst->hide();
        for (QLineEdit* edit : {guests.edt_Man, guests.edt_Woman, guests.edt_People})
            edit->setText(QStringLiteral("0"));
        guests.RaiseChoices();

        // Leaving without OK returns before Edit, so the header keeps its earlier guest data.
        if (ShowModal(&guests) != mrOk)
            return;
        TVirtualTable& mst = DM->vtb_MST;
        mst.Edit();
        mst.FieldByName(QStringLiteral("CUST_CNT2")).SetAsInteger(WholeCount(guests.edt_Man));
        mst.FieldByName(QStringLiteral("CUST_CNT3")).SetAsInteger(WholeCount(guests.edt_Woman));
        mst.FieldByName(QStringLiteral("CUST_CNT")).SetAsInteger(WholeCount(guests.edt_People));
        // Emptied first, so a group with no button down stores nothing instead of keeping the
        // previous choice.
        mst.FieldByName(QStringLiteral("CUST_TYPE")).SetAsString(QString());
        mst.FieldByName(QStringLiteral("CUST_YEARS")).SetAsString(QString());
        for (size_t k = 0; k < 8; ++k) {
            if (guests.btn_CustType[k]->Down())
                mst.FieldByName(QStringLiteral("CUST_TYPE")).SetAsString(guests.btn_CustType[k]->HelpKeyword);
            if (guests.btn_CustYear[k]->Down())
                mst.FieldByName(QStringLiteral("CUST_YEARS")).SetAsString(guests.btn_CustYear[k]->HelpKeyword);
        }
        mst.Post();

        // Two men, one woman and no others show as 3. A total of zero leaves the labels as they
        // were.
        const int total = Mst("CUST_CNT2").AsInteger() + Mst("CUST_CNT3").AsInteger() + Mst("CUST_CNT").AsInteger();
        if (total != 0)
            for (QLabel* label : {pnn_cust_cnt, pnn_cust_cnt1, pnn_cust_cnt2})
                label->setText(QString::number(total) + QStringLiteral("명"));
        for (QLabel* label : {pnn_casher_name, pnn_casher_name1})
            label->setText(gConfig.CurrCasherName);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F601_Sale.lf_show_cuswindow Error:") + QString::fromUtf8(e.what()));
    }
}

void TF601_Sale::tib_Sst3_subClick(TTouchControl* Sender)
{
    Q_UNUSED(Sender);
    // Set before lf_showwindow_card, which reads it to decide whether the order is saved.
    DM->ps_kyty = QStringLiteral("card");
    lf_show_BakeryOrderWindow();
    card_Cal->show();
    card_Cal->raise();
    lf_showwindow_card();
    if (edt_Curr1)
        edt_Curr1->selectAll();
    pgc_Btns1->setCurrentIndex(1);
    pgc_Btns2->setCurrentIndex(1);
}

// Completes the sale: saves a part payment left open, checks login, books the rest in cash, then
// calls DoSale. pbOnSst blocks a second press during the run, and END_DOBCHK guards the final
// steps.
void TF601_Sale::tib_Sst2MouseUp(TTouchControl* Sender)
{
    TDM& dm = *DM;
    CloseSubMenu();
    // Pressing complete on the part page stands in for its OK: the flag and both tables are
    // settled here without asking. The page index must be read before UpPushedBtn is called.
    if (pgc_SaleMenu->currentIndex() == 4 && dm.IsSaleItemData(2)) {
        gbPartSst = !dm.vtb_PRT.IsEmpty();
        dm.SaveSales();
        dm.SaveSalePrt();
    }
    pb_FlagofCoupon = false;
    UpPushedBtn(1);
    if (!dm.IsSaleItemData(2)) {
        PosDialog(QStringLiteral("메뉴를 먼저 골라주세요"), dtInfo, 2000);
        return;
    }
    const QString caption = Sender ? static_cast<TTouchButton*>(Sender)->Caption() : QString();
    // A press that arrives while an earlier one is still running, for example behind one of its
    // dialogs, books nothing.
    if (pbOnSst) {
        CloseSubMenu();
        UpdateLog(QStringLiteral("F601_Sale:") + caption);
        return;
    }
    pbOnSst = true;
    if (!dm.CheckLogin(5, gConfig.CbSettle)) {
        dm.UnCheckLogin();
        pbOnSst = false;   // the refusal ends this payment
        return;
    }

    // The run that raised END_DOBCHK owns it and puts it back on every way
    // out, or the button would stay dead after one failure.
    bool ownsCounter = false;
    // Becomes true only when the lambda reaches its last line. An early return or an exception
    // leaves it false, and the caption is not logged.
    bool ranToEnd = false;
    try {
        // The steps sit in a lambda so that each early return ends only the steps, and the
        // clean-up after the catch still runs.
        ranToEnd = [&] {
            if (!dm.IsSaleItemData(1)) {
                PosDialog(QStringLiteral("메뉴를 먼저 골라주세요-222"), dtInfo, 2000);
                return false;
            }
            // Set-aside lines make this a part payment, so the menu key with tag 734 is triggered
            // as if staff had pressed it.
            if (!dm.vtb_PRT.IsEmpty())
                for (TTavroImgBtn* button : pnl_MenuCtl->findChildren<TTavroImgBtn*>())
                    if (button->Tag == 734) {
                        tibMenuBtnClick(button);
                        break;
                    }
            if (GiftCertificatesStop())
                return false;
            // The booked payments already cover the bill and leave change, so only RTAMT is filled
            // and no further cash is booked.
            if (Mst("CHANGE").AsCurrency() > Currency() && Mst("CHAMT").AsCurrency() != Currency() && BillCovered(dm)) {
                dm.vtb_MST.Edit();
                Mst("RTAMT").SetAsCurrency(Mst("CHANGE").AsCurrency());
                dm.vtb_MST.Post();
            } else {
                // Every payment already booked stays (cash, change, forced
                // card, points, prepayment, account, vouchers, coupons): the
                // rest of the bill is paid in cash on top of them.
                const Currency rest = RestToPay(dm);
                if (Mst("BILL_AMT").AsCurrency() > Currency() && rest > Currency()) {
                    const Currency change = ChangeFromCashPage(edt_CashTTamt, edt_RecvAmt, rest);
                    // Asked before anything is booked, so a refusal leaves the payment rows as
                    // they were.
                    if (!SaleCash::ChangeAccepted(change))
                        return false;
                    SaleCash::BookCash(QStringLiteral("현금"), rest);
                    // With a rest of 8,000 and change of 2,000, the cash row holds 8,000 and the
                    // change is booked from 10,000 received against 8,000.
                    SaleCash::BookChange(rest + change, rest);
                }
            }
            // If another run holds the counter at 1, this one raises it to 2, puts it back to 1
            // and leaves without owning it.
            if (++END_DOBCHK > 1) {
                --END_DOBCHK;   // another run is ending this sale
                return false;
            }
            ownsCounter = true;
            // With NextDayFlag at 1 the sale belongs to the opening date: a till opened on the 1st
            // still books a sale at 01:00 on the 2nd under the 1st.
            const QString saleDate = gConfig.NextDayFlag == u'1' ? gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"))
                                                                 : Clock().now().toString(QStringLiteral("yyyyMMdd"));
            if (!DupCheck(QStringLiteral("001"), saleDate))
                return false;
            if (BakeryMode())
                dm.SaveSales();
            gbinternetcheck = false;
            QString type = Mst("SALETYPE").AsString();
            if (type.isEmpty())
                type = QStringLiteral("001");
            DoSale(type, gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID);
            return true;
        }();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.tib_Sst2MouseUp Error:") + QString::fromUtf8(e.what()));
    }
    // From here on the clean-up runs after success, early return and caught exception alike, so
    // login and flags do not outlive the press.
    dm.UnCheckLogin();
    pbOnSst = false;
    gbinternetcheck = false;
    // ChangeFromCashPage reads these two edits, so amounts left standing could be taken for the
    // next bill's.
    edt_RecvAmt->clear();
    edt_CashTTamt->clear();
    // Only the owning run resets the counter. A run that was turned away must not release the
    // other one's hold.
    if (ownsCounter)
        END_DOBCHK = 0;
    if (ranToEnd) {
        CloseSubMenu();
        UpdateLog(QStringLiteral("F601_Sale:") + caption);
    }
}
