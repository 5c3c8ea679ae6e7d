#pragma once
// Small pieces the back-office screens share: a list table filled from the
// head office's rows, paging a list, and the screens' buttons.
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QRect>
#include <QString>
#include <QStringList>

class QDate;
class QPushButton;
class QWidget;

// Makes `table` hold `rows` as text fields named `fields` (each read from the
// result column of the same name, without regard to case; a missing column
// reads empty) and puts the cursor on the first row. The fields are defined
// at the first fill.
void FillTable(TVirtualTable& table, const TRowSet& rows, const QStringList& fields);

// Moves the table's cursor by `rows` (back when negative), stopping at the
// ends; nothing while it is closed or empty.
void MoveBy(TVirtualTable& table, int rows);

// A button of the back-office screens with its command code as the "Tag"
// property, at `place`.
QPushButton* MakeBackOfficeButton(QWidget* parent, const QString& name, const QString& caption, int tag,
                                  const QRect& place);

// A date as "yyyyMMdd", the form the head office's procedures take.
QString DateKey(const QDate& date);
