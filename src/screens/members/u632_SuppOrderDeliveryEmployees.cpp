#include "screens/members/u632_SuppOrderDeliveryEmployees.h"

#include "controls/TavroImgBtn.h"
#include "controls/TavroMenuBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "records/OrderBook.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include <exception>

namespace {

const QString kFont = QStringLiteral("NanumGothic");
constexpr int kPage = 12;
const QString kProgram = QStringLiteral("F632_SuppOrderDeliveryEmployees");

} // namespace

TF632_SuppOrderDeliveryEmployees::TF632_SuppOrderDeliveryEmployees(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F632_SuppOrderDeliveryEmployees"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(520, 427);
    setFont(QFont(kFont, 11));
    setStyleSheet(QStringLiteral("QDialog#F632_SuppOrderDeliveryEmployees { background: #e9eef5; }"));
    auto* title = new QLabel(QStringLiteral("배송등록"), this);
    title->setGeometry(16, 8, 200, 40);
    title->setFont(QFont(kFont, 18, QFont::Bold));
    auto* job = new QLabel(QStringLiteral("직 종"), this);
    job->setGeometry(16, 56, 60, 36);
    combo_Client = new QComboBox(this);
    combo_Client->setObjectName(QStringLiteral("combo_Client"));
    combo_Client->setGeometry(80, 56, 200, 36);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->hide();
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    connect(combo_Client, &QComboBox::activated, this, [this] { combo_ClientChange(); });

    for (int i = 0; i < kPage; ++i) {
        auto* b = new TTavroMenuBtn(this);
        b->setObjectName(QStringLiteral("btn_Type%1").arg(i + 1));
        b->setGeometry(16 + (i % 4) * 124, 104 + (i / 4) * 84, 118, 78);
        b->SetGroupIndex(111);
        b->OnMouseUp = [this, b](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            s_Name = b->Caption();
            s_Code = b->ItemCode;
            LogPress(b->Caption());
        };
        btn_Type[i] = b;
    }
    btn_Left = Button("btn_Left", QStringLiteral("◀"), 0, {16, 362, 90, 52});
    btn_Right = Button("btn_Right", QStringLiteral("▶"), 0, {112, 362, 90, 52});
    btn_DeliveryStart = Button("btn_DeliveryStart", QStringLiteral(" 출 발"), 632306, {264, 362, 130, 52});
    btnClose = Button("btnClose", QStringLiteral("닫 기"), -1, {400, 362, 104, 52});
    btn_Left->OnClick = [this](TTouchControl*) { btn_LeftClick(); };
    btn_Right->OnClick = [this](TTouchControl*) { btn_RightClick(); };
    btn_DeliveryStart->OnClick = [this](TTouchControl*) { btn_DeliveryStartClick(); };
    btnClose->OnClick = [this](TTouchControl*) {
        LogPress(btnClose->Caption());
        done(mrCancel);
    };
}

TTavroImgBtn* TF632_SuppOrderDeliveryEmployees::Button(const char* name, const QString& caption, int tag,
                                                       const QRect& place)
{
    auto* b = new TTavroImgBtn(this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

void TF632_SuppOrderDeliveryEmployees::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF632_SuppOrderDeliveryEmployees:") + caption);
}

void TF632_SuppOrderDeliveryEmployees::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FillJobTypes();
    FillStaffPage();
}

void TF632_SuppOrderDeliveryEmployees::FillJobTypes()
{
    combo_Client->clear();
    ComboBox1->clear();
    combo_Client->addItem(QStringLiteral("전체"));
    ComboBox1->addItem(QStringLiteral("000"));
    try {
        TRowSet types = JobTypes(*DM);
        for (types.First(); !types.Eof(); types.Next()) {
            combo_Client->addItem(types.FieldByName(QStringLiteral("CDNAME")).AsString());
            ComboBox1->addItem(types.FieldByName(QStringLiteral("CDSSCD")).AsString());
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF632_SuppOrderDeliveryEmployees.FillJobTypes Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("직종 목록을 불러오지 못했습니다."), dtOK, 2000);
    }
    combo_Client->setCurrentIndex(0);
    ComboBox1->setCurrentIndex(0);
    Edit1->setText(QStringLiteral("000"));
}

// Button i shows the staff member numbered i + page x 12 (SEQ1).
void TF632_SuppOrderDeliveryEmployees::FillStaffPage()
{
    for (TTavroMenuBtn* b : btn_Type) {
        b->SetCaption(QString());
        b->ItemCode.clear();
        b->SetGroupIndex(0);
        b->SetDown(false);
        b->SetGroupIndex(111);
    }
    s_Name.clear();
    s_Code.clear();
    reachedEnd_ = true;
    try {
        TRowSet staff = DeliveryStaff(*DM, Edit1->text());
        int last = 0;
        for (staff.First(); !staff.Eof(); staff.Next()) {
            const int seq = staff.FieldByName(QStringLiteral("SEQ1")).AsInteger();
            last = std::max(last, seq);
            const int i = seq - piPageA * kPage;
            if (i < 1 || i > kPage)
                continue;
            btn_Type[i - 1]->SetCaption(
                SplitString(CodePage::toCp949(staff.FieldByName(QStringLiteral("NAME")).AsString()), 10));
            btn_Type[i - 1]->ItemCode = staff.FieldByName(QStringLiteral("adnb")).AsString();
        }
        reachedEnd_ = last <= (piPageA + 1) * kPage;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF632_SuppOrderDeliveryEmployees.FillStaffPage Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("배송직원 목록을 불러오지 못했습니다."), dtOK, 2000);
    }
}

void TF632_SuppOrderDeliveryEmployees::combo_ClientChange()
{
    const int index = combo_Client->currentIndex();
    ComboBox1->setCurrentIndex(index);
    Edit1->setText(combo_Client->currentText() == u"전체" ? QStringLiteral("00000") : ComboBox1->currentText());
    FillStaffPage();
    LogPress(combo_Client->currentText());
}

void TF632_SuppOrderDeliveryEmployees::btn_LeftClick()
{
    LogPress(btn_Left->Caption());
    if (piPageA == 0)
        return;
    --piPageA;
    FillJobTypes();
    FillStaffPage();
}

// Forward until the page that holds the list's last member; a page turn
// returns the filter to every job type.
void TF632_SuppOrderDeliveryEmployees::btn_RightClick()
{
    LogPress(btn_Right->Caption());
    while (!reachedEnd_) {
        ++piPageA;
        FillJobTypes();
        FillStaffPage();
    }
}

void TF632_SuppOrderDeliveryEmployees::btn_DeliveryStartClick()
{
    LogPress(btn_DeliveryStart->Caption());
    if (s_Code.isEmpty()) {
        PosDialog(QStringLiteral("배송직원을 선택해 주세요."), dtInfo, 2000);
        return;
    }
    if (PosDialog(QStringLiteral("출발 하시겠습니까?"), dtYesNo, 0) != mrYes)
        return;
    try {
        SetDeliveryStaff(*DM, BUUT, POSID, DATE, NUMB, s_Code, QStringLiteral("0"), kProgram);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF632_SuppOrderDeliveryEmployees.btn_DeliveryStartClick Error:")
                  + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("배송직원을 기록하지 못했습니다."), dtOK, 2000);
        return;
    }
    done(mrOk);
}
