#pragma once
// The guest window: how many guests (men, women, or one total), the kind of
// party, the age group and the serving staff member. It only keeps the
// choices on its controls; the caller writes them into the bill. ShowModal
// answers mrOk (1) on OK, mrCancel (2) on the close button or 취소. Created
// once at start-up and reused. A pad of digits, 다음 (the next count), C
// (clear) and ← (backspace) fills the count that has the focus, which opens
// in the all-guests count.
//
// Guest-type and age buttons carry in HelpKeyword the common code (groups
// "48" and "49") of what they show; a button that is down is chosen. Staff
// buttons carry the staff number; six staff a page. With gConfig.CbConvert a
// chosen staff member confirms with their own login; OK makes the first
// chosen one the orderer (gConfig.CurrCasher, gs_jumu_sabun).
#include "screens/sale/dialogs/DialogParts.h"

#include <QDialog>

#include <QStringList>

#include <array>

class QLineEdit;
class QWidget;

class TF621_TblCustInfo : public QDialog {
    Q_OBJECT
public:
    explicit TF621_TblCustInfo(QWidget* parent = nullptr);
    ~TF621_TblCustInfo() override;

    QLineEdit* edt_Man;
    QLineEdit* edt_Woman;
    QLineEdit* edt_People;
    std::array<TKeywordImgBtn*, 8> btn_CustType{};
    std::array<TKeywordImgBtn*, 8> btn_CustYear{};
    std::array<TKeywordImgBtn*, 6> btn_Staff{};
    TTavroImgBtn* btn_StaffPrev;   // Tag 453
    TTavroImgBtn* btn_StaffNext;   // Tag 454
    // The store's staff from the local staff table: names, staff numbers,
    // login ids, in one order; read at creation.
    QStringList pslName, pslAdnb, pslID;
    int piSPage = 0;
    QWidget* pnl_Under;            // sections of the table
    TTavroImgBtn* btn_Sst;         // pay all sections together
    TTavroImgBtn* btn_TblSst;
    TTavroImgBtn* btn_OK;
    TTavroTrnBtn* TavroTrnBtn3;    // close
    TTavroImgBtn* btn_Cancel;
    // The pad: btn_Num0 .. btn_Num9, then 다음, C and ←.
    std::array<TTavroImgBtn*, 10> btn_Num{};
    TTavroImgBtn* btn_Next;
    TTavroImgBtn* btn_Clear;
    TTavroImgBtn* btn_Back;

    // Guest-type and age-group buttons from the common codes (vtb_CMCD
    // groups "48" and "49"): caption the code's name, HelpKeyword the code;
    // buttons beyond the codes are hidden.
    void MatchBtns();
    // Every guest-type, age-group and staff button up, for a new count.
    void RaiseChoices();
    bool SpreadStaffInfo();
    // The staff of page piSPage on the six buttons; buttons past the end of
    // the list are blank and hidden.
    bool SpreadStaffBtn();
    // A touch on a staff button (after it went down).
    void btn_StaffMouseUp(TKeywordImgBtn* button);
    // The page of the staff member `code` shown with their button down (the
    // table's server on a later round); nothing for an unknown code.
    void PressStaff(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPad();
    void PadKey(const QString& key);
    QLineEdit* current_ = nullptr;   // the count the pad fills
    void StaffPage(TTavroImgBtn* arrow, int step);
    void OkClick();
    TKeywordImgBtn* ChoiceButton(const QString& name, int x, int y);
    QLineEdit* CountEdit(const QString& name, const QString& title, int x);
};

extern TF621_TblCustInfo* F621_TblCustInfo;
