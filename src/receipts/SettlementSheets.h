#pragma once
// The settlement screen's two sheets, "*** 정산 내역 ***" (the first page) and
// "*** 매출 내역 ***" (the second), printed from the figures the screen shows,
// and the day's payment list "결재 내역" of the closing count. Plain data in,
// 42-column lines out.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct TSheetHead;

namespace SettlementSheet {
// The amount a label of the settlement screen shows, by the label's name.
using TFigure = std::function<Currency(const QString& label)>;

QStringList Summary(const TSheetHead& head, const TFigure& figure);
QStringList Detail(const TSheetHead& head, const TFigure& figure);

// One bill of the day for the payment list.
struct TBill {
    int seq = 0;           // BILL_SEQ
    QString saleNo;        // BARNO
    QDateTime at;          // SALE_DT
    Currency amount;       // SALE_AMT
    bool paid = false;     // SALEGBN "1"
};
QStringList PaymentList(const TSheetHead& head, const QVector<TBill>& bills);
} // namespace SettlementSheet
