/*
 * Runs the cashier hand-over as one blocking sequence of modal screens, with DM's login check
 * bracketing it.
 */
#include "screens/closing/MiddleSettlement.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "screens/closing/u610_CountCash.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u501_Login.h"

bool RunMiddleSettlement(QWidget* parent)
{
    if (!DM->CheckLogin(6, gConfig.CbClosing)) {
        DM->UnCheckLogin();
        return false;
    }
    TF610_CountCash count(parent);
    // The global points at a local object, so it is cleared as soon as the modal run ends.
    F610_CountCash = &count;
    count.piMode = TF610_CountCash::modeMiddle;
    const int result = ShowModal(&count);
    F610_CountCash = nullptr;
    // The drawer has changed hands: the next cashier logs in, and nobody
    // sells before someone has.
    if (result == mrOk && F501_Login) {
        F501_Login->piLoginMod = lmCashier;
        while (ShowModal(F501_Login) != mrOk) {
            PosDialog(QStringLiteral("판매를 계속할려면 로그인하셔야 합니다."), dtOK, 2000);
            // The mode is set again before every new attempt.
            F501_Login->piLoginMod = lmCashier;
        }
    }
    DM->UnCheckLogin();
    return result == mrOk;
}
