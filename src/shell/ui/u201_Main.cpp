/*
 * Runs the till's main menu. A button's Tag carries its command from ButtonClick to RunCommand,
 * which typically asks for a login and a right and then opens a screen as a modal window. Sales
 * holds a whole selling session, and pbPushed keeps other commands out meanwhile. OpenStore both
 * switches the store between open and closed and refreshes the two store buttons. The first show
 * starts the companion program, ports, printing and clock; closing the menu stops them, while
 * Timer1 looks after the link and the sale screen's clock.
 */
#include "shell/ui/u201_Main.h"

#include "config/MyConfig.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPictures.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "records/OpenTables.h"
#include "screens/backoffice/u700_StatisticMain.h"
#include "screens/closing/u609_StartCash.h"
#include "screens/closing/u661_Settle.h"
#include "config/InstallSettings.h"
#include "config/ui/u302_ConfigEnv.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "devices/PrintSpool.h"
#include "shell/Processes.h"
#include "platform/Progress.h"
#include "shell/RemoteSupportPage.h"
#include "platform/TextHelpers.h"
#include "shell/ThreadTime.h"
#include "platform/uKV_Common.h"
#include "controls/ModalSeam.h"
#include "shell/ui/StartUpWindows.h"
#include "controls/TillArea.h"
#include "shell/ui/u999_TableTest.h"
#include "localdb/ui/u691ser_dn.h"
#include "payment/ui/u605_Sign.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"
#include "shell/ui/u409_Dialog.h"
#include "staff/ui/u501_Login.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <exception>

TF201_Main* F201_Main = nullptr;

namespace {

const QChar CR(u'\r');

// PosMode is split in two ways: 1 and 3 are order terminals here, while Sales gives 0 and 1 the
// sale screen and other modes the table screen. So 1 is an order terminal on the sale screen and 3
// one on the table screen.
bool IsOrderTerminal()
{
    return gConfig.PosMode == u'1' || gConfig.PosMode == u'3';
}

// Order terminals sell without an opened store: they neither open nor close it.
bool RefusedOnOrderTerminal()
{
    if (!IsOrderTerminal())
        return false;
    PosDialog(QStringLiteral("주문포스는 개점하지 않고 사용가능합니다."), dtInfo, 2000);
    return true;
}

// Text in this form sorts in date order, which Sales relies on when it compares two days with <:
// 2024-09-30 comes before 2024-10-01.
QString DateText(const QDateTime& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A button face with its command's caption drawn in, as the pictures carried it.
QPixmap WithCaption(QPixmap face, const QString& caption)
{
    QPainter p(&face);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("NanumGothic"), 13, QFont::Bold));
    p.drawText(face.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return face;
}

// The online check's outcome on the screens: the sale screen's two marks and
// the menu's own state line.
void ShowOnlineState(bool online)
{
    // The windows may not exist yet or may be gone already, so each is tested before use.
    if (F601_Sale) {
        F601_Sale->img_Cn->setVisible(online);
        F601_Sale->img_Cn2->setVisible(!online);
    }
    // The menu takes its state line from gConfig.CnChkSerIn in paintEvent, so a repaint is enough
    // here.
    if (F201_Main)
        F201_Main->update();
}

// Reads the business day stored for this company, store and terminal. An empty result sends Sales
// to ChooseBusinessDate, whose INUPDATE adds the row.
TRowSet TerminalStartDateRow()
{
    return DM->LocalQuery(QStringLiteral("SELECT STARTDATE FROM STARTDATE "
                                         "WHERE CNCMCD = :A_CMCD AND CNBUUT = :A_BUUT AND CNPOID = :A_POID"),
                          {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                           Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                           Param(QStringLiteral("@A_POID"), gConfig.PosID)});
}

} // namespace

TF201_Main::TF201_Main(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F201_Main"));
    setWindowTitle(QStringLiteral("Kelvane POS"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(1024, 768);

    TavroTrnBtn2 = MakeButton(QStringLiteral("TavroTrnBtn2"), cmdSales, {255, 172}, QStringLiteral("영 업"));
    TavroTrnBtn3 = MakeButton(QStringLiteral("TavroTrnBtn3"), cmdSettlement, {361, 172}, QStringLiteral("정 산"));
    TavroTrnBtn7 = MakeButton(QStringLiteral("TavroTrnBtn7"), cmdUnsupported, {471, 172}, QStringLiteral("예 약"));
    btn_OpenStore = MakeButton(QStringLiteral("btn_OpenStore"), cmdOpenStore, {582, 172}, QStringLiteral("개 점"));
    // Shares its place with btn_OpenStore; OpenStore shows one of the two and hides the other.
    btn_CloseStore = MakeButton(QStringLiteral("btn_CloseStore"), cmdCloseStore, {582, 172}, QStringLiteral("폐 점"));
    TavroTrnBtn5 = MakeButton(QStringLiteral("TavroTrnBtn5"), cmdStatistics, {255, 292}, QStringLiteral("통 계"));
    TavroTrnBtn4 = MakeButton(QStringLiteral("TavroTrnBtn4"), cmdPortal, {361, 293}, QStringLiteral("본사\n웹"));
    TavroTrnBtn8 = MakeButton(QStringLiteral("TavroTrnBtn8"), cmdRemoteSupport, {471, 293},
                              QStringLiteral("원격\n지원"));
    TavroTrnBtn9 = MakeButton(QStringLiteral("TavroTrnBtn9"), cmdTransfer, {583, 292}, QStringLiteral("자료\n송수신"));
    TavroTrnBtn10 = MakeButton(QStringLiteral("TavroTrnBtn10"), cmdAttendance, {255, 412}, QStringLiteral("근 태"));
    TavroTrnBtn6 = MakeButton(QStringLiteral("TavroTrnBtn6"), cmdSettings, {361, 412}, QStringLiteral("환경\n설정"));
    TavroTrnBtn1 = MakeButton(QStringLiteral("TavroTrnBtn1"), cmdExit, {471, 412}, QStringLiteral("종 료"));
    btn_CloseStore->hide();

    Label1 = new QWidget(this);
    // A bare area that draws nothing of its own. Its mouse release arrives in eventFilter, which
    // asks for a manager login and opens the table test.
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(864, 512, 57, 65);
    Label1->installEventFilter(this);

    Timer1 = new QTimer(this);
    // The timer is only prepared here; changeEvent starts it once the menu is the active window.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    pbLc = false;   // FormCreate
}

// Clears the global only while it still names this window, so destroying another instance leaves
// it as it is.
TF201_Main::~TF201_Main()
{
    if (F201_Main == this)
        F201_Main = nullptr;
}

TTavroTrnBtn* TF201_Main::MakeButton(const QString& name, int tag, QPoint at, const QString& face)
{
    auto* button = new TTavroTrnBtn(this);
    button->setObjectName(name);
    button->Tag = tag;
    const TColor colour = tag == cmdExit ? TColor(0x2B39C0) : tag == cmdSales ? TColor(0x2E8A3C) : TColor(0x8A5A2E);
    const TFacePictures faces = RoundedFaces(QSize(90, 102), colour);
    button->SetPictureOver(WithCaption(faces.over, face));
    button->SetPictureDown(WithCaption(faces.down, face));
    button->move(at);
    // The buttons made here share one handler, which reads the Tag at the time of the press.
    button->OnClick = [this](TTouchControl* sender) { ButtonClick(sender); };
    return button;
}

void TF201_Main::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x2b, 0x48));
    sky.setColorAt(1, QColor(0x0f, 0x17, 0x2a));
    p.fillRect(rect(), sky);
    p.setPen(QColor(0xe8, 0xee, 0xf7));
    p.setFont(QFont(QStringLiteral("NanumGothic"), 30, QFont::Bold));
    p.drawText(QRect(0, 70, width(), 60), Qt::AlignCenter, QStringLiteral("Kelvane POS"));
    p.setFont(QFont(QStringLiteral("NanumGothic"), 13));
    p.setPen(QColor(0xb8, 0xc7, 0xe0));
    const QString state = gConfig.CnChkSerIn ? QStringLiteral("본사 연결됨") : QStringLiteral("로컬 작업 중");
    p.drawText(QRect(0, 540, width(), 30), Qt::AlignCenter,
               QStringLiteral("영업일 ") + DateText(gConfig.StartDate) + QStringLiteral("   ·   ") + state);
}

// --- commands -------------------------------------------------------------------

void TF201_Main::ButtonClick(TTouchControl* Sender)
{
    // A null sender or one of another class gives null here and is ignored, as the tag and caption
    // belong to TTavroTrnBtn.
    auto* button = qobject_cast<TTavroTrnBtn*>(Sender);
    if (!button)
        return;
    const int tag = button->Tag;
    if (tag != cmdExit && pbPushed)
        return;   // a selling session runs: nothing else starts over it
    // True means that the press is logged, not that the work was done: a refused login returns
    // true from several commands as well.
    if (RunCommand(tag, button))
        UpdateLog(QStringLiteral("TF201_Main:") + button->Caption());
}

bool TF201_Main::RunCommand(int tag, TTavroTrnBtn* button)
{
    switch (tag) {
    case cmdSales:
        return Sales(button);
    case cmdSettings:
        return GuardedScreen<Tf302_ConfigEnv>(&TMyConfig::PmsHAUG, "권한이 없습니다101.");
    case cmdSettlement:
        return Settlement();
    case cmdStatistics:
        return GuardedScreen<TF700_StatisticMain>(&TMyConfig::PmsTAUG, "권한이 없습니다103.");
    case cmdTransfer:
        DM->localToServerDataMove();   // the sales stored locally go up first
        return ManagerScreen<TF691ser_dn>();
    case cmdRemoteSupport:
        return OpenRemoteSupportPage();
    case cmdPortal:
        // A press that opens nothing says why.
        if (gInstall.PortalPage.isEmpty()) {
            PosDialog(QStringLiteral("본사 웹 주소가 설정되어 있지 않습니다. 관리자에게 문의하세요."), dtOK, 3000);
            return false;
        }
        if (!QDesktopServices::openUrl(QUrl(gInstall.PortalPage))) {
            PosDialog(QStringLiteral("본사 웹 화면을 열지 못했습니다."), dtOK, 3000);
            return false;
        }
        return true;
    case cmdUnsupported:
        PosDialog(QStringLiteral("현재 지원하지 않는 메뉴입니다."), dtInfo, 3000);
        return false;
    case cmdOpenStore:
        return OpenStoreCommand();
    case cmdCloseStore:
        return CloseStoreCommand();
    case cmdAttendance:
        return Attendance();
    case cmdExit:
        return Exit();
    default:
        return true;
    }
}

// With a LoginPosition other than 1, each command that calls this asks for its own login. A login
// that is not confirmed shows a message and gives false.
bool TF201_Main::Login()
{
    if (gConfig.LoginPosition == QLatin1String("1"))
        return true;
    F501_Login->piLoginMod = lmCashier;
    if (ShowModal(F501_Login) == mrOk)
        return true;
    PosDialog(QStringLiteral("로그인에 실패했습니다."), dtInfo, 2000);
    return false;
}

// Takes a pointer to a member of gConfig instead of its value, so the right is read again after
// the second login. That login is offered once; if the right is still missing, the refusal is
// shown a second time and the result is false.
bool TF201_Main::Right(bool TMyConfig::*right, const QString& refusal)
{
    if (gConfig.*right)
        return true;
    PosDialog(refusal, dtInfo, 2000);
    // With the login at the program's start the menu asks none of its own:
    // after a hand-over to a cashier, a manager logs in here.
    if (gConfig.LoginPosition != QLatin1String("1")
        || PosDialog(QStringLiteral("다른 직원으로 로그인하시겠습니까?"), dtYesNo) != mrYes)
        return false;
    F501_Login->piLoginMod = lmCashier;
    F501_Login->edt_ID->clear();   // someone else than who is logged in
    F501_Login->edt_PWD->clear();
    if (ShowModal(F501_Login) != mrOk)
        return false;
    if (gConfig.*right)
        return true;
    PosDialog(refusal, dtInfo, 2000);
    return false;
}

template <class T>
bool TF201_Main::GuardedScreen(bool TMyConfig::*right, const char* refusal)
{
    // Login and Right have told the staff about a refusal already, so nothing more is shown, and
    // true lets the press be logged.
    if (!Login() || !Right(right, QString::fromUtf8(refusal)))
        return true;
    // The screen lives on the stack and is gone when this returns, so nothing may keep a pointer
    // to it.
    T screen(this);
    ShowModal(&screen);
    return true;
}

// The maintenance screens change or move data: a manager logs in for them
// (the M right), and the login ends with the screen.
template <class T>
bool TF201_Main::ManagerScreen()
{
    constexpr quint8 kManagerRight = 6;
    if (DM->CheckLogin(kManagerRight, true)) {
        T screen(this);
        ShowModal(&screen);
    }
    // Runs after a refused login as well as after the screen, so both ways out end the login
    // alike.
    DM->UnCheckLogin();
    return true;
}

// Sets the business day from the dialog: mrOk is today, mrYes yesterday and mrNo tomorrow. On
// 2024-03-01, mrYes gives 2024-02-29. False means that the staff did not confirm the date.
bool TF201_Main::ChooseBusinessDate()
{
    TF405_Dialog dialog(this);
    const QDateTime now = Clock().now();
    const int answer = ShowModal(&dialog);
    // Leaving the dialog without a choice keeps the present StartDate and returns true, so the
    // caller carries on with that day.
    if (answer != mrOk && answer != mrYes && answer != mrNo)
        return true;
    gConfig.StartDate = answer == mrYes ? now.addDays(-1) : answer == mrNo ? now.addDays(1) : now;
    if (PosDialog(QStringLiteral("개시일은  ") + DateText(gConfig.StartDate) + QStringLiteral(" 입니다"), dtYesNo)
        != mrYes)
        return false;
    // Stored only after the confirmation, so a refused date does not reach the STARTDATE table.
    INUPDATE(gConfig.StartDate);
    return true;
}

// One press covers the whole session: login and right, a check for a day left open, the business
// day, loading the lists and preparing the screens. Then ShowModal holds the call until the
// session window closes, and the clean-up follows. False comes from the early ways out after the
// right has been granted, so those presses are not logged.
bool TF201_Main::Sales(TTavroTrnBtn* button)
{
    try {
        if (!Login() || !Right(&TMyConfig::PmsYAUG, QStringLiteral("권한이 없습니다100.")))
            return true;

        // A business day left over from an earlier day, after 07:00.
        const QDateTime now = Clock().now();
        // Both comparisons work on fixed-width text and so follow date and time order. With an
        // open store and an older business day, 06:59:59 asks nothing and 07:00:00 does.
        if (DateText(gConfig.StartDate) < DateText(now)
            && now.time().toString(QStringLiteral("hh:mm:ss")) >= QLatin1String("07:00:00") && DM->lf_isopenstore()) {
            const QString date = DateText(gConfig.StartDate);
            // A day must be settled before it can be closed, and CloseStoreCommand refuses while
            // CheckClose is true. So true offers the settlement here and false offers the closing.
            if (DM->CheckClose()) {
                if (PosDialog(QStringLiteral("매출일자가 ") + date + QStringLiteral("일 입니다. ") + CR
                                  + QStringLiteral(" 위날짜로 마감 되지 않았습니다.") + CR
                                  + QStringLiteral(" 마감하시겠습니까?"),
                              dtYesNo)
                    == mrYes) {
                    // The tag is put back after the nested command, or the next press of this
                    // button would settle again. Returning false ends this press without a
                    // session; selling takes another press.
                    button->Tag = cmdSettlement;
                    RunCommand(cmdSettlement, button);
                    button->Tag = cmdSales;
                    return false;
                }
            } else if (PosDialog(QStringLiteral("매출일자가 ") + date + QStringLiteral("일 입니다. ") + CR
                                     + QStringLiteral(" 위날짜로 폐점 되지 않았습니다.") + CR
                                     + QStringLiteral(" 폐점하시겠습니까?"),
                                 dtYesNo)
                       == mrYes) {
                // The value 11 makes CloseStoreCommand name the business day in its question and
                // leave the program running after the close.
                pbmaclose_gb = QStringLiteral("11");
                button->Tag = cmdCloseStore;
                RunCommand(cmdCloseStore, button);
                button->Tag = cmdSales;
                return false;
            }
        }

        if (DM->lf_isopenstore() || IsOrderTerminal()) {
            // A stored day takes precedence over the one in gConfig; the date dialog comes up only
            // when the terminal has no row.
            const TRowSet row = TerminalStartDateRow();
            if (!row.IsEmpty())
                gConfig.StartDate = row.FieldByName(QStringLiteral("STARTDATE")).AsDateTime();
            else if (!ChooseBusinessDate())
                return false;
        } else {
            if (PosDialog(QStringLiteral("개점 되지 않았습니다. 지금 개점 하시겠습니까?"), dtYesNo) != mrYes)
                return false;
            if (!ChooseBusinessDate())
                return false;
            OpenStore(true);   // the session follows whatever the opening answered
        }

        // From here ButtonClick lets only the exit command through. The failed load, the normal
        // end and the catch below each clear the flag; a way out that forgot to would leave the
        // menu locked.
        pbPushed = true;
        if (!DM->LoadSaleLists()) {
            PosDialog(QStringLiteral("제품/할인정보를 읽는중 에러 발생. 관리자에게 문의하세요."), dtOK);
            pbPushed = false;
            return false;
        }
        gConfig.JoindSset = false;
        if (F605_Sign)
            F605_Sign->PrepareForSales();   // the pad open and idle for the session
        if (F601_Sale) {
            F601_Sale->tmr_idle->start();
            F601_Sale->ControlPages();
            F601_Sale->SpreadItemBtns();
            F601_Sale->SpreadMenuBtns();
            F601_Sale->InitForm();
            F601_Sale->StoreTypeABtn();
            F601_Sale->StoreTypeBBtn();
            F601_Sale->StoreItemsBtn();
            F601_Sale->StoreTKBtn();
            F601_Sale->lb_CustCount->setText(IntCmStr(DM->SaleCount()));
        } else {
            // The call is made even when there is no sale screen to show its result.
            DM->SaleCount();
        }
        if (F604_Table)
            F604_Table->LoadTable();
        Progress().Hide();
        // The casts give both branches one type. A null window skips the session, but the clean-up
        // below still runs.
        QDialog* session = gConfig.PosMode == u'0' || gConfig.PosMode == u'1' ? static_cast<QDialog*>(F601_Sale)
                                                                               : static_cast<QDialog*>(F604_Table);
        if (session)
            ShowModal(session);
        if (F601_Sale)
            F601_Sale->CloseItemBtns();
        if (F604_Table)
            F604_Table->FreeTable();

        pbPushed = false;
        CM->SaveCntCnf();
        // Stopping before starting leaves one fresh companion process after the session instead of
        // a second copy.
        KillProcess(gInstall.CompanionProgram);
        StartCompanion();
    } catch (const std::exception& e) {
        // A failure ends the session but not the till: it is logged, the menu is unlocked and the
        // press counts as handled.
        UpdateLog(QStringLiteral(" 영업클릭시  Error:") + QString::fromUtf8(e.what()));
        pbPushed = false;
    }
    return true;
}

bool TF201_Main::Settlement()
{
    if (!Login() || !Right(&TMyConfig::PmsMAUG, QStringLiteral("권한이 없습니다102.")))
        return true;
    if (PosDialog(QStringLiteral("위 날짜로 정산을  진행합니다. "), dtstart) != mrYes)
        return false;
    // The date picked in the shared message window becomes the business day. The picker is hidden
    // again because later messages use the same window.
    if (F401_Dialog) {
        gConfig.StartDate.setDate(F401_Dialog->DtPicker->date());
        F401_Dialog->DtPicker->hide();
    }

    const QString date = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
    // These checks do not hold up the settlement when they fail: an exception is logged and the
    // settle screen opens all the same.
    try {
        const TRowSet check = DM->LocalProc(QStringLiteral("GP_Select_SettleCloseCHK_local"),
                                            {Param(QStringLiteral("@A_PLCMCD"), gConfig.CompanyCode),
                                             Param(QStringLiteral("@A_PLBUUT"), gConfig.StoreCode),
                                             Param(QStringLiteral("@A_PLPOID"), gConfig.PosID),
                                             Param(QStringLiteral("@A_PLDATE"), date)});
        UpdateLog(QStringLiteral(" asp_SettleCloseCHK  :") + gConfig.CompanyCode + ',' + gConfig.StoreCode + ','
                  + gConfig.PosID + ',' + date);
        // Only when the first procedure returns a row is the second one asked for its days, which
        // are copied into vtb_CloseCHK before TF409_Dialog is shown.
        if (!check.IsEmpty()) {
            if (!DM->vtb_CloseCHK.Active())
                DM->vtb_CloseCHK.Open();
            // Emptied before each filling, or the days of an earlier settlement would be listed
            // again.
            DM->vtb_CloseCHK.EmptyTable();
            const TRowSet days = DM->LocalProc(QStringLiteral("GP_SELECT_MiMagam_local"),
                                               {Param(QStringLiteral("@a_CMCD"), gConfig.CompanyCode),
                                                Param(QStringLiteral("@a_BUUT"), gConfig.StoreCode),
                                                Param(QStringLiteral("@a_POID"), gConfig.PosID),
                                                Param(QStringLiteral("@a_pldate"), date)});
            for (int r = 0; r < days.RowCount(); ++r) {
                TVirtualTable& list = DM->vtb_CloseCHK;
                list.Append();
                list.FieldByName(QStringLiteral("cmcd")).SetAsString(gConfig.CompanyCode);
                list.FieldByName(QStringLiteral("buut")).SetAsString(gConfig.StoreCode);
                for (const char* column : {"date", "CASH_CNT", "CASH", "CARD_CNT", "CARD"})
                    list.FieldByName(QString::fromLatin1(column))
                        .SetAsString(days.Value(r, QString::fromLatin1(column)).toString());
                // The procedure names this column SUMAMT and the list SUM_AMT, so it cannot go
                // through the loop above.
                list.FieldByName(QStringLiteral("SUM_AMT")).SetAsString(days.Value(r, QStringLiteral("SUMAMT")).toString());
                list.Post();
            }
            if (DM->vtb_CloseCHK.RecordCount() > 0) {
                TF409_Dialog dialog(this);
                // Confirming the list stops before the settlement; another answer goes on to it.
                if (ShowModal(&dialog) == mrOk)
                    return false;
            }
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF201_Main.Settlement Error:") + QString::fromUtf8(e.what()));
    }
    TF661_Settle settle(this);
    ShowModal(&settle);
    return true;
}

bool TF201_Main::OpenStoreCommand()
{
    if (RefusedOnOrderTerminal())
        return false;
    if (!Login() || !Right(&TMyConfig::PmsYAUG, QStringLiteral("권한이 없습니다104.")))
        return true;
    if (PosDialog(QStringLiteral("개점 하시겠습니까?"), dtYesNo) != mrYes)
        return true;
    // The business day is settled before the store opens; a date that is not confirmed leaves the
    // store closed.
    if (!ChooseBusinessDate())
        return false;
    OpenStore(true);
    return true;
}

bool TF201_Main::CloseStoreCommand()
{
    if (RefusedOnOrderTerminal())
        return false;
    if (!Login() || !Right(&TMyConfig::PmsMAUG, QStringLiteral("권한이 없습니다105.")))
        return true;
    // CheckClose true means that the settlement is still to be done, so the close is turned down
    // before a question is asked.
    if (DM->CheckClose()) {
        PosDialog(QStringLiteral("정산이 되지 않았습니다. 정산 후 다시 폐점해주세요."), dtOK, 3000);
        return true;
    }
    if (pbmaclose_gb == QLatin1String("11")) {
        if (PosDialog(DateText(gConfig.StartDate) + CR + QStringLiteral("일 폐점 하시겠습니까?."), dtYesNo) == mrYes)
            OpenStore(true);
        return true;
    }
    // The order of the conditions matters: OpenStore runs only after a yes, and the menu closes
    // only when OpenStore succeeded. A close that failed therefore keeps the program running.
    if (PosDialog(QStringLiteral("폐점 하시겠습니까?") + CR + QStringLiteral("확인후 자동으로 프로그램이 종료 됩니다."),
                  dtYesNo)
            == mrYes
        && OpenStore(true))
        close();
    return true;
}

bool TF201_Main::Attendance()
{
    // OpenAfterLogin handles both the login and the screen, so neither Login nor Right is called
    // here; false is reported as a failed login.
    if (!TF638_AttendModify::OpenAfterLogin(this)) {
        PosDialog(QStringLiteral("로그인에 실패했습니다."), dtInfo, 2000);
        return false;
    }
    return true;
}

bool TF201_Main::Exit()
{
    // The question appears only while lf_ismagamstore is true, and an answer other than mrYes
    // keeps the menu open.
    if (DM->lf_ismagamstore()
        && PosDialog(QStringLiteral("아직 폐점되지 않았습니다. 계속 진행하시겠습니까?"), dtYesNo) != mrYes)
        return true;
    close();   // stops the companion program too
    return true;
}

// With true this switches the store: an open one is closed and a closed one opened, whichever
// button was pressed. With false it changes no store data and only brings the buttons in line, as
// FormShow needs. A false result leaves the buttons as they were.
bool TF201_Main::OpenStore(bool abOPened)
{
    if (abOPened) {
        if (DM->lf_isopenstore()) {
            // Open tables are named first: their orders go with the close.
            QVector<TOpenTable> open;
            if (!ConfirmOpenTables(*DM, QStringLiteral("폐점하면 이 테이블의 주문 내역이 삭제됩니다. 삭제하고 폐점하시겠습니까?"),
                                   &open))
                return false;
            // The day closes only when both the close and the emptied order
            // tables are recorded; otherwise it stays open and the staff hear why.
            if (!DM->CloseCash()) {
                PosDialog(QStringLiteral("폐점 기록에 실패했습니다. 영업은 계속 열려 있습니다."), dtOK);
                return false;
            }
            if (!DM->ClearAllLcTbls()) {
                PosDialog(QStringLiteral("주문 테이블을 비우지 못했습니다. 관리자에게 문의하세요."), dtOK);
                return false;
            }
            // The list was filled before the order tables were emptied, since their contents are
            // gone by now. Logging waits until both steps have succeeded, so the log names no
            // table whose deletion failed.
            LogDeletedTables(open, gConfig.CnUserName);
            gConfig.StoreOpen = false;
        } else {
            TF609_StartCash dialog(this);
            // Leaving the start cash dialog without mrOk keeps the store closed and gives false.
            if (ShowModal(&dialog) != mrOk)
                return false;
            gConfig.StoreOpen = true;
        }
    }
    // The state is asked from DM again after the change. An order terminal shows the open button
    // whatever the store's state.
    const bool open = !IsOrderTerminal() && DM->lf_isopenstore();
    btn_CloseStore->setVisible(open);
    btn_OpenStore->setVisible(!open);
    update();
    return true;
}

// Stores the day as an update followed by an insert. With no row yet, the UPDATE changes nothing
// and the INSERT adds one; with a row, the UPDATE changes it and NOT EXISTS holds the INSERT back.
// The time is cut off, so 2024-03-05 14:30 is stored as 2024-03-05 00:00. A failure is logged and
// the caller is not told.
void TF201_Main::INUPDATE(const QDateTime& a_StartDate)
{
    try {
        const TProcParams params = {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                    Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                                    Param(QStringLiteral("@A_POID"), gConfig.PosID),
                                    Param(QStringLiteral("@A_DATE"), QDateTime(a_StartDate.date(), QTime(0, 0)))};
        DM->LocalQuery(QStringLiteral(
                           "UPDATE STARTDATE SET STARTDATE = :A_DATE "
                           "WHERE CNCMCD = :A_CMCD AND CNBUUT = :A_BUUT AND CNPOID = :A_POID;\n"
                           "INSERT INTO STARTDATE (CNCMCD, CNBUUT, CNPOID, STARTDATE) "
                           "SELECT :A_CMCD, :A_BUUT, :A_POID, :A_DATE WHERE NOT EXISTS (SELECT 1 FROM STARTDATE "
                           "WHERE CNCMCD = :A_CMCD AND CNBUUT = :A_BUUT AND CNPOID = :A_POID)"),
                       params);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF201_Main.INUPDATE Error:") + QString::fromUtf8(e.what()));
    }
}

// --- processes -------------------------------------------------------------------

void TF201_Main::StartCompanion()
{
    StartProgram(gsHomeDir, gInstall.CompanionProgram);
}

void TF201_Main::KillProcess(const QString& name)
{
    StopStartedProgram(name);
}

qint64 TF201_Main::GetPIDfromExeName(const QString& name)
{
    return StartedProgramId(name);
}

// --- window events and the clock --------------------------------------------------

void TF201_Main::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time a hidden window is shown again. FormShow opens ports and
    // makes a connection, so it must run for the first one only.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TF201_Main::FormShow()
{
    StartCompanion();
    if (CM) {
        CM->ComPortsOpen();
        CM->PreparePrints();
    }
    // The hook is in place before ThreadTime is called; FormClose goes the other way, calling
    // StopThreadTime before it clears the hook.
    gShowOnlineState = ShowOnlineState;
    ThreadTime();
    QCoreApplication::processEvents();
    setGeometry(TillArea());   // beside the customer display when it shares the screen
    pbPushed = false;
    // Passing false only sets the two store buttons to the stored state.
    OpenStore(false);
    // Naming this as the context ends the connection when the menu is destroyed, so the lambda
    // cannot run on a freed window.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            OnActivation();
        else
            OnDeactivation();
    });
}

// Another program may want the receipt printer's serial port while the till
// is in the background; its print thread gives it up and takes it back.
void TF201_Main::OnDeactivation()
{
    if (gReceiptThread && gConfig.PeReceiptPort.startsWith(QLatin1String("COM")))
        gReceiptThread->ReleasePort();
}

void TF201_Main::OnActivation()
{
    // TakePort is tried only when a receipt thread exists and its port name starts with COM; the
    // message comes up when the port could not be taken back.
    if (gReceiptThread && gConfig.PeReceiptPort.startsWith(QLatin1String("COM")) && !gReceiptThread->TakePort())
        PosDialog(QStringLiteral("영수증 프린터 포트가 사용중입니다.") + gConfig.PeReceiptPort
                      + QStringLiteral("를 사용중인 프로그램을 종료해주세요"),
                  dtOK);
}

void TF201_Main::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Starts or restarts the 500 ms count when the menu becomes active. After that Timer1Timer
    // rearms itself, so the ticks go on while another window is in front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Timer1->start();   // FormActivate
}

bool TF201_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        ManagerScreen<TF999_TableTest>();
        // The release is used up here and does not reach Label1.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TF201_Main::Timer1Timer()
{
    // Stopped for the length of the tick and started again at the end. The messages below run an
    // event loop of their own, and a running timer would enter this method again from inside them.
    Timer1->stop();
    // pbLc stands for a lost link to the main till. It is cleared only when LDB_Open succeeds, so
    // after a failure a later tick asks again.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive && pbLc) {
        PosDialog(QStringLiteral("메인 포스와의 연결이 끊어졌습니다. 메인 포스 전원과 공유기를 확인하세요. 확인 "
                                 "버튼을 누르시면 연결을 시도합니다."),
                  dtOK);
        // Remembered once, so the state text written before the attempt is cleared by the same
        // condition after it.
        const bool mapShows = F604_Table && F604_Table->isVisible();
        if (mapShows)
            F604_Table->lb_State->setText(QStringLiteral("메인 포스와 연결시도중..."));
        if (DM->LDB_Open(false)) {
            PosDialog(QStringLiteral("정상적으로 연결되었습니다."), dtOK, 2000);
            if (mapShows)
                F604_Table->lb_State->clear();
            pbLc = false;
        } else {
            PosDialog(QStringLiteral("메인 포스와 연결에 실패했습니다."), dtOK, 2000);
            UpdateLog(QStringLiteral("TF201_Main.Timer1Timer(LC) Error:the local database did not reopen"));
        }
    }
    if (F601_Sale && F601_Sale->isVisible()) {
        const QDateTime now = Clock().now();
        const QString date = now.toString(QStringLiteral("yyyy-MM-dd"));
        const QString time = now.toString(QStringLiteral("hh:mm:ss"));
        // With two ticks a second, about every other one finds the same time; comparing first
        // leaves an unchanged label alone.
        if (F601_Sale->lb_Date->text() != date)
            F601_Sale->lb_Date->setText(date);
        if (F601_Sale->lb_Time->text() != time)
            F601_Sale->lb_Time->setText(time);
        // The payment flag is the payment's own: it is set and cleared around
        // the payment itself, never lapsed by the clock while a payment runs.
    }
    if (DM)
        DM->SendLocalSalesWhenOnline();
    // A sub terminal reconnects its link every 5 seconds while selling.
    const bool selling = (F601_Sale && F601_Sale->isVisible()) || (F604_Table && F604_Table->isVisible());
    const QString time = Clock().now().toString(QStringLiteral("hh:mm:ss"));
    // The last digit of the seconds picks the moment: 12:00:05, 12:00:10 and so on. Ticks come
    // every half second, so the same second can be met twice and the reconnect asked for twice.
    if (gConfig.CnTcpTp == 1 && selling && (time.endsWith(u'0') || time.endsWith(u'5'))) {
        CM->ReconnectTcpCS();   // logs its own failure
    }
    Timer1->start();
}

void TF201_Main::closeEvent(QCloseEvent* e)
{
    // The clean-up runs before the event is accepted and asks nothing; the questions belong to
    // Exit and CloseStoreCommand.
    FormClose();
    e->accept();
}

// Nothing is saved here: open orders, sales and counters are stored as they
// happen. The companion program goes with the till, however the menu closes.
void TF201_Main::FormClose()
{
    // The timer goes first, so no further tick uses the connections that are closed below.
    Timer1->stop();
    KillProcess(gInstall.CompanionProgram);
    StopThreadTime();
    gShowOnlineState = nullptr;
    if (!CM)
        return;
    // Printing is stopped before the ports are closed, so it no longer needs them by then.
    CM->StopPrints();
    CM->ComPortsClose();
    try {
        // A failure here is only logged, so the menu still closes.
        CM->CloseTcpCS();
    } catch (...) {
        UpdateLog(QStringLiteral("Close Main Form Error."));
    }
}
