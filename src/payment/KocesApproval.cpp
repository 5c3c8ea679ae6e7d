// TDMSST::RequestApproval_KOC: one request to the KOCES network through the
// entries of "AuthComm.dll", the signature through "KocesSignPad.dll", and
// the payment row of an approval.
#include "payment/uKV_SSTDataModule.h"

#include "config/MyConfig.h"
#include "payment/ApprovalSteps.h"
#include "payment/KocesEntries.h"
#include "payment/KocesRecords.h"
#include "payment/SignPad.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"
#include "platform/uKV_Common.h"

#include <QFile>

#include <sodium.h>

#include <exception>

namespace {

using TSetServer = int (*)(const char* address, int port);
using TSetCompCode = int (*)(const char* code);
using TSignCall = int (*)(int port, int baud, const char* amount, char* pn, char* sign, char* hash, const char* bmp);
using TAuthDesc = int (*)(char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*, int);
using TCashBill = int (*)(char*, const char*, const char*, const char*, const char*, const char*, const char*,
                          const char*, const char*, const char*, int);
using TPoint = int (*)(char*, const char*, const char*, const char*, const char*, const char*, const char*,
                       const char*, const char*, const char*, const char*, const char*, int);
using TBill = int (*)(char*, const char*, const char*, const char*, const char*, const char*, const char*,
                      const char*, const char*, const char*);

// Passed to SetServer together with kServer before each request.
constexpr int kPort = 10015;
// The library finds its approval server by this address.
constexpr const char* kServer = "koces-auth";

// The pad's buffers of one request, wiped when it is over.
struct TSignBuffers {
    // Zero-filled and sized ahead, because the pad's entry gets bare pointers without any lengths.
    QByteArray pn = QByteArray(17, '\0');
    QByteArray sign = QByteArray(1086, '\0');
    QByteArray hash = QByteArray(33, '\0');
    ~TSignBuffers()
    {
        sodium_memzero(sign.data(), size_t(sign.size()));
        sodium_memzero(pn.data(), size_t(pn.size()));
    }
};

QString PadFailure(int result)
{
    switch (result) {
    case -1: return QStringLiteral("서명패드와 연결에 실패하였습니다!");
    case -2: return QStringLiteral("서명패드 초기화에 실패하였습니다!");
    case -3: return QStringLiteral("전자서명 요청에 실패하였습니다!");
    case -4: return QStringLiteral("서명정보를 가저오지 못했습니다!");
    case -5: return QStringLiteral("전자서명이 취소되었습니다.!");
    case -6: return QStringLiteral("서명패드를 등록해주세요!");
    default: return QStringLiteral("전자서명이 처리되지 않았습니다!");
    }
}

// An empty text marks a result without a message of its own; the caller then shows no dialog and
// leaves asMsg alone.
QString RequestFailure(int result)
{
    switch (result) {
    case -1: return QStringLiteral("승인 요구 에러!");
    case -2: return QStringLiteral("승인요구 Timeout!");
    case -4: return QStringLiteral("단말기 다운로드 요망!");
    case -5: return QStringLiteral("TID 불일치!");
    default: return {};
    }
}

// The fallback covers an empty setting as well as one that is no number.
int NumberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : fallback;
}

// Calls the kind's entry with its arguments; the answer record fills `answer`.
int Call(qint8 kind, const QList<QByteArray>& a, QByteArray& answer, const QByteArray& sign)
{
    // The entry writes here without being told a size, so the caller must have made answer
    // KocesAnswerBytes(kind) long.
    char* out = answer.data();
    // Gives pointers into the list, so the arguments must stay alive and unchanged until the entry
    // returns.
    const auto p = [&a](int i) { return a.at(i).constData(); };
    switch (kind) {
    case 0: case 1:
        // Takes 14 arguments and the signature. Cash receipts take 9, points 11 and cheques 9, so
        // KocesArguments() has to supply at least that many for the kind.
        return reinterpret_cast<TAuthDesc>(AuthDescRequest)(out, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8),
                                                            p(9), p(10), p(11), p(12), p(13), sign.constData(), 0);
    case 2: case 3:
        return reinterpret_cast<TCashBill>(CashBillRequest)(out, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8),
                                                            0);
    case 4: case 5: case 6: case 7: case 8:
        return reinterpret_cast<TPoint>(PointRequest)(out, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9),
                                                      p(10), 0);
    default:
        // Every kind not named above ends up here, which is why RequestApproval_KOC turns away
        // kinds outside 0 to 9 beforehand.
        return reinterpret_cast<TBill>(BillRequest)(out, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8));
    }
}

TPaymentRow RowOf(const TKocesRequest& r, const TKocesAnswer& a, Currency amount, Currency vat)
{
    // The amounts are parameters because they are negative for a cancel, while r keeps the values
    // that were sent.
    TPaymentRow row{.type = PaymentTypeOf(r.kind, r.tp), .cashType = CashTypeOf(r.kind, r.month), .card = r.card,
                    .date = a.date, .approvalNo = a.approvalNo, .issuerCode = a.issuerCode,
                    .issuerName = a.issuerName, .acquirerCode = a.acquirerCode, .acquirerName = a.acquirerName,
                    .amount = amount, .vat = vat, .month = r.month};
    if (r.kind >= 5) {
        // Points of a cancel are booked negative: 300 earned becomes saved = -300.
        row.saved = IsCancelKind(r.kind) ? -a.earned : a.earned;
        row.used = a.saleRate;
        row.current = a.accumulated;
        // Within the point kinds true for 7 and 8 and false for 5 and 6; below kind 5 the row
        // keeps its default.
        row.computOn = r.kind >= 7;
    }
    return row;
}

// The cancel of a card approval: of the one given (its number and date),
// or of a request whose answer never came (neither, the network matches the
// card and amount).
TCancelOutcome CancelCard(const TKocesRequest& r, const QString& ogAvn, const QString& ogDt)
{
    TKocesRequest back = r;
    back.kind = 1;
    back.ogAvn = ogAvn;
    back.ogDt = ogDt;
    // The copy may come from a signed approval. Its signature length and pn are dropped, as the
    // cancel is sent without a signature.
    back.signLength = 0;
    back.pn.clear();
    back.msgIdx = CM ? CM->GetMsgIdx() : r.msgIdx;
    QList<QByteArray> arguments = KocesArguments(back);
    QByteArray answer(KocesAnswerBytes(1), '\0');
    // An empty QByteArray still yields a pointer to a zero byte, so the entry gets a valid empty
    // string for the signature.
    const int rtn = Call(1, arguments, answer, QByteArray());
    // The arguments carry the card number, so they are overwritten as soon as the call is over,
    // before any return.
    for (QByteArray& argument : arguments)
        sodium_memzero(argument.data(), size_t(argument.size()));
    if (rtn != 0)
        return TCancelOutcome::NoAnswer;
    // A refused cancel is reported as NoAnswer too, so Taken stands for a cancel the network has
    // confirmed.
    return ParseKocesAnswer(1, answer).Approved() ? TCancelOutcome::Taken : TCancelOutcome::NoAnswer;
}

} // namespace

// Takes one request through the checks, the signature, the library call and the payment row. True
// means that the network approved and the row, where the kind has one, is booked; aCurr and aTtl
// are set for kind 4 alone. The amounts in r stay unsigned throughout, and the later cancels build
// on them.
bool TDMSST::RequestApproval_KOC(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                                 const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                                 const QString& asPwd, const QString& asTp, bool bDirSign,
                                 const QDateTime& /*aSaleDt*/, QString& asMsg, int& aCurr, int& aTtl)
{
    // Both entries are called through these pointers further down, so a library that did not load
    // has to stop the request here.
    if (!gbActiveVAN || !AuthDescRequest || !SignRequest) {
        PosDialog(QStringLiteral("VAN 모듈(AuthComm.dll)이 로드되지 않았습니다!"), dtOK, 2000);
        UpdateLog(QStringLiteral("VANModule(KOCES) Error."));
        return false;
    }
    // Applies to card approvals alone: a new one waits until ClearUnresolved() agrees.
    if (aType == 0 && !ClearUnresolved(QStringLiteral("TDMSST.RequestApproval_KOC"), acAmount, asMsg))
        return false;
    // Lives until the method returns, as pad.sign is handed to the library again with the request;
    // its destructor does the wiping on every way out.
    TSignBuffers pad;
    TKocesRequest r{aType, acAmount, acVat, asCard, asMonth, asOgAvn, asOgDt, asPwd, asTp,
                    gConfig.VANNumber[gConfig.VANIndex], QString(), 0, {}};
    if (aType == 0 && !bDirSign) {
        // The time down to the second in the name gives each signature a picture of its own.
        const QString picture = gsHomeDir + QStringLiteral("sign/sign_")
                              + Clock().now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".bmp");
        // The port is what follows the first three characters of the setting: "COM5" gives 5, and
        // an empty setting gives 1. The temporary strings last until the call has returned.
        const int result = reinterpret_cast<TSignCall>(SignRequest)(
            NumberOr(gConfig.VANSignPort[gConfig.VANIndex].mid(3), 1),
            NumberOr(gConfig.VANSignBaudrate[gConfig.VANIndex], 38400), IntCmStr(acAmount).toLatin1().constData(),
            pad.pn.data(), pad.sign.data(), pad.hash.data(), QFile::encodeName(picture).constData());
        // Negative results are failures, worded by PadFailure(); others are the length of the
        // signature. Nothing has been sent yet, so returning is enough.
        if (result < 0) {
            PosDialog(PadFailure(result), dtInfo, 2000);
            if (ISignPad* window = SignPad())
                window->CancelSign();
            Delay(500);
            return false;
        }
        r.signLength = result;
        // Cut at the first zero byte, and at 17 bytes should there be none.
        r.pn = QByteArray(pad.pn.constData(), qsizetype(strnlen(pad.pn.constData(), size_t(pad.pn.size()))));
    }

    const TProgressShown progress;
    TProgressShown::Step(QStringLiteral("전송 준비중..."), 1);
    // The server and the company code are set anew for each request, before the entry that uses
    // them is called.
    reinterpret_cast<TSetServer>(SetServer)(kServer, kPort);
    reinterpret_cast<TSetCompCode>(SetCompCode)("Tavro");
    TProgressShown::Step(QStringLiteral("전문 생성중..."), 15);
    TProgressShown::Step(QStringLiteral("인터넷 상태 확인중..."), 20);
    // Ahead of the call, so giving up here cannot leave an approval behind at the network.
    if (CM && !CM->CheckPingWhile()) {
        PosDialog(QStringLiteral("현재 인터넷 연결이 되지 않아 카드 승인을 받을 수 없습니다. 잠시 후에 다시 시도해 보세요."),
                  dtOK, 3000);
        return false;
    }
    TProgressShown::Step(QStringLiteral("전문 전송, 수신대기중..."), 25);
    // Needed before Call(), whose default branch would send any unknown kind as a cheque.
    if (aType < 0 || aType > 9)
        return false;
    // Taken once the checks are passed, so a request given up earlier uses no index.
    r.msgIdx = CM ? CM->GetMsgIdx() : QStringLiteral("000000");
    QList<QByteArray> arguments = KocesArguments(r);
    QByteArray answer(KocesAnswerBytes(aType), '\0');
    const int rtn = Call(aType, arguments, answer, pad.sign);
    for (QByteArray& argument : arguments)
        sodium_memzero(argument.data(), size_t(argument.size()));
    // Comes after the arguments are built: a cancel of 10,000 won is sent from r with 10000 and
    // booked with -10000.
    if (IsCancelKind(aType)) {
        acAmount = -acAmount;
        acVat = -acVat;
    }
    try {
        if (rtn != 0) {
            // For a result without a text the method still returns false, with asMsg as the caller
            // passed it.
            const QString text = RequestFailure(rtn);
            if (!text.isEmpty()) {
                asMsg = text;
                TProgressShown::Step(text, 80);
                Progress().Hide();
                PosDialog(text, dtOK, 0);
            }
            // A time-out may follow an approval the network gave.
            if (aType == 0 && rtn == -2) {
                // Cleared before the lambda copies r, so the signature data does not travel on
                // with the copy.
                r.signLength = 0;
                r.pn.clear();
                // The empty number and date ask for the cancel by card and amount. Whatever comes
                // of it, the request counts as failed, and asMsg tells the outcome.
                asMsg = CancelUnanswered(QStringLiteral("TDMSST.RequestApproval_KOC"), r.amount,
                                         [r] { return CancelCard(r, QString(), QString()); });
            }
            return false;
        }
        asMsg = QStringLiteral("메세지 수신 완료");
        TProgressShown::Step(QStringLiteral("전문 수신 완료! 전문 분석중..."), 70);
        TProgressShown::Step(QStringLiteral("전문 내역 기록중..."), 80);
        const TKocesAnswer a = ParseKocesAnswer(aType, answer);
        // The network's own message replaces the earlier text, for refusals as well as approvals.
        asMsg = a.message;
        // Stands before the approval test, so the codes of refused point requests reach the log
        // too.
        if (aType >= 5 && aType <= 8)
            UpdateLog(a.code);
        // A refused point inquiry or cheque is no answer to rely on.
        if (!a.Approved())
            return false;
        // A point inquiry hands its two balances back and books nothing; kind 9 falls through to
        // success without a row.
        if (aType == 4) {
            aCurr = a.usable;
            aTtl = a.accumulated;
        } else if (aType != 9) {
            const TPaymentRow row = RowOf(r, a, acAmount, acVat);
            // The second call is a retry with the same row and runs just when the first one
            // failed.
            if (!BookPaymentRow(row) && !BookPaymentRow(row)) {
                // The customer must not stay charged for a bill without its row.
                const QString lost =
                    aType == 0 ? UnbookedText(CancelCard(r, a.approvalNo.trimmed(), a.date.left(8))
                                                  == TCancelOutcome::Taken,
                                              a.approvalNo)
                               : QStringLiteral("승인은 되었으나 결제 내역을 기록하지 못했습니다. 승인번호 ")
                                     + a.approvalNo + QStringLiteral("를 관리자에게 알려 주십시오.");
                // By now a card approval has been sent its cancel, named by approval number and
                // the first eight characters of the date. For the other kinds nothing is reversed:
                // the text gives the number so that the manager can settle it.
                UpdateLog(QStringLiteral("TDMSST.RequestApproval_KOC  Error:") + lost);
                Progress().Hide();
                PosDialog(lost, dtOK, 0);
                asMsg = lost;
                return false;
            }
        }
        TProgressShown::Step(QStringLiteral("전문 내역 기록완료!"), 90);
        return true;
    } catch (const std::exception& e) {
        // The exception may have come after the network approved, so the text asks to have the
        // approval checked and does not call it refused.
        asMsg = QStringLiteral("결제처리간 예외 발생. 결제 승인 여부를 관리자에게 문의하세요.");
        UpdateLog(QStringLiteral("TDMSST.RequestApproval_KOC  Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
