#include "records/SaleBatchReceiver.h"

#include "records/GiftCertificateReceiver.h"
#include "records/IssuedCouponUse.h"
#include "records/RowStoreUpload.h"
#include "records/SaleBatchFigures.h"
#include "records/SaleEffects.h"
#include "records/SaleReturnReceiver.h"
#include "records/SaleUploadReceiver.h"

#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void refuse(const QString& what)
{
    throw SaleBatchError(QStringLiteral("sale batch: %1").arg(what).toStdString());
}

// ---- Parser ----

const QHash<QString, int>& valueCounts()
{
    static const QHash<QString, int> counts{{QStringLiteral("MS"), 40}, {QStringLiteral("SS"), 26},
                                            {QStringLiteral("DT"), 24}, {QStringLiteral("DC"), 5},
                                            {QStringLiteral("CM"), 4},  {QStringLiteral("OD"), 23},
                                            {QStringLiteral("TN"), 30}};
    return counts;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    QVector<TBatchRecord> Records()
    {
        QVector<TBatchRecord> records;
        if (!at(u"MS|$"))
            fail(QStringLiteral("the text does not begin with \"MS|$\""));
        i_ += 4;
        records.push_back({QStringLiteral("MS"), {}});
        for (;;) {
            records.back().values.push_back(Value());
            if (i_ == s_.size())
                break;
            if (s_[i_] == u',') {
                ++i_;
                continue;
            }
            if (!at(u"|:"))
                fail(QStringLiteral("\",\" or \"|:\" expected"));
            checkCount(records.back());
            i_ += 2;
            records.push_back({Tag(), {}});
        }
        checkCount(records.back());
        return records;
    }

    // "YB|$", a quoted barcode and "|:"; the rest is the batch text.
    TSaleUpload Upload()
    {
        if (!at(u"YB|$"))
            fail(QStringLiteral("the upload text does not begin with \"YB|$\""));
        i_ += 4;
        if (!at(u"'"))
            fail(QStringLiteral("a quoted barcode expected"));
        TSaleUpload upload;
        upload.barcode = Quoted();
        if (!at(u"|:"))
            fail(QStringLiteral("\"|:\" expected"));
        upload.batchText = s_.mid(i_ + 2);
        return upload;
    }

    // The four characters of tag ("RT|$") and values separated by ",".
    QVector<TBatchValue> Tagged(QStringView tag)
    {
        if (!at(tag))
            fail(QStringLiteral("the text does not begin with \"%1\"").arg(tag));
        i_ += tag.size();
        QVector<TBatchValue> values{Value()};
        while (i_ < s_.size() && s_[i_] == u',') {
            ++i_;
            values.push_back(Value());
        }
        if (i_ != s_.size())
            fail(QStringLiteral("\",\" expected"));
        return values;
    }

    // "^" and 13 (or an event coupon's 15) values, repeated; at least one row.
    QVector<QVector<TBatchValue>> GiftRows()
    {
        QVector<QVector<TBatchValue>> rows;
        do {
            if (!at(u"^"))
                fail(QStringLiteral("\"^\" expected"));
            ++i_;
            QVector<TBatchValue> row{Value()};
            while (i_ < s_.size() && s_[i_] == u',') {
                ++i_;
                row.push_back(Value());
            }
            if (row.size() != kGiftRowValues && row.size() != kEventCouponRowValues)
                fail(QStringLiteral("gift-certificate row %1 has %2 values, not %3")
                         .arg(rows.size() + 1).arg(row.size()).arg(kGiftRowValues));
            rows.push_back(row);
        } while (i_ < s_.size());
        return rows;
    }

private:
    [[noreturn]] void fail(const QString& what) const { refuse(QStringLiteral("%1 at position %2").arg(what).arg(i_)); }

    bool at(QStringView literal) const { return QStringView(s_).mid(i_).startsWith(literal); }

    void checkCount(const TBatchRecord& r) const
    {
        const int expected = valueCounts().value(r.tag);
        if (r.values.size() != expected)
            fail(QStringLiteral("record %1 has %2 values, not %3").arg(r.tag).arg(r.values.size()).arg(expected));
    }

    QString Tag()
    {
        const QString tag = s_.mid(i_, 2);
        if (!valueCounts().contains(tag))
            fail(QStringLiteral("unknown record \"%1\"").arg(tag));
        i_ += 2;
        if (!at(u"|$"))
            fail(QStringLiteral("\"|$\" expected"));
        i_ += 2;
        return tag;
    }

    TBatchValue Value()
    {
        if (i_ == s_.size())
            fail(QStringLiteral("a value expected"));
        const QChar c = s_[i_];
        if (c == u'\'')
            return {TBatchValue::Kind::Text, Quoted()};
        if (c == u'-' || isDigit(c))
            return {TBatchValue::Kind::Number, Number()};
        if (QStringView(s_).mid(i_, 4).compare(u"NULL", Qt::CaseInsensitive) == 0) {
            i_ += 4;
            return {TBatchValue::Kind::Null, {}};
        }
        if (at(u":aiNumb")) {
            i_ += 7;
            return {TBatchValue::Kind::SaleNumber, {}};
        }
        fail(QStringLiteral("a value expected"));
    }

    QString Quoted()
    {
        QString text;
        ++i_;
        for (;;) {
            const qsizetype quote = s_.indexOf(u'\'', i_);
            if (quote < 0)
                fail(QStringLiteral("a quoted text without its end"));
            text += QStringView(s_).mid(i_, quote - i_);
            i_ = quote + 1;
            if (i_ < s_.size() && s_[i_] == u'\'') {
                text += u'\'';
                ++i_;
                continue;
            }
            return text;
        }
    }

    QString Number()
    {
        const qsizetype start = i_;
        if (s_[i_] == u'-')
            ++i_;
        digits();
        if (i_ < s_.size() && s_[i_] == u'.') {
            ++i_;
            digits();
        }
        if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == u'+' || s_[i_] == u'-'))
                ++i_;
            digits();
        }
        return s_.mid(start, i_ - start);
    }

    void digits()
    {
        const qsizetype start = i_;
        while (i_ < s_.size() && isDigit(s_[i_]))
            ++i_;
        if (i_ == start)
            fail(QStringLiteral("a digit expected"));
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// ---- Columns of each record ----

enum class Kind { Text, Int, Small, Float, Stamp, NotStored };

struct Column {
    const char* name;
    Kind kind;
};

using Columns = std::vector<Column>;

constexpr Kind T = Kind::Text, I = Kind::Int, S = Kind::Small, F = Kind::Float, D = Kind::Stamp;

const Columns kHeader{
    {"SHPNTY", T}, {"SHWEAT", T}, {"SHJUMU", T}, {"SHGAMT", I}, {"SHTAX", I}, {"SHAMT", I}, {"SHKAMT", I},
    {"SHBAMT", I}, {"SHDAMT", I}, {"SHSAMT", I}, {"SHCUAT", I}, {"SHPERC", F}, {"SHBONG", I}, {"SHBMNY", I},
    {"SHKSRM", I}, {"SHNAMT", I}, {"SHADNB", T}, {"SHTXGU", T}, {"SHGOTY", T}, {"SHGOAG", T}, {"SHJPOI", I},
    {"SHPJAN", I}, {"SHSJAN", I}, {"SHMJAN", I}, {"SHFLR", S}, {"SHTANB", S}, {"SHFCNT", I}, {"SHMCNT", I},
    {"SHCCNT", I}, {"SHENDT", T}, {"SHENTM", T}, {"SHTODT", T}, {"SHTOTM", T}, {"SHMEBUUT", T},
    {"SHMEPOID", T}, {"SHMEDATE", T}, {"SHMENUMB", I}, {"SHWORK", T}, {"SHPGID", T},
    {"OPTION", Kind::NotStored}};

const Columns kPayment{
    {"SSSIFL", S}, {"SSGUBN", T}, {"SSKYTY", T}, {"SSSYTY", T}, {"SSCARD1", T}, {"SSCARD2", T},
    {"SSAMT", I},  {"SSDCRT", F}, {"SSSYDT", T}, {"SSYUKI", T}, {"SSHAKI", I},  {"SSYINB", T},
    {"SSBACD", T}, {"SSMECD", T}, {"SSMENM", T}, {"SSBANM", T}, {"SSDANB", T},  {"SSADNB", T},
    {"SSMESU", I}, {"SSBAR", T},  {"SSOKJU", I}, {"SSOKSA", I}, {"SSOKJA", I},  {"SSSEQ1", I},
    {"SSWORK", T}, {"SSPGID", T}};

const Columns kLine{
    {"SDITNB", T}, {"SDUNIT", T}, {"SDQTY", F},  {"SDIQTY", F}, {"SDPRC", I},  {"SDPRC1", I},
    {"SDPRC2", I}, {"SDPRC3", I}, {"SDGAMT", I}, {"SDTAX", I},  {"SDAMT", I},  {"SDDAMT", I},
    {"SDSAMT", I}, {"SDCUQY", F}, {"SDCUAT", I}, {"SDKSGU", T}, {"SDGUBN", T}, {"SDJORI", T},
    {"SDPSRT", F}, {"SDOCFL", S}, {"SDMCDT", D}, {"SDHERS", T}, {"SDWORK", T}, {"SDPGID", T}};

const Columns kShare{{"CMHPSQ", I}, {"CMCUQY", F}, {"CMCUAT", I}, {"CMWORK", T}, {"CMPGID", T}};

const Columns kMemo{{"KMJUME", T}, {"KMBIGO", T}, {"KMWORK", T}, {"KMPGID", T}};

const Columns kOrder{
    {"OBJUMU", T}, {"OBJUPE", T}, {"OBJUTL", T}, {"OBJUMB", T}, {"OBRPER", T}, {"OBTEL", T},
    {"OBMOBI", T}, {"OBZIP", T},  {"OBADDR", T}, {"OBEDFL", S}, {"OBJUGU", T}, {"OBSUJI", T},
    {"OBJBDT", T}, {"OBJBTM", T}, {"OBYEDT", T}, {"OBYETM", T}, {"OBCNT", S},  {"OBYTNB", T},
    {"OBFLAG", S}, {"OBYMSG", S}, {"OBBIGO", T}, {"OBWORK", T}, {"OBPGID", T}};

const Columns kPattern{
    {"TIBUUT", T},   {"TIDATE", T},  {"TIHATY", T},   {"TISEQ", I},   {"TIBAR", T},    {"TIBASA", T},
    {"TIFOFL", S},   {"TICHDATE", D}, {"TIIBDATE", D}, {"TIADNB", T},  {"TIAMT", I},    {"TIDCRT", F},
    {"TIMESU", I},   {"TIRESA", T},  {"TISUNG", T},   {"TISTDT", T},  {"TIEDDT", T},   {"TIBIGO", T},
    {"TIEDFL", S},   {"TIYBAR", T},  {"TIHPSQ", I},   {"TIMEBUUT", T}, {"TIPOID", T},  {"TIMEDATE", T},
    {"TIMENUMB", I}, {"TICHDA", T},  {"TINPOI", I},   {"TIWORK", T},  {"TIPGID", T},
    {"TIOPTN", Kind::NotStored}};

QString dateTimeText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// "" (an empty date: 1 January 1900), "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss".
QDateTime stampOf(const QString& text)
{
    if (text.isEmpty())
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    for (const QString& form : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd hh:mm:ss")}) {
        const QDateTime dt = QDateTime::fromString(text, form);
        if (dt.isValid())
            return dt;
    }
    return {};
}

// The statement that inserts a record's stored columns after the given
// leading columns, with an optional tail ("ON CONFLICT ...").
QString insertSql(const char* table, const QStringList& leading, const Columns& columns, const QString& tail = {})
{
    QStringList names = leading;
    for (const Column& c : columns) {
        if (c.kind != Kind::NotStored)
            names << QLatin1String(c.name);
    }
    QStringList marks;
    marks.fill(QStringLiteral("?"), names.size());
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
        .arg(QLatin1String(table), names.join(u','), marks.join(u','), tail.isEmpty() ? QString() : u' ' + tail);
}

class Writer {
public:
    Writer(QSqlDatabase& db, const TSaleKey& key) : db_(db), key_(key), now_(dateTimeText(Clock().now())) {}

    TStoredSale Store(const QVector<TBatchRecord>& records, int firstNumber, const QString& barcode)
    {
        checkOrder(records);
        if (barcode.isEmpty()) {
            sale_.number = NextSaleNumber(db_, key_, firstNumber);
            sale_.barcode = ReceiptBarcode(key_.buut, key_.poid, key_.date, sale_.number);
        } else {
            sale_.number = SaleNumberOfReceiptBarcode(key_, barcode);
            if (sale_.number == 0)
                refuse(QStringLiteral("the receipt barcode \"%1\" is not one of this terminal and date").arg(barcode));
            sale_.barcode = barcode;
            if (storedBefore(records.front())) {
                sale_.repeated = true;
                remember();
                return sale_;
            }
        }
        for (int n = 0; n < records.size(); ++n) {
            record_ = n + 1;
            write(records[n]);
        }
        remember();
        return sale_;
    }

    // The stored sale of the barcode written again from the records: its
    // rows are replaced whole, so the same text sent twice leaves the same
    // rows. Like the row store's writing of a stored sale, it is of kind
    // "006", its patterns stay as they were recorded with the sale, and
    // nothing else moves (balances, certificates, the terminal's last sale).
    TStoredSale Replace(QVector<TBatchRecord> records, const QString& barcode)
    {
        checkOrder(records);
        sale_.number = SaleNumberOfReceiptBarcode(key_, barcode);
        if (sale_.number == 0)
            refuse(QStringLiteral("the receipt barcode \"%1\" is not one of the sale's terminal and date").arg(barcode));
        sale_.barcode = barcode;
        QSqlQuery& stored = prepared(QStringLiteral("SELECT SHYBAR FROM F4100 WHERE SHCMCD = ? AND SHBUUT = ? "
                                                    "AND SHPOID = ? AND SHDATE = ? AND SHNUMB = ?"),
                                     QStringLiteral("F4100"));
        for (const QVariant& v : saleKeyValues({}))
            stored.addBindValue(v);
        if (!stored.exec())
            dbFail(QStringLiteral("F4100"), stored);
        if (stored.next() && stored.value(0).toString().trimmed() != barcode)
            refuse(QStringLiteral("the stored sale %1 carries another barcode than \"%2\"").arg(sale_.number).arg(barcode));
        // Payment rows stay, as the row store keeps them: a row of the text
        // goes in when no stored row has its kind, approval and amount (an
        // order's deposit, which a restored bill carries apart, is kept).
        QSqlQuery& paid = prepared(QStringLiteral("SELECT SSKYTY, SSYINB, SSAMT, SSSEQ FROM F4102 WHERE SSCMCD = ? "
                                                  "AND SSBUUT = ? AND SSPOID = ? AND SSDATE = ? AND SSNUMB = ?"),
                                   QStringLiteral("F4102"));
        for (const QVariant& v : saleKeyValues({}))
            paid.addBindValue(v);
        if (!paid.exec())
            dbFail(QStringLiteral("F4102"), paid);
        QStringList storedPayments;
        while (paid.next()) {
            storedPayments << paymentMark(paid.value(0), paid.value(1), paid.value(2));
            payments_ = std::max(payments_, paid.value(3).toInt());
        }
        for (const char* table : {"F4100:SH", "F4101:SD", "F4105:CM", "F4106:KM", "F4104:OB"}) {
            const QString name = QString::fromLatin1(table).section(u':', 0, 0);
            const QString p = QString::fromLatin1(table).section(u':', 1, 1);
            QSqlQuery& q = prepared(QStringLiteral("DELETE FROM %1 WHERE %2CMCD = ? AND %2BUUT = ? AND %2POID = ? "
                                                   "AND %2DATE = ? AND %2NUMB = ?")
                                        .arg(name, p),
                                    name);
            for (const QVariant& v : saleKeyValues({}))
                q.addBindValue(v);
            if (!q.exec())
                dbFail(name, q);
        }
        records.front().values[0] = TBatchValue{TBatchValue::Kind::Text, QStringLiteral("006")};
        for (int n = 0; n < records.size(); ++n) {
            record_ = n + 1;
            if (records[n].tag == u"SS") {
                const QVariantList v = bound(records[n], kPayment);
                if (storedPayments.removeOne(paymentMark(v[2], v[11], v[6])))
                    continue;
            }
            if (records[n].tag != u"TN")
                write(records[n]);
        }
        return sale_;
    }

    static QString paymentMark(const QVariant& kind, const QVariant& approval, const QVariant& amount)
    {
        return kind.toString().trimmed() + u'|' + approval.toString().trimmed() + u'|'
               + QString::number(amount.toLongLong());
    }

private:
    static void checkOrder(const QVector<TBatchRecord>& records)
    {
        int orders = 0;
        bool line = false;
        for (int n = 1; n < records.size(); ++n) {
            const QString& tag = records[n].tag;
            if (tag == u"MS")
                refuse(QStringLiteral("record %1 is a second header").arg(n + 1));
            if (tag == u"OD" && ++orders > 1)
                refuse(QStringLiteral("record %1 is a second order").arg(n + 1));
            if (tag == u"DC" && !line)
                refuse(QStringLiteral("record %1 is a discount share without a line").arg(n + 1));
            line = line || tag == u"DT";
        }
    }

    // The statements are made once: a sale has many records, the server many sales.
    void write(const TBatchRecord& r)
    {
        const QString& tag = r.tag;
        if (tag == u"MS") {
            static const QString sql = insertSql(
                "F4100",
                {QStringLiteral("SHCMCD"), QStringLiteral("SHBUUT"), QStringLiteral("SHPOID"), QStringLiteral("SHDATE"),
                 QStringLiteral("SHNUMB"), QStringLiteral("SHYEAR"), QStringLiteral("SHMONTH"), QStringLiteral("SHTIME"),
                 QStringLiteral("SHYBAR"), QStringLiteral("SHLADT")},
                kHeader);
            exec(sql, QStringLiteral("F4100"),
                 {key_.cmcd, key_.buut, key_.poid, key_.date, sale_.number, key_.date.left(4), key_.date.left(6),
                  r.values[32].text, sale_.barcode, now_},
                 kHeader, r);
            // A return names the sale it returns: that sale's coupons it may free.
            if (!r.values[35].text.isEmpty())
                returned_ = {r.values[33].text, r.values[34].text, r.values[35].text, r.values[36].text.toLongLong()};
        } else if (tag == u"SS") {
            static const QString sql = insertSql("F4102", saleKeyColumns("SS", {"SSSEQ", "SSLADT"}), kPayment);
            exec(sql, QStringLiteral("F4102"), saleKeyValues({++payments_, now_}), kPayment, r);
        } else if (tag == u"DT") {
            line_ = ++lines_;
            static const QString sql = insertSql("F4101", saleKeyColumns("SD", {"SDSEQ", "SDLADT"}), kLine);
            exec(sql, QStringLiteral("F4101"), saleKeyValues({line_, now_}), kLine, r);
        } else if (tag == u"DC") {
            // One share per line and pattern: a repeated pattern adds to it.
            static const QString sql = insertSql(
                "F4105", saleKeyColumns("CM", {"CMSEQ", "CMLADT"}), kShare,
                QStringLiteral("ON CONFLICT (CMCMCD, CMBUUT, CMPOID, CMDATE, CMNUMB, CMSEQ, CMHPSQ) DO UPDATE SET "
                               "CMCUQY = F4105.CMCUQY + excluded.CMCUQY, CMCUAT = F4105.CMCUAT + excluded.CMCUAT"));
            exec(sql, QStringLiteral("F4105"), saleKeyValues({line_, now_}), kShare, r);
        } else if (tag == u"CM") {
            static const QString sql = insertSql("F4106", saleKeyColumns("KM", {"KMSEQ", "KMSEQ1", "KMLADT"}), kMemo);
            exec(sql, QStringLiteral("F4106"), saleKeyValues({line_, ++memos_[line_], now_}), kMemo, r);
        } else if (tag == u"OD") {
            static const QString sql = insertSql("F4104", saleKeyColumns("OB", {"OBLADT"}), kOrder);
            exec(sql, QStringLiteral("F4104"), saleKeyValues({now_}), kOrder, r);
        } else {
            writePattern(r);
        }
    }

    // A coupon issued before (TIHATY and TISEQ given) is marked by the sale
    // that used it, or returned it (IssuedCouponUse.h); any other pattern
    // gets a row of its own, numbered after the last of its store, date and
    // kind.
    void writePattern(const TBatchRecord& r)
    {
        static const QStringList leading{QStringLiteral("TICMCD"), QStringLiteral("TILADT")};
        const QVariantList values = bound(r, kPattern);
        const auto another = [&](int store) {
            return !values[store].toString().isEmpty() && values[store].toString() != key_.buut;
        };
        // The sale that used it is the caller's own.
        if (another(21))
            refuse(QStringLiteral("record %1 (TN) names another store than the sale's").arg(record_));
        const QString haty = values[2].toString();
        const qlonglong seq = values[3].toLongLong();
        if (!haty.isEmpty() && seq > 0) {
            if (MarkIssuedCoupon(db_, couponMark(values), record_))
                return;
            // A coupon of another store (the head office issues coupons for
            // every store) is one that exists: it is marked, never made.
            if (another(0))
                refuse(QStringLiteral("record %1 (TN) names a coupon of another store that was never issued")
                           .arg(record_));
            static const QString sql = insertSql("F4400", leading, kPattern);
            exec(sql, QStringLiteral("F4400"), {key_.cmcd, now_}, kPattern, values);
            return;
        }
        if (another(0))
            refuse(QStringLiteral("record %1 (TN) names another store than the sale's").arg(record_));
        QSqlQuery& q = prepared(QStringLiteral("SELECT COALESCE(MAX(TISEQ), 0) + 1 FROM F4400 "
                                               "WHERE TICMCD = ? AND TIBUUT = ? AND TIDATE = ? AND TIHATY = ?"),
                                QStringLiteral("F4400"));
        for (const QVariant& v : {QVariant(key_.cmcd), values[0], values[1], values[2]})
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            dbFail(QStringLiteral("F4400"), q);
        QVariantList numbered = values;
        numbered[3] = q.value(0).toLongLong();
        static const QString sql = insertSql("F4400", leading, kPattern);
        exec(sql, QStringLiteral("F4400"), {key_.cmcd, now_}, kPattern, numbered);
    }

    TCouponMark couponMark(const QVariantList& values) const
    {
        TCouponMark mark{key_.cmcd, {values[0], values[1], values[2], values[3]}, {}, returned_};
        for (const int c : {18, 19, 20, 21, 22, 23, 24, 25, 27, 28})
            mark.marks << values[c];
        mark.marks << now_;
        return mark;
    }

    static QStringList saleKeyColumns(const char* prefix, std::initializer_list<const char*> more)
    {
        QStringList names;
        for (const char* part : {"CMCD", "BUUT", "POID", "DATE", "NUMB"})
            names << QLatin1String(prefix) + QLatin1String(part);
        for (const char* name : more)
            names << QLatin1String(name);
        return names;
    }

    QVariantList saleKeyValues(const QVariantList& more) const
    {
        return QVariantList{key_.cmcd, key_.buut, key_.poid, key_.date, sale_.number} + more;
    }

    // Runs sql (insertSql's) with the leading values and the record's stored ones.
    void exec(const QString& sql, const QString& table, const QVariantList& leadingValues, const Columns& columns,
              const TBatchRecord& r)
    {
        exec(sql, table, leadingValues, columns, bound(r, columns));
    }

    void exec(const QString& sql, const QString& table, const QVariantList& leadingValues, const Columns& columns,
              const QVariantList& values)
    {
        QSqlQuery& q = prepared(sql, table);
        for (const QVariant& v : leadingValues)
            q.addBindValue(v);
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].kind != Kind::NotStored)
                q.addBindValue(values[int(c)]);
        }
        if (!q.exec())
            dbFail(table, q);
        q.finish();
    }

    // Prepared once per runner (see KeptStatement); table names it in errors.
    QSqlQuery& prepared(const QString& sql, const QString& table)
    {
        auto it = queries_.find(sql);
        if (it == queries_.end()) {
            auto q = std::make_unique<KeptStatement>(db_, sql);
            if (!q->Prepared())
                dbFail(table, q->Query());
            it = queries_.emplace(sql, std::move(q)).first;
        }
        return it->second->Query();
    }

    [[noreturn]] void dbFail(const QString& table, const QSqlQuery& q) const
    {
        const QSqlError e = q.lastError();
        const QString text = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
        throw ProcedureError(QStringLiteral("%1: record %2 (%3): %4")
                                 .arg(QLatin1String(SaleBatchProcedure))
                                 .arg(record_)
                                 .arg(table, text)
                                 .toStdString());
    }

    // The record's values as bound to its columns (NotStored ones too, as
    // placeholders of their position).
    QVariantList bound(const TBatchRecord& r, const Columns& columns) const
    {
        QVariantList values;
        for (size_t c = 0; c < columns.size(); ++c)
            values << value(r.values[int(c)], columns[c], int(c) + 1);
        return values;
    }

    QVariant value(const TBatchValue& v, const Column& c, int position) const
    {
        const auto wrong = [&](const QString& what) {
            refuse(QStringLiteral("record %1 value %2 (%3): %4").arg(record_).arg(position).arg(QLatin1String(c.name), what));
        };
        if (c.kind == Kind::NotStored || v.kind == TBatchValue::Kind::Null)
            return {};
        switch (c.kind) {
        case Kind::Text:
            if (v.kind != TBatchValue::Kind::Text)
                wrong(QStringLiteral("a quoted text is expected"));
            if (qstrcmp(c.name, "TIYBAR") == 0 && v.text == u":aiYBar")
                return sale_.barcode;
            return v.text.isEmpty() ? QStringLiteral("") : v.text;   // '' is a text, not NULL
        case Kind::Int:
        case Kind::Small: {
            if (v.kind == TBatchValue::Kind::SaleNumber)
                return qlonglong(sale_.number);
            bool ok = false;
            const qlonglong n = v.kind == TBatchValue::Kind::Number ? v.text.toLongLong(&ok) : 0;
            const qlonglong limit = c.kind == Kind::Small ? std::numeric_limits<qint16>::max()
                                                          : std::numeric_limits<qint32>::max();
            if (!ok)
                wrong(QStringLiteral("a whole number is expected"));
            if (n > limit || n < -limit - 1)
                wrong(QStringLiteral("the number is out of range"));
            return n;
        }
        case Kind::Float: {
            bool ok = false;
            const double d = v.kind == TBatchValue::Kind::Number ? v.text.toDouble(&ok) : 0.0;
            if (!ok || !std::isfinite(d))
                wrong(QStringLiteral("a number is expected"));
            return d;
        }
        case Kind::Stamp: {
            const QDateTime dt = v.kind == TBatchValue::Kind::Text ? stampOf(v.text) : QDateTime();
            if (!dt.isValid())
                wrong(QStringLiteral("a date is expected"));
            return dateTimeText(dt);
        }
        case Kind::NotStored:
            break;
        }
        return {};
    }

    // True when the sale's number is stored already with this header's start
    // (values 30 and 31); refused when it is stored with another start.
    bool storedBefore(const TBatchRecord& header)
    {
        QSqlQuery& q = prepared(QStringLiteral("SELECT SHENDT, SHENTM FROM F4100 WHERE SHCMCD = ? AND SHBUUT = ? "
                                               "AND SHPOID = ? AND SHDATE = ? AND SHNUMB = ?"),
                                QStringLiteral("F4100"));
        for (const QVariant& v : {QVariant(key_.cmcd), QVariant(key_.buut), QVariant(key_.poid), QVariant(key_.date),
                                  QVariant(sale_.number)})
            q.addBindValue(v);
        if (!q.exec())
            dbFail(QStringLiteral("F4100"), q);
        if (!q.next())
            return false;
        const QString day = header.values[29].text, time = header.values[30].text;
        if (q.value(0).toString().trimmed() != day || q.value(1).toString().trimmed() != time)
            refuse(QStringLiteral("the receipt barcode \"%1\" ").arg(sale_.barcode) + QLatin1String(kBarcodeTakenText));
        return true;
    }

    // The terminal's last stored sale, for the read-back.
    void remember()
    {
        QSqlQuery& q = prepared(
            QStringLiteral("INSERT INTO F4113 (F4113CMCD, f4113BUUT, f4113POID, f4113barcode, f4113numb) "
                           "VALUES (?, ?, ?, ?, ?) ON CONFLICT (F4113CMCD, f4113BUUT, f4113POID) DO UPDATE SET "
                           "f4113barcode = excluded.f4113barcode, f4113numb = excluded.f4113numb"),
            QStringLiteral("F4113"));
        for (const QVariant& v : {QVariant(key_.cmcd), QVariant(key_.buut), QVariant(key_.poid),
                                  QVariant(sale_.barcode), QVariant(sale_.number)})
            q.addBindValue(v);
        if (!q.exec())
            dbFail(QStringLiteral("F4113"), q);
    }

    QSqlDatabase& db_;
    QVariantList returned_;
    TSaleKey key_;
    QString now_;
    TStoredSale sale_;
    int record_ = 0;
    int payments_ = 0, lines_ = 0, line_ = 0;
    QHash<int, int> memos_;   // memos filed so far under each line
    std::map<QString, std::unique_ptr<KeptStatement>> queries_;
};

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

}  // namespace

QVector<TBatchRecord> ParseSaleBatch(const QString& text)
{
    return Parser(text).Records();
}

QVector<QVector<TBatchValue>> ParseGiftCertificateRows(const QString& text)
{
    return Parser(text).GiftRows();
}

QString ReceiptBarcode(const QString& buut, const QString& poid, const QString& date, int number)
{
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), isDigit))
        refuse(QStringLiteral("the business date \"%1\" is not 8 digits").arg(date));
    if (number < 1 || number > 9999)
        refuse(QStringLiteral("sale number %1 does not fit the receipt barcode").arg(number));
    return buut + poid + date.mid(2) + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

int SaleNumberOfReceiptBarcode(const TSaleKey& key, const QString& barcode)
{
    bool ok = false;
    const int number = barcode.right(4).toInt(&ok);
    if (!ok || number < 1)
        return 0;
    try {
        return ReceiptBarcode(key.buut, key.poid, key.date, number) == barcode ? number : 0;
    } catch (const SaleBatchError&) {
        return 0;
    }
}

namespace {

// Runs one statement of the number procedure with values bound in order; the
// query, positioned before its first row.
void RunNumberStatement(KeptStatement& statement, const QVariantList& values)
{
    QSqlQuery& q = statement.Query();
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!statement.Prepared() || !q.exec()) {
        const QSqlError e = q.lastError();
        throw ProcedureError(QStringLiteral("%1: %2").arg(QLatin1String(SaleBatchProcedure), e.text()).toStdString());
    }
}

} // namespace

int NextSaleNumber(QSqlDatabase& db, const TSaleKey& key, int firstNumber)
{
    // The head office's own numbers stay below the offline ones, which an
    // upload brings in later under the numbers they were printed with.
    const bool headOffice = firstNumber < kFirstOfflineSaleNumber;
    KeptStatement stored(db, QStringLiteral("SELECT COALESCE(MAX(SHNUMB), 0) + 1 FROM F4100 "
                                            "WHERE SHCMCD = ? AND SHBUUT = ? AND SHPOID = ? AND SHDATE = ?%1")
                                 .arg(headOffice ? QStringLiteral(" AND SHNUMB < ?") : QString()));
    QVariantList values{key.cmcd, key.buut, key.poid, key.date};
    if (headOffice)
        values << kFirstOfflineSaleNumber;
    RunNumberStatement(stored, values);
    QSqlQuery& q = stored.Query();
    const int afterStored = q.next() ? q.value(0).toInt() : 1;

    // A number handed out stays taken whether or not a sale was stored under
    // it yet: a bill whose store arrives late keeps its number, and the next
    // bill gets the one after. The update locks the range's row until the
    // caller's transaction ends, so two requests never take one number.
    const QVariantList range{key.cmcd, key.buut, key.poid, key.date, firstNumber};
    KeptStatement add(db, QStringLiteral("INSERT INTO SALE_NUMB_TAKEN (CMCD, BUUT, POID, SDATE, FIRST_NUMB, LAST_NUMB) "
                                         "VALUES (?, ?, ?, ?, ?, 0) ON CONFLICT DO NOTHING"));
    RunNumberStatement(add, range);
    const int floor = std::max(afterStored, firstNumber);
    KeptStatement take(db, QStringLiteral("UPDATE SALE_NUMB_TAKEN SET LAST_NUMB = CASE WHEN LAST_NUMB + 1 > ? "
                                          "THEN LAST_NUMB + 1 ELSE ? END WHERE CMCD = ? AND BUUT = ? AND POID = ? "
                                          "AND SDATE = ? AND FIRST_NUMB = ?"));
    RunNumberStatement(take, QVariantList{floor, floor} + range);
    KeptStatement taken(db, QStringLiteral("SELECT LAST_NUMB FROM SALE_NUMB_TAKEN WHERE CMCD = ? AND BUUT = ? "
                                           "AND POID = ? AND SDATE = ? AND FIRST_NUMB = ?"));
    RunNumberStatement(taken, range);
    QSqlQuery& t = taken.Query();
    const int number = t.next() ? t.value(0).toInt() : floor;
    if (headOffice && number >= kFirstOfflineSaleNumber)
        refuse(QStringLiteral("the terminal has no sale number left on %1").arg(key.date));
    return number;
}

TStoredSale ReceiveSaleBatch(QSqlDatabase& db, const TSaleKey& key, const QString& text, int firstNumber,
                             const QString& barcode)
{
    const QVector<TBatchRecord> records = ParseSaleBatch(text);
    ReceiptBarcode(key.buut, key.poid, key.date, 1);   // refuses a bad date before anything is written
    const TStoredSale sale = Writer(db, key).Store(records, firstNumber, barcode);
    if (!sale.repeated) {
        RefuseSecondReturn(db, key, sale.number);
        ApplyVoucherUse(db, key, sale.number);
        // The store option: a member's sale moves the balances (a restored
        // sale stored again has moved them before).
        if (records.front().values.back().text == u"1")
            ApplyMemberBalances(db, key, sale.number);
    }
    return sale;
}

TStoredSale ReplaceStoredSale(QSqlDatabase& db, const TSaleKey& key, const QString& text, const QString& barcode)
{
    const QVector<TBatchRecord> records = ParseSaleBatch(text);
    ReceiptBarcode(key.buut, key.poid, key.date, 1);   // refuses a bad date before anything is written
    return Writer(db, key).Replace(records, barcode);
}

QString SaleUploadText(const QString& barcode, const QString& batchText)
{
    QString quoted = barcode;
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("YB|$'") + quoted + QStringLiteral("'|:") + batchText;
}

TSaleUpload ParseSaleUploadText(const QString& text)
{
    return Parser(text).Upload();
}

QVector<TBatchValue> ParseTaggedValues(const QString& text, QStringView tag)
{
    return Parser(text).Tagged(tag);
}

void RecordForUpload(QSqlDatabase& db, const TSaleKey& key, const QString& data)
{
    KeptStatement statement(db, QStringLiteral("INSERT INTO TBLSALELOG (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA, TLLADT) "
                             "VALUES (?, ?, ?, ?, (SELECT COALESCE(MAX(TLNUMB), 0) + 1 FROM TBLSALELOG "
                             "WHERE TLCMCD = ? AND TLBUUT = ? AND TLDATE = ? AND TLPOID = ?), ?, ?)"));
    QSqlQuery& q = statement.Query();
    int i = 0;
    for (const QVariant& v : {QVariant(key.cmcd), QVariant(key.buut), QVariant(key.date), QVariant(key.poid),
                              QVariant(key.cmcd), QVariant(key.buut), QVariant(key.date), QVariant(key.poid),
                              QVariant(data), QVariant(dateTimeText(Clock().now()))})
        q.bindValue(i++, v);
    if (!statement.Prepared() || !q.exec()) {
        const QSqlError e = q.lastError();
        throw ProcedureError(QStringLiteral("TBLSALELOG: %1").arg(e.text()).toStdString());
    }
}

namespace {

TSaleKey KeyOf(const TProcParams& params)
{
    return {parameter(params, "CMCD"), parameter(params, "BUUT"), parameter(params, "POID"), parameter(params, "DATE")};
}

TRowSet NumberRow(const TSaleKey& key, int number)
{
    return TRowSet({QStringLiteral("barcode"), QStringLiteral("sqno")},
                   {{ReceiptBarcode(key.buut, key.poid, key.date, number), number}});
}

} // namespace

TRowSet SaleBatchProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const TSaleKey key = KeyOf(params);
    const QString text = parameter(params, "SQL");
    CheckSaleBatchFigures(key.date, text);
    ReceiveSaleBatch(db, key, text, kFirstSaleNumber, parameter(params, "YBAR"));
    return {};
}

TRowSet SaleBatchLocalProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const TSaleKey key = KeyOf(params);
    const QString text = parameter(params, "SQL");
    const TStoredSale sale = ReceiveSaleBatch(db, key, text, kFirstOfflineSaleNumber, parameter(params, "YBAR"));
    if (!sale.repeated)
        RecordForUpload(db, key, SaleUploadText(sale.barcode, text));
    return {};
}

TRowSet SaleNumberProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const TSaleKey key = KeyOf(params);
    return NumberRow(key, NextSaleNumber(db, key, kFirstSaleNumber));
}

TRowSet SaleNumberLocalProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const TSaleKey key = KeyOf(params);
    return NumberRow(key, NextSaleNumber(db, key, kFirstOfflineSaleNumber));
}

void RegisterSaleBatchReceiver()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleBatchProcedure), SaleBatchProcedureCall);
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleBatchLocalProcedure), SaleBatchLocalProcedureCall);
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleNumberProcedure), SaleNumberProcedureCall);
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleNumberLocalProcedure), SaleNumberLocalProcedureCall);
    // One name: the head office's and the local twin's differ only in case.
    ProcedureRunner::RegisterNative(QString::fromLatin1(GiftCertificateProcedure), GiftCertificateProcedureCall);
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleReturnProcedure), SaleReturnProcedureCall);
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleReturnLocalProcedure), SaleReturnLocalProcedureCall);
    ProcedureRunner::RegisterNative(QString::fromLatin1(RowStoreUploadLocalProcedure), RowStoreUploadLocalProcedureCall);
    RegisterSaleUploadReceiver();
}
