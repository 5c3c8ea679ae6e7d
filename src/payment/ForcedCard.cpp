/*
 * Adds forced card payments to the bill's payment rows and removes them again; the kind "2" that
 * Book writes is what DropAll looks for in SSTYPE.
 */
#include "payment/ForcedCard.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/CardMask.h"
#include "platform/SystemClock.h"

namespace ForcedCard {

bool Book(const QString& cardNo, const QString& issuer, Currency amount)
{
    const QString masked = cardNo.isEmpty() ? QString() : MaskCardNo(cardNo);
    // The issuer's name also serves as the acquirer's name, while the expiry, approval number and
    // both codes stay empty.
    return DM->UpsertSST(QStringLiteral("003"), QStringLiteral("2"), QString(), masked,
                         Clock().now().toString(QStringLiteral("yyyyMMdd")), QString(), QString(), QString(), issuer,
                         QString(), issuer, QString(), gConfig.CnUserID, QString(), amount, Currency(), 0, 1, 0, 0, 0,
                         0, 0, true, false);
}

void DropAll()
{
    TVirtualTable& sst = DM->vtb_SST;
    // With the filter off, hidden rows are counted too. Counting down keeps a deletion from
    // shifting rows not yet visited.
    sst.SetFiltered(false);
    for (int n = sst.RecordCount(); n >= 1; --n)
        if (sst.RecordView(n).AsString(QStringLiteral("SSTYPE")) == u"2") {
            sst.SetRecNo(n);
            DM->DelSST(sst.FieldByName("SEQ").AsInteger());
        }
}

} // namespace ForcedCard
