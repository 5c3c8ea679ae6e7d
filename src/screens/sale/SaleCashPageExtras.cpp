// The cash page's keys of neighbouring services: OK Cashbag points, the
// cheque inquiry and the mobile-carrier membership. The points and membership
// dialogs are not on this terminal yet; what needs no dialog is done.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u633_QueryCheck.h"
#include "screens/sale/SaleCashPage.h"
#include "shell/ModalResult.h"
#include "shell/PosDialog.h"
#include "shell/ui/ModalSeam.h"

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
    // The rows the points dialog works on; without the dialog the press
    // ends as a cancelled dialog does.
    BookCash(QString(), Currency());
    BookRow(QStringLiteral("016"), QStringLiteral("1"), QStringLiteral("거스름돈"), Currency());
    edt_MoneyChange(edt_RecvAmt);
    return true;
}

bool TF601_Sale::ChequeInquiry()
{
    TF633_QueryCheck inquiry(this);
    ShowModal(&inquiry);
    return true;
}

bool TF601_Sale::CarrierMembership()
{
    return true;   // the mobile-carrier membership dialog is not on this terminal yet
}
