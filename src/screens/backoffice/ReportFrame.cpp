/*
 * Builds the common widgets of the report windows and turns head-office result sets into rows of
 * text. A report first calls the Add methods, which create the widgets and note for each table
 * which fields it keeps and which of them are figures. The Fill methods and Read come afterwards,
 * because they use those widgets and notes. Each pick list has a code list in the same order, and
 * a choice by the user copies the code at that index into the member that the filter getters
 * return. Database calls go through ReadRows, which turns an exception into a log line, a message
 * and false.
 */
#include "screens/backoffice/ReportFrame.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <exception>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");

// The label belongs to `parent` through Qt's ownership, so callers may drop the result.
QLabel* Caption(QWidget* parent, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: #3d4b60; color: white; font-weight: bold;"));
    return label;
}

QComboBox* List(QWidget* parent, const QString& name, const QRect& place)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(place);
    return list;
}

} // namespace

// Formats with two decimals first and then trims: "1234.5" becomes "1,234.50" and loses one zero,
// "1000" becomes "1,000.00" and loses three characters. "-0.001" rounds to "-0.00", is cut to "-0"
// and comes back as "0". Empty text is no number, so an empty cell stays empty.
QString FigureText(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    // The locale is fixed because the trimming below looks for a point as the decimal sign,
    // whatever the machine's own settings are.
    QString text = QLocale(QLocale::English).toString(number, 'f', 2);
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    else if (text.contains(u'.') && text.endsWith(u'0'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// After this only the heading and the close button exist; the filter pointers stay null until the
// derived report's Add calls create them.
TReportFrame::TReportFrame(const QString& className, const QString& title, QWidget* parent)
    : QDialog(parent), className_(className)
{
    setObjectName(className.mid(1));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 11));
    setStyleSheet(QStringLiteral("QDialog { background: #f4f6fa; }"));
    auto* heading = new QLabel(title, this);
    heading->setGeometry(0, 0, 1024, 50);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(QFont(kFontFamily, 18, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("background: #1f3350; color: white;"));
    btnClose = AddButton(QStringLiteral("btnClose"), QStringLiteral("닫 기"), tagClose, {884, 700, 130, 60},
                         [this] { done(mrCancel); });
}

QPushButton* TReportFrame::AddButton(const QString& name, const QString& caption, int tag, const QRect& place,
                                     std::function<void()> work, bool logged)
{
    QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
    b->setFont(QFont(kFontFamily, 12, QFont::Bold));
    // The handler keeps its own copy of `work`, so whatever `work` refers to must live as long as
    // the button. An exception is caught here because it must not escape into Qt's event loop.
    connect(b, &QPushButton::clicked, this, [this, b, work, logged] {
        try {
            work();
        } catch (const std::exception& e) {
            UpdateLog(className_ + u'.' + b->objectName() + QStringLiteral(" Error:") + QString::fromUtf8(e.what()));
        }
        // Reached after a failed `work` too, so the press is logged after its error line.
        if (logged)
            Log(b->text());
    });
    return b;
}

void TReportFrame::Press(QPushButton* button)
{
    // click() runs the connected handler before it returns, and does nothing on a disabled button.
    button->click();
}

void TReportFrame::Log(const QString& caption) const
{
    UpdateLog(className_ + u':' + caption);
}

void TReportFrame::AddPosList(const QPoint& at, bool emptyFirst)
{
    emptyFirstPos_ = emptyFirst;
    Caption(this, QStringLiteral("포스번호"), {at.x(), at.y(), 90, 34});
    combo_posno = List(this, QStringLiteral("combo_posno"), {at.x() + 92, at.y(), 90, 34});
    // `activated` comes only from a choice by the user, so refilling the list in code leaves
    // posCode_ alone. With emptyFirstPos_ the entry's text is itself the code; otherwise index 0
    // is "전체" and the code comes from posCodes_.
    connect(combo_posno, &QComboBox::activated, this, [this](int index) {
        posCode_ = emptyFirstPos_ ? combo_posno->itemText(index) : posCodes_.value(index);
    });
}

// Needs AddPosList first. A failed read leaves just the first entry and an empty posCode_, which
// means all terminals.
void TReportFrame::FillPosList()
{
    combo_posno->clear();
    posCodes_ = {QString()};
    combo_posno->addItem(emptyFirstPos_ ? QString() : QStringLiteral("전체"));
    posCode_.clear();
    TRowSet terminals;
    if (!ReadRows(QStringLiteral("GP_SELECT_F0000_POSNO_POS"), Identity("COMPCODE", "STORECODE"), terminals))
        return;
    for (terminals.First(); !terminals.Eof(); terminals.Next()) {
        const QString id = terminals.FieldByName(QStringLiteral("SCPOID")).AsString();
        combo_posno->addItem(id);
        posCodes_ << id;
    }
    // Before the first choice nothing is chosen (all terminals); the
    // variant with an empty entry shows that entry chosen.
    combo_posno->setCurrentIndex(emptyFirstPos_ ? 0 : -1);
}

void TReportFrame::AddClassLists(const QPoint& at)
{
    Caption(this, QStringLiteral("대분류"), {at.x(), at.y(), 80, 34});
    combo_Debun = List(this, QStringLiteral("combo_Debun"), {at.x() + 82, at.y(), 130, 34});
    Caption(this, QStringLiteral("중분류"), {at.x() + 220, at.y(), 80, 34});
    combo_Jungbun = List(this, QStringLiteral("combo_Jungbun"), {at.x() + 302, at.y(), 130, 34});
    connect(combo_Debun, &QComboBox::activated, this, [this](int index) { LargeClassChosen(index); });
    connect(combo_Jungbun, &QComboBox::activated, this,
            [this](int index) { middleClass_ = middleCodes_.value(index); });
}

// Resets both class lists and their codes. The middle list stays without entries, even "전체", until
// a large class is chosen, and a failed read leaves "전체" as the only large class.
void TReportFrame::FillLargeClasses()
{
    combo_Debun->clear();
    combo_Jungbun->clear();
    largeCodes_ = {QString()};
    middleCodes_.clear();
    largeClass_.clear();
    middleClass_.clear();
    combo_Debun->addItem(QStringLiteral("전체"));
    TRowSet classes;
    if (ReadRows(QStringLiteral("GP_SELECT_F0060_WeekTimeSaleDebun_Search"), Identity("COMPCODE", "STORECODE"),
                 classes))
        for (classes.First(); !classes.Eof(); classes.Next()) {
            combo_Debun->addItem(classes.FieldByName(QStringLiteral("GKNAME")).AsString());
            largeCodes_ << classes.FieldByName(QStringLiteral("GKGKID")).AsString();
        }
    // QComboBox selects the first entry added to an empty list by itself. Taking that back shows
    // the box as not chosen yet, while largeClass_ is already "" for all.
    combo_Debun->setCurrentIndex(-1);
}

// Another large class empties the middle class and rebuilds its list.
void TReportFrame::LargeClassChosen(int index)
{
    // Index 0 gives "", so choosing "전체" still reads middle classes, with an empty Edit2.
    largeClass_ = largeCodes_.value(index);
    middleClass_.clear();
    combo_Jungbun->clear();
    middleCodes_ = {QString()};
    combo_Jungbun->addItem(QStringLiteral("전체"));
    TRowSet classes;
    if (ReadRows(QStringLiteral("GP_SELECT_F0061_WeekTimeSaleJungbun_Search"),
                 Identity("COMPCODE", "STORECODE") << Param(QStringLiteral("Edit2"), largeClass_), classes))
        for (classes.First(); !classes.Eof(); classes.Next()) {
            combo_Jungbun->addItem(classes.FieldByName(QStringLiteral("MKNAME")).AsString());
            middleCodes_ << classes.FieldByName(QStringLiteral("MKMKID")).AsString();
        }
    combo_Jungbun->setCurrentIndex(-1);
}

void TReportFrame::AddClassKind(const QPoint& at)
{
    Caption(this, QStringLiteral("분류"), {at.x(), at.y(), 70, 34});
    combo_PosAndSearchBunru = List(this, QStringLiteral("combo_PosAndSearchBunru"), {at.x() + 72, at.y(), 120, 34});
    combo_PosAndSearchBunru->addItems({QStringLiteral("포스용분류"), QStringLiteral("조회용분류")});
    combo_PosAndSearchBunru->setCurrentIndex(0);
}

// A report without the class-kind list gets "1", the same as the first entry.
QString TReportFrame::ClassKind() const
{
    return combo_PosAndSearchBunru && combo_PosAndSearchBunru->currentIndex() == 1 ? QStringLiteral("2")
                                                                                   : QStringLiteral("1");
}

void TReportFrame::AddDates(const QPoint& at)
{
    const auto picker = [this](const QString& name, const QRect& place) {
        auto* d = new QDateEdit(this);
        d->setObjectName(name);
        d->setGeometry(place);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    date_Search1 = picker(QStringLiteral("date_Search1"), {at.x(), at.y(), 140, 34});
    auto* tilde = new QLabel(QStringLiteral("~"), this);
    tilde->setGeometry(at.x() + 142, at.y(), 16, 34);
    tilde->setAlignment(Qt::AlignCenter);
    date_Search2 = picker(QStringLiteral("date_Search2"), {at.x() + 160, at.y(), 140, 34});
}

// SetDates, FirstDate and LastDate use the pickers without a null check, so they are for reports
// that called AddDates.
void TReportFrame::SetDates(const QDate& first, const QDate& last)
{
    date_Search1->setDate(first);
    date_Search2->setDate(last);
}

QString TReportFrame::FirstDate() const
{
    return DateKey(date_Search1->date());
}

QString TReportFrame::LastDate() const
{
    return DateKey(date_Search2->date());
}

// The table's address is the key under which its fields are noted, so Read must be given this same
// object. Call it before the table's first Read, which creates the fields once. Two lists on one
// table add to the same note, and a field they share is kept once.
TTavroGrid* TReportFrame::AddGrid(const QString& name, const QRect& place, TVirtualTable& table,
                                  const QVector<TReportColumn>& columns)
{
    auto* grid = new TTavroGrid(this);
    grid->setObjectName(name);
    grid->setGeometry(place);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgAlwaysShowSelection);
    grid->SetReadOnly(true);
    // This reference stays valid through the loop because the loop inserts into figures_, a
    // different hash.
    QStringList& fields = fields_[&table];
    for (const TReportColumn& c : columns) {
        const QString field = QLatin1String(c.field);
        TColumn& column = grid->Columns().Add(field, QString::fromUtf16(c.title), c.width);
        if (c.centred)
            column.SetAlignment(taCenter);
        else if (c.figure)
            column.SetAlignment(taRightJustify);
        if (!fields.contains(field, Qt::CaseInsensitive))
            fields << field;
        if (c.figure)
            figures_[&table] << field;
    }
    grid->SetDataSource(&table);
    return grid;
}

// Call before the table's first Read, for Read adds fields only while the table has none.
void TReportFrame::KeepFields(TVirtualTable& table, const QStringList& fields)
{
    for (const QString& f : fields)
        if (!fields_[&table].contains(f, Qt::CaseInsensitive))
            fields_[&table] << f;
}

// The handlers hold `table` by reference, so it must outlive the buttons. Without a prefix the
// names come from the list: "grid_Summary" gives "btn_grid_SummaryUp" and "btn_grid_SummaryDown".
void TReportFrame::AddPaging(TTavroGrid* grid, TVirtualTable& table, int step, const QRect& up, const QRect& down,
                             const QString& namePrefix)
{
    const QString base = namePrefix.isEmpty() ? QStringLiteral("btn_") + grid->objectName() : namePrefix;
    AddButton(base + QStringLiteral("Up"), QStringLiteral("▲"), tagUp, up, [grid, &table, step] {
        grid->setFocus();
        MoveBy(table, -step);
    });
    AddButton(base + QStringLiteral("Down"), QStringLiteral("▼"), tagDown, down, [grid, &table, step] {
        grid->setFocus();
        MoveBy(table, step);
    });
}

// `codes` is rebuilt in step with the entries, so the caller can look up a code by the list's
// current index. After a failed read both hold just the "전체" entry.
void TReportFrame::FillCodeList(QComboBox* list, QStringList& codes, const QString& group)
{
    list->clear();
    list->addItem(QStringLiteral("전체"));
    codes = {QString()};
    TRowSet rows;
    if (!ReadRows(QStringLiteral("GP_SELECT_F0011_POPUPCOMMON1"),
                  {Param(QStringLiteral("a_cmcd"), gConfig.CompanyCode), Param(QStringLiteral("a_gucd"), group)}, rows))
        return;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        list->addItem(rows.FieldByName(QStringLiteral("CDNAME")).AsString());
        codes << rows.FieldByName(QStringLiteral("CDSSCD")).AsString();
    }
}

// The procedures name these two parameters differently, so the caller gives the names and the
// configuration gives the values.
TProcParams TReportFrame::Identity(const char* company, const char* store) const
{
    return {Param(QLatin1String(company), gConfig.CompanyCode), Param(QLatin1String(store), gConfig.StoreCode)};
}

// Uses the fields noted by AddGrid and KeepFields; result columns outside that note are dropped.
// Every value is stored as text, figures already formatted, so code that calculates with them must
// allow for the thousands separators.
bool TReportFrame::Read(TVirtualTable& table, const QString& procedure, const TProcParams& params)
{
    const QStringList fields = fields_.value(&table);
    const QStringList figures = figures_.value(&table);
    if (table.FieldCount() == 0)
        for (const QString& name : fields)
            table.AddField(name, TFieldType::String, 5000);
    if (!table.Active())
        table.Open();
    // Emptied before the read, so a failure leaves an empty list and not the rows of an earlier
    // search.
    table.EmptyTable();
    TRowSet rows;
    if (!ReadRows(procedure, params, rows))
        return false;
    // The list is detached while rows are added, and attached again only after the cursor is back
    // on the first row.
    table.DisableControls();
    QVector<int> columns;
    // Column positions are looked up once per read. A field the result lacks gets a negative
    // position and shows as empty text, as a null value does.
    for (const QString& name : fields)
        columns << rows.ColumnIndex(name);
    for (int r = 0; r < rows.RowCount(); ++r) {
        table.Append();
        for (int f = 0; f < fields.size(); ++f) {
            const QVariant value = columns[f] >= 0 ? rows.Rows().at(r).at(columns[f]) : QVariant();
            const QString text = value.isNull() ? QString() : value.toString();
            table.FieldByName(fields[f]).SetAsString(figures.contains(fields[f]) ? FigureText(text) : text);
        }
        table.Post();
    }
    table.First();
    table.EnableControls();
    return true;
}

// On failure `rows` keeps what the caller passed in, so callers use it only after true.
bool TReportFrame::ReadRows(const QString& procedure, const TProcParams& params, TRowSet& rows)
{
    try {
        rows = DM->ServerProc(procedure, params);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(className_ + u'.' + procedure + QStringLiteral(" Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사 자료를 읽지 못했습니다. 연결을 확인해 주세요."), dtInfo, 2000);
        return false;
    }
}
