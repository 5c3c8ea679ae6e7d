/*
 * Finds this terminal's last sale of the configured start date and loads it into the past-sale
 * sets. Number asks a stored procedure for the sale number, and Open uses it to place the list on
 * that sale, takes the sale's key from there and opens the detail sets with it. The list must
 * therefore be opened and positioned before the key is read.
 */
#include "records/LastSale.h"

#include "config/MyConfig.h"
#include "platform/RowSet.h"

#include <stdexcept>

namespace LastSale {

int Number(TDM& dm)
{
    const TProcParams params{Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                             Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                             Param(QStringLiteral("@A_poid"), gConfig.PosID),
                             Param(QStringLiteral("@A_date"), gConfig.StartDate.toString(QStringLiteral("yyyyMMdd")))};
    const TRowSet rows = dm.UseHeadOffice() ? dm.ServerProc(QStringLiteral("GP_select_F4100_before"), params)
                                            : dm.LocalProc(QStringLiteral("GP_select_F4100_before_local"), params);
    // A day without sales is answered by a row holding 0, so an empty result is treated as a
    // failure.
    if (rows.IsEmpty())
        throw std::runtime_error("no last sale number returned");
    return rows.FieldByName(QStringLiteral("shnumb")).AsInteger();
}

bool Open(TDM& dm)
{
    using R = TDM::TPastSaleRole;
    const int number = Number(dm);
    if (number <= 0)
        return false;
    TDM::TPastSaleSearch search;
    search.date = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
    TVirtualTable& list = dm.PastSaleSet(R::Mst);
    list.SetFiltered(false);
    dm.OpenPastSaleList(search);
    if (!list.Locate(QStringLiteral("SHNUMB"), number))
        return false;
    const TDM::TPastSaleKey key = dm.PastSaleKey();
    for (R role : {R::Dtl, R::Sst, R::Ord, R::Mmo, R::Dcm})
        dm.OpenPastSaleRows(role, key);
    return true;
}

}  // namespace LastSale
