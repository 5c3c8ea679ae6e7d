// TDM: requests to the card-payment network, handed to the routine of the
// configured network, and the payment corrections around them.
#include "engine/uKV_DataModule.h"
#include "records/ApprovalPoints.h"

#include "config/MyConfig.h"
#include "payment/CardCompare.h"
#include "payment/uKV_SSTDataModule.h"
#include "platform/uKV_Common.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"

#include <exception>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// Approved payment kinds and the request that cancels each.
struct TCancelKind {
    // type is compared with a row's TYPE; request and tp are passed on to RequestApproval as aType
    // and asTp.
    const char* type;
    qint8 request;
    const char* tp;
};
// ReturnRequest passes over a row whose type is not listed here, such as "001". "002" and "004"
// use the same request and are told apart only by tp.
constexpr TCancelKind kCancelKinds[] = {
    {"003", 1, ""}, {"002", 3, ""}, {"004", 3, "1"}, {"012", 8, "1"},
    {"013", 6, ""}, {"019", 12, "1"}, {"022", 14, "1"},
};

// Null means the type has no cancelling request. Otherwise the pointer refers to the constant
// table, so it stays valid while rows are added or removed.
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
    // All three tests matter: a row already cancelled keeps its approval number but has CNCLAPR
    // set, and a cancellation row has a number but a negative amount. Without them a repeated call
    // would ask to cancel the same payment again.
    return !row.AsString(QStringLiteral("APPROVAL_NO")).trimmed().isEmpty()
        && !row.AsBoolean(QStringLiteral("CNCLAPR")) && row.AsCurrency(QStringLiteral("AMOUNT")) > Currency();
}

using TApprovalRoutine = bool (TDMSST::*)(qint8, Currency, Currency, const QString&, const QString&, const QString&,
                                          const QString&, const QString&, const QString&, bool, const QDateTime&,
                                          QString&, int&, int&);

// The approval routine of the configured network, or null for a network without one.
TApprovalRoutine RoutineOf(const QString& van)
{
    // The names must match exactly, including case. The result is a member pointer, so calling it
    // also needs a TDMSST object, which RequestApprovalPoints checks together with the null.
    if (van == u"KISVAN")
        return &TDMSST::RequestApproval_KIS;
    if (van == u"KSVAN")
        return &TDMSST::RequestApproval_KS;
    if (van == u"KOCES")
        return &TDMSST::RequestApproval_KOC;
    if (van == u"NICEVAN")
        return &TDMSST::RequestApproval_NICE;
    if (van == u"SMARTRO")
        return &TDMSST::RequestApproval_SMARTRO;
    return nullptr;
}

// 3 becomes "03" and 12 stays "12"; used for the asMonth argument.
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

bool TDM::lf_IsNoneSignCard(const QString& ascard, Currency acamount)
{
    // The issuer's smallest no-signature limit for the card's first six digits.
    const TRowSet rows = LocalQuery(
        QStringLiteral("SELECT F0080.eslmtamt AS LIMITAMT, COUNT(*) AS CARDCHK FROM F0080 JOIN F0081 "
                       "ON F0080.esbacd = F0081.eebacd WHERE F0080.escmcd = :A_CMCD AND F0080.esbuut = :A_BUUT "
                       "AND F0081.eecard = :A_CARD GROUP BY F0080.eslmtamt ORDER BY F0080.eslmtamt"),
        {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
         Param(QStringLiteral("A_CARD"), ascard.left(6))});
    // The rows come in ascending order, so the first holds the smallest limit. With limits of
    // 30,000 and 50,000 an amount of 40,000 answers false, and exactly 30,000 still answers true.
    // A card prefix without a row answers false.
    return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("LIMITAMT")).AsInteger() >= acamount.wholeWon();
}

bool TDM::RequestApproval(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                          const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                          const QString& asPwd, const QString& asTp, bool bDirSign,
                          const QDateTime& aSaleDt, QString& asMsg)
{
    // The points form needs somewhere to put its two figures; they are dropped here.
    int current = 0;
    int total = 0;
    return RequestApprovalPoints(*this, aType, acAmount, acVat, asCard, asMonth, asOgAvn, asOgDt, asPwd, asTp,
                                 bDirSign, aSaleDt, asMsg, current, total);
}

bool RequestApprovalPoints(TDM& dm, qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                           const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                           const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                           QString& asMsg, int& aCurr, int& aTtl)
{
    // Cleared before anything can fail, so an early refusal does not leave the caller's old
    // figures standing.
    aCurr = 0;
    aTtl = 0;
    // The trail of a request that got no approval: kind and amount, never card data.
    const auto refused = [&] {
        UpdateLog(QStringLiteral("TDM.RequestApproval refused: kind %1%2, amount %3")
                      .arg(int(aType))
                      .arg(asTp.isEmpty() ? QString() : QStringLiteral("/") + asTp)
                      .arg(acAmount.wholeWon()));
        return false;
    };
    try {
        UpdateLog(QStringLiteral("중복확인3"));
        // A true from the caller is kept as it is; only false is looked up. The lookup is inside
        // the try, so an exception from it refuses the request before anything goes to the
        // network.
        if (!bDirSign)
            bDirSign = dm.lf_IsNoneSignCard(asCard, acAmount);
        UpdateLog(QStringLiteral("중복확인3-1"));
        const QString van = gConfig.VANName[gConfig.VANIndex];
        const TApprovalRoutine routine = RoutineOf(van);
        // The call below goes through both the routine and DMSST, so either one being null has to
        // end here, with a message for the operator.
        if (!routine || !DMSST) {
            UpdateLog(QStringLiteral("VANModule(%1) Error.").arg(van));   // no approval routine for it
            asMsg = QStringLiteral("카드사(VAN) 승인 모듈이 없어 승인요청을 할 수 없습니다. 관리자에게 문의하여 주세요.");
            return refused();
        }
        const bool approved = (DMSST->*routine)(aType, acAmount, acVat, asCard, asMonth, asOgAvn, asOgDt,
                                                         asPwd, asTp, bDirSign, aSaleDt, asMsg, aCurr, aTtl);
        UpdateLog(QStringLiteral("중복확인3-2"));
        // refused() runs only when the routine answered false. It logs the trail and returns false
        // itself, so the result is unchanged.
        return approved || refused();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("중복확인3-7"));
        UpdateLog(QStringLiteral("TDM.RequestApproval Error:") + QString::fromUtf8(e.what()));
        return refused();
    }
}

// Cancels the standing approvals in stages: collect the row keys, read the cards of a stored sale
// again, send the cancellations one by one, then remove the rows that must leave. Keys are
// collected instead of row numbers because the table changes while the requests run. An inactive
// table or one without standing approvals answers true, as there is nothing to cancel.
bool TDM::ReturnRequest(QString& aMsg, bool abOption, TCancelledApprovals* aCancelled)
{
    // The bill being served names its rows by SEQ, a restored sale by the
    // sequence it was stored under.
    const QString key = abOption ? QStringLiteral("SEQ") : QStringLiteral("OG_SEQ");
    std::vector<QString> swipes;   // wiped on every way out
    const auto wipe = [&] {
        for (QString& s : swipes)
            s.fill(u'0');
    };
    try {
        TVirtualTable& sst = vtb_SST;
        if (!sst.Active())
            return true;
        // The scan below goes by record count and row number, so a filter left on could hide
        // approvals from it.
        sst.SetFiltered(false);
        std::vector<int> taken;
        for (int n = 1; n <= sst.RecordCount() && taken.size() < 31; ++n) {
            const TRecordView row = sst.RecordView(n);
            if (CancelKindOf(row.AsString(QStringLiteral("TYPE"))) && Standing(row))
                taken.push_back(row.AsInteger(key));
        }
        // A stored sale's card is read again before anything is cancelled.
        std::vector<std::pair<QString, QString>> cards;   // stored number, text read
        if (!abOption) {
            for (int k : taken) {
                // Only "003" rows need their card again. A key of 0 names no row and is skipped
                // here and in the cancelling loop.
                if (k == 0 || !sst.Locate(key, k) || sst.FieldByName("TYPE").AsString() != u"003")
                    continue;
                const QString stored = sst.FieldByName("CARD_NO").AsString();
                QString swiped;
                // Because all cards are read before the first request, giving up at the second
                // card leaves the first payment standing too, and the sale is not half cancelled.
                if (!CompareCard(CM ? CM->DivideCardNo(stored, 1) : stored, swiped)) {
                    swiped.fill(u'0');
                    aMsg = QStringLiteral("카드 확인이 취소되어 결제를 취소하지 않았습니다.");
                    return false;
                }
                cards.emplace_back(stored, swiped);
                swipes.push_back(swiped);
                swiped.fill(u'0');
            }
        }
        bool result = true;
        // Rows that must go are only noted during the loop and deleted after it, so removing them
        // cannot disturb the search for the remaining keys.
        std::vector<TVirtualTable::TBookmark> leaving;
        for (int k : taken) {
            if (k == 0 || !sst.Locate(key, k))
                continue;
            const QString type = sst.FieldByName("TYPE").AsString();
            const TCancelKind* kind = CancelKindOf(type);
            const QString stored = sst.FieldByName("CARD_NO").AsString();
            QString card = stored;
            // The text just read replaces the stored number, matched by that number. The bill
            // being served sends what its row holds.
            if (type == u"003" && !abOption)
                for (const auto& [number, read] : cards)
                    if (number == stored)
                        card = read;
            // The same argument carries different things: for "002" a 0 followed by CASHTYPE, so
            // "1" goes out as "01"; for other types DVDT in two digits, so 3 goes out as "03".
            const QString month = type == u"002" ? QStringLiteral("0") + sst.FieldByName("CASHTYPE").AsString()
                                                 : TwoDigits(sst.FieldByName("DVDT").AsInteger());
            // Counted before the request so that an added row can be recognised: with 4 rows
            // before, the cancellation is looked for under SEQ 5.
            const int rowsBefore = sst.RecordCount();
            const bool approved = RequestApproval(kind->request, sst.FieldByName("AMOUNT").AsCurrency(),
                                                  sst.FieldByName("VAT").AsCurrency(), card, month,
                                                  sst.FieldByName("APPROVAL_NO").AsString(),
                                                  sst.FieldByName("SSTDATE").AsString(), QString(),
                                                  QLatin1String(kind->tp), false, Clock().now(), aMsg);
            card.fill(u'0');
            // The first failure ends the loop. Payments not reached keep their approval, those
            // already cancelled stay cancelled, and aMsg is left as the failed request set it.
            if (!approved) {
                result = false;
                break;
            }
            // The network appended its cancellation row (SEQ follows the
            // rows there were); the cancelled row is found again by its key.
            if (aCancelled && sst.RecordCount() > rowsBefore && sst.Locate(QStringLiteral("SEQ"), rowsBefore + 1)
                && sst.FieldByName("AMOUNT").AsCurrency() < Currency())
                aCancelled->push_back({k, sst.FieldByName("APPROVAL_NO").AsString().trimmed(),
                                       sst.FieldByName("SSTDATE").AsString().trimmed()});
            // The search for the cancellation row may have moved the cursor, and Edit works on the
            // current row, so the original must be current again first.
            if (!sst.Locate(key, k))
                continue;
            sst.Edit();
            // From here on Standing is false for this row, so a second call after a partial
            // failure takes up only the payments still open.
            sst.FieldByName("CNCLAPR").SetAsBoolean(true);
            sst.Post();
            // Only the bill being served is an open order; a restored sale
            // never writes over the order that now sits at its old table.
            if (abOption)
                SaveSaleSst();
            // These three types are removed from the bill once cancelled; the others stay as rows
            // marked CNCLAPR.
            if (type == u"003" || type == u"019" || type == u"022")
                leaving.push_back(sst.GetBookmark());
        }
        // Also runs after a failed request, for the rows cancelled before it. SEQ is read only
        // once the bookmark is reached, so each deletion uses the number the row has at that
        // moment.
        for (TVirtualTable::TBookmark row : leaving)
            if (sst.GotoBookmark(row))
                DelSST(sst.FieldByName("SEQ").AsInteger());
        wipe();
        return result;
    } catch (const std::exception& e) {
        wipe();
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
        sst.SetFiltered(false);
        // Points used (request 8, asTp "1"), then points saved (request 6):
        // every approved row is cancelled at the network before it leaves
        // the bill; a row whose cancel fails stays.
        for (const auto& [type, request, tp] : {std::tuple{"012", qint8(8), "1"}, std::tuple{"013", qint8(6), ""}}) {
            // Finds the first standing row of the type by scanning from the top. It is called
            // afresh after each deletion because row numbers shift, and the loop ends only because
            // DelSST takes out the row just cancelled.
            const auto nextApproved = [&sst, type = type]() -> int {
                for (int n = 1; n <= sst.RecordCount(); ++n) {
                    const TRecordView row = sst.RecordView(n);
                    if (row.AsString(QStringLiteral("TYPE")) == QLatin1String(type) && Standing(row))
                        return n;
                }
                return 0;
            };
            for (int n = nextApproved(); n > 0; n = nextApproved()) {
                const TRecordView row = sst.RecordView(n);
                // Read before the request, which may add a row; the deletion further down then
                // still names the right one.
                const int seq = row.AsInteger(QStringLiteral("SEQ"));
                const int before = sst.RecordCount();
                if (!RequestApproval(request, row.AsCurrency(QStringLiteral("AMOUNT")), row.AsCurrency(QStringLiteral("VAT")),
                                     row.AsString(QStringLiteral("CARD_NO")), TwoDigits(row.AsInteger(QStringLiteral("DVDT"))),
                                     row.AsString(QStringLiteral("APPROVAL_NO")), row.AsString(QStringLiteral("SSTDATE")),
                                     QString(), QLatin1String(tp), false, Clock().now(), asMsg)) {
                    // Rows removed so far are saved before the operator sees the message. A
                    // failure on "012" returns here, so "013" is not tried.
                    SaveSaleSst();
                    PosDialog(QStringLiteral("결제 승인 취소에 문제가 발생했습니다."), dtOK, 3000);
                    return false;
                }
                // The cancellation the network booked goes with the row it cancels.
                if (sst.RecordCount() > before) {
                    // Last() relies on the added row standing at the end. If the count did not
                    // grow, there is no such row and only the original is deleted.
                    sst.Last();
                    DelSST(sst.FieldByName("SEQ").AsInteger());
                }
                DelSST(seq);
            }
            // Rows without an approval (forced) have nothing to cancel.
            while (sst.Locate(QStringLiteral("TYPE"), QLatin1String(type)))
                DelSST(sst.FieldByName("SEQ").AsInteger());
            // No row of this type is left by now, whether approved, forced or already marked
            // cancelled. Saving per type keeps this result if the next type fails.
            SaveSaleSst();
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.CancelOkSst Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Asks for a cash receipt for each unapproved "001" or "004" row, one request per row, and puts
// the receipt row in its place. aType travels as the month argument of RequestApproval. It stops
// at the first refusal, and rows converted before it stay converted.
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
            // Checked again because Locate goes by OG_SEQ alone and may stop at another row with
            // that sequence, such as a receipt that has already taken it over.
            if ((type != u"001" && type != u"004") || !sst.FieldByName("APPROVAL_NO").AsString().isEmpty())
                continue;
            TempVat = vtb_MST.FieldByName("VTAMT").AsCurrency();
            // A separate text, so aMsg changes only once the request has been answered.
            QString message;
            // A "004" row sends tp "1", the same mark its cancelling entry in kCancelKinds
            // carries.
            if (!RequestApproval(2, sst.FieldByName("AMOUNT").AsCurrency(), sst.FieldByName("VAT").AsCurrency(), aCardNo,
                                 aType, QString(), QString(), QString(),
                                 type == u"004" ? QStringLiteral("1") : QString(), false, Clock().now(), message)) {
                aMsg = message;
                return false;
            }
            // The network booked the receipt row and left the table on it. It
            // takes the place of the row it converts: the cash is paid once.
            const int receiptSeq = sst.FieldByName("SEQ").AsInteger();
            for (int n = 1; n <= sst.RecordCount(); ++n) {
                const TRecordView row = sst.RecordView(n);
                // Sequence alone is not enough here: type and the empty approval number keep the
                // approved receipt from being taken for the row it replaces.
                if (row.AsInteger(QStringLiteral("OG_SEQ")) == ogSeq && row.AsString(QStringLiteral("TYPE")) == type
                    && row.AsString(QStringLiteral("APPROVAL_NO")).isEmpty()) {
                    if (sst.Locate(QStringLiteral("SEQ"), row.AsInteger(QStringLiteral("SEQ"))))
                        sst.Delete();
                    // The deletion shifts the row numbers, so the scan must not go on with n.
                    break;
                }
            }
            // The search and the deletion moved the cursor off the receipt. Without finding it
            // again, the edit below would change some other payment.
            if (!sst.Locate(QStringLiteral("SEQ"), receiptSeq))
                throw std::runtime_error("the cash receipt row is gone");
            sst.Edit();
            // The receipt inherits the sequence of the row it replaces, and ReturnRequest looks
            // rows up by OG_SEQ for a restored sale.
            sst.FieldByName("OG_SEQ").SetAsInteger(ogSeq);
            sst.Post();
            aMsg = message;
            // Saved after each row, so a refusal on the next one does not lose this conversion.
            SaveSaleSst();
        }
        return true;
    } catch (const std::exception& e) {
        aMsg = QString::fromUtf8(e.what());
        UpdateLog(QStringLiteral("TDM.ConverCashBill Error:") + aMsg);
        return false;
    }
}

// Removes payments without a live approval. Unlike the methods above, it answers false for an
// inactive table, and for an empty one as well, so false does not have to mean an error.
bool TDM::DelSstNotApp()
{
    try {
        TVirtualTable& sst = vtb_SST;
        if (!sst.Active() || sst.IsEmpty())
            return false;
        // Rows of these types stay whatever their approval number, mark or amount.
        static const QStringList kept{"006", "007", "998", "999"};
        // Runs from the last row to the first so that a deletion moves only rows already seen:
        // removing row 3 of 5 shifts 4 and 5, and row 2 keeps its number.
        for (int n = sst.RecordCount(); n >= 1; --n) {
            const TRecordView row = sst.RecordView(n);
            if (kept.contains(row.AsString(QStringLiteral("TYPE"))))
                continue;
            // One reason is enough: no approval number, marked as cancelled, or a negative amount
            // as on a cancellation row. An approved row with amount 0 stays.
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
