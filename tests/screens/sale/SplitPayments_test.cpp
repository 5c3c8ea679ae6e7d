// A bill paid in parts keeps every won: whatever the order of cash (with its
// change), card and voucher parts, every rest to pay shown on the way is the
// bill less the money kept so far, and the stored sale's payments, less the
// change handed back, are the bill.
#include "SaleEndFixture.h"

#include "controls/TavroDBEdit.h"
#include "platform/ModalAnswers.h"

#include <functional>
#include <vector>

namespace {

constexpr int kBill = 10000;   // "000001" twice and "000006": 3,000 + 3,000 + 4,000

class SplitPayments : public SaleEndTest {
public:   // the parts of the case table below call these
    // The money the bill keeps by its rows, counted apart from the header's
    // sums: each payment row but the change row (which is handed back).
    static Currency KeptByRows()
    {
        Currency kept;
        TVirtualTable& t = DM->vtb_SST;
        for (int n = 1; n <= t.RecordCount(); ++n)
            if (t.RecordView(n).AsString("TYPE") != u"016")
                kept += t.RecordView(n).AsCurrency("AMOUNT");
        return kept;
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
        EXPECT_EQ(StrCmInt(s.edt_SSTED->text()), Currency(kBill) - rest) << when << ": the combined payment's paid";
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

    static Currency RestToPayByRows() { return std::max(Currency(kBill) - KeptByRows(), Currency()); }

    using SaleEndTest::Complete;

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
        Currency kept, change;
        for (const QString& row : StoredRows()) {
            const QStringList f = row.split(u' ');
            (f[0] == u"016" ? change : kept) += Currency(f[1].toLongLong());
        }
        EXPECT_EQ(kept, Currency(kBill)) << "the payments less the change are the bill";
        TRowSet header = Stored(
            QStringLiteral("SELECT SHBMNY, SHKSRM FROM F4100 WHERE SHNUMB = (SELECT MAX(SHNUMB) FROM F4100)"));
        EXPECT_EQ(header.FieldByName("SHBMNY").AsCurrency() - header.FieldByName("SHKSRM").AsCurrency(),
                  Currency(kBill))
            << "received less change is the bill";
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
};

TEST_P(SplitPaymentCases, EveryRestToPayAgreesAndTheStoredSaleKeepsTheBill)
{
    for (const TSplitCase& c : kCases)
        Run(c);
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
