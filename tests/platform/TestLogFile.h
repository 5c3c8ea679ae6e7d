#pragma once
// A daily log of its own for one test: UpdateLog writes into a temporary
// folder, and the home folder and log file are put back when it goes.
#include <QFile>
#include <QTemporaryDir>

#include "platform/Log.h"

class TTestLogFile {
public:
    TTestLogFile() : savedHome_(gsHomeDir), savedLog_(gsLogFile)
    {
        gsHomeDir = dir_.path() + '/';
        gsLogFile = gsHomeDir + "test.log";
    }
    ~TTestLogFile()
    {
        gsHomeDir = savedHome_;
        gsLogFile = savedLog_;
    }
    TTestLogFile(const TTestLogFile&) = delete;
    TTestLogFile& operator=(const TTestLogFile&) = delete;

    QString text() const
    {
        QFile f(gsLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    QString savedHome_;
    QString savedLog_;
};
