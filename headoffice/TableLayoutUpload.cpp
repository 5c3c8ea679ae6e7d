#include "TableLayoutUpload.h"

#include "CallingTerminal.h"
#include "platform/ProcedureRunner.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

[[noreturn]] void Refuse(const QString& why)
{
    throw ProcedureError((QString::fromLatin1(TableLayoutProcedure) + QStringLiteral(": ") + why).toStdString());
}

// A whole number within [low, high], or a refusal.
int Whole(const QString& text, int low, int high, const QString& what)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,5}$"));
    bool ok = false;
    const int value = number.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok || value < low || value > high)
        Refuse(QStringLiteral("bad %1 \"%2\"").arg(what, text.left(20)));
    return value;
}

struct Tile {
    int no, x, y, width, height, type;
    QString name;
};

QVector<Tile> ParseTiles(const QString& text)
{
    QVector<Tile> tiles;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() != 7 || f[6].size() > 50 || f[6].contains(QChar(0)))
            Refuse(QStringLiteral("malformed tile \"%1\"").arg(line.left(60)));
        const Tile t{Whole(f[0], 0, 63, QStringLiteral("tile")),  Whole(f[1], -5000, 5000, QStringLiteral("x")),
                     Whole(f[2], -5000, 5000, QStringLiteral("y")), Whole(f[3], 0, 5000, QStringLiteral("width")),
                     Whole(f[4], 0, 5000, QStringLiteral("height")), Whole(f[5], 0, 9, QStringLiteral("type")),
                     f[6]};
        for (const Tile& before : tiles)
            if (before.no == t.no)
                Refuse(QStringLiteral("tile %1 sent twice").arg(t.no));
        tiles.append(t);
    }
    return tiles;
}

// Counts of the floors joined by "|", checked.
QString JoinedCounts(const QString& text, const QString& what)
{
    const QStringList counts = text.split(u'|');
    if (counts.size() > 20)
        Refuse(QStringLiteral("too many %1").arg(what));
    for (const QString& c : counts)
        Whole(c, 0, 64, what);
    return text;
}

// The floors' counts and titles for every terminal of the caller's store.
void StoreFloorCounts(QSqlDatabase& db, const TProcParams& params, const TProcParams& store, const QString& what)
{
    const QString layers = ParamText(params, "A_LAYERS");
    if (layers.isEmpty())
        return;
    const QString titles = ParamText(params, "A_LAYERTITLE");
    // No database keeps a character of code 0 in a text (SQLite keeps it and
    // the terminals' PostgreSQL copies then fail).
    if (titles.split(u'|').size() > 20 || titles.size() > 500 || titles.contains(QChar(0)))
        Refuse(QStringLiteral("bad floor titles"));
    TProcParams counts = store;
    counts << Param(QStringLiteral("A_LAYERS"), Whole(layers, 0, 20, QStringLiteral("floor count")))
           << Param(QStringLiteral("A_TABLES"), JoinedCounts(ParamText(params, "A_TABLECOUNT"), QStringLiteral("tables")))
           << Param(QStringLiteral("A_PACKS"), JoinedCounts(ParamText(params, "A_PACKCOUNT"), QStringLiteral("packs")))
           << Param(QStringLiteral("A_TITLES"), titles);
    RunStatements(db,
                  QStringLiteral("UPDATE F0000 SET LayerCounter = :A_LAYERS, TableCount = :A_TABLES, "
                                 "PackCount = :A_PACKS, LayerTitle = :A_TITLES "
                                 "WHERE SCCMCD = :A_CMCD AND SCBUUT = :A_BUUT"),
                  counts, what);
}

TRowSet Save(QSqlDatabase& db, const TProcParams& params)
{
    const TerminalId* caller = CallingTerminal();
    if (!caller)
        Refuse(QStringLiteral("no calling terminal"));
    const QString what = QString::fromLatin1(TableLayoutProcedure);
    const int floor = Whole(ParamText(params, "A_FLNO"), 0, 19, QStringLiteral("floor"));
    const QVector<Tile> tiles = ParseTiles(ParamText(params, "A_TILES"));
    const TProcParams store = {Param(QStringLiteral("A_CMCD"), caller->company),
                               Param(QStringLiteral("A_BUUT"), caller->store), Param(QStringLiteral("A_FLNO"), floor)};
    RunStatements(db,
                  QStringLiteral("DELETE FROM HO_TBLCNF WHERE TCCMCD = :A_CMCD AND TCBUUT = :A_BUUT AND TCFLNO = :A_FLNO"),
                  store, what);
    for (const Tile& t : tiles) {
        TProcParams row = store;
        row << Param(QStringLiteral("A_TBNO"), t.no) << Param(QStringLiteral("A_NAME"), t.name)
            << Param(QStringLiteral("A_X"), t.x) << Param(QStringLiteral("A_Y"), t.y)
            << Param(QStringLiteral("A_W"), t.width) << Param(QStringLiteral("A_H"), t.height)
            << Param(QStringLiteral("A_TYPE"), t.type);
        RunStatements(db,
                      QStringLiteral("INSERT INTO HO_TBLCNF (TCCMCD, TCBUUT, TCFLNO, TCTBNO, TCNAME, TCPOSX, TCPOSY, "
                                     "TCSIZX, TCSIZY, TCTYPE) VALUES (:A_CMCD, :A_BUUT, :A_FLNO, :A_TBNO, :A_NAME, "
                                     ":A_X, :A_Y, :A_W, :A_H, :A_TYPE)"),
                      row, what);
    }
    StoreFloorCounts(db, params, store, what);
    const TRowSet serial = RunStatements(
        db,
        QStringLiteral("UPDATE HO_TBLCNF_STAMP SET TSSERIAL = TSSERIAL + 1 WHERE TSCMCD = :A_CMCD AND TSBUUT = :A_BUUT;\n"
                       "INSERT INTO HO_TBLCNF_STAMP (TSCMCD, TSBUUT, TSSERIAL) SELECT :A_CMCD, :A_BUUT, 1 "
                       "WHERE NOT EXISTS (SELECT 1 FROM HO_TBLCNF_STAMP WHERE TSCMCD = :A_CMCD AND TSBUUT = :A_BUUT);\n"
                       "SELECT TSSERIAL FROM HO_TBLCNF_STAMP WHERE TSCMCD = :A_CMCD AND TSBUUT = :A_BUUT"),
        {Param(QStringLiteral("A_CMCD"), caller->company), Param(QStringLiteral("A_BUUT"), caller->store)}, what);
    if (serial.IsEmpty())
        Refuse(QStringLiteral("the plan's serial was not stored"));
    return TRowSet({QStringLiteral("tiles"), QStringLiteral("serial")},
                   {{int(tiles.size()), serial.FieldByName(QStringLiteral("TSSERIAL")).AsInteger()}});
}

} // namespace

void RepairFloorTitles(QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;   // PostgreSQL never stored one
    QSqlQuery read(db);
    if (!read.exec(QStringLiteral("SELECT SCCMCD, SCBUUT, SCPOID, LayerTitle FROM F0000 "
                                  "WHERE instr(LayerTitle, CAST(X'00' AS TEXT)) > 0")))
        throw std::runtime_error(("floor titles: " + read.lastError().text()).toStdString());
    QSqlQuery write(db);
    write.prepare(QStringLiteral("UPDATE F0000 SET LayerTitle = ? WHERE SCCMCD = ? AND SCBUUT = ? AND SCPOID = ?"));
    while (read.next()) {
        write.addBindValue(read.value(3).toString().remove(QChar(0)));
        for (int c = 0; c < 3; ++c)
            write.addBindValue(read.value(c));
        if (!write.exec())
            throw std::runtime_error(("floor titles: " + write.lastError().text()).toStdString());
    }
}

void RegisterTableLayoutUpload()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(TableLayoutProcedure), Save);
}
