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
#include <string>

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

// A row-set answer written as its rows come, into the bytes RowSetJson gives
// for the same rows. A row is begun, given its values in column order, and
// ended; the writer does not check that rows match the columns.
class RowSetJsonWriter {
public:
    explicit RowSetJsonWriter(const QStringList& columns, size_t expectedBytes = 0);
    void BeginRow();
    void EndRow();
    void Value(const QVariant& value);    // as AnswerValue gives it
    void Text(QStringView text);
    void Latin1Text(std::string_view text);   // text of one byte per character
    void Whole(qint64 n);
    void Real(double d);
    void Null();
    // The answer; the writer is done with.
    std::string Finish();

private:
    void Separate();
    std::string json_;
    bool firstRow_ = true;
    bool firstValue_ = true;
};
QByteArray ErrorJson(const QString& message);
