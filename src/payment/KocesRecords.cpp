/*
 * Turns a request into the ordered texts of a library call and cuts the fixed-width answer back
 * into named values. The kind number picks the argument list, the answer size and the offsets
 * read, so a changed layout has to be carried through all three. Offsets into the answer are
 * 0-based, and nothing is kept between calls.
 */
#include "payment/KocesRecords.h"

#include "payment/VanRecordFields.h"
#include "platform/CodePage.h"

namespace {

using VanRecord::Bare;
using VanRecord::Text;

// Whole won without separators or leading zeros.
QByteArray Won(Currency amount)
{
    return QByteArray::number(amount.truncWon().wholeWon());
}

// A text argument as it stands, in the code page.
QByteArray Plain(const QString& text)
{
    return CodePage::toCp949(text);
}

// "S" for a text longer than the threshold (swiped), else "K".
QByteArray Swipe(const QString& card, int threshold)
{
    return card.size() > threshold ? "S" : "K";
}

} // namespace

QString KocesRequestCode(qint8 kind)
{
    // The index is the kind, so the order is fixed and the bound below has to follow the table's
    // length.
    static const char* const codes[] = {"D7", "D8", "H1", "H2", "M5", "MS", "MR", "M3", "M4"};
    return kind >= 0 && kind <= 8 ? QLatin1String(codes[kind]) : QString();
}

QList<QByteArray> KocesArguments(const TKocesRequest& r)
{
    const QByteArray code = KocesRequestCode(r.kind).toLatin1();
    const QByteArray terminal = Plain(r.vanNumber);
    const QByteArray index = r.msgIdx.toLatin1();
    const QByteArray card = Text(r.card, 40);
    switch (r.kind) {
    case 0:
    case 1: {
        // A signature belongs to an approval alone: kind 1 with a signLength of 500 still sends
        // "0", an empty pn and a length of "0".
        const bool signedRequest = r.kind == 0 && r.signLength > 0;
        return {code, terminal, index, card, "S", Plain(r.month), Won(r.amount), Won(r.vat), "0", Plain(r.ogAvn),
                Plain(r.ogDt), signedRequest ? "1" : "0", signedRequest ? r.pn : QByteArray(),
                QByteArray::number(r.kind == 0 ? r.signLength : 0)};
    }
    case 2:
    case 3:
        return {code, terminal, index, card, Won(r.amount), "0", Won(r.vat), r.month == u"00" ? "0" : "1",
                Swipe(r.card, 17)};
    // Kind 4 has no earlier approval to name, so both of its original fields go out empty. The
    // swipe threshold differs within the group: a card text of 18 characters is "S" for kind 5 but
    // "K" for kind 6.
    case 4: case 5: case 6: case 7: case 8:
        return {code, terminal, index, card, Won(r.amount), r.kind == 4 ? QByteArray() : Plain(r.ogDt),
                r.kind == 4 ? QByteArray() : Plain(r.ogAvn), Swipe(r.card, r.kind <= 5 ? 17 : 18), "01",
                r.tp == u"1" ? "01" : "02", Text(r.pwd, 16)};
    case 9:
        return {terminal, index, "4", Text(r.card, 8), Text(r.month, 6), Text(r.ogAvn, 2),
                VanRecord::Amount(r.amount, 8), Text(r.ogDt, 6), Text(r.pwd, 6)};
    default:
        return {};
    }
}

int KocesAnswerBytes(qint8 kind)
{
    if (kind == 0 || kind == 1)
        return 367;
    if (kind == 2 || kind == 3)
        return 192;
    if (kind >= 4 && kind <= 8)
        return 233;
    return 175;
}

TKocesAnswer ParseKocesAnswer(qint8 kind, const QByteArray& record)
{
    // A field is its bytes up to the first zero byte.
    const auto field = [&record](int offset, int width) {
        // mid() stops at the end of the record, so a short answer yields short or empty fields,
        // not a read past its end.
        QByteArray bytes = record.mid(offset, width);
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return VanRecord::Field(bytes, 1, int(bytes.size()));
    };
    const auto number = [&field](int offset, int width) { return VanRecord::Number(field(offset, width)); };
    TKocesAnswer a;
    a.code = field(61, 4);
    if (kind == 0 || kind == 1) {
        a.approvalNo = Bare(field(77, 12));
        a.date = Bare(field(89, 8));
        a.message = field(105, 32).trimmed();
        a.issuerCode = Bare(field(149, 4));
        a.issuerName = Bare(field(153, 12));
        a.acquirerCode = Bare(field(165, 4));
        a.acquirerName = Bare(field(169, 8));
    } else if (kind == 2 || kind == 3) {
        a.date = Bare(field(65, 8));
        a.approvalNo = Bare(field(79, 12));
        a.message = field(91, 80).trimmed();
        // No issuer is read from a cash receipt's answer; fixed values stand in for both parties.
        a.issuerCode = a.acquirerCode = QStringLiteral("00");
        a.issuerName = a.acquirerName = QStringLiteral("현금영수증");
    } else if (kind >= 4 && kind <= 8) {
        a.date = Bare(field(65, 8));
        // The point answer names one company, which serves as issuer and acquirer alike.
        a.issuerCode = a.acquirerCode = Bare(field(79, 2));
        a.issuerName = a.acquirerName = Bare(field(81, 8));
        a.earned = number(89, 9);
        a.usable = number(98, 9);
        a.accumulated = number(107, 9);
        a.saleRate = number(116, 9);
        a.approvalNo = Bare(field(125, 20));
        a.message = field(164, 48).trimmed();
    } else {
        // The cheque inquiry yields a code and a message; the other members keep their defaults.
        a.message = field(114, 40).trimmed();
    }
    return a;
}
