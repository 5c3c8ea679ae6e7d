/*
 * Builds the 42-column receipt as a list of lines, from plain values handed in by the caller.
 * ReceiptLines runs the section builders in printing order, each appending to the same list, and
 * passes the result through FitColumns once at the end. Lines that pair a label with an amount go
 * through joinRight, which decides whether the two share a line. Widths are counted in code page
 * 949 bytes, not characters, so a Hangul syllable takes two columns. No state is kept between
 * calls, so a section builder can also be used alone, but its text lines are then not yet split to
 * width.
 */
#include "receipts/ReceiptLayout.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"

namespace {

int width(const QString& text)
{
    return CodePage::byteLength(text);
}

// Order times at or before this moment count as not set; a null QDateTime does not compare later
// either, so AddOrderBlock drops its line.
const QDateTime& orderTimeFloor()
{
    static const QDateTime floor(QDate(1990, 1, 1), QTime(0, 0));
    return floor;
}

// Looks only at the first character (ESC, FS or GS), so a printer command must open its line to be
// recognised. The rule prefixed with ESC ! 0 has 45 characters but prints 42 columns; without this
// test FitColumns would cut it in two.
bool isCommandLine(const QString& line)
{
    return !line.isEmpty() && (line[0] == u'\x1b' || line[0] == u'\x1c' || line[0] == u'\x1d');
}

// The label made narrower by `need` columns: its blanks go first (leading,
// then trailing); nullopt when its text itself is too wide.
std::optional<QString> narrowed(const QString& label, int labelWidth, int need)
{
    // Padded to its full width first, so that the blanks after a short label count as room to give
    // up.
    QString cut = strPadR(label, labelWidth);
    int leading = 0;
    while (leading < cut.size() && leading < need && cut[leading] == u' ')
        ++leading;
    cut.remove(0, leading);
    // A need larger than labelWidth makes the target negative; even an empty label is then too
    // wide and the result is nullopt.
    const int target = labelWidth - need;
    while (width(cut) > target && cut.endsWith(u' '))
        cut.chop(1);
    if (width(cut) > target)
        return std::nullopt;
    return strPadR(cut, target);
}

// left (leftWidth columns) + right right-aligned in rightWidth; a wider
// right takes the room of left's blanks, else goes on a line of its own.
QStringList joinRight(const QString& left, int leftWidth, const QString& right, int rightWidth)
{
    // Columns the right text lacks: an amount 14 wide in a column of 12 needs 2. With the tax-free
    // sum label, two of its seven leading blanks go, and 28 + 14 is 42 again.
    const int need = width(right) - rightWidth;
    if (need <= 0)
        return {strPadR(left, leftWidth) + strPadL(right, rightWidth)};
    if (const auto cut = narrowed(left, leftWidth, need))
        return {*cut + right};
    // The pad width is never less than the text's own, so the digits stay whole here even past 42
    // columns.
    return {strPadR(left, leftWidth), strPadL(right, qMax(ReceiptText::kWidth, width(right)))};
}

// Prints both numbers joined by a comma, or the one that exists. With neither, underscores fill
// the line after the label: the label takes 13 columns, which leaves 29. The empty line before it
// is left out in the compact form.
void addPhone(QStringList& lines, const QString& tel, const QString& mobile, bool compact)
{
    const QString label = QStringLiteral("전 화 번 호: ");
    if (!tel.isEmpty() && !mobile.isEmpty())
        lines << label + tel + u',' + mobile;
    else if (!tel.isEmpty())
        lines << label + tel;
    else if (!mobile.isEmpty())
        lines << label + mobile;
    else {
        if (!compact)
            lines << QString();
        lines << label + QString(ReceiptText::kWidth - width(label), u'_');
    }
}

void addName(QStringList& lines, const QString& label, const QString& name)
{
    lines << label + name;
    if (name.isEmpty())
        lines << QStringLiteral(" ");
}

// Indexed by the list's position in AddItemSection, so both arrays must stay in the order of
// TReceiptListKind. Each sum label is exactly 30 columns, the label width AmountLines counts on.
const char* const kListCaption[] = {"*** 면세품 내역 ***", "*** 부가세포함 내역 ***", "*** 부가세별도 내역 ***"};
const char* const kListSumLabel[] = {"       면세품 합계 :          ", "   부가세포함 합계 :          ",
                                     "   부가세별도 합계 :          "};

} // namespace

namespace ReceiptText {

QString DoubleRule()
{
    return QString(kWidth, u'=');
}

QString SingleRule()
{
    return QString(kWidth, u'-');
}

QString LogoLine()
{
    // The length is given because the last byte is zero; read as a C string the command would lose
    // it.
    return QString::fromLatin1("\x1c\x70\x01\x00", 4);
}

QString BarcodeLine(const QString& saleNo)
{
    // The lengths 16 and 3 are byte counts and must follow any change to the literals; the closing
    // command ends in a zero byte. The last byte before the number tells the printer to take 16
    // data bytes, so saleNo has to be 16 characters long, otherwise the printer and this line
    // disagree on where the barcode ends.
    return QString::fromLatin1("\x1b\x61\x01\x1d\x48\x02\x1d\x68\x31\x1d\x77\x02\x1d\x6b\x46\x10", 16) + saleNo
           + QString::fromLatin1("\x1b\x61\x00", 3);
}

QStringList AmountLines(const QString& label, Currency amount)
{
    return joinRight(label, 30, IntCmStr(amount), 12);
}

QStringList PaddedAmountLines(const QString& label, Currency amount)
{
    return AmountLines(strPadL(label, 30), amount);
}

QStringList FitColumns(const QStringList& lines)
{
    QStringList fitted;
    for (const QString& line : lines) {
        // Command lines are tested first because their bytes count towards the width without being
        // printed.
        if (isCommandLine(line) || width(line) <= kWidth)
            fitted << line;
        else
            fitted << SplitString(CodePage::toCp949(line), kWidth).split(QStringLiteral("\r\n"));
    }
    return fitted;
}

} // namespace ReceiptText

using namespace ReceiptText;

QStringList ReceiptStoreLines(const TReceiptStore& s)
{
    // Ten digits print as 3-2-5; a number kept with its dashes prints so.
    QString digits = s.regNo;
    digits.remove(u'-');
    // 1234567890 prints as 123-45-67890. When the digits left after removing the dashes are not
    // ten, the stored text is printed unchanged.
    const QString regNo = digits.size() == 10
                              ? digits.mid(0, 3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5, 5)
                              : s.regNo;
    return {strPadR(s.storeName + u'(' + s.branchName + u':' + s.posId + QStringLiteral(") "), kWidth),
            strPadR(QStringLiteral("사업자번호:") + regNo, kWidth),
            strPadR(QStringLiteral("대  표:") + s.ceoName + QStringLiteral(" T:") + s.phone.left(13), kWidth),
            strPadR(s.address, kWidth)};
}

void AddReceiptHeader(QStringList& lines, const TReceiptHeader& header)
{
    lines << LogoLine();
    lines << (header.normalMode ? QString::fromLatin1("\x1b\x21\x00", 3) : QString()) + DoubleRule();
    // 40 columns for the title and one for each bar make up the 42.
    lines << u'|' + strPadC(header.title, 40) + u'|';
    lines << DoubleRule();
    lines << ReceiptStoreLines(header.store);
    if (header.tableName)
        lines << strPadC(QStringLiteral("판매테이블 : ") + *header.tableName, kWidth);
}

QString QuantityText(double qty)
{
    // Three decimals are always written, so a point stops the loop below: 100 becomes "100.000",
    // then "100.", then "100", keeping its own zeros. 0.35 goes from "0.350" to "0.35".
    QString text = QString::number(qty, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative such as -0.0004 rounds to "-0.000" and would otherwise print as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

Currency WeighedAmount(Currency pricePerKg, double kilograms)
{
    // Dividing by ten before the cut makes the last won digit the part that is dropped: 12,340 a
    // kilogram at 0.35 kg is 4,319, then 431.9, cut to 431, giving 4,310.
    return (pricePerKg * kilograms / 10).truncWon() * 10;
}

QStringList ItemLines(const TReceiptItem& item)
{
    const QString price = IntCmStr(item.price);
    const QString qty = QuantityText(item.qty);
    const QString amount = IntCmStr(item.amount);
    // The widths are minimums that grow with the text. At 8, 4 and 9 plus three blanks the numbers
    // take 24 columns and leave 18 for the name.
    const int priceW = qMax(8, width(price));
    const int qtyW = qMax(4, width(qty));
    const int amountW = qMax(9, width(amount));
    const QString numbers = u' ' + strPadL(price, priceW) + u' ' + strPadL(qty, qtyW) + u' ' + strPadL(amount, amountW);
    // Wide numbers take the name's room down to 8 columns, then a line of their own.
    const int nameW = kWidth - width(numbers);
    if (nameW >= 8)
        return {strPadR(TrimStr(item.marks + item.name, nameW), nameW) + numbers};
    // Reached when the numbers take more than 34 columns. The name then has the whole line, and
    // mid(1) drops the separating blank that is no longer needed.
    return {strPadR(TrimStr(item.marks + item.name, kWidth), kWidth), strPadL(numbers.mid(1), kWidth)};
}

void AddItemSection(QStringList& lines, const std::array<TReceiptItemList, 3>& lists, bool simple)
{
    // Counts the lists that have lines. Captions and sums appear only when at least two do, since
    // they tell the lists apart. Simple mode forces zero, which ends the section after its first
    // double rule.
    int filled = 0;
    for (const auto& list : lists)
        filled += list.lines.empty() ? 0 : 1;
    if (simple)
        filled = 0;
    lines << DoubleRule();
    if (filled == 0)
        return;
    lines << QStringLiteral("제품명                단가  수량      금액") << DoubleRule();
    for (int k = 0; k < 3; ++k) {
        const TReceiptItemList& list = lists[k];
        if (list.lines.empty())
            continue;
        if (filled > 1)
            lines << QString::fromUtf8(kListCaption[k]);
        for (const TReceiptItem& item : list.lines)
            lines << ItemLines(item);
        lines << SingleRule();
        if (filled > 1)
            lines << AmountLines(QString::fromUtf8(kListSumLabel[k]), list.sum) << SingleRule();
    }
}

// Amount labels are expected to be laid out in 30 columns already, while PaddedAmount aligns them
// here. Text rows are added at their own length and rely on FitColumns for the width.
void AddRows(QStringList& lines, const std::vector<TReceiptRow>& rows)
{
    for (const TReceiptRow& row : rows) {
        switch (row.kind) {
        case TReceiptRow::Amount: lines << AmountLines(row.text, row.amount); break;
        case TReceiptRow::PaddedAmount: lines << PaddedAmountLines(row.text, row.amount); break;
        case TReceiptRow::Text: lines << row.text; break;
        case TReceiptRow::Single: lines << SingleRule(); break;
        case TReceiptRow::Double: lines << DoubleRule(); break;
        }
    }
}

void AddApprovalBlock(QStringList& lines, const TReceiptApproval& a)
{
    lines << strPadC(a.caption, kWidth);
    // The left part is 10 + 14 + 6 = 30 columns. Only its last blank can give way, so an amount of
    // 13 columns still fits and one of 14 goes on the next line.
    lines << joinRight(QStringLiteral("승인번호: ") + strPadR(a.approvalNo, 14) + QStringLiteral("금액: "), 30,
                       IntCmStr(a.amount), 12);
    switch (a.kind) {
    case TReceiptApproval::CashReceipt:
    case TReceiptApproval::BankTransfer:
        lines << a.numberLabel + strPadR(a.number, 22);
        lines << QStringLiteral("승인일자: ") + a.date;
        break;
    case TReceiptApproval::Card:
        lines << a.company + QStringLiteral(": ") + strPadR(a.number, 20);
        lines << QStringLiteral("할부개월: ") + strPadL(a.months, 2) + QStringLiteral("  승인일자: ") + a.date;
        break;
    case TReceiptApproval::PointCard:
        lines << a.company + QStringLiteral(": ") + strPadR(a.number, 20);
        // Here the left part is 10 + 10 + 12 = 32 columns, so the amount column is 10 to keep the
        // total at 42. The next line is divided the same way.
        lines << joinRight(QStringLiteral("승인일자: ") + strPadR(a.date, 10) + QStringLiteral("  적립금액: "), 32,
                           IntCmStr(a.saved), 10);
        lines << joinRight(QStringLiteral("가용금액: ") + strPadL(IntCmStr(a.usable), 10) + QStringLiteral("  누적금액: "),
                           32, IntCmStr(a.accumulated), 10);
        break;
    case TReceiptApproval::Gifticon: break;
    }
    lines << SingleRule();
}

void AddOrderBlock(QStringList& lines, const TReceiptOrder& o)
{
    if (o.ordered > orderTimeFloor())
        lines << QStringLiteral("주 문 일 시: ") + o.ordered.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    if (o.wanted > orderTimeFloor())
        lines << QStringLiteral("예 약 일 시: ") + o.wanted.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    lines << (o.pickUp ? QStringLiteral("수 취 방 법: 매장 방문") : QStringLiteral("수 취 방 법: 배송 요청"));
    addName(lines, QStringLiteral("보내시는 분: "), o.senderName);
    addPhone(lines, o.senderTel, o.senderMobile, o.compactBlanks);
    addName(lines, QStringLiteral("받으시는 분: "), o.receiverName);
    addPhone(lines, o.receiverTel, o.receiverMobile, o.compactBlanks);
    if (!o.zip.isEmpty())
        lines << QStringLiteral("우 편 번 호: ") + o.zip;
    if (!o.address.isEmpty())
        lines << QStringLiteral("배송지 주소: ") + o.address;
    // The label is printed even without a note; three empty lines then follow unless the compact
    // form is asked for.
    lines << QStringLiteral("특 기 사 항: ") + o.note;
    if (o.note.isEmpty() && !o.compactBlanks)
        lines << QString() << QString() << QString();
}

void AddCertificates(QStringList& lines, const std::vector<TReceiptCertificate>& certificates)
{
    if (certificates.empty())
        return;
    // 15 dashes, 11 columns of caption and 16 dashes give 42.
    lines << QString(15, u'-') + QStringLiteral("상품권 구매") + QString(16, u'-');
    for (const TReceiptCertificate& c : certificates)
        lines << strPadR(c.barcode, 15) + strPadL(QString::number(c.amount) + QStringLiteral(" 원"), 15)
                     + strPadL(QString::number(c.count) + QStringLiteral(" 매"), 10);
    lines << SingleRule();
}

void AddSignature(QStringList& lines)
{
    lines << QStringLiteral(" ") << QStringLiteral("서명 : ") << QString(7, u' ') + QString(31, u'_');
}

void AddBarcode(QStringList& lines, const QString& saleNo, bool readable)
{
    // The bar form starts with ESC, so FitColumns leaves it in one piece.
    lines << (readable ? QStringLiteral("바코드 : ") + saleNo : BarcodeLine(saleNo));
    lines << SingleRule();
}

void AddFooter(QStringList& lines, const QStringList& messages, const QDateTime& saleTime,
               const std::optional<QString>& staff)
{
    for (const QString& message : messages)
        if (!message.isEmpty())
            lines << message;
    lines << SingleRule();
    if (!saleTime.isNull())
        lines << QStringLiteral("   판매일시 : ") + saleTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Tests whether a value is present, not its text: an empty staff name still prints the label,
    // and only nullopt leaves the line out.
    if (staff)
        lines << QStringLiteral("   담 당 자 : ") + *staff;
}

QStringList VoucherLine(const QString& barcode, Currency amount)
{
    // 19 columns of barcode and 11 of text fill the 30 before the amount.
    return joinRight(strPadR(barcode, 19) + QStringLiteral("상품권사용 "), 30, IntCmStr(amount), 12);
}

QStringList ReceiptLines(const TReceiptData& data)
{
    QStringList lines;
    AddReceiptHeader(lines, data.header);
    AddItemSection(lines, data.items, data.simple);
    AddRows(lines, data.totals);
    AddRows(lines, data.payments);
    AddRows(lines, data.member);
    for (const TReceiptApproval& approval : data.approvals)
        AddApprovalBlock(lines, approval);
    if (data.order)
        AddOrderBlock(lines, *data.order);
    AddCertificates(lines, data.certificates);
    if (data.signature)
        AddSignature(lines);
    if (!data.barcode.isEmpty())
        AddBarcode(lines, data.barcode, data.barcodeReadable);
    AddFooter(lines, data.messages, data.saleTime, data.staff);
    // Runs last so that free text from every section, such as addresses, notes and footer
    // messages, is split to the paper width in one place.
    return FitColumns(lines);
}
