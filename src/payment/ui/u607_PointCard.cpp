/*
 * Takes store point payments one card after another, working on the bill's payment table
 * DM->vtb_SST, which the grid shows and whose current row is the one a cancel acts on. Use asks
 * for an approval, Forced enters one given by a backup terminal, and both then clear the card
 * number so that the next card can follow. CancelChosen and CancelAll undo rows through
 * CancelChosenPointRow. The window closes by OK once the bill has a payment row, or by the cancel
 * key.
 */
#include "payment/ui/u607_PointCard.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"
#include "platform/PaymentNumbers.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <exception>

TF607_POINTCARD::TF607_POINTCARD(QWidget* parent)
    : TPointWindow(QStringLiteral("F607_POINTCARD"), QStringLiteral("포인트 카드"), QStringLiteral("MMO_POINT"), parent)
{
    MMO_POINT = memo_;
    // The card's expiry and password are not asked for a store card.
    for (QLineEdit* e : {edt_YY, edt_MM, edt_Pass})
        e->hide();
    // The labels are found by their shown text, so a caption changed in the base window must be
    // changed here too or its label stays visible.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == u"비밀번호" || l->text() == u"유효기간 년" || l->text() == u"월")
            l->hide();
    TavroGrid5 = new TTavroGrid(body_);
    TavroGrid5->setObjectName(QStringLiteral("TavroGrid5"));
    TavroGrid5->setGeometry(0, 44, 364, 150);
    TavroGrid5->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                           | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    // A row's CARD_NO holds the card as read: the grid shows it masked.
    TavroGrid5->Columns()
        .Add(QStringLiteral("CARD_NO"), QStringLiteral("카드번호"), 170)
        .SetShownText([](const TRecordView& row, const QString& text) {
            // The row's TYPE goes along because the table mixes several kinds of payment. Just the
            // shown text is replaced; the row keeps its number.
            return MarkPaymentNo(row.AsString(QStringLiteral("TYPE")), text);
        });
    TavroGrid5->Columns().Add(QStringLiteral("QTY"), QStringLiteral("수량"), 50);
    TavroGrid5->Columns().Add(QStringLiteral("AMOUNT"), QStringLiteral("금액"), 90);
    TavroGrid5->Columns().Add(QStringLiteral("SEQ"), QStringLiteral("순"), 40);
    TavroGrid5->SetDataSource(&DM->vtb_SST);
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        Press(static_cast<TTavroImgBtn*>(s)->Tag);
    };
    const struct {
        const char* name;
        int tag;
        const char* caption;
        int x;
    } keys[] = {{"btn_ktfSunginOk", 801, "승인", 0},
                {"TavroImgBtn16", 802, "승인취소", 122},
                {"btn_KtfCoercionProcessing", 803, "강제처리", 244}};
    // The keys are 118 wide and start at 0, 122 and 244, which leaves gaps of 4 and ends at 362,
    // within the grid's width of 364.
    for (const auto& k : keys) {
        auto* b = new TTavroImgBtn(body_);
        b->setObjectName(QLatin1String(k.name));
        b->Tag = k.tag;
        b->SetCaption(QString::fromUtf8(k.caption));
        b->setFont(TouchFont(11, true));
        b->setGeometry(k.x, 0, 118, 40);
        b->OnMouseUp = up;
    }
    move(132, 104);
}

void TF607_POINTCARD::Touched(QLineEdit* edit)
{
    UpdateLog(LogPrefix() + (edit == edt_CardNo && CM ? CM->MarkCustInfo(edit->text()) : edit->text()));
}

// Parses the typed text and writes it back, so the field holds the number in the form IntCmStr
// gives. The amounts are not recomputed here but after an approval or a forced row.
void TF607_POINTCARD::UsePointTyped()
{
    edt_UsePoint->setText(IntCmStr(StrCmInt(edt_UsePoint->text())));
}

void TF607_POINTCARD::Command(int tag)
{
    switch (tag) {
    case 801:
        Use();
        break;
    case 802:
        CancelChosen();
        break;
    case 803:
        Forced();
        break;
    // A payment row of whatever type is enough for OK, not just a point row.
    case NumPad::tagOK:
        if (DM->vtb_SST.IsEmpty())
            PosDialog(QStringLiteral("승인 건수가 한건도 없습니다."), dtOK, 3000);
        else
            done(mrOk);
        break;
    case NumPad::tagCancel:
        CancelAll();
        break;
    // With expiry and password hidden, the key just switches between the card number and the
    // points.
    case NumPad::tagNext:
        Touch(CurrEdit == edt_CardNo ? edt_UsePoint : edt_CardNo);
        break;
    // The card as read and its shown number go together, whichever field is current, so that the
    // next request cannot use a card that is no longer displayed.
    case NumPad::tagClear:
        psCardNo.clear();
        edt_CardNo->clear();
        if (CurrEdit == edt_UsePoint || CurrEdit == edt_CardNo)
            edt_UsePoint->setText(QStringLiteral("0"));
        else if (CurrEdit)
            CurrEdit->clear();
        break;
    default:
        break;
    }
}

// The checks run before anything is sent: with 5000 usable points an entry of 0 or 6000 is
// refused, while 5000 passes. The window stays open after an approval, for a further card.
void TF607_POINTCARD::Use()
{
    const Currency usable = StrCmInt(edt_Usable->text());
    const Currency points = StrCmInt(edt_UsePoint->text());
    if (usable == Currency()) {
        PosDialog(QStringLiteral("가용포인트가 없습니다."), dtOK, 2000);
        edt_UsePoint->clear();
        return;
    }
    if (points == Currency()) {
        PosDialog(QStringLiteral("포인트사용을 반드시 입력바랍니다."), dtOK, 2000);
        Touch(edt_UsePoint);
        return;
    }
    if (points > usable) {
        PosDialog(QStringLiteral("포인트사용이 가용포인트보다 큽니다."), dtOK, 2000);
        Touch(edt_UsePoint);
        return;
    }
    QString message;
    const bool approved = DM->RequestApproval(7, points, Currency(), CardData(), QString(), QString(), QString(),
                                              QString(), pbCashMode ? QStringLiteral("1") : QStringLiteral("2"),
                                              false, Clock().now(), message);
    Note(message);
    // After a refusal the card number stays in its field, so the same card can be tried again.
    if (approved) {
        Recompute();
        edt_CardNo->clear();
    }
    Touch(edt_CardNo);
    UpdateLog(LogPrefix() + QStringLiteral("승인"));
}

void TF607_POINTCARD::CancelChosen()
{
    if (PosDialog(QStringLiteral("포인트카드 승인 내역을 취소하시겠습니까?"), dtYesNo) != mrYes)
        return;
    QString message;
    CancelChosenPointRow(*DM, message);
    Note(message);
    UpdateLog(LogPrefix() + QStringLiteral("승인취소"));
}

// Books a row without asking the network, so the operator must first confirm the backup terminal's
// approval. When ForcedPointRow returns false nothing is saved and the entries stay for
// correction.
void TF607_POINTCARD::Forced()
{
    try {
        if (PosDialog(QStringLiteral("BACKUP 단말기에서 승인받으셨습니까?"), dtYesNo) != mrYes)
            return;
        if (!ForcedPointRow(*DM, edt_CardNo->text(), StrCmInt(edt_UsePoint->text())))
            return;
        DM->SaveSaleSst();
        Recompute();
        edt_CardNo->clear();
        edt_UsePoint->clear();
        Touch(edt_CardNo);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF607_POINTCARD.TIBMOUSEUP Error:") + QString::fromUtf8(e.what()));
    }
}

void TF607_POINTCARD::CancelAll()
{
    TVirtualTable& sst = DM->vtb_SST;
    if (sst.IsEmpty()) {
        done(mrCancel);
        return;
    }
    if (PosDialog(QStringLiteral("포인트카드 승인 내역을 전부  취소하시겠습니까?"), dtYesNo) != mrYes)
        return;
    // Each row once, from the first; only point rows are this window's to undo.
    int n = 1;
    // n moves on just for rows that are not point rows. A cancelled row must leave the table, so
    // the next one takes its number: with types 020, 012, 013, row 1 is skipped, 012 is cancelled
    // at n = 2, 013 moves up to 2 and is cancelled, and the count of 1 ends the loop.
    while (n <= sst.RecordCount()) {
        sst.SetRecNo(n);
        const QString type = sst.FieldByName(QStringLiteral("TYPE")).AsString();
        if (type != u"012" && type != u"013") {
            ++n;
            continue;
        }
        // Read before the cancel, since afterwards the current row is no longer this one.
        const bool forced = sst.FieldByName(QStringLiteral("SSTYPE")).AsString() == u"2";
        QString message;
        const bool cancelled = CancelChosenPointRow(*DM, message);
        if (!forced)
            Note(message);
        // n still points at the row that failed, so going on would try it again without end. The
        // rows behind it are left as they are.
        if (!cancelled)
            break;
    }
    done(mrCancel);
}
