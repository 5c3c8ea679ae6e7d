/*
 * Lists one employee's attendance as pairs of a start and an end entry, and lets an authorised
 * user add, change or delete entries at the head office. Showing the window runs Search, which
 * loads the units and the pairs for the employee number and date range, so the opener must set
 * those first. Touching a grid cell picks one side of a pair, copies it into the input fields and
 * remembers its stored key for a later change. New entries take their kind from the button
 * pressed, and a confirmed action reloads the list.
 */
#include "screens/backoffice/u637_DiligenceDetailsEdit.h"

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
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>

#include <exception>

namespace {

const QString kLogPrefix = QStringLiteral("TF637_DiligenceDetailsEdit:");
const QString kFontFamily = QStringLiteral("NanumGothic");
// Rows the ▲ and ▼ buttons move the cursor at a time.
constexpr int kPage = 30;

// One row per kind button. The constructor builds the button from tag, name and caption; AddEntry
// sends kind as the entry's code and shows the three texts when the time is missing, when the unit
// is missing, and to confirm.
struct TKind {
    int tag;
    const char* name;
    const char* caption;
    const char* kind;
    const char* timeMessage;
    const char* unitMessage;
    const char* question;
};

// The order here is the order of the buttons on screen. Codes do not follow the tags (638303
// carries "006", 638308 "003"), so a code must be looked up through its row and never computed
// from the tag.
const TKind kKinds[] = {
    {638301, "btn_Office", "출 근", "001", "출근 시간을 입력해 주세요!", "출근하실 사업단위를 선택해 주세요!", "출근 시간을 등록 하시겠습니까?"},
    {638302, "btn_leave", "퇴 근", "002", "퇴근 시간을 입력해 주세요!", "퇴근하실 사업단위를 선택해 주세요!", "퇴근 시간을 등록 하시겠습니까?"},
    {638303, "btn_Out", "외 출", "006", "외출 시간을 입력해 주세요!", "외출하실 사업단위를 선택해 주세요!", "외출 시간을 등록 하시겠습니까?"},
    {638304, "btn_Pagen", "파 견", "012", "파견 시간을 입력해 주세요!", "파견가실 사업단위를 선택해 주세요!", "파견 시간을 등록 하시겠습니까?"},
    {638305, "btn_Chuljang", "출 장", "013", "출장 시간을 입력해 주세요!", "출장가실 사업단위를 선택해 주세요!", "출장 시간을 등록 하시겠습니까?"},
    {638306, "bnt_Rest", "휴 게", "010", "휴게 시간을 입력해 주세요!", "휴게하실 사업단위를 선택해 주세요!", "휴게 시간을 등록 하시겠습니까?"},
    {638307, "btn_Return", "복 귀", "011", "복귀 시간을 입력해 주세요!", "복귀하실 사업단위를 선택해 주세요!", "복귀 시간을 등록 하시겠습니까? "},
    {638308, "btn_Absence", "결 근", "003", "결근 시간을 입력해 주세요!", "결근하신 사업단위를 선택해 주세요!", "결근 시간을 등록 하시겠습니까? "},
    {638310, "btn_Early", "조 퇴", "005", "조퇴 시간을 입력해 주세요!", "조퇴하신 사업단위를 선택해 주세요!", "조퇴 시간을 등록 하시겠습니까? "},
};

// Returns null for a tag outside the table, which AddEntry takes as nothing to do.
const TKind* KindOf(int tag)
{
    for (const TKind& k : kKinds)
        if (k.tag == tag)
            return &k;
    return nullptr;
}

// Search builds its rows in this order and hands the same list to FillTable, so names and values
// stay aligned. The grid shows only some of these fields; the others, such as stseq and edseq, are
// the keys that changing and deleting need.
const QStringList kFields{QStringLiteral("cmcd"), QStringLiteral("stdate"), QStringLiteral("sdate"),
                          QStringLiteral("stseq"), QStringLiteral("sttime"), QStringLiteral("stime"),
                          QStringLiteral("stkunt"), QStringLiteral("stkunt_name"), QStringLiteral("stbuut"),
                          QStringLiteral("stbuut_name"), QStringLiteral("edseq"), QStringLiteral("edtime"),
                          QStringLiteral("etime"), QStringLiteral("edkunt"), QStringLiteral("edkunt_name"),
                          QStringLiteral("edbuut"), QStringLiteral("edbuut_name"), QStringLiteral("eddate"),
                          QStringLiteral("edate")};

// The captions and messages are Korean UTF-8 text, which QLatin1String would garble; that one is
// kept for the plain ASCII names and codes.
QString U(const char* text) { return QString::fromUtf8(text); }

// "yyyy-MM-dd hh:mm:ss" (or with a "T") as a time of day; invalid when empty.
QTime TimeOf(const QString& stamp)
{
    // Position 11 is just past the date and its separator: "2024-03-05 09:30:00" gives "09:30:00".
    // A shorter or empty stamp yields an invalid time, which Search turns into an empty cell.
    return QTime::fromString(stamp.mid(11, 8), QStringLiteral("hh:mm:ss"));
}

} // namespace

TF637_DiligenceDetailsEdit::TF637_DiligenceDetailsEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F637_DiligenceDetailsEdit"));
    setWindowTitle(QStringLiteral("근태상세내역/수정"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 11));
    setStyleSheet(QStringLiteral("QDialog#F637_DiligenceDetailsEdit { background: #e9eef5; }"));
    auto* title = new QLabel(QStringLiteral("근태상세내역/수정"), this);
    title->setGeometry(20, 8, 400, 44);
    title->setFont(QFont(kFontFamily, 20, QFont::Bold));
    const auto button = [this](const QString& name, const QString& caption, int tag, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
        b->setFont(QFont(kFontFamily, 13, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
        return b;
    };
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫 기"), tagClose, {884, 8, 120, 44});
    edt_AddName = new QLineEdit(this);
    edt_AddName->setObjectName(QStringLiteral("edt_AddName"));
    edt_AddName->setGeometry(20, 60, 150, 36);
    edt_AddJikjong = new QLineEdit(this);
    edt_AddJikjong->setObjectName(QStringLiteral("edt_AddJikjong"));
    edt_AddJikjong->setGeometry(180, 60, 150, 36);
    for (QLineEdit* e : {edt_AddName, edt_AddJikjong})
        e->setReadOnly(true);
    lab_Alrim = new QLabel(this);
    lab_Alrim->setObjectName(QStringLiteral("lab_Alrim"));
    lab_Alrim->setGeometry(350, 60, 300, 36);

    grid_DiligenceDetails = new TTavroGrid(this);
    grid_DiligenceDetails->setObjectName(QStringLiteral("grid_DiligenceDetails"));
    grid_DiligenceDetails->setGeometry(20, 106, 920, 440);
    grid_DiligenceDetails->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines
                                      | TTCustomDBGrid::dgRowLines | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_DiligenceDetails->SetReadOnly(true);
    // The order carries meaning: columns 0 to 3 show the start entry and 4 to 7 the end entry, and
    // grid_DiligenceDetailsMouseUp splits them at 4. Adding or moving a column means changing that
    // test too.
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"sdate", "시작일자", 101}, {"stime", "시작시간", 70},  {"stkunt_name", "근태", 47},
                   {"stbuut_name", "사업명", 109}, {"edate", "종료일자", 100}, {"etime", "종료시간", 70},
                   {"edkunt_name", "근태", 47},   {"edbuut_name", "사업명", 109}};
    for (const auto& c : columns)
        grid_DiligenceDetails->Columns().Add(QLatin1String(c.field), U(c.title), c.width);
    grid_DiligenceDetails->SetDataSource(&vtb_Dide);
    grid_DiligenceDetails->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_DiligenceDetailsMouseUp(grid_DiligenceDetails->SelectedIndex());
    };
    button(QStringLiteral("btn_DiligenceDetailsup"), QStringLiteral("▲"), tagUp, {950, 106, 54, 216});
    button(QStringLiteral("btn_DiligenceDetailsdown"), QStringLiteral("▼"), tagDown, {950, 330, 54, 216});

    Date1 = new QDateEdit(this);
    Date1->setObjectName(QStringLiteral("Date1"));
    Date1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Date1->setCalendarPopup(true);
    Date1->setGeometry(20, 556, 150, 40);
    Time1 = new QTimeEdit(this);
    Time1->setObjectName(QStringLiteral("Time1"));
    Time1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Time1->setGeometry(180, 556, 120, 40);
    combo_Client1 = new QComboBox(this);
    combo_Client1->setObjectName(QStringLiteral("combo_Client1"));
    combo_Client1->setGeometry(310, 556, 200, 40);
    // Keeps Edit1, the unit code that is sent, in step with the chosen name. With nothing chosen
    // the index is -1 and the code becomes empty, which AddEntry refuses.
    connect(combo_Client1, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit1 = index >= 0 && index < ComboBox1.size() ? ComboBox1[index] : QString();
    });
    btn_New = button(QStringLiteral("btn_New"), QStringLiteral("신 규"), tagNew, {530, 556, 150, 40});
    btn_Edit = button(QStringLiteral("btn_Edit"), QStringLiteral("수 정"), tagEdit, {690, 556, 150, 40});
    btn_Del = button(QStringLiteral("btn_Del"), QStringLiteral("삭 제"), tagDel, {850, 556, 154, 40});
    // Five buttons to a row: the sixth (n = 5) starts the second row at x 20, y 686, and the ninth
    // (n = 8) lands at x 614, y 686.
    int n = 0;
    for (const TKind& k : kKinds) {
        QPushButton* b = button(QLatin1String(k.name), U(k.caption), k.tag, {20 + (n % 5) * 198, 610 + (n / 5) * 76, 186, 66});
        kindButtons << b;
        ++n;
    }
}

void TF637_DiligenceDetailsEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Loads on the program's own showing of the window; a restore by the window system would
    // otherwise reload and wipe half-made input.
    if (!event->spontaneous())
        Search();
}

// Puts the input fields back to "nothing entered": today's date, no unit, and midnight, which
// AddEntry treats as a missing time.
void TF637_DiligenceDetailsEdit::ResetInput()
{
    Date1->setDate(Clock().now().date());
    Time1->setTime(QTime(0, 0));
    combo_Client1->setCurrentIndex(-1);
    Edit1.clear();
}

// Clears the input, then loads the units and after them the pairs. A failure is caught and logged
// here, so a caller whose change has already gone through does not report it as failed because of
// the reload. If the second call fails, the units are new but the list keeps its earlier rows.
void TF637_DiligenceDetailsEdit::Search()
{
    ResetInput();
    try {
        const TRowSet units = DM->ServerProc(QStringLiteral("GP_SELECT_F0100_RegOrder_Susin_Search"),
                                             {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                              Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
                                              Param(QStringLiteral("OPTION"), 7)});
        combo_Client1->clear();
        ComboBox1.clear();
        for (int r = 0; r < units.RowCount(); ++r) {
            // The code goes in before the name because adding the first item to an empty combo box
            // selects it, and the index handler then looks the code up in ComboBox1.
            ComboBox1 << units.Value(r, QStringLiteral("ABBUUT")).toString();
            combo_Client1->addItem(units.Value(r, QStringLiteral("ABSNAM")).toString());
        }
        // Undoes that automatic selection, so the user has to pick a unit deliberately.
        combo_Client1->setCurrentIndex(-1);
        Edit1.clear();
        const TRowSet pairs = DM->ServerProc(QStringLiteral("GP_SELECT_F0150_DiligenceDetails_POS"),
                                             {Param(QStringLiteral("a_cmcd"), gConfig.CompanyCode),
                                              Param(QStringLiteral("a_date1"), DateKey(ltimedate1)),
                                              Param(QStringLiteral("a_date2"), DateKey(ltimedate2)),
                                              Param(QStringLiteral("a_adnb"), Adnb)});
        QVector<QVariantList> rows;
        for (int r = 0; r < pairs.RowCount(); ++r) {
            QVariantList row;
            for (const QString& f : kFields) {
                QString value = pairs.Value(r, f).toString();
                // Only the two displayed times are cut down: "2024-03-05T18:00:00" becomes
                // "18:00:00". The full stamps in sttime and edtime stay as received, and
                // DeletePair sends them back unchanged.
                if (f == u"stime" || f == u"etime")
                    value = TimeOf(value).isValid() ? TimeOf(value).toString(QStringLiteral("hh:mm:ss")) : QString();
                row << value;
            }
            rows << row;
        }
        FillTable(vtb_Dide, TRowSet(kFields, rows), kFields);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F637_DiligenceDetailsEdit.cds_F0150_Dide Error:") + QString::fromUtf8(e.what()));
    }
}

// Takes the cursor's row and the touched column, and loads the start or the end entry of that pair
// into the input fields. An empty list is left alone because there would be no row to read.
void TF637_DiligenceDetailsEdit::grid_DiligenceDetailsMouseUp(int column)
{
    if (!vtb_Dide.Active() || vtb_Dide.IsEmpty())
        return;
    gridBenJi = column;
    // Touching column 1 (start time) picks the start entry, column 5 (end time) the end entry.
    const bool start = column < 4;
    const auto field = [this](const char* name) { return vtb_Dide.FieldByName(QLatin1String(name)).AsString(); };
    // Keeps the key as stored, apart from the input fields, so that EditEntry can still name the
    // entry after the user has changed date, time or unit.
    touched_ = start ? TSide{field("stdate"), field("stseq"), field("stkunt"), field("stbuut")}
                     : TSide{field("eddate"), field("edseq"), field("edkunt"), field("edbuut")};
    const QDate day = QDate::fromString(start ? field("sdate") : field("edate"), QStringLiteral("yyyy-MM-dd"));
    // For a pair without an end date the date field keeps its previous value.
    if (day.isValid())
        Date1->setDate(day);
    Time1->setTime(QTime::fromString(start ? field("stime") : field("etime"), QStringLiteral("hh:mm:ss")));
    combo_Client1->setCurrentIndex(int(ComboBox1.indexOf(touched_.unit)));
    // Set directly as well, because a unit missing from the list gives index -1, and the combo box
    // handler would then leave Edit1 empty.
    Edit1 = touched_.unit;
    lab_Alrim->setText(QStringLiteral("리스트 선택"));
}

bool TF637_DiligenceDetailsEdit::HasRight()
{
    return gConfig.PmtUAUG;
}

// Adds an entry of the kind the button stands for, with the date, time and unit in the input
// fields. Time and unit are checked before the question is asked, and nothing is sent unless the
// answer is yes. A server error passes up to ButtonClick, which shows the message.
void TF637_DiligenceDetailsEdit::AddEntry(QPushButton* button)
{
    const TKind* kind = KindOf(button->property("Tag").toInt());
    if (!kind)
        return;
    if (HasRight()) {
        // Midnight is the value ResetInput leaves behind, so 00:00:00 counts as not entered and
        // cannot be booked here.
        if (Time1->time() == QTime(0, 0)) {
            PosDialog(U(kind->timeMessage), dtInfo, 2000);
            return;
        }
        if (Edit1.isEmpty()) {
            PosDialog(U(kind->unitMessage), dtInfo, 2000);
            return;
        }
        if (PosDialog(U(kind->question), dtYesNo) == mrYes) {
            DM->ServerProc(QStringLiteral("GP_INSERT_F0150_DiligenceDetailsEdit"),
                           {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("@BUUT"), Edit1),
                            Param(QStringLiteral("@DATE"), DateKey(Date1->date())), Param(QStringLiteral("@Abnb"), Adnb),
                            Param(QStringLiteral("@time"), QDateTime(Date1->date(), Time1->time())),
                            Param(QStringLiteral("@k00"), QLatin1String(kind->kind)),
                            Param(QStringLiteral("@WORK"), gConfig.CnUserID),
                            Param(QStringLiteral("@PGID"), QStringLiteral("F637_DiligenceDetailsEdit"))});
            // Reloads the list to show the new entry and clears the input, so a second press
            // cannot book the same time again unnoticed.
            Search();
        }
    }
    UpdateLog(kLogPrefix + button->text());
}

// Changes the entry touched last. Returns false when it is refused, so that ButtonClick leaves
// without its log line; answering no to the question still returns true.
bool TF637_DiligenceDetailsEdit::EditEntry()
{
    if (!HasRight()) {
        PosDialog(QStringLiteral("근태수정 권한이 없습니다."), dtInfo, 2000);
        return false;
    }
    if (!vtb_Dide.Active() || vtb_Dide.IsEmpty()) {
        PosDialog(QStringLiteral("수정할 내역이 없습니다."), dtInfo, 2000);
        return false;
    }
    // Before a touch (or on a missing end) there is no entry to name.
    if (touched_.date.isEmpty() || touched_.seq.isEmpty()) {
        PosDialog(QStringLiteral("수정할 내역을 선택해 주세요."), dtInfo, 2000);
        return false;
    }
    if (PosDialog(QStringLiteral("근태 상세내역을 수정 하시겠습니까?"), dtYesNo) == mrYes) {
        // The touched_ values name the entry as it is stored, the input fields carry its new
        // state. Moving an entry from the 5th to the 6th sends the 5th as EEDATE and the 6th as
        // EDATE. The kind goes back as it was, so it cannot be changed here.
        DM->ServerProc(QStringLiteral("GP_UPDATE_F0150_DiligenceDetails"),
                       {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), touched_.unit),
                        Param(QStringLiteral("EEDATE"), touched_.date), Param(QStringLiteral("EDATE"), DateKey(Date1->date())),
                        Param(QStringLiteral("ETIME"), QDateTime(Date1->date(), Time1->time())),
                        Param(QStringLiteral("EKUNT"), touched_.kind), Param(QStringLiteral("BUUT"), Edit1),
                        Param(QStringLiteral("ESEQ"), touched_.seq.toInt()), Param(QStringLiteral("WORK"), gConfig.CnUserID),
                        Param(QStringLiteral("PGID"), QStringLiteral("F637_DiligenceDetailsEdit"))});
        // The stored key may no longer fit after the change, so another edit needs a fresh touch.
        // If the call throws, this is skipped and the selection stays for a retry.
        touched_ = {};
        Search();
    }
    return true;
}

// Deletes the whole pair at the list's cursor, start and end in one call, whichever side was
// touched. The caller has already checked the right and that the list has a row.
void TF637_DiligenceDetailsEdit::DeletePair()
{
    const auto field = [this](const char* name) { return vtb_Dide.FieldByName(QLatin1String(name)).AsString(); };
    if (PosDialog(QStringLiteral("근태 상세내역을 삭제 하시겠습니까?"), dtYesNo) == mrYes) {
        // Search leaves etime empty when the pair has no readable end time; OPTION then goes out
        // as 1 instead of 0. An empty edseq converts to 0 in the call below.
        const bool hasEnd = !field("etime").isEmpty();
        DM->ServerProc(QStringLiteral("GP_DELETE_F0150_DiligenceDetails"),
                       {Param(QStringLiteral("cmcd"), field("cmcd")), Param(QStringLiteral("stbuut"), field("stbuut")),
                        Param(QStringLiteral("stdate"), field("stdate")), Param(QStringLiteral("stseq"), field("stseq").toInt()),
                        Param(QStringLiteral("sttime"), field("sttime")), Param(QStringLiteral("stkunt"), field("stkunt")),
                        Param(QStringLiteral("edbuut"), field("edbuut")), Param(QStringLiteral("eddate"), field("eddate")),
                        Param(QStringLiteral("edseq"), field("edseq").toInt()), Param(QStringLiteral("edtime"), field("edtime")),
                        Param(QStringLiteral("edkunt"), field("edkunt")), Param(QStringLiteral("OPTION"), hasEnd ? 0 : 1)});
        touched_ = {};
    }
    // Runs after a no as well, so the input fields are cleared either way.
    Search();
}

// Dispatches by the button's Tag and is the one place where server errors from adding, changing
// and deleting are caught and shown. Paths that return early skip the log line at the end.
void TF637_DiligenceDetailsEdit::ButtonClick(QPushButton* button)
{
    const int tag = button->property("Tag").toInt();
    try {
        switch (tag) {
        case tagNew:
            // Only prepares the fields; the entry is booked when one of the kind buttons is
            // pressed.
            ResetInput();
            lab_Alrim->setText(QStringLiteral("신규등록중"));
            break;
        case tagEdit:
            if (!EditEntry())
                return;
            break;
        case tagDel:
            if (!HasRight()) {
                PosDialog(QStringLiteral("근태수정 권한이 없습니다."), dtInfo, 2000);
                return;
            }
            if (!vtb_Dide.Active() || vtb_Dide.IsEmpty()) {
                PosDialog(QStringLiteral("삭제할 내역이 없습니다."), dtInfo, 2000);
                return;
            }
            DeletePair();
            break;
        case tagUp:
        case tagDown:
            grid_DiligenceDetails->setFocus();
            MoveBy(vtb_Dide, tag == tagUp ? -kPage : kPage);
            break;
        case tagClose:
            done(mrCancel);
            break;
        // The kind buttons have no case of their own and land here. AddEntry writes the log line
        // itself, hence the return instead of a break.
        default:
            AddEntry(button);
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF637_DiligenceDetailsEdit.ButtonClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사와 연결할 수 없습니다."), dtInfo, 2000);
        return;
    }
    UpdateLog(kLogPrefix + button->text());
}
