/*
 * Builds the forced-payment dialog in code and sends the issuer buttons and the number pad through
 * one mouse-up handler that decides by Tag. Digits gather in the read-only number field, and an
 * issuer key fills the label and copies its rate into gConfig. OK goes to Record, which books and
 * stores the row, and the pad's cancel key goes to DropForced. The dialog stays open when storing
 * fails or the question is not answered with yes.
 */
#include "payment/ui/u606_BackupCard.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "payment/CardIssuers.h"
#include "payment/ForcedCard.h"
#include "platform/Log.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The constructor makes the buttons from this list and the handler searches the same list, so a
// button's tag leads back to its rate.
const auto kIssuers = CardIssuers(109);

} // namespace

TF606_BackupCard::TF606_BackupCard(Currency cardAmount, QWidget* parent) : QDialog(parent), cardAmount_(cardAmount)
{
    setObjectName(QStringLiteral("F606_BackupCard"));
    setWindowTitle(QStringLiteral("카드강제처리"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(520, 420);
    move(380, 250);

    auto* title = new QLabel(QStringLiteral("카드강제처리"), this);
    title->setGeometry(0, 0, 480, 44);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(TouchFont(15, true));
    auto* close = new TTavroTrnBtn(this);
    close->setObjectName(QStringLiteral("TavroTrnBtn3"));
    close->Tag = -1;
    close->SetCaption(QStringLiteral("X"));
    close->setGeometry(480, 4, 36, 36);
    // The close button has its own handler and so leaves forced rows alone, unlike the pad's
    // cancel key, which may drop them.
    close->OnClick = [this](TTouchControl*) { done(mrCancel); };

    edt_CardNo = new QLineEdit(this);
    edt_CardNo->setObjectName(QStringLiteral("edt_CardNo"));
    edt_CardNo->setProperty("Tag", 1100);
    edt_CardNo->setGeometry(12, 50, 300, 40);
    edt_CardNo->setReadOnly(true);
    edt_CardNo->setFont(TouchFont(14, true));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(320, 50, 188, 40);
    Label4->setFont(TouchFont(13, true));

    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        TavroImgBtnMouseUp(s);
    };
    int n = 0;
    for (const TCardIssuer& issuer : kIssuers) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(QStringLiteral("TavroImgBtn%1").arg(issuer.tag));
        b->Tag = issuer.tag;
        b->SetCaption(QString::fromUtf8(issuer.caption));
        b->setFont(TouchFont(11, true));
        // Two columns, filled row by row: n = 3 gives x = 12 + 100 = 112 and y = 100 + 62 = 162.
        b->setGeometry(12 + (n % 2) * 100, 100 + (n / 2) * 62, 96, 58);
        b->OnMouseUp = up;
        ++n;
    }
    NumPad::Build(this, {220, 100, 290, 310}, up);
}

void TF606_BackupCard::TavroImgBtnMouseUp(TTouchControl* Sender)
{
    // The cast is unchecked, so a control wired to this handler must be a TTavroImgBtn.
    auto* key = static_cast<TTavroImgBtn*>(Sender);
    const int tag = key->Tag;
    // A digit key's tag is the digit itself: "12" and tag 3 give "123". Issuer tags must stay
    // clear of 0 to 9 and of the pad's OK and cancel tags, which are tested before the issuer
    // list.
    if (tag >= 0 && tag <= 9) {
        edt_CardNo->setText(edt_CardNo->text() + QString::number(tag));
        return;
    }
    if (tag == NumPad::tagOK) {
        Record();
        return;
    }
    if (tag == NumPad::tagCancel) {
        DropForced();
        return;
    }
    for (const TCardIssuer& issuer : kIssuers)
        if (issuer.tag == tag) {
            if (tag != 109)
                Label4->setText(key->Caption() + QStringLiteral("카드"));
            // rate is a pointer to a member of gConfig, so the value is read when the key is
            // pressed. The copy stays in gConfig after the window has closed.
            gConfig.PtStoreDyCdpt = gConfig.*issuer.rate;
            return;
        }
    gConfig.PtStoreDyCdpt = gConfig.PtStore999;   // the pad's other keys count as "기타"
}

// The || skips SaveSaleSst when Book returns false. After either failure the typed number is kept
// and the window stays open for another try.
void TF606_BackupCard::Record()
{
    // The row must stand before the window says so: a lost row would leave a
    // card payment that the bill does not know.
    if (!ForcedCard::Book(edt_CardNo->text(), Label4->text(), cardAmount_) || !DM->SaveSaleSst()) {
        UpdateLog(QStringLiteral("TF606_BackupCard.TavroImgBtnMouseUp Error:") + QStringLiteral("the forced row was not stored"));
        PosDialog(QStringLiteral("강제처리 내역을 기록하지 못했습니다. 다시 시도해 주십시오."), dtOK);
        return;
    }
    edt_CardNo->clear();
    done(mrOk);
}

// Without payment rows there is nothing to ask about, so the window just closes. The result is
// mrCancel after a drop too, because mrOk tells the caller that a row was recorded.
void TF606_BackupCard::DropForced()
{
    if (!DM->vtb_SST.Active() || DM->vtb_SST.IsEmpty()) {
        done(mrCancel);
        return;
    }
    if (PosDialog(QStringLiteral("강제처리 내역을 전부  취소하시겠습니까?"), dtYesNo) != mrYes)
        return;
    ForcedCard::DropAll();
    done(mrCancel);
}
