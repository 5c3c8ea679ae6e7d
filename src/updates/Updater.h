#pragma once
// The version check and the update run of each online start.
//
// TCM::Update_Check (uKV_Common.h) reads the update site's version page, runs
// the updater window (or, without a window, the update itself) and tells
// whether the program is outdated and due for replacement.
//
// The site's signed manifest (updates/SiteManifest.h) is fetched first: a file
// it lists with the hash of what the terminal holds already is not fetched
// again (the updater archive is judged by the hash recorded when it was last
// unpacked, "ARCHIVE.sha256"). Without a manifest whose signature holds, every
// file is fetched.
//
// Every file fetched from the update site is checked before it is placed: its
// signature is fetched from the same address + ".sig" and verified with the
// public key gConfig.CnUpdatePublicKey for the file's path on the site
// (updates/SiteSignature.h). A file without a valid signature, or signed for
// an older state of the site than the newest manifest taken (its version kept
// in "update.version"), is not written; the file it would replace stays.
// A procedure script is kept with its signature ("sql/NAME.sql" and
// "sql/NAME.sql.sig") so that the installation can check it again.
//
// Version information of a file: Linux programs carry no version resource, so
// a file's version texts are read from "FILE.version" beside it ("Key=value"
// lines with the ten keys of TVersionInfo); the running program's own version
// is kProgramVersion.
#include "platform/HttpGet.h"
#include "platform/RowSet.h"
#include "updates/SiteManifest.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct TVersionInfo {
    QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTradeMarks,
        OriginalFilename, ProductName, ProductVersion, Comments;
};

// What the updater window shows of a run, and its cancel request.
class IUpdateView {
public:
    virtual ~IUpdateView() = default;
    virtual void StageStarted(int stage) = 0;   // 1..5
    virtual void StageDone(int stage) = 0;
    virtual void DownloadProgress(qint64 received, qint64 total) = 0;
    virtual void UnpackProgress(qint64 position, qint64 size) = 0;
    virtual bool Cancelled() const = 0;
};

// One run of the updater: the fields of the updater window and its steps.
class TUpdateRun {
public:
    TUpdateRun(const QString& homeDir, IUpdateView& view);

    QString HomeDir;       // the program folder, ending in '/'
    QString ExecFile;      // the updater program's file name (CnUpdateProg)
    QString FileName;      // the updater archive: ExecFile with ".bz2"
    QString DownURL;       // the update site (CnUpdate)
    QString DownURL_prc;   // DownURL + "query/"
    QString CompanionName; // the companion program's file name; empty: none

    // Fetches the updater archive (and backs up the present updater
    // program), then the listed procedure scripts. True when a file was placed
    // and nothing failed after it.
    bool Update();
    // After a successful Update: unpacks the archive into ExecFile. Then, in
    // every case, deletes the archive, and the backup once a new program is in
    // place; else the backup is put back.
    void Finish(bool updated);
    // After a cancel: puts the backed-up updater program back and deletes the
    // archive.
    void RestoreAfterCancel();

private:
    // The fetched file when it came whole and its signature holds for
    // sitePath at a site version no older than the held one.
    std::optional<QByteArray> FetchChecked(const QString& url, const QString& sitePath, QByteArray* signature = nullptr);
    qint64 HeldSiteVersion() const;
    std::optional<TSiteManifest> FetchManifest();
    bool ArchiveHeld(const std::optional<TSiteManifest>& manifest) const;
    bool ScriptHeld(const std::optional<TSiteManifest>& manifest, const QString& name, const QString& localFile) const;
    bool PlaceScripts(bool placed, const std::optional<TSiteManifest>& manifest);

    IUpdateView& view_;
    THttpSession http_;        // one kept-alive connection for the run's many small files
    QByteArray archiveHash_; // of the archive fetched by this run
};

// The head office's list of local procedures to install (column prc_name);
// throws when it cannot be read.
TRowSet LocalProcedureList();

// The updater window as the core starts it: shown modally, runs a
// TUpdateRun. The screens install it; without one the update runs unseen.
void InstallUpdaterWindow(std::function<void()> showModal);
