#pragma once
// "메뉴 옵션": one option promotion for the item being registered. Shows up
// to nine promotions in use (vtb_OPOM NHFLAG), each with the names of the
// items it adds (vtb_OPOD rows with NDFLAG false). A tap on a filled row
// closes with mrOk and the promotion's NHSEQ in piItemSeq; the close button
// answers mrCancel. The caller creates it, calls ShowModal without setting
// anything, acts only on mrOk with piItemSeq not 0, and frees it. The dialog
// leaves vtb_OPOM filtered to the promotions in use and vtb_OPOD to the last
// promotion shown.
#include "controls/TouchPainting.h"

#include <QDialog>
#include <array>

class QLabel;
class TTavroBack;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

class TF672_ChooseM : public QDialog {
    Q_OBJECT
public:
    explicit TF672_ChooseM(QWidget* parent = nullptr);

    static constexpr int kRows = 9;
    static constexpr TColor kChosenColour = 0xFFFFE6;

    TTavroBack* TavroBack1;
    QLabel* lb_Title;
    TTavroTrnBtn* TavroTrnBtn3;   // close, Tag 605
    // Row n: btn_Grp (Tag n, caption the promotion's name, HelpContext its
    // NHSEQ), pnl_Mnu (white; $FFFFE6 while chosen) and its label lb_Menu.
    std::array<TTavroImgBtn*, kRows> btn_Grp{};
    std::array<QWidget*, kRows> pnl_Mnu{};
    std::array<QLabel*, kRows> lb_Menu{};

    int piItemSeq = 0;   // the chosen promotion's NHSEQ, 0 until one is chosen

    bool MatchBtns();
    bool SpreadMenuBtns();
    bool UpOtherBtns(int aiTag);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btn_Grp1MouseUp(TTouchControl* Sender);
    void TavroTrnBtn3Click(TTouchControl* Sender);
    void Colour(int row, TColor colour);
};
