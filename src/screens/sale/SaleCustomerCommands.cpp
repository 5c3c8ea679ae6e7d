// The customer page's keys and the customer and point commands: take or drop
// the member chosen in the search list, page the list, the member desk, the
// prepayment deposit or refund, and paying a line with points.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/VirtualTable.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/members/u626_Member.h"
#include "screens/members/u629_ProcessPoint.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/dialogs/u627_Prepay.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <memory>

namespace {

TField Mst(const char* name)
{
    return DM->vtb_MST.FieldByName(QLatin1String(name));
}

bool HasMember()
{
    return DM->vtb_MST.Active() && !DM->vtb_MST.IsEmpty() && !Mst("MBR_PK").AsString().isEmpty();
}

bool HasLines()
{
    return DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty();
}

// A temporary login of right 5 for one command, released on every way out.
class TPaymentLogin {
public:
    TPaymentLogin() : granted_(DM->CheckLogin(5, gConfig.CbSettle)) {}
    ~TPaymentLogin() { DM->UnCheckLogin(); }
    bool Granted() const { return granted_; }

private:
    bool granted_;
};

} // namespace

TF601_Sale::TRun TF601_Sale::CustomerOkKey()
{
    const QString key = ChosenCustomer();
    if (!key.isEmpty()) {
        tgd_SaleItems->setFocus();
        if (!DM->UseHeadOffice() || v_Click_yn != u"Y") {
            if (DM->UseHeadOffice())
                DM->FindCustomer(key, 3);
            DM->SelectCustomer(key);
            tde_CustomerInfoChange();
        }
        v_Click_yn.clear();
        UpPushedBtn();
        if ((gConfig.PosMode == u'2' || gConfig.PosMode == u'3' || gConfig.PosMode == u'4') && HasLines()) {
            tib_CashRequest->show();
            done(1);   // back to the table map with the member on the order
            return TRun::Stopped;
        }
    }
    tib_CashRequest->show();
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::CustomerCancelKey()
{
    DM->ClearCustomer();
    UpPushedBtn();
    return TRun::Done;
}

// Manual points for the bill's member; the panel then shows the new balance.
TF601_Sale::TRun TF601_Sale::ManualPointsKey()
{
    const QString chosen = ChosenCustomer();
    if (!chosen.isEmpty()) {
        DM->SelectCustomer(chosen);
        tde_CustomerInfoChange();
    }
    {
        TF629_ProcessPoint points(this);
        ShowModal(&points);
    }
    const QString key = Mst("MBR_PK").AsString();
    if (!key.isEmpty() && DM->FindCustomer(key, 3))
        DM->SelectCustomer(key);
    tde_CustomerInfoChange();
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::CustomerCommand(int tag)
{
    switch (tag) {
    case 551:
        return MemberDeskCommand();
    case 552:
        return PrepayCommand();
    case 553:
        if (!HasMember()) {
            PosDialog(QStringLiteral("고객을 먼저 찾아주세요."), dtOK, 2000);
            return TRun::Stopped;
        }
        return ManualPointsKey();
    case 601:
        return PointPayLine();
    case 602:
        if (!HasLines()) {
            PosDialog(QStringLiteral("취소할 제품이 없습니다."), dtInfo, 1500);
            return TRun::Stopped;
        }
        if (!DM->vtb_DTL.FieldByName(QStringLiteral("USE_PT")).AsBoolean()) {
            PosDialog(QStringLiteral("포인트로 계산된 제품이 아닙니다!"), dtInfo, 1500);
            return TRun::Stopped;
        }
        return DM->ItemPointCvt_Del() ? TRun::Done : TRun::Stopped;
    case 603:
        CloseSubMenu();
        return TRun::Done;
    case 608:
    case 609:
        if (ds_FindCust->Active() && ds_FindCust->RecordCount() >= 2)
            MoveBy(*ds_FindCust, tag == 608 ? -16 : 16);
        return TRun::Done;
    default:
        return TRun::Done;
    }
}

TF601_Sale::TRun TF601_Sale::PointPayLine()
{
    const auto refuse = [](const QString& message) {
        PosDialog(message, dtInfo, 1500);
        return TRun::Stopped;
    };
    if (!HasMember())
        return refuse(QStringLiteral("고객을 먼저 찾아주세요!"));
    if (!HasLines())
        return refuse(QStringLiteral("제품을 먼저 선택해주세요."));
    const qint64 price = DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_PRICE3")).AsCurrency().wholeWon();
    if (price == 0)
        return refuse(QStringLiteral("포인트 0점은 변환할 수 없습니다."));
    if (Mst("PTAMT").AsCurrency().wholeWon() + price > Mst("POINT").AsCurrency().wholeWon())
        return refuse(QStringLiteral("고객의 포인트 잔액이 부족해서 포인트로 계산할 수 없습니다."));
    return DM->ItemPointCvt() ? TRun::Done : TRun::Stopped;
}

TF601_Sale::TRun TF601_Sale::MemberDeskCommand()
{
    UpPushedBtn();
    std::unique_ptr<TF626_Member> own;
    TF626_Member* desk = F626_Member;
    if (!desk) {
        own = std::make_unique<TF626_Member>(this);
        desk = own.get();
    }
    const int result = ShowModal(desk);
    if (result == 2) {
        DM->ClearCustomer();
        return TRun::Done;
    }
    if (result != 8)
        return TRun::Done;
    const TPaymentLogin login;
    if (!login.Granted())
        return TRun::Stopped;
    tde_CustomerInfoChange();
    switch (desk->piSstOption) {
    case 1:
        StorePrepayRefund();   // the desk prepared the header
        break;
    case 2:
        RunMenuCommand(731);
        break;
    case 3:
        RunMenuCommand(733);
        break;
    default:
        break;
    }
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::PrepayCommand()
{
    const TPaymentLogin login;
    if (!login.Granted())
        return TRun::Stopped;
    if (!HasMember()) {
        PosDialog(QStringLiteral("선수금을 처리할 고객을 골라주세요."), dtInfo, 2000);
        return TRun::Stopped;
    }
    if (HasLines()) {
        PosDialog(QStringLiteral("선수금은 메뉴가 선택되지 않은 상태에서 입금/환불 가능합니다."), dtInfo, 2000);
        return TRun::Stopped;
    }
    std::unique_ptr<TF627_Prepay> own;
    TF627_Prepay* dialog = F627_Prepay;
    if (!dialog) {
        own = std::make_unique<TF627_Prepay>(this);
        dialog = own.get();
    }
    if (ShowModal(dialog) != mrOk)
        return TRun::Done;
    const int option = dialog->piPreOption;
    if (option < 1 || option > 3)
        return TRun::Done;
    const Currency amount = dialog->Amount();
    const Currency net = Currency(amount.wholeWon() * 10 / 11);   // whole won, the fraction dropped
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    Mst("FL_NO").SetAsInteger(0);
    Mst("TBL_NO").SetAsInteger(gConfig.PosID.toInt());
    Mst("SLAMT").SetAsCurrency(amount);
    Mst("TTAMT").SetAsCurrency(net);
    Mst("VTAMT").SetAsCurrency(amount - net);
    Mst("RCVAMT2").SetAsCurrency(amount);
    const Currency balance = Mst("PREPAY").AsCurrency();
    Mst("PREPAY").SetAsCurrency(option == 1 ? balance - amount : balance + amount);
    Mst("SALETYPE").SetAsString(option == 1 ? QStringLiteral("017") : QStringLiteral("002"));
    mst.Post();
    if (option == 1)
        StorePrepayRefund();
    else
        RunMenuCommand(option == 2 ? 731 : 733);
    return TRun::Done;
}

// The refund as a sale of type "017", paid back in cash and stored as a
// return, the same from the sale screen and from the member desk, so that the
// drawer's figures count it wherever it was made. Only a stored sale is
// printed and cleared; otherwise the bill stays for another try.
bool TF601_Sale::StorePrepayRefund()
{
    DM->EndSale();
    DM->OpenCashBox();
    DM->UpsertSST(QStringLiteral("001"), QStringLiteral("1"), QString(), QStringLiteral("현금"), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString(), QString(), SaleCash::Cashier(), QString(),
                  Mst("SLAMT").AsCurrency(), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
    if (!DM->StoreSaleMst(QStringLiteral("017"), gConfig.CnUserID, true)) {
        PosDialog(QStringLiteral("선수금 환불을 저장하지 못했습니다. 다시 시도해 주세요."), dtOK, 0);
        return false;
    }
    DM->PrintReceipt(QStringLiteral("017"), false, false);
    ClearAll(false);
    DM->DelSales(qint8(Mst("FL_NO").AsInteger()), qint8(Mst("TBL_NO").AsInteger()));
    return true;
}
