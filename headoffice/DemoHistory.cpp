#include "DemoHistory.h"

#include "DemoMemberHistory.h"
#include "DemoOrders.h"
#include "DemoSales.h"
#include "DemoSettlements.h"
#include "SettleDays.h"

int AddDemoHistory(QSqlDatabase& db, const QString& proceduresFolder, const QDateTime& now, int days)
{
    const QDate yesterday = now.date().addDays(-1);
    const int added = AddDemoSales(db, QDateTime(yesterday, QTime(23, 59, 59)), days, 40);
    AddDemoMemberHistory(db, yesterday);
    AddDemoOrders(db, yesterday);
    AddDemoSettlements(db, proceduresFolder, now.date());
    FoldSettleDays(db);
    return added;
}
