#pragma once
// "수량입력": a new quantity for the selected bill line, or the number of the
// vibration bell handed to the guest. Created once at start-up and reused.
//
// Caller: set pnl_ItemName's text to the line's item name and edt_Qty to its
// quantity (thousands separators allowed), then ShowModal. On mrOk, a
// non-empty psnumb is the bell number to record on the bill (the caller then
// empties psnumb); an empty psnumb means the quantity in edt_Qty (read with
// StrCmInt, whole part). mrCancel: nothing changes.
//
// The bells are numbered from gConfig.startbell to gConfig.endbell on every
// show, at most 35; buttons past the range keep what they showed before.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class TKeywordTrnBtn;
class TTavroBack;
class TTavroTrnBtn;
class TTouchControl;

class TF611_ItemModify : public QDialog {
    Q_OBJECT
public:
    explicit TF611_ItemModify(QWidget* parent = nullptr);
    ~TF611_ItemModify() override;

    static constexpr int kBells = 35;

    TTavroBack* TavroBack1;
    QLabel* lb_Title;
    QLabel* pnl_ItemName;    // the line's item name
    QLineEdit* edt_Qty;      // digits only
    QWidget* pnl_Bells;
    TTavroTrnBtn* TavroTrnBtn3;   // close, Tag 605
    // btn_Opt[0] .. btn_Opt[34] are btn_Opt1 .. btn_Opt35: caption and
    // HelpKeyword the bell number. btn_Opt36 is hidden.
    std::array<TKeywordTrnBtn*, kBells> btn_Opt{};
    TKeywordTrnBtn* btn_Opt36;

    QString psnumb;   // the chosen bell; empty when none was chosen

    // Numbers the bells from the settings.
    void SpreadBtns();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitBtns();
    void btn_Opt1Click(TTouchControl* Sender);
    void TavroTrnBtn3Click(TTouchControl* Sender);
    void TavroImgBtnMouseUp(TTouchControl* Sender);
};

extern TF611_ItemModify* F611_ItemModify;
