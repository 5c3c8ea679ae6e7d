/*
 * Turns a fixed table of column widths into schema actions and runs them as one step under the
 * name "WidenColumns". A wider column needs only a new row in kWidths.
 */
#include "localdb/uKV_DataModuleU.h"

namespace {

// A table and its twin, such as F4101 and F4101T, are separate rows, so a new length has to be
// entered in both.
struct TWidth {
    const char* table;
    const char* column;
    int length;
};

// The widths of the head office's columns and of the bill's fields.
constexpr TWidth kWidths[] = {
    {"F4101", "SDHERS", 20},      {"F4101T", "SDHERS", 20},
    {"F4102", "SSCARD2", 200},    {"F4102T", "SSCARD2", 200},
    {"F4104", "OBRPER", 30},      {"F4104T", "OBRPER", 30},
    {"F4104", "OBZIP", 7},        {"F4104T", "OBZIP", 7},
    {"F4104", "OBYTNB", 300},     {"F4104T", "OBYTNB", 300},
    {"F4104", "OBJUMU", 30},      {"F4104T", "OBJUMU", 30},
    {"TBLMST", "ADDRESS", 150},   {"TBLMST_BACKUP", "ADDRESS", 150},
    {"TBLDTL", "VOUCHER_ST", 20}, {"TBLDTL_BACKUP", "VOUCHER_ST", 20},
    {"TBLDTL", "VOUCHER_ED", 20}, {"TBLDTL_BACKUP", "VOUCHER_ED", 20},
    {"TBLSST", "CARD_NO", 200},   // enciphered
};

} // namespace

bool TDMU::WidenColumns()
{
    std::vector<TSchemaAction> actions;
    for (const TWidth& w : kWidths)
        actions.push_back(TSchemaAction::WidenText(QString::fromUtf8(w.table), QString::fromUtf8(w.column), w.length));
    TStepLines lines = Lines(QStringLiteral("WidenColumns"));
    // Only the success part is emptied; the rest of the lines reaches RunStep as Lines made it.
    lines.success.clear();
    return RunStep(lines, actions);
}
