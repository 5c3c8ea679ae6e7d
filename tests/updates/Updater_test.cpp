// The version check and the update run against the stand-in's update site on
// loopback: signed files only, the procedure scripts, the updater archive,
// the retry time of an outdated program, and the installation of the scripts.
#include "shell/ChannelTestHome.h"

#include "config/IniFile.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/IniDocument.h"
#include "platform/RpcClient.h"
#include "platform/Signature.h"
#include "updates/SiteSignature.h"
#include "platform/Cipher.h"
#include "localdb/ProcedureCalls.h"
#include "updates/ProgramVersion.h"
#include "updates/Updater.h"
#include "platform/uKV_Common.h"
#include "support/TestPaths.h"

#include <bzlib.h>
#include <httplib.h>

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <mutex>
#include <utility>
#include <thread>

namespace {

const QString kSeed = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
// Makes signatures that are well formed but do not hold, since SetUp gives the till the public key
// of kSeed.
const QString kOtherSeed = QStringLiteral("HxweHRwbGhkYFxYVFBMSERAPDg0MCwoJCAcGBQQDAgE=");

// Writes the run's course into one list: the start of stage n as n, its end as -n, so {-1, 2, -2}
// reads as stage 1 ended, stage 2 started and ended. The cancel conditions are tested in
// DownloadProgress alone, so a view without any progress report never cancels.
class RecordingView : public IUpdateView {
public:
    void StageStarted(int stage) override { stages << stage; }
    void StageDone(int stage) override { stages << -stage; }
    void DownloadProgress(qint64 received, qint64) override
    {
        // The flag is latched: once set it stays set for the life of the view, so a later run that
        // should go through needs a new one. With cancelAfterScripts = 3, a report of 3 before -2
        // is in the list does nothing; the same report after it cancels.
        cancelled = cancelled || cancelOnDownload
                    || (cancelAfterScripts > 0 && stages.contains(-2) && received >= cancelAfterScripts);
    }
    void UnpackProgress(qint64, qint64) override {}
    bool Cancelled() const override { return cancelled; }
    QList<int> stages;
    bool cancelOnDownload = false;
    int cancelAfterScripts = 0;   // once the archive's stage is done and this many scripts came
    bool cancelled = false;
};

// A missing file reads as empty bytes, the same as an empty file. Comparing with a text that is
// not empty therefore also proves that the file exists; absence has to be checked with
// QFile::exists.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folders on the way and replaces what the file held. The data is flushed when f goes
// out of scope, so the file is complete on return. A failed assertion leaves only this helper: the
// calling test is marked failed but goes on.
void Write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// An update site of plain files on a free loopback port, served as they lie
// in its folder; it counts the requests of each path.
class PlainSite {
public:
    PlainSite()
    {
        server_.set_mount_point("/", folder.path().toStdString());
        // Counted before the answer goes out: a logger runs after it, so a
        // request of one update run could be counted in the next.
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            // The handler runs on the server's threads while the test reads the list on its own,
            // hence the lock.
            std::lock_guard lock(mutex_);
            paths_ << QString::fromStdString(req.path);
            // Unhandled passes the request on to the mounted folder. A request for a file that is
            // not there is counted as well.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Binding comes before the thread starts, so the port is known to Url() as soon as the
        // constructor is done. The wait below keeps a test from sending a request, or ending the
        // server, before it listens.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~PlainSite()
    {
        // stop() makes listen_after_bind return, without which join() would wait forever. Both
        // happen before the members go, so no handler can touch a destroyed mutex or list.
        server_.stop();
        thread_.join();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }
    // A file and its signature by seed, at the site's version.
    void Put(const QString& relative, const QByteArray& data, const QString& seed, qint64 version = 1)
    {
        Write(folder.filePath(relative), data);
        Write(folder.filePath(relative + ".sig"), SignSiteFile(relative, version, data, seed));
    }
    QStringList Requested()
    {
        std::lock_guard lock(mutex_);
        // Hands the list over and leaves an empty one, so each call returns just the requests
        // since the call before it.
        return std::exchange(paths_, {});
    }

    QTemporaryDir folder;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    QStringList paths_;
};

// One line of the manifest: hash, one blank, path, line feed. Lines are simply joined to make a
// manifest. The path is the one the file is served under, such as query/gp_alpha_local.txt, not
// the name it gets at home.
QByteArray ManifestLine(const QString& path, const QByteArray& data)
{
    return TSiteManifest::HashOf(data) + ' ' + path.toUtf8() + '\n';
}

class Updater : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A test may point this global at an ini file in its own home, which is gone afterwards;
        // TearDown puts the old value back for the tests that follow.
        savedIni_ = gIniFile;
        Write(site.filePath("Kelvane_ROVPosver.asp"), "ConnIP=10.1.2.3,UpdaterVer=0.0.0.0,PosVer=0.0.0.1\n");
        Write(site.filePath("query/GP_ALPHA_local.sql"), "SELECT 'alpha' AS A");
        Write(site.filePath("query/gp_Beta_LOCAL.sql"), "SELECT 'beta' AS B");
        Write(site.filePath("signing.key"), kSeed.toLatin1());
        // The key file has to be written before this call, which takes its path, and the port in
        // CnUpdate can be read only once the server runs.
        t.StartHeadOffice(site.path(), site.filePath("signing.key"));
        gConfig.CnUpdate = QStringLiteral("http://127.0.0.1:%1/").arg(t.headOffice->Port());
        gConfig.CnUpdatePublicKey = PublicKeyOf(kSeed);
        gConfig.CnUpdateProg = QStringLiteral("TUpdater.exe");
        // The list of procedures comes over this channel, not from the HTTP site, so a run needs
        // it open to learn which scripts to fetch.
        ASSERT_TRUE(t.dm->SDB_Open());
    }
    void TearDown() override { gIniFile = savedIni_; }

    QString Home(const QString& relative) const { return t.Home() + relative; }
    // Whether the held script's signature holds for its name.
    bool Held(const QString& name) const
    {
        return VerifySiteFile("query/" + name + ".txt", Read(Home("sql/" + name + ".sql")),
                              Read(Home("sql/" + name + ".sql.sig")), PublicKeyOf(kSeed))
            .has_value();
    }

    ChannelTestHome t;
    QTemporaryDir site;
    QString savedIni_;
};

} // namespace

TEST(CompareVersion, ComparesNumbersPartByPart)
{
    struct Case {
        const char* program;
        const char* update;
        // Whether the update's version is higher than the program's; equal versions are not newer.
        bool newer;
    };
    // As text "9" sorts after "10", so the first row would fail without a comparison of numbers.
    // In the third row the missing parts of "2.1" count 1: 2,1,1,1 against 2,1,0,1 is decided by
    // the third part, 1 over 0, so the update is not newer. In the last row 2,0,0,0 is below
    // 2,1,0,0.
    const Case cases[] = {
        {"2.1.0.9", "2.1.0.10", true},   // numbers, not text
        {"2.1.0.10", "2.1.0.9", false},
        {"2.1", "2.1.0.1", false},       // "2.1" reads 2, 1, 1, 1
        {"2.1.0.35", "2.1.0.35", false},
        {"3.0.0.0", "3.0.0.1", true},
        {"", "0.0.0.1", true},           // no version: everything is newer
        {"1.0.0.0", "", false},          // an unreachable site names no version
        {"2.x.0.0", "2.1.0.0", true},    // a part that is no number counts 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCM::CompareVersion(QString::fromLatin1(c.program), QString::fromLatin1(c.update)), c.newer)
            << c.program << " / " << c.update;
}

TEST_F(Updater, PlacesEverySignedScriptUnderItsLowerCaseName)
{
    RecordingView view;
    TUpdateRun run(t.Home(), view);
    EXPECT_TRUE(run.Update());
    EXPECT_EQ(Read(Home("sql/gp_alpha_local.sql")), "SELECT 'alpha' AS A");
    EXPECT_EQ(Read(Home("sql/gp_beta_local.sql")), "SELECT 'beta' AS B");
    EXPECT_TRUE(Held("gp_beta_local"));
    EXPECT_FALSE(QFile::exists(Home("TUpdater.bz2"))) << "the site has no updater archive";
    // The run reports the end of stage 1 without having reported its start, so the list begins
    // with -1 and not with 1.
    EXPECT_EQ(view.stages.first(), -1);
}

// A second run leaves a script that did not change as it is (not rewritten)
// and places the one that changed.
TEST_F(Updater, ASecondRunRewritesOnlyTheScriptsThatChanged)
{
    RecordingView view;
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    // Moving the file times an hour back makes a rewrite visible even when it writes the same
    // bytes, which a comparison of contents would miss.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    for (const char* name : {"sql/gp_alpha_local.sql", "sql/gp_alpha_local.sql.sig", "sql/gp_beta_local.sql"}) {
        QFile f(Home(name));
        // ReadWrite keeps the contents; WriteOnly would empty the file and force the very rewrite
        // the test rules out.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    Write(site.filePath("query/gp_Beta_LOCAL.sql"), "SELECT 'beta 2' AS B");
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    EXPECT_EQ(QFileInfo(Home("sql/gp_alpha_local.sql")).lastModified(), past);
    EXPECT_EQ(QFileInfo(Home("sql/gp_alpha_local.sql.sig")).lastModified(), past);
    EXPECT_EQ(Read(Home("sql/gp_beta_local.sql")), "SELECT 'beta 2' AS B");
    EXPECT_TRUE(Held("gp_beta_local"));
}

// With the site's signed manifest a run fetches only what changed.
TEST_F(Updater, ARunWithNothingNewFetchesNoFile)
{
    RecordingView view;
    ASSERT_TRUE(TUpdateRun(t.Home(), view).Update());
    // The view is shared by the runs, so the list is emptied before each one whose stages are
    // compared whole.
    view.stages.clear();
    EXPECT_FALSE(TUpdateRun(t.Home(), view).Update()) << "nothing placed";
    // Stage 2 is reported even when it brings nothing, while stage 3 is not entered at all without
    // a script to fetch.
    EXPECT_EQ(view.stages, QList<int>({-1, 2, -2})) << "no script fetched";

    Write(site.filePath("query/gp_Beta_LOCAL.sql"), "SELECT 'beta 2' AS B");
    view.stages.clear();
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    EXPECT_EQ(view.stages, QList<int>({-1, 2, -2, 3, -3})) << "the changed script alone";
    EXPECT_EQ(Read(Home("sql/gp_beta_local.sql")), "SELECT 'beta 2' AS B");

    // A held script whose signature no longer holds is fetched again.
    Write(Home("sql/gp_alpha_local.sql.sig"), SignSiteFile("query/gp_alpha_local.txt", 1, "SELECT 'alpha' AS A", kOtherSeed));
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    EXPECT_TRUE(Held("gp_alpha_local"));
}

TEST_F(Updater, TheUpdaterArchiveIsFetchedOnlyWhenItChanged)
{
    auto archiveOf = [](const QByteArray& program) {
        QByteArray archive(1000, '\0');
        // Goes in as the room in the buffer and comes back as the compressed length. Cutting the
        // buffer to that length keeps the unused zero bytes out of the file that is served and
        // signed.
        unsigned int size = unsigned(archive.size());
        EXPECT_EQ(BZ2_bzBuffToBuffCompress(archive.data(), &size, const_cast<char*>(program.constData()),
                                           unsigned(program.size()), 9, 0, 0),
                  BZ_OK);
        archive.resize(int(size));
        return archive;
    };
    Write(site.filePath("TUpdater.bz2"), archiveOf("updater 1"));
    RecordingView view;
    TUpdateRun first(t.Home(), view);
    // Update fetches the archive and Finish unpacks it, given Update's result. The program is in
    // place only after both.
    first.Finish(first.Update());
    ASSERT_EQ(Read(Home("TUpdater.exe")), "updater 1");

    TUpdateRun second(t.Home(), view);
    EXPECT_FALSE(second.Update()) << "the program holds the listed archive";
    // The old program is set aside only for a new archive. No .old file here means the program was
    // not touched.
    EXPECT_FALSE(QFile::exists(Home("TUpdater.old")));
    second.Finish(false);
    EXPECT_EQ(Read(Home("TUpdater.exe")), "updater 1");

    Write(site.filePath("TUpdater.bz2"), archiveOf("updater 2"));
    TUpdateRun third(t.Home(), view);
    third.Finish(third.Update());
    EXPECT_EQ(Read(Home("TUpdater.exe")), "updater 2");

    // The site still serves the same archive, so an unchanged hash is not enough to skip it: the
    // program itself must be there too.
    QFile::remove(Home("TUpdater.exe"));   // a lost program is fetched again
    TUpdateRun fourth(t.Home(), view);
    fourth.Finish(fourth.Update());
    EXPECT_EQ(Read(Home("TUpdater.exe")), "updater 2");
}

// A manifest whose signature does not hold is not trusted: every file is
// fetched and checked by its own signature, so a stale script cannot be kept
// by a manifest that lists it.
TEST_F(Updater, ATamperedManifestIsRefused)
{
    PlainSite plain;
    gConfig.CnUpdate = plain.Url();
    const QByteArray stale = "SELECT 'alpha 0' AS A";
    const QByteArray alpha = "SELECT 'alpha' AS A";
    const QByteArray beta = "SELECT 'beta' AS B";
    plain.Put("query/gp_alpha_local.txt", alpha, kSeed);
    plain.Put("query/gp_beta_local.txt", beta, kSeed);
    // The old script lies at home with a signature that holds for it, so nothing about the file
    // itself gives it away. In the first case below, a run that believed the manifest would find
    // the listed hash at home and keep the old text.
    Write(Home("sql/gp_alpha_local.sql"), stale);
    Write(Home("sql/gp_alpha_local.sql.sig"), SignSiteFile("query/gp_alpha_local.txt", 1, stale, kSeed));

    const QByteArray honest = ManifestLine("query/gp_alpha_local.txt", alpha) + ManifestLine("query/gp_beta_local.txt", beta);
    const QByteArray tampered = ManifestLine("query/gp_alpha_local.txt", stale) + ManifestLine("query/gp_beta_local.txt", beta);
    struct Case {
        const char* what;
        QByteArray manifest;
        QByteArray signature;
    };
    const Case refused[] = {
        {"listing the stale script, signed for the honest text", tampered, SignSiteFile("update.manifest", 1, honest, kSeed)},
        {"signed by another key", tampered, SignSiteFile("update.manifest", 1, tampered, kOtherSeed)},
        {"signed as another file", tampered, SignSiteFile("query/gp_beta_local.txt", 1, tampered, kSeed)},
        {"without a signature", tampered, QByteArray()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // The pass before has replaced the script with the current one, so the old text is put
        // back.
        Write(Home("sql/gp_alpha_local.sql"), stale);
        Write(plain.folder.filePath("update.manifest"), c.manifest);
        // Removed in each pass so that the case without a signature does not find the one of the
        // case before.
        QFile::remove(plain.folder.filePath("update.manifest.sig"));
        if (!c.signature.isEmpty())
            Write(plain.folder.filePath("update.manifest.sig"), c.signature);
        RecordingView view;
        EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
        EXPECT_EQ(Read(Home("sql/gp_alpha_local.sql")), alpha);
        EXPECT_TRUE(plain.Requested().contains("/query/gp_alpha_local.txt"));
    }
    EXPECT_TRUE(t.Log().contains("TavroUpdater: the signature does not hold, not placed: " + plain.Url() + "update.manifest"))
        << t.Log().toStdString();

    // The honest manifest: the stale script is fetched, the held one is not.
    Write(Home("sql/gp_alpha_local.sql"), stale);
    Write(plain.folder.filePath("update.manifest"), honest);
    Write(plain.folder.filePath("update.manifest.sig"), SignSiteFile("update.manifest", 1, honest, kSeed));
    RecordingView view;
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    EXPECT_EQ(Read(Home("sql/gp_alpha_local.sql")), alpha);
    const QStringList requested = plain.Requested();
    EXPECT_TRUE(requested.contains("/query/gp_alpha_local.txt")) << requested.join(' ').toStdString();
    EXPECT_FALSE(requested.contains("/query/gp_beta_local.txt")) << requested.join(' ').toStdString();
}

// A signed file is placed only under the name it was signed for, and only
// for a state of the site no older than the newest manifest taken.
TEST_F(Updater, ASignedFileUnderAnotherNameOrOfAnOlderSiteIsRefused)
{
    PlainSite plain;
    gConfig.CnUpdate = plain.Url();
    const QByteArray alpha1 = "SELECT 'alpha 1' AS A";
    const QByteArray alpha2 = "SELECT 'alpha 2' AS A";
    const QByteArray beta = "SELECT 'beta' AS B";
    // Puts both scripts and the manifest that lists them at one version, as a whole state of the
    // site. Beta keeps its text throughout; alpha alone tells the states apart.
    const auto serve = [&](qint64 version, const QByteArray& alpha) {
        plain.Put("query/gp_alpha_local.txt", alpha, kSeed, version);
        plain.Put("query/gp_beta_local.txt", beta, kSeed, version);
        plain.Put("update.manifest",
                  ManifestLine("query/gp_alpha_local.txt", alpha) + ManifestLine("query/gp_beta_local.txt", beta),
                  kSeed, version);
    };
    serve(2, alpha2);
    RecordingView view;
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    ASSERT_EQ(Read(Home("sql/gp_alpha_local.sql")), alpha2);

    // Beta's signed text and signature served as alpha, without a manifest.
    QFile::remove(plain.folder.filePath("update.manifest"));
    QFile::remove(Home("sql/gp_alpha_local.sql"));
    Write(plain.folder.filePath("query/gp_alpha_local.txt"), beta);
    Write(plain.folder.filePath("query/gp_alpha_local.txt.sig"),
          Read(plain.folder.filePath("query/gp_beta_local.txt.sig")));
    TUpdateRun(t.Home(), view).Update();
    EXPECT_FALSE(QFile::exists(Home("sql/gp_alpha_local.sql")));
    EXPECT_TRUE(t.Log().contains("TavroUpdater: the signature does not hold, not placed: " + plain.Url()
                                 + "query/gp_alpha_local.txt"))
        << t.Log().toStdString();

    // Last month's site, signed then, served again: manifest and script.
    serve(2, alpha2);
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    // Everything in this state is correctly signed with the right key, so the version is the only
    // ground for refusing it. The manifest and the script are refused separately, each with its
    // own log line.
    serve(1, alpha1);
    TUpdateRun(t.Home(), view).Update();
    EXPECT_EQ(Read(Home("sql/gp_alpha_local.sql")), alpha2);
    EXPECT_TRUE(t.Log().contains("TavroUpdater: an older state of the site than the one held, not placed: "
                                 + plain.Url() + "update.manifest"))
        << t.Log().toStdString();
    EXPECT_TRUE(t.Log().contains("TavroUpdater: an older state of the site than the one held, not placed: "
                                 + plain.Url() + "query/gp_alpha_local.txt"))
        << t.Log().toStdString();

    // A newer site is taken again.
    serve(3, alpha1);
    EXPECT_TRUE(TUpdateRun(t.Home(), view).Update());
    EXPECT_EQ(Read(Home("sql/gp_alpha_local.sql")), alpha1);
}

TEST_F(Updater, AFileWhoseSignatureFailsIsNotPlaced)
{
    Write(Home("sql/gp_alpha_local.sql"), "the script of an earlier update");
    // The site goes on signing with kSeed while the till checks against another key, so no
    // signature of the site holds. The script at home must survive this, although it has no
    // signature itself.
    gConfig.CnUpdatePublicKey = PublicKeyOf(kOtherSeed);
    RecordingView view;
    TUpdateRun run(t.Home(), view);
    EXPECT_FALSE(run.Update());
    EXPECT_EQ(Read(Home("sql/gp_alpha_local.sql")), "the script of an earlier update");
    EXPECT_FALSE(QFile::exists(Home("sql/gp_beta_local.sql")));
    EXPECT_TRUE(t.Log().contains("TavroUpdater: the signature does not hold")) << t.Log().toStdString();
}

TEST_F(Updater, ASignedArchiveReplacesTheUpdaterProgram)
{
    const QByteArray program("#!/bin/sh\necho new updater\n");
    QByteArray archive(1000, '\0');
    unsigned int size = unsigned(archive.size());
    ASSERT_EQ(BZ2_bzBuffToBuffCompress(archive.data(), &size, const_cast<char*>(program.constData()),
                                       unsigned(program.size()), 9, 0, 0),
              BZ_OK);
    archive.resize(int(size));
    Write(site.filePath("TUpdater.bz2"), archive);
    Write(Home("TUpdater.exe"), "old updater");

    RecordingView view;
    TUpdateRun run(t.Home(), view);
    const bool updated = run.Update();
    EXPECT_TRUE(updated);
    // Update has already moved the old program aside, so between the two calls the .old file is
    // the only copy to return to.
    EXPECT_EQ(Read(Home("TUpdater.old")), "old updater") << "kept until the new one is unpacked";
    run.Finish(updated);
    EXPECT_EQ(Read(Home("TUpdater.exe")), program);
    // A bzip2 archive carries contents and no file permissions, so the right to execute has to be
    // set after unpacking.
    EXPECT_TRUE(QFileInfo(Home("TUpdater.exe")).isExecutable());
    EXPECT_FALSE(QFile::exists(Home("TUpdater.bz2")));
    EXPECT_FALSE(QFile::exists(Home("TUpdater.old")));
}

// A new archive came but the procedure list failed (or the archive did not
// unpack): the old updater program is kept, never lost with its backup.
TEST_F(Updater, AFailureAfterTheArchiveCameKeepsTheOldUpdater)
{
    // The two failures show at different points: a failed list in the result of Update, a broken
    // archive only in Finish, after Update has returned true. The program has to come back on both
    // paths.
    const struct {
        const char* what;
        QByteArray archive;
        bool listFails;
    } cases[] = {
        {"the procedure list fails", QByteArray("bytes that are no bzip2 archive"), true},
        {"the archive does not unpack", QByteArray("bytes that are no bzip2 archive either"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(site.filePath("TUpdater.bz2"), c.archive);
        Write(Home("TUpdater.exe"), "old updater");
        if (c.listFails)
            t.dm->ROChannel.reset();   // the list comes from the head office; the archive from its site
        else
            ASSERT_TRUE(t.dm->SDB_Open());
        RecordingView view;
        TUpdateRun run(t.Home(), view);
        const bool updated = run.Update();
        EXPECT_EQ(updated, !c.listFails);
        run.Finish(updated);
        EXPECT_EQ(Read(Home("TUpdater.exe")), "old updater");
        EXPECT_FALSE(QFile::exists(Home("TUpdater.old")));
        EXPECT_FALSE(QFile::exists(Home("TUpdater.bz2")));
        EXPECT_FALSE(QFile::exists(Home("TUpdater.bz2.sha256")));
    }
}

TEST_F(Updater, ACancelDuringTheDownloadKeepsTheUpdaterProgram)
{
    Write(site.filePath("TUpdater.bz2"), "bytes of no interest");
    Write(Home("TUpdater.exe"), "old updater");
    RecordingView view;
    view.cancelOnDownload = true;
    TUpdateRun run(t.Home(), view);
    EXPECT_FALSE(run.Update());
    // Takes the place of Finish after a cancel: it brings back the program and clears away the
    // archive.
    run.RestoreAfterCancel();
    EXPECT_EQ(Read(Home("TUpdater.exe")), "old updater");
    EXPECT_FALSE(QFile::exists(Home("TUpdater.bz2")));
    EXPECT_FALSE(QFile::exists(Home("TUpdater.old")));
}

// A cancel while the scripts come: the scripts that came whole and checked
// stay in place with their signatures, nothing half written is left, the
// updater program stays; the next run brings the rest.
TEST_F(Updater, ACancelWhileTheScriptsComeKeepsWhatWasWritten)
{
    for (int i = 0; i < 40; ++i) {
        // Pads the number to two digits, so 7 gives gp_many07_local and the last name is
        // gp_many39_local. A script needs both the file on the site and its row in
        // procedure_local; without the row the run would not ask for it.
        const QString name = QStringLiteral("gp_many%1_local").arg(i, 2, 10, QLatin1Char('0'));
        Write(site.filePath("query/" + name + ".sql"), "SELECT " + QByteArray::number(i) + " AS N");
        t.OnHeadOffice(QStringLiteral("INSERT INTO procedure_local (prc_name, prc_gbn, prc_date) "
                                      "VALUES ('%1', '1', '2024-01-02 03:04:05')")
                           .arg(name));
    }
    Write(Home("TUpdater.exe"), "old updater");
    RecordingView view;
    view.cancelAfterScripts = 3;
    TUpdateRun run(t.Home(), view);
    EXPECT_FALSE(run.Update()) << "a cancelled run is no success";
    EXPECT_TRUE(view.cancelled);
    run.RestoreAfterCancel();
    EXPECT_EQ(Read(Home("TUpdater.exe")), "old updater");
    const QStringList held = QDir(Home("sql")).entryList({"*.sql"}, QDir::Files);
    // A lower bound, as the run may write further scripts before it sees the cancel.
    EXPECT_GE(held.size(), 3);
    for (const QString& file : held) {
        // Cutting off the four characters of ".sql" gives the name that Held expects.
        EXPECT_TRUE(Held(file.chopped(4))) << file.toStdString();
        EXPECT_FALSE(Read(Home("sql/" + file)).isEmpty()) << file.toStdString();
    }
    EXPECT_TRUE(QDir(Home("sql")).entryList({"*.part"}, QDir::Files).isEmpty()) << "a half-written file is left";

    // A new view, because the cancel of the first one stays set.
    RecordingView again;
    EXPECT_TRUE(TUpdateRun(t.Home(), again).Update());
    // The forty scripts made here and the two of SetUp.
    EXPECT_EQ(QDir(Home("sql")).entryList({"*.sql"}, QDir::Files).size(), 42);
    EXPECT_EQ(Read(Home("sql/gp_many39_local.sql")), "SELECT 39 AS N");
}

TEST_F(Updater, AnOutdatedProgramIsDueOncePerAttemptTime)
{
    QDir().mkpath(Home("dll"));
    ASSERT_TRUE(QFile::copy(BuildPath("/dll/EnTavro.Dll"), Home("dll/EnTavro.Dll")));
    TCM cm(t.Home());
    ASSERT_TRUE(cm.LoadDlls());
    gInstall.CipherKey = QStringLiteral("Ab3dE6gH9jK2");
    gIniFile = Home("KV_ROVPos.ini");
    // Far above the program's own version, so the retry time alone decides the results below.
    Write(site.filePath("Kelvane_ROVPosver.asp"), "ConnIP=10.1.2.3,UpdaterVer=0.0.0.0,PosVer=99.0.0.0");

    t.clock.time = QDateTime(QDate(2026, 12, 16), QTime(9, 0, 0));
    // False means that the update is due and true that the program may start. The check that finds
    // it due also stores the time of the attempt.
    EXPECT_FALSE(cm.Update_Check()) << "outdated, no attempt yet: due";
    EXPECT_EQ(gConfig.CnConnIP, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(gConfig.PosVersion, QString::fromLatin1(kProgramVersion));
    const auto stored = TIniDocument::Load(gIniFile).Value(QStringLiteral("SYSTEM"), QStringLiteral("PDT"));
    ASSERT_TRUE(stored);
    EXPECT_NE(*stored, QStringLiteral("2026-12-16 09:00:00")) << "kept enciphered";
    EXPECT_EQ(Decrypt(gInstall.CipherKey, *stored), QStringLiteral("2026-12-16 09:00:00"));

    t.clock.time = t.clock.time.addSecs(30);
    EXPECT_TRUE(cm.Update_Check()) << "30 s after the attempt: this start runs";
    t.clock.time = t.clock.time.addSecs(30);
    // The stored time is still 09:00:00, and 09:01:00 is 60 s after it. Had the check at 09:00:30
    // stored its own time, only 30 s would have passed and this call would return true.
    EXPECT_FALSE(cm.Update_Check()) << "60 s after it: due again";
}

TEST_F(Updater, ACurrentProgramOrAnUnreachableSiteRunsNormally)
{
    TCM cm(t.Home());
    Write(site.filePath("Kelvane_ROVPosver.asp"),
          "ConnIP=10.1.2.3,UpdaterVer=0.0.0.0,PosVer=" + QByteArray(kProgramVersion));
    EXPECT_TRUE(cm.Update_Check());
    EXPECT_TRUE(QFile::exists(Home("sql/gp_alpha_local.sql"))) << "the scripts come in every case";

    // Nothing listens on this port, so the version cannot be read. The till must start all the
    // same and leave the reason in the log.
    gConfig.CnUpdate = QStringLiteral("http://127.0.0.1:%1/").arg(ChannelTestHome::ClosedPort());
    EXPECT_TRUE(cm.Update_Check());
    EXPECT_TRUE(t.Log().contains("TavroUpdater Version Check Error: ")) << t.Log().toStdString();
}

TEST_F(Updater, TheUpgradeInstallsTheCheckedScripts)
{
    ASSERT_TRUE(t.dm->LDB_Open(false));
    RecordingView view;
    TUpdateRun run(t.Home(), view);
    ASSERT_TRUE(run.Update());
    // One script changed after its check, one listed script never fetched.
    Write(Home("sql/gp_beta_local.sql"), "DELETE FROM KV_PROCEDURE");
    // Both rows are added after the run, so the list names scripts for which no file was brought.
    // The second name would lead out of the script folder if it were joined to the path, and is
    // refused for its form before any file is read.
    t.OnHeadOffice(QStringLiteral("INSERT INTO procedure_local (prc_name, prc_gbn) VALUES ('GP_GAMMA_local', '1')"));
    t.OnHeadOffice(QStringLiteral("INSERT INTO procedure_local (prc_name, prc_gbn) VALUES ('../x', '1')"));
    gConfig.CnLocalVer = 96;

    TDMU dmu([&] { return t.dm->LocalConnection(); }, [] { return true; });
    // True although three of the listed scripts were left out: one bad script costs only itself
    // and is named in the log in the spelling of the list.
    EXPECT_TRUE(dmu.UpdateLT86());
    EXPECT_EQ(t.dm->LocalProc(QStringLiteral("GP_ALPHA_local"), {}).Value(0, QStringLiteral("A")).toString(),
              QStringLiteral("alpha"));
    EXPECT_THROW(t.dm->LocalProc(QStringLiteral("gp_beta_local"), {}), ProcedureError);
    const QString log = t.Log();
    EXPECT_TRUE(log.contains("Local PROCEDURE Ver : GP_ALPHA_local 96->97")) << log.toStdString();
    EXPECT_TRUE(log.contains("Local PROCEDUREgp_Beta_LOCAL  the script's signature does not hold"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Local PROCEDUREGP_GAMMA_local  the script cannot be read")) << log.toStdString();
    EXPECT_TRUE(log.contains("Local PROCEDURE../x  the name is no plain procedure name")) << log.toStdString();

    // A later upgrade replaces an installed procedure with the new script.
    Write(site.filePath("query/GP_ALPHA_local.sql"), "SELECT 'alpha 2' AS A");
    // The installation reads the scripts at home, so the changed one has to be fetched before the
    // next upgrade can install it.
    TUpdateRun(t.Home(), view).Update();
    EXPECT_TRUE(dmu.UpdateLT86());
    EXPECT_EQ(t.dm->LocalProc(QStringLiteral("GP_ALPHA_local"), {}).Value(0, QStringLiteral("A")).toString(),
              QStringLiteral("alpha 2"));
}

// The procedures are installed together, but a procedure the database
// refuses is undone alone: the others are installed and stay, and the refused
// one is named in the log, not as installed.
TEST_F(Updater, AProcedureTheDatabaseRefusesIsUndoneAloneAndNamed)
{
    ASSERT_TRUE(t.dm->LDB_Open(false));
    RecordingView view;
    ASSERT_TRUE(TUpdateRun(t.Home(), view).Update());
    gConfig.CnLocalVer = 96;
    QSqlQuery q(t.dm->LocalConnection());
    // Names are stored in upper case, so the trigger compares with GP_BETA_LOCAL although the list
    // spells it gp_Beta_LOCAL. ABORT undoes the refused statement but leaves a surrounding
    // transaction open, so the other procedures can still be installed.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse_beta BEFORE INSERT ON KV_PROCEDURE "
                                      "WHEN NEW.PROC_NAME = 'GP_BETA_LOCAL' BEGIN SELECT RAISE(ABORT, 'beta refused'); END")))
        << q.lastError().text().toStdString();

    TDMU dmu([&] { return t.dm->LocalConnection(); }, [] { return true; });
    EXPECT_TRUE(dmu.UpdateLT86());
    EXPECT_EQ(t.dm->LocalProc(QStringLiteral("GP_ALPHA_local"), {}).Value(0, QStringLiteral("A")).toString(),
              QStringLiteral("alpha"));
    EXPECT_THROW(t.dm->LocalProc(QStringLiteral("gp_beta_local"), {}), ProcedureError);
    const QString log = t.Log();
    EXPECT_TRUE(log.contains("Local PROCEDURE Ver : GP_ALPHA_local 96->97")) << log.toStdString();
    EXPECT_TRUE(log.contains("Local PROCEDUREgp_Beta_LOCAL  beta refused")) << log.toStdString();
    EXPECT_FALSE(log.contains("Local PROCEDURE Ver : gp_Beta_LOCAL")) << log.toStdString();

    // Once the database takes it, the next start installs it.
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER refuse_beta")));
    // The refused procedure is tried again without a new fetch: its script is still at home with
    // its signature.
    EXPECT_TRUE(dmu.UpdateLT86());
    EXPECT_EQ(t.dm->LocalProc(QStringLiteral("gp_beta_local"), {}).Value(0, QStringLiteral("B")).toString(),
              QStringLiteral("beta"));
}

// A till whose schema is complete still installs what a later update brings,
// and only once.
TEST_F(Updater, ACompleteSchemaStillInstallsNewScriptsOnce)
{
    ASSERT_TRUE(t.dm->LDB_Open(false));
    RecordingView view;
    ASSERT_TRUE(TUpdateRun(t.Home(), view).Update());
    gConfig.CnLocalVer = 96;
    TDMU dmu([&] { return t.dm->LocalConnection(); }, [] { return true; });

    EXPECT_TRUE(dmu.UpdateLocalTable());
    EXPECT_EQ(t.dm->LocalProc(QStringLiteral("GP_ALPHA_local"), {}).Value(0, QStringLiteral("A")).toString(),
              QStringLiteral("alpha"));
    EXPECT_TRUE(dmu.UpdateLocalTable());
    // Both calls succeed, so their results cannot tell them apart. The single log line shows that
    // the second call found the procedure installed and left it alone.
    EXPECT_EQ(t.Log().count(QStringLiteral("Local PROCEDURE Ver : GP_ALPHA_local")), 1) << t.Log().toStdString();
}

TEST_F(Updater, NoHeadOfficeNoInstallation)
{
    ASSERT_TRUE(t.dm->LDB_Open(false));
    // Ends the server after the local database is open, so the list of procedures is the part that
    // cannot be had.
    t.headOffice.reset();
    TDMU dmu([&] { return t.dm->LocalConnection(); }, [] { return true; });
    EXPECT_FALSE(dmu.UpdateLT86());
    EXPECT_TRUE(t.Log().contains("서버 접속 안되서 에러")) << t.Log().toStdString();
}
