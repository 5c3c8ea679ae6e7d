/*
 * Sets up the shared table lines dialog to list backed-up lines and restores them when the action
 * button is pressed. ShowTableRestore sets the table's fields first, then fills the dialog and
 * runs it. The restore itself works on those same fields and ends the dialog whatever its outcome.
 */
#include "screens/tables/u604_TableRestore.h"

#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "records/TableRestore.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <cmath>

TF604_TableRestore::TF604_TableRestore(QWidget* parent)
    : TTableLinesDialog(parent, TLineSource::Backup, QStringLiteral("복구하기"))
{
    setObjectName(QStringLiteral("F604_TableRestore"));
}

// Quantities are shown as whole numbers, with halves rounded away from zero: 2.5 shows as 3.
QString TF604_TableRestore::QuantityText(double qty) const
{
    return IntCmStr(Currency(qint64(std::llround(qty))));
}

// Only the lines the order lacks come back, so a second press adds nothing;
// staff hear when nothing came back or the restore failed.
void TF604_TableRestore::ActionClick()
{
    UpdateLog(QStringLiteral("TF604_TableRestore 복구:") + btn_Action->Caption());
    const TTableRestore restore = RestoreTableOrder(*DM, qint8(gi_FlNo), qint8(gi_TbNo), qint8(gi_TbType),
                                                    QStringLiteral("TF604_TableRestore 복구 Error:"));
    switch (restore.outcome) {
    case TTableRestore::TOutcome::Restored:
        UpdateLog(QStringLiteral("TF604_TableRestore 복구:%1-%2 %3줄").arg(gi_FlNo).arg(gi_TbNo).arg(restore.lines));
        break;
    case TTableRestore::TOutcome::NothingToRestore:
        PosDialog(QStringLiteral("복구할 주문 내역이 없습니다. 백업된 주문이 모두 테이블에 있습니다."), dtOK);
        break;
    case TTableRestore::TOutcome::Failed:
        PosDialog(QStringLiteral("테이블 복구에 실패했습니다. 주문 내역을 확인해 주세요."), dtOK);
        break;
    }
    // Every outcome closes the dialog, so the caller cannot tell from the answer whether lines
    // came back.
    done(mrCancel);
}

void ShowTableRestore(QWidget* parent, int floor, int table, int joinNo, int tableType)
{
    TF604_TableRestore restore(parent);
    // The fields are set before FormShow, so the dialog is filled for this table and not for its
    // defaults.
    restore.gi_FlNo = qint16(floor);
    restore.gi_TbNo = qint16(table);
    restore.gi_joinnb = qint16(joinNo);
    restore.gi_TbType = qint16(tableType);
    restore.FormShow();
    ShowModal(&restore);
}
