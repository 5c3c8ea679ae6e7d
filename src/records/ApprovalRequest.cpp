// TDM: requests to the card-payment network and the payment corrections
// around them. No VAN link exists on this platform yet, so a request that
// would reach the network is refused: the reason goes to the caller's
// message and one log line (kind and amount only, never card data), and no
// payment row is booked. The corrections that need no network run in full.
#include "engine/uKV_DataModule.h"

#include "config/MyConfig.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "shell/PosDialog.h"

#include <exception>
#include <tuple>
#include <vector>

namespace {

const QString kOfflineRefusal = QStringLiteral("서버 또는 인터넷 장애로 승인요청을 할 수 없습니다.");
const QString kNoLinkRefusal =
    QStringLiteral("카드사(VAN) 승인 연동이 설치되어 있지 않아 승인요청을 할 수 없습니다. 관리자에게 문의하여 주세요.");

// Approved payment kinds and the request that cancels each.
struct TCancelKind {
    const char* type;
    qint8 request;
    const char* tp;
};
constexpr TCancelKind kCancelKinds[] = {
    {"003", 1, ""}, {"002", 3, ""}, {"004", 3, "1"}, {"012", 8, "1"},
    {"013", 6, ""}, {"019", 12, ""}, {"022", 14, ""},
};

const TCancelKind* CancelKindOf(const QString& type)
{
    for (const TCancelKind& k : kCancelKinds)
        if (type == QLatin1String(k.type))
            return &k;
    return nullptr;
}

// A row an approval stands behind: an approval number, not a cancellation,
// a positive amount.
bool Standing(const TRecordView& row)
{
    return !row.AsString(QStringLiteral("APPROVAL_NO")).trimmed().isEmpty()
        && !row.AsBoolean(QStringLiteral("CNCLAPR")) && row.AsCurrency(QStringLiteral("AMOUNT")) > Currency();
}

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

bool TDM::RequestApproval(qint8 aType, Currency acAmount, Currency /*acVat*/, const QString& /*asCard*/,
                          const QString& /*asMonth*/, const QString& /*asOgAvn*/, const QString& /*asOgDt*/,
                          const QString& /*asPwd*/, const QString& asTp, bool /*bDirSign*/,
                          const QDateTime& /*aSaleDt*/, QString& asMsg)
{
    asMsg = gConfig.CnChkSerIn ? kNoLinkRefusal : kOfflineRefusal;
    UpdateLog(QStringLiteral("TDM.RequestApproval refused: kind %1%2, amount %3: %4")
                  .arg(int(aType))
                  .arg(asTp.isEmpty() ? QString() : QStringLiteral("/") + asTp)
                  .arg(acAmount.wholeWon())
                  .arg(asMsg));
    return false;
}

bool TDM::ReturnRequest(QString& aMsg, bool /*abOption*/)
{
    // The bill being paid and the sale being returned both stand in vtb_SST.
    try {
        TVirtualTable& sst = vtb_SST;
        if (!sst.Active())
            return true;
        for (int n = 1; n <= sst.RecordCount(); ++n) {
            const TRecordView row = sst.RecordView(n);
            const TCancelKind* kind = CancelKindOf(row.AsString(QStringLiteral("TYPE")));
            if (!kind || !Standing(row))
                continue;
            if (!RequestApproval(kind->request, row.AsCurrency(QStringLiteral("AMOUNT")),
                                 row.AsCurrency(QStringLiteral("VAT")), row.AsString(QStringLiteral("CARD_NO")),
                                 TwoDigits(row.AsInteger(QStringLiteral("DVDT"))),
                                 row.AsString(QStringLiteral("APPROVAL_NO")), row.AsString(QStringLiteral("SSTDATE")),
                                 QString(), QLatin1String(kind->tp), false, Clock().now(), aMsg))
                return false;
        }
        return true;
    } catch (const std::exception& e) {
        aMsg = QString::fromUtf8(e.what());
        UpdateLog(QStringLiteral("TDM.ReturnRequest Error:") + aMsg);
        return false;
    }
}

bool TDM::CancelOkSst(QString& asMsg)
{
    try {
        TVirtualTable& sst = vtb_SST;
        if (!sst.Active())
            return true;
        // Points used (request 8, asTp "1"), then points saved (request 6).
        for (const auto& [type, request, tp] : {std::tuple{"012", qint8(8), "1"}, std::tuple{"013", qint8(6), ""}}) {
            if (!sst.Locate(QStringLiteral("TYPE"), QLatin1String(type))
                || sst.FieldByName("APPROVAL_NO").AsString().trimmed().isEmpty())
                continue;
            if (!RequestApproval(request, sst.FieldByName("AMOUNT").AsCurrency(), sst.FieldByName("VAT").AsCurrency(),
                                 sst.FieldByName("CARD_NO").AsString(), TwoDigits(sst.FieldByName("DVDT").AsInteger()),
                                 sst.FieldByName("APPROVAL_NO").AsString(), sst.FieldByName("SSTDATE").AsString(),
                                 QString(), QLatin1String(tp), false, Clock().now(), asMsg)) {
                PosDialog(QStringLiteral("결제 승인 취소에 문제가 발생했습니다."), dtOK, 3000);
                return false;
            }
            // The cancelled row and the cancellation the network booked go.
            while (sst.Locate(QStringLiteral("TYPE"), QLatin1String(type)))
                DelSST(sst.FieldByName("SEQ").AsInteger());
            SaveSaleSst();
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.CancelOkSst Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDM::ConverCashBill(const QString& aCardNo, const QString& aType, QString& aMsg)
{
    try {
        TVirtualTable& sst = vtb_SST;
        if (!sst.Active())
            return true;
        sst.SetFiltered(false);
        std::vector<int> stored;   // OG_SEQ of the unapproved cash and transfer rows
        for (int n = 1; n <= sst.RecordCount() && stored.size() < 31; ++n) {
            const TRecordView row = sst.RecordView(n);
            const QString type = row.AsString(QStringLiteral("TYPE"));
            if ((type == u"001" || type == u"004") && row.AsString(QStringLiteral("APPROVAL_NO")).isEmpty())
                stored.push_back(row.AsInteger(QStringLiteral("OG_SEQ")));
        }
        for (int ogSeq : stored) {
            if (ogSeq == 0 || !sst.Locate(QStringLiteral("OG_SEQ"), ogSeq))
                continue;
            const QString type = sst.FieldByName("TYPE").AsString();
            if ((type != u"001" && type != u"004") || !sst.FieldByName("APPROVAL_NO").AsString().isEmpty())
                continue;
            TempVat = vtb_MST.FieldByName("VTAMT").AsCurrency();
            QString message;
            if (!RequestApproval(2, sst.FieldByName("AMOUNT").AsCurrency(), sst.FieldByName("VAT").AsCurrency(), aCardNo,
                                 aType, QString(), QString(), QString(),
                                 type == u"004" ? QStringLiteral("1") : QString(), false, Clock().now(), message)) {
                aMsg = message;
                return false;
            }
            // The network booked the receipt row and left the table on it.
            sst.Edit();
            sst.FieldByName("OG_SEQ").SetAsInteger(ogSeq);
            sst.Post();
            aMsg = message;
            SaveSaleSst();
        }
        return true;
    } catch (const std::exception& e) {
        aMsg = QString::fromUtf8(e.what());
        UpdateLog(QStringLiteral("TDM.ConverCashBill Error:") + aMsg);
        return false;
    }
}

bool TDM::DelSstNotApp()
{
    try {
        TVirtualTable& sst = vtb_SST;
        if (!sst.Active() || sst.IsEmpty())
            return false;
        static const QStringList kept{"006", "007", "998", "999"};
        for (int n = sst.RecordCount(); n >= 1; --n) {
            const TRecordView row = sst.RecordView(n);
            if (kept.contains(row.AsString(QStringLiteral("TYPE"))))
                continue;
            if (row.AsString(QStringLiteral("APPROVAL_NO")).isEmpty() || row.AsBoolean(QStringLiteral("CNCLAPR"))
                || row.AsCurrency(QStringLiteral("AMOUNT")) < Currency()) {
                sst.SetRecNo(n);
                DelSST(sst.FieldByName("SEQ").AsInteger());
            }
        }
        SaveSaleSst();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.DelSstNotApp Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
