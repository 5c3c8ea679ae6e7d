// The local configuration table `config`: the save and the load, on each
// engine, with every field checked, the stored forms, one row per terminal
// and the business date.
#include "config/ConfigChange.h"
#include "config/ConfigRowMap.h"
#include "config/uKV_DataModuleLoc.h"
#include "support/LocalTerminalTest.h"

namespace {

using namespace configtest;

// A fixed time for the defaults step, at ten o'clock, so that it differs from both the change time
// at five and the midnight of a business date.
const QDateTime kNow(QDate(2024, 3, 9), QTime(10, 0));

// Every setting the table keeps, by the column map.
const QStringList kTableFields = {
    "CompanyName", "StoreName", "BranchName", "RegNo", "CeoName", "StorePhone", "CSCenter", "Address", "VANName",
    "VANNumber", "VANKey", "VANSignPort", "VANSignBaudrate", "SubMonitor", "SubTop", "SubLeft", "SubLogoMode",
    "SubLogoFile", "SubLogoMedia", "SubNotice", "SubDispCustName", "SubDispRes", "AreaWeather", "TypeALines",
    "TypeBLines", "MenuIndex", "SettIndex", "DispPrice", "DispCountStock", "DispCountAmt", "PosMode", "StartDate",
    "EventMode", "SharePoint", "RecordCoins", "SettlePassword", "LoginCheckOnSett", "LoginPosition", "LoginType",
    "UpdateOn", "StoreOpen", "ChangeDate", "AutoCutPoint", "Pointcut", "CardPrtYN", "ItnbPrtYN", "settleprtYN",
    "IncludeVat", "VatRatio", "TipRatio", "MaxOKRatio", "StaticOKRatio", "CouponTerm", "DiscountTerm", "PointTerm",
    "BaseCostMethod", "NextDayFlag", "PrepayInputFlag", "ptuseyn", "cashbillyn", "cashbillno", "MisuInputFlag",
    "PtMode", "PtRatio", "PtStore", "PtLeastSett", "PtMaxStore", "PtChangeRatio", "PtStoreCash", "cashbillrt",
    "PtStoreCard", "PtStoreStock", "PtStorePrepay", "PtStorePoint", "PtStoreCoupon", "PtStoreVoucher",
    "PtSaveOnPrepay", "PtSaveOnVoucher", "PtSaveOnStock", "PtMinUse", "PtMaxUse", "PtMaxUseRatio", "ptUnit",
    "UseCustSection", "AlwaysCustCount", "LayerCount", "TableCount", "PackCount", "LayerTitle", "TableRefillOn",
    "InputCustSex", "VFDUse", "VFDType", "VFDPort", "VFDBaudrate", "PrUse", "PrPreview", "PrBarcode", "PrWaitSlip",
    "PrMessage1", "PrMessage2", "PrMessage3", "PrMessage4", "PrBakeryKitchen", "PrCookery", "PrOrdRcpt",
    "PrCookeryNode", "PrCookeryMode", "PcCashBill", "PcCard", "PcCash", "PcOD", "PcDV", "PcCookOD", "PcStockOD",
    "PcStockDV", "PcStockSt", "PcStockList", "PcWaitSlip", "PcCardDirect", "countbill", "CbTaste", "CbRevice",
    "CbExhaust", "CbItemReturn", "CbOrdering", "CbInCome", "CbDelivery", "CbSaleReturn", "CbConvert", "CbRecount",
    "CbCoupon", "CbPoint", "CbClosing", "CbSettle", "CbStatics", "PeReceiptPort", "PeReceiptBaudrate",
    "PeCookeryPort", "PeCookeryBaudrate", "PeBarcodePort", "PeBarcodeBaudrate", "PeCardPort", "PeCardBauerate",
    "StOrderPersent", "StAutoProduce", "StInOutPrice", "StPrintStockPrice", "OrderClosingTime", "takeoutflag",
    "serviceitemprint", "setcoursepreview", "startbell", "endbell", "gifticonid", "SetCoursePrt_Flag", "fbmt",
    "fbmn", "fbst", "fbsn", "PtStore101", "PtStore102", "PtStore103", "PtStore104", "PtStore105", "PtStore108",
    "PtStore109", "PtStore111", "PtStore999", "localyn", "LocalTerm"};

// Runs each test once per database engine on one local terminal. The rows of config are told apart
// by company, store and terminal code; here these are 9999, 9999 and 99 unless a test changes
// PosID.
class LocalConfigTableTest : public LocalTerminalTest {
protected:
    // Starts from gConfig and not from an empty record. SetConfigDefaults keeps the ini fields, so
    // the company, store and terminal codes that make up the row's key stay in place.
    TMyConfig Defaults()
    {
        TMyConfig c = gConfig;
        SetConfigDefaults(c, kNow);
        return c;
    }

    // Reads one column directly by SQL, without going through the load, so the stored form itself
    // can be checked. The names are pasted into the statement, so pass only literals from the
    // tests.
    QVariant Column(const QString& column, const QString& posId = QStringLiteral("99"))
    {
        return LocalScalar("SELECT " + column + " FROM config WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '"
                           + posId + "'");
    }

    // Counts the rows of all terminals, not just those of the current one.
    int Rows() { return LocalScalar("SELECT COUNT(*) FROM config").toInt(); }
};

TEST_P(LocalConfigTableTest, RoundTripCarriesExactlyItsFields)
{
    // Two records are derived from the defaults: sent is saved, and before is in place when the
    // load runs. Varied is applied again to get before, so a field that the load leaves out shows
    // up with the value from before and not with the one from sent.
    const TMyConfig sent = Varied(Defaults());
    const TMyConfig before = Varied(sent);
    gConfig = sent;
    // Mind the names: udp_ConfigMake writes gConfig to the table, and Udp_ConfigSave reads the
    // terminal's row back into gConfig.
    ASSERT_TRUE(TDM_Local::udp_ConfigMake()) << Home().Log().toStdString();
    gConfig = before;
    ASSERT_TRUE(TDM_Local::Udp_ConfigSave());
    // PtStore000 is left out of the plain comparison because the load does not return it as it was
    // sent. Its value is worked out from the issuer shares and checked on the next line.
    ExpectCarried(gConfig, sent, before, kTableFields, {}, {"PtStore000"});
    EXPECT_DOUBLE_EQ(gConfig.PtStore000, ConfigRow::LoadedPtStore000(sent));
    EXPECT_EQ(Home().Log().indexOf("Error"), -1) << Home().Log().toStdString();
}

TEST_P(LocalConfigTableTest, StoredForms)
{
    gConfig = Defaults();
    gConfig.StoreOpen = true;
    gConfig.PtMode = u'1';
    gConfig.PrCookeryMode = u'7';
    // These rates have fractions that a float holds exactly, so they can be compared as doubles
    // below, and rounding to whole numbers would show at once.
    gConfig.PtStoreCash = 2.5f;
    gConfig.PtChangeRatio = 3.5f;
    gConfig.StOrderPersent = 12.25f;
    gConfig.PtMaxUseRatio = 0.5f;
    // These three shares feed PTSTORE000. The save stores 1.5 + 2 = 3.5, without the 1 of
    // PtStore999, and the load adds that to give 4.5.
    gConfig.PtStore101 = 1.5;
    gConfig.PtStore102 = 2;
    gConfig.PtStore999 = 1;
    // The last of the twenty elements is set, so the stored list shows that the whole array is
    // written.
    gConfig.TableCount[19] = 127;
    ASSERT_TRUE(TDM_Local::udp_ConfigMake()) << Home().Log().toStdString();

    struct Case {
        const char* column;
        QVariant stored;
    };
    // Arrays are stored as one text with a bar between elements and none after the last, so the 20
    // bars of PORTCOOKERY stand for 21 empty ports. VANNAME ends at its bar: the code zero that
    // the defaults put in the second slot is not part of the stored text.
    const Case cases[] = {
        {"STOREOPEN", "T"},
        {"PTMODE", 1},
        {"SCKMTY", 7},
        {"LOGINPOSITION", "1"},
        {"LOGINTYPE", "1"},
        {"VANNAME", "KISVAN|"},
        {"VANSIGNPORT", "COM5|"},
        {"PORTCOOKERY", QString(20, u'|')},
        {"TABLECOUNT", "10|14|20|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|127"},
        {"LAYERTITLE", "1층|2층|3층|||||||||||||||||"},
        {"SUBLOGOMODE", "0"},
        {"NEXTDAYFLAG", " "},
        {"ORDERCLOSINGTIME", "2359"},
    };
    // Both sides are compared as text, so it does not matter whether an engine returns PTMODE and
    // SCKMTY as numbers or as characters.
    for (const Case& c : cases)
        EXPECT_EQ(Column(c.column).toString(), c.stored.toString()) << c.column;

    // Rates exactly as they are, not rounded to whole numbers.
    EXPECT_DOUBLE_EQ(Column("PTSTORECASH").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(Column("PTCHANGERATIO").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(Column("ORDERPERSENT").toDouble(), 12.25);
    EXPECT_DOUBLE_EQ(Column("PTMAXUSERATIO").toDouble(), 0.5);
    // The eight issuer shares without the remaining issuers; the load adds them.
    EXPECT_DOUBLE_EQ(Column("PTSTORE000").toDouble(), 3.5);
    // SCYSTM holds the change date that the defaults step derives from kNow: 9 March 2024 at
    // 05:00.
    EXPECT_EQ(Column("SCYSTM").toDateTime(), QDateTime(kNow.date(), QTime(5, 0)));

    // Both fields are set to something other than the expected result, so the checks below pass
    // only if the load really writes them.
    gConfig.PtStore000 = 0;
    gConfig.StoreOpen = false;
    ASSERT_TRUE(TDM_Local::Udp_ConfigSave());
    EXPECT_DOUBLE_EQ(gConfig.PtStore000, 4.5);
    EXPECT_TRUE(gConfig.StoreOpen);
    EXPECT_EQ(gConfig.PtMode, u'1');
    EXPECT_EQ(gConfig.PrCookeryMode, u'7');
    EXPECT_FLOAT_EQ(gConfig.PtStoreCash, 2.5f);

    // The same row is saved twice with opposite values, which shows that F is written explicitly
    // and that a later save replaces an earlier T.
    gConfig.StoreOpen = true;
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    EXPECT_EQ(Column("STOREOPEN").toString(), "T");
    gConfig.StoreOpen = false;
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    EXPECT_EQ(Column("STOREOPEN").toString(), "F");
}

TEST_P(LocalConfigTableTest, StoreOpenReadsTrueForTAndY)
{
    gConfig = Defaults();
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    // Upper and lower case are both accepted, and so is a longer word such as yes. An empty text
    // and the digit 1 read as closed.
    const std::pair<const char*, bool> cases[] = {{"T", true}, {"t", true}, {"Y", true}, {"yes", true},
                                                  {"F", false}, {"N", false}, {"", false}, {"1", false}};
    for (const auto& [text, open] : cases) {
        Local(QStringLiteral("UPDATE config SET STOREOPEN = '%1'").arg(QLatin1String(text)));
        // The setting starts as the opposite of the expected result, so a load that left it alone
        // would fail.
        gConfig.StoreOpen = !open;
        ASSERT_TRUE(TDM_Local::Udp_ConfigSave());
        EXPECT_EQ(gConfig.StoreOpen, open) << text;
    }
}

TEST_P(LocalConfigTableTest, EmptyOneCharacterColumnsKeepTheSetting)
{
    gConfig = Defaults();
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    // Empty text and NULL are both covered, since a column can hold either. SUBNOTICE gets a real
    // value to show that the load goes on after the empty columns.
    Local("UPDATE config SET SUBLOGOMODE = '', POSMODE = NULL, LOGINTYPE = '', PTMODE = NULL, SUBNOTICE = '새 공지'");
    gConfig.SubLogoMode = u'2';
    gConfig.PosMode = u'4';
    gConfig.PtMode = u'1';
    gConfig.LoginType = u'2';
    ASSERT_TRUE(TDM_Local::Udp_ConfigSave());
    EXPECT_EQ(gConfig.SubLogoMode, u'2');
    EXPECT_EQ(gConfig.PosMode, u'4');
    EXPECT_EQ(gConfig.PtMode, u'1');
    // LoginType is the exception among the four: the 2 set above is not kept but replaced by 0.
    EXPECT_EQ(gConfig.LoginType, u'0') << "an empty login type reads as \"0\"";
    EXPECT_EQ(gConfig.SubNotice, "새 공지") << "the columns after them are read";
}

TEST_P(LocalConfigTableTest, EachTerminalHasItsOwnRow)
{
    gConfig = Defaults();
    gConfig.StoreName = "첫 가게";
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    gConfig.StoreName = "다시 저장";
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    EXPECT_EQ(Rows(), 1) << "a later save replaces the row";

    // PosID is part of the row's key, so changing it makes the save add a second row and leave the
    // first one alone.
    gConfig.PosID = "98";
    gConfig.StoreName = "주문 단말기";
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Column("SCPOID", "98").toString(), "98");

    // The load picks the row by the PosID in gConfig at that moment. Terminal 99 gets the name
    // from its second save, and terminal 98 gets its own.
    gConfig.PosID = "99";
    ASSERT_TRUE(TDM_Local::Udp_ConfigSave());
    EXPECT_EQ(gConfig.StoreName, "다시 저장");
    gConfig.PosID = "98";
    ASSERT_TRUE(TDM_Local::Udp_ConfigSave());
    EXPECT_EQ(gConfig.StoreName, "주문 단말기");

    // A terminal without a row reads nothing, even when others have one.
    gConfig.PosID = "97";
    const TMyConfig before = gConfig;
    // The load reports the missing row by returning false, and the whole record is compared to
    // show that nothing was taken from the rows of 98 or 99.
    EXPECT_FALSE(TDM_Local::Udp_ConfigSave());
    EXPECT_EQ(FieldTexts(gConfig), FieldTexts(before));
}

TEST_P(LocalConfigTableTest, TheSaveTakesTheBusinessDateWhenTheTerminalHasOne)
{
    gConfig = Defaults();
    // Without a STARTDATE row the business date stays.
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    EXPECT_EQ(gConfig.StartDate, kNow);
    EXPECT_EQ(Column("STARTDATE").toDateTime(), kNow);

    // This row matches in company and store but belongs to terminal 98, so the save for terminal
    // 99 must ignore it.
    Local("INSERT INTO STARTDATE (STARTDATE, CNCMCD, CNBUUT, CNPOID) VALUES ('2024-03-08 00:00:00', '9999', '9999', '98')");
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    EXPECT_EQ(gConfig.StartDate, kNow) << "another terminal's date";

    Local("INSERT INTO STARTDATE (STARTDATE, CNCMCD, CNBUUT, CNPOID) VALUES ('2024-03-07 00:00:00', '9999', '9999', '99')");
    ASSERT_TRUE(TDM_Local::udp_ConfigMake());
    const QDateTime business(QDate(2024, 3, 7), QTime(0, 0));
    // The save has a side effect: it takes the date from STARTDATE into gConfig.StartDate as well
    // as into the stored row. The start time of ten o'clock is replaced by midnight of 7 March.
    EXPECT_EQ(gConfig.StartDate, business);
    EXPECT_EQ(Column("STARTDATE").toDateTime(), business);
}

TEST_P(LocalConfigTableTest, FailuresLeaveTheSettingsAlone)
{
    gConfig = Defaults();
    const TMyConfig before = gConfig;
    EXPECT_FALSE(TDM_Local::Udp_ConfigSave()) << "an empty table";
    EXPECT_EQ(FieldTexts(gConfig), FieldTexts(before));

    Local("DROP TABLE config");
    // With the table gone the save returns false and logs the error; it does not let an exception
    // out to the caller.
    EXPECT_FALSE(TDM_Local::udp_ConfigMake());
    EXPECT_NE(Home().Log().indexOf("adt_CONFIG Error:"), -1) << Home().Log().toStdString();
    EXPECT_FALSE(TDM_Local::Udp_ConfigSave());
    // Checked after both the failed save and the failed load, so neither may leave a partly
    // changed record.
    EXPECT_EQ(FieldTexts(gConfig), FieldTexts(before));
}

// Tests written with TEST_P run only once their suite is instantiated, here for the database
// engines.
KV_DATABASE_TEST_SUITE(LocalConfigTableTest);

}  // namespace
