// TDMSST::RequestApproval_SMARTRO: one request to the SMARTRO network through
// our packet builder, transport and parser (SmartroPacket.h), and the payment
// row of its approval.
#include "payment/uKV_SSTDataModule.h"

#include "config/MyConfig.h"
#include "devices/VanLibraries.h"
#include "engine/uKV_DataModule.h"
#include "payment/ApprovalSteps.h"
#include "payment/SmartroPacket.h"
#include "payment/VanRecordFields.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"
#include "platform/uKV_Common.h"

#include <QCryptographicHash>

#include <map>

namespace {

// Indexed by request kind 0 to 9, in step with kBuildFailures. CancelCard takes entry 1 directly,
// and a signed sale replaces entry 0 with its own structure.
const char* const kStructures[] = {"신용승인", "신용승인취소", "현금영수증승인", "현금영수증승인취소", "보너스조회",
                                   "보너스누적", "보너스누적취소", "보너스사용", "보너스사용취소", "수표조회"};
const char* const kBuildFailures[] = {
    "승인요청 Error. <%s>",          "승인취소요청 Error. <%s>",     "현금승인요청 Error. <%s>",
    "현금승인취소 Error.<%s>",        "보너스조회요청 Error. <%s>",   "보너스적립요청 Error. <%s>",
    "보너스적립취소요청 Error. <%s>", "보너스사용 Error. <%s>",       "보너스사용취소요청 Error. <%s>",
    "수표조회요청 Error. <%s>"};

// Whole won without separators; the fraction only when there is one.
QString AmountText(Currency amount)
{
    // A whole amount such as 1000 goes out as "1000", without a decimal point.
    if (amount == amount.truncWon())
        return QString::number(amount.truncWon().wholeWon());
    // Four decimals are written and the trailing zeros cut: 1000.5 becomes "1000.5000", then
    // "1000.5".
    QString text = QString::number(double(amount.raw()) / Currency::Scale, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// Card kinds 0 and 1 give "00" and the cheque gives "02" whatever the text. For the others the
// length decides: 11 characters in a cash receipt (limit 13) give "02", 37 give "00"; for points
// the limit is 16, so 16 characters still give "02".
QString EntryMode(qint8 kind, const QString& card)
{
    if (kind <= 1)
        return QStringLiteral("00");
    if (kind == 9)
        return QStringLiteral("02");
    const int threshold = kind <= 3 ? 13 : 16;
    return card.size() > threshold ? QStringLiteral("00") : QStringLiteral("02");
}

QString OriginalDate(const QString& date)
{
    return strPadR(VanRecord::SixCharacterDate(date), 6);
}

// The signature as the pad window hands it to the sale screen's fields.
struct TPadSignature {
    QString data, padVersion, hash;
};

// Fills b with the request of one kind. The structure must suit the kind, because the builder
// refuses a field its structure lacks. On false the builder may be half filled and its error text
// tells why; the packet must not be sent then.
bool Build(TSmartroBuilder& b, const QString& structure, qint8 kind, Currency amount, const QString& card,
           const QString& month, const QString& ogAvn, const QString& ogDt, const TPadSignature* sign)
{
    if (!b.LoadPacketStruct(structure))
        return false;
    const QString terminal = gConfig.VANNumber[gConfig.VANIndex];
    const QString mode = EntryMode(kind, card);
    const QString money = AmountText(amount);
    // Collected first so that one loop below sets them all; their order here is their order in the
    // packet.
    std::vector<std::pair<QString, QString>> fields;
    switch (kind) {
    // Only the sale carries MESSAGE HEADER. The cancel structure has no such field and would
    // refuse it.
    case 0:
        fields = {{QStringLiteral("MESSAGE HEADER"), QStringLiteral("POS")}, {QStringLiteral("단말기번호"), terminal},
                  {QStringLiteral("POS ENTRY MODE"), mode}, {QStringLiteral("TRACK DATA"), card},
                  {QStringLiteral("할부기간"), month}, {QStringLiteral("승인금액"), money}};
        break;
    case 1:
        fields = {{QStringLiteral("단말기번호"), terminal}, {QStringLiteral("POS ENTRY MODE"), mode},
                  {QStringLiteral("TRACK DATA"), card}, {QStringLiteral("할부기간"), month},
                  {QStringLiteral("승인금액"), money}, {QStringLiteral("원거래승인번호"), ogAvn},
                  {QStringLiteral("원거래승인일자"), OriginalDate(ogDt)}};
        break;
    case 2: case 3:
        fields = {{QStringLiteral("단말기번호"), terminal}, {QStringLiteral("POS ENTRY MODE"), mode},
                  {QStringLiteral("TRACK DATA"), card}, {QStringLiteral("사용구분"), month},
                  {QStringLiteral("승인금액"), money}};
        // The cash receipt cancel packs its original into FILLER: 39 blanks, "CACN", the date as
        // given, the number padded to 12 and "1". With an eight-character date and a number of at
        // most twelve characters that makes 64. The date is not shortened here as it is for the
        // card cancel.
        if (kind == 3)
            fields.push_back({QStringLiteral("FILLER"), QString(39, u' ') + QStringLiteral("CACN") + ogDt
                                                            + strPadR(ogAvn, 12) + QStringLiteral("1")});
        break;
    case 4:
        fields = {{QStringLiteral("단말기번호"), terminal}, {QStringLiteral("POS ENTRY MODE"), mode},
                  {QStringLiteral("TRACK DATA"), card}, {QStringLiteral("보너스구분"), QStringLiteral("1")}};
        break;
    case 9:
        // The cheque inquiry reuses the card parameters: card and month joined are the cheque
        // data, ogDt is its date and ogAvn its type code. A date of six characters or fewer is
        // sent as "000000".
        fields = {{QStringLiteral("단말기번호"), terminal}, {QStringLiteral("POS ENTRY MODE"), mode},
                  {QStringLiteral("수표구분"), QStringLiteral("00")}, {QStringLiteral("수표정보"), card + month},
                  {QStringLiteral("수표발생일자"),
                   strPadR(ogDt.size() > 6 ? ogDt.mid(2, 6) : QStringLiteral("000000"), 6)},
                  {QStringLiteral("권종코드"), strPadR(ogAvn, 2)}, {QStringLiteral("수표금액"), money}};
        break;
    default:   // points earned (5, 6) or used (7, 8)
        fields = {{QStringLiteral("단말기번호"), terminal}, {QStringLiteral("POS ENTRY MODE"), mode},
                  {QStringLiteral("TRACK DATA"), card}, {QStringLiteral("승인금액"), money},
                  {QStringLiteral("보너스구분"), QStringLiteral("1")}};
        // The structures for using points have no 사용구분, so it is added for the earning kinds only.
        if (kind == 5 || kind == 6)
            fields.push_back({QStringLiteral("사용구분"), QStringLiteral("01")});
        // Both point cancels name the approval they undo; the inquiry and the plain point requests
        // have nothing to name.
        if (kind == 6 || kind == 8) {
            fields.push_back({QStringLiteral("원거래승인번호"), ogAvn});
            fields.push_back({QStringLiteral("원거래승인일자"), OriginalDate(ogDt)});
        }
        break;
    }
    for (const auto& [name, value] : fields)
        if (!b.SetFieldValue(name, value))
            return false;
    // The image text carries a four-digit length, so it may have at most 9999 bytes: 7497 raw
    // bytes make 9996 in base64 and fit, 7498 make 10000 and are refused. Only 신용승인_사인패드 takes
    // these three fields.
    if (sign)
        return b.SetFieldValueLengthed(QStringLiteral("사인이미지데이터"), 4, sign->data)
            && b.SetFieldValue(QStringLiteral("사인패드기기번호"), sign->padVersion)
            && b.SetFieldValue(QStringLiteral("해쉬코드"), sign->hash);
    return true;
}

// "보너스점수": accumulated, usable and this request's points, nine digits each.
bool ReadPoints(const QString& field, int& accumulated, int& usable, int& points)
{
    // A short field fails here, since an empty or cut-off part is no number.
    // "000001500000001200000000300" reads as 1500, 1200 and 300.
    bool a = false, u = false, p = false;
    accumulated = field.mid(0, 9).toInt(&a);
    usable = field.mid(9, 9).toInt(&u);
    points = field.mid(18, 9).toInt(&p);
    return a && u && p;
}

// The cancel of a card approval: of the one given (its number and date),
// or of a request whose answer never came (no number: the network matches
// the card and amount).
TCancelOutcome CancelCard(Currency amount, const QString& card, const QString& month, const QString& ogAvn,
                          const QString& ogDt)
{
    // Uses its own builder, transport and parser, so it can run while the caller still holds the
    // failed or unbooked request. No signature is sent with a cancel.
    TSmartroBuilder b;
    if (!Build(b, QString::fromUtf8(kStructures[1]), 1, amount, card, month, ogAvn, ogDt, nullptr))
        return TCancelOutcome::NoAnswer;
    TVANComm comm;
    const QByteArray answer = comm.OnTransaction(QStringLiteral("REAL"), b.GetPacketString());
    TSmartroParser parser;
    if (answer.isEmpty() || !parser.LoadPacketStruct(QString::fromUtf8(kStructures[1]))
        || !parser.PacketStringParser(answer))
        return TCancelOutcome::NoAnswer;
    // Only "00" counts as taken. A refusal is reported like silence, so NoAnswer means the cancel
    // is not confirmed, not that the network never heard it.
    return parser.GetFieldValue(QStringLiteral("응답코드")) == u"00" ? TCancelOutcome::Taken : TCancelOutcome::NoAnswer;
}

} // namespace

QString TDMSST::SMARTRO_BACDNM(const QString& code)
{
    static const std::map<int, const char*> names{
        {170, "국민카드사"}, {171, "NH카드사"}, {172, "씨티카드"}, {173, "수협"}, {175, "우리카드"},
        {176, "씨티은행"}, {177, "신세계한미"}, {200, "해외카드"}, {203, "해외카드(LG)"}, {300, "신한카드"},
        {400, "BC카드사"}, {505, "외환카드사"}, {506, "광주은행"}, {507, "제주은행"}, {508, "전북은행"},
        {511, "조흥은행"}, {514, "신한카드"}, {516, "주택은행"}, {521, "하나SK카드"}, {522, "산은캐피탈"},
        {1100, "롯데아멕스카드"}, {1200, "현대카드사"}, {1300, "삼성카드사"}, {1400, "롯데카드사"},
        {7300, "LG My Point"}, {7301, "LG정유"}, {7302, "LG 보너스클럽"}, {7400, "OK CashBag"},
        {7500, "드림라이프카드"}, {7900, "ALL@카드"}, {8002, "뱅크타운(수표조회)"}, {8003, "금융결제원(직불)"},
        {9100, "Secutec"}, {9200, "KT"}, {9300, "INTERBANK"}, {9400, "KTF"}};
    bool ok = false;
    // Compared as a number, so "0170" and " 170 " both find entry 170. Text that is no number
    // skips the lookup and gets the fallback name.
    const int n = code.trimmed().toInt(&ok);
    const auto it = ok ? names.find(n) : names.end();
    return it == names.end() ? QStringLiteral("기타") : QString::fromUtf8(it->second);
}

// Runs the checks, takes a signature if needed, builds and sends the packet, reads the answer and
// books the row. A card sale that may have been approved without reaching its row is followed by a
// cancel. aCurr and aTtl are written by the point inquiry alone.
bool TDMSST::RequestApproval_SMARTRO(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                                     const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                                     const QString& /*asPwd*/, const QString& asTp, bool bDirSign,
                                     const QDateTime& /*aSaleDt*/, QString& asMsg, int& aCurr, int& aTtl)
{
    if (!gbActiveVAN || !gHandleVAN) {
        PosDialog(QStringLiteral("VAN 모듈(SMTPM.dll)이 로드되지 않았습니다!"), dtOK, 2000);
        UpdateLog(QStringLiteral("VANModule(smartro) Error."));
        return false;
    }
    // A new card sale waits until ClearUnresolved agrees; when it does not, nothing is sent. Other
    // kinds skip this step.
    if (aType == 0 && !ClearUnresolved(QStringLiteral("TDMSST.RequestApproval_SMARTRO"), acAmount, asMsg))
        return false;
    Progress().SetBigStat(QStringLiteral("인터넷 상태 확인중..."), 100);
    Progress().SetBigPos(20, 1);
    // Without a CM object the connection check is passed over and the request goes on.
    if (CM && !CM->CheckPingWhile()) {
        PosDialog(QStringLiteral("현재 인터넷 연결이 되지 않아 카드 승인을 받을 수 없습니다. 잠시 후에 다시 시도해 보세요."),
                  dtOK, 3000);
        Progress().Hide();
        return false;
    }
    Progress().SetBigStat(QStringLiteral("전문 전송, 수신대기중..."), 100);
    Progress().SetBigPos(25, 1);
    // aType indexes kStructures and kBuildFailures below, so this test must stay ahead of them.
    if (aType < 0 || aType > 9)
        return false;

    // Only a card sale without bDirSign asks for the pad. The flag also selects the structure, the
    // message spacing and what is logged.
    const bool signs = aType == 0 && !bDirSign;
    QString structure = QString::fromUtf8(kStructures[aType]);
    std::optional<TPadSignature> sign;
    // Declared out here so that, once started, it lives until the function returns, through
    // sending and booking.
    std::optional<TProgressShown> progress;
    if (signs) {
        // No signature ends the request before anything has gone to the network, so there is
        // nothing to cancel.
        const std::optional<QByteArray> data = TakeSignature(acAmount, asCard, asMonth, false);
        if (!data)
            return false;
        const QByteArray text = data->toBase64();
        // The hash is taken over the base64 text, not the raw signature bytes, and only the first
        // 32 of its 64 hex digits are sent.
        sign = TPadSignature{QString::fromLatin1(text), QStringLiteral("KVPAD01"),
                             QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256)
                                                     .toHex()
                                                     .left(32))};
        progress.emplace();
        TProgressShown::Step(QStringLiteral("전송 준비중..."), 1);
        TProgressShown::Step(QStringLiteral("전문 생성중..."), 15);
        // The parser loads this same name later, so the answer to a signed sale must begin with it
        // too.
        structure = QStringLiteral("신용승인_사인패드");
    }

    TSmartroBuilder builder;
    // A null signature pointer makes Build leave out the three signature fields.
    if (!Build(builder, structure, aType, acAmount, asCard, asMonth, asOgAvn, asOgDt, sign ? &*sign : nullptr)) {
        const QString reason = builder.GetLastErrorString();
        asMsg = QString::fromUtf8(kBuildFailures[aType]).replace(QStringLiteral("%s"), reason);
        if (signs)
            asMsg += QStringLiteral("\n\r[카드승인] 버튼을 눌러 다시 진행해주세요.");
        if (aType == 2)
            UpdateLog(QStringLiteral("현금승인요청 Error1. <") + reason + QStringLiteral(">"));
        return false;
    }
    // Kept for the log below as well as for sending.
    const QByteArray sent = builder.GetPacketString();
    TVANComm comm;
    const QByteArray answer = comm.OnTransaction(QStringLiteral("REAL"), sent);
    if (answer.isEmpty()) {
        asMsg = comm.GetLastErrorString();
        if (aType == 2)
            UpdateLog(QStringLiteral("현금승인요청 Error2==>") + asMsg);
        // No answer may follow an approval the network gave.
        if (aType == 0) {
            // No approval number is known here, so the cancel goes out with an empty number and
            // today's date in place of the original's.
            const QString today = Clock().now().toString(QStringLiteral("yyyyMMdd"));
            // Its text replaces the transport error in asMsg. The lambda holds copies of its
            // values and so does not depend on this call's locals.
            asMsg = CancelUnanswered(QStringLiteral("TDMSST.RequestApproval_SMARTRO"), acAmount,
                                     [acAmount, asCard, asMonth, today] {
                                         return CancelCard(acAmount, asCard, asMonth, QString(), today);
                                     });
        }
        return false;
    }
    const bool cancel = IsCancelKind(aType);
    TSmartroParser parser;
    int accumulated = 0, usable = 0, points = 0;
    // A field the answer lacks reads as empty, so an answer without 응답코드 is treated as a refusal.
    const auto field = [&parser](const char* name) { return parser.GetFieldValue(QString::fromUtf8(name)); };
    const bool pointKind = aType >= 4 && aType <= 8;
    // The structure is loaded first because the parser compares the answer's name with it. Points
    // are demanded only from an approval; a refusal without them must still reach the branch that
    // passes on the network's message.
    if (!parser.LoadPacketStruct(structure) || !parser.PacketStringParser(answer)
        || (pointKind && field("응답코드") == u"00" && !ReadPoints(field("보너스점수"), accumulated, usable, points))) {
        // An empty parser error means the packet itself was readable and ReadPoints failed.
        asMsg = parser.GetLastErrorString().isEmpty() ? QStringLiteral("보너스점수 오류") : parser.GetLastErrorString();
        if (signs)
            UpdateLog(QStringLiteral("TDMSST.RequestApproval_SMARTRO  Error:") + asMsg);
        if (aType == 2)
            UpdateLog(QStringLiteral("현금승인요청 Error3==>") + asMsg);
        return false;
    }
    // Only signed sales and card cancels are logged. The sent packet has its card in TRACK DATA,
    // which SmartroLoggedPacket masks; the answer may repeat it in another field, so the text is
    // also searched for asCard.
    if (signs || aType == 1) {
        const QString label = signs ? QStringLiteral("전문 Log 사인후 ") : QStringLiteral("전문 Log 승인취소 ");
        UpdateLog(label + QStringLiteral("발신패킷:") + SmartroLoggedPacket(sent, MaskCard));
        UpdateLog(label + QStringLiteral("수신패킷:") + MaskCardIn(SmartroLoggedPacket(answer, MaskCard), asCard));
    }
    QString message = field("응답메시지1");
    if (aType <= 1)
        message += (signs ? QStringLiteral(" ") : QString()) + field("응답메시지2");
    if (field("응답코드") != u"00") {
        asMsg = message;
        if (aType == 2)
            UpdateLog(QStringLiteral("현금승인요청 응답오류==>") + message);
        return false;
    }
    // An approved signed sale, card cancel, point use or its cancel, and the inquiries leave asMsg
    // as the caller set it.
    if ((aType == 0 && !signs) || aType == 2 || aType == 3 || aType == 5 || aType == 6)
        asMsg = message;
    // An inquiry moves no money, so it returns before any row is booked; the cheque does the same
    // below.
    if (aType == 4) {
        aTtl = accumulated;
        aCurr = usable;
        return true;
    }
    if (aType == 9)
        return true;
    // Cancels book negative sums: a cancelled 10000 goes into the row as -10000.
    const int sign1 = cancel ? -1 : 1;
    // Only the cash receipt approval has its number in 승인번호_현금; its cancel reads 승인번호 like the
    // rest.
    TPaymentRow row{.type = PaymentTypeOf(aType, asTp), .cashType = CashTypeOf(aType, asMonth), .card = asCard,
                    .date = field("매출일자"), .approvalNo = field(aType == 2 ? "승인번호_현금" : "승인번호"),
                    .amount = acAmount * sign1, .month = asMonth};
    // The VAT source differs by kind. Cards take DM->TempVat, which must already hold this
    // request's VAT; points take acVat; cash receipts work it out, so 10000 has a net of 9090.9,
    // cut to 9090, and a VAT of 910.
    if (aType <= 1) {
        row.issuerCode = field("발급사코드");
        row.issuerName = field("발급사명");
        row.acquirerCode = field("매입사코드");
        row.acquirerName = SMARTRO_BACDNM(row.acquirerCode);
        row.vat = DM->TempVat * sign1;
    } else if (aType <= 3) {
        // The receipt's VAT: the amount less its net, the net cut to whole won.
        row.vat = (acAmount - (acAmount * 10 / 11).truncWon()) * sign1;
        // For a cash receipt asMonth carried 사용구분, which CashTypeOf has already used, so it must
        // not stay in the row as a month.
        row.month.clear();
    } else {
        row.issuerCode = field("발급사코드");
        row.issuerName = field("발급사명");
        row.acquirerCode = field("매입사코드");
        row.acquirerName = SMARTRO_BACDNM(row.acquirerCode);
        row.vat = acVat * sign1;
        // The answer has one points figure, so both fields get it and computOn marks the kinds
        // that use points. Unlike the amounts it is not multiplied by the cancel sign.
        row.saved = row.used = points;
        row.current = accumulated;
        row.computOn = aType >= 7;
        if (aType == 6)
            row.month.clear();
    }
    // A failed booking is tried once more. If that fails too, a card sale is cancelled by its own
    // number and date, while for other kinds the staff are only given the approval number. The
    // result is false although the network approved.
    if (!BookPaymentRow(row) && !BookPaymentRow(row)) {
        // The customer must not stay charged for a bill without its row.
        asMsg = aType == 0 ? UnbookedText(CancelCard(acAmount, asCard, asMonth, row.approvalNo.trimmed(), row.date)
                                              == TCancelOutcome::Taken,
                                          row.approvalNo)
                           : QStringLiteral("승인은 되었으나 결제 내역을 기록하지 못했습니다. 승인번호 ") + row.approvalNo
                                 + QStringLiteral("를 관리자에게 알려 주십시오.");
        UpdateLog(QStringLiteral("TDMSST.RequestApproval_SMARTRO  Error:") + asMsg);
        Progress().Hide();
        PosDialog(asMsg, dtOK, 0);
        return false;
    }
    return true;
}
