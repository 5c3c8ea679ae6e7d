#include "records/ReturnState.h"

#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleReturn.h"

bool MarkReturnedAtHeadOffice(TDM& dm, const TPastSaleReturn& r, int returnNumber)
{
    try {
        // Only a sale this database holds needs the note.
        dm.LocalQuery(QStringLiteral("INSERT INTO SALE_RETURNED_HO (CMCD, BUUT, POID, SDATE, NUMB, RT_NUMB) "
                                     "SELECT SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, :A_RT FROM F4100 "
                                     "WHERE SHCMCD = :A_CMCD AND SHBUUT = :A_BUUT AND SHPOID = :A_POID "
                                     "AND SHDATE = :A_DATE AND SHNUMB = :A_NUMB ON CONFLICT DO NOTHING"),
                      {Param(QStringLiteral("A_CMCD"), r.company), Param(QStringLiteral("A_BUUT"), r.store),
                       Param(QStringLiteral("A_POID"), r.pos), Param(QStringLiteral("A_DATE"), r.date),
                       Param(QStringLiteral("A_NUMB"), r.number), Param(QStringLiteral("A_RT"), returnNumber)});
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.MarkReturnedAtHeadOffice Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool UploadedToHeadOffice(TDM& dm, const QString& barcode)
{
    try {
        // The upload text begins with the barcode (SaleUploadText).
        QString mark = SaleUploadText(barcode, QString());
        mark.replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
        const TRowSet waiting = dm.LocalQuery(QStringLiteral("SELECT COUNT(*) AS N FROM TBLSALELOG WHERE TLDATA LIKE :A_MARK "
                                                             "ESCAPE '\\' AND (TLOK IS NULL OR TLOK = 2)"),
                                              {Param(QStringLiteral("A_MARK"), mark + u'%')});
        return waiting.FieldByName(QStringLiteral("N")).AsInteger() == 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.UploadedToHeadOffice Error:") + QString::fromUtf8(e.what()));
        return true;   // not known: as the safe answer
    }
}
