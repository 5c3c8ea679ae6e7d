/*
 * Changes a member's points by hand or from a receipt. One entry field is current at a time; the
 * pad types into it, and a change there recalculates its counterpart, while texts the screen sets
 * through Write cause no recalculation. Record checks the entry, obtains the confirming staff
 * member and stores the change, after which the result dialog reads the outcome from this screen's
 * fields. The hidden edits carry state between these steps: direction, new balance, the receipt's
 * member and the member's store.
 */
#include "screens/members/u629_ProcessPoint.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "records/ManualPoints.h"
#include "screens/members/PointRates.h"
#include "screens/members/u629_PointCat1.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <exception>

namespace {

const QString kFont = QStringLiteral("NanumGothic");
const QString kLookup = QStringLiteral("GP_SELECT_F4100_ProcessPoint_Search");
// Marks the field the pad types into; MakeCurrent takes it off the previous one.
const QString kHighlight = QStringLiteral("background: #FFDFFF;");   // FFFFDF in blue-green-red order

// The Tags tell btn_PointClick which way the points go; that handler also serves the two closing
// buttons, whose Tag is -1.
constexpr int kAdd = 629301;
constexpr int kTake = 629302;

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Seven significant digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a
// double but is written as "0.1".
QString Rate(float value)
{
    return QString::number(double(value), 'g', 7);
}

} // namespace

TF629_ProcessPoint::TF629_ProcessPoint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F629_ProcessPoint"));
    setWindowTitle(QStringLiteral("고객포인트추가/감소"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(800, 600);
    setFont(QFont(kFont, 12));
    setStyleSheet(QStringLiteral("QDialog#F629_ProcessPoint { background: #e9eef5; }"));
    Build();
}

// Picks the local database or the head office for the lookups and the record, and decides whether
// a stored change still has to be copied locally.
bool TF629_ProcessPoint::Local()
{
    return gConfig.localyn == u"1";
}

// The "Tag" property steers PadEnter to the next field. The event filter goes on each edit made
// here, but eventFilter acts only on the four entry fields.
QLineEdit* TF629_ProcessPoint::Edit(const char* name, int tag, const QRect& place)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(place);
    e->setFont(QFont(kFont, 14));
    e->setProperty("Tag", tag);
    e->installEventFilter(this);
    return e;
}

TTavroImgBtn* TF629_ProcessPoint::Button(const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* b = new TTavroImgBtn(this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

void TF629_ProcessPoint::Build()
{
    auto* title = new QLabel(QStringLiteral("고객포인트 추가/감소"), this);
    title->setGeometry(20, 8, 400, 40);
    title->setFont(QFont(kFont, 18, QFont::Bold));
    const auto caption = [this](const QString& text, const QRect& place) {
        auto* l = new QLabel(text, this);
        l->setGeometry(place);
    };
    caption(QStringLiteral("고객명"), {20, 60, 110, 36});
    edt_Customerpoint = Edit("edt_Customerpoint", 0, {130, 60, 200, 36});
    edt_Customerpoint->setEnabled(false);
    caption(QStringLiteral("잔여포인트"), {20, 102, 110, 36});
    edt_Pointremainder = Edit("edt_Pointremainder", 0, {130, 102, 200, 36});
    edt_Pointremainder->setEnabled(false);
    caption(QStringLiteral("적   립   율"), {20, 144, 110, 36});
    lab_WonPointSave = Edit("lab_WonPointSave", 200, {130, 144, 170, 36});
    caption(QStringLiteral("%"), {306, 144, 24, 36});
    caption(QStringLiteral("금        액"), {20, 186, 110, 36});
    edt_Wone = Edit("edt_Wone", 100, {130, 186, 170, 36});
    caption(QStringLiteral("원"), {306, 186, 24, 36});
    caption(QStringLiteral("적립  포인트"), {20, 228, 110, 36});
    edt_Jem = Edit("edt_Jem", 200, {130, 228, 170, 36});
    caption(QStringLiteral("점"), {306, 228, 24, 36});
    caption(QStringLiteral("영수증바코드"), {20, 270, 110, 36});
    edt_Barcode = Edit("edt_Barcode", 300, {130, 270, 200, 36});
    for (QLineEdit* e : {lab_WonPointSave, edt_Wone, edt_Jem, edt_Barcode})
        e->setStyleSheet(QString());
    // textChanged is needed rather than textEdited because the pad changes the fields with
    // setText, which textEdited doesn't report. The price is that the screen's own writes arrive
    // too, so each handler checks writing_ first.
    connect(edt_Wone, &QLineEdit::textChanged, this, [this] { AmountChanged(); });
    connect(edt_Jem, &QLineEdit::textChanged, this, [this] { PointsChanged(); });
    connect(lab_WonPointSave, &QLineEdit::textChanged, this, [this] { RateChanged(); });

    cbxBigo = new QComboBox(this);
    cbxBigo->setObjectName(QStringLiteral("cbxBigo"));
    cbxBigo->setGeometry(20, 316, 310, 36);
    cbxBigo->addItems({QStringLiteral("신규회원등록"), QStringLiteral("포인트 미적립"), QStringLiteral("상품권 잔액 환불"),
                       QStringLiteral("선입금"), QStringLiteral("고객불만해소"), QStringLiteral("환불후 차액 적립"),
                       QStringLiteral("계산오류로 인한 포인트 적립"), QStringLiteral("기타")});
    cbxBigo->setPlaceholderText(QStringLiteral("포인트적립 사유"));
    cbxBigo->setCurrentIndex(-1);
    memo_Pointprco = new QPlainTextEdit(this);
    memo_Pointprco->setObjectName(QStringLiteral("memo_Pointprco"));
    memo_Pointprco->setGeometry(20, 362, 310, 150);
    memo_Pointprco->setReadOnly(true);

    pcpCashbtn = Button("pcpCashbtn", QStringLiteral("현금"), 0, {350, 60, 130, 50});
    pcpCashbillBtn = Button("pcpCashbillBtn", QStringLiteral("현금영수증"), 0, {490, 60, 140, 50});
    pcpCardBtn = Button("pcpCardBtn", QStringLiteral("카드"), 0, {640, 60, 130, 50});
    for (TTavroImgBtn* b : {pcpCashbtn, pcpCashbillBtn, pcpCardBtn})
        b->OnMouseUp = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { RateButton(s); };

    // The pad: 7 8 9 / 4 5 6 / 1 2 3 / CLR 0 ←, then Enter, 확인, 취소.
    const int order[10][2] = {{3, 1}, {2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}};
    // The table gives row and column for each digit. 7 is {0, 0} and sits at 350, 124; 0 is {3, 1}
    // and sits at 450, 334, between CLR and the arrow.
    for (int d = 0; d < 10; ++d) {
        const QByteArray name = d == 1 ? QByteArray("bnt1") : "btn" + QByteArray::number(d);
        digits[d] = Button(name.constData(), QString::number(d), d,
                           {350 + order[d][1] * 100, 124 + order[d][0] * 70, 94, 64});
        digits[d]->OnMouseUp = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { PadDigit(s); };
    }
    btnClr = Button("btnClr", QStringLiteral("CLR"), 0, {350, 334, 94, 64});
    btnClr->OnMouseUp = [this](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { PadClear(); };
    btn_ghktkfvy = Button("btn_ghktkfvy", QStringLiteral("←"), 0, {550, 334, 94, 64});
    btn_ghktkfvy->OnMouseUp = [this](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { PadBack(); };
    btn_Enter = Button("btn_Enter", QStringLiteral("Enter"), 0, {650, 124, 120, 134});
    btn_Enter->OnClick = [this](TTouchControl*) { PadEnter(); };
    btn_Ok = Button("btn_Ok", QStringLiteral("확 인"), -1, {650, 264, 120, 64});
    btn_Cancel = Button("btn_Cancel", QStringLiteral("취 소"), 0, {650, 334, 120, 64});
    btn_Cancel->OnClick = [this](TTouchControl*) { LogPress(btn_Cancel->Caption()); };
    btn_Pointup = Button("btn_Pointup", QStringLiteral("증 가"), kAdd, {350, 420, 205, 80});
    // The Hint is copied to Edit1 after a stored change, where the result dialog reads it as the
    // direction.
    btn_Pointup->Hint = QStringLiteral("1");
    btn_Pointdown = Button("btn_Pointdown", QStringLiteral("감 소"), kTake, {565, 420, 205, 80});
    btn_Pointdown->Hint = QStringLiteral("2");
    btnClose = Button("btnClose", QStringLiteral("닫 기"), -1, {690, 8, 90, 40});
    // Four buttons share one handler, which tells them apart by Tag alone.
    for (TTavroImgBtn* b : {btn_Pointup, btn_Pointdown, btn_Ok, btnClose})
        b->OnClick = [this](TTouchControl* s) { btn_PointClick(s); };

    // Never shown. Edit1 holds the direction, Edit2 the new balance, Edit3 the member found on the
    // receipt and Edit5 the store code that came with the member.
    Edit1 = Edit("Edit1", 0, {0, 0, 10, 10});
    Edit2 = Edit("Edit2", 0, {0, 0, 10, 10});
    Edit3 = Edit("Edit3", 0, {0, 0, 10, 10});
    Edit5 = Edit("Edit5", 0, {0, 0, 10, 10});
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit5})
        e->hide();
}

void TF629_ProcessPoint::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Runs at each showing and again after a stored change when staff go on, so the balance comes from
// the database and isn't carried over. A failed read is reported, and the rate and the current
// field are still set.
void TF629_ProcessPoint::FormShow()
{
    try {
        const QString member = DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
        const TProcParams params{Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                 Param(QStringLiteral("Edit4"), member),
                                 Param(QStringLiteral("edt_Customerpoint"), QString()),
                                 Param(QStringLiteral("edt_Barcode"), QString()), Param(QStringLiteral("OPTION"), 1)};
        // The lookup procedure finds a member with OPTION 1 and a receipt with OPTION 0; the
        // search values not used are sent empty.
        TRowSet rows = Local() ? DM->LocalProc(kLookup + QStringLiteral("_local"), params) : DM->ServerProc(kLookup, params);
        if (rows.RowCount() == 1) {
            rows.First();
            // Record compares this store code with the terminal's own when points aren't shared
            // between stores.
            Write(Edit5, rows.FieldByName(QStringLiteral("ABBUUT")).AsString());
            Write(edt_Customerpoint, rows.FieldByName(QStringLiteral("ABNAME")).AsString());
            Write(edt_Pointremainder, QString::number(rows.FieldByName(QStringLiteral("ABPJAN")).AsLargeInt()));
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF629_ProcessPoint.FormShow Error:") + ErrorText(e));
        PosDialog(QStringLiteral("고객 포인트를 읽지 못했습니다."), dtInfo, 2000);
    }
    // The rate starts at 5 and gives way to a configured one only if PtMode isn't '0': the cash
    // rate first, then the card rate if the cash rate is zero. With both zero it stays 5.
    QString rate = QStringLiteral("5");
    if (gConfig.PtMode != u'0') {
        if (gConfig.PtStoreCash != 0)
            rate = Rate(gConfig.PtStoreCash);
        else if (gConfig.PtStoreCard != 0)
            rate = Rate(gConfig.PtStoreCard);
    }
    Write(lab_WonPointSave, rate);
    MakeCurrent(edt_Barcode);
}

// setText emits textChanged before it returns, so the flag covers exactly the handlers this write
// sets off. Without it, writing points from an amount would recalculate the amount from those
// points.
void TF629_ProcessPoint::Write(QLineEdit* edit, const QString& text)
{
    writing_ = true;
    edit->setText(text);
    writing_ = false;
}

void TF629_ProcessPoint::MakeCurrent(QLineEdit* edit)
{
    if (edt_Pointpoint && edt_Pointpoint != edit)
        edt_Pointpoint->setStyleSheet(QString());
    // Set before the focus moves. setFocus sends a FocusIn event through eventFilter, which would
    // call this method again if the field weren't already the current one.
    edt_Pointpoint = edit;
    edit->setStyleSheet(kHighlight);
    edit->setFocus();
}

bool TF629_ProcessPoint::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const bool entry = edit == lab_WonPointSave || edit == edt_Wone || edit == edt_Jem || edit == edt_Barcode;
    // Keeps the current field in step when focus moves by the keyboard; a field that is already
    // current is left alone.
    if (entry && event->type() == QEvent::FocusIn && edit != edt_Pointpoint)
        MakeCurrent(edit);
    if (entry && event->type() == QEvent::MouseButtonRelease) {
        MakeCurrent(edit);
        // Selecting on release lets the next digit replace the old value, as the press itself has
        // already placed the cursor.
        edit->selectAll();
        LogPress(edit->text());
    }
    if (edit == edt_Barcode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from the dialog, where Enter could press a default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ReceiptLookup();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Conversions run for what staff enter in the current edit, never for what
// the screen writes itself.
void TF629_ProcessPoint::AmountChanged()
{
    // The check on the current field keeps the conversion one way: the field staff are working in
    // is the source and its counterpart the result.
    if (writing_ || edt_Pointpoint != edt_Wone)
        return;
    const qint64 points = PointsForAmount(WholeNumber(edt_Wone->text()), lab_WonPointSave->text());
    if (points != 0)
        Write(edt_Jem, QString::number(points));
    WonJem();
}

// The reverse of AmountChanged: the points entered are turned into an amount at the rate shown.
// WonJem comes last so that it checks both the typed figure and the derived one.
void TF629_ProcessPoint::PointsChanged()
{
    if (writing_ || edt_Pointpoint != edt_Jem)
        return;
    const qint64 amount = AmountForPoints(WholeNumber(edt_Jem->text()), lab_WonPointSave->text());
    if (amount != 0)
        Write(edt_Wone, QString::number(amount));
    WonJem();
}

void TF629_ProcessPoint::RateChanged()
{
    if (writing_ || edt_Pointpoint != lab_WonPointSave)
        return;
    // RateUnits counts 10000 units to one percent, so 100 percent is 1000000 units and is still
    // accepted. Above that nothing is recalculated and the rate field stays current.
    if (RateUnits(lab_WonPointSave->text()) > 100 * 10000) {
        PosDialog(QStringLiteral("적립율은 100까지만 가능합니다."), dtInfo, 3000);
        MakeCurrent(lab_WonPointSave);
        return;
    }
    // A new rate changes the points and keeps the amount.
    const qint64 points = PointsForAmount(WholeNumber(edt_Wone->text()), lab_WonPointSave->text());
    if (points != 0)
        Write(edt_Jem, QString::number(points));
    WonJem();
}

void TF629_ProcessPoint::RateButton(TTouchControl* Sender)
{
    const float rate = Sender == pcpCashbtn ? gConfig.PtStoreCash
                       : Sender == pcpCashbillBtn ? gConfig.cashbillrt
                                                  : gConfig.PtStoreCard;
    Write(lab_WonPointSave, Rate(rate));
    // Write has silenced RateChanged, so the conversion is called directly. It takes effect only
    // while the amount is the current field.
    AmountChanged();
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
}

// The size limits: an amount of eight places and points of six.
void TF629_ProcessPoint::WonJem()
{
    // The limit is on length, so 99999999 with eight digits passes and 100000000 with nine is cut
    // back. The points check follows, so that it also sees points derived from the capped amount.
    if (CodePage::byteLength(edt_Wone->text()) > 8) {
        PosDialog(QStringLiteral("최대 99,999,999원 까지만 가능합니다"), dtInfo, 3000);
        MakeCurrent(edt_Wone);
        Write(edt_Wone, QStringLiteral("99999999"));
        // the capped amount converts as a typed one
        const qint64 points = PointsForAmount(99999999, lab_WonPointSave->text());
        if (points != 0)
            Write(edt_Jem, QString::number(points));
    }
    if (CodePage::byteLength(edt_Jem->text()) > 6) {
        PosDialog(QStringLiteral("최대 999,999점 까지만 가능합니다"), dtInfo, 3000);
        MakeCurrent(edt_Jem);
        Write(edt_Jem, QStringLiteral("999999"));
    }
}

// Fills amount and points from a receipt's barcode, on Enter in that field. Record later takes the
// barcode as a change by receipt but needs an amount or points as well, so this lookup normally
// comes first.
void TF629_ProcessPoint::ReceiptLookup()
{
    const QString barcode = edt_Barcode->text().trimmed();
    if (barcode.isEmpty()) {
        PosDialog(QStringLiteral("영수증바코드를 반드시 입력바랍니다."), dtInfo, 2000);
        return;
    }
    // A code of fewer than 12 characters is ignored without a message.
    if (barcode.size() < 12)
        return;
    try {
        const TProcParams params{Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                 Param(QStringLiteral("Edit4"), QString()),
                                 Param(QStringLiteral("edt_Customerpoint"), QString()),
                                 Param(QStringLiteral("edt_Barcode"), barcode), Param(QStringLiteral("OPTION"), 0)};
        TRowSet rows = Local() ? DM->LocalProc(kLookup + QStringLiteral("_local"), params) : DM->ServerProc(kLookup, params);
        if (rows.IsEmpty()) {
            // An unknown receipt clears what an earlier one filled in, so its figures can't be
            // recorded under the new barcode.
            Write(edt_Wone, QString());
            Write(edt_Jem, QString());
            Edit3->clear();
            PosDialog(QStringLiteral("존재하지 않는 영수증바코드입니다."), dtInfo, 3000);
            return;
        }
        rows.First();
        const QString member = rows.FieldByName(QStringLiteral("SHADNB")).AsString().trimmed();
        const qint64 points = rows.FieldByName(QStringLiteral("SHJPOI")).AsLargeInt();
        // A receipt counts as already credited only when it has both a member and points; with
        // either missing its figures are loaded.
        if (!member.isEmpty() && points != 0) {
            PosDialog(QStringLiteral("이미 포인트 적립된 영수증입니다."), dtInfo, 3000);
            return;
        }
        Write(edt_Wone, QString::number(rows.FieldByName(QStringLiteral("SHAMT")).AsLargeInt()));
        Write(edt_Jem, QString::number(points));
        // Kept for a decrease by receipt, which Record refuses when the receipt has no member.
        Edit3->setText(member);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF629_ProcessPoint.ReceiptLookup Error:") + ErrorText(e));
        PosDialog(QStringLiteral("영수증을 조회하지 못했습니다."), dtInfo, 2000);
    }
}

void TF629_ProcessPoint::PadDigit(TTouchControl* Sender)
{
    if (edt_Pointpoint) {
        // With 10000 selected, pressing 7 gives 7; with nothing selected it gives 100007. The
        // digit goes to the end wherever the cursor stands, and the conversions run as for typed
        // text.
        if (edt_Pointpoint->hasSelectedText())
            edt_Pointpoint->del();   // the selected text goes first
        edt_Pointpoint->setText(edt_Pointpoint->text() + QString::number(Sender->Tag));
    }
    LogPress(QString());
}

void TF629_ProcessPoint::PadClear()
{
    if (edt_Pointpoint)
        edt_Pointpoint->clear();
    LogPress(QString());
}

void TF629_ProcessPoint::PadBack()
{
    // chopped must not be asked for more characters than the text has, so an empty field removes
    // none.
    if (edt_Pointpoint)
        edt_Pointpoint->setText(edt_Pointpoint->text().chopped(edt_Pointpoint->text().isEmpty() ? 0 : 1));
    // The line is logged without a key name, here and for the digits and CLR.
    LogPress(QString());
}

void TF629_ProcessPoint::PadEnter()
{
    if (edt_Pointpoint) {
        const int tag = edt_Pointpoint->property("Tag").toInt();
        // Enter goes round by Tag: amount (100) to points, points or rate (200) to barcode,
        // barcode (300) to amount.
        QLineEdit* next = tag == 100 ? edt_Jem : tag == 200 ? edt_Barcode : edt_Wone;
        MakeCurrent(next);
        next->selectAll();
    }
    LogPress(btn_Enter->Caption());
}

// A stored change is noted in the memo and shown in the result dialog, whose answer decides
// whether the screen starts over or closes. If Record stores nothing, the entry stays for
// correction.
void TF629_ProcessPoint::btn_PointClick(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    if (Sender->Tag == -1) {
        LogPress(button->Caption());
        done(mrCancel);
        return;
    }
    if (Sender->Tag != kAdd && Sender->Tag != kTake) {
        LogPress(button->Caption());
        return;
    }
    const bool adding = Sender->Tag == kAdd;
    if (!Record(adding))
        return;
    memo_Pointprco->appendPlainText(edt_Customerpoint->text() + QStringLiteral("님의 포인트가 ") + edt_Jem->text()
                                    + (adding ? QStringLiteral(" 증가하였습니다") : QStringLiteral(" 감소하였습니다")));
    // Has to precede the dialog's FormShow, which fills no label without a direction.
    Edit1->setText(button->Hint);
    TF629_PointCat1 result(this);
    result.FormShow();
    const int answer = ShowModal(&result);
    // Cleared once the dialog is done, because a balance left here would be taken as the answer to
    // the next change.
    Edit2->clear();
    if (answer == mrOk) {
        // The balance is read again before the next entry, so the check on a decrease works with
        // the stored figure.
        FormShow();
        ClearEntry();
    }
    LogPress(button->Caption());
    if (answer != mrOk)
        done(mrCancel);
}

// Empties only what belongs to one change; the rate and the chosen reason stay. Write keeps the
// clearing of one field from converting into the other.
void TF629_ProcessPoint::ClearEntry()
{
    Write(edt_Wone, QString());
    Write(edt_Jem, QString());
    Write(edt_Barcode, QString());
    Edit3->clear();
}

// The checks, the confirming staff member and the record; false when nothing
// was stored (staff were told why).
bool TF629_ProcessPoint::Record(bool adding)
{
    // Taken from the bill and not from the name on screen, so a change needs a member on the bill
    // even if a name is shown.
    const QString member = DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString().trimmed();
    const QString barcode = edt_Barcode->text().trimmed();
    if (member.isEmpty()) {
        PosDialog(adding ? QStringLiteral("고객을 먼저 선택해주세요.") : QStringLiteral("고객을 먼저 선택해주세요!"), dtInfo, 2000);
        return false;
    }
    if (barcode.isEmpty() && edt_Wone->text().isEmpty() && edt_Jem->text().isEmpty()) {
        PosDialog(QStringLiteral("증가 감소를 원하는 포인트 또는 결제금액을 넣어주세요."), dtInfo, 2000);
        return false;
    }
    // A barcode with neither amount nor points means that no receipt has been loaded for it.
    if (!barcode.isEmpty() && edt_Wone->text().isEmpty() && edt_Jem->text().isEmpty()) {
        PosDialog(QStringLiteral("바코드를 찾을 수 없습니다"), dtInfo, 2000);
        return false;
    }
    const qint64 points = WholeNumber(edt_Jem->text());
    const qint64 balance = WholeNumber(edt_Pointremainder->text());
    if (!adding) {
        // Taking the whole balance is allowed: from 500 points, 500 can go and leave 0, while 501
        // is refused.
        if (points > balance) {
            PosDialog(QStringLiteral("잔여포인트가 0 이하는 될 수 없습니다!"), dtInfo, 2000);
            return false;
        }
        if (!barcode.isEmpty() && Edit3->text().isEmpty()) {
            PosDialog(QStringLiteral("고객번호가 없는 영수증입니다."), dtInfo, 2000);
            return false;
        }
    }
    // An amount at a rate that yields nothing leaves no points to record.
    if (points <= 0) {
        PosDialog(QStringLiteral("증가 감소를 원하는 포인트 또는 결제금액을 넣어주세요."), dtInfo, 2000);
        return false;
    }
    // Asked only after the entry itself has passed, so staff needn't confirm a change that would
    // be turned down for its figures. UnCheckLogin follows on both outcomes.
    if (!DM->CheckLogin(7, gConfig.CbPoint)) {
        DM->UnCheckLogin();
        return false;
    }
    // Read before UnCheckLogin ends the check. The temporary ID is used only if CbPoint is set and
    // the ID is filled; otherwise the logged-in user counts as confirming.
    const QString confirming = gConfig.CbPoint && !gConfig.CnTempID.isEmpty() ? gConfig.CnTempID : gConfig.CnUserID;
    DM->UnCheckLogin();
    // The expected balance, sent with the record. The exits below that store nothing clear it
    // again.
    Edit2->setText(QString::number(adding ? balance + points : balance - points));
    // With unshared points the member's store code must equal the terminal's. A member whose
    // lookup failed has an empty code here and is refused as well, given that the terminal has a
    // code.
    if (!gConfig.SharePoint && Edit5->text() != gConfig.StoreCode) {
        PosDialog((adding ? QStringLiteral("증가 실패! ") : QStringLiteral("감소 실패! ")) + edt_Customerpoint->text()
                      + QStringLiteral("님은 지점이 다릅니다."),
                  dtInfo, 3000);
        Edit2->clear();
        return false;
    }
    // A reason is required only for a change by hand; a receipt is its own ground and sends none.
    if (barcode.isEmpty() && cbxBigo->currentIndex() < 0) {
        PosDialog(QStringLiteral("포인트 변경사유를 선택해주세요."), dtInfo, 1000);
        cbxBigo->setFocus();
        Edit2->clear();
        return false;
    }

    const bool byReceipt = !barcode.isEmpty();
    // Option 1 is a change by hand, 0 an increase and 2 a decrease by receipt. By hand the sign
    // gives the direction, by receipt the option does: taking 300 sends 1 with -300 by hand, but 2
    // with 300 by receipt.
    const int option = byReceipt ? (adding ? 0 : 2) : 1;
    // The names don't always match the contents: edt_Customerpoint carries the confirming staff ID
    // here, not the member's name, and Edit4 the member's key. A receipt change sends date, type
    // and reason empty and the amount as 0.
    TProcParams params{Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                       Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
                       Param(QStringLiteral("PosID"), gConfig.PosID),
                       Param(QStringLiteral("TIDATE"), byReceipt ? QString() : Clock().now().toString(QStringLiteral("yyyyMMdd"))),
                       Param(QStringLiteral("TIHATY"), byReceipt ? QString() : QStringLiteral("002")),
                       Param(QStringLiteral("TIBAR"), byReceipt ? QString() : QStringLiteral("01")),
                       Param(QStringLiteral("TIFOFL"), !byReceipt),
                       Param(QStringLiteral("edt_Wone"), byReceipt ? qint64(0) : WholeNumber(edt_Wone->text())),
                       Param(QStringLiteral("edt_Jem"), double(adding || byReceipt ? points : -points)),
                       Param(QStringLiteral("edt_Barcode"), barcode),
                       Param(QStringLiteral("Edit4"), member),
                       Param(QStringLiteral("edt_Customerpoint"), confirming),
                       Param(QStringLiteral("edt_Pointremainder"), Edit2->text()),
                       Param(QStringLiteral("Edit2"), Edit2->text()),
                       Param(QStringLiteral("WORK"), gConfig.CnUserID),
                       Param(QStringLiteral("PGID"), QStringLiteral("F629_ProcessPoint")),
                       Param(QStringLiteral("OPTION"), option),
                       Param(QStringLiteral("TIBIGO"), byReceipt ? QString() : cbxBigo->currentText())};
    const QString errorLine = adding ? QStringLiteral("F629_ProcessPoint.cds_F4400_i.증가 저장 Error:")
                                     : QStringLiteral("F629_ProcessPoint.cds_F4400_i.감소 저장 Error:");
    TRowSet answer;
    try {
        answer = Local() ? DM->LocalProc(QString::fromLatin1(PointInsertLocalProcedure), params)
                         : DM->ServerProc(QString::fromLatin1(PointInsertProcedure), params);
    } catch (const std::exception& e) {
        UpdateLog(errorLine + ErrorText(e));
        // A refusal recognised in the error text is shown to staff as it is; anything else gets
        // the general message, with the full text only in the log.
        const QString refusal = PointRefusal(ErrorText(e));
        PosDialog(QStringLiteral("포인트가 저장되지 않았습니다.\n")
                      + (refusal.isEmpty() ? QStringLiteral("저장 중 오류가 발생했습니다. 잠시 후 다시 해주세요.") : refusal),
                  dtInfo, 3000);
        Edit2->clear();
        return false;
    }
    // The stored figures replace the screen's own. If 1000 was shown but the member had since
    // risen to 1200, adding 50 answers 1200 and 1250, and the dialog shows those. Without exactly
    // one row the calculated balance stands.
    if (answer.RowCount() == 1) {
        answer.First();
        Write(edt_Pointremainder, QString::number(answer.FieldByName(QStringLiteral("ABPJAN_BEFORE")).AsLargeInt()));
        Edit2->setText(QString::number(answer.FieldByName(QStringLiteral("ABPJAN")).AsLargeInt()));
    }
    if (!Local()) {
        // The local copy follows the head office's balance, so that a local
        // lookup agrees; its failure leaves the head office's record standing.
        for (TProcParam& p : params)
            if (p.name == u"Edit2" || p.name == u"edt_Pointremainder")
                p.value = Edit2->text();
        // Runs only after the head office has stored the change. A failure here still ends in
        // true, so the caller shows the result and clears the entry or closes, and the same points
        // aren't entered twice.
        try {
            DM->LocalProc(QString::fromLatin1(PointCopyLocalProcedure), params);
        } catch (const std::exception& e) {
            UpdateLog(errorLine + ErrorText(e));
            PosDialog(QStringLiteral("본사에 포인트가 저장되었습니다.\n이 포스의 고객 포인트에는 반영하지 못했습니다. 다시 적립하지 마세요."),
                      dtInfo, 3000);
        }
    }
    return true;
}

void TF629_ProcessPoint::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF629_ProcessPoint:") + caption);
}
