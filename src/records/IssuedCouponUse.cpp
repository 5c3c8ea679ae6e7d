#include "records/IssuedCouponUse.h"

#include "platform/ProcedureRunner.h"
#include "records/SaleBatchReceiver.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kCouponKey =
    QStringLiteral(" WHERE TICMCD = ? AND TIBUUT = ? AND TIDATE = ? AND TIHATY = ? AND TISEQ = ?");

QSqlQuery& run(KeptStatement& statement, const QVariantList& values)
{
    QSqlQuery& q = statement.Query();
    if (!statement.Prepared())
        throw ProcedureError(QStringLiteral("F4400: %1").arg(q.lastError().text()).toStdString());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw ProcedureError(QStringLiteral("F4400: %1").arg(q.lastError().text()).toStdString());
    return q;
}

bool exists(QSqlDatabase& db, const TCouponMark& mark)
{
    KeptStatement statement(db, QStringLiteral("SELECT COUNT(*) FROM F4400") + kCouponKey);
    QSqlQuery& q = run(statement, QVariantList{mark.cmcd} + mark.coupon);
    return q.next() && q.value(0).toInt() > 0;
}

} // namespace

bool MarkIssuedCoupon(QSqlDatabase& db, const TCouponMark& mark, int record)
{
    const bool use = mark.marks.value(0).toLongLong() != 0;
    // Taken: only while no sale holds it. Freed: only by the return of the
    // sale that holds it (a free coupon stays free).
    QString holder = QStringLiteral(" AND (COALESCE(TIEDFL, 0) = 0");
    QVariantList values = mark.marks;
    values << mark.cmcd << mark.coupon;
    if (!use && mark.returned.size() == 4) {
        holder += QStringLiteral(" OR (TIMEBUUT = ? AND TIPOID = ? AND TIMEDATE = ? AND TIMENUMB = ?)");
        values << mark.returned;
    }
    holder += u')';
    KeptStatement update(
        db, QStringLiteral("UPDATE F4400 SET TIEDFL = ?, TIYBAR = ?, TIHPSQ = ?, TIMEBUUT = ?, TIPOID = ?, "
                           "TIMEDATE = ?, TIMENUMB = ?, TICHDA = ?, TIWORK = ?, TIPGID = ?, TILADT = ?")
                + kCouponKey + holder);
    QSqlQuery& q = run(update, values);
    const int marked = q.numRowsAffected();
    q.finish();
    if (marked == 1)
        return true;
    if (!exists(db, mark))
        return false;
    throw SaleBatchError(QStringLiteral("sale batch: record %1 (TN): the coupon %2/%3/%4 is %5 by another sale")
                             .arg(record)
                             .arg(mark.coupon.value(1).toString(), mark.coupon.value(2).toString(),
                                  mark.coupon.value(3).toString(), use ? QStringLiteral("used already")
                                                                       : QStringLiteral("held"))
                             .toStdString());
}
