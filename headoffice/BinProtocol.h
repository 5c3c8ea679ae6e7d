#pragma once
// The JSON of POST /BIN. A request names a procedure or carries free SQL, with
// typed parameters:
//   {"proc": "GP_X", "params": [{"name": "@A_CMCD", "type": "string", "value": "9999"}]}
//   {"sql": "SELECT ...", "params": [...]}
// Types: string, integer, smallint, currency (decimal text), float, boolean,
// datetime (ISO text "yyyy-MM-ddThh:mm:ss.zzz"); a null value is SQL NULL.
// The answer is {"columns": [...], "rows": [[...], ...]} or {"error": text}.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <stdexcept>

// A request that is not well formed; the message says what is wrong (never a value).
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BinRequest {
    QString procedure;   // set for a procedure call
    QString sql;         // set for a free query
    TProcParams params;
    bool IsQuery() const { return procedure.isEmpty(); }
};

// Throws BadRequest.
BinRequest ParseBinRequest(const QByteArray& body);

// Money as decimal text with four places, times as ISO text, integers and
// floats as numbers, null as null.
QJsonValue AnswerValue(const QVariant& value);
QByteArray RowSetJson(const TRowSet& rows);
QByteArray ErrorJson(const QString& message);
