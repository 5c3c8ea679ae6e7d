/*
 * Shows the till's message and question window and returns the pressed button as a modal result.
 * PosDialog queues a text with its display time, sets the look for the requested kind and, if the
 * window is hidden, blocks in exec until done is called. Showing the window takes the first text
 * off the queue; the stay timer or the OK button of an information message moves on to the next.
 * Text and time sit in two parallel lists that must be filled, taken and cleared together. The
 * window is frameless, so a painted title strip provides the dragging.
 */
#include "shell/ui/u401_Dialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "config/MyConfig.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "shell/ui/u402_StateDlg.h"

TF401_Dialog* F401_Dialog = nullptr;
// May stay empty: BusinessDate tests it before the call, because calling an empty std::function
// throws.
std::function<QDate()> TF401_Dialog::StoredStartDate;

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QColor kTitleText(0x1f, 0x33, 0x50);

// Later screens are found by their class name, so this window needs none of their headers.
QWidget* TopLevelOfClass(const char* className, bool visibleOnly)
{
    // Compares the exact class name from the meta object, so a subclass is not found, nor a class
    // without Q_OBJECT, which reports its base's name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qstrcmp(w->metaObject()->className(), className) == 0 && (!visibleOnly || w->isVisible()))
            return w;
    }
    return nullptr;
}

void SetTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// What a kind does to one button: caption and left position, or nothing when caption is null.
struct ButtonLook {
    const char* caption;
    // Left edge inside the 480-wide dialog. A single 135-wide button sits at 173, since (480 -
    // 135) / 2 = 172.5.
    int left;
    bool shown;
};

struct KindLook {
    ButtonLook yes, ok, no;
    bool picker;      // show the date picker
    bool timeLine;    // write the current time
    bool redMessage;
};

constexpr ButtonLook kNone{nullptr, 0, false};

// Indexed by TPosDlgType.
constexpr KindLook kKinds[] = {
    /* dtOK     */ {kNone, {"확인", 173, true}, kNone, false, false, false},
    /* dtYesNo  */ {{"확인", 115, true}, kNone, {"취소", 261, true}, false, false, false},
    /* dtInfo   */ {kNone, {"확인", 173, true}, kNone, false, false, false},
    /* dtSettle */ {{"승인", 115, true}, kNone, {"거절", 261, true}, false, false, false},
    // Three buttons of 135 side by side, 7 apart.
    /* dtCpn    */ {{"함께적용", 30, true}, {"쿠폰적용", 172, true}, {"할인적용", 314, true}, false, false, false},
    /* dtjoin   */ {{"묶음결제", 30, true}, {"단일결제", 172, true}, {"취소", 314, true}, false, false, false},
    /* dtNonono */ {kNone, kNone, kNone, false, false, false},
    /* dtok1    */ {kNone, {"재시도", 173, true}, kNone, false, false, true},
    /* dtYesNo1 */ {{"확인", 115, true}, kNone, {"취소", 261, true}, true, false, false},
    /* dtclose  */ {{"폐점", 51, true}, kNone, {"아니오", 307, true}, false, true, false},
    /* dtstart  */ {{"정산", 115, true}, kNone, {"취소", 261, true}, true, true, false},
    /* dtmagam  */ {{"마감", 115, true}, kNone, {"아니오", 261, true}, false, true, false},
    // The cash button gets its caption and place but stays hidden.
    /* dtCard   */ {{"카드재승인", 29, true}, {"현금", 173, false}, {"취소", 314, true}, false, false, true},
};
// Checks the number of rows but not their order: a new kind needs its row at the same position as
// its enum value.
static_assert(std::size(kKinds) == dtCard + 1, "one look per kind");

void ApplyLook(QPushButton* button, const ButtonLook& look)
{
    // Without a caption the button keeps its earlier text and place, but its visibility is still
    // set, so nothing of the previous kind stays on screen.
    if (look.caption) {
        button->setText(QString::fromUtf8(look.caption));
        button->move(look.left, button->y());
    }
    button->setVisible(look.shown);
}

QDate BusinessDate()
{
    // Falls back to today's date when no source is set or the stored date is invalid.
    QDate stored = TF401_Dialog::StoredStartDate ? TF401_Dialog::StoredStartDate() : QDate();
    return stored.isValid() ? stored : Clock().now().date();
}

} // namespace

// ---------------------------------------------------------------------------

TDialogTitle::TDialogTitle(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDialogTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, QColor(0xe4, 0xeb, 0xf5));
    band.setColorAt(1, QColor(0xc3, 0xd1, 0xe4));
    p.fillRect(rect(), band);
    p.setPen(QColor(0x8a, 0x9b, 0xb4));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TDialogTitle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // As a press on a caption bar: the window system moves the window.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    // Reached when the window system cannot do the move. The offset from window corner to pointer
    // is kept: a press at (500, 250) on a window at (272, 234) gives (228, 16), and a pointer at
    // (510, 260) then puts the window at (282, 244).
    dragging_ = true;
    grabOffset_ = event->globalPosition().toPoint() - window()->pos();
}

void TDialogTitle::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        window()->move(event->globalPosition().toPoint() - grabOffset_);
    else
        QWidget::mouseMoveEvent(event);
}

void TDialogTitle::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

QPushButton* MakeDialogButton(QWidget* parent, const QString& name, int tag, const QColor& face)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setProperty("Tag", tag);
    b->resize(135, 41);
    // Without focus and auto-default, a press does not take the keyboard focus from another field
    // and Enter does not trigger a button by accident.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFont(QFont(kFontFamily, 13, QFont::Bold));
    b->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
        " border: 1px solid %3; border-radius: 8px; }"
        "QPushButton:pressed { background: %3; }")
        .arg(face.lighter(115).name(), face.name(), face.darker(140).name()));
    return b;
}

// ---------------------------------------------------------------------------

TF401_Dialog::TF401_Dialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF401_Dialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(480, 230);
    setFont(QFont(kFontFamily, 12));

    img_Title = new TDialogTitle(this);
    img_Title->setObjectName(QStringLiteral("img_Title"));
    img_Title->setGeometry(0, 0, 480, 40);

    lb_Caption = new QLabel(QStringLiteral("알림창"), img_Title);
    lb_Caption->setObjectName(QStringLiteral("lb_Caption"));
    lb_Caption->setGeometry(16, 0, 120, 40);
    lb_Caption->setFont(QFont(kFontFamily, 14, QFont::Bold));
    SetTextColor(lb_Caption, kTitleText);

    la_waringDt = new QLabel(img_Title);
    la_waringDt->setObjectName(QStringLiteral("la_waringDt"));
    la_waringDt->setGeometry(136, 0, 330, 40);
    la_waringDt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    la_waringDt->setFont(QFont(kFontFamily, 12, QFont::Bold));
    SetTextColor(la_waringDt, Qt::red);

    pnl_Message = new QFrame(this);
    pnl_Message->setObjectName(QStringLiteral("pnl_Message"));
    pnl_Message->setGeometry(10, 48, 460, 120);
    // The selector names the panel because QLabel is also a QFrame; a plain QFrame rule would draw
    // the border around the message label too.
    pnl_Message->setStyleSheet(QStringLiteral(
        "QFrame#pnl_Message { background: white; border: 1px solid #b8c2d0; border-radius: 6px; }"));

    lb_Message = new QLabel(pnl_Message);
    lb_Message->setObjectName(QStringLiteral("lb_Message"));
    lb_Message->setAlignment(Qt::AlignCenter);
    lb_Message->setWordWrap(true);
    lb_Message->setFont(QFont(kFontFamily, 13, QFont::Bold));

    DtPicker = new QDateEdit(pnl_Message);
    DtPicker->setObjectName(QStringLiteral("DtPicker"));
    DtPicker->setGeometry(150, 80, 160, 32);
    DtPicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtPicker->setCalendarPopup(true);
    DtPicker->setDate(Clock().now().date());
    DtPicker->hide();

    btn_Yes = MakeDialogButton(this, QStringLiteral("btn_Yes"), 302, QColor(0x2f, 0x6d, 0xb5));
    btn_OK = MakeDialogButton(this, QStringLiteral("btn_OK"), 301, QColor(0x2e, 0x8b, 0x57));
    btn_No = MakeDialogButton(this, QStringLiteral("btn_No"), 303, QColor(0x7d, 0x87, 0x96));
    btn_Yes->move(115, 178);
    btn_OK->move(173, 178);
    btn_No->move(261, 178);
    for (QPushButton* b : {btn_Yes, btn_OK, btn_No})
        connect(b, &QPushButton::clicked, this, [this, b] { btnClick(b); });

    tmr_Stay = new QTimer(this);
    tmr_Stay->setObjectName(QStringLiteral("tmr_Stay"));
    tmr_Stay->setInterval(100);
    connect(tmr_Stay, &QTimer::timeout, this, &TF401_Dialog::tmr_StayTimer);

    // Must come last, as it touches the labels, the picker and all three buttons.
    SetupKind(dtOK);
}

TF401_Dialog::~TF401_Dialog()
{
    // Clears the global pointer and the handler only if they still refer to this window, so a
    // successor installed meanwhile stays registered.
    if (F401_Dialog == this)
        F401_Dialog = nullptr;
    if (PosDialogHandler() == this)
        SetPosDialogHandler(nullptr);
}

int TF401_Dialog::PosDialog(const QString& AMessage, TPosDlgType ADlgFlag, int ADelay)
{
    gsl_Message.append(AMessage);
    gsl_Delay.append(QString::number(ADelay));
    // Holds for the whole window, not per queued text: the latest call decides how the OK button
    // behaves, even for messages queued earlier.
    gb_Modal = ADlgFlag != dtInfo;
    SetupKind(ADlgFlag);
    int result = mrNone;
    // A call made while the window is showing only queues its text and returns mrNone at once; the
    // buttons and colours change immediately, before that text appears.
    if (!isVisible())
        result = exec();
    // Lets pending events such as repaints run before the caller goes on. Other handlers can run
    // here too, so callers must expect re-entry.
    QCoreApplication::processEvents();
    return result;
}

void TF401_Dialog::SetupKind(TPosDlgType ADlgFlag)
{
    // A kind outside the table gets the dtOK look instead of reading past the array.
    const KindLook& look = kKinds[ADlgFlag >= dtOK && ADlgFlag <= dtCard ? ADlgFlag : dtOK];
    SetTextColor(lb_Message, look.redMessage ? Qt::red : Qt::black);
    ApplyLook(btn_Yes, look.yes);
    ApplyLook(btn_OK, look.ok);
    ApplyLook(btn_No, look.no);

    // Only dtstart presets the date. dtYesNo1 also shows the picker, but with the date it last
    // held.
    if (ADlgFlag == dtstart)
        DtPicker->setDate(BusinessDate());
    DtPicker->setVisible(look.picker);
    // The picker takes the lower part of the panel when it shows.
    lb_Message->setGeometry(8, 4, 444, look.picker ? 72 : 112);

    if (look.timeLine) {
        // Read once for both parts, so date and time cannot straddle midnight. The text is fixed
        // at this moment and does not tick on.
        const QDateTime now = Clock().now();
        la_waringDt->setText(QStringLiteral("현재시간 ") + now.toString(QStringLiteral("MM월 dd일")) +
                             QLatin1Char(' ') + now.toString(QStringLiteral("hh시 mm분")));
    } else {
        la_waringDt->clear();
    }
}

// Takes the first waiting message off the queue and starts its display time.
// A message without a display time stays until a button closes it.
void TF401_Dialog::ShowNextMessage()
{
    StartTime.start();
    if (!gsl_Message.isEmpty()) {
        // Messages break their lines with a CR ("...?\r확인후 ..."), as the label shows them.
        QString text = gsl_Message.takeFirst();
        // The pair is replaced first; otherwise a CR LF would turn into two line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lb_Message->setText(text);
        piDelay = gsl_Delay.isEmpty() ? 0 : gsl_Delay.takeFirst().toInt();   // unreadable: 0
    } else {
        piDelay = 0;
    }
    if (piDelay > 0)
        tmr_Stay->start();
}

void TF401_Dialog::PlaceWindow()
{
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect area = s ? s->geometry() : QRect(0, 0, 1024, 768);
    int top = area.height() / 2 - 150;
    // Sits just above the keyboard or status window: with its top at 500 the dialog goes to 269
    // and, being 230 high, ends one pixel short of it.
    if (QWidget* keyboard = TopLevelOfClass("TF403_keyboard", true))
        top = keyboard->y() - 231;
    else if (F402_StateDlg && F402_StateDlg->isVisible())
        top = F402_StateDlg->y() - 231;
    move(area.width() / 2 - 240, top);
}

void TF401_Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and must not use up another queued message.
    if (event->spontaneous())
        return;
    SetCloseDt = gConfig.StartDate.date();
    raise();
    ShowNextMessage();
    PlaceWindow();
}

void TF401_Dialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    tmr_Stay->stop();
    // Looks for hidden windows as well, so the sale screen is enabled again whether or not it is
    // visible.
    if (QWidget* sale = TopLevelOfClass("TF601_Sale", false))
        sale->setEnabled(true);
    // Callers can read the chosen date here after PosDialog returns. It is taken from the picker
    // for every kind and every way of closing, even when the picker was hidden.
    SetCloseDt = DtPicker->date();
}

void TF401_Dialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf2, 0xf4, 0xf8));
    p.setPen(QColor(0x29, 0x3f, 0x5c));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TF401_Dialog::tmr_StayTimer()
{
    tmr_Stay->stop();
    // Each tick also brings the window back to the front. Messages without a display time do not
    // run the timer and so do not get this.
    if (isVisible() && !isActiveWindow()) {
        raise();
        activateWindow();
    }
    // The time is polled every 100 ms, so a message can stay slightly longer than asked: a delay
    // of 250 passes the ticks near 100 and 200 and ends near 300.
    if (piDelay >= StartTime.elapsed()) {
        tmr_Stay->start();
        return;
    }
    // A question that times out returns mrCancel, which is neither mrYes nor mrNo.
    if (gsl_Message.isEmpty())
        done(mrCancel);
    else
        ShowNextMessage();
}

void TF401_Dialog::btnClick(QPushButton* button)
{
    tmr_Stay->stop();
    // For an information message OK means "next": the queue is kept, and the window closes with
    // mrCancel once it is empty.
    if (button == btn_OK && !gb_Modal) {
        if (gsl_Message.isEmpty())
            done(mrCancel);
        else
            ShowNextMessage();
        return;
    }
    const int result = button == btn_Yes ? mrYes : button == btn_No ? mrNo : mrOk;
    // An answer drops the waiting messages too; left in place, they would be shown first by the
    // next PosDialog call.
    gsl_Message.clear();
    gsl_Delay.clear();
    UpdateLog(QStringLiteral("TF401_Dialog:") + button->text() + QStringLiteral("--") + lb_Message->text());
    done(result);
}

// QDialog calls this for Escape and for a close request. Overridden so that the queues are emptied
// and the caller gets mrCancel, the same result as a timeout.
void TF401_Dialog::reject()
{
    tmr_Stay->stop();
    gsl_Message.clear();
    gsl_Delay.clear();
    done(mrCancel);
}

void InstallPosDialogWindow(TF401_Dialog* dlg)
{
    // Both registrations hold a plain pointer and take no ownership; the destructor withdraws
    // them.
    F401_Dialog = dlg;
    SetPosDialogHandler(dlg);
}
