// The stored sales read back for the past receipts screen: the layouts of
// the twelve result sets of TDM, their procedures, the set in use and the
// payment-kind filter of the sale list.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/MasterTablesFill.h"
#include "platform/RowSet.h"
#include "records/PastSaleByKey.h"

#include <stdexcept>

namespace {

using TRole = TDM::TPastSaleRole;
using T = TFieldType;

struct TColumn {
    const char* name;
    TFieldType type;
    int size;
};

// The columns of each role, as its procedure returns them.
const std::vector<TColumn>& Columns(TRole role)
{
    static const std::vector<TColumn> mst{
        {"SEQ", T::Integer, 0},       {"SHCMCD", T::String, 4},     {"SHBUUT", T::String, 4},
        {"SHPOID", T::String, 2},     {"SHDATE", T::String, 8},     {"SHNUMB", T::Integer, 0},
        {"SHYBAR", T::String, 16},    {"SIGAN", T::String, 14},     {"ABNAME", T::String, 50},
        {"TOT_AMT", T::Integer, 0},   {"TOT_MECHUL", T::Integer, 0}, {"RETRUNED", T::Integer, 0},
        {"CMMT", T::String, 6},       {"SHPNTY", T::String, 3},     {"SHADNB", T::String, 8},
        {"SHFLR", T::Smallint, 0},    {"SHTANB", T::Smallint, 0},   {"SHAMT", T::Integer, 0},
        {"SHCUAT", T::Integer, 0},    {"SHJPOI", T::Integer, 0},    {"SHGAMT", T::Integer, 0},
        {"SHTAX", T::Integer, 0},     {"SHDAMT", T::Integer, 0},    {"SHSAMT", T::Integer, 0},
        {"SHBMNY", T::Integer, 0},    {"SHKSRM", T::Integer, 0},    {"SHNAMT", T::Integer, 0},
        {"SHPJAN", T::Integer, 0},    {"SHMJAN", T::Integer, 0},    {"SHSJAN", T::Integer, 0},
        {"TTA", T::Integer, 0},       {"NALJA", T::DateTime, 0},    {"SHEDTT", T::DateTime, 0},
        {"SHjumu", T::String, 8},     {"jumu_name", T::String, 100}, {"CH1", T::Integer, 0},
        {"CH2", T::Integer, 0},       {"CH3", T::Integer, 0},       {"CH4", T::Integer, 0},
        {"CH5", T::Integer, 0},       {"CH6", T::Integer, 0},       {"CH7", T::Integer, 0},
        {"CH8", T::Integer, 0},       {"CH9", T::Integer, 0},       {"CHA", T::Integer, 0},
        {"checkcard", T::Integer, 0}, {"SHENTT", T::DateTime, 0}, {"SHGOTY", T::String, 3},
        {"SHGOAG", T::String, 3},     {"SHFCNT", T::Integer, 0},    {"SHMCNT", T::Integer, 0},
        {"SHCCNT", T::Integer, 0}};
    static const std::vector<TColumn> dtl{
        {"SDSEQ", T::Integer, 0},    {"sditnb", T::String, 6},    {"itnb_name", T::String, 200},
        {"SDPRC", T::Currency, 0},   {"SDQTY", T::Float, 0},      {"SDIQTY", T::Float, 0},
        {"SDAMT", T::Currency, 0},   {"SDDAMT", T::Currency, 0},  {"SDCUAT", T::Currency, 0},
        {"SDSAMT", T::Currency, 0},  {"SDGUBN", T::String, 1},    {"sdhers", T::String, 20},
        {"SDKSGU", T::String, 3},    {"SDOCFL", T::Smallint, 0},  {"SDPRC1", T::Currency, 0},
        {"SDPRC2", T::Currency, 0},  {"SDPRC3", T::Currency, 0},  {"SDGAMT", T::Currency, 0},
        {"SDTAX", T::Currency, 0},   {"SDJORI", T::String, 3},    {"SDPSRT", T::Float, 0},
        {"SDUNIT", T::String, 3},    {"SDCUQY", T::Float, 0},     {"DAMT", T::Currency, 0},
        {"IMHIFL", T::Smallint, 0},  {"IMPOFL", T::Smallint, 0}};
    static const std::vector<TColumn> sst{
        {"SSSEQ", T::Integer, 0},    {"SSSIFL", T::Smallint, 0},  {"ssgubn", T::String, 1},
        {"SSKYTY", T::String, 3},    {"SSSYTY", T::String, 1},    {"SSCARD1", T::String, 20},
        {"SSCARD2", T::String, 200}, {"SSAMT", T::Integer, 0},    {"SSDCRT", T::Float, 0},
        {"SSSYDT", T::String, 8},    {"SSYUKI", T::String, 4},    {"SSHAKI", T::Integer, 0},
        {"SSYINB", T::String, 12},   {"SSBACD", T::String, 4},    {"SSMECD", T::String, 4},
        {"SSMENM", T::String, 20},   {"SSBANM", T::String, 20},   {"SSDANB", T::String, 10},
        {"SSADNB", T::String, 8},    {"SSMESU", T::Integer, 0},   {"SSbar", T::String, 30},
        {"SSOKJU", T::Integer, 0},   {"SSOKSA", T::Integer, 0},   {"SSOKJA", T::Integer, 0},
        {"SSSEQ1", T::Integer, 0}};
    static const std::vector<TColumn> ord{
        {"OBDATE", T::String, 8},   {"OBJTM", T::DateTime, 0},  {"OBYTM", T::DateTime, 0},
        {"OBJUGU", T::String, 1},   {"OBJUMU", T::String, 8},   {"OBJUPE", T::String, 30},
        {"OBJUTL", T::String, 20},  {"OBJUMB", T::String, 20},  {"OBRPER", T::String, 30},
        {"OBTEL", T::String, 20},   {"OBMOBI", T::String, 20},  {"OBZIP", T::String, 7},
        {"OBADDR", T::String, 200}, {"OBBIGO", T::String, 200}};
    static const std::vector<TColumn> mmo{
        {"KMSEQ", T::Integer, 0}, {"KMSEQ1", T::Integer, 0}, {"KMJUME", T::String, 3},
        {"KMBIGO", T::String, 200}, {"KMITNB", T::String, 6}};
    static const std::vector<TColumn> dcm{
        {"TIHATY", T::String, 3},  {"TISEQ", T::Integer, 0},   {"TIBUUT", T::String, 4},
        {"TIDATE", T::String, 8},  {"TIHPSQ", T::Integer, 0},  {"TIDCRT", T::Float, 0},
        {"TIEDFL", T::Smallint, 0}, {"TIADNB", T::String, 8},  {"dpbigo", T::String, 200},
        {"timesu", T::Integer, 0}, {"dc_total", T::Integer, 0}, {"tibar", T::String, 20},
        {"tiamt", T::Integer, 0},  {"cnt_giftcard", T::Integer, 0}};
    switch (role) {
    case TRole::Mst: return mst;
    case TRole::Dtl: return dtl;
    case TRole::Sst: return sst;
    case TRole::Ord: return ord;
    case TRole::Mmo: return mmo;
    case TRole::Dcm: return dcm;
    }
    throw std::invalid_argument("unknown past-sale role");
}

QString ProcedureOf(TRole role)
{
    switch (role) {
    case TRole::Mst: return QStringLiteral("GP_SELECT_F4100_POS_SALEMST");
    case TRole::Dtl: return QStringLiteral("GP_SELECT_F4101_POS_SALEDTL");
    case TRole::Sst: return QStringLiteral("GP_SELECT_F4102_POS_SALESST");
    case TRole::Ord: return QStringLiteral("GP_SELECT_F4104_POS_ORDER");
    case TRole::Mmo: return QStringLiteral("GP_SELECT_F4106_POS_KITCHEN_MSG");
    case TRole::Dcm: return QStringLiteral("GP_SELECT_F4400_POS_CPNLST");
    }
    throw std::invalid_argument("unknown past-sale role");
}

void DefineOnce(TVirtualTable& table, TRole role)
{
    if (table.FieldCount() > 0)
        return;
    for (const TColumn& c : Columns(role))
        table.AddField(QLatin1String(c.name), c.type, c.size);
}

// The set's rows become the procedure's; the filter stays as it was.
void Refill(TVirtualTable& table, TRole role, const TRowSet& rows)
{
    TControlsOff off(table);
    DefineOnce(table, role);
    if (!table.Active())
        table.Open();
    table.EmptyTable();
    TRowFiller filler(table, rows.Columns());
    TRowSet walk = rows;
    for (walk.First(); !walk.Eof(); walk.Next())
        filler.Append(walk);
    table.First();
}

} // namespace

TVirtualTable& TDM::PastSaleSet(TPastSaleRole aRole)
{
    const bool office = UseHeadOffice();
    switch (aRole) {
    case TPastSaleRole::Mst: return office ? cds_LoadSaleMst : asp_LoadSaleMst;
    case TPastSaleRole::Dtl: return office ? cds_LoadSaleDtl : asp_LoadSaleDtl;
    case TPastSaleRole::Sst: return office ? cds_LoadSaleSst : asp_LoadSaleSst;
    case TPastSaleRole::Ord: return office ? cds_LoadSaleOrd : asp_LoadSaleOrd;
    case TPastSaleRole::Mmo: return office ? cds_LoadSaleMMO : asp_LoadSaleMMO;
    case TPastSaleRole::Dcm: return office ? cds_LoadSaleDcm : asp_LoadSaleDcm;
    }
    throw std::invalid_argument("unknown past-sale role");
}

TDM::TPastSaleKey TDM::PastSaleKey()
{
    TVirtualTable& list = PastSaleSet(TPastSaleRole::Mst);
    if (!list.Active() || list.IsEmpty())
        return {};
    return {list.FieldByName("SHBUUT").AsString(), list.FieldByName("SHPOID").AsString(),
            list.FieldByName("SHDATE").AsString(), list.FieldByName("SHNUMB").AsInteger()};
}

namespace {

TRowSet Call(TDM& dm, TRole role, const TProcParams& params)
{
    const QString name = ProcedureOf(role);
    return dm.UseHeadOffice() ? dm.ServerProc(name, params) : dm.LocalProc(name + QStringLiteral("_local"), params);
}

// Closed after a failure: the screen shows what the sets hold.
template <class Load>
void Reopen(TVirtualTable& table, TRole role, Load load)
{
    table.Close();
    try {
        Refill(table, role, load());
    } catch (...) {
        table.Close();
        throw;
    }
}

} // namespace

void TDM::OpenPastSaleList(const TPastSaleSearch& aSearch)
{
    TVirtualTable& list = PastSaleSet(TPastSaleRole::Mst);
    ds_LoadSaleMst = &list;
    Reopen(list, TPastSaleRole::Mst, [&] {
        return Call(*this, TPastSaleRole::Mst,
                    {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                     Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                     Param(QStringLiteral("@A_DATE"), aSearch.date), Param(QStringLiteral("@A_POID"), gConfig.PosID),
                     Param(QStringLiteral("@A_SRWD"), aSearch.word), Param(QStringLiteral("@A_OPTN"), aSearch.option),
                     Param(QStringLiteral("@A_TIME"), aSearch.hour)});
    });
}

void TDM::OpenPastSaleRows(TPastSaleRole aRole, const TPastSaleKey& aKey)
{
    if (aRole == TPastSaleRole::Mst)
        throw std::invalid_argument("the sale list opens with OpenPastSaleList");
    // The coupon list names its keys after the coupon table.
    const bool coupons = aRole == TPastSaleRole::Dcm;
    const auto name = [&](const char* sale, const char* coupon) {
        return QLatin1String(coupons ? coupon : sale);
    };
    Reopen(PastSaleSet(aRole), aRole, [&] {
        return Call(*this, aRole,
                    {Param(name("@A_CMCD", "@ticmcd"), gConfig.CompanyCode), Param(name("@A_BUUT", "@timebuut"), aKey.store),
                     Param(name("@A_POID", "@tipoid"), aKey.pos), Param(name("@A_DATE", "@timedate"), aKey.date),
                     Param(name("@A_NUMB", "@timenumb"), aKey.number)});
    });
}

void TDM::FilterPastSaleList(int aKind)
{
    static const char* const kColumns[] = {nullptr, "CH1", "CH3", "CH2", "CHA", "CH4", "CH5", "CH6", "CH7"};
    TVirtualTable& list = PastSaleSet(TPastSaleRole::Mst);
    DefineOnce(list, TPastSaleRole::Mst);
    list.SetFiltered(false);
    if (aKind < 1 || aKind > 8) {
        list.SetFilter({});
        return;
    }
    const QString column = QLatin1String(kColumns[aKind]);
    // More than one kind: CHA above 1; any single kind: its count above 0.
    const int above = aKind == 4 ? 1 : 0;
    list.SetFilter([column, above](const TRecordView& row) { return row.Value(column).toLongLong() > above; });
    list.SetFiltered(true);
}

bool OpenPastSaleByKey(TDM& dm, const TDM::TPastSaleKey& key, const QString& receiptBarcode)
{
    TVirtualTable& list = dm.PastSaleSet(TRole::Mst);
    dm.ds_LoadSaleMst = &list;
    list.SetFiltered(false);
    Reopen(list, TRole::Mst, [&] {
        return Call(dm, TRole::Mst,
                    {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_BUUT"), key.store),
                     Param(QStringLiteral("@A_DATE"), key.date), Param(QStringLiteral("@A_POID"), key.pos),
                     Param(QStringLiteral("@A_SRWD"), receiptBarcode), Param(QStringLiteral("@A_OPTN"), 1),
                     Param(QStringLiteral("@A_TIME"), QString())});
    });
    if (!list.Locate(QStringLiteral("SHNUMB"), key.number))
        return false;
    for (TRole role : {TRole::Dtl, TRole::Sst, TRole::Ord, TRole::Mmo, TRole::Dcm})
        dm.OpenPastSaleRows(role, key);
    return true;
}
