#include "screens/members/u630_Coupon.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace {

const QString kFont = QStringLiteral("NanumGothic");

bool Local()
{
    return gConfig.localyn == u"1";
}

QString Bill(const char* field)
{
    return DM->vtb_MST.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

QString Day(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

TF630_Coupon::TF630_Coupon(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F630_Coupon"));
    setWindowTitle(QStringLiteral("쿠폰 재발행"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(509, 539);
    setFont(QFont(kFont, 11));
    setStyleSheet(QStringLiteral("QDialog#F630_Coupon { background: #e9eef5; }"));
    auto* title = new QLabel(QStringLiteral("쿠폰 재발행"), this);
    title->setGeometry(16, 6, 300, 36);
    title->setFont(QFont(kFont, 17, QFont::Bold));
    const auto caption = [this](const QString& text, const QRect& place) { (new QLabel(text, this))->setGeometry(place); };

    caption(QStringLiteral("고객정보"), {16, 48, 80, 32});
    combo_Customerinformation = new QComboBox(this);
    combo_Customerinformation->setObjectName(QStringLiteral("combo_Customerinformation"));
    combo_Customerinformation->setGeometry(100, 48, 390, 32);

    grid_Balheng = new TTavroGrid(this);
    grid_Balheng->setObjectName(QStringLiteral("grid_Balheng"));
    grid_Balheng->setGeometry(16, 88, 410, 190);
    grid_Balheng->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                             | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_Balheng->SetReadOnly(true);
    grid_Balheng->Columns().Add(QStringLiteral("DPBIGO"), QStringLiteral("발 행 사 유"), 303);
    grid_Balheng->SetDataSource(&DM->vtb_PtnM);
    grid_Balheng->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_BalhengMouseUp();
    };
    btn_Bhup = Button("btn_Bhup", QStringLiteral("▲"), 706, {432, 88, 60, 90});
    btn_Bhdown = Button("btn_Bhdown", QStringLiteral("▼"), 707, {432, 188, 60, 90});
    for (TTavroImgBtn* b : {btn_Bhup, btn_Bhdown})
        b->OnClick = [this](TTouchControl* s) { Scroll(s); };

    caption(QStringLiteral("사  유"), {16, 288, 80, 32});
    combo_Sayu = new QComboBox(this);
    combo_Sayu->setObjectName(QStringLiteral("combo_Sayu"));
    combo_Sayu->setGeometry(100, 288, 390, 32);
    ComboBox1 = new QComboBox(this);
    ComboBox1->hide();
    connect(combo_Sayu, &QComboBox::currentIndexChanged, this, [this](int i) { ComboBox1->setCurrentIndex(i); });
    edt_Sayu = new QLineEdit(this);
    edt_Sayu->setObjectName(QStringLiteral("edt_Sayu"));
    edt_Sayu->setGeometry(100, 326, 390, 32);

    caption(QStringLiteral("매"), {220, 366, 30, 40});
    edt_Mesu = new QLineEdit(QStringLiteral("1"), this);
    edt_Mesu->setObjectName(QStringLiteral("edt_Mesu"));
    edt_Mesu->setGeometry(100, 366, 110, 40);
    edt_Mesu->setEnabled(false);
    btn_Me2 = Button("btn_Me2", QStringLiteral("+"), 1, {256, 366, 70, 40});
    btn_Me3 = Button("btn_Me3", QStringLiteral("-"), -1, {334, 366, 70, 40});
    btn_Me4 = Button("btn_Me4", QStringLiteral("CLR"), 0, {412, 366, 78, 40});
    for (TTavroImgBtn* b : {btn_Me2, btn_Me3, btn_Me4})
        b->OnClick = [this](TTouchControl* s) { Count(s); };

    const QDate today = Clock().now().date();
    caption(QStringLiteral("발행일"), {16, 416, 80, 32});
    BDATE = new QDateEdit(today, this);
    BDATE->setObjectName(QStringLiteral("BDATE"));
    BDATE->setGeometry(100, 416, 140, 32);
    caption(QStringLiteral("사용일"), {256, 416, 80, 32});
    SDATE = new QDateEdit(today, this);
    SDATE->setObjectName(QStringLiteral("SDATE"));
    SDATE->setGeometry(340, 416, 150, 32);
    for (QDateEdit* d : {BDATE, SDATE}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    btn_Me5 = Button("btn_Me5", QStringLiteral("발행"), 100, {100, 462, 150, 56});
    btn_Me1 = Button("btn_Me1", QStringLiteral("발행+사용"), 200, {260, 462, 150, 56});
    for (TTavroImgBtn* b : {btn_Me5, btn_Me1})
        b->OnClick = [this](TTouchControl* s) { Issue(s); };
    btnClose = Button("btnClose", QStringLiteral("닫 기"), 0, {420, 6, 80, 36});
    btnClose->OnClick = [this](TTouchControl*) {
        LogPress(btnClose->Caption());
        done(mrCancel);
    };
    Edit1 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit5 = new QLineEdit(this);
    for (QLineEdit* e : {Edit1, Edit3, Edit5})
        e->hide();
}

TF630_Coupon::~TF630_Coupon()
{
    grid_Balheng->SetDataSource(nullptr);
    DM->vtb_PtnM.SetFiltered(false);
}

TTavroImgBtn* TF630_Coupon::Button(const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* b = new TTavroImgBtn(this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

void TF630_Coupon::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The pattern list is shared with the sale screen: its filter goes with the window.
void TF630_Coupon::done(int result)
{
    DM->vtb_PtnM.SetFiltered(false);
    QDialog::done(result);
}

bool TF630_Coupon::FormShow()
{
    const QString member = Bill("MBR_PK");
    try {
        const TProcParams who{Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                              Param(QStringLiteral("STORECODE"), gConfig.StoreCode), Param(QStringLiteral("Edit1"), member)};
        TRowSet found = Local() ? DM->LocalProc(QStringLiteral("GP_SELECT_F0100_CouponCustomer_Search_loacl"), who)
                                : DM->ServerProc(QStringLiteral("GP_SELECT_F0100_CouponCustomer_Search"), who);
        combo_Customerinformation->clear();
        if (found.RowCount() == 1) {
            combo_Customerinformation->addItem(found.FieldByName(QStringLiteral("ABNAME")).AsString());
            Edit3->setText(found.FieldByName(QStringLiteral("ABBUUT")).AsString());
            Edit1->setText(found.FieldByName(QStringLiteral("ABADNB")).AsString());
        }
        if (!member.isEmpty()) {
            const TProcParams whose{Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode),
                                    Param(QStringLiteral("@a_buut"), Bill("STORECODE")),
                                    Param(QStringLiteral("@a_adnb"), member)};
            TRowSet family = Local() ? DM->LocalProc(QStringLiteral("GP_SELECT_F0110_FAMILY_local"), whose)
                                     : DM->ServerProc(QStringLiteral("GP_SELECT_F0110_FAMILY"), whose);
            for (family.First(); !family.Eof(); family.Next())
                combo_Customerinformation->addItem(family.FieldByName(QStringLiteral("AFSUNG")).AsString());
        }
        combo_Customerinformation->setCurrentIndex(combo_Customerinformation->count() > 0 ? 0 : -1);

        DM->vtb_PtnM.SetFilter([](const TRecordView& row) {
            const QString owner = row.AsString(QStringLiteral("DPADNB")).trimmed();
            return owner.isEmpty() || owner < QStringLiteral("90000000");
        });
        DM->vtb_PtnM.SetFiltered(true);
        DM->vtb_PtnM.First();

        const TProcParams reasons{Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                  Param(QStringLiteral("CDGUCD"), QStringLiteral("57"))};
        TRowSet rows = Local() ? DM->LocalProc(QStringLiteral("GP_SELECT_F0011_Coupon_Search_local"), reasons)
                               : DM->ServerProc(QStringLiteral("GP_SELECT_F0011_Coupon_Search"), reasons);
        combo_Sayu->clear();
        ComboBox1->clear();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            ComboBox1->addItem(rows.FieldByName(QStringLiteral("CDSSCD")).AsString());
            combo_Sayu->addItem(rows.FieldByName(QStringLiteral("CDNAME")).AsString());
        }
        combo_Sayu->setCurrentIndex(-1);
        ComboBox1->setCurrentIndex(-1);
        grid_BalhengMouseUp();   // the pattern the list shows chosen is the one issued
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF630_Coupon.FormShow Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("쿠폰 발행 정보를 읽지 못했습니다."), dtInfo, 2000);
        return false;
    }
}

void TF630_Coupon::grid_BalhengMouseUp()
{
    TVirtualTable& patterns = DM->vtb_PtnM;
    if (!patterns.Active() || patterns.IsEmpty())
        return;
    Edit5->setText(patterns.FieldByName(QStringLiteral("DPSEQ")).AsString());
    chosenText_ = patterns.FieldByName(QStringLiteral("DPBIGO")).AsString();
    chosenDays_ = patterns.FieldByName(QStringLiteral("DPLIDT")).AsInteger();
}

void TF630_Coupon::Scroll(TTouchControl* Sender)
{
    grid_Balheng->setFocus();
    MoveBy(DM->vtb_PtnM, Sender->Tag == 706 ? -5 : 5);
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
}

void TF630_Coupon::Count(TTouchControl* Sender)
{
    const int count = edt_Mesu->text().toInt();
    if (Sender->Tag == 1) {
        edt_Mesu->setText(QString::number(count + 1));
        return;
    }
    if (Sender->Tag == -1) {
        if (count <= 1)
            return;
        edt_Mesu->setText(QString::number(count - 1));
    } else {
        edt_Mesu->setText(QStringLiteral("1"));
        edt_Sayu->clear();
    }
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
}

void TF630_Coupon::Issue(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    if (Edit5->text().isEmpty()) {
        PosDialog(QStringLiteral("발행사유를 선택해 주세요"), dtInfo, 2000);
        return;
    }
    if (combo_Sayu->currentIndex() < 0 && edt_Sayu->text().trimmed().isEmpty()) {
        PosDialog(QStringLiteral("사유를 선택해 주세요"), dtInfo, 2000);
        return;
    }
    if (PosDialog(QStringLiteral("쿠폰 재발행 하시겠습니까?"), dtYesNo) != mrYes) {
        LogPress(button->Caption());
        return;
    }
    const bool used = Sender->Tag == 200;
    const QDate today = Clock().now().date();
    const QString text = edt_Sayu->text().trimmed().isEmpty() ? chosenText_ : edt_Sayu->text().trimmed();
    const TProcParams params{
        Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
        Param(QStringLiteral("TIDATE"), Day(BDATE->date())), Param(QStringLiteral("TISEQ"), 0),
        Param(QStringLiteral("TIFOFL"), true), Param(QStringLiteral("Edit1"), Bill("MBR_PK")),
        Param(QStringLiteral("Edit5"), Edit5->text()), Param(QStringLiteral("ComboBox1"), ComboBox1->currentText()),
        Param(QStringLiteral("Dc"), 10.0), Param(QStringLiteral("edt_Mesu"), edt_Mesu->text().toInt()),
        Param(QStringLiteral("edt_Sayu"), text), Param(QStringLiteral("TIEDFL"), used),
        Param(QStringLiteral("STDT"), Day(today)), Param(QStringLiteral("LIDT"), Day(today.addDays(chosenDays_))),
        Param(QStringLiteral("WORK"), gConfig.CnUserID), Param(QStringLiteral("PGID"), QStringLiteral("F630_Coupon")),
        Param(QStringLiteral("bdate"), Day(BDATE->date())),
        Param(QStringLiteral("sdate"), used ? Day(SDATE->date()) : QString())};
    try {
        TRowSet written = Local() ? DM->LocalProc(QStringLiteral("GP_INSERT_F4400_Coupon_Insert_local"), params)
                                  : DM->ServerProc(QStringLiteral("GP_INSERT_F4400_Coupon_Insert"), params);
        if (written.IsEmpty())
            throw std::runtime_error("no coupon row was written");
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF630_Coupon.Issue Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("쿠폰을 발행하지 못했습니다."), dtInfo, 2000);
        return;
    }
    PosDialog(QStringLiteral("쿠폰이 재발행 되었습니다"), dtInfo, 2000);
    // The reason codes stay for a further issue; the count starts again.
    edt_Mesu->setText(QStringLiteral("1"));
    LogPress(button->Caption());
}

void TF630_Coupon::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF630_Coupon:") + caption);
}
