// 포인트 변환 (708): the point-conversion panel slides out and a second
// press closes it; its keys pay the current line with the member's points,
// undo that and close the panel.
#include "SaleCashFixture.h"

#include "config/MyConfig.h"
#include "records/SaleBatchTextBill.h"
#include "platform/ModalAnswers.h"

namespace {

class SaleConvertPoint : public SaleCashTest {
protected:
    // 포인트 변환 as the sub menu's first button carries it.
    void PressConvert()
    {
        gConfig.fbst[0] = 708;
        gConfig.fbsn[0] = QStringLiteral("포인트 변환");
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        Sale().tibMenuBtnClick(Sale().ttb_Sub[0]);
    }

    int PanelWidth() { return Sale().pnl_ConvertPoint->width(); }

    // A member with `points` on the bill, `spent` of them already used here
    // (the header's PTAMT is PTUSE plus the lines paid with points).
    void Member(int points, int spent = 0)
    {
        EditRow(DM->vtb_MST, {{"MBR_PK", "00000001"}, {"POINT", points}, {"PTUSE", spent}});
    }

    QString Line(const char* field) { return DM->vtb_DTL.FieldByName(QLatin1String(field)).AsString(); }
};

TEST_P(SaleConvertPoint, ThePanelOpensAndASecondPressClosesIt)
{
    PressConvert();
    EXPECT_EQ(PanelWidth(), 271);
    EXPECT_TRUE(Sale().pbConvert);
    PressConvert();
    EXPECT_EQ(PanelWidth(), 0);
    EXPECT_FALSE(Sale().pbConvert);
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:포인트 변환")), 2);

    PressConvert();
    Press(Sale().pnl_ConvertPoint, 603);   // 닫  기
    EXPECT_EQ(PanelWidth(), 0);
    EXPECT_FALSE(Sale().pbConvert);
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:닫  기")), 1);
    PressConvert();
    EXPECT_EQ(PanelWidth(), 271) << "a closed panel opens again";
}

TEST_P(SaleConvertPoint, ALineIsPaidWithPointsOnlyWithinTheBalance)
{
    ModalAnswers::Script script;
    Press(Sale().pnl_ConvertPoint, 601);
    Member(5000);
    Press(Sale().pnl_ConvertPoint, 601);
    Sell({"000006"});
    const QString price = Line("ITEM_PRICE");
    EditRow(DM->vtb_DTL, {{"ITEM_PRICE3", 0}});
    Press(Sale().pnl_ConvertPoint, 601);
    EditRow(DM->vtb_DTL, {{"ITEM_PRICE3", 3000}});
    Member(5000, 2001);
    Press(Sale().pnl_ConvertPoint, 601);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("고객을 먼저 찾아주세요!"), QStringLiteral("제품을 먼저 선택해주세요."),
                           QStringLiteral("포인트 0점은 변환할 수 없습니다."),
                           QStringLiteral("고객의 포인트 잔액이 부족해서 포인트로 계산할 수 없습니다.")}));
    EXPECT_EQ(Line("ITEM_PRICE"), price) << "refusals change nothing";
    // The log writes a caption's two lines as one, joined by a blank.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:포인트 변  환")), 0);

    Member(5000, 2000);   // spent plus the line's points equal the balance
    Press(Sale().pnl_ConvertPoint, 601);
    EXPECT_TRUE(DM->vtb_DTL.FieldByName("USE_PT").AsBoolean());
    EXPECT_EQ(DM->vtb_DTL.FieldByName("ITEM_PRICE").AsCurrency(), Currency(3000));
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:포인트 변  환")), 1);

    Press(Sale().pnl_ConvertPoint, 602);   // 취  소
    EXPECT_FALSE(DM->vtb_DTL.FieldByName("USE_PT").AsBoolean());
    EXPECT_EQ(Line("ITEM_PRICE"), price);
    ModalAnswers::Clear();
    ModalAnswers::Begin();
    Press(Sale().pnl_ConvertPoint, 602);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("포인트로 계산된 제품이 아닙니다!")});
}

} // namespace

KV_DATABASE_TEST_SUITE(SaleConvertPoint);
