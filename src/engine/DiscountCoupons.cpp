// The coupons of the member attached to the bill, for the member and coupon
// screens.
#include "config/MyConfig.h"
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"

#include <exception>

bool TDM::GetCustCpn(quint8 aMode, bool aOption)
{
    cds_Coupon.reset();
    asp_Coupon.reset();
    try {
        const QString member = vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
        if (!aOption || member.isEmpty())
            return true;
        const TProcParams params{Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                 Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                                 Param(QStringLiteral("@A_OPTN"), int(aMode)),
                                 Param(QStringLiteral("@A_SCWD1"), member),
                                 Param(QStringLiteral("@A_SCWD2"), QString()),
                                 Param(QStringLiteral("@A_SCWD3"), QString()),
                                 Param(QStringLiteral("@A_SCWD4"), 0)};
        if (UseHeadOffice())
            cds_Coupon = std::make_shared<TRowSet>(ServerProc(QStringLiteral("GP_SELECT_F4400_POS_COUPON_LIST"), params));
        else
            asp_Coupon = std::make_shared<TRowSet>(
                LocalProc(QStringLiteral("GP_SELECT_F4400_POS_COUPON_LIST_local"), params));
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.GetCustCpn", e);
        return false;
    }
}
