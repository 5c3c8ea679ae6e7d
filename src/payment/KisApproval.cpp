// TDMSST::RequestApproval_KIS: one request to the KIS network through the
// library's "Nacf_Sign_Approval", and the payment row of its approval.
#include "payment/uKV_SSTDataModule.h"

#include "config/MyConfig.h"
#include "devices/VanLibraries.h"
#include "engine/uKV_DataModule.h"
#include "payment/ApprovalSteps.h"
#include "payment/KisRecords.h"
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

using TKisEntry = int (*)(char* request, int requestSize, const char16_t* signMark, const unsigned char* signData,
                          int signLength, char* answer, int answerSize);

// Size of the request and of the answer buffer; the library is told this size for both.
constexpr int kBufferBytes = 1024;
constexpr int kSignBytes = 2048;

// The request that takes an approval of this kind back, or -1.
qint8 CancelOf(qint8 kind)
{
    // Pairs 0 with 1, 2 with 3, 5 with 6 and 7 with 8. Cancels and the kinds 4 and 9 give -1,
    // which tells the caller that there is nothing to send back.
    return kind == 0 || kind == 2 || kind == 5 || kind == 7 ? qint8(kind + 1) : qint8(-1);
}

// The buffers of one library call; the request (card data) is wiped when
// the call is over.
struct TExchange {
    std::array<char, kBufferBytes> request{};
    std::array<unsigned char, kSignBytes> sign{};
    std::array<char, kBufferBytes> answer{};
    // A blank mark and length 0 mean that no signature goes along; RequestApproval_KIS changes
    // both together once it has one.
    std::u16string mark = u" ";
    int signLength = 0;

    ~TExchange() { sodium_memzero(request.data(), request.size()); }

    // Takes the record into the request buffer and wipes the record.
    int Call(QByteArray& record)
    {
        // Copies at most 1023 bytes into the zeroed buffer, so the text the library gets always
        // ends in a zero byte. That rests on each TExchange making a single call: a shorter second
        // record would leave the tail of the first behind it.
        std::memcpy(request.data(), record.constData(), std::min<qsizetype>(record.size(), kBufferBytes - 1));
        // The caller's record is gone after this, so whatever is needed for the log has to be
        // derived from it before Call().
        sodium_memzero(record.data(), size_t(record.size()));
        record.clear();
        answer.fill(0);
        const auto entry = reinterpret_cast<TKisEntry>(gKIS_SignApproval);
        return entry(request.data(), kBufferBytes, mark.c_str(), sign.data(), signLength, answer.data(), kBufferBytes);
    }
    // Ends at the first zero byte, or at 1024 bytes when there is none, so the result's size can
    // be compared with kKisAnswerMinimum.
    QByteArray Answer() const { return QByteArray(answer.data(), qsizetype(strnlen(answer.data(), kBufferBytes))); }
};

// The payment row of an approved kind (none for the inquiries 4 and 9).
bool BookRow(const TKisRequest& r, const TKisAnswer& a, Currency amount, Currency vat)
{
    // The amounts come as parameters because they carry the sign of the booking, negative for a
    // cancel, while those in r stay as they were sent.
    TPaymentRow row{.type = PaymentTypeOf(r.kind, r.tp), .cashType = CashTypeOf(r.kind, r.month), .card = r.card,
                    .date = a.approvalDate, .approvalNo = a.approvalNo, .issuerCode = a.issuerCode,
                    .issuerName = a.issuerName, .acquirerCode = a.acquirerCode, .acquirerName = a.acquirerName,
                    .amount = amount, .vat = vat};
    if (r.kind >= 4) {
        // Points of a cancel are booked negative: an answer with 300 points gives saved = -300.
        // KisNumber() turns a field without a number into 0.
        row.saved = KisNumber(a.points) * (IsCancelKind(r.kind) ? -1 : 1);
        row.used = KisNumber(a.usable);
        row.current = KisNumber(a.accumulated);
    }
    row.month = r.month;
    // False for the point kinds 5 and 6, true for every other kind booked here.
    row.computOn = r.kind != 5 && r.kind != 6;
    return BookPaymentRow(row);
}

// The cancel of a card approval whose answer never came: the same request
// as a cancel without an approval number, which the network matches to it.
TCancelOutcome CancelSame(const TKisRequest& r)
{
    // Works on a copy, so the original request keeps its kind and message index for the caller.
    TKisRequest back = r;
    back.kind = 1;
    back.ogAvn.clear();
    // The cancel is a message of its own and takes a new index; without CM the old one is used
    // again.
    back.msgIdx = CM ? CM->GetMsgIdx() : r.msgIdx;
    // A fresh exchange has no signature, so the cancel goes out with the blank mark and length 0.
    TExchange again;
    QByteArray record = BuildKisRequest(back);
    if (again.Call(record) != 0)
        return TCancelOutcome::NoAnswer;
    const QByteArray answer = again.Answer();
    if (answer.size() < kKisAnswerMinimum)
        return TCancelOutcome::NoAnswer;
    const TKisAnswer a = ParseKisAnswer(answer);
    if (a.Approved())
        return TCancelOutcome::Taken;
    // Code 7001 is taken as proof that no approval exists. Any other refusal leaves the matter
    // open and counts as NoAnswer, like a failed call or a short answer.
    return a.code == u"7001" ? TCancelOutcome::NothingToCancel : TCancelOutcome::NoAnswer;
}

} // namespace

// Runs one request from checks to booking: library, unresolved approvals, signature, record,
// connection, call, answer, row. It returns true when the network approved and the row, where the
// kind needs one, is booked. Failures from the call onward leave their text in asMsg; aCurr and
// aTtl are set for kind 4 alone.
bool TDMSST::RequestApproval_KIS(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                                 const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                                 const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                                 QString& asMsg, int& aCurr, int& aTtl)
{
    // The entry is called through this pointer without a further test, so a missing library has to
    // stop the request here.
    if (!gbActiveVAN || !gKIS_SignApproval) {
        PosDialog(QStringLiteral("VAN 모듈(KISVAN32.DLL)이 로드되지 않았습니다!"), dtOK, 2000);
        UpdateLog(QStringLiteral("VANModule(KISVAN) Error."));
        return false;
    }
    // A new card approval waits until ClearUnresolved() agrees; the other kinds skip this step.
    if (aType == 0 && !ClearUnresolved(QStringLiteral("TDMSST.RequestApproval_KIS"), acAmount, asMsg))
        return false;
    TExchange exchange;
    if (aType == 0 && !bDirSign) {
        // No signature ends the request before anything was sent, so there is nothing to take
        // back.
        const std::optional<QByteArray> data = TakeSignature(acAmount, asCard, asMonth, true);
        if (!data)
            return false;
        // A signature beyond 2048 bytes is cut to the buffer, and the length passed to the library
        // is the cut one.
        exchange.signLength = int(std::min<qsizetype>(data->size(), kSignBytes));
        std::memcpy(exchange.sign.data(), data->constData(), size_t(exchange.signLength));
        exchange.mark = u"K";
    }

    const TProgressShown progress;
    TProgressShown::Step(QStringLiteral("전송 준비중..."), 1);
    TProgressShown::Step(QStringLiteral("전문 생성중..."), 15);
    // Built before the sign is turned below, so r keeps the amounts as given. The cancels further
    // down copy r and rely on that.
    TKisRequest r{aType, acAmount, acVat, asCard, asMonth, asOgAvn, asOgDt, asPwd, asTp, aSaleDt, gConfig.PosID,
                  CM ? CM->GetMsgIdx() : QStringLiteral("000000"), gConfig.VANNumber[gConfig.VANIndex]};
    QByteArray record = BuildKisRequest(r);
    // Has to come before exchange.Call(), which wipes the record. The log lines below use this
    // masked copy.
    const QByteArray logged = MaskedKisRequest(record, MaskCard);
    // From here on the two parameters serve the payment row alone: a cancel of 10,000 won is sent
    // as 10000 and booked as -10000.
    if (IsCancelKind(aType)) {
        acAmount = -acAmount;
        acVat = -acVat;
    }
    TProgressShown::Step(QStringLiteral("인터넷 상태 확인중..."), 20);
    // Still ahead of the call, so giving up here cannot leave an approval behind at the network.
    if (CM && !CM->CheckPingWhile()) {
        PosDialog(QStringLiteral("현재 인터넷 연결이 되지 않아 카드 승인을 받을 수 없습니다. 잠시 후에 다시 시도해 보세요."),
                  dtOK, 3000);
        return false;
    }
    // The answer may repeat the card number, so it passes through MaskCardIn() before it is
    // logged.
    const auto maskedAnswer = [&](const QByteArray& answer) {
        return MaskCardIn(CodePage::fromCp949(answer), asCard);
    };
    try {
        TProgressShown::Step(QStringLiteral("전문 전송, 수신대기중..."), 25);
        const int result = exchange.Call(record);
        // A result other than 0 means no usable answer. asMsg is the text for the caller and
        // dialog the one for the cashier; the default case shows no dialog, logs both records and
        // returns at once.
        if (result != 0) {
            QString dialog;
            switch (result) {
            case 2:
                asMsg = QStringLiteral("재 서명을 요청하여 주십시오.");
                dialog = asMsg;
                break;
            case -21: case -23:
                asMsg = QStringLiteral("잠시후 다시 시도해 주십시오.");
                dialog = QStringLiteral("네트워크가 불안정하여 승인처리에 실패하였습니다.\r\n잠시후 다시 시도해 주십시오.");
                break;
            case 97: case 98:
                asMsg = QStringLiteral("잠시후 다시 시도해 주십시오.");
                dialog = QStringLiteral("승인 처리에 실패하였습니다.\r\n잠시후 다시 시도해 주십시오.");
                break;
            case 99:
                asMsg = QStringLiteral("잠시후 다시 시도해 주십시오.");
                dialog = QStringLiteral("승인 처리에 실패하였습니다.\r\n승인 자동취소 처리됩니다. 정확한 승인 여부는 "
                                        "관리자에게 문의하시기 바랍니다.");
                break;
            default:
                asMsg = QStringLiteral("정상적으로 처리되지 않았습니다.");
                TProgressShown::Step(QStringLiteral("전문전송 에러!"), 80);
                Delay(500);
                UpdateLog(QStringLiteral("전문전송 에러 : 원문(") + CodePage::fromCp949(logged) + QStringLiteral(")"));
                UpdateLog(QStringLiteral("전문전송 에러 : 수신(") + maskedAnswer(exchange.Answer()) + QStringLiteral(")"));
                return false;
            }
            Progress().Hide();
            PosDialog(dialog, dtOK);
            // The network may have approved before the line dropped.
            if (aType == 0 && (result == -21 || result == -23))
                asMsg = CancelUnanswered(QStringLiteral("TDMSST.RequestApproval_KIS"), r.amount,
                                         [r] { return CancelSame(r); });
            return false;
        }
        const QByteArray answer = exchange.Answer();
        asMsg = QStringLiteral("메세지 수신 완료");
        TProgressShown::Step(QStringLiteral("전문 수신 완료! 전문 분석중..."), 70);
        // ParseKisAnswer() reads up to the 8 bytes from position 241, which lie within the 253
        // bytes asked for here.
        if (answer.size() < kKisAnswerMinimum) {
            UpdateLog(QStringLiteral("수신전문 불완전(원문):") + CodePage::fromCp949(logged));
            UpdateLog(QStringLiteral("수신전문 불완전(수신):") + maskedAnswer(answer));
            Progress().Hide();
            PosDialog(QStringLiteral("전문 수신 오류(불완전전문)"), dtOK);
            asMsg = QStringLiteral("전문 수신 오류 : 불완전 전문");
            // An answer that cannot be read may be an approval.
            if (aType == 0)
                asMsg = CancelUnanswered(QStringLiteral("TDMSST.RequestApproval_KIS"), r.amount,
                                         [r] { return CancelSame(r); });
            return false;
        }
        const TKisAnswer a = ParseKisAnswer(answer);
        asMsg = a.message.trimmed();
        // A readable refusal means that the network booked nothing, so unlike the two failures
        // above it needs no cancel.
        if (!a.Approved()) {
            TProgressShown::Step(QStringLiteral("승인 실패!"), 80);
            Progress().Hide();
            PosDialog(QStringLiteral("승인 실패! \r\n(") + asMsg + QStringLiteral(")"), dtOK);
            UpdateLog(CodePage::fromCp949(logged));
            UpdateLog(QStringLiteral("RejectReason : ") + maskedAnswer(answer) + QStringLiteral(" Response Code==>")
                      + a.code);
            return false;
        }
        TProgressShown::Step(QStringLiteral("전문 내역 기록중..."), 80);
        // A point inquiry hands its two balances back and books nothing; kind 9 also succeeds
        // without a row.
        if (aType == 4) {
            aCurr = KisNumber(a.usable);
            // The second BookRow() is a retry and runs just when the first one failed. Only after
            // two failures is the approval taken back.
            aTtl = KisNumber(a.accumulated);
        } else if (aType != 9 && !BookRow(r, a, acAmount, acVat) && !BookRow(r, a, acAmount, acVat)) {
            // The customer must not stay charged for a bill without its row.
            QString undone;
            const qint8 cancel = CancelOf(aType);
            if (cancel >= 0) {
                // The network did answer this time, so the cancel names the approval by the number
                // and date it gave, unlike CancelSame(), which has neither.
                TKisRequest back = r;
                back.kind = cancel;
                back.ogAvn = a.approvalNo.trimmed();
                back.ogDt = a.approvalDate.trimmed();
                back.msgIdx = CM ? CM->GetMsgIdx() : r.msgIdx;
                TExchange again;
                QByteArray cancelRecord = BuildKisRequest(back);
                // Sent once; a failed call and a refused cancel both make ok false, and
                // UnbookedText() words the outcome together with the approval number.
                const bool ok = again.Call(cancelRecord) == 0
                             && ParseKisAnswer(again.Answer()).Approved();
                undone = UnbookedText(ok, a.approvalNo);
            } else {
                // Reached when the request was itself a cancel: it stands at the network and is
                // not reversed, so the cashier is sent to the manager.
                undone = QStringLiteral("취소는 승인되었으나 결제 내역을 기록하지 못했습니다. 관리자에게 문의하십시오.");
            }
            UpdateLog(QStringLiteral("TDMSST.RequestApproval_KIS  Error:") + undone);
            Progress().Hide();
            PosDialog(undone, dtOK);
            asMsg = undone;
            return false;
        }
        TProgressShown::Step(QStringLiteral("전문 내역 기록완료!"), 90);
        return true;
    } catch (const std::exception& e) {
        // The exception may have come after the network approved, so the text asks to have the
        // approval checked and does not call it refused.
        asMsg = QStringLiteral("결제처리간 예외 발생. 결제 승인 여부를 관리자에게 문의하세요.");
        UpdateLog(QStringLiteral("TDMSST.RequestApproval_KIS  Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
