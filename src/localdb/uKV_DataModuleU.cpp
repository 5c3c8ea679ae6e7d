/*
 * Upgrades the local database to the schema version the program expects. UpdateLocalTable compares
 * gConfig.CnLocalVer with kLocalSchemaVersion and, when it is lower, walks a fixed table of member
 * functions. Each of these steps hands its log texts and a list of schema actions to RunStep,
 * which applies them one at a time and stops at the first refusal. The results are gathered in one
 * flag that decides whether the version moves on. Order matters, because steps that add columns or
 * indexes need tables made by earlier ones.
 */
#include "localdb/uKV_DataModuleU.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/schema/LocalSchema.h"
#include "localdb/schema/SchemaCatalogue.h"
#include "localdb/schema/SchemaSql.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"

#include <exception>
#include <optional>

TDMU* DMU = nullptr;

using namespace LocalSchema;
using A = TSchemaAction;

namespace {

A addColumn(const char* table, const char* column, const char* type)
{
    return A::AddColumn(QString::fromUtf8(table), {column, type});
}

QString versions()
{
    // CnLocalVer is raised only after the last step, so every step of one run logs the same pair.
    // With CnLocalVer at 96 each success line ends in "96->97", although a complete run goes
    // straight to kLocalSchemaVersion.
    const int v = gConfig.CnLocalVer;
    return QString::number(v) + QStringLiteral("->") + QString::number(v + 1);
}

// first is taken by value, so a temporary or moved-in list is extended without touching one the
// caller keeps. Its actions stay in front of more's, which matters because RunStep stops at the
// first refusal.
std::vector<A> concat(std::vector<A> first, const std::vector<A>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

} // namespace

// Both lambdas read DM and CM at each call, not here, so this object may be built before they are
// set. Without DM the source yields a default QSqlDatabase, which is not open, so the steps return
// false and the version stays.
TDMU::TDMU()
    : TDMU([] { return DM ? DM->LocalConnection() : QSqlDatabase(); }, [] { return CM && CM->SaveConnection(); })
{
}

// Both functions must be callable. RunStep catches and logs what the connection source throws, but
// saveConnection_ is called outside any try block, so its exceptions leave UpdateLocalTable.
TDMU::TDMU(TConnectionSource connection, TSaveConnection saveConnection)
    : connection_(std::move(connection)), saveConnection_(std::move(saveConnection))
{
}

// --- the upgrade -------------------------------------------------------------

bool TDMU::UpdateLocalTable()
{
    // Stands before the version check so that a database at the current version is widened too.
    // Its result, like that of UpdateLT86 below, does not enter complete and so does not hold the
    // version back.
    WidenColumns();
    // At 103 the steps are skipped; at 102 or any lower value the whole table runs from its start,
    // not just the steps added since. Steps pass over what exists already, which makes that
    // possible.
    if (gConfig.CnLocalVer >= kLocalSchemaVersion) {
        // A program update may have placed new procedure scripts since.
        UpdateLT86();
        return true;
    }

    using TStep = bool (TDMU::*)();
    // A new step belongs after those that create its tables: UpdateLT21 needs F0200 from
    // UpdateLT65, UpdateLT22 needs STARTDATE from UpdateLT98, UpdateLT23 needs config from
    // UpdateLT30. Raise kLocalSchemaVersion with it, or databases already at that version return
    // above and never run it.
    static const TStep steps[] = {
        &TDMU::UpdateLT9,        &TDMU::UpdateLT10,       &TDMU::UpdateLT11,       &TDMU::UpdateLT12,
        &TDMU::UpdateLT13,       &TDMU::UpdateLT14,       &TDMU::UpdateLT15,       &TDMU::UpdateLT16,
        &TDMU::UpdateLT18,       &TDMU::UpdateLT30,       &TDMU::UpdateLT31,       &TDMU::UpdateLT33,
        &TDMU::UpdateLT89,       &TDMU::UpdateLT90,       &TDMU::UpdateLT34,       &TDMU::UpdateLT35,
        &TDMU::UpdateLT94,       &TDMU::UpdateLT36,       &TDMU::UpdateLT61,       &TDMU::UpdateLT62,
        &TDMU::UpdateLT63,       &TDMU::UpdateLT64,       &TDMU::UpdateLT65,       &TDMU::UpdateLT66,
        &TDMU::UpdateLT67,       &TDMU::UpdateLT68,       &TDMU::UpdateLT69,       &TDMU::UpdateLT70,
        &TDMU::UpdateLT71,       &TDMU::UpdateLT72,       &TDMU::UpdateLT73,       &TDMU::UpdateLT74,
        &TDMU::UpdateLT75,       &TDMU::UpdateLT76,       &TDMU::UpdateLT77,       &TDMU::UpdateLT78,
        &TDMU::UpdateLT79,       &TDMU::UpdateLT80,       &TDMU::UpdateLT81,       &TDMU::UpdateLT82,
        &TDMU::UpdateLT83,       &TDMU::UpdateLT84,       &TDMU::UpdateLT85,       &TDMU::UpdateLT95,
        &TDMU::UpdateLT96,       &TDMU::UpdateLT97,       &TDMU::UpdateLT98,       &TDMU::UpdateLT99,
        &TDMU::UpdateLT87,       &TDMU::UpdateLT88,       &TDMU::UpdateLT91,       &TDMU::UpdateLT92,
        &TDMU::UpdateLT93,       &TDMU::UpdateLT21,       &TDMU::UpdateLT22,       &TDMU::UpdateLT23,
        &TDMU::UpdateLT101,      &TDMU::UpdateLT170,      &TDMU::UpdateLT250,      &TDMU::UpdateLT180,
        &TDMU::UpdateLTf4114,    &TDMU::UpdateLT201,      &TDMU::UpdateLTF4100T,   &TDMU::UpdateLTF4101T,
        &TDMU::UpdateLTF4102T,   &TDMU::UpdateLTF4104T,   &TDMU::UpdateLTF4106T,   &TDMU::UpdateLTF4400T,
        &TDMU::UpdateLT0000,     &TDMU::UpdateLTSettleDay,
        &TDMU::UpdateLTKitchenBell, &TDMU::UpdateLTMemberSales, &TDMU::UpdateLTCouponLines,
        &TDMU::UpdateLTSaleGuard,
    };

    // One transaction for every step, so that the upgrade waits for the disk
    // once, not once per table.
    QSqlDatabase db;
    // If the source throws, db stays a default object that is not open. No outer transaction is
    // started then, and every RunStep asks the source again for itself.
    try {
        db = connection_();
    } catch (const std::exception&) {
        // each step logs it as its own error
    }
    std::optional<TSchemaTransaction> upgrade;
    if (db.isOpen()) {
        try {
            upgrade.emplace(db);
        } catch (const std::exception& e) {
            // A failed start does not clear complete. The steps still run, and each change then
            // has just the transaction that RunStep opens for it.
            UpdateLog(QStringLiteral("TDMU.UpdateLocalTable Error:") + QString::fromUtf8(e.what()));
        }
    }
    // These tables come first because the steps from UpdateLT10 on add columns to TBLMMO, TBLDTL,
    // TBLMST and TBLDCM.
    bool complete = CreateInstalledTables();
    // The call stands left of && so that it is made even after an earlier failure; with complete
    // first, short-circuiting would skip all later steps. One false result keeps complete false to
    // the end.
    for (const TStep step : steps)
        complete = (this->*step)() && complete;
    if (upgrade) {
        // The steps reported success inside this transaction, so their results count only once it
        // is committed. If the commit throws, complete turns false although every step may have
        // returned true and logged its success line.
        try {
            upgrade->Commit();
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TDMU.UpdateLocalTable Error:") + QString::fromUtf8(e.what()));
            complete = false;
        }
        upgrade.reset();
    }

    // A step that failed is tried again at the next online start: the old
    // version stays until the schema is complete.
    if (complete)
        gConfig.CnLocalVer = kLocalSchemaVersion;
    else
        UpdateLog(QStringLiteral("TDMU.UpdateLocalTable Error:the local schema is incomplete; version ")
                  + QString::number(int(gConfig.CnLocalVer)) + QStringLiteral(" stays"));
    WidenColumns();   // also the tables the steps have just made
    UpdateLT86();
    // Comes after CnLocalVer has its final value, and runs for an incomplete upgrade as well.
    saveConnection_();
    return complete;
}

// --- running a step ----------------------------------------------------------

TDMU::TStepLines TDMU::Lines(const QString& label, bool saveAfter)
{
    // For UpdateLT15 the first text is "Local UpdateLT15 Ver : ", which RunStep completes with
    // "96->97" when CnLocalVer is 96. The label need not match the method: UpdateLT89 logs as
    // F0008 and UpdateLT36 as UpdateLF0060, so search a log by label.
    return {QStringLiteral("Local ") + label + QStringLiteral(" Ver : "),
            QStringLiteral("TDMU.") + label + QStringLiteral(" sql Error:"),
            QStringLiteral("TDMU.") + label + QStringLiteral(" Error:"), saveAfter};
}

// For steps whose log lines do not follow the pattern of Lines. One text serves both a refused
// change and a failed connection, so only the appended exception text tells them apart. These
// steps also save the connection settings on success.
TDMU::TStepLines TDMU::SpecialLines(const QString& success, const QString& failure)
{
    return {success, failure, failure, true};
}

bool TDMU::RunStep(const TStepLines& lines, const std::vector<TSchemaAction>& actions)
{
    QSqlDatabase db;
    try {
        db = connection_();
    } catch (const std::exception& e) {
        UpdateLog(lines.failed + QString::fromUtf8(e.what()));
        return false;
    }
    // A closed connection fails the step without a log line of its own; the closing line of
    // UpdateLocalTable about the incomplete schema covers it.
    if (!db.isOpen())
        return false;
    for (const TSchemaAction& action : actions) {
        try {
            // Inside the upgrade's transaction a savepoint: a refused change
            // is undone alone, and the changes before it stay.
            TSchemaTransaction change(db);
            // A refusal arrives as an exception, so Commit is not reached and change goes out of
            // scope uncommitted.
            action.Run(db);
            change.Commit();
        } catch (const std::exception& e) {
            // Also covers a savepoint that could not be opened or committed. The step ends here:
            // in UpdateLT10 a refused ITNB leaves RES_KC_CHK untried, though UpdateLT11 then tries
            // that column itself.
            UpdateLog(lines.refused + QString::fromUtf8(e.what()));
            return false;
        }
    }
    if (!lines.success.isEmpty())
        UpdateLog(lines.success + versions());
    if (lines.saveAfter)
        saveConnection_();
    return true;
}

// --- the installed tables ----------------------------------------------------

bool TDMU::CreateInstalledTables()
{
    TStepLines lines = Lines(QStringLiteral("CreateInstalledTables"));
    lines.success.clear();
    return RunStep(lines, {A::CreateTable(kTBLMST), A::CreateTable(kTBLDTL), A::CreateTable(kTBLMMO),
                           A::CreateTable(kTBLDCM), A::CreateTable(kTBLSST), A::CreateTable(kTBLORD),
                           A::CreateTable(kTBLSTC), A::CreateTable(kTBLCNF)});
}

// --- the schema steps --------------------------------------------------------

bool TDMU::UpdateLT9() { return RunStep(Lines("UpdateL9"), {A::CreateTable(kTBLCNT, {kTBLCNTRows})}); }
// UpdateLT11 adds the column UpdateLT10 added: on every database but one of
// an older layout it finds the column there and changes nothing.
bool TDMU::UpdateLT10()
{
    return RunStep(Lines("UpdateLT10"),
                   {addColumn("TBLMMO", "ITNB", "VARCHAR(6)"), addColumn("TBLDTL", "RES_KC_CHK", "VARCHAR(2)")});
}

bool TDMU::UpdateLT11() { return RunStep(Lines("UpdateLT11"), {addColumn("TBLDTL", "RES_KC_CHK", "VARCHAR(2)")}); }
bool TDMU::UpdateLT12() { return RunStep(Lines("UpdateLT12"), {addColumn("TBLDTL", "RES_LINE_CHK", "SMALLINT")}); }
bool TDMU::UpdateLT13() { return RunStep(Lines("UpdateLT13"), {addColumn("TBLDTL", "RES_KC_CFM", "VARCHAR(2)")}); }

bool TDMU::UpdateLT14()
{
    // These backup tables must exist before UpdateLT0000, UpdateLTKitchenBell, UpdateLTCouponLines
    // and UpdateLTSaleGuard run, since those change columns in them.
    return RunStep(Lines("UpdateL14"), {A::CreateTable(kTBLMST_BACKUP), A::CreateTable(kTBLDCM_BACKUP),
                                        A::CreateTable(kTBLMMO_BACKUP), A::CreateTable(kTBLDTL_BACKUP)});
}

// An existing TBLSALELOG is kept with its batches.
bool TDMU::UpdateLT15() { return RunStep(Lines("UpdateLT15"), {A::CreateTable(kTBLSALELOG)}); }

bool TDMU::UpdateLT16()
{
    return RunStep(Lines("UpdateLT16"), {A::CreateProcedure("SP_INSERT_SALEDATA", kSP_INSERT_SALEDATA)});
}

bool TDMU::UpdateLT18()
{
    return RunStep(SpecialLines("Local8 Tb Updated! Ver : ", "TDMU.UpdateL18 Error:"),
                   {A::CreateTable(kTBLSALELIST), addColumn("TBLMST", "SALELISTSEQ", "INTEGER")});
}

bool TDMU::UpdateLT30() { return RunStep(Lines("UpdateL30"), {A::CreateTable(kConfig)}); }

bool TDMU::UpdateLT31()
{
    return RunStep(Lines("UpdateLT31"), {A::CreateTable(kF0000), addColumn("F0000", "COUNTKITCHENOD", "SMALLINT")});
}

bool TDMU::UpdateLT33() { return RunStep(Lines("UpdateLT33"), {A::CreateTable(kF0001)}); }
// Runs between UpdateLT33 and UpdateLT34: the numbers in the method names do not give the call
// order, the array in UpdateLocalTable does.
bool TDMU::UpdateLT89() { return RunStep(Lines("F0008"), {A::CreateTable(kF0008)}); }
bool TDMU::UpdateLT90() { return RunStep(Lines("UpdateLT90"), {A::CreateTable(kF0100_POINT)}); }
bool TDMU::UpdateLT34() { return RunStep(Lines("UpdateLT34"), {A::CreateTable(kF0011)}); }
bool TDMU::UpdateLT35() { return RunStep(Lines("UpdateLT35"), {A::CreateTable(kF0050)}); }
bool TDMU::UpdateLT94() { return RunStep(Lines("UpdateL94"), {A::CreateTable(kF0051)}); }
bool TDMU::UpdateLT36() { return RunStep(Lines("UpdateLF0060"), {A::CreateTable(kF0060)}); }
bool TDMU::UpdateLT61() { return RunStep(Lines("UpdateLF0061"), {A::CreateTable(kF0061)}); }
bool TDMU::UpdateLT62() { return RunStep(Lines("UpdateLF0080"), {A::CreateTable(kF0080)}); }
bool TDMU::UpdateLT63() { return RunStep(Lines("UpdateLT63"), {A::CreateTable(kF0081)}); }

// An F0100 of an older layout gets the columns it lacks; the first one refused
// ends the step.
bool TDMU::UpdateLT64()
{
    // The braces build a one-element list that concat extends. CreateTable has to lead it: where
    // F0100 is missing, the column actions need the table it makes.
    return RunStep(Lines("UpdateLF0100"), concat({A::CreateTable(kF0100)}, AddColumns("F0100", kF0100Columns)));
}

bool TDMU::UpdateLT65() { return RunStep(Lines("UpdateLF0200"), {A::CreateTable(kF0200)}); }
bool TDMU::UpdateLT66() { return RunStep(Lines("UpdateLF0210"), {A::CreateTable(kF0210)}); }
bool TDMU::UpdateLT67() { return RunStep(Lines("UpdateLF0281"), {A::CreateTable(kF0281)}); }
bool TDMU::UpdateLT68() { return RunStep(Lines("UpdateLF0282"), {A::CreateTable(kF0282)}); }
bool TDMU::UpdateLT69() { return RunStep(Lines("UpdateLF4100"), {A::CreateTable(kF4100)}); }
bool TDMU::UpdateLT70() { return RunStep(Lines("UpdateLT70"), {A::CreateTable(kF4101)}); }
bool TDMU::UpdateLT71() { return RunStep(Lines("UpdateLF4102"), {A::CreateTable(kF4102)}); }
bool TDMU::UpdateLT72() { return RunStep(Lines("UpdateLF4104"), {A::CreateTable(kF4104)}); }
bool TDMU::UpdateLT73() { return RunStep(Lines("UpdateLF4105"), {A::CreateTable(kF4105)}); }
bool TDMU::UpdateLT74() { return RunStep(Lines("UpdateLF4106"), {A::CreateTable(kF4106)}); }
bool TDMU::UpdateLT75() { return RunStep(Lines("UpdateLF4107"), {A::CreateTable(kF4107)}); }
bool TDMU::UpdateLT76() { return RunStep(Lines("UpdateLF4400"), {A::CreateTable(kF4400)}); }
bool TDMU::UpdateLT77() { return RunStep(Lines("UpdateLF4502"), {A::CreateTable(kF4502)}); }
// UpdateLT0000 later extends this table from kF4600Columns, and Fevt_coupon of UpdateLT82 from
// kFevtCouponColumns, so both have to be made before it.
bool TDMU::UpdateLT78() { return RunStep(Lines("UpdateLF4600"), {A::CreateTable(kF4600)}); }
bool TDMU::UpdateLT79() { return RunStep(Lines("UpdateLF4700"), {A::CreateTable(kF4700)}); }
bool TDMU::UpdateLT80() { return RunStep(Lines("UpdateLF6200"), {A::CreateTable(kF6200)}); }
bool TDMU::UpdateLT81() { return RunStep(Lines("UpdateLFCKST"), {A::CreateTable(kFCKST)}); }
bool TDMU::UpdateLT82() { return RunStep(Lines("UpdateLFevt_coupon"), {A::CreateTable(kFevt_coupon)}); }
bool TDMU::UpdateLT83() { return RunStep(Lines("UpdateLFOPOD"), {A::CreateTable(kFOPOD)}); }
bool TDMU::UpdateLT84() { return RunStep(Lines("UpdateLFPtnD"), {A::CreateTable(kFPtnD)}); }
bool TDMU::UpdateLT85() { return RunStep(Lines("UpdateLFptnm"), {A::CreateTable(kFptnm)}); }
bool TDMU::UpdateLT95() { return RunStep(Lines("UpdateLF4200"), {A::CreateTable(kF4200)}); }
bool TDMU::UpdateLT96() { return RunStep(Lines("UpdateLF0150"), {A::CreateTable(kF0150)}); }
bool TDMU::UpdateLT97() { return RunStep(Lines("UpdateLT97"), {A::CreateTable(kF4113)}); }
bool TDMU::UpdateLT98() { return RunStep(Lines("UpdateLSTARTDATE"), {A::CreateTable(kSTARTDATE)}); }
bool TDMU::UpdateLT99() { return RunStep(Lines("UpdateLF0100_NAME"), {A::CreateTable(kF0100_NAME)}); }
bool TDMU::UpdateLT87() { return RunStep(Lines("F4112"), {A::CreateTable(kF4112)}); }
bool TDMU::UpdateLT88() { return RunStep(Lines("DEL_TEMP"), {A::CreateTable(kDEL_TEMP)}); }
bool TDMU::UpdateLT91() { return RunStep(Lines("DEL_TEMP_LOG"), {A::CreateTable(kDEL_TEMP_LOG)}); }
bool TDMU::UpdateLT92() { return RunStep(Lines("F4111"), {A::CreateTable(kF4111)}); }
bool TDMU::UpdateLT93() { return RunStep(Lines("F4110"), {A::CreateTable(kF4110)}); }

bool TDMU::UpdateLT21()
{
    TStepLines lines = Lines("UpdateLT21", true);
    lines.success = QStringLiteral("Local Tb Updated21 Ver : ");
    return RunStep(lines, {addColumn("F0200", "IMCOUNTFL", "SMALLINT"),
                           addColumn("F0200", "LOCAL_UPDATEGBN", "VARCHAR(1)")});
}

bool TDMU::UpdateLT22()
{
    TStepLines lines = Lines("UpdateLT22", true);
    lines.success = QStringLiteral("Local Tb Updated22 Ver : ");
    return RunStep(lines, {addColumn("STARTDATE", "DOWNDT", "TIMESTAMP")});
}

bool TDMU::UpdateLT23()
{
    return RunStep(Lines("UpdateLT23", true),
                   {addColumn("config", "LOCALYN", "VARCHAR(1)"), addColumn("config", "LOCALTERM", "SMALLINT")});
}

bool TDMU::UpdateLT101() { return RunStep(Lines("UpdateL101"), {A::CreateTable(kF0110)}); }

bool TDMU::UpdateLT170()
{
    return RunStep(SpecialLines("Local170 Tb Updated! Ver : ", "TDMU.UpdateL1170 Error:"), {A::CreateTable(kF0170)});
}

bool TDMU::UpdateLT250()
{
    return RunStep(SpecialLines("Local250 Tb Updated! Ver : ", "TDMU.UpdateL1250 Error:"), {A::CreateTable(kF0250)});
}

bool TDMU::UpdateLT180()
{
    return RunStep(SpecialLines("Loca0l80 Tb Updated! Ver : ", "TDMU.UpdateL0180 Error:"), {A::CreateTable(kF0180)});
}

bool TDMU::UpdateLTf4114() { return RunStep(Lines("UpdateLF4114"), {A::CreateTable(kF4114)}); }

bool TDMU::UpdateLT201()
{
    return RunStep(SpecialLines("Loca0201 Tb Updated! Ver : ", "TDMU.UpdateL0201 Error:"), {A::CreateTable(kF0201)});
}

bool TDMU::UpdateLTF4100T() { return RunStep(Lines("UpdateLF4100T"), {A::CreateTable(kF4100T)}); }
bool TDMU::UpdateLTF4101T() { return RunStep(Lines("UpdateLF4101T"), {A::CreateTable(kF4101T)}); }
bool TDMU::UpdateLTF4102T() { return RunStep(Lines("UpdateLF4102T"), {A::CreateTable(kF4102T)}); }
bool TDMU::UpdateLTF4104T() { return RunStep(Lines("UpdateLF4104T"), {A::CreateTable(kF4104T)}); }
bool TDMU::UpdateLTF4106T() { return RunStep(Lines("UpdateLTF4106T"), {A::CreateTable(kF4106T)}); }
bool TDMU::UpdateLTF4400T() { return RunStep(Lines("UpdateLF4400T"), {A::CreateTable(kF4400T)}); }

// Made anew at each schema version: a database of an earlier version keeps
// the view's older sums otherwise.
bool TDMU::UpdateLTSettleDay()
{
    return RunStep(Lines("UpdateLSettleDay"), {A::ReplaceView(QStringLiteral("V_SETTLE_DAY"), kV_SETTLE_DAY)});
}

// The vibrating-bell number stays with a table's open order, so that its
// tickets printed later (a resend, a sub terminal's request) carry it.
bool TDMU::UpdateLTKitchenBell()
{
    return RunStep(Lines("UpdateLKitchenBell"), {addColumn("TBLMST", "VIBRATIONBELL", "VARCHAR(20)"),
                                                  addColumn("TBLMST_BACKUP", "VIBRATIONBELL", "VARCHAR(20)")});
}

// An open order's product coupons keep the lines they were given for.
bool TDMU::UpdateLTCouponLines()
{
    return RunStep(Lines("UpdateLCouponLines"), {addColumn("TBLDCM", "DPIDX", "VARCHAR(400)"),
                                                 addColumn("TBLDCM_BACKUP", "DPIDX", "VARCHAR(400)")});
}

// An open order keeps the receipt barcode reserved for it before its first
// send and the one it was stored under, so that neither a retry nor a restart
// stores it twice; sale numbers handed out are kept taken; a local sale
// returned at the head office is known as returned.
bool TDMU::UpdateLTSaleGuard()
{
    // The columns of TBLMST come first, then the same two of TBLMST_BACKUP, then the new tables.
    // If the third action is refused, the first two still go into the upgrade's commit, and the
    // next run passes over them and tries TBLMST_BACKUP again.
    return RunStep(Lines("UpdateLSaleGuard"),
                   {addColumn("TBLMST", "RESV_NO", "VARCHAR(20)"), addColumn("TBLMST", "STORED_NO", "VARCHAR(20)"),
                    addColumn("TBLMST_BACKUP", "RESV_NO", "VARCHAR(20)"),
                    addColumn("TBLMST_BACKUP", "STORED_NO", "VARCHAR(20)"), A::CreateTable(kSALE_NUMB_TAKEN),
                    A::CreateTable(kSALE_RETURNED_HO)});
}

// A member's purchases and point history are read by member number.
bool TDMU::UpdateLTMemberSales()
{
    // SHCMCD leads the index, so it serves a search by that column alone as well as by both. F4100
    // must exist by now; UpdateLT69 creates it.
    return RunStep(Lines("UpdateLMemberSales"),
                   {A::CreateIndex("ix_f4100_member", "CREATE INDEX ix_f4100_member ON F4100 (SHCMCD, SHADNB)")});
}

// Runs last: it changes tables that earlier steps create. The first refused
// statement ends it.
bool TDMU::UpdateLT0000()
{
    // The order is the coupon columns, ITEM_QTY in TBLDTL and its backup, the F4600 columns, then
    // the index. A refused coupon column therefore keeps ITEM_QTY from being converted in this
    // run.
    std::vector<A> actions = AddColumns("Fevt_coupon", kFevtCouponColumns);
    actions.push_back(A::ColumnToFloat("TBLDTL", "ITEM_QTY"));
    actions.push_back(A::ColumnToFloat("TBLDTL_BACKUP", "ITEM_QTY"));
    actions = concat(std::move(actions), AddColumns("F4600", kF4600Columns));
    actions.push_back(A::CreateIndex("ix_f4100", kIx_f4100));
    return RunStep(SpecialLines("Local Tb Updated! Ver : ", "TDMU.UpdateL1 Error:"), actions);
}
