/*
 * Lists the tables that still hold an order, asks the staff about them and logs the ones deleted.
 * ReadOpenTables reads headers and lines in two queries and matches them in memory by floor and
 * table. ConfirmOpenTables hands that list out, and LogDeletedTables works from such a list alone,
 * so it has to be read before the tables are emptied.
 */
#include "records/OpenTables.h"

#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "platform/PosDialog.h"

#include <QMap>

#include <exception>

namespace {

// Floors at 100 and above keep lines set aside, not tables of the map.
constexpr int kFirstSetAsideFloor = 100;

QString Won(Currency amount)
{
    return IntCmStr(amount) + QStringLiteral("원");
}

} // namespace

QVector<TOpenTable> ReadOpenTables(TDM& dm)
{
    const TProcParams below = {Param(QStringLiteral("A_FL"), kFirstSetAsideFloor)};
    // TBLCNF counts floors and tables from 0: floor 1, table 3 takes its name from row 0, 2. A
    // table with amount 0 whose lines are all cancelled still counts as open, with no line texts.
    TRowSet heads = dm.LocalQuery(
        QStringLiteral("SELECT m.FL_NO, m.TBL_NO, m.BILL_AMT, m.CUST_CNT, c.TNAME FROM TBLMST m "
                       "LEFT JOIN TBLCNF c ON c.FL_NO = m.FL_NO - 1 AND c.TBL_NO = m.TBL_NO - 1 "
                       "WHERE m.FL_NO < :A_FL AND (m.BILL_AMT <> 0 OR EXISTS (SELECT 1 FROM TBLDTL d "
                       "WHERE d.FL_NO = m.FL_NO AND d.TBL_NO = m.TBL_NO)) ORDER BY m.FL_NO, m.TBL_NO"),
        below);
    TRowSet lines = dm.LocalQuery(QStringLiteral("SELECT FL_NO, TBL_NO, ITEM_NAME, ITEM_QTY FROM TBLDTL "
                                                 "WHERE FL_NO < :A_FL AND (CANCEL_ON IS NULL OR CANCEL_ON = 0) "
                                                 "ORDER BY FL_NO, TBL_NO, ITEM_SEQ"),
                                  below);
    QMap<QPair<int, int>, QStringList> lineTexts;
    for (lines.First(); !lines.Eof(); lines.Next())
        lineTexts[{lines.FieldByName(QStringLiteral("FL_NO")).AsInteger(),
                   lines.FieldByName(QStringLiteral("TBL_NO")).AsInteger()}]
            << lines.FieldByName(QStringLiteral("ITEM_NAME")).AsString() + u' '
                   + QString::number(lines.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat());
    QVector<TOpenTable> tables;
    for (heads.First(); !heads.Eof(); heads.Next()) {
        TOpenTable t;
        t.floor = heads.FieldByName(QStringLiteral("FL_NO")).AsInteger();
        t.table = heads.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
        t.name = heads.FieldByName(QStringLiteral("TNAME")).AsString().trimmed();
        // Without a layout row the join gives NULL, which reads as an empty name; floor 1, table 3
        // is then called "1-3".
        if (t.name.isEmpty())
            t.name = QString::number(t.floor) + u'-' + QString::number(t.table);
        t.amount = heads.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency();
        t.guests = heads.FieldByName(QStringLiteral("CUST_CNT")).AsInteger();
        t.lines = lineTexts.value({t.floor, t.table});
        tables << t;
    }
    return tables;
}

QString OpenTablesText(const QVector<TOpenTable>& tables, int shown)
{
    QStringList names;
    for (int i = 0; i < tables.size() && i < shown; ++i)
        names << tables[i].name + u' ' + Won(tables[i].amount);
    QString text = names.join(QStringLiteral(", "));
    // With 8 tables and 6 shown, the text ends in "외 2개"; with 6 or fewer nothing is added.
    if (tables.size() > shown)
        text += QStringLiteral(" 외 ") + QString::number(tables.size() - shown) + u'개';
    return text;
}

bool ConfirmOpenTables(TDM& dm, const QString& question, QVector<TOpenTable>* tables)
{
    QVector<TOpenTable> open;
    try {
        open = ReadOpenTables(dm);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("ConfirmOpenTables Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("영업 중인 테이블을 확인하지 못했습니다. 다시 시도해 주세요."), dtOK);
        // A failed read counts as a refusal, so that the caller does not go on as if no table were
        // open.
        return false;
    }
    // Filled before the question, so the caller has the list even when the staff answer no; after
    // a failed read it is left untouched.
    if (tables)
        *tables = open;
    if (open.isEmpty())
        return true;
    Currency total;
    for (const TOpenTable& t : open)
        total += t.amount;
    // The count and the total cover all open tables, though OpenTablesText names at most six.
    return PosDialog(QStringLiteral("결제되지 않은 테이블이 ") + QString::number(open.size()) + QStringLiteral("개 있습니다 (")
                         + Won(total) + QStringLiteral(").") + u'\r' + OpenTablesText(open) + u'\r' + question,
                     dtYesNo)
        == mrYes;
}

void LogDeletedTables(const QVector<TOpenTable>& tables, const QString& who)
{
    for (const TOpenTable& t : tables)
        UpdateLog(QStringLiteral("폐점 테이블 삭제==>") + who + QStringLiteral(" 이(가) ") + t.name + u' ' + Won(t.amount)
                  + QStringLiteral(" (") + QString::number(t.guests) + QStringLiteral("명) 을 삭제했습니다: ")
                  + t.lines.join(QStringLiteral(", ")));
}
