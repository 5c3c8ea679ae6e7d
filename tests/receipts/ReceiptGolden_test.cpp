// Whole receipts compared byte for byte with the files under golden/, and an
// independent reading of those files: every line decodes as code page 949 and
// prints in at most 42 columns. KV_UPDATE_GOLDEN=1 rewrites the files.
#include "ReceiptTest.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>

#include <iconv.h>

namespace {

// Each test here fills the in-memory bill, takes its lines from Lines("001") and passes them to
// ExpectGolden, which encodes them as printer bytes and compares them with the stored file or
// rewrites it. The last test works the other way round: it starts from the stored .prn files,
// whichever test wrote them, strips the printer commands and decodes the rest with iconv instead
// of the program's own converter. A line that is too wide or cannot be decoded therefore fails
// there even after it has been accepted into a golden file.
QString GoldenPath(const QString& name)
{
    return SourcePath("/tests/receipts/golden/") + name + QStringLiteral(".prn");
}

class ReceiptGoldenTest : public ReceiptTest {
protected:
    void ExpectGolden(const QString& name, const QStringList& lines)
    {
        const QByteArray bytes = PrinterBytes(lines);
        QFile file(GoldenPath(name));
        // Only the variable's presence counts, so an empty value or 0 also switches to rewriting.
        // Such a run returns before the comparison and says nothing about whether the receipt
        // changed.
        if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GoldenPath(name).toStdString();
        const QByteArray golden = file.readAll();
        EXPECT_EQ(bytes, golden) << "printed:\n" << lines.join(u'\n').toStdString();
    }
};

TEST_F(ReceiptGoldenTest, CashSale)
{
    AddLine({{"ITEM_NAME", QStringLiteral("아메리카노")}, {"ITEM_PRICE", 4500}, {"ITEM_QTY", 2.0}});
    AddLine({{"ITEM_NAME", QStringLiteral("크루아상")}, {"ITEM_PRICE", 3200}});
    // The payment equals the bill: 2 x 4,500 + 3,200 = 12,200. The header below then shows 20,000
    // received and 7,800 change.
    AddPayment("001", 12200);
    SetHeader({{"RECVAMT", 20000}, {"CHAMT", 7800}});
    ExpectGolden(QStringLiteral("cash_sale"), Lines("001"));
}

TEST_F(ReceiptGoldenTest, CardSaleWithAMaskedNumber)
{
    AddLine({{"ITEM_NAME", QStringLiteral("딸기 생크림 케이크")}, {"ITEM_PRICE", 32000}});
    AddPayment("003", 32000,
               {{"CARD_NO", "9410123456781234"}, {"APPROVAL_NO", "30012345"}, {"MDC_NAME", QStringLiteral("국민카드")},
                {"DVDT", 0}, {"SSTDATE", "20261216"}});
    const QStringList lines = Lines("001");
    // Checked apart from the golden file, because a rewrite would otherwise accept a receipt that
    // shows the whole card number.
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("9410123456781234")));
    ExpectGolden(QStringLiteral("card_sale"), lines);
}

TEST_F(ReceiptGoldenTest, SaleWithADiscountAndAMember)
{
    AddLine({{"ITEM_NAME", QStringLiteral("소금빵")}, {"ITEM_PRICE", 3000}, {"ITEM_QTY", 3.0}, {"DC_ON", true},
             {"DC_PRICE", 500}});
    AddLine({{"ITEM_NAME", QStringLiteral("우유")}, {"ITEM_PRICE", 1800}, {"VAT_ON", false}});
    // The discount applies to each piece: 3 x (3,000 - 500) + 1,800 = 9,300.
    AddPayment("001", 9300);
    SetHeader({{"MBR_PK", "10000234"}, {"MBR_NM", QStringLiteral("이영희")}, {"PSRT", 1.0}, {"POINT", 1500}, {"PTSUM", 93}});
    const QStringList lines = Lines("001");
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("제품할인"))) << lines.join(u'\n').toStdString();
    ExpectGolden(QStringLiteral("discount_member_sale"), lines);
}

// Code page 949 read by iconv on its own, the ESC/POS commands taken out.
QString DecodeCp949(const QByteArray& bytes, bool* ok)
{
    iconv_t cd = iconv_open("UTF-8", "CP949");
    QByteArray in = bytes;
    // A one- or two-byte character of the code page needs at most three bytes in UTF-8, so three
    // times the input is enough. The four extra bytes keep the buffer from being empty for an
    // empty line.
    QByteArray out(in.size() * 3 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    *ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(cd);
    // iconv counts outLeft down as it writes, so the size less outLeft is the length of the
    // decoded text.
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

TEST(ReceiptGoldenFiles, EveryLineDecodesAndFitsIn42Columns)
{
    // The lengths are given because some commands contain a zero byte, at which a plain C string
    // would end. A command new to the golden files must be added here, or its control bytes stay
    // in the text and fail the check below.
    const QByteArray commands[] = {
        QByteArray("\x1c\x70\x01\x00", 4), QByteArray("\x1b\x21\x00", 3), QByteArray("\x1b\x61\x01", 3),
        QByteArray("\x1b\x61\x00", 3),     QByteArray("\x1d\x48\x02", 3), QByteArray("\x1d\x68\x31", 3),
        QByteArray("\x1d\x77\x02", 3),     QByteArray("\x1d\x6b\x46\x10", 4),
        // the kitchen tickets' and the coupon slip's
        QByteArray("\x1b\x21\x10", 3), QByteArray("\x1b\x21\x30", 3), QByteArray("\x1b\x69", 2),
        QByteArray("\x1d\x6b\x46\x0c", 4),
        // the order number's reverse print on the drawn layouts' store copies
        QByteArray("\x1d\x42\x01", 3), QByteArray("\x1d\x42\x00", 3),
    };
    const QStringList names = QDir(SourcePath("/tests/receipts/golden"))
                                  .entryList({QStringLiteral("*.prn")}, QDir::Files);
    // Keeps the test from passing on an empty or wrong directory, where the loop would check
    // nothing.
    ASSERT_GE(names.size(), 3);
    for (const QString& name : names) {
        QFile file(SourcePath("/tests/receipts/golden/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        // Dropping the final CR LF avoids an empty last element. It also leaves the last line
        // without the CR that the earlier ones still carry, hence the conditional chop.
        const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            for (const QByteArray& command : commands)
                line.replace(command, QByteArray());
            bool ok = false;
            const QString text = DecodeCp949(line, &ok);
            EXPECT_TRUE(ok) << name.toStdString() << ": " << line.toHex().toStdString();
            int columns = 0;
            for (const QChar c : text) {
                EXPECT_TRUE(c.unicode() >= 0x20) << name.toStdString() << ": control byte";
                // Characters beyond ASCII take two columns, so a Hangul syllable counts 2 and a
                // digit 1.
                columns += c.unicode() < 0x80 ? 1 : 2;
            }
            EXPECT_LE(columns, 42) << name.toStdString() << ": " << text.toStdString();
        }
    }
}

} // namespace
