/*
 * Defines the column lists of the open-order tables and converts values between the in-memory
 * tables and database columns. On the way out, RowValues builds the values in list order through
 * ColumnValue, and InsertSql builds the matching statement from the same list. On the way back,
 * SetFromColumn fills a field according to its type. Card numbers are encrypted by ColumnValue on
 * writing, but opening them again is a separate call to OpenCardNo.
 */
#include "records/OpenOrderColumns.h"

#include "config/InstallSettings.h"
#include "platform/Cipher.h"

#include <algorithm>
#include <stdexcept>

namespace OpenOrderColumns {

namespace {
// The literals below are joined without a separator, so each line but the last must end in a
// blank; otherwise STORECODE and FAV_STORE would merge into one name.
QStringList Names(const char* list)
{
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}
} // namespace

const QStringList kMst = Names(
    "FL_NO TBL_NO POS_NO SALE_SDT TBL_TYPE SALE_EDT MBR_PK MBR_NM MBR_CD CCLASS STORECODE "
    "FAV_STORE BIRTHDAY MARRY_DT STOCK PREPAY POINT PHONE TEL ADDRESS CPN_CNT SD_AMOUNT SD_CNT "
    "SD_LAST CUST_TYPE CUST_YEARS SALE_NO ROOT_NO CUST_CNT CUST_CNT2 CUST_CNT3 REFILL_CNT "
    "BILL_AMT TTAMT SLAMT VTAMT DCAMT SVAMT PTAMT STAMT PTSUM DCSUM DCMAX JOIN_ON JOIN_NB "
    "COMPUT_ON RECVAMT CHANGE PTNSUM NDCAMT ITMCNT NVAMT PPAMT PPEXT STEXT PTEXT CUTAMT RTAMT "
    "CHAMT OG_CMCD OG_BUUT OG_POID OG_DATE OG_NUMB RT_ON SALETYPE PTITM PTUSE LAST_OCNT PTTMP "
    "LAST_JSEQ RCVAMT2 PTONSUM ORAMT VIBRATIONBELL RESV_NO STORED_NO");

const QStringList kDtl = Names(
    "FL_NO TBL_NO POS_NO ITEM_IDX ITEM_SEQ ITEM_CODE ITEM_TYPE ITEM_NAME PARENTID ITEM_PRICE "
    "ITEM_PRICE1 ITEM_PRICE2 ITEM_PRICE3 ITEM_QTY DV_QTY DCAMT SV_On SVAMT DCP_ON DC_ON DC_RATIO "
    "DC_PRICE DC_AMT PT_ON PT_PRICE PT_RATIO PT_AMT VAT_ON INCVAT_ON COOK_ON SET_ON PACK_ON "
    "VOUCHER_ON VOUCHER_ST VOUCHER_ED VOUCHER_QTY CLOSE_NO SENT_SEQ SLAMT VTAMT TTAMT ITEM_NICK "
    "SECTION CASHER COOKTYPE SALE_FLAG ORD_DT JOINITEM_ON JOINITEM_CODE SERV_ON DISP_NAME "
    "COOKMSG_SEQ PTNDC CANCEL_ON USE_PT CPNODE CPCHON CKDATE TPSEQ TMSEQ RES_KC_CHK RES_LINE_CHK "
    "RES_KC_CFM");

const QStringList kSst = Names(
    "FL_NO TBL_NO POS_NO SEQ DATE TYPE COMPUT_ON SSTYPE CASHTYPE AMOUNT DCRATIO CARD_NO SSTDATE "
    "CARDAVIL APPROVAL_NO MDC_CODE MDC_NAME RTC_CODE RTC_NAME VANNM ADNB QTY BARCODE OK_SAVED "
    "OK_USED OK_CURR DVDT PTNSEQ PRICE VAT CNCLAPR OG_SEQ");

const QStringList kMmo = Names("FL_NO TBL_NO POS_NO SEQ CODE ITEM_IDX MMO SENTSEQ");

const QStringList kDcm = Names(
    "FL_NO TBL_NO POS_NO SEQ DPSEQ DPBIGO DPDAMT DPDCRT DPAMT DPOPTN DPMESU DPDOFL DPDCFL DPGUBN "
    "DPDTL DC_TOTAL DPCNT DPOCNT DPON DPSDFL DPADNB TIBUUT TIDATE TIHATY TISEQ DPIDX");

const QStringList kOrd = Names(
    "FL_NO TBL_NO POS_NO MODE TYPE ONAME OID OTEL OPHONE OZIP OADDR ODATE DNAME DTEL DPHONE DZIP "
    "DADDR DDATE MMO RCCNT RCCHILD RCALARM RCTARGET CASHER RCDT TG_BUUT SETT_CP");

} // namespace OpenOrderColumns

namespace {
// Marks a stored value as encrypted; changing it would make OpenCardNo return existing sealed
// values undecrypted.
const QString kSealMark = QStringLiteral("enc:");
} // namespace

QString SealCardNo(const QString& text)
{
    // Points, phone numbers and masked numbers pass as they are.
    const auto digits = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    // Digits are counted, not characters, so 16 digits split by dashes are still sealed, while a
    // text with 12 digits is not.
    if (digits < 13 || text.contains(u'*'))
        return text;
    return kSealMark + Encrypt(SystemCipherKey(), text);
}

// Values that SealCardNo let through carry no mark and come back unchanged.
QString OpenCardNo(const QString& stored)
{
    return stored.startsWith(kSealMark) ? Decrypt(SystemCipherKey(), stored.mid(kSealMark.size())) : stored;
}

// Gives the value to bind for one column; an empty QVariant stands for NULL.
QVariant ColumnValue(TVirtualTable& table, const TRecordView& row, const QString& column)
{
    if (row.IsNull(column))
        return {};
    // This must come before the switch on the type, or the card number would be returned as plain
    // text.
    if (column == kCardNoColumn)
        return SealCardNo(row.AsString(column));
    switch (table.FieldByName(column).DataType()) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
        return qlonglong(row.AsInteger(column));
    case TFieldType::Float:
        return row.AsFloat(column);
    case TFieldType::Currency:
        // PTEXT is written as an integer of whole won, unlike the other currency columns, which
        // are written as text.
        if (column.compare(QLatin1String("PTEXT"), Qt::CaseInsensitive) == 0)
            return qlonglong(row.AsCurrency(column).wholeWon());
        return row.AsCurrency(column).toText();
    case TFieldType::Boolean:
        return row.AsBoolean(column) ? 1 : 0;
    case TFieldType::DateTime: {
        const QDateTime dt = row.AsDateTime(column);
        // Milliseconds are written only when they are not zero: 10:15:30 stays as it is, and a
        // quarter second later gives 10:15:30.250.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case TFieldType::String:
        return row.AsString(column);
    }
    return {};
}

// The values come out in the order of the columns, so the same list must be given to InsertSql. An
// entry in fixed wins over the row, even when it is null, and its name must match in case.
QVariantList RowValues(TVirtualTable& table, const TRecordView& row, const QStringList& columns,
                       const QHash<QString, QVariant>& fixed)
{
    QVariantList values;
    values.reserve(columns.size());
    for (const QString& column : columns) {
        const auto it = fixed.constFind(column);
        values << (it != fixed.constEnd() ? *it : ColumnValue(table, row, column));
    }
    return values;
}

// Table T with columns A and B gives INSERT INTO T (A, B) VALUES (?, ?).
QString InsertSql(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The type of the receiving field picks the conversion, not that of the database column. A sealed
// card number is copied as stored.
void SetFromColumn(TField field, const TRowField& column)
{
    // NULL clears the field, so it stays distinct from 0 or an empty text.
    if (column.IsNull()) {
        field.Clear();
        return;
    }
    switch (field.DataType()) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
        field.SetValue(qlonglong(column.AsLargeInt()));
        break;
    case TFieldType::Float:
        field.SetAsFloat(column.AsFloat());
        break;
    case TFieldType::Currency:
        field.SetAsCurrency(column.AsCurrency());
        break;
    case TFieldType::Boolean:
        field.SetAsBoolean(column.AsBoolean());
        break;
    case TFieldType::DateTime:
        field.SetAsDateTime(column.AsDateTime());
        break;
    case TFieldType::String:
        field.SetAsString(column.AsString());
        break;
    }
}
