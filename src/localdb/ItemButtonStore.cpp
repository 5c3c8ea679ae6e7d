/*
 * Writes an edited or new item into F0200 and brings the in-memory master vtb_ITM into line with
 * it. ChangeItem and InsertItem write only to F0200, each keeping the IMSEQ order of its button
 * page by way of Shift; RefreshMaster then has to run for the change to show in vtb_ITM. Within a
 * store, any failed statement or check throws, which undoes the transaction, and the method's own
 * handler turns the exception into a log line and false.
 */
#include "localdb/ItemButtonStore.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/LocalTransaction.h"
#include "localdb/MasterTablesFill.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <stdexcept>

using namespace LocalTransaction;

namespace {

// Prices are whole won; the local columns may be integers.
QVariant Money(Currency c) { return qlonglong(c.wholeWon()); }

QVariant Flag(bool b) { return b ? 1 : 0; }

// A price per kilogram above zero makes the item one sold by weight; with a zero price it is sold
// by the piece.
QString Unit(const TItemEntry& e) { return e.perKg > Currency() ? QStringLiteral("KG") : QStringLiteral("EA"); }

void LogError(const char* method, const std::exception& e)
{
    // The message is appended after arg() has run, so a percent sign in a database error is not
    // taken for a place marker.
    UpdateLog(QStringLiteral("TItemButtonStore.%1 Error:").arg(QLatin1String(method)) + QString::fromUtf8(e.what()));
}

// Moves the items of the groups from `fromSeq` on by `step` places.
void Shift(QSqlQuery& q, const TItemPlace& place, int fromSeq, int step, const QString& date, const QString& time)
{
    // Only fromSeq decides where the move starts; place.seq is not looked at. The moved rows get
    // the same change mark and time stamp as an edited item, since their IMSEQ has to be uploaded
    // too.
    Exec(q,
         QStringLiteral("UPDATE F0200 SET IMSEQ = IMSEQ + ?, LOCAL_UPDATEGBN = '2', IMSJDT = ?, IMSJTM = ? "
                        "WHERE IMCMCD = ? AND IMBUUT = ? AND IMPGKI = ? AND IMPMKI = ? AND IMSEQ >= ?"),
         {step, date, time, gConfig.CompanyCode, gConfig.StoreCode, place.groupA, place.groupB, fromSeq});
}

}  // namespace

// The moment is fixed here: every row written through this object carries the same date and time,
// however long the object lives.
TItemButtonStore::TItemButtonStore(TDM& dm, QDateTime now) : dm_(dm), now_(std::move(now)) {}

bool TItemButtonStore::ChangeItem(const TItemPlace& place, const QString& code, const TItemEntry& e)
{
    try {
        const QString date = now_.toString(QStringLiteral("yyyyMMdd"));
        const QString time = now_.toString(QStringLiteral("HHmmss"));
        InTransaction(dm_.LocalConnection(), [&](QSqlQuery& q) {
            // The values are bound by position, so their order must follow the columns in the
            // statement. IMUSFL is stored inverted (0 means in use), and the single discount
            // switch fills both IMHIFL and IMHJFL.
            Exec(q,
                 QStringLiteral("UPDATE F0200 SET IMNAME = ?, IMSNAM = ?, IMPRC1 = ?, IMPRC2 = ?, imtprc = ?, "
                                "imyprc1 = ?, IMPORT = ?, IMJUFL = ?, IMUSFL = ?, IMCOUNTFL = ?, IMLDAN = ?, "
                                "IMJUPR = ?, IMHIFL = ?, IMHJFL = ?, LOCAL_UPDATEGBN = '2', IMSJDT = ?, IMSJTM = ? "
                                "WHERE IMCMCD = ? AND IMBUUT = ? AND IMPGKI = ? AND IMPMKI = ? AND IMSEQ = ? "
                                "AND IMITNB = ?"),
                 {e.name, e.name, Money(e.price1), Money(e.price2), Money(e.takeOut), Money(e.perKg), e.pointRate,
                  Flag(e.kitchen), Flag(!e.inUse), Flag(e.counter), Unit(e), e.printer, Flag(e.discount),
                  Flag(e.discount), date, time, gConfig.CompanyCode, gConfig.StoreCode, place.groupA, place.groupB,
                  place.seq, code});
            // Group, position and code must all match one row. If the page was rearranged since
            // the window opened, no row matches, and the exception undoes the transaction instead
            // of letting the edit pass as done.
            if (q.numRowsAffected() != 1)
                Fail(QStringLiteral("item %1 is not at its place").arg(code));
            // Closes the gap: with the item at 3 switched off, those at 4 and 5 move to 3 and 4.
            // The switched-off row keeps its own IMSEQ of 3, so position alone no longer
            // identifies a row; that is why the update above also asks for IMITNB.
            if (!e.inUse)
                Shift(q, TItemPlace{place.groupA, place.groupB, 0}, place.seq + 1, -1, date, time);
        });
        return true;
    } catch (const std::exception& ex) {
        LogError("ChangeItem", ex);
        return false;
    }
}

bool TItemButtonStore::InsertItem(const TItemPlace& place, bool occupied, bool blank, const TItemEntry& e,
                                  QString* newCode)
{
    try {
        QString code;
        // The code is fetched before the transaction starts, so a missing code ends the call
        // before any item has been moved. A blank place needs no code.
        if (!blank) {
            TRowSet next = dm_.LocalProc(QStringLiteral("GF_GET_ItemCode_local"),
                                         {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                          Param(QStringLiteral("@A_KIND"), QStringLiteral("1"))});
            if (next.IsEmpty())
                Fail(QStringLiteral("no item code"));
            code = next.FieldByName(QStringLiteral("IMITTY")).AsString();
        }
        const QString date = now_.toString(QStringLiteral("yyyyMMdd"));
        const QString time = now_.toString(QStringLiteral("HHmmss"));
        InTransaction(dm_.LocalConnection(), [&](QSqlQuery& q) {
            // Must come before the insert, or the new row would be moved along with the others.
            // For place 3, the items at 3, 4 and 5 go to 4, 5 and 6, and 3 is free.
            if (occupied)
                Shift(q, place, place.seq, 1, date, time);
            // Leaves only the lambda, not the method: the shift just made is kept, and the call
            // still succeeds with an empty place on the page.
            if (blank)
                return;
            // IMPSFL is fixed at 1 because RefreshMaster takes only such rows into vtb_ITM. IMSTGU
            // is one blank, the form the item download also gives an empty set kind, so that the
            // item is not read as a set menu.
            Exec(q,
                 QStringLiteral(
                     "INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMNAME, IMSNAM, IMSTDT, IMEDDT, IMPGKI, "
                     "IMPMKI, IMPRC1, IMPRC2, imtprc, imyprc1, IMLDAN, IMHIFL, IMHJFL, IMPORT, IMJUFL, IMJUPR, "
                     "IMUSFL, IMCOUNTFL, IMPSFL, IMSEQ, IMSTGU, IMTXGU, IMBDFL, IMSDFL, IMPOFL, IMOPLO, IMEVFL, "
                     "IMLADT, IMSJDT, IMSJTM, LOCAL_UPDATEGBN) VALUES (?, ?, ?, '1', ?, ?, ?, '29991231', ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ' ', '1', 1, 1, 1, 1, 1, ?, ?, ?, '1')"),
                 {gConfig.CompanyCode, gConfig.StoreCode, code, e.name, e.name, date, place.groupA, place.groupB,
                  Money(e.price1), Money(e.price2), Money(e.takeOut), Money(e.perKg), Unit(e), Flag(e.discount),
                  Flag(e.discount), e.pointRate, Flag(e.kitchen), e.printer, Flag(!e.inUse), Flag(e.counter),
                  place.seq, now_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), date, time});
        });
        // Reached only once the transaction has succeeded: after a failure the caller's string is
        // unchanged, and after a blank insert it is empty. A caller that does not need the code
        // may pass null.
        if (newCode)
            *newCode = code;
        return true;
    } catch (const std::exception& ex) {
        LogError("InsertItem", ex);
        return false;
    }
}

bool TItemButtonStore::RefreshMaster(const TItemPlace& place)
{
    try {
        TRowSet rows = dm_.LocalQuery(
            QStringLiteral("SELECT * FROM F0200 WHERE IMCMCD = :A_CMCD AND IMBUUT = :A_BUUT AND IMPGKI = :A_PGKI "
                           "AND IMPMKI = :A_PMKI ORDER BY IMSEQ"),
            {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
             Param(QStringLiteral("@A_PGKI"), place.groupA), Param(QStringLiteral("@A_PMKI"), place.groupB)});
        TVirtualTable& items = dm_.vtb_ITM;
        // The filter goes off so that Locate can find a master row that a filter would hide; it is
        // not switched on again here.
        items.SetFiltered(false);
        TRowFiller filler(items, rows.Columns());
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // A master row is replaced whole; an item switched off or not
            // sold at the terminal shows on no button.
            if (items.Locate(QStringLiteral("IMITNB"), rows.FieldByName(QStringLiteral("IMITNB")).AsString()))
                items.Delete();
            // The old master row is already gone at this point, so a row failing this test simply
            // disappears from vtb_ITM. Items whose codes the query did not return keep their
            // master rows.
            if (rows.FieldByName(QStringLiteral("IMUSFL")).AsInteger() == 0
                && rows.FieldByName(QStringLiteral("IMPSFL")).AsInteger() == 1)
                filler.Append(rows);
        }
        return true;
    } catch (const std::exception& ex) {
        LogError("RefreshMaster", ex);
        return false;
    }
}
