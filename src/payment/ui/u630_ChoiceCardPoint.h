#pragma once
// TF630_ChoiceCardPoint ("카드 포인트적립"): at the end of a sale, which card
// company issued the card that paid, so that the sale's card payments earn
// member points at that company's rate (gConfig.PtStoreDyCdpt). mrOk after
// an issuer; the close button (mrCancel) keeps the rate as it was.
#include <QDialog>

class TTouchControl;

class TF630_ChoiceCardPoint : public QDialog {
    Q_OBJECT
public:
    explicit TF630_ChoiceCardPoint(QWidget* parent = nullptr);
    // An issuer button by its Tag: 100 .. 108, any other counts as "기타".
    void Choose(int tag);
};
