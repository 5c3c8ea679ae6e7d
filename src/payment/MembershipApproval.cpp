/*
 * Turns membership requests and their answers into payment rows in dm_.vtb_SST. Approve sends one
 * or two requests through request_ and reports what the bill's lines should do; CancelChosenRow
 * and Forced work on single rows, with and without the network. The methods share the cursor of
 * vtb_SST: CancelCurrent reads whatever row is current, so its callers place the cursor first.
 * Rows are changed through dm_, and a successful change is followed by SaveSaleSst.
 */
#include "payment/MembershipApproval.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/PosDialog.h"

namespace {

constexpr quint8 kManagerRight = 6;

// Guards both the cancel of a chosen row and the bulk removal, so a type missing here can neither
// be cancelled nor cleared by this class.
bool IsMembership(const QString& type)
{
    return type == u"019" || type == u"022";
}

} // namespace

TMembershipApproval::TMembershipApproval(TDM& dm, TRequest request) : dm_(dm), request_(std::move(request))
{
    // The default request captures this and reads the clock at each call, not at construction. It
    // must not outlive the object.
    if (!request_)
        request_ = [this](qint8 kind, Currency amount, Currency vat, const QString& card, const QString& month,
                          const QString& ogAvn, const QString& ogDt, const QString& pwd, const QString& tp,
                          QString& msg) {
            return dm_.RequestApproval(kind, amount, vat, card, month, ogAvn, ogDt, pwd, tp, false, Clock().now(),
                                       msg);
        };
}

bool TMembershipApproval::NetworkServes()
{
    // VANIndex picks the configured entry of VANName. Approve does not make this test itself, so
    // it belongs before the first request.
    if (gConfig.VANName[gConfig.VANIndex] == u"NICEVAN")
        return true;
    PosDialog(QStringLiteral("KTF 멤버십 할인은 NICE VAN에서만 승인할 수 있습니다. 설정된 VAN을 확인해 주세요."), dtOK, 3000);
    return false;
}

bool TMembershipApproval::Ask(qint8 kind, Currency amount, const QString& card, const QString& gubun, QString& msg)
{
    // The VAT goes out as zero, and gubun travels in the pwd position of the request.
    return request_(kind, amount, Currency(), card, QString(), QString(), QString(), gubun, QStringLiteral("1"), msg);
}

TMembershipApproval::TReturn TMembershipApproval::Approve(QChar basis, const QString& card, const QString& gubun,
                                                          Currency discountRequest, Currency vip,
                                                          QStringList& messages)
{
    // Runs one request and, on approval, saves the payment rows before another request can follow.
    // A refused request adds nothing to messages.
    const auto ask = [&](qint8 kind, Currency amount) {
        QString msg;
        const bool ok = Ask(kind, amount, card, gubun, msg);
        if (ok) {
            dm_.SaveSaleSst();
            messages << msg;
        }
        return ok;
    };
    // A single basis that is refused answers WithoutDiscount; Stay is left to basis "3" with both
    // halves refused.
    if (basis == u'1')
        return ask(11, discountRequest) ? TReturn::WithDiscount : TReturn::WithoutDiscount;
    if (basis == u'2')
        return ask(13, vip) ? TReturn::WithDiscount : TReturn::WithoutDiscount;
    // Both answers are fetched before either is tested. Joining the calls with && would skip
    // request 13 after a refused 11.
    const bool discount = ask(11, discountRequest);
    const bool vipOk = ask(13, vip);
    if (discount && vipOk)
        return TReturn::WithDiscount;
    if (!discount && !vipOk)
        return TReturn::Stay;
    PosDialog(discount ? QStringLiteral("할인만 승인 되었습니다, 강제 반품 합니다.")
                       : QStringLiteral("VIP POINT만 승인 되었습니다, 강제 반품 합니다."),
              dtInfo, 3000);
    TVirtualTable& sst = dm_.vtb_SST;
    // CancelCurrent takes its data from the current row, and the half just approved is expected at
    // the end of the table.
    sst.Last();
    QString msg;
    CancelCurrent(msg);
    // Takes out each "019" and "022" row, so a row booked for the cancellation goes together with
    // the approval.
    RemoveMembershipRows();
    dm_.SaveSaleSst();
    return TReturn::WithoutDiscount;
}

bool TMembershipApproval::CancelCurrent(QString& msg)
{
    TVirtualTable& sst = dm_.vtb_SST;
    // Rows other than "022" are sent as kind 12, so the caller must already stand on a membership
    // row.
    const QString type = sst.FieldByName(QStringLiteral("TYPE")).AsString();
    return request_(type == u"022" ? 14 : 12, sst.FieldByName(QStringLiteral("AMOUNT")).AsCurrency(),
                    sst.FieldByName(QStringLiteral("VAT")).AsCurrency(),
                    sst.FieldByName(QStringLiteral("CARD_NO")).AsString(),
                    QStringLiteral("%1").arg(sst.FieldByName(QStringLiteral("DVDT")).AsInteger(), 2, 10, QLatin1Char('0')),
                    sst.FieldByName(QStringLiteral("APPROVAL_NO")).AsString(),
                    sst.FieldByName(QStringLiteral("SSTDATE")).AsString(), QString(), QStringLiteral("1"), msg);
}

void TMembershipApproval::RemoveMembershipRows()
{
    TVirtualTable& sst = dm_.vtb_SST;
    // Walks from the last record number down to 1, so a deletion cannot shift a row still to be
    // visited. With membership rows at 2 and 3, row 3 goes first and row 2 keeps its place.
    for (int n = sst.RecordCount(); n >= 1; --n) {
        sst.SetRecNo(n);
        if (IsMembership(sst.FieldByName(QStringLiteral("TYPE")).AsString()))
            dm_.DelSST(sst.FieldByName(QStringLiteral("SEQ")).AsInteger());
    }
}

bool TMembershipApproval::CancelChosenRow(QString& msg)
{
    TVirtualTable& sst = dm_.vtb_SST;
    // The table's state is tested before TYPE is read, because a closed or empty table has no
    // current row to read.
    if (!sst.Active() || sst.IsEmpty() || !IsMembership(sst.FieldByName(QStringLiteral("TYPE")).AsString())) {
        msg = QStringLiteral("취소할 KTF 승인 내역을 선택해 주세요.");
        return false;
    }
    // Taken before the request, which may append a row and move the cursor.
    const TVirtualTable::TBookmark chosen = sst.GetBookmark();
    // SSTYPE "2" rows are deleted without a request to the network.
    if (sst.FieldByName(QStringLiteral("SSTYPE")).AsString() == u"2") {
        dm_.DelSST(sst.FieldByName(QStringLiteral("SEQ")).AsInteger());
        dm_.SaveSaleSst();
        return true;
    }
    // Compared after the cancel to learn whether it booked a row of its own.
    const int before = sst.RecordCount();
    if (!CancelCurrent(msg))
        return false;
    // The new row is last, so it is deleted before the cursor returns to the chosen one. With 2
    // rows before and 3 after, row 3 goes first.
    if (sst.RecordCount() > before) {
        sst.Last();
        dm_.DelSST(sst.FieldByName(QStringLiteral("SEQ")).AsInteger());
    }
    // Deletes only when the bookmark still leads to a row; otherwise the current row could be a
    // different payment.
    if (sst.GotoBookmark(chosen))
        dm_.DelSST(sst.FieldByName(QStringLiteral("SEQ")).AsInteger());
    dm_.SaveSaleSst();
    return true;
}

TMembershipApproval::TForced TMembershipApproval::Forced(QChar basis, Currency discount, Currency vip)
{
    if (!dm_.CheckLogin(kManagerRight, true)) {
        dm_.UnCheckLogin();
        return TForced::Refused;
    }
    // Read before UnCheckLogin ends the temporary login; an empty CnTempID falls back to the
    // signed-in user.
    const QString who = gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
    dm_.UnCheckLogin();
    // Writes one row and logs it if that worked. The row carries CnUserID while the log names who.
    // The card text is Korean, hence fromUtf8 beside the Latin-1 type.
    const auto row = [&](const char* type, const char* card, Currency amount) {
        const bool written = dm_.UpsertSST(QLatin1String(type), QStringLiteral("2"), QString(), QString::fromUtf8(card),
                                           QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                           QString(), gConfig.CnUserID, QString(), amount, Currency(), 0, 1, 0, 0, 0,
                                           0, 0, true, false);
        if (written)
            UpdateLog(QStringLiteral("KTF 강제처리: %1, 사용자 %2, 금액 %3")
                          .arg(QLatin1String(type), who)
                          .arg(amount.wholeWon()));
        return written;
    };
    bool written = true;
    if (basis == u'1' || basis == u'3')
        written = row("019", "KTF카드할인승인", discount);
    // For basis "3" the second row is tried only after the first was written.
    if (written && (basis == u'2' || basis == u'3'))
        written = row("022", "KTF카드VIP승인", vip);
    if (!written)
        return TForced::Failed;
    dm_.SaveSaleSst();
    return TForced::Written;
}
