/*
 * Turns the report's filter into procedure parameters and runs the summary or detail query through
 * Run, which picks the database. Both queries share CardSalesParams, so their parameter lists stay
 * alike. The summary is for the configured store with no name; the detail takes store, sortkey and
 * name from the summary row chosen. CardSalesSums then converts the summary rows for printing.
 */
#include "payment/CardSalesQuery.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"

namespace {

QString Hour(int hour, const char* rest, const char* none)
{
    // Hour 9 as a start gives "090000", and 18 as an end gives "189999", which lies above every
    // minute and second of that hour. A negative hour gives the open limit.
    return hour < 0 ? QLatin1String(none) : QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + QLatin1String(rest);
}

TRowSet Run(const char* procedure, const TProcParams& params)
{
    const QString name = QLatin1String(procedure);
    if (gConfig.localyn == u"1")
        return DM->LocalProc(name + QStringLiteral("_local"), params);
    return DM->ServerProc(name, params);
}

} // namespace

TProcParams CardSalesParams(const TCardSalesFilter& f, const QString& store, const QString& name)
{
    const QString day = QStringLiteral("yyyyMMdd");
    // The filter's choices count from 0 and the procedures' codes from 1, so approval 2 is sent as
    // "3".
    return {Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode),
            Param(QStringLiteral("@a_buut"), store),
            Param(QStringLiteral("@a_stdt"), f.from.toString(day)),
            Param(QStringLiteral("@a_eddt"), f.to.toString(day)),
            Param(QStringLiteral("@a_name"), name),
            Param(QStringLiteral("@a_gubun1"), QString::number(f.approval + 1)),
            Param(QStringLiteral("@a_gubun2"), QString::number(f.grouping + 1)),
            Param(QStringLiteral("@a_gubun3"), QString::number(f.form + 1)),
            Param(QStringLiteral("@a_poid"), gConfig.PosID),
            Param(QStringLiteral("@a_sttime"), Hour(f.startHour, "0000", "000000")),
            Param(QStringLiteral("@a_edtime"), Hour(f.endHour, "9999", "999999"))};
}

QString CardSalesDetailName(const QString& sortkey, const QString& name)
{
    // A key of eight characters or fewer marks a total and gives no name; from nine on the row's
    // own name is used.
    return sortkey.size() > 8 && name != u"현금영수증" ? name : QString();
}

TRowSet CardSalesSummary(const TCardSalesFilter& filter)
{
    return Run("GP_SELECT_F4102_CardSummary1", CardSalesParams(filter, gConfig.StoreCode, QString()));
}

TRowSet CardSalesDetail(const TCardSalesFilter& filter, const QString& store, const QString& sortkey,
                        const QString& name)
{
    return Run("GP_SELECT_F4102_CardList", CardSalesParams(filter, store, CardSalesDetailName(sortkey, name)));
}

QVector<TCardSalesSum> CardSalesSums(const TRowSet& summary)
{
    QVector<TCardSalesSum> sums;
    for (int row = 0; row < summary.RowCount(); ++row) {
        const QString name = summary.Value(row, QStringLiteral("ssbanm")).toString();
        // A row without an issuer name is labelled with its store name instead.
        sums.push_back({name.isEmpty() ? summary.Value(row, QStringLiteral("buut_name")).toString() : name,
                        summary.Value(row, QStringLiteral("settle_cnt")).toLongLong(),
                        summary.Value(row, QStringLiteral("cancel_cnt")).toLongLong(),
                        Currency(summary.Value(row, QStringLiteral("ssamt")).toLongLong())});
    }
    return sums;
}
