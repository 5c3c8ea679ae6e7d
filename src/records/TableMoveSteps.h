#pragma once
// Pieces of a table move that copy stored rows of the source table into the
// bill (records/TableMoveSteps.cpp); the TDM steps MoveTableDtl,
// MoveTablemst and MoveTabledcm are made of them.
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TDM;
class TOrderSql;

// Appends to `table` one posted row per row of `rows` that `take` accepts
// (every row when it is empty): the `fixed` values by field name, `seqField`
// numbered on after the rows the table holds, every other of `columns` from
// the same-named column. Throws what the table throws.
void AppendStoredRows(TVirtualTable& table, TRowSet& rows, const QStringList& columns, const QString& seqField,
                      const QHash<QString, QVariant>& fixed,
                      const std::function<bool(const TRowSet&)>& take = {});

// The source's stored discount rows that `take` accepts, appended to vtb_DCM
// under the counter's numbers (saving writes the target's) with the batch
// flag set; their stored SEQ values.
QList<int> AppendStoredDiscounts(TDM& dm, TOrderSql& sql, qint8 aFlNo, qint8 aTbNo, const QString& logPrefix,
                                 const std::function<bool(const TRowSet&)>& take = {});
