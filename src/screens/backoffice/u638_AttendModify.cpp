/*
 * Shows ten days of staff attendance as a grid and sends attendance entries to the head office
 * through stored procedures. OpenAfterLogin takes a login, hands its number, name and manager flag
 * to the dialog and shows it; showEvent then sets the dates and loads the board. Button presses go
 * through ButtonClick, which branches on the Tag property, and the attendance kinds are looked up
 * in one table of actions. The cursor of cds_F0150_s decides whose row a command concerns, while
 * IbRowCheck tells whether a row was touched at all. After an entry the board is fetched again,
 * not patched locally.
 */
#include "screens/backoffice/u638_AttendModify.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/backoffice/u637_DiligenceDetailsEdit.h"
#include "screens/backoffice/u680_Vacamng.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/Login.h"
#include "staff/ui/u501_Login.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace {

const QString kLogPrefix = QStringLiteral("TF638_AttendModify:");
const QString kFontFamily = QStringLiteral("NanumGothic");
// Rows the cursor moves for one press of an arrow button.
constexpr int kPage = 16;

// One action button: its question, the kind it records, and the messages of
// the head office's refusals.
struct TAction {
    // The button's Tag, which is the key ActionOf searches by.
    int tag;
    const char* question;
    // Code sent to the head office as @KUNT.
    const char* kind;
    // Pairs of a RESULT code and the message shown for it. The list belongs to one action because
    // the same code reads differently elsewhere: 3 means already arrived under tagOffice, but
    // answers a return under tagReturn.
    QVector<QPair<int, const char*>> refusals;
};

// Built on the first call and never changed afterwards, so the pointers ActionOf gives out stay
// valid. tagClosed has no row here, since ButtonClick sends it to Vacations.
const QVector<TAction>& Actions()
{
    static const QVector<TAction> actions{
        {TF638_AttendModify::tagOffice, "출근 하시겠습니까? ", "001", {{3, "이미 출근 하셨습니다"}}},
        {TF638_AttendModify::tagLeave, "퇴근 하시겠습니까? ", "002", {{3, "이미 퇴근 하셨습니다"}, {333, "이미 퇴근 하셨습니다"}}},
        {TF638_AttendModify::tagOut, "외출 하시겠습니까? ", "006", {{3, "이미 외출 하셨습니다"}}},
        {TF638_AttendModify::tagPagen, "파견 등록 하시겠습니까? ", "012", {{3, "이미 파견중 입니다"}}},
        {TF638_AttendModify::tagChuljang, "출장 등록 하시겠습니까? ", "013", {{3, "이미 출장 나가셨습니다"}}},
        {TF638_AttendModify::tagRest, "휴게 하시겠습니까? ", "010", {{3, "이미 휴게중 입니다"}}},
        {TF638_AttendModify::tagReturn, "복귀 하시겠습니까? ", "011",
         {{3, "복귀 하셨습니다!"}, {5, "복귀를 처리할 내용이 없습니다!"}}},
        {TF638_AttendModify::tagAbsence, "결근 하시겠습니까? ", "003", {{3, "결근중 입니다"}, {9, "퇴근하셨습니다."}}},
        {TF638_AttendModify::tagEarly, "조퇴 하시겠습니까? ", "005", {{3, "이미 조퇴 하셨습니다"}}},
    };
    return actions;
}

// Gives nullptr for a Tag without a row, which btn_12BtnClick takes as nothing to do.
const TAction* ActionOf(int tag)
{
    for (const TAction& a : Actions())
        if (a.tag == tag)
            return &a;
    return nullptr;
}

// Fields filled from the head office's rows. abadnb has no grid column but must stay, because
// CurrentStaff and the Locate after a reload identify staff by it. m1 to m10 must match the field
// names given to the day columns in BuildControls.
const QStringList kFields{QStringLiteral("abadnb"), QStringLiteral("abname"),
                          QStringLiteral("abjikj_name"), QStringLiteral("m1"), QStringLiteral("m2"),
                          QStringLiteral("m3"), QStringLiteral("m4"), QStringLiteral("m5"), QStringLiteral("m6"),
                          QStringLiteral("m7"), QStringLiteral("m8"), QStringLiteral("m9"), QStringLiteral("m10")};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

} // namespace

// The result tells only whether the login was made; how the desk itself was closed does not
// matter.
bool TF638_AttendModify::OpenAfterLogin(QWidget* parent)
{
    // The login form is a shared object, so its mode is set for each opening before it is shown.
    F501_Login->piLoginMod = lmTemporary;
    if (ShowModal(F501_Login) != mrOk)
        return false;
    TF638_AttendModify screen(parent);
    // The login's values are copied before ShowModal because showEvent already puts Label3 on the
    // screen.
    screen.Edit3 = gConfig.CnTempID;
    screen.IblAdd = gConfig.PmtUAUG;
    screen.Label3 = gConfig.CnTempName;
    ShowModal(&screen);
    return true;
}

TF638_AttendModify::TF638_AttendModify(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F638_AttendModify"));
    setWindowTitle(QStringLiteral("출퇴근 관리"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 11));
    setStyleSheet(QStringLiteral("QDialog#F638_AttendModify { background: #e9eef5; }"));
    BuildControls();
}

void TF638_AttendModify::BuildControls()
{
    lbl_Title = new QLabel(QStringLiteral("출퇴근 관리"), this);
    lbl_Title->setGeometry(20, 10, 400, 44);
    lbl_Title->setFont(QFont(kFontFamily, 22, QFont::Bold));
    lbl_User = new QLabel(this);
    lbl_User->setObjectName(QStringLiteral("Label3"));
    lbl_User->setGeometry(600, 10, 260, 44);
    lbl_User->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_User->setFont(QFont(kFontFamily, 15, QFont::Bold));

    edt_aName = new QLineEdit(this);
    edt_aName->setObjectName(QStringLiteral("edt_aName"));
    edt_aName->setGeometry(20, 66, 150, 40);
    edt_aName->setReadOnly(true);
    date_Search1 = new QDateEdit(this);
    date_Search1->setObjectName(QStringLiteral("date_Search1"));
    date_Search1->setGeometry(186, 66, 150, 40);
    date_Search1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_Search1->setCalendarPopup(true);
    auto* tilde = new QLabel(QStringLiteral("~"), this);
    tilde->setGeometry(340, 66, 20, 40);
    tilde->setAlignment(Qt::AlignCenter);
    date_Search2 = new QDateEdit(this);
    date_Search2->setObjectName(QStringLiteral("date_Search2"));
    date_Search2->setGeometry(364, 66, 150, 40);
    date_Search2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_Search2->setEnabled(false);
    // Connected after date_Search2 exists, since the handler writes to it.
    connect(date_Search1, &QDateEdit::dateChanged, this, [this] { date_Search1Change(); });

    // Every button of the desk is made here, so each click reaches ButtonClick with the button
    // itself, whose Tag and caption are used there.
    const auto button = [this](const QString& name, const QString& caption, int tag, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
        b->setFont(QFont(kFontFamily, 13, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
        return b;
    };
    btn_Search = button(QStringLiteral("btn_Search"), QStringLiteral("조 회"), tagSearch, {530, 66, 110, 40});
    btn_SangSeList = button(QStringLiteral("btn_SangSeList"), QStringLiteral("상세내역"), tagDetail, {650, 66, 120, 40});
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫 기"), tagClose, {884, 10, 120, 44});

    grid_AttendModify = new TTavroGrid(this);
    grid_AttendModify->setObjectName(QStringLiteral("grid_AttendModify"));
    grid_AttendModify->setGeometry(20, 118, 932, 470);
    grid_AttendModify->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                                  | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_AttendModify->SetReadOnly(true);
    TDBGridColumns& columns = grid_AttendModify->Columns();
    columns.Add(QStringLiteral("abname"), QStringLiteral("사원명"), 101);
    columns.Add(QStringLiteral("abjikj_name"), QStringLiteral("구 분"), 105);
    // The day columns get a placeholder heading; Search writes the real dates. They follow the
    // name and job columns, so m1 is column 2 and m10 is column 11.
    for (int day = 1; day <= 10; ++day)
        columns.Add(QStringLiteral("m%1").arg(day), QStringLiteral("00-00"), 75);
    grid_AttendModify->SetDataSource(&cds_F0150_s);
    // Only a mouse release on the grid marks a row as touched; the arrow buttons move the cursor
    // without coming here.
    grid_AttendModify->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_AttendModifyMouseUp();
    };
    btn_AttendModifyup = button(QStringLiteral("btn_AttendModifyup"), QStringLiteral("▲"), tagUp, {960, 118, 50, 230});
    btn_AttendModifydown = button(QStringLiteral("btn_AttendModifydown"), QStringLiteral("▼"), tagDown, {960, 358, 50, 230});

    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int tag;
    } actions[] = {{&btn_Office, "btn_Office", "출 근", tagOffice},      {&btn_leave, "btn_leave", "퇴 근", tagLeave},
                   {&btn_Out, "btn_Out", "외 출", tagOut},               {&btn_Return, "btn_Return", "복 귀", tagReturn},
                   {&bnt_Rest, "bnt_Rest", "휴 게", tagRest},            {&btn_Pagen, "btn_Pagen", "파 견", tagPagen},
                   {&btn_Chuljang, "btn_Chuljang", "출 장", tagChuljang}, {&btn_Absence, "btn_Absence", "결 근", tagAbsence},
                   {&btn_Early, "btn_Early", "조 퇴", tagEarly},         {&btn_Closed, "btn_Closed", "휴 무", tagClosed}};
    int n = 0;
    // Places ten buttons in two rows of five, in list order. The seventh (n = 6) gets x = 20 + 1 *
    // 198 = 218 and y = 604 + 1 * 78 = 682.
    for (const auto& a : actions) {
        *a.button = button(QLatin1String(a.name), Utf8(a.caption), a.tag, {20 + (n % 5) * 198, 604 + (n / 5) * 78, 186, 68});
        (*a.button)->setFont(QFont(kFontFamily, 17, QFont::Bold));
        ++n;
    }
}

void TF638_AttendModify::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window, and must not
    // reset the dates or the touched row.
    if (event->spontaneous())
        return;
    IbRowCheck = false;
    lbl_User->setText(Label3);
    const QDate today = Clock().now().date();
    date_Search1->setDate(today);
    // Set directly as well, because dateChanged is not emitted when date_Search1 already holds
    // today.
    date_Search2->setDate(today.addDays(9));
    Search();
}

// Keeps the ten-day span while the user picks a date. The board is not fetched here; headings and
// rows change at the next Search.
void TF638_AttendModify::date_Search1Change()
{
    date_Search2->setDate(date_Search1->date().addDays(9));
}

// Loads ten days from the first date for the company and store of this terminal. A failure is
// logged and shown but not thrown on, so callers carry on after it.
void TF638_AttendModify::Search()
{
    const QDate first = date_Search1->date();
    date_Search2->setDate(first.addDays(9));
    TDBGridColumns& columns = grid_AttendModify->Columns();
    // Heading day + 2 skips the name and job columns. With a first date of 28 February 2023, day 1
    // puts 03-01 on column 3, the m2 field.
    for (int day = 0; day < 10; ++day)
        columns[day + 2].Title().SetCaption(first.addDays(day).toString(QStringLiteral("MM-dd")));
    try {
        const TRowSet rows = DM->ServerProc(
            QStringLiteral("GP_SELECT_F0150_EMPLOYEEINQUIRY_POS"),
            {Param(QStringLiteral("a_cmcd"), gConfig.CompanyCode), Param(QStringLiteral("a_buut"), gConfig.StoreCode),
             Param(QStringLiteral("a_stdt"), DateKey(first)), Param(QStringLiteral("a_eddt"), DateKey(first.addDays(9)))});
        FillTable(cds_F0150_s, rows, kFields);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF638_AttendModify.Search Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("근태 현황을 불러오지 못했습니다. 본사 연결을 확인해 주세요."), dtInfo, 3000);
    }
}

// True only for RESULT 0. A refusal also returns false but leaves its positive code in result,
// while a failed call leaves -1, so callers must look at result to tell the two apart.
bool TF638_AttendModify::UpsertAttention(const QString& aAdnb, const QString& aDate, const QString& aKunt,
                                         const QString& aWork, const QString& aPgid, int& result)
{
    try {
        const TRowSet rows = DM->ServerProc(
            QStringLiteral("GP_INSERT_F0150_USER_ATTENTION"),
            {Param(QStringLiteral("@CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@BUUT"), gConfig.StoreCode),
             Param(QStringLiteral("@ADNB"), aAdnb), Param(QStringLiteral("@DATE"), aDate),
             Param(QStringLiteral("@KUNT"), aKunt), Param(QStringLiteral("@WORK"), aWork),
             Param(QStringLiteral("@PGID"), aPgid)});
        // An answer without a row carries no RESULT; throwing sends it down the same path as a
        // failed call.
        if (rows.IsEmpty())
            throw std::runtime_error("no RESULT");
        result = rows.FieldByName(QStringLiteral("RESULT")).AsInteger();
        return result == 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF638_AttendModify.UpsertAttention Error:") + QString::fromUtf8(e.what()));
        result = -1;
        return false;
    }
}

// Marks that a row was chosen and shows its name. On an empty or unopened board the flag stays as
// it was; once set, it holds until the desk is shown anew.
void TF638_AttendModify::grid_AttendModifyMouseUp()
{
    if (!cds_F0150_s.Active() || cds_F0150_s.IsEmpty())
        return;
    IbRowCheck = true;
    edt_aName->setText(cds_F0150_s.FieldByName(QStringLiteral("abname")).AsString());
}

// Staff number at the table's cursor, whether or not the row was touched; empty when there are no
// rows. The cast only serves reading from a const method.
QString TF638_AttendModify::CurrentStaff() const
{
    auto& table = const_cast<TVirtualTable&>(cds_F0150_s);
    if (!table.Active() || table.IsEmpty())
        return {};
    return table.FieldByName(QStringLiteral("abadnb")).AsString();
}

// Cases that break are logged at the end; those that return leave the logging to their own method,
// which avoids a second line and skips it when the command was turned down.
void TF638_AttendModify::ButtonClick(QPushButton* button)
{
    const int tag = button->property("Tag").toInt();
    try {
        switch (tag) {
        case tagSearch:
            if (date_Search2->date() < date_Search1->date()) {
                PosDialog(QStringLiteral("날짜를 반대로 선택하셨습니다, 다시 확인해 주세요!"), dtInfo, 3000);
                return;
            }
            Search();
            break;
        case tagDetail:
            btn_SangSeListClick(button);
            return;
        case tagUp:
        case tagDown:
            grid_AttendModify->setFocus();
            MoveBy(cds_F0150_s, tag == tagUp ? -kPage : kPage);
            break;
        case tagClose:
            done(mrCancel);
            break;
        case tagClosed:
            Vacations(button);
            return;
        // The attendance kinds arrive here, and a Tag unknown to the table ends in btn_12BtnClick
        // without effect.
        default:
            btn_12BtnClick(button);
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF638_AttendModify.ButtonClick Error:") + QString::fromUtf8(e.what()));
        return;
    }
    UpdateLog(kLogPrefix + button->text());
}

// Asks, records, then reloads. Answering no skips only the recording, so the board is still
// refreshed.
void TF638_AttendModify::btn_12BtnClick(QPushButton* button)
{
    const TAction* action = ActionOf(button->property("Tag").toInt());
    if (!action)
        return;
    if (PosDialog(Utf8(action->question), dtYesNo) == mrYes) {
        // A manager acts for the touched row; absence always goes to the current row.
        const bool forRow = IblAdd && (IbRowCheck || action->tag == tagAbsence) && !CurrentStaff().isEmpty();
        // Edit3 goes along as the acting person even when the entry is for someone else, so both
        // numbers reach the head office.
        const QString staff = forRow ? CurrentStaff() : Edit3;
        // Arrival counts for the day of the terminal's clock, the rest for the business day.
        const QString date = action->tag == tagOffice ? DateKey(Clock().now().date()) : DateKey(gConfig.StartDate.date());
        int result = 0;
        // The sign test separates a failed call from a refusal, as both return false; refusals go
        // on to the messages below.
        if (!UpsertAttention(staff, date, QLatin1String(action->kind), Edit3, QStringLiteral("F638_AttendModify"), result)
            && result < 0) {
            PosDialog(QStringLiteral("근태를 기록하지 못했습니다. 본사 연결을 확인해 주세요."), dtInfo, 3000);
            return;
        }
        // RESULT 0 matches no listed code and falls through to the reload; a listed refusal ends
        // the command without one.
        for (const auto& refusal : action->refusals) {
            if (refusal.first == result) {
                PosDialog(Utf8(refusal.second), dtInfo, 3000);
                return;
            }
        }
    }
    // Read before Search replaces the rows, so the cursor can be put back on the same person
    // afterwards.
    const QString kept = CurrentStaff();
    Search();
    if (!kept.isEmpty())
        cds_F0150_s.Locate(QStringLiteral("abadnb"), kept);
    UpdateLog(kLogPrefix + button->text());
}

void TF638_AttendModify::btn_SangSeListClick(QPushButton* button)
{
    // A staff member who is no manager sees only their own records; the
    // touched row is theirs by staff number, not by name.
    const bool ownRow = IbRowCheck && CurrentStaff() == Edit3;
    // A manager passes without touching a row; others need a touch and the cursor on their own
    // number.
    if (!IblAdd && !ownRow) {
        PosDialog(Label3 + QStringLiteral("님만 선택 할수 있습니다"), dtInfo, 2000);
        return;
    }
    // The manager's way through the check above does not prove there is a row, and the fields
    // below need one.
    if (!cds_F0150_s.Active() || cds_F0150_s.IsEmpty())
        return;
    TF637_DiligenceDetailsEdit records(this);
    records.edt_AddName->setText(cds_F0150_s.FieldByName(QStringLiteral("abname")).AsString());
    records.edt_AddJikjong->setText(cds_F0150_s.FieldByName(QStringLiteral("abjikj_name")).AsString());
    records.Adnb = CurrentStaff();
    // A day column opens that day alone; the name and job columns the whole range.
    const int column = grid_AttendModify->SelectedIndex();
    const QDate first = date_Search1->date();
    // With a first date of 10 March, column 4 gives 10 + (4 - 2), so both ends become 12 March.
    // Column 0 or 1 keeps 10 to 19 March.
    records.ltimedate1 = column >= 2 ? first.addDays(column - 2) : first;
    records.ltimedate2 = column >= 2 ? first.addDays(column - 2) : date_Search2->date();
    // Any result but mrOk fetches the board again, so that changes made to the entries show up.
    if (ShowModal(&records) != mrOk)
        Search();
    UpdateLog(kLogPrefix + button->text());
}

// Opens the days off for managers only. The board is not fetched again on return.
void TF638_AttendModify::Vacations(QPushButton* button)
{
    if (!IblAdd) {
        PosDialog(QStringLiteral("관리자가 아닙니다."), dtInfo, 3000);
        return;
    }
    TF680_Vacamng vacations(this);
    ShowModal(&vacations);
    UpdateLog(kLogPrefix + button->text());
}
