#pragma once
// The start login: shown by the program start when the login is asked at
// program start; mrOk lets the start go on, anything else ends the program.
// Beside the login pad it lists the head office's notices for the store
// (GP_SELECT_F4500_POS_NOTICE), 31 at most on three pages, and marks a notice
// read (GP_UPDATE_F4501_CNFM) when it is opened. Always mode lmCashier.
#include "staff/ui/u501_LoginPad.h"

#include <array>

class QDateEdit;
class QFrame;
class QTextBrowser;

class TF501_MainLogin : public TLoginPad {
    Q_OBJECT
public:
    explicit TF501_MainLogin(QWidget* parent = nullptr);

    static constexpr int kNotices = 31;
    std::array<QLabel*, kNotices> lbNotice{};   // lb_Notice1 ... lb_Notice31, Tag = FBNUMB
    std::array<QLabel*, kNotices> img{};        // img_1 ... img_31, the markers
    QFrame* pan_Note;
    QFrame* Panel158;   // notices 1-10
    QFrame* Panel170;   // 11-20
    QFrame* Panel171;   // 21-31
    QDateEdit* NALJA;
    QTextBrowser* EmbeddedWB1;   // the notice being read
    QLineEdit* Edit1;            // number of the notice being read (hidden)
    int piOpt = 0;               // notice number chosen
    int AlrimAllCount = 0;       // notices loaded

    // Loads the notices of the date in NALJA; nothing while offline.
    void Alrim();
    void NextPage();
    void PreviousPage();
    // Opens the notice of label i (0-based) and marks it read; nothing while
    // offline or when the label holds no notice.
    void ReadNotice(int i);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PickerShowing(bool showing) override;
    QPoint PickerOffset() const override { return {173, 442}; }
    void UserPicked() override;
    void OtherPress(int tag) override;
    bool EscapeCancels() const override { return false; }

private:
    void ShowPage(QFrame* page);
};

extern TF501_MainLogin* F501_MainLogin;
