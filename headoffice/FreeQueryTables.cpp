/*
 * Holds the fixed list of readable tables and turns one entry into the SELECT text behind its
 * view. The entry decides which columns are dropped and whether the company and store conditions
 * are added; the caller supplies the catalog's columns and the SQL for source, company and store.
 */
#include "FreeQueryTables.h"

const QVector<FreeQueryTable>& FreeQueryTables()
{
    // Built at the first call, which C++ guards against threads calling together; callers may keep
    // the reference while the program runs.
    static const QVector<FreeQueryTable> tables = {
        {"F0000", "SCCMCD", "SCBUUT", {}},
        {"HO_STORE", "STCMCD", "STBUUT", {}},
        {"F0050", "UICMCD", "UIBUUT", {QStringLiteral("UIPASS"), QStringLiteral("UIPPAS")}},
        {"F4600", "PLCMCD", "PLBUUT", {}},
        {"F0011", "CDCMCD", nullptr, {}},
        {"F0060", "GKCMCD", "GKBUUT", {}},
        {"F0061", "MKCMCD", "MKBUUT", {}},
        {"F0200", "IMCMCD", "IMBUUT", {}},
        {"F0201", "IRCMCD", "IRBUUT", {}},
        {"F0250", "DPCMCD", "DPBUUT", {}},
        {"F0251", "DICMCD", "DIBUUT", {}},
        {"F0281", "IDCMCD", "IDBUUT", {}},
        {"F0282", "ISCMCD", "ISBUUT", {}},
        {"F0210", "NHCMCD", "NHBUUT", {}},
        {"F0211", "NDCMCD", "NDBUUT", {}},
        {"F4410", "EVCMCD", "EVBUUT", {}},
        {"F0100", "ABCMCD", "ABBUUT",
         {QStringLiteral("ABPPAS"), QStringLiteral("ABPASS"), QStringLiteral("ABBPAS"), QStringLiteral("ABIPW")}},
        {"F0110", "AFCMCD", "AFBUUT", {}},
        {"F0170", "CBCMCD", nullptr, {}},
        {"F0180", "F0180CMCD", nullptr, {}},
        {"F0008", "FBCMCD", "FBBUUT", {}},
        {"F0051", "UBCMCD", "UBBUUT", {}},
        {"F4400", "TICMCD", "TIBUUT", {}},
        {"F4100", "SHCMCD", "SHBUUT", {}},
        {"F0190", "BNCMCD", nullptr, {}},
        {"TBLSALELOG", "TLCMCD", "TLBUUT", {}},
        {"F4101", "SDCMCD", "SDBUUT", {}},
        {"F4102", "SSCMCD", "SSBUUT", {}},
        {"F4104", "OBCMCD", "OBBUUT", {}},
        {"F4105", "CMCMCD", "CMBUUT", {}},
        {"F4106", "KMCMCD", "KMBUUT", {}},
        {"F4113", "F4113CMCD", "F4113BUUT", {}},
        {"F4700", "CBCMCD", "CBBUUT", {}},
        // The list of local procedure scripts: the same for every shop.
        {"procedure_local", nullptr, nullptr, {}},
    };
    return tables;
}

QString FreeQueryViewSelect(const FreeQueryTable& table, const QStringList& columns, const QString& source,
                            const QString& company, const QString& store)
{
    QStringList shown;
    // Hidden names match without regard to case, so UIPASS also drops uipass. The others are
    // quoted with inner quotes doubled: a"b becomes "a""b".
    for (const QString& column : columns)
        if (!table.hiddenColumns.contains(column, Qt::CaseInsensitive))
            shown << u'"' + QString(column).replace(u'"', QStringLiteral("\"\"")) + u'"';
    // A null column name leaves its condition out: F0011 is filtered by company alone, and
    // procedure_local gets no WHERE at all.
    QStringList where;
    if (table.companyColumn)
        where << QStringLiteral("%1 = %2").arg(QLatin1String(table.companyColumn), company);
    if (table.storeColumn)
        where << QStringLiteral("%1 = %2").arg(QLatin1String(table.storeColumn), store);
    // The two-argument arg() replaces both markers in one pass, so a %2 inside a column name is
    // left as it is.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(shown.join(QStringLiteral(", ")), source);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}
