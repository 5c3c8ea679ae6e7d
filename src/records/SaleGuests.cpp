/*
 * Derives a sale's guest counts from the bill header and holds the installed callback that tells
 * whether the rest stays open.
 */
#include "records/SaleGuests.h"

#include "platform/VirtualTable.h"

#include <utility>

namespace {

std::function<bool()>& Installed()
{
    static std::function<bool()> restStaysOpen;
    return restStaysOpen;
}

} // namespace

TSaleGuests SaleGuests(TVirtualTable& mst, bool restStaysOpen)
{
    if (restStaysOpen)
        return {};
    const auto count = [&mst](const char* field) { return qint64(mst.FieldByName(QLatin1String(field)).AsInteger()); };
    const qint64 all = count("CUST_CNT"), men = count("CUST_CNT2"), women = count("CUST_CNT3");
    // Counts of 0, 0, 0 become 1, 0, 0, but 0, 2, 1 stays as it is.
    return {all + men + women != 0 ? all : 1, men, women};
}

void InstallRestStaysOpen(std::function<bool()> restStaysOpen)
{
    Installed() = std::move(restStaysOpen);
}

bool RestStaysOpen()
{
    return Installed() && Installed()();
}
