#pragma once
// How the data grid and the data edit present a field of a TVirtualTable:
// its alignment, its display and edit texts, the characters it accepts, the
// default column width, and the writing of an edited text back into it.
//
// Money (a Currency field without a text handler of its own) reads as whole
// won with thousands separators (IntCmStr) and is written back through
// StrCmInt (blank text stores null); a field with a text handler shows what
// the handler answers.
// Numbers are right-aligned, everything else left-aligned.
#include "platform/Field.h"

#include <QString>

class TRecordView;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

namespace FieldPresentation {

TAlignment Alignment(TFieldType type);

// The text shown for the value; null shows as "".
QString DisplayText(const TField& field);
QString DisplayText(const TRecordView& row, const QString& field, TFieldType type);
// The text offered for editing; the display text, since money edits carry
// their separators and every other field shows what it stores.
QString EditText(const TField& field);

// Whether a typed character can belong to the field's text: digits and signs
// for whole numbers, also '.', 'E', 'e' for floats and ',' for money; any
// character for text, Boolean and date fields.
bool IsValidChar(TFieldType type, QChar ch);

// The width in characters a column of the field asks for by default.
int DisplayWidth(TFieldType type, int size);

// Stores text in the field (which must be in Edit or Insert state): money
// through StrCmInt, everything else through the field's own conversion,
// which throws std::invalid_argument for text it cannot read.
void SetText(TField& field, const QString& text);

} // namespace FieldPresentation
