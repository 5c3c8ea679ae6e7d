// The last receipt of the day printed again from the function button: the
// terminal's newest sale of the business date, locally or from the head
// office; a day without a sale says so and prints nothing.
#include "SaleEndFixture.h"

#include "controls/TavroImgBtn.h"
#include "platform/CodePage.h"

namespace {

class SaleLastReceipt : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.PcCash = 1;
        gConfig.PrPreview = false;
        gConfig.PrBarcode = false;
    }

    void Run(int tag, const QString& caption)
    {
        gConfig.fbst[0] = tag;
        gConfig.fbsn[0] = caption;
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        Sale().tibMenuBtnClick(Sale().ttb_Sub[0]);
    }

    // A cash sale of the items, paid exactly; what the printer got for it.
    QByteArray SoldInCash(std::initializer_list<const char*> codes)
    {
        Sell(codes);
        Tap(Sale().tib_Sst1);
        Tap(Sale().findChild<TTavroImgBtn*>(QStringLiteral("TavroImgBtn97")));
        return PrintedSoFar();
    }

    // What the printer got after `before`, once it got anything.
    QByteArray PrintedAfter(qsizetype before)
    {
        QByteArray all = Printed(before + 1);
        QTest::qWait(300);
        all = PrintedSoFar();
        return all.mid(before);
    }
};

TEST_P(SaleLastReceipt, TheNewestSaleOfTheDayIsPrintedAgain)
{
    SoldInCash({"000001"});
    const QByteArray both = SoldInCash({"000006"});
    ASSERT_EQ(Sales().size(), 2) << Home().Log().toStdString();

    Run(829, QStringLiteral("직전영수증출력"));
    const QByteArray reprint = PrintedAfter(both.size());
    EXPECT_TRUE(reprint.contains(CodePage::toCp949(QStringLiteral("아메리카노")))) << CodePage::fromCp949(reprint).toStdString();
    EXPECT_FALSE(reprint.contains(CodePage::toCp949(QStringLiteral("우유식빵")))) << "only the newest sale";
    EXPECT_EQ(DM->asp_LoadSaleMst.FieldByName("SHNUMB").AsInteger(),
              Stored("SELECT MAX(SHNUMB) AS N FROM F4100").FieldByName("N").AsInteger());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:직전영수증출력")), 1);
    EXPECT_EQ(Sales().size(), 2) << "a reprint stores nothing";
}

TEST_P(SaleLastReceipt, OnlineTheHeadOfficeNamesTheSale)
{
    GoOnline();
    const QByteArray sold = SoldInCash({"000006"});
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    Run(829, QStringLiteral("직전영수증출력"));
    const QByteArray reprint = PrintedAfter(sold.size());
    EXPECT_TRUE(reprint.contains(CodePage::toCp949(QStringLiteral("아메리카노")))) << CodePage::fromCp949(reprint).toStdString();
    EXPECT_TRUE(DM->cds_LoadSaleMst.Active());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:직전영수증출력")), 1);
}

TEST_P(SaleLastReceipt, ADayWithoutASaleSaysSoAndPrintsNothing)
{
    Run(829, QStringLiteral("직전영수증출력"));
    EXPECT_TRUE(ModalAnswers::AskedMessages().contains(QStringLiteral("오늘 출력할 영수증이 없습니다.")));
    EXPECT_TRUE(PrintedSoFar().isEmpty());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:직전영수증출력")), 0);
}

TEST_P(SaleLastReceipt, AFailedReadIsToldAndLeavesNoTrail)
{
    Local(QStringLiteral("DROP VIEW IF EXISTS V_SETTLE_DAY"));
    Local(QStringLiteral("DROP TABLE F4100"));
    Run(829, QStringLiteral("직전영수증출력"));
    EXPECT_TRUE(ModalAnswers::AskedMessages().contains(
        QStringLiteral("직전 영수증을 읽지 못했습니다. 잠시 후 다시 시도해주세요.")));
    EXPECT_TRUE(LogLines().join(u'\n').contains(QStringLiteral("TF601_Sale.LastReceipt Error:")));
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:직전영수증출력")), 0);
}

}  // namespace

KV_DATABASE_TEST_SUITE(SaleLastReceipt);
