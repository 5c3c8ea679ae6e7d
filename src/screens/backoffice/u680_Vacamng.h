#pragma once
// Days off of the staff ("휴무", attendance kind "009" at the head office),
// booked one a day over a range within one month and cancelled one at a
// time. Opened by the attendance desk for managers; its buttons write no log
// lines.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;

class TF680_Vacamng : public QDialog {
    Q_OBJECT
public:
    explicit TF680_Vacamng(QWidget* parent = nullptr);

    enum { tagSearch = 1, tagAccount, tagCancel, tagClose, tagUp1, tagDown1, tagUp2, tagDown2 };

    QDateEdit* date_Search1;
    QDateEdit* date_Search2;
    QComboBox* combo_Post;            // business units; codes in ComboBox1
    QStringList ComboBox1;
    QString Edit1;                    // code of the chosen unit
    QPushButton* btn_Search;
    QPushButton* btn_VacationAccount;
    QPushButton* btn_VacationCancel;
    QPushButton* btnClose;
    TTavroGrid* grid_Vacamng1;
    TVirtualTable cds_F0100_Vacamng{QStringLiteral("cds_F0100_Vacamng")};
    TTavroGrid* grid_Vacamng2;
    TVirtualTable cds_F0150_Vacamng_Humuil{QStringLiteral("cds_F0150_Vacamng_Humuil")};

    QString adnb;           // the touched staff member
    QString date, bbuut;    // the touched day off and its unit

    void ButtonClick(QPushButton* button);
    void grid_Vacamng1MouseUp();
    void grid_Vacamng2MouseUp();
    void combo_PostChange(int index);
    void Search();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadStaff();
    void Register();
    void Cancel();
    bool DatesInOrder();
};
