// Tasting, gift, waste, hospitality and return: each ends the bill at once as
// a stored sale of its own kind, after the sale right.
#include "SaleEndFixture.h"

#include "screens/sale/dialogs/U624_CookOption.h"
#include "staff/Login.h"

namespace {

// Clicks the buttons of the sale-type panel and compares the stored sale with the bill that was
// keyed in. Kind() finds a button by its tag, the click handler is called directly, and the
// results are read from the stored F4100 and F4101 rows, the messages asked and the trail. Login
// prompts and the hospitality window are scripted before the click, as they open during it.
class SaleTypePanelTest : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Item({.code = "000009", .name = "단팥빵", .price = 1500, .large = "A09", .mid = "B09", .seq = 3});
        // With these three off the kinds run without a login; the tasting test switches its own
        // back on.
        gConfig.CbTaste = gConfig.CbRevice = gConfig.CbExhaust = false;
    }

    void TearDown() override
    {
        // The prompt is installed globally, so a test's lambda is removed here and can't answer in
        // a later test.
        InstallTempLoginPrompt({});
        SaleEndTest::TearDown();
    }

    TTavroImgBtn* Kind(int tag)
    {
        for (TTavroImgBtn* b : Sale().pnl_Sub1->findChildren<TTavroImgBtn*>())
            if (b->Tag == tag)
                return b;
        ADD_FAILURE() << "no kind " << tag;
        return nullptr;
    }

    QStringList Asked() { return ModalAnswers::AskedMessages(); }

    // A configurable function button set to the sale-type panel.
    TTavroImgBtn* Button711()
    {
        // Borrows an existing button: tag 711 is what makes tibMenuBtnClick open the panel.
        auto* b = Sale().findChild<TTavroImgBtn*>(QStringLiteral("tib_Prc0"));
        b->Tag = 711;
        b->SetCaption(QStringLiteral("시식증정\r\n폐기"));
        return b;
    }
};

TEST_P(SaleTypePanelTest, EachKindStoresItsSaleType)
{
    // Tags and stored types don't run in the same order: tag 0 stores 005, while tag 1 stores 003.
    const struct {
        int tag;
        const char* type;
        const char* done;
    } kinds[] = {{0, "005", "시식 처리되었습니다."}, {1, "003", "증정 처리되었습니다."}, {2, "004", "폐기 처리되었습니다."}};
    QStringList types;
    for (const auto& k : kinds) {
        // Every kind needs a fresh bill, because the click before it ended the last one.
        Sell({"000001"});
        Sale().tib_Sub1Click(Kind(k.tag));
        types << QLatin1String(k.type);
        EXPECT_TRUE(Asked().contains(QString::fromUtf8(k.done))) << k.type;
        EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    }
    QStringList stored;
    for (const QString& sale : Sales())
        stored << sale.section(u' ', 0, 0);
    EXPECT_EQ(stored, types) << Home().Log().toStdString();
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:폐기")), 1);
}

TEST_P(SaleTypePanelTest, AReturnStoresANegativeSale)
{
    // The two equal items share one line of quantity 2, so the bill has two lines and comes to
    // 6,000. The return stores -6,000 for both amounts and the quantities -2 and -1; ascending
    // order puts -2 first.
    Sell({"000009", "000009", "000001"});   // 2 x 1,500 + 3,000
    ASSERT_EQ(Header("BILL_AMT"), Currency(6000));
    Sale().tib_Sub1Click(Kind(4));
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    const TRowSet sale = Stored(QStringLiteral("SELECT SHPNTY, SHKAMT, SHBMNY FROM F4100"));
    EXPECT_EQ(sale.FieldByName("SHPNTY").AsString(), QStringLiteral("010"));
    EXPECT_EQ(sale.FieldByName("SHKAMT").AsCurrency(), Currency(-6000));
    EXPECT_EQ(sale.FieldByName("SHBMNY").AsCurrency(), Currency(-6000));
    TRowSet lines = Stored(QStringLiteral("SELECT SDQTY FROM F4101 ORDER BY SDQTY"));
    QStringList quantities;
    for (lines.First(); !lines.Eof(); lines.Next())
        quantities << QString::number(lines.FieldByName("SDQTY").AsFloat());
    EXPECT_EQ(quantities, (QStringList{"-2", "-1"}));
    EXPECT_TRUE(Asked().contains(QStringLiteral("반품 처리되었습니다.")));
}

TEST_P(SaleTypePanelTest, AnEmptyBillIsRefusedWithTheKindsMessage)
{
    Sale().tib_Sub1Click(Kind(0));
    Sale().tib_Sub1Click(Kind(4));
    EXPECT_EQ(Asked(), (QStringList{QStringLiteral("시식 처리할 메뉴를 입력해주세요."),
                                    QStringLiteral("반품 처리할 메뉴를 입력해주세요.")}));
    EXPECT_EQ(Sales(), QStringList{});
    // A refused kind leaves no trail, unlike a cancelled hospitality, which does.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:시식")), 0);
}

TEST_P(SaleTypePanelTest, TastingAsksForALoginFirstWhenSetAndARefusalKeepsTheBill)
{
    gConfig.CbTaste = true;
    Sell({"000001"});
    // The refused login must leave the bill's lines in place and store no sale.
    InstallTempLoginPrompt([] { return int(mrCancel); });
    Sale().tib_Sub1Click(Kind(0));
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("로그인 해주세요.")});
    EXPECT_FALSE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(Sales(), QStringList{});
}

TEST_P(SaleTypePanelTest, HospitalityCancelledStoresNothingButClosesThePanel)
{
    Sell({"000001"});
    Sale().tibMenuBtnClick(Button711());
    // The panel's width tells its state: 442 when open, 0 when closed.
    ASSERT_EQ(Sale().pnl_Sub1->width(), 442);
    ModalAnswers::Push(QStringLiteral("TF624_CookOption"), mrCancel);
    Sale().tib_Sub1Click(Kind(3));
    EXPECT_EQ(Sales(), QStringList{});
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_EQ(Sale().pnl_Sub1->width(), 0);
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:접대")), 1);

    // The cancel kept the bill, so this second click needs no new Sell. The callback fills in the
    // choice before the window returns mrOk, and its code 100 comes back as SHADNB of a sale of
    // type 018. The cast holds only while the queued name matches the window's real class.
    ModalAnswers::Push(QStringLiteral("TF624_CookOption"), mrOk, [](QObject* w) {
        auto* choice = static_cast<TF624_CookOption*>(w);
        choice->psItemCode = QStringLiteral("100");
        choice->psName = QStringLiteral("김직원");
    });
    Sale().tib_Sub1Click(Kind(3));
    const TRowSet sale = Stored(QStringLiteral("SELECT SHPNTY, SHADNB FROM F4100"));
    EXPECT_EQ(sale.FieldByName("SHPNTY").AsString(), QStringLiteral("018"));
    EXPECT_EQ(sale.FieldByName("SHADNB").AsString(), QStringLiteral("100"));
}

} // namespace

KV_DATABASE_TEST_SUITE(SaleTypePanelTest);
