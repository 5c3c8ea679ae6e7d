#pragma once
// TF607_POINTCARD ("포인트 카드"): pays part of the bill with the store point
// card's points, one card after the other, beside the bill's payment rows.
// The use (801) asks request 7; the chosen row's cancel (802), the forced
// row of a backup terminal (803, the manager's), OK with some payment row,
// cancel offering to undo every point row.
#include "payment/ui/PointWindow.h"

class TTavroGrid;

class TF607_POINTCARD : public TPointWindow {
    Q_OBJECT
public:
    explicit TF607_POINTCARD(QWidget* parent = nullptr);
    QPlainTextEdit* MMO_POINT;
    TTavroGrid* TavroGrid5;   // the bill's payment rows; its row is the one chosen

protected:
    void Command(int tag) override;
    QString LogPrefix() const override { return QStringLiteral("TF607_POINTCARD:"); }
    void Touched(QLineEdit* edit) override;
    void UsePointTyped() override;

private:
    void Use();
    void CancelChosen();
    void Forced();
    void CancelAll();
};
