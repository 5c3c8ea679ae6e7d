#pragma once
// The terminal's settings record. Every subsystem reads and writes the fields
// of gConfig directly; there are no accessors. At program start every field
// holds its zero value; the ini file, the defaults step (TCM::InitConfig) and
// the configuration row or the local settings table fill it in that order.
#include "platform/BoundedArray.h"
#include "config/InstallSettings.h"

#include <QChar>
#include <QDateTime>
#include <QString>

struct TMyConfig {
    // Identity of the company, store and terminal
    QString CompanyName;
    QString BranchName;
    QString CompanyCode;
    QString StoreName;
    QString StoreCode;
    QString RegNo;
    QString CeoName;
    QString StorePhone;
    QString CSCenter;
    QString Address;
    QString AddrExtra;

    // Logged-in staff (the cashier) and the temporary user
    QString CnUserID;
    QString CnUserName;
    QString CnTempID;
    QString CnTempName;

    // Connections: head office, local database, update site, terminal link
    QString CnServerIP;
    QString CnServerPort;
    QString CnCheckIP;
    qint16 CnCheckInteval{};
    QString CnLocalIP;
    QString CnLocalDBName;
    QString CnLocalID;
    QString CnLocalPW;
    qint8 CnLocalVer{};
    bool CnConnTarget{};
    QString CnUpdate;
    QString CnUpdateProg;
    QString CnConnIP;
    qint8 CnTcpTp{};
    QString CnTcpIp;
    qint32 CnTcpPt{};
    // The terminal's key, sent with every head-office call, and the public key
    // that update downloads are checked against (base64); both from the ini file.
    QString CnTerminalKey;
    QString CnUpdatePublicKey;

    // Online state
    QString CnChkIn_Yn;
    bool CnChkSerIn{};

    // Card-payment network slots; VANIndex picks the active one
    qint8 VANIndex{};
    TBoundedArray<QString, 0, 1> VANName;
    TBoundedArray<QString, 0, 1> VANNumber;
    TBoundedArray<QString, 0, 1> VANKey;
    TBoundedArray<QString, 0, 1> VANSignPort;
    TBoundedArray<QString, 0, 1> VANSignBaudrate;

    // Customer display
    bool SubMonitor{};
    qint16 SubTop{};
    qint16 SubLeft{};
    QChar SubLogoMode;
    QString SubLogoFile;
    QString SubLogoMedia;
    QString SubNotice;
    bool SubDispCustName{};
    QChar SubDispRes;
    QString AreaWeather;

    // Sale-screen layout and menu-button display
    qint8 TypeALines{};
    qint8 TypeBLines{};
    TBoundedArray<qint32, 0, 15> MenuIndex;
    TBoundedArray<qint32, 0, 4> SettIndex;
    bool DispPrice{};
    bool DispCountStock{};
    bool DispCountAmt{};
    qint8 PriceMode{};

    // Terminal, business day and daily counters
    QString PosID;
    QChar PosMode;
    QDateTime StartDate;
    qint32 CashTrayCount{};
    qint32 SaleToday{};
    qint32 VisitorsToday{};
    qint32 RefillToday{};

    // Sale options
    QChar EventMode;
    bool SharePoint{};
    bool RecordCoins{};
    QString SettlePassword;
    bool LoginCheckOnSett{};
    QString LoginPosition;
    QChar LoginType;
    bool UpdateOn{};
    QChar Weather;
    QString PosVersion;
    bool StoreOpen{};
    QDateTime ChangeDate;
    qint16 AutoCutPoint{};
    qint16 Pointcut{};
    qint16 startbell{};
    qint16 endbell{};
    QString gifticonid;
    QString CardPrtYN;
    QString ItnbPrtYN;
    QString settleprtYN;
    bool IncludeVat{};
    float VatRatio{};
    float TipRatio{};
    float MaxOKRatio{};
    float StaticOKRatio{};
    qint16 CouponTerm{};
    qint16 DiscountTerm{};
    qint16 PointTerm{};
    QString BaseCostMethod;
    QChar NextDayFlag;
    bool PrepayInputFlag{};
    bool ptuseyn{};
    bool cashbillyn{};
    QString cashbillno;
    bool MisuInputFlag{};

    // Points
    QChar PtMode;
    float PtRatio{};
    qint32 PtStore{};
    qint32 PtLeastSett{};
    qint32 PtMaxStore{};
    float PtChangeRatio{};
    float PtStoreCash{};
    float cashbillrt{};
    float PtStoreCard{};
    float PtStoreStock{};
    float PtStorePrepay{};
    float PtStorePoint{};
    float PtStoreCoupon{};
    float PtStoreVoucher{};
    bool PtSaveOnPrepay{};
    bool PtSaveOnVoucher{};
    bool PtSaveOnStock{};
    qint32 PtMinUse{};
    qint32 PtMaxUse{};
    float PtMaxUseRatio{};
    qint32 ptUnit{};
    QString ptStatue_stock;
    QString ptStatue_instock;

    // Guests, sections and floors (floor n at element n - 1)
    bool UseCustSection{};
    bool AlwaysCustCount{};
    QString CurrCasher;
    QString CurrCasherName;
    qint8 CurrSection{};
    bool SectionOn{};
    qint8 LayerCount{};
    TBoundedArray<qint8, 0, 19> TableCount;
    TBoundedArray<qint8, 0, 19> PackCount;
    TBoundedArray<QString, 0, 19> LayerTitle;

    // Table refill, customer details and pole display
    bool TableRefillOn{};
    bool InputCustSex{};
    bool VFDUse{};
    QChar VFDType;
    QString VFDPort;
    QString VFDBaudrate;

    // Printing
    bool PrUse{};
    bool PrPreview{};
    bool PrBarcode{};
    bool PrWaitSlip{};
    QString PrMessage1;
    QString PrMessage2;
    QString PrMessage3;
    QString PrMessage4;
    bool PrBakeryKitchen{};
    bool PrCookery{};
    bool PrOrdRcpt{};
    QChar PrCookeryNode;
    QChar PrCookeryMode;

    // Copy counts
    qint8 PcCashBill{};
    qint8 PcCard{};
    qint8 PcCash{};
    qint8 PcOD{};
    qint8 PcDV{};
    qint8 PcCookOD{};
    qint8 PcKitchenOD{};
    qint8 PcStockOD{};
    qint8 PcStockDV{};
    qint8 PcStockSt{};
    qint8 PcStockList{};
    qint8 PcWaitSlip{};
    qint8 PcCardDirect{};
    qint8 countbill{};

    // Login-first flags: the action asks for a temporary login before its right is tested
    bool CbTaste{};
    bool CbRevice{};
    bool CbExhaust{};
    bool CbItemReturn{};
    bool CbOrdering{};
    bool CbInCome{};
    bool CbDelivery{};
    bool CbSaleReturn{};
    bool CbConvert{};
    bool CbRecount{};
    bool CbCoupon{};
    bool CbPoint{};
    bool CbClosing{};
    bool CbSettle{};
    bool CbStatics{};

    // Serial and printer ports (kitchen printer n at element n - 1)
    QString PeReceiptPort;
    QString PeReceiptBaudrate;
    TBoundedArray<QString, 0, 20> PeCookeryPort;
    TBoundedArray<QString, 0, 20> PeCookeryBaudrate;
    QString PeBarcodePort;
    QString PeBarcodeBaudrate;
    QString PeCardPort;
    QString PeCardBauerate;

    // Stock options
    float StOrderPersent{};
    bool StAutoProduce{};
    bool StInOutPrice{};
    QChar StPrintStockPrice;
    QString OrderClosingTime;

    // Rights of the logged-in staff (Pms) and of the temporary user (Pmt)
    bool PmsYAUG{};
    bool PmsJAUG{};
    bool PmsTAUG{};
    bool PmsPAUG{};
    bool PmsHAUG{};
    bool PmsKAUG{};
    bool PmsMAUG{};
    bool PmsSAUG{};
    bool PmsGAUG{};
    bool PmsUAUG{};
    bool PmtYAUG{};
    bool PmtJAUG{};
    bool PmtTAUG{};
    bool PmtPAUG{};
    bool PmtHAUG{};
    bool PmtKAUG{};
    bool PmtMAUG{};
    bool PmtSAUG{};
    bool PmtGAUG{};
    bool PmtUAUG{};

    // Run-time flags and item display options
    bool MsgRcv{};
    bool JoindSset{};
    bool takeoutflag{};
    bool serviceitemprint{};
    bool setcoursepreview{};
    bool SetCoursePrt_Flag{};

    // Function buttons of the sale screen: command codes and captions
    TBoundedArray<qint32, 0, 13> fbmt;
    TBoundedArray<QString, 0, 13> fbmn;
    TBoundedArray<qint32, 0, 35> fbst;
    TBoundedArray<QString, 0, 35> fbsn;

    // Point rates of forced card records by card issuer
    double PtStoreDyCdpt{};
    double PtStore000{};
    double PtStore101{};
    double PtStore102{};
    double PtStore103{};
    double PtStore104{};
    double PtStore105{};
    double PtStore108{};
    double PtStore109{};
    double PtStore111{};
    double PtStore112{};
    double PtStore114{};
    double PtStore115{};
    double PtStore116{};
    double PtStore117{};
    double PtStore124{};
    double PtStore999{};

    // Local working
    QString localyn;
    qint32 LocalTerm{};
};

extern TMyConfig gConfig;

// A setting's text as the devices read it: without characters of code 0 and
// outer blanks. An element of a text array that no store has set holds the
// character of code 0 (SetConfigDefaults), so it reads as empty here.
QString SettingText(const QString& value);

// The defaults step: every field that the ini file does not carry gets its
// default, the VAN slot index and the four daily counters go back to 0, and
// the fields read from the ini file keep their values. `now` is the time of
// the start: StartDate takes it, ChangeDate takes its day at 05:00:00.
void SetConfigDefaults(TMyConfig& c, const QDateTime& now);

// The values of a new ini file that belong to the installation, not to the
// program (the ini file takes them from install.ini). The local database
// password and the keys are never built in: they stay empty unless the
// installation gives them.
struct TIniInstallation {
    QString ServerIP = QLatin1String(kDefaultHeadOfficeAddress);
    QString ServerPort = QLatin1String(kDefaultHeadOfficePort);
    QString CheckIP = QStringLiteral("168.126.63.1"); // a public name server
    QString LocalPW;
    QString TerminalKey;
    QString UpdatePublicKey;
    // Where a sub terminal finds its main terminal, and the link's port.
    QString LinkAddress = QStringLiteral("127.0.0.1");
    qint32 LinkPort = 20307;
};

// Sets the fields a new ini file is written with to their first values.
void SetIniDefaults(TMyConfig& c, const TIniInstallation& installation = TIniInstallation());
