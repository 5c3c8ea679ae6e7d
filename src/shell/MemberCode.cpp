/*
 * Converts 12-digit member codes in both directions, adding (bOption true) or subtracting a row of
 * gInstall.MemberCodeTable digit by digit. The settings must be loaded first. Malformed input or a
 * wrong check digit gives an empty string; the two public functions differ only in the check
 * digit's place.
 */
#include "shell/MemberCode.h"

#include "config/InstallSettings.h"

#include <array>
#include <cstdlib>

namespace {

using TDigits = std::array<int, 12>;

bool readDigits(const QString& text, TDigits& digits)
{
    if (text.size() != 12)
        return false;
    bool nonZero = false;
    for (int i = 0; i < 12; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        digits[i] = text[i].digitValue();
        nonZero = nonZero || digits[i] != 0;
    }
    return nonZero;
}

// checkIndex: 0-based place of the check digit.
bool checkDigitMatches(const TDigits& number, int checkIndex)
{
    // The first digit is subtracted, so the sum can be negative: 2 - 9 = -7 leaves remainder -7,
    // and abs makes it 7.
    int sum = 0;
    for (int i = 1; i < 12; ++i)
        if (i != checkIndex)
            sum += number[i];
    return number[checkIndex] == std::abs((sum - number[0]) % 10);
}

QString memberCode(const QString& sSource, bool bOption, int checkIndex)
{
    TDigits digits{};
    if (!readDigits(sSource, digits))
        return {};
    // The last digit is never converted, so both directions find the same row.
    const auto& row = gInstall.MemberCodeTable[digits[11]];
    const int sign = bOption ? 1 : -1;
    TDigits converted = digits;
    // Adding 10 keeps the digit from going negative: 3 - 7 = -4 becomes 6, and 6 + 7 = 13 returns
    // to 3.
    for (int i = 1; i <= 10; ++i)
        converted[i] = ((digits[i] + sign * row[i - 1]) % 10 + 10) % 10;

    // The check digit belongs to the plain number: the input when adding, the result when
    // subtracting.
    const TDigits& number = bOption ? digits : converted;
    if (!checkDigitMatches(number, checkIndex))
        return {};
    QString result;
    for (const int d : converted)
        result += QChar(u'0' + d);
    return result;
}

} // namespace

QString EncryptBarcode(const QString& sSource, bool bOption)
{
    return memberCode(sSource, bOption, 5);
}

QString EncryptBarcodeC(const QString& sSource, bool bOption)
{
    return memberCode(sSource, bOption, 6);
}
