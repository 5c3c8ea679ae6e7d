#include "screens/backoffice/ProductRegisterCommand.h"

#include "config/MyConfig.h"
#include "controls/TavroMenuBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "screens/backoffice/u665_ProductRegister.h"
#include "screens/sale/u601_Sale.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QLineEdit>

#include <exception>

namespace {

enum class TItemRight { Granted, Refused, NoRow, Unknown };

// The item-registration right of the staff member who logged in (at the
// start or at the sale screen, as the login position says), read from the
// head office's page rights of that member.
TItemRight ItemRight()
{
    const bool loggedIn = gConfig.LoginPosition == u"1" || gConfig.LoginPosition == u"2";
    const QString staff = loggedIn ? gConfig.CnUserID : QString();
    if (staff.isEmpty())
        return TItemRight::NoRow;
    try {
        TRowSet pages = DM->ServerProc(QStringLiteral("GP_SELECT_F0030_all"),
                                       {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                        Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
                                        Param(QStringLiteral("A_ADNB"), staff)});
        for (pages.First(); !pages.Eof(); pages.Next())
            if (pages.FieldByName(QStringLiteral("slpgid")).AsString() == u"F02_ITEMENTRY")
                return pages.FieldByName(QStringLiteral("wrau")).AsInteger() != 0 ? TItemRight::Granted
                                                                                  : TItemRight::Refused;
        return TItemRight::NoRow;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F601_Sale.ProductRegister Error:") + QString::fromUtf8(e.what()));
        return TItemRight::Unknown;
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
    switch (ItemRight()) {
    case TItemRight::Granted:
        break;
    case TItemRight::Refused:
        PosDialog(QStringLiteral("품목등록 권한이 없습니다."), dtInfo, 2000);
        return false;
    case TItemRight::NoRow:
        return false;   // no page row: nothing more
    case TItemRight::Unknown:
        PosDialog(QStringLiteral("본사에 연결되지 않아 품목등록 권한을 확인하지 못했습니다."), dtInfo, 2000);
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
