// The KSNET request records byte for byte, their logged form and the
// answer's fields.
#include "payment/KsRecords.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

// Spells out the KSNET records field by field and compares them with BuildKsRequest, then checks
// the masked copy from MaskedKsRequest and the fields ParseKsAnswer finds. Request supplies the
// common values and Head the 27 bytes that open each record, so a test lists just what follows.
// The expected size is asserted before the comparison, which shows a miscounted expectation apart
// from a wrong record. Card and cash records travel behind a four-digit length; point and cheque
// records do not.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");
const QByteArray kStx("\x02");
// The separator stays a constant of its own because a hex escape in a literal takes in all hex
// digits after it: written in one literal with the 00 that follows, it would no longer be this
// byte.
const QByteArray kFs("\x1c");
const QByteArray kEnd("\x03\r");

TKsRequest Request(qint8 kind)
{
    TKsRequest r;
    r.kind = kind;
    r.amount = Currency(10000);
    r.card = kTrack;
    r.month = QStringLiteral("00");
    r.vanNumber = QStringLiteral("1234567");
    r.store = QStringLiteral("99999999");
    r.msgIdx = QStringLiteral("123456");
    return r;
}

QByteArray Blanks(int n)
{
    return QByteArray(n, ' ');
}

QByteArray Head(const char* code)
{
    // One start byte, two of code, ten of terminal number padded with blanks, eight of store and
    // six of message number make 27, so the first byte after the head is at offset 27.
    return kStx + code + "1234567   " + "99999999" + "123456";
}

TEST(KsRecords, ALumpSumApprovalWithoutSignatureIsNAOf227Bytes)
{
    // The widths add up as 27 for the head, 39 for flag, card and separator, 2 + 9 + 9 + 2 + 16 to
    // offset 104, 98 blanks, 22 more to 224, then the separator and the two end bytes: 227.
    const QByteArray record = Head("NA") + "S" + kTrack.toLatin1().leftJustified(37, ' ') + kFs + "00" + "000010000"
                            + "000000000" + "AA" + QByteArray(16, '0') + Blanks(6 + 13 + 1 + 40 + 20 + 10 + 4 + 4)
                            + "83" + "00" + Blanks(16) + Blanks(2) + kFs + kEnd;
    ASSERT_EQ(record.size(), 227);
    // The length in front counts the record alone, not its own four digits, so 231 bytes are sent.
    EXPECT_EQ(BuildKsRequest(Request(0)), "0227" + record);
}

TEST(KsRecords, TheSignatureTextLengthensTheApproval)
{
    TKsRequest r = Request(0);
    r.sign = QByteArray(100, 'x');
    const QByteArray sent = BuildKsRequest(r);
    // A signature of 100 bytes raises the length from 227 to 327; it must be counted in the prefix
    // as well as appended.
    EXPECT_EQ(sent.left(4), "0327");
    EXPECT_EQ(sent.size(), 4 + 327);
    // The 103 bytes are the signature, the separator and the two end bytes, so nothing comes
    // between the signature and the close.
    EXPECT_EQ(sent.right(103), QByteArray(100, 'x') + kFs + kEnd);
}

TEST(KsRecords, ACancelIsNCOf173BytesWithTheSixCharacterDate)
{
    TKsRequest r = Request(1);
    r.ogAvn = QStringLiteral("30012345");
    // An eight-digit date loses its century and a six-digit one passes unchanged, so callers may
    // give either form.
    for (const auto& [given, sent] : {std::pair{"20261216", "261216"}, std::pair{"261216", "261216"}}) {
        r.ogDt = QLatin1String(given);
        const QByteArray record = Head("NC") + "S" + kTrack.toLatin1().leftJustified(37, ' ') + kFs + "00"
                                + "000010000" + "000000000" + "AA" + QByteArray(16, '0') + "30012345" + sent
                                + Blanks(6 + 13 + 1 + 6 + 4) + "83" + "00" + Blanks(18) + kFs + kEnd;
        ASSERT_EQ(record.size(), 173);
        EXPECT_EQ(BuildKsRequest(r), "0173" + record) << given;
    }
}

TEST(KsRecords, ACashReceiptSplitsSupplyAndVat)
{
    TKsRequest r = Request(2);
    r.amount = Currency(11000);
    r.vat = Currency(1000);
    r.card = QStringLiteral("01012345678");
    // The total of 11,000 is split by taking off the VAT of 1,000: supply 10,000, VAT 1,000, a
    // zero field, then the total again.
    const QByteArray record = Head("bq") + "0" + "K" + QByteArray("01012345678").leftJustified(37, ' ') + kFs
                            + "000010000" + "000001000" + "000000000" + "000011000" + "0" + "S" + Blanks(37) + kFs
                            + Blanks(6 + 2 + 30 + 67) + kEnd;
    ASSERT_EQ(record.size(), 250);
    EXPECT_EQ(BuildKsRequest(r), "0250" + record);

    r.kind = 3;
    r.ogAvn = QStringLiteral("123456789");
    r.ogDt = QStringLiteral("20261216");
    r.month = QStringLiteral("01");
    // The earlier approval number, twelve blanks and the six-digit date are inserted before the
    // second entry mark, moving what follows by 27 bytes. The tail is four bytes shorter, which
    // turns 250 into 273.
    const QByteArray cancel = Head("bs") + "0" + "K" + QByteArray("01012345678").leftJustified(37, ' ') + kFs
                            + "000010000" + "000001000" + "000000000" + "000011000" + "1" + "123456789" + Blanks(12)
                            + "261216" + "S" + Blanks(37) + kFs + Blanks(6 + 2 + 30) + "ADSLCNCL" + Blanks(53)
                            + "01" + kEnd;
    ASSERT_EQ(cancel.size(), 273);
    EXPECT_EQ(BuildKsRequest(r), "0273" + cancel);
}

TEST(KsRecords, EntryFlagsFollowTheLengthOfTheText)
{
    struct Case {
        qint8 kind;
        const char* text;
        int at;
        char flag;
    };
    // Each pair stands on both sides of a limit: 13 characters against 14 for cash receipts, 20
    // against 21 for points. The offset 4 + 28 steps over the length prefix, the head and one more
    // byte; points have neither the prefix nor that byte.
    const Case cases[] = {
        {2, "1234567890123", 4 + 28, 'K'},
        {2, "12345678901234", 4 + 28, 'S'},
        {4, "12345678901234567890", 27, 'K'},
        {4, "123456789012345678901", 27, 'S'},
    };
    for (const Case& c : cases) {
        TKsRequest r = Request(c.kind);
        r.card = QLatin1String(c.text);
        EXPECT_EQ(BuildKsRequest(r).at(c.at), c.flag) << c.text;
    }
}

TEST(KsRecords, PointRecordsAre139BytesWithTheirKindAndPassword)
{
    struct Case {
        qint8 kind;
        const char* code;
        const char* tp;
        const char* pointKind;
        const char* date;
    };
    // Kinds 4 to 6 turn tp into two digits, 1 into 01 and 2 into 02. Kinds 7 and 8 carry 21
    // whether tp is 1 or empty.
    const Case cases[] = {
        {4, "be", "1", "01", "20261216"}, {5, "ba", "2", "02", "20261216"}, {6, "bc", "1", "01", "261216"},
        {7, "bi", "1", "21", "20261216"}, {8, "bk", "", "21", "261216"},
    };
    for (const Case& c : cases) {
        TKsRequest r = Request(c.kind);
        r.card = QStringLiteral("1234567890123456");
        r.amount = Currency(5000);
        r.tp = QLatin1String(c.tp);
        r.ogAvn = QStringLiteral("000011112222");
        r.ogDt = QStringLiteral("20261216");
        r.pwd = QStringLiteral("1234");
        const QByteArray expected = Head(c.code) + "K" + QByteArray("1234567890123456").leftJustified(37, ' ') + kFs
                                  + "000005000" + c.pointKind + "000011112222"
                                  + QByteArray(c.date).leftJustified(6, ' ').left(6) + QByteArray("1234").leftJustified(16, ' ')
                                  + Blanks(6) + "30" + Blanks(2) + Blanks(16) + kEnd;
        ASSERT_EQ(expected.size(), 139);
        EXPECT_EQ(BuildKsRequest(r), expected) << c.code;
    }
}

TEST(KsRecords, AChequeInquiryIsDKOf87Bytes)
{
    TKsRequest r = Request(9);
    r.card = QStringLiteral("12345678");
    r.month = QStringLiteral("040123");
    r.ogAvn = QStringLiteral("13");
    r.amount = Currency(100000);
    // An empty account text is sent as six zeros, not as blanks; a given one is sent as it stands.
    for (const auto& [pwd, account] : {std::pair{"", "000000"}, std::pair{"654321", "654321"}}) {
        r.pwd = QLatin1String(pwd);
        r.ogDt = QStringLiteral("20261216");
        // The six characters in month fill two neighbouring fields, 04 and 0123, and the amount
        // has ten digits here instead of nine.
        const QByteArray expected = Head("DK") + "12345678" + "04" + "0123" + "13" + "0000100000" + "202612"
                                  + account + Blanks(20) + kEnd;
        ASSERT_EQ(expected.size(), 87);
        EXPECT_EQ(BuildKsRequest(r), expected) << pwd;
    }
}

TEST(KsRecords, HangulIsCutWithoutSplittingACharacter)
{
    TKsRequest r = Request(9);
    r.card = QStringLiteral("가나다라마");   // ten bytes into eight
    // A Hangul syllable takes two bytes in CP949, so four of the five fill the eight-byte field
    // exactly.
    EXPECT_EQ(BuildKsRequest(r).mid(27, 8), CodePage::toCp949(QStringLiteral("가나다라")));
    r.card = QStringLiteral("a가나다라");    // nine bytes: the last syllable does not fit
    // One byte for the letter and two for each of three syllables make seven. The fourth would end
    // at nine, so a blank fills the last byte and the fields behind it keep their offsets.
    EXPECT_EQ(BuildKsRequest(r).mid(27, 8), CodePage::toCp949(QStringLiteral("a가나다")) + " ");
}

TEST(KsRecords, KindsWithoutARecordBuildNothing)
{
    // An empty result is how a caller learns that a kind has no KSNET record, with a negative kind
    // treated the same way.
    for (qint8 kind : {qint8(10), qint8(14), qint8(-1)})
        EXPECT_TRUE(BuildKsRequest(Request(kind)).isEmpty()) << int(kind);
}

TEST(KsRecords, TheLoggedFormMasksTheCardAndBlanksThePassword)
{
    const auto mask = [](const QString&) { return QStringLiteral("MASKED"); };
    const QByteArray approval = MaskedKsRequest(BuildKsRequest(Request(0)), mask);
    EXPECT_EQ(approval.size(), 4 + 227);
    // The mask is shorter than the card, so it is padded to the full 37 bytes; otherwise the later
    // fields in the log would shift.
    EXPECT_EQ(approval.mid(4 + 28, 37), QByteArray("MASKED").leftJustified(37, ' '));

    TKsRequest cash = Request(2);
    cash.card = QStringLiteral("01012345678");
    // A cash record has one extra byte before its entry mark, which moves the card from 28 to 29.
    EXPECT_EQ(MaskedKsRequest(BuildKsRequest(cash), mask).mid(4 + 29, 37), QByteArray("MASKED").leftJustified(37, ' '));

    TKsRequest point = Request(7);
    point.pwd = QStringLiteral("9876");
    // No length prefix stands in front of a point record, so the masking must find the card and
    // password by the record's kind and not by one fixed offset.
    const QByteArray masked = MaskedKsRequest(BuildKsRequest(point), mask);
    EXPECT_EQ(masked.size(), 139);
    EXPECT_FALSE(masked.contains("9876")) << masked.constData();
    EXPECT_FALSE(masked.contains("9410123456789012"));
}

QByteArray Answer(const QByteArray& fields)
{
    return fields.leftJustified(120, ' ');
}

TEST(KsRecords, TheAnswerIsReadAtItsPositions)
{
    QByteArray a = Answer({});
    // Positions count from 1, as in the parser's layout, so position 28 is index 27. Replacing as
    // many bytes as are written keeps the answer at 120.
    const auto put = [&a](int position, const QByteArray& text) { a.replace(position - 1, text.size(), text); };
    put(28, "O");
    put(29, "261216");
    put(39, CodePage::toCp949(QStringLiteral(" 정상승인 ")));
    put(71, "12345678");
    // The blank inside the name is expected to vanish, while the message above loses only the
    // blanks around it.
    put(79, CodePage::toCp949(QStringLiteral("KB국민 카드")));
    put(95, "02");
    put(97, CodePage::toCp949(QStringLiteral("국민카드사")));
    put(113, "03");
    const TKsAnswer card = ParseKsAnswer(0, "0120" + a);
    EXPECT_TRUE(card.Approved());
    EXPECT_EQ(card.date, QStringLiteral("261216"));
    EXPECT_EQ(card.message, QStringLiteral("정상승인"));
    EXPECT_EQ(card.approvalNo, QStringLiteral("12345678"));
    EXPECT_EQ(card.issuerName, QStringLiteral("KB국민카드"));
    EXPECT_EQ(card.issuerCode, QStringLiteral("02"));
    EXPECT_EQ(card.acquirerName, QStringLiteral("국민카드사"));
    EXPECT_EQ(card.acquirerCode, QStringLiteral("03"));

    // Only the letter O has been seen to approve: another letter and a blank both count as a
    // refusal, so an answer left unfilled is never taken as approved.
    for (const char result : {'X', ' '}) {
        a[27] = result;
        EXPECT_FALSE(ParseKsAnswer(0, "0120" + a).Approved()) << result;
    }
}

TEST(KsRecords, APointAnswerCarriesItsPointsWithoutAPrefix)
{
    QByteArray a = Answer({});
    const auto put = [&a](int position, const QByteArray& text) { a.replace(position - 1, text.size(), text); };
    put(28, "O");
    // Points keep ten characters of date and time, where a card answer gives six.
    put(29, "2612161405");
    put(39, "OKPOINT         ");
    put(71, "000000001234");
    put(83, "000000100");
    put(92, "000001000");
    put(101, "000005000");
    const TKsAnswer p = ParseKsAnswer(5, a);
    EXPECT_TRUE(p.Approved());
    EXPECT_EQ(p.date, QStringLiteral("2612161405"));
    EXPECT_EQ(p.approvalNo, QStringLiteral("000000001234"));
    EXPECT_EQ(p.issuerName, QStringLiteral("OKPOINT"));
    // No field of the answer was given this code; the parser sets 06 itself for points.
    EXPECT_EQ(p.issuerCode, QStringLiteral("06"));
    EXPECT_EQ(p.points, 100);
    EXPECT_EQ(p.usable, 1000);
    EXPECT_EQ(p.accumulated, 5000);
}

} // namespace
