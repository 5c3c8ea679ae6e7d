#pragma once
// The administrator password prompt before the settings screen's protected
// page. The typed text is verified against the installation's
// AdminPasswordHash (install.ini); it is neither logged nor kept. mrOk when it
// verifies; a wrong entry shows "올바른 관리자 비밀번호를 입력바랍니다." and
// leaves the prompt open and empty, with no limit of tries; cancel gives
// mrCancel. Enter confirms, Escape cancels.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF401_TavroPassword : public QDialog {
    Q_OBJECT
public:
    explicit TF401_TavroPassword(QWidget* parent = nullptr);

    QLabel* lb_Title;
    QLineEdit* Tavro_Edit1;
    QPushButton* Tavro_OK;       // Tag 301
    QPushButton* Tavro_Cancel;   // Tag 303

    void Confirm();
    void Cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TF401_TavroPassword* F401_TavroPassword;
