/*
 * Compares versions with the update site and runs the update that brings a new updater program and
 * the procedure scripts. TCM::Update_Check reads the version page, calls runUpdater and then tells
 * its caller whether to go on with the present program. TUpdateRun::Update takes the signed
 * manifest first, because its version becomes the lowest one accepted for the archive and scripts
 * fetched after it. Finish must follow Update with its result, also after a failure: it unpacks
 * the archive or puts back the program Update moved aside. The view receives the progress and is
 * asked for a cancel between the steps.
 */
#include "updates/Updater.h"

#include "config/IniFile.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/HttpBatch.h"
#include "platform/HttpGet.h"
#include "platform/Bzip2.h"
#include "platform/IniDocument.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/Cipher.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "updates/ProgramVersion.h"
#include "updates/SiteManifest.h"
#include "updates/SiteSignature.h"
#include "updates/StagedFiles.h"
#include "platform/uKV_Common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <exception>
#include <utility>
#include <vector>

namespace {

constexpr int kFetchTimeoutMs = 30000;
constexpr qint64 kRetryAfterMs = 51840;   // 0.0006 day: one update attempt per this time
const char* const kVersionPage = "Kelvane_ROVPosver.asp";
const char* const kDateTimeForm = "yyyy-MM-dd hh:mm:ss";
// The version of the newest site manifest the terminal has taken.
const char* const kHeldVersionFile = "update.version";

// Set by InstallUpdaterWindow; while it is empty, runUpdater does the update without a window.
std::function<void()> gUpdaterWindow;

// A version page item "key=value": the text after its first "=".
QString itemValue(const QString& item)
{
    // Only the first "=" divides, so "a=b=c" gives "b=c"; an item without one is taken whole.
    const int eq = item.indexOf(u'=');
    return (eq < 0 ? item : item.mid(eq + 1)).trimmed();
}

// "TUpdater.exe" with ".old" is "TUpdater.old"; a name without an extension gets it appended.
QString withExtension(const QString& name, const QString& extension)
{
    // A dot in first place does not start an extension: ".name" with ".old" becomes ".name.old".
    const int dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name) + extension;
}

// QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
// former content of path in place.
void writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error(("the file cannot be written: " + path).toStdString());
}

// A file that already holds the data is left as it is (no rewrite, no sync).
void stageIfChanged(TStagedFiles& files, const QString& path, const QByteArray& data)
{
    // A missing file has size 0 and so passes the size test for empty data; the failing open then
    // still gets it staged. Comparing sizes first spares reading a file that must differ.
    QFile present(path);
    if (present.size() == data.size() && present.open(QIODevice::ReadOnly) && present.readAll() == data)
        return;
    present.close();
    files.Stage(path, data);
}

// The scripts fetched so far go into their places, also when the run ends
// early; false (logged) when one cannot.
bool placeStaged(TStagedFiles& files)
{
    // Nothing may escape from here, since PlaceScripts also calls this while it handles another
    // error. Files placed before the failing one stay, and ScriptHeld finds them on the next run.
    try {
        files.Place();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TavroUpdater Download Error: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Stands in for the window when none is installed. It never reports a cancel, so such a run ends
// only by finishing or by an error.
class SilentView : public IUpdateView {
public:
    void StageStarted(int) override {}
    void StageDone(int) override {}
    void DownloadProgress(qint64, qint64) override {}
    void UnpackProgress(qint64, qint64) override {}
    bool Cancelled() const override { return false; }
};

void runUpdater()
{
    // The installed window takes over the whole run; no TUpdateRun is made here in that case.
    if (gUpdaterWindow) {
        gUpdaterWindow();
        return;
    }
    SilentView view;
    TUpdateRun run(gsHomeDir, view);
    // Finish is called even when Update gives false, because the old program may already have been
    // renamed to ".old" and only Finish brings it back.
    run.Finish(run.Update());
}

QDateTime lastAttempt(const QDateTime& now)
{
    // A day back is far more than the retry time, so a missing or unreadable time never holds up
    // an attempt.
    const QDateTime fallback = now.addDays(-1);
    const auto stored = TIniDocument::Load(gIniFile).Value(QStringLiteral("SYSTEM"), QStringLiteral("PDT"));
    if (!stored)
        return fallback;
    const QDateTime when =
        QDateTime::fromString(Decrypt(SystemCipherKey(), *stored), QLatin1String(kDateTimeForm));
    return when.isValid() ? when : fallback;
}

void recordAttempt(const QDateTime& now)
{
    // The file is loaded afresh and saved whole, so the other settings in it are carried over.
    TIniDocument ini = TIniDocument::Load(gIniFile);
    ini.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("PDT"),
                 Encrypt(SystemCipherKey(), now.toString(QLatin1String(kDateTimeForm))));
    ini.Save(gIniFile);
}

} // namespace

// Both PlaceScripts and TDMU::UpdateLT86 work from this list, so the scripts fetched and the
// procedures installed follow the same selection. Failures come as exceptions, which both callers
// catch and log.
TRowSet LocalProcedureList()
{
    if (!DM)
        throw std::runtime_error("no data module");
    return DM->ServerQuery(
        QStringLiteral("Select prc_name,prc_gbn,prc_date from  procedure_local where prc_gbn='1' "), {});
}

void InstallUpdaterWindow(std::function<void()> showModal)
{
    gUpdaterWindow = std::move(showModal);
}

// --- version check ------------------------------------------------------------

bool TCM::Update_Check()
{
    QString reply, updaterVersion, programVersion;
    try {
        reply = QString::fromUtf8(HttpGet(gConfig.CnUpdate + QLatin1String(kVersionPage), kFetchTimeoutMs));
        const int first = reply.indexOf(u',');
        const int second = reply.indexOf(u',', first + 1);
        // Both commas are checked before any setting is assigned, so a malformed page leaves
        // CnConnIP as it was. From "a=1,b=2,c=3" the address becomes "1", the updater version "2"
        // and the program version "3".
        if (first < 0 || second < 0)
            throw std::runtime_error("the version page names no versions");
        gConfig.CnConnIP = itemValue(reply.left(first));
        updaterVersion = itemValue(reply.mid(first + 1, second - first - 1));
        programVersion = itemValue(reply.mid(second + 1));
        gConfig.PosVersion = programVersion;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TavroUpdater Version Check Error: ") + QString::fromUtf8(e.what()) + '_' + reply
                  + '_' + gConfig.CnUpdate + '_');
        updaterVersion.clear();
        programVersion.clear();
    }

    if (CompareVersion(GetVersion(gsHomeDir + gConfig.CnUpdateProg), updaterVersion))
        runUpdater();
    runUpdater();

    // Until here PosVersion held the version named by the site, also during the updater runs; from
    // now on it is that of the running program.
    gConfig.PosVersion = GetVersion(QCoreApplication::applicationFilePath());
    if (!CompareVersion(gConfig.PosVersion, programVersion))
        return true;
    try {
        const QDateTime now = Clock().now();
        if (now <= lastAttempt(now).addMSecs(kRetryAfterMs))
            return true;   // an attempt was made moments ago: run this time
        // Recorded before false is returned, so that a program started again within 51.84 seconds
        // runs even if it is still the old version. When the time cannot be read or saved, the
        // error is logged and the result is still false.
        recordAttempt(now);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TCM.Update_Check Error:") + QString::fromUtf8(e.what()));
    }
    return false;
}

// True only when asUpdateVer is the newer one. The parts are compared as numbers, so 10 is above
// 9; text that is no number counts as 0.
bool TCM::CompareVersion(const QString& asProgVer, const QString& asUpdateVer)
{
    QString program = asProgVer;
    QString update = asUpdateVer;
    // The leading number of a version; the rest after its "." stays for the
    // next round (a version without "." keeps giving its last number).
    auto take = [](QString& version) {
        const int dot = version.indexOf(u'.');
        const int number = (dot < 0 ? version : version.left(dot)).trimmed().toInt();
        if (dot >= 0)
            version = version.mid(dot + 1);
        return number;
    };
    for (int i = 0; i < 4; ++i) {
        const int p = take(program);
        const int u = take(update);
        if (u < p)
            return false;
        if (u > p)
            return true;
    }
    return false;
}

QString TCM::GetVersion(const QString& asProgName)
{
    // The running program carries its version compiled in and needs no ".version" file. Any other
    // program without such a file gives an empty version, which CompareVersion takes as older than
    // every version above zero.
    if (QFileInfo(asProgName) == QFileInfo(QCoreApplication::applicationFilePath()))
        return QString::fromLatin1(kProgramVersion);
    TVersionInfo info;
    GetExeFileVersionInfo(asProgName, info);
    return info.FileVersion;
}

int TCM::GetExeFileVersionInfo(const QString& AppName, TVersionInfo& verInfo)
{
    // Cleared first, so that a failed read returns -1 with empty fields and not those of an
    // earlier call.
    verInfo = TVersionInfo{};
    QFile file(AppName + QStringLiteral(".version"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Pairs each key with the member it fills, so a new field needs only a new entry here. Unknown
    // keys are passed over, and of a repeated key the last line counts.
    const std::pair<const char*, QString TVersionInfo::*> keys[] = {
        {"CompanyName", &TVersionInfo::CompanyName},       {"FileDescription", &TVersionInfo::FileDescription},
        {"FileVersion", &TVersionInfo::FileVersion},       {"InternalName", &TVersionInfo::InternalName},
        {"LegalCopyright", &TVersionInfo::LegalCopyright}, {"LegalTradeMarks", &TVersionInfo::LegalTradeMarks},
        {"OriginalFilename", &TVersionInfo::OriginalFilename}, {"ProductName", &TVersionInfo::ProductName},
        {"ProductVersion", &TVersionInfo::ProductVersion}, {"Comments", &TVersionInfo::Comments}};
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        for (const auto& [name, field] : keys)
            if (key == QLatin1String(name))
                verInfo.*field = line.mid(eq + 1).trimmed();
    }
    return 0;
}

// --- the update run -------------------------------------------------------------

TUpdateRun::TUpdateRun(const QString& homeDir, IUpdateView& view)
    : HomeDir(homeDir),
      ExecFile(gConfig.CnUpdateProg),
      FileName(withExtension(gConfig.CnUpdateProg, QStringLiteral(".bz2"))),
      DownURL(gConfig.CnUpdate),
      DownURL_prc(gConfig.CnUpdate + QStringLiteral("query/")),
      view_(view),
      http_(kFetchTimeoutMs)
{
}

// A missing file or one without a number gives 0, the lowest version VerifySiteFile returns, so a
// terminal with no record accepts any signed state of the site.
qint64 TUpdateRun::HeldSiteVersion() const
{
    QFile file(HomeDir + QLatin1String(kHeldVersionFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// Gets a file and its ".sig" and hands the data back only when the signature fits sitePath and the
// version is not below the held one. Nothing is written to disk here; every failure is logged and
// gives nullopt.
std::optional<QByteArray> TUpdateRun::FetchChecked(const QString& url, const QString& sitePath, QByteArray* signature)
{
    const THttpProgress progress = [this](qint64 received, qint64 total) {
        view_.DownloadProgress(received, total);
        return !view_.Cancelled();
    };
    try {
        QByteArray data = http_.Get(url, progress);
        const QByteArray sig = http_.Get(url + QStringLiteral(".sig"), progress);
        const std::optional<qint64> version = VerifySiteFile(sitePath, data, sig, gConfig.CnUpdatePublicKey);
        if (!version) {
            UpdateLog(QStringLiteral("TavroUpdater: the signature does not hold, not placed: ") + url);
            return std::nullopt;
        }
        // An equal version passes: with 7 held, files signed at 7 or 8 are taken and one signed at
        // 6 is refused. Once a newer manifest is held, the site's files must therefore be signed
        // at that version too.
        if (*version < HeldSiteVersion()) {
            UpdateLog(QStringLiteral("TavroUpdater: an older state of the site than the one held, not placed: ") + url);
            return std::nullopt;
        }
        if (signature)
            *signature = sig;
        return data;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TavroUpdater Download Error: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::optional<TSiteManifest> TUpdateRun::FetchManifest()
{
    const QString path = QString::fromLatin1(TSiteManifest::FileName);
    QByteArray signature;
    const std::optional<QByteArray> text = FetchChecked(DownURL + path, path, &signature);
    // Without a manifest the run still goes on: ArchiveHeld and ScriptHeld then answer false, and
    // everything is fetched and checked by its own signature.
    if (!text)
        return std::nullopt;
    // The site's state from now on: nothing signed before it is placed again.
    const qint64 version = VerifySiteFile(path, *text, signature, gConfig.CnUpdatePublicKey).value_or(0);
    // The version only ever rises. It is stored before the text is parsed, so even a signed
    // manifest that cannot be read raises it; a failed write is logged and leaves the former limit
    // in force.
    if (version > HeldSiteVersion()) {
        try {
            writeFile(HomeDir + QLatin1String(kHeldVersionFile), QByteArray::number(version) + '\n');
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TavroUpdater Download Error: ") + QString::fromUtf8(e.what()));
        }
    }
    std::optional<TSiteManifest> manifest = TSiteManifest::Parse(*text);
    if (!manifest)
        UpdateLog(QStringLiteral("TavroUpdater: the manifest cannot be read; every file is fetched"));
    return manifest;
}

// The program was unpacked from the archive the site lists.
bool TUpdateRun::ArchiveHeld(const std::optional<TSiteManifest>& manifest) const
{
    if (!manifest || !QFile::exists(HomeDir + ExecFile))
        return false;
    // Finish deletes the archive after unpacking, so its hash is kept in this record and compared
    // with the listed one. Without the record the archive is fetched again.
    QFile record(HomeDir + FileName + QStringLiteral(".sha256"));
    const QByteArray listed = manifest->Hash(FileName);
    return !listed.isEmpty() && record.open(QIODevice::ReadOnly) && record.readAll().trimmed() == listed;
}

// The script is held as the site lists it; a procedure script also with a
// signature that holds, as its installation checks it again.
bool TUpdateRun::ScriptHeld(const std::optional<TSiteManifest>& manifest, const QString& name,
                            const QString& localFile) const
{
    if (!manifest || !manifest->Holds(QStringLiteral("query/") + name + QStringLiteral(".txt"), localFile))
        return false;
    // No signature is stored beside the companion file, so the manifest's hash alone decides for
    // it.
    if (localFile == HomeDir + CompanionName)
        return true;
    QFile script(localFile);
    QFile signature(localFile + QStringLiteral(".sig"));
    // The version is not compared with the held one: a script signed at an earlier version still
    // counts, because the current manifest already lists its content.
    return script.open(QIODevice::ReadOnly) && signature.open(QIODevice::ReadOnly)
        && VerifySiteFile(QStringLiteral("query/") + name + QStringLiteral(".txt"), script.readAll(),
                          signature.readAll(), gConfig.CnUpdatePublicKey);
}

// Gives true when Finish should unpack or wrap up new files, false when it should only restore. A
// failed archive download does not end the run; the scripts are still fetched.
bool TUpdateRun::Update()
{
    bool result = false;
    const std::optional<TSiteManifest> manifest = FetchManifest();
    view_.StageDone(1);

    view_.StageStarted(2);
    std::optional<QByteArray> archive;
    if (!ArchiveHeld(manifest))
        archive = FetchChecked(DownURL + FileName, FileName);
    // Kept for Finish, which records it once the program is unpacked.
    if (archive)
        archiveHash_ = TSiteManifest::HashOf(*archive);
    if (archive && !view_.Cancelled()) {
        try {
            writeFile(HomeDir + FileName, *archive);
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TavroUpdater Download Error: ") + QString::fromUtf8(e.what()));
            // Without the archive on disk there is nothing to unpack, so the present program must
            // not be moved aside below.
            archive.reset();
        }
    }
    view_.StageDone(2);

    if (archive) {
        if (view_.Cancelled())
            return false;
        view_.StageStarted(3);
        const QString program = HomeDir + ExecFile;
        const QString backup = HomeDir + withExtension(ExecFile, QStringLiteral(".old"));
        if (QFile::exists(program)) {
            // QFile::rename does not overwrite, so a backup left by an earlier run has to go
            // first.
            QFile::remove(backup);
            if (!QFile::rename(program, backup))
                return false;
        }
        result = true;
        view_.StageDone(3);
    }

    // From here the program may exist only as ".old". A false result, for example after a failed
    // procedure list, makes Finish rename it back.
    return PlaceScripts(result, manifest);
}

// Fetches the scripts of the head office's procedure list into "sql". The
// update's result: false when the list cannot be read, a file cannot be
// written or the run is cancelled; else whether anything was placed.
bool TUpdateRun::PlaceScripts(bool placed, const std::optional<TSiteManifest>& manifest)
{
    TRowSet list;
    try {
        list = LocalProcedureList();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TavroUpdater Procedure List Error: ") + QString::fromUtf8(e.what()));
        return false;
    }
    // Staging creates no folders, so "sql" must exist before the first script is written.
    QDir(HomeDir).mkpath(QStringLiteral("sql"));

    struct Wanted {
        QString name;
        QString path;   // where it goes
        bool companion;
    };
    // An entry, its url, its refusal and its fetch result share one index; wanted and urls must be
    // appended to together.
    QList<Wanted> wanted;
    QStringList urls;
    // Letters, digits and underscores only: the name becomes part of a path and a URL, and without
    // slashes or dots it cannot point outside "sql".
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9_]+$"));
    for (int row = 0; row < list.RowCount(); ++row) {
        const QString name = list.Value(row, QStringLiteral("prc_name")).toString().trimmed().toLower();
        if (!plainName.match(name).hasMatch()) {
            UpdateLog(QStringLiteral("TavroUpdater: a procedure name that is no plain name is skipped"));
            continue;
        }
        // The extension and case of CompanionName are ignored: if it were "Tool.exe", the listed
        // name "tool" would match through "tool.txt".
        const bool companion = !CompanionName.isEmpty()
                               && name + QStringLiteral(".txt") == withExtension(CompanionName, QStringLiteral(".txt")).toLower();
        const QString path = companion ? HomeDir + CompanionName : HomeDir + QStringLiteral("sql/") + name + QStringLiteral(".sql");
        if (ScriptHeld(manifest, name, path))
            continue;
        wanted.append({name, path, companion});
        urls << DownURL_prc + name + QStringLiteral(".txt");
    }

    // Side by side, each checked on arrival; a refusal's reason per script
    // (each slot written by the one thread that fetched it).
    enum Refusal { kNone, kSignature, kOlder };
    // Full length from the start, so the fetching threads write into existing elements and the
    // storage never moves.
    std::vector<Refusal> refusals(size_t(wanted.size()), kNone);
    // The limit and the key are read once before the threads start, so the check below touches no
    // file and no shared settings.
    const qint64 held = HeldSiteVersion();
    const QString publicKey = gConfig.CnUpdatePublicKey;
    const QList<THttpBatchResult> fetched = THttpBatch(kFetchTimeoutMs).Fetch(
        urls,
        [&](int i, const QByteArray& data, const QByteArray& signature) {
            // as_const keeps QList from detaching, which a non-const access from several threads
            // could set off.
            const std::optional<qint64> version = VerifySiteFile(
                QStringLiteral("query/") + std::as_const(wanted)[i].name + QStringLiteral(".txt"), data, signature,
                publicKey);
            refusals[size_t(i)] = !version ? kSignature : *version < held ? kOlder : kNone;
            return refusals[size_t(i)] == kNone;
        },
        [this](int done, int total) {
            view_.DownloadProgress(done, total);
            return !view_.Cancelled();
        });

    // The scripts reach the disk together at the end: one round of flushes
    // instead of two per script. What came whole and checked before a
    // cancel is kept.
    TStagedFiles scripts;
    for (int i = 0; i < wanted.size(); ++i) {
        const THttpBatchResult& script = fetched[i];
        // One failed script is logged and skipped without failing the run; it is still not held,
        // so the next run asks for it again. Errors after a cancel are not logged, as the user
        // caused them.
        if (!script.ok) {
            if (refusals[size_t(i)] == kSignature)
                UpdateLog(QStringLiteral("TavroUpdater: the signature does not hold, not placed: ") + urls[i]);
            else if (refusals[size_t(i)] == kOlder)
                UpdateLog(QStringLiteral("TavroUpdater: an older state of the site than the one held, not placed: ")
                          + urls[i]);
            else if (!view_.Cancelled())
                UpdateLog(QStringLiteral("TavroUpdater Download Error: ") + script.error);
            continue;
        }
        view_.StageStarted(3);
        try {
            if (wanted[i].companion) {
                // Written at once and not staged, since it must be in place before its permissions
                // are set; the owner and group need the right to execute it.
                writeFile(wanted[i].path, script.data);
                QFile(wanted[i].path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadGroup | QFile::ExeGroup);
            } else {
                // Script and signature are separate files and renamed one by one. Should only one
                // of them get into place, the pair no longer verifies and ScriptHeld has the
                // script fetched again.
                stageIfChanged(scripts, wanted[i].path + QStringLiteral(".sig"), script.signature);
                stageIfChanged(scripts, wanted[i].path, script.data);
            }
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TavroUpdater Download Error: ") + QString::fromUtf8(e.what()));
            // The scripts staged before the error are complete and checked, so they are still
            // placed, though the run counts as failed.
            placeStaged(scripts);
            return false;
        }
        placed = true;
        view_.StageDone(3);
    }
    const bool written = placeStaged(scripts);
    // When a new archive was already saved, placed comes in as true, so an update without new
    // scripts still reaches the unpacking.
    return written && placed && !view_.Cancelled();
}

// Completes a run whatever its outcome. With updated false, or after a cancel, it skips the
// unpacking and only restores.
void TUpdateRun::Finish(bool updated)
{
    bool placed = false;   // a new updater program is in its place
    if (updated && !view_.Cancelled()) {
        view_.StageStarted(4);
        const QString archive = HomeDir + FileName;
        // After a run that brought only scripts there is no archive; placed then stays false and
        // the restore finds no backup to bring back.
        if (QFile::exists(archive)) {
            try {
                Bunzip2File(archive, HomeDir + ExecFile, [this](qint64 position, qint64 size) {
                    view_.UnpackProgress(position, size);
                    return !view_.Cancelled();
                });
                QFile(HomeDir + ExecFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadGroup | QFile::ExeGroup);
                // Set before the hash is recorded: if only the record fails, the unpacked program
                // is kept and not replaced by the old one.
                placed = true;
                if (!archiveHash_.isEmpty())
                    writeFile(archive + QStringLiteral(".sha256"), archiveHash_ + '\n');
            } catch (const std::exception& e) {
                // Without a record ArchiveHeld is false, so the next run fetches the archive again
                // whatever the manifest lists.
                QFile::remove(archive + QStringLiteral(".sha256"));
                UpdateLog(QStringLiteral("TavroUpdater Unpack Error: ") + QString::fromUtf8(e.what()));
            }
        }
        view_.StageDone(4);
        view_.StageStarted(5);
    }
    // The old updater goes once a new one is in its place; else (a failed
    // script list, a failed unpacking) it comes back.
    if (placed) {
        QFile::remove(HomeDir + FileName);
        QFile::remove(HomeDir + withExtension(ExecFile, QStringLiteral(".old")));
    } else {
        RestoreAfterCancel();
    }
    // Reported on every path, also when stage 5 was never started, so a view must accept it
    // without a matching start.
    view_.StageDone(5);
}

// Undoes the move made by Update and drops the archive. Calling it with nothing to undo changes no
// program file.
void TUpdateRun::RestoreAfterCancel()
{
    const QString program = HomeDir + ExecFile;
    const QString backup = HomeDir + withExtension(ExecFile, QStringLiteral(".old"));
    // The program is removed only when a backup exists, otherwise a run that never moved it would
    // delete the sole copy. The removal also clears a partly unpacked file, which would block the
    // rename.
    if (QFile::exists(backup)) {
        QFile::remove(program);
        QFile::rename(backup, program);
    }
    QFile::remove(HomeDir + FileName);
}
