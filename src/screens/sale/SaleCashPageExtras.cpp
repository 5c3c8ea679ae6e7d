// The cash page's keys of neighbouring services: OK Cashbag points, the
// cheque inquiry and the mobile-carrier membership.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u607_OKCash.h"
#include "payment/ui/u633_QueryCheck.h"
#include "screens/closing/u634_CheckList.h"
#include "screens/sale/SaleCashPage.h"
#include "platform/ModalResult.h"
#include "platform/TextHelpers.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace SaleCash;

bool TF601_Sale::OKCashbagPoints()
{
    if (btn_OKCash->Caption() == u"OK캐쉬백 취소") {
        // Points were saved for this bill: the press offers to cancel them.
        if (PosDialog(QStringLiteral("OK캐쉬백 승인 내역을 취소하시겠습니까?"), dtYesNo) != mrYes) {
            btn_OKCash->SetDown(true);
            return true;
        }
        QString message;
        if (DM->CancelOkSst(message))
            btn_OKCash->SetCaption(QStringLiteral("OK 캐쉬백"));
        mmo_Cash->appendPlainText(message);
        return true;
    }
    // Points are earned on what is left once the cash taken is set aside.
    BookCash(QString(), Currency());
    BookRow(QStringLiteral("016"), QStringLiteral("1"), QStringLiteral("거스름돈"), Currency());
    TF607_OKCash points(this);
    points.pbCashMode = true;
    points.edt_Amount->setText(IntCmStr(DM->vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency()));
    points.edt_Balance->setText(IntCmStr(RestToPay(*DM)));
    if (ShowModal(&points) == mrOk) {
        DM->SaveSaleSst();   // the earning is kept with the open order, as a card approval is
        btn_OKCash->SetDown(true);
        btn_OKCash->SetCaption(QStringLiteral("OK캐쉬백 취소"));
    }
    edt_MoneyChange(edt_RecvAmt);
    return true;
}

bool TF601_Sale::ChequeInquiry()
{
    TF633_QueryCheck inquiry(this);
    inquiry.SetChequeList([](QWidget* parent) {
        TF634_CheckList list(parent);
        ShowModal(&list);
    });
    ShowModal(&inquiry);
    return true;
}

bool TF601_Sale::CarrierMembership()
{
    CarrierDiscountCommand();
    return true;
}
