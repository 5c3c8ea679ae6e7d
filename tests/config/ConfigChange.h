#pragma once
// Every field of the settings record, and a change of all of them at once: the
// store tests start from a record, change every field, and see which fields a
// store gave back and which kept their values.
#include "config/ConfigFields.h"
#include "config/MyConfig.h"

#include <QMap>

#include <QStringList>

#include <type_traits>

namespace configtest {

#define KV_EACH_CONFIG_FIELD(X) \
    X(CompanyName) X(BranchName) X(CompanyCode) X(StoreName) X(StoreCode) X(RegNo) X(CeoName) \
    X(StorePhone) X(CSCenter) X(Address) X(AddrExtra) X(CnUserID) X(CnUserName) X(CnTempID) \
    X(CnTempName) X(CnServerIP) X(CnServerPort) X(CnCheckIP) X(CnCheckInteval) X(CnLocalIP) \
    X(CnLocalDBName) X(CnLocalID) X(CnLocalPW) X(CnLocalVer) X(CnConnTarget) X(CnUpdate) \
    X(CnUpdateProg) X(CnConnIP) X(CnTcpTp) X(CnTcpIp) X(CnTcpPt) X(CnTerminalKey) \
    X(CnUpdatePublicKey) X(CnChkIn_Yn) X(CnChkSerIn) X(VANIndex) X(VANName) X(VANNumber) X(VANKey) \
    X(VANSignPort) X(VANSignBaudrate) X(SubMonitor) X(SubTop) X(SubLeft) X(SubLogoMode) \
    X(SubLogoFile) X(SubLogoMedia) X(SubNotice) X(SubDispCustName) X(SubDispRes) X(AreaWeather) \
    X(TypeALines) X(TypeBLines) X(MenuIndex) X(SettIndex) X(DispPrice) X(DispCountStock) \
    X(DispCountAmt) X(PriceMode) X(PosID) X(PosMode) X(StartDate) X(CashTrayCount) X(SaleToday) \
    X(VisitorsToday) X(RefillToday) X(EventMode) X(SharePoint) X(RecordCoins) X(SettlePassword) \
    X(LoginCheckOnSett) X(LoginPosition) X(LoginType) X(UpdateOn) X(Weather) X(PosVersion) \
    X(StoreOpen) X(ChangeDate) X(AutoCutPoint) X(Pointcut) X(startbell) X(endbell) X(gifticonid) \
    X(CardPrtYN) X(ItnbPrtYN) X(settleprtYN) X(IncludeVat) X(VatRatio) X(TipRatio) X(MaxOKRatio) \
    X(StaticOKRatio) X(CouponTerm) X(DiscountTerm) X(PointTerm) X(BaseCostMethod) X(NextDayFlag) \
    X(PrepayInputFlag) X(ptuseyn) X(cashbillyn) X(cashbillno) X(MisuInputFlag) X(PtMode) X(PtRatio) \
    X(PtStore) X(PtLeastSett) X(PtMaxStore) X(PtChangeRatio) X(PtStoreCash) X(cashbillrt) \
    X(PtStoreCard) X(PtStoreStock) X(PtStorePrepay) X(PtStorePoint) X(PtStoreCoupon) \
    X(PtStoreVoucher) X(PtSaveOnPrepay) X(PtSaveOnVoucher) X(PtSaveOnStock) X(PtMinUse) X(PtMaxUse) \
    X(PtMaxUseRatio) X(ptUnit) X(ptStatue_stock) X(ptStatue_instock) X(UseCustSection) \
    X(AlwaysCustCount) X(CurrCasher) X(CurrCasherName) X(CurrSection) X(SectionOn) X(LayerCount) \
    X(TableCount) X(PackCount) X(LayerTitle) X(TableRefillOn) X(InputCustSex) X(VFDUse) X(VFDType) \
    X(VFDPort) X(VFDBaudrate) X(PrUse) X(PrPreview) X(PrBarcode) X(PrWaitSlip) X(PrMessage1) \
    X(PrMessage2) X(PrMessage3) X(PrMessage4) X(PrBakeryKitchen) X(PrCookery) X(PrOrdRcpt) \
    X(PrCookeryNode) X(PrCookeryMode) X(PcCashBill) X(PcCard) X(PcCash) X(PcOD) X(PcDV) X(PcCookOD) \
    X(PcKitchenOD) X(PcStockOD) X(PcStockDV) X(PcStockSt) X(PcStockList) X(PcWaitSlip) \
    X(PcCardDirect) X(countbill) X(CbTaste) X(CbRevice) X(CbExhaust) X(CbItemReturn) X(CbOrdering) \
    X(CbInCome) X(CbDelivery) X(CbSaleReturn) X(CbConvert) X(CbRecount) X(CbCoupon) X(CbPoint) \
    X(CbClosing) X(CbSettle) X(CbStatics) X(PeReceiptPort) X(PeReceiptBaudrate) X(PeCookeryPort) \
    X(PeCookeryBaudrate) X(PeBarcodePort) X(PeBarcodeBaudrate) X(PeCardPort) X(PeCardBauerate) \
    X(StOrderPersent) X(StAutoProduce) X(StInOutPrice) X(StPrintStockPrice) X(OrderClosingTime) \
    X(PmsYAUG) X(PmsJAUG) X(PmsTAUG) X(PmsPAUG) X(PmsHAUG) X(PmsKAUG) X(PmsMAUG) X(PmsSAUG) \
    X(PmsGAUG) X(PmsUAUG) X(PmtYAUG) X(PmtJAUG) X(PmtTAUG) X(PmtPAUG) X(PmtHAUG) X(PmtKAUG) \
    X(PmtMAUG) X(PmtSAUG) X(PmtGAUG) X(PmtUAUG) X(MsgRcv) X(JoindSset) X(takeoutflag) \
    X(serviceitemprint) X(setcoursepreview) X(SetCoursePrt_Flag) X(fbmt) X(fbmn) X(fbst) X(fbsn) \
    X(PtStoreDyCdpt) X(PtStore000) X(PtStore101) X(PtStore102) X(PtStore103) X(PtStore104) \
    X(PtStore105) X(PtStore108) X(PtStore109) X(PtStore111) X(PtStore112) X(PtStore114) \
    X(PtStore115) X(PtStore116) X(PtStore117) X(PtStore124) X(PtStore999) X(localyn) X(LocalTerm)

// Another value of the same type: texts lose any character of code 0 and gain
// a Hangul syllable, flags flip, numbers grow, a digit character becomes the
// next digit and any other character the next one, a date and time moves 61
// minutes later on the same day where it can.
inline void Change(QString& v) { v = v.remove(QChar(0)) + QStringLiteral("가"); }
inline void Change(bool& v) { v = !v; }
template <class I>
inline std::enable_if_t<std::is_integral_v<I>> Change(I& v) { v = I(v + 7); }
inline void Change(float& v) { v += 1.25f; }
inline void Change(double& v) { v += 1.25; }
inline void Change(QChar& v)
{
    v = v.isDigit() ? QChar(u'0' + (v.digitValue() + 1) % 10) : QChar(v.unicode() == 0 ? u'A' : v.unicode() + 1);
}
inline void Change(QDateTime& v)
{
    if (!v.isValid())
        v = QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    v = v.time() < QTime(22, 0) ? v.addSecs(61 * 60) : v.addSecs(-61 * 60);
}
template <class T, int Lo, int Hi>
void Change(TBoundedArray<T, Lo, Hi>& a)
{
    for (T& item : a)
        Change(item);
}

inline void ChangeEveryField(TMyConfig& c)
{
#define KV_CHANGE(name) Change(c.name);
    KV_EACH_CONFIG_FIELD(KV_CHANGE)
#undef KV_CHANGE
}

// Every field's value as text (configtest::Show), by field name.
inline QMap<QString, QString> FieldTexts(const TMyConfig& c)
{
    QMap<QString, QString> texts;
#define KV_TEXT(name) texts.insert(QStringLiteral(#name), Show(c.name));
    KV_EACH_CONFIG_FIELD(KV_TEXT)
#undef KV_TEXT
    return texts;
}

// Checks every field of a record read back from a store. `carried` fields
// must hold what was written (`sent`), `fromStore` fields must have been read
// (they differ from `before`), `skipped` fields are the test's own business,
// and every other field must still hold its value from `before`.
inline void ExpectCarried(const TMyConfig& got, const TMyConfig& sent, const TMyConfig& before,
                          const QStringList& carried, const QStringList& fromStore = {},
                          const QStringList& skipped = {})
{
    const QMap<QString, QString> g = FieldTexts(got), s = FieldTexts(sent), b = FieldTexts(before);
    for (const QString& name : g.keys()) {
        if (skipped.contains(name))
            continue;
        if (carried.contains(name))
            EXPECT_EQ(g[name].toStdString(), s[name].toStdString()) << name.toStdString() << " is carried";
        else if (fromStore.contains(name))
            EXPECT_NE(g[name].toStdString(), b[name].toStdString()) << name.toStdString() << " is read from the store";
        else
            EXPECT_EQ(g[name].toStdString(), b[name].toStdString()) << name.toStdString() << " is not carried";
    }
    for (const QString& name : carried + fromStore + skipped)
        EXPECT_TRUE(g.contains(name)) << name.toStdString() << " is no field";
}

// A record for the store tests: every field changed, but the identity and
// connection settings (which no store carries) kept, and the two settings a
// column holds only one character or four of kept to their width.
inline TMyConfig Varied(const TMyConfig& c)
{
    TMyConfig v = c;
    ChangeEveryField(v);
    v.CompanyCode = c.CompanyCode;
    v.StoreCode = c.StoreCode;
    v.PosID = c.PosID;
    v.CnServerIP = c.CnServerIP;
    v.CnServerPort = c.CnServerPort;
    v.CnTerminalKey = c.CnTerminalKey;
    v.CnLocalIP = c.CnLocalIP;
    v.CnLocalDBName = c.CnLocalDBName;
    v.CnLocalID = c.CnLocalID;
    v.CnLocalPW = c.CnLocalPW;
    v.CnChkSerIn = c.CnChkSerIn;
    v.LoginPosition = c.LoginPosition == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    v.OrderClosingTime = c.OrderClosingTime == QLatin1String("2359") ? QStringLiteral("2200") : QStringLiteral("2359");
    return v;
}

inline QStringList EveryFieldName()
{
    QStringList names;
#define KV_NAME(name) names << QStringLiteral(#name);
    KV_EACH_CONFIG_FIELD(KV_NAME)
#undef KV_NAME
    return names;
}

}  // namespace configtest
