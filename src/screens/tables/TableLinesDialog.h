#pragma once
// The window that lists the order lines of one table, or of every table of
// its join: per line the table, the order time with the time since
// ("12:05(01:15)"), the item, the quantity, the amount, the cooking option
// and who ordered it, and the total. The order list reads the open orders
// (TBLDTL), the restore dialog their backup copies (TBLDTL_BACKUP); both
// always read the local database.
#include "platform/Currency.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;
class TDM;
class TTavroImgBtn;
class TTavroTrnBtn;

// Which line table a list reads.
enum class TLineSource { Open, Backup };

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
QList<TOrderListLine> TableOrderLines(TDM& dm, int floor, int table, int joinNo, const QDateTime& now,
                                      TLineSource source = TLineSource::Open);

class TTableLinesDialog : public QDialog {
    Q_OBJECT
public:
    qint16 gi_FlNo = 0, gi_TbNo = 0, gi_joinnb = 0;   // set by the caller

    QTableWidget* grid;
    QLabel* lb_Total;
    TTavroTrnBtn* TavroTrnBtn1;   // close
    TTavroImgBtn* btn_Action;     // 결제 하기 / 복구하기
    TTavroImgBtn* btn_Up;         // ten rows back
    TTavroImgBtn* btn_Down;       // ten rows on

    // The list filled for the caller's table; run before each showing. A
    // failure is logged as "<class>.FormShow Error:" and leaves no total.
    void FormShow();

protected:
    TTableLinesDialog(QWidget* parent, TLineSource source, const QString& action);
    // "#,##0" (restore) or the plain number, so that fractions show.
    virtual QString QuantityText(double qty) const = 0;
    virtual void ActionClick() = 0;

private:
    void Page(int rows);
    TLineSource source_;
};
