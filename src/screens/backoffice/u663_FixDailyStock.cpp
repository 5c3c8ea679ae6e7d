/*
 * Runs the screen for correcting today's stock: staff choose a grouping, then a large and usually
 * a middle class, key the counted stock of its items, and save or print the result. Each choice
 * loads the next table, from CDS_GRAND over CDS_MIDDLE to VIR_TABLE, which holds the count. PadKey
 * edits the current row, and posting the row computes its adjustment. btn_OkClick sends the
 * adjustments as one document and keeps the saved counts in booked_, so a later save sends
 * differences only. ClearCount empties rows and booked_ together, because the one is meaningless
 * without the other.
 */
#include "screens/backoffice/u663_FixDailyStock.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "receipts/StockCountSheet.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <stdexcept>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kForm = QStringLiteral("F663_FixDailyStock");

// Hourglass while the head office answers.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds the form and the count table, whose fields and handlers are set up before it is opened
// and bound to its grid. No data is read here; that starts with one of the three grouping buttons.
TF663_FixDailyStock::TF663_FixDailyStock(QWidget* parent) : QDialog(parent)
{
    setObjectName(kForm);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 11));
    setStyleSheet(QStringLiteral("QDialog { background: #f4f6fa; }"));
    auto* heading = new QLabel(QStringLiteral("당 일 재 고 수 정"), this);
    heading->setGeometry(0, 0, 1024, 50);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(QFont(kFontFamily, 18, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("background: #1f3350; color: white;"));

    BTN_POS = Button(QStringLiteral("BTN_POS"), QStringLiteral("포스용"), tagPos, {10, 60, 86, 50}, true,
                     [this] { BTN_POSClick(tagPos); });
    BTN_PRODUCT = Button(QStringLiteral("BTN_PRODUCT"), QStringLiteral("생산용"), tagProduct, {100, 60, 86, 50}, true,
                         [this] { BTN_POSClick(tagProduct); });
    BTN_PURCHASE = Button(QStringLiteral("BTN_PURCHASE"), QStringLiteral("발주패턴"), tagPurchase, {190, 60, 86, 50},
                          true, [this] { BTN_POSClick(tagPurchase); });

    // A touch or Enter on a class list chooses the class.
    const auto grid = [this](const QString& name, const QRect& place, TVirtualTable& table) {
        auto* g = new TTavroGrid(this);
        g->setObjectName(name);
        g->setGeometry(place);
        g->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                      | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
        g->SetReadOnly(true);
        g->SetDataSource(&table);
        return g;
    };
    GRID_GRAND = grid(QStringLiteral("GRID_GRAND"), {10, 120, 266, 200}, CDS_GRAND);
    GRID_GRAND->Columns().Add(QStringLiteral("GKID_NAME"), QStringLiteral("대 분 류"), 260);
    GRID_GRAND->OnCellClick = [this](TColumn&) { GRID_GRANDCellClick(); };
    GRID_GRAND->OnKeyDown = [this](TTCustomDBGrid*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            GRID_GRANDCellClick();
    };
    GRID_MIDDLE = grid(QStringLiteral("GRID_MIDDLE"), {10, 380, 266, 320}, CDS_MIDDLE);
    GRID_MIDDLE->Columns().Add(QStringLiteral("MKID_NAME"), QStringLiteral("중 분 류"), 260);
    GRID_MIDDLE->OnCellClick = [this](TColumn&) { GRID_MIDDLECellClick(); };
    GRID_MIDDLE->OnKeyDown = [this](TTCustomDBGrid*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            GRID_MIDDLECellClick();
    };

    VIR_TABLE.AddField(QStringLiteral("SEQ"), TFieldType::Integer);
    VIR_TABLE.AddField(QStringLiteral("ITNB"), TFieldType::String, 20);
    VIR_TABLE.AddField(QStringLiteral("ITNB_NAME"), TFieldType::String, 50);
    VIR_TABLE.AddField(QStringLiteral("GKID"), TFieldType::String, 20);
    VIR_TABLE.AddField(QStringLiteral("MKID"), TFieldType::String, 20);
    VIR_TABLE.AddField(QStringLiteral("SIZE"), TFieldType::String, 20);
    VIR_TABLE.AddField(QStringLiteral("UNIT"), TFieldType::String, 20);
    VIR_TABLE.AddField(QStringLiteral("JANGBU_JEGO"), TFieldType::Float);
    VIR_TABLE.AddField(QStringLiteral("SIL_JEGO"), TFieldType::Float);
    VIR_TABLE.AddField(QStringLiteral("JOJUNG"), TFieldType::Float);
    VIR_TABLE.AddField(QStringLiteral("CHK"), TFieldType::Boolean);
    // Runs at every post and is the one place where JOJUNG is computed, as book stock minus
    // counted stock. Book 10 and count 7 give 3, count 12 gives -2. A missing item is therefore
    // positive and a surplus negative, and btn_OkClick relies on the same direction.
    VIR_TABLE.BeforePost = [](TVirtualTable& t) {
        t.FieldByName(QStringLiteral("CHK")).SetAsBoolean(true);
        t.FieldByName(QStringLiteral("JOJUNG"))
            .SetAsFloat(t.FieldByName(QStringLiteral("JANGBU_JEGO")).AsFloat()
                        - t.FieldByName(QStringLiteral("SIL_JEGO")).AsFloat());
    };
    // The typed digits belong to one row. Without this, moving on after keying 12 and pressing 5
    // would give the next item 125.
    VIR_TABLE.AfterScroll = [this](TVirtualTable&) { padText_.clear(); };
    VIR_TABLE.Open();
    GRID_STOCK = grid(QStringLiteral("GRID_STOCK"), {286, 60, 668, 460}, VIR_TABLE);
    // The order of the columns matters: GRID_STOCKCellClick selects index 5, counted from 0, which
    // is SIL_JEGO. A column put in front of it shifts that number.
    TDBGridColumns& columns = GRID_STOCK->Columns();
    columns.Add(QStringLiteral("SEQ"), QStringLiteral("순서"), 46);
    columns.Add(QStringLiteral("ITNB_NAME"), QStringLiteral("품     명"), 182);
    columns.Add(QStringLiteral("SIZE"), QStringLiteral("규격"), 90);
    columns.Add(QStringLiteral("UNIT"), QStringLiteral("재고단위"), 73);
    columns.Add(QStringLiteral("JANGBU_JEGO"), QStringLiteral("장부재고"), 87);
    columns.Add(QStringLiteral("SIL_JEGO"), QStringLiteral("실재고"), 90);
    columns.Add(QStringLiteral("JOJUNG"), QStringLiteral("재고조정"), 90);
    GRID_STOCK->OnCellClick = [this](TColumn&) { GRID_STOCKCellClick(); };

    // Makes an up and down pair for one list. The table is captured by reference, so only tables
    // that live as long as the form may be passed; the step is the number of rows moved per press.
    const auto paging = [this](const QString& up, const QString& down, TTavroGrid* g, TVirtualTable& t, int step,
                               int x, int y, bool downLogged) {
        Button(up, QStringLiteral("▲"), 706, {x, y, 60, 46}, true, [g, &t, step] {
            g->setFocus();
            MoveBy(t, -step);
        });
        Button(down, QStringLiteral("▼"), 707, {x + 66, y, 60, 46}, downLogged, [g, &t, step] {
            g->setFocus();
            MoveBy(t, step);
        });
    };
    paging(QStringLiteral("btn_DebunrulistUp"), QStringLiteral("btn_DebunrulistDown"), GRID_GRAND, CDS_GRAND, 4, 10,
           326, true);
    paging(QStringLiteral("grid_JungbunrulistUp"), QStringLiteral("grid_JungbunrulistDown"), GRID_MIDDLE, CDS_MIDDLE,
           10, 10, 706, false);
    paging(QStringLiteral("btn_FixDailylisttUp"), QStringLiteral("btn_FixDailylistDown"), GRID_STOCK, VIR_TABLE, 25,
           960, 60, true);

    // The pad: 7 8 9 / 4 5 6 / 1 2 3 / 0 . ←
    const int digits[12] = {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, -2, -3};
    for (int i = 0; i < 12; ++i) {
        // Three keys to a row. Index 4, the digit 5, lands in column 1 and row 1, which is x 382
        // and y 586.
        const QRect place(286 + (i % 3) * 96, 530 + (i / 3) * 56, 90, 50);
        // 48 + d is the character code of the digit, from 48 for 0 to 57 for 9. PadKey turns the
        // tag straight back into that character.
        const int d = digits[i];
        if (d >= 0)
            btn_Pad[d] = Button(QStringLiteral("btn_%1").arg(d), QString::number(d), 48 + d, place, true,
                                [this, d] { PadKey(48 + d); });
        else if (d == -2)
            btn_Dot = Button(QStringLiteral("btn_Dot"), QStringLiteral("."), tagDot, place, true,
                             [this] { PadKey(tagDot); });
        else
            btn_Back = Button(QStringLiteral("btn_Back"), QStringLiteral("←"), tagBackspace, place, true,
                              [this] { PadKey(tagBackspace); });
    }
    btn_Enter = Button(QStringLiteral("btn_Enter"), QStringLiteral("ENTER"), 13, {580, 530, 120, 106}, false,
                       [this] { btn_EnterClick(); });
    btn_Cancel = Button(QStringLiteral("btn_Cancel"), QStringLiteral("취 소"), 0, {580, 642, 120, 106}, true, [] {});
    btn_Ok = Button(QStringLiteral("btn_Ok"), QStringLiteral("확 인"), 0, {720, 530, 140, 106}, true,
                    [this] { btn_OkClick(); });
    BTN_PRINT = Button(QStringLiteral("BTN_PRINT"), QStringLiteral("인쇄"), 0, {866, 530, 140, 106}, true,
                       [this] { BTN_PRINTClick(); });
    btn_Close = Button(QStringLiteral("btn_Close"), QStringLiteral("닫 기"), tagClose, {866, 642, 140, 106}, true,
                       [this] { done(mrCancel); });
}

// Makes a button and runs its work inside a handler, because Qt does not support exceptions
// leaving a slot. The work is copied into the connection, so callers may pass temporary lambdas.
QPushButton* TF663_FixDailyStock::Button(const QString& name, const QString& caption, int tag, const QRect& place,
                                         bool logged, std::function<void()> work)
{
    QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
    b->setFont(QFont(kFontFamily, 13, QFont::Bold));
    connect(b, &QPushButton::clicked, this, [this, b, logged, work] {
        try {
            work();
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF663_FixDailyStock.") + b->objectName() + QStringLiteral(" Error:")
                      + QString::fromUtf8(e.what()));
        }
        // Stands behind the handler, so a press is logged even when its work failed; the error
        // line then comes first.
        if (logged)
            UpdateLog(QStringLiteral("TF663_FixDailyStock:") + b->text());
    });
    return b;
}

// Common path of the list reads: it fills the table with the named fields, or logs, tells the user
// and returns false. If the call itself throws, FillTable is never entered and the table keeps its
// former rows.
bool TF663_FixDailyStock::Read(TVirtualTable& table, const QString& procedure, const TProcParams& params,
                               const QStringList& fields)
{
    TWaitCursor wait;
    try {
        FillTable(table, DM->ServerProc(procedure, params), fields);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF663_FixDailyStock.") + procedure + QStringLiteral(" Error:")
                  + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사 자료를 읽지 못했습니다. 연결을 확인해 주세요."), dtInfo, 2000);
        return false;
    }
}

// Starts over with another grouping. It is stored first because the three list reads all send it
// as A_DJGU, and the count and middle classes are dropped since they belong to the previous
// choice.
void TF663_FixDailyStock::BTN_POSClick(int grouping)
{
    grouping_ = QString::number(grouping);
    ClearCount();
    CDS_MIDDLE.Close();
    Read(CDS_GRAND, QStringLiteral("GP_SELECT_F0060_POS_fixdailystock"),
         {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
          Param(QStringLiteral("A_DJGU"), grouping_)},
         {QStringLiteral("gkid"), QStringLiteral("GKID_NAME"), QStringLiteral("gubun")});
}

void TF663_FixDailyStock::GRID_GRANDCellClick()
{
    if (!CDS_GRAND.Active() || CDS_GRAND.IsEmpty())
        return;
    ClearCount();
    const QString large = CDS_GRAND.FieldByName(QStringLiteral("gkid")).AsString();
    // A large class with gubun 9 has no middle level: its items are loaded at once with an empty
    // middle code. Closing CDS_MIDDLE removes the classes of an earlier choice. BTN_PRINTClick
    // tests the same value.
    if (CDS_GRAND.FieldByName(QStringLiteral("gubun")).AsString() == u"9") {
        CDS_MIDDLE.Close();
        LoadItems(large, QString());
        return;
    }
    Read(CDS_MIDDLE, QStringLiteral("GP_SELECT_F0061_POS_FixDailyStock"),
         {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
          Param(QStringLiteral("A_GKID"), large), Param(QStringLiteral("A_DJGU"), grouping_)},
         {QStringLiteral("gkid"), QStringLiteral("mkid"), QStringLiteral("MKID_NAME")});
}

// Takes both codes from the middle row itself, so the items match the row touched even if the
// cursor in the large list has moved since.
void TF663_FixDailyStock::GRID_MIDDLECellClick()
{
    if (!CDS_MIDDLE.Active() || CDS_MIDDLE.IsEmpty())
        return;
    LoadItems(CDS_MIDDLE.FieldByName(QStringLiteral("gkid")).AsString(),
              CDS_MIDDLE.FieldByName(QStringLiteral("mkid")).AsString());
}

// Every item starts counted at its book stock, so it has no adjustment.
void TF663_FixDailyStock::LoadItems(const QString& large, const QString& middle)
{
    TVirtualTable items(QStringLiteral("cds_Items"));
    // On failure this returns before ClearCount, so choosing a middle class that cannot be read
    // leaves the present count on the screen.
    if (!Read(items, QStringLiteral("GP_SELECT_F0200_POS_FixDailyStock"),
              {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
               Param(QStringLiteral("A_GKID"), large), Param(QStringLiteral("A_MKID"), middle),
               Param(QStringLiteral("A_DJGU"), grouping_)},
              {QStringLiteral("seq"), QStringLiteral("itnb"), QStringLiteral("itnb_name"), QStringLiteral("gkid"),
               QStringLiteral("mkid"), QStringLiteral("size"), QStringLiteral("unit"), QStringLiteral("jangbu_jego")}))
        return;
    // Keeps the grid from following each appended row. It must be paired with EnableControls
    // below, or the grid stays frozen.
    VIR_TABLE.DisableControls();
    ClearCount();
    for (items.First(); !items.Eof(); items.Next()) {
        // Goes through text, so a blank or unreadable book stock becomes 0.
        const double book = items.FieldByName(QStringLiteral("jangbu_jego")).AsString().toDouble();
        VIR_TABLE.Append();
        VIR_TABLE.FieldByName(QStringLiteral("SEQ")).SetAsInteger(items.FieldByName(QStringLiteral("seq")).AsString().toInt());
        // The upper-case names are used on both tables although the fields of items were listed in
        // lower case, so the copy depends on a lookup that ignores case.
        for (const char* f : {"ITNB", "ITNB_NAME", "GKID", "MKID", "SIZE", "UNIT"})
            VIR_TABLE.FieldByName(QLatin1String(f)).SetAsString(items.FieldByName(QLatin1String(f)).AsString());
        VIR_TABLE.FieldByName(QStringLiteral("JANGBU_JEGO")).SetAsFloat(book);
        VIR_TABLE.FieldByName(QStringLiteral("SIL_JEGO")).SetAsFloat(book);
        // Posting runs BeforePost, which sets the adjustment to 0 because both stocks were just
        // given the same value.
        VIR_TABLE.Post();
    }
    VIR_TABLE.First();
    VIR_TABLE.EnableControls();
    padText_.clear();
}

// Both go together: an entry left in booked_ would make btn_OkClick measure a newly loaded row
// with the same item and unit against an old count instead of its own book stock.
void TF663_FixDailyStock::ClearCount()
{
    VIR_TABLE.EmptyTable();
    booked_.clear();
}

void TF663_FixDailyStock::GRID_STOCKCellClick()
{
    GRID_STOCK->SetSelectedIndex(5);   // the counted stock
    // Touching a row, even the current one, begins a new keying, so the next digit replaces the
    // number instead of extending it.
    padText_.clear();
}

// The pad keys the counted stock of the current row: a new keying replaces
// the value, "←" takes the last character back.
void TF663_FixDailyStock::PadKey(int tag)
{
    if (!VIR_TABLE.Active() || VIR_TABLE.IsEmpty())
        return;
    if (tag == tagBackspace)
        padText_.chop(1);
    else if (tag == tagDot) {
        // A second point is ignored, and a point pressed first becomes "0.", so .5 is keyed as
        // 0.5.
        if (padText_.contains(u'.'))
            return;
        padText_ += padText_.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
    } else if (tag >= 48 && tag <= 57) {
        // Further digits are dropped once the text has 12 characters.
        if (padText_.size() >= 12)
            return;
        padText_ += QChar(tag);
    }
    // The text is copied before the table is touched and put back at the end, so it survives even
    // if AfterScroll runs in between and clears padText_.
    const QString keyed = padText_;
    // Only the first key on a row opens it for editing; later keys find it already open and just
    // write the value again.
    if (VIR_TABLE.State() == TVirtualTable::TState::Browse)
        VIR_TABLE.Edit();
    // The number is written after every key. "12." counts as 12 and an empty text as 0, so taking
    // back the last digit leaves a counted stock of 0.
    VIR_TABLE.FieldByName(QStringLiteral("SIL_JEGO")).SetAsFloat(keyed.toDouble());
    padText_ = keyed;
}

// Moves down one row. The last row has nothing to move to, so an open edit there is posted
// directly, which lets BeforePost compute its adjustment.
void TF663_FixDailyStock::btn_EnterClick()
{
    if (!VIR_TABLE.Active() || VIR_TABLE.IsEmpty())
        return;
    if (VIR_TABLE.RecNo() < VIR_TABLE.RecordCount())
        VIR_TABLE.Next();
    else if (VIR_TABLE.State() != TVirtualTable::TState::Browse)
        VIR_TABLE.Post();
    padText_.clear();
}

namespace {

// Identifies a row by item and unit, so one item held in two units is counted separately. The tab
// matters beyond this: the key also forms the first two columns of each line sent by btn_OkClick.
QString RowKey(TVirtualTable& table)
{
    return table.FieldByName(QStringLiteral("ITNB")).AsString() + u'\t' + table.FieldByName(QStringLiteral("UNIT")).AsString();
}

} // namespace

// One document, in one head-office transaction that also numbers it: asked
// first, reported after. The count stays on the screen for the count sheet;
// a row already stored books only what was counted since, so saving the same
// count again books nothing.
bool TF663_FixDailyStock::btn_OkClick()
{
    if (!VIR_TABLE.Active() || VIR_TABLE.IsEmpty()) {
        PosDialog(QStringLiteral("재고조정 건수가 한 건도 없읍니다."), dtOK);
        return false;
    }
    VIR_TABLE.First();
    QStringList lines;
    for (; !VIR_TABLE.Eof(); VIR_TABLE.Next()) {
        // A row not saved yet sends its whole adjustment, a saved one the step from its last saved
        // count. With book 10, a count of 7 sends 3; a recount of 5 then sends 7 - 5 = 2, and
        // together they make the 5 that are missing.
        const auto booked = booked_.constFind(RowKey(VIR_TABLE));
        const double adjustment = booked == booked_.cend()
                                      ? VIR_TABLE.FieldByName(QStringLiteral("JOJUNG")).AsFloat()
                                      : *booked - VIR_TABLE.FieldByName(QStringLiteral("SIL_JEGO")).AsFloat();
        // Half of the last of the four decimals sent. A smaller difference, such as a rounding
        // remnant, would be written as 0.0000 and is left out.
        if (qAbs(adjustment) >= 0.00005)
            lines << RowKey(VIR_TABLE) + u'\t' + QString::number(adjustment, 'f', 4);
    }
    VIR_TABLE.First();
    if (lines.isEmpty()) {
        // booked_ is filled only after a confirmed save, so it tells a count that was never
        // changed from one that has been stored already.
        PosDialog(booked_.isEmpty() ? QStringLiteral("재고조정 건수가 한 건도 없읍니다.")
                                    : QStringLiteral("이미 저장되었습니다."),
                  dtOK);
        return false;
    }
    if (PosDialog(QStringLiteral("재고조정 %1건을 저장하시겠습니까?").arg(lines.size()), dtYesNo) != mrYes)
        return false;
    try {
        TWaitCursor wait;
        const TRowSet answer = DM->ServerProc(
            QStringLiteral("GP_INSERT_F3200_FixDailyStock"),
            {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
             Param(QStringLiteral("A_DATE"), DateKey(Clock().now().date())),
             Param(QStringLiteral("A_WORK"), gConfig.CnUserID), Param(QStringLiteral("A_PGID"), kForm),
             Param(QStringLiteral("A_LINES"), lines.join(u'\n'))});
        // An empty answer is treated as a failure, so booked_ is not updated without a document
        // number and the same lines are offered again.
        if (answer.IsEmpty())
            throw std::runtime_error("no document number");
        // Records the rows without an adjustment as well: from now on each row is measured against
        // its count at this save.
        for (VIR_TABLE.First(); !VIR_TABLE.Eof(); VIR_TABLE.Next())
            booked_.insert(RowKey(VIR_TABLE), VIR_TABLE.FieldByName(QStringLiteral("SIL_JEGO")).AsFloat());
        VIR_TABLE.First();
        PosDialog(QStringLiteral("재고조정이 저장되었습니다. (%1-%2)")
                      .arg(answer.FieldByName(QStringLiteral("month")).AsString(),
                           answer.FieldByName(QStringLiteral("numb")).AsString()),
                  dtInfo, 2000);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF663_FixDailyStock.lp_save Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("재고조정을 저장하지 못했습니다. 다시 시도해 주세요."), dtInfo, 2000);
        return false;
    }
}

bool TF663_FixDailyStock::BTN_PRINTClick()
{
    if (!VIR_TABLE.Active() || VIR_TABLE.IsEmpty()) {
        PosDialog(QStringLiteral("인쇄할 데이타가 존재하지 않읍니다."), dtInfo, 2000);
        return false;
    }
    TStockCountSheet sheet;
    sheet.storeName = gConfig.StoreName;
    sheet.staffName = gConfig.CnUserName;
    // For gubun 9 the sheet is marked as a pattern and the middle name stays empty, matching how
    // GRID_GRANDCellClick loads such a class.
    sheet.pattern = CDS_GRAND.Active() && !CDS_GRAND.IsEmpty()
                    && CDS_GRAND.FieldByName(QStringLiteral("gubun")).AsString() == u"9";
    if (CDS_GRAND.Active() && !CDS_GRAND.IsEmpty())
        sheet.largeName = CDS_GRAND.FieldByName(QStringLiteral("GKID_NAME")).AsString();
    if (!sheet.pattern && CDS_MIDDLE.Active() && !CDS_MIDDLE.IsEmpty())
        sheet.middleName = CDS_MIDDLE.FieldByName(QStringLiteral("MKID_NAME")).AsString();
    // The walk below moves the cursor, so the current row is remembered and restored for the user
    // to go on counting there.
    const int current = VIR_TABLE.RecNo();
    for (VIR_TABLE.First(); !VIR_TABLE.Eof(); VIR_TABLE.Next())
        sheet.rows.append({VIR_TABLE.FieldByName(QStringLiteral("ITNB_NAME")).AsString(),
                           VIR_TABLE.FieldByName(QStringLiteral("UNIT")).AsString(),
                           VIR_TABLE.FieldByName(QStringLiteral("JANGBU_JEGO")).AsFloat()});
    VIR_TABLE.SetRecNo(current);
    try {
        // A missing printer thread and a refused job are both turned into exceptions, so they end
        // in the one message below. The lines are handed over before Start is called.
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        gReceiptThread->Count = 1;
        if (!gReceiptThread->StoreCaches(StockCountSheetLines(sheet, Clock().now())))
            throw std::runtime_error("the receipt printer has stopped");
        gReceiptThread->Start();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF663_FixDailyStock.BTN_PRINT Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("출력하지 못했습니다. 프린터를 확인해 주세요."), dtInfo, 2000);
        return false;
    }
}
