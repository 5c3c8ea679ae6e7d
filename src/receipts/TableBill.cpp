/*
 * Reads a table's saved order from the local database, lays it out as a bill and hands the lines
 * to the receipt thread. TableBillFromSaved does the queries and copies the one setting the layout
 * depends on into TTableBill. TableBillLines then works from that struct alone, sorting lines by
 * VAT kind and deriving the totals. PrintTableBill runs the two in order, and turns an exception
 * from either, or a missing or stopped printer thread, into a log entry and false.
 */
#include "receipts/TableBill.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "receipts/ReceiptStaff.h"

#include <array>
#include <stdexcept>

namespace {

constexpr int kWidth = 42;

QString Rule(QChar c)
{
    return QString(kWidth, c);
}

TProcParams Key(int floor, int table)
{
    return {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TB"), table)};
}

bool Zero(double v)
{
    return v == 0;
}

// The price a line prints and is summed with. It shares its condition with ServiceOf, and the two
// must change together: a service line of 5,000 either counts 5,000 here and comes off again as
// service, or counts zero in both places. If only one changed, the service would be deducted twice
// or not at all.
Currency UnitPrice(const TTableBill& bill, const TTableBillLine& line)
{
    if (line.cancelled || (bill.serviceAtZero && line.service != Currency()))
        return {};
    return line.price;
}

Currency ServiceOf(const TTableBill& bill, const TTableBillLine& line)
{
    if (line.cancelled || (bill.serviceAtZero && line.service != Currency()))
        return {};
    return line.service;
}

// Builds the prefix before the item name, for example "DS]" for a discounted service line. A line
// without marks gets no bracket either. The marks share the 18 name columns, so they take room
// from a long name.
QString Marks(const TTableBillLine& line)
{
    QString marks;
    if (!Zero(line.dividedQty))
        marks += u'#';
    if (line.discount != Currency() || line.patternShare != Currency())
        marks += u'D';
    if (line.service != Currency())
        marks += u'S';
    if (line.points)
        marks += u'P';
    return marks.isEmpty() ? marks : marks + u']';
}

// The result is the index into sections, sums, kTitles and kSums, so their order must stay the
// same: 0 tax-free, 1 VAT included, 2 VAT separate. vatIncluded counts only when vat is set.
int KindOf(const TTableBillLine& line)
{
    if (!line.vat)
        return 0;
    return line.vatIncluded ? 1 : 2;
}

// The labels passed in take 30 columns, a Korean letter counting as two, so the 12 for the amount
// fill the 42.
QString Total(const QString& label, Currency amount)
{
    return label + strPadL(IntCmStr(amount), 12);
}

// A discount's share of the base in percent, one decimal, halves to even.
QString Percent(Currency total, Currency base)
{
    // Works in tenths of a percent: 1,000 of 30,000 gives 33 and prints "3.3", while 3,000 of
    // 30,000 gives 100 and prints "10" without a decimal. The base must not be zero; the caller
    // checks that.
    const qint64 tenths = (total * 1000 / base).wholeWon();
    return tenths % 10 == 0 ? QString::number(tenths / 10) : QString::number(double(tenths) / 10, 'f', 1);
}

} // namespace

TTableBill TableBillFromSaved(TDM& dm, int floor, int table, const QString& tableName, const QDateTime& now)
{
    TTableBill bill;
    bill.tableName = tableName;
    bill.time = now;
    bill.serviceAtZero = gConfig.serviceitemprint;
    const TRowSet head = dm.LocalQuery(
        QStringLiteral("SELECT SALELISTSEQ FROM TBLMST WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"), Key(floor, table));
    // Without a table row, or with a null in it, listNo stays empty and the bill shows "No." with
    // nothing after it.
    if (!head.IsEmpty() && !head.FieldByName(QStringLiteral("SALELISTSEQ")).IsNull())
        bill.listNo = head.FieldByName(QStringLiteral("SALELISTSEQ")).AsString();

    TRowSet rows = dm.LocalQuery(
        QStringLiteral("SELECT ITEM_NAME, ITEM_PRICE, ITEM_QTY, CANCEL_ON, SVAMT, DC_AMT, PTNDC, DV_QTY, USE_PT, "
                       "VAT_ON, INCVAT_ON, CASHER FROM TBLDTL WHERE FL_NO = :A_FL AND TBL_NO = :A_TB "
                       "ORDER BY ITEM_SEQ, ITEM_IDX"),
        Key(floor, table));
    QString casher;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto f = [&rows](const char* name) { return rows.FieldByName(QLatin1String(name)); };
        TTableBillLine line;
        line.name = f("ITEM_NAME").AsString();
        line.price = f("ITEM_PRICE").AsCurrency();
        line.qty = f("ITEM_QTY").AsFloat();
        line.cancelled = f("CANCEL_ON").AsBoolean();
        line.service = f("SVAMT").AsCurrency();
        line.discount = f("DC_AMT").AsCurrency();
        line.patternShare = f("PTNDC").AsCurrency();
        line.dividedQty = f("DV_QTY").AsFloat();
        line.points = f("USE_PT").AsBoolean();
        line.vat = f("VAT_ON").AsBoolean();
        line.vatIncluded = f("INCVAT_ON").AsBoolean();
        // Overwritten on each pass, so the last row in ITEM_SEQ, ITEM_IDX order decides. If that
        // row has no number, the orderer stays empty even when earlier rows had one.
        casher = f("CASHER").AsString();
        bill.lines.push_back(line);
    }
    if (!casher.isEmpty()) {
        // pslAdnb and pslName are read as parallel lists: the position of the number in one
        // selects the name in the other.
        const int at = pslAdnb.indexOf(casher);
        if (at >= 0) {
            bill.orderer = pslName.value(at);
        } else {
            // Staff the lists do not hold yet (no guest window opened since the
            // start): the store's staff table names them.
            const TRowSet staff = dm.LocalQuery(
                QStringLiteral("SELECT ABNAME FROM F0050 WHERE UICMCD = :A_CMCD AND UIADNB = :A_ADNB"),
                {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_ADNB"), casher)});
            // A number the staff table does not know either leaves the orderer empty; the bill
            // still prints.
            if (!staff.IsEmpty())
                bill.orderer = staff.FieldByName(QStringLiteral("ABNAME")).AsString();
        }
    }

    TRowSet patterns = dm.LocalQuery(
        QStringLiteral("SELECT DPBIGO, DPDCRT, DPCNT, DC_TOTAL FROM TBLDCM WHERE FL_NO = :A_FL AND TBL_NO = :A_TB "
                       "ORDER BY SEQ"),
        Key(floor, table));
    for (patterns.First(); !patterns.Eof(); patterns.Next()) {
        auto f = [&patterns](const char* name) { return patterns.FieldByName(QLatin1String(name)); };
        bill.discounts.push_back(
            {f("DPBIGO").AsString(), f("DPDCRT").AsFloat(), f("DPCNT").AsInteger(), f("DC_TOTAL").AsCurrency()});
    }
    return bill;
}

QStringList TableBillLines(const TTableBill& bill)
{
    QStringList out{strPadC(QStringLiteral("계  산  서"), 40), QString(),
                    QStringLiteral("테  이  블  : ") + bill.tableName + QStringLiteral("          No.") + bill.listNo,
                    QStringLiteral("주 문 시 각 : ") + bill.time.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                    QStringLiteral("주   문  자 : ") + bill.orderer};

    std::array<QStringList, 3> sections;
    std::array<Currency, 3> sums{};
    Currency discounts, services;
    for (const TTableBillLine& line : bill.lines) {
        const Currency unit = UnitPrice(bill, line);
        const Currency amount = unit * line.qty;
        const int kind = KindOf(line);
        // The columns with their single spaces make 18 + 1 + 8 + 1 + 4 + 1 + 9 = 42.
        sections[kind] << strPadR(TrimStr(Marks(line) + line.name, 18), 18) + u' ' + strPadL(IntCmStr(unit), 8) + u' '
                              + strPadL(QString::number(line.qty), 4) + u' ' + strPadL(IntCmStr(amount), 9);
        sums[kind] += amount;
        if (line.discount > Currency())
            discounts += line.discount;
        // patternShare is not summed in this loop. It only sets the D mark, and the pattern
        // discounts come off later through bill.discounts.
        if (ServiceOf(bill, line) > Currency())
            services += ServiceOf(bill, line);
    }
    const Currency net0 = sums[0];
    // These prices contain 10% VAT, so the net part is 10/11: 10,000 gives 9,091 net. The VAT is
    // then taken as the remainder, 909, rather than rounded on its own, so the two always add up
    // to the printed sum.
    const Currency net1 = (sums[1] * 10 / 11).roundWon();
    const Currency net2 = sums[2];
    const Currency vat1 = sums[1] - net1;
    // Here VAT comes on top of the price: a sum of 10,000 adds 1,000 to the bill.
    const Currency vat2 = sums[2] / 10;

    static const char* const kTitles[] = {"*** 면세품 내역 ***", "*** 부가세포함 내역 ***", "*** 부가세별도 내역 ***"};
    static const char* const kSums[] = {"       면세품 합계 :          ", "   부가세포함 합계 :          ",
                                        "   부가세별도 합계 :          "};
    // Titles and subtotals appear only when more than one kind occurs, since a single subtotal
    // would say little. A bill without lines also drops the column titles.
    int kinds = 0;
    for (const QStringList& s : sections)
        kinds += s.isEmpty() ? 0 : 1;
    out << Rule(u'=');
    if (kinds > 0)
        out << QStringLiteral("제품명                단가  수량      금액") << Rule(u'=');
    for (int k = 0; k < 3; ++k) {
        if (sections[k].isEmpty())
            continue;
        if (kinds > 1)
            out << QString::fromUtf8(kTitles[k]);
        out << sections[k] << Rule(u'-');
        if (kinds > 1)
            out << QString::fromUtf8(kSums[k]) + strPadL(IntCmStr(sums[k]), 12) << Rule(u'-');
    }

    out << Total(QStringLiteral("청구내역             과세금액 "), net0 + net1 + net2)
        << Total(QStringLiteral("                     부 가 세 "), vat1 + vat2);
    if (discounts != Currency())
        out << Total(QStringLiteral("                     제품할인 "), -discounts);
    if (services != Currency())
        out << Total(QStringLiteral("                     서 비 스 "), -services);

    // The amount after VAT, line discounts and service, but before pattern discounts. Each share
    // below is taken of this fixed base, not of what the previous pattern left. For 11,000 with
    // VAT included and 1,000 line discount the base is 10,000; a count discount of 1,000 then
    // prints as 10% and leaves 9,000 to pay.
    const Currency base = net0 + net1 + net2 + vat1 + vat2 - discounts - services;
    Currency patterns;
    for (const TTableBillDiscount& d : bill.discounts) {
        QString text = d.text;
        // A rate of zero marks a discount by count, which gets the count and its share added. One
        // with a rate prints its text unchanged.
        if (Zero(d.rate)) {
            text += QStringLiteral(" * %1매 ").arg(d.count);
            if (base != Currency())   // no share of nothing
                text += u'[' + Percent(d.total, base) + QStringLiteral("%]");
        }
        out << strPadR(text, 30) + strPadL(IntCmStr(-d.total), 12);
        patterns += d.total;
    }
    out << Rule(u'-') << Total(QStringLiteral("                     주문금액 "), base - patterns) << Rule(u'-')
        << QStringLiteral("감사합니다.");
    return out;
}

bool PrintTableBill(TDM& dm, int floor, int table, const QString& tableName)
{
    try {
        const QStringList lines = TableBillLines(TableBillFromSaved(dm, floor, table, tableName, Clock().now()));
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        // The copy count is set and the lines are stored before Start. When StoreCaches refuses
        // them, the exception skips Start.
        gReceiptThread->Count = gConfig.countbill;
        if (!gReceiptThread->StoreCaches(lines))
            throw std::runtime_error("the receipt printer has stopped");
        gReceiptThread->Start();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("f604_table.lf_Print_bill Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
