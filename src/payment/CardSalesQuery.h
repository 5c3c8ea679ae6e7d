#pragma once
// The card-sales report's queries: its filters as the procedure parameters,
// the sums of a period and the payments behind one sum, from the head
// office or (localyn "1") the local database.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "receipts/CardSalesSheet.h"

#include <QDate>
#include <QString>
#include <QVector>

struct TCardSalesFilter {
    QDate from, to;
    int startHour = -1;   // -1: from the day's start
    int endHour = -1;     // -1: to the day's end
    int approval = 0;     // 0 all, 1 approvals, 2 cancels, 3 refusals
    int grouping = 0;     // 0 issuer, 1 acquirer, 2 cash receipts, 3 KTF, 4 OK Cashbag, 5 point card, 6 gifticon
    int form = 0;         // 0 all, 1 online, 2 forced
};

// The eleven parameters of both procedures, for the store and the name given.
TProcParams CardSalesParams(const TCardSalesFilter& filter, const QString& store, const QString& name);

// The name the payments of a summary row are looked up by: its own for a
// named group (a long sortkey), none for the cash receipts or a total.
QString CardSalesDetailName(const QString& sortkey, const QString& name);

// The sums of the terminal's store. Throws when the query fails.
TRowSet CardSalesSummary(const TCardSalesFilter& filter);
// The payments behind one summary row (its ssbuut, sortkey and ssbanm).
TRowSet CardSalesDetail(const TCardSalesFilter& filter, const QString& store, const QString& sortkey,
                        const QString& name);

// The summary rows as the sheet prints them.
QVector<TCardSalesSum> CardSalesSums(const TRowSet& summary);
