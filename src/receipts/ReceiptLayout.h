#pragma once
// The customer receipt's layout, kept apart from where its values come from:
// the bill in memory (ReceiptFromBill.h) or a stored sale read back fill the
// same plain data, and ReceiptLines turns it into printer lines. The section
// builders are public so that a receipt of another shape (the simple receipt
// of a past sale) is made of the same lines.
//
// Every line is at most 42 columns of code page 949 bytes and may carry
// ESC/POS bytes (the logo line, the normal-mode prefix, the barcode line).
// An amount never loses digits: when it is wider than its column the label
// or the name gives up its room, and when that is not enough the amount goes
// on a line of its own. Nothing here throws or reads a setting.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace ReceiptText {
inline constexpr int kWidth = 42;
QString DoubleRule();   // 42 "="
QString SingleRule();   // 42 "-"
QString LogoLine();     // FS p 1 0: the stored logo
// ESC a 1, GS H 2, GS h 49, GS w 2, GS k 70 16, the number, ESC a 0.
QString BarcodeLine(const QString& saleNo);
// The label (30 columns as given) + the amount right-aligned in 12: one
// line, or for an amount wider than 12 the label's blanks give way, or the
// label and the amount take a line each.
QStringList AmountLines(const QString& label, Currency amount);
// The same with the label right-aligned in 30 first.
QStringList PaddedAmountLines(const QString& label, Currency amount);
// Lines wider than 42 columns split into pieces of 42 (command lines kept).
QStringList FitColumns(const QStringList& lines);
} // namespace ReceiptText

// The store block at the top; the values as the settings hold them.
struct TReceiptStore {
    QString storeName;
    QString branchName;
    QString posId;
    QString regNo;       // ten digits, printed as 3-2-5
    QString ceoName;
    QString phone;       // the first 13 characters are printed
    QString address;
};

struct TReceiptHeader {
    QString title;             // the whole boxed title ("반품  영수증(매장보관용)")
    bool normalMode = true;    // ESC ! 0 before the second line's rule
    TReceiptStore store;
    std::optional<QString> tableName;   // the table line, when the bill has a table
};

// One item line as printed: the values already signed as they appear.
struct TReceiptItem {
    QString marks;        // "#D]" or empty; printed before the name
    QString name;         // the name as printed after the marks ("[T]" included)
    Currency price;
    double qty = 0;       // whole units, or kilograms of a weighed line
    Currency amount;
};
// The quantity as the item line prints it: whole units plain, a weight with
// the decimals it has (at most three: "0.35", "1.5").
QString QuantityText(double qty);
// What a weighed line charges: the weight's amount cut down to ten won, as
// the bill charged it.
Currency WeighedAmount(Currency pricePerKg, double kilograms);

// The three item lists in printing order: tax-free, VAT included, VAT
// separate; each with its running sum.
struct TReceiptItemList {
    std::vector<TReceiptItem> lines;
    Currency sum;
};
enum TReceiptListKind { rlTaxFree = 0, rlVatIncluded = 1, rlVatSeparate = 2 };

// A line between the item section and the approval blocks.
struct TReceiptRow {
    enum TKind {
        Amount,         // label as given (30 columns) + amount in 12
        PaddedAmount,   // label right-aligned in 30 + amount in 12
        Text,           // the text as it stands
        Single,         // the single rule
        Double,         // the double rule
    };
    TKind kind = Text;
    QString text;
    Currency amount;

    static TReceiptRow amountRow(const QString& label, Currency value) { return {Amount, label, value}; }
    static TReceiptRow paddedRow(const QString& label, Currency value) { return {PaddedAmount, label, value}; }
    static TReceiptRow textRow(const QString& line) { return {Text, line, {}}; }
    static TReceiptRow singleRule() { return {Single, {}, {}}; }
    static TReceiptRow doubleRule() { return {Double, {}, {}}; }
};

// One approval block: caption, approval line, its own lines, single rule.
struct TReceiptApproval {
    enum TKind {
        CashReceipt,    // number line and date line
        Card,           // company + number, instalment and date
        PointCard,      // company + number, date and saved, available and accumulated
        BankTransfer,   // number line and date line
        Gifticon,       // nothing between the approval line and the rule
    };
    TKind kind = Card;
    QString caption;          // centred in 42
    QString approvalNo;
    Currency amount;
    QString number;           // masked number, or the backup terminal's text
    QString numberLabel = QStringLiteral("현금영수증 번호: ");   // CashReceipt, BankTransfer
    QString company;          // Card, PointCard
    QString months;           // Card: instalment months as text
    QString date;             // approval date as stored
    Currency saved, usable, accumulated;   // PointCard
};

// The delivery or reservation order.
struct TReceiptOrder {
    QDateTime ordered;        // printed when later than 1990-01-01
    QDateTime wanted;
    bool pickUp = false;      // "매장 방문", else "배송 요청"
    QString senderName, senderTel, senderMobile;
    QString receiverName, receiverTel, receiverMobile;
    QString zip, address, note;
    // The reprint's form: a missing phone gives only the underscore line and
    // a missing note only its label (no blank lines before or after).
    bool compactBlanks = false;
};

struct TReceiptCertificate {
    QString barcode;
    qint64 amount = 0;
    qint64 count = 0;
};

// Everything one receipt prints, in printing order.
struct TReceiptData {
    TReceiptHeader header;
    bool simple = false;                               // only the double rule for the items
    std::array<TReceiptItemList, 3> items;             // by TReceiptListKind
    std::vector<TReceiptRow> totals;                   // discounts ... the closing rule
    std::vector<TReceiptRow> payments;                 // plain payment lines, sums, rule
    std::vector<TReceiptRow> member;                   // member lines with their rule
    std::vector<TReceiptApproval> approvals;
    std::optional<TReceiptOrder> order;
    std::vector<TReceiptCertificate> certificates;     // block printed when not empty
    bool signature = false;                            // the lines for a hand signature
    QString barcode;                                   // sale number; empty: no barcode
    bool barcodeReadable = false;                      // "바코드 : " + number instead of bars
    QStringList messages;                              // footer lines, the empty ones left out
    QDateTime saleTime;                                // null: no sale-time line
    std::optional<QString> staff;                      // nullopt: no staff line
};

// The store's lines of the receipt header (name, business number, owner and
// telephone, address), also heading the slips that name the store.
QStringList ReceiptStoreLines(const TReceiptStore& store);

// The section builders, each appending to lines.
void AddReceiptHeader(QStringList& lines, const TReceiptHeader& header);
void AddItemSection(QStringList& lines, const std::array<TReceiptItemList, 3>& lists, bool simple);
QStringList ItemLines(const TReceiptItem& item);   // one line, or two for very wide numbers
void AddRows(QStringList& lines, const std::vector<TReceiptRow>& rows);
void AddApprovalBlock(QStringList& lines, const TReceiptApproval& approval);
void AddOrderBlock(QStringList& lines, const TReceiptOrder& order);
void AddCertificates(QStringList& lines, const std::vector<TReceiptCertificate>& certificates);
void AddSignature(QStringList& lines);
void AddBarcode(QStringList& lines, const QString& saleNo, bool readable);
// Messages, the single rule, the sale time (when not null), the staff line.
void AddFooter(QStringList& lines, const QStringList& messages, const QDateTime& saleTime,
               const std::optional<QString>& staff);
// The voucher payment line: barcode padded to 19, "상품권사용 ", amount in 12.
QStringList VoucherLine(const QString& barcode, Currency amount);

// The whole receipt.
QStringList ReceiptLines(const TReceiptData& data);
