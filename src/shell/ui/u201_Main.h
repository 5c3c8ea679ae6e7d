#pragma once
// The main menu, the program's main window. It lives from start-up to exit;
// closing it ends the program.
#include <QWidget>

class QLabel;

class TF201_Main : public QWidget {
    Q_OBJECT
public:
    explicit TF201_Main(QWidget* parent = nullptr);

    QLabel* lb_Title = nullptr;
    QLabel* lb_State = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormClose();
};

extern TF201_Main* F201_Main;
