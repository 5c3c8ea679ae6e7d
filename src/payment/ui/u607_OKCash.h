#pragma once
// TF607_OKCash ("OK 캐쉬백"): reads an OK Cashbag card, shows its points and
// earns points for the amount (request 5) or pays part of it with points
// (request 7); the network's routine books the row. The password comes from
// the customer's pad and is never logged. mrOk after an approval, mrCancel
// from the cancel key or the close button.
#include "payment/ui/PointWindow.h"

class TF607_OKCash : public TPointWindow {
    Q_OBJECT
public:
    explicit TF607_OKCash(QWidget* parent = nullptr);
    ~TF607_OKCash() override;
    QPlainTextEdit* mmo_Cash;
    // Asks the pad for the card's password (the entry of the password field).
    void edt_PassEnter();

protected:
    void Command(int tag) override;
    QString LogPrefix() const override { return QStringLiteral("TF607_OKCash:"); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void UsePointTyped() override { Recompute(); }
    // A touch on the password field enters it: the pad is asked.
    void Touched(QLineEdit* edit) override
    {
        if (edit == edt_Pass)
            edt_PassEnter();
    }

private:
    void Approve();
    void Next();
};

extern TF607_OKCash* F607_OKCash;   // the window open now, for the pad's answer
