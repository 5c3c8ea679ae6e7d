// The master-data load at every press of Sales: one fixed sequence of
// loaders and copies under the progress window.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/DownloadDate.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/Progress.h"

#include <malloc.h>

#include <array>
#include <exception>

namespace {

using TStepFn = bool (TDM::*)();

// When a copy runs; the online flag is read afresh at every step.
enum class TCopyWhen {
    Online,               // online only
    OnlineLocalWork,      // online with localyn "1"
    LocalWorkOrOffline,   // online with localyn "1", and always offline
};

struct TCopyRun {
    TStepFn copy = nullptr;
    TCopyWhen when = TCopyWhen::Online;
};

struct TSaleListStep {
    const char* text;
    int pos;     // main bar position; negative: the step changes the text only
    int range;
    TStepFn load;        // a load step: the head-office loader ...
    TStepFn localLoad;   // ... and its offline twin
    std::array<TCopyRun, 2> copies;   // a copy step
};

const TSaleListStep kSteps[] = {
    {"공통코드 읽는중...", 1, 4, &TDM::LoadCmCode, &TDM::LOc_LoadCmCode, {}},
    {"대분류 읽는중...", 5, 2, &TDM::LoadTypeA, &TDM::Loc_LoadTypeA, {}},
    {"중분류 읽는중...", 7, 5, &TDM::LoadTypeB, &TDM::Loc_LoadTypeB, {}},
    {"제품정보 읽는중...", 12, 45, &TDM::LoadItems, &TDM::Loc_LoadItems, {}},
    {"환경설정...", 62, 2, nullptr, nullptr, {{{&TDM::Loc_Loadf0000, TCopyWhen::Online}}}},
    {"사용자...", 64, 3, nullptr, nullptr, {{{&TDM::Loc_Loadf0100_L, TCopyWhen::LocalWorkOrOffline}}}},
    {"사용자가족...", -1, 0, nullptr, nullptr, {{{&TDM::Loc_Loadf0110, TCopyWhen::OnlineLocalWork}}}},
    {"상품권...", -1, 0, nullptr, nullptr, {{{&TDM::Loc_Loadf4400, TCopyWhen::LocalWorkOrOffline}}}},
    {"고객바코드...", -1, 0, nullptr, nullptr,
     {{{&TDM::Loc_Loadf0170, TCopyWhen::OnlineLocalWork}, {&TDM::Loc_Loadf0180, TCopyWhen::Online}}}},
    {"할인패턴...", -1, 0, nullptr, nullptr, {{{&TDM::Loc_Loadf0250, TCopyWhen::Online}}}},
    {"메인버튼...", 67, 1, nullptr, nullptr, {{{&TDM::LOC_loadF0008, TCopyWhen::Online}}}},
    {"사원별점포관리", 68, 1, nullptr, nullptr, {{{&TDM::LOC_loadF0051, TCopyWhen::Online}}}},
    {"할인패턴 읽는중...", 69, 1, &TDM::LoadDcPtnM, &TDM::Loc_LoadDcPtnM, {}},
    {"할인패턴 읽는중...", 70, 7, &TDM::LoadDcPtnD, &TDM::Loc_LoadDcPtnD, {}},
    {"세트 구성정보 읽는중...", 77, 1, &TDM::LoadSetMst, &TDM::Loc_LoadSetMst, {}},
    {"세트 세부내역 읽는중...", 78, 3, &TDM::LoadSetDtl, &TDM::Loc_LoadSetDtl, {}},
    {"제품이벤트 구성정보 읽는중...", 81, 1, &TDM::LoadOPOM, &TDM::Loc_LoadOPOM, {}},
    {"제품이벤트 세부내역 읽는중...", 82, 3, &TDM::LoadOPOD, &TDM::Loc_LoadOPOD, {}},
    {"이벤트할인쿠폰내역 읽는중...", 85, 5, &TDM::LoadEVTC, &TDM::Loc_LoadEVTC, {}},
    {"조리상태 정보 읽는중...", 90, 10, &TDM::LoadCKST, &TDM::Loc_LoadCKST, {}},
};

bool CopyRuns(TCopyWhen when, bool online)
{
    const bool localWork = gConfig.localyn == QLatin1String("1");
    switch (when) {
    case TCopyWhen::Online:
        return online;
    case TCopyWhen::OnlineLocalWork:
        return online && localWork;
    case TCopyWhen::LocalWorkOrOffline:
        return !online || localWork;
    }
    return false;
}

// False when the load must stop: online, the loader and its twin both failed.
bool RunStep(TDM& dm, const TSaleListStep& step)
{
    IProgress& progress = Progress();
    progress.SetBigStat(QString::fromUtf8(step.text), 100);
    if (step.pos >= 0)
        progress.SetBigPos(step.pos, step.range);
    const bool online = gConfig.CnChkSerIn;
    if (step.load) {
        if (!online) {
            (dm.*step.localLoad)();   // offline, an empty or missing copy does not stop the load
            return true;
        }
        return (dm.*step.load)() || (dm.*step.localLoad)();
    }
    for (const TCopyRun& run : step.copies)
        if (run.copy && CopyRuns(run.when, online))
            (dm.*run.copy)();   // a failed copy has logged itself; the load goes on
    return true;
}

} // namespace

bool TDM::LoadSaleLists()
{
    DOWNDT = ReadDownloadDate(*this);
    IProgress& progress = Progress();
    progress.Show();
    progress.SetTitle(QStringLiteral("판매 준비중"));
    try {
        for (const TSaleListStep& step : kSteps) {
            if (!RunStep(*this, step)) {
                progress.Hide();
                return false;
            }
        }
        INPUTDNDate(Clock().now());
        if (!NoDownloadRecorded(DOWNDT))   // the zero date of no download says nothing
            UpdateLog(DOWNDT);
        if (gConfig.CnChkSerIn && NoDownloadRecorded(DOWNDT))
            loadBarcode();
        // The rows read on the way are freed; the heap gives their pages
        // back, so that the till keeps only the tables it filled.
        malloc_trim(0);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.LoadSaleLists Error:") + QString::fromUtf8(e.what()));
        progress.Hide();
        return false;
    }
}
