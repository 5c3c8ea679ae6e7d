// TCM: the internet check by ICMP echo to the installation's check host.
#include "platform/Ping.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <atomic>

namespace {

constexpr int kPayloadBytes = 128;
constexpr int kTimeoutMs = 2000;
constexpr int kRounds = 11;

}  // namespace

bool TCM::CheckPing()
{
    const TPingResult result = PingHost(gInstall.CheckHost, kTimeoutMs, kPayloadBytes);
    // A check that can't be made fails every time until the setting or the
    // system is put right: say so once, not at every check.
    static std::atomic<bool> errorLogged = false;
    if (result == TPingResult::Error && !errorLogged.exchange(true))
        UpdateLog(QStringLiteral("TCM.CheckPing Error:")
                  + QStringLiteral("no echo can be sent to \"%1\" (unknown host, or no ICMP socket: "
                                   "see net.ipv4.ping_group_range)")
                        .arg(gInstall.CheckHost));
    if (result == TPingResult::Reply)
        errorLogged = false;
    return result == TPingResult::Reply;
}

bool TCM::CheckPingWhile()
{
    for (int round = 1; round <= kRounds; ++round) {
        if (CheckPing())
            return true;
        if (PosDialog(QStringLiteral("인터넷 연결 상태가 원할하지 않습니다. 다시한번 연결 상태를 확인하시겠습니까?"),
                      dtYesNo)
            != mrYes)
            return false;
    }
    return false;
}
