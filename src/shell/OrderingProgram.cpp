/*
 * Looks for one fixed program file in the given folder and launches it detached; a missing file
 * and a failed launch are logged and shown to the staff with different texts.
 */
#include "shell/OrderingProgram.h"

#include "platform/Log.h"
#include "platform/PosDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool StartOrderingProgram(const QString& homeDir)
{
    const QDir home(homeDir);
    const QFileInfo program(home.filePath(QLatin1String(kOrderingProgramFile)));
    if (!program.isFile() || !program.isExecutable()) {
        UpdateLog(QStringLiteral("발주입출고: ") + program.fileName() + QStringLiteral(" 없음"));
        PosDialog(QStringLiteral("발주입출고 프로그램이 설치되어 있지 않습니다. 관리자에게 설치를 요청해주세요."), dtOK,
                  3000);
        return false;
    }
    // The absolute path keeps the launch independent of the till's current folder, even when
    // homeDir is relative.
    if (!QProcess::startDetached(program.absoluteFilePath(), {}, home.absolutePath())) {
        UpdateLog(QStringLiteral("발주입출고: ") + program.fileName() + QStringLiteral(" 시작 실패"));
        PosDialog(QStringLiteral("발주입출고 프로그램을 시작하지 못했습니다. 관리자에게 문의해주세요."), dtOK, 3000);
        return false;
    }
    return true;
}
