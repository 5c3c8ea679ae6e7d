/*
 * Stores the return of a finished sale as negated copies of its header, lines and payment rows,
 * then settles approvals, certificates, coupons, vouchers and member balances. Two procedure calls
 * and one upload text each build a TReturnOrder, and all three meet in StoreSaleReturn. The local
 * call also records a text holding the receipt barcode; ReceiveReturnUpload reads such a text,
 * keeps the number in that barcode and recognises a return sent twice. Refusals and database
 * errors are thrown, and no transaction is begun here, so undoing a half-stored return rests with
 * the caller.
 */
#include "records/SaleReturnReceiver.h"

#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"
#include "records/SaleEffects.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Refusals on the sale's state or the input throw SaleBatchError, while failed SQL throws
// ProcedureError, so a caller can tell the two apart. Being noreturn, it lets the checks below
// carry on without a return of their own.
[[noreturn]] void refuse(const QString& what)
{
    throw SaleBatchError(QStringLiteral("return: %1").arg(what).toStdString());
}

// Values are bound by position, so their order must follow the question marks in the SQL. The
// executed query is returned standing before its first row: call next() before reading a value.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw ProcedureError(QStringLiteral("%1: %2").arg(QLatin1String(SaleReturnProcedure), q.lastError().text()).toStdString());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw ProcedureError(QStringLiteral("%1: %2").arg(QLatin1String(SaleReturnProcedure), q.lastError().text()).toStdString());
    return q;
}

// The header, lines and payment rows of the sale (:CMCD ... :NUMB), negated,
// under the return's key and number.
const char kReturnRows[] = R"(
INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, SHYBAR, SHPNTY, SHWEAT, SHJUMU, SHGAMT, SHTAX, SHAMT, SHKAMT, SHBAMT, SHDAMT, SHSAMT, SHCUAT, SHPERC, SHBONG, SHBMNY, SHKSRM, SHNAMT, SHADNB, SHTXGU, SHGOTY, SHGOAG, SHJPOI, SHPJAN, SHSJAN, SHMJAN, SHFLR, SHTANB, SHFCNT, SHMCNT, SHCCNT, SHENDT, SHENTM, SHTODT, SHTOTM, SHMEBUUT, SHMEPOID, SHMEDATE, SHMENUMB, SHWORK, SHPGID, SHLADT)
SELECT H.SHCMCD, CAST(:RT_BUUT AS VARCHAR(8)), CAST(:RT_POID AS VARCHAR(8)), CAST(:RT_DATE AS VARCHAR(8)),
       CAST(:RT_NUMB AS INTEGER), SUBSTR(:RT_DATE, 1, 4), SUBSTR(:RT_DATE, 1, 6), CAST(:RT_TIME AS VARCHAR(6)), CAST(:RT_YBAR AS VARCHAR(16)),
       CASE WHEN H.SHPNTY IN ('002', '003', '004', '005', '016', '018', '023') THEN H.SHPNTY WHEN H.SHPNTY = '006' THEN '011' ELSE '010' END,
       H.SHWEAT, H.SHJUMU, -COALESCE(H.SHGAMT, 0), -COALESCE(H.SHTAX, 0), -COALESCE(H.SHAMT, 0), -COALESCE(H.SHKAMT, 0),
       -COALESCE(H.SHBAMT, 0), -COALESCE(H.SHDAMT, 0), -COALESCE(H.SHSAMT, 0), -COALESCE(H.SHCUAT, 0), H.SHPERC, H.SHBONG,
       -COALESCE(H.SHBMNY, 0), -COALESCE(H.SHKSRM, 0), -COALESCE(H.SHNAMT, 0), H.SHADNB, H.SHTXGU, H.SHGOTY, H.SHGOAG,
       -COALESCE(H.SHJPOI, 0), H.SHPJAN, H.SHSJAN, H.SHMJAN, H.SHFLR, H.SHTANB, H.SHFCNT, H.SHMCNT, H.SHCCNT, H.SHENDT,
       H.SHENTM, H.SHTODT, H.SHTOTM, H.SHBUUT, H.SHPOID, H.SHDATE, H.SHNUMB, CAST(:WORK AS VARCHAR(40)),
       CAST(:PGID AS VARCHAR(40)), CURRENT_TIMESTAMP
  FROM F4100 H
 WHERE H.SHCMCD = :CMCD AND H.SHBUUT = :BUUT AND H.SHPOID = :POID AND H.SHDATE = :DATE AND H.SHNUMB = CAST(:NUMB AS INTEGER);

INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDUNIT, SDQTY, SDIQTY, SDPRC1, SDPRC2, SDPRC3, SDPRC, SDGAMT, SDTAX, SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT, SDKSGU, SDGUBN, SDJORI, SDPSRT, SDOCFL, SDHERS, SDWORK, SDPGID, SDLADT)
SELECT D.SDCMCD, CAST(:RT_BUUT AS VARCHAR(8)), CAST(:RT_POID AS VARCHAR(8)), CAST(:RT_DATE AS VARCHAR(8)),
       CAST(:RT_NUMB AS INTEGER), D.SDSEQ, D.SDITNB, D.SDUNIT, -COALESCE(D.SDQTY, 0), -COALESCE(D.SDIQTY, 0), D.SDPRC1,
       D.SDPRC2, D.SDPRC3, D.SDPRC, -COALESCE(D.SDGAMT, 0), -COALESCE(D.SDTAX, 0), -COALESCE(D.SDAMT, 0),
       -COALESCE(D.SDDAMT, 0), -COALESCE(D.SDSAMT, 0), -COALESCE(D.SDCUQY, 0), -COALESCE(D.SDCUAT, 0), D.SDKSGU,
       D.SDGUBN, D.SDJORI, D.SDPSRT, D.SDOCFL, D.SDHERS, CAST(:WORK AS VARCHAR(40)), CAST(:PGID AS VARCHAR(40)),
       CURRENT_TIMESTAMP
  FROM F4101 D
 WHERE D.SDCMCD = :CMCD AND D.SDBUUT = :BUUT AND D.SDPOID = :POID AND D.SDDATE = :DATE AND D.SDNUMB = CAST(:NUMB AS INTEGER);

INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSSIFL, SSGUBN, SSKYTY, SSSYTY, SSCARD1, SSCARD2, SSAMT, SSDCRT, SSSYDT, SSYUKI, SSHAKI, SSYINB, SSBACD, SSMECD, SSMENM, SSBANM, SSDANB, SSADNB, SSMESU, SSBAR, SSOKJU, SSOKSA, SSOKJA, SSSEQ1, SSWORK, SSPGID, SSLADT)
SELECT S.SSCMCD, CAST(:RT_BUUT AS VARCHAR(8)), CAST(:RT_POID AS VARCHAR(8)), CAST(:RT_DATE AS VARCHAR(8)),
       CAST(:RT_NUMB AS INTEGER), S.SSSEQ, S.SSSIFL, S.SSGUBN, S.SSKYTY, S.SSSYTY, S.SSCARD1, S.SSCARD2,
       -COALESCE(S.SSAMT, 0), S.SSDCRT, S.SSSYDT, S.SSYUKI, S.SSHAKI, S.SSYINB, S.SSBACD, S.SSMECD, S.SSMENM, S.SSBANM,
       S.SSDANB, S.SSADNB, S.SSMESU, S.SSBAR, -COALESCE(S.SSOKJU, 0), -COALESCE(S.SSOKSA, 0), S.SSOKJA, S.SSSEQ1,
       CAST(:WORK AS VARCHAR(40)), CAST(:PGID AS VARCHAR(40)), CURRENT_TIMESTAMP
  FROM F4102 S
 WHERE S.SSCMCD = :CMCD AND S.SSBUUT = :BUUT AND S.SSPOID = :POID AND S.SSDATE = :DATE AND S.SSNUMB = CAST(:NUMB AS INTEGER);
)";

// The order of these five values is fixed by the statements that use it: company, store, terminal,
// date and number, as in their WHERE clauses.
QVariantList saleKey(const TReturnOrder& order)
{
    return {order.sale.cmcd, order.sale.buut, order.sale.poid, order.sale.date, order.number};
}

QString describe(const TReturnOrder& order)
{
    return QStringLiteral("sale %1 of terminal %2 on %3").arg(order.number).arg(order.sale.poid, order.sale.date);
}

// True when the number is stored already as this very return (sent twice);
// refused when it holds anything else.
bool storedBefore(QSqlDatabase& db, const TReturnOrder& order, int number, const QString& barcode)
{
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT SHMEBUUT, SHMEPOID, SHMEDATE, SHMENUMB FROM F4100 WHERE SHCMCD = ? "
                                     "AND SHBUUT = ? AND SHPOID = ? AND SHDATE = ? AND SHNUMB = ?"),
                      {order.returning.cmcd, order.returning.buut, order.returning.poid, order.returning.date, number});
    // No row under this number means it is free, and the return can be stored under it.
    if (!q.next())
        return false;
    // The number counts as the same return only if its header points back to the same store,
    // terminal, date and number. Anything else would mean two different sales claiming one
    // receipt.
    if (q.value(0).toString() != order.sale.buut || q.value(1).toString() != order.sale.poid
        || q.value(2).toString() != order.sale.date || q.value(3).toInt() != order.number)
        refuse(QStringLiteral("the receipt barcode \"%1\" belongs to another sale").arg(barcode));
    return true;
}

// Runs before anything is written and refuses a sale that is missing, is itself a return, was
// returned already, or sold a gift certificate that has since been used.
void checkReturnable(QSqlDatabase& db, const TReturnOrder& order)
{
    QSqlQuery sale = run(db,
                         QStringLiteral("SELECT COALESCE(SHAMT, 0), COALESCE(SHPNTY, ''), "
                                        "(SELECT COUNT(*) FROM F4100 R WHERE R.SHCMCD = H.SHCMCD AND R.SHMEBUUT = H.SHBUUT "
                                        "AND R.SHMEPOID = H.SHPOID AND R.SHMEDATE = H.SHDATE AND R.SHMENUMB = H.SHNUMB) "
                                        "FROM F4100 H WHERE H.SHCMCD = ? AND H.SHBUUT = ? AND H.SHPOID = ? "
                                        "AND H.SHDATE = ? AND H.SHNUMB = ?"),
                         saleKey(order));
    if (!sale.next())
        refuse(describe(order) + QStringLiteral(" is not stored"));
    const QString type = sale.value(1).toString();
    // Both tests are needed. A returned gift sale keeps type "003", so only its negative amount,
    // say -5000, gives it away; a return that amounts to zero is known by type "010" or "011".
    if (sale.value(0).toDouble() < 0 || type == u"010" || type == u"011")
        refuse(describe(order) + QStringLiteral(" is a return"));
    // The count covers headers whose SHME columns name this sale, which is how each stored return
    // points to its original.
    if (sale.value(2).toInt() > 0)
        refuse(describe(order) + QStringLiteral(" was returned already"));
    // Must be asked before takeBackCoupons, which deletes these '004' rows whether or not they
    // were used.
    QSqlQuery used = run(db,
                         QStringLiteral("SELECT COUNT(*) FROM F4400 WHERE TICMCD = ? AND TIMEBUUT = ? AND TIPOID = ? "
                                        "AND TIMEDATE = ? AND TIMENUMB = ? AND TIHATY = '004' AND COALESCE(TIEDFL, 0) <> 0"),
                         saleKey(order));
    if (used.next() && used.value(0).toInt() > 0)
        refuse(QStringLiteral("a gift certificate sold with ") + describe(order) + QStringLiteral(" was used already"));
}

// The rows whose approval the till cancelled keep the cancellation's number
// and date.
void keepCancelApprovals(QSqlDatabase& db, const TReturnOrder& order, int number)
{
    // Works on the return's rows, so it has to follow their insertion. storedSeq finds the right
    // one because the copies keep the sale's SSSEQ. An empty cancellation date becomes null
    // through NULLIF, and the date copied from the sale then stays.
    for (const TCancelledApproval& c : order.cancels)
        run(db,
            QStringLiteral("UPDATE F4102 SET SSYINB = ?, SSSYDT = COALESCE(NULLIF(?, ''), SSSYDT) WHERE SSCMCD = ? "
                           "AND SSBUUT = ? AND SSPOID = ? AND SSDATE = ? AND SSNUMB = ? AND SSSEQ = ?"),
            {c.approvalNo, c.date, order.returning.cmcd, order.returning.buut, order.returning.poid,
             order.returning.date, number, c.storedSeq});
}

// The certificates the sale sold go back with it; the coupons it used are free.
void takeBackCoupons(QSqlDatabase& db, const TReturnOrder& order)
{
    // The shared condition ends in "AND " so that each statement can add its own test. It names
    // the returned sale, not the return, since the certificates and coupons were recorded under
    // the sale.
    const QString ofSale = QStringLiteral(" WHERE TICMCD = ? AND TIMEBUUT = ? AND TIPOID = ? AND TIMEDATE = ? "
                                          "AND TIMENUMB = ? AND ");
    run(db, QStringLiteral("DELETE FROM F4400") + ofSale + QStringLiteral("TIHATY = '004'"), saleKey(order));
    // Only rows with the flag set are touched. Rows of type '004' are left out here because the
    // statement above has removed them.
    run(db, QStringLiteral("UPDATE F4400 SET TIEDFL = 0") + ofSale + QStringLiteral("TIHATY <> '004' AND TIEDFL <> 0"),
        saleKey(order));
}

// Names match without regard to case, outer spaces or one leading @, so "@sHCMCD" is found as
// "SHCMCD". The first match wins, and a missing parameter gives an empty string, not an error.
QString parameter(const TProcParams& params, const QString& name)
{
    for (const TProcParam& p : params) {
        QString n = p.name.trimmed();
        if (n.startsWith(u'@'))
            n.remove(0, 1);
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return p.value.toString();
    }
    return {};
}

// prefix "A_" names the head office's parameters, "" the local twin's
// (whose sale key is "SH...").
TReturnOrder orderOf(const TProcParams& params, const QString& prefix)
{
    // For the head office both groups start with "A_", as in A_CMCD and A_RT_BUUT. For the local
    // call the sale's key becomes SHCMCD, while the return's values have no prefix, as in RT_BUUT.
    const QString key = prefix.isEmpty() ? QStringLiteral("SH") : prefix;
    const auto p = [&](const QString& name) { return parameter(params, name); };
    TReturnOrder order;
    order.sale = {p(key + "CMCD"), p(key + "BUUT"), p(key + "POID"), p(key + "DATE")};
    // A missing or non-numeric number becomes 0 here; whether such a sale exists is left to
    // checkReturnable.
    order.number = p(key + "NUMB").toInt();
    // The return takes its company from the sale, so no parameter names a second one.
    order.returning = {order.sale.cmcd, p(prefix + "RT_BUUT"), p(prefix + "RT_POID"), p(prefix + "RT_DATE")};
    order.work = p(key + "WORK");
    order.pgid = p(key + "PGID");
    order.cancels = ParseCancelledApprovals(p(prefix + "CANCELS"));
    order.time = p(prefix + "RT_TIME");
    return order;
}

// Doubles the apostrophes inside the text, as in an SQL literal: O'Neil becomes 'O''Neil', and the
// comma-separated list stays readable.
QString quoted(const QString& text)
{
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// StorePastSaleReturn reads the number from the column RT_NUMB, so this name must not change.
TRowSet numberRow(int number)
{
    return TRowSet({QStringLiteral("RT_NUMB")}, {{number}});
}

} // namespace

TStoredSale StoreSaleReturn(QSqlDatabase& db, const TReturnOrder& order, int firstNumber, const QString& barcode)
{
    TStoredSale stored;
    // Without a barcode the return is new and takes the next number, counted from firstNumber.
    // With one, the number was given out elsewhere and is taken from the barcode, so both places
    // know the return by the same number.
    if (barcode.isEmpty()) {
        stored.number = NextSaleNumber(db, order.returning, firstNumber);
    } else {
        stored.number = SaleNumberOfReceiptBarcode(order.returning, barcode);
        if (stored.number == 0)
            refuse(QStringLiteral("the receipt barcode \"%1\" is not one of this terminal and date").arg(barcode));
        // Has to come before checkReturnable, which would refuse the repeat as a sale returned
        // already. Leaving early also keeps the coupon and balance steps from being applied a
        // second time.
        if (storedBefore(db, order, stored.number, barcode)) {
            stored.barcode = barcode;
            stored.repeated = true;
            return stored;
        }
    }
    stored.barcode = ReceiptBarcode(order.returning.buut, order.returning.poid, order.returning.date, stored.number);
    checkReturnable(db, order);
    // One parameter list serves all three INSERT statements. They select from the sale's rows and
    // write under the return's key, so the original rows stay unchanged.
    RunStatements(db, QString::fromUtf8(kReturnRows),
                  {Param(QStringLiteral("CMCD"), order.sale.cmcd), Param(QStringLiteral("BUUT"), order.sale.buut),
                   Param(QStringLiteral("POID"), order.sale.poid), Param(QStringLiteral("DATE"), order.sale.date),
                   Param(QStringLiteral("NUMB"), order.number), Param(QStringLiteral("RT_BUUT"), order.returning.buut),
                   Param(QStringLiteral("RT_POID"), order.returning.poid),
                   Param(QStringLiteral("RT_DATE"), order.returning.date), Param(QStringLiteral("RT_NUMB"), stored.number),
                   Param(QStringLiteral("RT_YBAR"), stored.barcode),
                   // A caller that names no time returns now, not at the sale's hour.
                   Param(QStringLiteral("RT_TIME"),
                         order.time.isEmpty() ? Clock().now().toString(QStringLiteral("hhmmss")) : order.time),
                   Param(QStringLiteral("WORK"), order.work),
                   Param(QStringLiteral("PGID"), order.pgid)},
                  QString::fromLatin1(SaleReturnProcedure));
    // From here on the steps rely on the rows just inserted. The approvals are changed under the
    // return's key, the coupons under the sale's.
    keepCancelApprovals(db, order, stored.number);
    takeBackCoupons(db, order);
    // These three calls receive the return's key and number, not the sale's, and so must follow
    // the insertion of its negated rows.
    ApplyVoucherUse(db, order.returning, stored.number);
    ApplyMemberBalances(db, order.returning, stored.number);
    StampMemberBalances(db, order.returning, stored.number);
    return stored;
}

QString ReturnUploadText(const QString& barcode, const TReturnOrder& order)
{
    // The first seven values are written for every return. The sale number alone is unquoted,
    // because ReceiveReturnUpload demands a number in that place. The company is not in the text;
    // the receiver takes it from its key.
    QStringList values{quoted(barcode), quoted(order.sale.buut), quoted(order.sale.poid), quoted(order.sale.date),
                       QString::number(order.number), quoted(order.work), quoted(order.pgid)};
    const QString cancels = CancelledApprovalsText(order.cancels);
    // The values are told apart by position, so a time needs the cancellations before it even when
    // there are none. With no cancellations and the time 143000 the text ends in '','143000'; with
    // neither it stops after seven values.
    if (!cancels.isEmpty() || !order.time.isEmpty())
        values << quoted(cancels);
    if (!order.time.isEmpty())
        values << quoted(order.time);
    return QStringLiteral("RT|$") + values.join(u',');
}

// Looks at the tag only; the values behind it are checked in ReceiveReturnUpload.
bool IsReturnUploadText(const QString& text)
{
    return text.startsWith(QLatin1String("RT|$"));
}

void ReceiveReturnUpload(QSqlDatabase& db, const TSaleKey& key, const QString& text)
{
    const QVector<TBatchValue> v = ParseTaggedValues(text, u"RT|$");
    using K = TBatchValue::Kind;
    // The size is tested first, so the indexes that follow exist. Seven, eight and nine values are
    // accepted, matching what ReturnUploadText can write, and the optional ones are checked only
    // when present.
    if (v.size() < 7 || v.size() > 9 || v[0].kind != K::Text || v[1].kind != K::Text || v[2].kind != K::Text
        || v[3].kind != K::Text || v[4].kind != K::Number || v[5].kind != K::Text || v[6].kind != K::Text
        || (v.size() >= 8 && v[7].kind != K::Text) || (v.size() == 9 && v[8].kind != K::Text))
        refuse(QStringLiteral("the upload text is not a return's"));
    TReturnOrder order;
    order.sale = {key.cmcd, v[1].text, v[2].text, v[3].text};
    order.number = v[4].text.toInt();
    // The return's own key comes from the caller, not from the text. The barcode must then belong
    // to that terminal and date, or StoreSaleReturn refuses it.
    order.returning = key;
    order.work = v[5].text;
    order.pgid = v[6].text;
    if (v.size() >= 8)
        order.cancels = ParseCancelledApprovals(v[7].text);
    if (v.size() == 9)
        order.time = v[8].text;
    // With a barcode in the text, the number comes from it, and the first number passed here is
    // used only if the barcode is empty.
    StoreSaleReturn(db, order, kFirstOfflineSaleNumber, v[0].text);
}

TRowSet SaleReturnProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    // No barcode is passed, so each call counts as a new return, and a second one for the same
    // sale is refused.
    return numberRow(StoreSaleReturn(db, orderOf(params, QStringLiteral("A_")), kFirstSaleNumber).number);
}

TRowSet SaleReturnLocalProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const TReturnOrder order = orderOf(params, QString());
    const TStoredSale stored = StoreSaleReturn(db, order, kFirstOfflineSaleNumber);
    // Recorded only after the return is stored: a refused return throws before this line and
    // leaves nothing to upload, and the barcode is not known until the number has been given.
    RecordForUpload(db, order.returning, ReturnUploadText(stored.barcode, order));
    return numberRow(stored.number);
}
