/*
 * Confirms coupons over the lines held in the discount work copy and records, in the item coupons
 * with new units, which bill lines they belong to. Confirm notes the work copy's indices first,
 * moves the rows back, translates those indices into the bill's and writes them to DPIDX before
 * the patterns run again. Lines turns such a text back into a set of indices.
 */
#include "engine/ProductCouponLinks.h"

#include "engine/DiscountPatternRows.h"
#include "engine/LineEdits.h"
#include "engine/WorkCopyReturns.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"

#include <QList>
#include <QStringList>

#include <exception>
#include <stdexcept>

using namespace DiscountPatternRows;

namespace ProductCouponLinks {

QSet<int> Lines(const QString& dpidx)
{
    QSet<int> lines;
    // Empty and non-numeric parts are skipped and repeats collapse: "12, 15,,x,12" gives the set
    // {12, 15}.
    for (const QString& part : dpidx.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int idx = part.trimmed().toInt(&ok);
        if (ok)
            lines.insert(idx);
    }
    return lines;
}

bool Confirm(TDM& dm)
{
    try {
        TVirtualTable& dsv = dm.vtb_DSV;
        TVirtualTable& dcm = dm.vtb_DCM;
        QList<int> setAside;
        if (dsv.Active()) {
            dsv.SetFiltered(false);
            for (dsv.First(); !dsv.Eof(); dsv.Next())
                setAside << IntOf(dsv, "ITEM_IDX");
        }
        QList<int> pending;   // SEQ of the item coupons with new units
        dcm.SetFiltered(false);
        for (dcm.First(); !dcm.Eof(); dcm.Next()) {
            // Has to be tested before DPOCNT takes DPCNT below, after which no row would show new
            // units; DPCNT 3 against DPOCNT 1 makes the coupon pending.
            if (FieldOf(dcm, "DPGUBN").AsString() == kLineKind && IntOf(dcm, "DPCNT") > IntOf(dcm, "DPOCNT"))
                pending << IntOf(dcm, "SEQ");
            dcm.Edit();
            FieldOf(dcm, "DPOCNT").SetAsInteger(IntOf(dcm, "DPCNT"));
            FieldOf(dcm, "DPON").SetAsBoolean(true);
            dcm.Post();
        }
        if (setAside.isEmpty())
            return true;
        if (!dm.DsvToDtl(-1, true, false))
            throw std::runtime_error("the work copy did not come back to the bill");
        QStringList keys;
        for (const int idx : setAside)
            keys << QString::number(ReturnedItemIdx(idx));
        for (const int seq : pending) {
            if (!dcm.Locate(QStringLiteral("SEQ"), seq))
                continue;
            const QString linked = FieldOf(dcm, "DPIDX").AsString();
            dcm.Edit();
            FieldOf(dcm, "DPIDX").SetAsString(linked.isEmpty() ? keys.join(u',') : linked + u',' + keys.join(u','));
            dcm.Post();
        }
        if (!dm.ApplyPtnDC())
            throw std::runtime_error("the patterns were not applied again");
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("ProductCouponLinks.Confirm Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace ProductCouponLinks
