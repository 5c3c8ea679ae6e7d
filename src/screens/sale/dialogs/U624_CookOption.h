#pragma once
// "조리옵션": one choice of fourteen buttons, in three modes (pbItemMode):
//   0 "조리 상태"   the cook states allowed for item psItemCode (vtb_CKST,
//                   common codes of group "59"); out: the cook-state code
//   1 "구성품 선택" the components of set item psItemCode (vtb_SetDtl,
//                   vtb_ITM); out: the component's item code
//   2 "직원 선택"   the store's staff; out: the staff number, psName the name
// Caller: create it, set pbItemMode, psItemCode (modes 0 and 1) and
// lb_ItemName's text, ShowModal, read psItemCode (and psName) on mrOk, free
// it. mrCancel comes from the close button; a button without caption chooses
// nothing. The dialog changes nothing on the bill.
//
// Staff come from the head office (GP_SELECT_F0100_POS_STAFF_LST); when the
// terminal works locally or the head office fails, from the local copy of
// the staff table (F0050), so a staff sale never depends on the line.
#include <QDialog>
#include <array>

class QLabel;
class TKeywordTrnBtn;
class TRowSet;
class TTavroBack;
class TTavroTrnBtn;
class TTouchControl;

class TF624_CookOption : public QDialog {
    Q_OBJECT
public:
    explicit TF624_CookOption(QWidget* parent = nullptr);

    static constexpr int kButtons = 14;

    TTavroBack* TavroBack1;
    QLabel* lb_Title;
    QLabel* lb_MenuCaption;   // "메뉴명 : "
    QLabel* lb_ItemName;
    TTavroTrnBtn* TavroTrnBtn3;   // close, Tag 605
    // btn_Opt1 .. btn_Opt14: the caption shown, the code in HelpKeyword, in
    // mode 2 the staff member's plain name in Hint.
    std::array<TKeywordTrnBtn*, kButtons> btn_Opt{};

    quint8 pbItemMode = 0;
    QString psItemCode;   // in: the item (modes 0, 1); out: the chosen code
    QString psName;       // out, mode 2: the chosen staff member's name

    bool SpreadBtns();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitBtns();
    void SpreadCookStates();
    void SpreadComponents();
    void SpreadStaff();
    TRowSet StaffList();
    void btn_Opt1Click(TTouchControl* Sender);
    void TavroTrnBtn3Click(TTouchControl* Sender);
};
