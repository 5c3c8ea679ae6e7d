#include "payment/ApprovalSteps.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "payment/CardText.h"
#include "payment/SignPad.h"
#include "payment/VanRecordFields.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "shell/PosDialog.h"
#include "shell/Progress.h"
#include "shell/uKV_Common.h"

TProgressShown::TProgressShown()
{
    Progress().Show();
    Progress().SetTitle(QStringLiteral("승인 요청중"));
}

TProgressShown::~TProgressShown()
{
    Progress().Hide();
}

void TProgressShown::Step(const QString& text, int position)
{
    Progress().SetBigStat(text, 100);
    Progress().SetBigPos(position, 1);
}

QString MaskCard(const QString& card)
{
    return CM ? CM->MarkCustInfo(card) : QStringLiteral("****");
}

QString MaskCardIn(QString text, const QString& card)
{
    const qsizetype eq = card.indexOf(u'=');
    const QString number = (eq < 0 ? card : card.left(eq)).trimmed();
    if (number.size() >= 6)
        text.replace(number, MaskCard(number));
    return text;
}

bool IsCancelKind(qint8 kind)
{
    return kind == 1 || kind == 3 || kind == 6 || kind == 8;
}

QString PaymentTypeOf(qint8 kind, const QString& tp)
{
    switch (kind) {
    case 0: case 1: return QStringLiteral("003");
    case 2: case 3: return tp.isEmpty() ? QStringLiteral("002") : QStringLiteral("004");
    case 5: case 6: return QStringLiteral("013");
    default: return QStringLiteral("012");
    }
}

QString CashTypeOf(qint8 kind, const QString& month)
{
    if (kind != 2 && kind != 3)
        return {};
    return month == u"00" ? QStringLiteral("0") : QStringLiteral("1");
}

bool BookPaymentRow(const TPaymentRow& row)
{
    using VanRecord::Bare;
    bool monthOk = false;
    const int months = row.month.toInt(&monthOk);
    // Only the card number and its expiry are kept for a later cancel.
    const QString card = Bare(CardNumberAndExpiry(row.card.left(39)));
    return DM->UpsertSST(row.type, QStringLiteral("1"), row.cashType, card, Bare(row.date), CardExpiry(row.card),
                         Bare(row.approvalNo), Bare(row.issuerCode), Bare(row.issuerName), Bare(row.acquirerCode),
                         Bare(row.acquirerName), gConfig.VANNumber[gConfig.VANIndex], gConfig.CnUserID, QString(),
                         row.amount, row.vat, 0, row.quantity, row.saved, row.used, row.current, 0, monthOk ? months : 0,
                         row.computOn, false);
}

std::optional<QByteArray> TakeSignature(Currency amount, const QString& card, const QString& month,
                                        bool savePicture)
{
    ISignPad* pad = SignPad();
    const auto notSigned = [pad]() -> std::optional<QByteArray> {
        PosDialog(QStringLiteral("전자서명이 취소 되었습니다!"), dtInfo, 2000);
        if (pad)
            pad->CancelSign();
        return std::nullopt;
    };
    if (!pad || !pad->GetSign(amount, card, month))
        return notSigned();
    int flag = 0;
    QByteArray data = pad->SignData(flag);
    if (savePicture)
        pad->SignBmp(gsHomeDir + QStringLiteral("sign/sign_")
                     + Clock().now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".bmp"));
    // A signature the pad cannot vouch for is no signature.
    if (data.isEmpty() || flag != 1)
        return notSigned();
    pad->CancelSign();
    return data;
}
