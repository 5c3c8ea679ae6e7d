#pragma once
// The columns of the open-order tables and how a value passes between a
// column and the in-memory field of the same name (letter case aside:
// DCMAX holds vtb_MST.DCMaX, SV_On holds vtb_DTL.SV_ON).
//
// Values reach SQL as: text; whole numbers; flags as 1/0; money as exact
// decimal text "1234.5000"; real numbers; date and time as wall-clock text
// "yyyy-MM-dd hh:mm:ss.zzz". A null field is a NULL column and back.
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace OpenOrderColumns {

// TBLMST without SALELISTSEQ, which no in-memory field holds; also the
// columns of TBLMST_BACKUP. VIBRATIONBELL holds vtb_MST.vibrationbell.
extern const QStringList kMst;
// TBLDTL, and TBLDTL_BACKUP column for column.
extern const QStringList kDtl;
extern const QStringList kSst;
// TBLMMO without ITNB, which is never written.
extern const QStringList kMmo;
extern const QStringList kDcm;
extern const QStringList kOrd;

} // namespace OpenOrderColumns

// A payment row's card number (with its expiry when a later cancel needs it)
// lies in TBLSST only enciphered by the string cipher, marked "enc:"; the
// other texts of CARD_NO (points, phone numbers, masked numbers) as they are.
// Both throw when the cipher library is not loaded and a card number is met;
// OpenCardNo gives "" for a sealed text it cannot read.
inline const QString kCardNoColumn = QStringLiteral("CARD_NO");
QString SealCardNo(const QString& text);
QString OpenCardNo(const QString& stored);

// The value of a stored row's field for the column of the same name. PTEXT,
// money in memory, is a whole-number column; CARD_NO is sealed.
QVariant ColumnValue(TVirtualTable& table, const TRecordView& row, const QString& column);

// Values of a stored row of table for an append to columns: a column named in
// fixed takes that value, every other the same-named field.
QVariantList RowValues(TVirtualTable& table, const TRecordView& row, const QStringList& columns,
                       const QHash<QString, QVariant>& fixed = {});

// "INSERT INTO table (c1, ...) VALUES (?, ...)"
QString InsertSql(const QString& table, const QStringList& columns);

// Sets field (of a row in Edit or Insert state) from a column's value, in the
// field's own type; NULL clears it.
void SetFromColumn(TField field, const TRowField& column);
