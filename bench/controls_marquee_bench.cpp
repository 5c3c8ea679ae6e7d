// One tick of the customer display's notice strip: the tick runs on the
// interface thread every 10 ms, so it must stay well under half a
// millisecond (three HTML notices on a 944 x 30 strip, scrolled and the
// uncovered strip painted). The application lives in main, so that it ends
// before the program's other statics do (ended after them, it crashed at exit).
#include "controls/display/RealTimeMarquee.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void MarqueeTick(benchmark::State& state)
{
    QWidget window;
    window.resize(960, 40);
    auto* marquee = new TRealTimeMarquee(&window);
    marquee->setGeometry(8, 5, 944, 30);
    QFont font = marquee->font();
    font.setPixelSize(20);
    marquee->SetFont(font);
    marquee->SetSpacing(5);
    marquee->SetInterval(TRealTimeMarquee::kMaxPeriod);   // ticks are run here
    marquee->Items().LoadFromStrings(
        {QStringLiteral("<B>어서 오세요!</B> 이달의 행사: <FONT COLOR=\"#C00000\">아메리카노 1+1</FONT>"),
         QStringLiteral("<U>포인트</U> 적립은 <FONT SIZE=\"+2\">회원</FONT> 카드로 &amp; 앱으로"),
         QStringLiteral("<I>영업시간</I> 오전 7시 ~ 오후 10시 <A HREF=\"hours\">자세히</A>")},
        msHTML);
    marquee->SetStep(2);
    marquee->SetActive(true);
    window.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 400; ++i)   // every item rendered once, strip full
        marquee->StepIt();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        marquee->StepIt();
        QCoreApplication::processEvents();   // Qt moves the pixels and paints the uncovered strip
    }
}
BENCHMARK(MarqueeTick)->Unit(benchmark::kMicrosecond);


// Why the strip cannot be drawn here, or empty: a platform that needs a
// display without one (Qt would abort in QApplication), or no platform
// plugin of the name asked for.
QString WhyNotDrawn(const QString& platform)
{
    if (platform == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("QT_QPA_PLATFORM=xcb but DISPLAY is not set");
    if (platform.startsWith(QLatin1String("wayland")) && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("QT_QPA_PLATFORM=%1 but WAYLAND_DISPLAY is not set").arg(platform);
    QStringList folders;   // where Qt looks for platform plugins
    for (const QString& plugins : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << plugins + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("*q%1*").arg(platform)}, QDir::Files).isEmpty())
            return QString();
    return QStringLiteral("no Qt platform plugin \"%1\" is installed").arg(platform);
}

} // namespace

int main(int argc, char** argv)
{
    // Drawn off screen unless told otherwise: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0);
    if (const QString why = WhyNotDrawn(platform); !why.isEmpty()) {
        std::printf("MarqueeTick skipped: %s (unset QT_QPA_PLATFORM draws off screen)\n", qPrintable(why));
        return 0;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
