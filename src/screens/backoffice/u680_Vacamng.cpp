#include "screens/backoffice/u680_Vacamng.h"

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
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include <exception>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kDayOff = QStringLiteral("009");
constexpr int kPage = 17;

QString ShownDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TF680_Vacamng::TF680_Vacamng(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F680_Vacamng"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(780, 640);
    setFont(QFont(kFontFamily, 11));
    setStyleSheet(QStringLiteral("QDialog#F680_Vacamng { background: #e9eef5; border: 2px solid #3d4b60; }"));
    auto* title = new QLabel(QStringLiteral("휴무 관리"), this);
    title->setGeometry(16, 8, 300, 40);
    title->setFont(QFont(kFontFamily, 20, QFont::Bold));
    const auto button = [this](const QString& name, const QString& caption, int tag, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
        b->setFont(QFont(kFontFamily, 12, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
        return b;
    };
    date_Search1 = new QDateEdit(this);
    date_Search1->setObjectName(QStringLiteral("date_Search1"));
    date_Search1->setGeometry(16, 56, 140, 40);
    auto* tilde = new QLabel(QStringLiteral("~"), this);
    tilde->setGeometry(160, 56, 20, 40);
    date_Search2 = new QDateEdit(this);
    date_Search2->setObjectName(QStringLiteral("date_Search2"));
    date_Search2->setGeometry(184, 56, 140, 40);
    for (QDateEdit* d : {date_Search1, date_Search2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (isVisible())
                DatesInOrder();
        });
    }
    combo_Post = new QComboBox(this);
    combo_Post->setObjectName(QStringLiteral("combo_Post"));
    combo_Post->setGeometry(340, 56, 180, 40);
    connect(combo_Post, &QComboBox::activated, this, [this](int index) { combo_PostChange(index); });
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫 기"), tagClose, {654, 8, 110, 40});

    grid_Vacamng1 = new TTavroGrid(this);
    grid_Vacamng1->setObjectName(QStringLiteral("grid_Vacamng1"));
    grid_Vacamng1->setGeometry(16, 108, 330, 460);
    grid_Vacamng1->Columns().Add(QStringLiteral("BUUT_NAME"), QStringLiteral("사업단위"), 123);
    grid_Vacamng1->Columns().Add(QStringLiteral("jik"), QStringLiteral("구분"), 110);
    grid_Vacamng1->Columns().Add(QStringLiteral("NAME"), QStringLiteral("사원명"), 70);
    grid_Vacamng1->SetDataSource(&cds_F0100_Vacamng);
    grid_Vacamng1->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_Vacamng1MouseUp();
    };
    grid_Vacamng2 = new TTavroGrid(this);
    grid_Vacamng2->setObjectName(QStringLiteral("grid_Vacamng2"));
    grid_Vacamng2->setGeometry(410, 108, 160, 460);
    grid_Vacamng2->Columns().Add(QStringLiteral("ddate"), QStringLiteral("휴무일"), 115);
    grid_Vacamng2->SetDataSource(&cds_F0150_Vacamng_Humuil);
    grid_Vacamng2->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_Vacamng2MouseUp();
    };
    for (TTavroGrid* g : {grid_Vacamng1, grid_Vacamng2}) {
        g->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                      | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
        g->SetReadOnly(true);
    }
    button(QStringLiteral("btn_Vacamng1up"), QStringLiteral("▲"), tagUp1, {350, 108, 50, 226});
    button(QStringLiteral("btn_Vacamng1down"), QStringLiteral("▼"), tagDown1, {350, 342, 50, 226});
    button(QStringLiteral("btn_Vacamng2up"), QStringLiteral("▲"), tagUp2, {574, 108, 50, 226});
    button(QStringLiteral("btn_Vacamng2down"), QStringLiteral("▼"), tagDown2, {574, 342, 50, 226});
    btn_Search = button(QStringLiteral("btn_Search"), QStringLiteral("휴무일 조회"), tagSearch, {636, 108, 128, 60});
    btn_VacationAccount = button(QStringLiteral("btn_VacationAccount"), QStringLiteral("휴무등록"), tagAccount, {636, 176, 128, 60});
    btn_VacationCancel = button(QStringLiteral("btn_VacationCancel"), QStringLiteral("휴무삭제"), tagCancel, {636, 244, 128, 60});
}

void TF680_Vacamng::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    {
        // The proposed range is no choice of the staff: its order is not checked
        // half set (the first date before the second has moved).
        const QSignalBlocker quietFirst(date_Search1);
        const QSignalBlocker quietSecond(date_Search2);
        date_Search1->setDate(today.addDays(-1));
        date_Search2->setDate(today);
    }
    try {
        const TRowSet units = DM->ServerProc(QStringLiteral("GP_SELECT_F0100_RegOrder_Susin_Search"),
                                             {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                              NullParam(QStringLiteral("STORECODE"), TParamType::String),
                                              Param(QStringLiteral("OPTION"), 5)});
        combo_Post->clear();
        ComboBox1.clear();
        for (int r = 0; r < units.RowCount(); ++r) {
            combo_Post->addItem(units.Value(r, QStringLiteral("ABSNAM")).toString());
            ComboBox1 << units.Value(r, QStringLiteral("ABBUUT")).toString();
        }
        combo_Post->setCurrentIndex(int(ComboBox1.indexOf(gConfig.StoreCode)));
        Edit1 = gConfig.StoreCode;
        LoadStaff();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F680_Vacamng.FormShow Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사와 연결할 수 없습니다."), dtInfo, 2000);
    }
}

void TF680_Vacamng::LoadStaff()
{
    const TRowSet staff = DM->ServerProc(QStringLiteral("GP_SELECT_F0100_Vacamng"),
                                         {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                          Param(QStringLiteral("STORECODE"), Edit1)});
    FillTable(cds_F0100_Vacamng, staff,
              {QStringLiteral("BUUT_NAME"), QStringLiteral("jik"), QStringLiteral("NAME"), QStringLiteral("adnb")});
}

void TF680_Vacamng::combo_PostChange(int index)
{
    if (index < 0 || index >= ComboBox1.size())
        return;
    Edit1 = ComboBox1[index];
    try {
        LoadStaff();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F680_Vacamng.combo_PostChange Error:") + QString::fromUtf8(e.what()));
    }
}

bool TF680_Vacamng::DatesInOrder()
{
    if (date_Search2->date() >= date_Search1->date())
        return true;
    PosDialog(QStringLiteral("날짜를 반대로 선택하셨습니다, 다시 확인해 주세요!"), dtInfo, 3000);
    return false;
}

void TF680_Vacamng::grid_Vacamng1MouseUp()
{
    if (cds_F0100_Vacamng.Active() && !cds_F0100_Vacamng.IsEmpty())
        adnb = cds_F0100_Vacamng.FieldByName(QStringLiteral("adnb")).AsString();
}

void TF680_Vacamng::grid_Vacamng2MouseUp()
{
    if (!cds_F0150_Vacamng_Humuil.Active() || cds_F0150_Vacamng_Humuil.IsEmpty())
        return;
    date = cds_F0150_Vacamng_Humuil.FieldByName(QStringLiteral("date")).AsString();
    bbuut = cds_F0150_Vacamng_Humuil.FieldByName(QStringLiteral("ebuut")).AsString();
}

void TF680_Vacamng::Search()
{
    const TRowSet days = DM->ServerProc(QStringLiteral("GP_SELECT_F0150_Vacamng_Humuil"),
                                        {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                         Param(QStringLiteral("STORECODE"), Edit1),
                                         Param(QStringLiteral("STDATE"), DateKey(date_Search1->date())),
                                         Param(QStringLiteral("ENDATE"), DateKey(date_Search2->date())),
                                         Param(QStringLiteral("a_adnb"), adnb)});
    FillTable(cds_F0150_Vacamng_Humuil, days, {QStringLiteral("ddate"), QStringLiteral("date"), QStringLiteral("ebuut")});
}

void TF680_Vacamng::Register()
{
    const QDate first = date_Search1->date();
    const QDate last = date_Search2->date();
    const QDate today = Clock().now().date();
    const QDate lastDay(today.year(), today.month(), today.daysInMonth());
    if (!DatesInOrder())
        return;
    if (last > lastDay || first.year() != last.year() || first.month() != last.month()) {
        PosDialog(QStringLiteral("휴뮤등록은 월단위로 끊어서 등록해 주세요!"), dtInfo, 3000);
        return;
    }
    if (adnb.isEmpty()) {
        PosDialog(QStringLiteral("사원을 선택해 주세요"), dtInfo, 2000);
        return;
    }
    Search();
    if (PosDialog(ShownDate(first) + u'~' + ShownDate(last) + QStringLiteral("까지 등록 하시겠습니까?"), dtYesNo) != mrYes)
        return;
    QStringList booked;
    for (cds_F0150_Vacamng_Humuil.First(); !cds_F0150_Vacamng_Humuil.Eof(); cds_F0150_Vacamng_Humuil.Next())
        booked << cds_F0150_Vacamng_Humuil.FieldByName(QStringLiteral("date")).AsString();
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (booked.contains(DateKey(day))) {
            PosDialog(QStringLiteral("휴일 중복 불가입니다, 확인해 주세요"), dtInfo, 3000);
            Search();
            return;
        }
        try {
            DM->ServerProc(QStringLiteral("GP_INSERT_F0150_POS_ATTENDMODIFY"),
                           {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                            Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
                            Param(QStringLiteral("EIDATE"), DateKey(day)),
                            NullParam(QStringLiteral("EISEQ"), TParamType::Integer), Param(QStringLiteral("Edit3"), adnb),
                            Param(QStringLiteral("EIKUNT"), kDayOff), NullParam(QStringLiteral("EITIME"), TParamType::DateTime),
                            Param(QStringLiteral("WORK"), gConfig.CnUserID), Param(QStringLiteral("PGID"), QStringLiteral("F680_Vacamng"))});
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("F680_Vacamng.cds_F0150_i Error:") + QString::fromUtf8(e.what()));
            PosDialog(ShownDate(day) + QStringLiteral(" 휴무를 등록하지 못했습니다."), dtInfo, 3000);
            return;
        }
    }
    Search();
}

void TF680_Vacamng::Cancel()
{
    if (!cds_F0150_Vacamng_Humuil.Active())
        return;
    // Nothing touched yet: no day off to name.
    if (date.isEmpty() || bbuut.isEmpty()) {
        PosDialog(QStringLiteral("삭제할 휴무일을 선택해 주세요"), dtInfo, 2000);
        return;
    }
    if (PosDialog(QStringLiteral("삭제 하시겠습니까?"), dtYesNo) == mrYes)
        DM->ServerProc(QStringLiteral("GP_DELETE_F0150_VacamngDelte"),
                       {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), bbuut),
                        Param(QStringLiteral("date"), date), Param(QStringLiteral("adnb"), adnb),
                        Param(QStringLiteral("KUNT"), kDayOff), Param(QStringLiteral("TYPE"), QStringLiteral("0"))});
    Search();
}

void TF680_Vacamng::ButtonClick(QPushButton* button)
{
    const int tag = button->property("Tag").toInt();
    try {
        switch (tag) {
        case tagSearch:
            if (adnb.isEmpty()) {
                PosDialog(QStringLiteral("사원을 선택해 주세요"), dtInfo, 2000);
                return;
            }
            Search();
            break;
        case tagAccount:
            Register();
            break;
        case tagCancel:
            Cancel();
            break;
        case tagUp1:
        case tagDown1:
            grid_Vacamng1->setFocus();
            MoveBy(cds_F0100_Vacamng, tag == tagUp1 ? -kPage : kPage);
            break;
        case tagUp2:
        case tagDown2:
            grid_Vacamng2->setFocus();
            MoveBy(cds_F0150_Vacamng_Humuil, tag == tagUp2 ? -kPage : kPage);
            break;
        case tagClose:
            done(mrCancel);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F680_Vacamng.ButtonClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사와 연결할 수 없습니다."), dtInfo, 2000);
    }
}
