// Requests through TDM::RequestApproval on a terminal set to SMARTRO, against
// our simulator (libs/smartro): the packets built, approval, refusal, cancel,
// cash-receipt VAT, points and the acquirer names.
#include "VanApprovalTest.h"

#include "../../libs/smartro/SmartroSimulator.h"
#include "payment/SmartroKeys.h"
#include "payment/SmartroPacket.h"
#include "platform/CodePage.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

namespace {

// Checks one card network's approval path at two levels. The plain tests drive the packet builder,
// parser, log text and acquirer lookup directly, with no terminal behind them. The SmartroApproval
// tests load the simulator library, put its handle into the global gHandleVAN, send a request and
// then read what came of it: the return value, the message, the last row of DM->vtb_SST and the
// log lines. A cancel is fed from the row its approval booked, so within a test the requests must
// keep their order.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

TEST(SmartroPacket, FieldsAreSetByNameInTheirStructure)
{
    TSmartroBuilder b;
    // A structure must be loaded before fields are set, because names are looked up in the loaded
    // one: FILLER belongs to this packet, while the field tried two lines below does not and is
    // refused with its name in the error text.
    ASSERT_TRUE(b.LoadPacketStruct(QStringLiteral("현금영수증승인취소")));
    ASSERT_TRUE(b.SetFieldValue(QStringLiteral("FILLER"), QString(39, u' ') + QStringLiteral("CACN20120501123456789   1")));
    EXPECT_FALSE(b.SetFieldValue(QStringLiteral("할부기간"), QStringLiteral("00")));
    EXPECT_EQ(b.GetLastErrorString(), QStringLiteral("필드 없음: 할부기간"));
    ASSERT_TRUE(b.LoadPacketStruct(QStringLiteral("신용승인_사인패드")));
    // The 4 is the width of the length prefix: ABCDEF is six bytes, so the value goes out as
    // 0006ABCDEF.
    ASSERT_TRUE(b.SetFieldValueLengthed(QStringLiteral("사인이미지데이터"), 4, QStringLiteral("ABCDEF")));
    // Only the field set since the last load appears. Loading a structure starts a new packet, so
    // the FILLER set above is gone.
    EXPECT_EQ(b.GetPacketString(), CodePage::toCp949(QStringLiteral("신용승인_사인패드\x1c사인이미지데이터=0006ABCDEF")));
    EXPECT_FALSE(b.LoadPacketStruct(QStringLiteral("없는전문")));

    TSmartroParser p;
    ASSERT_TRUE(p.LoadPacketStruct(QStringLiteral("보너스조회")));
    ASSERT_TRUE(p.PacketStringParser(CodePage::toCp949(QStringLiteral("보너스조회\x1c응답코드=00\x1c보너스점수=1"))));
    EXPECT_EQ(p.GetFieldValue(QStringLiteral("응답코드")), QStringLiteral("00"));
    EXPECT_EQ(p.GetFieldValue(QStringLiteral("없음")), QString());
    // A packet whose leading name differs from the loaded structure is refused, even though its
    // field is well formed.
    EXPECT_FALSE(p.PacketStringParser(CodePage::toCp949(QStringLiteral("수표조회\x1c응답코드=00"))));
}

TEST(SmartroPacket, TheLoggedPacketMasksTheTrackAndDropsTheSignature)
{
    // The \x1c separator takes in any hex digits that follow it in the literal, so a field name
    // beginning with 0-9 or A-F could not be written straight after it.
    const QByteArray packet = CodePage::toCp949(QStringLiteral("신용승인_사인패드\x1cTRACK DATA=") + kTrack
                                                + QStringLiteral("\x1c사인이미지데이터=0004ABCD\x1c승인금액=1000"));
    // The mask is the caller's function, here a fixed word, which shows that the track value goes
    // through it. The signature field is left out with its name, and separators become bars.
    const QString logged = SmartroLoggedPacket(packet, [](const QString&) { return QStringLiteral("MASKED"); });
    EXPECT_EQ(logged, QStringLiteral("신용승인_사인패드|TRACK DATA=MASKED|승인금액=1000"));
}

TEST(SmartroAcquirers, CodesCompareAsNumbers)
{
    // Leading zeros do not count, so 0170 and 170 name the same acquirer. Unknown, empty and
    // non-numeric codes all end at the same fallback name.
    const std::pair<const char*, const char*> cases[] = {
        {"0170", "국민카드사"}, {"170", "국민카드사"}, {"514", "신한카드"}, {"9400", "KTF"},
        {"9999", "기타"}, {"", "기타"}, {"A1", "기타"}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(TDMSST::SMARTRO_BACDNM(QLatin1String(code)), QString::fromUtf8(name)) << code;
}

class SmartroApproval : public VanApprovalTest {
protected:
    // The entry list is empty because this network is reached through gHandleVAN, which SetUp
    // sets, and not through single entry pointers.
    SmartroApproval() : VanApprovalTest(QStringLiteral("SMARTRO"), QStringLiteral("SMTPM.dll"), {}) {}
    void SetUp() override
    {
        VanApprovalTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base's SetUp, so it has to
        // be checked here before the library handle is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedHandle_ = gHandleVAN;
        gHandleVAN = Library();
    }
    void TearDown() override
    {
        // The handle goes back before the base unloads the simulator; otherwise the global would
        // briefly point at a closed library.
        gHandleVAN = savedHandle_;
        VanApprovalTest::TearDown();
    }

private:
    void* savedHandle_ = nullptr;
};

TEST_P(SmartroApproval, AnApprovalAndItsCancel)
{
    // Request passes a VAT of 0, so the 909 expected in the row can only come from TempVat.
    DM->TempVat = Currency(909);
    ASSERT_TRUE(Request(0, 10000, kTrack));
    EXPECT_EQ(message, QStringLiteral("정상승인OK")) << "the two message parts joined";
    TRecordView row = LastRow();
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("003"));
    EXPECT_EQ(row.AsString("RTC_CODE"), QStringLiteral("01")) << "the bill keeps two characters of the code";
    EXPECT_EQ(row.AsString("RTC_NAME"), QStringLiteral("국민카드사"));
    EXPECT_EQ(row.AsString("MDC_NAME"), QStringLiteral("KB국민카드"));
    EXPECT_EQ(row.AsCurrency("VAT"), Currency(909));
    const QString approval = row.AsString("APPROVAL_NO");
    // The cancel uses the card number, approval number and date as booked, not kTrack, so the row
    // must hold enough to cancel by.
    ASSERT_TRUE(Request(1, 10000, row.AsString("CARD_NO"), true, approval, row.AsString("SSTDATE")));
    row = LastRow();
    EXPECT_EQ(row.AsCurrency("AMOUNT"), Currency(-10000));
    EXPECT_EQ(row.AsCurrency("VAT"), Currency(-909));
    EXPECT_EQ(DM->TempVat, Currency(909)) << "the module's VAT is not turned round";
    EXPECT_EQ(LogLines().filter(QStringLiteral("전문 Log 승인취소 발신패킷:")).size(), 1);
    ExpectNoCardNumberLogged({QStringLiteral("9410123456789012")});
}

TEST_P(SmartroApproval, ASignedApprovalAndARefusal)
{
    // The last argument turns noSign off, which is what makes the request ask the pad.
    ASSERT_TRUE(Request(0, 60000, kTrack, false));
    EXPECT_EQ(pad.asked, 1);
    EXPECT_EQ(LogLines().filter(QStringLiteral("전문 Log 사인후 발신패킷:")).size(), 1);
    EXPECT_FALSE(Request(0, 60000, QLatin1String(kSmartroRefusedCard) + QStringLiteral("=2512"), false));
    EXPECT_EQ(message, QStringLiteral("거래거절 한도초과"));
    EXPECT_FALSE(Request(0, 5000, QLatin1String(kSmartroTimeOutCard) + QStringLiteral("=2512")));
    // Of the three requests only the first was approved; neither the refusal nor the time-out
    // leaves a row.
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 1);
    ExpectNoCardNumberLogged({QStringLiteral("9410123456789012"), QStringLiteral("4000000000")});
}

TEST_P(SmartroApproval, CashReceiptVatIsTheAmountLessItsCutNet)
{
    // The net is the amount divided by 1.1 with the fraction cut: 10000 gives 9090.9, cut to 9090,
    // so the VAT is 910. Rounding the net to 9091 would give 909.
    const std::pair<int, int> cases[] = {{11000, 1000}, {10000, 910}};
    for (const auto& [amount, vat] : cases) {
        ASSERT_TRUE(Request(2, amount, QStringLiteral("01012345678")));
        EXPECT_EQ(LastRow().AsCurrency("VAT"), Currency(vat)) << amount;
        EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("002"));
        EXPECT_TRUE(LastRow().AsString("APPROVAL_NO").startsWith(u'9')) << "the cash approval number";
    }
    ASSERT_TRUE(Request(3, 11000, QStringLiteral("01012345678"), true, QStringLiteral("123456789"),
                        QStringLiteral("20120501")));
    EXPECT_EQ(LastRow().AsCurrency("AMOUNT"), Currency(-11000));
    EXPECT_EQ(LastRow().AsCurrency("VAT"), Currency(-1000));
}

TEST_P(SmartroApproval, PointsAndCheques)
{
    int usable = 0;
    int total = 0;
    QString text;
    // The points inquiry is called on DMSST directly because it returns the total and usable
    // points through two extra arguments that Request does not have.
    ASSERT_TRUE(DMSST->RequestApproval_SMARTRO(4, Currency(), Currency(), QStringLiteral("12345678901234567"), {},
                                               {}, {}, {}, {}, true, QDateTime::currentDateTime(), text, usable,
                                               total));
    EXPECT_EQ(total, 12345);
    EXPECT_EQ(usable, 1000);
    ASSERT_TRUE(Request(7, 3000, QStringLiteral("1234567890123456")));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("012"));
    EXPECT_EQ(LastRow().AsInteger("OK_SAVED"), 100);
    EXPECT_TRUE(LastRow().AsBoolean("COMPUT_ON"));
    EXPECT_TRUE(DM->RequestApproval(9, Currency(100000), Currency(), QStringLiteral("12345678"), QStringLiteral("040123"),
                                    QStringLiteral("13"), QStringLiteral("20261201"), {}, {}, true,
                                    QDateTime::currentDateTime(), text));
    EXPECT_FALSE(DM->RequestApproval(9, Currency(100000), Currency(), QLatin1String(kSmartroRefusedCheque),
                                     QStringLiteral("040123"), QStringLiteral("13"), QStringLiteral("20261201"), {},
                                     {}, true, QDateTime::currentDateTime(), text));
    EXPECT_EQ(text, QStringLiteral("사고수표"));
    EXPECT_FALSE(Request(11, 5000, QStringLiteral("1234567890123456")));
}

// The pad keys come from the library and stay in memory only (never in the
// log); a failed fetch keeps the keys held.
TEST_P(SmartroApproval, ThePadKeysAreFetchedAndHeldInMemory)
{
    ASSERT_TRUE(SmartroWorkingKeyDownload(true));
    EXPECT_EQ(SmartroKeys().masterIndex, QStringLiteral("01"));
    const QByteArray key = SmartroKeys().workingKey;
    EXPECT_EQ(key.size(), 32);
    // Without the terminal number the next fetch fails, which is the case wanted for the check
    // that the old key survives.
    gConfig.VANNumber[0].clear();
    EXPECT_FALSE(SmartroWorkingKeyDownload(false));
    EXPECT_EQ(SmartroKeys().workingKey, key) << "the keys held stay";
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QString::fromLatin1(key))) << line.toStdString();
}

// TEST_P bodies run only when their suite is instantiated; the plain tests at the top do not need
// this.
KV_DATABASE_TEST_SUITE(SmartroApproval);

} // namespace
