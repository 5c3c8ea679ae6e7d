#pragma once
// The opening float ("영업준비금"): shows the float already recorded for the
// business date, takes the amount on a numeric pad and records it with
// TDM::StartCash. Ends with mrOk once the float is recorded, mrCancel when
// cancelled or closed; a failed recording keeps it open. Created by its caller
// for each opening, shown modally and freed. Needs the data module DM.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDialogTitle;

class TF609_StartCash : public QDialog {
    Q_OBJECT
public:
    explicit TF609_StartCash(QWidget* parent = nullptr);

    // Pad commands, the buttons' "Tag" (0 to 9: the digits).
    enum { tagOK = 501, tagCancel = 502, tagNext = 503, tagClear = 504, tagBack = 505, tagCount = 579, tagClose = 605 };

    TDialogTitle* img_Title;
    QLabel* lb_Caption;
    QPushButton* btn_Close;      // Tag 605
    QPushButton* btn_Count;      // Tag 579: the float counted by denomination
    QFrame* pnl_Info;
    QLabel* lb_PosNo;            // "POS No:" + terminal id
    QLabel* lb_StoreName;        // "(" + store name + ")"
    QLabel* lb_RegNoTitle;
    QLabel* lb_RegNo;            // business registration number "123-45-67890"
    QLabel* lb_StartCashTitle;
    QLineEdit* edt_StartCash;    // the amount, always as amount text "1,234"
    QPushButton* btn_Num[10];
    QPushButton* btn_Back;       // Tag 505
    QPushButton* btn_Clear;      // Tag 504
    QPushButton* btn_Next;       // Tag 503
    QPushButton* btn_OK;         // Tag 501
    QPushButton* btn_Cancel;     // Tag 502

    // Runs the command of a pad button by its Tag, then logs its caption.
    void btn_MnuMouseUp(QPushButton* button);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormShow();
    void Command(int tag);
    void edt_StartCashChange();
    void AppendDigit(int digit);
    void RecordFloat();
    void CountFloat();
};

// "1234567890" as "123-45-67890"; a shorter number shows the parts it has.
QString RegNoText(const QString& regNo);

extern TF609_StartCash* F609_StartCash;
