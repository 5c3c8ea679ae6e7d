// One tick of the customer display's notice strip: the tick runs on the
// interface thread every 10 ms, so it must stay well under half a
// millisecond (three HTML notices on a 944 x 30 strip, scrolled and the
// uncovered strip painted). The application lives in main, so that it ends
// before the program's other statics do (ended after them, it crashed at exit).
#include "controls/display/RealTimeMarquee.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char** argv)
{
    // Drawn off screen unless told otherwise: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
