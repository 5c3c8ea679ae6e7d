// The nine copied tables. Column lists name what the head office sends and
// the local table keeps; the company column (and F0008's store column) comes
// from the terminal's settings instead.
#include "localdb/LocalCopies.h"

// The initializer is positional, so its order must follow TLocalCopy's fields. The key is empty
// because a full copy replaces the table and merges nothing. SCCMCD is absent from the column list
// since it is filled from the settings, while SCBUUT is stored as received. The list is one string
// joined from adjacent literals: without the blank that closes each line, SubMonitor and SubTop
// would become the single name SubMonitorSubTop.
const TLocalCopy kCopyF0000{
    "Loc_Loadf0000", "F0000", "GP_SELECT_F0000_ORIALL", nullptr, kCopyCompany | kCopyStore,
    TCopyPattern::Full, "", "SCCMCD", nullptr,
    "SCBUUT SCPOID SCUSER VANName VANNumber VANKey VANSignPort VANSignBaudrate SubMonitor "
    "SubTop SubLeft SubLogoMode SubLogoFile SubLogoMedia SubNotice SubDisplayCustName "
    "SubDispMode TypeALines TypeBLines MenuIndex SettIndex DisPrice DisCountStock DisCountAmt "
    "POSMode StartDate EventMode SharePoint RecordCoins SettlePasswd LoginCheckOnSettle "
    "LoginPosition LoginType UpdateOn POSVersion StoreOpen IncludeVAT VATRatio TIPRatio "
    "MaxOKRatio StaticOKRatio PTMOde PTRatio PTStore PTStart PTLeastSett PTMaxStore PtMinUse "
    "PtmaxUse PtMaxUseRatio PtUnit PTChangeRatio PTStoreCash PTStoreCard PTStoreStock "
    "PTStorePrepay PTStorePoint PTStoreCoupon PTStoreVoucher PTSaveOnPrepay PTSaveOnVoucher "
    "PTSaveOnStock CouponTerm DiscountTerm PointTerm UseCustSection AlwaysCustCount "
    "LayerCounter TableCount PackCount LayerTitle TableRefillOn InputCustSex VFDUse VFDType "
    "VFDPort VFDBaudrate PRUse PRPreview PRBarcode PRWaitSlip PRMessage1 PRMessage2 "
    "PRMessage3 PRMessage4 PRBakeryKitchen PRCookery PROrdRcpt PRCookeryNOde CountCashBill "
    "CountCard CountCash CountOD CountDV CountCookOD CountStockOD CountStockDV CountStockST "
    "CountStockLIst CountWaitSlip CountCardDirect CBTaste CBRevise CBExhaust CBItemReturn "
    "CBOrdering CBIncome CBDelivery CBSaleReturn CBConvert CBRecount CBCoupon CBPoint "
    "CBClosing CBSettle CBStatics CollectPayment PortReceipt BaudrateReceipt PortCookery "
    "BaudrateCookery PortBarcode BaudrateBarcode PortCardReader BaudrateCardReader "
    "OrderPersent UseAutoProduce StockAutoFlag UseInOutPrice OrderClosingTime BaseCostMethod "
    "NextDayFlag PrepayInputFlag MisuInputFlag PrintStockPrice SCYSTM SCKMBC SCKMTY "
    "SETPRINT_FLAG AutoCutPoint CountBill LSNM SCWORK SCPGID SCLADT takeoutflag startbell "
    "endbell gifticonid gifticonCodeID ServiceItemPrint SetCoursePreview PointCut AreaWeather "
    "PtUseYN CashBillYN CashBillNO CashBillRt SetCoursePrt_Flag KTDiscGenRT KTDiscVipAmt "
    "PTStore101 PTStore102 PTStore103 PTStore104 PTStore105 PTStore108 PTStore109 PTStore111 "
    "PTStore115 PTStore999 SettlePrtChk LocalYn Localterm",
    false};

// With nullptr as the procedure, the free query fetches the rows. Its three placeholders and the
// three flags (1 + 2 + 4 = 7) belong together: a placeholder without its flag would get no value.
// SELECT * may bring more columns than are kept here. FBCMCD and FBBUUT are set from the settings
// and so stay out of the list, whereas FBPOID has to be in it.
const TLocalCopy kCopyF0008{
    "F0008", "F0008", nullptr,
    "SELECT * FROM F0008 WHERE FBCMCD = :A_CMCD AND FBBUUT = :A_BUUT AND FBPOID = :A_POID",
    kCopyCompany | kCopyStore | kCopyTerminal, TCopyPattern::Full, "", "FBCMCD", "FBBUUT",
    "FBPOID FBMT01 FBMN01 FBMT02 FBMN02 FBMT03 FBMN03 FBMT04 FBMN04 FBMT05 FBMN05 FBMT06 "
    "FBMN06 FBMT07 FBMN07 FBMT08 FBMN08 FBMT09 FBMN09 FBMT10 FBMN10 FBMT11 FBMN11 FBMT12 "
    "FBMN12 FBMT13 FBMN13 FBMT14 FBMN14 FBST01 FBSN01 FBST02 FBSN02 FBST03 FBSN03 FBST04 "
    "FBSN04 FBST05 FBSN05 FBST06 FBSN06 FBST07 FBSN07 FBST08 FBSN08 FBST09 FBSN09 FBST10 "
    "FBSN10 FBST11 FBSN11 FBST12 FBSN12 FBST13 FBSN13 FBST14 FBSN14 FBST15 FBSN15 FBST16 "
    "FBSN16 FBST17 FBSN17 FBST18 FBSN18 FBST19 FBSN19 FBST20 FBSN20 FBST21 FBSN21 FBST22 "
    "FBSN22 FBST23 FBSN23 FBST24 FBSN24 FBST25 FBSN25 FBST26 FBSN26 FBST27 FBSN27 FBST28 "
    "FBSN28 FBST29 FBSN29 FBST30 FBSN30 FBST31 FBSN31 FBST32 FBSN32 FBST33 FBSN33 FBST34 "
    "FBSN34 FBST35 FBSN35 FBST36 FBSN36 FBWORK FBPGID FBLADT",
    false};

// The company column is taken as received here.
const TLocalCopy kCopyF0051{
    "F0051", "F0051", nullptr, "SELECT * FROM F0051 WHERE UBCMCD = :A_CMCD AND UBBUUT = :A_BUUT",
    kCopyCompany | kCopyStore, TCopyPattern::Full, "", nullptr, nullptr,
    "UBCMCD UBADNB UBBUUT UBWORK UBPGID UBLADT",
    false};

// Passwords (ABPPAS, ABPASS, ABBPAS, ABIPW) and identity numbers (ABJUMI,
// ABISSN) are not copied to terminals: they stay NULL locally.
const TLocalCopy kCopyF0100{
    "Loc_Loadf0100_L", "F0100", "GP_SELECT_F0100_ORIALLNew", nullptr, kCopyCompany | kCopyStore,
    TCopyPattern::FullOrIncremental, "ABCMCD ABBUUT ABADNB", "ABCMCD", nullptr,
    "ABBUUT ABADNB ABADTY ABNAME ABSNAM ABZIP ABADDR ABOWNR ABSANO ABBUCD ABITEM ABTEL1 "
    "ABTEL2 ABTEL3 ABFAX ABMOBI ABSMFL ABMAIL ABMLFL ABDAMD ABSEME ABKSGU ABTXGU ABKJDT "
    "ABBANK ABKJNO ABYKJU ABSZIP ABSADD ABGGGU ABLTME ABSTDT ABEDDT ABCARD ABSEX ABBIDT "
    "ABYMGU1 ABWEDT ABYMGU2 ABWDFL ABGADT ABPJAN ABSJAN ABMJAN ABGRAD ABJUJI ABGAJI ABDCRT "
    "ABISDT ABTSDT ABHAKB ABJIKJ ABJIKC ABJIKK ABBUSE ABPATY ABPAY ABBAR ABRFID ABKEPS ABSTTM "
    "ABEDTM ABCPFL ABTPFL ABPDAY ABPST1 ABPST2 ABBSTDT ABBEDDT ABBONB ABSESA ABUSFL ABBUM1 "
    "ABBUM2 ABBUM3 ABBUM4 ABBUM5 ABJCGU ABJJGU ABKYTY ABPSRT ABJEFL ABPJDT ABPJTM ABSJDT "
    "ABSJTM ABWORK ABPGID ABLADT ABRNAM ABRBDT ABYULC ABROFF ABSLCD ABPUSR ABUSER ABBSER "
    "ABUSGRP ABUSGRO ABUSERW ABMSGTYPE ABNETID ABreqdate ABprocdate ABstatus ABSendcnt "
    "ABexcltm ABDWel ABHname ABHrel ABARmypym ABARmygrad ABARmypri ABARmyjymd ABARmydymd "
    "ABARmyyequi ABARmyrank ABpbodycm ABpbodykg ABpbodylse ABpbodyrse ABpbodybl ABpbodyre "
    "ABpbodyho ABpbodysk ABuseSW ABuseSWbigo ABIComp ABIID ABIUsrnm ABITel ABITERM ABRAddr "
    "ABPOSCNT ABPRTYN ABVRTAMT abdnbcmcd abdnbbuut abbuycnt abacmlpt ABATTND ABSMSMOBI "
    "ABSMSFL ABoffinwon ABtecinwon ABworinwon ABkitinwon ABPERDT abacmlAmt abLaVtDt abcalcgb "
    "abMatyn abitnbprtyn abBiGo ABPOrderYn ABPAYYEAR ABRTNPLACE ABBRAND ABSAEBGB ABTELSRCH "
    "ABMOBSRCH",
    true};

// The merge needs a value for all four key columns: AFCMCD comes from the settings, the other
// three from the list, so none of them may be dropped there. Received rows that differ in AFSEQ
// alone are separate local rows; a row equal to a local one in all four updates it in place.
const TLocalCopy kCopyF0110{
    "Loc_Loadf0110", "F0110", "GP_SELECT_F0110_ORIALL", nullptr, kCopyCompany | kCopyStore,
    TCopyPattern::FullOrIncremental, "AFCMCD AFBUUT AFADNB AFSEQ", "AFCMCD", nullptr,
    "AFBUUT AFADNB AFSEQ AFSEX AFRELA AFSUNG AFBIDT AFYMGU1 AFWEDT AFYMGU2 AFMOBI AFJEFL "
    "AFPJDT AFPJTM AFSJDT AFSJTM AFWORK AFPGID AFLADT",
    false};

// Only the company flag is set, so the head office gets no store code, and neither the key nor the
// list names a store column. CBSEQ tells rows apart within the company: a row that comes again
// with the same CBSEQ but another CBBAR updates the old one instead of joining it.
const TLocalCopy kCopyF0170{
    "Loc_Loadf0170", "F0170", "GP_SELECT_F0170_ORIALL", nullptr, kCopyCompany,
    TCopyPattern::FullOrIncremental, "CBCMCD CBSEQ", "CBCMCD", nullptr,
    "CBSEQ CBADNB CBBAR CBDATE CBPRFL CBWORK CBPGID CBLADT",
    false};

// F0180SEQ does not identify a row by itself: the same number under two values of F0180FAMT makes
// two local rows. F0180STBAR and F0180EDBAR are outside the key, so changed values for them
// overwrite the stored ones when merging.
const TLocalCopy kCopyF0180{
    "Loc_Loadf0180", "F0180", "GP_SELECT_F0180_ORIALL", nullptr, kCopyCompany,
    TCopyPattern::FullOrIncremental, "F0180CMCD F0180FAMT F0180SEQ", "F0180CMCD", nullptr,
    "F0180FAMT F0180SEQ F0180STBAR F0180EDBAR F0180DATE F0180WORK F0180PGID F0180LADT "
    "f0180sifl",
    false};

// Failures of this copy are logged as "TDM.cds_loadF0250 Error:", so the log name cannot be
// derived from the table's name. DPDATE is no part of the key: a row whose date changed at the
// head office still finds its local row by DPSEQ and is updated.
const TLocalCopy kCopyF0250{
    "cds_loadF0250", "F0250", "GP_SELECT_F0250_ORIALL", nullptr, kCopyCompany | kCopyStore,
    TCopyPattern::FullOrIncremental, "DPCMCD DPBUUT DPSEQ", "DPCMCD", nullptr,
    "DPBUUT DPSEQ DPDATE DPADNB DPBIGO DPDAMT DPDCRT DPAMT DPNDMT DPMESU DPDOFL DPDCFL DPEDFL "
    "DPGUBN DPSDFL DPSTDT DPEDDT DPLIDT DPBAR DPPDFL DPJEFL DPPJDT DPPJTM DPSJDT DPSJTM "
    "DPWORK DPPGID DPLADT DPCPTP DPCPCRYN DPCPBFDT DPSMSTXT0 DPSMSTXT1 DPSMSTXT2 DPSMSYN "
    "DPANVTXT0 DPANVTXT DPTelNo",
    false};

// TIDATE and TIHATY are in the key beside TISEQ, so the same TISEQ on another TIDATE is another
// row. For the same reason a row whose TIDATE changed at the head office is appended by a merge,
// and the local row under the former date is not matched.
const TLocalCopy kCopyF4400{
    "Loc_Loadf4400", "F4400", "GP_SELECT_F4400_ORIALL", nullptr, kCopyCompany | kCopyStore,
    TCopyPattern::FullOrIncremental, "TICMCD TIBUUT TIDATE TIHATY TISEQ", "TICMCD", nullptr,
    "TIBUUT TIDATE TIHATY TISEQ TIFSEQ TIBAR TIBASA TIFOFL TICHDATE TIIBDATE TIADNB TIAMT "
    "TIDCRT TIMESU TIRESA TISUNG TISTDT TIEDDT TIBIGO TIEDFL TIYBAR TIHPSQ TIMEBUUT TIPOID "
    "TIMEDATE TIMENUMB TICHDA TINPOI TIJEFL TIPJDT TIPJTM TISJDT TISJTM TITMP1 TIWORK TIPGID "
    "TILADT TIGiftBar",
    false};
