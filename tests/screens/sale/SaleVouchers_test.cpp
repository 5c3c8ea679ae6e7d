// Which scanned texts are vouchers, their face values, a coupon's period and
// how a bill's items sort into gift certificates and other goods.
#include "screens/sale/SaleVouchers.h"

#include "platform/IniDocument.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace SaleVouchers;

namespace {

// Supplies the fixed vouchers that exist without any settings file, the base list for the matching
// tests. A scanned text is checked against such a list by MatchFixed, which gives name and amount,
// and by IsVoucherCode, which also accepts some codes by length and first digit. The later tests
// add store vouchers from ini files written to a temporary folder.
std::vector<TFixedVoucher> Chain()
{
    return FixedVouchers(QString());
}

} // namespace

TEST(SaleVouchers, FixedCodesMatchTheirLeadingCharacters)
{
    // Only the first 11 characters, 99999999956, decide the match; the four after them are
    // ignored.
    const auto thirty = MatchFixed(QStringLiteral("999999999561234"), Chain());
    ASSERT_TRUE(thirty);
    EXPECT_EQ(thirty->name, QStringLiteral("3만원상품권"));
    EXPECT_EQ(thirty->amount, 30000);
    EXPECT_EQ(MatchFixed(QStringLiteral("99999999970"), Chain())->amount, 20000);
    EXPECT_EQ(MatchFixed(QStringLiteral("99999999994"), Chain())->amount, 10000);
    // Ten characters are one short of a fixed code, so sharing its beginning isn't enough.
    EXPECT_FALSE(MatchFixed(QStringLiteral("9999999995"), Chain()));
}

TEST(SaleVouchers, VoucherCodeRule)
{
    const struct {
        const char* scan;
        bool voucher;
    } cases[] = {
        {"99999999956", true},      // a fixed code of 11
        {"90000000001", false},     // 11 digits beginning with 9, not fixed
        {"900000000011", true},     // a gift voucher of 12
        {"600000000022", true},     // a coupon of 12
        {"8800000000011", false},   // an item barcode
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVoucherCode(QLatin1String(c.scan), Chain()), c.voucher) << c.scan;
}

TEST(SaleVouchers, StoreVouchersComeFromTheIniFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KV_ROVPos.ini"));
    TIniDocument ini;
    // The amount comes from the key: STORE5000 gives 5,000 won and the name "5000 상품권". The value
    // is a valid EAN-13: 14 + 3 x 17 = 65, so the check digit is 5.
    ini.SetValue(QStringLiteral("VOUCHER"), QStringLiteral("STORE5000"), QStringLiteral("8801234500005"));
    ini.SetValue(QStringLiteral("VOUCHER"), QStringLiteral("STORE7000"), QStringLiteral("12345"));   // not EAN-13
    ini.Save(path);
    const auto fixed = FixedVouchers(path);
    // Three chain vouchers plus one from the store; the entry with 12345 is dropped without
    // spoiling the other.
    ASSERT_EQ(fixed.size(), 4u);
    const auto five = MatchFixed(QStringLiteral("8801234500005"), fixed);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->name, QStringLiteral("5000 상품권"));
    EXPECT_EQ(five->amount, 5000);
    // Being listed is what makes this a voucher: 8800000000011, also 13 digits beginning with 88,
    // counts as an item barcode.
    EXPECT_TRUE(IsVoucherCode(QStringLiteral("8801234500005"), fixed));
}

// The installation file names them when the settings file has no [VOUCHER]
// section; a section of its own, even empty, is the settings file's word.
TEST(SaleVouchers, StoreVouchersOfTheInstallationFileStandInForMissingOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KV_ROVPos.ini"));
    TIniDocument install;
    install.SetValue(QStringLiteral("INSTALL"), QStringLiteral("TerminalNumber"), QStringLiteral("99"));
    install.SetValue(QStringLiteral("VOUCHER"), QStringLiteral("STORE3000"), QStringLiteral("8809999003007"));
    // FixedVouchers is given only the settings path, so install.ini must lie in the same folder
    // under this name.
    install.Save(dir.filePath(QStringLiteral("install.ini")));
    TIniDocument ini;
    ini.SetValue(QStringLiteral("CONNECTION"), QStringLiteral("PosID"), QStringLiteral("99"));
    ini.Save(path);
    const auto fixed = FixedVouchers(path);
    const auto three = MatchFixed(QStringLiteral("8809999003007"), fixed);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->amount, 3000);

    // The installation file still holds the code, so a failed match proves that the section here
    // shuts it out. The list is read again on each call, which is why saving is enough.
    ini.SetValue(QStringLiteral("VOUCHER"), QStringLiteral("STORE3000"), QString());
    ini.Save(path);
    EXPECT_FALSE(MatchFixed(QStringLiteral("8809999003007"), FixedVouchers(path)));
}

TEST(SaleVouchers, CouponPeriodIncludesBothDays)
{
    // Dates are eight-digit texts, year first, so their text order is their date order.
    EXPECT_TRUE(InPeriod("20260101", "20260101", "20260131"));
    EXPECT_TRUE(InPeriod("20260131", "20260101", "20260131"));
    EXPECT_FALSE(InPeriod("20260201", "20260101", "20260131"));
    EXPECT_FALSE(InPeriod("20251231", "20260101", "20260131"));
}

TEST(SaleVouchers, CertificateMixOfABill)
{
    // The result is 0 for no items, 1 for other goods only, 2 for certificates only and 9 for
    // both. Certificates run from 700000 to 799999, both ends included, as the two neighbours
    // 699999 and 800000 confirm.
    EXPECT_EQ(CertificateMix({}), 0);
    EXPECT_EQ(CertificateMix({"000001", "000006"}), 1);
    EXPECT_EQ(CertificateMix({"700000", "799999"}), 2);
    EXPECT_EQ(CertificateMix({"700001", "000006"}), 9);
    EXPECT_FALSE(IsCertificateItem(QStringLiteral("800000")));
    EXPECT_FALSE(IsCertificateItem(QStringLiteral("699999")));
}
