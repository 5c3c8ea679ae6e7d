#pragma once
// The reservations of the shop's tables ("예약 주문내역"): a list searched by
// date range and text (a reservation whose alarm time has come shows in red
// until its time has passed), and a detail form to register a reservation,
// change or cancel one, with the table picker for its tables. The list
// refreshes itself every 50 s while the screen is browsing. Reservations
// live in the local database only (F4104). ShowModal answers mrCancel.
#include "platform/ProcParams.h"
#include "screens/tables/BookingRules.h"

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTimeEdit;
class QTimer;
class TF604_Table2;
class TRowSet;
class TTavroImgBtn;
class TTavroTrnBtn;

class TF620_BookList : public QDialog {
    Q_OBJECT
public:
    explicit TF620_BookList(QWidget* parent = nullptr);
    ~TF620_BookList() override;

    // The screen as it opens: empty detail form, browsing, search range from
    // a day ago to now, the refresh timer on. The list stays empty until the
    // first search.
    void FormShow();
    // Searches and shows the rows (the "검색" button and the timer).
    void Search();
    // A touch on a row: its details into the form (browsing only).
    void SelectRow(int row);
    // True when the row is drawn in red.
    bool RowInAlarm(int row) const;

    QDateEdit* date_Search1;
    QDateEdit* date_Search2;
    QLineEdit* edt_Search;
    QTableWidget* grid_Booklist;
    QLineEdit* Edit1;   // the selected reservation's number; hidden
    QLineEdit* edt_Customername;
    QLineEdit* edt_Contact;
    QDateEdit* date_Takeover;
    QTimeEdit* time_Takeover;
    QDateEdit* date_Reservation;
    QTimeEdit* time_Reservation;
    QLineEdit* edt_Number;
    QCheckBox* check_Ai;
    QLineEdit* edt_Reservation;
    QPlainTextEdit* memo_Memo;
    QComboBox* combo_Alum;

    TTavroImgBtn* btn_Search;     // 검색
    TTavroImgBtn* btn_Book;       // 예약 하기
    TTavroImgBtn* btn_BookStop;   // 예약 중지
    TTavroImgBtn* btn_Regist;     // 등 록
    TTavroImgBtn* btn_Modify;     // 수 정
    TTavroImgBtn* btn_Done;       // 완 료
    TTavroImgBtn* btn_Cancel;     // 예약 취소
    TTavroImgBtn* btn_Tables;     // 테이블선택
    TTavroImgBtn* btn_Sacqet;     // 고객검색: a member picked on a desk of the screen's own
    TTavroImgBtn* btn_Up;
    TTavroImgBtn* btn_Down;
    TTavroTrnBtn* TavroTrnBtn1;   // close
    QTimer* tmr_Table;
    // The picker used by 테이블선택: the program's, else one of the screen's own.
    TF604_Table2* picker;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TTavroImgBtn* Button(const QString& name, const QString& caption, int tag, const QRect& place);
    void BuildDetail();
    void ClearDetail();
    void EnableDetail(bool enabled);
    TBookingDetails Details() const;
    bool Refused(const QString& refusal);
    void Press(TTavroImgBtn* button);
    void BookClick();
    void BookStopClick();
    void RegistClick();
    void ModifyClick();
    void DoneClick();
    void CancelClick();
    void TablesClick();
    void SacqetClick();
    void Page(int rows);
    // The on-screen keyboard under the form, typing into this screen.
    void ShowKeyboard(int top);
    // The detail parameters of the insert and the change.
    TProcParams DetailParams() const;
    // Runs a procedure of the screen; false, told to the staff, on failure.
    bool Run(const QString& procedure, const TProcParams& params);

    QList<QVariantMap> rows_;
    QString selectedDate_, selectedPos_;
    QList<QWidget*> fieldOrder_;
    int keyboardTop_ = 493;   // where the keyboard last docked under the form
};
