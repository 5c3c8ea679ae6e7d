// Our KIS simulator library as the till calls it: the record checks, the
// answers by test card number, and the same answer for the same request.
#include "../../libs/kisvan/KisSimulator.h"

#include "payment/KisRecords.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include <dlfcn.h>

namespace {

using TEntry = int (*)(char*, int, const char16_t*, const unsigned char*, int, char*, int);

// Opens the library before each test and closes it after. Tests build a request with Record, pass
// it to Call, and read the outcome in two places: the returned result and the text left in answer.
class KisSimulator : public testing::Test {
protected:
    void SetUp() override
    {
        library_ = dlopen(BuildPath("/dll/TestKisvan32.dll").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        entry_ = reinterpret_cast<TEntry>(dlsym(library_, "Nacf_Sign_Approval"));
        ASSERT_NE(entry_, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed to load the library, and then there is nothing to
        // close.
        if (library_)
            dlclose(library_);
    }

    // The date, amount and numbers are fixed, so two records for the same card and kind are equal
    // byte for byte. Kind 1, the cancel, is the one that carries an earlier approval number.
    static QByteArray Record(const QString& card, qint8 kind = 0)
    {
        TKisRequest r;
        r.kind = kind;
        r.amount = Currency(15000);
        r.card = card;
        r.month = QStringLiteral("00");
        r.ogAvn = kind == 1 ? QStringLiteral("12345678") : QString();
        r.saleDt = QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9));
        r.posId = QStringLiteral("01");
        r.msgIdx = QStringLiteral("123456");
        r.vanNumber = QStringLiteral("1234567");
        return BuildKisRequest(r);
    }

    // The library's result; answer holds the answer text.
    int Call(const QByteArray& record, const char16_t* mark = u" ", int signLength = 0)
    {
        // The record must fit in 1024 bytes. What it does not fill stays zero, so an empty record
        // reaches the library as a buffer of zeros.
        std::array<char, 1024> request{};
        std::memcpy(request.data(), record.constData(), size_t(record.size()));
        std::array<unsigned char, 2048> sign{};
        std::array<char, 1024> buffer{};
        const int result = entry_(request.data(), 1024, mark, sign.data(), signLength, buffer.data(), 1024);
        // Takes the text up to the first zero. The buffer starts zeroed, so an entry that writes
        // nothing leaves an empty answer.
        answer = QByteArray(buffer.data());
        return result;
    }

    QByteArray answer;

private:
    void* library_ = nullptr;
    TEntry entry_ = nullptr;
};

TEST_F(KisSimulator, ApprovesAnOrdinaryCardTheSameWayEachTime)
{
    const QByteArray record = Record(QStringLiteral("9410123456789012=25121010000"));
    ASSERT_EQ(Call(record), 0);
    // Parsed before the second call, because Call overwrites answer.
    const TKisAnswer first = ParseKisAnswer(answer);
    EXPECT_GE(answer.size(), kKisAnswerMinimum);
    EXPECT_TRUE(first.Approved());
    // The approval date is the sale date of the request, not today's.
    EXPECT_EQ(first.approvalDate, QStringLiteral("20261216"));
    ASSERT_EQ(Call(record), 0);
    EXPECT_EQ(ParseKisAnswer(answer).approvalNo, first.approvalNo);
}

TEST_F(KisSimulator, AnswersEachTestCardItsWay)
{
    struct Case {
        const char* card;
        int result;
        const char* code;
    };
    // A refused card still returns 0 and tells its refusal by the code in the answer. The other
    // four cards show in the result itself, so their empty code is not compared.
    for (const Case& c : {Case{kKisRefusedCard, 0, "8001"}, Case{kKisTimeOutCard, -21, ""},
                          Case{kKisAutoCancelCard, 99, ""}, Case{kKisSignAgainCard, 2, ""},
                          Case{kKisFailureCard, 5, ""}}) {
        EXPECT_EQ(Call(Record(QLatin1String(c.card) + QStringLiteral("=2512"))), c.result) << c.card;
        if (c.result == 0)
            EXPECT_EQ(ParseKisAnswer(answer).code, QLatin1String(c.code)) << c.card;
    }
    ASSERT_EQ(Call(Record(QLatin1String(kKisShortAnswerCard) + QStringLiteral("=2512"))), 0);
    // The call succeeds, yet the answer is one byte short of the minimum, which the caller has to
    // notice by its length.
    EXPECT_EQ(answer.size(), kKisAnswerMinimum - 1);
}

TEST_F(KisSimulator, RefusesARecordThatIsNotOne)
{
    QByteArray shortened = Record(QStringLiteral("9410123456789012=2512"));
    // One byte less moves everything behind position 100 forward by one.
    shortened.remove(100, 1);
    QByteArray badAmount = Record(QStringLiteral("9410123456789012=2512"));
    // Eight bytes replace eight, so the length stays right and the letter in the amount is the
    // only thing wrong.
    badAmount.replace(67, 8, "00A15000");
    QByteArray noEnd = Record(QStringLiteral("9410123456789012=2512"));
    noEnd.chop(2);
    // Two spaces take the place of the last two bytes: again the length is kept and just the
    // ending is wrong.
    noEnd += "  ";
    for (const QByteArray& record : {shortened, badAmount, noEnd, QByteArray()}) {
        // A malformed record is answered too: the result is 0 and the refusal stands in the
        // answer's code.
        ASSERT_EQ(Call(record), 0);
        EXPECT_EQ(ParseKisAnswer(answer).code, QStringLiteral("9001")) << record.toStdString();
    }
}

TEST_F(KisSimulator, ASignatureMarkNeedsItsBytes)
{
    ASSERT_EQ(Call(Record(QStringLiteral("9410123456789012=2512")), u"K", 0), 0);
    EXPECT_EQ(ParseKisAnswer(answer).code, QStringLiteral("9002"));
    // Call passes 2048 zero bytes as the signature, so the stated length alone makes the
    // difference between 0 and 300.
    ASSERT_EQ(Call(Record(QStringLiteral("9410123456789012=2512")), u"K", 300), 0);
    EXPECT_TRUE(ParseKisAnswer(answer).Approved());
}

TEST_F(KisSimulator, ACardCancelNeedsTheApprovalToCancel)
{
    ASSERT_EQ(Call(Record(QStringLiteral("9410123456789012=2512"), 1)), 0);
    EXPECT_TRUE(ParseKisAnswer(answer).Approved());
    // The message is trimmed first, so padding around it does not matter.
    EXPECT_EQ(ParseKisAnswer(answer).message.trimmed(), QStringLiteral("정상취소"));
}

TEST_F(KisSimulator, ARichPointCardHasEnoughUsablePointsForAUse)
{
    // kind 4: the point inquiry
    ASSERT_EQ(Call(Record(QLatin1String(kKisRichPointsCard) + QStringLiteral("=2512"), 4)), 0);
    const TKisAnswer rich = ParseKisAnswer(answer);
    EXPECT_TRUE(rich.Approved());
    // The points arrive as text. toInt gives 0 for what is no number, which would fail here as
    // well.
    EXPECT_EQ(rich.usable.toInt(), 30000);
    EXPECT_EQ(rich.accumulated.toInt(), 50000);
    ASSERT_EQ(Call(Record(QStringLiteral("9410123456789012=2512"), 4)), 0);
    EXPECT_EQ(ParseKisAnswer(answer).usable.toInt(), 1000) << "every other card keeps its 1,000";
}

} // namespace
