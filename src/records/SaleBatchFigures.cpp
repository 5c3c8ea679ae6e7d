#include "records/SaleBatchFigures.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <optional>

namespace {

// Positions (from 0) of the figures checked, in each record's values.
namespace ms {
constexpr int supply = 3, vat = 4, amount = 5, rate = 11, received = 13, change = 14, startDate = 29, startTime = 30,
              endDate = 31, endTime = 32, originalDate = 35;
}
namespace dt {
constexpr int qty = 2, unitQty = 3, supply = 8, vat = 9, amount = 10, couponQty = 13, kind = 16, pointRate = 18;
}
constexpr int ssAmount = 6, ssRate = 7, dcQty = 1, tnRate = 11;

[[noreturn]] void refuse(int record, const QString& tag, const QString& what)
{
    throw SaleBatchError(QStringLiteral("sale batch: record %1 (%2): %3").arg(record).arg(tag, what).toStdString());
}

// A number literal's value; NULL counts as 0; anything else is not a figure.
std::optional<double> figure(const TBatchValue& v)
{
    if (v.kind == TBatchValue::Kind::Null)
        return 0.0;
    if (v.kind != TBatchValue::Kind::Number)
        return std::nullopt;
    bool ok = false;
    const double d = v.text.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

bool isDate(const QString& text)
{
    return text.size() == 8 && QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

bool isTime(const QString& text)
{
    return text.size() == 6 && QTime::fromString(text, QStringLiteral("hhmmss")).isValid();
}

class Checker {
public:
    Checker(const QDate& businessDate, const QVector<TBatchRecord>& records)
        : businessDate_(businessDate), records_(records)
    {
    }

    void Run()
    {
        for (int n = 0; n < records_.size(); ++n) {
            record_ = n + 1;
            const TBatchRecord& r = records_[n];
            if (r.tag == u"MS") {
                header(r);
            } else if (r.tag == u"DT") {
                line(r);
            } else if (r.tag == u"DC") {
                bounded(r, dcQty, kMaxBatchQuantity, QStringLiteral("quantity"));
            } else if (r.tag == u"SS") {
                bounded(r, ssRate, kMaxBatchRate, QStringLiteral("rate"));
                if (const auto paid = figure(r.values[ssAmount]))
                    payments_ += std::abs(*paid);
            } else if (r.tag == u"TN") {
                bounded(r, tnRate, kMaxBatchRate, QStringLiteral("rate"));
            }
        }
        totals();
        paid();
    }

private:
    void header(const TBatchRecord& r)
    {
        for (const int at : {ms::startDate, ms::endDate}) {
            if (r.values[at].kind != TBatchValue::Kind::Text || !isDate(r.values[at].text))
                fail(r, QStringLiteral("value %1 \"%2\" is not a date").arg(at + 1).arg(r.values[at].text));
        }
        for (const int at : {ms::startTime, ms::endTime}) {
            if (r.values[at].kind != TBatchValue::Kind::Text || !isTime(r.values[at].text))
                fail(r, QStringLiteral("value %1 \"%2\" is not a time of day").arg(at + 1).arg(r.values[at].text));
        }
        period(r);
        header_ = &r;
        headerAt_ = record_;
        const QString original = r.values[ms::originalDate].text;
        if (!original.isEmpty() && !isDate(original))
            fail(r, QStringLiteral("the returned sale's date \"%1\" is not a date").arg(original));
        bounded(r, ms::rate, kMaxBatchRate, QStringLiteral("rate"));
        const auto supply = figure(r.values[ms::supply]), vat = figure(r.values[ms::vat]),
                   amount = figure(r.values[ms::amount]);
        if (!supply || !vat || !amount)
            return;
        // A till's VAT is whole won: the sum rounds as its supply value does.
        if (*amount != *supply + *vat)
            fail(r, QStringLiteral("the amount %1 is not the supply value %2 plus the VAT %3")
                        .arg(*amount, 0, 'f', 0).arg(*supply, 0, 'f', 0).arg(*vat, 0, 'f', 0));
        headerSupply_ = *supply;
        headerVat_ = *vat;
        headerRecord_ = record_;
    }

    // A sale starts and ends within a day of its business date (a day may
    // run past midnight), and ends no earlier than it starts.
    void period(const TBatchRecord& r)
    {
        const auto at = [&](int date, int time) {
            return QDateTime(QDate::fromString(r.values[date].text, QStringLiteral("yyyyMMdd")),
                             QTime::fromString(r.values[time].text, QStringLiteral("hhmmss")));
        };
        const QDateTime start = at(ms::startDate, ms::startTime), end = at(ms::endDate, ms::endTime);
        for (const QDateTime& when : {start, end}) {
            if (std::abs(businessDate_.daysTo(when.date())) > 1)
                fail(r, QStringLiteral("the sale's date %1 is not within a day of its business date %2")
                            .arg(when.date().toString(QStringLiteral("yyyyMMdd")),
                                 businessDate_.toString(QStringLiteral("yyyyMMdd"))));
        }
        if (end < start)
            fail(r, QStringLiteral("the sale ends (%1) before it starts (%2)")
                        .arg(end.toString(QStringLiteral("yyyyMMdd hhmmss")),
                             start.toString(QStringLiteral("yyyyMMdd hhmmss"))));
    }

    void line(const TBatchRecord& r)
    {
        ++lines_;
        for (const int at : {dt::qty, dt::unitQty, dt::couponQty})
            bounded(r, at, kMaxBatchQuantity, QStringLiteral("quantity"));
        bounded(r, dt::pointRate, kMaxBatchRate, QStringLiteral("rate"));
        const auto supply = figure(r.values[dt::supply]), vat = figure(r.values[dt::vat]),
                   amount = figure(r.values[dt::amount]);
        if (!supply || !vat || !amount)
            return;
        lineAmounts_ += std::abs(*amount);
        if ((*supply != 0 || *vat != 0) && *amount != *supply + *vat)
            fail(r, QStringLiteral("the line's amount %1 is not its supply value %2 plus its VAT %3")
                        .arg(*amount, 0, 'f', 0).arg(*supply, 0, 'f', 0).arg(*vat, 0, 'f', 0));
        // Only a cancelled line or one given away keeps a zero split, and it
        // comes to nothing or less.
        if (*supply == 0 && *vat == 0 && *amount > 0)
            fail(r, QStringLiteral("the line's amount %1 has no supply value or VAT").arg(*amount, 0, 'f', 0));
        // A line paid with points carries no VAT and is not part of the
        // header's sums.
        if (r.values[dt::kind].text == u"2") {
            if (*vat != 0)
                fail(r, QStringLiteral("the line paid with points carries VAT %1").arg(*vat, 0, 'f', 0));
            return;
        }
        ++summed_;
        lineSupply_ += *supply;
        lineVat_ += *vat;
    }

    void totals() const
    {
        if (headerRecord_ == 0 || lines_ == 0)
            return;
        // A header of zero is a bill whose lines come to nothing or less.
        if (headerSupply_ == 0 && headerVat_ == 0) {
            if (lineSupply_ + lineVat_ > 0)
                refuse(headerRecord_, QStringLiteral("MS"),
                       QStringLiteral("the header of zero is over lines of %1").arg(lineSupply_ + lineVat_, 0, 'f', 0));
            return;
        }
        // Each line is rounded to whole won on its own, the header's sums once.
        const double slack = summed_ <= 1 ? 0 : (summed_ + 1) / 2;
        if (std::abs(headerSupply_ - lineSupply_) > slack || std::abs(headerVat_ - lineVat_) > slack)
            refuse(headerRecord_, QStringLiteral("MS"),
                   QStringLiteral("the supply value %1 and VAT %2 are not the lines' %3 and %4")
                       .arg(headerSupply_, 0, 'f', 0).arg(headerVat_, 0, 'f', 0)
                       .arg(lineSupply_, 0, 'f', 0).arg(lineVat_, 0, 'f', 0));
    }

    // The money received and the change are counted from the payment rows
    // (an event coupon beyond the bill counts as the bill; a return rung up
    // against a bill of zero pays out its lines): neither is more than the
    // rows, the bill and the lines together.
    void paid() const
    {
        if (header_ == nullptr)
            return;
        const auto amount = figure(header_->values[ms::amount]);
        const double most = payments_ + (amount ? std::abs(*amount) : 0) + lineAmounts_;
        for (const auto& [at, what] : {std::pair(ms::received, "received"), std::pair(ms::change, "change")}) {
            const auto v = figure(header_->values[at]);
            if (v && std::abs(*v) > most)
                refuse(headerAt_, QStringLiteral("MS"),
                       QStringLiteral("the %1 %2 is more than the payment rows %3, the bill %4 and the lines %5")
                           .arg(QLatin1String(what)).arg(*v, 0, 'f', 0).arg(payments_, 0, 'f', 0)
                           .arg(amount ? *amount : 0, 0, 'f', 0).arg(lineAmounts_, 0, 'f', 0));
        }
    }

    void bounded(const TBatchRecord& r, int at, double limit, const QString& what) const
    {
        const auto v = figure(r.values[at]);
        if (v && !(std::abs(*v) <= limit))
            fail(r, QStringLiteral("value %1: the %2 %3 is beyond %4").arg(at + 1).arg(what, r.values[at].text).arg(limit, 0, 'f', 0));
    }

    [[noreturn]] void fail(const TBatchRecord& r, const QString& what) const { refuse(record_, r.tag, what); }

    const QDate businessDate_;
    const QVector<TBatchRecord>& records_;
    const TBatchRecord* header_ = nullptr;
    double payments_ = 0, lineAmounts_ = 0;
    int headerAt_ = 0, record_ = 0, headerRecord_ = 0, lines_ = 0, summed_ = 0;
    double headerSupply_ = 0, headerVat_ = 0, lineSupply_ = 0, lineVat_ = 0;
};

} // namespace

void CheckSaleBatchFigures(const QString& businessDate, const QVector<TBatchRecord>& records)
{
    if (!isDate(businessDate))
        throw SaleBatchError(QStringLiteral("sale batch: the business date \"%1\" is not a date").arg(businessDate).toStdString());
    Checker(QDate::fromString(businessDate, QStringLiteral("yyyyMMdd")), records).Run();
}

void CheckSaleBatchFigures(const QString& businessDate, const QString& text)
{
    CheckSaleBatchFigures(businessDate, ParseSaleBatch(text));
}
