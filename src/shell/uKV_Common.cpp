/*
 * Prepares the terminal's home folder at start-up: its path, the subfolders, the log file name and
 * the install settings. The path comes first because the later steps build on it. A standard
 * exception on the way is logged and turned into a false result.
 */
#include "platform/uKV_Common.h"

#include "platform/SystemClock.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

TCM* CM = nullptr;

TCM::TCM(const QString& homeDir) : homeDir_(homeDir)
{
    InitDevices();
}

TCM::~TCM() = default;

namespace {

void ScreenSaverOff()
{
    // For this session only, as the X server keeps it; nothing is written to the
    // user's profile. Without a display (or without xset) there is nothing to do.
    const QString xset = QStandardPaths::findExecutable(QStringLiteral("xset"));
    if (xset.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // Waits for xset to end and ignores its result, so a failure here does not stop the start.
    QProcess::execute(xset, {QStringLiteral("s"), QStringLiteral("off"), QStringLiteral("-dpms")});
}

}  // namespace

bool TCM::InitPOS()
{
    try {
        const QString home = homeDir_.isEmpty() ? QCoreApplication::applicationDirPath() : homeDir_;
        // The closing slash lets names be appended directly: /opt/till becomes /opt/till/, and
        // then /opt/till/log.
        gsHomeDir = QDir(home).absolutePath() + QLatin1Char('/');
        ScreenSaverOff();
        for (const char* folder : {"dll", "sign", "log", "media", "sign.back"}) {
            const QString path = gsHomeDir + QLatin1String(folder);
            if (!QDir(path).exists() && !QDir().mkpath(path))
                throw std::runtime_error("cannot create folder " + path.toStdString());
        }
        // The date is read once per call, so the name does not change at midnight by itself.
        gsLogFile = gsHomeDir + QStringLiteral("log/")
                  + Clock().now().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
        if (!LoadInstallSettings(gsHomeDir))
            throw std::runtime_error("install.ini cannot be read");
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("포스 초기화 에러: ") + QString::fromStdString(e.what()));
        return false;
    }
}
