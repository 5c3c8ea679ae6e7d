#pragma once
// The coupon re-issue window ("쿠폰 재발행"): issues coupons of a chosen
// discount pattern to the bill's member, as issued only ("발행") or issued
// and used on a date ("발행+사용"), for a count and a reason. Works with the
// head office unless the terminal works locally. While open it shows the
// patterns open to members; the pattern list's filter is removed on close.
#include "controls/TavroGrid.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class TTavroImgBtn;
class TTouchControl;

class TF630_Coupon : public QDialog {
    Q_OBJECT
public:
    explicit TF630_Coupon(QWidget* parent = nullptr);
    ~TF630_Coupon() override;

    QComboBox* combo_Customerinformation = nullptr;   // 고객정보
    TTavroGrid* grid_Balheng = nullptr;                // the patterns (DPBIGO)
    TTavroImgBtn *btn_Bhup = nullptr, *btn_Bhdown = nullptr;   // 706, 707
    QComboBox* combo_Sayu = nullptr;    // reason names
    QComboBox* ComboBox1 = nullptr;     // reason codes, index-parallel, hidden
    QLineEdit* edt_Sayu = nullptr;      // free reason text
    QLineEdit* edt_Mesu = nullptr;      // the count
    TTavroImgBtn *btn_Me2 = nullptr, *btn_Me3 = nullptr, *btn_Me4 = nullptr;   // +1, -1, CLR
    QDateEdit *BDATE = nullptr, *SDATE = nullptr;
    TTavroImgBtn *btn_Me5 = nullptr, *btn_Me1 = nullptr, *btnClose = nullptr;   // 발행 (100), 발행+사용 (200)
    QLineEdit *Edit1 = nullptr, *Edit3 = nullptr, *Edit5 = nullptr;   // member, store, chosen pattern

    // Member, family, the pattern filter and the reasons; false when a read
    // failed (staff were told).
    bool FormShow();
    // The pattern under the list's cursor becomes the chosen one.
    void grid_BalhengMouseUp();
    void Scroll(TTouchControl* Sender);
    void Count(TTouchControl* Sender);
    // Tag 100 "발행", 200 "발행+사용".
    void Issue(TTouchControl* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TTavroImgBtn* Button(const char* name, const QString& caption, int tag, const QRect& place);
    void LogPress(const QString& caption);

    QString chosenText_;   // the chosen pattern's description
    int chosenDays_ = 0;   // and its days of validity
};
