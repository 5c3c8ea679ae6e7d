#pragma once
// The string cipher as an installed till has it, for screen tests whose bill
// keeps a card number in the open-order tables (kept there only enciphered):
// the built cipher library loaded and an installation cipher key set. The
// library entries and the key are put back when it goes.
#include "config/InstallSettings.h"
#include "platform/Cipher.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TSystemCipherScope {
public:
    TSystemCipherScope()
        : savedHandle_(gHandleEn), savedEncrypt_(EncryptStr), savedDecrypt_(DecryptStr),
          savedKey_(gInstall.CipherKey), savedHome_(gsHomeDir)
    {
        // The program loads the library from its home folder's dll/.
        QDir(dir_.path()).mkpath(QStringLiteral("dll"));
        gsHomeDir = dir_.path() + u'/';
        loaded_ = QFile::copy(BuildPath("/dll/EnTavro.Dll"), gsHomeDir + QStringLiteral("dll/EnTavro.Dll"))
            && TCM().LoadDlls();
        gsHomeDir = savedHome_;
        gInstall.CipherKey = QStringLiteral("TestKey12345");
    }
    ~TSystemCipherScope()
    {
        gHandleEn = savedHandle_;
        EncryptStr = savedEncrypt_;
        DecryptStr = savedDecrypt_;
        gInstall.CipherKey = savedKey_;
    }
    TSystemCipherScope(const TSystemCipherScope&) = delete;
    TSystemCipherScope& operator=(const TSystemCipherScope&) = delete;

    bool Loaded() const { return loaded_; }

private:
    QTemporaryDir dir_;
    void* savedHandle_;
    TCipherEntry savedEncrypt_;
    TCipherEntry savedDecrypt_;
    QString savedKey_;
    QString savedHome_;
    bool loaded_ = false;
};
