// The function-button page: the catalogue, assigning and emptying slots.
#include "config/MyConfig.h"
#include "config/ui/FunctionButtonPage.h"
#include "controls/TavroTrnBtn.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the function-button page on its own, without the settings screen or a database. SetUp puts
// four known commands into gConfig and opens the page, which copies them into its buttons.
// Assigning takes two presses, a catalogue entry and then a slot, while delete mode empties a slot
// with one. The slots live in the buttons' Caption and Tag until Store writes them to gConfig.
class FunctionButtons : public testing::Test {
protected:
    void SetUp() override
    {
        // gConfig is shared by all tests of the program, so it is copied before the slots are
        // changed and put back in TearDown.
        saved_ = gConfig;
        // All 14 main and 36 sub slots are emptied, so the four set below are the only commands in
        // use.
        for (int k = 0; k < 14; ++k) {
            gConfig.fbmt[k] = 0;
            gConfig.fbmn[k].clear();
        }
        for (int k = 0; k < 36; ++k) {
            gConfig.fbst[k] = 0;
            gConfig.fbsn[k].clear();
        }
        gConfig.fbmt[2] = 712;
        gConfig.fbmn[2] = QStringLiteral("쿠폰");
        gConfig.fbmt[0] = 723;
        gConfig.fbmn[0] = QStringLiteral("주방메모");
        gConfig.fbst[4] = 824;
        gConfig.fbsn[4] = QStringLiteral("알림공지");
        page.show();
        // Must follow the filling of gConfig: the page was built with the fixture, before these
        // slots were set.
        page.Open();
        ModalAnswers::Begin();
    }
    void TearDown() override
    {
        ModalAnswers::Clear();
        gConfig = saved_;
    }

    static void Press(TTavroTrnBtn* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); }
    TTavroTrnBtn* Entry(const QString& caption)
    {
        for (TTavroTrnBtn* b : page.btn_AllBtn)
            if (b->Caption() == caption)
                return b;
        // A caption that is not found fails the test, but the last button is returned instead of
        // null so that the caller can still use the pointer.
        ADD_FAILURE() << caption.toStdString();
        return page.btn_AllBtn[49];
    }
    // A blue caption marks a catalogue entry that already sits in a slot, main or sub.
    static bool Blue(const TTavroTrnBtn* b) { return b->FontColor() == QColor(Qt::blue); }

    TFunctionButtonPage page;
    TMyConfig saved_;
};

TEST_F(FunctionButtons, TheCatalogueShowsItsCommandsAndWhichAreInUse)
{
    EXPECT_EQ(page.btn_AllBtn[0]->Caption(), QStringLiteral("할인/서비스"));
    EXPECT_EQ(page.btn_AllBtn[0]->Tag, 722);
    EXPECT_EQ(page.btn_AllBtn[42]->Tag, 834);
    // The 43 commands fill buttons 0 to 42, and the rest up to 49 stay blank with tag 0.
    EXPECT_TRUE(page.btn_AllBtn[43]->Caption().isEmpty());
    EXPECT_EQ(page.btn_AllBtn[49]->Tag, 0);
    EXPECT_TRUE(Blue(Entry(QStringLiteral("쿠폰"))));
    EXPECT_TRUE(Blue(Entry(QStringLiteral("알림공지"))));
    EXPECT_FALSE(Blue(Entry(QStringLiteral("Take Out"))));
    EXPECT_EQ(page.btn_MainBtn[2]->Caption(), QStringLiteral("쿠폰"));
    EXPECT_EQ(page.btn_SubBtn[4]->Tag, 824);
}

TEST_F(FunctionButtons, ACommandAlreadyInASlotIsRefused)
{
    // Each refusal opens a dialog, so an answer is queued before each press. Main and sub slots
    // have their own messages.
    ModalAnswers::Push("PosDialog", mrCancel);
    Press(Entry(QStringLiteral("쿠폰")));
    ModalAnswers::Push("PosDialog", mrCancel);
    Press(Entry(QStringLiteral("알림공지")));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{"이미 선택된 메인 기능 버튼입니다.", "이미 선택된 보조 기능 버튼입니다."}));
    EXPECT_EQ(ModalAnswers::AskedDialogs().first().delay, 3000);
    // A refused entry must not stay selected, or this press would place it in a second slot.
    Press(page.btn_MainBtn[5]);
    EXPECT_TRUE(page.btn_MainBtn[5]->Caption().isEmpty()) << "the refused entry is not assigned";
}

TEST_F(FunctionButtons, AnAssignedCommandReplacesTheSlotsOld)
{
    // The entry is picked first and the slot second. The command that was in the slot, 723, is in
    // no other one, so its entry loses the blue mark.
    Press(Entry(QStringLiteral("Take Out")));
    Press(page.btn_MainBtn[0]);
    EXPECT_EQ(page.btn_MainBtn[0]->Caption(), QStringLiteral("Take Out"));
    EXPECT_EQ(page.btn_MainBtn[0]->Tag, 819);
    EXPECT_TRUE(Blue(Entry(QStringLiteral("Take Out"))));
    EXPECT_FALSE(Blue(Entry(QStringLiteral("주방메모")))) << "free again";
    EXPECT_EQ(gConfig.fbmt[0], 723) << "nothing reaches gConfig before a save";
    // Until this call gConfig still holds 723, so closing without a save drops the change.
    page.Store();
    EXPECT_EQ(gConfig.fbmt[0], 819);
    EXPECT_EQ(gConfig.fbmn[0], QStringLiteral("Take Out"));
}

TEST_F(FunctionButtons, DeleteModeEmptiesSlotsAndLocksTheCatalogue)
{
    // The same button turns delete mode on and off. While it is on, the catalogue is disabled, so
    // a press on a slot can only mean emptying it.
    Press(page.TavroTrnBtn14);
    EXPECT_TRUE(page.DeleteMode());
    EXPECT_FALSE(page.btn_AllBtn[0]->isEnabled());
    Press(page.btn_SubBtn[4]);
    EXPECT_TRUE(page.btn_SubBtn[4]->Caption().isEmpty());
    EXPECT_EQ(page.btn_SubBtn[4]->Tag, 0);
    EXPECT_FALSE(Blue(Entry(QStringLiteral("알림공지"))));
    Press(page.TavroTrnBtn14);
    EXPECT_FALSE(page.DeleteMode());
    EXPECT_TRUE(page.btn_AllBtn[0]->isEnabled());
    // Delete mode is already off here, yet the emptied slot must be stored as command 0 with an
    // empty name.
    page.Store();
    EXPECT_EQ(gConfig.fbst[4], 0);
    EXPECT_TRUE(gConfig.fbsn[4].isEmpty());
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

} // namespace
