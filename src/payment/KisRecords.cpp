/*
 * Lays out the KIS request as one string of fixed-width fields, masks such a record for the log,
 * and cuts an answer into its fields. The builder and the masking share the offsets below, so a
 * change to a field's width in BuildKisRequest() has to be carried over to them. Padding, amounts
 * and number reading come from VanRecord.
 */
#include "payment/KisRecords.h"

#include "payment/VanRecordFields.h"
#include "platform/CodePage.h"

namespace {

// 3 + 2 + 6 + 8 + 6 = 25, which holds for a two-character terminal id.
constexpr int kHeadBytes = 25;      // code, terminal id, message index, date, time
// Counted from 0: the byte at 25 is the "S" or "K" mark, and the card field follows it.
constexpr int kCardAt = kHeadBytes + 1;
constexpr int kCardBytes = 39;
// Comes to 113, counted through the point record: card, "00", amount, VAN number, then blanks of
// 8, 6 and 14.
constexpr int kPasswordAt = kCardAt + kCardBytes + 2 + 8 + 10 + 8 + 6 + 14;

using VanRecord::Blanks;
using VanRecord::Field;
using VanRecord::SixCharacterDate;
using VanRecord::Text;

// Whole won, the fraction cut off, eight digits.
QByteArray Amount(Currency amount)
{
    return VanRecord::Amount(amount, 8);
}

} // namespace

QString KisRequestCode(qint8 kind)
{
    // Indexed by kind, so the order of the codes is fixed.
    static const char* const codes[] = {"D10", "D20", "H10", "H20", "MQ0", "MS0", "MR0", "M30", "M40", "C10"};
    return kind >= 0 && kind <= 9 ? QLatin1String(codes[kind]) : QString();
}

QByteArray BuildKisRequest(const TKisRequest& r)
{
    const QString code = KisRequestCode(r.kind);
    if (code.isEmpty())
        return {};
    // posId is not padded, so another length than two would shift every later field.
    QByteArray s = code.toLatin1() + CodePage::toCp949(r.posId) + Text(r.msgIdx, 6)
                 + r.saleDt.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                 + r.saleDt.toString(QStringLiteral("hhmmss")).toLatin1();
    const QByteArray van = Text(r.vanNumber, 10);
    // Each branch adds 154 bytes; with the head of 25 and the two closing bytes that makes 181.
    switch (r.kind) {
    case 0:
    case 1:
        s += "S" + Text(r.card, kCardBytes) + Text(r.month, 2) + Amount(r.amount) + van + Text(r.ogAvn, 8)
           + Text(SixCharacterDate(r.ogDt), 6) + Blanks(80);
        break;
    case 2:
    case 3:
        s += QByteArray(r.card.size() > 13 ? "S" : "K") + Text(r.card, kCardBytes) + Text(r.month, 2)
           + Amount(r.amount) + van + Amount(r.vat) + QByteArray(r.vat != Currency() ? "US" : "  ") + Blanks(4)
           + "00000000" + Blanks(72);
        break;
    case 9:
        // 8 + 6 + 6 + 19 fill the same 39 bytes that hold the card in the other kinds, so the
        // amount starts at the same place.
        s += "K" + Text(r.card, 8) + Text(r.month, 6) + Text(r.ogDt, 6) + Blanks(19) + Text(r.ogAvn, 2)
           + Amount(r.amount) + van + Blanks(8) + Text(r.pwd, 6) + Blanks(80);
        break;
    default: {   // point records
        const bool withPassword = r.kind == 7 || r.kind == 8;
        const bool withMark = r.kind == 5 || r.kind == 6;
        s += QByteArray(r.card.size() > 24 ? "S" : "K") + Text(r.card, kCardBytes) + "00" + Amount(r.amount) + van
           + Blanks(8) + Blanks(6) + Blanks(14) + (withPassword ? Text(r.pwd, 4) : Blanks(4)) + Blanks(12)
           + Blanks(49) + (withMark ? Text(r.tp, 1) : Blanks(1));
        break;
    }
    }
    return s + "\r\x03";
}

QByteArray MaskedKisRequest(const QByteArray& record, const std::function<QString(const QString&)>& mask)
{
    if (record.size() < kCardAt + kCardBytes)
        return record;
    QByteArray masked = record;
    const QString code = QString::fromLatin1(record.left(3));
    if (code == u"C10")
        return masked;   // a cheque number is no customer number
    const QString card = CodePage::fromCp949(record.mid(kCardAt, kCardBytes)).trimmed();
    // Text() brings the masked value back to 39 bytes; otherwise the password offset used next
    // would no longer fit.
    masked.replace(kCardAt, kCardBytes, Text(card.isEmpty() ? QString() : mask(card), kCardBytes));
    // M30 and M40 are kinds 7 and 8, the two that BuildKisRequest() gives a password.
    if ((code == u"M30" || code == u"M40") && masked.size() >= kPasswordAt + 4)
        masked.replace(kPasswordAt, 4, Blanks(4));
    return masked;
}

TKisAnswer ParseKisAnswer(const QByteArray& answer)
{
    TKisAnswer a;
    a.code = Field(answer, 27, 4);
    // Mind the order: among the codes the acquirer comes first, among the names the issuer does.
    a.acquirerCode = Field(answer, 37, 2);
    a.issuerCode = Field(answer, 39, 2);
    a.approvalNo = Field(answer, 71, 8);
    a.issuerName = Field(answer, 79, 20);
    a.acquirerName = Field(answer, 99, 20);
    a.message = Field(answer, 119, 40);
    a.approvalDate = Field(answer, 164, 8);
    // These three fields adjoin: 224 + 9 = 233 and 233 + 8 = 241.
    a.points = Field(answer, 224, 9);
    a.usable = Field(answer, 233, 8);
    a.accumulated = Field(answer, 241, 8);
    return a;
}

int KisNumber(const QString& field)
{
    return VanRecord::Number(field);
}
