/*
 * Replays a field list into a table, passing size and unit only for String fields, then sets the
 * sort order on the fields added.
 */
#include "platform/FieldLayout.h"

void DefineFields(TVirtualTable& table, std::initializer_list<FieldSpec> fields,
                  const char* order, TSizeUnit unit)
{
    for (const FieldSpec& f : fields) {
        if (f.type == TFieldType::String)
            table.AddField(QString::fromLatin1(f.name), f.type, f.size, unit);
        else
            table.AddField(QString::fromLatin1(f.name), f.type);
    }
    if (order)
        table.SetIndexFieldNames(QString::fromLatin1(order));
}
