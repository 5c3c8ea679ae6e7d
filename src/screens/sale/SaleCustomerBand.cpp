// The customer band above the bill: the member of the bill with class,
// points, coupons, prepaid balance, purchases, last visit and receivable.
// It follows the bill's MBR_PK through the hidden edit tde_CustomerInfo.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroDBEdit.h"
#include "engine/BillMembers.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "screens/members/MemberClassText.h"

#include <QLabel>

void TF601_Sale::tde_CustomerInfoChange()
{
    TVirtualTable& mst = DM->vtb_MST;
    auto field = [&](const char* name) { return mst.FieldByName(QLatin1String(name)); };
    auto money = [&](const char* name) { return IntCmStr(field(name).AsCurrency()); };
    if (!mst.Active() || mst.IsEmpty() || field("MBR_PK").AsString().isEmpty()) {
        for (QLabel* l : {lb_CustClass, lb_CustName, lb_CustLastDate})
            l->clear();
        for (QLabel* l : {lb_CustPoint, lb_CustCpnCnt, lb_CustPrepay, lb_CustSdCnt, lb_CustStock})
            l->setText(QStringLiteral("0"));
        lb_CustAmount->setText(QStringLiteral("(0)"));
    } else {
        lb_CustClass->setText(MemberClassText(mst));
        const QString name = field("MBR_NM").AsString();
        lb_CustName->setText(name.isEmpty() ? field("MBR_CD").AsString() : name);
        lb_CustPoint->setText(IntCmStr(Currency(field("POINT").AsInteger())));
        lb_CustCpnCnt->setText(IntCmStr(Currency(field("CPN_CNT").AsInteger())));
        lb_CustPrepay->setText(money("PREPAY"));
        lb_CustSdCnt->setText(IntCmStr(Currency(field("SD_CNT").AsInteger())));
        lb_CustStock->setText(money("STOCK"));
        lb_CustAmount->setText(QStringLiteral("(") + money("SD_AMOUNT") + u')');
        const QDateTime last = field("SD_LAST").AsDateTime();
        lb_CustLastDate->setText(last > QDateTime(QDate(1990, 1, 1), QTime(0, 0))
                                     ? last.toString(QStringLiteral("yyyy-MM-dd"))
                                     : QString());
    }
    UpdateLog(QStringLiteral("TF601_Member:") + MaskedMemberKey(tde_CustomerInfo->text()));
}
