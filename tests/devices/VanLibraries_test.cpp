// TCM::LoadVnDlls with the stand-in libraries of libs/vantest: each case puts
// the files it needs into a temporary home's dll/.
#include "devices/VanLibraries.h"

#include "config/MyConfig.h"
#include "payment/KocesEntries.h"
#include "platform/TestLogFile.h"
#include "platform/uKV_Common.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

namespace {

// Ends in a slash, because Install appends the file name directly.
const QString kStandIns = BuildPath("/dll/vantest/");

// Holds the address of the global, not its value, so that one table serves both to overwrite the
// entries and to read what a load has set.
struct TEntryGlobal {
    const char* group;
    TVanEntry* global;
};

// KOCES has two groups because its entries come from two libraries, one of them for the sign pad.
// KICC and SMARTRO have no rows, so their cases can only be told by the handle and the active
// flag. A new entry global needs a row here, or no test will notice it.
const TEntryGlobal kEntryGlobals[] = {
    {"KIS", &gKIS_BillApproval},  {"KIS", &gKIS_CashApproval},    {"KIS", &gKIS_SignApproval},
    {"KIS", &gKis_SignApprovalN}, {"KS", &gKS_RequestApproval},   {"NICE", &gNICE_VanApproval},
    {"KOCES", &SetServer},        {"KOCES", &SetTimeout},         {"KOCES", &SetDelayTime},
    {"KOCES", &SetLogFile},       {"KOCES", &SetLogFile2},        {"KOCES", &SetCompCode},
    {"KOCES", &SetSwShowMsg},     {"KOCES", &AuthRequest},        {"KOCES", &AuthDescRequest},
    {"KOCES", &CashBillRequest},  {"KOCES", &BillRequest},        {"KOCES", &DownLoadRequest},
    {"KOCES", &PointRequest},     {"KOCES_PAD", &SignRequest},    {"KOCES_PAD", &PhoneRequest},
    {"KOCES_PAD", &SetSignPad},
};

// Asks the dynamic linker which file a handle was loaded from. A null handle is caught before
// dlinfo sees it and gives an empty name, which the case table uses for "none".
QString FileOfHandle(void* handle)
{
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(map->l_name)).fileName();
}

// Finds the loaded file that contains the address. An address outside all loaded libraries gives
// an empty name, so a leftover pointer is not taken for an entry.
QString FileOfEntry(TVanEntry entry)
{
    Dl_info info{};
    return dladdr(entry, &info) != 0 ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName() : QString();
}

class VanLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = gConfig;
        Reset();
    }
    void TearDown() override { gConfig = saved_; }

    // A dll/ in the home folder, and every global set as a former load might have left it.
    void Reset()
    {
        // A failure here leaves only Reset; the calling function goes on.
        ASSERT_TRUE(QDir(gsHomeDir).mkpath("dll"));
        // What a former load left must not count for this one.
        gHandleVAN = &saved_;
        gbActiveVAN = true;
        // The address of saved_ is just a pointer that is not null and lies in no library. A
        // global that the load forgets to clear then fails the null check, and one that it forgets
        // to set fails the file check.
        for (const TEntryGlobal& e : kEntryGlobals)
            *e.global = &saved_;
    }

    // Copies the stand-in `standIn` into dll/ as `fileName`.
    static bool Install(const QString& fileName, const QString& standIn = QString())
    {
        // Without a second name the file keeps its own; with one, a different library poses under
        // the expected name. QFile::copy does not overwrite, so installing the same file twice
        // into one home returns false.
        return QFile::copy(kStandIns + (standIn.isEmpty() ? fileName : standIn), gsHomeDir + "dll/" + fileName);
    }

    // Also makes the slot the chosen one. The slot indexes the arrays directly, so it must exist;
    // the test for bad slots sets VANIndex by itself instead.
    static void Configure(int slot, const QString& name, const QString& number)
    {
        gConfig.VANIndex = qint8(slot);
        gConfig.VANName[slot] = name;
        gConfig.VANNumber[slot] = number;
    }

    // Every entry global of the groups in `taken` is set from the file named
    // for its group; every other one is unset.
    static void ExpectEntries(const QMap<QString, QString>& taken)
    {
        for (const TEntryGlobal& e : kEntryGlobals) {
            const QString group = QString::fromLatin1(e.group);
            if (taken.contains(group)) {
                // Not null is not enough, since the pointers left by Reset are not null either;
                // the file name in the next check tells them apart.
                EXPECT_NE(*e.global, nullptr) << e.group;
                EXPECT_EQ(FileOfEntry(*e.global), taken[group]) << e.group;
            } else {
                EXPECT_EQ(*e.global, nullptr) << e.group;
            }
        }
    }

    TTestLogFile log_;
    TMyConfig saved_;
};

TEST_F(VanLibrariesTest, EachNetworkLoadsItsLibraries)
{
    const QString test = QString::fromLatin1(kVanTestTerminal);
    // With the test terminal's number KIS switches to its other library, while the remaining
    // networks stay inactive with theirs installed. The KOCES pad is only loaded after the main
    // library: alone it leaves everything unset, and without it the main entries stay although the
    // network is inactive.
    const struct Case {
        const char* title;
        QString van;
        QString number;
        QStringList installed;
        bool active;
        QString handleFile;                 // the file gHandleVAN belongs to; empty: none
        QMap<QString, QString> entries;     // group -> file its entries come from
    } cases[] = {
        {"KIS", "KISVAN", "1234567", {"kisvan32.dll", "TestKisvan32.dll"}, true, "kisvan32.dll",
         {{"KIS", "kisvan32.dll"}}},
        {"KIS test terminal", "KISVAN", test, {"kisvan32.dll", "TestKisvan32.dll"}, true, "TestKisvan32.dll",
         {{"KIS", "TestKisvan32.dll"}}},
        {"KIS test terminal without its library", "KISVAN", test, {"kisvan32.dll"}, false, "", {}},
        {"KIS not installed", "KISVAN", "1234567", {}, false, "", {}},
        {"KICC", "KICCVAN", "1234567", {"KiccDSC.dll"}, true, "KiccDSC.dll", {}},
        {"KICC test terminal", "KICCVAN", test, {"KiccDSC.dll"}, false, "", {}},
        {"KS", "KSVAN", "1234567", {"KSNet_ADSL.dll"}, true, "KSNet_ADSL.dll", {{"KS", "KSNet_ADSL.dll"}}},
        {"KS test terminal", "KSVAN", test, {"KSNet_ADSL.dll"}, false, "", {}},
        {"NICE", "NICEVAN", "1234567", {"NicePosV700.dll"}, true, "NicePosV700.dll",
         {{"NICE", "NicePosV700.dll"}}},
        {"NICE test terminal", "NICEVAN", test, {"NicePosV700.dll"}, false, "", {}},
        {"KOCES", "KOCES", "1234567", {"AuthComm.dll", "KocesSignPad.dll"}, true, "KocesSignPad.dll",
         {{"KOCES", "AuthComm.dll"}, {"KOCES_PAD", "KocesSignPad.dll"}}},
        {"KOCES without its sign pad", "KOCES", "1234567", {"AuthComm.dll"}, false, "AuthComm.dll",
         {{"KOCES", "AuthComm.dll"}}},
        {"KOCES sign pad alone", "KOCES", "1234567", {"KocesSignPad.dll"}, false, "", {}},
        {"KOCES test terminal", "KOCES", test, {"AuthComm.dll", "KocesSignPad.dll"}, false, "", {}},
        {"SMARTRO", "SMARTRO", "1234567", {"SMTPM.dll"}, true, "SMTPM.dll", {}},
        {"SMARTRO test terminal", "SMARTRO", test, {"SMTPM.dll"}, false, "", {}},
        {"unknown network", "BCVAN", "1234567", {"kisvan32.dll"}, false, "", {}},
        {"names are exact", "kisvan", "1234567", {"kisvan32.dll"}, false, "", {}},
        {"no network", "", "", {"kisvan32.dll"}, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TTestLogFile home;   // a home of its own for every case
        // Must follow the new home, because it creates dll/ there. It also spoils the globals
        // again, so that no case passes on the results of the one before.
        Reset();
        for (const QString& file : c.installed)
            ASSERT_TRUE(Install(file));
        Configure(0, c.van, c.number);

        // True in every row, even where nothing was loaded: a library that is not installed or a
        // network that is not known leaves payment inactive but is no error. The TCM is gone after
        // this line, while the handle and the entries remain for the checks below.
        EXPECT_TRUE(TCM().LoadVnDlls());
        EXPECT_EQ(gbActiveVAN, c.active);
        // For KOCES this is the library loaded last: the sign pad's if it is there, otherwise the
        // main one.
        EXPECT_EQ(FileOfHandle(gHandleVAN), c.handleFile);
        ExpectEntries(c.entries);
        EXPECT_TRUE(home.text().isEmpty()) << home.text().toStdString();
    }
}

TEST_F(VanLibrariesTest, TheSlotOfVanIndexChooses)
{
    // Both networks are installed, so only the slot can decide which one is loaded.
    ASSERT_TRUE(Install("kisvan32.dll"));
    ASSERT_TRUE(Install("KSNet_ADSL.dll"));
    Configure(0, "KISVAN", "1234567");
    Configure(1, "KSVAN", QString::fromLatin1(kVanTestTerminal));
    gConfig.VANIndex = 1;
    EXPECT_TRUE(TCM().LoadVnDlls());
    EXPECT_FALSE(gbActiveVAN);   // slot 1's number is the test terminal's

    gConfig.VANNumber[1] = "1234567";
    EXPECT_TRUE(TCM().LoadVnDlls());
    EXPECT_TRUE(gbActiveVAN);
    ExpectEntries({{"KS", "KSNet_ADSL.dll"}});
}

TEST_F(VanLibrariesTest, ALibraryWithoutItsEntriesIsNotActive)
{
    // The file is a real library and loads, but it holds another network's entries. Unlike a
    // missing file, this makes the call fail.
    ASSERT_TRUE(Install("kisvan32.dll", "KiccDSC.dll"));
    Configure(0, "KISVAN", "1234567");
    EXPECT_FALSE(TCM().LoadVnDlls());
    EXPECT_FALSE(gbActiveVAN);
    ExpectEntries({});
    // One message lists every missing entry, under the names the library should export, which are
    // not those of the globals.
    EXPECT_TRUE(log_.text().contains("TCM.LoadVnDlls Error: kisvan32.dll lacks the entries BillApproval, "
                                     "CashApproval, Nacf_Sign_Approval, Nacf_Approval"))
        << log_.text().toStdString();
}

TEST_F(VanLibrariesTest, KocesSignPadWithoutItsEntriesKeepsTheMainEntries)
{
    ASSERT_TRUE(Install("AuthComm.dll"));
    // A library without the pad's entries takes the pad's place, so the failure comes after the
    // main entries have been taken. They stay set, and the false result and the inactive flag are
    // what tell the caller.
    ASSERT_TRUE(Install("KocesSignPad.dll", "SMTPM.dll"));
    Configure(0, "KOCES", "1234567");
    EXPECT_FALSE(TCM().LoadVnDlls());
    EXPECT_FALSE(gbActiveVAN);
    ExpectEntries({{"KOCES", "AuthComm.dll"}});
    EXPECT_TRUE(log_.text().contains("KocesSignPad.dll lacks the entries sign_callA, keypad_callA, set_signpadA"));
}

TEST_F(VanLibrariesTest, AFileThatIsNoLibraryIsAnError)
{
    QFile file(gsHomeDir + "dll/NicePosV700.dll");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists, so loading is attempted and the dynamic linker rejects it. That is what
    // separates this case from a library that is not installed.
    file.write("MZ this is no shared object");
    file.close();
    Configure(0, "NICEVAN", "1234567");
    EXPECT_FALSE(TCM().LoadVnDlls());
    EXPECT_FALSE(gbActiveVAN);
    EXPECT_EQ(gHandleVAN, nullptr);
    ExpectEntries({});
    // The text between the prefix and the file name comes from the loader, so the two are checked
    // separately.
    EXPECT_TRUE(log_.text().contains("TCM.LoadVnDlls Error: ")) << log_.text().toStdString();
    EXPECT_TRUE(log_.text().contains("NicePosV700.dll")) << log_.text().toStdString();
}

TEST_F(VanLibrariesTest, ASlotOutOfRangeIsAnError)
{
    ASSERT_TRUE(Install("kisvan32.dll"));
    Configure(0, "KISVAN", "1234567");
    // The slots just outside 0 and 1, on either side. The index is signed, so a negative one must
    // be refused as well.
    for (qint8 slot : {qint8(2), qint8(-1)}) {
        gConfig.VANIndex = slot;
        EXPECT_FALSE(TCM().LoadVnDlls());
        EXPECT_FALSE(gbActiveVAN);
        // The entries are cleared even though the slot is refused; otherwise those of an earlier
        // load would remain in use.
        ExpectEntries({});
        EXPECT_TRUE(log_.text().contains(QStringLiteral("TCM.LoadVnDlls Error: VAN slot %1 does not exist").arg(int(slot))));
    }
}

TEST_F(VanLibrariesTest, ALoadForgetsThePreviousNetwork)
{
    ASSERT_TRUE(Install("KSNet_ADSL.dll"));
    Configure(0, "KSVAN", "1234567");
    // Fatal, because the rest of the test only means something after a load that really filled the
    // globals.
    ASSERT_TRUE(TCM().LoadVnDlls());
    ASSERT_TRUE(gbActiveVAN);
    Configure(0, "NICEVAN", "1234567");   // not installed
    // Finds no library to load and still succeeds, but the handle and the entries of the first
    // network must be gone: otherwise a payment could go to a network that is no longer
    // configured.
    EXPECT_TRUE(TCM().LoadVnDlls());
    EXPECT_FALSE(gbActiveVAN);
    EXPECT_EQ(gHandleVAN, nullptr);
    ExpectEntries({});
}

}  // namespace
