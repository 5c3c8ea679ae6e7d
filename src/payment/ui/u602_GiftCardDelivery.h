#pragma once
// The gift certificate issue ("상품권 출고"): the certificates handed out with
// a bill that sells them, by barcode or as a range, listed in DM's
// VTB_F4400 and checked on OK against the bill's lines and the certificates
// issued already. The sale screen creates it for each opening, sets lb_name
// and shows it modally; mrOk after the checks, mrCancel from cancel (the list
// is emptied) or close (the list is kept unless the staff empty it).
//
// A range never lists more certificates than the bill sells; barcodes are
// kept as 12-digit texts and reach the log masked.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TTavroGrid;

class TF602_GIFTCARDDELIVERY : public QDialog {
    Q_OBJECT
public:
    explicit TF602_GIFTCARDDELIVERY(QWidget* parent = nullptr);

    QLineEdit* EDT_BARCODE;     // first barcode
    QLineEdit* EDT_BARCODETO;   // last barcode of a range
    QLineEdit* EDT_MESU;        // number of certificates
    QLineEdit* EDT_AMT;         // face amount
    QLineEdit* edt_sum_amt;     // face amount x number
    QLabel* lb_name;            // the member
    QLineEdit* edt_Curr = nullptr;
    TTavroGrid* tgd_SaleItems;
    QPushButton* BTN_CONFIRM;
    QPushButton* BTN_DELETE;
    QPushButton* BTN_ALLDELETE;
    QPushButton* TavroTrnBtn3;   // close
    QString psCardNo;            // scanned since the last Enter

    void BTN_CONFIRMClick();
    // The range from EDT_BARCODE to a last barcode of 12 digits.
    void EDT_BARCODETOChange();
    void TavroImgBtnMouseUp(int tag, const QString& caption);
    void TavroTrnBtn3Click();
    // A scanner's character on the first (toLast false) or last barcode field.
    void ScannedKey(QChar key, bool toLast);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Ok();
    // The number of certificates of this amount the bill still has room for.
    int Room(int amount);
    void ShowSum();
};

extern TF602_GIFTCARDDELIVERY* F602_GIFTCARDDELIVERY;
