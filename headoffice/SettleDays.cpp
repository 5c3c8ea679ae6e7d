#include "SettleDays.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

void Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(("day figures: " + q.lastError().text()).toStdString());
}

struct MarkedTable {
    const char* table;
    const char* prefix;   // column prefix of the key: SH, SS
};

const MarkedTable kMarkedTables[] = {{"F4100", "SH"}, {"F4101", "SD"}, {"F4102", "SS"}};

// The statement that marks the date of `row` (NEW, OLD) of table t.
QString MarkFrom(const MarkedTable& t, const char* row)
{
    return QStringLiteral("INSERT INTO HO_SETTLE_DIRTY (cmcd, buut, poid, sdate) VALUES (%1.%2CMCD, %1.%2BUUT, %1.%2POID, %1.%2DATE)")
        .arg(QLatin1String(row), QLatin1String(t.prefix));
}

// SQLite: one trigger per kind of write; the body is one statement, run
// whole (no script splitting). A trigger's statements take the conflict rule
// of the statement that fired them (an upsert's update runs them under
// ABORT), so a marked date is skipped by its own test rather than by OR IGNORE.
QString MarkOnceSqlite(const MarkedTable& t, const char* row)
{
    return QStringLiteral("INSERT INTO HO_SETTLE_DIRTY (cmcd, buut, poid, sdate) "
                          "SELECT %1.%2CMCD, %1.%2BUUT, %1.%2POID, %1.%2DATE WHERE NOT EXISTS "
                          "(SELECT 1 FROM HO_SETTLE_DIRTY m WHERE m.cmcd = %1.%2CMCD AND m.buut = %1.%2BUUT "
                          "AND m.sdate = %1.%2DATE AND m.poid = %1.%2POID);")
        .arg(QLatin1String(row), QLatin1String(t.prefix));
}

void InstallSqlite(QSqlDatabase& db)
{
    for (const MarkedTable& t : kMarkedTables) {
        const QString name = QLatin1String(t.table) + QStringLiteral("_SETTLE_");
        const QString onNew = MarkOnceSqlite(t, "NEW");
        const QString onOld = MarkOnceSqlite(t, "OLD");
        // Made again each time, so that a database keeps the current bodies.
        for (const char* kind : {"INS", "UPD", "DEL"})
            Exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(name, QLatin1String(kind)));
        Exec(db, QStringLiteral("CREATE TRIGGER %1INS AFTER INSERT ON %2 BEGIN %3 END")
                     .arg(name, QLatin1String(t.table), onNew));
        Exec(db, QStringLiteral("CREATE TRIGGER %1UPD AFTER UPDATE ON %2 BEGIN %3 %4 END")
                     .arg(name, QLatin1String(t.table), onOld, onNew));
        Exec(db, QStringLiteral("CREATE TRIGGER %1DEL AFTER DELETE ON %2 BEGIN %3 END")
                     .arg(name, QLatin1String(t.table), onOld));
    }
}

// PostgreSQL: a trigger function per table, one row trigger for all writes.
void InstallPostgres(QSqlDatabase& db)
{
    for (const MarkedTable& t : kMarkedTables) {
        const QString function = QStringLiteral("ho_settle_mark_") + QString::fromLatin1(t.table).toLower();
        Exec(db, QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                                "BEGIN\n"
                                "  IF TG_OP <> 'INSERT' THEN %2 ON CONFLICT DO NOTHING; END IF;\n"
                                "  IF TG_OP <> 'DELETE' THEN %3 ON CONFLICT DO NOTHING; END IF;\n"
                                "  RETURN NULL;\n"
                                "END $$")
                     .arg(function, MarkFrom(t, "OLD"), MarkFrom(t, "NEW")));
        Exec(db, QStringLiteral("CREATE OR REPLACE TRIGGER %1_settle AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                "FOR EACH ROW EXECUTE FUNCTION %2()")
                     .arg(QLatin1String(t.table), function));
    }
}

}  // namespace

void InstallSettleDayMarks(QSqlDatabase& db)
{
    if (!db.transaction())
        throw std::runtime_error(("day figures: " + db.lastError().text()).toStdString());
    try {
        if (db.driverName() == QLatin1String("QSQLITE"))
            InstallSqlite(db);
        else
            InstallPostgres(db);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw std::runtime_error(("day figures: " + db.lastError().text()).toStdString());
}

void FoldSettleDays(QSqlDatabase& db)
{
    if (!db.transaction())
        throw std::runtime_error(("day figures: " + db.lastError().text()).toStdString());
    try {
        // A mark made while folding would be cleared unfolded: writers wait
        // (SQLite's first write below takes its one writer lock anyway).
        if (db.driverName() != QLatin1String("QSQLITE"))
            Exec(db, QStringLiteral("LOCK TABLE HO_SETTLE_DIRTY IN EXCLUSIVE MODE"));
        Exec(db, QStringLiteral("DELETE FROM HO_SETTLE_DAY WHERE EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY d "
                                "WHERE d.cmcd = HO_SETTLE_DAY.cmcd AND d.buut = HO_SETTLE_DAY.buut "
                                "AND d.sdate = HO_SETTLE_DAY.sdate AND d.poid = HO_SETTLE_DAY.poid)"));
        Exec(db, QStringLiteral("INSERT INTO HO_SETTLE_DAY SELECT * FROM V_SETTLE_DAY_MARKED"));
        Exec(db, QStringLiteral("DELETE FROM HO_ITEM_DAY WHERE EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY d "
                                "WHERE d.cmcd = HO_ITEM_DAY.cmcd AND d.buut = HO_ITEM_DAY.buut "
                                "AND d.sdate = HO_ITEM_DAY.sdate AND d.poid = HO_ITEM_DAY.poid)"));
        Exec(db, QStringLiteral("INSERT INTO HO_ITEM_DAY SELECT * FROM V_ITEM_DAY_MARKED"));
        Exec(db, QStringLiteral("DELETE FROM HO_SETTLE_DIRTY"));
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw std::runtime_error(("day figures: " + db.lastError().text()).toStdString());
}
