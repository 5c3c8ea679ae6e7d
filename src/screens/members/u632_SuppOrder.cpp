/*
 * Shows the orders found by a search and carries out what the staff does with one of them:
 * reprint, cancel, deliver, load into the bill, or set and clear its delivery staff. The cursor
 * row of cds_F4104 is the chosen order; RowTouched copies it into the side fields and loads its
 * lines into cds_F4101_dt. Deliver relies on the unsettled text and the open lines as well as on
 * the row, so a row has to be touched first. Restore closes the window with a result and
 * piSstOption, while cancelling and delivering stay here and search again.
 */
#include "screens/members/u632_SuppOrder.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "records/OrderBook.h"
#include "records/PastSaleByKey.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/members/u632_SuppOrderDeliveryEmployees.h"
#include "screens/receipts/u608_Receipt.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include <exception>
#include <memory>

namespace {

const QString kFont = QStringLiteral("NanumGothic");
const QString kProgram = QStringLiteral("F632_SuppOrder");
// The fields copied into cds_F4101_dt; they match the three columns of TavroGrid2, and a new
// column needs its field here too.
const QStringList kLineFields{"IMNAME", "SDQTY", "SDAMT"};

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

void CloseKeyboard()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
}

} // namespace

TF632_SuppOrder::TF632_SuppOrder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F632_SuppOrder"));
    setWindowTitle(QStringLiteral("납 품"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFont, 11));
    setStyleSheet(QStringLiteral("QDialog#F632_SuppOrder { background: #e6eef1; }"));
    auto* title = new QLabel(QStringLiteral("납 품"), this);
    title->setGeometry(20, 8, 300, 44);
    title->setFont(QFont(kFont, 20, QFont::Bold));

    edt_Deliveredsearch = Edit("edt_Deliveredsearch", {20, 58, 480, 40});
    edt_Deliveredsearch->setMaxLength(20);
    btn_Search = Button("btn_Search", QStringLiteral("검 색"), 632301, {506, 58, 100, 40});

    const auto grid = [this](const char* name, const QRect& place, TVirtualTable& table) {
        auto* g = new TTavroGrid(this);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(place);
        g->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                      | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
        g->SetReadOnly(true);
        g->SetDataSource(&table);
        return g;
    };
    grid_Supporderlist = grid("grid_Supporderlist", {20, 106, 620, 240}, cds_F4104);
    const struct {
        const char* field;
        const char* title;
        int width;
    } orderColumns[] = {{"OBNUMB", "주문번호", 75}, {"OBJUPE", "고객명", 103}, {"OBJBDT", "접수일", 90},
                        {"OBYEDT", "예약일", 90},   {"SHAMT", "금 액", 95},     {"OBBIGO", "비 고", 79},
                        {"ABNAME", "배송직원", 71}};
    for (const auto& c : orderColumns)
        grid_Supporderlist->Columns().Add(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // A delivered order is drawn in red.
    grid_Supporderlist->OnDrawColumnCell = [this](TTCustomDBGrid*, const QRect& rect, int dataCol, TColumn& column,
                                                  TTCustomGrid::TGridDrawState state) {
        const TRecordView* row = grid_Supporderlist->DrawingRecord();
        TGridCanvas* canvas = grid_Supporderlist->Canvas();
        // With the year first, as in the literal, comparing as text also orders by time:
        // "2024-05-01 10:00:00" turns red, while an empty value or one from 1900 compares lower
        // and keeps the normal drawing. The row is the one being painted, which need not be the
        // cursor row.
        if (!row || !canvas || row->AsString(QStringLiteral("SDMCDT")) <= QLatin1String("2000-01-01 00:00:00"))
            return;
        canvas->FontColor = clRed;
        grid_Supporderlist->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    grid_Supporderlist->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        RowTouched();
    };
    btn_Up = Button("btn_Up", QStringLiteral("▲"), 706, {646, 106, 56, 116});
    btn_Down = Button("btn_Down", QStringLiteral("▼"), 707, {646, 230, 56, 116});

    TavroGrid2 = grid("TavroGrid2", {20, 354, 340, 130}, cds_F4101_dt);
    TavroGrid2->Columns().Add(QStringLiteral("IMNAME"), QStringLiteral("제품명"), 157);
    TavroGrid2->Columns().Add(QStringLiteral("SDQTY"), QStringLiteral("수 량"), 57);
    TavroGrid2->Columns().Add(QStringLiteral("SDAMT"), QStringLiteral("금 액"), 97);
    TavroImgBtn1 = Button("TavroImgBtn1", QStringLiteral("▲"), 706, {366, 354, 56, 62});
    TavroImgBtn2 = Button("TavroImgBtn2", QStringLiteral("▼"), 707, {366, 422, 56, 62});
    for (TTavroImgBtn* b : {btn_Up, btn_Down, TavroImgBtn1, TavroImgBtn2})
        b->OnMouseUp = [this, b](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { Scroll(b); };

    const auto field = [this](const char* caption, const char* name, int y) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setGeometry(712, y, 100, 36);
        QLineEdit* e = Edit(name, {812, y, 196, 36});
        e->setEnabled(false);
        return e;
    };
    edt_Receive = field("받는분", "edt_Receive", 106);
    edt_Telephone = field("전화 번호", "edt_Telephone", 148);
    edt_Adress = field("주  소", "edt_Adress", 190);
    edt_Memo = field("메  모", "edt_Memo", 232);
    edt_settlement = field("결 제 금 액:", "edt_settlement", 290);
    edt_Sensu = field("계   약   금:", "edt_Sensu", 332);
    edt_Unsettled = field("미결제 잔액:", "edt_Unsettled", 374);
    for (QLineEdit* money : {edt_settlement, edt_Sensu, edt_Unsettled}) {
        // Deliver compares the unsettled text with "0". This start value alone does not allow a
        // delivery, because Deliver also needs the lines table open.
        money->setText(QStringLiteral("0"));
        money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        money->setReadOnly(true);
    }
    // Hidden copies of fields of the touched order. Edit2 takes its OBNUMB, and the two delivery
    // staff buttons treat an empty Edit2 as no order chosen.
    Edit1 = Edit("Edit1", {0, 0, 10, 10});
    Edit2 = Edit("Edit2", {0, 0, 10, 10});
    Edit3 = Edit("Edit3", {0, 0, 10, 10});
    Edit5 = Edit("Edit5", {0, 0, 10, 10});
    for (QLineEdit* hidden : {Edit1, Edit2, Edit3, Edit5})
        hidden->hide();

    // Everything lies above the on-screen keyboard or in the column right
    // of it.
    btn_Reissue = Button("btn_Reissue", QStringLiteral("재발행"), 632302, {430, 420, 140, 56});
    btn_OrderCancel = Button("btn_OrderCancel", QStringLiteral(" 주문 취소"), 632303, {576, 420, 140, 56});
    btn_OrderModify = Button("btn_OrderModify", QStringLiteral(" 주문 수정"), 632307, {722, 420, 140, 56});
    btn_Supply = Button("btn_Supply", QStringLiteral(" 납 품"), 632306, {868, 420, 140, 56});
    btn_Cash = Button("btn_Cash", QStringLiteral(" 현금 결제"), 632304, {888, 494, 126, 60});
    btn_Card = Button("btn_Card", QStringLiteral(" 카드 / 복합"), 632305, {888, 560, 126, 60});
    // These seven share one handler that picks the action by tag, so a tag has to match its case
    // in ActionClick.
    for (TTavroImgBtn* b : {btn_Search, btn_Reissue, btn_OrderCancel, btn_OrderModify, btn_Supply, btn_Cash, btn_Card})
        b->OnClick = [this, b](TTouchControl*) { ActionClick(b); };
    btn_Delivery = Button("btn_Delivery", QStringLiteral(" 배송직원선택"), 0, {888, 634, 126, 56});
    btn_DeliveryEnd = Button("btn_DeliveryEnd", QStringLiteral(" 배송직원해제"), 0, {888, 696, 126, 56});
    btn_Delivery->OnClick = [this](TTouchControl*) { btn_DeliveryClick(); };
    btn_DeliveryEnd->OnClick = [this](TTouchControl*) { btn_DeliveryEndClick(); };
    btnClose = Button("btnClose", QStringLiteral("닫 기"), -1, {900, 8, 110, 44});
    btnClose->OnClick = [this](TTouchControl*) {
        LogPress(btnClose->Caption());
        done(mrCancel);
    };
}

QLineEdit* TF632_SuppOrder::Edit(const char* name, const QRect& place)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(place);
    e->setFont(QFont(kFont, 13));
    e->installEventFilter(this);
    return e;
}

TTavroImgBtn* TF632_SuppOrder::Button(const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* b = new TTavroImgBtn(this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

void TF632_SuppOrder::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF632_SuppOrder:") + caption);
}

// btn_Supply and the delivery staff buttons are not switched here. Visible does not mean usable:
// after a search without hits the buttons show, and their actions check HasOrders themselves.
void TF632_SuppOrder::ShowActions(bool shown)
{
    for (TTavroImgBtn* b : {btn_Reissue, btn_OrderCancel, btn_Cash, btn_Card, btn_OrderModify})
        b->setVisible(shown);
}

void TF632_SuppOrder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Hidden before Search, which shows them again if it succeeds; in the other order a good
    // search would end with the buttons hidden.
    ShowActions(false);
    edt_Deliveredsearch->setFocus();
    edt_Curr = edt_Deliveredsearch;
    Search();
    piSstOption = 0;
    if (F403_keyboard) {
        F403_keyboard->CurrEdit = edt_Deliveredsearch;
        F403_keyboard->ShowInCorner(this);
    }
}

void TF632_SuppOrder::done(int result)
{
    CloseKeyboard();
    QDialog::done(result);
}

// Guards the actions that read the cursor row: OrderRowOf is called after this returned true.
// Active is tested first, so a list not yet filled counts as having no orders.
bool TF632_SuppOrder::HasOrders()
{
    return cds_F4104.Active() && !cds_F4104.IsEmpty();
}

// The list keeps its last state when the search fails.
void TF632_SuppOrder::Search()
{
    try {
        // SearchOrders runs to its end before FillTable starts, so an error in it leaves the table
        // untouched; ShowActions is reached when both succeed. The side fields are not refreshed
        // here, which is why cancelling and delivering call RowTouched afterwards.
        FillTable(cds_F4104, SearchOrders(*DM, edt_Deliveredsearch->text()), kOrderSearchFields);
        ShowActions(true);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F632_SuppOrder.Search Error :") + ErrorText(e));
        PosDialog(QStringLiteral("주문 내역을 검색하지 못했습니다."), dtOK, 2000);
    }
}

void TF632_SuppOrder::LoadLines()
{
    if (!HasOrders()) {
        // A closed table stands for no lines; Deliver reads Active on it to decide whether it may
        // go on.
        cds_F4101_dt.Close();
        return;
    }
    try {
        FillTable(cds_F4101_dt, OrderLines(*DM, OrderRowOf(cds_F4104)), kLineFields);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F632_SuppOrder.LoadLines Error :") + ErrorText(e));
        // Closes the table so that the lines of the order touched before do not stay beside the
        // new one, and Deliver refuses.
        cds_F4101_dt.Close();
        PosDialog(QStringLiteral("주문 품목을 불러오지 못했습니다."), dtOK, 2000);
    }
}

// The touched order's lines, receiver and money.
void TF632_SuppOrder::RowTouched()
{
    LoadLines();
    // With no order the fields are emptied, and the empty Edit2 makes the delivery staff buttons
    // refuse.
    if (!HasOrders()) {
        for (QLineEdit* e : {edt_Receive, edt_Telephone, edt_Adress, edt_Memo, Edit2, Edit3})
            e->clear();
        edt_settlement->setText(QStringLiteral("0"));
        edt_Sensu->setText(QStringLiteral("0"));
        edt_Unsettled->setText(QStringLiteral("0"));
        return;
    }
    const auto f = [this](const char* name) { return cds_F4104.FieldByName(QLatin1String(name)).AsString(); };
    edt_Receive->setText(f("OBRPER"));
    edt_Telephone->setText(f("OBJUMB"));
    edt_Adress->setText(f("OBADDR"));
    edt_Memo->setText(f("OBBIGO"));
    Edit1->setText(f("SHNUMB"));
    Edit2->setText(f("OBNUMB"));
    Edit3->setText(f("OBJUPE"));
    // A text comparison: a value such as "1900-01-01 00:00:00", or an empty one, sorts before 1991
    // and leaves Edit5 empty, while "2024-05-01 10:00:00" is kept.
    Edit5->setText(f("SDMCDT") < QLatin1String("1991-01-01") ? QString() : f("SDMCDT"));
    const TOrderRow row = OrderRowOf(cds_F4104);
    edt_settlement->setText(IntCmStr(row.amount));
    edt_Sensu->setText(IntCmStr(row.settled));
    // Deliver later compares this text with "0", so zero has to be formatted as just that.
    edt_Unsettled->setText(IntCmStr(row.Unsettled()));
}

// Serves both pairs of buttons: the sender's identity picks list and step, its tag the direction.
// btn_Down moves the orders by 1 * 7 = 7 rows, TavroImgBtn1 the lines by -1 * 10 = -10.
void TF632_SuppOrder::Scroll(TTavroImgBtn* Sender)
{
    const bool orders = Sender == btn_Up || Sender == btn_Down;
    TTavroGrid* grid = orders ? grid_Supporderlist : TavroGrid2;
    TVirtualTable& table = orders ? cds_F4104 : cds_F4101_dt;
    grid->setFocus();
    if (table.Active())
        MoveBy(table, (Sender->Tag == 706 ? -1 : 1) * (orders ? 7 : 10));
    LogPress(Sender->Caption());
}

void TF632_SuppOrder::ActionClick(TTavroImgBtn* Sender)
{
    // Taken before the action and logged after it, so the press appears in the log once the action
    // has ended; an unknown tag leaves without a log line.
    const QString caption = Sender->Caption();
    switch (Sender->Tag) {
    case 632301:
        Search();
        break;
    case 632302:
        Reprint();
        break;
    case 632303:
        CancelOrder();
        break;
    case 632304:
        // Result 8 goes with a payment option, 2 for btn_Cash or 3 for btn_Card; btn_OrderModify
        // ends with result 9 and option 0.
        Restore(8, 2);
        break;
    case 632305:
        Restore(8, 3);
        break;
    case 632306:
        Deliver();
        break;
    case 632307:
        Restore(9, 0);
        break;
    default:
        return;
    }
    LogPress(caption);
}

void TF632_SuppOrder::Reprint()
{
    if (!HasOrders())
        return;
    const TOrderRow row = OrderRowOf(cds_F4104);
    try {
        if (!OpenPastSaleByKey(*DM, {row.buut, row.poid, row.date, row.numb}, row.barcode)) {
            PosDialog(QStringLiteral("영수증을 찾지 못했습니다."), dtOK, 2000);
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F632_SuppOrder.FindRcpt Error :") + ErrorText(e));
        PosDialog(QStringLiteral("영수증을 불러오지 못했습니다."), dtOK, 2000);
        return;
    }
    // Uses the shared receipt window if there is one. Otherwise a temporary one is made, and own
    // deletes it when the method returns; receipts merely points at whichever is used.
    std::unique_ptr<TF608_Receipt> own;
    TF608_Receipt* receipts = F608_Receipt;
    if (!receipts) {
        own = std::make_unique<TF608_Receipt>(this);
        receipts = own.get();
    }
    receipts->PrintReceipt(1, false);
}

// The bill holds the order for the sale screen, or stays empty when any
// step failed.
void TF632_SuppOrder::Restore(int result, qint8 option)
{
    if (!HasOrders())
        return;
    TOrderSlot slot;
    // On failure the window stays open and piSstOption is unchanged, so no result is given for an
    // order that did not load fully.
    if (!RestoreOrder(*DM, OrderRowOf(cds_F4104), false, slot)) {
        PosDialog(QStringLiteral("주문 내역을 모두 불러오지 못해 작업하지 않았습니다. 다시 작업하시기 바랍니다."), dtOK,
                  3000);
        return;
    }
    piSstOption = option;
    done(result);
}

void TF632_SuppOrder::CancelOrder()
{
    if (!HasOrders())
        return;
    // The right is checked before the question. A refused check is undone at once; after a granted
    // one the guard below does it.
    if (!DM->CheckLogin(5, gConfig.CbSaleReturn)) {
        DM->UnCheckLogin();
        return;
    }
    // Its destructor gives the right back on each return from here, including a no, a failed
    // cancel and the refresh at the end, so new returns need no call of their own.
    struct TRightHeld {
        ~TRightHeld() { DM->UnCheckLogin(); }
    } right;
    if (PosDialog(QStringLiteral("선택된 주문 내역을 취소 처리 하시겠습니까?"), dtYesNo, 0) != mrYes)
        return;
    QString message;
    // The leading :: picks the free function; without it the name would mean this method.
    switch (::CancelOrder(*DM, OrderRowOf(cds_F4104), message)) {
    case TCancelResult::Done:
        break;
    case TCancelResult::NotLoaded:
        PosDialog(QStringLiteral("주문 내역을 모두 불러오지 못해 작업하지 않았습니다. 다시 작업하시기 바랍니다."), dtOK,
                  3000);
        return;
    case TCancelResult::NotCancelled:
        PosDialog(QStringLiteral("결제 취소가 실패했습니다.(") + message + QStringLiteral(")"), dtOK, 3000);
        return;
    // Unlike the two cases above this goes on to the refresh: the payment is already cancelled, so
    // the list has to be read again as after success.
    case TCancelResult::NotStored:
        PosDialog(QStringLiteral("취소 내역을 저장하지 못했습니다. 결제는 이미 취소되었으니 관리자에게 문의하시기 바랍니다."),
                  dtOK);
        break;
    }
    Search();
    RowTouched();
}

void TF632_SuppOrder::Deliver()
{
    if (!HasOrders())
        return;
    const TOrderRow row = OrderRowOf(cds_F4104);
    if (row.IsDelivered()) {
        PosDialog(QStringLiteral("이미 납품 처리되었습니다"), dtInfo, 2000);
        return;
    }
    const bool lines = cds_F4101_dt.Active();
    QString type;
    // With the lines open, an unsettled "0" gives type "001" after a simple question; another
    // amount, say 20000, gives "006" after a question that warns of the open balance. Closed lines
    // or an empty text are refused.
    if (edt_Unsettled->text() == u"0" && lines) {
        if (PosDialog(QStringLiteral("납품 하시겠습니까?"), dtYesNo, 0) != mrYes)
            return;
        type = QStringLiteral("001");
    } else if (!edt_Unsettled->text().isEmpty() && lines) {
        if (PosDialog(QStringLiteral("아직 미결제 잔액이 남아있습니다. 그래도 납품 하시겠습니까?"), dtYesNo, 0) != mrYes)
            return;
        type = QStringLiteral("006");
    } else {
        PosDialog(QStringLiteral("납품 할 수 없습니다."), dtInfo, 2000);
        return;
    }
    try {
        DeliverOrder(*DM, row, type, kProgram);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F632_SuppOrder.Deliver Error :") + ErrorText(e));
        PosDialog(QStringLiteral("납품을 기록하지 못했습니다."), dtOK, 2000);
        return;
    }
    Search();
    RowTouched();
}

void TF632_SuppOrder::btn_DeliveryClick()
{
    LogPress(btn_Delivery->Caption());
    // Edit2 shows that a row was touched, HasOrders that the list still has one; both are needed
    // before the key is read.
    if (Edit2->text().isEmpty() || !HasOrders()) {
        PosDialog(QStringLiteral("주문내역을 먼저 선택해 주세요!"), dtInfo, 2000);
        return;
    }
    TF632_SuppOrderDeliveryEmployees dispatch(this);
    const auto f = [this](const char* name) { return cds_F4104.FieldByName(QLatin1String(name)).AsString(); };
    dispatch.CMCD = f("OBCMCD");
    dispatch.BUUT = f("OBBUUT");
    dispatch.POSID = f("OBPOID");
    dispatch.DATE = f("OBDATE");
    dispatch.NUMB = f("OBNUMB").toInt();
    // The result is not looked at: the list is searched again in either case, so a change of staff
    // made there shows up.
    ShowModal(&dispatch);
    Search();
}

void TF632_SuppOrder::btn_DeliveryEndClick()
{
    LogPress(btn_DeliveryEnd->Caption());
    if (Edit2->text().isEmpty() || !HasOrders()) {
        PosDialog(QStringLiteral("주문내역을 먼저 선택해 주세요!"), dtInfo, 2000);
        return;
    }
    if (PosDialog(QStringLiteral("배송직원을 해제 하시겠습니까?"), dtYesNo, 0) != mrYes)
        return;
    const TOrderRow row = OrderRowOf(cds_F4104);
    try {
        // The empty string stands in the place of the staff member, which clears the assignment.
        // The ob fields are the order's key; Reprint uses the other set, the key of the sale.
        SetDeliveryStaff(*DM, row.obBuut, row.obPoid, row.obDate, row.obNumb, QString(), QStringLiteral("1"), kProgram);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F632_SuppOrder.btn_DeliveryEnd Error :") + ErrorText(e));
        PosDialog(QStringLiteral("배송직원을 해제하지 못했습니다."), dtOK, 2000);
        return;
    }
    Search();
}

bool TF632_SuppOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edt_Deliveredsearch) {
        if (event->type() == QEvent::MouseButtonRelease) {
            edt_Curr = edt_Deliveredsearch;
            // Selects the old text so that the next typing replaces it.
            edt_Deliveredsearch->selectAll();
            if (F403_keyboard)
                F403_keyboard->CurrEdit = edt_Deliveredsearch;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape empties a filled search; in an empty one it closes the book.
            if (key == Qt::Key_Escape && !edt_Deliveredsearch->text().isEmpty()) {
                edt_Deliveredsearch->clear();
                return true;
            }
            // Consumed after the search so that Enter does not travel on to the dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Search();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
