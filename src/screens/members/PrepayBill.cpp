#include "screens/members/PrepayBill.h"

#include "platform/VirtualTable.h"

void PrepayBill(TVirtualTable& mst, int option, Currency amount, int terminal)
{
    const Currency supply = (amount * 10 / 11).truncWon();
    const Currency balance = mst.FieldByName(QStringLiteral("PREPAY")).AsCurrency();
    mst.Edit();
    mst.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(0);
    mst.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(terminal);
    mst.FieldByName(QStringLiteral("SLAMT")).SetAsCurrency(amount);
    mst.FieldByName(QStringLiteral("TTAMT")).SetAsCurrency(supply);
    mst.FieldByName(QStringLiteral("VTAMT")).SetAsCurrency(amount - supply);
    // The header's recalculation takes the amount to pay from RCVAMT2; the
    // bill has no lines to give it.
    mst.FieldByName(QStringLiteral("RCVAMT2")).SetAsCurrency(amount);
    mst.FieldByName(QStringLiteral("BILL_AMT")).SetAsCurrency(amount);
    mst.FieldByName(QStringLiteral("PREPAY")).SetAsCurrency(option == 1 ? balance - amount : balance + amount);
    mst.FieldByName(QStringLiteral("SALETYPE")).SetAsString(option == 1 ? QStringLiteral("017") : QStringLiteral("002"));
    mst.Post();
}
