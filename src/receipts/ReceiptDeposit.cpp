/*
 * Fills the receipt data for a prepayment deposit from the bill in memory. Amounts come from the
 * current header row, cash and cash-receipt approvals from a pass over the payment rows, and the
 * deposit itself is passed in by the caller. Title, header, member rows and the row walk are
 * shared with the ordinary bill receipt, so a change to those helpers shows on both.
 */
#include "receipts/ReceiptDeposit.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "receipts/ReceiptStaff.h"

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

Currency absolute(Currency c)
{
    return c < Currency(0) ? -c : c;
}

} // namespace

TBillReceipt DepositReceiptFromBill(TDM& dm, const QString& aType, bool abSimple, int directPass, Currency deposit)
{
    TBillReceipt result;
    TReceiptData& data = result.data;
    TVirtualTable& mst = dm.vtb_MST;
    const auto money = [&mst](const char* name) { return mst.FieldByName(S(name)).AsCurrency(); };
    const bool rt = mst.FieldByName(S("RT_ON")).AsBoolean();
    // On a return, plain turns the sign round (-5,000 prints as 5,000), while shown prints a
    // negative whichever sign is stored (5,000 and -5,000 both give -5,000). On a sale both leave
    // the amount alone.
    const auto plain = [rt](Currency c) { return rt ? -c : c; };
    const auto shown = [rt](Currency c) { return rt ? -absolute(c) : c; };

    bool zeroCopies = false;
    data.header = ReceiptHeader(ReceiptTitle(aType, directPass, zeroCopies), mst.FieldByName(S("FL_NO")).AsInteger(),
                                mst.FieldByName(S("TBL_NO")).AsInteger());
    // Zero is only the starting point: the payment rows below can raise the count again.
    if (zeroCopies)
        result.copies = 0;
    data.simple = true;   // no item lines on this receipt

    auto& rows = data.totals;
    rows.push_back(TReceiptRow::singleRule());
    const Currency order = money("ORAMT");
    const Currency bill = money("BILL_AMT");
    // ORAMT changes its role: with an OG_NUMB on a sale it is the contract amount, otherwise the
    // bill is the contract amount and ORAMT what remains.
    if (order != Currency(0)) {
        if (mst.FieldByName(S("OG_NUMB")).AsInteger() > 0 && !rt) {
            rows.push_back(TReceiptRow::amountRow(S("                     계약금액 "), order));
            rows.push_back(TReceiptRow::amountRow(S("                     결제금액 "), bill));
        } else {
            rows.push_back(TReceiptRow::amountRow(S("                     계약금액 "), plain(bill)));
            rows.push_back(TReceiptRow::amountRow(S("                     잔여금액 "), plain(order)));
        }
    }
    if (aType != QLatin1String("006") && aType != QLatin1String("011"))
        rows.push_back(TReceiptRow::amountRow(S("                     결제금액 "), plain(bill)));
    // RECVAMT alone decides whether the row prints; the deposit is then added, so 10,000 with a
    // deposit of 5,000 shows 15,000.
    if (money("RECVAMT") != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                     받은금액 "), shown(money("RECVAMT") + deposit)));
    if (money("CHAMT") != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                     거스름돈 "), shown(money("CHAMT"))));
    if (money("PPEXT") != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                   선입금처리 "), absolute(deposit)));
    rows.push_back(TReceiptRow::doubleRule());

    Currency cash;
    ForEveryRow(dm.vtb_SST, [&](const TRecordView& r) {
        const QString type = r.AsString(S("TYPE"));
        const Currency amount = r.AsInteger(S("AMOUNT"));
        if (type == QLatin1String("001")) {
            cash += rt ? -amount : amount;
            result.copies = qMax(result.copies, int(gConfig.PcCash));
        } else if (type == QLatin1String("002")) {
            // Unlike plain cash, a cash-receipt amount is added as stored, with no sign change on
            // a return.
            cash += amount;
            data.approvals.push_back(CashReceiptApproval(r));
            result.copies = qMax(result.copies, int(gConfig.PcCashBill));
        }
    });
    if (cash != Currency(0))
        data.payments.push_back(TReceiptRow::paddedRow(S("현금결제 "), cash));
    data.payments.push_back(TReceiptRow::singleRule());

    if (aType != QLatin1String("002"))
        AddMemberRows(dm, aType, abSimple, data);

    if (gConfig.PrBarcode)
        data.barcode = mst.FieldByName(S("SALE_NO")).AsString();
    data.messages = {gConfig.PrMessage1, gConfig.PrMessage2, gConfig.PrMessage3, gConfig.PrMessage4};
    // An end time at or before the start of 1999 counts as not set, and saleTime then keeps its
    // default.
    const QDateTime ended = mst.FieldByName(S("SALE_EDT")).AsDateTime();
    if (ended > QDateTime(QDate(1999, 1, 1), QTime(0, 0)))
        data.saleTime = ended;
    data.staff = ReceiptStaffName();
    return result;
}
