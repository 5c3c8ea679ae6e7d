/*
 * Checks gift certificate barcodes, collects them in a list and compares that list with the
 * certificates sold on the bill. Advance and CountBetween treat a barcode as a 12-digit number,
 * which lets Append fill in a run of certificates from its first one. MismatchWithBill then
 * compares, price by price, what SoldOf counts on the bill with what ListedOf counts in the list.
 * Lookups go to the head office or the local database, as DM->UseHeadOffice decides. The counting
 * functions move the table's cursor and leave it at the end.
 */
#include "payment/GiftCertificates.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "payment/GifticonMessage.h"
#include "platform/VirtualTable.h"

#include <map>

namespace GiftCertificates {

namespace {

constexpr int kDigits = 12;

TRowSet Call(const char* name, const TProcParams& params)
{
    const QString proc = QString::fromLatin1(name);
    return DM->UseHeadOffice() ? DM->ServerProc(proc, params) : DM->LocalProc(proc + QStringLiteral("_local"), params);
}

bool Uncancelled(TVirtualTable& lines)
{
    return !lines.FieldByName(QStringLiteral("CANCEL_ON")).AsBoolean();
}

} // namespace

bool IsBarcode(const QString& text)
{
    if (text.size() != kDigits)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<QString> Advance(const QString& barcode, qint64 offset)
{
    if (!IsBarcode(barcode))
        return std::nullopt;
    const qint64 value = barcode.toLongLong() + offset;
    // The result must still fit twelve digits, so a run stops at the limit and does not wrap or
    // grow a digit.
    if (value < 0 || value > 999999999999LL)
        return std::nullopt;
    // Leading zeros are restored: "000000000009" advanced by 1 gives "000000000010".
    return QString::number(value).rightJustified(kDigits, u'0');
}

qint64 CountBetween(const QString& first, const QString& last)
{
    if (!IsBarcode(first) || !IsBarcode(last))
        return 0;
    // Both ends count, so 5 to 7 gives 3. A last barcode before the first gives zero or less, for
    // which Append adds nothing.
    return last.toLongLong() - first.toLongLong() + 1;
}

int FaceAmount(const QString& barcode)
{
    const TRowSet rows = Call("GP_SELECT_F0180_POS_GIFTCARDDELIVERY",
                              {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                               Param(QStringLiteral("a_barcode"), barcode.left(kDigits))});
    return rows.IsEmpty() ? 0 : rows.FieldByName(QStringLiteral("f0180famt")).AsInteger();
}

bool IsIssued(const QString& barcode)
{
    return !Call("GP_SELECT_F4400_POS_GIFTCARDDELIVERY",
                 {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("a_barcode"), barcode)})
                .IsEmpty();
}

int SoldOf(TVirtualTable& lines, int amount)
{
    int sold = 0;
    // Adds up quantities, not lines: two uncancelled lines of one price with quantities 2 and 1
    // give 3.
    for (lines.First(); !lines.Eof(); lines.Next())
        if (Uncancelled(lines) && lines.FieldByName(QStringLiteral("ITEM_PRICE")).AsCurrency() == Currency(amount))
            sold += int(lines.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat());
    return sold;
}

int ListedOf(TVirtualTable& list, int amount)
{
    int listed = 0;
    for (list.First(); !list.Eof(); list.Next())
        if (list.FieldByName(QStringLiteral("TIAMT")).AsInteger() == amount)
            ++listed;
    return listed;
}

int Append(TVirtualTable& list, const QString& first, int count, int amount, const QDate& today)
{
    int appended = 0;
    // Here count is the length of the run, not the number of new rows. A barcode already listed is
    // skipped but uses up its place: a run of 3 with one listed appends 2. An invalid first
    // barcode appends none.
    for (int i = 0; i < count; ++i) {
        const std::optional<QString> barcode = Advance(first, i);
        if (!barcode)
            break;
        if (list.Locate(QStringLiteral("TIBAR"), *barcode))
            continue;
        list.Append();
        list.FieldByName(QStringLiteral("TIBAR")).SetAsString(*barcode);
        list.FieldByName(QStringLiteral("TICHDATE")).SetAsDateTime(QDateTime(today, QTime(0, 0)));
        list.FieldByName(QStringLiteral("TIAMT")).SetAsInteger(amount);
        list.FieldByName(QStringLiteral("TIMESU")).SetAsInteger(1);
        list.Post();
        ++appended;
    }
    return appended;
}

QString MismatchWithBill(TVirtualTable& lines, TVirtualTable& list)
{
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (!Uncancelled(lines))
            continue;
        const int amount = int(lines.FieldByName(QStringLiteral("ITEM_PRICE")).AsCurrency().wholeWon());
        const TVirtualTable::TBookmark here = lines.GetBookmark();
        const int sold = SoldOf(lines, amount);
        // SoldOf has run the same cursor to the end; without going back, the loop would stop after
        // the first uncancelled line.
        lines.GotoBookmark(here);
        // Lines of one price share their certificates.
        if (ListedOf(list, amount) != sold)
            return QString::number(amount) + QStringLiteral(" 원 상품권 ") + QString::number(sold)
                   + QStringLiteral(" 매를 입력바랍니다.");
    }
    // An empty text means that each uncancelled line's price has as many certificates listed as
    // sold.
    return {};
}

TRowSet Inventory(const TInventoryQuery& query)
{
    const QString from = query.from.toString(QStringLiteral("yyyyMMdd"));
    const QString to = query.to.toString(QStringLiteral("yyyyMMdd"));
    // Call cannot be used here because the two procedures name their parameters differently:
    // a_date and a_edfl at the head office are @a_gubun1 and @a_gubun2 locally.
    if (DM->UseHeadOffice())
        return DM->ServerProc(QStringLiteral("GP_SELECT_F4400_POS_GiftCardInventory"),
                              {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                               Param(QStringLiteral("A_buut"), gConfig.StoreCode), Param(QStringLiteral("a_stdt"), from),
                               Param(QStringLiteral("a_eddt"), to), Param(QStringLiteral("a_date"), query.dateKind),
                               Param(QStringLiteral("a_edfl"), query.state),
                               Param(QStringLiteral("a_bar"), query.barcode)});
    return DM->LocalProc(QStringLiteral("GP_SELECT_F4400_POS_GiftCardInventory_local"),
                         {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                          Param(QStringLiteral("@A_buut"), gConfig.StoreCode), Param(QStringLiteral("@a_stdt"), from),
                          Param(QStringLiteral("@a_eddt"), to), Param(QStringLiteral("@a_gubun1"), query.dateKind),
                          Param(QStringLiteral("@a_gubun2"), query.state),
                          Param(QStringLiteral("@a_bar"), query.barcode)});
}

QString Masked(const QString& barcode)
{
    return MaskedCouponNumber(barcode);
}

} // namespace GiftCertificates
