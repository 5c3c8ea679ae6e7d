// A bill paid in parts keeps every won: whatever the order of cash (with its
// change), card, voucher, forced card, points, prepayment, account and
// receivable parts, every rest to pay shown on the way is what is due (the
// bill and the receivable paid in) less the money kept so far, whichever key
// ends the bill, and the stored sale's payments, less the change handed back,
// are what was due.
#include "SaleEndFixture.h"

#include "controls/TavroDBEdit.h"
#include "payment/ForcedCard.h"
#include "platform/ModalAnswers.h"
#include "records/Deductions.h"

#include <functional>
#include <vector>

namespace {

constexpr int kBill = 10000;   // "000001" twice and "000006": 3,000 + 3,000 + 4,000

class SplitPayments : public SaleEndTest {
public:   // the parts of the case table below call these
    // The money the bill keeps by its rows, counted apart from the header's
    // sums: each payment row but the change row (which is handed back) and
    // the receivable paid in (which is owed on top of the bill).
    static Currency KeptByRows()
    {
        Currency kept;
        TVirtualTable& t = DM->vtb_SST;
        for (int n = 1; n <= t.RecordCount(); ++n)
            if (t.RecordView(n).AsString("TYPE") != u"016" && t.RecordView(n).AsString("TYPE") != u"014")
                kept += t.RecordView(n).AsCurrency("AMOUNT");
        return kept;
    }

    // What the customer owes by the rows: the bill and the receivable paid in.
    static Currency DueByRows()
    {
        Currency due(kBill);
        TVirtualTable& t = DM->vtb_SST;
        for (int n = 1; n <= t.RecordCount(); ++n)
            if (t.RecordView(n).AsString("TYPE") == u"014")
                due += t.RecordView(n).AsCurrency("AMOUNT");
        return due;
    }

    // Every rest to pay the screen shows: the card page (its card amount and
    // its rest), the combined-payment sums and the cash page's to-pay.
    void ExpectEveryRestToPay(Currency rest, const std::string& when)
    {
        TF601_Sale& s = Sale();
        s.lf_showwindow_card();
        EXPECT_EQ(StrCmInt(s.edt_CardAmt->text()), rest) << when << ": the card page's card amount";
        EXPECT_EQ(StrCmInt(s.edt_EXTED->text()), rest) << when << ": the card page's rest";
        s.lf_recompute_complex();
        EXPECT_EQ(StrCmInt(s.edt_EXTED->text()), rest) << when << ": the combined payment's rest";
        EXPECT_EQ(StrCmInt(s.edt_SSTED->text()), DueByRows() - rest) << when << ": the combined payment's paid";
        s.pgc_SaleMenu->setCurrentIndex(0);
        s.lf_showwindow_cash();
        EXPECT_EQ(StrCmInt(s.edt_CashTTamt->text()), rest) << when << ": the cash page's to pay";
        s.edt_CashTTamt->clear();
        s.edt_RecvAmt->clear();
    }

    // The cash page's OK with to pay and received typed (0: left empty).
    void CashPart(int toPay, int received)
    {
        TF601_Sale& s = Sale();
        s.pgc_SaleMenu->setCurrentIndex(2);
        s.edt_CashTTamt->setText(toPay ? IntCmStr(Currency(toPay)) : QString());
        s.edt_RecvAmt->setText(received ? IntCmStr(Currency(received)) : QString());
        Tap(s.TavroImgBtn97);
    }

    // A quick-cash note tapped while to pay is empty, then the OK key.
    void QuickCash(int note)
    {
        TF601_Sale& s = Sale();
        s.pgc_SaleMenu->setCurrentIndex(2);
        s.edt_CashTTamt->clear();
        s.edt_RecvAmt->clear();
        s.tib_RcvCash[0]->SetCaption(IntCmStr(Currency(note)));
        Tap(s.tib_RcvCash[0]);
        EXPECT_EQ(StrCmInt(s.TavroDBEdit11->text()), Currency(note) - RestToPayByRows())
            << "the change shown is the note less the rest";
        Tap(s.TavroImgBtn97);
    }

    // The card page's OK with its card amount: paid in cash after the question.
    void CardPageOk()
    {
        TF601_Sale& s = Sale();
        s.lf_showwindow_card();
        ModalAnswers::Push("PosDialog", mrYes);
        ASSERT_TRUE(s.CardOkKey());
    }

    // An approved card part, as the card terminal's answer books it.
    static void CardApproved(int amount)
    {
        ASSERT_TRUE(DM->UpsertSST("003", "1", "", "카드", "", "", "12345678", "", "", "", "", "", "0001", "",
                                  Currency(amount), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false));
        DM->SaveSaleSst();
    }

    // A voucher of the voucher panel, as its button books it.
    static void Voucher(int amount)
    {
        ASSERT_TRUE(DM->UpsertSST("007", "1", "", "상품권", "", "", "", "", "", "", "", "", "0001", "상품권",
                                  Currency(amount), Currency(), 0, 1, 0, 0, 0, amount, 0, true, false));
        DM->SaveSaleSst();
    }

    // A card charged on the backup terminal, as the forced-card window records
    // it.
    static void ForcedCardPaid(int amount)
    {
        ASSERT_TRUE(
            ForcedCard::Book(QStringLiteral("9410123456789012"), QStringLiteral("비씨(BC)카드"), Currency(amount)));
        DM->SaveSaleSst();
    }

    // Points typed on the card page, as the point edit books them.
    static void PointsUsed(int amount)
    {
        ASSERT_TRUE(DM->UpsertSST("005", "1", "", "포인트", "", "", "", "", "", "", "", "", "0001", "",
                                  Currency(amount), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false));
        DM->SaveSaleSst();
    }

    // A prepayment used, a receivable paid in or the bill put on account, as
    // the prepayment window and the deductions page book them.
    static void Deducted(TDeduction kind, int amount)
    {
        ASSERT_TRUE(BookDeduction(*DM, kind, Currency(amount)));
        DM->SaveSaleSst();
    }

    static Currency RestToPayByRows() { return std::max(DueByRows() - KeptByRows(), Currency()); }

    using SaleEndTest::Complete;
    using SaleEndTest::ShowCashPage;

    // The payment rows of the last stored sale as "kind amount".
    QStringList StoredRows()
    {
        QStringList out;
        TRowSet rows = Stored(QStringLiteral(
            "SELECT SSKYTY, SSAMT FROM F4102 WHERE SSNUMB = (SELECT MAX(SSNUMB) FROM F4102) ORDER BY SSSEQ"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2").arg(rows.FieldByName("SSKYTY").AsString()).arg(rows.FieldByName("SSAMT").AsCurrency().wholeWon());
        return out;
    }
};

struct TSplitCase {
    const char* name;
    std::vector<std::function<void(SplitPayments&)>> parts;
    QStringList stored;   // the stored payment rows, "kind amount"
};

class SplitPaymentCases : public SplitPayments {
protected:
    void Run(const TSplitCase& c)
    {
        SCOPED_TRACE(c.name);
        DM->vtb_preMST.EmptyTable();   // each case its own customer: no repeat question
        const qsizetype before = Sales().size();
        Sell({"000001", "000001", "000006"});
        ASSERT_EQ(Header("BILL_AMT"), Currency(kBill));
        for (std::size_t n = 0; n < c.parts.size() && Sales().size() == before; ++n) {
            ExpectEveryRestToPay(RestToPayByRows(), "before part " + std::to_string(n + 1));
            c.parts[n](*this);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_EQ(Sales().size(), before + 1) << "the bill is paid: the sale is stored. Rows now: "
                                     << Rows().join(u'|').toStdString() << "\n"
                                     << LogLines().join('\n').toStdString();
        EXPECT_EQ(StoredRows(), c.stored);
        Currency kept, change, paidIn;
        for (const QString& row : StoredRows()) {
            const QStringList f = row.split(u' ');
            (f[0] == u"016" ? change : f[0] == u"014" ? paidIn : kept) += Currency(f[1].toLongLong());
        }
        EXPECT_EQ(kept, Currency(kBill) + paidIn) << "the payments less the change are the bill and the receivable";
        TRowSet header = Stored(
            QStringLiteral("SELECT SHBMNY, SHKSRM FROM F4100 WHERE SHNUMB = (SELECT MAX(SHNUMB) FROM F4100)"));
        EXPECT_EQ(header.FieldByName("SHBMNY").AsCurrency() - header.FieldByName("SHKSRM").AsCurrency(),
                  Currency(kBill) + paidIn)
            << "received less change is the bill and the receivable";
        EXPECT_EQ(header.FieldByName("SHKSRM").AsCurrency(), change);
    }
};

const TSplitCase kCases[] = {
    {"cash part with change, then the card page's OK",
     {[](SplitPayments& t) { t.CashPart(4000, 10000); }, [](SplitPayments& t) { t.CardPageOk(); }},
     {"001 4000", "016 6000", "001 6000"}},
    {"cash part with change, then complete",
     {[](SplitPayments& t) { t.CashPart(4000, 10000); }, [](SplitPayments& t) { t.Complete(); }},
     {"001 4000", "016 6000", "001 6000"}},
    {"cash part, then quick cash on an empty to pay",
     {[](SplitPayments& t) { t.CashPart(4000, 4000); }, [](SplitPayments& t) { t.QuickCash(10000); }},
     {"001 4000", "001 6000", "016 4000"}},
    {"card part, then cash with change",
     {[](SplitPayments&) { SplitPayments::CardApproved(4000); }, [](SplitPayments& t) { t.CashPart(6000, 10000); }},
     {"003 4000", "001 6000", "016 4000"}},
    {"voucher, then cash with change",
     {[](SplitPayments&) { SplitPayments::Voucher(5000); }, [](SplitPayments& t) { t.CashPart(5000, 10000); }},
     {"007 5000", "001 5000", "016 5000"}},
    {"two cash parts with change, then the rest on an empty to pay",
     {[](SplitPayments& t) { t.CashPart(3000, 5000); }, [](SplitPayments& t) { t.CashPart(3000, 10000); },
      [](SplitPayments& t) { t.CashPart(0, 5000); }},
     {"001 3000", "016 10000", "001 3000", "001 4000"}},
    // Complete keeps every payment already made and charges only the rest.
    {"forced card, then complete",
     {[](SplitPayments&) { SplitPayments::ForcedCardPaid(4000); }, [](SplitPayments& t) { t.Complete(); }},
     {"003 4000", "001 6000"}},
    {"points, then complete",
     {[](SplitPayments&) { SplitPayments::PointsUsed(3000); }, [](SplitPayments& t) { t.Complete(); }},
     {"005 3000", "001 7000"}},
    {"prepayment, then complete",
     {[](SplitPayments&) { SplitPayments::Deducted(TDeduction::Prepay, 2000); },
      [](SplitPayments& t) { t.Complete(); }},
     {"008 2000", "001 8000"}},
    {"the whole bill on account, then complete",
     {[](SplitPayments&) { SplitPayments::Deducted(TDeduction::OnAccount, kBill); },
      [](SplitPayments& t) { t.Complete(); }},
     {"009 10000"}},
    {"voucher and cash part, then complete",
     {[](SplitPayments&) { SplitPayments::Voucher(3000); }, [](SplitPayments& t) { t.CashPart(2000, 5000); },
      [](SplitPayments& t) { t.Complete(); }},
     {"007 3000", "001 2000", "016 3000", "001 5000"}},
    // A receivable paid in with the bill is collected by every key.
    {"receivable paid in, then complete",
     {[](SplitPayments&) { SplitPayments::Deducted(TDeduction::PaidIn, 5000); },
      [](SplitPayments& t) { t.Complete(); }},
     {"014 5000", "001 15000"}},
    {"receivable paid in, then the cash page with change",
     {[](SplitPayments&) { SplitPayments::Deducted(TDeduction::PaidIn, 5000); },
      [](SplitPayments& t) { t.CashPart(0, 20000); }},
     {"014 5000", "001 15000", "016 5000"}},
    {"receivable paid in, then a cash part and the card page's OK",
     {[](SplitPayments&) { SplitPayments::Deducted(TDeduction::PaidIn, 5000); },
      [](SplitPayments& t) { t.CashPart(5000, 5000); }, [](SplitPayments& t) { t.CardPageOk(); }},
     {"014 5000", "001 5000", "001 10000"}},
};

TEST_P(SplitPaymentCases, EveryRestToPayAgreesAndTheStoredSaleKeepsTheBill)
{
    for (const TSplitCase& c : kCases)
        Run(c);
}

// The complete key pays out change only from money received for its own
// bill: the cash page's received amount counts while its to-pay is the rest
// the key books, and leaving a bill (paid or not) empties the page.
TEST_P(SplitPayments, CompleteTakesChangeOnlyFromThisBillsCashPage)
{
    struct Case {
        const char* name;
        std::function<void(SplitPayments&)> before;   // with the 4,000 bill on the screen
        QStringList stored;
    };
    const Case cases[] = {
        {"this bill's cash page, 10,000 received",
         [](SplitPayments& t) { t.ShowCashPage(4000, 10000); },
         {"001 4000", "016 6000"}},
        {"a cash page keyed for another amount", [](SplitPayments& t) { t.ShowCashPage(10000, 10000); }, {"001 4000"}},
        {"nothing on the cash page", [](SplitPayments&) {}, {"001 4000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DM->vtb_preMST.EmptyTable();
        // Another bill's cash page opened with 50,000 received and left unpaid.
        Sell({"000001", "000001", "000006"});
        Sale().lf_showwindow_cash();
        Sale().edt_RecvAmt->setText(QStringLiteral("50,000"));
        DM->ItemClear(false, false);
        EXPECT_TRUE(Sale().edt_RecvAmt->text().isEmpty()) << "the bill left takes its received amount along";
        EXPECT_TRUE(Sale().edt_CashTTamt->text().isEmpty());

        Sell({"000006"});   // 4,000
        c.before(*this);
        Sale().pgc_SaleMenu->setCurrentIndex(0);
        Complete();
        EXPECT_EQ(StoredRows(), c.stored);
    }
}

TEST_P(SplitPayments, CashWithNothingLeftToPayIsRefused)
{
    Sell({"000001", "000001", "000006"});
    CardApproved(kBill);
    ModalAnswers::Push("PosDialog", mrOk);
    TF601_Sale& s = Sale();
    s.pgc_SaleMenu->setCurrentIndex(2);
    s.edt_RecvAmt->setText(QStringLiteral("5,000"));
    s.edt_CashTTamt->clear();
    EXPECT_FALSE(s.CashOkKey());
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("결제할 금액이 없습니다.")});
    EXPECT_EQ(Rows(), QStringList{"003 1 카드 10000 counted"}) << "no change without a cash row";
}

} // namespace

KV_DATABASE_TEST_SUITE(SplitPaymentCases);
KV_DATABASE_TEST_SUITE(SplitPayments);
