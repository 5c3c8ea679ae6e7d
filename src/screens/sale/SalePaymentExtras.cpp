// Function commands that open a page or a window for a payment: the special
// sale kinds' panel (711), coupons (712, 827), the discount page (722), the
// kitchen-memo page (723), mobile coupons (821), the mobile-carrier discount
// (826) and the card sale recorded without an approval (834).
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "platform/CardMask.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/dialogs/u670_Coupon.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"
#include "controls/ModalSeam.h"
#include "shell/ui/StartUpWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>

#include <exception>
#include <memory>

namespace {

TField Mst(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field));
}

QString SaleType()
{
    const QString type = Mst("SALETYPE").AsString();
    return type.isEmpty() ? QStringLiteral("001") : type;
}

QString Staff()
{
    return gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
}

bool BakeryMode()
{
    return gConfig.PosMode == u'0' || gConfig.PosMode == u'1';
}

// The window the start-up made, or one for this press when there is none.
template <class T>
T* StartUpWindow(std::unique_ptr<T>& own, QWidget* parent)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(w))
            return window;
    own = std::make_unique<T>(parent);
    return own.get();
}

void MakeCurrent(QLineEdit*& current, QLineEdit* edit)
{
    current = edit;
    edit->setFocus();
    edit->selectAll();
}

} // namespace

TF601_Sale::TRun TF601_Sale::CouponCommand()
{
    std::unique_ptr<TF670_Coupon> own;
    TF670_Coupon* coupons = F670_Coupon ? F670_Coupon : (own = std::make_unique<TF670_Coupon>(this)).get();
    coupons->move(0, 768 - coupons->height());
    ShowModal(coupons);
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::DiscountPageCommand(TTouchButton* button)
{
    if (!DM->IsSaleItemData(2)) {
        PosDialog(QStringLiteral("메뉴를 먼저 골라주세요"), dtInfo, 2000);
        return TRun::Stopped;
    }
    if (pgc_SaleMenu->currentIndex() != 5)
        pgc_SaleMenu->setCurrentIndex(5);
    else if (button->Tag == 722)
        pgc_SaleMenu->setCurrentIndex(BakeryMode() ? 0 : 2);
    if (button->GroupIndex() != 0) {
        button->SetGroupIndex(0);
        button->SetDown(false);
    } else {
        button->SetGroupIndex(2005);
        button->SetDown(true);
        if (auto* ratio = findChild<QLineEdit*>(QStringLiteral("edt_Ratio")))
            MakeCurrent(edt_Curr1, ratio);
    }
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::MemoPageCommand()
{
    auto* target = findChild<TTavroImgBtn*>(QStringLiteral("tib_SelectItemMemo"));
    auto* button = findChild<TTavroImgBtn*>(QStringLiteral("BTN_KITCHENMEMO"));
    if (pgc_SaleMenu->currentIndex() == 6) {
        pgc_SaleMenu->setCurrentIndex(0);
    } else {
        pgc_SaleMenu->setCurrentIndex(6);
        if (gConfig.PosMode == u'4' && target)
            target->SetDown(true);
        if (target)
            target->SetCaption(QStringLiteral("선택 안함"));
    }
    if (button) {
        button->SetGroupIndex(button->GroupIndex() == 0 ? 2006 : 0);
        if (button->GroupIndex() == 2006)
            edt_Curr1 = nullptr;
    }
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::MobileCouponCommand()
{
    TVirtualTable& lines = DM->vtb_DTL;
    if (lines.Active() && !lines.IsEmpty()) {
        if (PosDialog(QStringLiteral("기프티콘은 승인할 받아야만 처리가 가능합니다. 선택한 품목을 모두 삭제하고 계속하시겠습니까?"),
                      dtYesNo)
            != mrYes)
            return TRun::Stopped;
        while (!lines.IsEmpty()) {
            lines.First();
            lines.Delete();
        }
    }
    std::unique_ptr<TF619_GIFTICON> own;
    if (ShowModal(StartUpWindow(own, this)) != mrOk)
        return TRun::Done;
    DM->vtb_MST.Edit();
    Mst("SALETYPE").SetAsString(QStringLiteral("001"));
    DM->vtb_MST.Post();
    // The received amount is what the payment rows hold (the coupon's own
    // row among them), never simply the bill: a coupon worth less leaves a
    // rest to pay, and the settlement's coupon figure is the row's.
    DM->vtb_SSTAfterPost();
    DM->SaveSaleSst();
    if (BillCovered(*DM) && DoSale(SaleType(), Staff()) && !gbPartSst)
        UpPushedBtn();
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::CarrierDiscountCommand()
{
    TF667_KTFCash carrier(this);
    carrier.JekribGubun = QStringLiteral("01");
    carrier.pbCashMode = true;
    carrier.edt_Amount->setText(IntCmStr(Mst("BILL_AMT").AsCurrency()));
    carrier.edt_Balance->setText(IntCmStr(RestToPay(*DM)));
    if (ShowModal(&carrier) == mrOk) {
        DM->vtb_MST.Edit();
        Mst("RECVAMT").SetAsCurrency(Currency());
        DM->vtb_MST.Post();
        pgc_SaleMenu->setCurrentIndex(0);
        UpPushedBtn(1);
    }
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::CardSaleWithoutApproval()
{
    constexpr quint8 kManagerRight = 6;
    if (!DM->IsSaleItemData(2)) {
        PosDialog(QStringLiteral("메뉴를 먼저 골라주세요"), dtInfo, 2000);
        return TRun::Stopped;
    }
    // The pressed key has released the payment pages and their amounts: what
    // the card paid is the card amount still typed, else the rest of the bill.
    Currency amount = StrCmInt(edt_CardAmt->text());
    if (amount <= Currency())
        amount = RestToPay(*DM);
    if (amount <= Currency()) {
        PosDialog(QStringLiteral("결제금액을 적어 주세요."), dtOK, 2000);
        return TRun::Stopped;
    }
    // A card payment without an approval is the manager's to record.
    if (!DM->CheckLogin(kManagerRight, true)) {
        DM->UnCheckLogin();
        return TRun::Stopped;
    }
    TRun run = TRun::Done;
    try {
        const QString card = edt_CardInfo->text().isEmpty() ? QString() : MaskCardNo(edt_CardInfo->text());
        const QString today = Clock().now().toString(QStringLiteral("yyyyMMdd"));
        DM->UpsertSST(QStringLiteral("003"), QStringLiteral("2"), QString(), card, today, QString(), QString(),
                      QString(), QString(), QString(), QString(), QString(), gConfig.CnUserID, QString(), amount,
                      Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
        aCardBackup = true;
        const QString saleDate = gConfig.NextDayFlag == u'1' ? gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"))
                                                             : today;
        if (DupCheck(QStringLiteral("001"), saleDate)) {
            if (BakeryMode())
                DM->SaveSales();
            gbinternetcheck = false;
            DoSale(SaleType(), Staff());
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_BackupCard.TavroImgBtnMouseUp Error:") + QString::fromUtf8(e.what()));
        run = TRun::Stopped;
    }
    DM->UnCheckLogin();
    return run;
}
