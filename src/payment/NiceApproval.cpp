// TDMSST::RequestApproval_NICE: one request to the NICE network through the
// library's "Pos_Send", and the payment row of its approval.
#include "payment/uKV_SSTDataModule.h"

#include "config/MyConfig.h"
#include "devices/VanLibraries.h"
#include "engine/uKV_DataModule.h"
#include "payment/ApprovalSteps.h"
#include "payment/NiceRecords.h"
#include "payment/SignPad.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"
#include "platform/uKV_Common.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <exception>

namespace {

using TNiceEntry = int (*)(char* request, char* sign, char* answer);

// One byte more than a record may fill, so the text passed to the library keeps its closing zero.
constexpr int kBufferBytes = 1025;
constexpr int kSignBytes = 2097;

// One library call; the request and the signature are wiped when it is over.
struct TExchange {
    // The buffers start zeroed, so a request without a signature hands over an empty sign buffer.
    std::array<char, kBufferBytes> request{};
    std::array<char, kSignBytes> sign{};
    std::array<char, kBufferBytes> answer{};

    // Runs on each way out of the owning scope, early returns and exceptions included.
    // sodium_memzero is used because an ordinary fill of memory about to be released may be
    // optimised away.
    ~TExchange()
    {
        sodium_memzero(request.data(), request.size());
        sodium_memzero(sign.data(), sign.size());
    }
    // Sends one record and wipes the caller's copy as well, so text needed for the log has to be
    // made beforehand. gNICE_VanApproval must be loaded before the call.
    int Call(QByteArray& record)
    {
        request.fill(0);
        // Copies at most 1024 bytes; a longer record is cut.
        std::memcpy(request.data(), record.constData(), size_t(std::min<qsizetype>(record.size(), kBufferBytes - 1)));
        sodium_memzero(record.data(), size_t(record.size()));
        answer.fill(0);
        return reinterpret_cast<TNiceEntry>(gNICE_VanApproval)(request.data(), sign.data(), answer.data());
    }
    // Stops at the first zero byte, or at the buffer's size when there is none.
    QByteArray Answer() const { return QByteArray(answer.data(), qsizetype(strnlen(answer.data(), kBufferBytes))); }
};

// The library's failures that have a text of their own: asMsg, and the
// second line of the dialog.
struct TFailure {
    int result;
    const char* message;
};
// -7 and -8 are absent on purpose: after those the network may have approved, so they need a
// reversal and not just a text.
constexpr TFailure kFailures[] = {
    {-1, "Connect 실패. 재승인 요망."},
    {-2, "요청전문 암호화 실패. 재승인 요망."},
    {-3, "요청전문 Send 실패. 재승인 요망."},
    {-4, "요청전문 Cat-ID와 다운받은 Cat-ID 불일치. 재승인 요망."},
    {-5, "IP, PORT 정보 없음. 가맹점 다운로드 요망."},
    {-6, "서명길이 불일치. 재승인 요망."},
};

TPaymentRow CardRow(const TNiceRequest& r, const TNiceAnswer& a, const QString& tp)
{
    // Kinds 1 and 3 book negative amounts, so a payment and its cancel add up to zero.
    const bool cancel = r.kind == 1 || r.kind == 3;
    TPaymentRow row{.type = PaymentTypeOf(r.kind, tp), .cashType = CashTypeOf(r.kind, r.month), .card = r.card,
                    .date = QStringLiteral("20") + a.date, .approvalNo = a.approvalNo, .issuerCode = a.issuerCode,
                    .issuerName = a.issuerName, .acquirerCode = a.acquirerCode, .acquirerName = a.acquirerName,
                    .amount = cancel ? -r.amount : r.amount, .vat = cancel ? -r.vat : r.vat};
    row.month = r.month;
    return row;
}

TPaymentRow MembershipRow(const TNiceRequest& r, const TNiceAnswer& a)
{
    const bool cancel = r.kind == 12 || r.kind == 14;
    const int sign = cancel ? -1 : 1;
    // Kinds 11 and 12 book the discount the network answered, not the amount asked for; 13 and 14
    // book the requested amount. A kind 12 answer with discount 1500 gives amount -1500 and
    // quantity -1.
    const Currency price = r.kind <= 12 ? Currency(a.discount) : r.amount;
    // The date stays as the answer gives it, whereas CardRow puts "20" in front.
    TPaymentRow row{.type = r.kind <= 12 ? QStringLiteral("019") : QStringLiteral("022"), .card = r.card.left(16),
                    .date = a.date, .approvalNo = a.approvalNo, .issuerCode = a.issuerCode,
                    .issuerName = a.issuerName, .acquirerCode = a.acquirerCode, .acquirerName = a.acquirerName,
                    .amount = price * sign, .vat = r.vat * sign};
    row.used = a.discount * sign;
    row.current = a.current;
    row.month = r.month;
    row.quantity = sign;
    return row;
}

// After the library lost the answer (-7, -8) of a card or cash-receipt
// request, sends its reversal; true when the network took it.
bool Reverse(const TNiceRequest& r)
{
    QByteArray record = BuildNiceReversal(r);
    // An empty record means there is no reversal to send, which counts as not taken back.
    if (record.isEmpty())
        return false;
    // A separate exchange, so the reversal goes out with an empty signature buffer.
    TExchange exchange;
    // Both are required: a result of 1 says that the call brought an answer, and Approved says
    // that the network agreed.
    return exchange.Call(record) == 1 && ParseNiceAnswer(r.kind, exchange.Answer()).Approved();
}

// After a card approval whose row could not be written: its cancel; true
// when the network took it.
bool CancelApproved(const TNiceRequest& r, const TNiceAnswer& a)
{
    // Starts from the approved request, so card, amount and VAT match. Approval number and date
    // come from the answer, and -1 marks the request as unsigned.
    TNiceRequest back = r;
    back.kind = 1;
    back.ogAvn = a.approvalNo.trimmed();
    back.ogDt = QStringLiteral("20") + a.date;
    back.signLength = -1;
    back.time = Clock().now();
    QByteArray record = BuildNiceRequest(back);
    TExchange exchange;
    return exchange.Call(record) == 1 && ParseNiceAnswer(1, exchange.Answer()).Approved();
}

} // namespace

bool TDMSST::RequestApproval_NICE(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                                  const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                                  const QString& asPwd, const QString& asTp, bool bDirSign,
                                  const QDateTime& /*aSaleDt*/, QString& asMsg, int& aCurr, int& aTtl)
{
    UpdateLog(QStringLiteral("중복확인4-1"));
    // Must precede any use of TExchange::Call, which calls through this pointer without a test.
    if (!gbActiveVAN || !gNICE_VanApproval) {
        PosDialog(QStringLiteral("VAN 모듈(NicePosV700.dll)이 로드되지 않았습니다!"), dtOK, 2000);
        UpdateLog(QStringLiteral("VANModule(NICEVAN) Error."));
        return false;
    }
    UpdateLog(QStringLiteral("중복확인4-2"));
    // A card approval waits until an earlier one with an unknown outcome is settled, otherwise the
    // customer could be charged twice. The other kinds pass.
    if (aType == 0 && !ClearUnresolved(QStringLiteral("TDMSST.RequestApproval_NICE"), acAmount, asMsg))
        return false;
    // Lives for the whole method, so a captured signature is wiped on every return below.
    TExchange exchange;
    UpdateLog(QStringLiteral("중복확인4-3"));
    // VAT and time are placeholders here and are filled in just before the record is built; -1
    // stands until a signature has been captured.
    TNiceRequest r{aType, acAmount, Currency(), asCard, asMonth, asOgAvn, asOgDt, asPwd,
                   gConfig.VANNumber[gConfig.VANIndex], gConfig.RegNo, QDateTime(), -1,
                   !(gConfig.CompanyCode == u"0035" && gConfig.StoreCode == u"0005")};
    if (aType == 0 && !bDirSign) {
        ISignPad* pad = SignPad();
        if (!pad || !pad->GetSign(acAmount, asCard, asMonth)) {
            UpdateLog(QStringLiteral("전자서명취소"));
            if (pad)
                pad->CancelSign();
            return false;
        }
        int flag = 0;
        // Read before CancelSign closes the pad's session.
        const QByteArray data = pad->SignData(flag).toBase64();
        pad->CancelSign();
        // Base64 turns 3 bytes into 4, so 1572 signature bytes become 2096, the most that fits
        // with the closing zero. Nothing has been sent yet, so returning is harmless.
        if (flag != 1 || data.isEmpty() || data.size() >= kSignBytes) {
            UpdateLog(QStringLiteral("전자서명취소"));
            return false;
        }
        PosDialog(QStringLiteral("전자서명 데이터 확인중입니다..."), dtNonono, 2500);
        std::memcpy(exchange.sign.data(), data.constData(), size_t(data.size()));
        r.signLength = int(data.size());
    }

    const TProgressShown progress;
    TProgressShown::Step(QStringLiteral("전송 준비중..."), 1);
    TProgressShown::Step(QStringLiteral("전문 생성중..."), 15);
    // Set for each kind, also for a cancel that then sends the VAT of its original payment.
    DM->TempVat = NiceRequestVat(acAmount);
    r.time = Clock().now();
    // A cancel carries the VAT of the payment it takes back.
    r.vat = aType == 1 && acVat != Currency() ? (acVat < Currency() ? -acVat : acVat) : DM->TempVat;
    if (aType == 2) {
        UpdateLog(QStringLiteral("중복확인4-4"));
        UpdateLog(QStringLiteral("중복확인4-5"));
    }
    QByteArray record = BuildNiceRequest(r);
    if (aType == 2)
        UpdateLog(QStringLiteral("중복확인4-6"));
    // Has to be made before the call, which wipes record. The card number is masked because this
    // text goes to the log.
    const QString logged = CodePage::fromCp949(MaskedNiceRequest(record, MaskCard));

    TProgressShown::Step(QStringLiteral("인터넷 상태 확인중..."), 20);
    // Tested before sending, so this failure cannot leave an approval behind. Without a CM the
    // test is skipped.
    if (CM && !CM->CheckPingWhile()) {
        PosDialog(QStringLiteral("현재 인터넷 연결이 되지 않아 카드 승인을 받을 수 없습니다. 잠시 후에 다시 시도해 보세요."),
                  dtOK, 3000);
        return false;
    }
    try {
        TProgressShown::Step(QStringLiteral("전문 전송, 수신대기중..."), 25);
        const int result = exchange.Call(record);
        if (result != 1) {
            // Result 0 ends quietly, with no dialog and asMsg unchanged.
            if (result == 0)
                return false;
            for (const TFailure& f : kFailures) {
                if (f.result != result)
                    continue;
                asMsg = QString::fromUtf8(f.message);
                // The progress display is hidden first so that it does not stand over a dialog
                // waiting for an answer.
                Progress().Hide();
                PosDialog(asMsg + QStringLiteral("\r\n잠시후 다시 시도해 주십시오."), dtOK, 0);
                return false;
            }
            if (result == -7 || result == -8) {
                // The network may have approved: take it back before the staff are told.
                asMsg = QStringLiteral("응답전문 Send 실패.");
                // Sent at once for the kinds BuildNiceReversal supports; the outcome decides which
                // text the staff see.
                const bool reversed = Reverse(r);
                // Until its reversal goes through, no second approval of the amount.
                if (!reversed && aType == 0)
                    RememberUnresolved(QStringLiteral("TDMSST.RequestApproval_NICE"), r.amount, [r] {
                        // r is captured by value because the retry may run long after this method
                        // has returned.
                        return Reverse(r) ? TCancelOutcome::Taken : TCancelOutcome::NoAnswer;
                    });
                UpdateLog(QStringLiteral("TDMSST.RequestApproval_NICE  Error:응답전문 Send 실패, 망취소 ")
                          + (reversed ? QStringLiteral("완료") : QStringLiteral("실패")));
                Progress().Hide();
                PosDialog(reversed ? QStringLiteral("응답전문 Send 실패.\r\n승인 자동취소 처리됩니다. 정확한 승인 여부는 "
                                                    "관리자에게 문의하시기 바랍니다.")
                                   : QStringLiteral("응답전문 Send 실패.\r\n승인 자동취소를 보내지 못했습니다. 승인 여부를 "
                                                    "알 수 없으니 관리자에게 문의하시기 바랍니다."),
                          dtOK, 0);
                return false;
            }
            // Remaining results have no text of their own; the masked request is logged to trace
            // them.
            asMsg = QStringLiteral("정상적으로 처리되지 않았습니다.");
            TProgressShown::Step(QStringLiteral("전문전송 에러!"), 80);
            Delay(500);
            UpdateLog(QStringLiteral("전문전송 에러 : 원문(") + logged + QStringLiteral(")"));
            UpdateLog(QStringLiteral("전문전송 에러 : 수신()"));
            return false;
        }
        const QByteArray answer = exchange.Answer();
        // Masked for the log; parsing uses the untouched bytes in answer.
        const QString shownAnswer = MaskCardIn(CodePage::fromCp949(answer), asCard);
        asMsg = QStringLiteral("메세지 수신 완료");
        TProgressShown::Step(QStringLiteral("전문 수신 완료! 전문 분석중..."), 70);
        // ParseNiceAnswer is reached only with an answer of at least the minimum length.
        if (answer.size() < kNiceAnswerMinimum) {
            UpdateLog(QStringLiteral("수신전문 불완전(원문):") + logged);
            UpdateLog(QStringLiteral("수신전문 불완전(수신):") + shownAnswer);
            Progress().Hide();
            PosDialog(QStringLiteral("전문 수신 오류(불완전전문)"), dtOK, 0);
            asMsg = QStringLiteral("전문 수신 오류 : 불완전 전문");
            return false;
        }
        const TNiceAnswer a = ParseNiceAnswer(aType, answer);
        // The network answered but refused, so its own message is shown and no row is booked.
        if (!a.Approved()) {
            asMsg = a.message;
            TProgressShown::Step(QStringLiteral("승인 실패!"), 80);
            Progress().Hide();
            PosDialog(QStringLiteral("승인 실패! \r\n(") + asMsg + QStringLiteral(")"), dtOK, 0);
            UpdateLog(logged);
            UpdateLog(QStringLiteral("RejectReason : ") + shownAnswer);
            return false;
        }
        TProgressShown::Step(QStringLiteral("전문 내역 기록중..."), 80);
        // Kind 10 hands back its two figures and kind 9 nothing; neither writes a payment row.
        if (aType == 10) {
            aCurr = a.current;
            aTtl = a.total;
        } else if (aType != 9) {
            const TPaymentRow row = aType <= 3 ? CardRow(r, a, asTp) : MembershipRow(r, a);
            // One failed write is tried again. The second call runs only if the first failed, so a
            // row is not booked twice by a success.
            if (!BookPaymentRow(row) && !BookPaymentRow(row)) {
                // The customer must not stay charged for a bill without its row.
                const QString lost = aType == 0 ? UnbookedText(CancelApproved(r, a), a.approvalNo)
                                                : QStringLiteral("승인은 되었으나 결제 내역을 기록하지 못했습니다. 승인번호 ")
                                                      + a.approvalNo + QStringLiteral("를 관리자에게 알려 주십시오.");
                UpdateLog(QStringLiteral("TDMSST.RequestApproval_NICE  Error:") + lost);
                Progress().Hide();
                PosDialog(lost, dtOK, 0);
                asMsg = lost;
                return false;
            }
        }
        TProgressShown::Step(QStringLiteral("전문 내역 기록완료!"), 90);
        UpdateLog(QStringLiteral("전문 내역 기록완료!"));
        return true;
    } catch (const std::exception& e) {
        // The exception may have come after the network approved, so the text sends the staff to
        // check and does not call the payment refused.
        asMsg = QStringLiteral("결제처리간 예외 발생. 결제 승인 여부를 관리자에게 문의하세요.");
        UpdateLog(QStringLiteral("TDMSST.RequestApproval_NICE  Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
