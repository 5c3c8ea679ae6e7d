// The deposit batch text, its VAT split and the drawer's payment row.
#include "screens/sale/SaleEnd.h"

#include "platform/VirtualTable.h"
#include "records/SaleBatchText.h"

#include <QStringList>

namespace SaleEnd {

namespace {

// An amount as the batch writes it: whole won bare, anything else in its
// shortest decimal form.
QString Amount(Currency value)
{
    if (value == value.truncWon())
        return SaleBatch::Whole(value.wholeWon());
    return SaleBatch::Fraction(value.toDouble());
}

// The joined string stands as one element of the outer list but fills as many comma-separated
// columns as count says, so Zeros(4) writes 0,0,0,0.
QString Zeros(int count)
{
    return QStringList(count, QStringLiteral("0")).join(u',');
}

QString EmptyTexts(int count)
{
    return QStringList(count, SaleBatch::Text(QString())).join(u',');
}

} // namespace

// The rounding works on the magnitude and the sign is put back last, so a negative amount mirrors
// the positive one: -10,000 gives -9,091 and -909.
TVatSplit SplitVat(qint64 amount)
{
    // Whole won throughout: a division by 1.1 in floating point gives 29,999
    // for 33,000.
    const qint64 sign = amount < 0 ? -1 : 1;
    const qint64 magnitude = amount * sign;
    // Ten elevenths of the amount, with 5 added before the integer division to round: 10,000 gives
    // 100,005 / 11 = 9,091. The VAT is then the remainder and is not rounded by itself, which
    // keeps the sum exact.
    const qint64 net = (magnitude * 10 + 5) / 11;
    return {sign * net, sign * (magnitude - net)};
}

QString DepositBatchText(TVirtualTable& mst, TVirtualTable& sst, const TDepositArgs& args)
{
    using namespace SaleBatch;
    auto text = [&](const char* field) { return mst.FieldByName(QLatin1String(field)).AsString(); };
    auto whole = [&](const char* field) { return qint64(mst.FieldByName(QLatin1String(field)).AsInteger()); };

    const qint64 a = args.amount;
    const TVatSplit split = SplitVat(a);
    const QString member = text("MBR_PK");
    const bool hasMember = !member.isEmpty();
    // The three counts are added only to see whether there are guests at all. With a sum of zero
    // the header carries 1, otherwise CUST_CNT alone.
    const qint64 guests = whole("CUST_CNT"), guests2 = whole("CUST_CNT2"), guests3 = whole("CUST_CNT3");
    const QDateTime started = mst.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime();
    const QDateTime ended = mst.FieldByName(QStringLiteral("SALE_EDT")).AsDateTime();

    // Columns are known by position only, so adding, dropping or moving an element, or changing a
    // filler count, shifts the columns after it.
    const QStringList header{
        Text(QStringLiteral("002")), Text(args.weather.left(1)), Text(QString()),
        Whole(split.net), Whole(split.vat), Whole(a), Whole(a),
        Zeros(4), Zeros(2), Whole(a), Zeros(2),
        Text(member), Text(args.includeVat ? QStringLiteral("2") : QStringLiteral("1")), EmptyTexts(2),
        Zeros(1), hasMember ? Whole(whole("PTEXT")) : Zeros(1),
        Amount(mst.FieldByName(QStringLiteral("PPEXT")).AsCurrency()), Zeros(1),
        Whole(whole("FL_NO")), Whole(whole("TBL_NO")), Zeros(2),
        Whole(guests + guests2 + guests3 != 0 ? guests : 1),
        Date(started), Time(started), Date(ended), Time(ended),
        EmptyTexts(3), Zeros(1), Text(args.uid), Text(QStringLiteral("F601_Sale")), Flag(hasMember)};

    // With an empty payment table the texts taken from it are written empty, while the amount
    // still comes from args.
    auto row = [&](const char* field) {
        return sst.IsEmpty() ? QString() : sst.FieldByName(QLatin1String(field)).AsString();
    };
    const QStringList payment{
        Flag(true), Text(QString()), Text(row("TYPE")), Text(row("SSTYPE")), EmptyTexts(2),
        Whole(a), Zeros(1), EmptyTexts(2), Zeros(1), EmptyTexts(6),
        Text(row("ADNB")), Whole(qint64(1)), Text(QString()), Zeros(4),
        Text(args.uid), Text(QStringLiteral("F601_Sale"))};

    return QStringLiteral("MS|$") + header.join(u',') + QStringLiteral("|:SS|$") + payment.join(u',');
}

bool FindDrawerRow(TVirtualTable& payments)
{
    if (!payments.Active())
        return false;
    // The order of the kinds decides, not the order of the rows: a "001" row further down wins
    // over a "002" row above it.
    for (const char* kind : {"001", "002", "017", "016"})
        if (payments.Locate(QStringLiteral("TYPE"), QString::fromLatin1(kind)))
            return true;
    return false;
}

} // namespace SaleEnd
