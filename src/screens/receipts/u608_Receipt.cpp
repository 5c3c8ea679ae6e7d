// The past receipts window: its controls, opening and closing, the search
// edit's keys, the on-screen keyboard and dragging the view.
#include "screens/receipts/u608_Receipt.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QButtonGroup>
#include <QScrollBar>

TF608_Receipt* F608_Receipt = nullptr;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

void Place(QWidget* w, const char* name, const QRect& geometry)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
}

} // namespace

TF608_Receipt::TF608_Receipt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F608_Receipt"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(1024, 768);
    BuildControls();
    BuildGrid();
    BuildCommands();
    Memo1->clear();   // FormCreate
}

TF608_Receipt::~TF608_Receipt()
{
    if (F608_Receipt == this)
        F608_Receipt = nullptr;
}

TTavroImgBtn* TF608_Receipt::MakeButton(const char* name, const QString& caption, int tag, const QRect& geometry)
{
    auto* b = new TTavroImgBtn(this);
    Place(b, name, geometry);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

void TF608_Receipt::BuildControls()
{
    Label32 = new QLabel(S("영수증/반품"), this);
    Place(Label32, "Label32", {20, 8, 300, 40});
    QFont title = Label32->font();
    title.setPixelSize(26);
    title.setBold(true);
    Label32->setFont(title);

    edt_ScrDate = new QDateEdit(this);
    Place(edt_ScrDate, "edt_ScrDate", {20, 56, 150, 36});
    edt_ScrDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edt_ScrDate->setCalendarPopup(true);

    CMB_TIME = new QComboBox(this);
    Place(CMB_TIME, "CMB_TIME", {176, 56, 90, 36});
    CMB_TIME->setMaxVisibleItems(26);
    CMB_TIME->addItem(S("시간"));
    for (int h = 0; h < 24; ++h)
        CMB_TIME->addItem(QStringLiteral("%1시").arg(h, 2, 10, QChar(u'0')));
    connect(CMB_TIME, &QComboBox::activated, this, [this] { CMB_TIMEClick(); });

    auto* options = new QButtonGroup(this);
    const struct {
        QRadioButton** button;
        const char* name;
        const char* caption;
    } opts[] = {{&rb_Opt1, "rb_Opt1", "바코드"}, {&rb_Opt2, "rb_Opt2", "고객명"}, {&rb_Opt3, "rb_Opt3", "전화번호"},
                {&rb_Opt4, "rb_Opt4", "고객카드"}, {&rb_Opt5, "rb_Opt5", "금액"}, {&rb_Opt7, "rb_Opt7", "제품명"}};
    // The left half (to 580) holds the search; the view fills the right half.
    int x = 20;
    for (const auto& o : opts) {
        *o.button = new QRadioButton(S(o.caption), this);
        Place(*o.button, o.name, {x, 98, 90, 32});
        options->addButton(*o.button);
        x += 93;
    }
    rb_Opt1->setChecked(true);

    edt_CustName = new QLineEdit(this);
    Place(edt_CustName, "edt_CustName", {20, 136, 330, 40});
    edt_CustName->installEventFilter(this);
    TavroImgBtn7 = MakeButton("TavroImgBtn7", S("조 회"), 701, {356, 136, 106, 40});
    TavroImgBtn7->OnClick = [this](TTouchControl* s) { BtnClick(s); };
    btn_Keyboard = MakeButton("btn_Keyboard", S("키보드"), 701, {468, 136, 106, 40});
    btn_Keyboard->SetGroupIndex(100);
    btn_Keyboard->SetAllowAllUp(true);
    btn_Keyboard->OnClick = [this](TTouchControl*) { btn_KeyboardClick(); };

    auto* kinds = new QButtonGroup(this);
    const char* const kindCaptions[] = {"전체", "현금", "카드", "영수", "복합", "포인트", "쿠폰", "선입금", "미수"};
    for (int tag = 0; tag < 9; ++tag) {
        auto* b = new QRadioButton(S(kindCaptions[tag]), this);
        Place(b, QStringLiteral("RadioButton%1").arg(tag + 6).toLatin1().constData(), {20 + tag * 62, 182, 60, 32});
        b->setProperty("Tag", tag);
        kinds->addButton(b);
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioClick(b); });
        RadioButton[tag] = b;
    }
    RadioButton[0]->setChecked(true);

    // The view: a memo inside a disabled panel, dragged through a layer above it.
    auto* viewPanel = new QWidget(this);
    Place(viewPanel, "pnl_View", {600, 8, 416, 640});
    viewPanel->setEnabled(false);
    Memo1 = new QPlainTextEdit(viewPanel);
    Place(Memo1, "Memo1", {0, 0, 416, 640});
    QFont fixed(QStringLiteral("NanumGothicCoding"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(15);
    Memo1->setFont(fixed);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setReadOnly(true);
    img_ScrollLayer = new QWidget(this);
    Place(img_ScrollLayer, "img_ScrollLayer", {600, 8, 416, 640});
    img_ScrollLayer->setAttribute(Qt::WA_TranslucentBackground);
    img_ScrollLayer->installEventFilter(this);

    PNN_VIRKEYBOARD = new QWidget(this);
    Place(PNN_VIRKEYBOARD, "PNN_VIRKEYBOARD", {70, 480, 884, 280});
    PNN_VIRKEYBOARD->hide();
}

void TF608_Receipt::BuildGrid()
{
    TavroGrid6 = new TTavroGrid(this);
    Place(TavroGrid6, "TavroGrid6", {20, 220, 560, 428});
    TavroGrid6->SetScrollBars(TTCustomGrid::ssNone);
    TavroGrid6->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                           | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    TDBGridColumns& columns = TavroGrid6->Columns();
    const struct {
        const char* field;
        const char* title;
        int width;
    } cols[] = {{"SEQ", "No", 45},     {"SHYBAR", "판매번호", 179}, {"SIGAN", "시간", 56},
                {"ABNAME", "고객명", 85}, {"TOT_AMT", "결제금액", 105}, {"CMMT", "구분", 65}};
    for (const auto& c : cols)
        columns.Add(QLatin1String(c.field), S(c.title), c.width).Title().SetAlignment(taCenter);
    columns.Add(QStringLiteral("SHNUMB"), QString(), 0);
    TavroGrid6->OnDrawColumnCell = [this](TTCustomDBGrid*, const QRect& rect, int dataCol, TColumn& column,
                                          TTCustomGrid::TGridDrawState state) {
        // A returned sale in blue, a return receipt in red.
        const TRecordView* row = TavroGrid6->DrawingRecord();
        TGridCanvas* canvas = TavroGrid6->Canvas();
        if (!row || !canvas)
            return;
        if (row->AsInteger(QStringLiteral("RETRUNED")) >= 0)
            canvas->FontColor = 0xFF0000;   // RGB 0, 0, 255
        else if (row->AsInteger(QStringLiteral("TOT_MECHUL")) < 0)
            canvas->FontColor = clRed;
        else
            return;
        TavroGrid6->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    TavroGrid6->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        TavroGrid6MouseUp();
    };
    TavroImgBtn59 = MakeButton("TavroImgBtn59", S("▲ 이전"), 801, {20, 654, 100, 50});
    TavroImgBtn58 = MakeButton("TavroImgBtn58", S("▼ 다음"), 802, {126, 654, 100, 50});
    for (TTavroImgBtn* b : {TavroImgBtn59, TavroImgBtn58})
        b->OnClick = [this](TTouchControl* s) { TavroImgClick(s); };
}

void TF608_Receipt::BuildCommands()
{
    const struct {
        TTavroImgBtn** button;
        const char* name;
        const char* caption;
        int tag;
    } commands[] = {{&TavroImgBtn1, "TavroImgBtn1", "주문 변환", 702}, {&TavroImgBtn2, "TavroImgBtn2", "재계산", 703},
                    {&TavroImgBtn3, "TavroImgBtn3", "영수증재발행", 704}, {&TavroImgBtn4, "TavroImgBtn4", "현금영수증", 705},
                    {&TavroImgBtn5, "TavroImgBtn5", "간편영수증", 706}, {&TavroImgBtn6, "TavroImgBtn6", "반   품", 707},
                    {&TavroImgBtn8, "TavroImgBtn8", "OK포인트적립", 708}, {&TavroImgBtn9, "TavroImgBtn9", "고객정보", 709}};
    int n = 0;
    for (const auto& c : commands) {
        *c.button = MakeButton(c.name, S(c.caption), c.tag, {600 + (n % 4) * 104, 654 + (n / 4) * 54, 100, 50});
        (*c.button)->OnClick = [this](TTouchControl* s) { BtnClick(s); };
        ++n;
    }
    TavroTrnBtn3 = new TTavroTrnBtn(this);
    Place(TavroTrnBtn3, "TavroTrnBtn3", {480, 8, 100, 44});   // beside the title, clear of the commands
    TavroTrnBtn3->SetCaption(S("닫기"));
    TavroTrnBtn3->Tag = 605;
    TavroTrnBtn3->OnClick = [this](TTouchControl*) { TavroTrnBtn3Click(); };
}

void TF608_Receipt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TF608_Receipt::FormShow()
{
    PNN_VIRKEYBOARD->hide();
    edt_ScrDate->setDate(gConfig.StartDate.date());
    edt_CustName->setFocus();
    if (F403_keyboard)
        F403_keyboard->CurrEdit = edt_CustName;
    edt_CustName->clear();
    rb_Opt1->setChecked(true);
    CMB_TIME->setCurrentIndex(0);
    SearChRcpt();
}

void TF608_Receipt::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TF608_Receipt::FormClose()
{
    hide();
    if (F403_keyboard && F403_keyboard->isVisible()) {
        F403_keyboard->hide();
        F403_keyboard->close();
        PNN_VIRKEYBOARD->hide();
    }
    using R = TDM::TPastSaleRole;
    if (DM)
        for (R role : {R::Mst, R::Dtl, R::Sst, R::Ord, R::Mmo})
            DM->PastSaleSet(role).Close();
}

void TF608_Receipt::btn_KeyboardClick()
{
    LogPress(btn_Keyboard->Caption());
    if (!F403_keyboard)
        return;
    if (F403_keyboard->isVisible()) {
        F403_keyboard->close();
        return;
    }
    F403_keyboard->move(70, 480);
    F403_keyboard->pCurrForm = this;
    F403_keyboard->CurrEdit = edt_CustName;
    F403_keyboard->show();
}

void TF608_Receipt::TavroTrnBtn3Click()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    LogPress(TavroTrnBtn3->Caption());
    done(2);
}

void TF608_Receipt::LogPress(const QString& text)
{
    UpdateLog(QStringLiteral("TF608_Receipt:") + text);
}

bool TF608_Receipt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edt_CustName) {
        if (event->type() == QEvent::MouseButtonPress && F403_keyboard)
            F403_keyboard->CurrEdit = edt_CustName;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !edt_CustName->text().isEmpty())
                SearChRcpt();
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                edt_CustName->clear();
            } else if (key == Qt::Key_F24) {
                edt_CustName->setFocus();
                edt_CustName->selectAll();
            }
        }
    } else if (watched == img_ScrollLayer) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QScrollBar* bar = Memo1->verticalScrollBar();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pDown = true;
            pY = int(mouse->position().y());
            return true;
        case QEvent::MouseMove:
            if (pDown) {
                const int y = int(mouse->position().y());
                if (y + 5 < pY) {
                    bar->setValue(bar->value() + 1);
                    pY = y;
                }
                if (y - 5 > pY) {
                    bar->setValue(bar->value() - 1);
                    pY = y;
                }
            }
            return true;
        case QEvent::MouseButtonRelease:
            pDown = false;
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
