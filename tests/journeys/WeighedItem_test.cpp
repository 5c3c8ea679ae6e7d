// An item sold by weight: the staff type its weight in grams, the till
// charges it at the price per kilogram and prints the weight on the receipt.
#include "Journey.h"

namespace {

// One weight and what it must lead to. The amount is grams x 12,000 / 1,000, so 350 g gives 4,200,
// stored as a quantity of 0.35. The golden name also serves as the test's name.
struct Weighing {
    const char* grams;
    int amount;
    double kilograms;
    const char* golden;
};

// GoogleTest finds this through the type's namespace and shows "350 g" for a failing case instead
// of the struct's raw bytes.
void PrintTo(const Weighing& w, std::ostream* os)
{
    *os << w.grams << " g";
}

// The shop sells a cookie by weight: 12,000 won a kilogram, on the first
// button of the bakery's bread page.
class WeighedItem : public Journey, public testing::WithParamInterface<Weighing> {
protected:
    // Writes the item before the test body starts the till.
    void SetUp() override
    {
        Journey::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked before the office is used.
        if (HasFatalFailure())
            return;
        office.Write(QStringLiteral(
            "INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, IMPRC1, IMPRC2,"
            " IMPRC3, IMCOLOR, IMKSGU, IMIDGU, IMTXGU, IMSTGU, IMPSFL, IMJUFL, IMPOFL, IMHJFL, IMUSFL, IMSEQ, IMPORT,"
            " IMPAMT, IMDCRT, IMDAMT, IMJUPR, IMPRCH, imtprc, imyprc1, IMCOUNTFL, IMLDAN, IMLADT) VALUES"
            " ('9999', '9999', '3011', '1', '8800000003011', '수제쿠키', '수제쿠키', '003', '005', 12000, 12000, 12000,"
            " '003', '001', '0', '1', '', 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 12000, 0, 'KG', '2026-01-05 09:00:00')"));
    }
};

TEST_P(WeighedItem, IsChargedAndPrintedByItsWeight)
{
    const Weighing w = GetParam();
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=베이커리"));
    till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=빵"));
    Ring(QStringLiteral("수제쿠키"));
    till.Press(QStringLiteral("F613_Weight/edt_Unit2"));
    // Each digit names its own pad key: "350" presses the keys ending in 3, 5 and 0.
    for (const char* g = w.grams; *g; ++g)
        till.Press(QStringLiteral("F613_Weight/pnl_NumPad/TavroImgBtn_%1").arg(*g));
    till.Press(QStringLiteral("F613_Weight/pnl_NumPad/TavroImgBtn_501"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F613_Weight")));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    // The sale reaches the office some time after the last press, so the line is polled for; the
    // header is then read once.
    const TRows lines = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4101")); });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines.first().value(QStringLiteral("SDQTY")).toDouble(), w.kilograms);
    EXPECT_EQ(office.Rows(QStringLiteral("SELECT SHAMT FROM F4100")).value(0).value(QStringLiteral("SHAMT")).toInt(), w.amount);
    ExpectGolden(PrintedUntilCut(), QString::fromLatin1(w.golden));
}

// One weight lies below a kilogram and one above it.
INSTANTIATE_TEST_SUITE_P(Weights, WeighedItem,
                         testing::Values(Weighing{"350", 4200, 0.35, "weighed_350g"},
                                         Weighing{"1500", 18000, 1.5, "weighed_1500g"}),
                         [](const testing::TestParamInfo<Weighing>& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, which limits the golden names too.
                             return std::string(info.param.golden);
                         });

}  // namespace
