#pragma once
// Vouchers paid on the sale screen and gift certificates sold on it: which
// scanned texts are voucher codes, the fixed codes with their face values,
// and how a bill's item codes sort into certificates and other goods.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace SaleVouchers {

struct TFixedVoucher {
    QString code;   // compared with as many leading characters of the scan
    QString name;
    int amount = 0;  // face value in won
};

// The chain's three fixed codes, then the store's own vouchers of 3,000,
// 5,000 and 7,000 won: EAN-13 codes kept in the ini file's [VOUCHER] section
// (STORE3000, STORE5000, STORE7000), or in install.ini beside it when the ini
// file has no such section; a code left empty is not offered.
std::vector<TFixedVoucher> FixedVouchers(const QString& iniFile);

std::optional<TFixedVoucher> MatchFixed(const QString& scan, const std::vector<TFixedVoucher>& fixed);

// A fixed code, or 12 or more characters beginning with "9" (gift voucher)
// or "6" (coupon).
bool IsVoucherCode(const QString& scan, const std::vector<TFixedVoucher>& fixed);

// A coupon ("6...") is valid from its first to its last day, both "yyyyMMdd".
bool InPeriod(const QString& today, const QString& first, const QString& last);

// Item codes "700000" to "799999" are gift certificates.
bool IsCertificateItem(const QString& itemCode);

// What a bill of these item codes sells: 0 nothing, 1 no certificate,
// 2 certificates only, 9 certificates and other goods mixed.
int CertificateMix(const QStringList& itemCodes);

}  // namespace SaleVouchers
