// Seat moves and joins started from the table pop-up.
#include "screens/tables/u604_Table.h"

#include "controls/TavroTable.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "screens/tables/TableOrders.h"
#include "screens/tables/u671_MoveTable.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QCoreApplication>
#include <QLabel>

#include <exception>

// Only the source is remembered here. The move itself starts when TavroTableMouseUp sees the next
// touched table while the move command is still in DM->ps_menuname. Floor and table are narrowed
// to qint8, so both must fit it.
void TF604_Table::StartMove(qint16 floor, qint16 table)
{
    pi_BaseFn = qint8(floor);
    pi_BaseTn = qint8(table);
    lb_State->setText(QStringLiteral("대상 테이블을 선택해주세요."));
}

bool TF604_Table::lf_move_table(qint16 aflno, qint16 atblno, qint16 atabletype)
{
    TDM& dm = *DM;
    // The target is tested before staff pick products. MoveTable can still answer TargetInUse,
    // because another terminal may take the table while the window is open.
    if (dm.TableInUse(qint8(aflno), qint8(atblno))) {
        PosDialog(QStringLiteral("대상 테이블을 다른 포스에서 사용중입니다."), dtOK, 3000);
        return false;   // the move stays pending: another target may be touched
    }
    // Copies keep the source fixed while the modal window handles events, since the members can be
    // reset meanwhile, for example by ClearJoin.
    const qint16 baseFn = pi_BaseFn, baseTn = pi_BaseTn;
    const TTavroTable* source = Tile(baseFn, baseTn);
    const qint8 baseType = source ? source->TableType() : 0;

    if (!F671_MoveTable)
        F671_MoveTable = new TF671_MoveTable(this);
    // The window is kept and used again, so the source is set and FormShow called for each move.
    F671_MoveTable->gi_FlNo = qint8(baseFn);
    F671_MoveTable->gi_TbNo = qint8(baseTn);
    F671_MoveTable->FormShow();
    lb_State->setText(QStringLiteral("이동할 제품을 선택해주세요."));
    if (ShowModal(F671_MoveTable) == mrOk) {
        QList<int> chosen;
        for (const QString& idx : F671_MoveTable->gsl_ItemCodeList)
            chosen << idx.toInt();
        if (!chosen.isEmpty()) {
            lb_State->setText(QStringLiteral("자리이동 적용중..."));
            // Lets the new state text be painted before the move occupies the thread.
            QCoreApplication::processEvents();
            switch (dm.MoveTable(qint8(baseFn), qint8(baseTn), baseType, qint8(aflno), qint8(atblno),
                                 qint8(atabletype), chosen)) {
            case TDM::TTableMove::TargetInUse:
                PosDialog(QStringLiteral("대상 테이블을 다른 포스에서 사용중입니다."), dtOK, 3000);
                break;
            case TDM::TTableMove::Failed:
                PosDialog(QStringLiteral("자리이동 중 오류가 발생하여 이동하지 않았습니다. 다시 시도해 주세요."), dtOK);
                break;
            case TDM::TTableMove::Moved:
            case TDM::TTableMove::NothingToMove:
                break;
            }
        }
        // Loaded again after every OK, even when the move failed, so that the tiles follow the
        // stored orders.
        LoadTableState();
    }
    // The pending move ends here whatever the outcome. Clearing ps_menuname makes the next touch
    // an ordinary one again.
    pi_BaseFn = 0;
    pi_BaseTn = 0;
    lb_State->clear();
    dm.ps_menuname.clear();
    return false;
}

// Changes only the tiles in memory, and SaveJoin has to follow to store it. A move waiting for its
// target loses its source as well.
bool TF604_Table::ClearJoin(qint16 ajoinno)
{
    for (TTavroTable* tile : pttb_Table)
        if (tile && tile->JoinNo == ajoinno) {
            tile->SetIsJoin(false);
            tile->JoinNo = 0;
        }
    pi_BaseFn = 0;
    pi_BaseTn = 0;
    return true;
}

bool TF604_Table::SaveJoin()
{
    try {
        // Tiles without a join are passed along too, so that a join just dissolved is written as
        // well as a new one.
        QList<TTableJoin> joins;
        for (TTavroTable* tile : pttb_Table)
            if (tile)
                joins << TTableJoin{tile->TableFN, tile->TableNo, tile->TableType(), tile->IsJoin(), tile->JoinNo};
        SaveJoins(*DM, joins);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.SaveJoin Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("테이블 묶음을 저장하지 못했습니다."), dtOK);
        return false;
    }
}
