/*
 * Turns the bill held in the data module's tables into an order with a deposit. The constructor
 * builds the inputs and fills the store lists; showEvent then sets dates, own store and bill
 * amount before DepositChanged works out the remainder. The two payment buttons run Pay, which
 * goes through ConfirmOrder: collect the inputs, check them, ask, then book; the window closes
 * with mrOk if that succeeds. Amounts live as text in the fields and are parsed back where needed,
 * while edt_Curr and the shared on-screen keyboard follow the field in use.
 */
#include "screens/members/u631_RegOrder.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "records/OrderEntry.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/members/u635_SearchAddr.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTimeEdit>

#include <exception>

namespace {

const QString kFont = QStringLiteral("NanumGothic");

// Rebuilds the time from hour and minute so that seconds are dropped: showEvent loads the full
// clock time, but the field shows hh:mm. A clock at 14:05:37 thus gives 14:05:00, the time the
// staff sees.
QDateTime Joined(const QDateEdit* date, const QTimeEdit* time)
{
    return QDateTime(date->date(), QTime(time->time().hour(), time->time().minute()));
}

} // namespace

TF631_RegOrder::TF631_RegOrder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F631_RegOrder"));
    setWindowTitle(QStringLiteral("주문 에약"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFont, 11));
    setStyleSheet(QStringLiteral("QDialog#F631_RegOrder { background: #eef1e6; }"));
    auto* title = new QLabel(QStringLiteral("주문예약"), this);
    title->setGeometry(20, 8, 300, 44);
    title->setFont(QFont(kFont, 20, QFont::Bold));

    // The member panel, as the sale screen shows it.
    const struct {
        QLabel** label;
        const char* name;
        const char* caption;
        int x;
    } member[] = {{&lb_Customername, "lb_Customername", "고객명", 20},   {&lb_Point, "lb_Point", "P", 150},
                  {&lb_Kupon, "lb_Kupon", "쿠폰", 250},                {&lb_Senipmoney, "lb_Senipmoney", "선입", 350},
                  {&lb_Misumoney, "lb_Misumoney", "미수", 470},         {&lb_Salequantity, "lb_Salequantity", "구매액", 590},
                  {&lb_OrderLastDate, "lb_OrderLastDate", "최종방문일", 730}};
    for (const auto& m : member) {
        Label(QString::fromUtf8(m.caption), {m.x, 56, 70, 26});
        *m.label = new QLabel(this);
        (*m.label)->setObjectName(QLatin1String(m.name));
        (*m.label)->setGeometry(m.x + 54, 56, 70, 26);
    }

    grid_Regorderlist = new TTavroGrid(this);
    grid_Regorderlist->setObjectName(QStringLiteral("grid_Regorderlist"));
    grid_Regorderlist->setGeometry(20, 90, 500, 300);
    grid_Regorderlist->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                                  | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_Regorderlist->SetReadOnly(true);
    TDBGridColumns& columns = grid_Regorderlist->Columns();
    columns.Add(QStringLiteral("ITEM_SEQ"), QStringLiteral("No"), 27);
    columns.Add(QStringLiteral("ITEM_NAME"), QStringLiteral("품    명"), 201);
    columns.Add(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 59);
    columns.Add(QStringLiteral("ITEM_TYPE"), QStringLiteral("구분"), 45);
    columns.Add(QStringLiteral("TTAMT"), QStringLiteral("합 계"), 101);
    columns.Add(QStringLiteral("DISP_NAME"), QStringLiteral("비고"), 55);
    // The grid shows the live bill table, not a copy, so the cursor that Scroll moves is the
    // bill's own.
    grid_Regorderlist->SetDataSource(&DM->vtb_DTL);
    btn_Up = Button("btn_Up", QStringLiteral("▲"), 706, {526, 90, 56, 146});
    btn_Down = Button("btn_Down", QStringLiteral("▼"), 707, {526, 244, 56, 146});
    for (TTavroImgBtn* b : {btn_Up, btn_Down})
        b->OnClick = [this](TTouchControl* s) { Scroll(s); };

    Label(QStringLiteral("결 제  금 액"), {600, 90, 110, 36});
    edt_Settlement = Edit("edt_Settlement", 0, {710, 90, 290, 36});
    edt_Settlement->setEnabled(false);
    Label(QStringLiteral("계   약   금"), {600, 132, 110, 36});
    // A tag from 1001 to 1007 makes eventFilter handle the field's clicks and keys; fields made
    // with tag 0 pass through it untouched.
    edt_Draufgabe = Edit("edt_Draufgabe", 1001, {710, 132, 290, 36});
    // Qt sends textEdited for user edits but not for setText, so DepositChanged can rewrite this
    // field without calling itself again. Code that sets or clears the text has to call
    // DepositChanged on its own.
    connect(edt_Draufgabe, &QLineEdit::textEdited, this, [this] { DepositChanged(); });
    Label(QStringLiteral("남 은  금 액"), {600, 174, 110, 36});
    edt_Remainder = Edit("edt_Remainder", 0, {710, 174, 290, 36});
    edt_Remainder->setEnabled(false);
    for (QLineEdit* e : {edt_Settlement, edt_Draufgabe, edt_Remainder})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label(QStringLiteral("수 신 처"), {600, 216, 110, 36});
    combo_Post = new QComboBox(this);
    combo_Post->setObjectName(QStringLiteral("combo_Post"));
    combo_Post->setGeometry(710, 216, 290, 36);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->hide();
    // Row n of both boxes is the same store, name here and code there. Picking a name moves the
    // hidden box to the same row, from which ConfirmOrder takes the code.
    connect(combo_Post, &QComboBox::currentIndexChanged, ComboBox1, &QComboBox::setCurrentIndex);

    Label(QStringLiteral("접수일시"), {600, 258, 110, 36});
    date_Takeover = new QDateEdit(this);
    time_Takeover = new QTimeEdit(this);
    Label(QStringLiteral("예약일시"), {600, 300, 110, 36});
    date_Reservation = new QDateEdit(this);
    time_Reservation = new QTimeEdit(this);
    int y = 258;
    for (auto [date, time, name] : {std::tuple{date_Takeover, time_Takeover, "Takeover"},
                                    std::tuple{date_Reservation, time_Reservation, "Reservation"}}) {
        date->setObjectName(QStringLiteral("date_") + QLatin1String(name));
        time->setObjectName(QStringLiteral("time_") + QLatin1String(name));
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        time->setDisplayFormat(QStringLiteral("hh:mm"));
        date->setCalendarPopup(true);
        date->setGeometry(710, y, 160, 36);
        time->setGeometry(876, y, 124, 36);
        y += 42;
    }

    Label(QStringLiteral("주 문 자"), {20, 400, 90, 36});
    edt_Receive = Edit("edt_Receive", 1002, {110, 400, 200, 36});
    Label(QStringLiteral("연락처"), {320, 400, 70, 36});
    edt_Telephone = Edit("edt_Telephone", 1003, {390, 400, 190, 36});
    Label(QStringLiteral("수 취 인"), {20, 442, 90, 36});
    edt_Addressee = Edit("edt_Addressee", 1004, {110, 442, 200, 36});
    Label(QStringLiteral("연락처"), {320, 442, 70, 36});
    edt_Telephone2 = Edit("edt_Telephone2", 1005, {390, 442, 190, 36});
    for (QLineEdit* phone : {edt_Telephone, edt_Telephone2}) {
        phone->setMaxLength(13);
        // The number is reformatted as a whole on each edit, so the caret goes to the end even
        // after a change in the middle. The limit of 13 characters also cuts the formatted text.
        connect(phone, &QLineEdit::textEdited, this, [phone] {
            phone->setText(PrintPhone(phone->text()));
            phone->end(false);
        });
    }
    Label(QStringLiteral("주    소"), {600, 342, 110, 36});
    edt_Adress = Edit("edt_Adress", 1006, {600, 384, 400, 36});
    btn_Addresscheck = Button("btn_Addresscheck", QStringLiteral(" 주소 검색"), 0, {880, 342, 120, 36});
    btn_Addresscheck->OnClick = [this](TTouchControl*) {
        LogPress(btn_Addresscheck->Caption());
        SearchAddress();
    };
    Label(QStringLiteral("메    모"), {600, 426, 110, 36});
    memo_Memo = new QPlainTextEdit(this);
    memo_Memo->setObjectName(QStringLiteral("memo_Memo"));
    memo_Memo->setProperty("Tag", 1007);
    memo_Memo->setGeometry(710, 426, 290, 60);
    memo_Memo->installEventFilter(this);

    // The default is a store visit, shown and stored alike. The choice and
    // the payments sit in the column right of the on-screen keyboard.
    btn_Deliver = Button("btn_Deliver", QStringLiteral(" 배  달"), 0, {888, 494, 126, 50});
    btn_Shopcall = Button("btn_Shopcall", QStringLiteral(" 매장 방문"), 0, {888, 550, 126, 50});
    Edit1 = Edit("Edit1", 0, {0, 0, 10, 10});
    Edit1->hide();
    // Has to match the button set down below, since ConfirmOrder reads the kind from this field
    // and not from the buttons.
    Edit1->setText(QStringLiteral("2"));
    btn_Deliver->Hint = QStringLiteral("1");
    btn_Shopcall->Hint = QStringLiteral("2");
    for (TTavroImgBtn* b : {btn_Deliver, btn_Shopcall}) {
        b->SetGroupIndex(5);
        b->OnClick = [this, b](TTouchControl*) {
            b->SetDown(true);
            Edit1->setText(b->Hint);
            LogPress(b->Caption());
        };
    }
    btn_Shopcall->SetDown(true);

    btn_Moneyaaccounts = Button("btn_Moneyaaccounts", QStringLiteral(" 현 금 결 제"), 101, {888, 624, 126, 60});
    btn_Cardcomplex = Button("btn_Cardcomplex", QStringLiteral(" 카 드 복 합"), 102, {888, 692, 126, 60});
    btn_Moneyaaccounts->OnClick = [this](TTouchControl*) { Pay(2); };
    btn_Cardcomplex->OnClick = [this](TTouchControl*) { Pay(3); };
    btnClose = Button("btnClose", QStringLiteral("닫 기"), -1, {900, 8, 110, 44});
    btnClose->OnClick = [this](TTouchControl*) {
        LogPress(btnClose->Caption());
        // Goes through the override of done, which may ask and leave the window open.
        done(mrCancel);
    };
    FillStores();
}

QLineEdit* TF631_RegOrder::Edit(const char* name, int tag, const QRect& place)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(place);
    e->setFont(QFont(kFont, 13));
    e->setProperty("Tag", tag);
    e->installEventFilter(this);
    return e;
}

TTavroImgBtn* TF631_RegOrder::Button(const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* b = new TTavroImgBtn(this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

void TF631_RegOrder::Label(const QString& text, const QRect& place)
{
    auto* l = new QLabel(text, this);
    l->setGeometry(place);
}

void TF631_RegOrder::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF631_RegOrder:") + caption);
}

// The company's stores come from the head office; offline the list holds
// this store alone.
void TF631_RegOrder::FillStores()
{
    combo_Post->clear();
    ComboBox1->clear();
    try {
        if (DM->UseHeadOffice()) {
            TRowSet stores = DM->ServerProc(QStringLiteral("GP_SELECT_F0100_RegOrder_Susin_Search"),
                                            {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode)});
            for (stores.First(); !stores.Eof(); stores.Next()) {
                combo_Post->addItem(stores.FieldByName(QStringLiteral("ABSNAM")).AsString());
                ComboBox1->addItem(stores.FieldByName(QStringLiteral("ABBUUT")).AsString());
            }
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF631_RegOrder.FillStores Error:") + QString::fromUtf8(e.what()));
        // An error may come after some rows were added. Both boxes drop the partial list, so their
        // rows still pair up and the fallback below applies.
        combo_Post->clear();
        ComboBox1->clear();
    }
    // Adds this store when its code is absent: offline, after an error, or when the server's list
    // lacks it. If the server gives codes A and B and this store is C, C becomes row 2, and
    // showEvent can find it.
    if (ComboBox1->findText(gConfig.StoreCode) < 0) {
        combo_Post->addItem(gConfig.StoreName.isEmpty() ? gConfig.StoreCode : gConfig.StoreName);
        ComboBox1->addItem(gConfig.StoreCode);
    }
}

QString TF631_RegOrder::DepositShown() const
{
    return edt_Draufgabe->text();
}

void TF631_RegOrder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window system also sends show events, for instance when a minimized window comes back;
    // resetting then would overwrite dates and receiver already entered.
    if (event->spontaneous())
        return;
    // Read once so that the dates and times share one moment; two reads around midnight could pair
    // the old date with the new time.
    const QDateTime now = Clock().now();
    for (QDateEdit* d : {date_Takeover, date_Reservation})
        d->setDate(now.date());
    for (QTimeEdit* t : {time_Takeover, time_Reservation})
        t->setTime(now.time());
    piSstOption = 0;
    const int own = ComboBox1->findText(gConfig.StoreCode);
    combo_Post->setCurrentIndex(own);
    // Set directly as well: if combo_Post already stands on this row, it sends no
    // currentIndexChanged and the hidden box would not be moved.
    ComboBox1->setCurrentIndex(own);
    // Has to come before DepositChanged, which subtracts the deposit from this text.
    edt_Settlement->setText(IntCmStr(DM->vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency()));
    // The receiver starts out as the orderer, using whatever name and phone were put in before the
    // window is shown; earlier receiver entries are replaced.
    edt_Telephone2->setText(edt_Telephone->text());
    edt_Addressee->setText(edt_Receive->text());
    if (edt_Draufgabe->text().isEmpty())
        edt_Draufgabe->setText(QStringLiteral("0"));
    DepositChanged();
    edt_Draufgabe->setFocus();
    edt_Curr = edt_Draufgabe;
    if (F403_keyboard) {
        F403_keyboard->CurrEdit = edt_Draufgabe;
        F403_keyboard->ShowInCorner(this);
    }
}

// Formats the deposit and works out the remainder from the two texts: a bill of 30000 with a
// deposit of 10000 leaves 20000. The deposit is formatted first so that the subtraction uses what
// the field ends up showing.
void TF631_RegOrder::DepositChanged()
{
    edt_Draufgabe->setText(DepositText(edt_Draufgabe->text()));
    edt_Draufgabe->end(false);
    edt_Remainder->setText(IntCmStr(StrCmInt(edt_Settlement->text()) - StrCmInt(edt_Draufgabe->text())));
}

void TF631_RegOrder::SearchAddress()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    TF635_SearchAddr search(this);
    if (ShowModal(&search) == mrOk) {
        // Read while the search window still exists, as it is destroyed at the end of this method.
        // An empty second part leaves the first alone; otherwise the text of that window's Edit1
        // goes between them. The result replaces the old address.
        const QString second = search.edt_Address2->text();
        edt_Adress->setText(second.isEmpty() ? search.edt_Address1->text()
                                             : search.edt_Address1->text() + search.Edit1->text() + second);
    }
    if (F403_keyboard)
        F403_keyboard->ShowInCorner(this);
}

// Sets the payment option first and closes if the order is booked. After a refusal the option
// stays set while the window remains open, so piSstOption counts together with the result mrOk.
void TF631_RegOrder::Pay(qint8 option)
{
    LogPress((option == 2 ? btn_Moneyaaccounts : btn_Cardcomplex)->Caption());
    piSstOption = option;
    if (ConfirmOrder())
        QDialog::done(mrOk);
}

// The order is booked only after the checks and the staff's yes; a refusal
// keeps every input.
bool TF631_RegOrder::ConfirmOrder()
{
    // Code can change the field without textEdited being sent, so the deposit is formatted again
    // before it is read.
    DepositChanged();
    const Currency bill = StrCmInt(edt_Settlement->text());
    TOrderEntry entry;
    entry.orderer = edt_Receive->text();
    entry.ordererPhone = edt_Telephone->text();
    entry.receiver = edt_Addressee->text();
    entry.receiverPhone = edt_Telephone2->text();
    entry.address = edt_Adress->text();
    entry.memo = memo_Memo->toPlainText();
    entry.kind = Edit1->text();
    entry.store = ComboBox1->currentText();
    entry.taken = Joined(date_Takeover, time_Takeover);
    entry.due = Joined(date_Reservation, time_Reservation);
    entry.deposit = StrCmInt(edt_Draufgabe->text());
    // An empty text means the entry is accepted; otherwise the text itself is the message to show.
    const QString refusal = OrderEntryRefusal(entry, bill);
    if (!refusal.isEmpty()) {
        PosDialog(refusal, dtInfo, 2000);
        return false;
    }
    if (PosDialog(QStringLiteral("예약 하시겠습니까?"), dtYesNo, 0) != mrYes)
        return false;
    // Closed after the yes, so that a refusal or a no leaves the keyboard open for correcting the
    // inputs.
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    if (!BookOrder(*DM, entry, bill)) {
        PosDialog(QStringLiteral("주문을 기록하지 못했습니다."), dtOK, 2000);
        return false;
    }
    return true;
}

// Closing without an order asks first while the bill has lines.
void TF631_RegOrder::done(int result)
{
    // QDialog's reject ends in done too, so Escape outside the tagged inputs and closing the
    // window are asked here as well. Returning without the base call is what keeps the window
    // open.
    if (result != mrOk && DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty()
        && PosDialog(QStringLiteral("주문 예약을 취소 하시겠습니까?"), dtYesNo, 0) != mrYes)
        return;
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    QDialog::done(result);
}

// Moves the bill's cursor ten rows at a time, up for tag 706 and down otherwise. With the table
// closed the press is just logged.
void TF631_RegOrder::Scroll(TTouchControl* Sender)
{
    if (DM->vtb_DTL.Active())
        MoveBy(DM->vtb_DTL, Sender->Tag == 706 ? -10 : 10);
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
}

// Finds the field's object name in the list and moves to the next one. From memo_Memo, index 6, (6
// + 1) % 7 gives 0, so the round starts again at edt_Draufgabe. An unlisted name does nothing. The
// strings have to equal the object names set in the constructor, since findChild looks the widgets
// up by them.
void TF631_RegOrder::NextField(QWidget* from)
{
    static const char* const cycle[] = {"edt_Draufgabe", "edt_Receive",    "edt_Telephone", "edt_Addressee",
                                        "edt_Telephone2", "edt_Adress", "memo_Memo"};
    const int count = int(std::size(cycle));
    for (int i = 0; i < count; ++i) {
        if (from->objectName() != QLatin1String(cycle[i]))
            continue;
        auto* next = findChild<QWidget*>(QLatin1String(cycle[(i + 1) % count]));
        next->setFocus();
        edt_Curr = next;
        if (F403_keyboard) {
            // qobject_cast gives null for the other type, so one of the two targets is set and the
            // other cleared.
            F403_keyboard->CurrEdit = qobject_cast<QLineEdit*>(next);
            F403_keyboard->CurrMemo = qobject_cast<QPlainTextEdit*>(next);
        }
        return;
    }
}

bool TF631_RegOrder::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    const int tag = field ? field->property("Tag").toInt() : 0;
    if (tag >= 1001 && tag <= 1007) {
        if (event->type() == QEvent::MouseButtonRelease) {
            edt_Curr = field;
            if (F403_keyboard) {
                F403_keyboard->CurrEdit = qobject_cast<QLineEdit*>(field);
                F403_keyboard->CurrMemo = qobject_cast<QPlainTextEdit*>(field);
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape is consumed here: passed on, it could reach the dialog and start closing it
            // when the staff meant to empty one field.
            if (key == Qt::Key_Escape) {
                if (auto* e = qobject_cast<QLineEdit*>(field))
                    e->clear();
                else if (auto* m = qobject_cast<QPlainTextEdit*>(field))
                    m->clear();
                // clear() does not raise textEdited, so the deposit's format and the remainder are
                // brought up to date here.
                if (field == edt_Draufgabe)
                    DepositChanged();
                return true;
            }
            if (key == Qt::Key_F24) {
                NextField(field);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
