#pragma once
// The splash window of the start-up: a picture, the current step's text and a
// progress bar. Borderless and on top; the picture drags the window.
#include <QWidget>

class QLabel;
class QProgressBar;

class TF101_Splash : public QWidget {
    Q_OBJECT
public:
    explicit TF101_Splash(QWidget* parent = nullptr);

    void ShowProgress(const QString& AsMessage, int AiPosition);

    QLabel* lbStatus = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPoint dragOffset_;
};

extern TF101_Splash* F101_Splash;
