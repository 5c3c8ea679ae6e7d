// The dispatch window on the terminal's own database: twelve staff buttons a
// page by their list numbers, names wrapped at 10 bytes, the job filter and
// its reset on a page turn, and the start that records only a chosen member.
#include "screens/members/u632_SuppOrderDeliveryEmployees.h"

#include "config/MyConfig.h"
#include "controls/TavroMenuBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/LocalTerminalTest.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The fixture holds one order without a delivery member and two jobs, 001 for motorbike and 002
// for on foot. Each test adds its own staff before it opens the window.
class DeliveryDispatch : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.CnChkSerIn = false;
        gConfig.CnUserID = QStringLiteral("1001");
        Local("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME) VALUES ('9999', '31', '001', '오토바이'), "
              "('9999', '31', '002', '도보')");
        Local("INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUPE, OBJUGU) VALUES "
              "('9999', '9999', '01', '20240501', 7, '김주문', '1')");
    }

    // n staff members E0000001 .. named 배달1 ..; odd numbers ride, even ones walk.
    void Staff(int n)
    {
        // The first marker is padded to seven digits: i = 12 gives code E0000012, name 배달12 and,
        // being even, job 002.
        for (int i = 1; i <= n; ++i)
            Local(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABADTY, ABSNAM, ABJIKJ) VALUES "
                                 "('9999', '9999', 'E%1', '3', '배달%2', '%3')")
                      .arg(i, 7, 10, QChar(u'0'))
                      .arg(i)
                      .arg(i % 2 ? "001" : "002"));
    }

    std::unique_ptr<TF632_SuppOrderDeliveryEmployees> Window()
    {
        auto w = std::make_unique<TF632_SuppOrderDeliveryEmployees>();
        // These four values name the order inserted in SetUp, the one the start is to record on.
        w->BUUT = QStringLiteral("9999");
        w->POSID = QStringLiteral("01");
        w->DATE = QStringLiteral("20240501");
        w->NUMB = 7;
        w->show();
        return w;
    }

    static QStringList Captions(const TF632_SuppOrderDeliveryEmployees& w)
    {
        QStringList out;
        for (TTavroMenuBtn* b : w.btn_Type)
            out << b->Caption();
        return out;
    }

    // No condition is needed with a single order in the table. COALESCE makes an order without a
    // member read as an empty text.
    QString Recorded() { return LocalScalar("SELECT COALESCE(OBBESA, '') FROM F4104").toString(); }
};

TEST_P(DeliveryDispatch, TwelveAPageByListNumber)
{
    // Thirty members make pages 0 to 2, holding 1-12, 13-24 and 25-30. The right button jumps from
    // page 0 straight to page 2, while the left one goes back a single page.
    Staff(30);
    auto w = Window();
    EXPECT_EQ(Captions(*w).first(), "배달1");
    EXPECT_EQ(w->btn_Type[11]->ItemCode, "E0000012");
    w->btn_RightClick();   // to the page that holds the last member
    EXPECT_EQ(w->piPageA, 2);
    EXPECT_EQ(Captions(*w).mid(0, 7), (QStringList{"배달25", "배달26", "배달27", "배달28", "배달29", "배달30", ""}));
    // An unused button must lose its code along with its caption; this one held E0000007 on the
    // first page.
    EXPECT_TRUE(w->btn_Type[6]->ItemCode.isEmpty());
    w->btn_RightClick();
    EXPECT_EQ(w->piPageA, 2) << "the last page stays";
    w->btn_LeftClick();
    EXPECT_EQ(w->piPageA, 1);
    EXPECT_EQ(Captions(*w).first(), "배달13");
}

TEST_P(DeliveryDispatch, TwelveFillOnePageAndLongNamesWrap)
{
    // With the member added below there are exactly twelve, so the last page is still page 0;
    // dividing 12 by 12 would wrongly lead to an empty page 1.
    Staff(11);
    Local("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABADTY, ABSNAM, ABJIKJ) VALUES "
          "('9999', '9999', 'E0000012', '3', '가나다라마바사', '001')");
    auto w = Window();
    // A Hangul syllable counts as two bytes here, so five of them fill the 10 bytes and the other
    // two go to the second line.
    EXPECT_EQ(Captions(*w).last(), "가나다라마\r\n바사");
    w->btn_RightClick();
    EXPECT_EQ(w->piPageA, 0);
}

TEST_P(DeliveryDispatch, ThePageTurnResetsTheFilterAndEveryJobIsAllOfThem)
{
    Staff(30);
    auto w = Window();
    EXPECT_EQ(w->Edit1->text(), "000");
    w->combo_Client->setCurrentIndex(2);   // 도보
    w->combo_ClientChange();
    EXPECT_EQ(w->Edit1->text(), "002");
    EXPECT_EQ(Captions(*w).mid(0, 2), (QStringList{"배달2", "배달4"}));
    // The turn drops the job filter first and then pages through all thirty members, ending on the
    // last page.
    w->btn_RightClick();
    EXPECT_EQ(w->Edit1->text(), "000");
    EXPECT_EQ(w->combo_Client->currentText(), "전체");
    w->combo_Client->setCurrentIndex(0);
    w->combo_ClientChange();
    // Choosing all jobs by hand writes 00000, unlike the 000 set on opening and on a page turn,
    // yet both list everyone. The page is kept, so the list still starts at 배달25.
    EXPECT_EQ(w->Edit1->text(), "00000");
    EXPECT_EQ(Captions(*w).first(), "배달25");
}

TEST_P(DeliveryDispatch, TheStartRecordsOnlyAChosenMember)
{
    Staff(3);
    auto w = Window();
    {
        // Each press has a script in a block of its own, so the messages read back belong to that
        // press alone.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        w->btn_DeliveryStartClick();
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"배송직원을 선택해 주세요."});
    }
    EXPECT_EQ(Recorded(), "");
    TTavroMenuBtn* second = w->btn_Type[1];
    // A member is chosen on the release of the button; calling the handler directly stands in for
    // the touch.
    second->OnMouseUp(second, Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(w->s_Name, "배달2");
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrNo);
        w->btn_DeliveryStartClick();
    }
    EXPECT_EQ(Recorded(), "") << "No leaves the order as it was";
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        w->btn_DeliveryStartClick();
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"출발 하시겠습니까?"});
    }
    EXPECT_EQ(Recorded(), "E0000002");
    EXPECT_EQ(w->result(), mrOk);
}

} // namespace

KV_DATABASE_TEST_SUITE(DeliveryDispatch);
