/*
 * Carries the shared steps around one approval request: progress window, log masking, signature,
 * payment row and the follow-up to a lost answer. ClearUnresolved runs before a new approval; if
 * that approval goes unanswered, CancelUnanswered sends its cancel and, when this gets no answer
 * either, puts it on a list in memory. The next ClearUnresolved for the same network sends it
 * again. Entries are matched by the exact network name and amount, so a routine must pass the same
 * name to all three functions.
 */
#include "payment/ApprovalSteps.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "payment/CardText.h"
#include "payment/SignPad.h"
#include "payment/VanRecordFields.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"
#include "platform/uKV_Common.h"

#include <vector>

TProgressShown::TProgressShown()
{
    Progress().Show();
    Progress().SetTitle(QStringLiteral("승인 요청중"));
}

TProgressShown::~TProgressShown()
{
    Progress().Hide();
}

void TProgressShown::Step(const QString& text, int position)
{
    Progress().SetBigStat(text, 100);
    Progress().SetBigPos(position, 1);
}

QString MaskCard(const QString& card)
{
    // Without CM the whole text becomes four asterisks, so the plain number is not returned in
    // either case.
    return CM ? CM->MarkCustInfo(card) : QStringLiteral("****");
}

QString MaskCardIn(QString text, const QString& card)
{
    const qsizetype eq = card.indexOf(u'=');
    const QString number = (eq < 0 ? card : card.left(eq)).trimmed();
    // Shorter numbers are left alone: replacing an empty one would insert the mask between all
    // characters, and a very short one could hit unrelated digits such as amounts.
    if (number.size() >= 6)
        text.replace(number, MaskCard(number));
    return text;
}

bool IsCancelKind(qint8 kind)
{
    return kind == 1 || kind == 3 || kind == 6 || kind == 8;
}

QString PaymentTypeOf(qint8 kind, const QString& tp)
{
    // Only the cash-receipt kinds look at tp: kind 2 gives "002" when it is empty and "004"
    // otherwise. Kinds not listed, such as 4 or 8, fall through to "012".
    switch (kind) {
    case 0: case 1: return QStringLiteral("003");
    case 2: case 3: return tp.isEmpty() ? QStringLiteral("002") : QStringLiteral("004");
    case 5: case 6: return QStringLiteral("013");
    default: return QStringLiteral("012");
    }
}

QString CashTypeOf(qint8 kind, const QString& month)
{
    if (kind != 2 && kind != 3)
        return {};
    // For these kinds month carries the cash-receipt mark, not instalments. Anything but "00", an
    // empty text included, gives "1".
    return month == u"00" ? QStringLiteral("0") : QStringLiteral("1");
}

bool BookPaymentRow(const TPaymentRow& row)
{
    using VanRecord::Bare;
    bool monthOk = false;
    const int months = row.month.toInt(&monthOk);
    // Only the card number and its expiry are kept for a later cancel.
    const QString card = Bare(CardNumberAndExpiry(row.card.left(39)));
    // The expiry is read from row.card and not from the shortened card: a text without "=" is read
    // by fixed position, which removing blanks would shift. A month such as "03" is stored as 3,
    // an empty or non-numeric one as 0.
    return DM->UpsertSST(row.type, QStringLiteral("1"), row.cashType, card, Bare(row.date), CardExpiry(row.card),
                         Bare(row.approvalNo), Bare(row.issuerCode), Bare(row.issuerName), Bare(row.acquirerCode),
                         Bare(row.acquirerName), gConfig.VANNumber[gConfig.VANIndex], gConfig.CnUserID, QString(),
                         row.amount, row.vat, 0, row.quantity, row.saved, row.used, row.current, 0, monthOk ? months : 0,
                         row.computOn, false);
}

std::optional<QByteArray> TakeSignature(Currency amount, const QString& card, const QString& month,
                                        bool savePicture)
{
    ISignPad* pad = SignPad();
    const auto notSigned = [pad]() -> std::optional<QByteArray> {
        PosDialog(QStringLiteral("전자서명이 취소 되었습니다!"), dtInfo, 2000);
        if (pad)
            pad->CancelSign();
        return std::nullopt;
    };
    if (!pad || !pad->GetSign(amount, card, month))
        return notSigned();
    // Starts at 0, so a pad that leaves the flag untouched counts as not signed.
    int flag = 0;
    QByteArray data = pad->SignData(flag);
    if (savePicture)
        pad->SignBmp(gsHomeDir + QStringLiteral("sign/sign_")
                     + Clock().now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".bmp"));
    // A signature the pad cannot vouch for is no signature.
    if (data.isEmpty() || flag != 1)
        return notSigned();
    // The bytes are fetched before this call, which releases the pad after a good signature as
    // notSigned does after a failed one.
    pad->CancelSign();
    return data;
}

QString UnbookedText(bool cancelled, const QString& approvalNo)
{
    return cancelled ? QStringLiteral("결제 내역을 기록하지 못해 승인을 취소했습니다. 다시 결제해 주십시오.")
                     : QStringLiteral("결제 내역을 기록하지 못했고 승인 취소도 되지 않았습니다. 승인번호 ")
                           + approvalNo.trimmed() + QStringLiteral("를 관리자에게 알려 주십시오.");
}

namespace {

// The cancel is stored with whatever it captured and may run many times, long after the routine
// that made it has returned, so it must not refer to that routine's locals.
struct TUnresolved {
    QString who;
    Currency amount;
    std::function<TCancelOutcome()> cancel;
};

std::vector<TUnresolved>& Unresolved()
{
    static std::vector<TUnresolved> requests;
    return requests;
}

QString AmountWords(Currency amount)
{
    return IntCmStr(amount) + QStringLiteral("원");
}

} // namespace

QString CancelUnanswered(const QString& who, Currency amount, std::function<TCancelOutcome()> cancel)
{
    const TCancelOutcome outcome = cancel();
    QString text;
    switch (outcome) {
    case TCancelOutcome::Taken:
        text = QStringLiteral("승인 응답을 받지 못해 같은 요청의 승인을 취소했습니다. 다시 결제해 주십시오.");
        break;
    case TCancelOutcome::NothingToCancel:
        text = QStringLiteral("승인 응답을 받지 못했으나 승인된 내역은 없습니다. 다시 결제해 주십시오.");
        break;
    case TCancelOutcome::NoAnswer:
        // The cancel has already been called once above; it may be moved away here because this
        // function does not use it again.
        RememberUnresolved(who, amount, std::move(cancel));
        text = QStringLiteral("승인 응답을 받지 못했고 승인 취소도 전달되지 않았습니다. 승인 여부를 확인할 때까지 ")
             + AmountWords(amount) + QStringLiteral(" 승인은 다시 받지 않습니다. 관리자에게 문의하십시오.");
        break;
    }
    UpdateLog(who + QStringLiteral(" Error:") + text);
    return text;
}

void RememberUnresolved(const QString& who, Currency amount, std::function<TCancelOutcome()> cancel)
{
    Unresolved().push_back({who, amount, std::move(cancel)});
}

bool ClearUnresolved(const QString& who, Currency amount, QString& asMsg)
{
    auto& requests = Unresolved();
    for (auto it = requests.begin(); it != requests.end();) {
        // The name is tested first, so cancels of other networks are not sent. Taken and
        // NothingToCancel both settle a request. A cancel must not call RememberUnresolved itself,
        // since growing the list would invalidate this iterator.
        if (it->who == who && it->cancel() != TCancelOutcome::NoAnswer) {
            UpdateLog(who + QStringLiteral(": 미확인 승인 요청 취소 완료 ") + AmountWords(it->amount));
            it = requests.erase(it);
        } else {
            ++it;
        }
    }
    // Only what survived the resend is checked. If 10,000 and 25,000 were open and just the 25,000
    // cancel stays unanswered, a new approval of 10,000 passes and one of 25,000 is refused.
    for (const TUnresolved& r : requests) {
        if (r.who != who || r.amount != amount)
            continue;
        asMsg = QStringLiteral("이전 ") + AmountWords(amount)
              + QStringLiteral(" 승인 요청의 결과를 알 수 없고 취소도 전달되지 않아 같은 금액의 승인을 받을 수 없습니다. "
                               "관리자에게 문의하십시오.");
        UpdateLog(who + QStringLiteral(" Error:") + asMsg);
        PosDialog(asMsg, dtOK);
        return false;
    }
    return true;
}

void ForgetUnresolved()
{
    Unresolved().clear();
}
