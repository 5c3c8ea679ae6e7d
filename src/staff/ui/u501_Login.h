#pragma once
// The login dialog used everywhere but at program start: Sales when the login
// is asked at the menu, the temporary login before a guarded action
// (TDM::CheckLogin), attendance, the cashier hand-over, and the verify-only
// check of one chosen staff member. The caller sets piLoginMod before each
// showing; mrOk after a successful check, mrCancel otherwise.
#include "staff/ui/u501_LoginPad.h"

class TF501_Login : public TLoginPad {
    Q_OBJECT
public:
    explicit TF501_Login(QWidget* parent = nullptr);
    ~TF501_Login() override;   // removes the temporary login prompt it installed
};

extern TF501_Login* F501_Login;
