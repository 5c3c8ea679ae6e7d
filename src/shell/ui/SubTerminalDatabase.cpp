#include "shell/ui/SubTerminalDatabase.h"

#include "config/InstallSettings.h"
#include "config/MyConfig.h"
#include "platform/LocalDatabase.h"
#include "platform/Log.h"
#include "shell/Connections.h"
#include "platform/PosDialog.h"
#include "shell/ui/u401_Dialog.h"

#include <exception>

bool SubTerminalDatabaseShared()
{
    // Only a terminal installed as a sub terminal (install.ini LinkRole=1):
    // a new terminal without a role starts as one too, but works alone.
    if (gConfig.CnTcpTp != 1 || gInstall.LinkRole != u"1")
        return true;
    try {
        if (!IsSqlite(LocalDbSettings(gConfig)))
            return true;
    } catch (const std::exception&) {
        return true;   // a malformed setting is told when the database is opened
    }
    UpdateLog(QStringLiteral("SubTerminalDatabaseShared Error:a sub terminal on its own database file; "
                             "install.ini names no shared local database"));
    TF401_Dialog window;
    IPosDialogHandler* before = PosDialogHandler();
    InstallPosDialogWindow(&window);
    PosDialog(QStringLiteral("보조 포스는 메인 포스와 같은 로컬 데이터베이스(PostgreSQL)를 사용해야 합니다. 이 포스는 "
                             "자체 데이터베이스 파일을 사용하고 있어 시작할 수 없습니다. 관리자에게 문의해 주세요."),
              dtOK);
    InstallPosDialogWindow(nullptr);
    SetPosDialogHandler(before);
    return false;
}
