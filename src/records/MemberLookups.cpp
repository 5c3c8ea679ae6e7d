// Member look-ups around a sale: recording a member, recognising a member
// card, checking that a card is free, a member's point history.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"

#include <exception>
#include <stdexcept>

namespace {

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The head office when working online, else the local twin ("_local").
TRowSet Run(TDM& dm, const QString& procedure, const TProcParams& params)
{
    // Both sides get the same parameters, so this suits only procedures whose two versions share
    // their parameter names. GP_SELECT_F0170_POS_CUSTBAR, for example, becomes
    // GP_SELECT_F0170_POS_CUSTBAR_local.
    return dm.UseHeadOffice() ? dm.ServerProc(procedure, params)
                              : dm.LocalProc(procedure + QStringLiteral("_local"), params);
}

// Turns an empty result into an exception, which the callers below log and answer with their own
// failure value.
TRowField FirstRow(const TRowSet& rows, const QString& column)
{
    if (rows.IsEmpty())
        throw std::runtime_error(QStringLiteral("no row returned").toStdString());
    return rows.FieldByName(column);
}

} // namespace

// Answers the member number the procedure returns in ABADNB, which callers should use in place of
// the one they passed. Any failure is logged and answered with an empty string; nothing is thrown
// for a standard exception.
QString TDM::StoreCustInfo(const QString& asAdnb, const QString& asName, const QString& asZip,
                           const QString& asAddr, const QString& asTel, const QString& asMobile,
                           const QString& asCard, const QString& asSex, const QString& asBirth,
                           const QString& asLunar, const QString& asClass, const QString& asBar,
                           const QString& aswed, const QString& aswedLunar, const QString& asmsgtype,
                           const QString& asnetid)
{
    try {
        QString zip = asZip;
        // The postal code is sent without dashes, so 123-456 goes out as 123456.
        zip.remove(u'-');
        const TRowSet rows =
            Run(*this, QStringLiteral("GP_UPSERT_F0100_POS_CUSTINFO"),
                {Param(QStringLiteral("@A_ABCMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_ABBUUT"), gConfig.StoreCode),
                 Param(QStringLiteral("@A_ABADNB"), asAdnb), Param(QStringLiteral("@A_ABNAME"), asName),
                 Param(QStringLiteral("@A_ABZIP"), zip), Param(QStringLiteral("@A_ABADDR"), asAddr),
                 Param(QStringLiteral("@A_ABTEL1"), asTel), Param(QStringLiteral("@A_ABMOBI"), asMobile),
                 Param(QStringLiteral("@A_ABCARD"), asCard), Param(QStringLiteral("@A_ABSEX"), asSex),
                 Param(QStringLiteral("@A_ABBIDT"), asBirth), Param(QStringLiteral("@A_ABYMGU1"), asLunar),
                 Param(QStringLiteral("@A_ABGRAD"), asClass), Param(QStringLiteral("@A_ABBAR"), asBar),
                 Param(QStringLiteral("@A_ABweDT"), aswed), Param(QStringLiteral("@A_ABYMGU2"), aswedLunar),
                 Param(QStringLiteral("@A_ABMSGTYPE"), asmsgtype), Param(QStringLiteral("@A_ABNETID"), asnetid)});
        return FirstRow(rows, QStringLiteral("ABADNB")).AsString();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreCustInfo Error:") + ErrorText(e));
        return QString();
    }
}

// True when the procedure's RESULT is above zero. A failed look-up also answers false, so a caller
// cannot tell it from an unknown card except by the log.
bool TDM::FindCustBar(const QString& asBar)
{
    try {
        const TRowSet rows = Run(*this, QStringLiteral("GP_SELECT_F0170_POS_CUSTBAR"),
                                 {Param(QStringLiteral("@CBCMCD"), gConfig.CompanyCode),
                                  Param(QStringLiteral("@CBBAR"), asBar)});
        return FirstRow(rows, QStringLiteral("RESULT")).AsInteger() > 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.FindCustBar Error:") + ErrorText(e));
        return false;
    }
}

// True means the card is taken. Unlike FindCustBar, a failure answers true, so a card that could
// not be checked is not reported as free.
bool TDM::FindCustBar_chk(const QString& abarcd, const QString& acardno, const QString& acustno)
{
    try {
        // The head office and local procedures name their parameters differently, which is why
        // this does not go through Run.
        const auto count = [&](const QString& code) {
            const TRowSet rows =
                UseHeadOffice()
                    ? ServerProc(QStringLiteral("GP_GET_CustomerCardBarCodeCheck"),
                                 {Param(QStringLiteral("@CBCMCD"), gConfig.CompanyCode),
                                  Param(QStringLiteral("@CBBAR"), code), Param(QStringLiteral("@aadnb"), acustno)})
                    : LocalProc(QStringLiteral("GP_GET_CustomerCardBarCodeCheck_local"),
                                {Param(QStringLiteral("@a_CMCD"), gConfig.CompanyCode),
                                 Param(QStringLiteral("@a_abbar"), code), Param(QStringLiteral("@a_adnb"), acustno)});
            return FirstRow(rows, QStringLiteral("ret_cnt")).AsInteger();
        };
        int counted = count(abarcd);
        // The card number is asked about only when the barcode gave no hit: counts of 0 and then 1
        // answer true, and a first count of 2 answers true without a second call.
        if (counted == 0)
            counted = count(acardno);
        return counted > 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.FindCustBar_chk Error:") + ErrorText(e));
        return true;
    }
}

// Loads the history into one of two members, cds_PTHist for the head office or asp_PTHist for the
// local database. A member without history still gives true with an empty set, because no first
// row is demanded here.
bool TDM::OpenPTHistory(const QString& aPrmKey)
{
    try {
        // Both are cleared before the query, so after a failure neither still holds the previous
        // member's rows.
        cds_PTHist.reset();
        asp_PTHist.reset();
        const bool headOffice = UseHeadOffice();
        auto rows = std::make_shared<TRowSet>(Run(*this, QStringLiteral("GP_SELECT_F4100_POINT_HISTORY"),
                                                  {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                                                   Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
                                                   Param(QStringLiteral("@PRMKEY"), aPrmKey)}));
        (headOffice ? cds_PTHist : asp_PTHist) = std::move(rows);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.OpenPTHistory Error:") + ErrorText(e));
        return false;
    }
}
