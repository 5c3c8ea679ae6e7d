/*
 * Offers a small fixed dialog with one button per entry of the issuer table. The issuer's tag
 * travels from the table to the button and back through Choose, which looks the tag up again to
 * find the rate field and copies that rate into gConfig. The caller gets only mrOk or mrCancel, so
 * the chosen rate has to be read from gConfig.
 */
#include "payment/ui/u630_ChoiceCardPoint.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "payment/CardIssuers.h"
#include "platform/ModalResult.h"

#include <QLabel>

namespace {

const auto kIssuers = CardIssuers(999);

} // namespace

TF630_ChoiceCardPoint::TF630_ChoiceCardPoint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F630_ChoiceCardPoint"));
    setWindowTitle(QStringLiteral("카드강제처리"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 390);
    setAutoFillBackground(true);
    move(380, 250);
    auto* title = new QLabel(QStringLiteral("카드 포인트적립"), this);
    title->setGeometry(0, 0, 370, 44);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(TouchFont(15, true));
    auto* close = new TTavroTrnBtn(this);
    close->setObjectName(QStringLiteral("TavroTrnBtn1"));
    close->Tag = -1;
    close->SetCaption(QStringLiteral("X"));
    close->setGeometry(376, 4, 40, 40);
    close->OnClick = [this](TTouchControl*) { done(mrCancel); };
    int n = 0;
    for (const TCardIssuer& issuer : kIssuers) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(QStringLiteral("TavroImgBtn%1").arg(issuer.tag));
        b->Tag = issuer.tag;
        b->SetCaption(QString::fromUtf8(issuer.caption));
        b->setFont(TouchFont(12, true));
        // Two columns, filled row by row: n = 3 lands at x 212, y 118. Ten buttons end at y 376,
        // and an eleventh would fall outside the 390 high window.
        b->setGeometry(12 + (n % 2) * 200, 52 + (n / 2) * 66, 194, 60);
        b->OnClick = [this](TTouchControl* s) { Choose(s->Tag); };
        ++n;
    }
}

void TF630_ChoiceCardPoint::Choose(int tag)
{
    gConfig.PtStoreDyCdpt = 0;
    // A pointer to member picks which rate to read; it starts at the fallback, so an unmatched tag
    // still gets a rate.
    double TMyConfig::*rate = &TMyConfig::PtStore999;
    for (const TCardIssuer& issuer : kIssuers)
        if (issuer.tag == tag)
            rate = issuer.rate;
    gConfig.PtStoreDyCdpt = gConfig.*rate;
    done(mrOk);
}
