#pragma once
// The kitchen printer for the item being registered: "프린터 1" (Tag 1) or
// "프린터 2" (Tag 2); either closes with mrOk and its Tag in piPrtNo.
#include <QDialog>
#include <QPoint>

class TTavroImgBtn;
class TTouchControl;

class TF676_ChoosePrt : public QDialog {
    Q_OBJECT
public:
    explicit TF676_ChoosePrt(QWidget* parent = nullptr);

    qint16 piPrtNo = 0;
    TTavroImgBtn* btn_Prt1;
    TTavroImgBtn* btn_Prt2;

private:
    void PrtClick(TTouchControl* Sender);
};

// Shows the window centred on pointer and kept within 1024 x 768; the printer
// chosen (1 or 2), 0 when the window closed without a choice.
int ChooseKitchenPrinter(QWidget* owner, const QPoint& pointer);
