#include "records/GiftCertificateReceiver.h"

#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"
#include "records/SaleBatchReceiver.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace {

[[noreturn]] void refuse(int row, int position, const QString& what)
{
    throw SaleBatchError(
        QStringLiteral("gift certificates: row %1 value %2: %3").arg(row).arg(position).arg(what).toStdString());
}

// The values of one row, checked for their form.
class Row {
public:
    Row(const QVector<TBatchValue>& values, int number) : values_(values), number_(number) {}

    QString Text(int position) const
    {
        const TBatchValue& v = values_[position - 1];
        if (v.kind != TBatchValue::Kind::Text)
            refuse(number_, position, QStringLiteral("a quoted text is expected"));
        return v.text.isEmpty() ? QStringLiteral("") : v.text;   // '' is a text, not NULL
    }

    qlonglong Whole(int position) const
    {
        const TBatchValue& v = values_[position - 1];
        bool ok = false;
        const qlonglong n = v.kind == TBatchValue::Kind::Number ? v.text.toLongLong(&ok) : 0;
        if (!ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min())
            refuse(number_, position, QStringLiteral("a whole number is expected"));
        return n;
    }

    QString Date(int position) const
    {
        const QString date = Text(position);
        if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](QChar c) { return c.isDigit(); }))
            refuse(number_, position, QStringLiteral("the business date is not 8 digits"));
        return date;
    }

    // A day written as a bare number yyyyMMdd.
    QString Day(int position) const
    {
        const TBatchValue& v = values_[position - 1];
        if (v.kind != TBatchValue::Kind::Number || !QDate::fromString(v.text, QStringLiteral("yyyyMMdd")).isValid())
            refuse(number_, position, QStringLiteral("a day yyyymmdd is expected"));
        return v.text;
    }

    int Count() const { return int(values_.size()); }

private:
    const QVector<TBatchValue>& values_;
    int number_;
};

struct Certificate {
    QString cmcd, buut, bar, member, saleBarcode, poid, date, uid, pgid, kind, validFrom, validTo;
    QVariant rowNo;   // none on an event coupon's row
    qlonglong amount = 0, saleNumber = 0;
};

Certificate certificateOf(const QVector<TBatchValue>& values, int number)
{
    const Row r(values, number);
    Certificate c;
    c.cmcd = r.Text(1);
    c.buut = r.Text(2);
    const bool coupon = r.Count() == kEventCouponRowValues;
    if (coupon) {
        if (!r.Text(3).isEmpty())
            refuse(number, 3, QStringLiteral("an event coupon's row has an empty text here"));
        c.rowNo = QVariant(QMetaType::fromType<qlonglong>());
    } else {
        c.rowNo = r.Whole(3);
    }
    c.bar = r.Text(4);
    c.member = r.Text(5);
    c.amount = r.Whole(6);
    c.saleBarcode = r.Text(7);
    c.poid = r.Text(8);
    c.date = r.Date(9);
    c.saleNumber = r.Whole(10);
    c.uid = r.Text(11);
    c.pgid = r.Text(12);
    c.kind = r.Text(13);
    if (coupon) {
        c.validFrom = r.Day(14);
        c.validTo = r.Day(15);
    }
    return c;
}

[[noreturn]] void dbFail(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString text = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
    throw ProcedureError(
        QStringLiteral("%1: F4400: %2").arg(QLatin1String(GiftCertificateProcedure), text).toStdString());
}

qlonglong nextNumber(QSqlDatabase& db, const Certificate& c)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COALESCE(MAX(TISEQ), 0) + 1 FROM F4400 "
                             "WHERE TICMCD = ? AND TIBUUT = ? AND TIDATE = ? AND TIHATY = ?"));
    for (const QString& v : {c.cmcd, c.buut, c.date, c.kind})
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        dbFail(q);
    return q.value(0).toLongLong();
}

QVariant dayOrNull(const QString& day)
{
    return day.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(day);
}

// A certificate or coupon of a sale is recorded once, however often its row
// is sent (a retry after a lost answer, an upload sent again).
bool recordedBefore(QSqlDatabase& db, const Certificate& c)
{
    if (c.bar.isEmpty() || c.saleBarcode.isEmpty())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM F4400 WHERE TICMCD = ? AND TIHATY = ? AND TIBAR = ? AND TIYBAR = ?"));
    for (const QString& v : {c.cmcd, c.kind, c.bar, c.saleBarcode})
        q.addBindValue(v);
    if (!q.exec())
        dbFail(q);
    return q.next();
}

void insert(QSqlDatabase& db, const Certificate& c, const QString& now)
{
    if (recordedBefore(db, c))
        return;
    const qlonglong seq = nextNumber(db, c);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIADNB, TIAMT, TIYBAR, TIHPSQ, "
        "TIMEBUUT, TIPOID, TIMEDATE, TIMENUMB, TICHDA, TIWORK, TIPGID, TILADT, TISTDT, TIEDDT) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v :
         {QVariant(c.cmcd), QVariant(c.buut), QVariant(c.date), QVariant(c.kind), QVariant(seq), QVariant(c.bar),
          QVariant(c.member), QVariant(c.amount), QVariant(c.saleBarcode), c.rowNo, QVariant(c.buut),
          QVariant(c.poid), QVariant(c.date), QVariant(c.saleNumber), QVariant(c.uid), QVariant(c.uid),
          QVariant(c.pgid), QVariant(now), dayOrNull(c.validFrom), dayOrNull(c.validTo)})
        q.addBindValue(v);
    if (!q.exec())
        dbFail(q);
}

QString parameter(const TProcParams& params, const char* name)
{
    for (const TProcParam& p : params) {
        QString n = p.name.trimmed();
        if (n.startsWith(u'@'))
            n.remove(0, 1);
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return p.value.toString();
    }
    return {};
}

} // namespace

void ReceiveGiftCertificates(QSqlDatabase& db, const QString& text, bool forUpload)
{
    const QVector<QVector<TBatchValue>> rows = ParseGiftCertificateRows(text);
    QVector<Certificate> certificates;
    for (int n = 0; n < rows.size(); ++n)
        certificates << certificateOf(rows[n], n + 1);
    const QString now = Clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const Certificate& c : certificates)
        insert(db, c, now);
    if (forUpload) {
        const Certificate& first = certificates.front();
        RecordForUpload(db, {first.cmcd, first.buut, first.poid, first.date}, text);
    }
}

TRowSet GiftCertificateProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    ReceiveGiftCertificates(db, parameter(params, "a_para"), parameter(params, "A_UPLOAD") == u"1");
    return {};
}
