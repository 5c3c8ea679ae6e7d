#pragma once
// The member grade screen: the bill's member with the current grade and ten
// grade buttons of the company's grades; "선  택" stores the chosen one after
// a confirmation (result 1), the title-bar button closes without storing (2).
// Reads and stores at the head office unless the terminal works locally.
#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class TTavroImgBtn;
class TTouchControl;

class TF628_CustClass : public QDialog {
    Q_OBJECT
public:
    explicit TF628_CustClass(QWidget* parent = nullptr);

    QLineEdit* edt_Customer = nullptr;   // 고객명
    QLineEdit* edt_Level = nullptr;      // 현재등급
    std::array<TTavroImgBtn*, 10> Customerlevel{};   // btn_Customerlevel1 .. 10
    TTavroImgBtn *btn_Accounts = nullptr, *btnClose = nullptr;
    QLineEdit* Edit1 = nullptr;          // the chosen grade's name
    QComboBox* ComboBox1 = nullptr;      // the grade codes in button order

    // Loads the member and the grade buttons; false when the reads failed
    // (staff were told).
    bool FormShow();
    void btn_CustomerlevelClick(TTouchControl* Sender);
    void btn_AccountsClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LogPress(const QString& caption);
};
