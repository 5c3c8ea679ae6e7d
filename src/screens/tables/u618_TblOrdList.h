#pragma once
// The order list of one table, or of every table of its join: per line the
// table, the order time with the time since ("12:05(01:15)"), the item, the
// quantity, the amount, the cooking option and who ordered it, and the total.
// Read from the local open-order tables; ShowModal answers mrCancel (close).
// The times are the tiles' (OrderTimeText of controls/TileTexts.h).
#include "platform/Currency.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;
class TDM;
class TTavroTrnBtn;

// One listed line.
struct TOrderListLine {
    int seq = 0;
    QString tableName, time, name;
    double qty = 0;
    Currency amount;
    QString cookOption, orderedBy;
};

// The lines of the table (floor, table), or of every table of the join when
// joinNo is not 0, ordered by floor, table and line. Throws on a database
// failure.
QList<TOrderListLine> TableOrderLines(TDM& dm, int floor, int table, int joinNo, const QDateTime& now);

class TF618_TblOrdList : public QDialog {
    Q_OBJECT
public:
    explicit TF618_TblOrdList(QWidget* parent = nullptr);

    qint16 gi_FlNo = 0, gi_TbNo = 0, gi_joinnb = 0;   // set by the caller

    QTableWidget* grid;
    QLabel* lb_Total;
    TTavroTrnBtn* TavroTrnBtn1;   // close

    // The list filled for the caller's table; run before each showing.
    void FormShow();
};
