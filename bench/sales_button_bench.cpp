// The whole Sales button as the staff meet it: the real till (its own
// process, off screen) and the head-office stand-in (another process) with
// 20,000 items in 200 menu groups, each changed today, so that every online
// open fetches them all again. Timed from the press of Sales on the main menu
// to the sale screen on top, through the till's drive channel (its polling
// adds a few milliseconds); the day is opened before the timed presses, so
// no question comes between. Cases: online and offline (the stand-in
// stopped), the first open after the till's start and the later ones.
// Counter "peak_bytes": the till process's peak resident memory (VmHWM) when
// the runs end, its start and staff login included.
#include "PeakMemory.h"

#include "journeys/HeadOfficeProcess.h"
#include "journeys/TillProcess.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kItems = 20000;
constexpr int kWaitMs = 90000;

const QString kSales = QStringLiteral("F201_Main/TavroTrnBtn2");

// 20 first-level and 180 second-level groups, kItems items spread over them
// (codes of the local columns' widths, apart from the demo menu's).
void FillMenu(HeadOfficeProcess& office)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:01");
    office.Write(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19) "
        "INSERT INTO F0060 (GKCMCD, GKBUUT, GKITTY, GKGKID, GKDJGU, GKSEQ, GKNAME, GKUSFL, GKLADT) "
        "SELECT '9999', '9999', '1', printf('A%02d', i), '1', 100 + i, '대분류 ' || i, 0, '2024-01-02 03:04:05' FROM n"));
    office.Write(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 179) "
        "INSERT INTO F0061 (MKCMCD, MKBUUT, MKITTY, MKGKID, MKMKID, MKDJGU, MKSEQ, MKNAME, MKUSFL, MKLADT) "
        "SELECT '9999', '9999', '1', printf('A%02d', i % 20), printf('%03d', 800 + i), '1', 100 + i, '중분류 ' || i, 0, "
        "'2024-01-02 03:04:05' FROM n"));
    office.Write(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, IMPRC1, IMPRC2, "
        "IMPRC3, IMPSFL, IMUSFL, IMSEQ, IMSTGU, IMTXGU, IMLADT, IMOJDT) "
        "SELECT '9999', '9999', printf('%06d', 900000 + i), '1', printf('881%010d', i), '메뉴 상품 이름 ' || i, '상품 ' || i, "
        "printf('A%02d', (i % 180) % 20), printf('%03d', 800 + i % 180), 4500, 5000, 5500, 1, 0, 1000 + i, '1', '1', "
        "'%2', '2024-01-02 03:04:05' FROM n")
                     .arg(kItems - 1)
                     .arg(today));
}

QString Top(TillProcess& till)
{
    return till.Windows().value(0);
}

// The top window, with its message when it is a question.
QString TopWithMessage(TillProcess& till)
{
    const QString top = Top(till);
    if (top != u"TF401_Dialog")
        return top;
    const QJsonObject message = till.Request(
        {{QStringLiteral("cmd"), QStringLiteral("find")}, {QStringLiteral("path"), QStringLiteral("TF401_Dialog/lb_Message")}});
    return top + u':' + message.value(QStringLiteral("widget")).toObject().value(QStringLiteral("text")).toString();
}

bool WaitForTop(TillProcess& till, const QString& window)
{
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired() && till.Running()) {
        if (Top(till) == window)
            return true;
        QThread::msleep(1);
    }
    return false;
}

// The staff's login at the start, as the demo terminal asks it.
bool LogIn(TillProcess& till)
{
    const QString window = QStringLiteral("TF501_MainLogin");
    if (!till.Shows(window, kWaitMs))
        return false;
    till.Press(window + QStringLiteral("/edt_ID"));
    for (const QChar digit : QStringLiteral("100"))
        till.Press(window + QStringLiteral("/text=") + digit);
    till.Press(window + QStringLiteral("/text=ENTER"));
    for (const QChar digit : QStringLiteral("1234"))
        till.Press(window + QStringLiteral("/text=") + digit);
    till.Press(window + QStringLiteral("/text=확 인"));
    return WaitForTop(till, QStringLiteral("F201_Main"));
}

// The first Sales of the installation (or offline): the day opened (today, a float of
// 100,000), the master downloaded whole, the sale screen closed again.
bool OpenTheDay(TillProcess& till)
{
    till.Press(kSales);
    const QDeadlineTimer deadline(kWaitMs);
    QString last;
    while (!deadline.hasExpired() && till.Running()) {
        const QString top = Top(till);
        if (top == u"F601_Sale") {
            till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
            return WaitForTop(till, QStringLiteral("F201_Main"));
        }
        if (top == last) {
            QThread::msleep(20);
            continue;
        }
        if (top == u"TF401_Dialog") {
            // The note of the float kept closes by itself.
            if (!TopWithMessage(till).contains(u"영업준비금"))
                till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        }
        else if (top == u"TF405_Dialog")
            till.Press(QStringLiteral("TF405_Dialog/TavroImg_today"));
        else if (top == u"TF609_StartCash") {
            for (const QChar digit : QStringLiteral("100000"))
                till.Press(QStringLiteral("TF609_StartCash/btn_Num") + digit);
            till.Press(QStringLiteral("TF609_StartCash/btn_OK"));
        }
        last = top == u"TF401_Dialog" ? QString() : top;   // one question may follow another
        QThread::msleep(20);
    }
    return false;
}

// One installation with the day open; the stand-in runs while online.
class Shop {
public:
    Shop()
    {
        if (!office_.Start())
            throw std::runtime_error(office_.Error().toStdString());
        FillMenu(office_);
        till_.Install(office_.Port(), office_.TerminalKey(), office_.UpdatePublicKey());
        if (!Restart() || !OpenTheDay(till_))
            throw std::runtime_error("the till did not open the day; its log:\n" + till_.Log().toStdString());
    }
    ~Shop() { till_.Kill(); }

    bool Restart()
    {
        till_.Kill();
        return till_.Start() && LogIn(till_);
    }

    // Offline the till keeps its own day: opened once more there, untimed.
    void Online(bool on)
    {
        if (on == office_.Running())
            return;
        if (on)
            office_.Start();
        else
            office_.Stop();
        if (!Restart() || !OpenTheDay(till_))
            throw std::runtime_error("the till did not open the day; on top: " + TopWithMessage(till_).toStdString());
    }

    TillProcess& Till() { return till_; }

private:
    HeadOfficeProcess office_;
    TillProcess till_;
};

std::unique_ptr<Shop> gShop;   // ended by main

Shop& TheShop()
{
    if (!gShop)
        gShop = std::make_unique<Shop>();
    return *gShop;
}

// One press of Sales, timed; the sale screen closed again untimed. Nothing,
// the run marked failed, when the sale screen did not come or stays.
std::optional<double> OpenAndClose(benchmark::State& state, TillProcess& till)
{
    QElapsedTimer timer;
    timer.start();
    till.Press(kSales);
    if (!WaitForTop(till, QStringLiteral("F601_Sale"))) {
        state.SkipWithError(("no sale screen; on top: " + TopWithMessage(till)).toStdString().c_str());
        return std::nullopt;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    if (!WaitForTop(till, QStringLiteral("F201_Main"))) {
        state.SkipWithError("the sale screen stays");
        return std::nullopt;
    }
    return seconds;
}

// An iteration's open: its time is the iteration's.
bool TimedOpen(benchmark::State& state, TillProcess& till)
{
    const std::optional<double> seconds = OpenAndClose(state, till);
    if (seconds)
        state.SetIterationTime(*seconds);
    return seconds.has_value();
}

// The first open after a start: the till started afresh before each.
void FirstOpen(benchmark::State& state, bool online)
try {
    Shop& shop = TheShop();
    shop.Online(online);
    for (auto _ : state) {
        if (!shop.Restart()) {
            state.SkipWithError("the till did not start");
            break;
        }
        if (!TimedOpen(state, shop.Till()))
            break;
    }
    state.counters["peak_bytes"] = bench::PeakMemoryBytes(shop.Till().Pid());
    state.counters["local_items"] = shop.Till().Count(QStringLiteral("F0200"));
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}

// Later opens: the till started once, Sales pressed once untimed.
void LaterOpen(benchmark::State& state, bool online)
try {
    Shop& shop = TheShop();
    shop.Online(online);
    if (!shop.Restart() || !OpenAndClose(state, shop.Till()))   // untimed: the first open
        return;
    for (auto _ : state)
        if (!TimedOpen(state, shop.Till()))
            break;
    state.counters["peak_bytes"] = bench::PeakMemoryBytes(shop.Till().Pid());
    state.counters["local_items"] = shop.Till().Count(QStringLiteral("F0200"));
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}

void BM_SalesButtonOnlineFirst(benchmark::State& state) { FirstOpen(state, true); }
void BM_SalesButtonOnlineLater(benchmark::State& state) { LaterOpen(state, true); }
void BM_SalesButtonOfflineFirst(benchmark::State& state) { FirstOpen(state, false); }
void BM_SalesButtonOfflineLater(benchmark::State& state) { LaterOpen(state, false); }
BENCHMARK(BM_SalesButtonOnlineFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SalesButtonOnlineLater)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SalesButtonOfflineFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SalesButtonOfflineLater)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gShop.reset();
    benchmark::Shutdown();
    return 0;
}
