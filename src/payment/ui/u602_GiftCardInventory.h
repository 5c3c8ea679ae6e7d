#pragma once
// The gift certificate stock book ("상품권수불부"): the store's certificates
// issued or received within a date range, optionally one barcode, with who
// bought and who used each. Created once at start-up
// (F602_GIFTCARDINVENTORY) and shown modally by the function button 828;
// changes nothing and always ends with mrCancel.
#include "platform/VirtualTable.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TTavroGrid;

class TF602_GIFTCARDINVENTORY : public QDialog {
    Q_OBJECT
public:
    explicit TF602_GIFTCARDINVENTORY(QWidget* parent = nullptr);

    QLineEdit* EDT_BARCODE;
    QDateEdit* EDT_STDT;
    QDateEdit* EDT_EDDT;
    QRadioButton* RDO_DATE[2];   // "출고일", "입고일"
    QRadioButton* RDO_EDFL[3];   // "전체", "진행중", "완료"
    QLabel* vCountChk;
    TTavroGrid* tgd_SaleItems;
    QPushButton* BTN_INQUIRY;
    QPushButton* btn_Keyboard;
    QPushButton* BTN_CLOSE;
    QString psCardNo;

    // The head office's result and the local one; DS_F4400 is the one shown.
    TVirtualTable CDS_F4400{QStringLiteral("CDS_F4400")};
    TVirtualTable asp_f4400{QStringLiteral("asp_f4400")};
    TVirtualTable* DS_F4400 = nullptr;

    void Inquiry();
    void ScannedKey(QChar key);
    void MoveRows(int delta);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TF602_GIFTCARDINVENTORY* F602_GIFTCARDINVENTORY;
