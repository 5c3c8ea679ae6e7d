// A card approval that goes wrong, on each of the five networks against its
// simulator: a refusal, a time-out, an answer lost after the network charged
// the card, and an approval whose payment row cannot be written. Whatever
// happens, the customer is charged at most once and the bill's card rows
// add up to what the network charged (the simulator's ledger).
#include "VanSimulator.h"

#include "payment/ApprovalSteps.h"
#include "payment/KocesEntries.h"
#include "platform/ModalAnswers.h"
#include "support/LocalTerminalTest.h"

#include <dlfcn.h>

namespace {

// One test runs every network against every fault, 20 rounds for each database. A round loads the
// network's simulator, clears what an earlier round may have left, lets a request of 14,000 fail
// and then tries again with a good card. After each step the simulator's ledger and the card rows
// of the bill are compared. The card number selects the fault in the simulator, except for the
// unwritten row, where the payment table is closed under a good card. Only a time-out that reached
// the network leaves a request unresolved, and the retry then has to be refused.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

QString Track(const char* number)
{
    return QLatin1String(number) + QStringLiteral("=25121010000");
}

// SMARTRO has an empty entry list and gets its library through gHandleVAN instead. The flag
// decides what a time-out leaves behind: if the request never left the till, nothing can be
// unresolved.
struct TNetwork {
    const char* van;
    const char* library;
    std::vector<TVanSimulator::TEntryOf> entries;
    bool timeOutReachesTheNetwork;   // else the request never left the till
};

std::vector<TNetwork> Networks()
{
    return {
        {"KISVAN", "kisvan32.dll", {{"Nacf_Sign_Approval", &gKIS_SignApproval}}, true},
        {"KSVAN", "KSNet_ADSL.dll", {{"RequestApproval", &gKS_RequestApproval}}, true},
        {"NICEVAN", "NicePosV700.dll", {{"Pos_Send", &gNICE_VanApproval}}, false},
        {"KOCES",
         "AuthComm.dll",
         {{"SetServerA", &SetServer},
          {"SetCompCodeA", &SetCompCode},
          {"AuthDescRequestA", &AuthDescRequest},
          {"CashBillRequestA", &CashBillRequest},
          {"PointRequest", &PointRequest},
          {"BillRequestA", &BillRequest}},
         true},
        {"SMARTRO", "SMTPM.dll", {}, true},
    };
}

enum class TFault { Refusal, TimeOut, LostAnswer, RowNotWritten };

struct TCase {
    const char* name;
    TFault fault;
    const char* card;
};

// The last card is the one in kTrack, which the simulator approves, so that round fails only
// because its row cannot be written.
const TCase kCases[] = {
    {"refusal", TFault::Refusal, "4000000000000002"},
    {"time-out", TFault::TimeOut, "4000000000000028"},
    {"lost answer", TFault::LostAnswer, "4000000000000085"},
    {"row not written", TFault::RowNotWritten, "9410123456789012"},
};

class CardFaultCases : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.CnUserID = QStringLiteral("100");
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(1);
        mst.FieldByName("TBL_NO").SetAsInteger(1);
        mst.Post();
        // RTLD_NOW makes a missing symbol fail here and not in the middle of a payment; RTLD_LOCAL
        // keeps the pad's symbols from being found by libraries loaded later.
        pad_ = dlopen(BuildPath("/dll/KocesSignPad.dll").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(pad_, nullptr);
        savedSign_ = SignRequest;
        SignRequest = dlsym(pad_, "sign_callA");
        savedHandle_ = gHandleVAN;
    }
    void TearDown() override
    {
        ForgetUnresolved();
        gHandleVAN = savedHandle_;
        // The old entry goes back before the library is closed, or SignRequest would point into
        // unloaded code.
        SignRequest = savedSign_;
        if (pad_)
            dlclose(pad_);
        LocalTerminalTest::TearDown();
    }

    bool Request(int amount, const QString& card, QString& message)
    {
        // The text is cleared so that a check cannot pass on the message of the request before.
        message.clear();
        return DM->RequestApproval(0, Currency(amount), Currency(), card, QStringLiteral("00"), {}, {}, {}, {}, true,
                                   QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9)), message);
    }

    // The card rows of the bill, summed.
    static qint64 BilledByCard()
    {
        qint64 sum = 0;
        TVirtualTable& sst = DM->vtb_SST;
        // Records are counted from 1. Rows of other payment types are left out, and a negative
        // card row would lower the sum.
        for (int n = 1; n <= sst.RecordCount(); ++n)
            if (sst.RecordView(n).AsString("TYPE") == u"003")
                sum += sst.RecordView(n).AsCurrency("AMOUNT").wholeWon();
        return sum;
    }

    void* pad_ = nullptr;
    TVanEntry savedSign_ = nullptr;
    void* savedHandle_ = nullptr;
};

TEST_P(CardFaultCases, TheCustomerIsChargedAtMostOnceAndTheBillAgreesWithTheNetwork)
{
    for (const TNetwork& network : Networks()) {
        for (const TCase& c : kCases) {
            SCOPED_TRACE(std::string(network.van) + ": " + c.name);
            TVanSimulator simulator;
            ASSERT_TRUE(simulator.Load(QLatin1String(network.van), QLatin1String(network.library), network.entries,
                                       Home().Home()));
            // Set anew in each round, because every round loads a simulator of its own.
            if (QLatin1String(network.van) == u"SMARTRO")
                gHandleVAN = simulator.Library();
            // The ledger is reached by name in the loaded library, and dlsym returns a bare
            // pointer, so the cast has to match the function's real signature. Called with null,
            // it gives the total that the bill is compared with.
            const auto charged = reinterpret_cast<long (*)(const char*)>(dlsym(simulator.Library(), "KvSimCharged"));
            ASSERT_NE(charged, nullptr);
            reinterpret_cast<void (*)()>(dlsym(simulator.Library(), "KvSimReset"))();
            // Without this, the 14,000 left unresolved by a time-out round would get the same
            // amount refused in the next round.
            ForgetUnresolved();
            DM->vtb_SST.EmptyTable();
            ModalAnswers::Script script;

            QString message;
            if (c.fault == TFault::RowNotWritten)
                DM->vtb_SST.Close();   // every write of a payment row now fails
            EXPECT_FALSE(Request(14000, Track(c.card), message));
            if (c.fault == TFault::RowNotWritten) {
                // The table is opened again before its rows are summed and before the second try,
                // which needs to write one.
                DM->vtb_SST.Open();
                EXPECT_EQ(message, QStringLiteral("결제 내역을 기록하지 못해 승인을 취소했습니다. 다시 결제해 주십시오."));
            }
            if (c.fault == TFault::LostAnswer)   // NICE's library tells its own reversal
                EXPECT_EQ(message, QLatin1String(network.van) == u"NICEVAN"
                                       ? QStringLiteral("응답전문 Send 실패.")
                                       : QStringLiteral("승인 응답을 받지 못해 같은 요청의 승인을 취소했습니다. 다시 결제해 "
                                                        "주십시오."));
            // A time-out on KISVAN gives true and blocks the retry; on NICEVAN it gives false, and
            // the retry must succeed.
            const bool unresolved = c.fault == TFault::TimeOut && network.timeOutReachesTheNetwork;
            if (unresolved)
                EXPECT_TRUE(message.startsWith(QStringLiteral("승인 응답을 받지 못했고 승인 취소도 전달되지 않았습니다.")))
                    << message.toStdString();
            // For a lost answer or an unwritten row the card had been charged, so zero here means
            // that the charge was reversed.
            EXPECT_EQ(charged(nullptr), 0) << "nothing charged after the failure";
            EXPECT_EQ(BilledByCard(), 0) << "no row";

            // The staff try again with a good card.
            const bool again = Request(14000, kTrack, message);
            EXPECT_EQ(again, !unresolved) << message.toStdString();
            if (unresolved)
                EXPECT_TRUE(message.startsWith(QStringLiteral("이전 14,000원 승인 요청의 결과를 알 수 없고")))
                    << message.toStdString();
            // Exactly one charge after a good retry: 28,000 would mean that the failed request had
            // been charged as well.
            EXPECT_EQ(charged(nullptr), again ? 14000 : 0);
            EXPECT_EQ(BilledByCard(), charged(nullptr)) << "the bill and the network agree";
            // Another amount is no second charge of the unresolved request.
            if (unresolved) {
                // The refusal is tied to the amount: 9,000 goes through while 14,000 stays
                // blocked, and both totals are then 9,000 with nothing from the earlier requests.
                EXPECT_TRUE(Request(9000, kTrack, message)) << message.toStdString();
                EXPECT_EQ(BilledByCard(), 9000);
                EXPECT_EQ(charged(nullptr), 9000);
            }
            // The handle must not outlive the simulator, which is destroyed at the end of the
            // round. If an assertion leaves the round early, TearDown puts it back.
            gHandleVAN = savedHandle_;
        }
    }
}

KV_DATABASE_TEST_SUITE(CardFaultCases);

} // namespace
