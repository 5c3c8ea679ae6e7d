// The program KV_ROVPos: one copy per terminal; runs the start-up steps behind
// the splash window, then the main menu until it closes, and starts the updater
// at the end when an update is due. With --drive SOCKET a scripted journey
// drives it through DriveChannel. --set-admin-password and --set-console-code
// only set the installation's secrets on the terminal (InstallSecrets.h).
#include "DriveChannel.h"
#include "InstallSecrets.h"
#include "config/MyConfig.h"
#include "controls/TouchPainting.h"
#include "records/SaleBatchReceiver.h"
#include "records/ManualPoints.h"
#include "platform/Log.h"
#include "shell/StartUp.h"
#include "shell/ui/HiddenWindows.h"
#include "shell/ui/ProgramStartUp.h"
#include "shell/ui/WindowStacking.h"
#include "shell/ui/u101_Splash.h"
#include "shell/ui/u201_Main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <malloc.h>

namespace {

// The value after an option, or an empty text.
QString OptionValue(const QStringList& args, const QString& option)
{
    const int i = args.indexOf(option);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// --home DIR, else KV_HOME, else the program's own folder.
QString HomeDir(const QStringList& args)
{
    if (const QString home = OptionValue(args, QStringLiteral("--home")); !home.isEmpty())
        return home;
    if (!qEnvironmentVariableIsEmpty("KV_HOME"))
        return qEnvironmentVariable("KV_HOME");
    return QCoreApplication::applicationDirPath();
}

void StartUpdater()
{
    const QString program = gsHomeDir + QStringLiteral("Tupdater");
    if (!QFileInfo(program).isExecutable()
        || !QProcess::startDetached(program, UpdaterArguments(gConfig.CnUpdate), gsHomeDir))
        UpdateLog(QStringLiteral("업데이트 프로그램을 실행하지 못했습니다: ") + program);
}

}  // namespace

int main(int argc, char** argv)
{
    // Blocks of 1 MiB and more (window pictures, the item lists' arrays) come
    // straight from the system and go back to it when freed. Set, the
    // threshold also stays put: by default it climbs to the largest block
    // freed so far, after which such blocks stay in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);

    // A set-up option runs on the terminal alone, without windows.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (HasInstallSecretOption(arguments)) {
        const QCoreApplication core(argc, argv);
        return RunInstallSecretOption(arguments, HomeDir(arguments));
    }
    QApplication app(argc, argv);
    const QString home = HomeDir(app.arguments());

    // One copy per terminal: a second one ends at once, silently.
    QDir().mkpath(home);
    QLockFile instance(QDir(home).filePath(QStringLiteral("KelvaneROVPOS V3.lock")));
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0))
        return 0;

    QApplication::setApplicationName(QStringLiteral("Kelvane POS"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvane POS"));
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setFont(TouchFont(10));   // the controls take their parent's font
    RaiseModalWindowsWhenShown(app);
    app.installEventFilter(new HiddenWindows(&app));   // hidden windows give their pictures back

    if (const QString drive = OptionValue(app.arguments(), QStringLiteral("--drive")); !drive.isEmpty()) {
        QString error;
        if (!OpenDriveChannel(drive, error)) {
            qWarning("cannot open the drive channel: %s", qPrintable(error));
            return 1;
        }
    }

    RegisterSaleBatchReceiver();   // the local twin of the finished-sale store
    RegisterManualPoints();        // the local twins of the manual point changes

    auto* splash = new TF101_Splash;
    splash->show();
    splash->repaint();

    TStartUpResult result;
    int exitCode = 0;
    {
        ProgramStartUp steps(home, splash);
        result = RunStartUp(steps);
        splash->hide();
        delete splash;
        if (result.ok) {
            F201_Main->show();
            exitCode = app.exec();
        }
    }
    if (result.bUpdate)
        StartUpdater();
    return exitCode;
}
