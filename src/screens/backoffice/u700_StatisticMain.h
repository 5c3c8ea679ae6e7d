#pragma once
// The statistics menu ("통 계" on the main menu): ten report buttons, each
// opening its report screen modally for one opening, "▼최소화" (the whole
// program to the task bar) and "닫 기".
#include <QDialog>

class QPushButton;

class TF700_StatisticMain : public QDialog {
    Q_OBJECT
public:
    explicit TF700_StatisticMain(QWidget* parent = nullptr);

    enum { tagFirstReport = 501301, tagLastReport = 501310, tagMinimize = 651303, tagClose = -1 };

    QPushButton* btn_BtnStatistic[10];
    QPushButton* btn_Minimize;
    QPushButton* btnClose;

    void btn_BtnStatisticClick(QPushButton* button);
    void btn_MinimizeClick();
    void btnCloseClick();
};
