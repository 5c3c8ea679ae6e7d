#pragma once
// One staff member's attendance entries over a range of days as start/end
// pairs ("근태상세내역/수정"): a manager adds an entry of a kind at a chosen
// date, time and business unit, moves one side of a pair, or deletes a pair.
// Created, filled and shown by the attendance desk; all data is the head
// office's.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class TF637_DiligenceDetailsEdit : public QDialog {
    Q_OBJECT
public:
    explicit TF637_DiligenceDetailsEdit(QWidget* parent = nullptr);

    enum { tagNew = 1, tagEdit, tagDel, tagClose, tagUp = 706, tagDown = 707 };

    // Set by the desk before showing.
    QLineEdit* edt_AddName;
    QLineEdit* edt_AddJikjong;
    QString Adnb;
    QDate ltimedate1, ltimedate2;

    QDateEdit* Date1;
    QTimeEdit* Time1;
    QComboBox* combo_Client1;   // business units; codes in ComboBox1
    QStringList ComboBox1;
    QString Edit1;              // code of the chosen unit
    QLabel* lab_Alrim;
    TTavroGrid* grid_DiligenceDetails;
    TVirtualTable vtb_Dide{QStringLiteral("vtb_Dide")};
    QList<QPushButton*> kindButtons;   // 출근 .. 조퇴, Tags 638301 ..
    QPushButton* btn_New;
    QPushButton* btn_Edit;
    QPushButton* btn_Del;
    QPushButton* btnClose;

    int gridBenJi = 0;   // the column last touched: 0-3 the start side, 4-7 the end side

    void Search();
    // Touching the list in a column (tests call it after moving the cursor).
    void grid_DiligenceDetailsMouseUp(int column);
    void ButtonClick(QPushButton* button);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TSide {
        QString date, seq, kind, unit;
    };
    TSide touched_;   // the side last touched; empty until a touch

    void ResetInput();
    void AddEntry(QPushButton* button);
    bool EditEntry();
    void DeletePair();
    bool HasRight();
};
