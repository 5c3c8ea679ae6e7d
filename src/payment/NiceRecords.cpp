/*
 * Builds the fixed-width request, the reversal and the copy for the log, and cuts up the answer,
 * all by byte position and without stored state. BuildNiceRequest and BuildNiceReversal choose a
 * header and a body by kind and join them; ParseNiceAnswer needs the same kind to know the
 * answer's layout. MaskedNiceRequest gets no kind, so it reads the transaction code back from the
 * record. Its positions follow from the widths the header and body builders write, and both sides
 * have to change together.
 */
#include "payment/NiceRecords.h"

#include "payment/VanRecordFields.h"
#include "platform/CodePage.h"

namespace {

using VanRecord::Amount;
using VanRecord::Bare;
using VanRecord::Blanks;
using VanRecord::SixCharacterDate;
using VanRecord::Text;

// The characters before the first "=", or the whole text without one.
QString NumberPart(const QString& card)
{
    const qsizetype eq = card.indexOf(u'=');
    return eq < 0 ? card : card.left(eq);
}

// Comes to 55 bytes, 4 + 3 + 10 + 10 + 4 + 2 + 2 + 10 + 10, so a body starts at position 56 and
// the transaction code at 32. MaskedNiceRequest relies on both.
QByteArray Header(const TNiceRequest& r, const QByteArray& length, const char* head, const char* messageType,
                  const char* transaction)
{
    const QByteArray terminal = Text(r.vanNumber, 10);
    return length + head + terminal + r.time.toString(QStringLiteral("MMddhhmmss")).toLatin1() + messageType
         + transaction + "H1" + Blanks(10) + terminal;
}

// Pads but does not cut, so n has to stay at or below 9999 to keep the field four digits wide.
QByteArray Length(int n)
{
    return QByteArray::number(n).rightJustified(4, '0');
}

QByteArray CardBody(const TNiceRequest& r, Currency vat)
{
    const bool cancel = r.kind == 1;
    // A signLength of 0 still counts as signed. A cancel goes out unsigned whatever its
    // signLength.
    const bool signedForm = r.kind == 0 && r.signLength >= 0;
    // Unlike NumberPart, the closing 19-character field gets no number when the card text has no
    // "=".
    const qsizetype eq = r.card.indexOf(u'=');
    // The 34 covers what this body writes after the length field, 1 + 10 + 4 + 19 bytes. A
    // signature of 500 bytes gives "0534"; its data is not part of the record built here.
    return "A" + QByteArray("37") + Text(r.card, 37) + Text(r.month, 2) + "000000000" + Amount(vat, 9)
         + Amount(r.amount, 9) + (cancel ? Text(r.ogAvn, 8) : Blanks(8))
         + (cancel ? Text(SixCharacterDate(r.ogDt), 6) : Blanks(6)) + Blanks(12) + Text(r.regNo, 10) + Blanks(13)
         + Blanks(16) + Blanks(30) + Blanks(20) + Blanks(1) + (signedForm ? "Y" : "N")
         + (signedForm ? Length(r.signLength + 34) : QByteArray("0034")) + "1" + Text(r.vanNumber, 10)
         + r.time.toString(QStringLiteral("mmss")).toLatin1() + Text(eq < 0 ? QString() : r.card.left(eq), 19);
}

QByteArray CashBody(const TNiceRequest& r)
{
    const bool cancel = r.kind == 3;
    // The number is padded to 32 before the "=", which keeps the later fields in place for shorter
    // numbers. A cancel skips the first character of ogAvn and sends the next eight.
    return QByteArray(r.card.size() > 13 ? "A" : "@") + "37" + Text(NumberPart(r.card), 32) + "=" + "0000"
         + (r.month == u"00" ? "01" : "02") + "000000000" + Amount(r.vat, 9) + Amount(r.amount, 9)
         + (cancel ? Text(r.ogAvn.mid(1, 8), 8) : Blanks(8)) + (cancel ? Text(SixCharacterDate(r.ogDt), 6) : Blanks(6))
         + (cancel ? Text(QStringLiteral("CASH1"), 12) : Blanks(12))
         + (cancel ? Text(r.regNo, 10) : QByteArray("0000000000")) + Blanks(13 + 16 + 30 + 20 + 1);
}

QByteArray ChequeBody(const TNiceRequest& r)
{
    return "@" + QByteArray("00") + Text(r.ogAvn, 2) + Text(r.card, 8) + Text(r.month.left(2), 2)
         + Text(r.month.mid(2, 4), 4) + Text(r.ogDt, 6) + Blanks(13) + Amount(r.amount, 9)
         + (r.pwd.isEmpty() ? QByteArray("000000") : Text(r.pwd, 6)) + Blanks(132);
}

QByteArray MembershipBody(const TNiceRequest& r)
{
    const QString number = NumberPart(r.card);
    // With "=", "4912" and the blanks both widths fill 38 bytes, 16 + 1 + 4 + 17 or 10 + 1 + 4 +
    // 23, so the amount starts at position 115 either way.
    const int width = r.kind == 10 || number.size() == 16 ? 16 : 10;
    Currency amount;
    switch (r.kind) {
    case 10: amount = Currency(1); break;
    case 11: amount = r.amount.roundWon(); break;
    case 12: amount = (r.tenfoldCancel ? r.amount * 10 : r.amount).roundWon(); break;
    default: amount = Currency(3000); break;
    }
    const bool cancel = r.kind == 12 || r.kind == 14;
    return Text(r.pwd, 2) + "00" + r.time.toString(QStringLiteral("yyyyMMdd")).toLatin1()
         + r.time.toString(QStringLiteral("hhmmss")).toLatin1() + (r.card.size() > 13 ? "A" : "@") + "37"
         + Text(number, width) + "=" + "4912" + Blanks(width == 16 ? 17 : 23) + Amount(amount, 9) + Blanks(16)
         + (cancel ? Text(r.ogAvn, 12) : Blanks(12)) + (cancel ? Text(SixCharacterDate(r.ogDt), 6) : Blanks(6))
         + (r.kind == 13 || r.kind == 14 ? "0001" + Blanks(16) : Blanks(20)) + Blanks(12) + Blanks(51);
}

// Kind 10 passes with any length because MembershipBody gives it the 16 width regardless.
bool MembershipNumberFits(const TNiceRequest& r)
{
    const qsizetype n = NumberPart(r.card).size();
    return r.kind == 10 || n == 16 || n == 10;
}

} // namespace

// For 10000 the net 9090.9 rounds to 9091 and the VAT is 909. Taking the VAT as the difference
// makes net and VAT add up to the amount.
Currency NiceRequestVat(Currency amount)
{
    return amount - (amount * 10 / 11).roundWon();
}

QByteArray BuildNiceRequest(const TNiceRequest& r)
{
    switch (r.kind) {
    case 0:
        // For 1010 NiceRequestVat gives 92, while the unsigned form below sends 1010 / 11 cut to
        // 91.
        if (r.signLength >= 0)
            return Header(r, Length(r.signLength + 279), "SIG", "0200", "10") + CardBody(r, r.vat);
        // The unsigned form carries the VAT of the unrounded net.
        return Header(r, "0241", "TAX", "0200", "10") + CardBody(r, (r.amount / 11).truncWon());
    case 1:
        return Header(r, "0241", "TAX", "0420", "30") + CardBody(r, r.vat);
    case 2:
    case 3:
        return Header(r, "0240", "TAX", r.kind == 2 ? "0200" : "0420", "21") + CashBody(r);
    case 9:
        return Header(r, "0256", "TAX", "0200", "20") + ChequeBody(r);
    case 10: case 11: case 12: case 13: case 14:
        if (!MembershipNumberFits(r))
            return {};
        return Header(r, "0256", "TAX", r.kind == 12 || r.kind == 14 ? "0420" : "0200", "A1") + MembershipBody(r);
    default:
        return {};
    }
}

QByteArray BuildNiceReversal(const TNiceRequest& r)
{
    TNiceRequest unsignedForm = r;
    // Makes CardBody write "N" and "0034" to go with the "TAX" header, even when the lost approval
    // was a signed one.
    unsignedForm.signLength = -1;
    if (r.kind == 0 || r.kind == 1)
        return Header(r, "0241", "TAX", "0420", "10") + CardBody(unsignedForm, r.vat);
    if (r.kind == 2 || r.kind == 3)
        return Header(r, "0240", "TAX", "0420", "25") + CashBody(r);
    return {};
}

QByteArray MaskedNiceRequest(const QByteArray& record, const std::function<QString(const QString&)>& mask)
{
    QByteArray masked = record;
    const auto maskField = [&](int position, int width) {
        if (masked.size() < position - 1 + width)
            return;
        // A blank field stays blank and does not reach mask. The masked text is fitted to the old
        // width, so the positions after it still hold.
        const QString field = CodePage::fromCp949(masked.mid(position - 1, width)).trimmed();
        if (!field.isEmpty())
            masked.replace(position - 1, width, Text(mask(field), width));
    };
    const QByteArray transaction = record.mid(31, 2);
    if (transaction == "10" || transaction == "30") {
        maskField(59, 37);
        maskField(261, 19);
    } else if (transaction == "21" || transaction == "25") {
        maskField(59, 32);
    } else if (transaction == "A1") {
        // A 16-wide number has its "=" at position 93, which is offset 92; after a 10-wide number
        // that byte is a blank.
        maskField(77, record.mid(92, 1) == "=" ? 16 : 10);
    }
    return masked;
}

TNiceAnswer ParseNiceAnswer(qint8 kind, const QByteArray& answer)
{
    const auto field = [&answer](int position, int width) { return Bare(VanRecord::Field(answer, position, width)); };
    TNiceAnswer a;
    a.code = VanRecord::Field(answer, 56, 4);
    if (kind <= 3) {
        a.issuerCode = field(168, 2);
        a.issuerName = field(170, 20);
        a.acquirerCode = field(190, 2);
        a.acquirerName = field(192, 20);
        a.date = field(227, 8);
        a.approvalNo = field(239, 12);
        a.message = VanRecord::Field(answer, 264, 40).trimmed();
    } else if (kind == 9) {
        a.message = VanRecord::Field(answer, 65, 40).trimmed();
    } else {
        a.acquirerCode = field(37, 2);
        a.date = field(64, 8);
        a.acquirerName = field(99, 20);
        a.approvalNo = field(147, 12);
        a.issuerCode = field(159, 2);
        a.issuerName = field(161, 20);
        a.discount = VanRecord::Number(field(196, 9));
        // Both forms end at position 222, just before the message; kind 10 leaves out the byte at
        // 214.
        a.current = VanRecord::Number(kind == 10 ? field(215, 8) : field(214, 9));
        // These bytes lie within the 40 read as the message from 223, so the number has a meaning
        // just for the inquiry.
        a.total = VanRecord::Number(field(241, 8));
        a.message = VanRecord::Field(answer, 223, 40).trimmed();
    }
    return a;
}
