/*
 * Builds a request record field by field, masks a finished record for the log and reads the
 * answer. Masking finds its fields by the widths the builder wrote, so a width changed in one has
 * to be changed in the other. The length prefix of kinds 0 to 3 lies outside the record: the
 * builder adds it last, and masking and parsing step over it first.
 */
#include "payment/KsRecords.h"

#include "payment/VanRecordFields.h"
#include "platform/CodePage.h"

namespace {

using VanRecord::Amount;
using VanRecord::Bare;
using VanRecord::Blanks;
using VanRecord::SixCharacterDate;
using VanRecord::Text;

constexpr char kStx = '\x02';
constexpr char kFs = '\x1c';
const QByteArray kEnd("\x03\r", 2);
// 1 + 2 + 10 + 8 + 6 bytes, the head that BuildKsRequest writes for every kind.
constexpr int kHeadBytes = 27;    // STX, code, terminal, store, message index
constexpr int kCardBytes = 37;

bool IsPointKind(qint8 kind)
{
    return kind >= 4 && kind <= 8;
}

// Where the card or identity field stands in the record (0-based), or -1.
int CardAt(const QByteArray& record)
{
    // Cash receipts have two single-byte marks before the field, cards and points one. The cheque
    // record has no such field, and a record too short to hold it is left alone.
    const QByteArray code = record.mid(1, 2);
    if (code == "bq" || code == "bs")
        return kHeadBytes + 2;
    if (code == "DK" || record.size() < kHeadBytes + 1 + kCardBytes)
        return -1;
    return kHeadBytes + 1;
}

QByteArray PointKindField(const TKsRequest& r)
{
    // Kinds 7 and 8 send a fixed mark and ignore tp.
    if (r.kind == 7 || r.kind == 8)
        return "21";
    return r.tp == u"1" ? "01" : "02";
}

} // namespace

QString KsRequestCode(qint8 kind)
{
    static const char* const codes[] = {"NA", "NC", "bq", "bs", "be", "ba", "bc", "bi", "bk", "DK"};
    return kind >= 0 && kind <= 9 ? QLatin1String(codes[kind]) : QString();
}

bool KsHasLengthPrefix(qint8 kind)
{
    return kind >= 0 && kind <= 3;
}

int KsKindFlag(qint8 kind)
{
    return kind == 0 || kind == 1 ? 4 : 1;
}

QByteArray BuildKsRequest(const TKsRequest& r)
{
    const QString code = KsRequestCode(r.kind);
    if (code.isEmpty())
        return {};
    QByteArray s = kStx + code.toLatin1() + Text(r.vanNumber, 10) + Text(r.store, 8) + Text(r.msgIdx, 6);
    const bool cancel = r.kind == 1 || r.kind == 3 || r.kind == 6 || r.kind == 8;
    if (r.kind == 0 || r.kind == 1) {
        s += "S" + Text(r.card, kCardBytes) + kFs + Text(r.month, 2) + Amount(r.amount, 9) + "000000000" + "AA"
           + QByteArray(16, '0');
        // The two tails differ in length, 44 bytes for a cancel and 98 for an approval. The
        // signature check in RequestApproval_KS counts on the approval's total of 227, so a
        // changed width here must be changed there too.
        if (cancel)
            s += Text(r.ogAvn, 8) + Text(SixCharacterDate(r.ogDt), 6) + Blanks(6 + 13 + 1 + 6 + 4);
        else
            s += Blanks(6 + 13 + 1 + 40 + 20 + 10 + 4 + 4);
        s += "83" + QByteArray("00") + Blanks(16) + Blanks(2) + (cancel ? QByteArray() : r.sign) + kFs;
    } else if (r.kind == 2 || r.kind == 3) {
        // The amount is sent split and whole: 11000 won with 1000 vat gives 10000, 1000, zeros and
        // 11000. An identity of 13 characters counts as keyed, a longer one as swiped.
        s += "0" + QByteArray(r.card.size() > 13 ? "S" : "K") + Text(r.card, kCardBytes) + kFs
           + Amount(r.amount - r.vat, 9) + Amount(r.vat, 9) + "000000000" + Amount(r.amount, 9)
           + (r.month == u"00" ? "0" : "1");
        // A cancel inserts 27 bytes here, which moves everything after them.
        if (cancel)
            s += Text(r.ogAvn, 9) + Blanks(12) + Text(SixCharacterDate(r.ogDt), 6);
        s += "S" + Blanks(37) + kFs + Blanks(6 + 2 + 30);
        s += cancel ? "ADSLCNCL" + Blanks(53) + "01" : Blanks(67);
    } else if (IsPointKind(r.kind)) {
        s += QByteArray(r.card.size() > 20 ? "S" : "K") + Text(r.card, kCardBytes) + kFs + Amount(r.amount, 9)
           + PointKindField(r) + Text(r.ogAvn, 12) + Text(cancel ? SixCharacterDate(r.ogDt) : r.ogDt, 6)
           + Text(r.pwd, 16) + Blanks(6) + "30" + Blanks(2) + Blanks(16);
    } else {   // cheque inquiry
        // Month holds bank and branch in one text: "041234" is sent as "04" and "1234".
        s += Text(r.card, 8) + Text(r.month.left(2), 2) + Text(r.month.mid(2, 4), 4) + Text(r.ogAvn, 2)
           + Amount(r.amount, 10) + Text(r.ogDt.left(6), 6) + (r.pwd.isEmpty() ? QByteArray("000000") : Text(r.pwd, 6))
           + Blanks(20);
    }
    s += kEnd;
    // The length counts from STX through the closing CR but not its own four digits, so it comes
    // after kEnd: an unsigned card approval gets "0227".
    if (KsHasLengthPrefix(r.kind))
        s.prepend(QByteArray::number(s.size()).rightJustified(4, '0'));
    return s;
}

QByteArray MaskedKsRequest(const QByteArray& request, const std::function<QString(const QString&)>& mask)
{
    // A record that does not start with STX has its four length digits in front.
    const int prefix = request.startsWith(kStx) ? 0 : 4;
    QByteArray record = request.mid(prefix);
    const int at = CardAt(record);
    if (at < 0)
        return request;
    const QString card = CodePage::fromCp949(record.mid(at, kCardBytes)).trimmed();
    // The masked text is padded back to 37 bytes, so the password offset below still holds.
    record.replace(at, kCardBytes, Text(card.isEmpty() ? QString() : mask(card), kCardBytes));
    const QByteArray code = record.mid(1, 2);
    // In point records the password starts at 27 + 1 + 37 + 1 + 9 + 2 + 12 + 6 = 95, behind the
    // approval number and date.
    if (code == "bi" || code == "bk" || code == "be" || code == "ba" || code == "bc")
        record.replace(kHeadBytes + 1 + kCardBytes + 1 + 9 + 2 + 12 + 6, 16, Blanks(16));
    return request.left(prefix) + record;
}

TKsAnswer ParseKsAnswer(qint8 kind, const QByteArray& answer)
{
    // Dropping the prefix lets the positions below, which are 1-based, serve prefixed and bare
    // answers alike.
    const QByteArray a = KsHasLengthPrefix(kind) ? answer.mid(4) : answer;
    const auto field = [&a](int position, int width) { return Bare(VanRecord::Field(a, position, width)); };
    TKsAnswer r;
    r.result = VanRecord::Field(a, 28, 1);
    r.message = VanRecord::Field(a, 39, 32).trimmed();
    if (IsPointKind(kind)) {
        r.date = field(29, 10);
        r.approvalNo = field(71, 12);
        // The name is cut from the first 16 bytes of the area already read as the message.
        r.issuerName = r.acquirerName = field(39, 16);
        r.issuerCode = r.acquirerCode = QStringLiteral("06");
        r.points = VanRecord::Number(field(83, 9));
        r.usable = VanRecord::Number(field(92, 9));
        r.accumulated = VanRecord::Number(field(101, 9));
    } else if (kind >= 0 && kind <= 3) {
        r.date = field(29, 6);
        // The widths equal those the cancel record sends back: 8 for cards, 9 for cash receipts.
        r.approvalNo = kind <= 1 ? field(71, 8) : field(72, 9);
        r.issuerName = field(79, 16);
        r.issuerCode = field(95, 2);
        r.acquirerName = field(97, 16);
        r.acquirerCode = field(113, 2);
    }
    return r;
}
