// The KIS request records byte for byte, their logged form and the answer's
// fields.
#include "payment/KisRecords.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

// Pins down the exact bytes exchanged with the KIS network. A request structure is laid out as a
// fixed-position record whose kind decides the leading code and the use of some fields, a masked
// copy of that record is made for the log, and an answer is cut into fields by position. The tests
// start from one filled request and change only what they examine. Offsets into requests count
// from zero, while the positions of the answer helper count from one.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

// The baseline for all kinds. Fields not set here, such as the original approval, password and
// tax, keep their defaults and show up as blanks or zeros in the records.
TKisRequest Request(qint8 kind)
{
    TKisRequest r;
    r.kind = kind;
    r.amount = Currency(15000);
    r.card = kTrack;
    r.month = QStringLiteral("03");
    r.saleDt = QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9));
    r.posId = QStringLiteral("01");
    r.msgIdx = QStringLiteral("123456");
    r.vanNumber = QStringLiteral("1234567");
    return r;
}

QByteArray Blanks(int n)
{
    return QByteArray(n, ' ');
}

// The common start of 3 + 2 + 6 + 8 + 6 = 25 bytes: code, till, message index, date and time. The
// entry mode therefore stands at offset 25.
QByteArray Head(const char* code)
{
    return QByteArray(code) + "01" + "123456" + "20261216" + "140509";
}

TEST(KisRecords, ACardApprovalIsTheRecordOfItsFields)
{
    // After the 25 bytes of the head come 1 + 39 + 2 + 8 + 10 + 8 + 6 + 80 + 2, which makes 181.
    // This puts the card at 26, the month at 65, the amount at 67, the approval at 85 and its date
    // at 93; the other tests use these offsets.
    const QByteArray expected = Head("D10") + "S" + kTrack.toLatin1().leftJustified(39, ' ') + "03" + "00015000"
                              + "1234567   " + Blanks(8) + Blanks(6) + Blanks(80) + "\r\x03";
    EXPECT_EQ(BuildKisRequest(Request(0)), expected);
    EXPECT_EQ(expected.size(), 181);
}

TEST(KisRecords, ACardCancelCarriesTheApprovalAndItsSixCharacterDate)
{
    TKisRequest r = Request(1);
    r.ogAvn = QStringLiteral("30012345");
    // An eight-digit date loses its century, 20120501 to 120501; a six-digit one goes out
    // unchanged.
    for (const auto& [given, sent] : {std::pair{"20120501", "120501"}, std::pair{"120501", "120501"}}) {
        r.ogDt = QLatin1String(given);
        const QByteArray record = BuildKisRequest(r);
        ASSERT_EQ(record.size(), 181);
        EXPECT_EQ(record.left(3), "D20");
        EXPECT_EQ(record.mid(85, 8), "30012345");
        EXPECT_EQ(record.mid(93, 6), QByteArray(sent)) << given;
    }
}

TEST(KisRecords, TheAmountIsWholeWonCutAndPaddedToEightDigits)
{
    TKisRequest r = Request(0);
    // Just below 12,346, so rounding instead of cutting would show.
    r.amount = Currency::fromRaw(12345 * Currency::Scale + 9999);   // 12,345.9999 won
    EXPECT_EQ(BuildKisRequest(r).mid(67, 8), "00012345");
}

TEST(KisRecords, ACashReceiptIdentityOfFourteenCharactersIsSwiped)
{
    struct Case {
        const char* identity;
        char mode;
    };
    // Thirteen characters count as keyed in, K, and fourteen as swiped, S.
    for (const Case& c : {Case{"0101234567890", 'K'}, Case{"01012345678901", 'S'}}) {
        TKisRequest r = Request(2);
        r.card = QLatin1String(c.identity);
        r.month = QStringLiteral("00");
        const QByteArray record = BuildKisRequest(r);
        ASSERT_EQ(record.size(), 181);
        EXPECT_EQ(record.left(3), "H10");
        EXPECT_EQ(record.at(25), c.mode) << c.identity;
    }
}

TEST(KisRecords, ACashReceiptMarksItsTax)
{
    TKisRequest r = Request(3);
    r.month = QStringLiteral("01");
    const QByteArray untaxed = BuildKisRequest(r);
    EXPECT_EQ(untaxed.left(3), "H20");
    // Without tax the amount field is zeros and the two-character mark after it stays blank; with
    // tax the mark becomes US.
    EXPECT_EQ(untaxed.mid(85, 8 + 2 + 4 + 8), "00000000" + Blanks(2) + Blanks(4) + "00000000");
    r.vat = Currency(1364);
    const QByteArray taxed = BuildKisRequest(r);
    EXPECT_EQ(taxed.mid(85, 10), "00001364US");
    EXPECT_EQ(taxed.size(), 181);
}

TEST(KisRecords, PointRecordsCarryPasswordAndMarkWhereTheirKindsDo)
{
    TKisRequest r = Request(7);
    r.card = QString(24, u'7');
    r.pwd = QStringLiteral("1234");
    r.tp = QStringLiteral("1");
    QByteArray record = BuildKisRequest(r);
    ASSERT_EQ(record.size(), 181);
    EXPECT_EQ(record.left(3), "M30");
    EXPECT_EQ(record.at(25), 'K');
    // The request still says month "03", but a point record sends "00".
    EXPECT_EQ(record.mid(65, 2), "00");
    EXPECT_EQ(record.mid(113, 4), "1234");
    EXPECT_EQ(record.at(178), ' ') << "the point mark is the save kinds'";

    // Password and mark both stay set in the request, so what appears in the record now depends on
    // the kind alone.
    r.kind = 5;
    r.card = QString(25, u'7');
    record = BuildKisRequest(r);
    EXPECT_EQ(record.left(3), "MS0");
    EXPECT_EQ(record.at(25), 'S');
    EXPECT_EQ(record.mid(113, 4), Blanks(4));
    EXPECT_EQ(record.at(178), '1');
}

TEST(KisRecords, AChequeInquiryIsItsOwnRecord)
{
    TKisRequest r = Request(9);
    r.card = QStringLiteral("12345678");
    r.month = QStringLiteral("110022");
    r.ogDt = QStringLiteral("261201");
    r.ogAvn = QStringLiteral("13");
    r.pwd = QStringLiteral("654321");
    // The cheque's 8 + 6 + 6 characters and 19 blanks fill the 39 bytes a card would take, so the
    // amount and what follows keep their offsets. The password stands where a card cancel has its
    // date.
    const QByteArray expected = Head("C10") + "K" + "12345678" + "110022" + "261201" + Blanks(19) + "13" + "00015000"
                              + "1234567   " + Blanks(8) + "654321" + Blanks(80) + "\r\x03";
    EXPECT_EQ(BuildKisRequest(r), expected);
}

TEST(KisRecords, KindsWithoutARecordBuildNone)
{
    for (qint8 kind : {qint8(10), qint8(14), qint8(-1)})
        EXPECT_TRUE(BuildKisRequest(Request(kind)).isEmpty()) << int(kind);
}

TEST(KisRecords, TheLoggedRecordHidesCardAndPassword)
{
    // The caller supplies the masking. The short result is padded back to 39 bytes, so the fields
    // behind it do not move in the logged record.
    const auto mask = [](const QString& card) { return QStringLiteral("MASK:") + card.left(4); };
    const QByteArray card = MaskedKisRequest(BuildKisRequest(Request(0)), mask);
    EXPECT_EQ(card.size(), 181);
    EXPECT_FALSE(card.contains("9410123456789012"));
    EXPECT_EQ(card.mid(26, 39), QByteArray("MASK:9410").leftJustified(39, ' '));

    TKisRequest r = Request(8);
    r.pwd = QStringLiteral("9876");
    const QByteArray point = MaskedKisRequest(BuildKisRequest(r), mask);
    EXPECT_EQ(point.mid(113, 4), Blanks(4));
}

QByteArray Answer(int length)
{
    QByteArray a(length, ' ');
    // Overwrites as many bytes as the text has, so the answer keeps its length. The position
    // counts from one and is lowered by one for the array.
    const auto put = [&a](int position, const QByteArray& text) { a.replace(position - 1, text.size(), text); };
    put(27, "0000");
    put(37, "02");
    put(39, "01");
    put(71, "30012345");
    put(79, CodePage::toCp949(QStringLiteral("비씨 카드")));
    put(99, CodePage::toCp949(QStringLiteral("비씨")));
    put(119, CodePage::toCp949(QStringLiteral("정상승인")));
    put(164, "20261216");
    put(224, "      100");
    put(233, "00001000");
    // One letter among the digits makes the whole field read as 0.
    put(241, "0000500x");
    return a;
}

TEST(KisRecords, TheAnswerFieldsStandAtTheirPositions)
{
    const TKisAnswer a = ParseKisAnswer(Answer(kKisAnswerMinimum));
    EXPECT_TRUE(a.Approved());
    EXPECT_EQ(a.acquirerCode, QStringLiteral("02"));
    EXPECT_EQ(a.issuerCode, QStringLiteral("01"));
    EXPECT_EQ(a.approvalNo, QStringLiteral("30012345"));
    EXPECT_EQ(a.issuerName.trimmed(), QStringLiteral("비씨 카드"));
    EXPECT_EQ(a.acquirerName.trimmed(), QStringLiteral("비씨"));
    EXPECT_EQ(a.message.trimmed(), QStringLiteral("정상승인"));
    EXPECT_EQ(a.approvalDate, QStringLiteral("20261216"));
    EXPECT_EQ(KisNumber(a.points), 100);
    EXPECT_EQ(KisNumber(a.usable), 1000);
    EXPECT_EQ(KisNumber(a.accumulated), 0) << "not a number";
    EXPECT_EQ(kKisAnswerMinimum, 253);
}

TEST(KisRecords, AnyOtherCodeIsARefusal)
{
    QByteArray answer = Answer(300);
    // Offset 26 is position 27, where an approved answer has "0000".
    answer.replace(26, 4, "8001");
    EXPECT_FALSE(ParseKisAnswer(answer).Approved());
}

} // namespace
