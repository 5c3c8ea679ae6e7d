#pragma once
// The expense book ("일일 경비"): the store's cash income and expenses
// outside sales, booked, searched, totalled (all, and those no closing has
// taken in yet), printed on the receipt printer and deleted while unclosed.
// Every call goes to the head office when the terminal works online and not
// locally, else to the local twin; entries count for the business day either
// way. Created by its opener for one opening.
#include "controls/TavroGrid.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TF636_EailyExpense : public QDialog {
    Q_OBJECT
public:
    explicit TF636_EailyExpense(QWidget* parent = nullptr);

    enum {
        tagReceiptsm = 1, tagDefraymentsm, tagOk, tagSearch, tagAll, tagReceiptbig, tagDefraymentbig, tagDel,
        tagPrint, tagStatistic, tagDfup, tagDfdown, tagAdfup, tagAdfdown, tagClose
    };

    // Entry
    TTavroGrid* grid_Addresslist;      // accounts of the chosen kind
    TVirtualTable cds_Account{QStringLiteral("cds_Account")};
    QPushButton* btn_Receiptsm;        // "입 금": a new entry is income
    QPushButton* btn_Defraymentsm;     // "출 금": a new entry is an expense
    QLineEdit* edt_Eailylist;          // account name, set by touching the account list
    QLineEdit* edt_Money;
    QComboBox* combo_Moneysettle2;     // payment method of a new entry
    QComboBox* cb_tgmall;              // trading partner of a new entry ("없음" first)
    QLineEdit* edt_Memo;
    QPushButton* btn_ok;
    // Search and list
    QDateEdit* date_Search1;
    QDateEdit* date_Search2;
    QComboBox* combo_Account;          // "전체" first
    QComboBox* combo_Moneysettle1;     // "전체" first
    QPushButton* btn_Eailysearch;
    TTavroGrid* grid_Eailyexpenselist;
    TVirtualTable cds_F6200_s{QStringLiteral("cds_F6200_s")};
    QPushButton* btn_All;
    QPushButton* btn_Receiptbig;
    QPushButton* btn_Defraymentbig;
    QLineEdit* edt_EailySum;
    QLineEdit* edt_EailyMimagamSum;
    QPushButton* btn_Eailydel;
    QPushButton* btn_Eailyprint;
    QPushButton* btn_Statistic;
    QPushButton* btnClose;

    // Hidden lists and edits, index-aligned with the pick lists.
    QString Edit1;             // kind of a new entry: "1" income, "2" expense
    QString Edit2;             // account code of a new entry
    QString Edit3, Edit4;      // DESEQ and DEDATE of the touched entry
    QStringList ComboBox1;     // payment method codes of combo_Moneysettle2
    QStringList ComboBox2;     // account codes of combo_Account
    QStringList ComboBox3;     // account groups of combo_Account
    QStringList ComboBox4;     // payment method codes of combo_Moneysettle1
    QStringList cb_tgadnb;     // partner numbers of cb_tgmall

    // The commands, by the buttons' Tags.
    void ButtonClick(QPushButton* button);
    // Touching the account list / the entry list (tests call them after moving the cursor).
    void grid_AddresslistMouseUp();
    void grid_EailyexpenselistMouseUp();
    void Search();
    // The list's view without a new search: "1" income, "2" expenses, "" all.
    void ShowKind(const QString& kind);
    // The kind filter sent with the account filter.
    QString AccountKindFilter() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildEntry();
    void BuildList();
    void FormShow();
    void SetKind(const QString& kind);
    bool Register();
    bool Delete();
    bool Print();
    void Statistic();
    void Totals();
    void edt_MoneyChange();
    TRowSet Call(const QString& procedure, const TProcParams& params);
};
