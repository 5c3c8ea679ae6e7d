/*
 * Shows a modal window that collects a card reader's key presses and compares the number read with
 * the stored one. Key presses build up psTmpCard until Enter hands it to CardRead, which closes
 * the window with mrOk on a match and otherwise leaves it open for another swipe.
 * CompareCardWindow wraps this for callers: psCardNo has to be set before the window is shown,
 * because showEvent displays it.
 */
#include "payment/ui/u674_CompareCard.h"

#include "controls/TavroTrnBtn.h"
#include "platform/CardMask.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "platform/ModalResult.h"
#include "platform/uKV_Common.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

// An empty number stays empty here; MaskCardNo would turn it into "****", as if a card had been
// read.
QString Masked(const QString& number) { return number.isEmpty() ? number : MaskCardNo(number); }

// Reduces track data and a stored number to the same form: "9410-1234=2512" gives "94101234".
QString NumberOf(const QString& text)
{
    QString digits;
    for (const QChar c : text.left(text.indexOf(u'=') < 0 ? text.size() : text.indexOf(u'=')))
        if (c.isDigit())
            digits += c;
    return digits;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}

} // namespace

TF674_CompareCard::TF674_CompareCard(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F674_CompareCard"));
    setWindowTitle(QStringLiteral("카드 일치 확인"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(420, 230);
    QFont f = font();
    f.setPixelSize(17);
    setFont(f);
    Label(this, "Label1", QStringLiteral("기존에 사용한 카드를 인식시켜주세요."), {20, 16, 380, 30});
    Label(this, "Label2", QStringLiteral("원승인카드 :"), {20, 60, 120, 30});
    Label(this, "Label3", QStringLiteral("현재 카드  :"), {20, 96, 120, 30});
    Label(this, "Label4", QStringLiteral("카드 상태  :"), {20, 132, 120, 30});
    lb_CardNo1 = Label(this, "lb_CardNo1", QStringLiteral("1234-1234-****-1234"), {140, 60, 260, 30});
    lb_CardNo2 = Label(this, "lb_CardNo2", QString(), {140, 96, 260, 30});
    lb_State = Label(this, "lb_State", QString(), {140, 132, 260, 30});
    TavroTrnBtn3 = new TTavroTrnBtn(this);
    TavroTrnBtn3->setObjectName(QStringLiteral("TavroTrnBtn3"));
    TavroTrnBtn3->setGeometry(320, 176, 84, 42);
    TavroTrnBtn3->SetCaption(QStringLiteral("닫기"));
    TavroTrnBtn3->Tag = 605;
    TavroTrnBtn3->OnClick = [this](TTouchControl*) {
        UpdateLog(QStringLiteral("TF674_CompareCard:") + TavroTrnBtn3->Caption());
        done(mrCancel);
    };
    setFocusPolicy(Qt::StrongFocus);
}

TF674_CompareCard::~TF674_CompareCard()
{
    psTmpCard.fill(u'0');
    pssaveCard.fill(u'0');
}

void TF674_CompareCard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lb_CardNo1->setText(Masked(psCardNo));
    lb_CardNo2->clear();
    lb_State->setText(QStringLiteral("미인식"));
    const int top = F403_keyboard && F403_keyboard->isVisible() ? F403_keyboard->y() - height() : 384 - height() / 2;
    // Centres the window on x = 512; without a visible keyboard its middle is at y = 384, so a
    // height of 230 gives top 269.
    move(512 - width() / 2, top);
    // The digits arrive as key presses, so the dialog itself needs the focus, not its button.
    setFocus();
}

bool TF674_CompareCard::CardRead()
{
    // Taken before the pause below, in which the next swipe may arrive.
    QString read = psTmpCard;
    psTmpCard.fill(u'0');
    psTmpCard.clear();
    const QString number = NumberOf(read);
    lb_CardNo2->setText(Masked(number));
    UpdateLog(QStringLiteral("TF674_CompareCard:") + Masked(number));
    // The empty check keeps a missing stored number from matching an Enter pressed without a
    // swipe, where both sides would be empty.
    const bool match = !psCardNo.isEmpty() && number == NumberOf(psCardNo);
    lb_State->setText(match ? QStringLiteral("일치") : QStringLiteral("불일치"));
    if (match)
        pssaveCard = read;
    read.fill(u'0');
    Delay(100);
    if (match)
        done(mrOk);
    return match;
}

void TF674_CompareCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CardRead();
        return;
    }
    // Other keys are dropped and not passed to QDialog, so Escape does not close the window.
    const QString text = event->text();
    if (text.size() == 1 && (text.at(0).isDigit() || text.at(0) == u'='))
        psTmpCard += text;
}

bool CompareCardWindow(const QString& cardNo, QString& swiped)
{
    TF674_CompareCard window(QApplication::activeWindow());
    window.psCardNo = cardNo;
    if (ShowModal(&window) != mrOk)
        return false;
    // Taken before the window's destructor overwrites pssaveCard; after a cancel, swiped keeps its
    // old value.
    swiped = window.pssaveCard;
    return true;
}
