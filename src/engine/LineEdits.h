#pragma once
// Small rules of the bill's lines that the line edits, the line moves and the
// memos share. Each reads the current row of the table it is given.
#include "platform/VirtualTable.h"

#include <QList>
#include <QString>

#include <exception>

class TDM;

// The open-order tables key a bill's lines by ITEM_IDX and children find
// their parent by it, so a new line never shares one with another line of
// the bill (those set aside included) and never has 0, the parent of top
// lines: idx when it is free, else the first free one after it.
int FreeItemIdx(TDM& dm, int idx);

// A field of the table's current row by its name.
inline TField FieldOf(TVirtualTable& table, const char* name)
{
    return table.FieldByName(QString::fromLatin1(name));
}

// Writes "<operation> Error:" + the message to the daily log.
void LogOperationError(const char* operation, const std::exception& e);

// A quantity as whole pieces: the nearest whole number, an exact half to the
// even one (2.5 gives 2, 3.5 gives 4).
int WholeQuantity(double quantity);

// The step of the current line: its JOINITEM_CODE, or 1 when that is 0 or
// less (a one-plus-one line moves in steps of its join size).
int LineStep(TVirtualTable& lines);

// The current line is a set parent: a top line (PARENTID 0) with SET_ON,
// JOINITEM_ON or SERV_ON set and an ITEM_PRICE other than 0. Its children are
// the lines whose PARENTID is its ITEM_IDX.
bool IsSetParent(TVirtualTable& lines);

// Bookmarks of the lines whose PARENTID is parentIdx, in table order; the
// table's filter must be off. The cursor is left where it was.
QList<TVirtualTable::TBookmark> ChildLines(TVirtualTable& lines, int parentIdx);

// Keeps a row number running 1..n after the row numbered `removed` has gone:
// every row numbered above it is lowered by one, posted one at a time in
// rising order. The table's filter must be off; the cursor ends on the last
// row changed (where it was when none changed).
void CloseNumberGap(TVirtualTable& table, const QString& field, int removed);
