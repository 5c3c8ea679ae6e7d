// The menu option choice: the promotions in use with their added items, a
// tap on a filled row answering its number.
#include "screens/sale/dialogs/u672_ChooseM.h"

#include "SaleDialogFixture.h"
#include "controls/TavroImgBtn.h"
#include "platform/ModalResult.h"

#include <QLabel>

namespace {

// Checks the window that offers promotions and answers the number of the one chosen. The tests
// first fill two shared tables, one with promotions and one with their items, and then call Open,
// which creates the window and shows it. The order matters, because the rows are built from the
// tables at that point. A tap on a filled row marks it, stores its number in piItemSeq and ends
// with mrOk; an empty row does nothing. The pointer stays null until Open has run.
class MenuOptionDialog : public SaleDialogTest {
protected:
    static void AddPromotion(int seq, const QString& name, bool inUse = true)
    {
        AddRow(DM->vtb_OPOM, {{"NHSEQ", seq}, {"NHBIGO", name}, {"NHFLAG", inUse}});
    }
    // The trigger flag marks an item that belongs to the promotion but is left out of the row's
    // list of added items.
    static void AddPromotionItem(int seq, const QString& name, bool trigger = false)
    {
        AddRow(DM->vtb_OPOD, {{"NDSEQ", seq}, {"NDNAME", name}, {"NDFLAG", trigger}});
    }

    QStringList Names() const
    {
        QStringList names;
        for (const TTavroImgBtn* button : dlg->btn_Grp)
            names << button->Caption();
        return names;
    }

    // Reads the background from the palette, which is where the tests look for the highlight of
    // the chosen row.
    QColor PanelColour(int row) const { return dlg->pnl_Mnu[row]->palette().color(QPalette::Window); }

    void Open()
    {
        dlg = std::make_unique<TF672_ChooseM>();
        Show(*dlg);
    }

    std::unique_ptr<TF672_ChooseM> dlg;
};

TEST_F(MenuOptionDialog, ListsTheFirstNinePromotionsInUse)
{
    // Shares number 50 with the fifth promotion below but is not in use, so its absence shows that
    // the flag decides and not the number. It is also added first, where it would otherwise take
    // row one.
    AddPromotion(50, QStringLiteral("쉬는 행사"), false);
    for (int n = 1; n <= 10; ++n)
        AddPromotion(n * 10, QStringLiteral("행사%1").arg(n));
    Open();
    EXPECT_EQ(Names(), (QStringList{"행사1", "행사2", "행사3", "행사4", "행사5", "행사6", "행사7", "행사8", "행사9"}));
    for (int r = 0; r < TF672_ChooseM::kRows; ++r) {
        // The button carries two numbers: HelpContext is the promotion's number (10 to 90) and Tag
        // is the row counted from 1.
        EXPECT_EQ(dlg->btn_Grp[r]->HelpContext, (r + 1) * 10);
        EXPECT_EQ(dlg->btn_Grp[r]->Tag, r + 1);
    }
    // The in-use filter is still set on the shared table after opening, so later code reading it
    // sees the filtered rows.
    EXPECT_TRUE(DM->vtb_OPOM.Filtered());
}

TEST_F(MenuOptionDialog, RowsListTheAddedItemsInTableOrder)
{
    AddPromotion(1, QStringLiteral("세트 행사"));
    AddPromotion(2, QStringLiteral("빈 행사"));
    AddPromotionItem(1, QStringLiteral("햄버거"), true);
    AddPromotionItem(1, QStringLiteral("콜라"));
    // The item of promotion 2 sits between those of promotion 1, so the list is right only if
    // items are matched by number. As a trigger it also leaves the second row's text empty.
    AddPromotionItem(2, QStringLiteral("다른 행사 품목"), true);
    AddPromotionItem(1, QStringLiteral("감자튀김"));
    AddPromotionItem(1, QStringLiteral("아이스크림"));
    Open();
    EXPECT_EQ(dlg->lb_Menu[0]->text(), QStringLiteral("콜라 / 감자튀김 / 아이스크림"));
    EXPECT_EQ(dlg->lb_Menu[1]->text(), QString());
    EXPECT_EQ(Names().mid(1, 2), (QStringList{"빈 행사", ""}));

    Tap(dlg->btn_Grp[1]);   // a promotion without added items can be chosen too
    EXPECT_EQ(dlg->result(), mrOk);
    EXPECT_EQ(dlg->piItemSeq, 2);
}

TEST_F(MenuOptionDialog, ATapOnAFilledRowAnswersItsNumber)
{
    AddPromotion(7, QStringLiteral("1+1 행사"));
    AddPromotion(9, QStringLiteral("음료 할인"));
    Open();
    EXPECT_EQ(PanelColour(1), QColor(Qt::white));
    Tap(dlg->btn_Grp[1]);
    EXPECT_EQ(dlg->result(), mrOk);
    EXPECT_FALSE(dlg->isVisible());
    // The answer is the promotion's number, 9, and not the row, 2.
    EXPECT_EQ(dlg->piItemSeq, 9);
    EXPECT_TRUE(dlg->btn_Grp[1]->Down());
    EXPECT_EQ(PanelColour(1), ToQColor(0xFFFFE6));
    EXPECT_FALSE(dlg->btn_Grp[0]->Down());
    EXPECT_EQ(LogLines(), QStringList{"TF672_ChooseM:음료 할인"});
}

TEST_F(MenuOptionDialog, UpOtherBtnsReleasesTheOtherRows)
{
    AddPromotion(7, QStringLiteral("1+1 행사"));
    AddPromotion(9, QStringLiteral("음료 할인"));
    Open();
    // The argument counts rows from 1 while btn_Grp counts from 0, so 1 means btn_Grp[0].
    dlg->UpOtherBtns(1);
    EXPECT_TRUE(dlg->btn_Grp[0]->Down());
    dlg->UpOtherBtns(2);
    EXPECT_FALSE(dlg->btn_Grp[0]->Down());
    EXPECT_EQ(PanelColour(0), QColor(Qt::white));
    EXPECT_TRUE(dlg->btn_Grp[1]->Down());
    dlg->UpOtherBtns(3);   // an empty row is never chosen
    EXPECT_FALSE(dlg->btn_Grp[1]->Down());
    EXPECT_FALSE(dlg->btn_Grp[2]->Down());
    EXPECT_EQ(PanelColour(2), QColor(Qt::white));
}

TEST_F(MenuOptionDialog, ATapOnAnEmptyRowChangesNothing)
{
    AddPromotion(7, QStringLiteral("1+1 행사"));
    Open();
    Tap(dlg->btn_Grp[4]);
    EXPECT_TRUE(dlg->isVisible());
    // Zero is the result of a dialog that has not been ended yet; together with visibility it
    // shows that the tap was only logged.
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(dlg->piItemSeq, 0);
    EXPECT_FALSE(dlg->btn_Grp[4]->Down());
    EXPECT_EQ(LogLines(), QStringList{"TF672_ChooseM:"});
}

TEST_F(MenuOptionDialog, WithoutPromotionsInUseOnlyCloseEnds)
{
    AddPromotion(7, QStringLiteral("쉬는 행사"), false);
    Open();
    // Returns false when there is nothing to offer, and the captions stay blank.
    EXPECT_FALSE(dlg->SpreadMenuBtns());
    EXPECT_EQ(Names(), QStringList(TF672_ChooseM::kRows, QString()));
    Tap(dlg->btn_Grp[0]);
    EXPECT_TRUE(dlg->isVisible());
    Tap(dlg->TavroTrnBtn3);
    EXPECT_EQ(dlg->result(), mrCancel);
    EXPECT_EQ(dlg->piItemSeq, 0);
    // One line for the tap on the blank row and one for close; neither button has a caption.
    EXPECT_EQ(LogLines(), (QStringList{"TF672_ChooseM:", "TF672_ChooseM:"}));
}

TEST_F(MenuOptionDialog, DrawsItsWindow)
{
    AddPromotion(1, QStringLiteral("버거 세트"));
    AddPromotion(2, QStringLiteral("음료 할인"));
    AddPromotionItem(1, QStringLiteral("콜라"));
    AddPromotionItem(1, QStringLiteral("감자튀김"));
    AddPromotionItem(2, QStringLiteral("아이스 아메리카노"));
    Open();
    // Marks the second row without closing the window, so that the picture shows both a chosen and
    // an unchosen row.
    dlg->UpOtherBtns(2);
    const QImage img = Picture(*dlg, QStringLiteral("TF672_ChooseM"));
    EXPECT_EQ(img.size(), QSize(656, 500) * img.devicePixelRatio());
    EXPECT_EQ(dlg->btn_Grp[0]->size(), QSize(150, 38));
}

} // namespace
