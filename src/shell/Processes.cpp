/*
 * Launches programs from the home folder and keeps their QProcess objects in one shared list;
 * looking up an id and stopping a program both search that list by part of the file name.
 */
#include "shell/Processes.h"

#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<QProcess>>& started()
{
    static std::vector<std::unique_ptr<QProcess>> processes;
    return processes;
}

QProcess* find(const QString& name)
{
    // Every string contains the empty one, so without this test an empty name would match the
    // first running program.
    if (name.isEmpty())
        return nullptr;
    for (const auto& p : started())
        if (p->state() != QProcess::NotRunning
            && QFileInfo(p->program()).fileName().toUpper().contains(name.toUpper()))
            return p.get();
    return nullptr;
}

} // namespace

bool StartProgram(const QString& homeDir, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(homeDir + fileName);
    process->setWorkingDirectory(homeDir);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    // On failure the unique_ptr frees the process here and the list stays as it was.
    if (!process->waitForStarted(3000))
        return false;
    // Finished ones are dropped so that the list holds running programs only.
    std::erase_if(started(), [](const auto& p) { return p->state() == QProcess::NotRunning; });
    started().push_back(std::move(process));
    return true;
}

qint64 StartedProgramId(const QString& name)
{
    QProcess* p = find(name);
    return p ? p->processId() : -1;
}

bool StopStartedProgram(const QString& name)
{
    QProcess* p = find(name);
    if (!p)
        return false;
    // Asks first and kills after two seconds, so the caller can be held up for about four.
    p->terminate();
    if (!p->waitForFinished(2000)) {
        p->kill();
        p->waitForFinished(2000);
    }
    return true;
}
