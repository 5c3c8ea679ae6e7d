// The table bill's lines: sections by VAT kind, the tax lines, discounts and
// service, against golden files (KV_UPDATE_GOLDEN=1 rewrites them).
#include "receipts/TableBill.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

void ExpectGolden(const QString& name, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + "\r\n";
    const QString path = SourcePath("/tests/receipts/golden/") + name + QStringLiteral(".prn");
    QFile file(path);
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(bytes, file.readAll()) << name.toStdString() << ":\n" << lines.join(u'\n').toStdString();
}

TTableBillLine Line(const char* name, int price, double qty, bool vat = true, bool included = true)
{
    TTableBillLine line;
    line.name = QString::fromUtf8(name);
    line.price = Currency(price);
    line.qty = qty;
    line.vat = vat;
    line.vatIncluded = included;
    return line;
}

TTableBill Bill(std::vector<TTableBillLine> lines)
{
    TTableBill bill;
    bill.tableName = QStringLiteral("3번");
    bill.listNo = QStringLiteral("17");
    bill.time = QDateTime(QDate(2026, 12, 16), QTime(19, 5));
    bill.orderer = QStringLiteral("김직원");
    bill.lines = std::move(lines);
    return bill;
}

QString Find(const QStringList& lines, const QString& start)
{
    for (const QString& line : lines)
        if (line.startsWith(start))
            return line;
    return {};
}

TEST(TableBill, TaxLinesOfEachVatKind)
{
    struct Case {
        const char* name;
        bool vat, included;
        int taxable, tax, order;
    };
    const Case cases[] = {
        {"included", true, true, 10000, 1000, 11000},
        {"separate", true, false, 11000, 1100, 12100},
        {"tax free", false, false, 11000, 0, 11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = TableBillLines(Bill({Line("불고기", 5500, 2, c.vat, c.included)}));
        EXPECT_EQ(Find(lines, QStringLiteral("청구내역")),
                  QStringLiteral("청구내역             과세금액 ") + strPadL(IntCmStr(Currency(c.taxable)), 12));
        EXPECT_EQ(Find(lines, QStringLiteral("                     부 가 세 ")),
                  QStringLiteral("                     부 가 세 ") + strPadL(IntCmStr(Currency(c.tax)), 12));
        EXPECT_EQ(Find(lines, QStringLiteral("                     주문금액 ")),
                  QStringLiteral("                     주문금액 ") + strPadL(IntCmStr(Currency(c.order)), 12));
        EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("***"))) << "one kind: no section titles";
    }
}

TEST(TableBill, EveryCaseAsGolden)
{
    // Three kinds, a cancelled line, a line discount, a service line, a half
    // portion, and two discount patterns (a rate and a count).
    TTableBillLine cancelled = Line("잡채", 9000, 1);
    cancelled.cancelled = true;
    TTableBillLine discounted = Line("갈비찜", 30000, 1);
    discounted.discount = Currency(3000);
    TTableBillLine service = Line("공기밥", 1000, 2);
    service.service = Currency(2000);
    TTableBill full = Bill({Line("생수", 1000, 1, false), discounted, cancelled, service, Line("와인", 20000, 0.5, true, false)});
    full.discounts = {{QStringLiteral("생일 할인"), 10, 0, Currency(2500)}, {QStringLiteral("쿠폰"), 0, 2, Currency(2000)}};
    ExpectGolden(QStringLiteral("table_bill_full"), TableBillLines(full));

    TTableBill atZero = full;
    atZero.serviceAtZero = true;
    const QStringList zeroLines = TableBillLines(atZero);
    EXPECT_TRUE(Find(zeroLines, QStringLiteral("                     서 비 스 ")).isEmpty());
    EXPECT_FALSE(Find(TableBillLines(full), QStringLiteral("                     서 비 스 ")).isEmpty());

    ExpectGolden(QStringLiteral("table_bill_empty"), TableBillLines(Bill({})));
    for (const QString& line : TableBillLines(full))
        EXPECT_LE(CodePage::byteLength(line), 42) << line.toStdString();
}

TEST(TableBill, ACancelledLinePrintsAtZero)
{
    TTableBillLine cancelled = Line("잡채", 9000, 1);
    cancelled.cancelled = true;
    const QString line = Find(TableBillLines(Bill({cancelled})), QStringLiteral("잡채"));
    EXPECT_EQ(line, strPadR(QStringLiteral("잡채"), 18) + QStringLiteral("        0    1         0"));
}

} // namespace
