// Clearing the bill: the lines and the tables beside them, and the header row
// made ready for the next bill.
#include "config/MyConfig.h"
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

#include <exception>
#include <stdexcept>

namespace {

using TBookmark = TVirtualTable::TBookmark;

const QString kChecked = QStringLiteral("√");

// Deletes the part-payment lines carrying the check mark: they were paid.
void DeleteCheckedPartLines(TVirtualTable& partLines)
{
    partLines.SetFiltered(false);
    partLines.First();
    while (!partLines.Eof()) {
        if (FieldOf(partLines, "RES_KC_Chk").AsString() == kChecked)
            partLines.Delete();
        else
            partLines.Next();
    }
}

void EmptyIfOpen(TVirtualTable& table)
{
    if (table.Active())
        table.EmptyTable();
}

void SetTexts(TVirtualTable& t, std::initializer_list<const char*> names, const QString& value)
{
    for (const char* name : names)
        FieldOf(t, name).SetAsString(value);
}

void SetNumbers(TVirtualTable& t, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        FieldOf(t, name).SetAsInteger(0);
}

void SetDates(TVirtualTable& t, std::initializer_list<const char*> names)
{
    const QDateTime none(QDate(1900, 1, 1), QTime(0, 0));
    for (const char* name : names)
        FieldOf(t, name).SetAsDateTime(none);
}

void SetFlags(TVirtualTable& t, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        FieldOf(t, name).SetAsBoolean(false);
}

// The header of a new bill: table, times, guests, member and totals cleared.
// withTable: no part payment is pending, so the table and order data go too.
void ClearHeader(TVirtualTable& header, bool withTable, bool partLinesLeft)
{
    if (header.IsEmpty())
        header.Append();
    else
        header.Edit();
    if (withTable) {
        if (gConfig.PosMode == QLatin1Char('0') || gConfig.PosMode == QLatin1Char('1')) {
            FieldOf(header, "FL_NO").SetAsInteger(0);
            FieldOf(header, "TBL_NO").SetAsInteger(gConfig.PosID.toInt());
        }
        SetTexts(header, {"POS_NO", "CUST_TYPE", "CUST_YEARS", "SALE_NO", "ROOT_NO", "OG_CMCD", "OG_BUUT",
                          "OG_POID", "OG_DATE", "SALETYPE"},
                 QString());
        SetDates(header, {"SALE_SDT", "SALE_EDT"});
        SetNumbers(header, {"TBL_TYPE", "CUST_CNT", "CUST_CNT2", "CUST_CNT3", "JOIN_NB", "OG_NUMB", "LAST_OCNT",
                            "LAST_JSEQ"});
        SetFlags(header, {"JOIN_ON", "COMPUT_ON", "RT_ON"});
    }
    if (!partLinesLeft)
        FieldOf(header, "FL_NO").SetAsInteger(0);
    // The next bill (also the rest after a paid part) has no reserved or
    // stored barcode of its own yet.
    SetTexts(header, {"MBR_PK", "MBR_NM", "MBR_CD", "CCLASS", "STORECODE", "FAV_STORE", "PHONE", "TEL", "ADDRESS",
                      "vibrationbell", "RESV_NO", "STORED_NO"},
             QString());
    SetDates(header, {"BIRTHDAY", "MARRY_DT", "SD_LAST"});
    SetNumbers(header, {"STOCK", "PREPAY", "POINT", "CPN_CNT", "SD_AMOUNT", "SD_CNT", "REFILL_CNT", "BILL_AMT",
                        "TTAMT", "SLAMT", "VTAMT", "DCAMT", "SVAMT", "PTAMT", "STAMT", "PTSUM", "DCSUM", "DCMaX",
                        "RECVAMT", "CHANGE", "PRTAMT", "PRTVAT", "PRTTMT", "SETD_AMT", "REMD_AMT", "CUTD_AMT",
                        "NVAMT", "PPAMT", "PPEXT", "STEXT", "PTEXT", "CUTAMT", "RTAMT", "CHAMT", "ITMCNT", "PTITM",
                        "PTUSE", "PTTMP", "PTONSUM", "RCVAMT2", "ORAMT", "autocutamt", "PSRT"});
    header.Post();
}

} // namespace

bool TDM::ItemClear(bool abPrtSst, bool abCmpl)
{
    try {
        if (!vtb_DTL.Active() || !vtb_MST.Active())
            return false;

        // Part-payment lines: during a part payment only the paid ones go.
        bool linesGrid = false;
        if (abPrtSst && vtb_PRT.Active() && !vtb_PRT.IsEmpty()) {
            if (SalePartMode && SalePartMode() == QLatin1String("Part_A"))
                DeleteCheckedPartLines(vtb_PRT);
            else
                vtb_PRT.EmptyTable();
        } else {
            EmptyIfOpen(vtb_PRT);
            linesGrid = true;
        }

        if (!vtb_DTL.IsEmpty()) {
            if (abCmpl) {
                // Lines sent to the kitchen, and cancelled ones, stay. (No
                // checked part-payment line is left at this point to stand
                // in for an unsent line: the first step took them all.)
                pbComputMode = true;
                try {
                    vtb_DTL.SetFiltered(false);
                    QList<TBookmark> walk;
                    for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next())
                        walk << vtb_DTL.GetBookmark();
                    for (TBookmark line : walk) {
                        vtb_DTL.SetFiltered(false);
                        if (!vtb_DTL.GotoBookmark(line) || FieldOf(vtb_DTL, "CLOSE_NO").AsInteger() != 0
                            || FieldOf(vtb_DTL, "CANCEL_ON").AsBoolean())
                            continue;
                        if (!ItemDelete())
                            throw std::runtime_error("a line was not removed");
                    }
                } catch (...) {
                    pbComputMode = false;
                    throw;
                }
                pbComputMode = false;
                if (vtb_DTL.AfterPost)
                    vtb_DTL.AfterPost(vtb_DTL);
                ApplyPtnDC();
            } else {
                vtb_DTL.EmptyTable();
            }
        }

        for (TVirtualTable* t : {&vtb_SST, &vtb_ticket, &vtb_DCD, &vtb_DSV, &VTB_F4400})
            EmptyIfOpen(*t);
        // The receivable state belongs to the bill whose rows just went.
        gConfig.ptStatue_stock.clear();
        if (!abPrtSst) {
            for (TVirtualTable* t : {&vtb_MMO, &vtb_ORD, &vtb_DCM})
                EmptyIfOpen(*t);
        }

        if (vtb_OPOM.Active()) {
            const bool filtered = vtb_OPOM.Filtered();
            vtb_OPOM.SetFiltered(false);
            for (vtb_OPOM.First(); !vtb_OPOM.Eof(); vtb_OPOM.Next()) {
                if (FieldOf(vtb_OPOM, "APON").AsBoolean()) {
                    vtb_OPOM.Edit();
                    FieldOf(vtb_OPOM, "APON").SetAsBoolean(false);
                    vtb_OPOM.Post();
                }
            }
            vtb_OPOM.SetFiltered(filtered);
        }

        // The screen's receivable entry is emptied before the header's
        // before-post reads it.
        ScreenAmounts.Stock1 = Currency();
        ScreenAmounts.PreOption = 0;   // a prepayment choice belongs to its own bill
        if (OnItemClear)
            OnItemClear(linesGrid);
        ClearHeader(vtb_MST, !abPrtSst, vtb_PRT.Active() && !vtb_PRT.IsEmpty());
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.ItemClear", e);
        return false;
    }
}
