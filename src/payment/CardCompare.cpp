/*
 * Holds one comparer for the whole process; CompareCard empties swiped before asking it, so
 * earlier text never lingers.
 */
#include "payment/CardCompare.h"

namespace {
TCardCompare& Installed()
{
    static TCardCompare compare;
    return compare;
}
} // namespace

void InstallCardCompare(TCardCompare compare) { Installed() = std::move(compare); }

bool CompareCard(const QString& cardNo, QString& swiped)
{
    swiped.clear();
    return Installed() && Installed()(cardNo, swiped);
}
