/*
 * Works out whether the bill in memory earns coupons, then prints and records them one at a time.
 * PrintEventRcpt_00 drives it: it sums the excluded lines, collects the payments, copies the rule
 * from the current vtb_evt_coupon row and lets EventCouponsOf decide amount and count. For each
 * coupon it writes the amount to that row, has a number drawn, reads it back and hands the
 * finished lines to the receipt thread. The calculation and text functions work on their arguments
 * alone and throw on unusable rule values; PrintEventRcpt_00 catches and logs that.
 */
#include "receipts/EventCouponSlip.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "receipts/KitchenPrint.h"
#include "receipts/ReceiptFromBill.h"

#include <stdexcept>

namespace {

// ESC ! sets the print mode until the next ESC !: 0x10 is double height, the character '0' (0x30)
// adds double width, and 0 is plain text. A mode switched on in one line therefore carries into
// the following lines until kNormal.
const QString kDouble = QStringLiteral("\x1b!\x10");
const QString kWide = QStringLiteral("\x1b!0");
const QString kNormal = QStringLiteral("\x1b!") + QChar(0);

// Blanks around the number are accepted; empty or non-numeric text throws, with what naming the
// value in the message.
int Number(const QString& text, const char* what)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(std::string(what) + " is not a number: " + text.toStdString());
    return n;
}

// Day d (as stored) of this month.
QDate DayOfThisMonth(const QDate& today, const QString& d)
{
    const QDate date(today.year(), today.month(), Number(d, "the event's day"));
    // QDate does not roll over, so day 31 in a 30-day month is invalid and throws instead of
    // becoming the 1st of the next month.
    if (!date.isValid())
        throw std::invalid_argument("the event's day " + d.toStdString() + " is not in this month");
    return date;
}

QString Iso(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Takes a copy of the current row, so the rule stays fixed while PrintEventRcpt_00 edits that same
// row for each coupon.
TEventRule RuleOf(TVirtualTable& t)
{
    auto f = [&t](const char* name) { return t.FieldByName(QLatin1String(name)); };
    TEventRule r;
    r.limit = f("ECLMTAMT").AsInteger();
    r.cardPercent = f("ECCRDSVPT").AsInteger();
    r.cashPercent = f("ECCSHSVPT").AsInteger();
    r.fixedAmount = f("ECFIXAMT").AsInteger();
    r.cutDecimal = f("ECCUTDECIMAL").AsString();
    r.cutCase = f("ECCUTCASE").AsString();
    r.perLimit = f("ECPERCNT").AsInteger();
    r.memo = f("ECMEMO").AsString();
    r.term = f("ECTERM").AsInteger();
    r.endDay = f("ECTERM2").AsInteger();
    r.startRule = f("ETERMGBN").AsString();
    r.startDay = f("ECSTDD").AsString();
    r.cutDay = f("ECEDDD").AsString();
    r.endMonth = f("ECSTDATE").AsDateTime().date();
    return r;
}

} // namespace

QString lf_decimal_calc(int aAmt, const QString& aCase, const QString& aDecimal)
{
    // Without a unit the amount comes back before aCase is parsed, so an empty kind is accepted
    // then.
    const int unitDigits = Number(aDecimal, "the rounding unit");
    if (unitDigits <= 0)
        return QString::number(aAmt);
    if (unitDigits > 4)
        throw std::invalid_argument("rounding unit above 4: " + aDecimal.toStdString());
    const int kind = Number(aCase, "the rounding kind");
    int digit;
    switch (kind) {
    case 1: digit = 9; break;
    case 2: digit = 0; break;
    case 3: digit = 5; break;
    default: throw std::invalid_argument("rounding kind not 1 to 3: " + aCase.toStdString());
    }
    // The addend repeats the digit once per unit digit, and the integer division cuts the rest.
    // With unit "2", 1,234 gives 1,300 for kind 1 (1,333 cut), 1,200 for kind 2 and 1,200 for kind
    // 3 (1,289 cut); under kind 3, 1,245 is the first to reach 1,300.
    int unit = 1, addend = 0;
    for (int k = 0; k < unitDigits; ++k) {
        addend += digit * unit;
        unit *= 10;
    }
    return QString::number(qint64(aAmt + addend) / unit * unit);
}

std::optional<TEventCoupons> EventCouponsOf(const TEventRule& rule, qint64 excluded,
                                            const std::vector<TEventPayment>& payments)
{
    qint64 card = 0, cash = 0;
    for (const TEventPayment& p : payments) {
        if (p.type == u"003")
            card += p.amount;
        else if (p.type == u"001" || p.type == u"002")
            cash += p.amount;
    }
    const qint64 base = card + cash - excluded;
    // Card 10,000, cash 5,000 and excluded 12,000 give fromCard 10,000, cardBase 0 and cashBase
    // 5,000 - 2,000 = 3,000. The floor of 0 keeps an exclusion larger than the payments from
    // making the cash share negative.
    const qint64 fromCard = qMin(qMax<qint64>(excluded, 0), card);
    const qint64 cardBase = card - fromCard;
    const qint64 cashBase = qMax<qint64>(cash - (qMax<qint64>(excluded, 0) - fromCard), 0);
    qint64 amount = rule.cardPercent * cardBase / 100 + rule.cashPercent * cashBase / 100;
    // A fixed amount skips the rounding, so cutCase and cutDecimal are not parsed for such a rule.
    if (rule.fixedAmount <= 0)
        amount = lf_decimal_calc(int(amount), rule.cutCase, rule.cutDecimal).toLongLong();
    else
        amount = rule.fixedAmount;
    // A base equal to the limit still qualifies, and a fixed amount has to pass the same limit.
    if (amount <= 0 || rule.limit > base)
        return std::nullopt;
    TEventCoupons coupons;
    coupons.amount = int(amount);
    if (rule.perLimit == 0) {
        coupons.count = 1;
    } else {
        if (rule.limit <= 0)
            throw std::invalid_argument("coupons per limit without a limit");
        // The limit is positive and not above base here, so the count is at least 1. The remainder
        // earns nothing: base 25,000 with limit 10,000 gives 2.
        coupons.count = int(base / rule.limit);
    }
    return coupons;
}

QString EventCouponPeriod(const TEventRule& rule, const QDateTime& now)
{
    const QDate today = now.date();
    QString start;
    QDate end;
    if (rule.startRule == u"1") {
        const QDate from = DayOfThisMonth(today, rule.startDay);
        start = today.toString(QStringLiteral("yyyy-MM")) + u'-' + rule.startDay;
        // The start day is itself the first day of the term: startDay 10 with term 7 runs from the
        // 10th to the 16th.
        end = from.addDays(rule.term - 1);
    } else if (rule.startRule == u"2") {
        // The cut day lies outside the period: cutDay 15 with term 7 runs from the 16th to the
        // 22nd.
        const QDate cut = DayOfThisMonth(today, rule.cutDay);
        start = Iso(cut.addDays(1));
        end = cut.addDays(rule.term);
    } else {
        start = Iso(today.addDays(1));
        end = today.addDays(rule.term);
    }
    // A non-zero endDay replaces the computed end with that day in endMonth's year and month; the
    // start is unaffected.
    const QString endText = rule.endDay != 0
                                ? rule.endMonth.toString(QStringLiteral("yyyy-MM")) + u'-' + QString::number(rule.endDay)
                                : Iso(end);
    return start + QStringLiteral(" ~ ") + endText;
}

QStringList EventCouponSlipLines(const TEventSlip& slip)
{
    QStringList lines{kDouble + strPadC(u'-' + slip.companyName + QStringLiteral(" 이벤트 쿠폰-"), 42),
                      QString(42, u'-'),
                      kNormal + QStringLiteral("판 매 일 시 : ") + slip.time.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                      QStringLiteral("판  매  자  : ") + slip.seller + QStringLiteral("     ")};
    if (slip.fixed)
        lines << kDouble + strPadC(slip.memo, 42) + kNormal;
    // The barcode line centres (ESC a 1), puts the digits below the bars (GS H 2), sets height and
    // module width, and starts an ITF code with a declared length of 0x0c, so barcode must hold
    // exactly 12 characters. The literal is split before "a" because that letter would otherwise
    // be read as part of the hex escape.
    lines << kWide + QStringLiteral("★쿠폰금액:") + IntCmStr(Currency(slip.amount)) + QStringLiteral("원") + kNormal
          << QStringLiteral("\x1b" "a\x01\x1dH\x02\x1dh1\x1dw\x02\x1dkF\x0c") + slip.barcode + QStringLiteral("\x1b" "a")
                 + QChar(0)
          << kDouble + QStringLiteral("★사용기간: ") + slip.period + QStringLiteral("까지") + kNormal;
    return lines;
}

bool PrintEventRcpt_00(TDM& dm, char)
{
    std::optional<TEventCoupons> coupons;
    try {
        qint64 excluded = 0;
        TVirtualTable& lines = dm.vtb_DTL;
        try {
            for (int recNo = 1; recNo <= lines.RecordCount(); ++recNo) {
                const TRecordView l = lines.RecordView(recNo);
                // Lines with EVFL false form the exclusion; each is cut to whole won before it is
                // added.
                if (!l.AsBoolean(QStringLiteral("EVFL")))
                    excluded += (l.AsCurrency(QStringLiteral("ITEM_PRICE")) * l.AsFloat(QStringLiteral("ITEM_QTY"))
                                 - l.AsCurrency(QStringLiteral("DC_AMT")))
                                    .truncWon()
                                    .wholeWon();
            }
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("이벤트제외 대상제품 계산 Error:") + QString::fromUtf8(e.what()));
        }
        std::vector<TEventPayment> payments;
        ForEveryRow(dm.vtb_SST, [&](const TRecordView& row) {
            payments.push_back({row.AsString(QStringLiteral("TYPE")), row.AsInteger(QStringLiteral("AMOUNT"))});
        });
        const TEventRule rule = RuleOf(dm.vtb_evt_coupon);
        coupons = EventCouponsOf(rule, excluded, payments);
        if (!coupons)
            return false;
        Delay(500);
        for (int n = 0; n < coupons->count; ++n) {
            TVirtualTable& evt = dm.vtb_evt_coupon;
            // The amount goes into the row before the number is drawn, and ECBAR is read from the
            // row only after evt_barcode_create has succeeded.
            evt.Edit();
            evt.FieldByName(QStringLiteral("ECAMT")).SetAsInteger(coupons->amount);
            evt.Post();
            Delay(100);
            if (!dm.evt_barcode_create())
                throw std::runtime_error("no coupon number could be drawn");
            TEventSlip slip;
            slip.companyName = gConfig.CompanyName;
            slip.seller = gConfig.CurrCasherName.isEmpty() ? gConfig.CnUserName : gConfig.CurrCasherName;
            slip.time = Clock().now();
            slip.fixed = rule.fixedAmount > 0;
            slip.memo = rule.memo;
            slip.amount = coupons->amount;
            slip.barcode = evt.FieldByName(QStringLiteral("ECBAR")).AsString();
            // Uses the slip's own time, so the printed sale time and the validity period cannot
            // fall on different days.
            slip.period = EventCouponPeriod(rule, slip.time);
            const QStringList slipLines = EventCouponSlipLines(slip);
            if (gConfig.PrPreview)
                if (IKitchenPreview* preview = KitchenPreview())
                    preview->PreviewKitchen({}, slipLines, {1, 1});   // shown only: the coupon prints
            if (!gReceiptThread)
                throw std::runtime_error("the receipt printer is not started");
            gReceiptThread->Count = 1;
            if (!gReceiptThread->StoreCaches(slipLines))
                throw std::runtime_error("the receipt printer has stopped");
            gReceiptThread->Start();
            // Reached only after the receipt thread has accepted the lines, so a coupon that could
            // not be queued is not processed here.
            dm.lf_process_giftcard(coupons->amount);
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("Test에러") + QString::fromUtf8(e.what()));
        UpdateLog(QStringLiteral("TF604_Table.PrintKitcheRcpt Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
