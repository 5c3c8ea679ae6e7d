/*
 * Ties each setting in its table to the procedure parameter and the result column that carry it,
 * for four carriers: the head office and its local twin, each read and written. BuildMap makes the
 * table, Map keeps it, and both directions walk it: WriteParams turns a configuration into
 * parameters, ReadRow fills one from a row. An entry's carrier mask decides whether it takes part
 * in a call, so a plain new setting is one more table line. The keys of the terminal stay outside
 * the table, and PtStore000 is worked out after a read instead of being loaded from a column.
 */
#include "config/ConfigRowMap.h"

#include "platform/RowSet.h"

namespace ConfigRow {

namespace {

using namespace SettingCodec;
using C = TMyConfig;

// A short name for the table below. Carriers are bit masks, so they can be joined with | and are
// tested with & in WriteParams and ReadRow.
constexpr unsigned All = Everywhere;
// For a setting whose local side differs: AreaWeather goes to and comes from the head office,
// while the local write sends "@A_areaweather" through a second entry that has no value behind it.
constexpr unsigned HoOnly = HeadOfficeWrite | HeadOfficeRead;

// An entry is the parameter, the column, the carriers and the codec that moves the value. The
// codecs are given pointers to members, not values, so the table is built without a configuration
// and serves whichever TMyConfig is passed in later. Parameter, column and member are spelt
// separately and can differ: "@A_SCKMTY" goes with PrCookeryMode and "@A_DisCountAmt" with
// DispCountAmt, so none can be derived from another.
QVector<TEntry> BuildMap()
{
    // An empty parameter name goes only with read carriers and an empty column only with write
    // carriers; otherwise a call would get a nameless parameter or look up a nameless column.
    // Where a setting has two entries their carriers must not overlap, or one call would carry it
    // twice: the head office read takes "LoginType" through the entry with the default u'0', the
    // local read through the other. A missing carrier matters as well: "autocutpoint" has no
    // LocalRead, so a local read leaves AutoCutPoint as it was.
    QVector<TEntry> m = {
        // Owned by the head office: read, never written.
        {"", "CompanyName", Reads, Text(&C::CompanyName)},
        {"", "StoreName", Reads, Text(&C::StoreName)},
        {"", "BranchName", HeadOfficeRead, Text(&C::BranchName)},
        {"", "RegNo", Reads, Text(&C::RegNo)},
        {"", "CeoName", Reads, Text(&C::CeoName)},
        {"", "StorePhone", Reads, Text(&C::StorePhone)},
        {"", "CSCenter", Reads, Text(&C::CSCenter)},
        {"", "Address", Reads, Text(&C::Address)},
        {"@A_VANName", "VANName", All, Joined(&C::VANName)},
        {"@A_VANNumber", "VANNumber", All, Joined(&C::VANNumber)},
        {"@A_VANKey", "VANKey", All, Joined(&C::VANKey)},
        {"@A_VANSignPort", "VANSignPort", All, Joined(&C::VANSignPort)},
        {"@A_VANSignBaudrate", "VANSignBaudrate", All, Joined(&C::VANSignBaudrate)},
        {"@A_SubMonitor", "SubMonitor", All, Flag(&C::SubMonitor)},
        {"@A_SubTop", "SubTop", All, Whole(&C::SubTop)},
        {"@A_SubLeft", "SubLeft", All, Whole(&C::SubLeft)},
        {"@A_SubLogoMode", "SubLogoMode", All, Char(&C::SubLogoMode)},
        {"@A_SubLogoFile", "SubLogoFile", All, Text(&C::SubLogoFile)},
        {"@A_SubLogoMedia", "SubLogoMedia", All, Text(&C::SubLogoMedia)},
        {"@A_SubNotice", "SubNotice", All, Text(&C::SubNotice)},
        {"@A_SubDisplayCustName", "SubDisplayCustName", All, Flag(&C::SubDispCustName)},
        {"@A_SubDispMode", "SubDispMode", All, Char(&C::SubDispRes)},
        {"@A_areaweather", "AreaWeather", HoOnly, Text(&C::AreaWeather)},
        {"@A_areaweather", "", LocalWrite, NoValue(TParamType::String)},
        {"@A_TypeALines", "TypeALines", All, Whole(&C::TypeALines)},
        {"@A_TypeBLines", "TypeBLines", All, Whole(&C::TypeBLines)},
        {"@A_MenuIndex", "MenuIndex", All, Joined(&C::MenuIndex)},
        {"@A_SettIndex", "SettIndex", All, Joined(&C::SettIndex)},
        {"@A_DisPrice", "DisPrice", All, Flag(&C::DispPrice)},
        {"@A_DisCountStock", "DisCountStock", All, Flag(&C::DispCountStock)},
        {"@A_DisCountAmt", "DisCountAmt", All, Flag(&C::DispCountAmt)},
        {"@A_POSMode", "PosMode", All, Char(&C::PosMode)},
        {"@A_StartDate", "StartDate", All, DateTime(&C::StartDate)},
        {"@A_EventMode", "EventMode", All, Char(&C::EventMode)},
        {"@A_SharePoint", "SharePoint", All, Flag(&C::SharePoint)},
        {"@A_RecordCoins", "RecordCoins", All, Flag(&C::RecordCoins)},
        {"@A_SettlePasswd", "SettlePasswd", All, Text(&C::SettlePassword)},
        {"@A_LoginCheckOnSettle", "LoginCheckOnSettle", All, Flag(&C::LoginCheckOnSett)},
        {"@A_LoginPosition", "LoginPosition", All, FirstCharText(&C::LoginPosition)},
        // An empty login type reads as "0" from the head office; the local read fails on it.
        {"@A_LoginType", "LoginType", Writes | LocalRead, Char(&C::LoginType)},
        {"", "LoginType", HeadOfficeRead, Char(&C::LoginType, u'0')},
        {"@A_UpdateOn", "UpdateOn", All, Flag(&C::UpdateOn)},
        {"@A_POSVersion", "", Writes, Text(&C::PosVersion)},
        {"@A_StoreOpen", "StoreOpen", All, Flag(&C::StoreOpen)},
        {"@A_scystm", "scystm", All, TimeOfDay(&C::ChangeDate)},
        {"@A_autocutpoint", "autocutpoint", Writes | HeadOfficeRead, Whole(&C::AutoCutPoint)},
        {"@A_pointcut", "pointcut", Writes | HeadOfficeRead, Whole(&C::Pointcut)},
        {"", "abprtyn", HeadOfficeRead, Text(&C::CardPrtYN)},
        {"", "abitnbprtyn", HeadOfficeRead, Text(&C::ItnbPrtYN)},
        {"", "SettlePrtChk", HeadOfficeRead, Text(&C::settleprtYN)},
        {"@A_settleprtchk", "", LocalWrite, NoValue(TParamType::String)},
        {"@A_IncludeVAT", "IncludeVat", All, Flag(&C::IncludeVat)},
        {"@A_VATRatio", "VatRatio", All, Real(&C::VatRatio)},
        {"@A_TIPRatio", "TipRatio", All, Real(&C::TipRatio)},
        {"@A_MaxOKRatio", "MaxOKRatio", All, Real(&C::MaxOKRatio)},
        {"@A_StaticOKRatio", "StaticOKRatio", All, Real(&C::StaticOKRatio)},
        {"@A_CouponTerm", "CouponTerm", All, Whole(&C::CouponTerm)},
        {"@A_DiscountTerm", "DiscountTerm", All, Whole(&C::DiscountTerm)},
        {"@A_PointTerm", "PointTerm", All, Whole(&C::PointTerm)},
        {"@A_BaseCostMethod", "BaseCostMethod", All, Text(&C::BaseCostMethod)},
        {"@A_NextDayFlag", "NextDayFlag", All, Char(&C::NextDayFlag)},
        {"@A_PrepayInputFlag", "PrepayInputFlag", All, Flag(&C::PrepayInputFlag)},
        {"@A_ptuseyn", "ptuseyn", All, Flag(&C::ptuseyn)},
        {"@A_cashbillyn", "cashbillyn", All, Flag(&C::cashbillyn)},
        {"@A_cashbillno", "cashbillno", All, Text(&C::cashbillno)},
        {"@A_MisuInputFlag", "MisuInputFlag", All, Flag(&C::MisuInputFlag)},
        {"@A_PTMOde", "PtMode", All, Char(&C::PtMode)},
        {"@A_PTRatio", "PtRatio", All, Real(&C::PtRatio)},
        {"@A_PTStore", "PTStore", All, Whole(&C::PtStore)},
        {"@A_PTLeastSett", "PTLeastSett", All, Whole(&C::PtLeastSett)},
        {"@A_PTMaxStore", "PtMaxStore", All, Whole(&C::PtMaxStore)},
        {"@A_PTChangeRatio", "PtChangeRatio", All, Real(&C::PtChangeRatio)},
        {"@A_PTStoreCash", "PtStoreCash", All, Real(&C::PtStoreCash)},
        {"@A_cashbillrt", "cashbillrt", All, Real(&C::cashbillrt)},
        {"@A_PTStoreCard", "PtStoreCard", All, Real(&C::PtStoreCard)},
        {"@A_PTStoreStock", "PtStoreStock", All, Real(&C::PtStoreStock)},
        {"@A_PTStorePrepay", "PtStorePrepay", All, Real(&C::PtStorePrepay)},
        {"@A_PTStorePoint", "PtStorePoint", All, Real(&C::PtStorePoint)},
        {"@A_PTStoreCoupon", "PtStoreCoupon", All, Real(&C::PtStoreCoupon)},
        {"@A_PTStoreVoucher", "PtStoreVoucher", All, Real(&C::PtStoreVoucher)},
        {"@A_PTSaveOnPrepay", "PtSaveOnPrepay", All, Flag(&C::PtSaveOnPrepay)},
        {"@A_PTSaveOnVoucher", "PtSaveOnVoucher", All, Flag(&C::PtSaveOnVoucher)},
        {"@A_PTSaveOnStock", "PtSaveOnStock", All, Flag(&C::PtSaveOnStock)},
        {"@A_PtMinUse", "PtMinUse", All, Whole(&C::PtMinUse)},
        {"@A_PtMaxUse", "PtMaxUse", All, Whole(&C::PtMaxUse)},
        {"@A_PtMaxUseRatio", "PtMaxUseRatio", All, Real(&C::PtMaxUseRatio)},
        {"@A_PtUnit", "ptUnit", All, Whole(&C::ptUnit)},
        {"@A_UseCustSection", "UseCustSection", All, Flag(&C::UseCustSection)},
        {"@A_AlwaysCustCount", "AlwaysCustCount", All, Flag(&C::AlwaysCustCount)},
        {"@A_LayerCounter", "LayerCounter", All, Whole(&C::LayerCount)},
        {"@A_TableCount", "TableCount", All, Joined(&C::TableCount)},
        {"@A_PackCount", "PackCount", All, Joined(&C::PackCount)},
        {"@A_LayerTitle", "LayerTitle", All, Joined(&C::LayerTitle)},
        {"@A_TableRefillOn", "TableRefillOn", All, Flag(&C::TableRefillOn)},
        {"@A_InputCustSex", "InputCustSex", All, Flag(&C::InputCustSex)},
        {"@A_VFDUse", "VFDUse", All, Flag(&C::VFDUse)},
        {"@A_VFDType", "VFDType", All, Char(&C::VFDType)},
        {"@A_VFDPort", "VFDPort", All, Text(&C::VFDPort)},
        {"@A_VFDBaudrate", "VFDBaudrate", All, Text(&C::VFDBaudrate)},
        {"@A_PRUse", "PrUse", All, Flag(&C::PrUse)},
        {"@A_PRPreview", "PrPreview", All, Flag(&C::PrPreview)},
        {"@A_PRBarcode", "PrBarCode", All, Flag(&C::PrBarcode)},
        {"@A_PRWaitSlip", "PrWaitSlip", All, Flag(&C::PrWaitSlip)},
        {"@A_PRMessage1", "PrMessage1", All, Text(&C::PrMessage1)},
        {"@A_PRMessage2", "PrMessage2", All, Text(&C::PrMessage2)},
        {"@A_PRMessage3", "PrMessage3", All, Text(&C::PrMessage3)},
        {"@A_PRMessage4", "PrMessage4", All, Text(&C::PrMessage4)},
        {"@A_PRBakeryKitchen", "PrBakeryKitchen", All, Flag(&C::PrBakeryKitchen)},
        {"@A_PRCookery", "PrCookery", All, Flag(&C::PrCookery)},
        {"@A_PROrdRcpt", "PrOrdRcpt", All, Flag(&C::PrOrdRcpt)},
        {"@A_PRCookeryNOde", "PrCookeryNode", All, Char(&C::PrCookeryNode)},
        {"@A_SCKMTY", "SCKMTY", All, Char(&C::PrCookeryMode)},
        {"@A_CountCashBill", "CountCashBill", All, Whole(&C::PcCashBill)},
        {"@A_CountCard", "CountCard", All, Whole(&C::PcCard)},
        {"@A_CountCash", "CountCash", All, Whole(&C::PcCash)},
        {"@A_CountOD", "CountOd", All, Whole(&C::PcOD)},
        {"@A_CountDV", "CountDV", All, Whole(&C::PcDV)},
        {"@A_CountCookOD", "CountCookOD", All, Whole(&C::PcCookOD)},
        {"@A_CountKitchenOD", "CountKitchenOD", LocalWrite | HeadOfficeRead, Whole(&C::PcKitchenOD)},
        {"@A_CountStockOD", "CountStockOD", All, Whole(&C::PcStockOD)},
        {"@A_CountStockDV", "CountStockDV", All, Whole(&C::PcStockDV)},
        {"@A_CountStockST", "CountStockSt", All, Whole(&C::PcStockSt)},
        {"@A_CountStockLIst", "CountStockList", All, Whole(&C::PcStockList)},
        {"@A_CountWaitSlip", "CountWaitSlip", All, Whole(&C::PcWaitSlip)},
        {"@A_CountCardDirect", "CountCardDirect", All, Whole(&C::PcCardDirect)},
        {"@A_countbill", "countbill", All, Whole(&C::countbill)},
        {"@A_CBTaste", "CbTaste", All, Flag(&C::CbTaste)},
        {"@A_CBRevise", "CbRevise", All, Flag(&C::CbRevice)},
        {"@A_CBExhaust", "CbExhaust", All, Flag(&C::CbExhaust)},
        {"@A_CBItemReturn", "CbItemReturn", All, Flag(&C::CbItemReturn)},
        {"@A_CBOrdering", "CbOrdering", All, Flag(&C::CbOrdering)},
        {"@A_CBIncome", "CbInCome", All, Flag(&C::CbInCome)},
        {"@A_CBDelivery", "CbDelivery", All, Flag(&C::CbDelivery)},
        {"@A_CBSaleReturn", "CbSaleReturn", All, Flag(&C::CbSaleReturn)},
        {"@A_CBConvert", "CbConvert", All, Flag(&C::CbConvert)},
        {"@A_CBRecount", "CbRecount", All, Flag(&C::CbRecount)},
        {"@A_CBCoupon", "CbCoupon", All, Flag(&C::CbCoupon)},
        {"@A_CBPoint", "CbPoint", All, Flag(&C::CbPoint)},
        {"@A_CBClosing", "CbClosing", All, Flag(&C::CbClosing)},
        {"@A_CBSettle", "CbSettle", All, Flag(&C::CbSettle)},
        {"@A_CBStatics", "CbStatics", All, Flag(&C::CbStatics)},
        {"@A_PortReceipt", "PortReceipt", All, Text(&C::PeReceiptPort)},
        {"@A_BaudrateReceipt", "BaudrateReceipt", All, Text(&C::PeReceiptBaudrate)},
        {"@A_PortCookery", "PortCookery", All, Joined(&C::PeCookeryPort)},
        {"@A_BaudrateCookery", "BaudrateCookery", All, Joined(&C::PeCookeryBaudrate)},
        {"@A_PortBarcode", "PortBarcode", All, Text(&C::PeBarcodePort)},
        {"@A_BaudrateBarcode", "BaudrateBarcode", All, Text(&C::PeBarcodeBaudrate)},
        {"@A_PortCardReader", "PortCardReader", All, Text(&C::PeCardPort)},
        {"@A_BaudrateCardReader", "BaudrateCardReader", All, Text(&C::PeCardBauerate)},
        {"@A_OrderPersent", "OrderPersent", All, Real(&C::StOrderPersent)},
        {"@A_UseAutoProduce", "UseAutoProduce", All, Flag(&C::StAutoProduce)},
        {"@A_UseInOutPrice", "UseInOutPrice", All, Flag(&C::StInOutPrice)},
        {"@A_PrintStockPrice", "PrintStockPrice", All, Char(&C::StPrintStockPrice)},
        {"@A_OrderClosingTime", "OrderClosingTime", All, Text(&C::OrderClosingTime)},
        // The worker of the change.
        {"@A_SCWORK", "", Writes, Text(&C::CnUserID)},
        {"@A_takeoutflag", "takeoutflag", All, Flag(&C::takeoutflag)},
        {"@A_ServiceItemPrint", "serviceitemprint", All, Flag(&C::serviceitemprint)},
        {"@A_SetCoursePreview", "setcoursepreview", All, Flag(&C::setcoursepreview)},
        {"@A_startbell", "startbell", All, Whole(&C::startbell)},
        {"@A_endbell", "endbell", All, Whole(&C::endbell)},
        {"@A_gifticonid", "gifticonid", All, Text(&C::gifticonid)},
        // The head office's call names this parameter without the prefix.
        {"SetCoursePrt_Flag", "", HeadOfficeWrite, Flag(&C::SetCoursePrt_Flag)},
        {"@A_SetCoursePrt_Flag", "SetCoursePrt_Flag", LocalWrite | Reads, Flag(&C::SetCoursePrt_Flag)},
    };

    // Two decimal digits with a leading zero, as the numbered names are spelt: 1 gives "01" and 14
    // gives "14".
    const auto nn = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Names count from 1 and elements from 0: n = 1 ties "FBMT01" to element 0 of fbmt, and n = 14
    // ties "FBMT14" to element 13. fbmt and fbmn therefore need 14 elements each; the loop adds 28
    // entries.
    for (int n = 1; n <= 14; ++n) {
        m.append({"@A_FBMT" + nn(n), "FBMT" + nn(n), All, Element(&C::fbmt, n - 1)});
        m.append({"@A_FBMN" + nn(n), "FBMN" + nn(n), All, Element(&C::fbmn, n - 1)});
    }
    // The same shift by one for 36 numbers: "FBST36" is element 35 of fbst. fbst and fbsn need 36
    // elements each, and the loop adds 72 entries.
    for (int n = 1; n <= 36; ++n) {
        m.append({"@A_FBST" + nn(n), "FBST" + nn(n), All, Element(&C::fbst, n - 1)});
        m.append({"@A_FBSN" + nn(n), "FBSN" + nn(n), All, Element(&C::fbsn, n - 1)});
    }

    // The PtStore parts are read and not sent back, so a change made to them in the configuration
    // does not reach either side through WriteParams. LocalYn and LocalTerm are read from both
    // sides but written only to the local one. The last two parameters go to the local write with
    // no member behind them, which is why their type is spelt out.
    m += QVector<TEntry>{
        {"", "PTStore101", Reads, Real(&C::PtStore101)},
        {"", "PtStore102", Reads, Real(&C::PtStore102)},
        {"", "PtStore103", Reads, Real(&C::PtStore103)},
        {"", "PtStore104", Reads, Real(&C::PtStore104)},
        {"", "PtStore105", Reads, Real(&C::PtStore105)},
        {"", "PtStore108", Reads, Real(&C::PtStore108)},
        {"", "PtStore109", Reads, Real(&C::PtStore109)},
        {"", "PtStore111", Reads, Real(&C::PtStore111)},
        {"", "PtStore999", Reads, Real(&C::PtStore999)},
        {"@A_LocalYn", "localyn", LocalWrite | Reads, Text(&C::localyn)},
        {"@A_LocalTerm", "localterm", LocalWrite | Reads, Whole(&C::LocalTerm)},
        {"@A_KTDiscGenRt", "", LocalWrite, NoValue(TParamType::SmallInt)},
        {"@A_KTDiscVipAmt", "", LocalWrite, NoValue(TParamType::SmallInt)},
    };
    return m;
}

}  // namespace

const QVector<TEntry>& Map()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and the entries are not made again for each read or write. C++ runs this
    // initialisation once even when several threads arrive together.
    static const QVector<TEntry> map = BuildMap();
    return map;
}

// Names the row of one terminal by company, store and till. Reads send just these three; writes
// send them ahead of the settings. No table entry loads these members, so reading a row cannot
// change which terminal the configuration belongs to.
TProcParams KeyParams(const TMyConfig& c)
{
    return {Param(QStringLiteral("@A_COMPANYCODE"), c.CompanyCode), Param(QStringLiteral("@A_STORECODE"), c.StoreCode),
            Param(QStringLiteral("@A_POSNO"), c.PosID)};
}

// Gives the three keys and then one parameter for each entry that has the carrier, in table order.
// The carrier must be a write one: with a read carrier, entries such as "CompanyName" would add
// parameters without a name.
TProcParams WriteParams(const TMyConfig& c, TCarrier write)
{
    TProcParams params = KeyParams(c);
    for (const TEntry& e : Map()) {
        // One shared bit is enough. For "SetCoursePrt_Flag", HeadOfficeWrite matches the entry
        // without the prefix and LocalWrite the one with "@A_", so each call gets the flag once
        // under the name it uses. The type comes from the codec, so a parameter without a value
        // still has one.
        if (e.carriers & write)
            params.append({e.param, e.codec.type, e.codec.store(c)});
    }
    return params;
}

// Loads the columns of the carrier's entries into the configuration, one after the other. The row
// must not be empty, which ReadConfigRow checks before it calls, and the carrier must be a read
// one, since write-only entries have no column name. Members without an entry for this carrier
// keep their old value.
void ReadRow(TMyConfig& c, const TRowSet& row, TCarrier read)
{
    for (const TEntry& e : Map()) {
        if (e.carriers & read)
            e.codec.load(c, row.FieldByName(e.column));
    }
    // This has to follow the loop, because the sum needs the parts just loaded; before it, the
    // total would come from the previous configuration. With PtStore101 at 1.0, PtStore102 at 0.5,
    // PtStore999 at 2.0 and the other parts at 0, PtStore000 becomes 3.5.
    c.PtStore000 = LoadedPtStore000(c);
}

double StoredPtStore000(const TMyConfig& c)
{
    // The parts are listed by hand: a new one needs its line in the table and its term here, or it
    // is loaded but left out of the total.
    return c.PtStore101 + c.PtStore102 + c.PtStore103 + c.PtStore104 + c.PtStore105 + c.PtStore108 + c.PtStore109
        + c.PtStore111;
}

// The total ReadRow puts into PtStore000 for both the head office and the local row. It builds on
// StoredPtStore000, so a part added there is counted here too.
double LoadedPtStore000(const TMyConfig& c)
{
    return StoredPtStore000(c) + c.PtStore999;
}

}  // namespace ConfigRow
