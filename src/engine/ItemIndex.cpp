/*
 * Answers item-code searches from a hash of row numbers, read in one pass over the table and kept
 * until it may be out of date. Find first ties the index to the table it is given, then tries the
 * hash, and falls back to one rebuild and a second try. The table's signals only set the stale
 * flag, so the next search pays for the reading.
 */
#include "engine/ItemIndex.h"

namespace {
const QString kCode = QStringLiteral("IMITNB");
}

TItemIndex::~TItemIndex()
{
    // Both slots capture this, so they must be cut before the index is gone.
    QObject::disconnect(changed_);
    QObject::disconnect(destroyed_);
}

std::optional<TRecordView> TItemIndex::Find(TVirtualTable& items, const QString& code)
{
    if (table_ != &items)
        Watch(items);
    if (!items.Active())
        return std::nullopt;
    if (!stale_ && count_ == items.RecordCount()) {
        if (std::optional<TRecordView> row = Lookup(items, code))
            return row;
        if (!items.ControlsDisabled() && !recNos_.contains(code))
            return std::nullopt;   // not in the master as it was read
    }
    Rebuild(items);
    return Lookup(items, code);
}

void TItemIndex::Watch(TVirtualTable& items)
{
    QObject::disconnect(changed_);
    QObject::disconnect(destroyed_);
    table_ = &items;
    stale_ = true;
    changed_ = QObject::connect(&items, &TVirtualTable::changed, [this] { stale_ = true; });
    destroyed_ = QObject::connect(&items, &QObject::destroyed, [this] {
        table_ = nullptr;
        stale_ = true;
    });
}

void TItemIndex::Rebuild(TVirtualTable& items)
{
    recNos_.clear();
    count_ = items.RecordCount();
    recNos_.reserve(count_);
    for (int recNo = 1; recNo <= count_; ++recNo) {
        const QString code = items.RecordView(recNo).AsString(kCode);
        if (!recNos_.contains(code))   // the first row of a code
            recNos_.insert(code, recNo);
    }
    stale_ = false;
}

std::optional<TRecordView> TItemIndex::Lookup(TVirtualTable& items, const QString& code)
{
    const auto at = recNos_.constFind(code);
    if (at == recNos_.constEnd() || *at > items.RecordCount())
        return std::nullopt;
    TRecordView row = items.RecordView(*at);
    // Another code under the stored number counts as a miss, which sends Find on to a rebuild.
    if (row.AsString(kCode) != code)
        return std::nullopt;
    return row;
}
