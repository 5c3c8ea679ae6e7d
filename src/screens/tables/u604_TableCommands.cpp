// The map's side buttons, its sub menu and the top bar's sub-menu and
// minimise buttons. A sub-menu button does what the side button of the same
// caption does, then logs and closes the sub menu.
#include "screens/tables/u604_Table.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "screens/backoffice/u636_EailyExpense.h"
#include "screens/backoffice/u638_AttendModify.h"
#include "screens/closing/MiddleSettlement.h"
#include "screens/closing/u675_MiddleCollectDeposit.h"
#include "screens/sale/SaleTopBar.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/tables/u620_BookList.h"
#include "screens/tables/u622_TblSettInfo.h"
#include "screens/tables/u623_TblSettState.h"
#include "platform/ModalResult.h"
#include "shell/RemoteSupportPage.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QTimer>
#include <QWidget>

#include <exception>

namespace {

// The closed rectangle also fixes the place and width of the open menu, since opening changes only
// the height. The height of 195 is the top margin of 3 plus three rows of 64.
const QRect kSubMenuClosed(737, 42, 178, 0);
constexpr int kSubMenuOpenHeight = 195;

// The size is used to draw the two faces. Placing the button, and setting its handler and tag, is
// left to the caller.
TTavroImgBtn* FaceButton(QWidget* parent, const QString& name, const QString& caption, QSize size, TColor colour)
{
    auto* button = new TTavroImgBtn(parent);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(size, colour);
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    return button;
}

// The keyboard window is a shared global that may not have been made yet, hence the null test
// before asking whether it is visible.
void CloseKeyboard()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
}

} // namespace

// A dialog of the map shown modally with the refresh stopped, so that no
// refresh runs under it; the timer runs again afterwards, also after a failure.
template <class TDialogClass>
void TF604_Table::ShowWithTimerStopped()
{
    tmr_Table->stop();
    try {
        // The dialog lives inside the try block, so a failure while it is built or filled is
        // logged like one while it runs, and it is already destroyed when the timer starts again.
        // The class needs a constructor taking the parent and a FormShow that fills it.
        TDialogClass dialog(this);
        dialog.FormShow();
        ShowModal(&dialog);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table Error:") + QString::fromUtf8(e.what()));
    }
    tmr_Table->start();
}

TTavroImgBtn* TF604_Table::SideButton(const QString& name, const QString& caption, int place)
{
    // Places count from 0 down the right edge. A step of 60 with a height of 56 leaves a gap of 4,
    // so place 9 covers 690 to 746.
    TTavroImgBtn* button = FaceButton(this, name, caption, QSize(165, 65), TColor(0x8A5A2E));
    button->move(855, 150 + place * 60);
    button->resize(165, 56);
    return button;
}

// The last argument of SideButton is the row, so it has to be unique for each button. The handlers
// call the same methods as the sub menu does, which keeps the two ways into a command alike.
void TF604_Table::BuildSideButtons()
{
    BTN_RECIPTBILL = SideButton(QStringLiteral("BTN_RECIPTBILL"), QStringLiteral("영수증"), 0);
    BTN_RECIPTBILL->OnClick = [this](TTouchControl*) { BTN_RECIPTBILLClick(); };
    BTN_SETTINFO = SideButton(QStringLiteral("BTN_SETTINFO"), QStringLiteral("테이블 내역"), 1);
    BTN_SETTINFO->OnClick = [this](TTouchControl*) { ShowWithTimerStopped<TF622_TblSettInfo>(); };
    BTN_SETTSTATE = SideButton(QStringLiteral("BTN_SETTSTATE"), QStringLiteral("테이블 매출"), 2);
    BTN_SETTSTATE->OnClick = [this](TTouchControl*) { ShowWithTimerStopped<TF623_TblSettState>(); };
    BTN_BOOKLIST = SideButton(QStringLiteral("BTN_BOOKLIST"), QStringLiteral("예약 주문내역"), 3);
    BTN_BOOKLIST->OnClick = [this](TTouchControl*) { ShowWithTimerStopped<TF620_BookList>(); };
    // No member keeps this button, so its handler is set directly on the pointer SideButton
    // returns.
    SideButton(QStringLiteral("BTN_IBGUM"), QStringLiteral("입금/회수"), 4)->OnClick =
        [this](TTouchControl*) { CollectDeposit(); };
    BTN_SAWON = SideButton(QStringLiteral("BTN_SAWON"), QStringLiteral("직원관리"), 5);
    BTN_SAWON->OnClick = [this](TTouchControl*) { StaffDesk(); };
    BTN_MIDDLESETTLE = SideButton(QStringLiteral("BTN_MIDDLESETTLE"), QStringLiteral("중간정산"), 6);
    BTN_MIDDLESETTLE->OnClick = [this](TTouchControl*) { MiddleSettle(); };
    BTN_EXCHANGE = SideButton(QStringLiteral("BTN_EXCHANGE"), QStringLiteral("환  전"), 7);
    BTN_EXCHANGE->OnClick = [this](TTouchControl*) { BTN_EXCHANGEClick(); };
    BTN_EXPENSE = SideButton(QStringLiteral("BTN_EXPENSE"), QStringLiteral("일일경비"), 8);
    BTN_EXPENSE->OnClick = [this](TTouchControl*) { ExpenseBook(); };
    BTN_REMOTE = SideButton(QStringLiteral("BTN_REMOTE"), QStringLiteral("원격지원"), 9);
    BTN_REMOTE->OnClick = [](TTouchControl*) { OpenRemoteSupportPage(); };
}

// The sub menu drops from the top bar's "기타메뉴" button: two columns of
// three. The minimise button sits beside it.
void TF604_Table::BuildSubMenu()
{
    btn_SubMenu = FaceButton(this, QStringLiteral("btn_SubMenu"), QStringLiteral("기타메뉴"), QSize(100, 34),
                             TColor(0x8A5A2E));
    // ButtonClick tells the two top bar buttons apart by tag alone: 1102 toggles the sub menu and
    // 1101 minimises. A changed tag here needs the same change there.
    btn_SubMenu->Tag = 1102;
    btn_SubMenu->move(820, 5);
    btn_SubMenu->OnClick = [this](TTouchControl*) { ButtonClick(btn_SubMenu); };
    btn_Minimize = FaceButton(this, QStringLiteral("btn_Minimize"), QStringLiteral("_"), QSize(34, 34),
                              TColor(0x8A5A2E));
    btn_Minimize->Tag = 1101;
    btn_Minimize->move(924, 5);
    btn_Minimize->OnClick = [this](TTouchControl*) { ButtonClick(btn_Minimize); };
    // The keyboard and the sub menu are closed before done, so neither is left open when the map
    // goes away.
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        CloseKeyboard();
        CloseSubMenu();
        UpdateLog(QStringLiteral("TF604_Table:닫기"));
        done(mrCancel);
    };

    pnl_SubMenu = new QWidget(this);
    pnl_SubMenu->setObjectName(QStringLiteral("pnl_SubMenu"));
    pnl_SubMenu->setAutoFillBackground(true);
    // The order of the captions decides what a button does, because the position becomes the tag
    // ttb_SubClick switches on. The third caption gets k = 2, tag 1012, and so CollectDeposit.
    // Reordering the list means reordering the cases too.
    static const char* const captions[] = {"테이블내역", "테이블매출", "입금/회수", "원격지원", "직원관리", "중간정산"};
    for (int k = 0; k < 6; ++k) {
        TTavroImgBtn* button = FaceButton(pnl_SubMenu, QStringLiteral("ttb_Sub%1").arg(k),
                                          QString::fromUtf8(captions[k]), QSize(85, 60), TColor(0x5A3A1E));
        button->Tag = 1010 + k;
        // The buttons fill the left column first: k = 4 lands in column 1, row 1, at 91, 67.
        button->move(3 + (k / 3) * 88, 3 + (k % 3) * 64);
        button->OnClick = [this, button](TTouchControl*) { ttb_SubClick(button); };
        ttb_Sub[size_t(k)] = button;
    }
    // The panel has no geometry of its own until this call, which sets the place and width that
    // ButtonClick later keeps. It must come after pnl_SubMenu is made.
    CloseSubMenu();
}

// The weather of the day, shared with the sale screen's choice (gConfig.Weather).
void TF604_Table::BuildWeather()
{
    ttb_Weather = FaceButton(this, QStringLiteral("ttb_Weather"), QStringLiteral("맑음"), QSize(82, 34),
                             TColor(0x8A5A2E));
    ttb_Weather->Tag = 602;
    ttb_Weather->move(730, 5);
    ttb_Weather->OnClick = [this](TTouchControl*) { ttb_WeatherClick(); };

    pnl_Weather = new QWidget(this);
    pnl_Weather->setObjectName(QStringLiteral("pnl_Weather"));
    pnl_Weather->setAutoFillBackground(true);
    // The panel starts with no height. Its three rows end at 4 + 2 * 154 + 150 = 462, which the
    // open height of 465 in ttb_WeatherClick just covers.
    pnl_Weather->setGeometry(556, 42, 275, 0);
    for (int k = 0; k < 9; ++k) {
        // Weather codes are the characters '0' to '8'. The button's tag is the same digit as a
        // number, and btn_9WeatherClick turns it back into the character.
        TTavroImgBtn* button = FaceButton(pnl_Weather, QStringLiteral("btn_9Weather%1").arg(k),
                                          SaleTopBar::WeatherCaption(QChar(u'0' + k)), QSize(85, 150),
                                          TColor(0x5A3A1E));
        button->Tag = k;
        button->move(4 + (k % 3) * 89, 4 + (k / 3) * 154);
        button->OnClick = [this, button](TTouchControl*) { btn_9WeatherClick(button); };
    }
    pnl_Weather->hide();
}

void TF604_Table::ttb_WeatherClick()
{
    if (pnl_Weather->isVisible()) {
        pnl_Weather->resize(pnl_Weather->width(), 0);
        pnl_Weather->hide();
    } else {
        pnl_Weather->setGeometry(556, 42, pnl_Weather->width(), 465);
        pnl_Weather->show();
        // Raising puts the panel above siblings created after it, which would otherwise be drawn
        // over it.
        pnl_Weather->raise();
    }
    UpdateLog(QStringLiteral("TF604_Table:") + ttb_Weather->Caption());
}

void TF604_Table::btn_9WeatherClick(TTavroImgBtn* button)
{
    // The tag is clamped so that the stored code is one of the nine digits. It is stored before
    // UpdateWeather, which reads the caption from gConfig.Weather and would otherwise show the old
    // choice.
    gConfig.Weather = QChar(u'0' + qBound(0, button->Tag, 8));
    UpdateWeather();
    pnl_Weather->resize(pnl_Weather->width(), 0);
    pnl_Weather->hide();
    UpdateLog(QStringLiteral("TF604_Table:") + button->Caption());
}

bool TF604_Table::UpdateWeather()
{
    const QString caption = SaleTopBar::WeatherCaption(gConfig.Weather);
    // A code without a caption leaves the button showing what it showed before.
    if (!caption.isEmpty())
        ttb_Weather->SetCaption(caption);
    return true;
}

// Closing an already closed menu does no harm, so callers need not ask whether it is open.
bool TF604_Table::CloseSubMenu()
{
    pnl_SubMenu->setGeometry(kSubMenuClosed);
    pnl_SubMenu->hide();
    return true;
}

void TF604_Table::ButtonClick(TTavroImgBtn* button)
{
    CloseKeyboard();
    if (button->Tag == 1101) {
        // The sub menu is closed first so that the map does not come back with it open.
        CloseSubMenu();
        SaleTopBar::MinimiseAll();
    } else if (button->Tag == 1102) {
        if (pnl_SubMenu->isVisible()) {
            CloseSubMenu();
        } else {
            // Only the height changes here; the position and width are those CloseSubMenu set.
            pnl_SubMenu->resize(pnl_SubMenu->width(), kSubMenuOpenHeight);
            pnl_SubMenu->show();
            pnl_SubMenu->raise();
        }
    }
    UpdateLog(QStringLiteral("TF604_Table:") + button->Caption());
}

// The command runs before the log line and the close. A command that opens a modal window
// therefore returns only when that window is closed, and the sub menu is folded up after that.
void TF604_Table::ttb_SubClick(TTavroImgBtn* button)
{
    switch (button->Tag) {
    case 1010:
        ShowWithTimerStopped<TF622_TblSettInfo>();
        break;
    case 1011:
        ShowWithTimerStopped<TF623_TblSettState>();
        break;
    case 1012:
        CollectDeposit();
        break;
    case 1013:
        OpenRemoteSupportPage();
        break;
    case 1014:
        StaffDesk();
        break;
    case 1015:
        MiddleSettle();
        break;
    default:
        break;
    }
    UpdateLog(QStringLiteral("TF604_Table:") + button->Caption());
    CloseSubMenu();
}

// The drawer is not read under the window's refresh; it reads it itself.
void TF604_Table::CollectDeposit()
{
    tmr_Table->stop();
    TF675_MiddleCollectDeposit window(this);
    ShowModal(&window);
    tmr_Table->start();
}

void TF604_Table::StaffDesk()
{
    TF638_AttendModify::OpenAfterLogin(this);
}

void TF604_Table::MiddleSettle()
{
    RunMiddleSettlement(this);
}

void TF604_Table::ExpenseBook()
{
    TF636_EailyExpense book(this);
    ShowModal(&book);
}

// The drawer opens under the same right as the sale screen's 환전, and the
// drawer's log names this screen.
void TF604_Table::BTN_EXCHANGEClick()
{
    // UnCheckLogin runs whether or not the right was granted, so the login made for this one check
    // does not carry over to the next action.
    if (DM->CheckLogin(5, gConfig.CbSettle))
        DM->OpenCashBox();
    DM->UnCheckLogin();
}
