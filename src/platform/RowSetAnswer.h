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

#include <memory>
#include <optional>
#include <string_view>
#include <thread>

std::optional<TRowSet> ReadPlainRowSet(std::string_view json);

// The rows of a plain answer a batch at a time, read on a thread of their own
// while the caller uses the batch before: the reading overlaps the rows' use,
// and the answer is never held as rows whole (for an item master that much
// fresh heap costs more than reading it).
class PlainRowBatches {
public:
    // Nothing when the answer does not begin in the plain form. json must
    // outlive the batches.
    static std::unique_ptr<PlainRowBatches> Open(std::string_view json, int batchRows = 128);
    ~PlainRowBatches();
    PlainRowBatches(const PlainRowBatches&) = delete;
    PlainRowBatches& operator=(const PlainRowBatches&) = delete;

    const QStringList& Columns() const { return columns_; }
    // The rows the answer holds, counted before they are read; right whenever
    // the answer is plain to its end.
    int RowCount() const { return rowCount_; }

    // NotPlain: the answer turned out not to be plain after the rows taken so
    // far, and is left to the general reader as ReadPlainRowSet leaves it.
    enum class Next { Rows, End, NotPlain };
    // The next rows, in order, in place of the ones rows held: those are
    // freed on the reading thread, which made them, once nothing else holds them.
    Next Take(QVector<QVariantList>& rows);
    // True once the reading has passed the answer's end: the text is not read again.
    bool ReadToEnd() const;

private:
    PlainRowBatches() = default;
    struct Shared;
    QStringList columns_;
    int rowCount_ = 0;
    std::unique_ptr<Shared> shared_;
    std::thread reading_;
};
