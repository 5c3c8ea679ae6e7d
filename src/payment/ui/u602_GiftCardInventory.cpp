#include "payment/ui/u602_GiftCardInventory.h"

#include "controls/TavroGrid.h"
#include "engine/uKV_DataModule.h"
#include "localdb/MasterTablesFill.h"
#include "payment/GiftCertificates.h"
#include "payment/ui/PaymentWindowParts.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

TF602_GIFTCARDINVENTORY* F602_GIFTCARDINVENTORY = nullptr;

namespace {

const QString kLog = QStringLiteral("TF602_GIFTCARDINVENTORY:");

struct TColumnOf {
    const char* field;
    const char* title;
    TFieldType type;
    int size;
    int width;
};
const TColumnOf kColumns[] = {
    {"TIBAR", "상품권바코드", TFieldType::String, 20, 130},  {"TICHDATE", "출고일", TFieldType::String, 10, 90},
    {"TIIBDATE", "입고일", TFieldType::String, 10, 90},      {"TIAMT", "금액", TFieldType::Integer, 0, 70},
    {"TIEDFL", "완료유무", TFieldType::String, 10, 70},      {"TIGIFTBAR", "구매영수증", TFieldType::String, 20, 150},
    {"ADNB_NAME_BUY", "구매고객", TFieldType::String, 30, 70}, {"TIYBAR", "사용영수증", TFieldType::String, 20, 150},
    {"ADNB_NAME", "사용고객", TFieldType::String, 30, 70},
};

} // namespace

TF602_GIFTCARDINVENTORY::TF602_GIFTCARDINVENTORY(QWidget* parent) : QDialog(parent)
{
    using namespace PaymentWindow;
    Frame(this, QStringLiteral("F602_GIFTCARDINVENTORY"), QStringLiteral("상품권수불부"));
    EDT_BARCODE = Field(this, QStringLiteral("EDT_BARCODE"), QStringLiteral("바코드"), {30, 76, 360, 44}, 90);
    EDT_BARCODE->setProperty("Tag", 2002);
    EDT_BARCODE->installEventFilter(this);
    installEventFilter(this);
    auto* dates = new QLabel(QStringLiteral("날짜"), this);
    dates->setGeometry(30, 128, 90, 44);
    EDT_STDT = new QDateEdit(this);
    EDT_EDDT = new QDateEdit(this);
    EDT_STDT->setObjectName(QStringLiteral("EDT_STDT"));
    EDT_EDDT->setObjectName(QStringLiteral("EDT_EDDT"));
    EDT_STDT->setGeometry(120, 128, 130, 44);
    EDT_EDDT->setGeometry(260, 128, 130, 44);
    for (QDateEdit* d : {EDT_STDT, EDT_EDDT}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto* dateGroup = new QWidget(this);
    dateGroup->setGeometry(410, 76, 220, 44);
    const char* dateCaptions[] = {"출고일", "입고일"};
    for (int i = 0; i < 2; ++i) {
        RDO_DATE[i] = new QRadioButton(QString::fromUtf8(dateCaptions[i]), dateGroup);
        RDO_DATE[i]->setObjectName(QStringLiteral("RDO_DATE%1").arg(i + 1));
        RDO_DATE[i]->adjustSize();   // a press counts on the caption only
        RDO_DATE[i]->move(i * 105, 10);
    }
    auto* stateGroup = new QWidget(this);
    stateGroup->setGeometry(410, 128, 330, 44);
    const char* stateCaptions[] = {"전체", "진행중", "완료"};
    for (int i = 0; i < 3; ++i) {
        RDO_EDFL[i] = new QRadioButton(QString::fromUtf8(stateCaptions[i]), stateGroup);
        RDO_EDFL[i]->setObjectName(QStringLiteral("RDO_EDFL%1").arg(i + 1));
        RDO_EDFL[i]->adjustSize();
        RDO_EDFL[i]->move(i * 105, 10);
    }
    vCountChk = new QLabel(this);
    vCountChk->setObjectName(QStringLiteral("vCountChk"));
    vCountChk->setGeometry(760, 128, 130, 44);
    vCountChk->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BTN_INQUIRY = Button(this, QStringLiteral("BTN_INQUIRY"), 0, QStringLiteral("조 회"), {760, 70, 130, 52});
    btn_Keyboard = Button(this, QStringLiteral("btn_Keyboard"), 701, QStringLiteral("키보드"), {630, 14, 120, 48});
    BTN_CLOSE = Button(this, QStringLiteral("BTN_CLOSE"), 605, QStringLiteral("닫 기"), {900, 14, 100, 48});
    connect(BTN_INQUIRY, &QPushButton::clicked, this, [this] { Inquiry(); });
    connect(btn_Keyboard, &QPushButton::clicked, this, [this] {
        UpdateLog(kLog + btn_Keyboard->text());
        if (!F403_keyboard)
            return;
        if (F403_keyboard->isVisible()) {
            F403_keyboard->close();
            return;
        }
        F403_keyboard->move(70, 480);
        F403_keyboard->pCurrForm = this;
        F403_keyboard->show();
    });
    connect(BTN_CLOSE, &QPushButton::clicked, this, [this] {
        UpdateLog(kLog + BTN_CLOSE->text());
        CDS_F4400.Close();
        if (F403_keyboard && F403_keyboard->isVisible())
            F403_keyboard->close();
        done(mrCancel);
    });

    for (TVirtualTable* t : {&CDS_F4400, &asp_f4400})
        for (const TColumnOf& c : kColumns)
            t->AddField(QLatin1String(c.field), c.type, c.size);
    tgd_SaleItems = new TTavroGrid(this);
    tgd_SaleItems->setObjectName(QStringLiteral("tgd_SaleItems"));
    tgd_SaleItems->setGeometry(20, 190, 900, 560);
    tgd_SaleItems->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                              | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    for (const TColumnOf& c : kColumns)
        tgd_SaleItems->Columns().Add(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    auto* up = Button(this, QStringLiteral("btn_Up"), 706, QStringLiteral("▲"), {930, 190, 70, 60});
    auto* down = Button(this, QStringLiteral("btn_Down"), 707, QStringLiteral("▼"), {930, 260, 70, 60});
    connect(up, &QPushButton::clicked, this, [this, up] {
        UpdateLog(kLog + up->text());
        MoveRows(-10);
    });
    connect(down, &QPushButton::clicked, this, [this, down] {
        UpdateLog(kLog + down->text());
        MoveRows(10);
    });
}

void TF602_GIFTCARDINVENTORY::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(0, 0);
    EDT_BARCODE->clear();
    psCardNo.clear();
    vCountChk->clear();
    EDT_BARCODE->setFocus();
    if (F403_keyboard)
        F403_keyboard->CurrEdit = EDT_BARCODE;
    RDO_DATE[0]->setChecked(true);
    RDO_EDFL[0]->setChecked(true);
    const QDate today = Clock().now().date();
    EDT_STDT->setDate(QDate(today.year(), today.month(), 1));
    EDT_EDDT->setDate(today);
    DS_F4400 = DM->UseHeadOffice() ? &CDS_F4400 : &asp_f4400;
    tgd_SaleItems->SetDataSource(DS_F4400);
    UpdateLog(kLog + windowTitle());
}

bool TF602_GIFTCARDINVENTORY::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EDT_BARCODE && event->type() == QEvent::MouseButtonPress && F403_keyboard)
        F403_keyboard->CurrEdit = EDT_BARCODE;
    if (event->type() == QEvent::KeyPress && (watched == this || watched == EDT_BARCODE)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A scanner types printable characters; Escape (text "\x1b") and the
        // other control keys go on to the window, which closes on Escape.
        if (enter || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
            ScannedKey(enter ? QChar(u'\r') : key->text().at(0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF602_GIFTCARDINVENTORY::ScannedKey(QChar key)
{
    if (key == u'?' || key == u';')
        return;
    if (key != u'\r') {
        psCardNo += key;
        return;
    }
    if (psCardNo.isEmpty())
        return;
    EDT_BARCODE->setText(psCardNo);
    Inquiry();
    psCardNo.clear();
}

void TF602_GIFTCARDINVENTORY::Inquiry()
{
    int dateKind = RDO_DATE[1]->isChecked() ? 2 : 1;
    int state = RDO_EDFL[2]->isChecked() ? 3 : RDO_EDFL[1]->isChecked() ? 2 : 1;
    DS_F4400 = DM->UseHeadOffice() ? &CDS_F4400 : &asp_f4400;
    TVirtualTable& table = *DS_F4400;
    try {
        const TRowSet rows = GiftCertificates::Inventory(
            {EDT_STDT->date(), EDT_EDDT->date(), dateKind, state, EDT_BARCODE->text().trimmed()});
        {
            TControlsOff off(table);
            if (!table.Active())
                table.Open();
            table.EmptyTable();
            TRowFiller filler(table, rows.Columns());
            TRowSet walk = rows;
            for (walk.First(); !walk.Eof(); walk.Next())
                filler.Append(walk);
            table.First();
        }
        tgd_SaleItems->SetDataSource(DS_F4400);
        vCountChk->setText(IntCmStr(Currency(table.RecordCount())) + QStringLiteral(" 건"));
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF602_GIFTCARDINVENTORY.Inquiry Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("상품권 내역을 조회할 수 없습니다."), dtInfo, 2000);
    }
}

void TF602_GIFTCARDINVENTORY::MoveRows(int delta)
{
    if (!DS_F4400 || !DS_F4400->Active())
        return;
    tgd_SaleItems->setFocus();
    for (int i = 0; i < std::abs(delta); ++i)
        delta < 0 ? DS_F4400->Prior() : DS_F4400->Next();
}
