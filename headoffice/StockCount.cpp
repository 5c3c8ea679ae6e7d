#include "StockCount.h"

#include "platform/ProcedureRunner.h"

#include <QRegularExpression>

namespace {

struct Line {
    QString item, unit, qty;
};

QVector<Line> ParseLines(const QString& text)
{
    static const QRegularExpression item(QStringLiteral("^[0-9A-Za-z]{1,6}$"));
    static const QRegularExpression qty(QStringLiteral("^-?[0-9]{1,12}(\\.[0-9]{1,4})?$"));
    QVector<Line> lines;
    for (const QString& raw : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = raw.split(u'\t');
        if (parts.size() != 3 || !item.match(parts[0]).hasMatch() || parts[1].size() > 20
            || !qty.match(parts[2]).hasMatch())
            throw ProcedureError(QStringLiteral("%1: malformed line \"%2\"")
                                     .arg(QString::fromLatin1(StockCountProcedure), raw.left(60))
                                     .toStdString());
        lines.append({parts[0], parts[1], parts[2]});
    }
    if (lines.isEmpty())
        throw ProcedureError(QStringLiteral("%1: no lines").arg(QString::fromLatin1(StockCountProcedure)).toStdString());
    return lines;
}

const char* const kHeader =
    "INSERT INTO F3200 (DHCMCD, DHBUUT, DHMONTH, DHNUMB, DHYEAR, DHDATE, DHADNB, DHCHTY, DHKSGU, DHTXGU, DHGEFL, "
    "                   DHSBFL, DHSEME, DHBIGO, DHGAMT, DHTAX, DHAMT, DHDAMT, DHPOID, DHCHDA, DHWORK, DHPGID, DHLADT) "
    "SELECT :A_CMCD, :A_BUUT, :A_MONTH, COALESCE(MAX(h.DHNUMB), 0) + 1, :A_YEAR, :A_DATE, '', '006', '001', '1', 0, "
    "       0, '', '', 0, 0, 0, 0, '', :A_WORK, :A_WORK, :A_PGID, CURRENT_TIMESTAMP "
    "FROM F3200 h WHERE h.DHCMCD = :A_CMCD AND h.DHBUUT = :A_BUUT AND h.DHMONTH = :A_MONTH "
    "RETURNING DHNUMB";

const char* const kLine =
    "INSERT INTO F3201 (DDCMCD, DDBUUT, DDMONTH, DDNUMB, DDSEQ, DDITNB, DDUNIT, DDQTY, DDAMT, DDUPRC, DDSQTY, "
    "                   DDWORK, DDPGID, DDLADT) "
    "VALUES (:A_CMCD, :A_BUUT, :A_MONTH, :A_NUMB, :A_SEQ, :A_ITNB, :A_UNIT, CAST(:A_QTY AS DOUBLE PRECISION), 0, 0, "
    "        CAST(:A_QTY AS DOUBLE PRECISION), :A_WORK, :A_PGID, CURRENT_TIMESTAMP)";

TRowSet Store(QSqlDatabase& db, const TProcParams& params)
{
    const QString what = QString::fromLatin1(StockCountProcedure);
    const QString date = ParamText(params, "A_DATE");
    if (!QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(date).hasMatch())
        throw ProcedureError((what + QStringLiteral(": bad date")).toStdString());
    const QVector<Line> lines = ParseLines(ParamText(params, "A_LINES"));

    TProcParams header = {Param(QStringLiteral("A_CMCD"), ParamText(params, "A_CMCD")),
                          Param(QStringLiteral("A_BUUT"), ParamText(params, "A_BUUT")),
                          Param(QStringLiteral("A_MONTH"), date.left(6)),
                          Param(QStringLiteral("A_YEAR"), date.left(4)),
                          Param(QStringLiteral("A_DATE"), date),
                          Param(QStringLiteral("A_WORK"), ParamText(params, "A_WORK")),
                          Param(QStringLiteral("A_PGID"), ParamText(params, "A_PGID"))};
    const TRowSet number = RunStatements(db, QString::fromLatin1(kHeader), header, what);
    if (number.IsEmpty())
        throw ProcedureError((what + QStringLiteral(": no document number")).toStdString());
    const int numb = number.Rows().first().first().toInt();
    header << Param(QStringLiteral("A_NUMB"), numb);
    for (int i = 0; i < lines.size(); ++i) {
        TProcParams line = header;
        line << Param(QStringLiteral("A_SEQ"), i + 1) << Param(QStringLiteral("A_ITNB"), lines[i].item)
             << Param(QStringLiteral("A_UNIT"), lines[i].unit) << Param(QStringLiteral("A_QTY"), lines[i].qty);
        RunStatements(db, QString::fromLatin1(kLine), line, what);
    }
    return TRowSet({QStringLiteral("numb"), QStringLiteral("month")}, {{numb, date.left(6)}});
}

} // namespace

void RegisterStockCount()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(StockCountProcedure), Store);
}
