#include "payment/ui/u605_Sign.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "payment/SmartroKeys.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"
#include "controls/ModalSeam.h"
#include "controls/NumPad.h"

#include <QLineEdit>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TF605_Sign* F605_Sign = nullptr;

namespace {

constexpr int kDataWidth = 128;
constexpr int kDataHeight = 64;
constexpr int kTicksToClose = 100;   // 10 s of the 100 ms timer

} // namespace

TSignArea::TSignArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnl_Sign"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSignArea::Clear()
{
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    signed_ = false;
    update();
}

void TSignArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    p.setPen(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSignArea::mousePressEvent(QMouseEvent* event)
{
    last_ = event->position().toPoint();
    DrawTo(last_);
}

void TSignArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        DrawTo(event->position().toPoint());
}

void TSignArea::DrawTo(QPoint at)
{
    if (picture_.size() != size())
        Clear();
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(last_, at);
    last_ = at;
    signed_ = true;
    update();
}

TF605_Sign::TF605_Sign(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F605_Sign"));
    // Kept above every other window while it waits for the signature.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(446, 346);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* title = new QLabel(QStringLiteral("서명해 주십시오"), this);
    title->setObjectName(QStringLiteral("Image1"));
    title->setGeometry(0, 0, 446, 48);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(TouchFont(16, true));
    lbl_Amount = new QLabel(this);
    lbl_Amount->setObjectName(QStringLiteral("lbl_Amount"));
    lbl_Amount->setGeometry(20, 50, 406, 30);
    lbl_Amount->setAlignment(Qt::AlignCenter);
    lbl_Amount->setFont(TouchFont(12, true));

    pnl_Sign = new TSignArea(this);
    pnl_Sign->setGeometry(20, 86, 406, 180);
    pnl_Sign->Clear();

    const auto button = [this](TTavroImgBtn* b, const QString& name, int tag, const QString& caption, QRect at) {
        b->setObjectName(name);
        b->Tag = tag;
        b->SetCaption(caption);
        b->setGeometry(at);
        b->setFont(TouchFont(12, true));
        b->OnClick = [this](TTouchControl* s) { BtnClick(s); };
        return b;
    };
    TavroImgBtn1 = button(new TTavroImgBtn(this), QStringLiteral("TavroImgBtn1"), 1001, QStringLiteral("확인"),
                          {110, 280, 110, 52});
    TavroImgBtn2 = button(new TTavroImgBtn(this), QStringLiteral("TavroImgBtn2"), 1002, QStringLiteral("취소"),
                          {226, 280, 110, 52});
    btn_Close = new TTavroTrnBtn(this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    btn_Close->Tag = 605;
    btn_Close->SetCaption(QStringLiteral("X"));
    btn_Close->setGeometry(406, 6, 34, 34);
    btn_Close->OnClick = [this](TTouchControl*) { done(mrCancel); };
    btn_Close->hide();

    edt_Number = new QLineEdit(this);
    edt_Number->setObjectName(QStringLiteral("edt_Number"));
    edt_Number->setGeometry(20, 86, 406, 40);
    edt_Number->setReadOnly(true);
    edt_Number->setFocusPolicy(Qt::NoFocus);   // the window takes the keys (keyPressEvent)
    edt_Number->setFont(TouchFont(16, true));
    edt_Number->hide();
    pnl_NumberKeys = new QWidget(this);
    pnl_NumberKeys->setGeometry(20, 130, 406, 140);
    NumPad::Build(pnl_NumberKeys, {0, 0, 406, 140},
                  [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                      NumberKey(static_cast<TTavroImgBtn*>(s)->Tag);
                  });
    pnl_NumberKeys->hide();

    tmr_Close = new QTimer(this);
    tmr_Close->setInterval(100);
    connect(tmr_Close, &QTimer::timeout, this, [this] { tmr_CloseTimer(); });
}

bool TF605_Sign::GetSign(Currency amount, const QString& /*card*/, const QString& month)
{
    if (gConfig.VANSignPort[gConfig.VANIndex].isEmpty()) {
        PosDialog(QStringLiteral("전자서명패드 포트번호가 설정되지 않아 카드결제를 진행 할 수 없습니다!"), dtOK, 1000);
        return false;
    }
    if (isVisible()) {
        CancelSign();
        done(mrCancel);
    }
    Progress().Hide();
    gbSignMode = 0;
    pnl_Sign->show();
    edt_Number->hide();
    pnl_NumberKeys->hide();
    gcAmount = amount;
    gsCardMth = month;
    pnl_Sign->Clear();
    lbl_Amount->setText(QStringLiteral("금액 : %1원   할부 : %2")
                            .arg(IntCmStr(amount),
                                 month.isEmpty() || month == u"00" ? QStringLiteral("일시불")
                                                                   : month + QStringLiteral("개월")));
    return ShowModal(this) == mrOk;
}

QByteArray TF605_Sign::SignData(int& flag)
{
    flag = pnl_Sign->Signed() ? 1 : 0;
    if (!flag)
        return {};
    const QImage small = pnl_Sign->Picture()
                             .scaled(kDataWidth, kDataHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    QByteArray data;
    data.reserve(kDataWidth * kDataHeight / 8);
    for (int y = 0; y < kDataHeight; ++y)
        data.append(reinterpret_cast<const char*>(small.constScanLine(y)), kDataWidth / 8);
    return data;
}

bool TF605_Sign::SignBmp(const QString& file)
{
    if (!pnl_Sign->Signed())
        return false;
    QDir().mkpath(QFileInfo(file).absolutePath());
    return pnl_Sign->Picture().save(file, "BMP");
}

void TF605_Sign::CancelSign()
{
    pnl_Sign->Clear();
    deliver_ = nullptr;
    edt_Number->clear();
}

void TF605_Sign::GetCustInfo(qint8 mode, std::function<void(const QString&)> deliver)
{
    try {
        if (isVisible()) {
            CancelSign();
            done(mrCancel);
        }
        gbSignMode = mode;
        deliver_ = std::move(deliver);
        edt_Number->clear();
        edt_Number->setEchoMode(mode == 2 ? QLineEdit::Password : QLineEdit::Normal);
        lbl_Amount->setText(mode == 2 ? QStringLiteral("비밀번호를 입력해주세요") : QStringLiteral("고객번호를 입력해주세요"));
        pnl_Sign->hide();
        edt_Number->show();
        pnl_NumberKeys->show();
        // Shown without waiting, yet above the modal window that asked, or
        // its keys could not be pressed.
        setWindowModality(Qt::ApplicationModal);
        show();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF605_Sign.GetCustInfo Error:") + QString::fromUtf8(e.what()));
    }
}

void TF605_Sign::NumberKey(int tag)
{
    if (tag == NumPad::tagOK) {
        TavroImgBtn1->OnClick(TavroImgBtn1);
    } else if (tag == NumPad::tagCancel) {
        TavroImgBtn2->OnClick(TavroImgBtn2);
    } else if (tag >= 0 && tag <= 9) {
        edt_Number->setText(edt_Number->text() + QString::number(tag));
    } else if (tag == NumPad::tagClear) {
        edt_Number->clear();
    } else if (tag == NumPad::tagBack) {
        edt_Number->setText(edt_Number->text().chopped(std::min<int>(1, edt_Number->text().size())));
    }
}

bool TF605_Sign::InitSign()
{
    try {
        pnl_Sign->Clear();   // the simulated pad opens idle
        if (gConfig.VANName[gConfig.VANIndex] == u"SMARTRO")
            SmartroWorkingKeyDownload(false);   // fetched again each time the sales open
        return true;
    } catch (const std::exception&) {
        UpdateLog(QStringLiteral("TF605_Sign.InitSign Error."));
        return false;
    }
}

void TF605_Sign::PrepareForSales()
{
    move(512 - width() / 2, -height());
    gbSignMode = 4;
    show();
    InitSign();
    CancelSign();
    hide();
    gbSignMode = 0;
}

void TF605_Sign::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (gbSignMode == 4)
        return;
    move(570, 400);
    piCount = 0;
    btn_Close->hide();
    tmr_Close->start();
    activateWindow();
}

void TF605_Sign::done(int result)
{
    tmr_Close->stop();
    btn_Close->hide();
    if (gbSignMode == 1 || gbSignMode == 2) {
        // The number reaches only the one who asked; the window keeps nothing.
        const auto deliver = std::move(deliver_);
        deliver_ = nullptr;
        QString digits = edt_Number->text();
        edt_Number->clear();
        gbSignMode = 0;
        pnl_Sign->show();
        edt_Number->hide();
        pnl_NumberKeys->hide();
        if (result == mrOk && deliver && !digits.isEmpty())
            deliver(digits);
        digits.fill(u'0');
    }
    QDialog::done(result);
}

// A keyboard at the till types the number as the pad's keys do; Enter confirms.
void TF605_Sign::keyPressEvent(QKeyEvent* event)
{
    if (gbSignMode == 1 || gbSignMode == 2) {
        const QString text = event->text();
        if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9') {
            NumberKey(text.at(0).digitValue());
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            NumberKey(NumPad::tagBack);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            NumberKey(NumPad::tagOK);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void TF605_Sign::BtnClick(TTouchControl* Sender)
{
    auto* b = static_cast<TTavroImgBtn*>(Sender);
    if (b->Tag == 1001 && (gbSignMode == 1 || gbSignMode == 2) && edt_Number->text().isEmpty()) {
        // Nothing typed: the window stays and says what it waits for.
        UpdateLog(QStringLiteral("TF605_Sign:") + b->Caption());
        PosDialog(gbSignMode == 2 ? QStringLiteral("비밀번호를 입력해주세요.") : QStringLiteral("고객번호를 입력해주세요."),
                  dtInfo, 2000);
        return;
    }
    if (b->Tag == 1001) {
        done(mrOk);
    } else {
        CancelSign();
        UpdateLog(QStringLiteral("cnl5"));
        done(mrCancel);
        UpdateLog(QStringLiteral("cnl6"));
    }
    UpdateLog(QStringLiteral("TF605_Sign:") + b->Caption());
}

void TF605_Sign::tmr_CloseTimer()
{
    // The customer may leave without signing: the close button comes after a while.
    if (++piCount >= kTicksToClose)
        btn_Close->show();
}
