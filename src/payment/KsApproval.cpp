// TDMSST::RequestApproval_KS: one request to the KSNET network through the
// library's "RequestApproval", and the payment row of its approval.
#include "payment/uKV_SSTDataModule.h"

#include "config/MyConfig.h"
#include "devices/VanLibraries.h"
#include "payment/ApprovalSteps.h"
#include "payment/KsRecords.h"
#include "payment/VanRecordFields.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"
#include "platform/uKV_Common.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <exception>

namespace {

using TKsEntry = int (*)(const char* server, int port, int kindFlag, const char* request, int requestLength,
                         char* answer, int timeOut, int reserved);

constexpr int kBufferBytes = 1024;
constexpr int kPort = 9531;
constexpr int kTimeOut = 20;
// The library finds its approval server by this address.
constexpr const char* kServer = "ksnet-adsl";

// One library call; the request (card data) is wiped when it is over.
struct TExchange {
    // Call copies at most 1023 bytes into this zeroed buffer, so the request stays
    // zero-terminated.
    std::array<char, kBufferBytes> request{};
    std::array<char, kBufferBytes> answer{};

    ~TExchange() { sodium_memzero(request.data(), request.size()); }

    // Sends one record and empties the caller's copy of it. The entry pointer must have been
    // tested before; RequestApproval_KS does so at its start, ahead of every path that leads here.
    int Call(qint8 kind, QByteArray& sent)
    {
        const int length = int(std::min<qsizetype>(sent.size(), kBufferBytes - 1));
        std::memcpy(request.data(), sent.constData(), size_t(length));
        // The caller's bytes are zeroed as soon as they are copied, so anything wanted from them,
        // such as the masked log text, has to be made before the call.
        sodium_memzero(sent.data(), size_t(sent.size()));
        answer.fill(0);
        // The entry is untyped, so the compiler cannot check this cast: TKsEntry has to match the
        // library's parameters exactly.
        const auto entry = reinterpret_cast<TKsEntry>(gKS_RequestApproval);
        // A kind without a request code gets flag 0 here, since KsKindFlag would answer 1 for it.
        const int flag = KsRequestCode(kind).isEmpty() ? 0 : KsKindFlag(kind);
        return entry(kServer, kPort, flag, request.data(), length, answer.data(), kTimeOut, 0);
    }
    // The answer ends at its first zero byte, or at the buffer's size if there is none.
    QByteArray Answer() const { return QByteArray(answer.data(), qsizetype(strnlen(answer.data(), kBufferBytes))); }
};

// The request that takes an approval of this kind back, or -1.
qint8 CancelOf(qint8 kind)
{
    return kind == 0 || kind == 2 || kind == 5 || kind == 7 ? qint8(kind + 1) : qint8(-1);
}

// Amount and vat come in separately because r holds them positive for the record, while the row
// wants them negative for a cancel: 10000 won taken back is booked as -10000.
TPaymentRow RowOf(const TKsRequest& r, const TKsAnswer& a, Currency amount, Currency vat)
{
    TPaymentRow row{.type = PaymentTypeOf(r.kind, r.tp), .cashType = CashTypeOf(r.kind, r.month), .card = r.card,
                    .date = QStringLiteral("20") + a.date, .approvalNo = a.approvalNo, .issuerCode = a.issuerCode,
                    .issuerName = a.issuerName, .acquirerCode = a.acquirerCode, .acquirerName = a.acquirerName,
                    .amount = amount, .vat = vat};
    // Point kinds alone carry balances. A cancel reverses the sign of its points, but the two
    // balances are stored as the network reported them.
    if (r.kind >= 5) {
        row.saved = IsCancelKind(r.kind) ? -a.points : a.points;
        row.used = a.usable;
        row.current = a.accumulated;
    }
    row.month = r.month;
    row.computOn = r.kind != 5 && r.kind != 6;
    return row;
}

// The signature text the record carries: the pad's picture bytes packed.
QByteArray SignText(const QByteArray& data)
{
    // Base64 keeps the picture free of zero bytes and of the separator and end marks that delimit
    // the record, at the price of four characters for every three bytes.
    return qCompress(data, 9).toBase64();
}

// After an approval whose row could not be written: takes the approval back
// so that the customer is not charged for a bill without its row, and says
// what became of it.
QString Undo(const TKsRequest& r, const TKsAnswer& a)
{
    // Kinds that are cancels themselves have no counterpart, so their approval stands and the
    // operator is told that the row is missing.
    const qint8 cancel = CancelOf(r.kind);
    if (cancel < 0)
        return QStringLiteral("취소는 승인되었으나 결제 내역을 기록하지 못했습니다. 관리자에게 문의하십시오.");
    TKsRequest back = r;
    back.kind = cancel;
    back.ogAvn = a.approvalNo;
    // A point answer's date also holds the time, ten characters in all; the cancel wants the first
    // six.
    back.ogDt = a.date.left(6);
    back.sign.clear();
    // The cancel is a message of its own and takes a new index; without CM the old one is reused.
    back.msgIdx = CM ? CM->GetMsgIdx() : r.msgIdx;
    TExchange again;
    QByteArray sent = BuildKsRequest(back);
    // Taking back counts as done only if the line held and the network approved the cancel; either
    // failure leads to the other text.
    const bool ok = again.Call(cancel, sent) >= 0 && ParseKsAnswer(cancel, again.Answer()).Approved();
    return UnbookedText(ok, a.approvalNo);
}

// The cancel of a card approval whose answer never came: the same request
// as a cancel without an approval number, which the network matches to it.
TCancelOutcome CancelSame(const TKsRequest& r)
{
    TKsRequest back = r;
    back.kind = 1;
    back.ogAvn.clear();
    back.sign.clear();
    back.msgIdx = CM ? CM->GetMsgIdx() : r.msgIdx;
    TExchange again;
    QByteArray sent = BuildKsRequest(back);
    if (again.Call(1, sent) < 0)
        return TCancelOutcome::NoAnswer;
    const TKsAnswer a = ParseKsAnswer(1, again.Answer());
    if (a.Approved())
        return TCancelOutcome::Taken;
    // A refusal saying that no original transaction exists proves there is nothing to take back.
    // Other refusals prove nothing about the lost approval, so they count as no answer.
    return a.message.contains(QStringLiteral("원거래 없음")) ? TCancelOutcome::NothingToCancel
                                                             : TCancelOutcome::NoAnswer;
}

} // namespace

bool TDMSST::RequestApproval_KS(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                                const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                                const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& /*aSaleDt*/,
                                QString& asMsg, int& aCurr, int& aTtl)
{
    if (!gbActiveVAN || !gKS_RequestApproval) {
        PosDialog(QStringLiteral("VAN 모듈(KSNet_ADSL.dll)이 로드되지 않았습니다!"), dtOK, 2000);
        UpdateLog(QStringLiteral("VANModule(KSVAN) Error."));
        return false;
    }
    // Runs for the same kind that may end in CancelUnanswered below, and before the signature is
    // asked for, so that a refusal here stops the method early.
    if (aType == 0 && !ClearUnresolved(QStringLiteral("TDMSST.RequestApproval_KS"), acAmount, asMsg))
        return false;
    TKsRequest r{aType, acAmount, acVat, asCard, asMonth, asOgAvn, asOgDt, asPwd, asTp,
                 gConfig.VANNumber[gConfig.VANIndex], gConfig.CompanyCode + gConfig.StoreCode, QString(), {}};
    if (aType == 0 && !bDirSign) {
        const std::optional<QByteArray> data = TakeSignature(acAmount, asCard, asMonth, true);
        if (!data)
            return false;
        // The unsigned record is 227 bytes and its prefix 4, so the longest signature that passes
        // is 792 characters: 4 + 227 + 792 = 1023. A longer one would lose the record's end when
        // Call cuts it to the buffer.
        r.sign = SignText(*data);
        // The request buffer holds the whole record and its signature.
        if (r.sign.isEmpty() || 4 + 227 + r.sign.size() >= kBufferBytes) {
            PosDialog(QStringLiteral("전자서명 저장에 실패하였습니다. 관리자에게 문의하세요!"), dtOK, 3000);
            UpdateLog(QStringLiteral("전자서명 기록 실패."));
            asMsg = QStringLiteral("전자서명 기록 실패");
            Delay(500);
            return false;
        }
    }

    const TProgressShown progress;
    TProgressShown::Step(QStringLiteral("전송 준비중..."), 1);
    TProgressShown::Step(QStringLiteral("전문 생성중..."), 15);
    r.msgIdx = CM ? CM->GetMsgIdx() : QStringLiteral("000000");
    QByteArray sent = BuildKsRequest(r);
    // Has to precede Call, which wipes the bytes this is made from.
    const QString logged = CodePage::fromCp949(MaskedKsRequest(sent, MaskCard));
    // Only the parameters change sign, for the payment row; r was filled earlier and keeps the
    // positive amounts the record needs.
    if (IsCancelKind(aType)) {
        acAmount = -acAmount;
        acVat = -acVat;
    }
    // This network's library checks the line itself.
    TProgressShown::Step(QStringLiteral("인터넷 상태 확인중..."), 20);
    try {
        TProgressShown::Step(QStringLiteral("전문 전송, 수신대기중..."), 25);
        asMsg = QStringLiteral("전문 전송 시작");
        TExchange exchange;
        // A negative result means the exchange itself failed. A refusal by the network comes back
        // as a normal result and is found in the parsed answer.
        const int result = exchange.Call(aType, sent);
        const QByteArray answer = exchange.Answer();
        if (result < 0) {
            TProgressShown::Step(QStringLiteral("전문전송 에러!"), 80);
            Delay(500);
            // For a card approval this text is replaced below by what CancelUnanswered returns;
            // the method reports failure even if that cancel succeeds.
            asMsg = QStringLiteral("전문 전송 에러");
            UpdateLog(QStringLiteral("전문전송에러: 원문(") + logged + QStringLiteral(")"));
            UpdateLog(QStringLiteral("전문전송에러: 수신(") + MaskCardIn(CodePage::fromCp949(answer), asCard)
                      + QStringLiteral(")"));
            // The network may have approved before the line dropped.
            if (aType == 0)
                asMsg = CancelUnanswered(QStringLiteral("TDMSST.RequestApproval_KS"), r.amount,
                                         [r] { return CancelSame(r); });
            return false;
        }
        TProgressShown::Step(QStringLiteral("전문 수신 완료! 전문 분석중..."), 70);
        asMsg = QStringLiteral("전문 전송 완료");
        const TKsAnswer a = ParseKsAnswer(aType, answer);
        asMsg = a.message;
        if (!a.Approved()) {
            UpdateLog(QStringLiteral("승인거절: ") + MaskCardIn(CodePage::fromCp949(answer), asCard));
            return false;
        }
        TProgressShown::Step(QStringLiteral("전문 내역 기록중..."), 80);
        // Kind 4 hands its balances back to the caller and books no row; kind 9 does neither.
        if (aType == 4) {
            aCurr = a.usable;
            aTtl = a.accumulated;
        } else if (aType != 9) {
            const TPaymentRow row = RowOf(r, a, acAmount, acVat);
            // The write is tried a second time before the approval is given up, because undoing it
            // costs another exchange with the network.
            if (!BookPaymentRow(row) && !BookPaymentRow(row)) {
                const QString undone = Undo(r, a);
                UpdateLog(QStringLiteral("TDMSST.RequestApproval_KS  Error:") + undone);
                // The progress object lives until the method returns, so the window is hidden by
                // hand before the dialog opens.
                Progress().Hide();
                PosDialog(undone, dtOK);
                asMsg = undone;
                return false;
            }
        }
        TProgressShown::Step(QStringLiteral("전문 내역 기록완료!"), 90);
        return true;
    } catch (const std::exception& e) {
        // The exception may have come before or after the network approved, so the text leaves the
        // outcome open and sends the operator to ask.
        asMsg = QStringLiteral("결제처리간 예외 발생. 결제 승인 여부를 관리자에게 문의하세요.");
        UpdateLog(QStringLiteral("TDMSST.RequestApproval_KS  Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
