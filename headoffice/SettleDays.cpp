#include "SettleDays.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

void Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(("settlement days: " + q.lastError().text()).toStdString());
}

struct MarkedTable {
    const char* table;
    const char* prefix;   // column prefix of the key: SH, SS
};

const MarkedTable kMarkedTables[] = {{"F4100", "SH"}, {"F4102", "SS"}};

QString MarkFrom(const MarkedTable& t, const char* row, const char* verb)
{
    return QStringLiteral("%1 HO_SETTLE_DIRTY (cmcd, buut, poid, sdate) VALUES (%2.%3CMCD, %2.%3BUUT, %2.%3POID, %2.%3DATE)")
        .arg(QLatin1String(verb), QLatin1String(row), QLatin1String(t.prefix));
}

// SQLite: one trigger per kind of write; the body is one statement, run
// whole (no script splitting).
void InstallSqlite(QSqlDatabase& db)
{
    for (const MarkedTable& t : kMarkedTables) {
        const QString name = QLatin1String(t.table) + QStringLiteral("_SETTLE_");
        const QString onNew = MarkFrom(t, "NEW", "INSERT OR IGNORE INTO") + u';';
        const QString onOld = MarkFrom(t, "OLD", "INSERT OR IGNORE INTO") + u';';
        Exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1INS AFTER INSERT ON %2 BEGIN %3 END")
                     .arg(name, QLatin1String(t.table), onNew));
        Exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1UPD AFTER UPDATE ON %2 BEGIN %3 %4 END")
                     .arg(name, QLatin1String(t.table), onOld, onNew));
        Exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1DEL AFTER DELETE ON %2 BEGIN %3 END")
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
                     .arg(function, MarkFrom(t, "OLD", "INSERT INTO"), MarkFrom(t, "NEW", "INSERT INTO")));
        Exec(db, QStringLiteral("CREATE OR REPLACE TRIGGER %1_settle AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                "FOR EACH ROW EXECUTE FUNCTION %2()")
                     .arg(QLatin1String(t.table), function));
    }
}

}  // namespace

void InstallSettleDayMarks(QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        InstallSqlite(db);
    else
        InstallPostgres(db);
}

void FoldSettleDays(QSqlDatabase& db)
{
    if (!db.transaction())
        throw std::runtime_error(("settlement days: " + db.lastError().text()).toStdString());
    try {
        Exec(db, QStringLiteral("DELETE FROM HO_SETTLE_DAY WHERE EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY d "
                                "WHERE d.cmcd = HO_SETTLE_DAY.cmcd AND d.buut = HO_SETTLE_DAY.buut "
                                "AND d.sdate = HO_SETTLE_DAY.sdate AND d.poid = HO_SETTLE_DAY.poid)"));
        Exec(db, QStringLiteral("INSERT INTO HO_SETTLE_DAY SELECT * FROM V_SETTLE_DAY_MARKED"));
        Exec(db, QStringLiteral("DELETE FROM HO_SETTLE_DIRTY"));
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw std::runtime_error(("settlement days: " + db.lastError().text()).toStdString());
}
