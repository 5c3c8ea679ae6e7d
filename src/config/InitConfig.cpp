/*
 * Puts the configuration record back to its starting values while keeping what the ini file
 * supplied. SetConfigDefaults fills a fresh record, copies the kept fields over from the old one
 * and replaces it in a single step at the end; InitConfig applies that to gConfig with the current
 * time. It has to run after the ini file is read, or there is nothing to keep.
 */
#include "config/MyConfig.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/uKV_Common.h"

#include <QTime>

void SetConfigDefaults(TMyConfig& c, const QDateTime& now)
{
    // Whatever is not copied or set below ends up with TMyConfig's own initial value, so a new ini
    // field needs a copy line here or it is lost at this step.
    TMyConfig d;

    // Read from the ini file just before this step; they stay. VANIndex and
    // the daily counters are read there too, but every start begins with
    // slot 0 and the counters at 0, so d keeps its zeros for them.
    d.CompanyCode = c.CompanyCode;
    d.StoreCode = c.StoreCode;
    d.CnServerIP = c.CnServerIP;
    d.CnServerPort = c.CnServerPort;
    d.CnCheckIP = c.CnCheckIP;
    d.CnCheckInteval = c.CnCheckInteval;
    d.CnLocalIP = c.CnLocalIP;
    d.CnLocalDBName = c.CnLocalDBName;
    d.CnLocalID = c.CnLocalID;
    d.CnLocalPW = c.CnLocalPW;
    d.CnLocalVer = c.CnLocalVer;
    d.CnConnTarget = c.CnConnTarget;
    d.CnUpdate = c.CnUpdate;
    d.CnUpdateProg = c.CnUpdateProg;
    d.CnTcpTp = c.CnTcpTp;
    d.CnTcpIp = c.CnTcpIp;
    d.CnTcpPt = c.CnTcpPt;
    d.PosID = c.PosID;
    // Kept although it stands among the OPERATION keys with the counters that start again at 0.
    d.Weather = c.Weather;
    d.CnTerminalKey = c.CnTerminalKey;
    d.CnUpdatePublicKey = c.CnUpdatePublicKey;

    // Ten digits without separators: receipts insert the dashes themselves
    // and the card network takes exactly ten characters.
    d.RegNo = QStringLiteral("1234567890");

    // InitArray runs over the whole array, so it has to come before slot 0 gets its value.
    InitArray(d.VANName.span());
    InitArray(d.VANNumber.span());
    InitArray(d.VANKey.span());
    InitArray(d.VANSignPort.span());
    InitArray(d.VANSignBaudrate.span());
    d.VANName[0] = QStringLiteral("KISVAN");
    d.VANNumber[0] = QStringLiteral("00000000");
    d.VANKey[0] = QString();
    d.VANSignPort[0] = QStringLiteral("COM5");
    d.VANSignBaudrate[0] = QStringLiteral("57600");

    d.SubLeft = 1024;
    d.SubLogoMode = QLatin1Char('0');
    d.SubDispRes = QLatin1Char('0');

    d.TypeALines = 2;
    d.TypeBLines = 2;
    d.DispPrice = true;

    d.PosMode = QLatin1Char('0');
    d.StartDate = now;

    d.EventMode = QLatin1Char('0');
    d.SharePoint = true;
    d.RecordCoins = true;
    d.LoginPosition = QStringLiteral("1");
    d.LoginType = QLatin1Char('1');
    d.UpdateOn = true;
    d.ChangeDate = now;
    // Keeps the day of now and changes only the time: a start at 14:30 gives 05:00 the same day,
    // and a start at 02:00 gives a time three hours ahead.
    d.ChangeDate.setTime(QTime(5, 0, 0));
    d.IncludeVat = true;
    d.VatRatio = 10.0f;
    d.CouponTerm = 365;
    d.DiscountTerm = 365;
    // 5 * 365 days, the five years that PrMessage4 promises on the receipt; change the two
    // together.
    d.PointTerm = 1825;
    d.NextDayFlag = QLatin1Char(' ');

    d.PtMode = QLatin1Char('0');
    d.PtRatio = 5.0f;
    d.PtLeastSett = 1000;
    d.PtMaxStore = 50000;
    d.PtChangeRatio = 1.0f;
    d.PtStoreCash = 5.0f;
    d.cashbillrt = 5.0f;
    d.PtStoreCard = 3.0f;
    d.PtStoreStock = 3.0f;
    d.PtStorePrepay = 5.0f;
    d.PtSaveOnVoucher = true;
    d.PtSaveOnStock = true;

    d.UseCustSection = true;
    d.AlwaysCustCount = true;
    // Three layers, matched by the three entries set in TableCount, PackCount and LayerTitle
    // below.
    d.LayerCount = 3;
    d.TableCount[0] = 10;
    d.TableCount[1] = 14;
    d.TableCount[2] = 20;
    d.PackCount[0] = 3;
    d.PackCount[1] = 1;
    d.PackCount[2] = 0;
    InitArray(d.LayerTitle.span());
    d.LayerTitle[0] = QStringLiteral("1층");
    d.LayerTitle[1] = QStringLiteral("2층");
    d.LayerTitle[2] = QStringLiteral("3층");

    d.TableRefillOn = true;
    d.VFDType = QLatin1Char('0');

    d.PrUse = true;
    d.PrBarcode = true;
    d.PrWaitSlip = true;
    d.PrMessage1 = QStringLiteral("방문해 주셔서 감사합니다.");
    d.PrMessage3 = QStringLiteral("반품하실 때는 영수증을 꼭 지참해주세요.");
    d.PrMessage4 = QStringLiteral("적립된 포인트의 유효기간은 5년입니다.");
    d.PrCookeryNode = QLatin1Char('0');
    d.PrCookeryMode = QLatin1Char('1');

    d.PcCashBill = 1;
    d.PcCard = 1;
    d.PcCash = 1;
    d.PcOD = 2;
    d.PcDV = 2;
    d.PcCookOD = 1;
    d.PcStockOD = 1;
    d.PcStockDV = 1;
    d.PcStockSt = 1;
    d.PcStockList = 1;
    d.PcWaitSlip = 1;
    d.PcCardDirect = 2;
    d.countbill = 1;

    d.PeReceiptPort = QStringLiteral("COM1");
    d.PeReceiptBaudrate = QStringLiteral("57600");
    InitArray(d.PeCookeryPort.span());
    InitArray(d.PeCookeryBaudrate.span());
    d.PeCookeryPort[0] = QString();
    d.PeCookeryBaudrate[0] = QString();

    d.StPrintStockPrice = QLatin1Char('0');
    d.OrderClosingTime = QStringLiteral("2359");

    // Nothing in c changes before this line, so an exception further up leaves the old record
    // whole.
    c = std::move(d);
}

bool TCM::InitConfig()
{
    try {
        // The clock is read once, so StartDate and ChangeDate come from the same moment.
        SetConfigDefaults(gConfig, Clock().now());
        return true;
    } catch (...) {
        return false;
    }
}
