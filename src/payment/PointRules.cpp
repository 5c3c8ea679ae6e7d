/*
 * Works out point amounts and changes the bill's point rows in vtb_SST. ProposedPoints gives the
 * value for the points field when it is touched, and AllowedPoints turns a typed value into one
 * the settings permit; in both a fixed share takes precedence over a maximum share. The two row
 * functions work through TDM: ForcedPointRow writes a "012" row marked "2", and
 * CancelChosenPointRow removes such a row without asking the network.
 */
#include "payment/PointRules.h"

#include "config/MaintenanceSettings.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/CardMask.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "records/ApprovalPoints.h"
#include "platform/uKV_Common.h"

#include <algorithm>

namespace {

constexpr quint8 kManagerRight = 6;

Currency Percent(Currency amount, double ratio)
{
    return (amount * (ratio / 100)).roundWon();
}

// Lowered to the amount and then to the usable points, where it exceeds them.
Currency Capped(Currency points, Currency amount, Currency usable)
{
    return std::min({points, amount.roundWon(), usable.roundWon()});
}

} // namespace

QString PointCardData(const QString& cardNo, const QString& yy, const QString& mm)
{
    return cardNo.size() < 18 ? cardNo + QLatin1Char('=') + yy + mm : cardNo;
}

// A fixed share that does not fit gives nothing, while a maximum share is lowered: with an amount
// of 60000, 5000 usable and 10 percent, staticRatio proposes 0 and maxRatio 5000. Without either
// setting the field's present value is kept, within the same limits.
Currency ProposedPoints(Currency amount, Currency usable, Currency current, TPointRatios ratios)
{
    if (usable < Currency(kLeastUsablePoints))
        return Currency();
    const Currency whole = amount.truncWon();
    if (ratios.staticRatio > 0) {
        const Currency share = Percent(whole, ratios.staticRatio);
        return share > amount || share > usable ? Currency() : share;
    }
    if (ratios.maxRatio > 0)
        return Capped(Percent(whole, ratios.maxRatio), amount, usable);
    return Capped(current.truncWon(), amount, usable);
}

// With staticRatio set, a typed value other than 0 just says that points are to be used, and the
// share replaces it. With maxRatio 20, 8000 typed on an amount of 30000 becomes 6000, and then
// 5000 if no more are usable.
Currency AllowedPoints(Currency typed, Currency amount, Currency usable, TPointRatios ratios)
{
    if (usable < Currency(kLeastUsablePoints))
        return Currency();
    if (ratios.staticRatio > 0) {
        if (typed == Currency())
            return Currency();
        const Currency share = Percent(amount, ratios.staticRatio);
        return share > amount || share > usable ? Currency() : share;
    }
    Currency points = typed.truncWon();
    if (ratios.maxRatio > 0)
        points = std::min(points, Percent(amount, ratios.maxRatio));
    return Capped(points, amount, usable);
}

bool CancelChosenPointRow(TDM& dm, QString& asMsg)
{
    TVirtualTable& sst = dm.vtb_SST;
    if (!sst.Active() || sst.IsEmpty())
        return false;
    const QString type = sst.FieldByName(QStringLiteral("TYPE")).AsString();
    if (type != u"012" && type != u"013")
        return false;
    // The request below may add a row and move the cursor, so the chosen row is marked beforehand.
    const TVirtualTable::TBookmark chosen = sst.GetBookmark();
    if (sst.FieldByName(QStringLiteral("SSTYPE")).AsString() == u"2") {
        dm.DelSST(sst.FieldByName(QStringLiteral("SEQ")).AsInteger());
        dm.SaveSaleSst();
        return true;
    }
    const bool use = type == u"012";
    // Counted before the request, to tell afterwards whether it added a row.
    const int before = sst.RecordCount();
    int current = 0;
    int total = 0;
    const bool approved = RequestApprovalPoints(
        dm, use ? 8 : 6, sst.FieldByName(QStringLiteral("AMOUNT")).AsCurrency(),
        sst.FieldByName(QStringLiteral("VAT")).AsCurrency(), sst.FieldByName(QStringLiteral("CARD_NO")).AsString(),
        QStringLiteral("%1").arg(sst.FieldByName(QStringLiteral("DVDT")).AsInteger(), 2, 10, QLatin1Char('0')),
        sst.FieldByName(QStringLiteral("APPROVAL_NO")).AsString(), sst.FieldByName(QStringLiteral("SSTDATE")).AsString(),
        QString(), use ? QStringLiteral("1") : QString(), false, Clock().now(), asMsg, current, total);
    if (!approved)
        return false;
    // The cancellation the network booked goes with the row it cancels.
    if (sst.RecordCount() > before) {
        // The added row is taken to be the last one. Going there leaves the chosen row, which is
        // why the bookmark is needed for the second deletion.
        sst.Last();
        dm.DelSST(sst.FieldByName(QStringLiteral("SEQ")).AsInteger());
    }
    if (sst.GotoBookmark(chosen))
        dm.DelSST(sst.FieldByName(QStringLiteral("SEQ")).AsInteger());
    dm.SaveSaleSst();
    return true;
}

bool ForcedPointRow(TDM& dm, const QString& cardNo, Currency points)
{
    if (!dm.CheckLogin(kManagerRight, true)) {
        dm.UnCheckLogin();
        return false;
    }
    // Read before UnCheckLogin, while the login just checked still stands, because the log line at
    // the end names this user. Without a temporary ID it is the regular user.
    const QString who = gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
    dm.UnCheckLogin();
    const QString card = cardNo.isEmpty() ? QString() : MaskCardNo(cardNo);
    const QString brand = gMaintenance.PointCardBrand;
    const bool written = dm.UpsertSST(QStringLiteral("012"), QStringLiteral("2"), QString(), card,
                                      Clock().now().toString(QStringLiteral("yyyyMMdd")), QString(), QString(),
                                      QString(), brand, QString(), brand, QString(), QString(), QString(), points,
                                      Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
    if (written)
        UpdateLog(QStringLiteral("포인트카드 강제처리: 사용자 %1, 금액 %2").arg(who).arg(points.wholeWon()));
    return written;
}
