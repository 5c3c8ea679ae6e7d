#include "config/ui/u302_ConfigEnv.h"

#include "config/ConfigStores.h"
#include "config/MyConfig.h"
#include "config/ui/ConfigChoices.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/FunctionButtonPage.h"
#include "config/ui/TableLayoutGrid.h"
#include "config/ui/TableLayoutPage.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u401_TavroPassword.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <memory>

using namespace ConfigChoices;

namespace {

constexpr int kPageGroup = 5;
constexpr int kSubPageGroup = 6;

QWidget* NewPage(QStackedWidget* pages, const QString& name)
{
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    pages->addWidget(page);
    return page;
}

TTavroTrnBtn* TopButton(QWidget* parent, const QString& name, const QString& caption, int tag, int group,
                        const QRect& place)
{
    auto* b = new TTavroTrnBtn(parent);
    b->setObjectName(name);
    b->SetCaption(caption);
    b->Tag = tag;
    b->SetGroupIndex(group);
    b->setGeometry(place);
    return b;
}

} // namespace

Tf302_ConfigEnv::Tf302_ConfigEnv(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f302_ConfigEnv"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    BuildFrame();
}

Tf302_ConfigEnv::~Tf302_ConfigEnv() = default;

std::function<bool()>& Tf302_ConfigEnv::WorkingKeyDownload()
{
    static std::function<bool()> fetch;
    return fetch;
}

void Tf302_ConfigEnv::BuildFrame()
{
    const char* captions[] = {"매장정보", "판매/출력", "포인트", "테이블", "기능버튼", "시스템"};
    for (int k = 0; k < 6; ++k) {
        TTavroTrnBtn* b = TopButton(this, QStringLiteral("TavroTrnBtn%1").arg(k + 1), QString::fromUtf8(captions[k]),
                                    400 + k, kPageGroup, QRect(10 + k * 130, 8, 124, 56));
        PageButtons[size_t(k)] = b;
        b->OnMouseUp = [this, k](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            k == 5 ? OpenProtectedPage() : ShowPage(400 + k);
        };
    }
    TavroImgBtn7 = new TTavroImgBtn(this);
    TavroImgBtn7->setObjectName(QStringLiteral("TavroImgBtn7"));
    TavroImgBtn7->SetCaption(QStringLiteral("닫기"));
    TavroImgBtn7->setGeometry(900, 8, 114, 56);
    TavroImgBtn7->OnClick = [this](TTouchControl*) {
        LogPress(TavroImgBtn7->Caption());
        reject();
    };

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 72, 1024, 696);
    auto onCaption = [this](int tag) { ToggleByCaption(tag); };

    ConfigPages::Store(*this, NewPage(PageControl1, QStringLiteral("TabSheet1")));

    QWidget* salePage = NewPage(PageControl1, QStringLiteral("TabSheet2"));
    TavroTrnBtn7 = TopButton(salePage, QStringLiteral("TavroTrnBtn7"), QStringLiteral("판매"), 400, kSubPageGroup,
                             QRect(10, 4, 120, 40));
    TavroTrnBtn8 = TopButton(salePage, QStringLiteral("TavroTrnBtn8"), QStringLiteral("출력/모니터"), 401,
                             kSubPageGroup, QRect(136, 4, 120, 40));
    for (TTavroTrnBtn* b : {TavroTrnBtn7, TavroTrnBtn8})
        b->OnMouseUp = [this, b](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            ShowSubPage(b->Tag);
        };
    PageControl2 = new QStackedWidget(salePage);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setGeometry(0, 48, 1024, 580);
    ConfigPages::Sale(*this, NewPage(PageControl2, QStringLiteral("TabSheet7")));
    ConfigPages::Printing(*this, NewPage(PageControl2, QStringLiteral("TabSheet8")));
    SaveButton(salePage, "TavroTrnBtn9");

    QWidget* pointsPage = NewPage(PageControl1, QStringLiteral("TabSheet3"));
    ConfigPages::Points(*this, pointsPage);
    SaveButton(pointsPage, "TavroTrnBtn10");

    QWidget* tablePage = NewPage(PageControl1, QStringLiteral("TabSheet4"));
    Layout = new TTableLayoutPage(tablePage, Bindings, onCaption);
    Layout->setGeometry(0, 0, 1024, 696);
    for (int k = 0; k < 3; ++k)
        CaptionBoxes.insert(601 + k, Layout->TBL_CheckBox[size_t(k)]);
    SaveButton(tablePage, "TavroTrnBtn12");

    QWidget* buttonPage = NewPage(PageControl1, QStringLiteral("TabSheet5"));
    Buttons = new TFunctionButtonPage(buttonPage);
    Buttons->setGeometry(0, 0, 1024, 630);
    SaveButton(buttonPage, "TavroTrnBtn13");

    QWidget* devicePage = NewPage(PageControl1, QStringLiteral("TabSheet6"));
    ConfigPages::Devices(*this, devicePage);
    SaveButton(devicePage, "TavroTrnBtn11");
}

TTavroTrnBtn* Tf302_ConfigEnv::SaveButton(QWidget* page, const char* name)
{
    auto* b = new TTavroTrnBtn(page);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(QStringLiteral("저장"));
    b->setGeometry(880, 634, 130, 52);
    b->raise();
    b->OnClick = [this, b](TTouchControl*) { Save(b->Caption()); };
    return b;
}

void Tf302_ConfigEnv::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void Tf302_ConfigEnv::FormShow()
{
    StoreMemo->clear();
    ShowPage(400);
    ShowSubPage(400);
    FillBoxes();
    Layout->Open();
    Buttons->Open();
    LoadLogo();
}

void Tf302_ConfigEnv::FillBoxes()
{
    Bindings.Fill();
    RefreshStorePage();
}

void Tf302_ConfigEnv::StoreConfig()
{
    Bindings.Store();
    Buttons->Store();
}

void Tf302_ConfigEnv::RefreshStorePage()
{
    const QString lines[] = {gConfig.PrMessage1, gConfig.PrMessage2, gConfig.PrMessage3, gConfig.PrMessage4};
    QStringList memo;
    for (int k = 0; k < 4; ++k) {
        memo << MessageLine(lines[k]);
        MessageEdits[size_t(k)]->setText(MessageLine(lines[k]));
    }
    StoreMemo->setPlainText(memo.join(u'\n'));
}

bool Tf302_ConfigEnv::LoadLogo()
{
    QPixmap picture;
    if (gConfig.SubLogoFile.isEmpty() || !picture.load(gConfig.SubLogoFile))
        return false;
    if (picture.width() > LogoBox->width() || picture.height() > LogoBox->height())
        picture = picture.scaled(LogoBox->size());
    LogoBox->setPixmap(picture);
    return true;
}

void Tf302_ConfigEnv::Save(const QString& caption)
{
    QString refusal = BellRangeRefusal(BellFirst->text(), BellLast->text());
    const auto floors = WholeNumber(Layout->TBL_Edit1->text());
    if (refusal.isEmpty() && !TableLayoutGrid::FloorCountAllowed(floors.value_or(0)))
        refusal = QStringLiteral("층수는 0부터 20까지 입력할 수 있습니다.");
    // The link is checked when the terminal is linked or its fields were
    // changed: a terminal on its own is not held up by a port it never uses.
    const bool linkChanged = LinkAddress->text() != gConfig.CnTcpIp || LinkPort->text() != QString::number(gConfig.CnTcpPt);
    if (refusal.isEmpty() && (linkChanged || gConfig.CnTcpTp != 0))
        refusal = LinkRefusal(LinkAddress->text(), LinkPort->text(), gConfig.CnTcpTp == 1);
    if (!refusal.isEmpty()) {
        PosDialog(refusal, dtInfo, 5000);
        return;
    }
    if (PosDialog(QStringLiteral("저장하시겠습니까?"), dtYesNo) == mrYes) {
        const TLinkPlace link{gConfig.CnTcpIp, gConfig.CnTcpPt};
        StoreConfig();
        const TConfigStored stored = DM ? StoreConfigRows(*DM, gConfig.CnChkSerIn) : TConfigStored::Nowhere;
        Layout->SaveTableConfig(stored == TConfigStored::LocalAndOffice);
        PosDialog(QString::fromUtf8(ConfigStoredMessage(stored)), dtInfo, 3000);
        SaveLink(link);
        RefreshStorePage();
        AfterSave();
    }
    LogPress(caption);
}

// A changed link goes to the ini file, which the link reads when the
// program starts; a file that cannot be written keeps the link as it was.
void Tf302_ConfigEnv::SaveLink(const TLinkPlace& before)
{
    gConfig.CnTcpIp = gConfig.CnTcpIp.trimmed();
    if (gConfig.CnTcpIp == before.address && gConfig.CnTcpPt == before.port)
        return;
    if (CM && CM->SaveConnection()) {
        UpdateLog(QStringLiteral("Tf302_ConfigEnv.SaveLink:%1:%2").arg(gConfig.CnTcpIp).arg(gConfig.CnTcpPt));
        PosDialog(QStringLiteral("매장 연결 설정을 저장했습니다. 프로그램을 다시 시작하면 적용됩니다."), dtOK);
        return;
    }
    gConfig.CnTcpIp = before.address;
    gConfig.CnTcpPt = before.port;
    LinkAddress->setText(before.address);
    LinkPort->setText(QString::number(before.port));
    PosDialog(QStringLiteral("매장 연결 설정을 저장하지 못했습니다. 이전 설정을 그대로 사용합니다."), dtOK);
}

// The logo again, and the SMARTRO working keys whatever the logo did.
void Tf302_ConfigEnv::AfterSave()
{
    LoadLogo();
    const int slot = gConfig.VANIndex;
    if (slot < 0 || slot > 1 || SettingText(gConfig.VANName[slot]) != QLatin1String("SMARTRO"))
        return;
    const auto& fetch = WorkingKeyDownload();
    bool fetched = false;
    if (!fetch)
        UpdateLog(QStringLiteral("Tf302_ConfigEnv.WorkingKeyDownload Error:SMARTRO 워킹키 받기는 이 포스에서 지원하지 않습니다."));
    else
        try {
            fetched = fetch();
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("Tf302_ConfigEnv.WorkingKeyDownload Error:") + QString::fromUtf8(e.what()));
        }
    if (!fetched)
        PosDialog(QStringLiteral("SMARTRO 워킹키를 받지 못했습니다."), dtInfo, 3000);
}

void Tf302_ConfigEnv::ShowPage(int tag)
{
    const int index = tag - 400;
    if (index < 0 || index > 4)
        return;
    PageControl1->setCurrentIndex(index);
    PageButtons[size_t(index)]->SetDown(true);
}

void Tf302_ConfigEnv::ShowSubPage(int tag)
{
    const int index = tag - 400;
    if (index < 0 || index > 1)
        return;
    PageControl2->setCurrentIndex(index);
    (index == 0 ? TavroTrnBtn7 : TavroTrnBtn8)->SetDown(true);
}

void Tf302_ConfigEnv::OpenProtectedPage()
{
    if (PageControl1->currentIndex() == 5) {
        PageButtons[5]->SetDown(true);
        return;
    }
    std::unique_ptr<TF401_TavroPassword> own;
    TF401_TavroPassword* prompt = F401_TavroPassword;
    if (!prompt) {
        own = std::make_unique<TF401_TavroPassword>(this);
        prompt = own.get();
    }
    if (ShowModal(prompt) == mrOk) {
        PageControl1->setCurrentIndex(5);
        PageButtons[5]->SetDown(true);
        return;
    }
    ShowPage(400 + PageControl1->currentIndex());
}

void Tf302_ConfigEnv::ToggleByCaption(int tag)
{
    if (QCheckBox* box = CaptionBoxes.value(tag))
        box->setChecked(!box->isChecked());
}

void Tf302_ConfigEnv::AreaNameChange()
{
    const int i = WeatherAreaOf(AreaEdit->text());
    if (i >= 0)
        AreaList->setCurrentIndex(i);
}

void Tf302_ConfigEnv::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("Tf302_ConfigEnv_New:") + caption);
}
