#include "config/ConfigStores.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"

#include <QFile>

namespace {

QString MarkFile()
{
    return gsHomeDir + QStringLiteral("config.unsent");
}

bool Mark()
{
    QFile f(MarkFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    UpdateLog(QStringLiteral("StoreConfigRows Error:") + f.errorString());
    return false;
}

} // namespace

TConfigStored StoreConfigRows(TDM& dm, bool online)
{
    if (!dm.SaveLConfig())
        return TConfigStored::Nowhere;
    if (online && dm.SaveConfig()) {
        QFile::remove(MarkFile());
        return TConfigStored::LocalAndOffice;
    }
    Mark();
    return TConfigStored::LocalOnly;
}

const char* ConfigStoredMessage(TConfigStored stored)
{
    switch (stored) {
    case TConfigStored::LocalAndOffice:
        return "환경설정을 본사와 이 포스에 저장했습니다.";
    case TConfigStored::LocalOnly:
        return "환경설정을 이 포스에만 저장했습니다. 다음 온라인 시작 때 본사로 보냅니다.";
    case TConfigStored::Nowhere:
        break;
    }
    return "환경설정을 저장하지 못했습니다. 로그를 확인해 주세요.";
}

bool ConfigUnsent()
{
    return QFile::exists(MarkFile());
}

bool SendUnsentConfig(TDM& dm)
{
    if (!ConfigUnsent())
        return true;
    if (!dm.LoadLConfig() || !dm.SaveConfig())
        return false;
    QFile::remove(MarkFile());
    UpdateLog(QStringLiteral("이 포스에 저장된 환경설정을 본사로 보냈습니다."));
    return true;
}
