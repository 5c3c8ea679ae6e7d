#pragma once
// The settlement screen: the business day's figures by payment, discounts,
// takings, the drawer's cash flow and the open tables (two pages), its two
// sheets, the opening float's correction and the closing run: confirm, count
// the drawer, store the closing row, print the closing statement (or, after a
// day with middle settlements, the choice of sheets) and offer to close the
// store. Works on gConfig.StartDate as it stands when shown; closing the
// screen puts the terminal's own business date back.
#include "receipts/SettlementSheets.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>

class QLabel;
class QPushButton;
class QStackedWidget;

class TF661_Settle : public QDialog {
    Q_OBJECT
public:
    explicit TF661_Settle(QWidget* parent = nullptr);

    enum {
        tagReprint = 661301, tagPrint = 661302, tagStock = 661303, tagClosing = 661304, tagCheques = 661305,
        tagFloat = 661306
    };

    QPushButton* btnClose;
    QPushButton* btn_JengSanForm;   // page "정산 내역"
    QPushButton* btn_MechulForm;    // page "세부 내역"
    QPushButton* btn_CardMechuForm; // opens the card-sales report
    QLabel* lab_magamdate;
    QLabel* lab_YengepDateOpen;
    QLabel* lab_YengepDateClose;
    QStackedWidget* pgc_Settle;
    QPushButton* btn_MechulPrint;
    QPushButton* btn_Magam;
    QPushButton* btn_YengyepJunbiList;

    // Reads the figures again and shows the first page.
    void FormShow();
    // The amount a figure label shows (0 for a label that is not there).
    Currency Figure(const QString& label) const;
    // The six bottom buttons, by Tag.
    void btn_JmdmsyClick(QPushButton* sender);
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* AddFigure(QWidget* page, const QString& caption, const QString& name, int x, int y);
    void SetFigure(const QString& label, Currency value);
    void ShowPage(int index);
    void ClosingRun();
    void PrintClosing(const QVector<struct TSettleRow>& rows, Currency nextFloat, Currency countedTotal);

    QHash<QString, QLabel*> figures_;
    QHash<QString, Currency> hidden_;   // figures the store needs that no label shows
    QDateTime periodStart_;
    QDateTime periodEnd_;
    bool headOffice_ = true;            // where the figures were read, and the closing goes
};

extern TF661_Settle* F661_Settle;
