#pragma once
// The expense book's totals per account for the book's date range, from the
// head office; its three view buttons also switch the book's list and close
// the window.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QPushButton;
class TF636_EailyExpense;

class TF636_EailyExpenseStatistic : public QDialog {
    Q_OBJECT
public:
    TF636_EailyExpenseStatistic(TF636_EailyExpense* book, QWidget* parent = nullptr);

    enum { tagAll = 1, tagDefraymentbig, tagReceiptbig, tagUp = 706, tagDown = 707 };

    TTavroGrid* grid_EailyExpenseStatisticlist;
    TVirtualTable cds_Statistic{QStringLiteral("cds_Statistic")};
    QPushButton* btn_Statistic;   // shown down; no action of its own
    QPushButton* btn_All;
    QPushButton* btn_Defraymentbig;
    QPushButton* btn_Receiptbig;

    void Search();
    void ButtonClick(QPushButton* button);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TF636_EailyExpense* book_;
};
