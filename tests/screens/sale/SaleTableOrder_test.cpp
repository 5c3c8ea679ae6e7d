// The table-order key of the sale screen: on a table's bill it sends the new
// lines to the kitchen and keeps the order (or removes an empty one); on the
// counter's own bill it opens the table map, which parks the bill at a table
// or brings a table's bill here.
#include "SaleEndFixture.h"

#include "screens/tables/u604_Table.h"
#include "platform/ModalResult.h"

#include <QStackedWidget>

namespace {

// Presses function key 726 through the real menu click and checks what it leaves: the bill in
// memory, the local TBLMST and TBLDTL rows of floor 1, table 3, the trail and the kitchen rounds
// caught in tickets. A table map of the fixture's own stands in the global F604_Table, so a round
// ends up as text in a list. Each test prepares the bill first, queues the answers for windows
// that will open, and only then calls Run, because those windows open inside the click.
class SaleTableOrder : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedMap_ = F604_Table;
        map_ = std::make_unique<TF604_Table>();
        F604_Table = map_.get();
        // Records each kitchen round as "floor/table", so a round for floor 1, table 3 reads
        // "1/3". The lambda holds this fixture, which outlives the map that keeps the callback.
        map_->PrintKitchenTickets = [this](const TKitchenRound& round) {
            tickets << QStringLiteral("%1/%2").arg(round.floor).arg(round.table);
        };
        DM->ps_kyty.clear();
    }

    void TearDown() override
    {
        // The global goes back to the earlier map before this one is destroyed, so it never points
        // at a freed window.
        F604_Table = savedMap_;
        map_.reset();
        if (DM)   // none when the engine's tests were skipped
            DM->ps_kyty.clear();
        SaleEndTest::TearDown();
    }

    void Run()
    {
        // Code and caption must be set before SpreadMenuBtns, which lays the configured keys out
        // on the buttons; the click then goes to the first one. Trails() looks for this same
        // caption, so the two texts must change together.
        gConfig.fbst[0] = 726;
        gConfig.fbsn[0] = QStringLiteral("테이블주문/취소");
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        Sale().tibMenuBtnClick(Sale().ttb_Sub[0]);
    }

    // The bill in memory becomes floor 1, table 3's.
    void AtTable()
    {
        DM->vtb_MST.Edit();
        DM->vtb_MST.FieldByName("FL_NO").SetAsInteger(1);
        DM->vtb_MST.FieldByName("TBL_NO").SetAsInteger(3);
        DM->vtb_MST.Post();
    }

    int TableLines() { return LocalCount(QStringLiteral("TBLDTL"), QStringLiteral("FL_NO = 1 AND TBL_NO = 3")); }
    int TableHeaders() { return LocalCount(QStringLiteral("TBLMST"), QStringLiteral("FL_NO = 1 AND TBL_NO = 3")); }
    int Trails() { return Trail(QStringLiteral("F601_Sale:테이블주문/취소")); }

    QStringList tickets;

private:
    std::unique_ptr<TF604_Table> map_;
    TF604_Table* savedMap_ = nullptr;
};

TEST_P(SaleTableOrder, ATablesNewLinesGoToTheKitchenAndTheOrderIsKept)
{
    AtTable();
    Sell({"000001", "000006"});
    Run();
    EXPECT_EQ(tickets, QStringList{"1/3"});
    EXPECT_EQ(TableLines(), 2);
    EXPECT_EQ(TableHeaders(), 1);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(DM->vtb_MST.FieldByName("FL_NO").AsInteger(), 0) << "the screen is the counter's again";
    EXPECT_EQ(Trails(), 1);
}

TEST_P(SaleTableOrder, ATableLeftWithoutLinesOrMoneyIsFreed)
{
    AtTable();
    Sell({"000001"});
    Run();
    // The first press must really have stored the order; otherwise the zero counts at the end
    // would prove nothing. The second press comes with the same table but no lines, and is trailed
    // as well, hence two trails.
    ASSERT_EQ(TableHeaders(), 1);
    AtTable();
    Run();
    EXPECT_EQ(TableHeaders(), 0);
    EXPECT_EQ(TableLines(), 0);
    EXPECT_EQ(Trails(), 2);
}

TEST_P(SaleTableOrder, ABillBroughtForPaymentIsClearedWithoutStoringIt)
{
    AtTable();
    Sell({"000001"});
    // A payment kind already set marks the bill as brought here to be paid. Nothing was stored
    // earlier in this test, so a count of 0 shows that the key wrote no lines.
    DM->ps_kyty = QStringLiteral("item_cash");
    Run();
    EXPECT_EQ(TableLines(), 0) << "the stored order stays as it was";
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

TEST_P(SaleTableOrder, AnOrderThatCannotBeStoredStaysOnTheScreen)
{
    AtTable();
    Sell({"000001", "000006"});
    // Without the detail table the order can't be stored, which raises the retry question. The
    // queued No ends the retries: both lines stay on the bill and no trail is written.
    Local(QStringLiteral("DROP TABLE TBLDTL"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
    Run();
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("테이블 주문을 저장하지 못했습니다. 다시 저장하시겠습니까?\r\n"
                                         "(아니오: 주문 화면으로 돌아갑니다.)")});
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 2);
    EXPECT_EQ(Trails(), 0);
}

TEST_P(SaleTableOrder, TheCountersBillParkedAtATableLeavesTheCounterEmpty)
{
    Sell({"000001"});
    // The callback plays the cashier's part while the map is open. It has to give the bill its
    // table before CloseSales, since TableLines() counts only rows of floor 1, table 3.
    ModalAnswers::Push(QStringLiteral("TF604_Table"), 6, [this](QObject*) {
        AtTable();   // the map parked the lines at floor 1, table 3
        ASSERT_TRUE(DM->CloseSales());
    });
    Run();
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{QStringLiteral("TF604_Table")});
    EXPECT_EQ(TableLines(), 1);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(DM->vtb_MST.FieldByName("FL_NO").AsInteger(), 0) << "the screen is the counter's again";
    EXPECT_EQ(Trails(), 1);
}

TEST_P(SaleTableOrder, ATablePaidFromTheMapOpensTheCashPage)
{
    ModalAnswers::Push(QStringLiteral("TF604_Table"), mrOk, [this](QObject*) {
        AtTable();   // the pop-up loaded the table's order for payment
        Sell({"000006"});
        // After the map closes with mrOk, this kind decides which page opens: item_cash leads to
        // page 2 with the cash edit current, item_card to the card page in the next test.
        DM->ps_kyty = QStringLiteral("item_cash");
    });
    Run();
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{QStringLiteral("TF604_Table")});
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 2);
    EXPECT_EQ(Sale().edt_Curr1, Sale().edt_CashCust);
    EXPECT_EQ(Trails(), 1);
}

TEST_P(SaleTableOrder, ATablePaidByCardOpensTheCardPage)
{
    ModalAnswers::Push(QStringLiteral("TF604_Table"), mrOk, [this](QObject*) {
        AtTable();
        Sell({"000006"});
        DM->ps_kyty = QStringLiteral("item_card");
    });
    Run();
    EXPECT_EQ(Sale().pgc_Btns1->currentIndex(), 1);
    EXPECT_EQ(Sale().edt_Curr1, Sale().edt_CardInfo);
    EXPECT_TRUE(Sale().card_Cal->isVisibleTo(&Sale()));
}

}  // namespace

KV_DATABASE_TEST_SUITE(SaleTableOrder);
