// The windows that open with the on-screen keyboard and fill the screen (the
// order window, the order book and the member desk, each page of it and the
// family rows): with the keyboard shown where the window puts it, no field,
// list or button lies under it, so each stays reachable by touch.
#include "screens/members/MemberDeskFixture.h"
#include "screens/members/u631_RegOrder.h"
#include "screens/members/u632_SuppOrder.h"
#include "controls/TavroGrid.h"
#include "staff/ui/u403_keyboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>

#include <functional>

namespace {

class KeyboardClearance : public MemberDeskTest {
protected:
    // What a finger needs to reach: the visible fields, lists and buttons of
    // the window, and which of them lie under the keyboard.
    struct TReach {
        QStringList shown, covered;
    };

    static TReach Reach(QWidget* window, const TF403_keyboard& keyboard)
    {
        const QRect keys(keyboard.pos(), keyboard.size());
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(keys)) << keys.x() << "," << keys.y();
        TReach reach;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const bool touchable = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
                || qobject_cast<QAbstractButton*>(w) || qobject_cast<TTouchControl*>(w)
                || qobject_cast<TTCustomGrid*>(w);
            // The keyboard floats as a window of its own over the window.
            if (!touchable || w->window() != window || !w->isVisibleTo(window) || w->objectName().isEmpty())
                continue;
            reach.shown << w->objectName();
            if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).intersects(keys))
                reach.covered << w->objectName();
        }
        return reach;
    }
};

TEST_P(KeyboardClearance, NoFieldOrButtonLiesUnderTheKeyboard)
{
    ModalAnswers::Script script;
    TF403_keyboard keyboard;
    TF403_keyboard* saved = F403_keyboard;
    F403_keyboard = &keyboard;

    TF631_RegOrder order;
    TF632_SuppOrder book;
    desk = std::make_unique<TF626_Member>();   // shown at its first case
    const std::function<void()> none = [] {};
    const struct {
        const char* view;
        QWidget* window;
        std::function<void()> turn;        // to the view, once the window shows
        QStringList mustShow;              // among them what the keyboard used to cover
    } cases[] = {
        {"order window", &order, none, {"btn_Deliver", "btn_Shopcall", "btn_Moneyaaccounts", "btn_Cardcomplex", "memo_Memo"}},
        {"order book", &book, none, {"btn_Cash", "btn_Card", "btn_Delivery", "btn_DeliveryEnd", "TavroGrid2"}},
        {"desk: search", desk.get(), [this] { Page(TF626_Member::pgFind); }, {"TavroImgBtn11", "TavroImgBtn12", "tgd_FindMember"}},
        {"desk: record", desk.get(), [this] { Page(TF626_Member::pgCustInfo); }, {"btn_Family", "edt_wedding_DD", "rb_Woman"}},
        {"desk: family", desk.get(), [this] { desk->ShowFamily(true); }, {"edt_FaName6", "edt_FaPhone6", "cbx_Lunar6"}},
        {"desk: points", desk.get(), [this] { Page(TF626_Member::pgPoint); }, {"TavroGrid1"}},
        {"desk: purchases", desk.get(), [this] { Page(TF626_Member::pgSaleStatus); }, {"TavroGrid3"}},
        {"desk: coupons", desk.get(), [this] { Page(TF626_Member::pgCoupon); }, {"TavroTrnBtn1", "TavroTrnBtn2"}},
        {"desk: prepayments", desk.get(), [this] { Page(TF626_Member::pgPrepay); }, {"TavroImgBtn13", "TavroGrid5"}},
        {"desk: receivables", desk.get(), [this] { Page(TF626_Member::pgStock); }, {"TavroImgBtn14", "TavroGrid6"}},
    };
    for (const auto& c : cases) {
        if (!c.window->isVisible()) {
            c.window->move(0, 0);
            c.window->show();
        }
        c.turn();
        ASSERT_TRUE(keyboard.isVisible()) << c.view;
        const TReach reach = Reach(c.window, keyboard);
        EXPECT_TRUE(reach.covered.isEmpty()) << c.view << ": " << reach.covered.join(u' ').toStdString();
        for (const QString& name : c.mustShow)
            EXPECT_TRUE(reach.shown.contains(name)) << c.view << ": " << name.toStdString() << " not shown";
        if (c.window != desk.get())
            c.window->hide();   // closes the keyboard with it
    }
    keyboard.close();
    F403_keyboard = saved;
}

} // namespace

KV_DATABASE_TEST_SUITE(KeyboardClearance);
