// TDM: the payment rows of the bill (vtb_SST). Every payment, discount carrier
// and bookkeeping amount is booked through UpsertSST by the rule of its kind;
// the table's events re-sum the payments into vtb_MST.
//
// Kinds (TYPE) and their rule:
//   one row  005 008 009 011 013 014 015 016 017 020 023 998 999: the kind's
//            row takes the amount; amount 0 removes it
//   keyed    006 007 010: one row per kind, pattern (PTNSEQ) and barcode;
//            aQty adds to the count of a voucher (007) and sets it otherwise;
//            AMOUNT is the count times the unit amount
//   append   003 004 012 always, 001 002 only without a pattern number:
//            every booking of an amount adds a row
//   019 022  amount 0 removes the kind's first row, any other adds a row
//   other    (018, 021 ...) nothing is kept
#include "engine/uKV_DataModule.h"

#include "config/MyConfig.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/PaymentNumbers.h"
#include "platform/uKV_Common.h"

#include <exception>
#include <stdexcept>

namespace {

enum class TBookingRule { OneRow, Keyed, Append, AppendOrRemove, None };

TBookingRule BookingRule(const QString& aType, int aPtnID)
{
    static const QStringList oneRow{"005", "008", "009", "011", "013", "014", "015",
                                    "016", "017", "020", "023", "998", "999"};
    static const QStringList keyed{"006", "007", "010"};
    static const QStringList append{"003", "004", "012"};
    if (oneRow.contains(aType))
        return TBookingRule::OneRow;
    if (keyed.contains(aType))
        return TBookingRule::Keyed;
    if (aType == u"019" || aType == u"022")
        return TBookingRule::AppendOrRemove;
    if (append.contains(aType) || ((aType == u"001" || aType == u"002") && aPtnID == 0))
        return TBookingRule::Append;
    return TBookingRule::None;
}

// Money as the log shows it: whole won without places ("5000", "-12.5").
QString MoneyText(Currency c)
{
    QString text = c.toText();
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

bool TDM::UpsertSST(const QString& aType, const QString& aSSType, const QString& aChType,
                    const QString& aCard, const QString& aSSDate, const QString& aAvil,
                    const QString& aApprNo, const QString& aMdcNo, const QString& aMdcNm,
                    const QString& aRtcNo, const QString& aRtcNm, const QString& aVan,
                    const QString& aAdnb, const QString& aBar, Currency aPrice, Currency aVat,
                    double aDcRatio, int aQty, int aOKSv, int aOKUs, int aOKCR, int aPtnID, int aDvDt,
                    bool aComputOn, bool abCnCl)
{
    try {
        TVirtualTable& sst = vtb_SST;
        const Currency zero;

        auto appendRow = [&](Currency amount) {
            const int rows = sst.RecordCount();
            sst.Append();
            sst.FieldByName("FL_NO").SetAsInteger(vtb_MST.FieldByName("FL_NO").AsInteger());
            sst.FieldByName("TBL_NO").SetAsInteger(vtb_MST.FieldByName("TBL_NO").AsInteger());
            sst.FieldByName("POS_NO").SetAsString(gConfig.PosID);
            sst.FieldByName("SEQ").SetAsInteger(rows + 1);
            sst.FieldByName("DATE").SetAsDateTime(Clock().now());
            sst.FieldByName("TYPE").SetAsString(aType);
            sst.FieldByName("COMPUT_ON").SetAsBoolean(aComputOn);
            sst.FieldByName("SSTYPE").SetAsString(aSSType);
            sst.FieldByName("CASHTYPE").SetAsString(aChType);
            sst.FieldByName("AMOUNT").SetAsCurrency(amount);
            sst.FieldByName("DCRATIO").SetAsFloat(aDcRatio);
            sst.FieldByName("CARD_NO").SetAsString(aCard);
            sst.FieldByName("SSTDATE").SetAsString(aSSDate);
            sst.FieldByName("CARDAVIL").SetAsString(aAvil);
            sst.FieldByName("APPROVAL_NO").SetAsString(aApprNo);
            sst.FieldByName("MDC_CODE").SetAsString(aMdcNo);
            sst.FieldByName("MDC_NAME").SetAsString(aMdcNm);
            sst.FieldByName("RTC_CODE").SetAsString(aRtcNo);
            sst.FieldByName("RTC_NAME").SetAsString(aRtcNm);
            sst.FieldByName("VANNM").SetAsString(aVan);
            sst.FieldByName("ADNB").SetAsString(aAdnb);
            sst.FieldByName("QTY").SetAsInteger(aQty);
            sst.FieldByName("BARCODE").SetAsString(aBar);
            sst.FieldByName("OK_SAVED").SetAsInteger(aOKSv);
            sst.FieldByName("OK_USED").SetAsInteger(aOKUs);
            sst.FieldByName("OK_CURR").SetAsInteger(aOKCR);
            sst.FieldByName("DVDT").SetAsInteger(aDvDt);
            sst.FieldByName("PTNSEQ").SetAsInteger(aPtnID);
            sst.FieldByName("PRICE").SetAsCurrency(aPrice);
            sst.FieldByName("VAT").SetAsCurrency(aVat);
            sst.FieldByName("CNCLAPR").SetAsBoolean(abCnCl);
            sst.Post();
            sst.Locate(QStringLiteral("SEQ"), rows + 1);
        };
        // Edits the row the table stands on; the sums move the cursor, so it
        // goes back to the row by its number.
        auto editRow = [&](auto&& change) {
            const int seq = sst.FieldByName("SEQ").AsInteger();
            sst.Edit();
            change();
            sst.Post();
            sst.Locate(QStringLiteral("SEQ"), seq);
        };
        auto removeRow = [&] { DelSST(sst.FieldByName("SEQ").AsInteger()); };

        switch (BookingRule(aType, aPtnID)) {
        case TBookingRule::OneRow:
            if (sst.Locate(QStringLiteral("TYPE"), aType)) {
                if (aPrice != zero)
                    editRow([&] {
                        sst.FieldByName("AMOUNT").SetAsCurrency(aPrice);
                        sst.FieldByName("PRICE").SetAsCurrency(aPrice);
                        sst.FieldByName("VAT").SetAsCurrency(aVat);
                    });
                else
                    removeRow();
            } else if (aPrice != zero) {
                appendRow(aPrice);
            }
            break;
        case TBookingRule::Keyed:
            if (aPtnID == 0)
                break;
            if (sst.Locate(QStringLiteral("TYPE;PTNSEQ;BARCODE"), QVariantList{aType, aPtnID, aBar})) {
                const int qty = sst.FieldByName("QTY").AsInteger();
                if (aQty != 0 && aPrice != zero && qty + aQty != 0) {
                    const int newQty = aType == u"007" ? qty + aQty : aQty;
                    editRow([&] {
                        sst.FieldByName("QTY").SetAsInteger(newQty);
                        sst.FieldByName("PRICE").SetAsCurrency(aPrice);
                        sst.FieldByName("AMOUNT").SetAsCurrency(aPrice * newQty);
                    });
                } else {
                    removeRow();
                }
            } else if (aQty != 0 && aPrice != zero) {
                appendRow(aPrice * aQty);
            }
            break;
        case TBookingRule::AppendOrRemove:
            if (aPrice == zero) {
                if (sst.Locate(QStringLiteral("TYPE"), aType))
                    removeRow();
            } else {
                appendRow(aPrice);
            }
            break;
        case TBookingRule::Append:
            if (aPrice != zero)
                appendRow(aPrice);
            break;
        case TBookingRule::None:
            break;
        }

        UpdateLog(QStringLiteral("aprice==>") + MoneyText(aPrice) + QStringLiteral("amount==>")
                  + QString::number(sst.FieldByName("AMOUNT").AsInteger()));
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.UpsertSST Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDM::DelSST(int /*aSEQ*/)
{
    try {
        TVirtualTable& sst = vtb_SST;
        if (!sst.Active() || sst.IsEmpty())
            return false;
        const int seq = sst.FieldByName("SEQ").AsInteger();
        const int rows = sst.RecordCount();
        sst.Delete();
        if (seq < rows) {
            for (int k = seq + 1; k <= rows; ++k) {
                if (!sst.Locate(QStringLiteral("SEQ"), k))
                    continue;
                sst.Edit();
                sst.FieldByName("SEQ").SetAsInteger(k - 1);
                sst.Post();
            }
            sst.Locate(QStringLiteral("SEQ"), seq);
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.DelSST Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDM::UpStoreSST(const QString& aUid)
{
    try {
        const int floor = vtb_MST.FieldByName("FL_NO").AsInteger();
        if (floor != 103 && floor != 104)
            return false;
        if (!CM)
            throw std::logic_error("the common module is not created");
        const bool headOffice = UseHeadOffice();
        const QString proc = headOffice ? QStringLiteral("GP_INSERT_F4102_POS_SALESST")
                                        : QStringLiteral("GP_INSERT_F4102_POS_SALESST_local");
        const QString company = vtb_MST.FieldByName("OG_CMCD").AsString();
        const QString store = vtb_MST.FieldByName("OG_BUUT").AsString();
        const QString terminal = vtb_MST.FieldByName("OG_POID").AsString();
        const QString date = vtb_MST.FieldByName("OG_DATE").AsString();
        const int number = vtb_MST.FieldByName("OG_NUMB").AsInteger();

        TVirtualTable& sst = vtb_SST;
        sst.SetFiltered(false);
        const int rows = sst.RecordCount();
        for (int recNo = 1; recNo <= rows; ++recNo) {
            const TRecordView row = sst.RecordView(recNo);
            const QString card = row.AsString("CARD_NO");
            const TProcParams params{
                Param("@SSCMCD", company),
                Param("@SSBUUT", store),
                Param("@SSPOID", terminal),
                Param("@SSDATE", date),
                Param("@SSNUMB", number),
                Param("@SSSEQ", row.AsInteger("OG_SEQ")),
                Param("@SSSIFL", row.AsBoolean("COMPUT_ON")),
                Param("@SSGUBN", row.AsString("CASHTYPE")),
                Param("@SSKYTY", row.AsString("TYPE")),
                Param("@SSSYTY", row.AsString("SSTYPE")),
                Param("@SSCARD1", MarkPaymentNo(row.AsString("TYPE"), card)),   // never the clear number
                Param("@SSCARD2", CM->DivideCardNo(card, 2)),
                Param("@SSAMT", row.AsInteger("AMOUNT")),
                Param("@SSDCRT", row.AsFloat("DCRATIO")),
                Param("@SSSYDT", row.AsString("SSTDATE")),
                Param("@SSYUKI", row.AsString("CARDAVIL")),
                Param("@SSHAKI", row.AsInteger("DVDT")),
                Param("@SSYINB", row.AsString("APPROVAL_NO")),
                Param("@SSBACD", row.AsString("MDC_CODE")),
                Param("@SSMECD", row.AsString("RTC_CODE")),
                Param("@SSMENM", row.AsString("MDC_NAME")),
                Param("@SSBANM", row.AsString("RTC_NAME")),
                Param("@SSDANB", row.AsString("VANNM")),
                Param("@SSADNB", row.AsString("ADNB")),
                Param("@SSMESU", row.AsInteger("QTY")),
                Param("@SSBAR", row.AsString("BARCODE")),
                Param("@SSOKJU", row.AsInteger("OK_SAVED")),
                Param("@SSOKSA", row.AsInteger("OK_USED")),
                Param("@SSOKJA", row.AsInteger("OK_CURR")),
                Param("@SSSEQ1", row.AsInteger("PTNSEQ")),
                Param("@SSWORK", aUid),
                Param("@SSPGID", "F601_Sale"),
            };
            if (headOffice)
                ServerProc(proc, params);
            else
                LocalProc(proc, params);
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.UpStoreSST Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
