#pragma once
// The point result dialog ("알림창"): the member's name and the balance
// before and after the change the manual points screen has just recorded.
// "계 속" (result 1) goes on with the next change, "확 인" (2) closes the
// points screen too.
#include <QDialog>

class QLabel;
class TF629_ProcessPoint;
class TTavroImgBtn;

class TF629_PointCat1 : public QDialog {
    Q_OBJECT
public:
    explicit TF629_PointCat1(TF629_ProcessPoint* points, QWidget* parent = nullptr);

    QLabel *lab_alram1 = nullptr, *lab_alram2 = nullptr, *lab_alram3 = nullptr;
    TTavroImgBtn *btn_Renew = nullptr, *btn_Ok = nullptr;

    // Fills the labels from the points screen.
    void FormShow();

private:
    TF629_ProcessPoint* points_;
};
