/*
 * Sorts scanned text and item codes for the sale screen by plain string tests. FixedVouchers
 * builds the list of fixed codes from built-in entries and an ini file, and that list is then
 * passed to MatchFixed and IsVoucherCode, so neither reads a file for a scan. The other functions
 * work on their arguments alone, and no state is kept between calls.
 */
#include "screens/sale/SaleVouchers.h"

#include "platform/IniDocument.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace SaleVouchers {

std::vector<TFixedVoucher> FixedVouchers(const QString& iniFile)
{
    std::vector<TFixedVoucher> fixed{{QStringLiteral("99999999956"), QStringLiteral("3만원상품권"), 30000},
                                     {QStringLiteral("99999999970"), QStringLiteral("2만원상품권"), 20000},
                                     {QStringLiteral("99999999994"), QStringLiteral("1만원상품권"), 10000}};
    if (iniFile.isEmpty())
        return fixed;
    const QString section = QStringLiteral("VOUCHER");
    TIniDocument ini = TIniDocument::Load(iniFile);
    // A settings file without the section takes the installation's, beside
    // it: an installation (the demo's) may name the store's vouchers.
    const auto sections = ini.Sections();
    const bool own = std::any_of(sections.begin(), sections.end(),
                                 [&](const QString& name) { return name.compare(section, Qt::CaseInsensitive) == 0; });
    if (!own) {
        const QString install = QFileInfo(iniFile).dir().filePath(QStringLiteral("install.ini"));
        if (QFileInfo::exists(install))
            ini = TIniDocument::Load(install);
    }
    const std::pair<int, const char*> store[] = {{3000, "3000 상품권"}, {5000, "5000 상품권"}, {7000, "7000 상품권"}};
    for (const auto& [amount, name] : store) {
        const QString code = ini.Value(section, QStringLiteral("STORE%1").arg(amount)).value_or(QString()).trimmed();
        // An empty code must stay out of the list: every scan starts with an empty string, so
        // MatchFixed would take it for this voucher.
        if (code.size() == 13)
            fixed.push_back({code, QString::fromUtf8(name), amount});
    }
    return fixed;
}

std::optional<TFixedVoucher> MatchFixed(const QString& scan, const std::vector<TFixedVoucher>& fixed)
{
    // The scan may be longer than the code, and the first hit in list order wins, built-in codes
    // before the store's.
    for (const TFixedVoucher& v : fixed)
        if (scan.startsWith(v.code))
            return v;
    return std::nullopt;
}

bool IsVoucherCode(const QString& scan, const std::vector<TFixedVoucher>& fixed)
{
    // An 11-character scan of a built-in code would fail the length test below.
    if (MatchFixed(scan, fixed))
        return true;
    return scan.size() >= 12 && (scan.startsWith(u'9') || scan.startsWith(u'6'));
}

bool InPeriod(const QString& today, const QString& first, const QString& last)
{
    // Text order equals date order for yyyyMMdd: "20240229" sorts before "20240301".
    return today >= first && today <= last;
}

bool IsCertificateItem(const QString& itemCode)
{
    return itemCode >= QLatin1String("700000") && itemCode <= QLatin1String("799999");
}

int CertificateMix(const QStringList& itemCodes)
{
    int certificates = 0;
    int others = 0;
    for (const QString& code : itemCodes)
        ++(IsCertificateItem(code) ? certificates : others);
    if (certificates == 0)
        return others == 0 ? 0 : 1;
    return others == 0 ? 2 : 9;
}

}  // namespace SaleVouchers
