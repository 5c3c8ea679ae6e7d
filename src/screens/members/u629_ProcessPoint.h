#pragma once
// The manual points screen ("고객포인트추가/감소"): adds points to, or takes
// points from, the bill's member outside a sale, by a past receipt's barcode,
// an amount at a point rate, or the points themselves, with a reason when no
// receipt is given. Each change is recorded by the store the terminal works
// with (the head office unless it works locally), which checks the balance,
// the store rule and a receipt's earlier credit; the result dialog then
// offers the next change or closes the screen. Made by its opener for one
// use; the opener reloads the member afterwards.
#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TTavroImgBtn;
class TTouchControl;

class TF629_ProcessPoint : public QDialog {
    Q_OBJECT
public:
    explicit TF629_ProcessPoint(QWidget* parent = nullptr);

    QLineEdit* edt_Customerpoint = nullptr;    // 고객명
    QLineEdit* edt_Pointremainder = nullptr;   // 잔여포인트, as read at showing
    QLineEdit* lab_WonPointSave = nullptr;     // 적립율 (Tag 200)
    QLineEdit* edt_Wone = nullptr;             // 금액 (Tag 100)
    QLineEdit* edt_Jem = nullptr;              // 적립 포인트 (Tag 200)
    QLineEdit* edt_Barcode = nullptr;          // 영수증바코드 (Tag 300)
    QComboBox* cbxBigo = nullptr;              // the reason of a change without a receipt
    QPlainTextEdit* memo_Pointprco = nullptr;  // one line per change of this opening
    TTavroImgBtn *pcpCashbtn = nullptr, *pcpCashbillBtn = nullptr, *pcpCardBtn = nullptr;
    TTavroImgBtn *btn_Pointup = nullptr, *btn_Pointdown = nullptr;   // 629301, 629302
    std::array<TTavroImgBtn*, 10> digits{};
    TTavroImgBtn *btnClr = nullptr, *btn_ghktkfvy = nullptr, *btn_Enter = nullptr, *btn_Ok = nullptr,
                 *btnClose = nullptr, *btn_Cancel = nullptr;
    QLineEdit* Edit1 = nullptr;   // "1" adding, "2" taking, read by the result dialog
    QLineEdit* Edit2 = nullptr;   // the balance after the change being recorded
    QLineEdit* Edit3 = nullptr;   // the loaded receipt's member number
    QLineEdit* Edit5 = nullptr;   // the member's home store

    // The edit the pad acts on.
    QLineEdit* edt_Pointpoint = nullptr;

    void FormShow();
    void btn_PointClick(TTouchControl* Sender);
    // Enter in the receipt barcode.
    void ReceiptLookup();
    void RateButton(TTouchControl* Sender);
    void PadDigit(TTouchControl* Sender);
    void PadClear();
    void PadBack();
    void PadEnter();
    void MakeCurrent(QLineEdit* edit);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QLineEdit* Edit(const char* name, int tag, const QRect& place);
    TTavroImgBtn* Button(const char* name, const QString& caption, int tag, const QRect& place);
    void Write(QLineEdit* edit, const QString& text);
    void AmountChanged();
    void PointsChanged();
    void RateChanged();
    void WonJem();
    bool Record(bool adding);
    void ClearEntry();
    void LogPress(const QString& caption);
    static bool Local();

    bool writing_ = false;   // a value the screen writes itself converts nothing
    QString rateBefore_;     // the rate as it was before a refused change
};
