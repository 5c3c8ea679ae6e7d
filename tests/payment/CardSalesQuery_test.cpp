// The card-sales report's filters as procedure parameters, and the local
// procedures over stored payment rows.
#include "support/LocalTerminalTest.h"

#include "payment/CardSalesQuery.h"

namespace {

// The first tests need no database: they turn filters into procedure parameters and look each one
// up by name, where a missing name fails the test instead of passing as an empty text. The others
// store four sales with their payments before each test and run the summary, its sums and the
// detail over them. The summary's rows feed both later steps: CardSalesSums condenses them, and
// three values of one row select the payments for the detail. The expected amounts all follow from
// the sales stored in SetUp, so a change there moves most of them.
QString ParamValue(const TProcParams& params, const char* name)
{
    for (const TProcParam& p : params)
        if (p.name == QLatin1String(name))
            return p.value.toString();
    ADD_FAILURE() << name;
    return {};
}

TEST(CardSalesParams, FiltersBecomeTheProceduresTexts)
{
    struct Case {
        int startHour, endHour, approval, grouping, form;
        const char* sttime;
        const char* edtime;
        const char* gubun1;
        const char* gubun2;
        const char* gubun3;
    };
    // An hour of -1 sets no limit. The end hour counts in full: 21 becomes 219999, so a sale at
    // 21:59:59 is still inside. The three choices are passed on as their number plus one, so
    // approval 3, grouping 1 and form 2 become "4", "2" and "3".
    const Case cases[] = {
        {-1, -1, 0, 0, 0, "000000", "999999", "1", "1", "1"},
        {9, 21, 3, 1, 2, "090000", "219999", "4", "2", "3"},
        {0, 23, 1, 2, 1, "000000", "239999", "2", "3", "2"},
    };
    for (const Case& c : cases) {
        TCardSalesFilter f{QDate(2026, 12, 1), QDate(2026, 12, 16), c.startHour, c.endHour, c.approval, c.grouping,
                           c.form};
        const TProcParams p = CardSalesParams(f, QStringLiteral("0001"), QStringLiteral("비씨카드"));
        EXPECT_EQ(ParamValue(p, "@a_stdt"), QStringLiteral("20261201"));
        EXPECT_EQ(ParamValue(p, "@a_eddt"), QStringLiteral("20261216"));
        EXPECT_EQ(ParamValue(p, "@a_buut"), QStringLiteral("0001"));
        EXPECT_EQ(ParamValue(p, "@a_name"), QStringLiteral("비씨카드"));
        EXPECT_EQ(ParamValue(p, "@a_sttime"), QLatin1String(c.sttime));
        EXPECT_EQ(ParamValue(p, "@a_edtime"), QLatin1String(c.edtime));
        EXPECT_EQ(ParamValue(p, "@a_gubun1"), QLatin1String(c.gubun1));
        EXPECT_EQ(ParamValue(p, "@a_gubun2"), QLatin1String(c.gubun2)) << "the card grouping";
        EXPECT_EQ(ParamValue(p, "@a_gubun3"), QLatin1String(c.gubun3)) << "the approval form";
    }
}

TEST(CardSalesParams, TheDetailNameOfASummaryRow)
{
    // Only the second key keeps its name. The cash receipt key and the key without dashes both
    // give an empty one.
    EXPECT_EQ(CardSalesDetailName(QStringLiteral("9999-3-현금영수증"), QStringLiteral("현금영수증")), QString());
    EXPECT_EQ(CardSalesDetailName(QStringLiteral("9999-1-비씨카드"), QStringLiteral("비씨카드")), QStringLiteral("비씨카드"));
    EXPECT_EQ(CardSalesDetailName(QStringLiteral("12345678"), QStringLiteral("비씨카드")), QString());
}

class CardSalesQuery : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.localyn = QStringLiteral("1");
        // The card payments are 15,000, 30,000, -15,000 and 7,000, together 37,000. The 2,000 of
        // type 001 belongs to no sum below, and the 5,000 of type 002 appears only among the cash
        // receipts.
        Sale(1, "101500", {{"003", 15000, "비씨카드", "비씨카드사", "1"}, {"001", 2000, "", "", "1"}});
        Sale(2, "121000", {{"003", 30000, "KB국민카드", "비씨카드사", "1"}});
        Sale(3, "180000", {{"003", -15000, "비씨카드", "비씨카드사", "1"}, {"002", 5000, "국세청", "국세청", "1"}});
        Sale(4, "190000", {{"003", 7000, "비씨카드", "비씨카드사", "2"}});
    }

    // The names are UTF-8 and are converted as such when stored; the other texts are plain ASCII.
    // The last field is "2" only for the payment that the forced-records filter has to find.
    struct Pay {
        const char* type;
        int amount;
        const char* issuer;
        const char* acquirer;
        const char* form;
    };
    void Sale(int number, const char* time, std::initializer_list<Pay> pays)
    {
        Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME) VALUES (?, ?, ?, ?, ?, ?)"),
              {gConfig.CompanyCode, gConfig.StoreCode, gConfig.PosID, QStringLiteral("20261216"), number,
               QLatin1String(time)});
        int seq = 0;
        // A braced list is evaluated from left to right, so seq has already been raised when the
        // last value is built. That value is unique to each payment: the second one of sale 3 gets
        // 302.
        for (const Pay& p : pays)
            Local(QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSSYTY, SSAMT, "
                                 "SSMENM, SSBANM, SSYINB) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {gConfig.CompanyCode, gConfig.StoreCode, gConfig.PosID, QStringLiteral("20261216"), number, ++seq,
                   QLatin1String(p.type), QLatin1String(p.form), p.amount, QString::fromUtf8(p.issuer),
                   QString::fromUtf8(p.acquirer), QStringLiteral("%1").arg(number * 100 + seq)});
    }

    static TCardSalesFilter Day()
    {
        // The hours and choices keep the filter's own defaults, and each test sets just those it
        // is about.
        return {QDate(2026, 12, 16), QDate(2026, 12, 16)};
    }
};

TEST_P(CardSalesQuery, SumsPerIssuerAcquirerAndKind)
{
    const QVector<TCardSalesSum> issuers = CardSalesSums(CardSalesSummary(Day()));
    ASSERT_EQ(issuers.size(), 2);
    EXPECT_EQ(issuers[0].name, QStringLiteral("KB국민카드"));
    EXPECT_EQ(issuers[1].name, QStringLiteral("비씨카드"));
    // Sales 1 and 4 are the two settled payments and sale 3 is the cancel: 15,000 + 7,000 - 15,000
    // leaves 7,000.
    EXPECT_EQ(issuers[1].settled, 2);
    EXPECT_EQ(issuers[1].cancelled, 1);
    EXPECT_EQ(issuers[1].amount, Currency(7000));

    TCardSalesFilter acquirers = Day();
    // Both issuers share one acquirer, so their 7,000 and 30,000 fall into a single sum of 37,000.
    acquirers.grouping = 1;
    const QVector<TCardSalesSum> byAcquirer = CardSalesSums(CardSalesSummary(acquirers));
    ASSERT_EQ(byAcquirer.size(), 1);
    EXPECT_EQ(byAcquirer[0].amount, Currency(37000));

    TCardSalesFilter cash = Day();
    cash.grouping = 2;
    const QVector<TCardSalesSum> receipts = CardSalesSums(CardSalesSummary(cash));
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts[0].name, QStringLiteral("현금영수증"));
    EXPECT_EQ(receipts[0].amount, Currency(5000));
}

TEST_P(CardSalesQuery, FiltersNarrowTheSums)
{
    struct Case {
        int startHour, endHour, approval, form;
        qint64 amount;
    };
    // Sale 2 was made at 12:10 and counts for the range 10 to 12, because the end hour is included
    // whole. Approvals leave out the cancel: 15,000 + 30,000 + 7,000 is 52,000.
    const Case cases[] = {
        {10, 12, 0, 0, 45000},   // sales 1 and 2
        {-1, -1, 2, 0, -15000},  // cancels
        {-1, -1, 1, 0, 52000},   // approvals
        {-1, -1, 0, 2, 7000},    // forced records
        {-1, -1, 3, 0, 0},       // refusals are not stored
    };
    for (const Case& c : cases) {
        TCardSalesFilter f = Day();
        f.startHour = c.startHour;
        f.endHour = c.endHour;
        f.approval = c.approval;
        f.form = c.form;
        qint64 total = 0;
        // The sums of all groups are added up, so a filter that finds nothing gives 0 without a
        // special case.
        for (const TCardSalesSum& s : CardSalesSums(CardSalesSummary(f)))
            total += s.amount.wholeWon();
        EXPECT_EQ(total, c.amount) << c.startHour << " " << c.approval << " " << c.form;
    }
}

TEST_P(CardSalesQuery, TheDetailListsThePaymentsOfOneSum)
{
    const TRowSet summary = CardSalesSummary(Day());
    ASSERT_EQ(summary.RowCount(), 2);
    // The three values have to come from the same summary row. Row 1 is the issuer with three
    // payments, and they are listed in the order of the sales: 101 first, then the cancel of sale
    // 3.
    const TRowSet detail = CardSalesDetail(Day(), summary.Value(1, QStringLiteral("ssbuut")).toString(),
                                           summary.Value(1, QStringLiteral("sortkey")).toString(),
                                           summary.Value(1, QStringLiteral("ssbanm")).toString());
    ASSERT_EQ(detail.RowCount(), 3);
    EXPECT_EQ(detail.Value(0, QStringLiteral("SSYINB")).toString(), QStringLiteral("101"));
    EXPECT_EQ(detail.Value(1, QStringLiteral("SSAMT")).toInt(), -15000);
}

KV_DATABASE_TEST_SUITE(CardSalesQuery);

} // namespace
