#pragma once
// The window of ShowInputBox: prompt, masked edit, "확인" (default, mrOk) and
// "취소" (cancel, mrCancel); centred on the screen, fixed border.
#include <QDialog>

class QLabel;
class QLineEdit;

class TfrmMyInputBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMyInputBox(QWidget* parent = nullptr);

    QLabel* lbPrompt;
    QLineEdit* edPassword;
};
