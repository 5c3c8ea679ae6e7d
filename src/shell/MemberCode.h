#pragma once
// Member codes: a 12-digit plain member number and the scanned code made from
// it share the first and the last digit; digits 2 to 11 of the code are those
// of the number, each raised by an entry of gInstall.MemberCodeTable modulo 10
// (the row chosen by the last digit, the column by the position).
//
// One digit of the plain number checks it: the absolute value of the remainder
// (with the sign of the dividend) by 10 of the sum of digits 2 to 12 other than
// the check digit, minus the first digit. EncryptBarcode keeps the check digit
// in the sixth place, EncryptBarcodeC in the seventh.
//
// bOption false reads a scanned code back into the member number; bOption true
// makes the code of a member number (for issuing). Either way the result is the
// 12-digit text, or empty when sSource is not 12 digits, is all zeros, or the
// member number's check digit is wrong.
#include <QString>

QString EncryptBarcode(const QString& sSource, bool bOption);
QString EncryptBarcodeC(const QString& sSource, bool bOption);
