#pragma once
// The head office's row-set answer read straight into a TRowSet, without the
// JSON document in between (for the item master that tree costs more than
// the rows themselves). Only the plain form the head office writes is read:
// {"columns": [text, ...], "rows": [[value, ...], ...]} in that order, values
// text, numbers, true/false or null. Anything else (another key, an error, a
// row of another length, a malformed text) gives nothing, and the caller reads
// the answer the general way, which names the fault. The values are those
// RpcClient.h describes: whole numbers as qint64, other numbers as double.
#include "platform/RowSet.h"

#include <optional>
#include <string_view>

std::optional<TRowSet> ReadPlainRowSet(std::string_view json);
