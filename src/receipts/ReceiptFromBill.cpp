/*
 * Turns the bill held in memory into the data of a customer receipt plus a number of copies; the
 * layout is done elsewhere. Items, totals, payments, member points, order and certificates each
 * fill their own part of one TReceiptData. Passes over rows go through a single walker that lifts
 * the set's filter and puts the set back afterwards. The header's return flag decides the signs
 * along the way, and the copy count is raised by what the payment rows and the order ask for.
 * Several helpers also serve the deposit receipt.
 */
#include "receipts/ReceiptFromBill.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "receipts/ReceiptStaff.h"
#include "platform/TextHelpers.h"
#include "platform/PaymentNumbers.h"
#include "platform/uKV_Common.h"

#include <stdexcept>

namespace {

// The word carries its own trailing blanks, because the title joins it to "영수증" without adding
// one.
struct TTypeWord {
    const char* type;
    const char* word;
};

// Sale types that print a receipt, with the word before "영수증".
const TTypeWord kTypeWords[] = {
    {"002", ""},           {"003", "증정  "},         {"004", "폐기  "},          {"005", "시식  "},
    {"006", "주문  "},     {"007", "예약  "},         {"008", "배달  "},          {"009", "포장  "},
    {"010", "반품  "},     {"011", "주문 취소  "},    {"012", "예약 취소  "},     {"013", "계산 오류 확인  "},
    {"014", "선입금 대체  "}, {"015", "미수 처리  "}, {"016", "미수금 입금 매출  "}, {"017", "선입금 환불  "},
    {"018", "접대 "},      {"023", "상품권매출 "},
};

const char* const kPassSuffix[] = {"(카드사제출용)", "(매장보관용)", "(고객보관용)"};

// End times not later than this count as not set.
const QDateTime& saleTimeFloor()
{
    static const QDateTime floor(QDate(1999, 1, 1), QTime(0, 0));
    return floor;
}

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An order and its cancellation print no paid-amount row and word the member's line differently.
bool isOrderType(const QString& aType)
{
    return aType == QLatin1String("006") || aType == QLatin1String("011");
}

// The bill header's values, read once.
struct THead {
    // Keeps a reference, and each getter reads the row that is current at the time of the call.
    // The header set must therefore stay on the bill's row, and outlive this object, while it is
    // in use.
    explicit THead(TVirtualTable& mst) : t(mst) {}
    Currency money(const char* name) const { return t.FieldByName(S(name)).AsCurrency(); }
    int integer(const char* name) const { return t.FieldByName(S(name)).AsInteger(); }
    QString text(const char* name) const { return t.FieldByName(S(name)).AsString(); }
    bool flag(const char* name) const { return t.FieldByName(S(name)).AsBoolean(); }
    TVirtualTable& t;
};

Currency absolute(Currency c)
{
    return c < Currency(0) ? -c : c;
}

// Sorts the printable lines into three groups by tax kind and sums each group from the amounts as
// printed. Cancelled lines and, when sections are on, lines of other sections are passed over.
void addItems(TDM& dm, bool rt, TReceiptData& data)
{
    const bool servicePriceZero = gConfig.serviceitemprint;
    ForEveryRow(dm.vtb_DTL, [&](const TRecordView& r) {
        if (r.AsBoolean(S("CANCEL_ON")))
            return;
        if (gConfig.SectionOn && r.AsInteger(S("SECTION")) != gConfig.CurrSection)
            return;
        const Currency service = r.AsCurrency(S("SVAMT"));
        // The copy is priced 0; the bill keeps its price and its sums.
        const Currency price = servicePriceZero && service != Currency(0) ? Currency(0) : r.AsCurrency(S("ITEM_PRICE"));
        const bool vat = r.AsBoolean(S("VAT_ON"));
        // VAT_ON is asked first: without it the line is tax-free whatever INCVAT_ON says.
        const int kind = !vat ? rlTaxFree : r.AsBoolean(S("INCVAT_ON")) ? rlVatIncluded : rlVatSeparate;
        const bool keepFree = gConfig.SetCoursePrt_Flag;
        // This tests the price as printed, so a service line that the setting above has just put
        // to 0 is dropped too when SERV_ON is set, unless keepFree holds.
        if (price == Currency(0) && !keepFree && (r.AsBoolean(S("SET_ON")) || r.AsBoolean(S("SERV_ON"))))
            return;
        // A tax-free line with a parent is left out at any price, even when keepFree is on.
        if (kind == rlTaxFree && r.AsInteger(S("PARENTID")) > 0)
            return;

        // The marks gather in a fixed order and are closed by one bracket: a discounted line that
        // also used points gets "DP]", a line without marks gets an empty string.
        QString marks;
        if (r.AsInteger(S("DV_QTY")) != 0)
            marks += u'#';
        if (r.AsCurrency(S("DC_AMT")) != Currency(0) || r.AsCurrency(S("PTNDC")) != Currency(0))
            marks += u'D';
        const QString megu = r.AsString(S("MEGU"));
        if (service != Currency(0) && megu.isEmpty())
            marks += u'S';
        if (service != Currency(0) && megu == QLatin1String("002"))
            marks += u'O';
        if (r.AsBoolean(S("USE_PT")))
            marks += u'P';
        if (!marks.isEmpty())
            marks += u']';

        // A weighed line prints its weight and what it charged; other lines
        // whole units at the unit price.
        const bool weighed = r.AsString(S("imldan")) == QLatin1String("kg");
        const double units = weighed ? r.AsFloat(S("ITEM_QTY")) : r.AsInteger(S("ITEM_QTY"));
        // Three units at 1,500 charge 4,500. A return prints -3 and -4,500, while the unit price
        // keeps its sign.
        const Currency charged = weighed ? WeighedAmount(price, units) : price * int(units);
        TReceiptItem item{marks, r.AsString(S("ITEM_NAME")), price, rt ? -units : units, rt ? -charged : charged};
        data.items[kind].sum += item.amount;
        data.items[kind].lines.push_back(item);
    });
}

// Adds the rows between the items and the payments: deductions, supply value and tax, order
// amounts, the paid amount, then money received and given back. Apart from supply value, tax and
// the paid amount, rows with a zero amount are left out.
void addTotals(TDM& dm, const THead& h, const QString& aType, bool rt, TReceiptData& data)
{
    auto& rows = data.totals;
    // A deduction of 500 prints as -500 on a sale and 500 on a return. plain only turns the sign
    // on a return, whereas shown makes a return's amount negative however it is stored.
    const auto deduction = [rt](Currency c) { return rt ? c : -c; };
    const auto plain = [rt](Currency c) { return rt ? -c : c; };
    const auto shown = [rt](Currency c) { return rt ? -absolute(c) : c; };
    if (h.money("DCAMT") != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                     제품할인 "), deduction(h.money("DCAMT"))));
    if (h.money("SVAMT") != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                     서 비 스 "), deduction(h.money("SVAMT"))));
    // The header's sum only decides whether the discounts are listed; the amounts come from the
    // discount rows, one line each with its name and count.
    if (h.money("PTNSUM") != Currency(0)) {
        ForEveryRow(dm.vtb_DCM, [&](const TRecordView& r) {
            const QString label = r.AsString(S("DPBIGO")) + S(" * ") + QString::number(r.AsInteger(S("DPCNT"))) + S("매 ");
            rows.push_back(TReceiptRow::amountRow(strPadR(label, 30), deduction(r.AsCurrency(S("DC_TOTAL")))));
        });
    }
    rows.push_back(TReceiptRow::singleRule());
    rows.push_back(TReceiptRow::amountRow(S("                     공급가액 "), plain(h.money("TTAMT"))));
    rows.push_back(TReceiptRow::amountRow(S("                     부 가 세 "), plain(h.money("VTAMT"))));
    const Currency order = h.money("ORAMT");
    const Currency bill = h.money("BILL_AMT");
    // Which amount is the contract depends on OG_NUMB: set on a sale, ORAMT is the contract and
    // the bill what is paid; otherwise the bill is the contract and ORAMT the rest.
    if (order != Currency(0)) {
        if (h.integer("OG_NUMB") > 0 && !rt) {
            rows.push_back(TReceiptRow::amountRow(S("                     계약금액 "), order));
            rows.push_back(TReceiptRow::amountRow(S("                     결제금액 "), bill));
        } else {
            rows.push_back(TReceiptRow::amountRow(S("                     계약금액 "), plain(bill)));
            rows.push_back(TReceiptRow::amountRow(S("                     잔여금액 "), plain(order)));
        }
    }
    if (!isOrderType(aType))
        rows.push_back(TReceiptRow::amountRow(S("                     결제금액 "), plain(bill)));
    const Currency received = h.money("RECVAMT");
    // Money received is shown only when it differs from the bill: 10,000 against a bill of 8,000
    // prints, an exact 8,000 does not.
    if (received != Currency(0) && received != bill)
        rows.push_back(TReceiptRow::amountRow(S("                     받은금액 "), shown(received)));
    if (h.money("CHAMT") != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                     거스름돈 "), shown(h.money("CHAMT"))));
    if (h.money("RTAMT") != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                     반 환 금 "), shown(h.money("RTAMT"))));
    rows.push_back(TReceiptRow::doubleRule());
}

TReceiptApproval cardApproval(const TRecordView& r, const char* caption)
{
    TReceiptApproval a;
    a.kind = TReceiptApproval::Card;
    a.caption = S(caption);
    a.approvalNo = r.AsString(S("APPROVAL_NO"));
    a.amount = r.AsInteger(S("AMOUNT"));
    a.company = r.AsString(S("MDC_NAME"));
    // Without an approval number the backup-terminal text stands in for the card number, and the
    // masking, which can throw, is not reached.
    a.number = a.approvalNo.isEmpty() ? S("백업단말기 승인") : MaskedNumber(r.AsString(S("TYPE")), r.AsString(S("CARD_NO")));
    a.months = QString::number(r.AsInteger(S("DVDT")));
    a.date = r.AsString(S("SSTDATE"));
    return a;
}

// The caller picks the word in the caption, as one block serves points used, points saved and the
// cancellation of either. Here the number is masked even when the approval number is empty.
TReceiptApproval pointApproval(const TRecordView& r, const QString& word)
{
    TReceiptApproval a;
    a.kind = TReceiptApproval::PointCard;
    a.caption = S("** 포인트 카드(") + word + S(") **");
    a.approvalNo = r.AsString(S("APPROVAL_NO"));
    a.amount = r.AsInteger(S("AMOUNT"));
    a.company = r.AsString(S("MDC_NAME"));
    a.number = MaskedNumber(r.AsString(S("TYPE")), r.AsString(S("CARD_NO")));
    a.date = r.AsString(S("SSTDATE"));
    a.saved = r.AsInteger(S("OK_SAVED"));
    a.usable = r.AsInteger(S("OK_USED"));
    a.accumulated = r.AsInteger(S("OK_CURR"));
    return a;
}

// Goes through the payment rows once. Depending on its type a row becomes a payment line at once,
// adds to a sum that is printed at the end, or yields an approval block, and some types do two of
// these. copies belongs to the caller and is only ever raised, so the largest wish among the rows
// wins.
void addPayments(TDM& dm, bool rt, TReceiptData& data, int& copies)
{
    Currency cash, card, point, carrier, carrierVip;
    const auto atLeast = [&copies](int n) { copies = qMax(copies, n); };
    const auto line = [&data](const char* label, Currency amount) {
        data.payments.push_back(TReceiptRow::paddedRow(S(label), amount));
    };
    ForEveryRow(dm.vtb_SST, [&](const TRecordView& r) {
        const QString type = r.AsString(S("TYPE"));
        const Currency amount = r.AsInteger(S("AMOUNT"));
        // The turned sign serves plain cash and the types that print their own line. Approval
        // blocks and the sums of card, point and carrier payments take the amount as stored.
        const Currency signedAmount = rt ? -amount : amount;
        const bool approved = !r.AsString(S("APPROVAL_NO")).isEmpty();
        // A card row without an approval number asks for one copy instead of the configured count.
        const int cardCopies = approved ? gConfig.PcCard : 1;
        if (type == QLatin1String("001")) {
            cash += signedAmount;
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("002")) {
            cash += amount;
            data.approvals.push_back(CashReceiptApproval(r));
            atLeast(gConfig.PcCashBill);
        } else if (type == QLatin1String("003")) {
            card += amount;
            data.approvals.push_back(cardApproval(r, "** 신용카드 승인 **"));
            atLeast(cardCopies);
        } else if (type == QLatin1String("012")) {
            point += amount;
            data.approvals.push_back(pointApproval(r, amount > Currency(0) ? S("사용") : S("사용취소")));
            atLeast(1);
        } else if (type == QLatin1String("004")) {
            // An approved transfer appears as an approval block only; without approval it gets an
            // ordinary payment line.
            if (approved) {
                TReceiptApproval a = CashReceiptApproval(r);
                a.kind = TReceiptApproval::BankTransfer;
                a.caption = S("** 통장입금 현금영수증 승인 **");
                a.number = MaskedNumber(r.AsString(S("TYPE")), r.AsString(S("CARD_NO")));
                data.approvals.push_back(a);
            } else {
                line("통장입금 ", signedAmount);
            }
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("005")) {
            line("포인트사용 ", signedAmount);
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("006")) {
            line("쿠    폰 ", signedAmount);
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("007")) {
            // A voucher may take more than one line, so the finished texts are added one by one.
            for (const QString& text : VoucherLine(r.AsString(S("BARCODE")), signedAmount))
                data.payments.push_back(TReceiptRow::textRow(text));
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("008")) {
            line("선 입 금 ", signedAmount);
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("009")) {
            line("미수처리 ", signedAmount);
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("010")) {
            line("이벤트쿠폰 ", signedAmount);
            atLeast(gConfig.PcCash);
        } else if (type == QLatin1String("011")) {
            // Rounding, like saved points and the two deposit or credit types at the end, asks for
            // no copies of its own.
            line("절사금액 ", signedAmount);
        } else if (type == QLatin1String("020")) {
            TReceiptApproval a;
            a.kind = TReceiptApproval::Gifticon;
            a.caption = S("** 기프티콘(기프티콘사용) **");
            a.approvalNo = r.AsString(S("APPROVAL_NO"));
            a.amount = amount;
            data.approvals.push_back(a);
            atLeast(cardCopies);
        } else if (type == QLatin1String("013")) {
            data.approvals.push_back(pointApproval(r, amount > Currency(0) ? S("적립") : S("적립취소")));
        } else if (type == QLatin1String("019")) {
            carrier += amount;
            data.approvals.push_back(cardApproval(r, "** KTF할인카드 승인 **"));
            atLeast(cardCopies);
        } else if (type == QLatin1String("022")) {
            carrierVip += amount;
            data.approvals.push_back(cardApproval(r, "** KTF VIP할인카드 승인 **"));
            atLeast(cardCopies);
        } else if (type == QLatin1String("014")) {
            line("미수입금 ", signedAmount);
        } else if (type == QLatin1String("015")) {
            line("선입금입금 ", signedAmount);
        }
    });
    const std::pair<const char*, Currency> sums[] = {{"현금결제 ", cash},
                                                     {"카드결제 ", card},
                                                     {"포인트카드결제 ", point},
                                                     {"KTF할인카드결제 ", carrier},
                                                     {"KTFVIP할인카드결제 ", carrierVip}};
    // These sums follow the lines already added during the pass. A sum that comes to 0 has no
    // line: card rows of 10,000 and -10,000 leave two approval blocks but no card total.
    for (const auto& [label, sum] : sums)
        if (sum != Currency(0))
            line(label, sum);
    data.payments.push_back(TReceiptRow::singleRule());
}

} // namespace

// Also called for the deposit receipt, so it reads the header itself instead of taking values from
// the bill's receipt. A bill without a member adds nothing, not even the closing rule.
void AddMemberRows(TDM& dm, const QString& aType, bool abSimple, TReceiptData& data)
{
    const THead h(dm.vtb_MST);
    const bool rt = h.flag("RT_ON");
    auto& rows = data.member;
    // Comes before the test for a simple receipt, so the entertainment line prints there as well,
    // and it replaces the point rows entirely.
    if (aType == QLatin1String("018")) {
        rows.push_back(TReceiptRow::textRow(h.text("MBR_NM") + S(" 님이 접대함")));
        return;
    }
    const QString member = h.text("MBR_PK");
    if (abSimple || member.isEmpty())
        return;
    const Currency earned = h.integer("PTSUM");
    const Currency used = h.integer("PTAMT");
    const Currency left = h.money("PTEXT").roundWon();
    if (!isOrderType(aType))
        rows.push_back(TReceiptRow::amountRow(strPadR(member, 12) + S("님의 구매포인트 : "), rt ? -earned : earned));
    else
        rows.push_back(TReceiptRow::textRow(strPadR(member, 12) + S("님의 ")));
    if (used != Currency(0))
        rows.push_back(TReceiptRow::amountRow(S("                 사용포인트 : "), rt ? -used : used));
    // For an order the points earned are taken off the balance, and for its cancellation they are
    // put back on: 1,200 with 200 earned shows 1,000 for "006" and 1,400 for "011".
    const Currency shownLeft = aType == QLatin1String("006")   ? left - earned
                               : aType == QLatin1String("011") ? left + earned
                                                               : left;
    rows.push_back(TReceiptRow::paddedRow(S("잔여포인트 : "), shownLeft));
    if (h.money("STEXT") != Currency(0))
        rows.push_back(TReceiptRow::paddedRow(S("미수  잔액 : "), h.money("STEXT").roundWon()));
    if (h.money("PPEXT") != Currency(0))
        rows.push_back(TReceiptRow::paddedRow(S("선입금잔액 : "), h.money("PPEXT").roundWon()));
    rows.push_back(TReceiptRow::singleRule());
}

namespace {

// Gives no value when the order set is closed or empty, which the caller takes as "not an order"
// for both the block and its copies.
std::optional<TReceiptOrder> orderOf(TVirtualTable& ord)
{
    if (!ord.Active() || ord.IsEmpty())
        return std::nullopt;
    TReceiptOrder o;
    // The walk cannot be stopped early, so a flag limits the reading to the first row. It lives
    // inside the lambda and lasts from row to row because the walker calls the same function
    // object throughout.
    ForEveryRow(ord, [&o, first = true](const TRecordView& r) mutable {
        if (!first)
            return;
        first = false;
        o.ordered = r.AsDateTime(S("ODATE"));
        o.wanted = r.AsDateTime(S("DDATE"));
        o.pickUp = r.AsString(S("TYPE")) == QLatin1String("2");
        o.senderName = r.AsString(S("ONAME"));
        o.senderTel = r.AsString(S("OTEL"));
        o.senderMobile = r.AsString(S("OPHONE"));
        o.receiverName = r.AsString(S("DNAME"));
        o.receiverTel = r.AsString(S("DTEL"));
        o.receiverMobile = r.AsString(S("DPHONE"));
        o.zip = r.AsString(S("DZIP"));
        o.address = r.AsString(S("DADDR"));
        o.note = r.AsString(S("MMO"));
    });
    return o;
}

} // namespace

// Throws instead of returning the number unmasked when the common module is absent, so the receipt
// fails as a whole.
QString MaskedNumber(const QString& type, const QString& number)
{
    // A receipt is only made on a started till; its test of a failed pass relies on this.
    if (!CM)
        throw std::logic_error("the common module is not created");
    return MarkPaymentNo(type, number);
}

// Type "003" on pass 2 gives "증정  영수증(매장보관용)"; passes outside 1 to 3 add no suffix. An unknown
// type still gets the bare title but reports zero copies, as "010" does. The separate known flag
// is needed because "002" is listed with an empty word.
QString ReceiptTitle(const QString& aType, int directPass, bool& zeroCopies)
{
    QString word;
    bool known = false;
    for (const TTypeWord& t : kTypeWords) {
        if (aType == QLatin1String(t.type)) {
            word = S(t.word);
            known = true;
        }
    }
    zeroCopies = !known || aType == QLatin1String("010");
    QString title = word + S("영수증");
    if (directPass >= 1 && directPass <= 3)
        title += S(kPassSuffix[directPass - 1]);
    return title;
}

TReceiptStore ConfiguredReceiptStore()
{
    // The values are matched by position, so their order must follow the members of TReceiptStore.
    return {gConfig.StoreName, gConfig.BranchName, gConfig.PosID,   gConfig.RegNo,
            gConfig.CeoName,   gConfig.StorePhone, gConfig.Address};
}

// Looks up the table's name only for a floor within the configured count and a table above 0. A
// missing row or a failed query leaves the name empty, so a receipt can still be made.
TReceiptHeader ReceiptHeader(const QString& title, int floor, int table)
{
    TReceiptHeader header;
    header.title = title;
    header.store = ConfiguredReceiptStore();
    if (floor >= 1 && floor <= gConfig.LayerCount && table > 0) {
        QString name;
        try {
            // The bill counts floors and tables from 1, the stored layout from 0: floor 2, table 5
            // is looked up as 1 and 4.
            const TRowSet row = DM->LocalQuery(S("SELECT TNAME FROM TBLCNF WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"),
                                               {Param(S("A_FL"), floor - 1), Param(S("A_TB"), table - 1)});
            if (!row.IsEmpty())
                name = row.FieldByName(S("TNAME")).AsString();
        } catch (const std::exception&) {
            // no table layout at hand: the line carries no name
        }
        header.tableName = name;
    }
    return header;
}

// Visits the rows by record number with the filter lifted, so rows hidden on the screen reach the
// receipt too. A closed set counts as having no rows. The count is taken once before the loop, so
// a visitor must not add or delete rows.
void ForEveryRow(TVirtualTable& table, const std::function<void(const TRecordView&)>& visit)
{
    if (!table.Active())
        return;
    const bool filtered = table.Filtered();
    const TVirtualTable::TBookmark at = table.GetBookmark();
    table.DisableControls();
    // The destructor puts the set back even when a visitor throws, which is why the guard is built
    // before the filter is lifted. The filter returns first, as changing it may move the current
    // row; then the bookmark, and the controls last, so they do not follow the steps between.
    struct Restore {
        TVirtualTable& t;
        bool filtered;
        TVirtualTable::TBookmark at;
        ~Restore()
        {
            if (filtered)
                t.SetFiltered(true);
            if (at != 0)
                t.GotoBookmark(at);
            t.EnableControls();
        }
    } restore{table, filtered, at};
    if (filtered)
        table.SetFiltered(false);
    const int count = table.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo)
        visit(table.RecordView(recNo));
}

// Only CASHTYPE "0" is captioned as income deduction; other values, an empty one included, read as
// proof of expense. The bank-transfer block starts from this result and replaces its kind and
// caption.
TReceiptApproval CashReceiptApproval(const TRecordView& r)
{
    TReceiptApproval a;
    a.kind = TReceiptApproval::CashReceipt;
    a.caption = r.AsString(S("CASHTYPE")) == QLatin1String("0") ? S("** 현금영수증(소득공제) 승인 **")
                                                                  : S("** 현금영수증(지출증빙) 승인 **");
    a.approvalNo = r.AsString(S("APPROVAL_NO"));
    a.amount = r.AsInteger(S("AMOUNT"));
    a.number = a.approvalNo.isEmpty() ? S("백업단말기승인") : MaskedNumber(r.AsString(S("TYPE")), r.AsString(S("CARD_NO")));
    a.date = r.AsString(S("SSTDATE"));
    return a;
}

// Fills one part of the receipt after another from the same bill. An exception on the way leaves
// the caller without a result, not with half a receipt.
TBillReceipt ReceiptFromBill(TDM& dm, const QString& aType, bool abSimple, int directPass)
{
    TBillReceipt result;
    TReceiptData& data = result.data;
    const THead h(dm.vtb_MST);
    const bool rt = h.flag("RT_ON");

    bool zeroCopies = false;
    // The title must be made first, since it also decides zeroCopies. The zero set from it is a
    // start value that payments, points and an order can raise again.
    data.header = ReceiptHeader(ReceiptTitle(aType, directPass, zeroCopies), h.integer("FL_NO"), h.integer("TBL_NO"));
    if (zeroCopies)
        result.copies = 0;
    data.simple = abSimple;
    addItems(dm, rt, data);
    addTotals(dm, h, aType, rt, data);
    addPayments(dm, rt, data, result.copies);
    // Points that paid lines are points used, though no payment row carries
    // them: a bill they paid alone prints as one paid with points.
    if (h.integer("PTITM") != 0)
        result.copies = qMax(result.copies, int(gConfig.PcCash));
    AddMemberRows(dm, aType, abSimple, data);
    // A simple receipt leaves out the order block and also the copies an order would ask for.
    if (!abSimple) {
        data.order = orderOf(dm.vtb_ORD);
        if (data.order)
            result.copies = qMax(result.copies, int(gConfig.PcOD));
    }
    ForEveryRow(dm.VTB_F4400, [&data](const TRecordView& r) {
        data.certificates.push_back({r.AsString(S("TIBAR")), r.AsInteger(S("TIAMT")), r.AsInteger(S("TIMESU"))});
    });
    // Passes 1 and 2, the card company's and the store's copies, get the signature part; the
    // customer's copy and an ordinary receipt do not.
    data.signature = directPass == 1 || directPass == 2;
    if (gConfig.PrBarcode)
        data.barcode = h.text("SALE_NO");
    data.messages = {gConfig.PrMessage1, gConfig.PrMessage2, gConfig.PrMessage3, gConfig.PrMessage4};
    const QDateTime ended = h.t.FieldByName(S("SALE_EDT")).AsDateTime();
    // Otherwise saleTime keeps its default.
    if (ended > saleTimeFloor())
        data.saleTime = ended;
    data.staff = ReceiptStaffName();
    return result;
}
