#pragma once
// Files written as a batch: each goes to a temporary file beside its place
// first; Place() puts them all to disk with one round of flushes, then
// renames each into its place and makes the renames durable with one flush
// per folder. A crash at any point leaves every file either as it was or
// whole and new, never half written; what was not placed is removed when the
// batch goes.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TStagedFiles {
public:
    TStagedFiles() = default;
    ~TStagedFiles();
    TStagedFiles(const TStagedFiles&) = delete;
    TStagedFiles& operator=(const TStagedFiles&) = delete;

    // Writes data for path; throws std::runtime_error when it cannot.
    void Stage(const QString& path, const QByteArray& data);
    // Every staged file into its place; throws std::runtime_error at the
    // first that cannot be (those placed before it stay placed).
    void Place();

private:
    QStringList targets_;
};
