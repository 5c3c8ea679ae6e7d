#pragma once
// A home folder for tests of the string cipher and its users: a temporary
// folder with a daily log, optionally the built cipher library in dll/, and the
// cipher globals, home folder, log file and installation settings put back as
// they were when it goes.
#include "platform/Cipher.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TCipherTestHome {
public:
    TCipherTestHome()
        : savedHandle_(gHandleEn), savedEncrypt_(EncryptStr), savedDecrypt_(DecryptStr),
          savedHome_(gsHomeDir), savedLog_(gsLogFile), savedInstall_(gInstall)
    {
        gsHomeDir = dir_.path() + '/';
        QDir(dir_.path()).mkpath("dll");
        QDir(dir_.path()).mkpath("log");
        gsLogFile = gsHomeDir + "log/test.log";
        gHandleEn = nullptr;
        EncryptStr = nullptr;
        DecryptStr = nullptr;
    }
    ~TCipherTestHome()
    {
        gHandleEn = savedHandle_;
        EncryptStr = savedEncrypt_;
        DecryptStr = savedDecrypt_;
        gsHomeDir = savedHome_;
        gsLogFile = savedLog_;
        gInstall = savedInstall_;
    }
    TCipherTestHome(const TCipherTestHome&) = delete;
    TCipherTestHome& operator=(const TCipherTestHome&) = delete;

    static QString builtLibrary() { return BuildPath("/dll/EnTavro.Dll"); }
    QString libraryPath() const { return gsHomeDir + "dll/EnTavro.Dll"; }

    // Puts a copy of the built library into dll/ and loads it the program's way.
    bool installAndLoad()
    {
        return QFile::copy(builtLibrary(), libraryPath()) && TCM().LoadDlls();
    }

    QString logText() const
    {
        QFile f(gsLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    void* savedHandle_;
    TCipherEntry savedEncrypt_;
    TCipherEntry savedDecrypt_;
    QString savedHome_;
    QString savedLog_;
    TInstallSettings savedInstall_;
};
