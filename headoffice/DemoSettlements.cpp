#include "DemoSettlements.h"

#include "platform/Currency.h"
#include "platform/ProcedureRunner.h"

#include <QDateTime>
#include <QSqlQuery>

#include <array>
#include <stdexcept>

namespace {

constexpr int kFaces[9] = {100000, 50000, 10000, 5000, 1000, 500, 100, 50, 10};
const QString kWorker = QStringLiteral("00000100");

TProcParams Terminal(const QString& prefix)
{
    return {Param(prefix + QStringLiteral("CMCD"), QStringLiteral("9999")),
            Param(prefix + QStringLiteral("BUUT"), QStringLiteral("9999")),
            Param(prefix + QStringLiteral("POID"), QStringLiteral("99"))};
}

// The notes and coins of an amount, largest first.
std::array<int, 9> Pieces(qint64 amount)
{
    std::array<int, 9> pieces{};
    for (int i = 0; i < 9; ++i) {
        pieces[size_t(i)] = int(amount / kFaces[i]);
        amount %= kFaces[i];
    }
    return pieces;
}

qint64 Held(ProcedureRunner& runner, const QString& date)
{
    TProcParams params = Terminal(QStringLiteral("A_"));
    params << Param(QStringLiteral("A_DATE"), date);
    const TRowSet rows = runner.Call(QStringLiteral("GF_GET_CurrencyHoldAmount"), params);
    return rows.IsEmpty() ? 0 : rows.FieldByName(QStringLiteral("aResult")).AsCurrency().wholeWon();
}

// Opening float 100,000; 30,000 collected and 10,000 deposited; at 15:00 a
// hand-over that takes out or puts in what leaves 100,000; at 22:00 the
// closing, whose count finds what the drawer should hold; at 22:05 the store
// is closed, so that the next business day opens with its float.
void AddDay(QSqlDatabase& db, ProcedureRunner& runner, const QDate& day)
{
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    TProcParams open = Terminal(QStringLiteral("PL"));
    open << Param(QStringLiteral("PLDATE"), date) << Param(QStringLiteral("PLYAMT"), Currency(100000))
         << Param(QStringLiteral("OPTION"), 1) << Param(QStringLiteral("PLWORK"), kWorker)
         << Param(QStringLiteral("PLPGID"), QStringLiteral("F609_StartCash"))
         << Param(QStringLiteral("PLLADT"), QDateTime(day, QTime(8, 30)));
    runner.Call(QStringLiteral("GP_UPSERT_F4600_START_CASH"), open);

    TProcParams collect = Terminal(QStringLiteral("A_DE"));
    collect << Param(QStringLiteral("A_DEDATE"), date) << Param(QStringLiteral("A_camt"), 30000)
            << Param(QStringLiteral("A_iamt"), 10000) << Param(QStringLiteral("A_DEWORK"), kWorker)
            << Param(QStringLiteral("A_DEPGID"), QStringLiteral("F675_MiddleCollectDeposit"));
    runner.Call(QStringLiteral("GP_INSERT_F6200_CollectAmount"), collect);

    const qint64 heldAtHandOver = Held(runner, date);
    const std::array<int, 9> middlePieces = Pieces(heldAtHandOver);
    TProcParams middle = Terminal(QStringLiteral("A_PL"));
    middle << Param(QStringLiteral("A_PLDATE"), date)
           << Param(QStringLiteral("A_PLSTTM"), day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:30"))
           << Param(QStringLiteral("A_PLEDTM"), QString()) << Param(QStringLiteral("A_PLJUNS"), kWorker)
           << Param(QStringLiteral("A_PLBOYU"), heldAtHandOver) << Param(QStringLiteral("A_PLKABU"), Currency(0));
    for (int i = 0; i < 9; ++i)
        middle << Param(QStringLiteral("A_PLMES%1").arg(i + 1), middlePieces[size_t(i)]);
    middle << Param(QStringLiteral("A_PLWORK"), kWorker) << Param(QStringLiteral("A_PLPGID"), QStringLiteral("F610_CountCash"))
           << Param(QStringLiteral("A_PLJSCK"), Currency(qMax<qint64>(heldAtHandOver - 100000, 0)))
           << Param(QStringLiteral("A_PLJSIK"), Currency(qMax<qint64>(100000 - heldAtHandOver, 0)))
           << Param(QStringLiteral("A_PLTBJK"), Currency(0)) << Param(QStringLiteral("A_PLTBCT"), 0)
           << Param(QStringLiteral("A_PLNSAM"), Currency(100000)) << Param(QStringLiteral("A_PLKUMG"), Currency(heldAtHandOver))
           << Param(QStringLiteral("A_NOW"), QDateTime(day, QTime(15, 0)));
    runner.Call(QStringLiteral("GP_INSERT_F4600_MiddleSettle"), middle);

    const qint64 heldAtClosing = Held(runner, date);
    runner.Call(QStringLiteral("GP_INSERT_F4600_RECloseSettle_local"),
                {Param(QStringLiteral("a_CMCD"), QStringLiteral("9999")), Param(QStringLiteral("a_BUUT"), QStringLiteral("9999")),
                 Param(QStringLiteral("a_POID"), QStringLiteral("99")), Param(QStringLiteral("a_date"), date),
                 Param(QStringLiteral("a_work"), kWorker), Param(QStringLiteral("a_pgid"), QStringLiteral("F610_CountCash"))});
    // The closing's count: the drawer held what it should; 100,000 stays.
    const std::array<int, 9> pieces = Pieces(heldAtClosing);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE F4600 SET PLCLED = ?, PLKUMG = ?, PLMKUJ = 0, PLMJCH = ?, PLNSAM = 100000, "
                             "PLMES1 = ?, PLMES2 = ?, PLMES3 = ?, PLMES4 = ?, PLMES5 = ?, PLMES6 = ?, PLMES7 = ?, "
                             "PLMES8 = ?, PLMES9 = ? "
                             "WHERE PLCMCD = '9999' AND PLBUUT = '9999' AND PLPOID = '99' AND PLDATE = ? AND PLMAGU = '4'"));
    q.addBindValue(QDateTime(day, QTime(22, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    q.addBindValue(heldAtClosing);
    q.addBindValue(heldAtClosing - 100000);
    for (int count : pieces)
        q.addBindValue(count);
    q.addBindValue(date);
    if (!q.exec())
        throw std::runtime_error("demo settlements: the closing's count was not stored");

    TProcParams close = Terminal(QStringLiteral("PL"));
    close << Param(QStringLiteral("PLDATE"), date) << Param(QStringLiteral("PLWORK"), kWorker)
          << Param(QStringLiteral("PLPGID"), QStringLiteral("F201_Main"))
          << Param(QStringLiteral("PLLADT"), QDateTime(day, QTime(22, 5)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    runner.Call(QStringLiteral("GP_UPSERT_F4600_CLOSE_CASH"), close);
}

void AddCheque(ProcedureRunner& runner, const QDate& day, const QString& number, const QString& endorser, int amount)
{
    runner.Call(QStringLiteral("GP_UPSERT_F4200_POS_CHECK_QRY"),
                {Param(QStringLiteral("CNCMCD"), QStringLiteral("9999")), Param(QStringLiteral("CNBUUT"), QStringLiteral("9999")),
                 Param(QStringLiteral("CNPOID"), QStringLiteral("99")), Param(QStringLiteral("CNSEQ"), 0),
                 Param(QStringLiteral("CNFLAG"), 1), Param(QStringLiteral("CNDATE"), day.toString(QStringLiteral("yyyyMMdd"))),
                 Param(QStringLiteral("CNAMT"), amount), Param(QStringLiteral("CNSUNB"), number),
                 Param(QStringLiteral("CNBRNB"), QStringLiteral("0301")), Param(QStringLiteral("CNJANB"), QStringLiteral("13")),
                 Param(QStringLiteral("CNISTY"), QStringLiteral("국민은행")), Param(QStringLiteral("CNIAMT"), amount),
                 Param(QStringLiteral("CNISEO"), endorser), Param(QStringLiteral("CNJUMI"), QStringLiteral("800101*******")),
                 Param(QStringLiteral("CNTEL"), QStringLiteral("010-1234-****")), Param(QStringLiteral("CNADDR"), QString()),
                 Param(QStringLiteral("CNMEDATE"), QString()), Param(QStringLiteral("CNMENUMB"), QString()),
                 Param(QStringLiteral("CNWORK"), kWorker), Param(QStringLiteral("CNPGID"), QStringLiteral("F644_QyeryCheck"))});
}

} // namespace

int AddDemoSettlements(QSqlDatabase& db, const QString& proceduresFolder, const QDate& today)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM F4600 WHERE PLCMCD = '9999' AND PLBUUT = '9999' AND PLPOID = '99'")))
        throw std::runtime_error("demo settlements: F4600 cannot be read");
    if (q.next() && q.value(0).toInt() > 0)
        return 0;
    ProcedureRunner runner(db, ScriptFolder(proceduresFolder));
    for (int d = 3; d >= 1; --d)
        AddDay(db, runner, today.addDays(-d));
    // Checked on settled days: the demo terminal's today stays the owner's.
    AddCheque(runner, today.addDays(-2), QStringLiteral("80012345"), QStringLiteral("홍길동"), 100000);
    AddCheque(runner, today.addDays(-1), QStringLiteral("80012346"), QStringLiteral("김영희"), 500000);
    return 3;
}
