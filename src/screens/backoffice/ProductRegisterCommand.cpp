#include "screens/backoffice/ProductRegisterCommand.h"

#include "config/MyConfig.h"
#include "controls/TavroMenuBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "screens/backoffice/u665_ProductRegister.h"
#include "screens/sale/u601_Sale.h"
#include "shell/ModalResult.h"
#include "shell/PosDialog.h"
#include "shell/ui/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QLineEdit>

#include <exception>

namespace {

bool MayRegister()
{
    try {
        const TRowSet rights = DM->ServerProc(QStringLiteral("GP_SELECT_F0030_AUTHORIZEUNIQUE"),
                                              {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                               Param(QStringLiteral("A_ADNB"), gConfig.CnUserID),
                                               Param(QStringLiteral("A_PGID"), QStringLiteral("F02_ITEMENTRY"))});
        return !rights.IsEmpty() && rights.FieldByName(QStringLiteral("pawrau")).AsInteger() != 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F601_Sale.ProductRegister Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

QString GroupName(const std::vector<TTavroMenuBtn*>& block, const QString& code)
{
    for (const TTavroMenuBtn* b : block)
        if (!b->ItemExtraSwitch1 && !code.isEmpty() && b->ItemCode == code)
            return b->Caption();
    return {};
}

} // namespace

bool ProductRegisterCommand(TF601_Sale& sale)
{
    if (DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty())
        return true;   // only on an empty bill; the press is still logged
    if (!MayRegister()) {
        PosDialog(QStringLiteral("품목등록 권한이 없습니다."), dtInfo, 2000);
        return false;
    }
    TF665_ProductRegister screen(&sale);
    screen.StrAName = sale.psCurrCodeA;
    screen.DebunName->setText(GroupName(sale.btn_MenuA, sale.psCurrCodeA));
    screen.StrBName = sale.psCurrCodeB;
    screen.JungbunName->setText(GroupName(sale.btn_MenuB, sale.psCurrCodeB));
    screen.move(sale.mapToGlobal(QPoint(0, 310)));
    const int result = ShowModal(&screen);
    if ((result == mrOk || result == mrNo) && F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();   // the screen's typing is over
    if (result == mrOk) {
        PosDialog(QStringLiteral("제품을 적용중 입니다, 화면이 한번 깜박 거린후 제품이 보이시면 사용해 주세요!"), dtInfo,
                  3000);
        // The new item may sit in a new group: the groups are read again too,
        // and the buttons, made anew empty, are filled from the new lists.
        DM->LoadTypeA();
        DM->LoadTypeB();
        DM->LoadItems();
        sale.SpreadItemBtns();
        sale.StoreTypeABtn();
        sale.StoreTypeBBtn();
        sale.StoreItemsBtn();
    }
    return true;
}
