#pragma once
// TF674_CompareCard ("카드 일치 확인"): before a stored sale's card approval is
// cancelled, the card that paid is read again. The caller sets psCardNo (the
// stored number), shows the window modally and gets mrOk with the text read
// in pssaveCard when the numbers match, mrCancel when the staff closed it.
// Numbers are shown masked; card texts never reach the log.
#include <QDialog>

class QLabel;
class TTavroTrnBtn;

class TF674_CompareCard : public QDialog {
    Q_OBJECT
public:
    explicit TF674_CompareCard(QWidget* parent = nullptr);
    ~TF674_CompareCard() override;

    QString psCardNo;     // in
    QString psTmpCard;    // read since the last Enter
    QString pssaveCard;   // out, on a match

    QLabel *lb_CardNo1 = nullptr, *lb_CardNo2 = nullptr, *lb_State = nullptr;
    TTavroTrnBtn* TavroTrnBtn3 = nullptr;   // close

    // The read that an Enter ends: true on a match (the window then closes).
    bool CardRead();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The re-swipe check through this window, created for each asking (the
// core's TCardCompare, installed at start-up).
bool CompareCardWindow(const QString& cardNo, QString& swiped);
