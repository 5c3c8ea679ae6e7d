#pragma once
// Field lists of in-memory tables written as data: one FieldSpec per field,
// in the table's field order.
#include "platform/VirtualTable.h"

#include <initializer_list>

struct FieldSpec {
    const char* name;
    TFieldType type;
    int size = 0;   // String fields only; counted in the unit given to DefineFields
};

// Adds the fields to a closed table and, when given, its sort order ("A;B").
void DefineFields(TVirtualTable& table, std::initializer_list<FieldSpec> fields,
                  const char* order = nullptr, TSizeUnit unit = TSizeUnit::Characters);
