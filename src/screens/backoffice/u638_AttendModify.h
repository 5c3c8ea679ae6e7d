#pragma once
// The attendance desk ("출퇴근 관리"): a ten-day board of the store's staff
// from the head office, and the staff's clock: arrival, leaving, going out,
// return, break, dispatch, trip, absence and early leave, each recorded at the
// head office, which refuses a kind already recorded. A manager acts for the
// touched row and opens the days off. Created by its opener for one opening,
// which sets Edit3, IblAdd and Label3 from the login just made; the terminal
// keeps nothing.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TF638_AttendModify : public QDialog {
    Q_OBJECT
public:
    explicit TF638_AttendModify(QWidget* parent = nullptr);

    // A staff member logs in (the temporary login, which stays in force until
    // a guarded action ends it) and the desk opens for them; false when the
    // login was not made. The main menu and the sale screen open it so.
    static bool OpenAfterLogin(QWidget* parent);

    enum {
        tagOffice = 638301, tagLeave = 638302, tagOut = 638303, tagPagen = 638304, tagChuljang = 638305,
        tagRest = 638306, tagReturn = 638307, tagAbsence = 638308, tagClosed = 638309, tagEarly = 638310,
        tagSearch = 1, tagDetail = 2, tagUp = 706, tagDown = 707, tagClose = -1
    };

    QString Edit3;         // staff number of the person logged in
    bool IblAdd = false;   // that person holds the U right: a manager
    QString Label3;        // that person's name

    QLabel* lbl_Title;
    QLabel* lbl_User;           // shows Label3
    QLineEdit* edt_aName;       // name of the touched row
    QDateEdit* date_Search1;
    QDateEdit* date_Search2;    // always the first date + 9 days
    QPushButton* btn_Search;
    QPushButton* btn_SangSeList;
    TTavroGrid* grid_AttendModify;
    TVirtualTable cds_F0150_s{QStringLiteral("cds_F0150_s")};
    QPushButton* btn_AttendModifyup;
    QPushButton* btn_AttendModifydown;
    QPushButton* btn_Office;
    QPushButton* btn_leave;
    QPushButton* btn_Out;
    QPushButton* btn_Pagen;
    QPushButton* btn_Chuljang;
    QPushButton* bnt_Rest;
    QPushButton* btn_Return;
    QPushButton* btn_Absence;
    QPushButton* btn_Closed;
    QPushButton* btn_Early;
    QPushButton* btnClose;

    bool IbRowCheck = false;   // a row was touched since the desk opened

    // Records one entry of the kind for the staff member on the date; false
    // (logged) when the head office could not be asked. RESULT comes back in
    // `result`.
    bool UpsertAttention(const QString& aAdnb, const QString& aDate, const QString& aKunt, const QString& aWork,
                         const QString& aPgid, int& result);
    void Search();
    // The staff's touch on the list (also called by tests after moving the cursor).
    void grid_AttendModifyMouseUp();
    // Runs the command of a button by its Tag.
    void ButtonClick(QPushButton* button);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void btn_12BtnClick(QPushButton* button);
    void btn_SangSeListClick(QPushButton* button);
    void Vacations(QPushButton* button);
    void date_Search1Change();
    QString CurrentStaff() const;
};
