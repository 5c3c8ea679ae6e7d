// The payment sums of the bill: every change of a payment row sums the rows
// by kind into vtb_MST, with the points that each kind of payment earns.
#include "config/MyConfig.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"

#include <QSet>

#include <algorithm>

namespace {

// Turns the payment rows of vtb_SST into the header's payment totals and answers what is still to
// pay. Each change of a row walks all rows again, adds them up by their TYPE code and, when points
// go by payment kind, works out the points earned. The result is posted into vtb_MST, whose
// before-post then derives change and balances. NetReceived, PaidIn, AmountDue, RestToPay and
// BillCovered read those posted figures and the "014" rows, so they hold only after the sums have
// run.
struct TPaymentSums {
    Currency received, cut, coupon, prepayment, receivable, deposit, change;
    qint64 pointsUsed = 0;
    qint64 pointsEarned = 0;
};

// Kinds that never count as money received: receivables, order deposits,
// the rounding cut and the kinds "019" and "022".
bool CountsAsReceived(const QString& type)
{
    // Any kind not listed counts, the change rows "016" included; NetReceived takes those off
    // again.
    static const QSet<QString> notReceived{QStringLiteral("014"), QStringLiteral("999"), QStringLiteral("998"),
                                           QStringLiteral("011"), QStringLiteral("019"), QStringLiteral("022")};
    return !notReceived.contains(type);
}

// The factor of the receivable point rates; a ratio of 0 means one to one.
double ReceivablePointFactor()
{
    return gConfig.PtChangeRatio > 0 ? double(gConfig.PtChangeRatio) : 1.0;
}

qint64 Points(Currency value)
{
    // Fractions of a won are dropped, so 12.9 gives 12 points.
    return value.truncWon().raw() / Currency::Scale;
}

// Whole points that one payment row earns when points go by payment kind.
// Most kinds earn their rate on the share of the bill that earns points
// (earning / bill); the receivable kinds earn on their own amount.
qint64 PaymentPoints(const QString& type, Currency amount, Currency earning, Currency bill,
                     const TDM::TScreenAmounts& screen)
{
    // With 10000 paid at a rate of 1 and 6000 of a 12000 bill earning, the share is 50. The bill
    // must not be 0, which the caller's pointsByKind ensures.
    const auto shareOf = [&](Currency base, double rate) { return base * rate / 100 * earning / bill; };
    if (type == QLatin1String("002"))
        return Points(shareOf(amount, gConfig.cashbillrt));
    if (type == QLatin1String("001") || type == QLatin1String("004"))
        return Points(shareOf(amount - screen.Stock1, gConfig.PtStoreCash));
    if (type == QLatin1String("003")) {
        // PtStoreDyCdpt stands in only when PtStore000 is set and the card rate itself is 0.
        const double rate = gConfig.PtStore000 > 0 && gConfig.PtStoreCard == 0 ? gConfig.PtStoreDyCdpt
                                                                                : double(gConfig.PtStoreCard);
        // Half a won is added before the cut, so card points are rounded where other kinds are
        // truncated: 12.5 gives 13, 12.4 gives 12.
        return Points(shareOf(amount, rate) + Currency::fromRaw(Currency::Scale / 2));
    }
    if (type == QLatin1String("005"))
        return Points(shareOf(amount, gConfig.PtStorePoint));
    if (type == QLatin1String("006") || type == QLatin1String("010"))
        return Points(shareOf(amount, gConfig.PtStoreCoupon));
    if (type == QLatin1String("007"))
        return Points(shareOf(amount, gConfig.PtStoreVoucher));
    if (type == QLatin1String("008"))
        return Points(shareOf(amount, gConfig.PtStorePrepay));
    // MisuInputFlag decides which of "009" and "014" earns, so the two never earn on the same
    // bill. "009" takes its base from the screen's StockIn1 instead of the row's amount.
    if (type == QLatin1String("009") && gConfig.MisuInputFlag)
        return Points(screen.StockIn1 * double(gConfig.PtStoreStock) / 100 * ReceivablePointFactor());
    if (type == QLatin1String("014") && !gConfig.MisuInputFlag)
        return Points(amount * double(gConfig.PtStoreStock) / 100 * ReceivablePointFactor());
    return 0;
}

void AddByKind(TPaymentSums& s, const QString& type, Currency amount)
{
    // "014" adds to the receivable and "009" takes from it: rows of 5000 and 2000 leave 3000.
    // Kinds without a branch, such as "001" or "003", show up only in the received sum.
    if (type == QLatin1String("011"))
        s.cut += amount;
    else if (type == QLatin1String("007") || type == QLatin1String("010"))
        s.coupon += amount;
    else if (type == QLatin1String("005"))
        s.pointsUsed += amount.wholeWon();
    else if (type == QLatin1String("008") || type == QLatin1String("015"))
        s.prepayment += amount;
    else if (type == QLatin1String("014"))
        s.receivable += amount;
    else if (type == QLatin1String("009"))
        s.receivable -= amount;
    else if (type == QLatin1String("999") || type == QLatin1String("998"))
        s.deposit += amount;
    else if (type == QLatin1String("016"))
        s.change += amount;
}

} // namespace

void TDM::vtb_SSTAfterPost()
{
    const QString change = QStringLiteral("016");
    const bool returnBill = vtb_MST.FieldByName(QStringLiteral("RT_ON")).AsBoolean();
    const Currency bill = vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency();
    const Currency earning = vtb_MST.FieldByName(QStringLiteral("PTONSUM")).AsCurrency();
    // Also keeps PaymentPoints from dividing by a bill of 0.
    const bool pointsByKind = gConfig.PtMode == u'1' && bill != Currency();
    TPaymentSums s;
    QString lastType;
    Currency lastAmount;
    if (vtb_SST.Active()) {
        vtb_SST.SetFiltered(false);
        const int count = vtb_SST.RecordCount();
        for (int recNo = 1; recNo <= count; ++recNo) {
            const TRecordView row = vtb_SST.RecordView(recNo);
            const QString type = row.AsString(QStringLiteral("TYPE"));
            const Currency amount = row.AsInteger(QStringLiteral("AMOUNT"));
            // Remembered before a cancelled row is skipped, so the coupon test below looks at the
            // last row whether it counts or not.
            lastType = type;
            lastAmount = amount;
            // A cancelled approval does not count on a return.
            if (returnBill && row.AsBoolean(QStringLiteral("CNCLAPR")) && type != change)
                continue;
            // Change rows count even without COMPUT_ON. The sums by kind below do not look at that
            // flag.
            if ((row.AsBoolean(QStringLiteral("COMPUT_ON")) || type == change) && CountsAsReceived(type))
                s.received += amount;
            AddByKind(s, type, amount);
            if (pointsByKind)
                s.pointsEarned += PaymentPoints(type, amount, earning, bill, ScreenAmounts);
        }
        // The cursor must end on the newest row, because vtb_MSTBeforePost reads TYPE from the
        // current row to recognise a "010" payment.
        vtb_SST.Last();
    }
    if (!vtb_MST.Active() || vtb_MST.RecordCount() == 0)
        return;
    // An event coupon larger than the bill gives no change.
    const bool bigCoupon = lastType == QLatin1String("010") && lastAmount > bill;
    // With a ratio of 2, 300 paid in points is written as 600 points used; a ratio of 0 leaves the
    // figure as it is.
    const qint64 pointsUsed = gConfig.PtChangeRatio > 0
        ? (Currency(s.pointsUsed) * double(gConfig.PtChangeRatio)).wholeWon()
        : s.pointsUsed;
    vtb_MST.Edit();
    // A final "010" row of 10000 on a bill of 8000 is recorded as 8000 received.
    vtb_MST.FieldByName(QStringLiteral("RECVAMT")).SetAsCurrency(bigCoupon ? bill : s.received);
    vtb_MST.FieldByName(QStringLiteral("CUTAMT")).SetAsCurrency(s.cut);
    vtb_MST.FieldByName(QStringLiteral("STAMT")).SetAsCurrency(s.receivable);
    vtb_MST.FieldByName(QStringLiteral("PPAMT")).SetAsCurrency(s.prepayment);
    vtb_MST.FieldByName(QStringLiteral("PTUSE")).SetAsCurrency(Currency(pointsUsed));
    vtb_MST.FieldByName(QStringLiteral("CHAMT")).SetAsCurrency(s.change);
    // In mode '0' PTTMP comes from the line sums and must not be overwritten here.
    if (gConfig.PtMode == u'1')
        vtb_MST.FieldByName(QStringLiteral("PTTMP")).SetAsCurrency(Currency(s.pointsEarned));
    vtb_MST.FieldByName(QStringLiteral("ORAMT")).SetAsCurrency(s.deposit);
    vtb_MST.FieldByName(QStringLiteral("COUPON")).SetAsCurrency(s.coupon);
    vtb_MST.Post();
}

void TDM::vtb_SSTAfterDelete()
{
    vtb_SSTAfterPost();
}

Currency NetReceived(TDM& dm)
{
    // 15000 received with 5000 in change rows leaves 10000.
    return dm.vtb_MST.FieldByName(QStringLiteral("RECVAMT")).AsCurrency()
        - dm.vtb_MST.FieldByName(QStringLiteral("CHAMT")).AsCurrency();
}

Currency PaidIn(TDM& dm)
{
    // Only "014" rows are added, so this can differ from the header's STAMT, which is reduced by
    // "009" rows. A closed table gives 0.
    Currency paidIn;
    TVirtualTable& sst = dm.vtb_SST;
    if (sst.Active())
        for (int n = 1; n <= sst.RecordCount(); ++n)
            if (sst.RecordView(n).AsString(QStringLiteral("TYPE")) == u"014")
                paidIn += sst.RecordView(n).AsCurrency(QStringLiteral("AMOUNT"));
    return paidIn;
}

Currency AmountDue(TDM& dm)
{
    // A bill of 10000 with 3000 of receivable paid in makes 13000.
    return dm.vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency() + PaidIn(dm);
}

Currency RestToPay(TDM& dm)
{
    // After an overpayment the difference is negative and 0 is returned.
    return std::max(AmountDue(dm) - NetReceived(dm), Currency());
}

bool BillCovered(TDM& dm)
{
    // Overpaying also counts as covered, and so does a bill of 0 with nothing received or paid in.
    return NetReceived(dm) >= AmountDue(dm);
}
