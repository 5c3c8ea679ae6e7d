#include "screens/closing/MiddleSettlement.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "screens/closing/u610_CountCash.h"
#include "shell/ModalResult.h"
#include "shell/PosDialog.h"
#include "shell/ui/ModalSeam.h"
#include "staff/ui/u501_Login.h"

bool RunMiddleSettlement(QWidget* parent)
{
    if (!DM->CheckLogin(6, gConfig.CbClosing))
        return false;
    TF610_CountCash count(parent);
    F610_CountCash = &count;
    count.piMode = TF610_CountCash::modeMiddle;
    const int result = ShowModal(&count);
    F610_CountCash = nullptr;
    if (result != mrOk)
        return false;
    // The drawer has changed hands: the next cashier logs in.
    if (F501_Login) {
        for (;;) {
            F501_Login->piLoginMod = lmCashier;
            if (ShowModal(F501_Login) == mrOk)
                break;
            PosDialog(QStringLiteral("판매를 계속할려면 로그인하셔야 합니다."), dtOK, 2000);
        }
    }
    return true;
}
