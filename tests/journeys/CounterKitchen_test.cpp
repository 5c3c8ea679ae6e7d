// A bakery counter that sends its sales to the kitchen by the items' flags
// (kitchen-ticket mode "8" with the counter kitchen on): a cash sale of three
// coffees, one flagged for the counter printer, one for the kitchen printer,
// one for neither. The store copy prints on the receipt printer after the
// receipt; the kitchen's ticket is drawn on the system printer that kitchen
// printer 1's port (COM2: position 2) names, here a folder of PDF files.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class CounterKitchen : public Journey {};

TEST_F(CounterKitchen, ASaleGoesToTheCounterAndTheKitchenAsItsItemsSay)
{
    office.Write(QStringLiteral("UPDATE F0000 SET PRCookery = 1, SCKMTY = '8', PRBakeryKitchen = 1, PROrdRcpt = 0, "
                                "PRCookeryNOde = '0', CountCookOD = 1, PortCookery = 'COM2||||||||||||||||||||', "
                                "BaudrateCookery = '9600||||||||||||||||||||' WHERE SCPOID = '99'"));
    // 에스프레소 for the counter printer, 콜드브루 for kitchen printer 1,
    // 디카페인 아메리카노 for neither.
    office.Write(QStringLiteral("UPDATE F0200 SET IMCOUNTFL = 1, IMJUFL = 0 WHERE IMITNB = '1002'"));
    office.Write(QStringLiteral("UPDATE F0200 SET IMCOUNTFL = 0, IMJUFL = 1, IMJUPR = 1 WHERE IMITNB = '1003'"));
    Pty kitchen;
    ASSERT_TRUE(kitchen.valid());
    till.AssignPort(QStringLiteral("COM2"), kitchen.slave());
    QTemporaryDir pages;
    ASSERT_TRUE(pages.isValid());
    till.AssignPagePrinter(2, pages.path());

    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("디카페인 아메리카노"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT SHAMT FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 14000);

    // The customer's receipt, then the counter's copy of the one item
    // flagged for it, its order number large and reversed.
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("콜드브루")))) << "the receipt lists every item";
    const QByteArray store = PrintedUntilCut();
    ASSERT_FALSE(store.isEmpty()) << till.Log().toStdString();
    ExpectGolden(store, QStringLiteral("counter_itemflag_store"));
    EXPECT_TRUE(store.contains(CodePage::toCp949(QStringLiteral("에스프레소"))));
    EXPECT_TRUE(store.contains(CodePage::toCp949(QStringLiteral("!@New"))));
    EXPECT_FALSE(store.contains(CodePage::toCp949(QStringLiteral("콜드브루")))) << "a kitchen item";
    EXPECT_FALSE(store.contains(CodePage::toCp949(QStringLiteral("디카페인")))) << "an item flagged for neither";
    EXPECT_TRUE(store.contains(QByteArray("\x1b!0\x1d" "B\x01")));

    // The kitchen's ticket, drawn as one page; nothing on the port itself.
    const TRows drawn = Eventually([&pages] {
        TRows files;
        for (const QString& name : QDir(pages.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            files.append(QVariantMap{{QStringLiteral("name"), name}});
        return files;
    });
    ASSERT_EQ(drawn.size(), 1);
    QFile page(pages.filePath(QStringLiteral("ticket-1.pdf")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.read(5) == "%PDF-");
    kitchen.readAvailable();
    EXPECT_TRUE(kitchen.received().isEmpty());
    EXPECT_FALSE(till.Log().contains(QStringLiteral("PrintKitcheRcpt"))) << till.Log().toStdString();
}

} // namespace
