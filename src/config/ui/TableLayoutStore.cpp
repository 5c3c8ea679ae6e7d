#include "config/ui/TableLayoutStore.h"

#include "config/MyConfig.h"
#include "config/SettingCodec.h"
#include "engine/uKV_DataModule.h"
#include "localdb/TableLayoutSeed.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace TableLayoutStore {

namespace {

void Exec(QSqlQuery& q)
{
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

void Write(QSqlDatabase db, int floor, const QVector<TTileRow>& tiles)
{
    QSqlQuery update(db), insert(db);
    update.prepare(QStringLiteral("UPDATE TBLCNF SET TNAME = ?, POSX = ?, POSY = ?, SIZEX = ?, SIZEY = ?, TYPE = ? "
                                  "WHERE FL_NO = ? AND TBL_NO = ?"));
    insert.prepare(QStringLiteral("INSERT INTO TBLCNF (TNAME, POSX, POSY, SIZEX, SIZEY, TYPE, FL_NO, TBL_NO) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TTileRow& t : tiles) {
        const QVariantList values = {t.name,          t.place.left(), t.place.top(), t.place.width(),
                                     t.place.height(), t.type,        floor,         t.no};
        for (const QVariant& v : values)
            update.addBindValue(v);
        Exec(update);
        if (update.numRowsAffected() > 0)
            continue;
        for (const QVariant& v : values)
            insert.addBindValue(v);
        Exec(insert);
    }
}

} // namespace

bool Open(TDM& dm)
{
    return dm.LocalConnection().isOpen();
}

std::optional<QVector<TTileRow>> Load(TDM& dm, int floor)
{
    try {
        const TRowSet rows = dm.LocalQuery(
            QStringLiteral("SELECT TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE FROM TBLCNF WHERE FL_NO = :A_FL "
                           "ORDER BY TBL_NO"),
            {Param(QStringLiteral("A_FL"), floor)});
        QVector<TTileRow> tiles;
        for (int r = 0; r < rows.RowCount(); ++r) {
            auto v = [&](const char* c) { return rows.Value(r, QLatin1String(c)); };
            tiles.append({v("TBL_NO").toInt(), v("TNAME").toString(),
                          QRect(v("POSX").toInt(), v("POSY").toInt(), v("SIZEX").toInt(), v("SIZEY").toInt()),
                          v("TYPE").toInt()});
        }
        return tiles;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TableLayoutStore.Load Error:") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool Save(TDM& dm, int floor, const QVector<TTileRow>& tiles)
{
    QSqlDatabase db = dm.LocalConnection();
    try {
        if (!db.isOpen())
            throw std::runtime_error("the local database is not open");
        if (!db.transaction())
            throw std::runtime_error(db.lastError().text().toStdString());
        try {
            Write(db, floor, tiles);
            if (!db.commit())
                throw std::runtime_error(db.lastError().text().toStdString());
        } catch (...) {
            db.rollback();
            throw;
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TableLayoutStore.Save Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool Send(TDM& dm, int floor, const QVector<TTileRow>& tiles)
{
    QStringList lines;
    for (const TTileRow& t : tiles) {
        QString name = t.name;
        name.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
                     .arg(t.no)
                     .arg(t.place.x())
                     .arg(t.place.y())
                     .arg(t.place.width())
                     .arg(t.place.height())
                     .arg(t.type)
                     .arg(name);
    }
    try {
        const TRowSet stored =
            dm.ServerProc(QStringLiteral("GP_SAVE_TBLCNF_POS"),
                          {Param(QStringLiteral("@A_FLNO"), floor), Param(QStringLiteral("@A_TILES"), lines.join(u'\n')),
                           Param(QStringLiteral("@A_LAYERS"), int(gConfig.LayerCount)),
                           Param(QStringLiteral("@A_TABLECOUNT"), IntArrayToStr(gConfig.TableCount.span(), u'|')),
                           Param(QStringLiteral("@A_PACKCOUNT"), IntArrayToStr(gConfig.PackCount.span(), u'|')),
                           Param(QStringLiteral("@A_LAYERTITLE"),
                                 SettingCodec::StoredText(StrArrayToStr(gConfig.LayerTitle.span(), u'|')))});
        if (stored.IsEmpty() || stored.FieldByName(QStringLiteral("tiles")).AsInteger() != int(tiles.size()))
            throw std::runtime_error("the head office did not store every tile");
        FollowPlanSerial(dm, stored.FieldByName(QStringLiteral("serial")).AsInteger());
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TableLayoutStore.Send Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace TableLayoutStore
