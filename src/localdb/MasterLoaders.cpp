// The head-office loaders of the master tables other than the items: each
// reads its procedure's rows, refills its in-memory table and keeps its local
// copy in step, row by row, in one local transaction (all rows or none, so a
// failure leaves the copy the offline twin then loads whole). One pattern,
// driven by the table of loaders below; the common codes add an incremental
// path of their own.
#include "localdb/MasterLoaders.h"

#include "engine/uKV_DataModule.h"

#include "config/MyConfig.h"
#include "localdb/MasterLoadersLocalCopy.h"
#include "localdb/MasterTablesFill.h"
#include "platform/Log.h"

#include <exception>
#include <functional>
#include <initializer_list>

namespace {

// Local columns that take the received column of the same name.
QVector<TCopyColumn> received(std::initializer_list<const char*> names, bool wholeNumber = false)
{
    QVector<TCopyColumn> columns;
    for (const char* name : names)
        columns.push_back({name, name, wholeNumber});
    return columns;
}

// The local column that holds the terminal's company code.
QVector<TCopyColumn> company(const char* column)
{
    return {{column, nullptr}};
}

struct TMasterLoader {
    const char* method;                    // the log line's name
    const char* procedure;
    const char* companyParam;
    const char* storeParam;
    bool businessDate;                     // also @A_DATE, the business date "yyyymmdd"
    TVirtualTable TDM::*table;
    const char* localTable;
    QVector<TCopyColumn> columns;
    QVector<TCopyLookup> lookup;
    TSourceMap source;
    bool sparseProgress = false;           // the detail line moves about ten times only
};

const TMasterLoader kTypeA{
    "LoadTypeA", "GP_SELECT_F0060_POS_TYPEA", "@A_CMCD", "@A_BUUT", false, &TDM::vtb_ITK1, "F0060",
    company("GKCMCD") + received({"GKBUUT", "GKITTY", "GKGKID", "GKDJGU", "GKSEQ", "GKNAME", "GKUSFL", "GKLADT"}),
    {{"GKCMCD", nullptr}, {"GKBUUT", "GKBUUT"}, {"GKITTY", "GKITTY"}, {"GKGKID", "GKGKID"}, {"GKDJGU", "GKDJGU"}},
    {}};

const TMasterLoader kTypeB{
    "LoadTypeB", "GP_SELECT_F0061_POS_TYPEB", "@A_CMCD", "@A_BUUT", false, &TDM::vtb_ITK2, "F0061",
    company("MKCMCD")
        + received({"MKBUUT", "MKITTY", "MKGKID", "MKMKID", "MKDJGU", "MKSEQ", "MKNAME", "MKUSFL", "MKLADT"}),
    {{"MKCMCD", nullptr}, {"MKBUUT", "MKBUUT"}, {"MKITTY", "MKITTY"}, {"MKGKID", "MKGKID"},
     {"MKMKID", "MKMKID"}, {"MKDJGU", "MKDJGU"}},
    {}};

// The pattern is found by its name; the stored name keeps its blanks, so both
// sides are compared without them (else a name ending in a blank would be
// added again at every load).
const TMasterLoader kDcPtnM{
    "LoadDcPtnM", "GP_SELECT_F0250_POS_PTTN", "@A_CMCD", "@A_BUUT", false, &TDM::vtb_PtnM, "Fptnm",
    received({"DPSEQ", "DPBIGO", "DPDAMT", "DPAMT", "DPDCRT", "DPMESU", "DPDOFL", "DPDCFL", "DPEDFL", "DPSTDT",
              "DPEDDT", "DPBAR", "DPLADT", "DPGUBN", "DPDTL", "DPSDFL", "DPNDMT", "DPADNB", "DPLIDT", "DPPDFL"}),
    {{"DPBIGO", "DPBIGO", true}},
    {}};

const TMasterLoader kDcPtnD{
    "LoadDcPtnD", "GP_SELECT_F0251_POS_PTNDTL", "@A_CMCD", "@A_BUUT", false, &TDM::vtb_PtnD, "FPtnD",
    received({"DISEQ", "DIITNB", "DIDAMT", "DIDCRT", "DIDOFL", "DIDCFL", "DIAMT", "DISTDT", "DIEDDT", "DILADT"}),
    {{"DIITNB", "DIITNB"}, {"DISEQ", "DISEQ"}},
    {{}, {QStringLiteral("DION")}, {}},
    true};

const TMasterLoader kSetMst{
    "LoadSetMst", "GP_SELECT_F0281_POS_SETGRP", "@A_CMCD", "@A_BUUT", false, &TDM::vtb_SetGrp, "F0281",
    company("IDCMCD") + received({"IDBUUT", "IDITNB", "IDGPNM", "IDWORK", "IDPGID", "IDLADT"})
        + received({"IDSEQ", "IDQTY", "IDNQTY", "IDHQTY", "IDUPRC"}, true),
    {{"IDCMCD", nullptr}, {"IDBUUT", "IDBUUT"}, {"IDSEQ", "IDSEQ"}, {"IDITNB", "IDITNB"}},
    {}};

const TMasterLoader kSetDtl{
    "LoadSetDtl", "GP_SELECT_F0282_POS_SETDTL", "@A_CMCD", "@A_BUUT", false, &TDM::vtb_SetDtl, "F0282",
    company("ISCMCD") + received({"ISBUUT", "ISITNB", "ISGUCD", "ISWORK", "ISPGID", "ISLADT"})
        + received({"ISSEQ", "ISCSEQ", "ISQTY", "ISUPRC", "ISAPRC"}, true),
    {{"ISCMCD", nullptr}, {"ISBUUT", "ISBUUT"}, {"ISSEQ", "ISSEQ"}, {"ISITNB", "ISITNB"}, {"ISGUCD", "ISGUCD"}},
    {}};

const TMasterLoader kOPOM{
    "LoadOPOM", "GP_SELECT_F0210_POS_OPOM", "@NHCMCD", "@NHBUUT", false, &TDM::vtb_OPOM, "F0210",
    received({"NHCMCD", "NHBUUT", "NHBIGO", "NHAMGU", "NHHERS", "NHSTDT", "NHEDDT", "NHFLAG"})
        + received({"NHSEQ", "NHAMT"}, true),
    {{"NHCMCD", nullptr}, {"NHBUUT", "NHBUUT"}, {"NHSEQ", "NHSEQ"}},
    {{}, {QStringLiteral("APON")}, {}}};

const TMasterLoader kOPOD{
    "LoadOPOD", "GP_SELECT_F0211_POS_OPOD", "@NDCMCD", "@NDBUUT", false, &TDM::vtb_OPOD, "FOPOD",
    received({"NDCMCD", "NDBUUT", "NDITNB", "NDNAME", "NDFLAG", "NDHNQY", "NDQTY", "NDUPRC"})
        + received({"NDSEQ", "NDNUMB"}, true),
    {{"NDCMCD", nullptr}, {"NDBUUT", "NDBUUT"}, {"NDSEQ", "NDSEQ"}, {"NDNUMB", "NDNUMB"}},
    {}};

// One local row per company and store: it ends with the last rule received.
const TMasterLoader kEVTC{
    "LoadEVTC", "GP_SELECT_F4410_EVENTSEARCH", "@A_CMCD", "@A_BUUT", true, &TDM::vtb_evt_coupon, "Fevt_coupon",
    received({"CMCD", "BUUT", "DATE", "STDD", "EDDD", "ITTY", "PGKI", "PMKI", "UPDCHK", "DBLCHK", "TASACHK",
              "CUTDECIMAL", "CUTCASE", "MEMO", "TERMGBN", "STDATE"})
        + QVector<TCopyColumn>{{"STTM", "EVSTTM"}, {"EDTM", "EVEDTM"}}
        + received({"TERM", "CRDSVPT", "CSHSVPT", "RCVCRDPT", "RCVCSHPT", "TERM2", "LMTAMT", "STDAY", "FIXAMT",
                    "PERCNT"},
                   true),
    {{"CMCD", nullptr}, {"BUUT", "BUUT"}},
    EventCouponSource(true)};

// The local item code holds 4 characters: the look-up compares the code as
// stored, so a longer code finds its row again instead of adding it anew.
const TMasterLoader kCKST{
    "LoadCKST", "GP_SELECT_F0201_POS_COOKST", "@A_CMCD", "@A_BUUT", false, &TDM::vtb_CKST, "FCKST",
    received({"IRITNB", "IRJORI"}),
    {{"IRITNB", "IRITNB"}, {"IRJORI", "IRJORI"}},
    {}};

const QVector<TCopyLookup> kCommonCodeLookup{{"CDCMCD", nullptr}, {"CDGUCD", "CDGUCD"}, {"CDSSCD", "CDSSCD"}};

QVector<TCopyColumn> commonCodeColumns()
{
    return company("CDCMCD")
           + received({"CDGUCD", "CDSSCD", "CDNAME", "CDSNAM", "CDUSFL", "CDLADT", "CDKHM1", "CDKHM2", "CDKHM3",
                       "CDKHM4", "CDKHM5", "CDKHM6", "CDKHM7", "CDKHM8", "CDKHM9", "CDKHM10"});
}

void logError(const char* method, const std::exception& e)
{
    UpdateLog(QStringLiteral("TDM.%1 Error:%2").arg(QLatin1String(method), QString::fromUtf8(e.what())));
}

// The pattern: fetch, then refill the in-memory table and write the local
// copy row by row. Nothing is emptied when the fetch fails.
bool LoadAndCopy(TDM& dm, TVirtualTable& table, const char* method, const std::function<TRowSet()>& fetch,
                 const char* localTable, const QVector<TCopyColumn>& columns, const QVector<TCopyLookup>& lookup,
                 const TSourceMap& source, bool sparseProgress, const QString& readingText)
{
    if (!table.Active())
        return false;
    try {
        LoadProgress::Preparing();
        TRowSet rows = fetch();
        TRowFiller filler(table, rows.Columns(), source);
        TLocalCopyWriter copy(dm.LocalConnection(), QString::fromLatin1(localTable), columns, lookup);
        TControlsOff controlsOff(table);
        table.EmptyTable();
        table.First();
        const int count = rows.RowCount();
        LoadProgress::Reading(readingText, count);
        TLocalTransaction transaction(dm.LocalConnection());
        for (int i = 0; !rows.Eof(); rows.Next(), ++i) {
            filler.Append(rows);
            if (!sparseProgress || LoadProgress::Due(i, count))
                LoadProgress::Position(table.RecordCount());
            copy.Write(rows);
        }
        transaction.Commit();
        LoadProgress::Done(count);
        return true;
    } catch (const std::exception& e) {
        logError(method, e);
        return false;
    }
}

bool Load(TDM& dm, const TMasterLoader& l)
{
    const auto fetch = [&dm, &l] {
        TProcParams params{Param(QString::fromLatin1(l.companyParam), gConfig.CompanyCode),
                           Param(QString::fromLatin1(l.storeParam), gConfig.StoreCode)};
        if (l.businessDate)
            params << Param(QStringLiteral("@A_DATE"), gConfig.StartDate.toString(QStringLiteral("yyyyMMdd")));
        return dm.ServerProc(QString::fromLatin1(l.procedure), params);
    };
    return LoadAndCopy(dm, dm.*l.table, l.method, fetch, l.localTable, l.columns, l.lookup, l.source,
                       l.sparseProgress, l.sparseProgress ? LoadProgress::kReadingSpaced : LoadProgress::kReading);
}

} // namespace

QString HeadOfficeCommonCodeQuery()
{
    return QStringLiteral("SELECT CDGUCD, CDSSCD, CDNAME, CDSNAM, CDUSFL, CDLADT, CDKHM1, CDKHM2, CDKHM3, CDKHM4, "
                          "CDKHM5, CDKHM6, CDKHM7, CDKHM8, CDKHM9, CDKHM10 FROM F0011 "
                          "WHERE CDCMCD = :A_CMCD AND (CDUSFL = 0 OR CDUSFL IS NULL) ORDER BY CDGUCD, CDSSCD");
}

bool TDM::LoadTypeA() { return Load(*this, kTypeA); }
bool TDM::LoadTypeB() { return Load(*this, kTypeB); }
bool TDM::LoadDcPtnM() { return Load(*this, kDcPtnM); }
bool TDM::LoadDcPtnD() { return Load(*this, kDcPtnD); }
bool TDM::LoadSetMst() { return Load(*this, kSetMst); }
bool TDM::LoadSetDtl() { return Load(*this, kSetDtl); }
bool TDM::LoadOPOM() { return Load(*this, kOPOM); }
bool TDM::LoadOPOD() { return Load(*this, kOPOD); }
bool TDM::LoadEVTC() { return Load(*this, kEVTC); }
bool TDM::LoadCKST() { return Load(*this, kCKST); }

// Before the first recorded download the codes are loaded like the other
// tables. Afterwards the received codes are merged into the local copy, all
// or none (a failure there is only logged) and the in-memory table is rebuilt from the
// whole local copy, codes out of use included.
bool TDM::LoadCmCode()
{
    const auto fetch = [this] {
        return ServerQuery(HeadOfficeCommonCodeQuery(), {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode)});
    };
    if (DOWNDT < QLatin1String("2000-01-01"))
        return LoadAndCopy(*this, vtb_CMCD, "LoadCmCode", fetch, "F0011", commonCodeColumns(), kCommonCodeLookup,
                           {}, false, LoadProgress::kReading);

    if (!vtb_CMCD.Active())
        return false;
    try {
        TRowSet rows = fetch();
        LoadProgress::Preparing();
        TLocalCopyWriter copy(LocalConnection(), QStringLiteral("F0011"), commonCodeColumns(), kCommonCodeLookup);
        const int count = rows.RowCount();
        TLocalTransaction transaction(LocalConnection());   // one flush to the disk, not one a code
        for (int i = 0; !rows.Eof(); rows.Next(), ++i) {
            copy.Write(rows);
            if (LoadProgress::Due(i, count))
                LoadProgress::Position(vtb_CMCD.RecordCount());
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        logError("LoadF0011", e);
    }

    if (!vtb_CMCD.Active())
        return false;
    try {
        TRowSet rows = LocalQuery(QStringLiteral("SELECT CDGUCD, CDSSCD, CDNAME, CDSNAM, CDLADT FROM F0011 "
                                                 "WHERE CDCMCD = :A_CMCD"),
                                  {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode)});
        LoadProgress::Preparing();
        TRowFiller filler(vtb_CMCD, rows.Columns());
        TControlsOff controlsOff(vtb_CMCD);
        vtb_CMCD.EmptyTable();
        vtb_CMCD.First();
        const int count = rows.RowCount();
        LoadProgress::Reading(LoadProgress::kReadingSpaced, count);
        for (int i = 0; !rows.Eof(); rows.Next(), ++i) {
            filler.Append(rows);
            if (LoadProgress::Due(i, count))
                LoadProgress::Position(vtb_CMCD.RecordCount());
        }
        LoadProgress::Done(count);
        return true;
    } catch (const std::exception& e) {
        logError("Loadcmcd", e);
        return false;
    }
}
