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

    // The printer's bytes once it got `cuts` paper cuts (ESC i, CR LF).
    QByteArray PrintedCuts(int cuts)
    {
        QByteArray got;
        QTest::qWaitFor([&] {
            got = PrintedSoFar();
            return got.count(QByteArray("\x1bi\r\n")) >= cuts;
        }, 10000);
        return got;
    }

    // A cash sale of the items, paid exactly, and its receipt printed.
    void SoldInCash(std::initializer_list<const char*> codes, int receipt)
    {
        Sell(codes);
        Tap(Sale().tib_Sst1);
        Tap(Sale().findChild<TTavroImgBtn*>(QStringLiteral("TavroImgBtn97")));
        ASSERT_EQ(PrintedCuts(receipt).count(QByteArray("\x1bi\r\n")), receipt);
    }

    // The last receipt printed, after the `before` earlier ones.
    QByteArray Reprint(int before)
    {
        const QByteArray all = PrintedCuts(before + 1);
        qsizetype at = 0;
        for (int n = 0; n < before; ++n)
            at = all.indexOf(QByteArray("\x1bi\r\n"), at) + 4;
        return all.mid(at);
    }
};

TEST_P(SaleLastReceipt, TheNewestSaleOfTheDayIsPrintedAgain)
{
    SoldInCash({"000001"}, 1);
    SoldInCash({"000006"}, 2);
    ASSERT_EQ(Sales().size(), 2) << Home().Log().toStdString();

    Run(829, QStringLiteral("직전영수증출력"));
    const QByteArray reprint = Reprint(2);
    // The newest sale's 4,000 won, not the first one's 3,000.
    EXPECT_TRUE(reprint.contains("4,000")) << CodePage::fromCp949(reprint).toStdString();
    EXPECT_FALSE(reprint.contains("3,000")) << "only the newest sale";
    EXPECT_EQ(DM->asp_LoadSaleMst.FieldByName("SHNUMB").AsInteger(),
              Stored("SELECT MAX(SHNUMB) AS N FROM F4100").FieldByName("N").AsInteger());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:직전영수증출력")), 1);
    EXPECT_EQ(Sales().size(), 2) << "a reprint stores nothing";
}

TEST_P(SaleLastReceipt, OnlineTheHeadOfficeNamesTheSale)
{
    GoOnline();
    SoldInCash({"000006"}, 1);
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    Run(829, QStringLiteral("직전영수증출력"));
    const QByteArray reprint = Reprint(1);
    EXPECT_TRUE(reprint.contains("4,000")) << CodePage::fromCp949(reprint).toStdString();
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
