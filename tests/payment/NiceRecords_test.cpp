// The NICE request records byte for byte, their logged form and the
// answer's fields.
#include "payment/NiceRecords.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

// Fills a TNiceRequest, lets BuildNiceRequest turn it into a fixed-width record and compares the
// bytes, either whole or at given positions. The reversal builder starts from the same request,
// and the masking works on a finished record. Positions count bytes from 1, as At does, so a field
// that changes width shifts all that follow it. Answers go the other way: a blank buffer is filled
// at fixed places and ParseNiceAnswer reads it by kind.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

// The base request the tests alter field by field. The time is fixed because the record contains
// it: 16 December, 14:05:09 becomes 1216140509 in the header and 0509 near the end of a card
// record.
TNiceRequest Request(qint8 kind)
{
    TNiceRequest r;
    r.kind = kind;
    r.amount = Currency(1000);
    r.vat = NiceRequestVat(r.amount);
    r.card = kTrack;
    r.month = QStringLiteral("00");
    r.vanNumber = QStringLiteral("1234567");
    r.regNo = QStringLiteral("1208800767");
    r.time = QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9));
    return r;
}

QByteArray Blanks(int n)
{
    return QByteArray(n, ' ');
}

// Builds the first 55 bytes shared by the card and cheque records. The four-digit type starts at
// byte 28 and the two-digit transaction follows, so At(record, 28, 6) reads both together. The
// kind's own data begins at byte 56.
QByteArray Header(const char* length, const char* head, const char* type, const char* transaction)
{
    return QByteArray(length) + head + "1234567   " + "1216140509" + type + transaction + "H1" + Blanks(10)
         + "1234567   ";
}

// Byte at position (from 1).
QByteArray At(const QByteArray& record, int position, int width)
{
    return record.mid(position - 1, width);
}

TEST(NiceRecords, TheRequestVatIsTheAmountLessItsRoundedNet)
{
    // The net amount is rounded before it is subtracted: 10000 / 1.1 is 9090.91, rounded to 9091,
    // which leaves 909.
    EXPECT_EQ(NiceRequestVat(Currency(1000)), Currency(91));
    EXPECT_EQ(NiceRequestVat(Currency(11000)), Currency(1000));
    EXPECT_EQ(NiceRequestVat(Currency(10000)), Currency(909));
}

TEST(NiceRecords, AnUnsignedApprovalIsTheWholeRecord)
{
    // The track field is 37 wide, as the 37 before it says, and is padded with blanks. The leading
    // 0241 ends at the N flag in byte 241. The 0034 after it counts the 34 bytes that follow its
    // own four digits, and 241 + 4 + 34 gives the 279 asserted below.
    const QByteArray expected = Header("0241", "TAX", "0200", "10") + "A" + "37" + kTrack.toLatin1().leftJustified(37, ' ')
                              + "00" + "000000000" + "000000090" + "000001000" + Blanks(8) + Blanks(6) + Blanks(12)
                              + "1208800767" + Blanks(13 + 16 + 30 + 20 + 1) + "N" + "0034" + "1" + "1234567   "
                              + "0509" + QByteArray("9410123456789012").leftJustified(19, ' ');
    ASSERT_EQ(expected.size(), 279);
    EXPECT_EQ(BuildNiceRequest(Request(0)), expected) << "the unsigned form carries 1000 - 909.09, cut: 90";
}

TEST(NiceRecords, ASignedApprovalCountsItsSignature)
{
    TNiceRequest r = Request(0);
    // Only the length of the signature goes into the record, which stays 279 bytes. Both counters
    // grow by 120: 279 + 120 is 0399 and 34 + 120 is 0154.
    r.signLength = 120;
    const QByteArray record = BuildNiceRequest(r);
    ASSERT_EQ(record.size(), 279);
    EXPECT_EQ(record.left(7), "0399SIG");
    EXPECT_EQ(At(record, 241, 1), "Y");
    EXPECT_EQ(At(record, 242, 4), "0154");
    EXPECT_EQ(At(record, 107, 9), "000000091") << "the signed form carries the request VAT";
}

TEST(NiceRecords, ACancelCarriesTheOriginalApprovalAndItsVat)
{
    TNiceRequest r = Request(1);
    // 100 differs from the 91 computed for 1000, which proves that a cancel sends the VAT it was
    // given and does not work it out again.
    r.vat = Currency(100);
    r.ogAvn = QStringLiteral("12345678");
    // The date field is six wide, so a date with a four-digit year loses its century and a
    // six-digit one passes unchanged.
    for (const auto& [given, sent] : {std::pair{"20261216", "261216"}, std::pair{"261216", "261216"}}) {
        r.ogDt = QLatin1String(given);
        const QByteArray record = BuildNiceRequest(r);
        EXPECT_EQ(record.left(7), "0241TAX");
        EXPECT_EQ(At(record, 28, 6), "042030");
        EXPECT_EQ(At(record, 107, 9), "000000100");
        EXPECT_EQ(At(record, 125, 8), "12345678");
        EXPECT_EQ(At(record, 133, 6), QByteArray(sent)) << given;
        EXPECT_EQ(At(record, 241, 5), "N0034");
    }
}

TEST(NiceRecords, ACardTextWithoutExpiryLeavesTheNumberFieldBlank)
{
    TNiceRequest r = Request(0);
    r.card = QStringLiteral("9410123456789012");
    const QByteArray record = BuildNiceRequest(r);
    EXPECT_EQ(At(record, 59, 37), QByteArray("9410123456789012").leftJustified(37, ' '));
    // The last field takes the digits before the equals sign. Without that sign it stays blank,
    // although the track field still carries the number.
    EXPECT_EQ(At(record, 261, 19), Blanks(19));
}

TEST(NiceRecords, CashReceiptsByIdentityAndUse)
{
    struct Case {
        qint8 kind;
        const char* identity;
        const char* number;   // what the record carries
        const char* month;
        char mode;
        const char* use;
    };
    // An equals sign in the identity marks a card: mode A is sent and only the digits before the
    // sign are used. A plain number gets mode @. The use code is one above the month text, so 00
    // gives 01 and 01 gives 02.
    for (const Case& c : {Case{2, "01012345678", "01012345678", "00", '@', "01"},
                          Case{2, "9410123456789012=2512", "9410123456789012", "01", 'A', "02"},
                          Case{3, "1234567890123", "1234567890123", "00", '@', "01"}}) {
        TNiceRequest r = Request(c.kind);
        r.card = QLatin1String(c.identity);
        r.month = QLatin1String(c.month);
        r.ogAvn = QStringLiteral("0123456789");
        r.ogDt = QStringLiteral("20261216");
        const QByteArray record = BuildNiceRequest(r);
        ASSERT_EQ(record.size(), 240) << c.identity;
        EXPECT_EQ(record.left(7), "0240TAX");
        EXPECT_EQ(At(record, 28, 6), c.kind == 2 ? "020021" : "042021");
        EXPECT_EQ(record.at(55), c.mode) << c.identity;
        // The identity takes 32 bytes and =0000 the next five, which together fill the 37 bytes of
        // a card's track field. The expiry 2512 of the second case is therefore not sent.
        EXPECT_EQ(At(record, 59, 32), QByteArray(c.number).leftJustified(32, ' '));
        EXPECT_EQ(At(record, 91, 5), "=0000");
        EXPECT_EQ(At(record, 96, 2), QByteArray(c.use));
        EXPECT_EQ(At(record, 107, 9), "000000091");
        if (c.kind == 3) {
            // The original approval field holds eight characters, so 0123456789 loses its first
            // character and its last.
            EXPECT_EQ(At(record, 125, 8), "12345678") << "from the second character";
            EXPECT_EQ(At(record, 133, 6), "261216");
            EXPECT_EQ(At(record, 139, 12), QByteArray("CASH1").leftJustified(12, ' '));
            EXPECT_EQ(At(record, 151, 10), "1208800767");
        } else {
            EXPECT_EQ(At(record, 151, 10), "0000000000");
        }
    }
}

TEST(NiceRecords, AChequeInquiry)
{
    TNiceRequest r = Request(9);
    r.card = QStringLiteral("12345678");
    r.ogAvn = QStringLiteral("13");
    r.month = QStringLiteral("040123");
    r.ogDt = QStringLiteral("261201");
    r.amount = Currency(100000);
    // After the mode byte come 00, ogAvn, the cheque number, the month text as 04 and 0123, and
    // ogDt, without separators. The amount then stands at byte 94, not at 116 as in a card record.
    // The leading 0256 is not the record's size, which is 240.
    const QByteArray expected = Header("0256", "TAX", "0200", "20") + "@" + "00" + "13" + "12345678" + "04" + "0123"
                              + "261201" + Blanks(13) + "000100000" + "000000" + Blanks(132);
    ASSERT_EQ(expected.size(), 240);
    EXPECT_EQ(BuildNiceRequest(r), expected);
}

TEST(NiceRecords, MembershipAmountsAndLayouts)
{
    struct Case {
        qint8 kind;
        const char* number;
        bool tenfold;
        const char* amount;   // empty: no record
        int at;               // where the amount stands
    };
    // All cases send 1500. Kind 10 puts 1 in the amount field whatever the sale is. Kind 12 sends
    // ten times the amount, 15000, when tenfoldCancel is set and 1500 when it is not. A 12-digit
    // number under kind 11 produces an empty record, which the caller must take as nothing to
    // send.
    const Case cases[] = {
        {10, "1234567890", true, "000000001", 115},
        {11, "1234567890123456", true, "000001500", 115},
        {11, "123456789012", true, "", 0},
        {12, "1234567890123456", true, "000015000", 115},
        {12, "1234567890", false, "000001500", 115},
        {13, "1234567890123456", true, "000003000", 115},
        {14, "1234567890", true, "000003000", 115},
    };
    for (const Case& c : cases) {
        TNiceRequest r = Request(c.kind);
        r.card = QLatin1String(c.number);
        r.amount = Currency(1500);
        r.pwd = QStringLiteral("SK");
        r.ogAvn = QStringLiteral("000000001111");
        r.ogDt = QStringLiteral("20261216");
        r.tenfoldCancel = c.tenfold;
        const QByteArray record = BuildNiceRequest(r);
        if (QByteArray(c.amount).isEmpty()) {
            EXPECT_TRUE(record.isEmpty()) << c.number;
            continue;
        }
        ASSERT_EQ(record.size(), 240) << int(c.kind);
        EXPECT_EQ(record.left(7), "0256TAX");
        EXPECT_EQ(At(record, 56, 18), "SK00" + QByteArray("20261216140509"));
        EXPECT_EQ(At(record, c.at, 9), QByteArray(c.amount)) << int(c.kind);
        // The number field is 16 wide for kind 10 even with a ten-digit number, and otherwise
        // follows the number's length, 16 or 10. With =4912 behind it that makes 21 or 15 bytes.
        const bool wide = c.kind == 10 || QByteArray(c.number).size() == 16;
        EXPECT_EQ(At(record, 77, wide ? 21 : 15), QByteArray(c.number).leftJustified(wide ? 16 : 10, ' ') + "=4912");
        const bool cancel = c.kind == 12 || c.kind == 14;
        // Only the cancelling kinds 12 and 14 name the original, as twelve characters of approval
        // number and a six-digit date.
        EXPECT_EQ(At(record, 140, 18), cancel ? QByteArray("000000001111261216") : Blanks(18));
        EXPECT_EQ(At(record, 158, 4), c.kind >= 13 ? "0001" : "    ");
    }
}

TEST(NiceRecords, AReversalIsTheRecordAs0420)
{
    TNiceRequest card = Request(0);
    // The signature length is set to show that a reversal drops it: the counters return to the
    // unsigned 0241 and 0034.
    card.signLength = 100;
    const QByteArray reversal = BuildNiceReversal(card);
    EXPECT_EQ(reversal.left(7), "0241TAX");
    EXPECT_EQ(At(reversal, 28, 6), "042010");
    EXPECT_EQ(At(reversal, 241, 5), "N0034");
    // A reversed receipt cancel has transaction 25, where the cancel itself has 21, so the type
    // 0420 alone does not tell them apart. A cheque inquiry has nothing to reverse and gives an
    // empty record.
    EXPECT_EQ(At(BuildNiceReversal(Request(3)), 28, 6), "042025");
    EXPECT_TRUE(BuildNiceReversal(Request(9)).isEmpty());
}

TEST(NiceRecords, TheLoggedFormMasksEveryCardField)
{
    const auto mask = [](const QString&) { return QStringLiteral("MASKED"); };
    // A card record holds the number twice, in the track field and in the last 19 bytes, and both
    // must be masked. MASKED is shorter than either field, so the unchanged size shows that the
    // replacement is padded to keep later positions right.
    const QByteArray masked = MaskedNiceRequest(BuildNiceRequest(Request(0)), mask);
    EXPECT_EQ(masked.size(), 279);
    EXPECT_FALSE(masked.contains("9410123456789012")) << masked.constData();
    TNiceRequest member = Request(11);
    member.card = QStringLiteral("1234567890");
    EXPECT_FALSE(MaskedNiceRequest(BuildNiceRequest(member), mask).contains("1234567890"));
}

TEST(NiceRecords, TheAnswerIsReadAtItsPositions)
{
    QByteArray a(300, ' ');
    const auto put = [&a](int position, const QByteArray& text) { a.replace(position - 1, text.size(), text); };
    put(56, "0000");
    put(168, "01");
    // Names are put in as CP949, where each of these Korean letters takes two bytes, because the
    // positions count bytes and not characters.
    put(170, CodePage::toCp949(QStringLiteral("비씨카드")));
    put(190, "02");
    // The space inside the name is there on purpose: the parser has to remove it.
    put(192, CodePage::toCp949(QStringLiteral("비씨 카드사")));
    put(227, "261216");
    put(239, "000012345678");
    const TNiceAnswer card = ParseNiceAnswer(0, a);
    EXPECT_TRUE(card.Approved());
    EXPECT_EQ(card.issuerName, QStringLiteral("비씨카드"));
    EXPECT_EQ(card.acquirerName, QStringLiteral("비씨카드사"));
    EXPECT_EQ(card.date, QStringLiteral("261216"));
    EXPECT_EQ(card.approvalNo, QStringLiteral("000012345678"));

    QByteArray m(300, ' ');
    // These offsets count from 0, so 55 is the byte 56 used above. Kind 10 selects a different
    // layout, with eight-digit balances at bytes 215 and 241.
    m.replace(55, 4, "0000");
    m.replace(214, 8, "00012000");
    m.replace(240, 8, "00030000");
    const TNiceAnswer inquiry = ParseNiceAnswer(10, m);
    EXPECT_EQ(inquiry.current, 12000);
    EXPECT_EQ(inquiry.total, 30000);
}

} // namespace
