#include "config/MyConfig.h"

TMyConfig gConfig;

namespace {

// The head office serves the update site on its own port; an address that
// names its scheme ("https://...") keeps it.
QString UpdateSiteOf(const QString& address, const QString& port)
{
    const bool hasScheme = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return (hasScheme ? address : QStringLiteral("http://") + address) + QLatin1Char(':') + port
         + QLatin1Char('/');
}

}  // namespace

void SetIniDefaults(TMyConfig& c, const TIniInstallation& installation)
{
    c.CnUserID.clear();
    c.CnUserName.clear();
    c.CnTempID.clear();
    c.CnTempName.clear();
    c.CnServerIP = installation.ServerIP;
    c.CnServerPort = installation.ServerPort;
    c.CnCheckIP = installation.CheckIP;
    c.CnCheckInteval = 10;
    c.CnLocalIP = QStringLiteral("127.0.0.1");
    c.CnLocalDBName = QStringLiteral("KVLB");
    c.CnLocalID = QStringLiteral("sa");
    c.CnLocalPW = installation.LocalPW;
    c.CnLocalVer = 0;
    c.CnConnTarget = false;
    c.CnUpdate = UpdateSiteOf(installation.ServerIP, installation.ServerPort);
    c.CnUpdateProg = QStringLiteral("TUpdater.exe");
    c.CnConnIP.clear();
    c.CnTcpTp = 1;
    c.CnTcpIp = installation.LinkAddress;
    c.CnTcpPt = installation.LinkPort;
    c.CnTerminalKey = installation.TerminalKey;
    c.CnUpdatePublicKey = installation.UpdatePublicKey;
    c.CompanyCode = QStringLiteral("9999");
    c.StoreCode = QStringLiteral("9999");
    c.PosID = QStringLiteral("99");
    c.VANIndex = 0;
    c.CashTrayCount = 0;
    c.SaleToday = 0;
    c.VisitorsToday = 0;
    c.RefillToday = 0;
    c.Weather = QLatin1Char('0');
}

QString SettingText(const QString& value)
{
    QString text = value;
    text.remove(QChar(0));
    return text.trimmed();
}
