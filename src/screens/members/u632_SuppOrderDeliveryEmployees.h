#pragma once
// The dispatch window ("배송등록"): the delivery staff of the store on pages
// of twelve buttons, a job filter, and " 출 발" recording the chosen member
// on the order header. Made by the order book for one order (CMCD ... NUMB
// set before showing); result 1 after a start, 2 from the close button.
#include <QDialog>

class QComboBox;
class QLineEdit;
class TTavroImgBtn;
class TTavroMenuBtn;

class TF632_SuppOrderDeliveryEmployees : public QDialog {
    Q_OBJECT
public:
    explicit TF632_SuppOrderDeliveryEmployees(QWidget* parent = nullptr);

    quint8 piPageA = 0;
    QString s_Name, s_Code;
    TTavroMenuBtn* btn_Type[12];
    QString CMCD, BUUT, POSID, DATE;
    int NUMB = 0;

    QComboBox* combo_Client;   // job names, "전체" first
    QComboBox* ComboBox1;      // their codes, "000" first; hidden
    QLineEdit* Edit1;          // the filter code; hidden
    TTavroImgBtn *btn_Left, *btn_Right, *btn_DeliveryStart, *btnClose;

    void FillJobTypes();
    void FillStaffPage();
    void combo_ClientChange();
    void btn_LeftClick();
    void btn_RightClick();
    void btn_DeliveryStartClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TTavroImgBtn* Button(const char* name, const QString& caption, int tag, const QRect& place);
    void LogPress(const QString& caption);
    bool reachedEnd_ = true;   // the staff list's last member is on the page shown
};
