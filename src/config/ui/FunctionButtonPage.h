#pragma once
// The sale screen's function buttons (page 5 of the settings screen): 14 main
// and 20 sub slots filled from the catalogue of commands. In assign mode a
// catalogue entry is chosen and then a slot pressed; an entry already in a
// slot is refused, so a command sits in one slot only. In delete mode (the
// delete button down) a pressed slot is emptied. Entries in use are drawn in
// blue. The slots reach gConfig only through the settings screen's save.
#include <QWidget>

#include <array>

class TTavroTrnBtn;
class TTouchControl;

class TFunctionButtonPage : public QWidget {
    Q_OBJECT
public:
    explicit TFunctionButtonPage(QWidget* parent = nullptr);

    // Assign mode, the catalogue and both slot rows from gConfig, colours.
    void Open();
    void LoadBtnMenu();
    void LoadBtnLeftMenu();
    void LoadBtnRightMenu();
    void lf_control_MainButton();
    // The slots into fbmt/fbmn (elements 0-13) and fbst/fbsn (0-19).
    void Store() const;

    // A press of a slot or a catalogue entry.
    void btn_MainBtn1MouseUp(TTavroTrnBtn* sender);
    // The delete button's release: its Down state is the mode.
    void TavroTrnBtn14MouseUp();
    bool DeleteMode() const { return deleteMode_; }

    std::array<TTavroTrnBtn*, 50> btn_AllBtn{};
    std::array<TTavroTrnBtn*, 14> btn_MainBtn{};
    std::array<TTavroTrnBtn*, 20> btn_SubBtn{};
    TTavroTrnBtn* TavroTrnBtn14;   // delete

private:
    TTavroTrnBtn* Button(const QString& name, int group, const QRect& place);
    bool IsSlot(const TTavroTrnBtn* b) const;
    void SetMode(bool deleting);

    bool deleteMode_ = false;
};
