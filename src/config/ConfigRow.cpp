// The configuration row of the head office and its local twin: the four
// operations of TDM that move gConfig to and from them.
#include "config/ConfigRowMap.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"

#include <exception>

namespace {

using ConfigRow::TCarrier;

void LogError(const char* operation, const std::exception& e)
{
    UpdateLog(QLatin1String(operation) + QStringLiteral(" Error:") + QString::fromUtf8(e.what()));
}

// A read without a row for the terminal leaves gConfig as it is.
template <class Call>
bool ReadConfigRow(const char* operation, Call call, TCarrier read)
{
    // An exception from the call or from a column ends here as false and a log line, so the TDM
    // methods need no try of their own. ReadRow sets gConfig field by field, so fields loaded
    // before a failing column keep their new values.
    try {
        const TRowSet row = call(ConfigRow::KeyParams(gConfig));
        if (row.IsEmpty())
            return false;
        ConfigRow::ReadRow(gConfig, row, read);
        return true;
    } catch (const std::exception& e) {
        LogError(operation, e);
        return false;
    }
}

// True means only that the call did not throw; what it returns is dropped. WriteParams runs inside
// the try too, so a failure while the values are gathered is also logged.
template <class Call>
bool WriteConfigRow(const char* operation, Call call, TCarrier write)
{
    try {
        call(ConfigRow::WriteParams(gConfig, write));
        return true;
    } catch (const std::exception& e) {
        LogError(operation, e);
        return false;
    }
}

}  // namespace

bool TDM::LoadConfig()
{
    // The procedure and the carrier have to name the same side: the carrier picks the columns
    // ReadRow looks for in this procedure's row.
    return ReadConfigRow(
        "TDM.LoadConfig",
        [this](const TProcParams& p) { return ServerProc(QLatin1String(ConfigRow::kHeadOfficeRead), p); },
        ConfigRow::HeadOfficeRead);
}

bool TDM::LoadLConfig()
{
    return ReadConfigRow(
        "TDM.LoadLConfig",
        [this](const TProcParams& p) { return LocalProc(QLatin1String(ConfigRow::kLocalRead), p); },
        ConfigRow::LocalRead);
}

bool TDM::SaveConfig()
{
    return WriteConfigRow(
        "TDM.SaveConfig",
        [this](const TProcParams& p) { return ServerProc(QLatin1String(ConfigRow::kHeadOfficeWrite), p); },
        ConfigRow::HeadOfficeWrite);
}

bool TDM::SaveLConfig()
{
    // LocalWrite also sends parameters the head office's call does not get, such as "@A_LocalYn".
    return WriteConfigRow(
        "TDM.SaveLConfig",
        [this](const TProcParams& p) { return LocalProc(QLatin1String(ConfigRow::kLocalWrite), p); },
        ConfigRow::LocalWrite);
}
