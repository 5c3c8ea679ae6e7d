#pragma once
// A set menu edited at the till, kept in the local item master: the set
// item's name and price (F0200, marked changed for the upload), its choice
// groups (F0281) and the components of one group (F0282), then copied into
// the in-memory masters vtb_ITM, vtb_SetGrp and vtb_SetDtl.
//
// Each store runs in one local transaction: a failure leaves the tables as
// they were, logs "TSetMenuStore.<method> Error:" and the message and
// answers false.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

#include <vector>

class TDM;

struct TSetGroup {
    int seq = 0;
    QString name;
    int qty = 1;   // how many of the group's items the set holds
};

struct TSetComponent {
    QString item;
    double qty = 1;
};

struct TSetMenuEdit {
    QString code;   // the set item
    QString name;
    Currency price;
    std::vector<TSetGroup> groups;   // all the set's groups; the others go
    int group = 0;                   // the group whose components follow; 0 none
    std::vector<TSetComponent> components;
};

class TSetMenuStore {
public:
    TSetMenuStore(TDM& dm, QDateTime now);

    // Stores the set: name and price, its groups as given (components of a
    // group no longer there go with it), and the components of `group`.
    bool Save(const TSetMenuEdit& edit);
    // Removes the set's groups and components; the item stays, sold alone.
    bool Delete(const QString& code);

private:
    void CopyToMemory(const QString& code);

    TDM& dm_;
    QDateTime now_;
};
