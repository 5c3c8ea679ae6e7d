// The top bar's buttons and the small switches of the sale screen.
#include "screens/sale/SaleTopBar.h"

#include "config/MyConfig.h"
#include "controls/TouchButton.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "screens/sale/u601_Sale.h"
#include "config/InstallSettings.h"
#include "platform/PosDialog.h"
#include "shell/Processes.h"
#include "shell/ui/u673_Notice.h"
#include "staff/ui/u403_keyboard.h"

#include <QApplication>

#include <QEvent>
#include <QLabel>

#include <array>
#include <exception>

namespace {

// Finds the button by its object name on each call, so a screen without a ttb_Weather gives null;
// UpdateWeather tests for that before it sets the caption.
TTouchButton* WeatherButton(TF601_Sale& sale)
{
    return sale.findChild<TTouchButton*>(QStringLiteral("ttb_Weather"));
}

// A tap on a notice line: a line with a notice opens it; an empty line only logs.
class TNoticeLineTap : public QObject {
public:
    using QObject::QObject;

protected:
    // Watches the labels from outside: it acts on the mouse release and still hands the event to
    // the base class, so the label gets it as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            if (auto* line = qobject_cast<QLabel*>(watched)) {
                // Tag holds the notice number that FillNotices stored with the text, and 0 marks
                // an empty line.
                if (line->property("Tag").toInt() > 0)
                    ShowNotice(line->window(), line->property("Tag").toInt());
                else
                    UpdateLog(QStringLiteral("F601_Sale:") + line->text());
            }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

namespace SaleTopBar {

QString WeatherCaption(QChar code)
{
    static const std::array<const char*, 9> words = {"맑음", "구름조금", "구름많음", "흐림", "흐리고비",
                                                     "비",   "소나기",   "눈",       "눈비"};
    // The range test comes before the index, so a code outside the table never reaches the array:
    // '3' gives index 3, "흐림", while '9' or a null character gives an empty string.
    return code >= u'0' && code <= u'8' ? QString::fromUtf8(words[code.unicode() - u'0']) : QString();
}

bool UpdateWeather(TF601_Sale& sale)
{
    try {
        TTouchButton* button = WeatherButton(sale);
        const QString caption = WeatherCaption(gConfig.Weather);
        // A missing button or an unknown code is no failure: the old caption stays and the result
        // is still true.
        if (button && !caption.isEmpty())
            button->SetCaption(caption);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.UpdateWeather Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void WeatherClick(TF601_Sale& sale, TTouchButton& button)
{
    // The tag is clamped before it becomes a character, so the setting always gets a code that
    // WeatherCaption knows: Tag 2 is stored as '2', a Tag of 12 as '8'.
    gConfig.Weather = QChar(u'0' + qBound(0, button.Tag, 8));
    UpdateLog(QStringLiteral("F601_Sale:") + button.Caption());
    sale.CloseSubMenu();
    UpdateWeather(sale);
}

void FillNotices(TF601_Sale& sale)
{
    // The named child marks that the filter is already installed. Without this test each refill
    // would add another filter, and one tap would then open the notice several times.
    if (!sale.findChild<QObject*>(QStringLiteral("noticeLineTap"), Qt::FindDirectChildrenOnly)) {
        auto* tap = new TNoticeLineTap(&sale);
        tap->setObjectName(QStringLiteral("noticeLineTap"));
        for (QLabel* line : sale.lbNotice)
            line->installEventFilter(tap);
    }
    // Text and number are wiped together before the server is asked, so after a failed call no old
    // notice can be read or opened by a tap.
    for (QLabel* line : sale.lbNotice) {
        line->clear();
        line->setProperty("Tag", 0);
    }
    try {
        TRowSet rows = DM->ServerProc(QStringLiteral("GP_SELECT_F4500_POS_NOTICE"),
                                      {Param(QStringLiteral("@FBCMCD"), gConfig.CompanyCode),
                                       Param(QStringLiteral("@FBBUUT"), gConfig.StoreCode),
                                       Param(QStringLiteral("@FBNUMB"), 0)});
        rows.First();
        // The labels set the limit: rows beyond the last label are not read, and with fewer rows
        // the remaining labels stay blank with Tag 0.
        for (QLabel* line : sale.lbNotice) {
            if (rows.Eof())
                break;
            const int number = rows.FieldByName(QStringLiteral("FBNUMB")).AsInteger();
            line->setText(QString::number(number) + QStringLiteral(". ")
                          + rows.FieldByName(QStringLiteral("FBTITL")).AsString());
            // The same number is shown and kept for the tap: notice 17 reads "17. " and its title,
            // and ShowNotice is later called with 17.
            line->setProperty("Tag", number);
            rows.Next();
        }
    } catch (const std::exception& e) {
        // Offline the lines stay empty.
        UpdateLog(QStringLiteral("TF601_Sale.FillNotices Error:") + QString::fromUtf8(e.what()));
    }
}

void KitchenSendSwitch(TTouchButton& button)
{
    // The button has already toggled, so Down() is the new state. The caption follows the setting,
    // and the log line below therefore records the new caption.
    if (button.Down()) {
        PosDialog(QStringLiteral("주방전송을 사용합니다."), dtInfo, 2000);
        gConfig.PrCookery = true;
        button.SetCaption(QStringLiteral("주방전송"));
    } else {
        PosDialog(QStringLiteral("주방전송을 사용하지 않습니다."), dtInfo, 2000);
        gConfig.PrCookery = false;
        button.SetCaption(QStringLiteral("전송않음"));
    }
    UpdateLog(QStringLiteral("F601_Sale:") + button.Caption());
}

void GuestCount(TF601_Sale& sale)
{
    if ((gConfig.PosMode != u'0' && gConfig.PosMode != u'1') || !gConfig.AlwaysCustCount)
        return;
    // Cleared before the window opens, so lf_show_cuswindow runs with the setting off.
    gConfig.UseCustSection = false;
    sale.lf_show_cuswindow();
}

void LineMark()
{
    TVirtualTable& lines = DM->vtb_DTL;
    if (!lines.Active() || lines.IsEmpty())
        return;
    // The old mark is read before Edit, and its opposite is posted to the current row only; a
    // second call takes the mark off again.
    const bool marked = lines.FieldByName(QStringLiteral("RES_LINE_CHK")).AsBoolean();
    lines.Edit();
    lines.FieldByName(QStringLiteral("RES_LINE_CHK")).SetAsBoolean(!marked);
    lines.Post();
}

void KeyboardSwitch(TF601_Sale& sale, TTouchButton& button)
{
    // Here Down() is still the state before the press, unlike in KitchenSendSwitch: the function
    // flips the button itself. The group index goes with it, 100 while down and 0 while up.
    if (button.Down()) {
        button.SetGroupIndex(0);
        button.SetDown(false);
        if (F403_keyboard)
            F403_keyboard->close();
    } else {
        button.SetGroupIndex(100);
        button.SetDown(true);
        if (F403_keyboard) {
            F403_keyboard->move(sale.x(), sale.y() + 528);
            // The target form is set before the keyboard is shown, so it is never visible without
            // a screen to type into.
            F403_keyboard->pCurrForm = &sale;
            F403_keyboard->show();
        }
    }
    UpdateLog(QStringLiteral("F601_Sale:") + button.Caption());
}

void IdleTick(TF601_Sale& sale, qint64 idleSeconds)
{
    sale.Label72->setText(idleSeconds == 0 ? QString() : QString::number(idleSeconds));
    // Zero has to be excluded because 0 % 100 is also 0, which would restart the program on every
    // tick without idle time. At 200 it restarts, at 250 only the count changes.
    if (idleSeconds != 0 && idleSeconds % 100 == 0) {
        StopStartedProgram(gInstall.CompanionProgram);
        StartProgram(gsHomeDir, gInstall.CompanionProgram);
        UpdateLog(QStringLiteral("100배수  ") + QString::number(idleSeconds));
    }
}

void MinimiseAll()
{
    // Hidden windows are skipped because showMinimized would also make them visible to the system.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            top->showMinimized();
}

}  // namespace SaleTopBar

void TF601_Sale::ttbTopMenuClick(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    // What is open is noted before CloseSubMenu runs, so the cases below judge the state at the
    // moment of the press: a second press on the button of an open panel does not open it again.
    const bool subMenuOpen = pbSubMenu;
    const bool weatherOpen = pbWeather;
    // The notice panel has no flag of its own; its height tells that it is open, so this number
    // must match the resize under case 606.
    const bool noticesOpen = pnl_Notice->height() == 190;
    CloseSubMenu();
    switch (button->Tag) {
    case 602:
        if (!weatherOpen) {
            pnl_Weather->resize(pnl_Weather->width(), 465);
            pnl_Weather->raise();
            pbWeather = true;
        }
        break;
    case 603:
        if (!subMenuOpen) {
            pnl_SubMenu->resize(pnl_SubMenu->width(), 256);
            pnl_SubMenu->raise();
            pbSubMenu = true;
        }
        // Runs on every press of this button, also on one that leaves the submenu closed.
        item_Reg.clear();
        break;
    case 606:
        if (!noticesOpen) {
            // The notices are read anew at each opening, before the panel grows, so the lines are
            // filled when it appears.
            SaleTopBar::FillNotices(*this);
            pnl_Notice->resize(pnl_Notice->width(), 190);
            pnl_Notice->raise();
        }
        break;
    case 604:
        SaleTopBar::MinimiseAll();
        break;
    default:
        break;   // 601: its switch works on release
    }
    UpdateLog(QStringLiteral("F601_Sale:") + button->Caption());
}
