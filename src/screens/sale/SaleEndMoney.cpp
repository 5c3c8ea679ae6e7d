// Money entry on the payment pages: the change handler of the amount edits,
// the settled and remaining displays, the quick-cash suggestions, the
// rounding cut and the repeated-payment check.
#include "screens/sale/u601_Sale.h"

#include "config/IniFile.h"
#include "screens/sale/SaleVouchers.h"

#include "config/MyConfig.h"
#include "controls/TavroDBEdit.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "payment/CardText.h"
#include "platform/SystemClock.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleFlags.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/TextHelpers.h"
#include "platform/uKV_Common.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

Currency Mst(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency();
}

// A missing edit counts as zero, so callers may pass the result of a failed findChild.
Currency Amount(const QLineEdit* edit)
{
    return edit ? StrCmInt(edit->text()) : Currency();
}

void Show(QLineEdit* edit, Currency amount)
{
    if (edit)
        edit->setText(IntCmStr(amount));
}

// isVisible is also false when a parent is hidden, so an edit on a payment page that is not in
// front does not count as showing.
bool Showing(const QWidget* w)
{
    return w && w->isVisible();
}

// A payment row written from an amount edit: kind "1", one of it, the
// cashier as staff, counted in the totals.
void BookAmount(const char* type, const char* label, Currency amount)
{
    DM->UpsertSST(QLatin1String(type), QStringLiteral("1"), QString(), QString::fromUtf8(label), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString(), QString(), gConfig.CnUserID, QString(),
                  amount, Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
}

qint64 Power10(int exponent)
{
    qint64 value = 1;
    for (int n = 0; n < exponent; ++n)
        value *= 10;
    return value;
}

} // namespace

// Ten to the number of digits, the first power of ten above the amount: 350 gives 1,000. Zero has
// one digit and gives 10, and a negative amount is treated as zero.
qint64 TF601_Sale::GetLengthNum(qint64 aNum)
{
    return Power10(int(QString::number(std::max<qint64>(aNum, 0)).size()));
}

// The 1-based position, from the left, of the last digit that is not zero: 12,500 gives 3 and
// 20,000 gives 1. Zero or less gives 1, so the result can be used as a digit position without a
// further check.
qint64 TF601_Sale::GetValdNum(qint64 aNum)
{
    const QString digits = QString::number(std::max<qint64>(aNum, 0));
    for (qsizetype n = digits.size(); n > 0; --n)
        if (digits[n - 1] != u'0')
            return n;
    return 1;
}

// The next rounder amount above the given one. The last significant digit goes up to 5 when it is
// 4 or less, otherwise it carries into the digit before it: 12,300 gives 12,500, then 13,000,
// 15,000, 20,000 and 50,000. The result is above the input, so repeated calls keep climbing.
qint64 TF601_Sale::GetCashValue(qint64 aNum)
{
    const qint64 amount = std::max<qint64>(aNum, 0);
    const QString digits = QString::number(amount);
    // At most the first five digits count, so long amounts take useful steps too: 1,234,567 has k
    // = 5, unit 100, digit 5 and left 1,234, which gives 1,235,000.
    const int k = int(std::min<qint64>(GetValdNum(amount), 5));
    const qint64 unit = Power10(int(digits.size()) - k);
    const int digit = digits[k - 1].digitValue();
    const qint64 left = k > 1 ? digits.left(k - 1).toLongLong() : 0;
    return digit <= 4 ? (10 * left + 5) * unit : (left + 1) * 10 * unit;
}

// Each suggestion is worked out from the one before it, the first from the cash amount shown, so
// the captions rise in the order of tib_RcvCash. A missing button still takes its step. An error
// is logged and reported as false, with the captions set so far left in place.
bool TF601_Sale::SpreadCashRcvBtn()
{
    try {
        qint64 amount = Amount(edt_CashTTamt).wholeWon();
        for (TTavroImgBtn* button : tib_RcvCash) {
            amount = GetCashValue(amount);
            if (button)
                button->SetCaption(IntCmStr(Currency(amount)));
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.SpreadCashRcvBtn Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Adds the bill's autocutamt to the payments as kind "011". An existing row of that kind is
// increased, not replaced, so a second call with the same cut counts it twice. This differs from
// BookAmount, which the cut keyed by hand goes through.
void TF601_Sale::lp_insert_autocutamt()
{
    TVirtualTable& payments = DM->vtb_SST;
    try {
        const Currency cut = Mst("autocutamt");
        if (payments.Locate(QStringLiteral("TYPE"), QStringLiteral("011"))) {
            payments.Edit();
            payments.FieldByName(QStringLiteral("AMOUNT"))
                .SetAsCurrency(payments.FieldByName(QStringLiteral("AMOUNT")).AsCurrency() + cut);
            payments.Post();
            return;
        }
        // Counted before Append so that SEQ is the number of rows already there plus one.
        const int rows = payments.RecordCount();
        payments.Append();
        auto set = [&](const char* field) { return payments.FieldByName(QLatin1String(field)); };
        set("FL_NO").SetAsInteger(DM->vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger());
        set("TBL_NO").SetAsInteger(DM->vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger());
        set("POS_NO").SetAsString(gConfig.PosID);
        set("SEQ").SetAsInteger(rows + 1);
        set("DATE").SetAsDateTime(Clock().now());
        set("TYPE").SetAsString(QStringLiteral("011"));
        set("COMPUT_ON").SetAsBoolean(true);
        set("SSTYPE").SetAsString(QStringLiteral("1"));
        set("AMOUNT").SetAsCurrency(cut);
        set("DCRATIO").SetAsFloat(0);
        set("PRICE").SetAsCurrency(Currency());
        set("VAT").SetAsCurrency(Currency());
        set("CNCLAPR").SetAsBoolean(false);
        for (const char* field : {"QTY", "OK_SAVED", "OK_USED", "OK_CURR", "DVDT", "PTNSEQ"})
            set(field).SetAsInteger(0);
        for (const char* field : {"CASHTYPE", "CARD_NO", "SSTDATE", "CARDAVIL", "APPROVAL_NO", "MDC_CODE", "MDC_NAME",
                                  "RTC_CODE", "RTC_NAME", "VANNM", "ADNB", "BARCODE"})
            set(field).SetAsString(QString());
        payments.Post();
    } catch (const std::exception& e) {
        // A failure between Edit or Append and Post would leave the table in the middle of a
        // change, so the half-written row is dropped. The error goes to the log only, and the
        // caller is not told.
        if (payments.State() != TVirtualTable::TState::Browse)
            payments.Cancel();
        UpdateLog(QStringLiteral("lp_insert_autocutamt->vtb_sst update error:") + QString::fromUtf8(e.what()));
    }
}

// True means the payment may go on: there is no earlier sale to compare with, something differs,
// or the cashier confirms. False means the cashier declined and the entries have been reset, so
// the caller must stop.
bool TF601_Sale::DupCheck(const QString& asSaleType, const QString& asSaleDate)
{
    TVirtualTable& previous = DM->vtb_preMST;
    TVirtualTable& payments = DM->vtb_SST;
    if (!previous.Active() || previous.IsEmpty())
        return true;
    auto pre = [&](const char* field) { return previous.FieldByName(QLatin1String(field)).AsString(); };
    // With no payment row the card and approval texts are empty, and they then match only an
    // earlier sale that has none either.
    const bool hasRow = payments.Active() && !payments.IsEmpty();
    const QString card = hasRow ? CM->DivideCardNo(payments.FieldByName(QStringLiteral("CARD_NO")).AsString(), 1)
                                : QString();
    const QString approval = hasRow ? payments.FieldByName(QStringLiteral("APPROVAL_NO")).AsString() : QString();
    // All five must agree: type, date, card part, bill amount and approval number. The same amount
    // on another card raises no question.
    const bool same = pre("PVTYPE") == asSaleType && pre("PVDATE") == asSaleDate && pre("PVCARD") == card
                      && previous.FieldByName(QStringLiteral("PVAMT")).AsInteger() == Mst("BILL_AMT").wholeWon()
                      && pre("PVAUTH") == approval;
    // An earlier sale without a date is not compared, even if the date passed in is empty too and
    // would match.
    if (pre("PVDATE").isEmpty() || !same)
        return true;
    if (PosDialog(QStringLiteral("이전거래와 금액이 같습니다. 계속 진행하시겠습니까?"), dtYesNo) == mrYes)
        return true;

    PosDialog(QStringLiteral("거래를 중지하고 결재내역을 초기화 합니다."), dtInfo, 3000);
    DM->DelSstNotApp();
    // The fields are looked up by object name and a missing one is skipped without notice, so a
    // renamed widget would keep its old content after the reset.
    for (const char* name : {"edt_CashBarCode", "edt_Tel", "edt_CardNo", "edt_CashCust", "edt_Dmno"})
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->clear();
    for (const char* name : {"mmo_Cash", "mmo_Card", "mmo_Part"})
        if (auto* memo = findChild<QPlainTextEdit*>(QLatin1String(name)))
            memo->clear();
    // These hold numbers and go back to "0" instead of empty.
    for (const char* name : {"edt_TrimAmt", "edt_RecvAmt", "edt_CardAmt", "edt_CardInfo", "edt_Ratio", "edt_DcItem",
                             "edt_DCAmount", "EDT_DUTCH"})
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setText(QStringLiteral("0"));
    if (auto* months = findChild<QComboBox*>(QStringLiteral("cbx_CardMonth")); months && months->count() > 0)
        months->setCurrentIndex(0);
    // The flags and amounts kept outside the widgets are reset with them, so the next attempt does
    // not start from the state of the stopped one.
    gi_change = 0;
    gi_chai = 0;
    END_DOBCHK = 0;
    Bill_dbchk = 0;
    aCardBackup = false;
    return false;
}

// Reads the settled and remaining amounts afresh from the data module, so it must run after the
// payment rows are written. The card amount is set to the whole rest, replacing a part keyed
// there.
void TF601_Sale::lf_recompute_complex()
{
    auto* settled = findChild<QLineEdit*>(QStringLiteral("edt_SSTED"));
    auto* remaining = findChild<QLineEdit*>(QStringLiteral("edt_EXTED"));
    Show(settled, NetReceived(*DM));
    const Currency rest = RestToPay(*DM);   // the receivable paid in included
    Show(remaining, rest);
    Show(findChild<QLineEdit*>(QStringLiteral("edt_CardAmt")), rest);
}

// One handler for many edits, told apart by their "Tag" property. It first puts the text in comma
// form, then limits and, for some tags, books the amount. Cases that break reach the last lines,
// where the card amount takes over the remaining display; those that return keep their own card
// amount. A disabled edit is ignored.
void TF601_Sale::edt_MoneyChange(QWidget* Sender)
{
    auto* edit = qobject_cast<QLineEdit*>(Sender);
    if (!edit || !edit->isEnabled())
        return;
    const int tag = Sender->property("Tag").toInt();
    // Tag 2005 carries a code, not an amount: reading it as a number would change it, for instance
    // by losing leading zeros.
    if (!edit->text().isEmpty() && tag != 2005) {
        const QString formatted = IntCmStr(StrCmInt(edit->text()));
        if (formatted != edit->text())
            edit->setText(formatted);
        // Added commas shift the text, as when 1000 becomes 1,000, so the cursor is put back at
        // the end for the next digit.
        edit->setCursorPosition(int(formatted.size()));
    }

    // Bill and received are read once, before any case books something. After a booking they are
    // out of date, which is why the cases call RestToPay again.
    const Currency bill = Mst("BILL_AMT");
    const Currency received = NetReceived(*DM);   // the change handed back is not kept
    auto* cardAmt = findChild<QLineEdit*>(QStringLiteral("edt_CardAmt"));
    auto* remaining = findChild<QLineEdit*>(QStringLiteral("edt_EXTED"));
    auto* settled = findChild<QLineEdit*>(QStringLiteral("edt_SSTED"));
    const bool member = !DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString().isEmpty();
    // Calls this handler again for the card amount, whose own tag then picks the case. It does so
    // only while that edit is visible.
    auto runForCard = [&] {
        if (Showing(cardAmt))
            edt_MoneyChange(cardAmt);
    };

    switch (tag) {
    case 1003:
    case 2006:
        if (Showing(edit) && bill != Currency()) {
            // The cut already booked is added back because the new one replaces it. With a bill of
            // 10,000 after a cut of 300 and nothing received, up to 10,300 may be cut.
            const Currency limit = bill - received + Mst("CUTAMT");
            Currency cut = Amount(edit);
            if (cut > limit) {
                cut = limit;
                Show(edit, cut);
            }
            BookAmount("011", "절사금액", cut);
            if (tag == 1003) {
                if (cardAmt)
                    edt_MoneyChange(cardAmt);
                // The cut lowers the bill: what is left to pay is read again.
                const Currency rest = RestToPay(*DM);
                Show(edt_CashTTamt, rest);
                Show(edt_RecvAmt, rest);
            } else {
                runForCard();
                lf_recompute_complex();
            }
        }
        break;
    case 1004:
        if (Showing(edit) && bill != Currency() && !gbCashBill) {
            // The change display does not go below zero: 20,000 received on 13,500 due shows
            // 6,500, and 10,000 received shows 0.
            const Currency change = Amount(edt_RecvAmt) - SaleCash::CashDue(edt_CashTTamt);
            if (TavroDBEdit11)
                TavroDBEdit11->setText(IntCmStr(std::max(change, Currency())));
        }
        break;
    case 1007: {
        auto* dutch = findChild<QLineEdit*>(QStringLiteral("EDT_DUTCH"));
        // While a split by persons is set, the share worked out under tag 1040 replaces whatever
        // was keyed.
        if (dutch && Amount(dutch) != Currency()) {
            Show(edit, Currency(pi_dutch));
        } else if (remaining && edit->text() != remaining->text()) {
            const Currency rest = Amount(remaining);
            if (Amount(edit) < Currency())
                edit->setText(QStringLiteral("0"));
            // A keyed amount above the rest is cut to it: with 12,000 remaining, 15,000 becomes
            // 12,000. A smaller amount stays, which allows a part payment.
            if (edit->text().size() >= remaining->text().size() && Amount(edit) >= rest)
                edit->setText(remaining->text());
        }
        if (remaining && Amount(edit) > Amount(remaining) && Amount(remaining) < Currency()) {
            auto* point = findChild<QLineEdit*>(QStringLiteral("edt_Point"));
            Show(edit, bill - Amount(point));
            if (settled && point)
                settled->setText(point->text());
        }
        // Returns instead of breaking, since the copy at the end would overwrite a keyed part with
        // the whole rest.
        return;
    }
    case 1009:
        // The discount ratio stops at 99, and only while the cashier is in the field. It then
        // shares the delayed start with the two tags below.
        if (edit->hasFocus() && Amount(edit) > Currency(99))
            edit->setText(QStringLiteral("99"));
        [[fallthrough]];
    case 1010:
    case 1011:
        // Each change restarts the delay, so the discount is applied once typing pauses and not at
        // every digit. Without focus the text was set by code and starts nothing.
        if (edit->hasFocus()) {
            pdtRatio.restart();
            piFindCust = 11;   // the delayed action applies the discount edits
        }
        break;
    case 1014:
        // The cashier keys a part of the bill to pay in cash: no more than is
        // left, and the money received follows until it is keyed itself. The
        // cash is booked by the OK key only, so a keyed amount never counts twice.
        if (edt_Curr1 == edit && !edit->text().isEmpty() && pgc_SaleMenu->currentIndex() == 2
            && Showing(edt_RecvAmt) && bill != Currency() && !gbCashBill) {
            const Currency rest = RestToPay(*DM);
            if (Amount(edit) > rest)
                Show(edit, rest);
            // Copied after the limit is applied, so with 8,000 left a keyed 10,000 shows as 8,000
            // in both fields.
            edt_RecvAmt->setText(edit->text());
        }
        break;
    case 1040: {
        const qint64 persons = Amount(edit).wholeWon();
        // An empty or zero count is skipped, which also avoids a division by zero.
        if (persons != 0) {
            // The share is cut to whole won: 10,000 for three persons gives 3,333 each. It is kept
            // in pi_dutch for the card amount case.
            pi_dutch = int(Amount(remaining).wholeWon() / persons);
            if (cardAmt)
                Show(cardAmt, Currency(pi_dutch));
            if (auto* info = findChild<QLineEdit*>(QStringLiteral("edt_CardInfo")))
                info->setFocus();
        }
        // Returns so that the share just shown is not overwritten by the whole rest.
        return;
    }
    case 2001: {
        if (Showing(edit) && bill != Currency()) {
            BookAmount("005", "포인트", Currency());   // the earlier point row goes first
            const Currency balance = Mst("POINT");
            // The rest is read after the point row was set to zero, so points booked by an earlier
            // change do not reduce what may be used now.
            Currency used = std::min(Amount(edit), RestToPay(*DM));
            if (member)
                used = std::min(used, balance);
            used = std::max(used, Currency());
            if (gConfig.PtMinUse > 0)
                used = balance < Currency(gConfig.PtMinUse) ? Currency() : std::max(used, Currency(gConfig.PtMinUse));
            // The upper limits come after the minimum, so where the two conflict the upper limit
            // wins.
            if (gConfig.PtMaxUse > 0)
                used = std::min(used, Currency(gConfig.PtMaxUse));
            // The ratio is a percentage of the whole bill, not of the rest, cut to whole won: 10
            // percent of 12,345 allows 1,234.
            if (gConfig.PtMaxUseRatio > 0)
                used = std::min(used, Currency(qint64(std::trunc(double(bill.wholeWon()) * gConfig.PtMaxUseRatio / 100))));
            // The balance limit was applied to members only. With ptuseyn set, a sale without a
            // member uses no points at all.
            if (!member && gConfig.ptuseyn)
                used = Currency();
            // Points need not be worth a won each: the row carries what they pay.
            const Currency worth =
                gConfig.PtChangeRatio > 0
                    ? Currency(qint64(std::trunc(std::round(double(used.wholeWon()) / gConfig.PtChangeRatio))))
                    : used;
            // The row gets won while the edit keeps points: with a PtChangeRatio of 10, using
            // 1,000 points books 100 won.
            BookAmount("005", "포인트", worth);
            Show(edit, used);
        } else if (Amount(edit) > RestToPay(*DM)) {
            // Nothing is booked here; only the shown amount is held to the rest.
            Show(edit, RestToPay(*DM));
        }
        runForCard();
        lf_recompute_complex();
        break;
    }
    case 2002:
        if (Showing(edit) && bill != Currency() && member) {
            // The keyed amount is held before the earlier row is taken back, so it does not depend
            // on what that step does to the displays.
            const Currency typed = Amount(edit);
            ApplyDeduction(TDeduction::Prepay, Currency());   // the earlier row goes first
            // The smallest of the keyed amount, the rest and the prepaid balance, but not below
            // zero: 20,000 keyed with 15,000 left and 12,000 prepaid uses 12,000.
            const Currency used = std::max(std::min({typed, RestToPay(*DM), Mst("PREPAY")}), Currency());
            ApplyDeduction(TDeduction::Prepay, used);
        } else {
            edit->setText(QStringLiteral("0"));
        }
        // The card edit is handled first and the recompute comes last, so the displays end up with
        // the figures after the booking.
        runForCard();
        lf_recompute_complex();
        break;
    case 2003:
        // Paid in on top of the bill: no more than the member owes.
        if (Showing(edit) && member) {
            // The sign of STOCK is dropped, so -30,000 and 30,000 both allow up to 30,000. The
            // rest of the bill is no limit here, so the earlier row need not be taken back first.
            const Currency owed(std::abs(Mst("STOCK").wholeWon()));
            ApplyDeduction(TDeduction::PaidIn, std::clamp(Amount(edit), Currency(), owed));
        } else {
            edit->setText(QStringLiteral("0"));
        }
        runForCard();
        lf_recompute_complex();
        break;
    case 2004:
        // On account: no more than is left to pay once the earlier booking
        // is taken back.
        if (Showing(edit) && Mst("RCVAMT2") != Currency() && member) {
            const Currency typed = Amount(edit);
            // With 8,000 open and 5,000 of it already on account, the rest would read 3,000 and a
            // change to 8,000 would be refused. Booking zero first makes the full 8,000 available
            // again.
            ApplyDeduction(TDeduction::OnAccount, Currency());
            ApplyDeduction(TDeduction::OnAccount, std::clamp(typed, Currency(), RestToPay(*DM)));
        } else {
            edit->setText(QStringLiteral("0"));
        }
        runForCard();
        lf_recompute_complex();
        break;
    case 2005:
        // The raw text is kept at every change, so a code is recognised as soon as its last
        // character arrives, without waiting for Enter.
        psCardNo = edit->text();
        if (SaleVouchers::IsVoucherCode(psCardNo, SaleVouchers::FixedVouchers(gIniFile))) {
            // Must run before the edit is cleared, while psCardNo and the field still hold the
            // code.
            lf_process_voucher();
            voucherTakenAsTyped_ = true;
            // The code is used up: the rest of a longer scan and its Enter
            // start a new one instead of booking the voucher again.
            WipeText(psCardNoTmp);
            edit->clear();
        }
        break;
    default:
        break;
    }
    // Reached by the cases that break and by unknown tags: the card amount follows the remaining
    // display, so a card payment starts from everything still open.
    if (cardAmt && remaining)
        cardAmt->setText(remaining->text());
}
