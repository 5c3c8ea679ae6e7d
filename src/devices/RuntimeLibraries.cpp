// TCM: the libraries loaded at run time from the home folder's dll/.
#include "platform/Cipher.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

bool TCM::LoadDlls()
{
    gHandleEn = nullptr;
    EncryptStr = nullptr;
    DecryptStr = nullptr;

    const QString path = gsHomeDir + "dll/EnTavro.Dll";
    if (!QFileInfo(path).isFile()) {
        UpdateLog("EnTavro.Dll모듈 로드 실패");
        return false;
    }
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        UpdateLog("EnTavro.Dll모듈 로드 실패 : " + QString::fromLocal8Bit(dlerror()));
        return false;
    }
    // A library without both entries would leave Encrypt or Decrypt failing at
    // every call: treat it as not loaded.
    const auto encrypt = reinterpret_cast<TCipherEntry>(dlsym(handle, "EncryptString"));
    const auto decrypt = reinterpret_cast<TCipherEntry>(dlsym(handle, "DecryptString"));
    if (encrypt == nullptr || decrypt == nullptr) {
        dlclose(handle);
        UpdateLog("EnTavro.Dll모듈 로드 실패 : the entries EncryptString and DecryptString are missing");
        return false;
    }
    gHandleEn = handle;
    EncryptStr = encrypt;
    DecryptStr = decrypt;
    return true;
}
