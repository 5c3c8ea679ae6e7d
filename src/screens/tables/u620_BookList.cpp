/*
 * Lists reservations for a date range and lets staff enter, change or cancel one. Search fills
 * rows_ from a database procedure and draws the grid from it; SelectRow copies one entry into the
 * detail fields and keeps the key that an update or cancel sends back. Button visibility and field
 * enabling together hold the mode (viewing, new, changing), and methods test them instead of a
 * separate flag. FormShow has to run before the dialog is shown, because the constructor leaves
 * the buttons of all modes visible. Saves go through Run, and the list is read again after a
 * successful one.
 */
#include "screens/tables/u620_BookList.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "screens/members/u626_Member.h"
#include "staff/ui/u403_keyboard.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/tables/u604_Table2.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

const QString kPageName = QStringLiteral("F620_BookList");
// Dates travel to the procedures as text in this form and SelectRow parses them back with it, so 5
// March 2024 is "20240305" in both directions.
const QString kDateKey = QStringLiteral("yyyyMMdd");
// Six digits on the 24-hour clock: 9:05 in the morning is "090500". The leading zeros matter,
// because SelectRow parses stored times with the same pattern.
const QString kTimeKey = QStringLiteral("hhmmss");
// The order matches the grid's header captions, and Search uses a name's position here as its
// column number. A name added here must also be among those Search copies into rows_, or its cells
// stay blank.
const QStringList kColumns{QStringLiteral("OBJBDT"), QStringLiteral("OBYEDT"), QStringLiteral("OBJUMU"),
                           QStringLiteral("OBTEL"), QStringLiteral("OBBIGO")};

QLabel* FieldCaption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, 80, 34);
    return label;
}

} // namespace

TF620_BookList::TF620_BookList(QWidget* parent) : QDialog(parent)
{
    setObjectName(kPageName);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("예약 주문내역"));
    setFixedSize(1024, 768);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("예약 주문내역"), {20, 10, 300, 32});
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 976, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        LogPress(this, QStringLiteral("닫기"));
        done(mrCancel);
    };

    date_Search1 = new QDateEdit(this);
    date_Search1->setObjectName(QStringLiteral("date_Search1"));
    date_Search1->setGeometry(20, 56, 130, 36);
    date_Search1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_Search2 = new QDateEdit(this);
    date_Search2->setObjectName(QStringLiteral("date_Search2"));
    date_Search2->setGeometry(160, 56, 130, 36);
    date_Search2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edt_Search = new QLineEdit(this);
    edt_Search->setObjectName(QStringLiteral("edt_Search"));
    edt_Search->setGeometry(300, 56, 220, 36);
    edt_Search->setMaxLength(20);
    btn_Search = Button(QStringLiteral("btn_Search"), QStringLiteral("검색"), 620301, {530, 54, 100, 40});
    btn_Search->OnClick = [this](TTouchControl*) {
        LogPress(this, btn_Search->Caption());
        Search();
    };

    grid_Booklist = new QTableWidget(0, 5, this);
    grid_Booklist->setObjectName(QStringLiteral("grid_Booklist"));
    grid_Booklist->setGeometry(20, 104, 560, 323);
    grid_Booklist->setHorizontalHeaderLabels({QStringLiteral("접 수 일"), QStringLiteral("예 약 일"),
                                              QStringLiteral("고 객 명"), QStringLiteral("연 락 처"),
                                              QStringLiteral("메 모")});
    int column = 0;
    for (const int width : {90, 90, 110, 110, 150})
        grid_Booklist->setColumnWidth(column++, width);
    grid_Booklist->verticalHeader()->hide();
    grid_Booklist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_Booklist->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_Booklist->setSelectionMode(QAbstractItemView::SingleSelection);
    // A touch on a row loads it into the detail fields. The signal comes from the mouse only, so
    // moving the current cell from code, as Page does, leaves the detail fields alone.
    connect(grid_Booklist, &QTableWidget::cellClicked, this, [this](int row, int) { SelectRow(row); });
    btn_Up = Button(QStringLiteral("btn_Up"), QStringLiteral("▲"), 706, {590, 104, 50, 156});
    btn_Up->OnClick = [this](TTouchControl*) { Page(-10); };
    btn_Down = Button(QStringLiteral("btn_Down"), QStringLiteral("▼"), 707, {590, 270, 50, 157});
    btn_Down->OnClick = [this](TTouchControl*) { Page(10); };

    // This has to come before fieldOrder_ is filled and the event filters are installed below,
    // since both use the widgets it creates.
    BuildDetail();

    // The commands sit above the on-screen keyboard, which docks at y 493.
    btn_Book = Button(QStringLiteral("btn_Book"), QStringLiteral("예약 하기"), 620303, {20, 437, 120, 50});
    btn_Book->OnClick = [this](TTouchControl*) { BookClick(); };
    // This button lies exactly on btn_Book, and btn_Done lies exactly on btn_Regist below. Only
    // one of each pair may be visible at a time, so a handler that changes the mode has to leave
    // the other one hidden.
    btn_BookStop = Button(QStringLiteral("btn_BookStop"), QStringLiteral("예약 중지"), 620304, {20, 437, 120, 50});
    btn_BookStop->OnClick = [this](TTouchControl*) { BookStopClick(); };
    btn_Modify = Button(QStringLiteral("btn_Modify"), QStringLiteral("수 정"), 620306, {150, 437, 120, 50});
    btn_Modify->OnClick = [this](TTouchControl*) { ModifyClick(); };
    btn_Cancel = Button(QStringLiteral("btn_Cancel"), QStringLiteral("예약 취소"), 620302, {280, 437, 120, 50});
    btn_Cancel->OnClick = [this](TTouchControl*) { CancelClick(); };
    btn_Regist = Button(QStringLiteral("btn_Regist"), QStringLiteral("등 록"), 620308, {460, 437, 120, 50});
    btn_Regist->OnClick = [this](TTouchControl*) { RegistClick(); };
    btn_Done = Button(QStringLiteral("btn_Done"), QStringLiteral("완 료"), 620307, {460, 437, 120, 50});
    btn_Done->OnClick = [this](TTouchControl*) { DoneClick(); };
    btn_Tables = Button(QStringLiteral("btn_Tables"), QStringLiteral("테이블선택"), 620309, {880, 390, 120, 40});
    btn_Tables->OnClick = [this](TTouchControl*) { TablesClick(); };
    btn_Sacqet = Button(QStringLiteral("btn_Sacqet"), QStringLiteral("고객검색"), 620305, {880, 440, 120, 40});
    btn_Sacqet->OnClick = [this](TTouchControl*) { SacqetClick(); };

    tmr_Table = new QTimer(this);
    // The list is read again 50 seconds after the last run, so a row can turn red as its
    // reservation approaches without anyone touching the screen.
    tmr_Table->setInterval(50000);
    connect(tmr_Table, &QTimer::timeout, this, [this] {
        // Hiding the dialog does not stop the timer, so a tick can arrive while it is closed; such
        // a tick must not read the database or open an error message.
        if (!isVisible())
            return;
        // Search may open a message box, which keeps handling events while it waits. Stopping the
        // timer first prevents a tick from starting a second Search inside the first, and the next
        // 50 seconds count from the end of this one.
        tmr_Table->stop();
        Search();
        tmr_Table->start();
    });
    // The program's shared table picker is used when it exists; otherwise the dialog makes its
    // own, which is freed with it as its child. The choice is made once, here.
    picker = F604_Table2 ? F604_Table2 : new TF604_Table2(this);
    // The order in which F24 walks the fields, and also the set of widgets whose keys and touches
    // eventFilter sees. A new input field needs an entry here to get Esc, Enter and on-screen
    // keyboard handling.
    fieldOrder_ = {edt_Search, edt_Customername, edt_Contact, edt_Number, edt_Reservation, memo_Memo};
    for (QWidget* field : fieldOrder_)
        field->installEventFilter(this);
    memo_Memo->viewport()->installEventFilter(this);   // a touch on the memo lands on its viewport
}

TF620_BookList::~TF620_BookList() = default;

// The size in place goes only into the face pictures; the button itself is just moved to the top
// left corner. The new button is a child of the dialog, which frees it.
TTavroImgBtn* TF620_BookList::Button(const QString& name, const QString& caption, int tag, const QRect& place)
{
    auto* button = new TTavroImgBtn(this);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(place.size(), TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->move(place.topLeft());
    button->Tag = tag;
    return button;
}

// Captions are 80 wide from x = 660, so fields start at 740. A full-width field is 330 - 80 = 250
// wide and ends at 990, inside the 1024 of the window.
void TF620_BookList::BuildDetail()
{
    const int x = 660, w = 330;
    // A control that stays hidden and serves as storage: it holds the OBNUMB of the chosen
    // reservation. Empty means that none is chosen, which is what ModifyClick and CancelClick
    // test.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    FieldCaption(this, QStringLiteral("고객명"), x, 104);
    edt_Customername = new QLineEdit(this);
    edt_Customername->setObjectName(QStringLiteral("edt_Customername"));
    edt_Customername->setGeometry(x + 80, 104, w - 80, 34);
    FieldCaption(this, QStringLiteral("연락처"), x, 144);
    edt_Contact = new QLineEdit(this);
    edt_Contact->setObjectName(QStringLiteral("edt_Contact"));
    edt_Contact->setGeometry(x + 80, 144, w - 80, 34);
    edt_Contact->setMaxLength(kPhoneLength);
    // The validator limits typing to digits but does not check setText, so code that fills this
    // field has to remove other characters itself, as SacqetClick does.
    edt_Contact->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edt_Contact));
    FieldCaption(this, QStringLiteral("접수일"), x, 184);
    date_Takeover = new QDateEdit(this);
    date_Takeover->setObjectName(QStringLiteral("date_Takeover"));
    date_Takeover->setGeometry(x + 80, 184, 130, 34);
    date_Takeover->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    time_Takeover = new QTimeEdit(this);
    time_Takeover->setObjectName(QStringLiteral("time_Takeover"));
    time_Takeover->setGeometry(x + 220, 184, 110, 34);
    time_Takeover->setDisplayFormat(QStringLiteral("hh:mm"));
    FieldCaption(this, QStringLiteral("예약일"), x, 224);
    date_Reservation = new QDateEdit(this);
    date_Reservation->setObjectName(QStringLiteral("date_Reservation"));
    date_Reservation->setGeometry(x + 80, 224, 130, 34);
    date_Reservation->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    time_Reservation = new QTimeEdit(this);
    time_Reservation->setObjectName(QStringLiteral("time_Reservation"));
    time_Reservation->setGeometry(x + 220, 224, 110, 34);
    time_Reservation->setDisplayFormat(QStringLiteral("hh:mm"));
    FieldCaption(this, QStringLiteral("인원수"), x, 264);
    edt_Number = new QLineEdit(this);
    edt_Number->setObjectName(QStringLiteral("edt_Number"));
    edt_Number->setGeometry(x + 80, 264, 100, 34);
    edt_Number->setMaxLength(kGuestCountLength);
    edt_Number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edt_Number));
    check_Ai = new QCheckBox(QStringLiteral("어린이포함"), this);
    check_Ai->setObjectName(QStringLiteral("check_Ai"));
    check_Ai->setGeometry(x + 200, 264, 130, 34);
    FieldCaption(this, QStringLiteral("예약알람"), x, 304);
    combo_Alum = new QComboBox(this);
    combo_Alum->setObjectName(QStringLiteral("combo_Alum"));
    combo_Alum->setGeometry(x + 80, 304, 100, 34);
    // The blank first entry means no alarm time and is saved as 0. The entries after it are 10 to
    // 60, so index 3 is 30 minutes.
    combo_Alum->addItem(QString());
    for (int minutes = 10; minutes <= 60; minutes += 10)
        combo_Alum->addItem(QString::number(minutes));
    auto* unit = new QLabel(QStringLiteral("분"), this);
    unit->setGeometry(x + 185, 304, 30, 34);
    FieldCaption(this, QStringLiteral("테이블"), x, 344);
    edt_Reservation = new QLineEdit(this);
    edt_Reservation->setObjectName(QStringLiteral("edt_Reservation"));
    edt_Reservation->setGeometry(x + 80, 344, w - 80, 34);
    // The table text cannot be typed. It changes only through TablesClick, SelectRow and
    // ClearDetail.
    edt_Reservation->setReadOnly(true);
    edt_Reservation->setMaxLength(kTablesTextLength);
    FieldCaption(this, QStringLiteral("메모"), x, 440);
    memo_Memo = new QPlainTextEdit(this);
    memo_Memo->setObjectName(QStringLiteral("memo_Memo"));
    memo_Memo->setGeometry(x + 80, 440, w - 80, 220);
    // The memo keeps to its column's size however it is typed or pasted.
    connect(memo_Memo, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memo_Memo->toPlainText();
        if (text.size() > kMemoLength) {
            // setPlainText fires textChanged again from inside this handler; the second pass finds
            // the text short enough and ends there. It also puts the cursor at the start, so the
            // cursor is moved back to the end for further typing.
            memo_Memo->setPlainText(text.left(kMemoLength));
            memo_Memo->moveCursor(QTextCursor::End);
        }
    });
}

// Besides the visible fields this drops the key of the chosen reservation (Edit1, selectedDate_,
// selectedPos_). After it, changing and cancelling are refused until a row is chosen again. The
// search text and search dates are not touched.
void TF620_BookList::ClearDetail()
{
    Edit1->clear();
    selectedDate_.clear();
    selectedPos_.clear();
    for (QLineEdit* edit : {edt_Customername, edt_Contact, edt_Number, edt_Reservation})
        edit->clear();
    memo_Memo->clear();
    check_Ai->setChecked(false);
    combo_Alum->setCurrentIndex(0);
    // One reading of the clock serves both the reception and the reservation fields, so they start
    // out equal.
    const QDateTime now = Clock().now();
    for (QDateEdit* date : {date_Takeover, date_Reservation})
        date->setDate(now.date());
    for (QTimeEdit* time : {time_Takeover, time_Reservation})
        time->setTime(now.time());
}

// The enabled state doubles as the sign that a booking is being edited: SacqetClick and the F24
// step read it from edt_Customername. The search field is left out, so it stays usable in every
// mode.
void TF620_BookList::EnableDetail(bool enabled)
{
    // The element type is spelled out because the widgets have different classes, and a plain
    // braced list could not deduce a common one.
    for (QWidget* field : std::initializer_list<QWidget*>{edt_Customername, edt_Contact, date_Takeover, time_Takeover,
                                                          date_Reservation, time_Reservation, edt_Number, check_Ai,
                                                          edt_Reservation, memo_Memo, combo_Alum})
        field->setEnabled(enabled);
}

// Puts the dialog into viewing mode with an empty detail side and searches set to yesterday
// through today; on the 10th that is the 9th to the 10th. It does not read the list itself, so a
// caller that wants rows calls Search afterwards, as RegistClick does.
void TF620_BookList::FormShow()
{
    edt_Search->clear();
    ClearDetail();
    const QDateTime now = Clock().now();
    date_Search1->setDate(now.addDays(-1).date());
    date_Search2->setDate(now.date());
    btn_Book->show();
    btn_BookStop->hide();
    btn_Tables->hide();
    btn_Regist->hide();
    btn_Done->hide();
    btn_Modify->show();
    EnableDetail(false);
    tmr_Table->start();
    ShowKeyboard(493);
    edt_Search->setFocus();
}

// Docks the on-screen keyboard at a height given from the top of this window and ties it to this
// form. Without a keyboard object it does nothing.
void TF620_BookList::ShowKeyboard(int top)
{
    if (!F403_keyboard)
        return;
    // The height asked for is kept, not the fitted one, so a later touch on a field brings the
    // keys back by the same rule.
    keyboardTop_ = top;
    // The keys stay on the screen: never below the window's bottom edge.
    const int fitting = std::min(top, height() - F403_keyboard->height());
    // The keyboard is placed in screen coordinates, hence the window's own x() and y() are added.
    // With a keyboard 300 high, a request for 493 becomes 768 - 300 = 468.
    F403_keyboard->move(x() + 70, y() + fitting);
    F403_keyboard->pCurrForm = this;
    F403_keyboard->show();
    F403_keyboard->raise();
}

// However the dialog goes away, the shared keyboard goes with it and does not stay over the next
// screen.
void TF620_BookList::hideEvent(QHideEvent* event)
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    QDialog::hideEvent(event);
}

// Reads the reservations first and draws second. If the procedure throws, rows_ and the grid keep
// the earlier result and the user gets a message.
void TF620_BookList::Search()
{
    try {
        const TRowSet rows = DM->LocalProc(
            QStringLiteral("GP_SELECT_F4104_BookListSearch_local"),
            {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
             Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
             Param(QStringLiteral("@date_Search1"), date_Search1->date().toString(kDateKey)),
             Param(QStringLiteral("@date_Search2"), date_Search2->date().toString(kDateKey)),
             Param(QStringLiteral("@edt_Search"), edt_Search->text())});
        // Index r in rows_ is row r in the grid, and SelectRow and RowInAlarm rely on that.
        // Anything that reorders the grid alone, such as sorting it, would make a touch load the
        // wrong reservation.
        rows_.clear();
        for (int r = 0; r < rows.RowCount(); ++r) {
            QVariantMap row;
            for (const QString& name : {QStringLiteral("OBPOID"), QStringLiteral("OBDATE"), QStringLiteral("OBNUMB"),
                                        QStringLiteral("OBJUMU"), QStringLiteral("OBTEL"), QStringLiteral("OBJBDT"),
                                        QStringLiteral("OBJBTM"), QStringLiteral("OBYEDT"), QStringLiteral("OBYETM"),
                                        QStringLiteral("OBCNT"), QStringLiteral("OBFLAG"), QStringLiteral("OBYTNB"),
                                        QStringLiteral("OBBIGO"), QStringLiteral("OBYMSG")})
                row.insert(name, rows.Value(r, name));
            rows_ << row;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF620_BookList.Search Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("예약 내역을 읽지 못했습니다."), dtOK);
        return;
    }
    grid_Booklist->setRowCount(0);
    for (int r = 0; r < rows_.size(); ++r) {
        grid_Booklist->insertRow(r);
        // The alarm is judged once per row at drawing time, so the colour changes only when Search
        // runs again.
        const bool red = RowInAlarm(r);
        for (int c = 0; c < kColumns.size(); ++c) {
            auto* item = new QTableWidgetItem(rows_[r].value(kColumns[c]).toString());
            if (red)
                item->setForeground(Qt::red);
            grid_Booklist->setItem(r, c, item);
        }
    }
}

// Passes the stored date and time texts, the alarm minutes from OBYMSG and the present time to the
// shared rule. An index outside rows_ is never in alarm.
bool TF620_BookList::RowInAlarm(int row) const
{
    if (row < 0 || row >= rows_.size())
        return false;
    const QVariantMap& r = rows_[row];
    return BookingInAlarm(r.value(QStringLiteral("OBYEDT")).toString(), r.value(QStringLiteral("OBYETM")).toString(),
                          r.value(QStringLiteral("OBYMSG")).toInt(), Clock().now());
}

void TF620_BookList::SelectRow(int row)
{
    // While btn_Regist or btn_Done is up, somebody is typing a booking, and a touch on the list
    // must not overwrite it or swap the key being changed. isVisibleTo asks about the button's own
    // state, whether or not the dialog is on the screen.
    if (row < 0 || row >= rows_.size() || btn_Regist->isVisibleTo(this) || btn_Done->isVisibleTo(this))
        return;
    LogPress(this, QStringLiteral("grid_Booklist"));
    const QVariantMap& r = rows_[row];
    auto text = [&r](const char* column) { return r.value(QLatin1String(column)).toString(); };
    // Number, date and terminal together identify the reservation. The three must be set from the
    // same row, because DoneClick and CancelClick send them as one key.
    Edit1->setText(text("OBNUMB"));
    selectedDate_ = text("OBDATE");
    selectedPos_ = text("OBPOID");
    edt_Customername->setText(text("OBJUMU"));
    edt_Contact->setText(text("OBTEL"));
    date_Takeover->setDate(QDate::fromString(text("OBJBDT"), kDateKey));
    time_Takeover->setTime(QTime::fromString(text("OBJBTM"), kTimeKey));
    date_Reservation->setDate(QDate::fromString(text("OBYEDT"), kDateKey));
    time_Reservation->setTime(QTime::fromString(text("OBYETM"), kTimeKey));
    edt_Number->setText(text("OBCNT"));
    check_Ai->setChecked(r.value(QStringLiteral("OBFLAG")).toInt() != 0);
    edt_Reservation->setText(text("OBYTNB"));
    memo_Memo->setPlainText(text("OBBIGO"));
    // A stored "30" finds index 3. A stored 0 has no entry, so findText gives -1 and the blank
    // entry is chosen; DetailParams turns that blank into 0 again.
    const int alarm = combo_Alum->findText(text("OBYMSG"));
    combo_Alum->setCurrentIndex(alarm < 0 ? 0 : alarm);
}

TBookingDetails TF620_BookList::Details() const
{
    return {edt_Customername->text(), edt_Contact->text(), edt_Number->text(), edt_Reservation->text(),
            combo_Alum->currentText()};
}

// The rule functions answer with the message to show, and an empty text means the booking may be
// saved. A true result tells the caller to stop, with the form left as typed.
bool TF620_BookList::Refused(const QString& refusal)
{
    if (refusal.isEmpty())
        return false;
    PosDialog(refusal, dtInfo, 2000);
    return true;
}

// Switches to entering a new booking. This also works from the middle of a change: btn_Done is
// hidden and the key of the row being changed is dropped by ClearDetail.
void TF620_BookList::BookClick()
{
    LogPress(this, btn_Book->Caption());
    // No timed reload runs while a booking is being typed; BookStopClick, or FormShow after a
    // save, starts the timer again.
    tmr_Table->stop();
    btn_Book->hide();
    btn_BookStop->show();
    EnableDetail(true);
    btn_Tables->show();
    btn_Regist->show();
    btn_Modify->hide();
    btn_Done->hide();
    ClearDetail();
    edt_Customername->setFocus();
}

// Returns to viewing without saving. The typed text stays in the disabled fields, but Edit1 has
// been empty since BookClick, so it cannot be taken for a chosen reservation.
void TF620_BookList::BookStopClick()
{
    LogPress(this, btn_BookStop->Caption());
    tmr_Table->start();
    btn_BookStop->hide();
    btn_Book->show();
    EnableDetail(false);
    btn_Tables->hide();
    btn_Regist->hide();
    btn_Modify->show();
}

// The part of the parameters that insert and update share. Each caller puts its own key parameters
// in front, and a field added here reaches both procedures.
TProcParams TF620_BookList::DetailParams() const
{
    // Name and contact are trimmed before saving. An empty guest count or alarm entry becomes 0,
    // since toInt gives 0 for text that is not a number.
    return {Param(QStringLiteral("@edt_Customername"), edt_Customername->text().trimmed()),
            Param(QStringLiteral("@edt_Contact"), edt_Contact->text().trimmed()),
            Param(QStringLiteral("@date_Takeover"), date_Takeover->date().toString(kDateKey)),
            Param(QStringLiteral("@time_Takeover"), time_Takeover->time().toString(kTimeKey)),
            Param(QStringLiteral("@date_Reservation"), date_Reservation->date().toString(kDateKey)),
            Param(QStringLiteral("@time_Reservation"), time_Reservation->time().toString(kTimeKey)),
            Param(QStringLiteral("@edt_Number"), edt_Number->text().toInt()),
            Param(QStringLiteral("@check_Ai"), check_Ai->isChecked() ? 1 : 0),
            Param(QStringLiteral("@combo_Reservation"), edt_Reservation->text()),
            Param(QStringLiteral("@memo_Memo"), memo_Memo->toPlainText()),
            Param(QStringLiteral("@combo_Alum"), combo_Alum->currentText().toInt()),
            Param(QStringLiteral("@WORK"), gConfig.CnUserID),
            Param(QStringLiteral("@PGID"), kPageName)};
}

// Turns a database exception into a log entry, a message and false, so nothing is thrown out of a
// button handler. Callers must clear the form only after true, or the user's input would be lost
// on a failed save.
bool TF620_BookList::Run(const QString& procedure, const TProcParams& params)
{
    try {
        DM->LocalProc(procedure, params);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF620_BookList Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("예약 정보를 저장하지 못했습니다. 다시 시도해 주세요."), dtOK);
        return false;
    }
}

void TF620_BookList::RegistClick()
{
    if (Refused(NewBookingRefusal(Details())))
        return;
    LogPress(this, btn_Regist->Caption());
    // The clock is read once so that the date, year, month and time agree even at midnight. At
    // 14:07:09 on 5 March 2024 they are "20240305", "2024", "202403" and "140709".
    const QDateTime now = Clock().now();
    TProcParams params{Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                       Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
                       Param(QStringLiteral("@PosID"), gConfig.PosID),
                       Param(QStringLiteral("@OBDATE"), now.toString(kDateKey)),
                       Param(QStringLiteral("@SHYEAR"), now.toString(QStringLiteral("yyyy"))),
                       Param(QStringLiteral("@SHMONTH"), now.toString(QStringLiteral("yyyyMM"))),
                       Param(QStringLiteral("@SHTIME"), now.toString(kTimeKey))};
    params += DetailParams();
    if (!Run(QStringLiteral("GP_INSERT_F4104_BookListInsert_local"), params))
        return;   // the form keeps what was typed
    PosDialog(QStringLiteral("예약이 완료되었습니다"), dtInfo, 2000);
    // FormShow leaves entry mode and resets the search dates and text, so the Search after it
    // lists yesterday through today and not the range chosen before.
    FormShow();
    Search();
}

void TF620_BookList::ModifyClick()
{
    // A change needs a reservation chosen from the list.
    if (edt_Customername->text().trimmed().isEmpty() || Edit1->text().isEmpty()) {
        PosDialog(QStringLiteral("수정할 리스트를 먼저 선택해 주세요"), dtInfo, 2000);
        return;
    }
    LogPress(this, btn_Modify->Caption());
    // From here until the change is saved, SelectRow ignores touches because btn_Done is visible,
    // so the key stays that of the reservation being edited.
    tmr_Table->stop();
    EnableDetail(true);
    btn_Done->show();
    btn_Tables->show();
    btn_Modify->hide();
}

void TF620_BookList::DoneClick()
{
    if (Refused(ChangedBookingRefusal(Details())))
        return;
    LogPress(this, btn_Done->Caption());
    // The key comes from the chosen row and not from this terminal's settings, because the
    // reservation may have been entered on another terminal. RegistClick sends gConfig.PosID
    // instead, as it creates the row.
    TProcParams params{Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                       Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
                       Param(QStringLiteral("@PosID"), selectedPos_),
                       Param(QStringLiteral("@date"), selectedDate_),
                       Param(QStringLiteral("@Edit1"), Edit1->text().toInt())};
    params += DetailParams();
    if (!Run(QStringLiteral("GP_INSERT_F4104_BookListUpdate_local"), params))
        return;
    PosDialog(QStringLiteral("예약정보가 수정되었습니다"), dtInfo, 2000);
    // Goes back to viewing by hand instead of through FormShow, so the search dates and text stay
    // and the list is read again with the same filter.
    tmr_Table->start();
    ClearDetail();
    EnableDetail(false);
    btn_Modify->show();
    btn_Done->hide();
    btn_Tables->hide();
    Search();
}

void TF620_BookList::CancelClick()
{
    // The question comes before the check for a chosen row. A "no" still reads the list again at
    // the end, while a "yes" without a chosen row stops before that.
    if (PosDialog(QStringLiteral("예약을 취소하시겠습니까?"), dtYesNo) == mrYes) {
        // Only a reservation chosen from the list can be cancelled.
        if (edt_Customername->text().trimmed().isEmpty() || Edit1->text().isEmpty()) {
            PosDialog(QStringLiteral("취소할 내용이 없습니다"), dtInfo, 2000);
            return;
        }
        LogPress(this, btn_Cancel->Caption());
        // The detail side is cleared only when the cancel went through; after a failure the
        // reservation stays chosen and can be tried again.
        if (Run(QStringLiteral("GP_UPDATE_F4100_BookListCancelReservation_local"),
                {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                 Param(QStringLiteral("@STORECODE"), gConfig.StoreCode), Param(QStringLiteral("@PosID"), selectedPos_),
                 Param(QStringLiteral("@date"), selectedDate_), Param(QStringLiteral("@Edit1"), Edit1->text().toInt()),
                 Param(QStringLiteral("@WORK"), gConfig.CnUserID), Param(QStringLiteral("@PGID"), kPageName)})) {
            PosDialog(QStringLiteral("예약이 취소 되었습니다"), dtInfo, 2000);
            ClearDetail();
        }
    } else {
        LogPress(this, btn_Cancel->Caption());
    }
    Search();
}

void TF620_BookList::TablesClick()
{
    LogPress(this, btn_Tables->Caption());
    // ps_Tables carries the choice both ways: the present text goes in before the picker loads,
    // and whatever it holds afterwards comes back, however the picker was closed.
    picker->ps_Tables = edt_Reservation->text();
    if (F403_keyboard)
        F403_keyboard->close();
    // The tables are loaded before the picker is prepared and shown, and released once the modal
    // call has returned. FreeTable has to pair with each LoadTable.
    picker->LoadTable();
    picker->FormShow();
    ShowModal(picker);
    picker->FreeTable();
    edt_Reservation->setText(picker->ps_Tables);
    ShowKeyboard(525);
}

// The pick is the search result's current row, wherever the terminal
// searched.
void TF620_BookList::SacqetClick()
{
    LogPress(this, btn_Sacqet->Caption());
    // The button is visible in every mode, so the check is made here: a member may fill the fields
    // only while a booking is being edited.
    if (!edt_Customername->isEnabled())
        return;
    if (F403_keyboard)
        F403_keyboard->close();
    // The program's one member desk: what it holds stays for the other screens.
    std::unique_ptr<TF626_Member> own;
    TF626_Member* desk = F626_Member;
    if (!desk) {
        // Used only when the program has no member desk yet. The pointer frees it when this method
        // ends, so nothing may keep desk beyond that.
        own = std::make_unique<TF626_Member>(this);
        desk = own.get();
    }
    const int answer = ShowModal(desk);
    ShowKeyboard(525);
    if (answer != mrOk)
        return;
    // The member search leaves its result in one of two sets, depending on where it ran. With no
    // set, no rows, or a position past the end, the fields keep what they had.
    const std::shared_ptr<TRowSet>& found = DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
    if (!found || found->IsEmpty() || found->Eof())
        return;
    QString contact = found->FieldByName(QStringLiteral("ABMOBI")).AsString();
    // The contact field holds digits only, and setText is not held back by its validator.
    // "010-1234" therefore has to become "0101234" here.
    contact.remove(u'-');
    edt_Customername->setText(found->FieldByName(QStringLiteral("ABNAME")).AsString());
    edt_Contact->setText(contact);
}

// Moves the current row by ten and stops at either end: with 25 rows, ▼ on row 20 aims at 30 and
// lands on 24. With no current row (-1) counting starts at 0, so the first ▼ goes to row 10.
void TF620_BookList::Page(int rows)
{
    LogPress(this, rows < 0 ? btn_Up->Caption() : btn_Down->Caption());
    grid_Booklist->setFocus();
    // An empty grid would make the upper limit -1, below the lower limit 0, and std::clamp is
    // undefined for such a range.
    if (grid_Booklist->rowCount() == 0)
        return;
    grid_Booklist->setCurrentCell(
        std::clamp(std::max(grid_Booklist->currentRow(), 0) + rows, 0, grid_Booklist->rowCount() - 1), 0);
}

// Esc empties a field; F24 moves on to the next one while the form is open.
// Enter in a one-line field puts the on-screen keyboard away, uncovering the
// screen under it; a touch on a field brings it back.
bool TF620_BookList::eventFilter(QObject* watched, QEvent* event)
{
    // A touch is only observed here and still reaches the field, which takes the focus and places
    // its cursor as usual.
    if (event->type() == QEvent::MouseButtonPress && F403_keyboard && isVisible()) {
        if (!F403_keyboard->isVisible())
            ShowKeyboard(keyboardTop_);
        else
            F403_keyboard->raise();   // a touch on a field finds the keys on top
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->isReadOnly())
                edit->clear();
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(watched))
                memo->clear();
            // Esc is swallowed even when nothing was cleared, as on the read-only table field;
            // passed on, it could reach QDialog, where Esc rejects the dialog.
            return true;
        }
        if (key->key() == Qt::Key_F24 && edt_Customername->isEnabled()) {
            // The step wraps round: from the memo, index 5 of 6, (5 + 1) % 6 = 0 leads back to the
            // search field. A widget that is not in the list moves nothing, yet the key is still
            // consumed.
            const qsizetype at = fieldOrder_.indexOf(static_cast<QWidget*>(watched));
            if (at >= 0)
                fieldOrder_[(at + 1) % fieldOrder_.size()]->setFocus();
            return true;
        }
        // Only one-line fields are meant, since Enter in the memo has to start a new line. The key
        // is not consumed and goes on to the field.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)
            && F403_keyboard && F403_keyboard->isVisible())
            F403_keyboard->close();
    }
    return QDialog::eventFilter(watched, event);
}
