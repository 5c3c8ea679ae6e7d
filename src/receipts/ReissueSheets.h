#pragma once
// The sheets printed again from a stored settlement row (F4600) of any kind:
// the settlement sheet "*** 정산 재출력 ***", the sales detail sheet
// "*** 매출 재출력 ***", and the 45-column statement "*** 정산 내역서 ***" that
// the reissue screen shows as its preview. The closing statement reprint is
// ClosingSheet::ClosingReprint. Plain data in, lines out.
#include "receipts/ClosingSheets.h"

namespace ReissueSheet {
inline constexpr int kPreviewWidth = 45;

// The cash flow, the sales by payment, the discounts and the totals; the
// product table after them when products is not null.
QStringList Settlement(const TSettleRow& row, const TSheetHead& head, const QVector<TProductRow>* products);
// The expenses, the returns, the discounts, the other details and the counts.
QStringList Sales(const TSettleRow& row, const TSheetHead& head);

// What the preview shows besides the row: the store, and the name of the
// staff member who stored the row (the list's WORK_NAME).
struct TPreviewHead {
    QString storeName;
    QString posId;      // the row's own terminal
    QString workName;
};
// The statement in 45 columns; the product table (42-column rows, 45-column
// rules) after it when products is not null.
QStringList Preview(const TSettleRow& row, const TPreviewHead& head, const QVector<TProductRow>* products);
} // namespace ReissueSheet
