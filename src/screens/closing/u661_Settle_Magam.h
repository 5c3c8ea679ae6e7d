#pragma once
// "중간/마감 선택": after the closing of a day with middle settlements, the
// choice of sheets: "중간+마감 정산지" prints a middle statement for every
// middle settlement read back and then the closing statement, "마감 정산지"
// the closing statement alone. Each ends the window with mrOk; the hidden
// "닫 기" with mrCancel (the settlement screen then prints the closing alone).
#include "platform/Currency.h"
#include "receipts/ClosingSheets.h"

#include <QDialog>
#include <QVector>

class QPushButton;

class TF661_Settle_Magam : public QDialog {
    Q_OBJECT
public:
    TF661_Settle_Magam(QVector<TSettleRow> rows, Currency nextFloat, Currency countedTotal, bool headOffice,
                       QWidget* parent = nullptr);

    QPushButton* btn_JungMaFrom;   // Tag 400
    QPushButton* btn_MaFrom;       // Tag 401
    QPushButton* btnClose;         // hidden

    void btn_JungMaFromClick();
    void btn_MaFromClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Prints the rows of the business date: middle statements too when asked.
    void Print(bool withMiddle);

    QVector<TSettleRow> rows_;
    Currency nextFloat_;
    Currency countedTotal_;
    bool headOffice_;
};
