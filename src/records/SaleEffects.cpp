/*
 * Reads a stored sale's header, lines and payment rows back by key and turns them into updates of
 * certificates, member balances and the sale's own header. TRun executes each statement and turns
 * a database failure into ProcedureError, while saleKey and sumOf supply the key values and
 * totals. No transaction is opened here, so after an exception the caller has to undo the updates
 * already made. StampMemberBalances belongs after ApplyMemberBalances, because it copies the
 * balances as they stand at that moment.
 */
#include "records/SaleEffects.h"

#include "platform/ProcedureRunner.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <cmath>
#include <memory>

namespace {

// A statement run with values; prepared once per runner (see KeptStatement).
// Its rows are read through Query() while it lives.
class TRun {
public:
    // Values are bound by position, so their order must follow the ? marks in sql. The statement
    // runs right here: an UPDATE needs no further call, and a SELECT stands before its first row
    // until next().
    TRun(QSqlDatabase& db, const QString& sql, const QVariantList& values) : statement_(db, sql)
    {
        QSqlQuery& q = statement_.Query();
        if (!statement_.Prepared())
            throw ProcedureError(QStringLiteral("sale effects: %1").arg(q.lastError().text()).toStdString());
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw ProcedureError(QStringLiteral("sale effects: %1").arg(q.lastError().text()).toStdString());
    }

    bool next() { return statement_.Query().next(); }
    QVariant value(int i) { return statement_.Query().value(i); }
    int numRowsAffected() { return statement_.Query().numRowsAffected(); }

private:
    KeptStatement statement_;
};

// Queries using this key must name their conditions in the same order: CMCD, BUUT, POID, DATE,
// NUMB.
QVariantList saleKey(const TSaleKey& key, int number)
{
    return {key.cmcd, key.buut, key.poid, key.date, number};
}

// One number of a one-row aggregate over the sale's payment rows or lines.
double sumOf(QSqlDatabase& db, const QString& sql, const TSaleKey& key, int number)
{
    TRun q(db, sql, saleKey(key, number));
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// The prepayment a deposit sale ("002") puts in or a refund ("017", stored
// negative) takes out, as stored; a return of either gives it back by its own
// negated amount.
double prepaymentDeposited(QSqlDatabase &db, const TSaleKey &key, int number) {
  // O is the sale that a return points at. The LEFT JOIN keeps a plain deposit, which has no such
  // sale, in the sum. A deposit of 50000 gives 50000; its return, stored as -50000, qualifies
  // through O's type and gives -50000.
  return sumOf(
      db,
      QStringLiteral(
          "SELECT COALESCE(SUM(H.SHAMT), 0) FROM F4100 H LEFT JOIN F4100 O ON "
          "O.SHCMCD = H.SHCMCD "
          "AND O.SHBUUT = H.SHMEBUUT AND O.SHPOID = H.SHMEPOID AND O.SHDATE = "
          "H.SHMEDATE "
          "AND O.SHNUMB = H.SHMENUMB WHERE H.SHCMCD = ? AND H.SHBUUT = ? AND "
          "H.SHPOID = ? "
          "AND H.SHDATE = ? AND H.SHNUMB = ? AND (H.SHPNTY IN ('002', '017') "
          "OR (COALESCE(H.SHMENUMB, 0) > 0 AND O.SHPNTY IN ('002', '017')))"),
      key, number);
}

} // namespace

void ApplyVoucherUse(QSqlDatabase& db, const TSaleKey& key, int number)
{
    TRun rows(db,
                         QStringLiteral("SELECT SSBAR, SSAMT FROM F4102 WHERE SSCMCD = ? AND SSBUUT = ? AND SSPOID = ? "
                                        "AND SSDATE = ? AND SSNUMB = ? AND SSKYTY IN ('007', '010') "
                                        "AND COALESCE(SSBAR, '') <> '' ORDER BY SSSEQ"),
                         saleKey(key, number));
    while (rows.next()) {
        const QString barcode = rows.value(0).toString();
        // The sign of the stored amount decides, not the sale's type; a zero amount frees the
        // certificate like a negative one.
        const bool use = rows.value(1).toLongLong() > 0;
        const QString match = QStringLiteral(" WHERE TICMCD = ? AND SUBSTR(TIBAR, 1, 12) = SUBSTR(?, 1, 12)");
        // The condition on TIEDFL makes this one UPDATE both the check and the mark: it changes a
        // row only if the certificate was still free, so the affected count tells whether this
        // payment took it. The same certificate twice in one sale therefore fails on its second
        // row.
        TRun changed(db,
                QStringLiteral("UPDATE F4400 SET TIEDFL = %1").arg(use ? 1 : 0) + match
                    + (use ? QStringLiteral(" AND COALESCE(TIEDFL, 0) = 0") : QStringLiteral(" AND TIEDFL <> 0")),
                {key.cmcd, barcode});
        if (!use || changed.numRowsAffected() > 0)
            continue;
        // Not an issued certificate (a fixed voucher): nothing to mark.
        TRun known(db, QStringLiteral("SELECT COUNT(*) FROM F4400") + match, {key.cmcd, barcode});
        // Nothing was changed although the certificate exists, so it had been marked before. The
        // message shows only the first 8 characters of the barcode.
        if (known.next() && known.value(0).toInt() > 0)
            throw SaleBatchError(
                QStringLiteral("sale batch: the gift certificate \"%1\" was used already").arg(barcode.left(8) + "****")
                    .toStdString());
    }
}

void ApplyMemberBalances(QSqlDatabase& db, const TSaleKey& key, int number)
{
    TRun header(db,
                           QStringLiteral("SELECT COALESCE(SHADNB, ''), COALESCE(SHJPOI, 0) FROM F4100 WHERE SHCMCD = ? "
                                          "AND SHBUUT = ? AND SHPOID = ? AND SHDATE = ? AND SHNUMB = ?"),
                           saleKey(key, number));
    // A sale without a member ends here, before any sums are read.
    if (!header.next() || header.value(0).toString().trimmed().isEmpty())
        return;
    const QString member = header.value(0).toString();
    // The %1 takes the list of payment kinds, quotes included; the ? marks stay for the sale's
    // key.
    const QString payments = QStringLiteral("SELECT COALESCE(SUM(SSAMT), 0) FROM F4102 WHERE SSCMCD = ? AND SSBUUT = ? "
                                            "AND SSPOID = ? AND SSDATE = ? AND SSNUMB = ? AND SSKYTY IN (%1)");
    const double pointsPaid = sumOf(db, payments.arg(QStringLiteral("'005'")), key, number);
    const double pointLines = sumOf(db,
                                    QStringLiteral("SELECT COALESCE(SUM(SDPRC * SDQTY), 0) FROM F4101 WHERE SDCMCD = ? "
                                                   "AND SDBUUT = ? AND SDPOID = ? AND SDDATE = ? AND SDNUMB = ? "
                                                   "AND SDGUBN = '2'"),
                                    key, number);
    const double prepayPaid = sumOf(db, payments.arg(QStringLiteral("'008', '015'")), key, number);
    const double onAccount =
        sumOf(db, payments.arg(QStringLiteral("'009'")), key, number);
    const double paidIn =
        sumOf(db, payments.arg(QStringLiteral("'014'")), key, number);
    // Earning 100 points while paying 500 with points gives -400. The sums arrive as doubles and
    // are rounded to whole numbers before they are added to the balances.
    const qint64 points = header.value(1).toLongLong() - std::llround(pointsPaid + pointLines);
    const qint64 prepay =
        std::llround(prepaymentDeposited(db, key, number) - prepayPaid);
    // 30000 put on account with 10000 paid in raises the receivable by 20000.
    const qint64 owed = std::llround(onAccount - paidIn);
    if (points == 0 && prepay == 0 && owed == 0)
      return;
    // The amounts are added to the current balances, so a second call for the same sale would move
    // them twice. COALESCE lets a balance that is still NULL start from 0.
    TRun(
        db,
        QStringLiteral(
            "UPDATE F0100 SET ABPJAN = COALESCE(ABPJAN, 0) + ?, ABSJAN = "
            "COALESCE(ABSJAN, 0) + ?, "
            "ABMJAN = COALESCE(ABMJAN, 0) + ? WHERE ABCMCD = ? AND ABADNB = ?"),
        {points, prepay, owed, key.cmcd, member});
}

void StampMemberBalances(QSqlDatabase &db, const TSaleKey &key, int number) {
  // COALESCE covers a NULL balance, but not a missing member row, for which the subquery itself
  // yields NULL. The EXISTS condition below leaves such a header untouched instead of overwriting
  // its balances with NULL.
  const QString balance = QStringLiteral(
      "(SELECT COALESCE(%1, 0) FROM F0100 WHERE ABCMCD = F4100.SHCMCD "
      "AND ABADNB = F4100.SHADNB)");
  TRun(db,
       QStringLiteral("UPDATE F4100 SET SHPJAN = %1, SHSJAN = %2, SHMJAN = %3 "
                      "WHERE SHCMCD = ? AND SHBUUT = ? "
                      "AND SHPOID = ? AND SHDATE = ? AND SHNUMB = ? AND EXISTS "
                      "(SELECT 1 FROM F0100 "
                      "WHERE ABCMCD = F4100.SHCMCD AND ABADNB = F4100.SHADNB)")
           .arg(balance.arg(QLatin1String("ABPJAN")),
                balance.arg(QLatin1String("ABSJAN")),
                balance.arg(QLatin1String("ABMJAN"))),
       saleKey(key, number));
}

void RefuseSecondReturn(QSqlDatabase& db, const TSaleKey& key, int number)
{
    // The inner count includes this return's own header, which must be stored before the call. A
    // first return therefore counts 1 and passes, a second counts 2 and is refused. An ordinary
    // sale has no SHMENUMB above 0, yields no row and passes.
    TRun q(db,
                      QStringLiteral("SELECT H.SHMEBUUT, H.SHMEPOID, H.SHMEDATE, H.SHMENUMB, "
                                     "(SELECT COUNT(*) FROM F4100 R WHERE R.SHCMCD = H.SHCMCD AND R.SHMEBUUT = H.SHMEBUUT "
                                     "AND R.SHMEPOID = H.SHMEPOID AND R.SHMEDATE = H.SHMEDATE "
                                     "AND R.SHMENUMB = H.SHMENUMB) FROM F4100 H WHERE H.SHCMCD = ? AND H.SHBUUT = ? "
                                     "AND H.SHPOID = ? AND H.SHDATE = ? AND H.SHNUMB = ? AND COALESCE(H.SHMENUMB, 0) > 0"),
                      saleKey(key, number));
    if (q.next() && q.value(4).toInt() > 1)
        throw SaleBatchError(QStringLiteral("sale batch: sale %1 of terminal %2 on %3 was returned already")
                                 .arg(q.value(3).toString(), q.value(1).toString(), q.value(2).toString())
                                 .toStdString());
}
