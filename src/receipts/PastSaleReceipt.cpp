// The reprint of a stored sale: the customer receipt of the bill told again
// from the stored rows, with the differences of a reprint (no print-mode
// bytes, amounts as stored, the stored lists' own rules), and the simple
// receipt of one short receipt per payment.
#include "receipts/PastSaleReceipt.h"

#include "config/MyConfig.h"
#include "platform/Field.h"
#include "platform/VirtualTable.h"
#include "receipts/ReceiptFromBill.h"
#include "platform/TextHelpers.h"

#include <QDate>

namespace {

// The labels hold Korean text, so the literals must reach this function as UTF-8.
QString S(const char* text) { return QString::fromUtf8(text); }

const QDateTime kSaleTimeFrom(QDate(1990, 1, 1), QTime(0, 0));
const QString kGiftCertificateKind = QStringLiteral("004");
const QString kBackupTerminal = QStringLiteral("백업단말기 승인");
const QString kNumberLabel = QStringLiteral("현금영수증 번호 : ");

// The sale header: the current row of the sale list.
struct THeader {
    // Refers to the sale list itself, not to a copy of the row: moving the list's cursor while a
    // receipt is being built would mix two sales.
    TVirtualTable& mst;
    QString text(const char* name) const { return mst.FieldByName(QLatin1String(name)).AsString(); }
    Currency money(const char* name) const { return mst.FieldByName(QLatin1String(name)).AsCurrency(); }
    int integer(const char* name) const { return mst.FieldByName(QLatin1String(name)).AsInteger(); }
    QString type() const { return text("SHPNTY"); }
    // These two types print a contract amount and a rest in TotalsOf instead of the paid amount,
    // and no purchase points in MemberOf.
    bool isOrder() const { return type() == u"006" || type() == u"011"; }
    // The sale time, when the sale arose after 1990.
    QDateTime saleTime() const
    {
        // NALJA decides whether there is a time, but SHEDTT is the time returned. Otherwise the
        // result is null, and the short receipt leaves its time line out.
        return mst.FieldByName("NALJA").AsDateTime() > kSaleTimeFrom ? mst.FieldByName("SHEDTT").AsDateTime()
                                                                     : QDateTime();
    }
};

TReceiptHeader HeaderOf(const THeader& h)
{
    // ReceiptTitle needs somewhere to put this flag; the reprint does not use it.
    bool zeroCopies = false;
    // The hospitality word keeps two blanks on a reprint.
    const QString title = h.type() == u"018" ? S("접대  영수증") : ReceiptTitle(h.type(), 0, zeroCopies);
    TReceiptHeader header = ReceiptHeader(title, h.integer("SHFLR"), h.integer("SHTANB"));
    header.normalMode = false;
    return header;
}

// The item lists of the stored lines; giftItems counts the listed gift
// certificate items (codes beginning with "7").
std::array<TReceiptItemList, 3> ItemsOf(TVirtualTable& dtl, int& giftItems)
{
    // The rl constants index this array, so the three kinds must stay within 0 to 2.
    std::array<TReceiptItemList, 3> lists;
    giftItems = 0;
    const bool servicePriceZero = gConfig.serviceitemprint;
    ForEveryRow(dtl, [&](const TRecordView& r) {
        // Such rows count nowhere: not in the lists, the sums or giftItems.
        if (r.AsInteger("SDOCFL") != 0)
            return;
        const Currency service = r.AsCurrency("SDSAMT");
        // With serviceitemprint on, a service line is listed at price 0 and adds nothing to the
        // sum. TotalsOf then leaves out its service deduction, which would otherwise take the same
        // money off twice, so the two tests must change together.
        const Currency price = servicePriceZero && service != Currency() ? Currency() : r.AsCurrency("SDPRC");
        const double qty = r.AsFloat("SDQTY");
        // A weighed line charged its weight's amount cut down to ten won.
        const Currency amount = r.AsString("SDUNIT") == u"kg" ? WeighedAmount(price, qty) : (price * qty).roundWon();
        const QString taxKind = r.AsString("SDKSGU");
        int kind = -1;
        if (taxKind == u"003") {
            kind = rlTaxFree;
        } else if (taxKind == u"001") {
            // Tells whether the stored parts make up the full line amount. At 3,000 times 2 the
            // amount is 6,000: SDAMT 5,400 with SDDAMT 600 gives 6,000 as well, so VAT is
            // included; SDAMT 5,000 with SDDAMT 500 gives 5,500, so VAT is separate.
            const Currency parts = r.AsCurrency("SDAMT") + r.AsCurrency("SDDAMT") + r.AsCurrency("SDCUAT") + service;
            kind = amount == parts.roundWon() ? rlVatIncluded : rlVatSeparate;
        }
        // A tax kind other than 001 and 003 has no list, and -1 must not reach the index below.
        if (kind < 0)
            return;
        // A line of no quantity and price, as the stored lists have it.
        if (qty + price.toDouble() == 0 && !gConfig.SetCoursePrt_Flag && (kind == rlVatIncluded || qty < 0))
            return;
        // The marks gather in the fixed order #, D, S, P and share one closing bracket, so a
        // discounted service line starts with "DS]". A line without marks gets no bracket.
        TReceiptItem item;
        if (r.AsFloat("SDIQTY") != 0)
            item.marks += u'#';
        if (r.AsCurrency("SDDAMT") != Currency() || r.AsCurrency("SDCUAT") != Currency())
            item.marks += u'D';
        if (service != Currency())
            item.marks += u'S';
        if (r.AsString("SDGUBN") == u"2")
            item.marks += u'P';
        if (!item.marks.isEmpty())
            item.marks += u']';
        item.name = r.AsString("itnb_name") + (r.AsString("sdhers") == u"001" ? S("[T]") : QString());
        item.price = price;
        // A weighed line keeps its fraction; the quantity of other lines is cut to a whole number
        // for printing, while the amount was worked out from the stored quantity.
        item.qty = r.AsString("SDUNIT") == u"kg" ? qty : int(qty);
        item.amount = amount;
        lists[kind].lines.push_back(item);
        lists[kind].sum += amount;
        // Counted after the skips above, so a certificate item that isn't listed does not call up
        // the certificate block.
        if (r.AsString("sditnb").startsWith(u'7'))
            ++giftItems;
    });
    return lists;
}

std::vector<TReceiptRow> TotalsOf(const THeader& h, TVirtualTable& dcm, bool forView)
{
    std::vector<TReceiptRow> rows;
    const auto amount = [&](const char* label, Currency value) { rows.push_back(TReceiptRow::amountRow(S(label), value)); };
    if (h.money("SHDAMT") != Currency())
        amount("                     제품할인 ", -h.money("SHDAMT"));
    // Left out when ItemsOf has already listed the service lines at price 0.
    if (h.money("SHSAMT") != Currency() && !gConfig.serviceitemprint)
        amount("                     서 비 스 ", -h.money("SHSAMT"));
    // The header's total decides whether the discount rows are walked at all; the single rows then
    // print with their own sums.
    if (h.money("SHCUAT") != Currency()) {
        ForEveryRow(dcm, [&](const TRecordView& r) {
            // The gift certificates sold are no discount: they print in their own block.
            if (r.AsString("TIHATY") == kGiftCertificateKind)
                return;
            // Padded to 30 columns so that the amounts line up whatever the length of the
            // discount's name.
            const QString label = strPadR(r.AsString("dpbigo") + S(" * ") + QString::number(r.AsInteger("timesu"))
                                              + S("매 "),
                                          30);
            rows.push_back(TReceiptRow::amountRow(label, -r.AsCurrency("dc_total")));
        });
    }
    rows.push_back(TReceiptRow::singleRule());
    amount("청구내역             공급가액 ", h.money("SHGAMT"));
    amount("                     부 가 세 ", h.money("SHTAX"));
    // With SHAMT 50,000 and TTA 20,000, an order shows 20,000 as the contract amount and 30,000 as
    // the rest.
    if (h.isOrder()) {
        const Currency rest = h.money("SHAMT") - h.money("TTA");
        amount("                     계약금액 ", h.money("TTA"));
        // On paper the rest prints even when it is 0 or negative; the view shows it when something
        // is still open.
        if (!forView || rest > Currency())
            amount("                     잔여금액 ", rest);
    } else {
        amount("                     결제금액 ", h.money("SHAMT"));
    }
    const Currency received = h.money("SHBMNY");
    // The received amount is printed when it tells something new, that is when it is not 0 and
    // differs from the sale's amount.
    if (received != Currency() && received != h.money("SHAMT"))
        amount("                     받은금액 ", received);
    if (h.money("SHKSRM") != Currency())
        amount("                     거스름돈 ", h.money("SHKSRM"));
    if (h.money("SHNAMT") != Currency())
        amount("                     반 환 금 ", h.money("SHNAMT"));
    rows.push_back(TReceiptRow::singleRule());
    return rows;
}

// The approval block of a stored payment row of kind 002, 003, 004, 012,
// 013, 019, 020 or 022.
TReceiptApproval ApprovalOf(const TRecordView& r)
{
    const QString kind = r.AsString("SSKYTY");
    TReceiptApproval a;
    a.approvalNo = r.AsString("SSYINB");
    a.amount = r.AsCurrency("SSAMT");
    a.date = r.AsString("SSSYDT");
    a.company = r.AsString("SSMENM");
    // A payment without an approval number shows the backup-terminal text in place of a number.
    // Cash receipts and cards use this value; bank transfers and point cards mask the stored
    // number themselves, whether approved or not.
    const QString number = a.approvalNo.isEmpty() ? kBackupTerminal : MaskedNumber(kind, r.AsString("SSCARD1"));
    if (kind == u"002") {
        a.kind = TReceiptApproval::CashReceipt;
        a.caption = r.AsString("ssgubn") == u"0" ? S("** 현금영수증(소득공제) 승인 **") : S("** 현금영수증(지출증빙) 승인 **");
        a.numberLabel = kNumberLabel;
        a.number = number;
    } else if (kind == u"004") {
        a.kind = TReceiptApproval::BankTransfer;
        a.caption = S("** 통장입금 현금영수증 승인 **");
        a.numberLabel = kNumberLabel;
        a.number = MaskedNumber(kind, r.AsString("SSCARD1"));
    } else if (kind == u"012" || kind == u"013") {
        // The sign alone tells a use or saving from its cancellation: kind 012 with -3,000 is
        // captioned 사용취소. An amount of 0 falls on the cancellation side.
        const bool positive = a.amount > Currency();
        const QString word = kind == u"012" ? (positive ? S("사용") : S("사용취소")) : (positive ? S("적립") : S("적립취소"));
        a.kind = TReceiptApproval::PointCard;
        a.caption = S("** 포인트 카드(") + word + S(") **");
        a.number = MaskedNumber(kind, r.AsString("SSCARD1"));
        a.saved = r.AsCurrency("SSOKJU");
        a.usable = r.AsCurrency("SSOKSA");
        a.accumulated = r.AsCurrency("SSOKJA");
    } else if (kind == u"020") {
        a.kind = TReceiptApproval::Gifticon;
        a.caption = S("** 기프티콘(기프티콘사용) **");
    } else {
        // Takes every kind not named above, so a new kind passed in without a branch of its own
        // would be captioned as a credit card.
        a.kind = TReceiptApproval::Card;
        a.caption = kind == u"019"   ? S("** KTF할인카드 승인 **")
                    : kind == u"022" ? S("** KTF VIP할인카드 승인 **")
                                     : S("** 신용카드 승인 **");
        a.number = number;
        a.months = QString::number(r.AsInteger("SSHAKI"));
    }
    return a;
}

// The voucher line of a stored voucher payment.
QString VoucherRowText(const TRecordView& r)
{
    // Shared by the full receipt and the short ones, so a voucher reads the same on both.
    return r.AsString("SSbar") + S("       상품권사용 ") + strPadL(IntCmStr(r.AsCurrency("SSAMT")), 12);
}

// What one walk over the payment rows yields: the printed rows, the approval blocks, and the
// points that PastReceiptData hands on to the member block.
struct TPayments {
    std::vector<TReceiptRow> rows;
    std::vector<TReceiptApproval> approvals;
    Currency pointsUsed;
};

TPayments PaymentsOf(TVirtualTable& sst)
{
    TPayments p;
    Currency cash, card, bank, pointCard, carrier, carrierVip;
    const auto line = [&](const char* label, Currency value) { p.rows.push_back(TReceiptRow::amountRow(S(label), value)); };
    // Some kinds print a line at once, in stored order; others are summed and print one line after
    // the walk. Two card payments of 10,000 and 5,000 give a single card line of 15,000 but two
    // approval blocks.
    ForEveryRow(sst, [&](const TRecordView& r) {
        const QString kind = r.AsString("SSKYTY");
        const Currency amount = r.AsCurrency("SSAMT");
        if (kind == u"001" || kind == u"008") {
            cash += amount;
        } else if (kind == u"002") {
            // A payment with a cash receipt is still cash, so it joins the cash sum and has its
            // approval printed as well.
            cash += amount;
            p.approvals.push_back(ApprovalOf(r));
        } else if (kind == u"003" || kind == u"019" || kind == u"022") {
            (kind == u"003" ? card : kind == u"019" ? carrier : carrierVip) += amount;
            p.approvals.push_back(ApprovalOf(r));
        } else if (kind == u"004") {
            // A transfer without an approval number has no block to show and prints its own line
            // at once. One with a number goes into the sum and gets a block.
            if (r.AsString("SSYINB").isEmpty()) {
                line("                     통장입금 ", amount);
            } else {
                bank += amount;
                p.approvals.push_back(ApprovalOf(r));
            }
        } else if (kind == u"005") {
            line("                   포인트사용 ", amount);
            p.pointsUsed = amount.truncWon();
        } else if (kind == u"006") {
            line("                     쿠    폰 ", amount);
        } else if (kind == u"009") {
            line("                     미수처리 ", amount);
        } else if (kind == u"010") {
            line("                   이벤트쿠폰 ", amount);
        } else if (kind == u"011") {
            line("                     절사금액 ", amount);
        } else if (kind == u"014") {
            line("                     미수입금 ", amount);
        } else if (kind == u"015") {
            line("                   선입금입금 ", amount);
        } else if (kind == u"007") {
            p.rows.push_back(TReceiptRow::textRow(VoucherRowText(r)));
        } else if (kind == u"012" || kind == u"013" || kind == u"020") {
            // Kind 012 pays with points and counts as a payment. Kinds 013 and 020 add an approval
            // block but no payment line.
            if (kind == u"012")
                pointCard += amount;
            p.approvals.push_back(ApprovalOf(r));
        }
    });
    const std::pair<const char*, Currency> sums[] = {
        {"현금결제 ", cash},      {"카드결제 ", card},          {"통장입금 ", bank},
        {"포인트카드결제 ", pointCard}, {"KTF할인카드결제 ", carrier}, {"KTFVIP할인카드결제 ", carrierVip}};
    // The sums follow the table's order, not that of the payments. A payment and its cancellation
    // that add up to 0 leave no line, though their approval blocks stay.
    for (const auto& [label, sum] : sums)
        if (sum != Currency())
            p.rows.push_back(TReceiptRow::paddedRow(S(label), sum));
    p.rows.push_back(TReceiptRow::singleRule());
    return p;
}

// The points the lines paid with points cost (their list price times the
// quantity, negative in a return): points used as much as a points payment.
Currency PointLinePoints(TVirtualTable &dtl) {
  Currency points;
  ForEveryRow(dtl, [&](const TRecordView &r) {
    // The same SDGUBN value gives the line its P mark in ItemsOf. The product is cut to whole won
    // per line, before adding.
    if (r.AsString("SDGUBN") == u"2")
      points += (r.AsCurrency("SDPRC") * r.AsFloat("SDQTY")).truncWon();
  });
  return points;
}

std::vector<TReceiptRow> MemberOf(const THeader& h, bool simple, Currency pointsUsed)
{
    std::vector<TReceiptRow> rows;
    // Tested before simple and before the member number, so the host's name also prints on a
    // simple receipt and takes the place of the member block.
    if (h.type() == u"018") {
        rows.push_back(TReceiptRow::textRow(h.text("ABNAME") + S(" 님이 접대함")));
        return rows;
    }
    const QString member = h.text("SHADNB");
    if (simple || member.isEmpty())
        return rows;
    // An order names the member without the purchase points of the sale.
    if (h.isOrder())
        rows.push_back(TReceiptRow::textRow(strPadR(member, 10) + S(" 님의  ")));
    else
        rows.push_back(TReceiptRow::textRow(strPadR(member, 10) + S(" 님의  구매포인트 : ")
                                            + strPadL(IntCmStr(h.money("SHJPOI")), 12)));
    const auto amount = [&](const char* label, Currency value) { rows.push_back(TReceiptRow::amountRow(S(label), value)); };
    // Used points, receivable and prepayment balances are left out at 0, while the remaining
    // points print even at 0.
    if (pointsUsed != Currency())
        amount("                 사용포인트 : ", pointsUsed);
    amount("                 잔여포인트 : ", h.money("SHPJAN"));
    if (h.money("SHMJAN") != Currency())
        amount("                 미수  잔액 : ", h.money("SHMJAN"));
    if (h.money("SHSJAN") != Currency())
        amount("                 선입금잔액 : ", h.money("SHSJAN"));
    rows.push_back(TReceiptRow::singleRule());
    return rows;
}

std::optional<TReceiptOrder> OrderOf(TVirtualTable& ord)
{
    // The state of the table is tested first, so a field is read only from an open table that has
    // a row. A row without OBDATE counts as no order.
    if (!ord.Active() || ord.IsEmpty() || ord.FieldByName("OBDATE").AsString().isEmpty())
        return std::nullopt;
    const auto f = [&](const char* name) { return ord.FieldByName(QLatin1String(name)).AsString(); };
    TReceiptOrder o;
    o.ordered = ord.FieldByName("OBJTM").AsDateTime();
    o.wanted = ord.FieldByName("OBYTM").AsDateTime();
    o.pickUp = f("OBJUGU") == u"2";
    o.senderName = f("OBJUPE");
    o.senderTel = f("OBJUTL");
    o.senderMobile = f("OBJUMB");
    o.receiverName = f("OBRPER");
    o.receiverTel = f("OBTEL");
    o.receiverMobile = f("OBMOBI");
    o.zip = f("OBZIP");
    o.address = f("OBADDR");
    o.note = f("OBBIGO");
    o.compactBlanks = true;
    return o;
}

// The gift certificates sold, when the sale lists gift certificate items.
std::vector<TReceiptCertificate> CertificatesOf(TVirtualTable& dcm, int giftItems)
{
    std::vector<TReceiptCertificate> certificates;
    // The count comes from ItemsOf, which must have run before this.
    if (giftItems == 0)
        return certificates;
    ForEveryRow(dcm, [&](const TRecordView& r) {
        // Takes exactly the kind that TotalsOf skips in the same table, so a certificate row does
        // not show up both as a discount and as a certificate.
        if (r.AsString("TIHATY") != kGiftCertificateKind)
            return;
        // A stored certificate row is one certificate.
        const qint64 count = r.AsInteger("timesu");
        // A timesu of 0 or below counts as 1, so a stored certificate does not print with a count
        // of nothing.
        certificates.push_back({r.AsString("tibar"), qint64(r.AsInteger("tiamt")), count > 0 ? count : 1});
    });
    return certificates;
}

std::optional<QString> StaffOf(const THeader& h)
{
    // A staff code on the sale wins, even if its name turns out empty. The logged-in user stands
    // in when the sale has no code, and without either there is no value.
    if (!h.text("SHjumu").isEmpty())
        return h.text("jumu_name");
    if (!gConfig.CnUserName.isEmpty())
        return gConfig.CnUserName;
    return std::nullopt;
}

// The end of a short receipt: sale time, staff, four blank lines and the cut.
void AddShortEnd(QStringList& lines, const THeader& h)
{
    const QDateTime time = h.saleTime();
    if (!time.isNull())
        lines << S("   판매일시 : ") + time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!gConfig.CnUserName.isEmpty())
        lines << S("   담 당 자 : ") + gConfig.CnUserName;
    lines << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
          << QString::fromLatin1("\x1bi");
}

// The four blank lines and the cut that AddShortEnd puts last. SimpleReceiptLines removes this
// many lines from the end, so the two must change together.
constexpr int kShortEndLines = 5;

void AddAmount(QStringList& lines, const char* label, Currency amount)
{
    AddRows(lines, {TReceiptRow::amountRow(S(label), amount)});
}

// One short receipt per payment of a kind that makes one (a gift sale one
// of its own first); empty when none does.
QStringList ShortReceipts(const THeader& h, TVirtualTable& sst, const QStringList& top)
{
    QStringList lines;
    const QString single = ReceiptText::SingleRule();
    // Built from the header's amounts rather than from a payment row, and placed ahead of the
    // receipts of the payments.
    if (h.type() == u"003") {
        lines << top;
        AddAmount(lines, "청구내역             공급가액 ", h.money("SHGAMT"));
        AddAmount(lines, "                     부 가 세 ", h.money("SHTAX"));
        AddAmount(lines, "                     결제금액 ", h.money("SHAMT"));
        lines << single;
        AddAmount(lines, "                     접대결제 ", h.money("SHAMT"));
        lines << single;
        AddShortEnd(lines, h);
    }
    ForEveryRow(sst, [&](const TRecordView& r) {
        // Other kinds, such as points (005) or coupons (006), make no receipt. A kind added here
        // also needs a fitting branch below and in ApprovalOf.
        static const QStringList kinds{"001", "008", "002", "003", "004", "007", "019", "022"};
        const QString kind = r.AsString("SSKYTY");
        if (!kinds.contains(kind))
            return;
        const Currency amount = r.AsCurrency("SSAMT");
        // 11,000 gives a supply value of 10,000 and VAT of 1,000. VAT is taken as the difference,
        // so the two add up to the amount whatever the rounding does.
        const Currency supply = (amount * 10 / 11).roundWon();   // amount / 1.1
        // The header lines are repeated because every receipt is cut off and has to stand on its
        // own.
        lines << top;
        AddAmount(lines, "청구내역             합계금액 ", amount);
        AddAmount(lines, "                     공급가액 ", supply);
        AddAmount(lines, "                     부 가 세 ", amount - supply);
        AddAmount(lines, "                     결제금액 ", amount);
        lines << single;
        if (kind == u"001" || kind == u"008") {
            AddAmount(lines, "                     현금결제 ", amount);
            lines << single;
        } else if (kind == u"007") {
            lines << VoucherRowText(r) << single;
        } else if (kind == u"004" && r.AsString("SSYINB").isEmpty()) {
            AddAmount(lines, "                     통장입금 ", amount);
            lines << single;
        } else {
            // Reached by 002, 003, 019, 022 and a transfer with an approval number, all of them
            // kinds ApprovalOf knows.
            AddApprovalBlock(lines, ApprovalOf(r));
        }
        AddShortEnd(lines, h);
    });
    return lines;
}

QStringList SimpleReceiptLines(const TPastSaleSource& sale, bool forView)
{
    const THeader h{sale.mst};
    QStringList top;
    AddReceiptHeader(top, HeaderOf(h));
    AddItemSection(top, {}, true);
    int giftItems = 0;
    // Run for the gift count alone; a simple receipt lists no items, so the lists are dropped.
    ItemsOf(sale.dtl, giftItems);
    const std::vector<TReceiptCertificate> certificates = CertificatesOf(sale.dcm, giftItems);
    QStringList lines = ShortReceipts(h, sale.sst, top);
    // No payment made a short receipt: the header remains, followed by the host's name if it is a
    // hospitality sale.
    if (lines.isEmpty()) {
        lines = top;
        AddRows(lines, MemberOf(h, true, {}));
    } else if (!forView && certificates.empty()) {
        // Takes the blank lines and the cut off the last receipt, while those between receipts
        // stay. The lines are not empty here, so they end with AddShortEnd's block and the erase
        // stays in range. With certificates the ending is kept, as they follow after it.
        lines.erase(lines.end() - kShortEndLines, lines.end());
    }
    AddCertificates(lines, certificates);
    return lines;
}

} // namespace

TReceiptData PastReceiptData(const TPastSaleSource& sale, bool forView)
{
    const THeader h{sale.mst};
    TReceiptData data;
    data.header = HeaderOf(h);
    int giftItems = 0;
    // Must come before CertificatesOf below, since it fills giftItems.
    data.items = ItemsOf(sale.dtl, giftItems);
    data.totals = TotalsOf(h, sale.dcm, forView);
    // Rows and approvals are moved out one after the other; pointsUsed is a separate value and can
    // still be read between the two moves.
    TPayments payments = PaymentsOf(sale.sst);
    data.payments = std::move(payments.rows);
    data.member =
        MemberOf(h, false, payments.pointsUsed + PointLinePoints(sale.dtl));
    data.approvals = std::move(payments.approvals);
    data.order = OrderOf(sale.ord);
    data.certificates = CertificatesOf(sale.dcm, giftItems);
    // The barcode needs both the setting and a stored number, and is marked readable for the view
    // but not for paper.
    if (gConfig.PrBarcode && !h.text("SHYBAR").isEmpty()) {
        data.barcode = h.text("SHYBAR");
        data.barcodeReadable = forView;
    }
    // Empty messages are skipped, so the ones that are set follow each other without gaps, in the
    // order 1 to 4.
    for (const QString& message : {gConfig.PrMessage1, gConfig.PrMessage2, gConfig.PrMessage3, gConfig.PrMessage4})
        if (!message.isEmpty())
            data.messages << message;
    data.saleTime = h.saleTime();
    data.staff = StaffOf(h);
    return data;
}

QStringList PastReceiptLines(const TPastSaleSource& sale, bool forView, bool simple)
{
    // Both forms read the same source tables; forView changes details within each form, not the
    // choice between them.
    return simple ? SimpleReceiptLines(sale, forView) : ReceiptLines(PastReceiptData(sale, forView));
}
