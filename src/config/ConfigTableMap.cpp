/*
 * Builds the list that ties each setting column of the local table to its field in TMyConfig and
 * to the codec for its stored form. BuildMap joins three runs in column order: the plain settings,
 * the numbered function button columns, and the issuer shares with the two local settings. Map
 * builds the list at its first call and hands out the same one from then on. The list holds no
 * setting values; a record comes in only when a codec is used. PTSTORE000 is the one entry whose
 * codec is put together here, because its stored value is a sum over other fields.
 */
#include "config/ConfigTableMap.h"

#include "config/ConfigRowMap.h"

namespace ConfigTable {

namespace {

using namespace SettingCodec;
using C = TMyConfig;

// The codec of PTSTORE000. It stores the sum of the eight issuer shares, worked out at each write,
// rather than the field PtStore000, which after a load has PtStore999 in it as well. With two
// shares at 1.0 and 2.0, the others at 0 and PtStore999 at 4.0, a load works out 7.0 while this
// column gets 3.0. Storing the field itself would put PtStore999 into the column.
TSettingCodec StoredShareSum()
{
    // The empty last member is the load. The column is written only, so an old sum in the table
    // can't replace the one worked out from the shares.
    return {TParamType::Float, [](const TMyConfig& c) { return QVariant(ConfigRow::StoredPtStore000(c)); }, {}};
}

// The order of the entries is part of the data, since it follows the table's columns: a new column
// goes in at its own place, not simply at the end.
QVector<TColumn> BuildMap()
{
    // The string is the table's spelling and the member is the record's, and the two don't always
    // agree: SUBDISPMODE goes with SubDispRes, SCYSTM with ChangeDate, SCKMTY with PrCookeryMode
    // and CBREVISE with CbRevice. Look for the column as well as the field before adding an entry.
    // The codec has to suit the column as much as the field: STOREOPEN goes through FlagText where
    // the other flags use Flag, and VANNAME or TABLECOUNT put a whole array into one column
    // through Joined.
    QVector<TColumn> m = {
        {"COMPANYNAME", Text(&C::CompanyName)},
        {"STORENAME", Text(&C::StoreName)},
        {"BRANCHNAME", Text(&C::BranchName)},
        {"REGNO", Text(&C::RegNo)},
        {"CEONAME", Text(&C::CeoName)},
        {"STOREPHONE", Text(&C::StorePhone)},
        {"CSCENTER", Text(&C::CSCenter)},
        {"ADDRESS", Text(&C::Address)},
        {"VANNAME", Joined(&C::VANName)},
        {"VANNUMBER", Joined(&C::VANNumber)},
        {"VANKEY", Joined(&C::VANKey)},
        {"VANSIGNPORT", Joined(&C::VANSignPort)},
        {"VANSIGNBAUDRATE", Joined(&C::VANSignBaudrate)},
        {"SUBMONITOR", Flag(&C::SubMonitor)},
        {"SUBTOP", Whole(&C::SubTop)},
        {"SUBLEFT", Whole(&C::SubLeft)},
        {"SUBLOGOMODE", Char(&C::SubLogoMode)},
        {"SUBLOGOFILE", Text(&C::SubLogoFile)},
        {"SUBLOGOMEDIA", Text(&C::SubLogoMedia)},
        {"SUBNOTICE", Text(&C::SubNotice)},
        {"SUBDISPLAYCUSTNAME", Flag(&C::SubDispCustName)},
        {"SUBDISPMODE", Char(&C::SubDispRes)},
        {"AREAWEATHER", Text(&C::AreaWeather)},
        {"TYPEALINES", Whole(&C::TypeALines)},
        {"TYPEBLINES", Whole(&C::TypeBLines)},
        {"MENUINDEX", Joined(&C::MenuIndex)},
        {"SETTINDEX", Joined(&C::SettIndex)},
        {"DISPRICE", Flag(&C::DispPrice)},
        {"DISCOUNTSTOCK", Flag(&C::DispCountStock)},
        {"DISCOUNTAMT", Flag(&C::DispCountAmt)},
        {"POSMODE", Char(&C::PosMode)},
        {"STARTDATE", DateTime(&C::StartDate)},
        {"EVENTMODE", Char(&C::EventMode)},
        {"SHAREPOINT", Flag(&C::SharePoint)},
        {"RECORDCOINS", Flag(&C::RecordCoins)},
        {"SETTLEPASSWD", Text(&C::SettlePassword)},
        {"LOGINCHECKONSETTLE", Flag(&C::LoginCheckOnSett)},
        {"LOGINPOSITION", FirstCharText(&C::LoginPosition)},
        {"LOGINTYPE", Char(&C::LoginType, u'0')},
        {"UPDATEON", Flag(&C::UpdateOn)},
        {"STOREOPEN", FlagText(&C::StoreOpen)},
        {"SCYSTM", DateTime(&C::ChangeDate)},
        {"AUTOCUTPOINT", Whole(&C::AutoCutPoint)},
        {"POINTCUT", Whole(&C::Pointcut)},
        {"ABPRTYN", Text(&C::CardPrtYN)},
        {"ABITNBPRTYN", Text(&C::ItnbPrtYN)},
        {"SETTLEPRTCHK", Text(&C::settleprtYN)},
        {"INCLUDEVAT", Flag(&C::IncludeVat)},
        {"VATRATIO", Real(&C::VatRatio)},
        {"TIPRATIO", Real(&C::TipRatio)},
        {"MAXOKRATIO", Real(&C::MaxOKRatio)},
        {"STATICOKRATIO", Real(&C::StaticOKRatio)},
        {"COUPONTERM", Whole(&C::CouponTerm)},
        {"DISCOUNTTERM", Whole(&C::DiscountTerm)},
        {"POINTTERM", Whole(&C::PointTerm)},
        {"BASECOSTMETHOD", Text(&C::BaseCostMethod)},
        {"NEXTDAYFLAG", Char(&C::NextDayFlag)},
        {"PREPAYINPUTFLAG", Flag(&C::PrepayInputFlag)},
        {"PTUSEYN", Flag(&C::ptuseyn)},
        {"CASHBILLYN", Flag(&C::cashbillyn)},
        {"CASHBILLNO", Text(&C::cashbillno)},
        {"MISUINPUTFLAG", Flag(&C::MisuInputFlag)},
        {"PTMODE", Digit(&C::PtMode)},
        {"PTRATIO", Real(&C::PtRatio)},
        {"PTSTORE", Whole(&C::PtStore)},
        {"PTLEASTSETT", Whole(&C::PtLeastSett)},
        {"PTMAXSTORE", Whole(&C::PtMaxStore)},
        // The rates are kept exactly, not rounded to whole numbers.
        {"PTCHANGERATIO", Real(&C::PtChangeRatio)},
        {"PTSTORECASH", Real(&C::PtStoreCash)},
        {"CASHBILLRT", Real(&C::cashbillrt)},
        {"PTSTORECARD", Real(&C::PtStoreCard)},
        {"PTSTORESTOCK", Real(&C::PtStoreStock)},
        {"PTSTOREPREPAY", Real(&C::PtStorePrepay)},
        {"PTSTOREPOINT", Real(&C::PtStorePoint)},
        {"PTSTORECOUPON", Real(&C::PtStoreCoupon)},
        {"PTSTOREVOUCHER", Real(&C::PtStoreVoucher)},
        {"PTSAVEONPREPAY", Flag(&C::PtSaveOnPrepay)},
        {"PTSAVEONVOUCHER", Flag(&C::PtSaveOnVoucher)},
        {"PTSAVEONSTOCK", Flag(&C::PtSaveOnStock)},
        {"PTMINUSE", Whole(&C::PtMinUse)},
        {"PTMAXUSE", Whole(&C::PtMaxUse)},
        {"PTMAXUSERATIO", Real(&C::PtMaxUseRatio)},
        {"PTUNIT", Whole(&C::ptUnit)},
        {"USECUSTSECTION", Flag(&C::UseCustSection)},
        {"ALWAYSCUSTCOUNT", Flag(&C::AlwaysCustCount)},
        {"LAYERCOUNTER", Whole(&C::LayerCount)},
        {"TABLECOUNT", Joined(&C::TableCount)},
        {"PACKCOUNT", Joined(&C::PackCount)},
        {"LAYERTITLE", Joined(&C::LayerTitle)},
        {"TABLEREFILLON", Flag(&C::TableRefillOn)},
        {"INPUTCUSTSEX", Flag(&C::InputCustSex)},
        {"VFDUSE", Flag(&C::VFDUse)},
        {"VFDTYPE", Char(&C::VFDType)},
        {"VFDPORT", Text(&C::VFDPort)},
        {"VFDBAUDRATE", Text(&C::VFDBaudrate)},
        {"PRUSE", Flag(&C::PrUse)},
        {"PRPREVIEW", Flag(&C::PrPreview)},
        {"PRBARCODE", Flag(&C::PrBarcode)},
        {"PRWAITSLIP", Flag(&C::PrWaitSlip)},
        {"PRMESSAGE1", Text(&C::PrMessage1)},
        {"PRMESSAGE2", Text(&C::PrMessage2)},
        {"PRMESSAGE3", Text(&C::PrMessage3)},
        {"PRMESSAGE4", Text(&C::PrMessage4)},
        {"PRBAKERYKITCHEN", Flag(&C::PrBakeryKitchen)},
        {"PRCOOKERY", Flag(&C::PrCookery)},
        {"PRORDRCPT", Flag(&C::PrOrdRcpt)},
        {"PRCOOKERYNODE", Char(&C::PrCookeryNode)},
        {"SCKMTY", Digit(&C::PrCookeryMode)},
        {"COUNTCASHBILL", Whole(&C::PcCashBill)},
        {"COUNTCARD", Whole(&C::PcCard)},
        {"COUNTCASH", Whole(&C::PcCash)},
        {"COUNTOD", Whole(&C::PcOD)},
        {"COUNTDV", Whole(&C::PcDV)},
        {"COUNTCOOKOD", Whole(&C::PcCookOD)},
        {"COUNTSTOCKOD", Whole(&C::PcStockOD)},
        {"COUNTSTOCKDV", Whole(&C::PcStockDV)},
        {"COUNTSTOCKST", Whole(&C::PcStockSt)},
        {"COUNTSTOCKLIST", Whole(&C::PcStockList)},
        {"COUNTWAITSLIP", Whole(&C::PcWaitSlip)},
        {"COUNTCARDDIRECT", Whole(&C::PcCardDirect)},
        {"COUNTBILL", Whole(&C::countbill)},
        {"CBTASTE", Flag(&C::CbTaste)},
        {"CBREVISE", Flag(&C::CbRevice)},
        {"CBEXHAUST", Flag(&C::CbExhaust)},
        {"CBITEMRETURN", Flag(&C::CbItemReturn)},
        {"CBORDERING", Flag(&C::CbOrdering)},
        {"CBINCOME", Flag(&C::CbInCome)},
        {"CBDELIVERY", Flag(&C::CbDelivery)},
        {"CBSALERETURN", Flag(&C::CbSaleReturn)},
        {"CBCONVERT", Flag(&C::CbConvert)},
        {"CBRECOUNT", Flag(&C::CbRecount)},
        {"CBCOUPON", Flag(&C::CbCoupon)},
        {"CBPOINT", Flag(&C::CbPoint)},
        {"CBCLOSING", Flag(&C::CbClosing)},
        {"CBSETTLE", Flag(&C::CbSettle)},
        {"CBSTATICS", Flag(&C::CbStatics)},
        {"PORTRECEIPT", Text(&C::PeReceiptPort)},
        {"BAUDRATERECEIPT", Text(&C::PeReceiptBaudrate)},
        {"PORTCOOKERY", Joined(&C::PeCookeryPort)},
        {"BAUDRATECOOKERY", Joined(&C::PeCookeryBaudrate)},
        {"PORTBARCODE", Text(&C::PeBarcodePort)},
        {"BAUDRATEBARCODE", Text(&C::PeBarcodeBaudrate)},
        {"PORTCARDREADER", Text(&C::PeCardPort)},
        {"BAUDRATECARDREADER", Text(&C::PeCardBauerate)},
        {"ORDERPERSENT", Real(&C::StOrderPersent)},
        {"USEAUTOPRODUCE", Flag(&C::StAutoProduce)},
        {"USEINOUTPRICE", Flag(&C::StInOutPrice)},
        {"PRINTSTOCKPRICE", Char(&C::StPrintStockPrice)},
        {"ORDERCLOSINGTIME", Text(&C::OrderClosingTime)},
        {"TAKEOUTFLAG", Flag(&C::takeoutflag)},
        {"SERVICEITEMPRINT", Flag(&C::serviceitemprint)},
        {"SETCOURSEPREVIEW", Flag(&C::setcoursepreview)},
        {"STARTBELL", Whole(&C::startbell)},
        {"ENDBELL", Whole(&C::endbell)},
        {"GIFTICONID", Text(&C::gifticonid)},
        {"SETCOURSEPRT_FLAG", Flag(&C::SetCoursePrt_Flag)},
    };

    // Two digits with a leading zero, as the column names have them: 3 gives "03" and 14 stays
    // "14".
    const auto nn = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // These arrays have a column for each element, unlike the Joined ones above. The columns count
    // from 1 and the arrays from 0, so FBMT01 takes fbmt[0] and FBMT14 takes fbmt[13]. Both
    // appends share one loop because the columns alternate: FBMT01, FBMN01, FBMT02, FBMN02.
    for (int n = 1; n <= 14; ++n) {
        m.append({"FBMT" + nn(n), Element(&C::fbmt, n - 1)});
        m.append({"FBMN" + nn(n), Element(&C::fbmn, n - 1)});
    }
    // The same pattern for 36 pairs, from FBST01 with fbst[0] to FBSN36 with fbsn[35]; the two
    // loops add 28 + 72 = 100 entries. StoreFunctionButtons in ConfigStores.cpp writes the same
    // columns with the same limits, 14 and 36, so a change to one belongs in both.
    for (int n = 1; n <= 36; ++n) {
        m.append({"FBST" + nn(n), Element(&C::fbst, n - 1)});
        m.append({"FBSN" + nn(n), Element(&C::fbsn, n - 1)});
    }

    // The eight columns from PTSTORE101 to PTSTORE111 are the shares that PTSTORE000 adds up;
    // PTSTORE999 is stored by itself and stays out of that sum. The numbers have gaps (106, 107
    // and 110 are not here), so a loop like those above would not fit.
    m += QVector<TColumn>{
        {"PTSTORE101", Real(&C::PtStore101)},
        {"PTSTORE102", Real(&C::PtStore102)},
        {"PTSTORE103", Real(&C::PtStore103)},
        {"PTSTORE104", Real(&C::PtStore104)},
        {"PTSTORE105", Real(&C::PtStore105)},
        {"PTSTORE108", Real(&C::PtStore108)},
        {"PTSTORE109", Real(&C::PtStore109)},
        {"PTSTORE111", Real(&C::PtStore111)},
        {"PTSTORE999", Real(&C::PtStore999)},
        {"PTSTORE000", StoredShareSum()},
        {"LOCALYN", Text(&C::localyn)},
        {"LOCALTERM", Whole(&C::LocalTerm)},
    };
    return m;
}

}  // namespace

const QVector<TColumn>& Map()
{
    // A function static is built once, at the first call, and threads that arrive together wait
    // for that one build. The reference stays good until the program's statics are destroyed, so
    // callers need no copy.
    static const QVector<TColumn> map = BuildMap();
    return map;
}

}  // namespace ConfigTable
