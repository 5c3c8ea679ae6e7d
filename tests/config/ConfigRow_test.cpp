// The configuration row of the head office and its local twin: the calls'
// parameters and stored forms, the reads' edge cases, and round trips through
// the head-office stand-in and the local twin that check every field.
#include "config/ConfigChange.h"
#include "config/ConfigRowMap.h"
#include "platform/RowSet.h"
#include "shell/ChannelTestHome.h"
#include "localdb/ProcedureCalls.h"
#include "support/LocalTerminalTest.h"

#include <QSet>

namespace {

using namespace configtest;

const QDateTime kNow(QDate(2024, 3, 9), QTime(10, 0));

// Written by both writes and read by both reads.
const QStringList kBothWays = {
    "VANName", "VANNumber", "VANKey", "VANSignPort", "VANSignBaudrate", "SubMonitor", "SubTop", "SubLeft",
    "SubLogoMode", "SubLogoFile", "SubLogoMedia", "SubNotice", "SubDispCustName", "SubDispRes", "TypeALines",
    "TypeBLines", "MenuIndex", "SettIndex", "DispPrice", "DispCountStock", "DispCountAmt", "PosMode", "StartDate",
    "EventMode", "SharePoint", "RecordCoins", "SettlePassword", "LoginCheckOnSett", "LoginPosition", "LoginType",
    "UpdateOn", "StoreOpen", "ChangeDate", "IncludeVat", "VatRatio", "TipRatio", "MaxOKRatio", "StaticOKRatio",
    "CouponTerm", "DiscountTerm", "PointTerm", "BaseCostMethod", "NextDayFlag", "PrepayInputFlag", "ptuseyn",
    "cashbillyn", "cashbillno", "MisuInputFlag", "PtMode", "PtRatio", "PtStore", "PtLeastSett", "PtMaxStore",
    "PtChangeRatio", "PtStoreCash", "cashbillrt", "PtStoreCard", "PtStoreStock", "PtStorePrepay", "PtStorePoint",
    "PtStoreCoupon", "PtStoreVoucher", "PtSaveOnPrepay", "PtSaveOnVoucher", "PtSaveOnStock", "PtMinUse", "PtMaxUse",
    "PtMaxUseRatio", "ptUnit", "UseCustSection", "AlwaysCustCount", "LayerCount", "TableCount", "PackCount",
    "LayerTitle", "TableRefillOn", "InputCustSex", "VFDUse", "VFDType", "VFDPort", "VFDBaudrate", "PrUse",
    "PrPreview", "PrBarcode", "PrWaitSlip", "PrMessage1", "PrMessage2", "PrMessage3", "PrMessage4",
    "PrBakeryKitchen", "PrCookery", "PrOrdRcpt", "PrCookeryNode", "PrCookeryMode", "PcCashBill", "PcCard", "PcCash",
    "PcOD", "PcDV", "PcCookOD", "PcStockOD", "PcStockDV", "PcStockSt", "PcStockList", "PcWaitSlip", "PcCardDirect",
    "countbill", "CbTaste", "CbRevice", "CbExhaust", "CbItemReturn", "CbOrdering", "CbInCome", "CbDelivery",
    "CbSaleReturn", "CbConvert", "CbRecount", "CbCoupon", "CbPoint", "CbClosing", "CbSettle", "CbStatics",
    "PeReceiptPort", "PeReceiptBaudrate", "PeCookeryPort", "PeCookeryBaudrate", "PeBarcodePort",
    "PeBarcodeBaudrate", "PeCardPort", "PeCardBauerate", "StOrderPersent", "StAutoProduce", "StInOutPrice",
    "StPrintStockPrice", "OrderClosingTime", "takeoutflag", "serviceitemprint", "setcoursepreview", "startbell",
    "endbell", "gifticonid", "SetCoursePrt_Flag"};
const QStringList kFunctionButtons = {"fbmt", "fbmn", "fbst", "fbsn"};
const QStringList kIssuerShares = {"PtStore101", "PtStore102", "PtStore103", "PtStore104", "PtStore105",
                                   "PtStore108", "PtStore109", "PtStore111", "PtStore999"};
const QStringList kStoreIdentity = {"CompanyName", "StoreName", "RegNo", "CeoName", "StorePhone", "CSCenter", "Address"};

// The defaults of a first start, on the terminal's identity and connections.
TMyConfig Defaults()
{
    TMyConfig c = gConfig;
    SetConfigDefaults(c, kNow);
    return c;
}

QSet<QString> NamesOf(const TProcParams& params)
{
    QSet<QString> names;
    for (const TProcParam& p : params)
        names.insert(p.name.toUpper());
    return names;
}

const TProcParam* Find(const TProcParams& params, const QString& name)
{
    for (const TProcParam& p : params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// --- The calls' parameters --------------------------------------------------

TEST(ConfigRowParams, EachWriteHasItsDeclaredParameters)
{
    ChannelTestHome t;
    const TMyConfig c = Defaults();
    const TProcParams office = ConfigRow::WriteParams(c, ConfigRow::HeadOfficeWrite);
    const TProcParams local = ConfigRow::WriteParams(c, ConfigRow::LocalWrite);
    EXPECT_EQ(office.size(), 250);
    EXPECT_EQ(local.size(), 256);
    EXPECT_EQ(NamesOf(office).size(), 250) << "a parameter twice";
    EXPECT_EQ(NamesOf(local).size(), 256) << "a parameter twice";
    for (const TProcParams* p : {&office, &local}) {
        EXPECT_EQ((*p)[0].name, "@A_COMPANYCODE");
        EXPECT_EQ((*p)[1].name, "@A_STORECODE");
        EXPECT_EQ((*p)[2].name, "@A_POSNO");
        EXPECT_EQ((*p)[2].value.toString(), "99");
    }
    // The head office's call names one parameter without the prefix; only the
    // local twin gets the local-working settings.
    EXPECT_TRUE(Find(office, "SetCoursePrt_Flag"));
    EXPECT_FALSE(Find(office, "@A_SetCoursePrt_Flag"));
    EXPECT_TRUE(Find(local, "@A_SetCoursePrt_Flag"));
    for (const char* name : {"@A_LocalYn", "@A_LocalTerm", "@A_CountKitchenOD", "@A_KTDiscGenRt", "@A_KTDiscVipAmt",
                             "@A_settleprtchk"}) {
        EXPECT_FALSE(Find(office, name)) << name;
        EXPECT_TRUE(Find(local, name)) << name;
    }
    // Declared by the local twin and given no value.
    for (const char* name : {"@A_areaweather", "@A_KTDiscGenRt", "@A_KTDiscVipAmt", "@A_settleprtchk"})
        EXPECT_TRUE(Find(local, name)->value.isNull()) << name;
    EXPECT_FALSE(Find(office, "@A_areaweather")->value.isNull());
}

TEST(ConfigRowParams, WritesSendTheStoredForms)
{
    TMyConfig c = Defaults();
    c.ChangeDate = QDateTime(QDate(2024, 3, 9), QTime(5, 0));
    c.LoginPosition = "12";
    c.PtStoreCash = 2.5f;
    c.TableCount[4] = 99;
    c.fbmt[13] = 830;
    c.fbsn[35] = "√체크";
    c.StoreOpen = true;
    const TProcParams p = ConfigRow::WriteParams(c, ConfigRow::HeadOfficeWrite);
    struct Case {
        const char* param;
        QVariant value;
        TParamType type;
    };
    const Case cases[] = {
        // Element 1 of the network names is unset after the defaults: nothing is sent for it.
        {"@A_VANName", "KISVAN|", TParamType::String},
        {"@A_VANSignPort", "COM5|", TParamType::String},
        {"@A_TableCount", "10|14|20|0|99|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0", TParamType::String},
        {"@A_PackCount", "3|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0", TParamType::String},
        {"@A_LayerTitle", "1층|2층|3층|||||||||||||||||", TParamType::String},
        {"@A_PortCookery", "||||||||||||||||||||", TParamType::String},
        {"@A_MenuIndex", "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0", TParamType::String},
        {"@A_scystm", "0500", TParamType::String},
        {"@A_LoginPosition", "12", TParamType::String},
        {"@A_SubLogoMode", "0", TParamType::String},
        {"@A_SCKMTY", "1", TParamType::String},
        {"@A_PTStoreCash", 2.5, TParamType::Float},
        {"@A_VATRatio", 10.0, TParamType::Float},
        {"@A_StoreOpen", true, TParamType::Boolean},
        {"@A_SubLeft", 1024, TParamType::SmallInt},
        {"@A_PTMaxStore", 50000, TParamType::Integer},
        {"@A_StartDate", kNow, TParamType::DateTime},
        {"@A_FBMT14", 830, TParamType::SmallInt},
        {"@A_FBSN36", "√체크", TParamType::String},
        {"@A_OrderClosingTime", "2359", TParamType::String},
    };
    for (const Case& k : cases) {
        const TProcParam* got = Find(p, k.param);
        ASSERT_TRUE(got) << k.param;
        EXPECT_EQ(got->value, k.value) << k.param << " " << got->value.toString().toStdString();
        EXPECT_EQ(got->type, k.type) << k.param;
    }
}

// --- Reads, on a row made in memory -------------------------------------------

// A row with every column the read takes, holding the stored forms of `c`.
TRowSet RowOf(const TMyConfig& c, ConfigRow::TCarrier read, const QMap<QString, QVariant>& changes = {})
{
    QStringList columns;
    QVariantList values;
    for (const ConfigRow::TEntry& e : ConfigRow::Map()) {
        if (!(e.carriers & read) || columns.contains(e.column, Qt::CaseInsensitive))
            continue;
        columns << e.column;
        values << (changes.contains(e.column) ? changes[e.column] : e.codec.store(c));
    }
    return TRowSet(columns, {values});
}

TEST(ConfigRowRead, ArraysFillTheElementsTheTextHas)
{
    const TMyConfig before = Varied(Defaults());
    TMyConfig c = before;
    ConfigRow::ReadRow(c, RowOf(before, ConfigRow::HeadOfficeRead,
                                {{"VANName", "KSVAN|NICEVAN"}, {"VANKey", "only"}, {"TableCount", "5|6|x"},
                                 {"LayerTitle", "홀||테라스"}}),
                       ConfigRow::HeadOfficeRead);
    EXPECT_EQ(c.VANName[0], "KSVAN");
    EXPECT_EQ(c.VANName[1], "NICEVAN");
    EXPECT_EQ(c.VANKey[0], "only");
    EXPECT_EQ(c.VANKey[1], before.VANKey[1]);
    EXPECT_EQ(c.TableCount[0], 5);
    EXPECT_EQ(c.TableCount[1], 6);
    EXPECT_EQ(c.TableCount[2], 0) << "a piece that is no number";
    for (int i = 3; i <= 19; ++i)
        EXPECT_EQ(c.TableCount[i], before.TableCount[i]) << i;
    EXPECT_EQ(c.LayerTitle[0], "홀");
    EXPECT_EQ(c.LayerTitle[1], "");
    EXPECT_EQ(c.LayerTitle[2], "테라스");
    EXPECT_EQ(c.LayerTitle[3], before.LayerTitle[3]);
}

TEST(ConfigRowRead, OneCharacterColumnsAndTheTimeOfDay)
{
    const TMyConfig before = Defaults();
    TMyConfig c = before;
    ConfigRow::ReadRow(c, RowOf(before, ConfigRow::HeadOfficeRead,
                                {{"LoginPosition", "21"}, {"LoginType", ""}, {"PosMode", "4x"}, {"scystm", "0630"}}),
                       ConfigRow::HeadOfficeRead);
    EXPECT_EQ(c.LoginPosition, "2");
    EXPECT_EQ(c.LoginType, u'0') << "the head office's empty login type";
    EXPECT_EQ(c.PosMode, u'4');
    EXPECT_EQ(c.ChangeDate, QDateTime(before.ChangeDate.date(), QTime(6, 30)));

    // The local read fails on the empty login type, keeping what it read before it.
    c = before;
    EXPECT_ANY_THROW(ConfigRow::ReadRow(
        c, RowOf(before, ConfigRow::LocalRead, {{"LoginType", ""}, {"SubNotice", "새 공지"}}), ConfigRow::LocalRead));
    EXPECT_EQ(c.SubNotice, "새 공지");
    EXPECT_EQ(c.LoginType, before.LoginType);

    // A date and time in the column is taken whole.
    c = before;
    ConfigRow::ReadRow(c, RowOf(before, ConfigRow::LocalRead, {{"scystm", QDateTime(QDate(2020, 1, 2), QTime(4, 5))}}),
                       ConfigRow::LocalRead);
    EXPECT_EQ(c.ChangeDate, QDateTime(QDate(2020, 1, 2), QTime(4, 5)));
}

TEST(ConfigRowRead, IssuerSharesAddUpWithTheRemainingIssuers)
{
    TMyConfig before = Defaults();
    before.PtStore115 = 7.5;
    TMyConfig c = before;
    ConfigRow::ReadRow(c, RowOf(before, ConfigRow::HeadOfficeRead,
                                {{"PTStore101", 1.5}, {"PtStore999", "2.00"}, {"PtStore109", 0.25}}),
                       ConfigRow::HeadOfficeRead);
    EXPECT_DOUBLE_EQ(c.PtStore101, 1.5);
    EXPECT_DOUBLE_EQ(c.PtStore999, 2.0);
    EXPECT_DOUBLE_EQ(c.PtStore000, 3.75);
    EXPECT_DOUBLE_EQ(c.PtStore115, 7.5);
}

TEST(ConfigRowRead, AMissingColumnFailsTheRead)
{
    const TMyConfig before = Defaults();
    TRowSet row = RowOf(before, ConfigRow::LocalRead);
    TMyConfig c = before;
    ConfigRow::ReadRow(c, row, ConfigRow::LocalRead);   // the local read takes no BranchName
    EXPECT_THROW(ConfigRow::ReadRow(c, row, ConfigRow::HeadOfficeRead), std::out_of_range);
}

// --- Through the head-office stand-in -----------------------------------------

TEST(ConfigRowHeadOffice, RoundTripCarriesExactlyItsFields)
{
    ChannelTestHome t;
    t.StartHeadOffice();
    ASSERT_TRUE(DM->SDB_Open());
    const TMyConfig sent = Varied(Defaults());
    const TMyConfig before = Varied(sent);

    gConfig = sent;
    ASSERT_TRUE(DM->SaveConfig()) << t.Log().toStdString();
    gConfig = before;
    ASSERT_TRUE(DM->LoadConfig()) << t.Log().toStdString();

    const QStringList fromOffice = QStringList(kStoreIdentity) + kIssuerShares
        + QStringList{"BranchName", "CardPrtYN", "ItnbPrtYN", "settleprtYN", "PcKitchenOD", "localyn", "LocalTerm"};
    ExpectCarried(gConfig, sent, before,
                  kBothWays + kFunctionButtons + QStringList{"AreaWeather", "AutoCutPoint", "Pointcut"}, fromOffice,
                  {"PtStore000"});
    EXPECT_EQ(gConfig.StoreName, "데모 한식당");
    EXPECT_EQ(gConfig.BranchName, "본점");
    EXPECT_DOUBLE_EQ(gConfig.PtStore000, ConfigRow::LoadedPtStore000(gConfig));
    EXPECT_EQ(t.Log().indexOf("Error"), -1) << t.Log().toStdString();
}

TEST(ConfigRowHeadOffice, TheDemoTerminalStartsConfigured)
{
    ChannelTestHome t;
    t.StartHeadOffice();
    ASSERT_TRUE(DM->SDB_Open());
    gConfig = Defaults();
    ASSERT_TRUE(DM->LoadConfig()) << t.Log().toStdString();
    EXPECT_EQ(gConfig.CompanyName, "켈바네 데모");
    EXPECT_EQ(gConfig.PosMode, u'0');
    EXPECT_EQ(gConfig.PeReceiptPort, "COM1");
    EXPECT_FALSE(gConfig.PrCookery);
    EXPECT_EQ(gConfig.PeCookeryPort[0], "");
    EXPECT_EQ(gConfig.VANName[0], "KISVAN");
    EXPECT_EQ(gConfig.LayerTitle[0], "1층");
    EXPECT_EQ(gConfig.fbmt[0], 722);
    EXPECT_EQ(gConfig.fbmn[0], "할인/서비스");
    EXPECT_EQ(gConfig.ChangeDate, QDateTime(kNow.date(), QTime(5, 0)));
    EXPECT_EQ(gConfig.StartDate, kNow) << "a row without a business date keeps the terminal's";
}

TEST(ConfigRowHeadOffice, NoRowForTheTerminalChangesNothing)
{
    ChannelTestHome t;
    t.StartHeadOffice();
    ASSERT_TRUE(DM->SDB_Open());
    gConfig.PosID = "98";
    const TMyConfig before = gConfig;
    EXPECT_FALSE(DM->LoadConfig());
    EXPECT_EQ(FieldTexts(gConfig), FieldTexts(before));
    EXPECT_EQ(t.Log(), "");
}

TEST(ConfigRowHeadOffice, AnUnreachableHeadOfficeIsLogged)
{
    ChannelTestHome t;   // its head-office port has nobody listening
    ASSERT_TRUE(DM->SDB_Open());
    const TMyConfig before = gConfig;
    EXPECT_FALSE(DM->LoadConfig());
    EXPECT_FALSE(DM->SaveConfig());
    EXPECT_EQ(FieldTexts(gConfig), FieldTexts(before));
    EXPECT_NE(t.Log().indexOf("TDM.LoadConfig Error:"), -1) << t.Log().toStdString();
    EXPECT_NE(t.Log().indexOf("TDM.SaveConfig Error:"), -1) << t.Log().toStdString();
}

// --- Through the local twin, on each engine ------------------------------------

class ConfigRowLocalTest : public LocalTerminalTest {};

TEST_P(ConfigRowLocalTest, RoundTripCarriesExactlyItsFields)
{
    // The store's names and the function buttons come from the terminal's row
    // of the local configuration table.
    Local("INSERT INTO config (SCCMCD, SCBUUT, SCPOID, COMPANYNAME, STORENAME, REGNO, CEONAME, STOREPHONE, "
              "CSCENTER, ADDRESS, FBMT01, FBMN01, FBST36, FBSN36) VALUES ('9999', '9999', '99', '회사', '가게', "
              "'2208123456', '대표', '0311234567', '1577', '주소', 722, '할인', 830, '√체크')");
    const TMyConfig sent = Varied(Defaults());
    const TMyConfig before = Varied(sent);

    gConfig = sent;
    ASSERT_TRUE(DM->SaveLConfig()) << Home().Log().toStdString();
    gConfig = before;
    ASSERT_TRUE(DM->LoadLConfig()) << Home().Log().toStdString();

    const QStringList carried = kBothWays + QStringList{"localyn", "LocalTerm"};
    ExpectCarried(gConfig, sent, before, carried, kStoreIdentity + kIssuerShares + kFunctionButtons,
                  QStringList{"PtStore000"});
    EXPECT_EQ(gConfig.StoreName, "가게");
    EXPECT_EQ(gConfig.fbmt[0], 722);
    EXPECT_EQ(gConfig.fbmn[0], "할인");
    EXPECT_EQ(gConfig.fbst[35], 830);
    EXPECT_EQ(gConfig.fbsn[35], "√체크");
    EXPECT_EQ(gConfig.fbst[0], 0);
    EXPECT_DOUBLE_EQ(gConfig.PtStore000, 0.0);
    EXPECT_EQ(LocalScalar("SELECT COUNTKITCHENOD FROM F0000").toInt(), sent.PcKitchenOD);
    EXPECT_EQ(LocalScalar("SELECT SCWORK FROM F0000").toString(), sent.CnUserID);
    EXPECT_EQ(Home().Log().indexOf("Error"), -1) << Home().Log().toStdString();
}

TEST_P(ConfigRowLocalTest, AWriteReplacesTheTerminalsRowOnly)
{
    gConfig = Defaults();
    gConfig.PosID = "98";
    gConfig.SubNotice = "다른 단말기";
    ASSERT_TRUE(DM->SaveLConfig());
    gConfig.PosID = "99";
    for (const char* notice : {"첫 번째", "두 번째"}) {
        gConfig.SubNotice = notice;
        ASSERT_TRUE(DM->SaveLConfig()) << Home().Log().toStdString();
    }
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM F0000").toInt(), 2);
    gConfig.SubNotice.clear();
    ASSERT_TRUE(DM->LoadLConfig());
    EXPECT_EQ(gConfig.SubNotice, "두 번째");
}

TEST_P(ConfigRowLocalTest, NoRowOrAnEmptyLoginTypeFailsTheRead)
{
    gConfig = Defaults();
    const TMyConfig before = gConfig;
    EXPECT_FALSE(DM->LoadLConfig());
    EXPECT_EQ(FieldTexts(gConfig), FieldTexts(before));
    EXPECT_EQ(Home().Log().indexOf("Error"), -1) << "no row is no error";

    ASSERT_TRUE(DM->SaveLConfig());
    Local("UPDATE F0000 SET LoginType = ''");
    EXPECT_FALSE(DM->LoadLConfig());
    EXPECT_NE(Home().Log().indexOf("TDM.LoadLConfig Error:"), -1) << Home().Log().toStdString();
}

TEST_P(ConfigRowLocalTest, AFailedWriteIsLogged)
{
    Local("DROP TABLE F0000");
    gConfig = Defaults();
    EXPECT_FALSE(DM->SaveLConfig());
    EXPECT_NE(Home().Log().indexOf("TDM.SaveLConfig Error:"), -1) << Home().Log().toStdString();
}

KV_DATABASE_TEST_SUITE(ConfigRowLocalTest);

}  // namespace
