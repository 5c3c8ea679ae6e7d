#pragma once
// The item behind an item button, changed or created at the till in the local
// item master F0200 (marked for the upload: LOCAL_UPDATEGBN "1" new, "2"
// changed) and copied into vtb_ITM. The items of one button page are the
// rows of one group A and group B, placed by IMSEQ.
//
// Each store runs in one local transaction: a failure leaves F0200 as it
// was, logs "TItemButtonStore.<method> Error:" and the message and answers
// false.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

class TDM;

// What the item register window gives.
struct TItemEntry {
    QString name;
    Currency price1, price2, takeOut, perKg;
    double pointRate = 0;
    bool discount = true;   // IMHIFL, IMHJFL
    bool kitchen = true;    // IMJUFL
    bool inUse = true;      // IMUSFL 0
    bool counter = true;    // IMCOUNTFL
    int printer = 0;        // IMJUPR, 0 none
};

// The place of an item button: its groups and its position.
struct TItemPlace {
    QString groupA, groupB;
    int seq = 0;
};

class TItemButtonStore {
public:
    TItemButtonStore(TDM& dm, QDateTime now);

    // Changes the item `code` at `place`; an item switched off leaves its
    // place and the items behind it move one place up.
    bool ChangeItem(const TItemPlace& place, const QString& code, const TItemEntry& entry);
    // Frees `place` (when an item stands there, it and those behind it move
    // one place down) and, unless `blank`, puts a new item there under the
    // next free item code (GF_GET_ItemCode_local), which goes to newCode.
    bool InsertItem(const TItemPlace& place, bool occupied, bool blank, const TItemEntry& entry, QString* newCode);
    // Copies the items of the place's groups from F0200 into vtb_ITM: each
    // master row is replaced by its F0200 row; items switched off or not
    // sold at the terminal leave the master.
    bool RefreshMaster(const TItemPlace& place);

private:
    TDM& dm_;
    QDateTime now_;
};
