/*
 * Builds the printed lines of the closing and middle settlement slips and of the product sales
 * table. TSettleRow::FromRowSet first turns one database row into times, short texts and a map of
 * amounts keyed by upper-case column name, and the sheet functions read that map by column code.
 * Closing and ClosingReprint share one layout in ClosingUnder; the two middle sheets have layouts
 * of their own but use the same small helpers and the same drawer formula. The sheet functions
 * only return text lines, and the caller supplies figures such as the next float.
 */
#include "receipts/ClosingSheets.h"

#include "platform/CodePage.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "receipts/SettleSheetLines.h"

#include <optional>

using namespace SettleLine;

namespace {

// ProductTable recognises the grand total row by this exact text, so it has to match the name in
// the product rows character for character.
const QString kGrandTotal = QStringLiteral("전체 합계");

// Face values of the denominations, 100,000 won first.
constexpr int kFaces[9] = {100000, 50000, 10000, 5000, 1000, 500, 100, 50, 10};
// Runs parallel to kFaces: entry i names the note or coin whose count is stored in PLMES(i + 1).
// Reordering one array alone would print counts under the wrong face value.
const char16_t* const kDenominations[9] = {u" 십만원", u" 오만원", u" 만  원", u" 오천원", u" 천  원",
                                           u" 오백원", u" 백  원", u" 오십원", u" 십  원"};

// Shared top of the closing and middle sheets. The start and end times come from the settlement
// row, while store, terminal, user and print time come from the caller's head.
void AddHead(QStringList& lines, const QString& title, const TSettleRow& row, const TSheetHead& head)
{
    lines << Title(title) << QString();
    lines << Date(QStringLiteral("[시작일자] "), row.start) << Date(QStringLiteral("[마감일자] "), row.end);
    lines << Head(QStringLiteral("[지 점 명] "), head.storeName) << Head(QStringLiteral("[POS 번호] "), head.posId)
          << Head(QStringLiteral("[정 산 자] "), head.userName)
          << Head(QStringLiteral("[출력일시] "), head.printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    lines << Rule();
}

// The guests and the average per guest ("0" without guests, whatever is stored).
void AddGuests(QStringList& lines, const TSettleRow& row)
{
    lines << Value(QStringLiteral(" 객          수"), row["PLCCUS"]);
    lines << (row["PLCCUS"] == Currency(0) ? ValueText(QStringLiteral(" 객    단    가"), QStringLiteral("0"))
                                            : Value(QStringLiteral(" 객    단    가"), row["PLCCDA"]));
}

void AddStoredDenominations(QStringList& lines, const TSettleRow& row)
{
    // Columns count from 1 and the arrays from 0: PLMES3 belongs to index 2, the 10,000 won note,
    // so a count of 3 prints 30,000. Denominations with a count of zero are printed too.
    for (int i = 0; i < 9; ++i) {
        const Currency count = row[QStringLiteral("PLMES%1").arg(i + 1)];
        lines << Denomination(QString::fromUtf16(kDenominations[i]), count, count * kFaces[i]);
    }
}

void AddOpenTables(QStringList& lines, const TSettleRow& row)
{
    lines << Value(QStringLiteral(" 테이블 잔여 결제금"), row["PLTBJK"]);
    // A head count, so it is printed as a plain whole number instead of going through the amount
    // formatting of the line above.
    lines << ValueText(QStringLiteral(" 테이블 잔여 고객수"), QString::number(row["PLTBCT"].wholeWon()));
}

// The session's other cash takings and refunds, the lines the closing
// statement prints for them (a middle row keeps them in PLSAGU, PLKYOI,
// PLSUKU and PLPRERETURN).
void AddSessionCashTakings(QStringList& lines, const TSettleRow& row)
{
    lines << Value(QStringLiteral("+상품권현금매출"), row["PLSAGU"]);
    lines << Value(QStringLiteral("+선입금현금매출"), row["PLKYOI"]);
    lines << Value(QStringLiteral("+미수현금입금"), row["PLSUKU"]);
    lines << Value(QStringLiteral("-선입금환불"), row["PLPRERETURN"]);
}

// What the drawer should hold at the hand-over: the float and every cash
// taking of the session less what left the drawer.
Currency MiddleDrawerTotal(const TSettleRow& row)
{
    // For example, a float of 100,000, cash sales of 250,000, expenses of 30,000 and 20,000 handed
    // back (PLNAMT) give 300,000. PLNAMT is part of this sum although the sheets print it in their
    // sales part, not among the cash movements.
    return row["PLYAMT"] + row["PLCASH"] + row["PLCAYS"] + row["PLSAGU"] + row["PLKYOI"] + row["PLSUKU"]
           - row["PLPRERETURN"] + row["PLKYIB"] - row["PLKYJI"] + row["PLPOIB"] - row["PLPOCH"] - row["PLNAMT"];
}

// The value of a money or count column; nothing for a text column.
std::optional<Currency> NumberOf(const TRowField& field)
{
    // Tested before the type, so a null counts as zero even in a text column.
    if (field.IsNull())
        return Currency();
    const QVariant value = field.Value();
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return Currency::fromText(value.toString().trimmed());
    // A value that cannot be read as money yields nothing, and FromRowSet then leaves that column
    // out instead of giving up the whole row.
    try {
        return field.AsCurrency();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

TSettleRow TSettleRow::FromRowSet(const TRowSet& rows, int row)
{
    TSettleRow r;
    // Stepping moves a cursor, and rows comes in as const, so the walk is done on a local copy.
    TRowSet at = rows;
    at.First();
    // The row number counts from 0: 0 stays on the first row and 2 steps twice. It is not checked
    // against the number of rows, so the caller must pass one that exists.
    for (int i = 0; i < row; ++i)
        at.Next();
    for (const QString& column : rows.Columns()) {
        // Upper case makes the map keys independent of how the query spells its columns. The two
        // times are accepted with or without the PL prefix; kind and date are kept as trimmed text
        // and stay out of the amounts.
        const QString name = column.toUpper();
        const TRowField field = at.FieldByName(column);
        if (name == u"PLCLST" || name == u"CLST")
            r.start = field.AsDateTime();
        else if (name == u"PLCLED" || name == u"CLED")
            r.end = field.AsDateTime();
        else if (name == u"PLMAGU")
            r.kind = field.AsString().trimmed();
        else if (name == u"PLDATE")
            r.date = field.AsString().trimmed();
        else if (const std::optional<Currency> value = NumberOf(field))
            r.values.insert(name, *value);
    }
    return r;
}

namespace ClosingSheet {

QStringList ProductTable(const QVector<TProductRow>& rows, bool groupsOnly)
{
    QStringList lines;
    if (groupsOnly)
        lines << QStringLiteral("! ");
    lines << QStringLiteral("제품명                    수량    판매금액");
    // The two totals are not added up here. They are copied from the grand total row when it comes
    // by, so without such a row the footer shows their initial values. groupAmount holds the
    // amount of the latest group line.
    Currency totalQty, totalAmount, groupAmount;
    // Widths 22, 4, 4 and 12 fill the 42 columns; the percent sign uses one of the four places of
    // the share.
    const auto row = [](const QString& name, Currency share, Currency qty, Currency amount) {
        return Columns(name, 22, {{IntCmStr(share) + u'%', 4}, {IntCmStr(qty), 4}, {IntCmStr(amount), 12}});
    };
    for (const TProductRow& r : rows) {
        const bool grandTotal = r.name == kGrandTotal;
        if (grandTotal) {
            totalQty = r.qty.truncWon();
            totalAmount = r.amount.truncWon();
        }
        // An empty code marks a group or grand total line, and a row with a code is a product. The
        // summary keeps the former and drops the products.
        if (r.code.isEmpty() && groupsOnly) {
            // The summary: each group line with a rule after it, the grand total with one before.
            if (grandTotal)
                lines << Rule() << row(r.name, r.share, r.qty, r.amount);
            else
                lines << row(r.name, r.share, r.qty, r.amount) << Rule();
        } else if (r.code.isEmpty()) {
            // In the full table a group line stands between two rules. The grand total gets only
            // the one before it, because the rule after the loop closes the table and a second
            // would double it.
            lines << Rule() << row(r.name, r.share, r.qty, r.amount);
            // The products that follow take their share from this amount, so the rows must arrive
            // with each group line ahead of its products.
            groupAmount = r.amount;
            if (!grandTotal)
                lines << Rule();
        } else if (!groupsOnly) {
            // Share of the product within its group, in whole percent: 30,000 out of 120,000
            // prints 25%. It stays at its initial value when either amount is zero, which also
            // keeps the division from running on a zero group.
            Currency share;
            if (r.amount != Currency(0) && groupAmount != Currency(0))
                share = Currency::fromDouble(r.amount.toDouble() / groupAmount.toDouble() * 100).roundWon();
            lines << row(u' ' + r.name, share, r.qty, r.amount);
        }
    }
    if (!groupsOnly)
        lines << Rule();
    // A long quantity takes room from the blanks before the amount rather than losing digits.
    const QString quantity = QStringLiteral("총 판매수량: ") + IntCmStr(totalQty);
    // Measured in bytes because a Hangul syllable is one character but takes two bytes in a Korean
    // double-byte code page and two columns on paper. Normally 17 columns go to the quantity and
    // 25 to the amount; a longer quantity shifts that border while the line stays 42 wide.
    const int quantityWidth = qMax(17, CodePage::byteLength(quantity));
    lines << strPadR(quantity, quantityWidth)
                 + strPadL(QStringLiteral("총 판매금액: ") + IntCmStr(totalAmount), SettleLine::kWidth - quantityWidth);
    lines << DoubleRule();
    return lines;
}

namespace {

// The closing statement; the reprint marks the previous closing's float as
// shown only ("*"), leaves it out of "+합계금액" and adds the bill count.
QStringList ClosingUnder(const QString& title, bool reprint, const TSettleRow& row, const TSheetHead& head,
                         Currency nextFloat, Currency countedTotal, const QVector<TProductRow>* products)
{
    QStringList lines;
    const auto value = [&](const char16_t* label, Currency amount) { lines << Value(QString::fromUtf16(label), amount); };
    // Prints a stored column unchanged. Lines that combine several columns, flip a sign or come
    // from the caller use value directly.
    const auto column = [&](const char16_t* label, const char* name) { value(label, row[QLatin1String(name)]); };
    AddHead(lines, title, row, head);

    lines << QStringLiteral("【매출 내역】");
    column(u" 현금매출", "PLCASH");
    column(u" 현금영수증", "PLCAYS");
    column(u" 신용카드", "PLCARD");
    column(u" Backup단말기", "PLDAMM");
    column(u" 통장입금", "PLTOIB");
    column(u" 상품권사용", "PLKSAN");
    column(u" 선입금사용", "PLKSUN");
    column(u" 미수 처리", "PLWHME");
    column(u" 환전쿠폰(식권)", "PLKCOU");
    column(u" 반환금(상품권,환전쿠폰)", "PLNAMT");
    lines << Rule();
    column(u" 순매출액", "PLGAMT");
    column(u" 부가세", "PLTAX");
    column(u" 실매출액", "PLSUME");
    // These six columns return one by one in the discount part further down, where PLHJEP and
    // PLKSER share a line. PLHCOU is listed there as well but is not part of this total.
    value(u" 총할인액", row["PLPOSA"] + row["PLHJEP"] + row["PLKSER"] + row["PLHGIN"] + row["PLOKSA"] + row["PLJSKM"]);
    column(u" 총매출액", "PLCHME");
    lines << Rule();

    lines << QStringLiteral("【상품권/선입금매출/미수입금】");
    column(u" 상품권현금매출(가수금)", "PLSANGCSH");
    column(u" 선입금현금매출(가수금)", "PLPREIBCSH");
    column(u" 미수 현금 입금(미수금)", "PLMISUCSH");
    column(u" 상품권카드매출(가수금)", "PLSANGCRD");
    column(u" 선입금카드매출(가수금)", "PLPREIBCRD");
    column(u" 미수 카드 입금(미수금)", "PLMISUCRD");
    column(u" 상품권통장매출(가수금)", "PLSANGTOIB");
    column(u" 선입금통장매출(가수금)", "PLPREIBTOIB");
    column(u" 미수 통장 입금(가수금)", "PLMISUTOIB");
    lines << Rule();

    lines << QStringLiteral("【정산(마감)자료】");
    column(reprint ? u"*이전마감시제금" : u"+이전마감시제금", "PLBSAM");
    column(u"+영 업 준 비 금 ", "PLYAMT");
    value(u"+현금영수/현금매출", row["PLCASH"] + row["PLCAYS"]);
    column(u"+미수현금입금", "PLMISUCSH");
    column(u"+상품권현금매출(가수금)", "PLSANGCSH");
    column(u"+선입금현금매출(가수금)", "PLPREIBCSH");
    column(u"+경비입금", "PLKYIB");
    column(u"+중간입금", "PLPOIB");
    column(u"+중간정산입금", "PLJSIK");
    column(u"-경비출금", "PLKYJI");
    column(u"-중간출금", "PLPOCH");
    column(u"-중간정산출금", "PLJSCK");
    column(u"-선입금환불", "PLPRERETURN");
    // PLKABU is counted less hold: a surplus is cash the drawer has more.
    value(u"-중간정산과부족금", -row["PLKABU"]);
    column(u"-반환금(상품권,환전쿠폰)", "PLNAMT");
    lines << Rule();
    // Has to stay in step with the "+" lines printed above. The previous closing's float, PLBSAM,
    // is the one left out, since whether it counts depends on the kind of print.
    const Currency plus = row["PLYAMT"] + row["PLCASH"] + row["PLCAYS"] + row["PLMISUCSH"] + row["PLSANGCSH"]
                          + row["PLPREIBCSH"] + row["PLKYIB"] + row["PLPOIB"] + row["PLJSIK"];
    // PLKABU enters with its sign turned, like its printed line: a surplus of 5,000 lowers the
    // deductions by 5,000 and so raises the settlement total by the same amount.
    const Currency minus = row["PLKYJI"] + row["PLPOCH"] + row["PLJSCK"] + row["PLPRERETURN"] - row["PLKABU"]
                           + row["PLNAMT"];
    value(u"+합계금액", reprint ? plus : plus + row["PLBSAM"]);
    value(u"-합계금액", minus);
    value(u"=정산총액", plus - minus);
    lines << Rule();
    column(u"+정산입금", "PLMJIB");
    column(u"+금고잔액", "PLKUMG");
    // The row's kind, read from PLMAGU, decides which column holds the difference: PLMKUJ for kind
    // 4, PLKABU for the others. The comparison relies on FromRowSet having trimmed the text.
    value(u"-과부족금", row.kind == u"4" ? row["PLMKUJ"] : row["PLKABU"]);
    column(u"-정산출금", "PLMJCH");
    value(u"=다음시제금", nextFloat);
    lines << Rule();

    lines << QStringLiteral("【할인 내역】");
    column(u" 포 인 트 사 용", "PLPOSA");
    value(u" 할 인 서 비 스", row["PLHJEP"] + row["PLKSER"]);
    column(u" 쿠 폰 사 용", "PLHGIN");
    column(u" 이벤트 쿠폰사용", "PLHCOU");
    column(u" OK 캐시백 사용", "PLOKSA");
    column(u" 절 사 금 액", "PLJSKM");
    lines << Rule();
    column(u" 접          대", "PLKJUB");
    AddGuests(lines, row);
    if (reprint)
        column(u" 조          수", "PLJOSU");
    lines << Rule();
    AddStoredDenominations(lines, row);
    lines << Rule();
    // Passed in by the caller and not summed from the denominations above, so the two agree only
    // if their sources do.
    value(u" 총 합 계 ", countedTotal);
    lines << Rule();
    AddOpenTables(lines, row);
    lines << DoubleRule();
    // A null pointer means that no product table is wanted; an empty list still prints the table's
    // heading and footer.
    if (products)
        lines << ProductTable(*products);
    return lines;
}

} // namespace

QStringList Closing(const TSettleRow& row, const TSheetHead& head, Currency nextFloat, Currency countedTotal,
                    const QVector<TProductRow>* products)
{
    return ClosingUnder(QStringLiteral("*** 마감 정산 내역서 ***"), false, row, head, nextFloat, countedTotal, products);
}

// A reprint has no fresh count to work from, so the next float comes from PLNSAM and the counted
// total from PLKUMG. The total under the denominations therefore repeats the drawer balance line.
QStringList ClosingReprint(const TSettleRow& row, const TSheetHead& head, const QVector<TProductRow>* products)
{
    return ClosingUnder(QStringLiteral("*** 마감 정산 재출력 ***"), true, row, head, row["PLNSAM"], row["PLKUMG"], products);
}

// The middle settlement with the count handed over by the caller: captions, counts and amounts
// come from counted, not from the PLMES columns, and the counted total arrives as finished text.
// This variant has no product table.
QStringList MiddleAfterCount(const TSettleRow& row, const TSheetHead& head, Currency nextFloat,
                             const QString& countedTotalText, const QVector<TCountedRow>& counted)
{
    QStringList lines;
    const auto value = [&](const char16_t* label, Currency amount) { lines << Value(QString::fromUtf16(label), amount); };
    const auto column = [&](const char16_t* label, const char* name) { value(label, row[QLatin1String(name)]); };
    AddHead(lines, QStringLiteral("*** 중간 정산 내역서 ***"), row, head);

    lines << QStringLiteral("[매출 내역]");
    column(u" 현       금", "PLCASH");
    column(u" 현금 영수증", "PLCAYS");
    column(u" 신용 카드", "PLCARD");
    column(u" Backup단말기", "PLDAMM");
    column(u" 통장입금", "PLTOIB");
    lines << Rule();
    column(u" 공급가액", "PLGAMT");
    column(u" V.A.T", "PLTAX");
    column(u" 순 매출액", "PLSUME");
    lines << Rule();
    column(u"+포    인     트", "PLPOSA");
    // The middle sheets print discounts, coupons and services as the single stored column PLDAMT,
    // where the closing statement lists them separately.
    column(u"+할인,쿠폰,서비스", "PLDAMT");
    column(u"+절  사   금  액", "PLJSKM");
    column(u"*미  수   처  리", "PLWHME");
    // PLSUKU holds the receivables paid in, PLKYOI the prepayments taken.
    column(u"*미  수   입  금", "PLSUKU");
    column(u"*선    입     금", "PLKYOI");
    column(u"*선 입 금  사 용", "PLKSUN");
    column(u"*주 문  계 약 금", "PLJUKE");
    column(u"*상 품 권  판 매", "PLSAGU");
    column(u"*상 품 권  사 용,", "PLKSAN");
    column(u"+결 제 쿠 폰", "PLKCOU");
    lines << Value(QStringLiteral("-반환금(상품권,결제쿠폰)"), row["PLNAMT"], 25);
    lines << Rule();
    column(u" ... 총 매출액", "PLCHME");
    lines << Rule();
    lines << QStringLiteral("[금전 유동상황]");
    column(u"+영 업 준 비 금", "PLYAMT");
    // Cash sales with and without a cash receipt both put money in the drawer, so they are one
    // movement here, although the sales part shows them apart.
    value(u"+현 금   매 출", row["PLCASH"] + row["PLCAYS"]);
    column(u"+경 비   입 금", "PLKYIB");
    column(u"-경 비   출 금", "PLKYJI");
    column(u"+중 간   입 금", "PLPOIB");
    column(u"-중 간   출 금", "PLPOCH");
    // PLSAGU, PLKYOI and PLSUKU already appeared in the sales part with a "*". They are repeated
    // here as cash movements and enter the drawer total once.
    AddSessionCashTakings(lines, row);
    lines << Rule();
    // Worked out from the row at print time, whereas the difference and the drawer balance below
    // it are printed as stored.
    value(u" 정  산  총  액", MiddleDrawerTotal(row));
    column(u" 과  부  족  금", "PLKABU");
    column(u" 금  고  잔  액", "PLKUMG");
    column(u" 정  산  출  금", "PLJSCK");
    column(u" 정  산  입  금", "PLJSIK");
    value(u" 다 음 시 제 금", nextFloat);
    lines << Rule();
    column(u" 접          대", "PLKJUB");
    AddGuests(lines, row);
    lines << Rule();
    // Amounts are printed as delivered, without multiplying count by face value, and the lines
    // keep the order of the list.
    for (const TCountedRow& c : counted)
        lines << Denomination(c.caption, c.count, c.amount);
    lines << Rule();
    // The caption takes 8 columns and the blanks 25, which leaves 9 of the 42 for the text, just
    // enough for 1,234,500.
    lines << Head(QStringLiteral("총 합 계") + QString(25, u' '), countedTotalText);
    lines << Rule();
    AddOpenTables(lines, row);
    lines << DoubleRule();
    return lines;
}

// The middle settlement printed from stored data alone, apart from the next float and counted
// total given by the caller. Compared with MiddleAfterCount it adds the PLOKSA line, reads the
// denominations from the row and can append the product table. The two layouts are separate code,
// so a change meant for both has to be made twice.
QStringList MiddleInCombinedPrint(const TSettleRow& row, const TSheetHead& head, Currency nextFloat,
                                  Currency countedTotal, const QVector<TProductRow>* products)
{
    QStringList lines;
    const auto value = [&](const char16_t* label, Currency amount) { lines << Value(QString::fromUtf16(label), amount); };
    const auto column = [&](const char16_t* label, const char* name) { value(label, row[QLatin1String(name)]); };
    AddHead(lines, QStringLiteral("*** 중간 정산 내역서 ***"), row, head);

    lines << QStringLiteral("[매출 내역]");
    column(u" 현       금", "PLCASH");
    column(u" 현금 영수증", "PLCAYS");
    column(u" 신용 카드", "PLCARD");
    column(u" Backup단말기", "PLDAMM");
    column(u" 통장입금", "PLTOIB");
    lines << Rule();
    // The same three columns as in MiddleAfterCount, under different captions: PLGAMT, PLTAX and
    // PLSUME.
    column(u"          순매출액", "PLGAMT");
    column(u"             V.A.T", "PLTAX");
    column(u"          실매출액", "PLSUME");
    lines << Rule();
    column(u"+포 인 트  사 용", "PLPOSA");
    column(u"+할인,쿠폰,서비스", "PLDAMT");
    column(u"+절  사   금  액", "PLJSKM");
    column(u"+포인트카드 사용", "PLOKSA");
    column(u"*미  수   처  리", "PLWHME");
    column(u"*미  수   입  금", "PLSUKU");
    column(u"*선    입     금", "PLKYOI");
    column(u"*선 입 금  사 용", "PLKSUN");
    column(u"*주 문  계 약 금", "PLJUKE");
    column(u"*상 품 권  판 매", "PLSAGU");
    column(u"*상 품 권  사 용,", "PLKSAN");
    column(u"+결 제 쿠 폰", "PLKCOU");
    lines << Value(QStringLiteral("-반환금(상품권,결제쿠폰)"), row["PLNAMT"], 25);
    lines << Rule();
    column(u" ... 총 매출액", "PLCHME");
    lines << Rule();
    lines << QStringLiteral("[금전 유동상황]");
    column(u"+영 업 준 비 금", "PLYAMT");
    value(u"+현 금   매 출", row["PLCASH"] + row["PLCAYS"]);
    column(u"+경 비   입 금", "PLKYIB");
    column(u"-경 비   출 금", "PLKYJI");
    column(u"+중 간   입 금", "PLPOIB");
    column(u"-중 간   출 금", "PLPOCH");
    AddSessionCashTakings(lines, row);
    lines << Rule();
    // Uses the same formula as MiddleAfterCount, so both middle sheets show the same drawer total
    // for the same row.
    value(u" 정  산  총  액", MiddleDrawerTotal(row));
    column(u" 과 부 족 금", "PLKABU");
    column(u" 금 고 잔 액", "PLKUMG");
    column(u" 정 산 출 금", "PLJSCK");
    column(u" 정 산 입 금", "PLJSIK");
    value(u" 다음 시제금", nextFloat);
    lines << Rule();
    column(u" 접          대", "PLKJUB");
    AddGuests(lines, row);
    lines << Rule();
    // Counts come from PLMES1 to PLMES9 and are multiplied by their face values, so this block has
    // nine lines whatever was counted.
    AddStoredDenominations(lines, row);
    lines << Rule();
    value(u" 총 합 계 ", countedTotal);
    lines << Rule();
    AddOpenTables(lines, row);
    lines << DoubleRule();
    if (products)
        lines << ProductTable(*products);
    return lines;
}

} // namespace ClosingSheet
