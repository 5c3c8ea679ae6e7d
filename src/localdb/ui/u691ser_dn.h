#pragma once
// The manual transfer screen ("자료다운"): for a date range, downloads the
// terminal's sales, orders, discounts, sessions, expenses and the store's
// customer names from the head office into the local database (missing rows
// only), records today as the business date, and uploads the local sales
// headers, lines and payments to the head office (ManualTransfer.h). The main
// menu opens it modally for a manager.
#include <QDialog>

#include <array>

class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

class TF691ser_dn : public QDialog {
    Q_OBJECT
public:
    explicit TF691ser_dn(QWidget* parent = nullptr);

    QCheckBox* chk_F4100;
    QCheckBox* chk_F4101;
    QCheckBox* chk_F4102;
    QCheckBox* chk_F4103;   // has no download
    QCheckBox* chk_F4104;
    QCheckBox* chk_F4105;
    QCheckBox* chk_F4600;
    QCheckBox* chk_F6200;
    QCheckBox* chk_F0100;
    QCheckBox* chk_start;
    QCheckBox* Chk_all;
    QDateEdit* DtPickerfr;
    QDateEdit* DtPickerto;
    QProgressBar* Gauge_Process;
    QLabel* lb_down;
    QPushButton* btn_Addresscheck;   // download
    QPushButton* btn_Upload;
    QPushButton* btn_Close;          // Tag 605

    void btn_AddresscheckClick();
    void btn_UploadClick();
    void Chk_allClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QCheckBox*, 10> Boxes() const;
    void SetProgress(int percent);
    void LogPress(const QString& caption);
};
