/*
 * Runs the daily expense book: the left side enters a receipt or a payment, the right side
 * searches, filters, totals, deletes and prints entries. Each button leads to ButtonClick, which
 * picks the work by the button's Tag, catches exceptions and logs the press if the work was
 * carried through. Call sends the procedures to the head office or the local database, and the
 * results fill cds_Account and cds_F6200_s, the tables behind the two lists. FormShow fills the
 * pick lists together with code lists in the same order, so an index must mean the same entry in
 * both. Booking and deleting end in Search, which reloads the list and its totals.
 */
#include "screens/backoffice/u636_EailyExpense.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/backoffice/ExpenseSheet.h"
#include "screens/backoffice/u636_EailyExpenseStatistic.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace {

const QString kLogPrefix = QStringLiteral("TF636_EailyExpense:");
const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kAll = QStringLiteral("전체");
// Fills index 0 of ComboBox2 and ComboBox4 to keep them in step with the "전체" entry. Search sends
// an empty code for that index, not this value.
const QString kAllCode = QStringLiteral("0000000000");

// The entry table is filled with these fields, so a name used in a list column or in FieldByName
// must be here. DESEQ, DEGUBN and DEPLSEQ are not shown, but deletion, the kind filter and the
// open total read them.
const QStringList kEntryFields{
    QStringLiteral("DECMCD"), QStringLiteral("DEBUUT"), QStringLiteral("DEDATE"), QStringLiteral("DESEQ"),
    QStringLiteral("DEPOID"), QStringLiteral("DESEME"), QStringLiteral("DEGUBN"), QStringLiteral("DECCCD"),
    QStringLiteral("DEAMT"), QStringLiteral("DEBIGO"), QStringLiteral("DEPLSEQ"), QStringLiteral("DEWORK"),
    QStringLiteral("DEPGID"), QStringLiteral("DELADT"), QStringLiteral("항목"), QStringLiteral("대금결제방법"),
    QStringLiteral("DESEQ1"), QStringLiteral("구분"), QStringLiteral("정산")};
// CDGUCD is not shown; the filter in SetKind needs it.
const QStringList kAccountFields{QStringLiteral("CDSSCD"), QStringLiteral("CDNAME"), QStringLiteral("CDGUCD")};

// Empty text or text that is no plain integer gives 0, so an entry with an empty DEPLSEQ counts as
// not closed in Totals and Delete.
qint64 WholeNumber(const QString& text)
{
    return text.trimmed().toLongLong();
}

} // namespace

// Only builds the widgets. The lists and codes are read when the window is shown.
TF636_EailyExpense::TF636_EailyExpense(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F636_EailyExpense"));
    setWindowTitle(QStringLiteral("일일 경비"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 11));
    // The selector matches the object name set above, so the background applies to this window and
    // not to a dialog opened as its child.
    setStyleSheet(QStringLiteral("QDialog#F636_EailyExpense { background: #e9eef5; }"));
    auto* title = new QLabel(QStringLiteral("일일경비"), this);
    title->setGeometry(20, 8, 300, 44);
    title->setFont(QFont(kFontFamily, 22, QFont::Bold));
    BuildEntry();
    BuildList();
}

void TF636_EailyExpense::BuildEntry()
{
    const auto button = [this](const QString& name, const QString& caption, int tag, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
        b->setFont(QFont(kFontFamily, 12, QFont::Bold));
        // `b` is captured by value because the variable ends with the lambda, while the button
        // lives on under the window.
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
        return b;
    };
    btn_Receiptsm = button(QStringLiteral("btn_Receiptsm"), QStringLiteral("입 금"), tagReceiptsm, {20, 60, 120, 44});
    btn_Defraymentsm = button(QStringLiteral("btn_Defraymentsm"), QStringLiteral("출 금"), tagDefraymentsm, {146, 60, 120, 44});
    // A checkable button flips its own state on a click. SetKind therefore sets both states
    // afresh, and pressing the kind already chosen does not leave it unchecked.
    for (QPushButton* b : {btn_Receiptsm, btn_Defraymentsm})
        b->setCheckable(true);

    grid_Addresslist = new TTavroGrid(this);
    grid_Addresslist->setObjectName(QStringLiteral("grid_Addresslist"));
    grid_Addresslist->setGeometry(20, 112, 246, 300);
    grid_Addresslist->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                                 | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_Addresslist->SetReadOnly(true);
    grid_Addresslist->Columns().Add(QStringLiteral("CDSSCD"), QStringLiteral("번 호"), 63);
    grid_Addresslist->Columns().Add(QStringLiteral("CDNAME"), QStringLiteral("계  정"), 170);
    grid_Addresslist->SetDataSource(&cds_Account);
    // A touch on the list, not a mere move of the cursor by the paging buttons, takes the account
    // over into the entry.
    grid_Addresslist->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_AddresslistMouseUp();
    };
    button(QStringLiteral("btn_Dfup"), QStringLiteral("▲"), tagDfup, {20, 418, 120, 36});
    button(QStringLiteral("btn_Dfdown"), QStringLiteral("▼"), tagDfdown, {146, 418, 120, 36});

    const auto label = [this](const QString& text, const QRect& place) {
        auto* l = new QLabel(text, this);
        l->setGeometry(place);
        l->setFont(QFont(kFontFamily, 12, QFont::Bold));
    };
    const auto edit = [this](const QString& name, const QRect& place) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(place);
        e->setFont(QFont(kFontFamily, 13));
        return e;
    };
    label(QStringLiteral("계  정"), {20, 466, 80, 36});
    edt_Eailylist = edit(QStringLiteral("edt_Eailylist"), {100, 466, 166, 36});
    // Read-only so that the name shown can only come from the list, together with its code in
    // Edit2.
    edt_Eailylist->setReadOnly(true);
    label(QStringLiteral("금  액"), {20, 508, 80, 36});
    edt_Money = edit(QStringLiteral("edt_Money"), {100, 508, 166, 36});
    edt_Money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(edt_Money, &QLineEdit::textChanged, this, [this] { edt_MoneyChange(); });
    label(QStringLiteral("대금결제"), {20, 550, 80, 36});
    combo_Moneysettle2 = new QComboBox(this);
    combo_Moneysettle2->setObjectName(QStringLiteral("combo_Moneysettle2"));
    combo_Moneysettle2->setGeometry(100, 550, 166, 36);
    label(QStringLiteral("거래처"), {20, 592, 80, 36});
    cb_tgmall = new QComboBox(this);
    cb_tgmall->setObjectName(QStringLiteral("cb_tgmall"));
    cb_tgmall->setGeometry(100, 592, 166, 36);
    label(QStringLiteral("메  모"), {20, 634, 80, 36});
    edt_Memo = edit(QStringLiteral("edt_Memo"), {100, 634, 166, 36});
    edt_Memo->setMaxLength(100);
    btn_ok = button(QStringLiteral("btn_ok"), QStringLiteral("등 록"), tagOk, {20, 684, 246, 60});
}

void TF636_EailyExpense::BuildList()
{
    const auto button = [this](const QString& name, const QString& caption, int tag, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
        b->setFont(QFont(kFontFamily, 12, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
        return b;
    };
    auto* dates = new QLabel(QStringLiteral("일자검색"), this);
    dates->setGeometry(290, 60, 80, 44);
    // The loop runs over the addresses of the two members, so each new picker is stored in the
    // member itself.
    for (QDateEdit** d : {&date_Search1, &date_Search2}) {
        *d = new QDateEdit(this);
        (*d)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        (*d)->setCalendarPopup(true);
    }
    date_Search1->setObjectName(QStringLiteral("date_Search1"));
    date_Search1->setGeometry(370, 60, 130, 44);
    date_Search2->setObjectName(QStringLiteral("date_Search2"));
    date_Search2->setGeometry(510, 60, 130, 44);
    combo_Account = new QComboBox(this);
    combo_Account->setObjectName(QStringLiteral("combo_Account"));
    combo_Account->setGeometry(650, 60, 120, 44);
    combo_Moneysettle1 = new QComboBox(this);
    combo_Moneysettle1->setObjectName(QStringLiteral("combo_Moneysettle1"));
    combo_Moneysettle1->setGeometry(776, 60, 110, 44);
    btn_Eailysearch = button(QStringLiteral("btn_Eailysearch"), QStringLiteral("조회"), tagSearch, {892, 60, 112, 44});
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫 기"), tagClose, {884, 8, 120, 44});

    grid_Eailyexpenselist = new TTavroGrid(this);
    grid_Eailyexpenselist->setObjectName(QStringLiteral("grid_Eailyexpenselist"));
    grid_Eailyexpenselist->setGeometry(290, 112, 664, 470);
    grid_Eailyexpenselist->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines
                                      | TTCustomDBGrid::dgRowLines | TTCustomDBGrid::dgRowSelect
                                      | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_Eailyexpenselist->SetReadOnly(true);
    TDBGridColumns& columns = grid_Eailyexpenselist->Columns();
    columns.Add(QStringLiteral("DEDATE"), QStringLiteral("일자"), 70);
    columns.Add(QStringLiteral("항목"), QStringLiteral("계  정"), 110);
    columns.Add(QStringLiteral("구분"), QStringLiteral("구분"), 45);
    columns.Add(QStringLiteral("정산"), QStringLiteral("거래처"), 100);
    columns.Add(QStringLiteral("DEAMT"), QStringLiteral("처리 금액"), 91);
    columns.Add(QStringLiteral("대금결제방법"), QStringLiteral("결제방법"), 100);
    columns.Add(QStringLiteral("DEBIGO"), QStringLiteral("메  모"), 122);
    grid_Eailyexpenselist->SetDataSource(&cds_F6200_s);
    grid_Eailyexpenselist->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_EailyexpenselistMouseUp();
    };
    button(QStringLiteral("btn_Adfup"), QStringLiteral("▲"), tagAdfup, {960, 112, 44, 230});
    button(QStringLiteral("btn_Adfdown"), QStringLiteral("▼"), tagAdfdown, {960, 352, 44, 230});

    btn_All = button(QStringLiteral("btn_All"), QStringLiteral("전 체"), tagAll, {290, 592, 100, 44});
    btn_Receiptbig = button(QStringLiteral("btn_Receiptbig"), QStringLiteral("입 금"), tagReceiptbig, {396, 592, 100, 44});
    btn_Defraymentbig = button(QStringLiteral("btn_Defraymentbig"), QStringLiteral("출  금"), tagDefraymentbig, {502, 592, 100, 44});
    // Checkable buttons again: Search and ShowKind set all three states, so exactly one stays
    // checked whatever the click did.
    for (QPushButton* b : {btn_All, btn_Receiptbig, btn_Defraymentbig})
        b->setCheckable(true);
    const auto total = [this](const QString& caption, const QString& name, int top) {
        auto* l = new QLabel(caption, this);
        l->setGeometry(620, top, 100, 36);
        l->setFont(QFont(kFontFamily, 12, QFont::Bold));
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(720, top, 234, 36);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(QFont(kFontFamily, 14, QFont::Bold));
        return e;
    };
    edt_EailySum = total(QStringLiteral("총 금액"), QStringLiteral("edt_EailySum"), 592);
    edt_EailyMimagamSum = total(QStringLiteral("미마감 금액"), QStringLiteral("edt_EailyMimagamSum"), 634);
    btn_Eailydel = button(QStringLiteral("btn_Eailydel"), QStringLiteral("삭 제"), tagDel, {290, 684, 150, 60});
    btn_Eailyprint = button(QStringLiteral("btn_Eailyprint"), QStringLiteral("출 력"), tagPrint, {450, 684, 150, 60});
    btn_Statistic = button(QStringLiteral("btn_Statistic"), QStringLiteral("통 계"), tagStatistic, {610, 684, 150, 60});
}

// Callers use one procedure name and one parameter list for both databases. For the local one
// "COMPCODE" becomes "@COMPCODE", a name that already starts with "@" stays, and the procedure
// name gets "_local;1" at its end. Exceptions pass through to the caller.
TRowSet TF636_EailyExpense::Call(const QString& procedure, const TProcParams& params)
{
    if (DM->UseHeadOffice())
        return DM->ServerProc(procedure, params);
    TProcParams local;
    // Taken by value, so adding the "@" does not change the caller's list.
    for (TProcParam p : params) {
        if (!p.name.startsWith(u'@'))
            p.name.prepend(u'@');
        local << p;
    }
    return DM->LocalProc(procedure + QStringLiteral("_local;1"), local);
}

void TF636_EailyExpense::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when the window is
    // restored. Loading again then would reset the dates and lists while someone is typing.
    if (event->spontaneous())
        return;
    // A failed load leaves the window open with what was filled up to that point.
    try {
        FormShow();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF636_EailyExpense.FormShow Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("경비 항목을 불러오지 못했습니다."), dtInfo, 2000);
    }
}

void TF636_EailyExpense::FormShow()
{
    // Set ahead of the reads: if one of them throws, SetKind at the end is not reached and Edit1
    // still holds a valid kind.
    Edit1 = QStringLiteral("2");
    const QDate today = Clock().now().date();
    date_Search1->setDate(today);
    date_Search2->setDate(today);

    const TProcParam company = Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode);
    const TRowSet methods = Call(QStringLiteral("GP_SELECT_F0011_EailyExpenseCodeSearch"),
                                 {company, Param(QStringLiteral("INCODE"), QStringLiteral("20")),
                                  Param(QStringLiteral("OUTCODE"), QString())});
    combo_Moneysettle1->clear();
    combo_Moneysettle2->clear();
    ComboBox1.clear();
    // The search list starts with "전체" and the entry list does not, so their codes differ by one
    // place. With methods A and B, ComboBox1 holds A, B and ComboBox4 holds kAllCode, A, B; index
    // 1 means B in the first and A in the second.
    ComboBox4 = QStringList{kAllCode};
    combo_Moneysettle1->addItem(kAll);
    for (int r = 0; r < methods.RowCount(); ++r) {
        const QString name = methods.Value(r, QStringLiteral("CDNAME")).toString();
        const QString code = methods.Value(r, QStringLiteral("CDSSCD")).toString();
        combo_Moneysettle1->addItem(name);
        combo_Moneysettle2->addItem(name);
        ComboBox1 << code;
        ComboBox4 << code;
    }

    const TRowSet accounts = Call(QStringLiteral("GP_SELECT_F0011_EailyExpenseCodeSearch"),
                                  {company, Param(QStringLiteral("INCODE"), QStringLiteral("902")),
                                   Param(QStringLiteral("OUTCODE"), QStringLiteral("902"))});
    FillTable(cds_Account, accounts, kAccountFields);
    combo_Account->clear();
    combo_Account->addItem(kAll);
    ComboBox2 = QStringList{kAllCode};
    // The "0" only holds the place of "전체"; AccountKindFilter returns before it would read index
    // 0.
    ComboBox3 = QStringList{QStringLiteral("0")};
    for (int r = 0; r < accounts.RowCount(); ++r) {
        combo_Account->addItem(accounts.Value(r, QStringLiteral("CDNAME")).toString());
        ComboBox2 << accounts.Value(r, QStringLiteral("CDSSCD")).toString();
        ComboBox3 << accounts.Value(r, QStringLiteral("CDGUCD")).toString();
    }

    const TRowSet partners = Call(QStringLiteral("GP_SELECT_F0100_CHARGECLIENT"),
                                  {Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode),
                                   Param(QStringLiteral("@a_buut"), gConfig.StoreCode)});
    cb_tgmall->clear();
    cb_tgmall->addItem(QStringLiteral("없음"));
    // "없음" is sent as an empty code.
    cb_tgadnb = QStringList{QString()};
    for (int r = 0; r < partners.RowCount(); ++r) {
        cb_tgmall->addItem(partners.Value(r, QStringLiteral("absnam")).toString());
        cb_tgadnb << partners.Value(r, QStringLiteral("abadnb")).toString();
    }

    // Comes after cds_Account is filled, since SetKind skips its filter while the table is not
    // open.
    SetKind(QStringLiteral("2"));
    edt_Money->setFocus();
}

// Chooses the kind of the next entry, "1" for a receipt and "2" for a payment, and narrows the
// account list to match. Receipts show group "81", payments group "80", and accounts of group
// "902" appear for both.
void TF636_EailyExpense::SetKind(const QString& kind)
{
    Edit1 = kind;
    btn_Receiptsm->setChecked(kind == u"1");
    btn_Defraymentsm->setChecked(kind == u"2");
    const QString own = kind == u"1" ? QStringLiteral("81") : QStringLiteral("80");
    if (!cds_Account.Active())
        return;
    // The filter holds its own copy of `own`, because the table still calls it after this method
    // has returned.
    cds_Account.SetFilter([own](const TRecordView& row) {
        const QString group = row.AsString(QStringLiteral("CDGUCD"));
        return group == own || group == u"902";
    });
    cds_Account.SetFiltered(true);
    // Puts the cursor on a row of the newly filtered list.
    cds_Account.First();
}

// Code and name are taken from the same row: Register sends the code in Edit2, but checks the name
// field to see whether an account was chosen.
void TF636_EailyExpense::grid_AddresslistMouseUp()
{
    if (!cds_Account.Active() || cds_Account.IsEmpty())
        return;
    Edit2 = cds_Account.FieldByName(QStringLiteral("CDSSCD")).AsString();
    edt_Eailylist->setText(cds_Account.FieldByName(QStringLiteral("CDNAME")).AsString());
}

// Takes over DESEQ and DEDATE, the same pair that Delete sends to identify an entry.
void TF636_EailyExpense::grid_EailyexpenselistMouseUp()
{
    if (!cds_F6200_s.Active() || cds_F6200_s.IsEmpty())
        return;
    Edit3 = cds_F6200_s.FieldByName(QStringLiteral("DESEQ")).AsString();
    Edit4 = cds_F6200_s.FieldByName(QStringLiteral("DEDATE")).AsString();
}

// The amount always reads as money: "12345" shows "12,345".
void TF636_EailyExpense::edt_MoneyChange()
{
    const QString text = edt_Money->text();
    // An emptied field stays empty, so the amount can be cleared.
    if (text.isEmpty())
        return;
    const QString formatted = IntCmStr(StrCmInt(text));
    // setText raises textChanged again and re-enters this method once. Typing 5 after "1,234"
    // gives "1,2345", which is set to "12,345"; the second run finds the text already formatted
    // and stops. Without the comparison it would not end.
    if (formatted != text) {
        edt_Money->setText(formatted);
        edt_Money->end(false);
    }
}

// Turns the chosen account's group into the kind that Search sends: "81" gives "1", "80" and "902"
// give "2". "전체", no choice or another group gives "", which sets no kind.
QString TF636_EailyExpense::AccountKindFilter() const
{
    const int index = combo_Account->currentIndex();
    if (index <= 0 || index >= ComboBox3.size())
        return {};
    const QString group = ComboBox3[index];
    if (group == u"80" || group == u"902")
        return QStringLiteral("2");
    if (group == u"81")
        return QStringLiteral("1");
    return {};
}

// Reads the entries for the dates, account and payment method chosen on the right. An index of 0
// or -1 sends an empty code. The table is touched only after Call has returned, so when the call
// throws, the earlier list and totals stay and the caller handles the exception.
void TF636_EailyExpense::Search()
{
    const int account = combo_Account->currentIndex();
    const int method = combo_Moneysettle1->currentIndex();
    const TRowSet rows = Call(
        QStringLiteral("GP_SELECT_F6200_EailyExpenseSearch"),
        {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
         Param(QStringLiteral("date_Search1"), DateKey(date_Search1->date())),
         Param(QStringLiteral("date_Search2"), DateKey(date_Search2->date())),
         Param(QStringLiteral("ComboBox2"), account > 0 && account < ComboBox2.size() ? ComboBox2[account] : QString()),
         Param(QStringLiteral("ComboBox3"), AccountKindFilter()),
         Param(QStringLiteral("ComboBox4"), method > 0 && method < ComboBox4.size() ? ComboBox4[method] : QString())});
    // Drops the kind filter of ShowKind before refilling, so the list shows both kinds and Totals
    // counts every row just read.
    cds_F6200_s.SetFiltered(false);
    FillTable(cds_F6200_s, rows, kEntryFields);
    btn_All->setChecked(true);
    btn_Receiptbig->setChecked(false);
    btn_Defraymentbig->setChecked(false);
    Totals();
}

// Search calls this with the filter off, so the sums cover the whole search. An entry counts as
// open while its DEPLSEQ is 0, negative or empty: 5,000 with DEPLSEQ 3 and 2,000 with none give
// 7,000 in total and 2,000 open.
void TF636_EailyExpense::Totals()
{
    qint64 all = 0, open = 0;
    for (cds_F6200_s.First(); !cds_F6200_s.Eof(); cds_F6200_s.Next()) {
        const qint64 amount = WholeNumber(cds_F6200_s.FieldByName(QStringLiteral("DEAMT")).AsString());
        all += amount;
        if (WholeNumber(cds_F6200_s.FieldByName(QStringLiteral("DEPLSEQ")).AsString()) <= 0)
            open += amount;
    }
    // The loop leaves the cursor behind the last row. Going back gives the list, and a following
    // Delete, a current row.
    cds_F6200_s.First();
    edt_EailySum->setText(IntCmStr(Currency(all)));
    edt_EailyMimagamSum->setText(IntCmStr(Currency(open)));
}

// Filters the rows already loaded without reading again, so the totals remain those of the last
// search. The buttons are set even when no search has opened the table yet.
void TF636_EailyExpense::ShowKind(const QString& kind)
{
    btn_All->setChecked(kind.isEmpty());
    btn_Receiptbig->setChecked(kind == u"1");
    btn_Defraymentbig->setChecked(kind == u"2");
    if (!cds_F6200_s.Active())
        return;
    if (kind.isEmpty()) {
        cds_F6200_s.SetFiltered(false);
        cds_F6200_s.First();
        return;
    }
    // `kind` is copied into the filter, since the table uses it after the caller's string is gone.
    cds_F6200_s.SetFilter([kind](const TRecordView& row) { return row.AsString(QStringLiteral("DEGUBN")) == kind; });
    cds_F6200_s.SetFiltered(true);
    cds_F6200_s.First();
}

// False means the entry was not booked because of missing input, an error or a refusal, and
// ButtonClick then writes no log line. Answering the question with no returns true, so that press
// is logged although nothing was booked.
bool TF636_EailyExpense::Register()
{
    if (edt_Eailylist->text().isEmpty()) {
        PosDialog(QStringLiteral("항목명을 입력해 주세요"), dtInfo, 2000);
        return false;
    }
    // The amount is cut to whole won before the test, and the same cut value is sent below, so an
    // amount that comes to zero is refused.
    if (StrCmInt(edt_Money->text()).truncWon() == Currency(0)) {
        PosDialog(QStringLiteral("금액을 입력해 주세요"), dtInfo, 2000);
        return false;
    }
    // No offset is needed here, because this list has no "전체" entry. The index is -1 when no
    // payment methods were loaded.
    const int method = combo_Moneysettle2->currentIndex();
    if (method < 0 || method >= ComboBox1.size()) {
        PosDialog(QStringLiteral("대금결제를 입력해 주세요"), dtInfo, 2000);
        return false;
    }
    if (PosDialog(QStringLiteral("일일경비 등록하시겠습니까?"), dtYesNo) != mrYes)
        return true;
    const int partner = cb_tgmall->currentIndex();
    // Success needs an answer row whose REFUSED is 0; an answer without rows is treated below as a
    // refusal.
    TRowSet answer;
    try {
        // Both ways the entry counts for the business day, so one made after
        // midnight still belongs to the day being closed.
        answer = Call(QStringLiteral("GP_INSERT_F6200_EailyExpenseInsert"),
             {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
              Param(QStringLiteral("PosID"), gConfig.PosID), Param(QStringLiteral("DEDATE"), DateKey(gConfig.StartDate.date())),
              Param(QStringLiteral("DESEQ"), 0), Param(QStringLiteral("Edit2"), Edit2), Param(QStringLiteral("Edit1"), Edit1),
              Param(QStringLiteral("ComboBox1"), ComboBox1[method]),
              Param(QStringLiteral("edt_Money"), StrCmInt(edt_Money->text()).truncWon().wholeWon()),
              Param(QStringLiteral("edt_Memo"), edt_Memo->text()), Param(QStringLiteral("WORK"), gConfig.CnUserID),
              Param(QStringLiteral("PGID"), QStringLiteral("F636_EailyExpense")),
              Param(QStringLiteral("@DEmngbn"), QStringLiteral("2")),
              Param(QStringLiteral("@Deadnb"), partner > 0 && partner < cb_tgadnb.size() ? cb_tgadnb[partner] : QString())});
    } catch (const std::exception& e) {
        // Caught here and not left to ButtonClick, so that the message says the booking failed and
        // asks to try again.
        UpdateLog(QStringLiteral("F636_EailyExpense.cds_F6200_i Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("일일경비를 등록하지 못했습니다. 다시 시도해 주세요."), dtInfo, 3000);
        return false;
    }
    // Runs before the answer is judged, so the list is up to date behind either message.
    Search();
    // The day was closed: a closing has taken in its expense book.
    if (answer.IsEmpty() || answer.FieldByName(QStringLiteral("REFUSED")).AsInteger() != 0) {
        PosDialog(QStringLiteral("마감된 날짜에는 등록 하실수 없습니다"), dtInfo, 2000);
        return false;
    }
    PosDialog(QStringLiteral("등록되었습니다"), dtInfo, 2000);
    return true;
}

// Works on the current row of the list. False means there was no row or its day is closed; a no to
// the question, and a refusal by the procedure, still reload the list and return true.
bool TF636_EailyExpense::Delete()
{
    if (!cds_F6200_s.Active() || cds_F6200_s.IsEmpty()) {
        PosDialog(QStringLiteral("삭제할 데이터가 없습니다"), dtInfo, 2000);
        return false;
    }
    const QString closedMessage = QStringLiteral("마감된 데이터는 삭제 하실수 없습니다");
    // A positive DEPLSEQ marks an entry already taken into a closing, so it is turned down without
    // asking or calling the database.
    if (WholeNumber(cds_F6200_s.FieldByName(QStringLiteral("DEPLSEQ")).AsString()) > 0) {
        PosDialog(closedMessage, dtInfo, 2000);
        return false;
    }
    if (PosDialog(QStringLiteral("삭제 하시겠습니까?"), dtYesNo) == mrYes) {
        // An exception from this call goes on to ButtonClick and skips the reload below.
        const TRowSet answer = Call(
            QStringLiteral("GP_DELETE_F6200_EailyExpenseDelte"),
            {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
             Param(QStringLiteral("Edit3"), cds_F6200_s.FieldByName(QStringLiteral("DESEQ")).AsString().toInt()),
             Param(QStringLiteral("Edit4"), cds_F6200_s.FieldByName(QStringLiteral("DEDATE")).AsString())});
        // Closed in the meantime at the head office or by another terminal.
        if (!answer.IsEmpty() && answer.FieldByName(QStringLiteral("REFUSED")).AsInteger() != 0)
            PosDialog(closedMessage, dtInfo, 2000);
    }
    Search();
    return true;
}

// Prints the rows as the list shows them, so with a kind filter on, the sheet holds that kind
// alone. True means the lines were handed to gReceiptThread, not that they have been printed.
bool TF636_EailyExpense::Print()
{
    if (!cds_F6200_s.Active() || cds_F6200_s.IsEmpty())
        return false;
    try {
        // The rows are copied into plain values first, so the printing thread works without the
        // table.
        QVector<TExpenseSheetRow> rows;
        for (cds_F6200_s.First(); !cds_F6200_s.Eof(); cds_F6200_s.Next())
            rows.append({cds_F6200_s.FieldByName(QStringLiteral("DEDATE")).AsString(),
                         cds_F6200_s.FieldByName(QStringLiteral("항목")).AsString(),
                         cds_F6200_s.FieldByName(QStringLiteral("구분")).AsString(),
                         WholeNumber(cds_F6200_s.FieldByName(QStringLiteral("DEAMT")).AsString()),
                         cds_F6200_s.FieldByName(QStringLiteral("대금결제방법")).AsString()});
        cds_F6200_s.First();
        // Thrown so that a missing printer thread takes the same path as any other print error:
        // log line, message, false.
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        gReceiptThread->Count = 1;
        // The lines must be stored before Start; a refusal here means there is nothing for the
        // thread to print.
        if (!gReceiptThread->StoreCaches(ExpenseSheetLines(rows, Clock().now())))
            throw std::runtime_error("the receipt printer has stopped");
        gReceiptThread->Start();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F636_EailyExpense.btn_Eailyprint Error.") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("출력하지 못했습니다. 프린터를 확인해 주세요."), dtInfo, 2000);
        return false;
    }
    return true;
}

void TF636_EailyExpense::Statistic()
{
    // Lives on the stack although it is given this window: ShowModal returns only when it is
    // closed, and it is then destroyed before its parent.
    TF636_EailyExpenseStatistic statistic(this, this);
    statistic.move(282, 102);
    ShowModal(&statistic);
}

// In the switch `break` leads to the log line at the end and `return` skips it. Input that was
// turned down, failed work and unknown tags are therefore not logged as presses.
void TF636_EailyExpense::ButtonClick(QPushButton* button)
{
    const int tag = button->property("Tag").toInt();
    try {
        switch (tag) {
        case tagReceiptsm:
            SetKind(QStringLiteral("1"));
            break;
        case tagDefraymentsm:
            SetKind(QStringLiteral("2"));
            break;
        case tagOk:
            if (!Register())
                return;
            break;
        case tagSearch:
            // Only the start date is compared with today; an end date in the future is accepted.
            if (date_Search1->date() > Clock().now().date()) {
                PosDialog(QStringLiteral("검색일자 기간설정이 잘못되었습니다."), dtInfo, 2000);
                date_Search1->setFocus();
                return;
            }
            Search();
            break;
        case tagAll:
            // Reads the entries again instead of only lifting the filter, which also renews the
            // totals and the three kind buttons.
            Search();
            break;
        case tagReceiptbig:
            ShowKind(QStringLiteral("1"));
            break;
        case tagDefraymentbig:
            ShowKind(QStringLiteral("2"));
            break;
        case tagDel:
            if (!Delete())
                return;
            break;
        case tagPrint:
            if (!Print())
                return;
            break;
        case tagStatistic:
            Statistic();
            break;
        case tagDfup:
        case tagDfdown:
            // A negative step moves up. The account list moves 10 rows at a time, the entry list
            // below 9.
            MoveBy(cds_Account, tag == tagDfup ? -10 : 10);
            break;
        case tagAdfup:
        case tagAdfdown:
            MoveBy(cds_F6200_s, tag == tagAdfup ? -9 : 9);
            break;
        case tagClose:
            // Goes through the override below, which passes mrCancel on to QDialog. The window
            // object still exists afterwards, so the press is logged.
            done(mrCancel);
            break;
        default:
            return;
        }
    } catch (const std::exception& e) {
        // Keeps exceptions out of Qt's event loop. Errors from Search, Delete and the statistics
        // window end here, while Register and Print catch their own booking and printing errors.
        UpdateLog(QStringLiteral("TF636_EailyExpense.ButtonClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("처리하지 못했습니다. 본사 연결을 확인해 주세요."), dtInfo, 2000);
        return;
    }
    UpdateLog(kLogPrefix + button->text());
}

// A close asked with OK books the entry instead; the book stays open.
void TF636_EailyExpense::done(int result)
{
    if (result == mrOk) {
        // Going through ButtonClick gives this way of booking the same checks, error handling and
        // log line as a press of the button. Returning without QDialog::done is what keeps the
        // window open.
        ButtonClick(btn_ok);
        return;
    }
    QDialog::done(result);
}
