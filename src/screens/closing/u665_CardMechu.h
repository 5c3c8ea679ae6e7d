#pragma once
// The card-sales report: the terminal's card and other non-cash payments of
// a period summed per issuer, acquirer or kind, the payments behind a chosen
// sum, and the sums on the receipt printer. Opened by the settlement screen.
#include "payment/CardSalesQuery.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

class TF665_CardMechu : public QDialog {
    Q_OBJECT
public:
    explicit TF665_CardMechu(QWidget* parent = nullptr);

    QDateEdit* date_Search1;
    QDateEdit* date_Search2;
    QComboBox* CMB_STTIME;
    QComboBox* CMB_EDTIME;
    QComboBox* combo_Gubun1;   // 승인구분
    QComboBox* combo_Gubun2;   // 승인형태
    QComboBox* combo_Gubun3;   // 카드구분
    QPushButton* btn_CardMechuSearch;
    QPushButton* btn_CardMechuPrint;
    QPushButton* btnClose;
    QTableWidget* grid_CardMechu;
    QTableWidget* GRID_DETAIL;

    TCardSalesFilter Filter() const;
    // The summary query; a failure is shown to the staff and logged.
    void Search();
    // The payments behind summary row `row`.
    void ShowDetail(int row);
    // The sums on the receipt printer; nothing when there are none.
    void Print();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill(QTableWidget* grid, const TRowSet& rows, const QStringList& columns, const QStringList& captions);

    TRowSet summary_;
};

extern TF665_CardMechu* F665_CardMechu;
