// The cheque inquiry window on a KSNET terminal (the simulator library behind
// it): inquiries and uses recorded in F4200, the use bound to the cheque as
// it was inquired, the customer's number kept masked.
#include "../VanApprovalTest.h"

#include "../../../libs/ksnet/KsSimulator.h"
#include "payment/ui/u633_QueryCheck.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fills in a cheque, inquires about it, uses it and reads the recorded rows back from F4200 by
// SQL. Inquire keeps the cheque and its amount in the window, and Use works from that and not from
// the input fields. When pcAmount() is 0, Use only asks for an inquiry first and records nothing.
class QueryCheck : public VanApprovalTest {
protected:
    QueryCheck() : VanApprovalTest(QStringLiteral("KSVAN"), QStringLiteral("KSNet_ADSL.dll"),
                                   {{"RequestApproval", &gKS_RequestApproval}}) {}

    void SetUp() override
    {
        VanApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.localyn = QStringLiteral("1");
        // Created only after the base is set up. On a skipped run the pointer stays empty, and the
        // reset in TearDown does nothing.
        window = std::make_unique<TF633_QueryCheck>();
    }
    void TearDown() override
    {
        window.reset();
        VanApprovalTest::TearDown();
    }

    // Only the number, the face value and the customer vary. The face value goes in as edit text,
    // so it need not be an entry of the list.
    void Type(const char* number, const char* face, const char* customer = "")
    {
        window->edt_Num1->setText(QLatin1String(number));
        window->edt_Num21->setText(QStringLiteral("04"));
        window->edt_Num22->setText(QStringLiteral("0123"));
        window->edt_Num3->setText(QStringLiteral("654321"));
        window->dt_Check->setText(QStringLiteral("20261201"));
        window->edt_NumAmount->setEditText(QLatin1String(face));
        window->edt_C1->setText(QStringLiteral("홍길동"));
        window->edt_C2->setText(QLatin1String(customer));
    }

    // The cheque rows: number, flag, amount kind, amount, customer.
    QStringList Rows()
    {
        QStringList rows;
        QSqlQuery q(DM->LocalConnection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CNSUNB, CNFLAG, CNISTY, CNAMT, CNJUMI, CNTEL FROM F4200 ORDER BY CNSEQ")));
        // The arg call with several strings fills the markers in one pass, so a percent sign in a
        // value is not taken for a marker. An empty customer leaves two trailing spaces, as in
        // "12345678 1 00 0  ".
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
        return rows;
    }

    std::unique_ptr<TF633_QueryCheck> window;
};

TEST_P(QueryCheck, AValidChequeIsRecordedAndItsUseRecordsItAsInquired)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    Type("12345678", "300000", "8001011234567");
    window->Inquire();
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("사용 가능한 수표입니다.(정상승인)")});
    EXPECT_EQ(window->pcAmount(), 300000);

    Type("87654321", "100000");   // the inputs change after the inquiry
    window->Use();
    // One row from Inquire and one from Use, both with the first number and 300000. Of the
    // thirteen customer digits, the first six stay and seven are starred.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("12345678 1 14 300000 800101******* 800101*******"),
                                   QStringLiteral("12345678 1 14 300000 800101******* 800101*******")}));
    EXPECT_EQ(window->result(), mrOk);
    ExpectNoCardNumberLogged({QStringLiteral("8001011234567")});
}

TEST_P(QueryCheck, ARefusedOrUnknownFaceValueAllowsNoUse)
{
    struct Case {
        const char* number;
        const char* face;
        QString dialog;
    };
    // Two ways to end with amount 0: a known face value that the network refuses, and an approved
    // cheque whose face value has no kind of its own.
    const Case cases[] = {
        {kKsRefusedCheque, "100000", QStringLiteral("사용할 수 없는 수표입니다.(사고수표)")},
        {"12345678", "200000", QStringLiteral("사용 가능한 수표입니다.(정상승인)")},
    };
    for (const Case& c : cases) {
        ModalAnswers::Script script;
        // Two answers, one for the result of the inquiry and one for the refusal by Use.
        ModalAnswers::Push("PosDialog", mrOk);
        ModalAnswers::Push("PosDialog", mrOk);
        Type(c.number, c.face);
        window->Inquire();
        EXPECT_EQ(window->pcAmount(), 0) << c.face;
        window->Use();
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  (QStringList{c.dialog, QStringLiteral("사용할 수표를 먼저 조회해 주세요.")}));
    }
    // One row per inquiry and none from Use. The refused cheque keeps its kind and amount with
    // flag 0; the approved one has flag 1 but 00 and 0.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("00000002 0 13 100000  "), QStringLiteral("12345678 1 00 0  ")}));
}

// Needs no terminal or database. Four face values have a kind; others, such as 200000 and 0, give
// kind 00 and amount 0.
TEST(ChequeAmount, FaceValuesAndTheirKinds)
{
    const std::tuple<int, const char*, int> cases[] = {
        {100000, "13", 100000}, {300000, "14", 300000}, {500000, "15", 500000},
        {1000000, "16", 1000000}, {200000, "00", 0}, {0, "00", 0}};
    for (const auto& [face, kind, amount] : cases) {
        EXPECT_EQ(ChequeAmountOf(face).kind, QLatin1String(kind)) << face;
        EXPECT_EQ(ChequeAmountOf(face).amount, amount) << face;
    }
}

KV_DATABASE_TEST_SUITE(QueryCheck);

} // namespace
