#pragma once
// The gift certificates handed out with a bill: barcodes of 12 digits kept
// as text (leading zeros and all) and counted up as text, their face amount
// from the certificate ranges (F0180), the certificates already issued
// (F4400), and the list of the bill (VTB_F4400) checked against its lines.
// The head office answers when the terminal works online, else the local
// twins. Lookups throw on a database failure; the window logs it.
#include "platform/RowSet.h"

#include <QDate>
#include <QString>

#include <optional>

class TVirtualTable;

namespace GiftCertificates {

// A barcode is 12 digits.
bool IsBarcode(const QString& text);
// barcode + offset, as 12 digits; nullopt when barcode is not one or the sum
// leaves 12 digits.
std::optional<QString> Advance(const QString& barcode, qint64 offset);
// last - first + 1 for two barcodes (0 or less when last is below first).
qint64 CountBetween(const QString& first, const QString& last);

// The face amount of the range holding barcode; 0 when none does.
int FaceAmount(const QString& barcode);
// True when the certificate has been issued already.
bool IsIssued(const QString& barcode);

// How many certificates of this face amount the bill's uncancelled lines sell.
int SoldOf(TVirtualTable& lines, int amount);
// How many listed certificates have this face amount.
int ListedOf(TVirtualTable& list, int amount);

// Appends first, first + 1, ... (count in all) to list with today's date and
// the amount, passing over barcodes listed already; the number appended.
int Append(TVirtualTable& list, const QString& first, int count, int amount, const QDate& today);

// The refusal for a list that does not match the bill's lines ("10000 원
// 상품권 2 매를 입력바랍니다."), or empty when every line's price has as
// many certificates as its quantity.
QString MismatchWithBill(TVirtualTable& lines, TVirtualTable& list);

// The stock book's inquiry: the store's certificates issued (dateKind 1) or
// received (2) between two days, all (state 1), open (2) or used (3),
// optionally one barcode.
struct TInventoryQuery {
    QDate from;
    QDate to;
    int dateKind = 1;
    int state = 1;
    QString barcode;
};
TRowSet Inventory(const TInventoryQuery& query);

// For the log: barcodes are not written in the clear.
QString Masked(const QString& barcode);

} // namespace GiftCertificates
