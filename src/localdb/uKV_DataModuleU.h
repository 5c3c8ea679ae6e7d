#pragma once
// TDMU: the data module of the local schema upgrade. One instance, DMU.
//
// UpdateLocalTable brings the local database to schema version 96: it creates
// the tables the database is installed with when they are missing, then runs
// the schema steps in their fixed order. Every step is idempotent (it creates
// a table, a column or an index only when it is missing), so the steps bring a
// database of any earlier state to the same end state, and a database that is
// complete already passes every step without a refusal (the column steps
// UpdateLT10 to UpdateLT13 included, which add a column only when it is
// missing, as the others do).
//
// The version (gConfig.CnLocalVer, ini key "LVR") becomes 96 only when every
// step succeeded: otherwise it keeps its old value, so that the next online
// start tries again.
//
// Each step writes its own log line (success, or the database's refusal) and
// returns whether all its statements went through; the first refused one ends
// the step. A step does nothing while the connection is not open.
#include "localdb/schema/SchemaAction.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <vector>

inline constexpr qint8 kLocalSchemaVersion = 103;

class TDMU {
public:
    using TConnectionSource = std::function<QSqlDatabase()>;
    using TSaveConnection = std::function<bool()>;

    // Works on TDM::LocalConnection of DM and saves through TCM::SaveConnection of CM.
    TDMU();
    // Works on the given connection and saves through the given function.
    TDMU(TConnectionSource connection, TSaveConnection saveConnection);

    // The program's folder, ending in a separator; for the procedure installation.
    QString HomeDir;

    // Nothing when gConfig.CnLocalVer is 96 or more. Otherwise runs every step,
    // records version 96 when the schema is complete, installs the local
    // procedures and saves the connection settings. True when version 96 was
    // recorded.
    bool UpdateLocalTable();

    // The tables of a new database: TBLMST, TBLDTL, TBLMMO, TBLDCM, TBLSST,
    // TBLORD, TBLSTC and TBLCNF, each when missing. Logs only a failure.
    bool CreateInstalledTables();

    // The schema steps, in call order.
    bool UpdateLT9();
    bool UpdateLT10();
    bool UpdateLT11();
    bool UpdateLT12();
    bool UpdateLT13();
    bool UpdateLT14();
    bool UpdateLT15();
    bool UpdateLT16();
    bool UpdateLT18();
    bool UpdateLT30();
    bool UpdateLT31();
    bool UpdateLT33();
    bool UpdateLT89();
    bool UpdateLT90();
    bool UpdateLT34();
    bool UpdateLT35();
    bool UpdateLT94();
    bool UpdateLT36();
    bool UpdateLT61();
    bool UpdateLT62();
    bool UpdateLT63();
    bool UpdateLT64();
    bool UpdateLT65();
    bool UpdateLT66();
    bool UpdateLT67();
    bool UpdateLT68();
    bool UpdateLT69();
    bool UpdateLT70();
    bool UpdateLT71();
    bool UpdateLT72();
    bool UpdateLT73();
    bool UpdateLT74();
    bool UpdateLT75();
    bool UpdateLT76();
    bool UpdateLT77();
    bool UpdateLT78();
    bool UpdateLT79();
    bool UpdateLT80();
    bool UpdateLT81();
    bool UpdateLT82();
    bool UpdateLT83();
    bool UpdateLT84();
    bool UpdateLT85();
    bool UpdateLT95();
    bool UpdateLT96();
    bool UpdateLT97();
    bool UpdateLT98();
    bool UpdateLT99();
    bool UpdateLT87();
    bool UpdateLT88();
    bool UpdateLT91();
    bool UpdateLT92();
    bool UpdateLT93();
    bool UpdateLT21();
    bool UpdateLT22();
    bool UpdateLT23();
    bool UpdateLT101();
    bool UpdateLT170();
    bool UpdateLT250();
    bool UpdateLT180();
    bool UpdateLTf4114();
    bool UpdateLT201();
    bool UpdateLTF4100T();
    bool UpdateLTF4101T();
    bool UpdateLTF4102T();
    bool UpdateLTF4104T();
    bool UpdateLTF4106T();
    bool UpdateLTF4400T();
    bool UpdateLT0000();
    bool UpdateLTSettleDay();
    bool UpdateLTKitchenBell();
    bool UpdateLTMemberSales();
    bool UpdateLTCouponLines();
    bool UpdateLTSaleGuard();

    // Installs the local stored procedures that the updater fetched into
    // HomeDir "sql/": every script the head office lists in procedure_local
    // whose signature (NAME.sql.sig, by the update-signing key) holds goes
    // into the local procedure table, replacing one of the same name. One log
    // line per listed script that was installed or failed (a script installed
    // already with the same text is left alone); runs last in the upgrade, and
    // on its own at a start with a complete schema (LocalProcedureInstall.cpp).
    bool UpdateLT86();

    // Widens the text columns that an older schema made narrower than the
    // values the till stores in them (an enciphered card number, a delivery
    // address, a voucher's dates), keeping their rows. Our own step: runs at
    // every upgrade, before the version check, and changes nothing in a
    // database that is wide already (LocalColumnWidths.cpp).
    bool WidenColumns();

private:
    // The texts a step's log lines begin with; the versions follow a success.
    struct TStepLines {
        QString success;   // empty: no success line
        QString refused;   // a statement refused by the database
        QString failed;    // any other failure
        bool saveAfter = false;   // TCM::SaveConnection after the success line
    };
    static TStepLines Lines(const QString& label, bool saveAfter = false);
    static TStepLines SpecialLines(const QString& success, const QString& failure);

    bool RunStep(const TStepLines& lines, const std::vector<TSchemaAction>& actions);

    TConnectionSource connection_;
    TSaveConnection saveConnection_;
};

extern TDMU* DMU;
