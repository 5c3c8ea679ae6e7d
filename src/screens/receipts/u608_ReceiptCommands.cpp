// The past receipts screen's commands (BtnClick): search, reprint, simple
// receipt, customer, and the commands on a past sale (return, order
// conversion, recalculation, cash receipt, later OK Cashbag points).
#include "screens/receipts/u608_Receipt.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"
#include "shell/ui/StartUpWindows.h"
#include "staff/ui/u403_keyboard.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>

namespace {

using R = TDM::TPastSaleRole;

QString S(const char* text) { return QString::fromUtf8(text); }

// The shared member desk made at start-up; one of this screen's own when
// there is none (it is never freed by a caller).
TF626_Member* MemberDesk(QWidget* owner)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* desk = qobject_cast<TF626_Member*>(w))
            return desk;
    return new TF626_Member(owner);
}

} // namespace

bool TF608_Receipt::PastSaleRight()
{
    if (DM->CheckLogin(5, gConfig.CbSaleReturn))
        return true;
    DM->UnCheckLogin();
    return false;
}

void TF608_Receipt::BtnClick(TTouchControl* Sender)
{
    const QString caption = static_cast<TTavroImgBtn*>(Sender)->Caption();
    switch (Sender->Tag) {
    case 701:
        SearChRcpt();
        DM->PastSaleSet(R::Mst).SetFiltered(false);
        LogPress(caption);
        break;
    case 704:
    case 706:
        if (ListHasRows())
            PrintReceipt(1, Sender->Tag == 706);
        LogPress(caption);
        break;
    case 702:
        OrderConvertCommand(caption);
        break;
    case 703:
        RecomputeCommand(caption);
        break;
    case 705:
        CashBillCommand();
        break;
    case 707:
        ReturnCommand(caption);
        break;
    case 708:
        LaterPointsCommand(caption);
        break;
    case 709:
        CustomerCommand(caption);
        break;
    default:   // 0 unlabelled
        break;
    }
}

void TF608_Receipt::CustomerCommand(const QString& caption)
{
    const QString member = ListHasRows() ? DM->PastSaleSet(R::Mst).FieldByName("SHADNB").AsString() : QString();
    if (member.isEmpty()) {
        PosDialog(S("고객이 없는 영수증입니다"), dtOK, 2000);
        return;
    }
    DM->FindCustomer(member, 3);
    const int result = ShowModal(MemberDesk(this));
    if (result == 1 || result == 2 || result == 5) {
        edt_ScrDate->setDate(gConfig.StartDate.date());
        edt_CustName->clear();
        SearChRcpt();
    }
    LogPress(caption);
}
