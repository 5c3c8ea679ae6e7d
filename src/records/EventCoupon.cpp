// Event coupons issued after a sale: a fresh number from the head office for
// each slip, and the record of the coupon printed with it.
#include "records/EventCoupon.h"

#include "config/MyConfig.h"
#include "engine/BillMembers.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "records/GiftCertificateReceiver.h"
#include "records/SaleBatchText.h"
#include "platform/Log.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kDay = QStringLiteral("yyyyMMdd");

[[noreturn]] void Refuse(const QString& what)
{
    throw std::invalid_argument(what.toStdString());
}

// Day dd of the month of date, the last day of that month when shorter.
QDate DayOfMonth(const QDate& date, const QString& dd, const char* field)
{
    bool ok = false;
    const int day = dd.trimmed().toInt(&ok);
    if (!ok || day < 1 || day > 31)
        Refuse(QStringLiteral("event coupon rule: %1 \"%2\" is no day of a month").arg(QLatin1String(field), dd));
    return QDate(date.year(), date.month(), std::min(day, date.daysInMonth()));
}

QDate DayOfMonth(const QDate& date, int day, const char* field)
{
    return DayOfMonth(date, QString::number(day), field);
}

void CancelEdit(TVirtualTable& table)
{
    if (table.Active() && table.State() != TVirtualTable::TState::Browse)
        table.Cancel();
}

void SetCouponNumber(TVirtualTable& rules, const QString& number)
{
    rules.Edit();
    rules.FieldByName(QStringLiteral("ECBAR")).SetAsString(number);
    rules.Post();
}

} // namespace

TCouponValidity EventCouponValidity(const TEventCouponRule& rule, const QDate& today)
{
    QDate from;
    QDate to;
    if (rule.startRule == QLatin1String("1")) {
        from = DayOfMonth(today, rule.startDay, "ECSTDD");
        to = from.addDays(rule.term - 1);
    } else if (rule.startRule == QLatin1String("2")) {
        const QDate cut = DayOfMonth(today, rule.cutDay, "ECEDDD");
        from = cut.addDays(1);
        to = cut.addDays(rule.term);
    } else {
        from = today.addDays(1);
        to = today.addDays(rule.term);
    }
    if (rule.endDay != 0) {
        if (!rule.endMonth.isValid())
            Refuse(QStringLiteral("event coupon rule: ECSTDATE is no date"));
        to = DayOfMonth(rule.endMonth, rule.endDay, "ECTERM2");
    }
    return {from.toString(kDay), to.toString(kDay)};
}

QString EventCouponRowText(const TEventCouponRow& r)
{
    using namespace SaleBatch;
    const QStringList values{Text(r.companyCode),  Text(r.storeCode),   Text(QString()),
                             Text(r.coupon),       Text(r.memberKey),   Whole(r.amount),
                             Text(r.saleBarcode),  Text(r.posId),       Text(r.issueDate),
                             Whole(r.saleNumber),  Text(r.uid),         Text(QStringLiteral("F601_Sale")),
                             Text(QStringLiteral("005")), r.validity.from, r.validity.to};
    return u'^' + values.join(u',');
}

qint64 SaleNumberOfBarcode(const QString& barcode)
{
    if (barcode.size() != 16 || !std::all_of(barcode.begin(), barcode.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    return barcode.right(4).toLongLong();
}

bool TDM::evt_barcode_create()
{
    try {
        // The number of the last slip goes first: a failed draw leaves none
        // that could be printed a second time.
        psEvtFreshBar.clear();
        SetCouponNumber(vtb_evt_coupon, QString());
        const TRowSet rows = ServerProc(QStringLiteral("GP_SELECT_F0190_NumberOfBarCode"),
                                        {Param(QStringLiteral("@a_bargr"), QStringLiteral("6")),
                                         Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode),
                                         Param(QStringLiteral("@a_year"), Clock().now().toString(QStringLiteral("yyyy")))});
        const QString number = rows.IsEmpty() ? QString() : rows.FieldByName(QStringLiteral("lnumb")).AsString();
        if (number.isEmpty())
            throw std::runtime_error("no number returned");
        SetCouponNumber(vtb_evt_coupon, number);
        psEvtFreshBar = number;
        return true;
    } catch (const std::exception& e) {
        CancelEdit(vtb_evt_coupon);
        UpdateLog(QStringLiteral("TDM.evt_barcode_create Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TDM::lf_process_giftcard(int a_saleamt)
{
    const auto rule = [this](const char* name) { return vtb_evt_coupon.FieldByName(QString::fromLatin1(name)); };
    const QString coupon = rule("ECBAR").AsString();
    if (coupon.isEmpty() || coupon != psEvtFreshBar)
        throw std::runtime_error("TDM.lf_process_giftcard: the coupon has no number drawn for it");

    const QDate today = Clock().now().date();
    TEventCouponRow row;
    row.companyCode = gConfig.CompanyCode;
    row.storeCode = gConfig.StoreCode;
    row.coupon = coupon;
    row.memberKey = vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
    row.amount = rule("ECAMT").AsInteger();
    row.saleBarcode = vtb_MST.FieldByName(QStringLiteral("SALE_NO")).AsString();
    row.posId = gConfig.PosID;
    row.issueDate = (gConfig.NextDayFlag == u'1' ? gConfig.StartDate.date() : today).toString(kDay);
    row.saleNumber = SaleNumberOfBarcode(row.saleBarcode);
    row.uid = gConfig.CnUserID;
    row.validity = EventCouponValidity({rule("ECTERM").AsInteger(), rule("ECTERM2").AsInteger(),
                                        rule("ETERMGBN").AsString(), rule("ECSTDD").AsString(),
                                        rule("ECEDDD").AsString(), rule("ECSTDATE").AsDateTime().date()},
                                       today);
    const QString text = EventCouponRowText(row);

    // The log shows the coupon, not whose it is nor its number.
    TEventCouponRow shown = row;
    shown.coupon = MaskedMemberKey(row.coupon);
    shown.memberKey = MaskedMemberKey(row.memberKey);
    UpdateLog(EventCouponRowText(shown));

    // A printed coupon is always recorded: locally when the terminal works
    // locally or offline, or the head office refuses it; the local rows go up
    // later.
    bool recorded = false;
    if (UseHeadOffice()) {
        try {
            ServerProc(QString::fromLatin1(GiftCertificateProcedure), {Param(QStringLiteral("a_para"), text)});
            recorded = true;
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TDM.lf_process_giftcard Error:") + QString::fromUtf8(e.what()));
        }
    }
    if (!recorded)
        LocalProc(QString::fromLatin1(GiftCertificateLocalProcedure),
                  {Param(QStringLiteral("@a_para"), text), Param(QStringLiteral("@A_UPLOAD"), QStringLiteral("1"))});
    psEvtFreshBar.clear();

    try {
        vtb_evt_coupon.Edit();
        rule("ECAMT").SetAsInteger(a_saleamt);
        vtb_evt_coupon.Post();
    } catch (...) {
        CancelEdit(vtb_evt_coupon);
        throw;
    }
}
