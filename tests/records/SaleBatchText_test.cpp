// The finished-sale batch text as a function of the bill's tables: the
// literal forms, one whole bill character for character, and the rules for
// returns, left-out rows, sections, memos, guests and members.
#include "SaleBatchTextBill.h"

#include "records/SaleBatchText.h"
#include "platform/PaymentNumbers.h"
#include "platform/uKV_Common.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <limits>

namespace {

using namespace SaleBatch;

// A text is put in single quotes and each quote inside it is doubled, so it cannot end the literal
// early. Two quotes alone become six: four for the doubled pair and two around them. A null string
// gives an empty literal, not a NULL.
TEST(SaleBatchLiterals, Texts)
{
    const struct {
        QString in;
        const char* out;
    } cases[] = {
        {QString(), "''"},
        {"abc", "'abc'"},
        {"It's", "'It''s'"},
        {"''", "''''''"},
        {"'; DROP TABLE F4100; --", "'''; DROP TABLE F4100; --'"},
        {"덜 맵게", "'덜 맵게'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.in), QString::fromUtf8(c.out)) << c.in.toStdString();
}

// An exact half goes to the even neighbour, in the same way on both sides of zero: 82.5 gives 82
// and 73.5 gives 74. A small negative amount such as -0.4 becomes plain 0, without a minus sign.
TEST(SaleBatchLiterals, WholeNumbersRoundHalvesToEven)
{
    const struct {
        const char* money;
        const char* out;
    } cases[] = {
        {"0", "0"},         {"1234", "1234"}, {"-1234", "-1234"}, {"82.5", "82"},   {"73.5", "74"},
        {"-82.5", "-82"},   {"-73.5", "-74"}, {"0.4999", "0"},    {"0.5001", "1"},  {"-0.4", "0"},
        {"8181.8182", "8182"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Whole(*Currency::fromText(c.money)), QString(c.out)) << c.money;
    EXPECT_EQ(Whole(qint64(-7)), "-7");
    // The whole-number overload takes 64 bits; this value does not fit a signed 32-bit integer.
    EXPECT_EQ(Whole(qint64(3000000000LL)), "3000000000");
}

// At most 15 significant digits are kept, which turns 0.1 + 0.2 into 0.3 and cuts one third after
// 15 threes. Very small and very large numbers are written out without an exponent, and negative
// zero loses its sign.
TEST(SaleBatchLiterals, FractionsInTheirShortestDecimalForm)
{
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {1, "1"},
        {2, "2"},
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {0.25, "0.25"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {0.01, "0.01"},
        {0.00001, "0.00001"},
        {-0.000012345, "-0.000012345"},
        {1e20, "100000000000000000000"},
        {123456.789, "123456.789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fraction(c.in), QString(c.out)) << c.in;
    // NaN and infinity have no decimal form, so the function throws instead of putting a word into
    // the text. A record writer that meets such a value fails with it.
    EXPECT_THROW(Fraction(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(Fraction(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

// Dates and times are quoted digit strings of fixed width, so midnight keeps all six zeros. Flags
// are bare numbers without quotes.
TEST(SaleBatchLiterals, DatesTimesAndFlags)
{
    EXPECT_EQ(Date(At(2024, 5, 1, 23, 4, 5)), "'20240501'");
    EXPECT_EQ(Time(At(2024, 5, 1, 23, 4, 5)), "'230405'");
    EXPECT_EQ(Time(At(2024, 5, 1, 0, 0, 0)), "'000000'");
    // A date never set is the zero date of the tables.
    EXPECT_EQ(Date(QDateTime()), "'18991230'");
    EXPECT_EQ(Time(QDateTime()), "'000000'");
    EXPECT_EQ(Flag(true), "1");
    EXPECT_EQ(Flag(false), "0");
}

// Drops everything but the digits, such as the dashes of a card number. The fixture's card divider
// uses it for the part before the equals sign.
QString Digits(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// Builds the text from a data module of its own and from explicit arguments, so no global setting
// takes part. The two card functions are simple local ones with easily recognised results, which
// lets the tests see what the writers asked for and where the answers went.
class SaleBatchTextTest : public ::testing::Test {
protected:
    SaleBatchTextTest()
    {
        args.saleType = QStringLiteral("001");
        args.uid = QStringLiteral("1001");
        args.saleDate = QStringLiteral("20240501");
        args.weather = QStringLiteral("3");
        args.staffNo = QStringLiteral("S01");
        args.includeVat = true;
        args.storeCode = QStringLiteral("9999");
        args.posId = QStringLiteral("99");
        // Option 1 gives the digits before the equals sign, or of the whole number if there is
        // none. Any other option gives "ENC" if there is an equals sign and an empty string if
        // not. Each call is logged as number, slash and option in divided.
        args.divideCardNo = [this](const QString& cardNo, qint8 optn) {
            divided << cardNo + '/' + QString::number(optn);
            const qsizetype eq = cardNo.indexOf(u'=');
            if (optn == 1)
                return Digits(eq < 0 ? cardNo : cardNo.left(eq));
            return eq < 0 ? QString() : QStringLiteral("ENC");
        };
        // Keeps the first four characters and adds a fixed ending, so 9410123456789012 becomes
        // 9410-MASK. The payment type is ignored here.
        args.markPaymentNo = [](const QString&, const QString& number) { return number.left(4) + QStringLiteral("-MASK"); };
        OpenBillTables(dm);
    }

    // Builds afresh from the present tables and arguments on each call, so a test may change
    // either between two calls. Inside the fixture this name hides the function of the same name
    // that writes text literals.
    QString Text() { return Build({dm.vtb_MST, dm.vtb_SST, dm.vtb_DTL, dm.vtb_DCD, dm.vtb_MMO, dm.vtb_ORD, dm.vtb_DCM}, args); }

    // Finds the record by its tag and its zero-based position among the records of that tag. The
    // counter moves only on a matching tag, because the second half of the condition is not
    // evaluated otherwise. A missing record marks the test as failed and returns an empty list,
    // but does not stop the test.
    QStringList Values(const QString& tag, int nth = 0)
    {
        int seen = 0;
        for (const TBillTextRecord& r : BatchRecords(Text()))
            if (r.tag == tag && seen++ == nth)
                return r.values;
        ADD_FAILURE() << "no record " << tag.toStdString() << " #" << nth;
        return {};
    }

    // A bill of one line, without payments.
    void OneLine(TRowValues line = {})
    {
        EditRow(dm.vtb_MST, {{"TTAMT", "1000"}});
        AddRow(dm.vtb_DTL, {{"ITEM_IDX", 1}, {"ITEM_CODE", "000101"}, {"ITEM_QTY", 1.0}, {"ITEM_PRICE", "1000"}});
        // The caller's values are laid over the defaults of the row just added, so a case names
        // only the fields it cares about.
        dm.vtb_DTL.Edit();
        SetValues(dm.vtb_DTL, line);
        dm.vtb_DTL.Post();
    }

    TDM dm;
    TSaleBatchArgs args;
    QStringList divided;
};

TEST_F(SaleBatchTextTest, ASmallBillCharacterForCharacter)
{
    FillSmallBill(dm);
    // A record is its tag, "|$" and its values joined by commas; each record after the first has
    // "|:" in front. The order is the header, the payments, each line followed by its shares and
    // memos, the bill's own memo, the order and the pattern row.
    const QString expected = QString::fromUtf8(
        "MS|$'001','3','S01',13636,1364,15000,15000,0,1000,0,500,0,0,20000,5000,0,'M0000001','2','01','02',150,"
        "1150,0,0,1,5,0,1,2,'20240501','120304','20240501','124509','','','',0,'1001','F601_Sale',1"
        "|:SS|$1,'','001','1','','',10000,0,'','',0,'','','','','','','1001',0,'',0,0,0,0,'1001','F601_Sale'"
        "|:SS|$1,'','003','1','9410-MASK','ENC',10000,0,'20240501','2512',3,'12345678','01','02','신한',"
        "'신한카드','KSVAN','1001',1,'',0,0,0,0,'1001','F601_Sale'"
        "|:SS|$0,'','007','1','','',1000,10.5,'','',0,'','','','','','','1001',1,'CPN''1',0,0,0,3,'1001',"
        "'F601_Sale'"
        "|:DT|$'000101','',2,0,5000,5000,5500,50,8182,818,9000,1000,0,0,500,'001','1','002',1.5,0,'','','1001',"
        "'F601_Sale'"
        "|:DC|$7,1,500,'1001','F601_Sale'"
        "|:CM|$'001','덜 맵게','1001','F601_Sale'"
        "|:DT|$'000202','kg',1.5,0,4000,4000,0,0,5454,546,6000,0,0,0,0,'001','0','',0.01,0,'','001','1001',"
        "'F601_Sale'"
        "|:CM|$'','It''s a birthday','1001','F601_Sale'"
        "|:OD|$'1001','O''Neil','0212345678','01012345678','김철수','','01098765432','06236','서울 강남구',1,'2',"
        "'9999','20240501','110000','20240501','183000',4,'T5',0,30,'문 앞','1001','F601_Sale'"
        "|:TN|$'9999','20240501','001',12,'','',0,'1900-01-01','1900-01-01','M0000001',500,0,1,'','','','',"
        "'생일 할인',1,':aiYBar',7,'9999','99','20240501',:aiNumb,'1001',0,'1001','F601_Sale',0");
    EXPECT_EQ(Text().toStdString(), expected.toStdString());
}

TEST_F(SaleBatchTextTest, RecordsHaveTheirValueCounts)
{
    FillSmallBill(dm);
    // A tag missing from this map yields 0 from value(), so a record of an unknown kind fails too.
    const QMap<QString, int> counts{{"MS", 40}, {"SS", 26}, {"DT", 24}, {"DC", 5}, {"CM", 4}, {"OD", 23}, {"TN", 30}};
    for (const TBillTextRecord& r : BatchRecords(Text()))
        EXPECT_EQ(r.values.size(), counts.value(r.tag)) << r.tag.toStdString();
}

TEST_F(SaleBatchTextTest, AReturnTurnsTheSignsOfAmountsAndCounts)
{
    FillSmallBill(dm);
    EditRow(dm.vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9998"}, {"OG_POID", "98"}, {"OG_DATE", "20240430"},
                         {"OG_NUMB", 17}});
    // EditRow works on the current row, so the cursor is moved to the cash payment before its
    // values are changed.
    dm.vtb_SST.First();
    EditRow(dm.vtb_SST, {{"AMOUNT", -10000}, {"QTY", -2}, {"OK_SAVED", 30}, {"OK_USED", 5}});
    args.isReturn = true;

    const QStringList ms = Values("MS");
    // Header: the amounts turn; the balances, the table and the prices do not.
    const QStringList expectedHeader{"-13636", "-1364", "-15000", "-15000", "0", "-1000", "0", "-500", "0", "0",
                                     "-23000", "-5000", "0"};
    // Zeros stay 0 and get no minus sign. The received amount is 20000 in the plain sale but
    // -23000 here: with OG_NUMB set, the 3000 of deposits are added before the sign turns.
    EXPECT_EQ(ms.mid(3, 13), expectedHeader);
    EXPECT_EQ(ms[20], "-150");   // points earned
    EXPECT_EQ(ms[21], "1150");   // the member's balance keeps its sign
    // The guest counts at the end turn from 1 and 2 to -1 and -2, while the table values 1 and 5
    // in front keep their sign.
    EXPECT_EQ(ms.mid(24, 5), (QStringList{"1", "5", "0", "-1", "-2"}));
    // The identity of the original sale is written only in a return; a plain sale leaves these
    // values empty.
    EXPECT_EQ(ms.mid(33, 4), (QStringList{"'9998'", "'98'", "'20240430'", "17"}));

    // Payments: amounts, counts and saved points are written minus their
    // absolute value; a negative amount stays negative; the coupon rate is
    // negative whatever its sign.
    const QStringList cash = Values("SS", 0);
    EXPECT_EQ(cash[6], "-10000");
    // The count was already -2, so simply changing its sign would have given 2. Used points,
    // checked last for this row, keep their sign.
    EXPECT_EQ(cash[18], "-2");
    EXPECT_EQ(cash[20], "-30");
    EXPECT_EQ(cash[21], "5");
    EXPECT_EQ(Values("SS", 1)[6], "-10000");
    EXPECT_EQ(Values("SS", 2)[7], "-10.5");

    const QStringList line = Values("DT", 0);
    EXPECT_EQ(line[2], "-2");
    // The five values from the third on are prices and stay positive; the amounts after them turn.
    // The quantity carries the sign for the count.
    EXPECT_EQ(line.mid(3, 12),
              (QStringList{"0", "5000", "5000", "5500", "50", "-8182", "-818", "-9000", "-1000", "0", "0", "-500"}));
    EXPECT_EQ(Values("DT", 1)[2], "-1.5");

    // The share's pattern number turns too, and the share is cut toward zero.
    EXPECT_EQ(Values("DC").mid(0, 3), (QStringList{"-7", "1", "-500"}));

    const QStringList tn = Values("TN");
    // These two flags change places: a plain sale writes 1 here and 0 at the end of the record.
    EXPECT_EQ(tn[18], "0");
    EXPECT_EQ(tn[29], "1");
}

TEST_F(SaleBatchTextTest, OutsideAReturnTheCouponRateIsPositive)
{
    // Outside a return the amount keeps the sign of its row, but the rate loses its own: -12.5 is
    // written as 12.5.
    AddRow(dm.vtb_SST, {{"TYPE", "007"}, {"AMOUNT", -1000}, {"DCRATIO", -12.5}});
    const QStringList ss = Values("SS");
    EXPECT_EQ(ss[6], "-1000");
    EXPECT_EQ(ss[7], "12.5");
}

TEST_F(SaleBatchTextTest, WithoutPaymentsTheLinesFollowTheHeader)
{
    OneLine();
    EXPECT_EQ(BatchTags(Text()), "MS DT");
}

TEST_F(SaleBatchTextTest, OrderDepositsAreLeftOutAndType900IsWritten)
{
    // A type is left out when it sorts after "900" as text, which drops "998", "999" and "A01".
    // The limit itself is still written.
    for (const char* type : {"001", "998", "900", "999", "9", "A01"})
        AddRow(dm.vtb_SST, {{"TYPE", type}, {"AMOUNT", 100}});
    QStringList types;
    for (const TBillTextRecord& r : BatchRecords(Text()))
        if (r.tag == "SS")
            types << r.values[2];
    // Compared as text: "9" sorts before "900", "A01" after it.
    EXPECT_EQ(types, (QStringList{"'001'", "'900'", "'9'"}));
}

TEST_F(SaleBatchTextTest, QuantitiesKeepTheirFractions)
{
    const struct {
        double qty;
        bool isReturn;
        // A return turns 1.5 into -1.5 without rounding it. Outside a return a negative quantity
        // is written as it stands.
        const char* out;
    } cases[] = {{1.5, false, "1.5"}, {2, false, "2"}, {1.5, true, "-1.5"}, {2, true, "-2"}, {-1, false, "-1"}};
    for (const auto& c : cases) {
        dm.vtb_DTL.EmptyTable();
        OneLine({{"ITEM_QTY", c.qty}});
        args.isReturn = c.isReturn;
        EXPECT_EQ(Values("DT")[2], c.out) << c.qty << " " << c.isReturn;
    }
}

TEST_F(SaleBatchTextTest, LineKindTaxAndPointShare)
{
    // The tax code is '001' with VAT_ON and '003' without. For the kind, USE_PT comes before a
    // discount, so the third case gives '2' although DC_AMT is set. For the share, PT_RATIO comes
    // before PT_AMT; without a ratio the amount is divided by price times quantity: 30 / (1000 *
    // 3) = 0.01.
    const struct {
        TRowValues line;
        const char* tax;
        const char* kind;
        const char* share;
    } cases[] = {
        {{{"VAT_ON", true}}, "'001'", "'0'", "0"},
        {{{"VAT_ON", false}, {"DC_AMT", "100"}}, "'003'", "'1'", "0"},
        {{{"USE_PT", true}, {"DC_AMT", "100"}}, "'003'", "'2'", "0"},
        {{{"PT_RATIO", 2.5}, {"PT_AMT", 99}}, "'003'", "'0'", "2.5"},
        {{{"PT_AMT", 30}, {"ITEM_QTY", 3.0}}, "'003'", "'0'", "0.01"},
        // No price: no share whatever the rate.
        {{{"ITEM_PRICE", "0"}, {"PT_RATIO", 2.5}}, "'003'", "'0'", "0"},
        // No quantity: no share (nothing to divide by).
        {{{"ITEM_QTY", 0.0}, {"PT_AMT", 30}}, "'003'", "'0'", "0"},
    };
    for (const auto& c : cases) {
        dm.vtb_DTL.EmptyTable();
        OneLine(c.line);
        const QStringList dt = Values("DT");
        EXPECT_EQ(dt[15], c.tax);
        EXPECT_EQ(dt[16], c.kind);
        EXPECT_EQ(dt[18], c.share);
    }
}

TEST_F(SaleBatchTextTest, CancelledLinesCarryTheirFlag)
{
    // The sale is no return, so the -1 comes from the row itself. The flag does not change the
    // quantity.
    OneLine({{"CANCEL_ON", true}, {"ITEM_QTY", -1.0}});
    const QStringList dt = Values("DT");
    EXPECT_EQ(dt[19], "1");
    EXPECT_EQ(dt[2], "-1");
}

// Shares are tied to a line by DIIDX and memos by ITEM_IDX, with 0 meaning the whole bill. The
// indexes 11, 22 and 33 differ from the row positions, so a match by position would fail.
TEST_F(SaleBatchTextTest, EachLineIsFollowedByItsOwnSharesAndMemosAndTheBillsMemosComeLast)
{
    AddRow(dm.vtb_MMO, {{"CODE", "B1"}, {"MMO", "bill one"}, {"ITEM_IDX", 0}});
    for (int idx : {11, 22, 33}) {
        AddRow(dm.vtb_DTL, {{"ITEM_IDX", idx}, {"ITEM_CODE", QString::number(idx)}, {"ITEM_QTY", 1.0}});
        AddRow(dm.vtb_MMO, {{"CODE", "L"}, {"MMO", QStringLiteral("line %1").arg(idx)}, {"ITEM_IDX", idx}});
    }
    AddRow(dm.vtb_MMO, {{"CODE", "B2"}, {"MMO", "bill two"}, {"ITEM_IDX", 0}});
    AddRow(dm.vtb_DCD, {{"DISEQ", 4}, {"DI_TTL", "10"}, {"DIIDX", 22}});
    AddRow(dm.vtb_MMO, {{"CODE", "L"}, {"MMO", "line 11 again"}, {"ITEM_IDX", 11}});
    AddRow(dm.vtb_DCD, {{"DISEQ", 5}, {"DI_TTL", "20"}, {"DIIDX", 22}});
    // Index 99 matches no line, so this share appears nowhere in the text.
    AddRow(dm.vtb_DCD, {{"DISEQ", 6}, {"DI_TTL", "30"}, {"DIIDX", 99}});   // no such line

    // Puts the three kinds of record into one list, which checks their order across kinds: after
    // its line come the shares, then the memos.
    QStringList seen;
    for (const TBillTextRecord& r : BatchRecords(Text())) {
        if (r.tag == "DT")
            seen << r.values[0];
        else if (r.tag == "DC")
            seen << "DC" + r.values[0];
        else if (r.tag == "CM")
            seen << r.values[1];
    }
    EXPECT_EQ(seen, (QStringList{"'11'", "'line 11'", "'line 11 again'", "'22'", "DC4", "DC5", "'line 22'",
                                 "'33'", "'line 33'", "'bill one'", "'bill two'"}));
}

TEST_F(SaleBatchTextTest, OnlyTheServedSectionIsWrittenButAllOfTheBillsMemos)
{
    for (int section : {1, 2, 1}) {
        // Taken before the row is added, so the lines get 1, 2 and 3. Only the second one lies in
        // section 2.
        const int idx = dm.vtb_DTL.RecordCount() + 1;
        AddRow(dm.vtb_DTL, {{"ITEM_IDX", idx}, {"ITEM_CODE", QString::number(idx)}, {"SECTION", section},
                            {"ITEM_QTY", 1.0}});
        AddRow(dm.vtb_MMO, {{"MMO", QStringLiteral("m%1").arg(idx)}, {"ITEM_IDX", idx}});
        AddRow(dm.vtb_DCD, {{"DISEQ", idx}, {"DIIDX", idx}});
    }
    AddRow(dm.vtb_MMO, {{"MMO", "bill"}, {"ITEM_IDX", 0}});
    args.sectionOn = true;
    args.currSection = 2;
    EXPECT_EQ(BatchTags(Text()), "MS DT DC CM CM");
    EXPECT_EQ(Values("DT")[0], "'2'");
    EXPECT_EQ(Values("CM", 1)[1], "'bill'");

    // Section 2 is still set but no longer matters: all three lines return, and the bill's memo
    // still stands once at the end.
    args.sectionOn = false;
    EXPECT_EQ(BatchTags(Text()), "MS DT DC CM DT DC CM DT DC CM CM");
}

TEST_F(SaleBatchTextTest, AFilteredTableIsWrittenWhole)
{
    AddRow(dm.vtb_SST, {{"TYPE", "001"}, {"AMOUNT", 1}});
    AddRow(dm.vtb_SST, {{"TYPE", "003"}, {"AMOUNT", 2}});
    // The filter hides the cash row from an ordinary walk. Both payments must still be written, or
    // the payments would not add up to the bill.
    dm.vtb_SST.SetFilter([](const TRecordView& r) { return r.AsString("TYPE") == "003"; });
    dm.vtb_SST.SetFiltered(true);
    EXPECT_EQ(BatchTags(Text()), "MS SS SS");
}

// The output order is the reverse of the fields: CUST_CNT3, CUST_CNT2, CUST_CNT. If all three are
// 0, one guest is written in the last place; a single count above 0 is enough to suppress that, as
// the second case shows.
TEST_F(SaleBatchTextTest, GuestCounts)
{
    const struct {
        int cnt, cnt2, cnt3;
        QStringList out;   // SHFCNT, SHMCNT, SHCCNT
    } cases[] = {
        {0, 0, 0, {"0", "0", "1"}},
        {0, 3, 0, {"0", "3", "0"}},
        {0, 0, 2, {"2", "0", "0"}},
        {4, 1, 2, {"2", "1", "4"}},
    };
    for (const auto& c : cases) {
        EditRow(dm.vtb_MST, {{"CUST_CNT", c.cnt}, {"CUST_CNT2", c.cnt2}, {"CUST_CNT3", c.cnt3}});
        EXPECT_EQ(Values("MS").mid(26, 3), c.out) << c.cnt << c.cnt2 << c.cnt3;
    }
}

// A part of a table's bill paid while the rest stays open counts no guests:
// the rest counts the table's guests when it is paid.
TEST_F(SaleBatchTextTest, APartOfAnOpenBillCountsNoGuests)
{
    // All three counts are above 0, so the zeros written for the part come from restStaysOpen
    // alone. The same row gives the full counts once the flag is off.
    EditRow(dm.vtb_MST, {{"CUST_CNT", 3}, {"CUST_CNT2", 1}, {"CUST_CNT3", 2}});
    args.restStaysOpen = true;
    const QStringList part = Values("MS").mid(26, 3);
    args.restStaysOpen = false;
    const QStringList rest = Values("MS").mid(26, 3);
    EXPECT_EQ(part, (QStringList{"0", "0", "0"}));
    EXPECT_EQ(rest, (QStringList{"2", "1", "3"}));
}

TEST_F(SaleBatchTextTest, WithoutAMemberNoBalanceAndNoStoreOption)
{
    // The balance in PTEXT is 5000, yet 0 is written because the member key is empty. Setting the
    // key alone, further down, brings out both the 5000 and the option.
    EditRow(dm.vtb_MST, {{"MBR_PK", ""}, {"PTEXT", "5000"}, {"PTSUM", 20}});
    QStringList ms = Values("MS");
    EXPECT_EQ(ms[16], "''");
    EXPECT_EQ(ms[21], "0");
    EXPECT_EQ(ms[39], "0");

    EditRow(dm.vtb_MST, {{"MBR_PK", "M1"}});
    ms = Values("MS");
    EXPECT_EQ(ms[21], "5000");
    EXPECT_EQ(ms[39], "1");
}

TEST_F(SaleBatchTextTest, HeaderSettingsAndReceivedAmount)
{
    // The paid amount is the bill less NVAMT: 12000 - 2000 = 10000, with the 2000 written next to
    // it. OG_NUMB 0 marks a sale that was not stored before, so the 3000 in ORAMT is not counted
    // yet.
    EditRow(dm.vtb_MST, {{"RECVAMT", "20000"}, {"ORAMT", "3000"}, {"OG_NUMB", 0}, {"BILL_AMT", "12000"},
                         {"NVAMT", "2000"}});
    args.includeVat = false;
    args.weather.clear();
    QStringList ms = Values("MS");
    EXPECT_EQ(ms[1], "''");
    EXPECT_EQ(ms[6], "10000");
    EXPECT_EQ(ms[7], "2000");
    EXPECT_EQ(ms[13], "20000");   // deposits count only for a stored sale
    EXPECT_EQ(ms[17], "'1'");
    // Outside a return the stored sale's identity is not written.
    EditRow(dm.vtb_MST, {{"OG_NUMB", 4}, {"OG_BUUT", "9999"}});
    ms = Values("MS");
    // With OG_NUMB set the deposits are added: 20000 + 3000.
    EXPECT_EQ(ms[13], "23000");
    EXPECT_EQ(ms.mid(33, 4), (QStringList{"''", "''", "''", "0"}));
}

TEST_F(SaleBatchTextTest, PatternRowsTakeTheTerminalsStoreAndDateWhenTheirOwnAreEmpty)
{
    // Without a rate the pattern's fixed amount DPDAMT is written, and the 777 in DC_TOTAL is
    // ignored. Store and date are missing in this row, so they come from the arguments.
    AddRow(dm.vtb_DCM, {{"SEQ", 1}, {"DPSEQ", 3}, {"DPDAMT", "500"}, {"DPDCRT", 0.0}, {"DC_TOTAL", "777"}});
    AddRow(dm.vtb_DCM, {{"SEQ", 2}, {"DPSEQ", 4}, {"TIBUUT", "0001"}, {"TIDATE", "20240102"}, {"DPDAMT", "500"},
                        {"DPDCRT", 12.5}, {"DC_TOTAL", "777.5"}});
    const QStringList first = Values("TN", 0);
    EXPECT_EQ(first.mid(0, 2), (QStringList{"'9999'", "'20240501'"}));
    EXPECT_EQ(first.mid(10, 2), (QStringList{"500", "0"}));
    const QStringList second = Values("TN", 1);
    EXPECT_EQ(second.mid(0, 2), (QStringList{"'0001'", "'20240102'"}));
    // With a rate the pattern's total is written.
    EXPECT_EQ(second.mid(10, 2), (QStringList{"778", "12.5"}));
    // The two names with a colon stay in the text as they are, one bare and one inside quotes.
    EXPECT_EQ(second[24], ":aiNumb");
    EXPECT_EQ(second[19], "':aiYBar'");
}

TEST_F(SaleBatchTextTest, OneOrderRecordFromTheCurrentRow)
{
    AddRow(dm.vtb_ORD, {{"ONAME", "first"}});
    AddRow(dm.vtb_ORD, {{"ONAME", "second"}});
    // AddRow leaves the cursor on the row it added, so without this step the second order would be
    // the current one. The writer takes the current row and does not walk the table.
    dm.vtb_ORD.First();
    EXPECT_EQ(BatchTags(Text()), "MS OD");
    EXPECT_EQ(Values("OD")[1], "'first'");
}

TEST_F(SaleBatchTextTest, ClosedOrEmptyOrderAndPatternTablesWriteNothing)
{
    // A closed table counts as an empty one here, so only the header is left and no error is
    // raised.
    dm.vtb_ORD.Close();
    dm.vtb_DCM.Close();
    EXPECT_EQ(BatchTags(Text()), "MS");
}

TEST_F(SaleBatchTextTest, CardNumbersAreMaskedAndNeverWrittenWhole)
{
    // The number carries more digits after an equals sign. Neither these nor the full card number
    // may reach the text.
    AddRow(dm.vtb_SST, {{"TYPE", "003"}, {"AMOUNT", 100}, {"CARD_NO", "9410123456789012=2512101"}});
    AddRow(dm.vtb_SST, {{"TYPE", "001"}, {"AMOUNT", 100}});
    const QString text = Text();
    EXPECT_FALSE(text.contains("=2512"));
    EXPECT_FALSE(text.contains("9410123456789012"));
    // The fourth value is the masked number and the fifth the result of the divider, "ENC" because
    // the number holds an equals sign.
    EXPECT_EQ(BatchRecords(text)[1].values.mid(4, 2), (QStringList{"'9410-MASK'", "'ENC'"}));
    // A row without a card number gets no mask.
    EXPECT_EQ(BatchRecords(text)[2].values.mid(4, 2), (QStringList{"''", "''"}));
    // The first call asks with option 2 and passes the number as the row holds it, with the part
    // after the equals sign still attached.
    EXPECT_EQ(divided.mid(0, 1), (QStringList{"9410123456789012=2512101/2"}));
}

// The number the head office and the local twin keep: masked once, in the
// card form, whether the row holds the card number or the number a forced
// row keeps masked already (masking that again lost digits or gave a false
// number); a cash receipt's phone number keeps its own form.
TEST(SaleBatchCardNumber, EveryRowIsMaskedOnceInItsForm)
{
    // Uses the real divider and the real masking function together, because the rule depends on
    // both: what one returns has to be a form the other does not mask again.
    TCM cm;
    TSaleBatchArgs args;
    args.divideCardNo = [&cm](const QString& cardNo, qint8 optn) { return cm.DivideCardNo(cardNo, optn); };
    args.markPaymentNo = MarkPaymentNo;
    // The first two rows send the same text, once from the full number and once from the masked
    // one. Stars already in the row must survive the divider, and a short number keeps its own
    // length.
    const struct {
        const char* type;
        const char* kept;
        const char* sent;
    } cases[] = {
        {"003", "9410-1234-5678-9012", "9410-1234-****-9012"},
        {"003", "9410-1234-****-9012", "9410-1234-****-9012"},        // forced, 16 digits typed
        {"003", "9410-1234-****-901", "9410-1234-****-901"},          // forced, 15
        {"003", "**********7890", "**********-7890"},                 // 14, masked before
        {"003", "******-3456", "******-3456"},                        // forced, 10
        {"012", "9410-1234-****-9012", "9410-1234-****-9012"},        // forced point card
        {"002", "01012345678", "010-1234-****"},
    };
    for (const auto& c : cases) {
        // A new data module for each case keeps the table at a single payment, so the record read
        // below is the one for this case.
        TDM dm;
        OpenBillTables(dm);
        AddRow(dm.vtb_SST, {{"TYPE", c.type}, {"AMOUNT", 100}, {"CARD_NO", c.kept}});
        QString text;
        AppendPayments(text, dm.vtb_SST, args);
        ASSERT_TRUE(text.startsWith("|:SS|$"));
        // The payments are written without a header, so the text starts with the separator.
        // Cutting its two characters leaves a text that begins with a tag, as a whole batch does.
        // The value() calls give an empty default if the record is missing, so the comparison
        // fails without reading past the end of a list.
        EXPECT_EQ(BatchRecords(text.mid(2)).value(0).values.value(4), QStringLiteral("'%1'").arg(c.sent)) << c.kept;
    }
}

// Checked on the small bill, which has each kind of record. The values are joined by a bare comma
// with no space after it, and the text opens with the header's tag.
TEST_F(SaleBatchTextTest, TheTextHoldsNoLineBreaksOfItsOwn)
{
    FillSmallBill(dm);
    const QString text = Text();
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_FALSE(text.contains(u'\r'));
    EXPECT_FALSE(text.contains(QStringLiteral(", ")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("MS|$")));
}

} // namespace
