#include "screens/tables/u604_TableRestore.h"

#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "records/OpenOrderColumns.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "shell/ModalResult.h"
#include "shell/PosDialog.h"

#include <cmath>
#include <exception>

bool RestoreTableLines(TDM& dm, int floor, int table)
{
    try {
        const QString columns = OpenOrderColumns::kDtl.join(QStringLiteral(", "));
        // One statement: every line comes back, or none does (a line still
        // open under the same number refuses the whole copy).
        dm.LocalQuery(QStringLiteral("INSERT INTO TBLDTL (%1) SELECT %1 FROM TBLDTL_BACKUP "
                                     "WHERE FL_NO = :A_FL AND TBL_NO = :A_TB")
                          .arg(columns),
                      {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TB"), table)});
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_TableRestore 복구 Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

TF604_TableRestore::TF604_TableRestore(QWidget* parent)
    : TTableLinesDialog(parent, TLineSource::Backup, QStringLiteral("복구하기"))
{
    setObjectName(QStringLiteral("F604_TableRestore"));
}

QString TF604_TableRestore::QuantityText(double qty) const
{
    return IntCmStr(Currency(qint64(std::llround(qty))));
}

// A failed copy is told to the staff; nothing was copied.
void TF604_TableRestore::ActionClick()
{
    UpdateLog(QStringLiteral("TF604_TableRestore 복구:") + btn_Action->Caption());
    if (!RestoreTableLines(*DM, gi_FlNo, gi_TbNo))
        PosDialog(QStringLiteral("테이블 복구에 실패했습니다. 주문 내역을 확인해 주세요."), dtOK);
    done(mrCancel);
}
