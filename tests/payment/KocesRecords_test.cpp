// The KOCES entries' text arguments in order, and the answer records.
#include "payment/KocesRecords.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

// Checks the argument lists KocesArguments builds for the KOCES entries and the fields
// ParseKocesAnswer reads out of fixed-offset answer records. The request tests start from Request,
// which fills the common fields for a kind, then change only what the case is about and compare
// the list or a slice of it. The answer test writes fields into blank records by offset and parses
// them under the kind whose layout they follow.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

TKocesRequest Request(qint8 kind)
{
    TKocesRequest r;
    r.kind = kind;
    r.amount = Currency(10000);
    r.vat = Currency(909);
    r.card = kTrack;
    r.month = QStringLiteral("00");
    r.vanNumber = QStringLiteral("1234567");
    r.msgIdx = QStringLiteral("123456");
    return r;
}

QByteArray Card(const char* text)
{
    // leftJustified pads but does not cut, so a card text of 28 characters gains 12 blanks while
    // one over 40 would stay longer.
    return QByteArray(text).leftJustified(40, ' ');
}

TEST(KocesRecords, ACardApprovalWithoutSignature)
{
    const QList<QByteArray> expected{"D7", "1234567", "123456", Card("9410123456789012=25121010000"), "S", "00",
                                     "10000", "909", "0", "", "", "0", "", "0"};
    EXPECT_EQ(KocesArguments(Request(0)), expected);
}

TEST(KocesRecords, ASignedApprovalAndACancel)
{
    TKocesRequest r = Request(0);
    r.signLength = 64;
    r.pn = "KOCESPAD00000001";
    const QList<QByteArray> a = KocesArguments(r);
    // Slots 11 to 13 carry the signature: a flag, the pad's number and the length. Without a
    // signature they are 0, empty and 0.
    EXPECT_EQ(a.mid(11), (QList<QByteArray>{"1", "KOCESPAD00000001", "64"}));

    r.kind = 1;
    r.ogAvn = QStringLiteral("000012345678");
    r.ogDt = QStringLiteral("20261216");
    const QList<QByteArray> c = KocesArguments(r);
    EXPECT_EQ(c[0], "D8");
    // The cancel reuses the signed request, with signLength still 64, yet its signature slots
    // return to 0, empty and 0. Slots 9 and 10 now name the earlier approval.
    EXPECT_EQ(c.mid(9), (QList<QByteArray>{"000012345678", "20261216", "0", "", "0"}));
}

TEST(KocesRecords, CashReceiptsAndPointsMarkTheirSwipe)
{
    struct Case {
        qint8 kind;
        const char* text;
        int at;
        const char* mark;
    };
    // The switch from K to S depends on the kind as well as the length: 18 characters give K for
    // kind 6 but S for kind 5. Cash receipts hold the mark in slot 8, points in slot 7.
    const Case cases[] = {
        {2, "01012345678", 8, "K"}, {2, "941012345678901234", 8, "S"}, {6, "941012345678901234", 7, "K"},
        {6, "9410123456789012345", 7, "S"}, {5, "941012345678901234", 7, "S"},
    };
    for (const Case& c : cases) {
        TKocesRequest r = Request(c.kind);
        r.card = QLatin1String(c.text);
        // value returns an empty array for a slot past the end, so a list that is too short fails
        // the comparison instead of stopping the run.
        EXPECT_EQ(KocesArguments(r).value(c.at), QByteArray(c.mark)) << c.text << " kind " << int(c.kind);
    }
    TKocesRequest cash = Request(3);
    cash.month = QStringLiteral("01");
    EXPECT_EQ(KocesArguments(cash).mid(4), (QList<QByteArray>{"10000", "0", "909", "1", "S"}));
}

TEST(KocesRecords, PointArguments)
{
    TKocesRequest r = Request(7);
    r.card = QStringLiteral("1234567890123456");
    r.ogAvn = QStringLiteral("A1");
    r.ogDt = QStringLiteral("20261216");
    r.pwd = QStringLiteral("1234");
    r.tp = QStringLiteral("1");
    // Points put the earlier date before the approval number, the reverse of a card cancel.
    const QList<QByteArray> expected{"M3", "1234567", "123456", Card("1234567890123456"), "10000", "20261216", "A1",
                                     "K", "01", "01", QByteArray("1234").leftJustified(16, ' ')};
    EXPECT_EQ(KocesArguments(r), expected);
    r.kind = 4;
    EXPECT_EQ(KocesArguments(r).mid(5, 2), (QList<QByteArray>{"", ""})) << "an inquiry names no earlier approval";
}

TEST(KocesRecords, AChequeInquiry)
{
    TKocesRequest r = Request(9);
    r.card = QStringLiteral("12345678");
    r.month = QStringLiteral("040123");
    r.ogAvn = QStringLiteral("13");
    r.ogDt = QStringLiteral("261201");
    r.amount = Currency(100000);
    // A cheque list has no entry code in front; it starts at the terminal number, and the amount
    // is zero-filled to eight digits.
    const QList<QByteArray> expected{"1234567", "123456", "4", "12345678", "040123", "13", "00100000", "261201",
                                     "      "};
    EXPECT_EQ(KocesArguments(r), expected);
    EXPECT_TRUE(KocesArguments(Request(10)).isEmpty());
}

TEST(KocesRecords, AnswersAreReadAtTheirOffsets)
{
    // The unused bytes are NUL here and blanks in the next two records, so the parser has to drop
    // both kinds of filler.
    QByteArray card(367, '\0');
    const auto put = [](QByteArray& r, int offset, const QByteArray& text) { r.replace(offset, text.size(), text); };
    put(card, 61, "0000");
    put(card, 77, "000012345678");
    // Fourteen characters of date and time go in, and only the first eight come out as the date.
    put(card, 89, "20261216140509");
    put(card, 105, CodePage::toCp949(QStringLiteral(" 정상승인 ")));
    put(card, 149, "0100");
    put(card, 153, CodePage::toCp949(QStringLiteral("비씨카드")));
    put(card, 165, "0200");
    put(card, 169, CodePage::toCp949(QStringLiteral("비씨")));
    const TKocesAnswer a = ParseKocesAnswer(0, card);
    EXPECT_TRUE(a.Approved());
    EXPECT_EQ(a.approvalNo, QStringLiteral("000012345678"));
    EXPECT_EQ(a.date, QStringLiteral("20261216"));
    EXPECT_EQ(a.message, QStringLiteral("정상승인"));
    EXPECT_EQ(a.issuerName, QStringLiteral("비씨카드"));
    EXPECT_EQ(a.acquirerCode, QStringLiteral("0200"));

    QByteArray point(233, ' ');
    put(point, 61, "8001");
    put(point, 98, "000001000");
    put(point, 107, "000005000");
    const TKocesAnswer p = ParseKocesAnswer(4, point);
    EXPECT_FALSE(p.Approved());
    EXPECT_EQ(p.usable, 1000);
    EXPECT_EQ(p.accumulated, 5000);

    QByteArray bill(175, ' ');
    put(bill, 61, "0000");
    // A cheque answer holds its message at 114, where a card answer has it at 105, so the kind
    // passed in picks the layout.
    put(bill, 114, CodePage::toCp949(QStringLiteral("정상수표")));
    EXPECT_EQ(ParseKocesAnswer(9, bill).message, QStringLiteral("정상수표"));
}

} // namespace
