#pragma once
// The item master's rows by item code, for the line posts that look an item
// up on every change of a bill (a scan of 20,000 items per line was the
// largest cost of ringing up). A hit is checked against the row it names; a
// miss or a wrong hit reads the master again when it may have changed (its
// row count differs, it reported a change, or its grids are held and its
// changes not yet reported), so a reloaded master never answers from an old
// index. The first row of a code wins, as a scan from the top would find.
#include "platform/VirtualTable.h"

#include <QHash>
#include <QMetaObject>

#include <optional>

class TItemIndex {
public:
    TItemIndex() = default;
    ~TItemIndex();
    TItemIndex(const TItemIndex&) = delete;
    TItemIndex& operator=(const TItemIndex&) = delete;

    // The visible row of items whose field IMITNB is code, without moving the
    // cursor.
    std::optional<TRecordView> Find(TVirtualTable& items, const QString& code);

private:
    void Watch(TVirtualTable& items);
    void Rebuild(TVirtualTable& items);
    std::optional<TRecordView> Lookup(TVirtualTable& items, const QString& code);

    TVirtualTable* table_ = nullptr;
    QMetaObject::Connection changed_;
    QMetaObject::Connection destroyed_;
    bool stale_ = true;
    int count_ = -1;
    QHash<QString, int> recNos_;
};
